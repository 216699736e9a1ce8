// The fast 68000 core under the hostile host: entry points called back from
// handler regions (code data, vectors, the stack the exception frames go
// on), the acknowledge, reset and vector callbacks and the hooked build's
// program-counter notice; level-7 storms through
// whole slices; budgets at the bottom of the int range; foreign records.
// This core looks at interrupts only when a slice starts and after the
// instructions that write SR, so the campaign checks that rule: no call
// from inside a slice enters anything, a level left acceptable at the end
// of a slice is the first thing the next one takes, requests stay with
// their record, and every slice comes back.
#include <climits>
#include <cstdio>

#include "common/hostile_68000_memory.h"
#include "common/hostile_host.h"
#include "toln_fixture.h"

namespace toln_test {
namespace {

using hostile::From;

hostile::Host &H() { return *hostile::Host::current(); }

void hostile_ack(int) { H().host_call(From::Acknowledge); }
void hostile_reset() { H().host_call(From::Other); }
void hostile_vector(int) { H().host_call(From::Other); }

toln68k_vector_fn g_vectors[256];

int any_level(testutil::Rng &r) { return r.one_in(8) ? r.i32() : static_cast<int>(r.below(8)); }
int any_vector(testutil::Rng &r) {
	switch (r.below(4)) {
	case 0: return IRQ_VECTOR_AUTO;
	case 1: return static_cast<int>(r.below(256));
	case 2: return r.i32();  // refused, mostly
	default: return IRQ_VECTOR_SPURIOUS;
	}
}

// Foreign bytes, but the host's own lists, tables and callbacks, which the
// core follows as pointers.
toln68k_context foreign_record() {
	toln68k_context c;
	H().foreign(c);
	host::toln_banks().point_context(c);
	c.irq_ack = H().rng.one_in(8) ? nullptr : hostile_ack;
	c.reset_callback = H().rng.one_in(8) ? nullptr : hostile_reset;
	c.vector_callbacks = H().rng.one_in(3) ? g_vectors : nullptr;
	return c;
}

bool running_now() { return (toln68k_get_cpu_state() & TOLN68K_RUNNING) != 0; }

// The lists the seed installed; the "banks" action drops some of them (a
// missing list is an empty one) and rebuilds the tables mid-slice.
struct Lists {
	fetch_region *fetch;
	memory_region *data[4];
	void take() {
		const toln68k_context &c = toln68kcontext;
		*this = {c.fetch_region_list,
		         {c.read8_region_list, c.read16_region_list, c.write8_region_list, c.write16_region_list}};
	}
	void give(testutil::Rng *r) const {
		toln68k_context &c = toln68kcontext;
		auto keep = [r] { return !r || !r->one_in(4); };
		c.fetch_region_list = keep() ? fetch : nullptr;
		c.read8_region_list = keep() ? data[0] : nullptr;
		c.read16_region_list = keep() ? data[1] : nullptr;
		c.write8_region_list = keep() ? data[2] : nullptr;
		c.write16_region_list = keep() ? data[3] : nullptr;
		toln68k_SetBanks();
	}
};
Lists g_lists;

std::vector<hostile::Action> actions() {
	return {
		{"raise", 6, true, [](testutil::Rng &r) { (void)toln68k_raise_irq(any_level(r), any_vector(r)); }},
		{"lower", 3, true, [](testutil::Rng &r) { (void)toln68k_lower_irq(any_level(r)); }},
		{"level 7 storm", 2, true,
		 [](testutil::Rng &r) {
			 for (unsigned k = r.below(16); k > 0; --k) (void)toln68k_raise_irq(7, any_vector(r));
		 }},
		{"sr", 3, true, [](testutil::Rng &r) { (void)toln68k_set_register(TOLN68K_R_SR, r.u32()); }},
		{"counter", 3, false,
		 [](testutil::Rng &r) {
			 switch (r.below(9)) {
			 case 0: toln68k_release_timeslice(); break;
			 case 1: toln68k_stop_emulating(); break;
			 case 2: (void)toln68k_trip_cycles_counter(); break;
			 case 3:  // the rest of time, taken at once
				 if (!r.one_in(4)) break;
				 if (r.one_in(2))
					 toln68k_add_cycles(INT_MAX);
				 else
					 toln68k_release_cycles(INT_MIN);
				 break;
			 case 4: (void)toln68k_control_cycles_counter(static_cast<int>(r.below(2))); break;
			 case 5:
			 case 6: toln68k_add_cycles(static_cast<int>(r.below(200))); break;
			 default: toln68k_release_cycles(static_cast<int>(r.below(200))); break;
			 }
			 (void)toln68k_get_cycles_counter();
		 }},
		{"registers", 4, false,
		 [](testutil::Rng &r) {
			 const int n = r.one_in(8) ? r.i32() : static_cast<int>(r.below(22)) - 3;
			 if (n == TOLN68K_R_SR) return;
			 if (r.one_in(2))
				 (void)toln68k_get_register(n);
			 else
				 (void)toln68k_set_register(n, r.one_in(2) ? r.u32() : 0x1000 + 2 * r.below(0x8000));
		 }},
		{"context", 2, false,
		 [](testutil::Rng &r) {
			 toln68k_context c;
			 toln68k_get_context(&c);
			 EXPECT_EQ(c.run_state & TOLN68K_RUNNING, 0) << "a copy taken inside a slice claims the slice";
			 if (r.one_in(2)) toln68k_set_context(&c);  // refused while running
		 }},
		{"foreign context", 1, false,
		 [](testutil::Rng &) {
			 const toln68k_context c = foreign_record();
			 toln68k_set_context(&c);
		 }},
		{"banks", 1, false, [](testutil::Rng &r) { g_lists.give(r.one_in(2) ? &r : nullptr); }},
		{"nested slice", 1, false,
		 [](testutil::Rng &r) { H().nested([&] { toln68k_emulate(static_cast<int>(r.below(50))); }); }},
		{"reset", 1, false, [](testutil::Rng &) { EXPECT_EQ(toln68k_reset(), 1) << "reset inside a slice"; }},
		{"fetch and state", 1, false,
		 [](testutil::Rng &r) {
			 (void)toln68k_fetch(r.u32(), r.i32());
			 (void)toln68k_get_pc();
			 EXPECT_TRUE(running_now());
		 }},
	};
}

class Hostile : public Toln {
protected:
	static constexpr uint32_t kProbeAt = 0x000800;

