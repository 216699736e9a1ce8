// Slice accounting: budgets, owed cycles, HALT burn, the busy-loop
// shortcuts, EI chains, block repetition across slices and z80_burn.
#include <climits>

#include "z80_fixture.h"

namespace z80test {
namespace {

using Accounting = Z80Test;

// One z80_execute call from a fresh state. The fields from org to budget set the run up; used, r,
// pc and expect are what it must leave behind. The defaults let a case name just the fields that
// matter to it.
struct SliceCase {
	const char *name;
	uint16_t org;
	std::vector<uint8_t> code;
	std::vector<RegVal> set = {};
	// Cycles owed before the slice starts. They count towards used, so 13 owed plus one NOP of 4
	// gives 17 even against a budget of 10.
	int pending = 0;
	std::vector<std::pair<int, int>> op_patch = {};  // changes to the main-page table
	int budget = 0;
	// Return value of z80_execute. It can pass the budget because the last instruction is finished
	// whole: JR to itself costs 12 a pass, so a budget of 100 ends at 9 passes, or 108.
	int used = 0;
	int r = 0;
	long pc = 0;
	std::vector<RegVal> expect = {};
};

// The busy-loop cases fix the price of skipped passes as well as the final state. "countdown BC,
// JR NZ" adds up as DEC 6, four skipped passes of 20 (load 4, OR 4, jump 12), then a last load, OR
// and jump of 20: 106 in total. BC goes from 0x100 to 0xFF by the DEC and to 0xFB by the four
// skips, and R counts 4 opcodes for each of the 5 passes.
TEST_F(Accounting, SlicesChargeWhatTheyRun) {
	// With EI patched to 8 cycles, "EI; JR -3" has two passes run at 20 and four skipped at 4 +
	// 12, which gives 104 and an R count of 12. With HALT patched to 6, the 94 cycles left of 100
	// burn as 24 steps of 4, so the slice uses 6 + 96 = 102. Cases named "skips nothing" hold code
	// close to a countdown pattern that has to run instruction by instruction.
	const SliceCase cases[] = {
		{.name = "budget 0 still runs one instruction", .org = 0x100, .code = {0x00},
		 .budget = 0, .used = 4, .r = 1, .pc = 0x101},
		{.name = "budget 1 over a NOP", .org = 0x100, .code = {0x00}, .budget = 1, .used = 4, .r = 1, .pc = 0x101},
		{.name = "negative budget still runs one instruction", .org = 0x100, .code = {0x00},
		 .budget = -50, .used = 4, .r = 1, .pc = 0x101},
		{.name = "budget below what is owed", .org = 0x100, .code = {0x00}, .pending = 13,
		 .budget = 10, .used = 17, .r = 1, .pc = 0x101},
		{.name = "budget equal to what is owed", .org = 0x100, .code = {0x00}, .pending = 13,
		 .budget = 13, .used = 17, .r = 1, .pc = 0x101},
		{.name = "13 owed, 20 over NOPs", .org = 0x100, .code = {0x00, 0x00, 0x00}, .pending = 13,
		 .budget = 20, .used = 21, .r = 2, .pc = 0x102},
		{.name = "JR to itself", .org = 0x100, .code = {0x18, 0xFE}, .budget = 100, .used = 108, .r = 9, .pc = 0x100},
		{.name = "JP to itself", .org = 0x100, .code = {0xC3, 0x00, 0x01}, .budget = 100, .used = 100, .r = 10,
		 .pc = 0x100},
		{.name = "JP to itself, budget below one pass", .org = 0x100, .code = {0xC3, 0x00, 0x01}, .budget = 15,
		 .used = 20, .r = 2, .pc = 0x100},
		{.name = "NOP; JR -3", .org = 0x100, .code = {0x00, 0x18, 0xFD}, .budget = 100, .used = 100, .r = 13,
		 .pc = 0x101},
		{.name = "NOP; JP to the NOP", .org = 0x100, .code = {0x00, 0xC3, 0x00, 0x01}, .budget = 100, .used = 102,
		 .r = 15, .pc = 0x101},
		{.name = "EI; JR -3 with interrupts on", .org = 0x100, .code = {0xFB, 0x18, 0xFD},
		 .set = {{Z80_R_IFF1, 1}, {Z80_R_IFF2, 1}}, .budget = 100, .used = 100, .r = 13, .pc = 0x101},
		// The byte before the jump is counted at the NOP's cost even when it is EI.
		{.name = "EI; JR -3 with a slower EI", .org = 0x100, .code = {0xFB, 0x18, 0xFD},
		 .set = {{Z80_R_IFF1, 1}, {Z80_R_IFF2, 1}}, .op_patch = {{0xFB, 8}}, .budget = 100, .used = 104, .r = 12,
		 .pc = 0x100},
		{.name = "EI; JR -3 with a slower EI at an odd address", .org = 0x101, .code = {0xFB, 0x18, 0xFD},
		 .set = {{Z80_R_IFF1, 1}, {Z80_R_IFF2, 1}}, .op_patch = {{0xFB, 8}}, .budget = 100, .used = 104, .r = 12,
		 .pc = 0x101},
		{.name = "EI; JP to the EI with a slower EI", .org = 0x100, .code = {0xFB, 0xC3, 0x00, 0x01},
		 .set = {{Z80_R_IFF1, 1}, {Z80_R_IFF2, 1}}, .op_patch = {{0xFB, 8}}, .budget = 100, .used = 106, .r = 14,
		 .pc = 0x100},
		// Jumps that only land on a NOP are no busy loops: the code after the
		// target runs for the rest of the slice.
		{.name = "JR two bytes back onto a NOP", .org = 0x100, .code = {0x00, 0x00, 0x18, 0xFC}, .budget = 100,
		 .used = 100, .r = 15, .pc = 0x100},
		{.name = "JP far onto NOPs", .org = 0x100, .code = {0xC3, 0x00, 0x02}, .budget = 50, .used = 50, .r = 11,
		 .pc = 0x20A},
		{.name = "JR forward onto an EI byte", .org = 0x100, .code = {0x18, 0x02, 0x00, 0x00, 0xFB},
		 .set = {{Z80_R_IFF1, 1}}, .budget = 40, .used = 40, .r = 8, .pc = 0x10B},
		{.name = "LD SP,nn; JR -5", .org = 0x100, .code = {0x31, 0x00, 0x90, 0x18, 0xFB}, .budget = 100,
		 .used = 110, .r = 10, .pc = 0x100, .expect = {{Z80_R_SP, 0x9000}}},
		{.name = "countdown BC, JR NZ", .org = 0x100, .code = {0x0B, 0x78, 0xB1, 0x20, 0xFB},
		 .set = {{Z80_R_BC, 0x100}}, .budget = 100, .used = 106, .r = 20, .pc = 0x100,
		 .expect = {{Z80_R_BC, 0xFB}, {Z80_R_AF, 0xFBA8}}},
		{.name = "countdown DE, JR NZ", .org = 0x100, .code = {0x1B, 0x7A, 0xB3, 0x20, 0xFB},
		 .set = {{Z80_R_DE, 0x100}}, .budget = 100, .used = 106, .r = 20, .pc = 0x100,
		 .expect = {{Z80_R_DE, 0xFB}, {Z80_R_AF, 0xFBA8}}},
		{.name = "countdown HL, JR NZ", .org = 0x100, .code = {0x2B, 0x7C, 0xB5, 0x20, 0xFB},
		 .set = {{Z80_R_HL, 0x100}}, .budget = 100, .used = 106, .r = 20, .pc = 0x100,
		 .expect = {{Z80_R_HL, 0xFB}, {Z80_R_AF, 0xFBA8}}},
		{.name = "countdown BC, other order, JP NZ", .org = 0x100, .code = {0x0B, 0x79, 0xB0, 0xC2, 0x00, 0x01},
		 .set = {{Z80_R_BC, 0x100}}, .budget = 100, .used = 100, .r = 22, .pc = 0x102,
		 .expect = {{Z80_R_BC, 0xFA}, {Z80_R_AF, 0xFA40}}},
		{.name = "countdown DE, other order, JP NZ", .org = 0x100, .code = {0x1B, 0x7B, 0xB2, 0xC2, 0x00, 0x01},
		 .set = {{Z80_R_DE, 0x100}}, .budget = 100, .used = 100, .r = 22, .pc = 0x102,
		 .expect = {{Z80_R_DE, 0xFA}, {Z80_R_AF, 0xFA40}}},
		{.name = "countdown HL, JP NZ", .org = 0x100, .code = {0x2B, 0x7C, 0xB5, 0xC2, 0x00, 0x01},
		 .set = {{Z80_R_HL, 0x100}}, .budget = 100, .used = 100, .r = 22, .pc = 0x102,
		 .expect = {{Z80_R_HL, 0xFA}, {Z80_R_AF, 0x0040}}},
		// A pass is priced by the first listed load and OR of the pair.
		{.name = "countdown HL, other order, priced by LD A,H and OR L", .org = 0x100,
		 .code = {0x2B, 0x7D, 0xB4, 0x20, 0xFB}, .set = {{Z80_R_HL, 0x100}}, .op_patch = {{0x7D, 9}},
		 .budget = 100, .used = 111, .r = 20, .pc = 0x100, .expect = {{Z80_R_HL, 0xFB}, {Z80_R_AF, 0xFBA8}}},
		{.name = "countdown with v = 1 after the DEC skips nothing", .org = 0x100,
		 .code = {0x0B, 0x78, 0xB1, 0x20, 0xFB, 0x76}, .set = {{Z80_R_BC, 2}}, .budget = 100, .used = 103,
		 .r = 22, .pc = 0x105, .expect = {{Z80_R_BC, 0}, {Z80_R_AF, 0x0044}, {Z80_R_HALT, 1}}},
		{.name = "countdown ending at 0xFFFC skips nothing", .org = 0xFFFB, .code = {0x0B, 0x78, 0xB1, 0x20, 0xFB},
		 .set = {{Z80_R_BC, 0x100}}, .budget = 100, .used = 104, .r = 16, .pc = 0xFFFB,
		 .expect = {{Z80_R_BC, 0xFC}, {Z80_R_AF, 0xFCAC}}},
		{.name = "DEC BC with the pattern of DE skips nothing", .org = 0x100, .code = {0x0B, 0x7A, 0xB3, 0x20, 0xFB},
		 .set = {{Z80_R_BC, 0x100}}, .budget = 30, .used = 33, .r = 7, .pc = 0x108,
		 .expect = {{Z80_R_BC, 0xFF}, {Z80_R_AF, 0x0044}}},
		{.name = "countdown JR NZ to the wrong byte skips nothing", .org = 0x100,
		 .code = {0x00, 0x0B, 0x78, 0xB1, 0x20, 0xFA}, .set = {{Z80_R_BC, 0x100}, {Z80_R_PC, 0x101}},
		 .budget = 30, .used = 30, .r = 5, .pc = 0x101, .expect = {{Z80_R_BC, 0xFF}, {Z80_R_AF, 0xFFAC}}},
		{.name = "countdown JP NZ to the wrong address skips nothing", .org = 0x100,
		 .code = {0x0B, 0x78, 0xB1, 0xC2, 0x01, 0x01}, .set = {{Z80_R_BC, 0x100}}, .budget = 30, .used = 32,
		 .r = 6, .pc = 0x103, .expect = {{Z80_R_BC, 0xFF}, {Z80_R_AF, 0xFFAC}}},
		{.name = "DEC IX before the pattern of DEC HL skips nothing", .org = 0x100,
		 .code = {0xDD, 0x2B, 0x7C, 0xB5, 0x20, 0xFB}, .set = {{Z80_R_IX, 0x100}, {Z80_R_HL, 0x0001}},
		 .budget = 30, .used = 30, .r = 6, .pc = 0x101,
		 .expect = {{Z80_R_IX, 0xFF}, {Z80_R_HL, 0x0001}, {Z80_R_AF, 0x0100}}},
		{.name = "HALT, budget 1", .org = 0x100, .code = {0x76}, .budget = 1, .used = 4, .r = 1, .pc = 0x100,
		 .expect = {{Z80_R_HALT, 1}}},
		{.name = "HALT, budget 5", .org = 0x100, .code = {0x76}, .budget = 5, .used = 8, .r = 2, .pc = 0x100,
		 .expect = {{Z80_R_HALT, 1}}},
		{.name = "HALT, budget 100", .org = 0x100, .code = {0x76}, .budget = 100, .used = 100, .r = 25, .pc = 0x100,
		 .expect = {{Z80_R_HALT, 1}}},
		{.name = "HALT, budget 101", .org = 0x100, .code = {0x76}, .budget = 101, .used = 104, .r = 26, .pc = 0x100,
		 .expect = {{Z80_R_HALT, 1}}},
		{.name = "HALT burns in fours whatever its table entry", .org = 0x100, .code = {0x76},
		 .op_patch = {{0x76, 6}}, .budget = 100, .used = 102, .r = 25, .pc = 0x100, .expect = {{Z80_R_HALT, 1}}},
		{.name = "halted processor fetches the HALT again", .org = 0x100, .code = {0x76},
		 .set = {{Z80_R_HALT, 1}}, .budget = 100, .used = 100, .r = 25, .pc = 0x100, .expect = {{Z80_R_HALT, 1}}},
		{.name = "EI; EI; EI; NOP, budget 16", .org = 0x100, .code = {0xFB, 0xFB, 0xFB, 0x00}, .budget = 16,
		 .used = 16, .r = 4, .pc = 0x104, .expect = {{Z80_R_IFF1, 1}, {Z80_R_IFF2, 1}}},
		// The run of EI bytes ends once the slice is spent; the next EI still runs.
		{.name = "EI; EI; EI; NOP, budget 5", .org = 0x100, .code = {0xFB, 0xFB, 0xFB, 0x00}, .budget = 5,
		 .used = 12, .r = 3, .pc = 0x103, .expect = {{Z80_R_IFF1, 1}, {Z80_R_IFF2, 1}}},
		{.name = "DJNZ loop runs normally", .org = 0x100, .code = {0x10, 0xFE}, .set = {{Z80_R_BC, 0x0300}},
		 .budget = 20, .used = 26, .r = 2, .pc = 0x100, .expect = {{Z80_R_BC, 0x0100}}},
	};
	for (const SliceCase &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		// A table patched by an earlier case must not price this one.
		restore_tables();
		if (!c.op_patch.empty()) {
			std::vector<std::pair<int, int>> p(c.op_patch.begin(), c.op_patch.end());
			// Static, so the array is still valid after this block if the core holds on to the
			// pointer. It is refilled from kCcOp each time, so patches do not pile up from case to
			// case.
			static uint8_t table[256];
			std::memcpy(table, kCcOp, 256);
			for (auto [i, v] : p) table[i] = static_cast<uint8_t>(v);
			z80_set_cycle_table(Z80_CYCLES_MAIN, table);
		}
		load(c.org, c.code);
		z80_set_pc(c.org);
		// Applied after z80_set_pc so that a case can move the start: "countdown JR NZ to the
		// wrong byte" loads at 0x100 but begins at 0x101.
		for (const RegVal &rv : c.set) set(rv.reg, rv.value);
		Z80.pending_cycles = c.pending;
		// R is compared as a difference modulo 256. The subtraction is done in int, so the result
		// is cast back to eight bits before the comparison.
		uint8_t r0 = Z80.r;
		EXPECT_EQ(z80_execute(c.budget), c.used);
		EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), c.r) << "R count";
		EXPECT_EQ(z80_get_pc(), static_cast<unsigned>(c.pc));
		// The debt has been charged to this slice and must not be charged again to the next one.
		EXPECT_EQ(Z80.pending_cycles, 0);
		for (const RegVal &rv : c.expect) EXPECT_EQ(reg(rv.reg), rv.value) << reg_name(rv.reg);
	}
}

