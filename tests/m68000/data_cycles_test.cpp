// The 68000 cycle column against the golden table derived from the base
// costs and effective-address times, for every opcode of the arithmetic,
// logic, bit, shift, MOVEM, multiply/divide and miscellaneous groups; and
// the 68010 and 68020 columns where they depart, after a type change.
#include "isa_fixture.h"
#include "golden_cycles.h"

namespace {

class CycleGolden : public isa::Cpu {};

TEST_F(CycleGolden, ColumnZeroMatchesTheGoldenTableForEveryOpcode) {
	int checked = 0, failures = 0;
	std::string first;
	for (uint32_t op = 0; op < 0x10000; op++) {
		const int want = m68kgolden::cycles68000(static_cast<uint16_t>(op));
		if (want < 0)
			continue;
		checked++;
		if (m68ki_cycles[0][op] != want && failures++ < 8) {
			char line[64];
			snprintf(line, sizeof line, " %04X: %d want %d;", op, m68ki_cycles[0][op], want);
			first += line;
		}
	}
	EXPECT_EQ(failures, 0) << first;
	// Every opcode of these groups, not a handful: the decoder and the
	// table agree on what belongs to them.
	EXPECT_GT(checked, 25000);
}

TEST_F(CycleGolden, ColumnOneMatchesTheGoldenTableForTheSameOpcodes) {
	int failures = 0;
	std::string first;
	for (uint32_t op = 0; op < 0x10000; op++) {
		const int want = m68kgolden::cycles68010(static_cast<uint16_t>(op));
		if (want >= 0 && m68ki_cycles[1][op] != want && failures++ < 8) {
			char line[64];
			snprintf(line, sizeof line, " %04X: %d want %d;", op, m68ki_cycles[1][op], want);
			first += line;
		}
	}
	EXPECT_EQ(failures, 0) << first;
}

TEST_F(CycleGolden, ColumnTwoMatchesTheGoldenTableForTheSameOpcodes) {
	int failures = 0;
	std::string first;
	for (uint32_t op = 0; op < 0x10000; op++) {
		const int want = m68kgolden::cycles68020(static_cast<uint16_t>(op));
		if (want >= 0 && m68ki_cycles[2][op] != want && failures++ < 8) {
			char line[64];
			snprintf(line, sizeof line, " %04X: %d want %d;", op, m68ki_cycles[2][op], want);
			first += line;
		}
	}
	EXPECT_EQ(failures, 0) << first;
}

// The whole column, every opcode: the groups above plus moves, control
// and 0 where the 68000 has no instruction.
TEST_F(CycleGolden, EveryOpcodeOfColumnZero) {
	int failures = 0;
	std::string first;
	for (uint32_t op = 0; op < 0x10000; op++) {
		const int want = m68kgolden::every68000(static_cast<uint16_t>(op));
		if (m68ki_cycles[0][op] != want && failures++ < 8) {
			char line[64];
			snprintf(line, sizeof line, " %04X: %d want %d;", op, m68ki_cycles[0][op], want);
			first += line;
		}
	}
	EXPECT_EQ(failures, 0) << first;
}

TEST_F(CycleGolden, GoldenOpcodesReachHandlersOtherThanTheIllegalOne) {
	void (*illegal)() = m68ki_instruction_jump_table[0x4AFC];
	int illegal_hits = 0;
	std::string first;
	for (uint32_t op = 0; op < 0x10000; op++) {
		if (m68kgolden::cycles68000(static_cast<uint16_t>(op)) < 0)
			continue;
		if (m68ki_instruction_jump_table[op] == illegal && illegal_hits++ < 8) {
			char line[16];
			snprintf(line, sizeof line, " %04X", op);
			first += line;
		}
	}
	EXPECT_EQ(illegal_hits, 0) << first;
}

// Worked figures quoted with the cost rules, read straight from the columns:
// an anchor for the golden table and the rows alike, which both follow the
// same base-plus-mode rules and could share a misreading of them.
TEST_F(CycleGolden, QuotedFiguresHoldInTheirColumns) {
	struct Case {
		const char *name;
		int column;
		uint16_t opcode;
		int cycles;
	};
	const Case cases[] = {
		{"add.w #imm,d0", 0, 0xD07C, 10},     {"add.l #imm,d0", 0, 0xD0BC, 16},
		{"add.l d1,d0", 0, 0xD081, 6},        {"adda.l d1,a0", 0, 0xD1C1, 6},
		{"adda.w #imm,a0", 0, 0xD0FC, 14},    {"addq.w #1,a0", 0, 0x5248, 4},
		{"subq.w #1,a0", 0, 0x5348, 8},       {"add.b (a7)+,d0", 0, 0xD01F, 8},
		{"add.l d0,-(a1)", 0, 0xD1A1, 22},    {"addi.l #imm,d8(a0,d1)", 0, 0x06B0, 34},
		{"subx.l -(a1),-(a2)", 0, 0x9589, 30}, {"and.l d1,d0", 0, 0xC081, 6},
		{"and.l #imm,d0", 0, 0xC0BC, 16},     {"and.w (a0)+,d0", 0, 0xC058, 8},
		{"andi.l #imm,(d16,a0)", 0, 0x02A8, 32}, {"cmp.w #imm,d0", 0, 0xB07C, 8},
		{"cmp.l #imm,d0", 0, 0xB0BC, 14},     {"cmpa.w #imm,a0", 0, 0xB0FC, 10},
		{"cmpa.l #imm,a0", 0, 0xB1FC, 14},    {"cmp.l d8(a0,d1),d0", 0, 0xB0B0, 20},
		{"cmpi.w #imm,(xxx).l", 0, 0x0C79, 20}, {"cmpi.l #imm,-(a0)", 0, 0x0CA0, 22},
		{"neg.l -(a0)", 0, 0x44A0, 22},       {"negx.w d16(a0)", 0, 0x4068, 16},
		{"nbcd (xxx).l", 0, 0x4839, 20},      {"clr.l (d16,a0)", 0, 0x42A8, 24},
		{"tas -(a0)", 0, 0x4AE0, 20},         {"pea (xxx).l", 0, 0x4879, 20},
		{"pea (a0)", 0, 0x4850, 10},          {"movem.w (a0),<list>", 0, 0x4C90, 16},
		{"movem.l <list>,-(a7)", 0, 0x48E7, 8}, {"movem.w (a0)+,<list>", 0, 0x4C98, 12},
		{"lsl.w d1,d0", 0, 0xE368, 6},        {"lsl.w #5,d0", 0, 0xEB48, 6},
		{"bclr d1,d0", 0, 0x0380, 10},        {"divu.w #imm,d0", 0, 0x80FC, 144},
		{"tst.b (xxx).l", 0, 0x4A39, 16},     {"tst.l d8(a0,xn)", 0, 0x4AB0, 18},
		{"clr.b (a0) 68010", 1, 0x4210, 8},
		{"add.l #imm,d0 68020", 2, 0xD0BC, 6}, {"add.w d8(a0,d1),d0 68020", 2, 0xD070, 9},
		{"addq.l #1,(xxx).l 68020", 2, 0x52B9, 8}, {"nbcd d8(a0,d1) 68020", 2, 0x4830, 13},
		{"mulu.w #imm,d0 68020", 2, 0xC0FC, 29}, {"divs.w d8(pc,xn),d0 68020", 2, 0x81FB, 63},
	};
	for (const Case &c : cases)
		EXPECT_EQ(m68ki_cycles[c.column][c.opcode], c.cycles) << c.name;
}

// Executed costs on each column, including the per-register and per-count
// charges made by the handlers.
TEST_F(CycleGolden, ColumnsOfTheOtherTypesAndHandlerCharges) {
	struct Case {
		const char *name;
		unsigned type;
		std::vector<uint16_t> words;
		uint32_t d1;
		int cycles;
	};
	const Case cases[] = {
		{"add.w #imm,d0 68010", M68K_CPU_TYPE_68010, {0xD07C, 1}, 0, 8},
		{"add.l #imm,d0 68020", M68K_CPU_TYPE_68020, {0xD0BC, 0, 1}, 0, 6},
		{"subq.w #1,a0 68010", M68K_CPU_TYPE_68010, {0x5348}, 0, 4},
		{"subq.w #1,a0 68000", M68K_CPU_TYPE_68000, {0x5348}, 0, 8},
		{"addq.w #1,a0 68000", M68K_CPU_TYPE_68000, {0x5248}, 0, 4},
		{"cmpi.l #imm,d0 68010", M68K_CPU_TYPE_68010, {0x0C80, 0, 0}, 0, 12},
		{"bclr d1,(a0) 68010", M68K_CPU_TYPE_68010, {0x0390}, 0, 14},
		{"clr.b (a0) 68010", M68K_CPU_TYPE_68010, {0x4210}, 0, 8},
		{"andi to ccr 68010", M68K_CPU_TYPE_68010, {0x023C, 0xFF}, 0, 16},
		{"lsl.w d1,d0 by 5 68000", M68K_CPU_TYPE_68000, {0xE368}, 5, 16},
		{"lsl.w d1,d0 by 5 68020", M68K_CPU_TYPE_68020, {0xE368}, 5, 6 + 5},
		{"lsl.w #5,d0 68000", M68K_CPU_TYPE_68000, {0xEB48}, 0, 6},
		{"ror.l d1,d0 by 40 68000", M68K_CPU_TYPE_68000, {0xE2B8}, 40, 8 + 80},
		{"movem.w (a0),d0-d3 68000", M68K_CPU_TYPE_68000, {0x4C90, 0x000F}, 0, 32},
		{"movem.l d0-d7/a0-a6,-(a7) 68000", M68K_CPU_TYPE_68000, {0x48E7, 0xFFFE}, 0, 128},
		{"movem.l (a0),d0-d1 68020", M68K_CPU_TYPE_68020, {0x4CD0, 0x0003}, 0, 8 + 4 + 2 * 4},
		{"movem.w (a0)+,<none> 68000", M68K_CPU_TYPE_68000, {0x4C98, 0x0000}, 0, 12},
		{"mulu.w d1,d0 68000", M68K_CPU_TYPE_68000, {0xC0C1}, 0xFFFF, 54},
		{"divs.w d1,d0 68010", M68K_CPU_TYPE_68010, {0x81C1}, 7, 122},
		{"nbcd d8(a0,d1) 68020", M68K_CPU_TYPE_68020, {0x4830, 0x1000}, 0, 13},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		set_type(c.type);
		for (size_t i = 0; i < c.words.size(); i++)
			put_word(isa::kCode + 2 * static_cast<uint32_t>(i), c.words[i]);
		jump(isa::kCode);
		d(0) = 0x1234;
		d(1) = c.d1;
		a(0) = 0x3000;
		a(7) = 0x6000;
		EXPECT_EQ(step(), c.cycles);
	}
}

}  // namespace
