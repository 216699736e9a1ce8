// Slices: what runs for a budget, when a pending level is taken, STOP, the
// order of the acknowledge, and exception entry for the opcodes without a
// 68000 instruction.
#include <string>
#include <vector>

#include "toln_fixture.h"

namespace toln_test {
namespace {

// A NOP costs 4 cycles in the cases below, so a cycle total can be turned back into the number of
// NOPs run.
constexpr uint16_t kNop = 0x4E71;

// The acknowledge hook is a plain function with no context argument, so what it sees goes into
// globals, which SetUp empties before each test.
std::vector<int> g_acks;
struct AckSeen {
	uint32_t mask;
	uint32_t stacked_sr;
	uint32_t stacked_pc;
};
std::vector<AckSeen> g_ack_state;

// Runs inside the interrupt entry, so it catches the core half way: the mask at that moment and
// the six bytes at A7, read as the SR word followed by the PC long. Where a vector callback
// replaced the frame, those six bytes are just whatever lies on the stack.
void record_ack(int level) {
	g_acks.push_back(level);
	const uint32_t sp = toln68kcontext.areg[7];
	const auto word = [](uint32_t a) { return uint32_t(host::bus32().byte_at(a)) << 8 | host::bus32().byte_at(a + 1); };
	g_ack_state.push_back({toln68kcontext.mask_level, word(sp), word(sp + 2) << 16 | word(sp + 4)});
}

class Slice : public Toln {
protected:
	void SetUp() override {
		Toln::SetUp();
		map_all();
		boot();
		g_acks.clear();
		g_ack_state.clear();
		core().irq_ack = record_ack;
		// Every vector handler is a run of NOPs.
		for (uint32_t a = 0x3000; a < 0x4000; a += 2) put16(a, kNop);
	}
};

// One slice from start to end. The table's cases all start with a core that is not stopped, and in
// them counter equals budget minus counted, so an overrun shows as a negative counter.
struct SliceCase {
	const char *name;
	uint16_t sr;
	std::vector<int> raise;  // levels raised (autovectored) before the slice
	std::vector<uint16_t> code;  // at 0x1000
	int budget;
	int counted;
	int32_t counter;   // io_cycle_counter after the slice
	uint32_t pc;
	uint16_t sr_after;
	std::vector<int> acks;
	// One bit for each level, at the position of its number: level 3 is 0x08 and level 4 is 0x10.
	uint8_t pending_after;
	bool stopped_after;
};

class SliceEntry : public Slice, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(SliceEntry, RunsAndTakesInterruptsAsSpecified) {
	const SliceCase &c = GetParam();
	core().sr = c.sr;
	for (int level : c.raise) ASSERT_EQ(toln68k_raise_irq(level, IRQ_VECTOR_AUTO), 0);
	uint32_t at = 0x1000;
	for (uint16_t w : c.code) {
		put16(at, w);
		at += 2;
	}
	// The budget is a threshold, not a limit: an instruction or interrupt entry that has begun is
	// charged in full, so the count can exceed the budget.
	EXPECT_EQ(run(c.budget), c.counted);
	EXPECT_EQ(io_cycle_counter, c.counter);
	EXPECT_EQ(toln68k_get_pc(), c.pc);
	EXPECT_EQ(core().sr, c.sr_after);
	EXPECT_EQ(g_acks, c.acks);
	EXPECT_EQ(core().pending_levels, c.pending_after);
	EXPECT_EQ((toln68k_get_cpu_state() & TOLN68K_STOPPED) != 0, c.stopped_after);
	// The running flag must be down again once the slice has returned.
	EXPECT_EQ(toln68k_get_cpu_state() & TOLN68K_RUNNING, 0);
}

// Autovectored levels use vector 24 + level, so level 3 is vector 27 and its handler lies at
// 0x3000 + 16 * 27 = 0x31B0.
const uint32_t kLevel3 = 0x3000 + 16 * 27, kLevel4 = 0x3000 + 16 * 28, kLevel5 = 0x3000 + 16 * 29,
               kLevel7 = 0x3000 + 16 * 31;

// An autovectored entry costs 44 cycles, so a budget of 1 is spent before the handler's first NOP.
// With a budget of 40, MOVE to SR takes 16 and the entry 44, which makes 60 and leaves -20. In
// stop_with_level_pending, STOP takes 4 and the entry 44, and the remaining 52 cycles run 13 NOPs
// of 2 bytes; that passes the 16 bytes of one handler and runs on into the next, which is NOPs
// too.
INSTANTIATE_TEST_SUITE_P(
	Table, SliceEntry,
	::testing::Values(
		SliceCase{"budget_zero_runs_one", 0x2700, {}, {kNop, kNop}, 0, 4, -4, 0x1002, 0x2700, {}, 0, false},
		SliceCase{"negative_budget_runs_one", 0x2700, {}, {kNop, kNop}, -10, 4, -14, 0x1002, 0x2700, {}, 0, false},
		SliceCase{"runs_until_counter_spent", 0x2700, {}, {kNop, kNop, kNop, kNop}, 9, 12, -3, 0x1006, 0x2700, {}, 0,
		          false},
		SliceCase{"one_cycle_slice_takes_pending_level", 0x2200, {3}, {kNop}, 1, 44, -43, kLevel3, 0x2300, {3}, 0,
		          false},
		SliceCase{"level_at_mask_waits", 0x2300, {3}, {kNop}, 1, 4, -3, 0x1002, 0x2300, {}, 0x08, false},
		SliceCase{"level_7_taken_at_mask_7", 0x2700, {7}, {kNop}, 1, 44, -43, kLevel7, 0x2700, {7}, 0, false},
		SliceCase{"highest_level_first", 0x2100, {2, 5}, {kNop}, 1, 44, -43, kLevel5, 0x2500, {5}, 0x04, false},
		// MOVE #$2000,SR unmasks level 4 with room left: taken right after it.
		SliceCase{"sr_write_lets_level_in", 0x2700, {4}, {0x46FC, 0x2000, kNop}, 40, 60, -20, kLevel4, 0x2400, {4}, 0,
		          false},
		// Without room the MOVE ends the slice and the level waits.
		SliceCase{"sr_write_at_budget_16", 0x2700, {4}, {0x46FC, 0x2000, kNop}, 16, 16, 0, 0x1004, 0x2000, {}, 0x10,
		          false},
		SliceCase{"sr_write_at_budget_12", 0x2700, {4}, {0x46FC, 0x2000, kNop}, 12, 16, -4, 0x1004, 0x2000, {}, 0x10,
		          false},
		// STOP with something to wake for: the level, then its handler runs.
		SliceCase{"stop_with_level_pending", 0x2700, {4}, {0x4E72, 0x2000}, 100, 100, 0, kLevel4 + 2 * 13, 0x2400, {4},
		          0, false},
		SliceCase{"stop_with_nothing_pending", 0x2700, {}, {0x4E72, 0x2000}, 100, 100, 0, 0x1004, 0x2000, {}, 0, true},
		SliceCase{"stop_with_level_still_masked", 0x2700, {2}, {0x4E72, 0x2300}, 100, 100, 0, 0x1004, 0x2300, {},
		          0x04, true}),
	[](const ::testing::TestParamInfo<SliceCase> &info) { return std::string(info.param.name); });

TEST_F(Slice, InterruptEntryStacksOldStateAndAcknowledgesAfterTheFrame) {
	// Flags X, Z and C are set and the mask is 2, so the test can tell the stacked SR from the new
	// one, where the mask alone becomes 3.
	core().sr = 0x2215;
	ASSERT_EQ(toln68k_raise_irq(3, 0x40), 0);
	EXPECT_EQ(run(1), 4);  // vectors 64 to 255 cost 4
	EXPECT_EQ(toln68k_get_pc(), vector_handler(0x40));
	EXPECT_EQ(core().areg[7], 0x8000u - 6);
	EXPECT_EQ(get16(0x7FFA), 0x2215u);
	EXPECT_EQ(get32(0x7FFC), 0x1000u);
	EXPECT_EQ(core().sr, 0x2315);
	ASSERT_EQ(g_ack_state.size(), 1u);
	// The acknowledge comes after the frame, with the old mask.
	EXPECT_EQ(g_ack_state[0].mask, 2u);
	EXPECT_EQ(g_ack_state[0].stacked_sr, 0x2215u);
	EXPECT_EQ(g_ack_state[0].stacked_pc, 0x1000u);
}

TEST_F(Slice, InterruptFromUserModeUsesTheSupervisorStack) {
	core().sr = 0x0000;
	core().areg[7] = 0x5000;  // user stack
	// other_sp holds the stack pointer of the mode not in use. The entry swaps it with A7 before
	// pushing, so the frame goes below 0x9000 and the user stack pointer 0x5000 comes back
	// unchanged in other_sp.
	core().other_sp = 0x9000;
	ASSERT_EQ(toln68k_raise_irq(1, IRQ_VECTOR_SPURIOUS), 0);
	run(1);
	EXPECT_EQ(toln68k_get_pc(), vector_handler(24));
	EXPECT_EQ(core().areg[7], 0x9000u - 6);
	EXPECT_EQ(core().other_sp, 0x5000u);
	EXPECT_EQ(get16(0x9000 - 6), 0x0000u);
	EXPECT_EQ(core().sr, 0x2100);
}

TEST_F(Slice, StoppedCoreSleepsThroughWholeBudgets) {
	program(0x1000, {0x4E72, 0x2000, kNop});
	EXPECT_EQ(run(100), 100);
	EXPECT_EQ(run(50), 50);
	// A slice that begins with the core already stopped counts its whole budget but leaves
	// io_cycle_counter at that budget, unlike the slice that runs the STOP itself, which ends at
	// 0.
	EXPECT_EQ(io_cycle_counter, 50);
	EXPECT_EQ(toln68k_get_pc(), 0x1004u);
	EXPECT_TRUE(toln68k_get_cpu_state() & TOLN68K_STOPPED);
	// A level that the mask lets in wakes it; the next slice takes it.
	ASSERT_EQ(toln68k_raise_irq(1, IRQ_VECTOR_AUTO), 0);
	EXPECT_FALSE(toln68k_get_cpu_state() & TOLN68K_STOPPED);
	// 44 cycles pay for the entry alone, so PC rests on the first word of the handler.
	EXPECT_EQ(run(44), 44);
	EXPECT_EQ(toln68k_get_pc(), vector_handler(25));
}

// Waking is decided when a level is raised, without running a slice. STOP loads mask 3, so level 3
// is not above it and the core sleeps on, while level 4 wakes it.
TEST_F(Slice, RaisingAMaskedLevelKeepsTheCoreStopped) {
	program(0x1000, {0x4E72, 0x2300});
	run(10);
	ASSERT_TRUE(toln68k_get_cpu_state() & TOLN68K_STOPPED);
	ASSERT_EQ(toln68k_raise_irq(3, IRQ_VECTOR_AUTO), 0);
	EXPECT_TRUE(toln68k_get_cpu_state() & TOLN68K_STOPPED);
	ASSERT_EQ(toln68k_raise_irq(4, IRQ_VECTOR_AUTO), 0);
	EXPECT_FALSE(toln68k_get_cpu_state() & TOLN68K_STOPPED);
}

TEST_F(Slice, PrevPcIsTheOpcodeBeingRun) {
	program(0x1000, {kNop, kNop, kNop});
	run(12);
	EXPECT_EQ(toln68k_get_pc(), 0x1006u);
	// The opcode address is kept only where kHooked is set; otherwise the register reads as all
	// ones.
	if (kHooked)
		EXPECT_EQ(toln68k_get_register(PSEUDO_REG_PREV_PC), 0x1004u);
	else
		EXPECT_EQ(toln68k_get_register(PSEUDO_REG_PREV_PC), 0xFFFFFFFFu);
}

// ---- exception entry of the opcodes without an instruction ------------

struct TrapCase {
	uint16_t opcode;
	uint16_t sr;
	uint32_t vector;
	int cycles;
	uint32_t stacked_pc;  // 0x1000 is the opcode itself
	uint16_t sr_after;
};

class OpcodeExceptions : public Slice, public ::testing::WithParamInterface<TrapCase> {};

TEST_P(OpcodeExceptions, StackTheFrameAndCharge) {
	const TrapCase &c = GetParam();
	core().sr = c.sr;
	core().other_sp = 0x8000;  // the supervisor stack when starting in user mode
	// The user stack lies away from the supervisor stack, so a frame pushed on the wrong one fails
	// the checks. In both modes the right frame ends up at 0x7FFA.
	core().areg[7] = c.sr & 0x2000 ? 0x8000 : 0x6000;
	program(0x1000, {c.opcode, kNop});
	EXPECT_EQ(run(1), c.cycles) << std::hex << c.opcode;
	EXPECT_EQ(toln68k_get_pc(), vector_handler(c.vector));
	EXPECT_EQ(core().areg[7], 0x8000u - 6);
	EXPECT_EQ(get16(0x7FFA), c.sr);
	EXPECT_EQ(get32(0x7FFC), c.stacked_pc);
	EXPECT_EQ(core().sr, c.sr_after);
}

// TRAP stacks the address after itself, 0x1002, while the other rows stack the opcode's own
// address. TRAP #15 uses vector 32 + 15 = 47. From user mode the new SR gains the S bit and keeps
// the rest, as 0x0011 becomes 0x2011.
INSTANTIATE_TEST_SUITE_P(Table, OpcodeExceptions,
                         ::testing::Values(TrapCase{0x4AFC, 0x2700, 4, 34, 0x1000, 0x2700},   // ILLEGAL
                                           TrapCase{0x4E74, 0x2704, 4, 34, 0x1000, 0x2704},   // 68010 RTD
                                           TrapCase{0x4E7A, 0x2700, 4, 34, 0x1000, 0x2700},   // 68010 MOVEC
                                           TrapCase{0x41C8, 0x2700, 4, 34, 0x1000, 0x2700},   // LEA A0,A0
                                           TrapCase{0x4AFC, 0x0011, 4, 34, 0x1000, 0x2011},   // from user mode
                                           TrapCase{0xA123, 0x2700, 10, 4, 0x1000, 0x2700},   // line A
                                           TrapCase{0xAFFF, 0x0000, 10, 4, 0x1000, 0x2000},
                                           TrapCase{0xF000, 0x2300, 11, 4, 0x1000, 0x2300},   // line F
                                           TrapCase{0xFFFF, 0x2300, 11, 4, 0x1000, 0x2300},
                                           TrapCase{0x4E4F, 0x0015, 47, 38, 0x1002, 0x2015},  // TRAP #15
                                           TrapCase{0x46C0, 0x0000, 8, 38, 0x1000, 0x2000},   // MOVE D0,SR in user mode
                                           TrapCase{0x4E72, 0x0004, 8, 38, 0x1000, 0x2004})); // STOP in user mode

TEST_F(Slice, PrivilegedMoveToSrInUserModeReadsNoOperand) {
	core().sr = 0x0000;
	core().other_sp = 0x8000;
	core().areg[0] = 0x2000;
	core().areg[7] = 0x6000;
	program(0x1000, {0x46D8});  // MOVE (A0)+,SR
	run(1);
	// The privilege check comes before the operand is fetched; otherwise the postincrement would
	// have left A0 at 0x2002.
	EXPECT_EQ(core().areg[0], 0x2000u);
	EXPECT_EQ(toln68k_get_pc(), vector_handler(8));
}

std::vector<int> g_vectors;
std::vector<uint16_t> g_callback_sr;
std::vector<uint32_t> g_callback_pc;
// Leaves PC alone, so after an opcode exception the core meets the same opcode again.
void record_vector(int vector) {
	g_vectors.push_back(vector);
	g_callback_sr.push_back(toln68kcontext.sr);
	g_callback_pc.push_back(toln68kcontext.pc);
}
// Steps PC over the one-word opcode, so that the program goes on behind it.
void skip_instruction(int vector) {
	record_vector(vector);
	toln68k_set_register(TOLN68K_R_PC, toln68k_get_register(TOLN68K_R_PC) + 2);
}

TEST_F(Slice, VectorCallbackStandsInForTheExceptionAndTheOpcodeRepeats) {
	toln68k_vector_fn callbacks[256] = {};
	callbacks[4] = record_vector;
	core().vector_callbacks = callbacks;
	core().sr = 0x2704;
	g_vectors.clear();
	g_callback_sr.clear();
	g_callback_pc.clear();
	program(0x1000, {0x4AFC, kNop});
	// The first pass spends 34 of the 50 cycles, so the opcode runs once more before the slice
	// ends.
	EXPECT_EQ(run(50), 68);  // twice, 34 each
	EXPECT_EQ(g_vectors, (std::vector<int>{4, 4}));
	EXPECT_EQ(g_callback_pc, (std::vector<uint32_t>{0x1000, 0x1000}));
	EXPECT_EQ(g_callback_sr[0], 0x2704);
	EXPECT_EQ(toln68k_get_pc(), 0x1000u);
	EXPECT_EQ(core().areg[7], 0x8000u);  // no frame
	EXPECT_EQ(core().sr, 0x2704);
}

TEST_F(Slice, VectorCallbackMovingThePcContinuesThere) {
	toln68k_vector_fn callbacks[256] = {};
	callbacks[10] = skip_instruction;
	core().vector_callbacks = callbacks;
	g_vectors.clear();
	program(0x1000, {0xA000, kNop, kNop});
	// The callback's exception costs 4 and the first NOP 4; one cycle is still left, so the second
	// NOP runs too.
	EXPECT_EQ(run(9), 4 + 4 + 4);
	EXPECT_EQ(g_vectors, (std::vector<int>{10}));
	EXPECT_EQ(toln68k_get_pc(), 0x1006u);
}

TEST_F(Slice, VectorCallbackOfAnInterruptStillAcknowledgesAndSetsTheMask) {
	toln68k_vector_fn callbacks[256] = {};
	callbacks[26] = record_vector;
	core().vector_callbacks = callbacks;
	g_vectors.clear();
	core().sr = 0x2000;
	program(0x1000, {kNop});
	ASSERT_EQ(toln68k_raise_irq(2, IRQ_VECTOR_AUTO), 0);
	EXPECT_EQ(run(1), 44);
	EXPECT_EQ(g_vectors, (std::vector<int>{26}));
	// Only the level is checked here: no frame was pushed, so the stack words that record_ack saw
	// mean nothing.
	EXPECT_EQ(g_acks, (std::vector<int>{2}));
	EXPECT_EQ(core().sr, 0x2200);
	EXPECT_EQ(toln68k_get_pc(), 0x1000u);
	EXPECT_EQ(core().areg[7], 0x8000u);
}

TEST_F(Slice, NullCallbackEntryMeansNormalProcessing) {
	toln68k_vector_fn callbacks[256] = {};
	// The table is installed but its entry for vector 4 is null, so the illegal opcode must take
	// the ordinary route through the vector in memory.
	callbacks[5] = record_vector;
	core().vector_callbacks = callbacks;
	program(0x1000, {0x4AFC});
	run(1);
	EXPECT_EQ(toln68k_get_pc(), vector_handler(4));
}

}  // namespace
}  // namespace toln_test