	void random_seed_setup(testutil::Rng &r) {
		Toln::SetUp();
		// Plain below 15 MB, the top unmapped; the first 128 KB (vectors,
		// code, the stack) and a random stretch reached only through
		// handlers, so frames, vector reads and data calls reach the host.
		banks.map_ram(0, 0xEFFFFF);
		banks.map_handlers(0, 0x1FFFF);
		const uint32_t low = r.below(0xF00000);
		banks.map_handlers(low, low + r.below(0x40000));
		banks.install();
		g_lists.take();
		// Runs of the words behind the long paths: STOP, RTE, BRA *, MOVE
		// to SR, ORI and ANDI to SR, TRAP, RESET, ILLEGAL, line A, RTS.
		hostile::random_68000_memory(r, put16, {0x4E72, 0x4E73, 0x60FE, 0x46FC, 0x007C, 0x027C, 0x4E40, 0x4E70,
		                                        0x4AFC, 0xA000, 0x4E75});
		ASSERT_EQ(toln68k_reset(), 0);
		for (toln68k_vector_fn &f : g_vectors) f = r.one_in(16) ? hostile_vector : nullptr;
		core().irq_ack = r.one_in(8) ? nullptr : hostile_ack;
		core().reset_callback = r.one_in(8) ? nullptr : hostile_reset;
		core().vector_callbacks = r.one_in(3) ? g_vectors : nullptr;
		banks.on_access = [](const host::TolnAccess &a) {
			H().host_call(a.kind == host::TolnAccess::Read ? From::Read : From::Write);
		};
		banks.on_change_pc = [](uint32_t) { H().host_call(From::Window); };
	}

	// Between slices: levels, a foreign record now and then, a storm.
	int prepare_slice(testutil::Rng &r) {
		hostile::Host &h = H();
		if (r.one_in(16)) {
			toln68k_context c = foreign_record();
			toln68k_set_context(&c);
			core().pc = 0x1000 + 2 * r.below(0x8000);
		}
		if (r.one_in(4)) (void)toln68k_raise_irq(any_level(r), any_vector(r));
		if (r.one_in(12))
			h.storm = [] { (void)toln68k_raise_irq(7, IRQ_VECTOR_AUTO); };
		else
			h.storm = nullptr;
		return h.budget();
	}

	// Highest pending level, when the record would take it now.
	static int acceptable_now() {
		const toln68k_context &c = core();
		int level = 0;
		for (int l = 7; l > 0 && !level; --l)
			if (c.pending_levels & (1u << l)) level = l;
		return level && (level == 7 || level > ((c.sr >> 8) & 7)) ? level : 0;
	}

