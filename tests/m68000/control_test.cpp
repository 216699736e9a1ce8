// Branches, DBcc, Scc, jumps, returns and system instructions.
#include "m68k_fixture.h"

namespace m68ktest {
namespace {

using host::Access;
using host::Op;

class Control : public M68kFixture {};

// Every condition against every combination of N, Z, V, C, checked through
// Scc D0 against the definitions of the conditions.
TEST_F(Control, ConditionsOverAllFlagCombinations) {
	for (unsigned cc = 0; cc < 16; ++cc) {
		for (unsigned f = 0; f < 16; ++f) {
			// The 16 entries follow the opcode's condition numbering: T, F, HI, LS, CC, CS, NE,
			// EQ, VC, VS, PL, MI, GE, LT, GT, LE.
			const bool n = f & kN, z = f & kZ, v = f & kV, c = f & kC;
			const bool want[16] = {true,  false, !c && !z, c || z, !c, c, !z, z,
			                       !v,    v,     !n,       n,      n == v, n != v, n == v && !z, z || n != v};
			// The condition sits in bits 8 to 11, so cc 7 gives 0x57C0, SEQ D0.
			code({static_cast<uint16_t>(0x50C0 | cc << 8)});
			set_d(0, 0x12345678);
			set_ccr(f);
			step();
			// Scc is byte sized: the low byte becomes FF or 00 and the upper 24 bits must survive.
			EXPECT_EQ(d(0), want[cc] ? 0x123456FFu : 0x12345600u) << "cc " << cc << " flags " << f;
		}
	}
}

// Displacements count from the opcode address plus 2, for the byte and the word form alike. 0x66F0
// holds F0, which is -16, so it lands at kCodeStart + 2 - 16. An untaken word branch must still
// step over its extension word, hence + 4 instead of + 2.
TEST_F(Control, BranchTargetsAndPcAfterwards) {
	struct Case {
		const char *what;
		std::vector<uint16_t> code;
		uint32_t ccr;
		uint32_t pc_after;
	} cases[] = {
		{"BEQ.B taken", {0x6710}, kZ, kCodeStart + 2 + 0x10},
		{"BEQ.B not taken", {0x6710}, 0, kCodeStart + 2},
		{"BNE.B backwards", {0x66F0}, 0, kCodeStart + 2 - 0x10},
		{"BEQ.W taken", {0x6700, 0x0100}, kZ, kCodeStart + 2 + 0x100},
		{"BEQ.W negative", {0x6700, 0xFF00}, kZ, kCodeStart + 2 - 0x100},
		{"BEQ.W not taken", {0x6700, 0x0100}, 0, kCodeStart + 4},
		{"BRA.B", {0x6004}, 0, kCodeStart + 6},
		{"BRA.W", {0x6000, 0x0004}, 0, kCodeStart + 6},
	};
	for (const Case &c : cases) {
		code(c.code);
		set_ccr(c.ccr);
		step();
		EXPECT_EQ(pc(), c.pc_after) << c.what;
	}
}

TEST_F(Control, BranchesToSubroutinesPushTheReturnAddress) {
	code({0x6110});  // BSR.B +16
	EXPECT_EQ(step(), 18);
	EXPECT_EQ(pc(), kCodeStart + 0x12);
	EXPECT_EQ(a(7), kStackTop - 4);
	EXPECT_EQ(peek32(kStackTop - 4), kCodeStart + 2);

	// The word form returns past its extension word, 4 bytes on, where the byte form returned 2
	// bytes on.
	code({0x6100, 0x0100});  // BSR.W +256
	step();
	EXPECT_EQ(pc(), kCodeStart + 2 + 0x100);
	EXPECT_EQ(peek32(a(7)), kCodeStart + 4);
}

TEST_F(Control, LongBranchesAreIllegalOnEveryType) {
	for (unsigned type = 1; type <= 4; ++type) {
		m68k_set_cpu_type(type);
		code({0x67FF, 0x0000, 0x0010});
		set_ccr(kZ);
		const uint32_t sp = a(7);
		step();
		EXPECT_EQ(pc(), handler_of(4)) << type;
		// The frame holds the branch's own address; no extension word was taken.
		EXPECT_EQ(peek32(a(7) + 2), kCodeStart) << type;
		// Puts the stack pointer back, whatever size of frame this type pushed, so that frames
		// don't pile up over the loop.
		set_a(7, sp);
	}
}

// A branch to itself can change nothing until the slice ends, so the core is expected to charge
// one 10-cycle branch and use up the rest of the slice: run(1000) gives 1010.
TEST_F(Control, BusyLoopEndsTheSliceOnce) {
	code({0x60FE});  // BRA.B *
	EXPECT_EQ(run(1000), 1000 + 10);
	EXPECT_EQ(pc(), kCodeStart);
	code({0x6000, 0xFFFE});  // BRA.W *
	EXPECT_EQ(run(500), 500 + 10);
	// The abs.W operand is a sign-extended word, so kCodeStart has to lie below 0x8000 for this
	// jump to reach itself.
	code({0x4EF8, kCodeStart});  // JMP abs.W to itself
	EXPECT_EQ(run(300), 300 + 10);
	EXPECT_EQ(pc(), kCodeStart);
}

// A true condition leaves the loop without counting. Otherwise the low word drops by one and the
// branch is taken unless it became FFFF: 0xABCD0005 goes to 0xABCD0004 and loops, while 0xABCD0000
// goes to 0xABCDFFFF and falls through with no borrow from the upper word.
TEST_F(Control, DbccCountsTheLowWordOnly) {
	struct Case {
		const char *what;
		uint16_t op;
		uint32_t ccr, d1, d1_after, pc_after;
	} cases[] = {
		{"DBF loops", 0x51C9, 0, 0xABCD0005, 0xABCD0004, kCodeStart + 2 - 4},
		{"DBF expires", 0x51C9, 0, 0xABCD0000, 0xABCDFFFF, kCodeStart + 4},
		{"DBNE with Z set counts", 0x56C9, kZ, 0x12340000, 0x1234FFFF, kCodeStart + 4},
		{"DBNE with Z clear stops", 0x56C9, 0, 0x12340000, 0x12340000, kCodeStart + 4},
		{"DBT never counts", 0x50C9, 0, 0x00000005, 0x00000005, kCodeStart + 4},
	};
	for (const Case &c : cases) {
		// 0xFFFC is -4, counted from the extension word, so a taken branch ends 2 bytes before the
		// opcode.
		code({c.op, 0xFFFC});
		set_ccr(c.ccr);
		set_d(1, c.d1);
		step();
		EXPECT_EQ(d(1), c.d1_after) << c.what;
		EXPECT_EQ(pc(), c.pc_after) << c.what;
	}
}

TEST_F(Control, SccWritesMemoryWithoutReadingIt) {
	host::log_enable(true);
	code({0x57D0});  // SEQ (A0)
	set_a(0, 0x3001);
	set_ccr(kZ);
	// Cleared after the set-up, so that the log holds just what the step itself does. The address
	// is odd on purpose, which a byte access allows.
	host::log_clear();
	step();
	EXPECT_EQ(host::log(), (std::vector<Access>{{Op::Write, 0x3001, 0xFF}}));
	code({0x57D0});
	set_ccr(0);
	host::log_clear();
	step();
	EXPECT_EQ(host::log(), (std::vector<Access>{{Op::Write, 0x3001, 0x00}}));
}

TEST_F(Control, JumpsAndSubroutineCalls) {
	code({0x4E97});  // JSR (A7): jumps to A7 before the push
	set_a(7, 0x5000);
	step();
	EXPECT_EQ(pc(), 0x5000u);
	EXPECT_EQ(a(7), 0x4FFCu);
	EXPECT_EQ(peek32(0x4FFC), kCodeStart + 2);

	// The PC base is the address of the extension word, not of the opcode.
	code({0x4EBA, 0x0100});  // JSR d16(PC)
	step();
	EXPECT_EQ(pc(), kCodeStart + 2 + 0x100);
	EXPECT_EQ(peek32(a(7)), kCodeStart + 4);

	// Pops what the JSR just before pushed, so these steps depend on their order: A7 goes from
	// 0x4FFC to 0x4FF8 and back.
	code({0x4E75});  // RTS
	step();
	EXPECT_EQ(pc(), kCodeStart + 4);
	EXPECT_EQ(a(7), 0x4FFCu);

	// The index is the sign-extended low word of D1, so its FFFF upper half drops out: 0x2000 +
	// 0x10 + 2 = 0x2012.
	code({0x4EF0, 0x1002});  // JMP 2(A0,D1.W)
	set_a(0, 0x2000);
	set_d(1, 0xFFFF0010);
	step();
	EXPECT_EQ(pc(), 0x2012u);
}

TEST_F(Control, RtrRestoresOnlyTheConditionCodes) {
	code({0x4E77});
	set_sr(0xA71F & ~0x1F);
	set_a(7, 0x5000);
	// Of the stacked word 0xFF15 only the condition code bits count: 0xA700 becomes 0xA715, with
	// the system byte untouched.
	poke16(0x5000, 0xFF15);
	poke32(0x5002, 0x3456);
	step();
	EXPECT_EQ(sr(), 0xA715u);
	EXPECT_EQ(pc(), 0x3456u);
	EXPECT_EQ(a(7), 0x5006u);
}

TEST_F(Control, RteRestoresStatusAndSwitchesStacks) {
	code({0x4E73});
	set_reg(M68K_REG_USP, 0x7000);
	set_a(7, 0x5000);
	// The new status has S clear. RTE must take all 6 bytes from the supervisor stack first and
	// then show the user pointer in A7, leaving 0x5006 in the ISP.
	poke16(0x5000, 0x0015);
	poke32(0x5002, 0x3456);
	step();
	EXPECT_EQ(sr(), 0x0015u);
	EXPECT_EQ(pc(), 0x3456u);
	EXPECT_EQ(a(7), 0x7000u);
	EXPECT_EQ(reg(M68K_REG_ISP), 0x5006u);
}

TEST_F(Control, PrivilegedInstructionsInUserState) {
	const uint16_t ops[][2] = {{0x4E73, 0}, {0x4E72, 0x2000}, {0x4E70, 0}, {0x46FC, 0x2700},
	                           {0x4E60, 0}, {0x4E68, 0}, {0x46D8, 0}};
	for (const auto &o : ops) {
		code({o[0], o[1]});
		set_reg(M68K_REG_ISP, 0x9000);
		// User state has to come before A7 is set, since only then does A7 mean the user stack
		// pointer. The previous round ended in supervisor state.
		set_sr(0x0000);
		set_a(7, 0x7000);
		set_a(0, 0x3000);
		EXPECT_EQ(step(), 34) << std::hex << o[0];
		EXPECT_EQ(pc(), handler_of(8)) << std::hex << o[0];
		EXPECT_EQ(a(7), 0x9000u - 6) << std::hex << o[0];
		// The frame points at the refused instruction itself, not at the next one.
		EXPECT_EQ(peek32(0x9000 - 4), kCodeStart) << std::hex << o[0];
		EXPECT_EQ(peek16(0x9000 - 6), 0x0000u) << std::hex << o[0];
		// Shows that the instruction had no partial effect: MOVE (A0)+,SR didn't step A0 and MOVE
		// USP,A0 didn't load it.
		EXPECT_EQ(a(0), 0x3000u) << std::hex << o[0];
		EXPECT_EQ(reg(M68K_REG_USP), 0x7000u) << std::hex << o[0];
	}
}

TEST_F(Control, StopWaitsForAnInterrupt) {
	code({0x4E72, 0x2000, 0x4E71});  // STOP #$2000
	// STOP costs 4 cycles and the rest of the slice passes idle. A later slice is idle throughout,
	// so it returns exactly 500.
	EXPECT_EQ(run(100), 100 + 4);
	EXPECT_EQ(context().stopped, static_cast<uint32_t>(RUN_STOPPED));
	EXPECT_EQ(sr(), 0x2000u);
	EXPECT_EQ(run(500), 500);
	EXPECT_EQ(cycles_left(), 0);
	EXPECT_EQ(pc(), kCodeStart + 4);
	// Level 3 beats the mask of 0 that STOP loaded. The exception is taken inside this call, with
	// no run needed, through autovector 24 + 3 = 27, and returns past the 4-byte STOP.
	m68k_set_irq(3);
	EXPECT_EQ(context().stopped, 0u);
	EXPECT_EQ(pc(), handler_of(27));
	EXPECT_EQ(peek32(a(7) + 2), kCodeStart + 4);
}

TEST_F(Control, StopWithAPendingLevelTakesItAtOnce) {
	set_sr(0x2700);
	m68k_set_irq(3);  // masked for now
	EXPECT_TRUE(acks().levels.empty());
	// Loading 0x2000 lowers the mask from 7 to 0, which lets the waiting level 3 through within
	// the same step.
	code({0x4E72, 0x2000});
	step();
	EXPECT_EQ(acks().levels, std::vector<int>{3});
	EXPECT_EQ(context().stopped, 0u);
	EXPECT_EQ(pc(), handler_of(27));
	EXPECT_EQ(peek32(a(7) + 2), kCodeStart + 4);
}

TEST_F(Control, ResetInstructionOnlyCosts) {
	code({0x4E70});
	set_d(0, 0x1234);
	const m68ki_cpu_core before = context();
	EXPECT_EQ(step(), 132);
	m68ki_cpu_core after = context();
	// Fetching an opcode changes these five fields, so they are copied back before the whole
	// context is compared byte for byte. Any other change, such as in D0, fails the test.
	EXPECT_EQ(after.pc, kCodeStart + 2);
	after.pc = before.pc;
	after.prev_pc = before.prev_pc;
	after.ir = before.ir;
	after.pref_addr = before.pref_addr;
	after.pref_data = before.pref_data;
	EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(Control, TrapPushesTheNextAddressAndTheOldStatus) {
	// TRAP #n uses vector 32 + n, here 37. It starts from user state, so the new status gains S
	// and keeps the condition codes: 0x0013 becomes 0x2013.
	code({0x4E45});  // TRAP #5
	set_sr(0x0013);
	set_reg(M68K_REG_ISP, 0x9000);
	step();
	EXPECT_EQ(pc(), handler_of(37));
	EXPECT_EQ(a(7), 0x9000u - 6);
	EXPECT_EQ(peek16(0x9000 - 6), 0x0013u);
	EXPECT_EQ(peek32(0x9000 - 4), kCodeStart + 2);
	EXPECT_EQ(sr(), 0x2013u);
}

TEST_F(Control, LineAAndLineFStackTheOpcodeAddress) {
	const struct {
		uint16_t op;
		uint32_t vector;
	} cases[] = {{0xA000, 10}, {0xAFFF, 10}, {0xF000, 11}, {0xF048, 11}, {0xFFFF, 11}, {0x4AFC, 4}, {0x4E78, 4}};
	for (const auto &c : cases) {
		code({c.op});
		set_a(7, kStackTop);
		step();
		EXPECT_EQ(pc(), handler_of(c.vector)) << std::hex << c.op;
		// The 6-byte frame has the status at -6 and the PC at -4. Unlike TRAP, these stack the
		// opcode's own address, so a handler can read the opcode there.
		EXPECT_EQ(peek32(kStackTop - 4), kCodeStart) << std::hex << c.op;
	}
}

}  // namespace
}  // namespace m68ktest