// The 16 cycles pay for three EIs and the NOP at 0x103. The NOP runs as part of the last EI, so
// the previous pc stays at 0x102 although pc has moved on to 0x104.
TEST_F(Accounting, PrevPcAfterARunOfEIs) {
	load(0x100, {0xFB, 0xFB, 0xFB, 0x00});
	z80_set_pc(0x100);
	z80_execute(16);
	EXPECT_EQ(reg(PSEUDO_REG_PREV_PC), 0x102u) << "the last EI of the run";
}

TEST_F(Accounting, PrevPcIsTheAddressOfTheLastInstruction) {
	load(0x100, {0x00, 0x3E, 0x12, 0xCB, 0x00});
	z80_set_pc(0x100);
	// NOP and LD A,n take 11 cycles, and the one left over is enough to start the CB instruction,
	// which then runs whole. Its recorded address is that of the prefix, 0x103, not of the second
	// byte.
	z80_execute(4 + 7 + 1);
	EXPECT_EQ(reg(PSEUDO_REG_PREV_PC), 0x103u);
	EXPECT_EQ(Z80.prev_pc, 0x103u);
}

TEST_F(Accounting, HaltedSlicesKeepBurning) {
	load(0x100, {0x76});
	z80_set_pc(0x100);
	// HALT costs 4, and the 6 cycles left are burned as two steps of 4, so the slice overshoots to
	// 12.
	EXPECT_EQ(z80_execute(10), 12);
	for (int slice = 0; slice < 3; ++slice) {
		uint8_t r0 = Z80.r;
		// The overshoot of the first slice is not carried over: 40 cycles give exactly 10 steps of
		// 4, with pc still on the HALT.
		EXPECT_EQ(z80_execute(40), 40);
		EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), 10);
		EXPECT_EQ(z80_get_pc(), 0x100u);
		EXPECT_EQ(Z80.halted, 1);
	}
}

