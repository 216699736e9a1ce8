// The table-driven 68000 under the hostile host: entry points of both
// interfaces called back from memory functions, the window retarget, the
// acknowledge callback and the stack writes of exception frames; level-7
// storms through whole slices; budgets at the bottom of the int range and
// at the top with owed cycles; foreign records.  Every slice must come back,
// no request may be served inside an instruction or inside another entry,
// none may outlive its slice and record, and no host call may leave the bus.
#include <climits>
#include <cstdio>

#include "common/hostile_68000_memory.h"
#include "common/hostile_host.h"
#include "m68k_fixture.h"

namespace m68ktest {
namespace {

using hostile::From;

hostile::Host &H() { return *hostile::Host::current(); }

int hostile_ack(int) {
	H().host_call(From::Acknowledge);
	switch (H().rng.below(6)) {
	case 0: return IRQ_VECTOR_SPURIOUS;
	case 1: return static_cast<int>(H().rng.below(256));
	case 2: return H().rng.i32();  // refused, mostly
	default: return IRQ_VECTOR_AUTO;
	}
}
void hostile_reset_instr() { H().host_call(From::Other); }

int any_level(testutil::Rng &r) { return r.one_in(8) ? r.i32() : static_cast<int>(r.below(8)); }

// Foreign bytes, but the host's own callbacks (the core calls them) and
// owed cycles a test can pay.
m68ki_cpu_core foreign_record() {
	m68ki_cpu_core c;
	H().foreign(c);
	const m68ki_cpu_core good = context();
	const uint32_t types[] = {M68K_CPU_000, M68K_CPU_010, M68K_CPU_EC020, 0, 3};
	c.cpu_type = types[H().rng.below(5)];
	c.irq_ack = H().rng.one_in(8) ? nullptr : hostile_ack;
	c.bkpt_ack_callback = good.bkpt_ack_callback;
	c.reset_instr_callback = good.reset_instr_callback;
	c.pc_changed_callback = good.pc_changed_callback;
	c.set_fc_callback = good.set_fc_callback;
	c.instr_hook_callback = good.instr_hook_callback;
	c.pending_cycles = H().rng.below(100);
	// Now and then stopped (an interrupt wakes it), seldom halted (only a
	// reset does).
	c.stopped = H().rng.one_in(6) ? RUN_STOPPED : H().rng.one_in(6) ? RUN_HALTED : 0;
	return c;
}

std::vector<hostile::Action> actions() {
	return {
		{"set_irq", 6, true, [](testutil::Rng &r) { m68k_set_irq(static_cast<unsigned>(any_level(r))); }},
		{"irq line", 4, true,
		 [](testutil::Rng &r) { M68K_UPPER(set_irq_line)(any_level(r), r.one_in(3) ? 0 : r.i32()); }},
		{"nmi line", 3, true, [](testutil::Rng &r) { M68K_UPPER(set_nmi_line)(static_cast<int>(r.below(2))); }},
		{"sr", 4, true,
		 [](testutil::Rng &r) {
			 if (r.one_in(2))
				 m68k_set_reg(M68K_REG_SR, r.u32());
			 else
				 M68K_UPPER(set_reg)(M68000_R_SR, r.u32());
		 }},
		{"level 7 storm", 2, true,
		 [](testutil::Rng &r) {
			 for (unsigned k = r.below(16); k > 0; --k) m68k_set_irq(k & 1 ? 7 : 0);
		 }},
		{"timeslice", 2, false,
		 [](testutil::Rng &r) {
			 if (r.one_in(3))
				 m68k_end_timeslice();
			 else
				 m68k_modify_timeslice(static_cast<int>(r.below(400)) - 200);
			 (void)m68k_cycles_run();
			 (void)m68k_cycles_remaining();
		 }},
		{"registers", 4, false,
		 [](testutil::Rng &r) {
			 const int n = static_cast<int>(r.below(31));
			 if (n != M68K_REG_SR && n != M68K_REG_CPU_TYPE) m68k_set_reg(n, r.u32());
		 }},
		{"stack slots", 2, false,
		 [](testutil::Rng &r) {
			 const int n = -2 - static_cast<int>(r.below(8));
			 if (r.one_in(2))
				 (void)M68K_UPPER(get_reg)(n);
			 else
				 M68K_UPPER(set_reg)(n, r.u32());
		 }},
		{"context round trip", 2, false,
		 [](testutil::Rng &) {
			 m68ki_cpu_core c = context();
			 m68k_set_context(&c);
		 }},
		{"foreign context", 1, false,
		 [](testutil::Rng &) {
			 m68ki_cpu_core c = foreign_record();
			 m68k_set_context(&c);
		 }},
		{"processor type", 1, false, [](testutil::Rng &r) { m68k_set_cpu_type(1 + r.below(3)); }},
		{"nested slice", 1, false, [](testutil::Rng &r) { H().nested([&] { m68k_execute(static_cast<int>(r.below(50))); }); }},
		{"reset", 1, false, [](testutil::Rng &) { m68k_pulse_reset(); }},
	};
}

class Hostile : public M68kFixture {
protected:
	static constexpr uint32_t kProbeAt = 0x000200;

