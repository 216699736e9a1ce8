// The calls a host makes: reset, registers, interrupt levels and the
// cycle counter, between slices and from inside one.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "toln_fixture.h"

namespace toln_test {
namespace {

TEST_F(Toln, ResetLoadsTheVectorsThroughTheWordTable) {
	banks.map_ram(0x1000, 0xFFFFFF);
	banks.map_handlers(0, 0xFFF);
	banks.install();
	put32(0, 0x00001000);
	put32(4, 0x00000400);
	core().dreg[3] = 5;
	core().areg[2] = 6;
	core().other_sp = 7;
	core().sr = 0x0015;
	core().run_state = TOLN68K_STOPPED;
	core().pending_levels = 0x14;
	core().level_vectors[1] = 99;
	core().cycle_total = 1234;
	EXPECT_EQ(toln68k_reset(), 0);
	using L = host::TolnAccess;
	EXPECT_EQ(banks.log, (std::vector<L>{{L::Read, 2, 0, 0}, {L::Read, 2, 2, 0x1000}, {L::Read, 2, 4, 0},
	                                     {L::Read, 2, 6, 0x400}}));
	EXPECT_EQ(core().areg[7], 0x1000u);
	EXPECT_EQ(core().pc, 0x400u);
	EXPECT_EQ(core().sr, 0x2700);
	EXPECT_EQ(core().dreg[3], 0u);
	EXPECT_EQ(core().areg[2], 0u);
	EXPECT_EQ(core().other_sp, 0u);
	EXPECT_EQ(core().run_state, 0);
	EXPECT_EQ(core().pending_levels, 0);
	EXPECT_EQ(core().level_vectors[1], 0);
	EXPECT_EQ(core().cycle_total, 1234);  // not the reset's business
}

TEST_F(Toln, ContextSizeIsTheRecord) {
	EXPECT_EQ(toln68k_get_context_size(), static_cast<int>(sizeof(toln68k_context)));
#ifdef __mips__
	EXPECT_EQ(toln68k_get_context_size(), kHooked ? 176 : 172);
#endif
}

// ---- registers ------------------------------------------------------------

struct RegCase {
	int number;
	unsigned value;
	int set_result;
	std::function<unsigned()> field;  // where the value lands between slices
};

TEST_F(Toln, RegistersBetweenSlices) {
	const std::vector<RegCase> cases = {
		{0, 0x11111111, 0, [] { return core().dreg[0]; }},
		{7, 0x77777777, 0, [] { return core().dreg[7]; }},
		{8, 0x88888888, 0, [] { return core().areg[0]; }},
		{15, 0xFFFF0000, 0, [] { return core().areg[7]; }},
		{16, 0x16161616, 0, [] { return core().other_sp; }},
		{17, 0x00ABCDEF, 0, [] { return core().pc; }},
		{18, 0x0000A71F, 0, [] { return unsigned(core().sr); }},
	};
	for (const RegCase &c : cases) {
		EXPECT_EQ(toln68k_set_register(c.number, c.value), c.set_result) << c.number;
		EXPECT_EQ(c.field(), c.value) << c.number;
		EXPECT_EQ(toln68k_get_register(c.number), c.value) << c.number;
	}
	// SR keeps 16 bits; the PC call reads the record too.
	EXPECT_EQ(toln68k_set_register(18, 0x12345), 0);
	EXPECT_EQ(toln68k_get_register(18), 0x2345u);
	EXPECT_EQ(toln68k_get_pc(), 0x00ABCDEFu);
	// Numbers outside the table.
	const toln68k_context before = core();
	for (int n : {19, 20, -2, -1000, INT_MIN, INT_MAX}) {
		EXPECT_EQ(toln68k_set_register(n, 1), -1) << n;
		EXPECT_EQ(toln68k_get_register(n), 0xFFFFFFFFu) << n;
	}
	EXPECT_EQ(toln68k_set_register(PSEUDO_REG_PREV_PC, 1), -1);
	EXPECT_EQ(std::memcmp(&before, &core(), sizeof before), 0);
}

class InsideRegisters : public Inside {};

TEST_F(InsideRegisters, ReadTheLiveState) {
	unsigned pc = 0, sr = 0, prev = 0, d1 = 0;
	core().dreg[1] = 0x5555;
	arm(2, [&] {
		pc = toln68k_get_register(TOLN68K_R_PC);
		sr = toln68k_get_register(TOLN68K_R_SR);
		prev = toln68k_get_register(PSEUDO_REG_PREV_PC);
		d1 = toln68k_get_register(TOLN68K_R_D1);
		EXPECT_EQ(toln68k_get_pc(), pc);
		EXPECT_EQ(toln68k_get_cpu_state(), TOLN68K_RUNNING);
		EXPECT_EQ(toln68k_reset(), 1);  // refused inside a slice
	});
	core().sr = 0x2704;  // Z from the record, composed live from the fields
	run(100);
	ASSERT_TRUE(fired);
	EXPECT_EQ(pc, 0x100Cu);  // past the ORI's extension words
	EXPECT_EQ(sr, 0x2704u);
	EXPECT_EQ(prev, kHooked ? 0x1004u : 0xFFFFFFFFu);
	EXPECT_EQ(d1, 0x5555u);
	EXPECT_EQ(core().areg[7], 0x8000u);  // the refused reset changed nothing
}

TEST_F(InsideRegisters, SettingThePcRedirectsTheNextInstruction) {
	program(0x7000, {0x46FC, 0x2015});  // MOVE #$2015,SR there
	arm(0, [] { EXPECT_EQ(toln68k_set_register(TOLN68K_R_PC, 0x7000), 0); });
	run(24 + 16);
	EXPECT_EQ(toln68k_get_pc(), 0x7004u);
	EXPECT_EQ(core().sr, 0x2015);
}

TEST_F(InsideRegisters, SettingSrChangesTheFlagsOnlyWithoutSwitchingStacks) {
	arm(0, [] {
		EXPECT_EQ(toln68k_set_register(TOLN68K_R_SR, 0x0011), 0);
		EXPECT_EQ(toln68k_get_register(TOLN68K_R_SR), 0x0011u);
	});
	core().other_sp = 0x4000;
	program(0x1008, {0x4E71});
	run(1);
	// ORI's own flags come after the host's write: N, Z from the byte 0.
	EXPECT_EQ(core().sr, 0x0014);
	EXPECT_EQ(core().areg[7], 0x8000u);
	EXPECT_EQ(core().other_sp, 0x4000u);
}

// ---- interrupt levels -------------------------------------------------------

TEST_F(Toln, RaiseAndLowerResults) {
	core().sr = 0x2700;
	EXPECT_EQ(toln68k_raise_irq(9, IRQ_VECTOR_AUTO), 0);  // level 1
	EXPECT_EQ(core().pending_levels, 0x02);
	EXPECT_EQ(core().level_vectors[0], 25);
	EXPECT_EQ(toln68k_raise_irq(1, 0x80), -1);  // already pending: keeps its vector
	EXPECT_EQ(core().level_vectors[0], 25);
	EXPECT_EQ(toln68k_raise_irq(8, 0), -2);
	EXPECT_EQ(toln68k_raise_irq(0, 0), -2);
	EXPECT_EQ(toln68k_raise_irq(3, 256), -2);
	EXPECT_EQ(toln68k_raise_irq(3, -3), -2);
	EXPECT_EQ(core().pending_levels, 0x02);
	EXPECT_EQ(toln68k_raise_irq(2, IRQ_VECTOR_SPURIOUS), 0);
	EXPECT_EQ(core().level_vectors[1], 24);
	EXPECT_EQ(toln68k_raise_irq(3, 255), 0);
	EXPECT_EQ(core().level_vectors[2], 255);
	EXPECT_EQ(toln68k_raise_irq(7, IRQ_VECTOR_AUTO), 0);
	EXPECT_EQ(core().level_vectors[6], 31);
	EXPECT_EQ(core().sr, 0x2700);
	EXPECT_EQ(core().pending_levels, 0x8E);

	EXPECT_EQ(toln68k_lower_irq(7), -2);  // level 7 only goes when taken
	EXPECT_EQ(toln68k_lower_irq(0), -2);
	EXPECT_EQ(toln68k_lower_irq(8), -2);
	EXPECT_EQ(toln68k_lower_irq(4), -1);
	EXPECT_EQ(toln68k_lower_irq(3), 0);
	EXPECT_EQ(toln68k_lower_irq(11), -1);  // level 3 again, no longer pending
	EXPECT_EQ(core().pending_levels, 0x86);
	EXPECT_EQ(core().level_vectors[2], 255);  // lowering keeps the vector
}

TEST_F(InsideRegisters, RaisingInsideASliceWaitsForTheNextOne) {
	core().sr = 0x2000;
	arm(0, [] { EXPECT_EQ(toln68k_raise_irq(5, IRQ_VECTOR_AUTO), 0); });
	run(40);
	EXPECT_LT(toln68k_get_pc(), 0x1100u);  // still in the NOPs
	EXPECT_EQ(core().pending_levels, 0x20);
	run(1);
	EXPECT_EQ(toln68k_get_pc(), vector_handler(29));
}

// ---- cycle counter ----------------------------------------------------------

TEST_F(Toln, CounterCallsBetweenSlices) {
	core().cycle_total = 100;
	toln68k_add_cycles(10);
	EXPECT_EQ(toln68k_get_cycles_counter(), 110);
	toln68k_release_cycles(30);
	EXPECT_EQ(toln68k_control_cycles_counter(0), 80);
	io_cycle_counter = 55;
	toln68k_release_timeslice();
	toln68k_stop_emulating();
	EXPECT_EQ(io_cycle_counter, 55);  // nothing to end
	EXPECT_EQ(toln68k_trip_cycles_counter(), 80);
	EXPECT_EQ(io_cycle_counter, 0);
	EXPECT_EQ(toln68k_get_cycles_counter(), 0);
	core().cycle_total = 9;
	EXPECT_EQ(toln68k_control_cycles_counter(1), 9);
	EXPECT_EQ(toln68k_get_cycles_counter(), 0);
}

struct CounterCase {
	const char *name;
	std::function<int()> call;  // made 28 cycles into a slice of 100
	int result;                 // what the call returns
	int total_after;            // cycle_total after the slice (it starts at 1000)
	uint32_t pc_after;          // the slice ends after the ORI at 0x100E, or runs on
};

class InsideCounter : public Inside, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(InsideCounter, ActsOnTheRunningSlice) {
	const CounterCase &c = GetParam();
	core().cycle_total = 1000;
	int result = 0;
	arm(7, [&] { result = c.call(); });
	run(100);
	ASSERT_TRUE(fired);
	EXPECT_EQ(result, c.result);
	EXPECT_EQ(core().cycle_total, c.total_after);
	EXPECT_EQ(toln68k_get_pc(), c.pc_after);
}

constexpr uint32_t kAfterOri = 0x100E + 8;
INSTANTIATE_TEST_SUITE_P(
	Calls, InsideCounter,
	::testing::Values(
		// 28 used + ORI's 24, then NOPs to 100: 12 of them.
		CounterCase{"get", [] { return toln68k_get_cycles_counter(); }, 1028, 1100, kAfterOri + 24},
		CounterCase{"control_get", [] { return toln68k_control_cycles_counter(0); }, 1028, 1100, kAfterOri + 24},
		// Trip: returns the old total; the used 28 and the ORI stay counted.
		CounterCase{"trip", [] { return toln68k_trip_cycles_counter(); }, 1000, 52, kAfterOri},
		CounterCase{"control_trip", [] { return toln68k_control_cycles_counter(1); }, 1000, 52, kAfterOri},
		// Release: the 72 left count as used, plus the ORI's overrun.
		CounterCase{"release_timeslice", [] { toln68k_release_timeslice(); return 0; }, 0, 1124, kAfterOri},
		// Stop: the 72 left leave the total.
		CounterCase{"stop_emulating", [] { toln68k_stop_emulating(); return 0; }, 0, 1052, kAfterOri},
		CounterCase{"add_cycles", [] { toln68k_add_cycles(40); return toln68k_get_cycles_counter(); }, 1068, 1100,
		            kAfterOri + 4},
		CounterCase{"release_cycles", [] { toln68k_release_cycles(8); return toln68k_get_cycles_counter(); }, 1020, 1100,
		            kAfterOri + 28}),
	[](const ::testing::TestParamInfo<CounterCase> &info) { return std::string(info.param.name); });

// Hosts also read and write the exported counter itself from a handler:
// it holds the cycles left at the access, and what the handler stores there
// is what the instruction then charges its cost to.
struct DirectCounterCase {
	int stored;       // written to io_cycle_counter by the handler
	int counted;      // cycles the slice counts
	uint32_t pc_after;
};

TEST_F(Inside, HandlersSeeAndSetTheExportedCounter) {
	const DirectCounterCase cases[] = {
		// 30 - the ORI's 24 leaves 6: two more NOPs end the slice at -2.
		{30, 102, kAfterOri + 4},
		// 0 - 24: the slice ends after the ORI.
		{0, 124, kAfterOri},
		// A raised counter runs on: 176 left after the ORI, 44 NOPs.
		{200, 100, kAfterOri + 88},
		// So low that the ORI's charge would wrap it round to the top: the
		// slice still ends after the ORI, and counts what a wrapping
		// counter would (the budget less the counter left).
		{INT_MIN, static_cast<int>(124u - 0x80000000u), kAfterOri},
		{INT_MIN + 10, static_cast<int>(114u - 0x80000000u), kAfterOri},
	};
	for (const DirectCounterCase &c : cases) {
		boot();
		int seen = 0;
		arm(7, [&] {
			seen = io_cycle_counter;
			io_cycle_counter = c.stored;
		});
		EXPECT_EQ(run(100), c.counted) << c.stored;
		ASSERT_TRUE(fired);
		EXPECT_EQ(seen, 72) << "7 NOPs into a slice of 100";
		EXPECT_EQ(toln68k_get_pc(), c.pc_after) << c.stored;
	}
}

}  // namespace
}  // namespace toln_test