// The line is raised while interrupts are off, so the request has to wait until EI enables them.
// EI runs the HALT itself, and the entry follows before any cycles are burned.
TEST_F(Accounting, EIThenHaltWithTheLineRaisedTakesTheInterruptAtOnce) {
	load(0x100, {0xFB, 0x76});
	z80_set_pc(0x100);
	set(Z80_R_IM, 1);
	set(Z80_R_SP, 0x8000);
	z80_set_irq_line(0, 1);  // interrupts are off: only remembered
	EXPECT_TRUE(g_ack_lines.empty());
	EXPECT_EQ(z80_get_pc(), 0x100u);
	uint8_t r0 = Z80.r;
	// EI 4, HALT 4 without a burn, the entry (13, owed), then NOPs from 0x38.
	EXPECT_EQ(z80_execute(100), 113);
	EXPECT_EQ(g_ack_lines, std::vector<int>{0});
	// EI and HALT leave 92 of the 100 cycles, which is 23 NOPs. The 13 cycles of the entry come on
	// top of the budget, hence 113. The R count of 25 is the two opcodes plus the 23 NOPs.
	EXPECT_EQ(z80_get_pc(), 0x38u + 23);
	EXPECT_EQ(Z80.halted, 0);
	EXPECT_EQ(mem(0x7FFE), 0x02) << "the address after the HALT is pushed";
	EXPECT_EQ(mem(0x7FFF), 0x01);
	EXPECT_EQ(z80_get_sp(), 0x7FFEu);
	EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), 25);
	EXPECT_EQ(Z80.iff1, 0);
}