	// A level left acceptable by a slice goes in at the start of the next
	// one, before any instruction: a slice of 0 cycles takes it and stops.
	void next_slice_takes(int level, uint64_t slice) {
		const uint8_t vector = core().level_vectors[level - 1];
		// read before the frame, which may land on the table
		const uint32_t target = get32(4u * vector);
		toln68k_emulate(0);
		EXPECT_EQ(core().pending_levels & (1u << level), 0) << "slice " << slice << ": level " << level << " not taken";
		EXPECT_EQ((core().sr >> 8) & 7, static_cast<unsigned>(level)) << "slice " << slice;
		if (!core().vector_callbacks || !g_vectors[vector]) {
			EXPECT_EQ(core().pc, target) << "slice " << slice << ": vector " << int{vector};
		}
	}

	// A request raised in a slice belongs to its record: a quiet record
	// copied in right after it runs one NOP and takes nothing.
	void probe_other_record(uint64_t slice) {
		toln68k_context mine;
		toln68k_get_context(&mine);
		toln68k_context quiet = mine;
		quiet.pc = kProbeAt;
		quiet.pending_levels = 0;
		quiet.run_state = 0;
		const uint32_t kept = get16(kProbeAt);
		put16(kProbeAt, 0x4E71);
		toln68k_set_context(&quiet);
		toln68k_emulate(0);
		put16(kProbeAt, kept);
		EXPECT_EQ(core().pc, kProbeAt + 2) << "slice " << slice << ": the next record took a request of the last";
		toln68k_set_context(&mine);
	}
};

TEST_F(Hostile, CampaignEverySliceReturnsAndRequestsWaitForTheirPlace) {
	hostile::Tally tally;
	uint64_t handed_on = 0;
	for (uint64_t seed = 1; seed <= hostile::scaled(400); ++seed) {
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		hostile::Host h(seed * 0x68001, actions(), [] {
			return hostile::Snapshot{toln68k_get_pc(), toln68k_get_register(TOLN68K_R_A7), 0};
		}, hostile::Limits{200000, 60});
		testutil::Rng &r = h.rng;
		random_seed_setup(r);
		for (unsigned n = 0; n < 100; ++n) {
			const int budget = prepare_slice(r);
			ASSERT_TRUE(h.slice([](int b) {
				toln68k_emulate(b);
				return 0;
			}, budget));
			h.storm = nullptr;
			ASSERT_FALSE(running_now()) << "slice " << h.slices();
			g_lists.give(nullptr);  // the probes read memory through the lists
			banks.log.clear();
			banks.change_pc_calls.clear();
			if (const int level = acceptable_now()) {
				++handed_on;
				next_slice_takes(level, h.slices());
			} else if (r.one_in(2)) {
				probe_other_record(h.slices());
			}
		}
		tally.add(h);
		banks.on_access = nullptr;
		banks.on_change_pc = nullptr;
	}
	EXPECT_GT(handed_on, 0u);
	tally.check();
}

}  // namespace
}  // namespace toln_test

namespace toln_test {
namespace {

// Cycles a handler takes off the counter (add_cycles, or release_cycles of
// a negative count) end the slice after the instruction, however many: the
// counter must not wrap round to the top and run 2^31 cycles more, and the
// count stays exact.
class CounterFromInside : public Inside {};

TEST_F(CounterFromInside, cycles_taken_off_below_the_bottom_end_the_slice_and_are_counted) {
	struct Row {
		const char *name;
		int nops, budget;
		void (*call)();
		uint32_t counted;  // modulo 2^32, as the totals wrap
	};
	const Row rows[] = {
		{"add INT_MAX in a slice of -10", 0, -10, [] { toln68k_add_cycles(INT_MAX); }, 0x7FFFFFFFu + kOriCycles},
		{"release INT_MIN in a slice of 0", 0, 0, [] { toln68k_release_cycles(INT_MIN); }, 0x80000000u + kOriCycles},
		{"add INT_MAX twice, two NOPs in", 2, 100,
		 [] {
			 toln68k_add_cycles(INT_MAX);
			 toln68k_add_cycles(INT_MAX);
		 },
		 8 + 2 * 0x7FFFFFFFu + kOriCycles},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		SetUp();
		arm(row.nops, row.call);
		const int counted = run(row.budget);
		EXPECT_TRUE(fired);
		EXPECT_EQ(toln68k_get_pc(), 0x1000u + 2 * row.nops + 8) << "the slice went on past the instruction";
		EXPECT_EQ(static_cast<uint32_t>(counted), row.counted);
	}
}

}  // namespace
}  // namespace toln_test
