// The Z80 under the hostile host: entry points called back from memory and
// port functions, the window retarget, the acknowledge callback, the daisy
// chain's entry and the stack writes of interrupt entries; NMI storms;
// budgets at the bottom of the int range and at the top with owed cycles;
// foreign records.  Every slice must come back, no line setter may enter an
// interrupt inside an instruction or another entry, and no host call may
// leave the bus.
#include <climits>

#include "common/hostile_host.h"
#include "z80_fixture.h"

namespace z80test {
namespace {

using hostile::From;

hostile::Host &H() { return *hostile::Host::current(); }

int hostile_ack(int) {
	H().host_call(From::Acknowledge);
	// Vectors, daisy results and anything.
	switch (H().rng.below(4)) {
	case 0: return static_cast<int>(H().rng.u32());
	case 1: return static_cast<int>((H().rng.below(6) << 8) | H().rng.below(4));
	default: return static_cast<int>(H().rng.below(0x1000000));
	}
}
int hostile_entry(int) {
	H().host_call(From::Acknowledge);
	return static_cast<int>(H().rng.u32());
}
void hostile_reti(int) { H().host_call(From::Other); }

int any_state(testutil::Rng &r) { return r.one_in(3) ? r.i32() : static_cast<int>(r.below(2)); }

// Entry points a host function may call during a slice, a slice of its
// own among them.  Exit is not: after it only reset may be called.
std::vector<hostile::Action> actions(uint8_t (*tables)[256]) {
	return {
		{"irq line", 6, true, [](testutil::Rng &r) { z80_set_irq_line(r.one_in(4) ? r.i32() : 0, any_state(r)); }},
		{"nmi line", 6, true, [](testutil::Rng &r) { z80_set_nmi_line(any_state(r)); }},
		{"line registers", 3, true,
		 [](testutil::Rng &r) { z80_set_reg(r.one_in(2) ? Z80_R_NMI_LINE : Z80_R_IRQ_LINE, unsigned(any_state(r))); }},
		{"line storm", 3, true,
		 [](testutil::Rng &r) {
			 for (unsigned k = r.below(16); k > 0; --k) {
				 z80_set_nmi_line(static_cast<int>(k & 1));
				 z80_set_irq_line(0, static_cast<int>(r.below(2)));
			 }
		 }},
		{"burn", 2, false, [](testutil::Rng &r) { z80_burn(r.i32()); }},
		// Any value but one that buys a slice of 2^31 cycles.
		{"counter", 1, false,
		 [](testutil::Rng &r) { z80_ICount = r.one_in(2) ? INT_MIN : static_cast<int>(r.below(5000)) - 2500; }},
		{"registers", 4, false,
		 [](testutil::Rng &r) { z80_set_reg(static_cast<int>(r.below(40)) - 10, r.u32()); }},
		{"read registers", 2, false, [](testutil::Rng &r) { (void)z80_get_reg(static_cast<int>(r.below(40)) - 10); }},
		{"pc and sp", 2, false,
		 [](testutil::Rng &r) {
			 if (r.one_in(2))
				 z80_set_pc(r.u32());
			 else
				 z80_set_sp(r.u32());
		 }},
		{"context round trip", 2, false,
		 [](testutil::Rng &) {
			 Z80_Regs rec;
			 z80_get_context(&rec);
			 z80_set_context(&rec);
		 }},
		{"foreign context", 1, false,
		 [](testutil::Rng &) {
			 Z80_Regs rec;
			 H().foreign(rec);
			 for (auto &d : rec.daisy) d = {nullptr, hostile_entry, hostile_reti, 1};
			 rec.irq_ack = hostile_ack;
			 rec.pending_cycles = static_cast<int32_t>(H().rng.below(100));
			 z80_set_context(&rec);
		 }},
		{"cycle table", 1, false,
		 [tables](testutil::Rng &r) {
			 const int which = static_cast<int>(r.below(5));
			 z80_set_cycle_table(which, r.one_in(3) ? const_cast<unsigned char *>(cc[which]) : tables[which]);
		 }},
		{"nested slice", 1, false, [](testutil::Rng &r) { H().nested([&] { z80_execute(static_cast<int>(r.below(50))); }); }},
		{"reset", 1, false, [](testutil::Rng &) { z80_reset(nullptr); z80_set_irq_callback(hostile_ack); }},
	};
}

class Hostile : public Z80Test {
protected:
	uint8_t tables_[5][256];

	void random_memory(testutil::Rng &r) {
		// Prefixes, EI, HALT, jumps to themselves, block instructions, NOPs, DI.
		hostile::random_space(host::bus16(), r, 3, {0xDD, 0xFD, 0xFB, 0xED, 0x76, 0x18, 0xC3, 0x00, 0xF3});
		r.fill(host::ports().in_values);
		// Interrupt handlers that come back: EI; RETI at 0x38 and RETN at 0x66.
		host::bus16().load(0x38, {0xFB, 0xED, 0x4D});
		host::bus16().load(0x66, {0xED, 0x45});
	}