// The flag is sampled from inside the load's data read, since by the time z80_execute returns it
// is already clear again. The expected single sample also shows that opcode and operand fetches do
// not go through this hook.
TEST_F(Accounting, AfterEIIsSetOnlyWhileTheInstructionAfterEIRuns) {
	// EI; LD A,(0x8000) with the line raised: the load sees after_EI set.
	load(0x100, {0xFB, 0x3A, 0x00, 0x80});
	std::vector<int> seen;
	host::bus16().on_read = [&](uint32_t) {
		seen.push_back(after_EI);
		return 0;
	};
	z80_set_pc(0x100);
	set(Z80_R_IM, 1);
	z80_set_irq_line(0, 1);
	// One cycle is enough for EI, the load and the interrupt entry, because EI runs its successor
	// without looking at the budget in between. Nothing at 0x38 has run yet when the slice ends.
	z80_execute(1);
	EXPECT_EQ(seen, std::vector<int>{1});
	EXPECT_EQ(after_EI, 0);
	EXPECT_EQ(z80_get_pc(), 0x38u);

	// Without a request the instruction runs with after_EI clear.
	fresh();
	// Drops the sample of the first run, so the last check sees the second run alone.
	seen.clear();
	host::bus16().on_read = [&](uint32_t) {
		seen.push_back(after_EI);
		return 0;
	};
	load(0x100, {0xFB, 0x3A, 0x00, 0x80});
	z80_set_pc(0x100);
	z80_execute(1);
	EXPECT_EQ(seen, std::vector<int>{0});
}

