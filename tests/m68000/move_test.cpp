// MOVE, MOVEA, MOVEQ and the status-register and USP moves.
#include "m68k_fixture.h"

namespace m68ktest {
namespace {

using host::Access;
using host::Op;

// Puts opcode words in place through the fixture, sets registers or flags, executes one
// instruction per step() and compares registers, CCR, program counter, cycles or the log of host
// accesses. State carries over between the steps of one test, so a later step can depend on the
// processor type, privilege state or stack pointers an earlier one left behind.
class Move : public M68kFixture {};

TEST_F(Move, WordBetweenDataRegistersKeepsHighWordAndX) {
	code({0x3001});  // MOVE.W D1,D0
	set_d(0, 0x12345678);
	set_d(1, 0xFFFF8000);
	set_ccr(kX | kZ | kV | kC);
	EXPECT_EQ(step(), 4);
	EXPECT_EQ(d(0), 0x12348000u);
	EXPECT_EQ(ccr(), kX | kN);
	EXPECT_EQ(pc(), kCodeStart + 2);
}

// Results and flags of the moves into registers.
TEST_F(Move, ResultsAndFlags) {
	struct Case {
		const char *what;
		std::vector<uint16_t> code;
		uint32_t ccr_before;
		int reg;
		uint32_t before, after, ccr_after;
	} cases[] = {
		{"MOVE.B #imm ignores the high byte", {0x103C, 0xFF80}, kX, M68K_REG_D0, 0x12345678, 0x12345680, kX | kN},
		{"MOVE.L zero sets Z", {0x2001}, kV | kC, M68K_REG_D0, 0x1, 0, kZ},
		{"MOVEA.W sign-extends, flags kept", {0x307C, 0x8000}, kZ | kC, M68K_REG_A0, 0, 0xFFFF8000, kZ | kC},
		{"MOVEA.W An takes the low word", {0x3049}, kN, M68K_REG_A0, 0, 0x00005678, kN},
		{"MOVEQ #-1", {0x70FF}, kX | kV, M68K_REG_D0, 0, 0xFFFFFFFF, kX | kN},
		{"MOVEQ #0 into D3", {0x7600}, kN, M68K_REG_D3, 5, 0, kZ},
		{"MOVE #$FF00,CCR clears all", {0x44FC, 0xFF00}, kX | kN | kZ | kV | kC, M68K_REG_D0, 0, 0, 0},
		{"MOVE (A2),CCR takes bits 4-0", {0x44D2}, 0, M68K_REG_D0, 0, 0, kX | kZ | kC},
	};
	for (const Case &c : cases) {
		code(c.code);
		set_a(1, 0x12345678);
		set_a(2, 0x3000);
		// Source of the MOVE (A2),CCR row: the low five bits of 0xFFF5 are 10101, which is X, Z
		// and C, and the set bits above them must be dropped.
		poke16(0x3000, 0xFFF5);
		set_d(1, 0);
		set_reg(c.reg, c.before);
		set_ccr(c.ccr_before);
		step();
		EXPECT_EQ(reg(c.reg), c.after) << c.what;
		EXPECT_EQ(ccr(), c.ccr_after) << c.what;
	}
}

TEST_F(Move, StatusRegisterMoves) {
	code({0x46FC, 0x0000});  // MOVE #0,SR: to user state
	set_a(7, 0x9000);
	set_reg(M68K_REG_USP, 0x7000);
	step();
	EXPECT_EQ(a(7), 0x7000u);
	// Leaving supervisor state swaps A7: the old 0x9000 is saved in slot 4 and the user stack
	// pointer becomes active.
	EXPECT_EQ(context().stack_pointers[4], 0x9000u);
	// MOVE from SR is not privileged, also on the 68010.
	m68k_set_cpu_type(M68K_CPU_TYPE_68010);
	code({0x40C0});
	set_d(0, 0xABCD0000);
	step();
	EXPECT_EQ(d(0), 0xABCD0000u);
	EXPECT_EQ(pc(), kCodeStart + 2);
	set_reg(M68K_REG_ISP, 0x9000);
	code({0x46FC, 0x2700});
	step();  // privilege violation, back in supervisor state
	EXPECT_EQ(pc(), handler_of(8));
	// The instruction that just trapped now succeeds and leaves SR at 0x2700, the value the logged
	// write below expects.
	code({0x46FC, 0x2700});
	step();
	code({0x40D0});  // MOVE SR,(A0)
	set_a(0, 0x3000);
	set_ccr(0);
	host::log_enable(true);
	host::log_clear();
	step();
	// Exactly one word write: a read of the destination before it would also fail here.
	EXPECT_EQ(host::log(), (std::vector<Access>{{Op::WriteWord, 0x3000, 0x2700}}));
}

TEST_F(Move, MoveToSrInUserStateTouchesNothing) {
	code({0x46D8});  // MOVE (A0)+,SR
	set_a(0, 0x3000);
	set_reg(M68K_REG_ISP, 0x9000);
	set_sr(0);
	host::log_enable(true);
	host::log_clear();
	EXPECT_EQ(step(), 34);
	EXPECT_EQ(a(0), 0x3000u);
	// Exception processing may still log its own accesses; a word read would mean the source
	// operand was fetched before the privilege check.
	for (const Access &x : host::log()) EXPECT_NE(x.op, Op::ReadWord) << host::to_string(x);
}

TEST_F(Move, UserStackPointerMoves) {
	set_reg(M68K_REG_USP, 0x7000);
	code({0x4E6F});  // MOVE USP,A7
	step();
	EXPECT_EQ(a(7), 0x7000u);
	code({0x4E61});  // MOVE A1,USP
	set_a(1, 0x6000);
	step();
	EXPECT_EQ(reg(M68K_REG_USP), 0x6000u);
	// A7 held the same 0x7000 as USP, so this shows that only the user stack pointer moved.
	EXPECT_EQ(a(7), 0x7000u);
}

TEST_F(Move, EncodingsOutsideTheInstructionAreIllegal) {
	for (unsigned type = 1; type <= 4; ++type) {
		m68k_set_cpu_type(type);
		// Among them are a PC-relative destination (0x15C0), an immediate destination (0x19C0), a
		// byte read from an address register (0x1008) and MOVEQ with bit 8 set (0x7100).
		for (uint16_t op : {0x15C0, 0x19C0, 0x13FD, 0x1008, 0x7100, 0x42C0, 0x42D0}) {
			code({op, 0x1234, 0x5678});
			set_a(7, kStackTop);
			step();
			EXPECT_EQ(pc(), handler_of(4)) << std::hex << op << " type " << type;
			// The long above the stacked SR is the address of the illegal opcode itself, not of
			// the word after it.
			EXPECT_EQ(peek32(a(7) + 2), kCodeStart) << std::hex << op;
		}
	}
	// The loop ends on type 4, and the 20 cycles below are the charge for type 1.
	m68k_set_cpu_type(1);
	code({0x13FC, 0x0042, 0x0000, 0x3000});  // MOVE.B #$42,$3000.L
	EXPECT_EQ(step(), 20);
	EXPECT_EQ(peek8(0x3000), 0x42u);
}

}  // namespace
}  // namespace m68ktest