	void random_start(testutil::Rng &r) {
		static std::vector<DaisyDevice> chain;
		chain.clear();
		for (unsigned k = r.below(5); k > 0; --k) chain.push_back({nullptr, hostile_entry, hostile_reti, int(k)});
		chain.push_back({nullptr, nullptr, nullptr, -1});
		z80_reset(r.one_in(2) ? chain.data() : nullptr);
		z80_set_irq_callback(r.one_in(8) ? nullptr : hostile_ack);
		z80_set_reg(Z80_R_SP, r.u32());
		z80_set_reg(Z80_R_IM, r.below(3));
		z80_set_reg(Z80_R_IFF1, r.below(2));
		z80_set_reg(Z80_R_IFF2, r.below(2));
		z80_set_pc(r.u32());
	}

	// Between slices: owed cycles, lines, a foreign record now and then.
	int prepare_slice(testutil::Rng &r) {
		hostile::Host &h = H();
		if (r.one_in(16)) {
			Z80_Regs rec;
			h.foreign(rec);
			for (auto &d : rec.daisy) d = {nullptr, hostile_entry, hostile_reti, 1};
			rec.irq_ack = r.one_in(8) ? nullptr : hostile_ack;
			rec.pending_cycles = 0;
			z80_set_context(&rec);
		}
		if (r.one_in(4)) z80_set_irq_line(0, any_state(r));
		if (r.one_in(6)) z80_set_nmi_line(any_state(r));
		bool top = false;
		const int owed = h.owed(top);
		if (owed) {
			Z80_Regs rec;
			z80_get_context(&rec);
			rec.pending_cycles = owed;
			z80_set_context(&rec);
		}
		// NMI from every host call, now and then for a whole slice.
		if (r.one_in(12))
			h.storm = [] {
				z80_set_nmi_line(0);
				z80_set_nmi_line(1);
			};
		else
			h.storm = nullptr;
		return top ? h.top_budget() : h.budget();
	}

	// A request raised in a slice belongs to its record: a quiet record
	// swapped in right after it runs one NOP and takes nothing.
	void probe_other_record(uint64_t slice) {
		Z80_Regs mine, quiet;
		z80_get_context(&mine);
		quiet = mine;
		quiet.pc = kProbeAt;
		quiet.sp = 0x8000;
		quiet.iff1 = quiet.iff2 = 0;
		quiet.halted = 0;
		quiet.pending_cycles = 0;
		hostile::with_byte(host::bus16(), kProbeAt, 0x00, 3, [&] {
			z80_set_context(&quiet);
			z80_execute(0);
		});
		EXPECT_EQ(Z80.pc, kProbeAt + 1u) << "slice " << slice << ": the next record took a request of the last";
		EXPECT_EQ(Z80.sp, 0x8000u) << "slice " << slice;
		z80_set_context(&mine);
	}
	static constexpr uint16_t kProbeAt = 0x0100;

	void check_record(uint64_t slice) {
		ASSERT_LE(Z80.pc, 0xFFFFu) << "slice " << slice;
		ASSERT_LE(Z80.sp, 0xFFFFu) << "slice " << slice;
		ASSERT_LE(Z80.daisy_count, 4) << "slice " << slice;
		ASSERT_EQ(Z80.pending_cycles, 0) << "slice " << slice << ": owed cycles are charged to their slice";
		ASSERT_EQ(host::bus16().bad_addresses, 0u) << "slice " << slice;
		ASSERT_EQ(host::ports().bad_ports, 0u) << "slice " << slice;
	}
};

TEST_F(Hostile, CampaignEverySliceReturnsAndNoEntryNests) {
	hostile::Tally tally;
	for (uint64_t seed = 1; seed <= hostile::scaled(1000); ++seed) {
		SCOPED_TRACE(named("seed ", static_cast<long>(seed)));
		hostile::Host h(seed * 0x51ED27, actions(tables_), [] {
			return hostile::Snapshot{Z80.pc, Z80.sp, Z80.pending_cycles};
		});
		testutil::Rng &r = h.rng;
		// Host tables, some with zero counts: the guarded loop's business.
		for (auto &t : tables_)
			for (auto &v : t) v = static_cast<uint8_t>(r.one_in(6) ? 0 : 1 + r.below(30));
		host::reset();
		random_memory(r);
		hostile::route(host::bus16(), false);
		hostile::route_ports();
		random_start(r);
		for (unsigned n = 0; n < 100; ++n) {
			const int budget = prepare_slice(r);
			ASSERT_TRUE(h.slice(z80_execute, budget));
			if (!SZHVC_add || !SZHVC_sub) z80_reset(nullptr);
			h.storm = nullptr;
			check_record(h.slices());
			if (HasFatalFailure()) return;
			if (r.one_in(2)) probe_other_record(h.slices());
		}
		tally.add(h);
		restore_tables();
	}
	tally.check();
}

}  // namespace
}  // namespace z80test