// EI 4 and JR 12 leave 84 cycles, or 21 NOPs at 0x38, and the entry adds 13 beyond the budget. Had
// the jump been treated as a busy loop, the slice would have been spent before the entry.
TEST_F(Accounting, JumpToItselfInsideEIIsNotSkipped) {
	// With an interrupt about to be taken the JR runs once and the entry follows.
	load(0x100, {0xFB, 0x18, 0xFE});
	z80_set_pc(0x100);
	set(Z80_R_IM, 1);
	z80_set_irq_line(0, 1);
	uint8_t r0 = Z80.r;
	EXPECT_EQ(z80_execute(100), 113);
	EXPECT_EQ(z80_get_pc(), 0x38u + 21) << "84 cycles were left for the NOPs at 0x38";
	EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), 2 + 21);
	EXPECT_EQ(mem(0xFFFE), 0x01) << "the JR's own address is pushed";
	EXPECT_EQ(mem(0xFFFF), 0x01);
}

// Expectations for a block instruction run over several slices. The vectors from used onwards are
// indexed by the same slice number as budgets, so each needs at least as many entries.
struct BlockSlices {
	const char *name;
	std::vector<uint8_t> code;
	unsigned bc;
	std::vector<int> budgets;
	std::vector<int> used;
	std::vector<unsigned> bc_after;
	std::vector<unsigned> pc_after;
	std::vector<int> r;
};