	static void random_memory(testutil::Rng &r) {
		// Runs of the words behind the long paths: STOP, RTE, BRA *, MOVE to
		// SR, TRAP, RESET.
		hostile::random_68000_memory(r, poke16, {0x4E72, 0x4E73, 0x60FE, 0x46FC, 0x4E40, 0x4E70});
	}

	// Between slices: owed cycles, levels, a foreign record now and then.
	static int prepare_slice(testutil::Rng &r) {
		hostile::Host &h = H();
		if (r.one_in(16)) {
			m68ki_cpu_core c = foreign_record();
			c.pending_cycles = 0;
			m68k_set_context(&c);
			m68k_set_reg(M68K_REG_PC, 0x1000 + 2 * r.below(0x8000));
		}
		if ((context().stopped & RUN_HALTED) && r.one_in(2)) m68k_pulse_reset();
		if (r.one_in(4)) m68k_set_irq(static_cast<unsigned>(any_level(r)));
		bool top = false;
		const int owed = h.owed(top);
		m68ki_cpu_core c = context();
		// Stopped, a slice drops what is owed; the top budget would then buy
		// 2^31 cycles.
		if (c.stopped) {
			top = false;
		} else if (owed) {
			c.pending_cycles = static_cast<uint32_t>(owed);
			m68k_set_context(&c);
		}
		if (r.one_in(12))
			h.storm = [] {
				m68k_set_irq(0);
				m68k_set_irq(7);
			};
		else
			h.storm = nullptr;
		return top ? h.top_budget() : h.budget();
	}

	// A request raised in a slice belongs to its record: a quiet record
	// copied in right after it, level 7 held (so only a new edge counts),
	// runs one NOP and takes nothing.
	static void probe_other_record(uint64_t slice) {
		const m68ki_cpu_core mine = context();
		m68ki_cpu_core quiet = mine;
		quiet.pc = kProbeAt;
		quiet.pref_addr = 1;
		quiet.interrupt_mask = 0x700;
		quiet.int_level = 0x700;
		quiet.stopped = 0;
		quiet.pending_cycles = 0;
		const uint32_t kept = peek16(kProbeAt);
		poke16(kProbeAt, 0x4E71);
		m68k_set_context(&quiet);
		m68k_execute(0);
		poke16(kProbeAt, kept);
		EXPECT_EQ(context().pc, kProbeAt + 2) << "slice " << slice << ": the next record took a request of the last";
		m68ki_cpu_core back = mine;
		m68k_set_context(&back);
	}
};

TEST_F(Hostile, CampaignEverySliceReturnsAndNoEntryNests) {
	hostile::Tally tally;
	for (uint64_t seed = 1; seed <= hostile::scaled(480); ++seed) {
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		hostile::Host h(seed * 0x68000, actions(), [] {
			const m68ki_cpu_core c = context();
			return hostile::Snapshot{c.pc, 0, c.pending_cycles};
		});
		testutil::Rng &r = h.rng;
		host::reset();
		bus().make_current();
		random_memory(r);
		m68k_set_cpu_type(1 + r.below(3));
		m68k_pulse_reset();
		m68k_set_int_ack_callback(r.one_in(8) ? nullptr : hostile_ack);
		m68k_set_reset_instr_callback(hostile_reset_instr);
		hostile::route(bus(), true);
		for (unsigned n = 0; n < 100; ++n) {
			const int budget = prepare_slice(r);
			ASSERT_TRUE(h.slice(m68k_execute, budget));
			h.storm = nullptr;
			const m68ki_cpu_core c = context();
			ASSERT_EQ(c.pending_cycles, 0u) << "slice " << h.slices() << ": owed cycles are charged to their slice";
			if (c.address_bus_mask == 0x00FFFFFFu) {
				ASSERT_EQ(bus().bad_addresses, 0u) << "slice " << h.slices();
			}
			if (r.one_in(2)) probe_other_record(h.slices());
		}
		tally.add(h);
	}
	tally.check();
}

}  // namespace
}  // namespace m68ktest
