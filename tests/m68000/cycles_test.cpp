// Cycle columns of the MOVE and program-control rows, and the net charges
// with the per-type adjustments, for each processor type.
#include "m68k_fixture.h"

namespace m68ktest {
namespace {

// Effective-address times, from the mode field and register of an operand.
enum Mode { Dn, An, AI, PI, PD, DI, IX, AW, AL, PCDI, PCIX, IMM, BAD };

// Modes 0 to 6 are cast straight to the enumerators, so the order of Mode must match the encoding;
// mode 7 is split by register. The low six bits of 0x46FC, for example, are mode 7, register 4,
// which gives IMM.
Mode mode_of(unsigned mode, unsigned reg) {
	if (mode < 7) return static_cast<Mode>(mode);
	switch (reg) {
	case 0: return AW;
	case 1: return AL;
	case 2: return PCDI;
	case 3: return PCIX;
	case 4: return IMM;
	default: return BAD;
	}
}

// Operand time for the first two columns, indexed by Mode. A long adds 4 except for a register, so
// a long at an absolute long address takes 12 + 4 = 16. BAD lies past the end of the array, so
// callers must filter it out first.
int t68(Mode m, bool is_long) {
	static const int base[] = {0, 0, 4, 4, 6, 8, 10, 8, 12, 8, 10, 4};
	if (m == Dn || m == An) return 0;
	return base[m] + (is_long ? 4 : 0);
}
// Operand time for the third column. Size matters only for an immediate, 2 for a byte or word and
// 4 for a long. BAD must be filtered out here too.
int e20(Mode m, bool is_long) {
	static const int base[] = {0, 0, 4, 4, 5, 5, 7, 4, 4, 5, 7, 2};
	if (m == IMM && is_long) return 4;
	return base[m];
}
// Extra time for a MOVE destination in the third column. The -1 marks modes that the caller has to
// skip or handle separately, An among them.
int w20(Mode m) {
	switch (m) {
	case Dn: return 0;
	case AI: case PI: case AW: return 2;
	case PD: case DI: return 3;
	case AL: return 4;
	case IX: return 5;
	default: return -1;
	}
}

class CycleColumns : public M68kFixture {};

TEST_F(CycleColumns, MoveAndMoveaFollowTheirRulesInAllThreeColumns) {
	unsigned checked = 0;
	// The range covers three opcode lines, where the top digit gives the size: 1 is byte, 2 is
	// long and 3 is word.
	for (unsigned op = 0x1000; op < 0x4000; ++op) {
		const unsigned line = op >> 12;
		const bool is_long = line == 2;
		const Mode src = mode_of((op >> 3) & 7, op & 7);
		// The destination field is the reverse of the source field: its mode sits in bits 8 to 6
		// and its register in bits 11 to 9.
		const Mode dst = mode_of((op >> 6) & 7, (op >> 9) & 7);
		// An address register cannot be a byte source, and the check below drops it as a byte
		// destination as well.
		if (src == BAD || (line == 1 && src == An)) continue;
		int c0, c1, c2;
		if (dst == An) {
			if (line == 1) continue;
			c0 = c1 = 4 + t68(src, is_long);
			c2 = 2 + e20(src, is_long);
		} else {
			if (dst == BAD || dst == PCDI || dst == PCIX || dst == IMM) continue;
			// A predecrement destination is timed like (An), without the 2 extra cycles it costs
			// as a source. For MOVE.L D0,-(A7) the columns come to 4 + 0 + 8 = 12, then 12 + 2 =
			// 14, then 2 + 0 + 3 = 5.
			c0 = 4 + t68(src, is_long) + t68(dst == PD ? AI : dst, is_long);
			c1 = c0 + (is_long && dst == PD ? 2 : 0);
			c2 = 2 + e20(src, is_long) + w20(dst);
		}
		// Counting the opcodes that get this far lets the total below catch a filter that skips
		// too many or too few.
		++checked;
		ASSERT_EQ(m68ki_cycles[0][op], c0) << std::hex << op;
		ASSERT_EQ(m68ki_cycles[1][op], c1) << std::hex << op;
		ASSERT_EQ(m68ki_cycles[2][op], c2) << std::hex << op;
	}
	// Bytes: 53 sources by 50 destinations; words and longs: 61 sources by
	// 50 destinations and 8 address registers.
	EXPECT_EQ(checked, 53u * 50 + 2 * 61u * 58);
}

// The status-register moves over every addressing mode they take.
TEST_F(CycleColumns, StatusRegisterMovesFollowTheirRules) {
	struct Family {
		const char *what;
		uint16_t base;
		// Also decides which modes are legal: a source may be PC-relative or immediate, a
		// destination may not.
		bool source;  // the mode is the source (to CCR/SR) or the destination
		int c0_dn, c0_mem, c1_dn, c1_mem, c2_base;  // memory: + t, third column: + e
	} families[] = {
		{"MOVE to CCR", 0x44C0, true, 12, 12, 12, 12, 4},
		{"MOVE to SR", 0x46C0, true, 12, 12, 12, 12, 8},
		{"MOVE from SR", 0x40C0, false, 6, 8, 4, 8, 8},
		{"MOVE from CCR", 0x42C0, false, 0, 0, 4, 8, 4},
	};
	for (const Family &f : families) {
		unsigned checked = 0;
		for (unsigned ea = 0; ea < 64; ++ea) {
			const Mode m = mode_of(ea >> 3, ea & 7);
			if (m == BAD || m == An) continue;
			if (!f.source && (m == PCDI || m == PCIX || m == IMM)) continue;
			const uint16_t op = static_cast<uint16_t>(f.base | ea);
			const int t = t68(m, false);
			// A zero c0_mem means the first column has no such instruction, so the operand time is
			// left out and 0 is expected, as for MOVE from CCR. Otherwise it is added: MOVE
			// (A0),SR gives 12 + 4 = 16.
			const int c0 = m == Dn ? f.c0_dn : (f.c0_mem ? f.c0_mem + t : 0);
			const int c1 = m == Dn ? f.c1_dn : f.c1_mem + t;
			++checked;
			EXPECT_EQ(m68ki_cycles[0][op], c0) << f.what << std::hex << " " << op;
			EXPECT_EQ(m68ki_cycles[1][op], c1) << f.what << std::hex << " " << op;
			EXPECT_EQ(m68ki_cycles[2][op], f.c2_base + e20(m, false)) << f.what << std::hex << " " << op;
		}
		// Six modes take all eight registers, which makes 48; mode 7 adds five forms for a source
		// but only the two absolute ones for a destination.
		EXPECT_EQ(checked, f.source ? 6u * 8 + 5 : 6u * 8 + 2) << f.what;
	}
}

// Literal figures that do not pass through the timing helpers above. They are raw table entries,
// before any adjustment at run time: RESET is 0 here, yet 132 cycles are expected when a 68000
// runs it.
TEST_F(CycleColumns, RowsOfSingleInstructions) {
	struct Case {
		uint16_t op;
		uint8_t c0, c1, c2;
		const char *what;
	} cases[] = {
		{0x7000, 4, 4, 2, "MOVEQ"},
		{0x44FC, 16, 16, 6, "MOVE #,CCR"},
		{0x46FC, 16, 16, 10, "MOVE #,SR"},
		{0x46D0, 16, 16, 12, "MOVE (A0),SR"},
		{0x40C0, 6, 4, 8, "MOVE SR,D0"},
		{0x40F9, 20, 20, 12, "MOVE SR,abs.L"},
		{0x42C0, 0, 4, 4, "MOVE CCR,D0"},
		{0x4E60, 4, 6, 2, "MOVE A0,USP"},
		{0x4E68, 4, 6, 2, "MOVE USP,A0"},
		{0x6700, 10, 10, 6, "BEQ.W"},
		{0x6702, 8, 8, 6, "BEQ.B"},
		{0x67FF, 0, 0, 6, "BEQ.L"},
		{0x6002, 10, 10, 10, "BRA.B"},
		{0x6000, 10, 10, 10, "BRA.W"},
		{0x60FF, 0, 0, 10, "BRA.L"},
		{0x6102, 18, 18, 7, "BSR.B"},
		{0x6100, 18, 18, 7, "BSR.W"},
		{0x61FF, 0, 0, 7, "BSR.L"},
		{0x51C8, 14, 14, 6, "DBF"},
		{0x50C8, 12, 12, 6, "DBT"},
		{0x56C9, 10, 10, 6, "DBNE"},
		{0x50C0, 6, 4, 4, "ST D0"},
		{0x57C0, 4, 4, 4, "SEQ D0"},
		{0x57D0, 12, 12, 10, "SEQ (A0)"},
		{0x57DF, 12, 12, 10, "SEQ (A7)+"},
		{0x57E7, 14, 14, 11, "SEQ -(A7)"},
		{0x57E8, 16, 16, 11, "SEQ d16(A0)"},
		{0x57F0, 18, 18, 13, "SEQ d8(A0,Xn)"},
		{0x57F8, 16, 16, 10, "SEQ abs.W"},
		{0x57F9, 20, 20, 10, "SEQ abs.L"},
		{0x4ED0, 8, 8, 4, "JMP (A0)"},
		{0x4EE8, 10, 10, 5, "JMP d16(A0)"},
		{0x4EF0, 12, 12, 7, "JMP d8(A0,Xn)"},
		{0x4EF8, 10, 10, 4, "JMP abs.W"},
		{0x4EF9, 12, 12, 4, "JMP abs.L"},
		{0x4EFA, 10, 10, 5, "JMP d16(PC)"},
		{0x4EFB, 14, 14, 7, "JMP d8(PC,Xn)"},
		{0x4E90, 16, 16, 4, "JSR (A0)"},
		{0x4EA8, 18, 18, 5, "JSR d16(A0)"},
		{0x4EB0, 22, 22, 7, "JSR d8(A0,Xn)"},
		{0x4EB8, 18, 18, 4, "JSR abs.W"},
		{0x4EB9, 20, 20, 4, "JSR abs.L"},
		{0x4EBA, 18, 18, 5, "JSR d16(PC)"},
		{0x4EBB, 22, 22, 7, "JSR d8(PC,Xn)"},
		{0x4E75, 16, 16, 10, "RTS"},
		{0x4E73, 20, 24, 20, "RTE"},
		{0x4E77, 20, 20, 14, "RTR"},
		{0x4E4F, 4, 4, 4, "TRAP #15"},
		{0x4E76, 4, 4, 4, "TRAPV"},
		{0x4E72, 4, 4, 8, "STOP"},
		{0x4E70, 0, 0, 0, "RESET"},
		{0x4E71, 4, 4, 2, "NOP"},
		{0x4AFC, 4, 4, 4, "ILLEGAL"},
		{0xA123, 4, 4, 4, "line A"},
		{0xF123, 4, 4, 4, "line F"},
		{0xF080, 0, 0, 4, "cpBcc"},
		{0xF000, 0, 0, 4, "cpGEN"},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(m68ki_cycles[0][c.op], c.c0) << c.what;
		EXPECT_EQ(m68ki_cycles[1][c.op], c.c1) << c.what;
		EXPECT_EQ(m68ki_cycles[2][c.op], c.c2) << c.what;
	}
}

// Net charges: the table value with the type's adjustments, as run.
struct NetCase {
	const char *what;
	std::vector<uint16_t> code;
	uint32_t ccr;
	uint32_t d0;
	// Indexed by processor type minus one, so the order must follow the type numbers 1 to 4.
	int cycles[4];  // 68000, 68010, 68EC020, 68020
};

class NetCharges : public M68kFixture, public ::testing::WithParamInterface<NetCase> {};

// Runs one instruction on each type and compares the cycles that step() returns. Code, status
// register, D0 and A0 are set again on every pass, because the step before may have changed them.
TEST_P(NetCharges, PerProcessorType) {
	const NetCase &c = GetParam();
	for (unsigned type = 1; type <= 4; ++type) {
		m68k_set_cpu_type(type);
		code(c.code);
		// 0x2700 selects supervisor state with the interrupt mask at 7, so privileged instructions
		// such as RESET and MOVE to SR run instead of trapping; the case adds only its condition
		// codes.
		set_sr(0x2700 | c.ccr);
		set_d(0, c.d0);
		set_a(0, 0x3000);
		EXPECT_EQ(step(), c.cycles[type - 1]) << c.what << " on type " << type;
	}
}

// Comparing a row here with its raw entry above shows the adjustment. BEQ.B is 8, 8 and 6 in the
// table, which is the taken cost; not taken it drops to 6, 4 and 4. For the DBcc rows D0 is the
// loop counter: 5 still loops, while 0 expires. BRA.L is expected to cost the same as ILLEGAL on
// all four types.
INSTANTIATE_TEST_SUITE_P(
	Branches, NetCharges,
	::testing::Values(NetCase{"BEQ.B taken", {0x6702}, kZ, 0, {8, 8, 6, 6}},
	                  NetCase{"BEQ.B not taken", {0x6702}, 0, 0, {6, 4, 4, 4}},
	                  NetCase{"BEQ.W taken", {0x6700, 0x0010}, kZ, 0, {10, 10, 6, 6}},
	                  NetCase{"BEQ.W not taken", {0x6700, 0x0010}, 0, 0, {12, 10, 6, 6}},
	                  NetCase{"DBNE condition true", {0x56C8, 0xFFFE}, 0, 5, {10, 10, 6, 6}},
	                  NetCase{"DBNE loops", {0x56C8, 0xFFFE}, kZ, 5, {8, 10, 6, 6}},
	                  NetCase{"DBNE expires", {0x56C8, 0xFFFE}, kZ, 0, {12, 16, 10, 10}},
	                  NetCase{"DBF loops", {0x51C8, 0xFFFE}, 0, 5, {14, 14, 6, 6}},
	                  NetCase{"DBF expires", {0x51C8, 0xFFFE}, 0, 0, {14, 14, 6, 6}},
	                  NetCase{"SEQ D0 true", {0x57C0}, kZ, 0, {4, 4, 4, 4}},
	                  NetCase{"ST D0", {0x50C0}, 0, 0, {6, 4, 4, 4}},
	                  NetCase{"RESET", {0x4E70}, 0, 0, {132, 130, 518, 518}},
	                  NetCase{"TRAP #1", {0x4E41}, 0, 0, {38, 42, 24, 24}},
	                  NetCase{"TRAPV with V", {0x4E76}, kV, 0, {38, 38, 24, 24}},
	                  NetCase{"TRAPV without V", {0x4E76}, 0, 0, {4, 4, 4, 4}},
	                  NetCase{"ILLEGAL", {0x4AFC}, 0, 0, {34, 38, 20, 20}},
	                  NetCase{"line A", {0xA000}, 0, 0, {4, 4, 20, 20}},
	                  NetCase{"line F", {0xF100}, 0, 0, {4, 4, 20, 20}},
	                  NetCase{"cpDBcc", {0xF048}, 0, 0, {4, 4, 20, 20}},
	                  NetCase{"BRA.L", {0x60FF, 0, 0}, 0, 0, {34, 38, 20, 20}},
	                  NetCase{"MOVEC", {0x4E7A, 0x0801}, 0, 0, {34, 38, 20, 20}},
	                  NetCase{"MOVE.W #,SR", {0x46FC, 0x2700}, 0, 0, {16, 16, 10, 10}},
	                  NetCase{"MOVE.L D0,-(A7)", {0x2F00}, 0, 0, {12, 14, 5, 5}}));

}  // namespace
}  // namespace m68ktest