TEST_F(Accounting, BlockRepetitionContinuesAcrossSlices) {
	// For LDIR of 5, four repeating passes of 21 and a last one of 16 make 100, and HALT takes the
	// other 100 of the budget. R rises by 2 a pass and by 25 in the HALT, which gives 35.
	const BlockSlices cases[] = {
		// 58 cycles for the three passes, then HALT burns the rest.
		{"LDIR of 3 in one slice", {0xED, 0xB0, 0x76}, 3, {100}, {102}, {0}, {0x102}, {17}},
		// A pass charged when the slice runs out is performed in the next slice.
		{"LDIR of 3 over three slices", {0xED, 0xB0, 0x76}, 3, {30, 42, 100}, {42, 42, 100}, {2, 1, 0},
		 {0x100, 0x100, 0x102}, {4, 4, 23}},
		{"LDIR of 3 with a slice that ends right after a pass", {0xED, 0xB0, 0x76}, 3, {21, 100}, {21, 101}, {2, 0},
		 {0x100, 0x102}, {2, 20}},
		{"LDIR of 1", {0xED, 0xB0}, 1, {16}, {16}, {0}, {0x102}, {2}},
		{"LDIR of 5", {0xED, 0xB0, 0x76}, 5, {200}, {200}, {0}, {0x102}, {35}},
		{"LDDR of 4, one pass per slice", {0xED, 0xB8}, 4, {1, 1, 1, 1}, {21, 21, 21, 16}, {3, 2, 1, 0},
		 {0x100, 0x100, 0x100, 0x102}, {2, 2, 2, 2}},
	};
	for (const BlockSlices &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		load(0x100, c.code);
		z80_set_pc(0x100);
		set(Z80_R_BC, c.bc);
		set(Z80_R_HL, 0x4000);
		set(Z80_R_DE, 0x5000);
		// Fills both sides of 0x4000, because LDIR reads upwards from there and LDDR downwards;
		// LDDR of 4 ends at 0x3FFD.
		for (unsigned i = 0; i < 8; ++i) host::bus16().ram[0x3FFC + i] = static_cast<uint8_t>(0xA0 + i);
		// No reset between slices: each one resumes from the registers, pc and memory the last one
		// left.
		for (size_t s = 0; s < c.budgets.size(); ++s) {
			SCOPED_TRACE(testing::Message() << "slice " << s);
			uint8_t r0 = Z80.r;
			EXPECT_EQ(z80_execute(c.budgets[s]), c.used[s]);
			EXPECT_EQ(reg(Z80_R_BC), c.bc_after[s]);
			EXPECT_EQ(z80_get_pc(), c.pc_after[s]);
			EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), c.r[s]);
		}
	}
}

