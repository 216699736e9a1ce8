// The 68000 cycle column against the golden table derived from the base
// costs and effective-address times, for every opcode of the arithmetic,
// logic, bit, shift, MOVEM, multiply/divide and miscellaneous groups; and
// the 68010 and 68020 columns where they depart, after a type change.
#include "p2_fixture.h"
#include "p2_golden_cycles.h"

namespace {

class CycleGolden : public p2::Cpu {};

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
			put_word(p2::kCode + 2 * static_cast<uint32_t>(i), c.words[i]);
		jump(p2::kCode);
		d(0) = 0x1234;
		d(1) = c.d1;
		a(0) = 0x3000;
		a(7) = 0x6000;
		EXPECT_EQ(step(), c.cycles);
	}
}

}  // namespace