TEST_F(Accounting, LdirCostGrowsByTwentyOnePerPass) {
	// The load after the LDIR reads the counter left by it and ends the slice.
	int left = 0;
	// The reads of the LDIR itself also arrive here, so the address picks out the load from
	// 0x9000. Clearing the counter there ends the slice before any following code runs.
	host::bus16().on_read = [&](uint32_t a) {
		if (a == 0x9000) {
			left = z80_ICount;
			z80_ICount = 0;
		}
		return 0;
	};
	for (unsigned k = 1; k <= 6; ++k) {
		SCOPED_TRACE(k);
		load(0x100, {0xED, 0xB0, 0x3A, 0x00, 0x90});
		z80_set_pc(0x100);
		set(Z80_R_BC, k);
		set(Z80_R_HL, 0x4000);
		set(Z80_R_DE, 0x5000);
		uint8_t r0 = Z80.r;
		EXPECT_EQ(z80_execute(1000), 1000);
		// The load's own 13 cycles are already off the counter when its read happens, so they are
		// taken out first. For k = 3 the remainder is 16 + 2 * 21 = 58.
		EXPECT_EQ(1000 - 13 - left, 16 + 21 * int(k - 1));
		EXPECT_EQ(z80_get_pc(), 0x105u);
		EXPECT_EQ(reg(Z80_R_BC), 0u);
		EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), 2 * k + 1);
	}
}

// The first slice reports 42 cycles, two passes' worth, yet moves one byte. The log of the second
// slice proves that the pass charged ahead is performed once, from 0x4001, and is neither lost nor
// repeated.
TEST_F(Accounting, ShortLdirSlicePerformsExactlyOnePass) {
	load(0x100, {0xED, 0xB0});
	z80_set_pc(0x100);
	set(Z80_R_BC, 3);
	set(Z80_R_HL, 0x4000);
	set(Z80_R_DE, 0x5000);
	load(0x4000, {0x11, 0x22, 0x33});
	std::vector<Access> log = logged([] { EXPECT_EQ(z80_execute(30), 42); });
	EXPECT_EQ(log, (std::vector<Access>{rd(0x4000, 0x11), wr(0x5000, 0x11)})) << host::to_string(log);
	EXPECT_LE(z80_ICount, 0);
	log = logged([] { z80_execute(100); });
	EXPECT_EQ(log, (std::vector<Access>{rd(0x4001, 0x22), wr(0x5001, 0x22), rd(0x4002, 0x33), wr(0x5002, 0x33)}))
		<< host::to_string(log);
}

struct BurnCase {
	int count;
	int icount_change;
	int r;
};

// Positive counts round up to a multiple of 4, so 5 costs 8 and adds 2 to R. Zero and negative
// counts change nothing, and INT_MIN checks that the rounding does not turn the most negative
// count into a real burn.
TEST_F(Accounting, BurnSpendsWholeMultiplesOfFour) {
	const BurnCase cases[] = {{1, -4, 1}, {3, -4, 1}, {4, -4, 1}, {5, -8, 2}, {100, -100, 25}, {101, -104, 26},
	                          {0, 0, 0},  {-1, 0, 0}, {-400, 0, 0}, {INT_MIN, 0, 0}};
	for (const BurnCase &c : cases) {
		SCOPED_TRACE(c.count);
		z80_ICount = 1000;
		uint8_t r0 = Z80.r;
		z80_burn(c.count);
		EXPECT_EQ(z80_ICount, 1000 + c.icount_change);
		EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), c.r);
	}
}

// The load's 13 cycles and the 20 burned inside its read make 33, which is past the budget of 30,
// so the NOP after it does not run. R gains 1 for the load and 5 for the burn.
TEST_F(Accounting, BurnFromAHostFunctionShortensTheSlice) {
	load(0x100, {0x3A, 0x00, 0x80, 0x00});  // LD A,(0x8000); NOP
	host::bus16().on_read = [](uint32_t) {
		z80_burn(20);
		return 0;
	};
	z80_set_pc(0x100);
	uint8_t r0 = Z80.r;
	EXPECT_EQ(z80_execute(30), 33);
	EXPECT_EQ(z80_get_pc(), 0x103u);
	EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), 1 + 5);
}

// The result is the budget less what is left on the counter. With the counter at 0 that is the
// full 1000, although the load itself costs 13, and neither NOP is reached.
TEST_F(Accounting, CounterClearedByTheHostEndsTheSlice) {
	load(0x100, {0x3A, 0x00, 0x80, 0x00, 0x00});
	host::bus16().on_read = [](uint32_t) {
		z80_ICount = 0;
		return 0;
	};
	z80_set_pc(0x100);
	EXPECT_EQ(z80_execute(1000), 1000);
	EXPECT_EQ(z80_get_pc(), 0x103u);
}

TEST_F(Accounting, CounterRaisedByTheHostLengthensTheSlice) {
	// The loop reads the counter after every instruction, whatever a host
	// function did to it.
	load(0x100, {0x3A, 0x00, 0x80});
	bool raised = false;
	host::bus16().on_read = [&](uint32_t) {
		// Replaces what the load left with 400 cycles, which the NOPs then use up. The return
		// value is still 10, the budget less the final counter of 0, and does not show the extra
		// cycles.
		if (!raised) z80_ICount = 400;
		raised = true;
		return 0;
	};
	z80_set_pc(0x100);
	uint8_t r0 = Z80.r;
	EXPECT_EQ(z80_execute(10), 10);
	EXPECT_EQ(z80_get_pc(), 0x103u + 100) << "a hundred NOPs after the load";
	EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), 101);
}

}  // namespace
}  // namespace z80test
