// 8-bit and 16-bit data operations: flags of the accumulator, memory and
// register instructions, DAA, and what the read-modify-write forms hand the
// bus.
#include "konami_fixture.h"

namespace konamitest {
namespace {

using host::Access;

// Runs single Konami instructions from known register values and compares what they leave behind
// with expected results, mostly listed in tables. A row goes through the same steps: SetUp, a
// register set from base() with a few fields replaced, run_one, then a check of context() or of
// the logged bus accesses. The core's context is shared between rows, so SetUp has to come before
// the registers and memory are prepared. Flags are compared as whole bytes, which also catches a
// flag that changed when it should have been kept.
class Alu : public KonamiTest {};

struct Case {
	const char *what;
	std::vector<uint8_t> code;
	uint16_t d;
	uint8_t cc_in;  // H N Z V C before (E F I stay clear)
	// The whole of D is compared, A in the high byte and B in the low, so a row also proves that
	// the other accumulator is untouched: LDB 0x90 turns 0x1234 into 0x1290.
	uint16_t want_d;
	uint8_t want_cc;
};

void run_cases(KonamiTest &t, const std::vector<Case> &cases) {
	for (const Case &c : cases) {
		// GoogleTest calls SetUp once per TEST_F, not per row, so it is repeated here to keep one
		// row's state out of the next.
		t.SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = KonamiTest::base();
		r.d = c.d;
		r.cc = c.cc_in;
		KonamiTest::run_one(r, c.code);
		EXPECT_EQ(context().d, c.want_d);
		EXPECT_EQ(context().cc, c.want_cc);
	}
}

// H follows additions only. 0x7F + 1 carries out of bit 3 and gives 0x80, hence H, N and V without
// C, while the subtraction rows expect H as it came in.
TEST_F(Alu, AccumulatorArithmeticAndLogic) {
	run_cases(*this, {
		{"ADDA 1 to 0x7F", {0x14, 0x01}, 0x7F00, 0, 0x8000, CC_H | CC_N | CC_V},
		{"ADCA 0xFF to 0 with C", {0x18, 0xFF}, 0x0000, CC_C, 0x0000, CC_H | CC_Z | CC_C},
		{"ADDB clears H", {0x15, 0x01}, 0x0001, CC_H, 0x0002, 0},
		{"SUBA 1 from 0x80 keeps H", {0x1C, 0x01}, 0x8000, CC_H, 0x7F00, CC_H | CC_V},
		{"SBCB with borrow", {0x21, 0x00}, 0x0000, CC_C, 0x00FF, CC_N | CC_C},
		{"CMPB 1 with 0", {0x35, 0x01}, 0x0000, 0, 0x0000, CC_N | CC_C},
		{"CMPA equal", {0x34, 0x42}, 0x4200, CC_C, 0x4200, CC_Z},
		{"ANDA keeps C", {0x24, 0x0F}, 0xF000, CC_C | CC_V, 0x0000, CC_Z | CC_C},
		{"BITB changes nothing but flags", {0x29, 0x80}, 0x00FF, 0, 0x00FF, CC_N},
		{"EORA", {0x2C, 0xFF}, 0x0F00, 0, 0xF000, CC_N},
		{"ORB", {0x31, 0x80}, 0x0001, CC_V, 0x0081, CC_N},
		{"LDA 0", {0x10, 0x00}, 0x1234, CC_N | CC_V | CC_C, 0x0034, CC_Z | CC_C},
		{"LDB negative", {0x11, 0x90}, 0x1234, 0, 0x1290, CC_N},
	});
}

// For the left shifts V is bit 7 xor bit 6 of the old value: ROLA of 0x40 sets it, ASLB of 0xC0
// does not. LSRA leaves V alone, COM sets C, and INC and DEC do not touch C.
TEST_F(Alu, InherentReadModifyWrite) {
	run_cases(*this, {
		{"NEGA 0x80", {0x86}, 0x8000, 0, 0x8000, CC_N | CC_V | CC_C},
		{"NEGA 0", {0x86}, 0x0000, CC_C, 0x0000, CC_Z},
		{"NEGB 1", {0x87}, 0x0001, 0, 0x00FF, CC_N | CC_C},
		{"COMB 0xFF", {0x84}, 0x00FF, CC_V, 0x0000, CC_Z | CC_C},
		{"COMA", {0x83}, 0x0F00, 0, 0xF000, CC_N | CC_C},
		{"CLRA", {0x80}, 0xFF12, CC_N | CC_V | CC_C, 0x0012, CC_Z},
		{"CLRB keeps H", {0x81}, 0x12FF, CC_H, 0x1200, CC_H | CC_Z},
		{"LSRA 1", {0x93}, 0x0100, CC_V | CC_N, 0x0000, CC_V | CC_Z | CC_C},
		{"RORB from C", {0x97}, 0x0002, CC_C, 0x0081, CC_N},
		{"ASRA keeps bit 7", {0x99}, 0x8100, 0, 0xC000, CC_N | CC_C},
		{"ASLB", {0x9D}, 0x00C0, 0, 0x0080, CC_N | CC_C},
		{"ROLA 0x40", {0xA0}, 0x4000, 0, 0x8000, CC_N | CC_V},
		{"ROLB takes C in", {0xA1}, 0x0080, CC_C, 0x0001, CC_V | CC_C},
		{"INCA 0x7F keeps C", {0x89}, 0x7F00, CC_C, 0x8000, CC_N | CC_V | CC_C},
		{"INCB 0xFF", {0x8A}, 0x00FF, 0, 0x0000, CC_Z},
		{"DECA 0x80", {0x8C}, 0x8000, 0, 0x7F00, CC_V},
		{"DECB 1", {0x8D}, 0x0001, CC_N, 0x0000, CC_Z},
		{"TSTA", {0x90}, 0x8000, CC_V | CC_C, 0x8000, CC_N | CC_C},
		{"TSTB 0", {0x91}, 0x1200, 0, 0x1200, CC_Z},
	});
}

// The correction is 6 for a low nibble above 9 or H set, plus 0x60 for C set, a high nibble above
// 9, or a high nibble of 9 with a low one above 9. So 0x9A + 0x66 = 0x100, leaving A zero with C
// set, and 0x15 with H becomes 0x1B.
TEST_F(Alu, DecimalAdjust) {
	run_cases(*this, {
		{"0x9A", {0xB1}, 0x9A00, 0, 0x0000, CC_Z | CC_C},
		{"0x15 with H", {0xB1}, 0x1500, CC_H, 0x1B00, CC_H},
		{"0x99 stays", {0xB1}, 0x9900, 0, 0x9900, CC_N},
		{"0x9A high nibble 9, low above 9", {0xB1}, 0x9A00, CC_H, 0x0000, CC_H | CC_Z | CC_C},
		{"C is never cleared", {0xB1}, 0x2200, CC_C, 0x8200, CC_N | CC_C},
		{"0xA0", {0xB1}, 0xA000, 0, 0x0000, CC_Z | CC_C},
	});
}

TEST_F(Alu, SixteenBitOperations) {
	// A separate row type is needed because run_cases neither sets nor checks X.
	struct R16 {
		const char *what;
		std::vector<uint8_t> code;
		uint16_t d, x;
		uint8_t cc_in;
		uint16_t want_d, want_x;
		uint8_t want_cc;
	};
	const R16 cases[] = {
		{"LDX 0x8000 keeps C", {0x42, 0x80, 0x00}, 0x1234, 0, CC_C | CC_V, 0x1234, 0x8000, CC_N | CC_C},
		{"CMPD 1 with 0", {0x4A, 0x00, 0x01}, 0x0000, 0, 0, 0x0000, 0, CC_N | CC_C},
		{"CMPX 1 with 0x8000", {0x4C, 0x00, 0x01}, 0, 0x8000, 0, 0, 0x8000, CC_V},
		{"ADDD 1 to 0xFFFF", {0x54, 0x00, 0x01}, 0xFFFF, 0, 0, 0x0000, 0, CC_Z | CC_C},
		{"ADDD overflow", {0x54, 0x00, 0x01}, 0x7FFF, 0, 0, 0x8000, 0, CC_N | CC_V},
		{"SUBD 1 from 0x8000", {0x56, 0x00, 0x01}, 0x8000, 0, 0, 0x7FFF, 0, CC_V},
		{"SEX 0x80", {0xB2}, 0x1280, 0, CC_Z | CC_V | CC_C, 0xFF80, 0, CC_N | CC_C},
		{"SEX 0", {0xB2}, 0x1200, 0, CC_N, 0x0000, 0, CC_Z},
		{"ABX wraps, no flags", {0xB0}, 0x0002, 0xFFFF, CC_Z, 0x0002, 0x0001, CC_Z},
		{"LEAX ,X with X = 0 sets Z", {0x08, 0x26}, 0, 0, 0, 0, 0, CC_Z},
		{"LEAX clears Z", {0x08, 0x26}, 0, 0x0100, CC_Z | CC_N, 0, 0x0100, CC_N},
	};
	for (const R16 &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = base();
		r.d = c.d;
		r.x = c.x;
		r.cc = c.cc_in;
		run_one(r, c.code);
		EXPECT_EQ(context().d, c.want_d);
		EXPECT_EQ(context().x, c.want_x);
		EXPECT_EQ(context().cc, c.want_cc);
	}
}

TEST_F(Alu, LeauAndLeasLeaveFlagsLdsAndLeasArmNmi) {
	konami_Regs r = base();
	r.x = 0;
	// N goes in set and Z clear, so a LEAU that updated either flag for its zero result would
	// show.
	r.cc = CC_N;
	run_one(r, {0x0A, 0x26});  // LEAU ,X -> 0
	EXPECT_EQ(context().u, 0u);
	EXPECT_EQ(context().cc, CC_N);
	EXPECT_EQ(context().wait_flags & KONAMI_NMI_ARMED, 0);

	struct Arm {
		const char *what;
		std::vector<uint8_t> code;
		bool arms;
	};
	// Loading S by LDS or LEAS arms the NMI; reaching S through a transfer, exchange or pull does
	// not. TFR names its destination in the high nibble, so X to S is 0x42, while EXG lists the
	// pair as 0x24.
	const Arm arms[] = {
		{"LDS im 0", {0x48, 0x00, 0x00}, true},
		{"LDS extended", {0x49, 0x07, 0x30, 0x00}, true},
		{"LDS direct", {0x49, 0xC4, 0x00}, true},
		{"LDS ,X", {0x49, 0x26}, true},
		{"LEAS ,X", {0x0B, 0x26}, true},
		{"TFR X,S", {0x3F, 0x42}, false},
		{"EXG X,S", {0x3E, 0x24}, false},
		{"PULU S", {0x0F, 0x40}, false},
		{"LDU", {0x46, 0x12, 0x34}, false},
	};
	for (const Arm &a : arms) {
		SetUp();
		SCOPED_TRACE(a.what);
		run_one(base(), a.code);
		EXPECT_EQ((context().wait_flags & KONAMI_NMI_ARMED) != 0, a.arms);
	}
	// Arms the NMI afresh, since the last table row leaves it unarmed and the checks below need it
	// set.
	SetUp();
	run_one(base(), {0x48, 0x00, 0x00});
	EXPECT_EQ(context().cc & CC_Z, CC_Z);
	konami_set_sp(0x1234);
	konami_set_reg(KONAMI_R_S, 0x2345);
	EXPECT_NE(context().wait_flags & KONAMI_NMI_ARMED, 0) << "nothing but reset disarms";
	konami_reset(nullptr);
	EXPECT_EQ(context().wait_flags & KONAMI_NMI_ARMED, 0);
}

// Memory forms at X = 0x3000: one read, one write (CLR: no read, TST: no
// write); NEG, ASL and ROL hand the bus their value before it is cut to a
// byte, NEG as a 16-bit value.
TEST_F(Alu, MemoryReadModifyWriteAccesses) {
	struct Mem {
		const char *what;
		uint8_t opcode;
		uint8_t m;
		uint8_t cc_in;
		// Accesses are compared in order and with uncut values: NEG of 1 writes 0xFFFF, and ROL of
		// 0xC0 with C writes 0x181, although the flags come from the low byte.
		std::vector<Access> want;
		uint8_t want_cc;
	};
	const Mem cases[] = {
		{"NEG 1", 0x88, 0x01, 0, {rd(0x3000, 0x01), wr(0x3000, 0xFFFF)}, CC_N | CC_C},
		{"NEG 0x80", 0x88, 0x80, 0, {rd(0x3000, 0x80), wr(0x3000, 0xFF80)}, CC_N | CC_V | CC_C},
		{"NEG 0", 0x88, 0x00, 0, {rd(0x3000, 0x00), wr(0x3000, 0x0000)}, CC_Z},
		{"ASL 0x81", 0x9E, 0x81, 0, {rd(0x3000, 0x81), wr(0x3000, 0x102)}, CC_V | CC_C},
		{"ROL 0xC0 with C", 0xA2, 0xC0, CC_C, {rd(0x3000, 0xC0), wr(0x3000, 0x181)}, CC_N | CC_C},
		{"CLR", 0x82, 0x55, CC_N | CC_C, {wr(0x3000, 0)}, CC_Z},
		{"TST", 0x92, 0x80, CC_C, {rd(0x3000, 0x80)}, CC_N | CC_C},
		{"COM", 0x85, 0x0F, 0, {rd(0x3000, 0x0F), wr(0x3000, 0xF0)}, CC_N | CC_C},
		{"INC 0x7F", 0x8B, 0x7F, 0, {rd(0x3000, 0x7F), wr(0x3000, 0x80)}, CC_N | CC_V},
		{"DEC 0", 0x8E, 0x00, 0, {rd(0x3000, 0x00), wr(0x3000, 0xFF)}, CC_N},
		{"LSR", 0x95, 0x03, 0, {rd(0x3000, 0x03), wr(0x3000, 0x01)}, CC_C},
		{"ROR", 0x98, 0x02, CC_C, {rd(0x3000, 0x02), wr(0x3000, 0x81)}, CC_N},
		{"ASR", 0x9B, 0x80, 0, {rd(0x3000, 0x80), wr(0x3000, 0xC0)}, CC_N},
		{"STA", 0x3A, 0x00, CC_V, {wr(0x3000, 0x12)}, 0},
		{"STB", 0x3B, 0x00, 0, {wr(0x3000, 0x34)}, 0},
	};
	for (const Mem &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = base();
		r.cc = c.cc_in;
		// Must follow SetUp and precede run_one. CLR, STA and STB get a byte here too, but their
		// expected lists hold no read of it.
		mem()[0x3000] = c.m;
		EXPECT_EQ(run_one(r, {c.opcode, 0x26}), 2);
		EXPECT_EQ(accesses(), c.want) << show(accesses());
		EXPECT_EQ(context().cc, c.want_cc);
	}
}

TEST_F(Alu, SixteenBitStoreAndLoadAcrossThePage) {
	konami_Regs r = base();
	// dp holds the page already in the high byte, so offset 0xFF gives 0x30FF and the second byte
	// of the word goes on to 0x3100 instead of wrapping within the page.
	r.dp = 0x3000;
	run_one(r, {0x58, 0xC4, 0xFF});  // STD <$FF
	EXPECT_EQ(accesses(), (std::vector<Access>{wr(0x30FF, 0x12), wr(0x3100, 0x34)})) << show(accesses());
	SetUp();
	// The word's high byte is at 0xFFFF and its low byte wraps round to 0x0000.
	mem()[0xFFFF] = 0xAB;
	mem()[0x0000] = 0xCD;
	run_one(base(), {0x43, 0x07, 0xFF, 0xFF});  // LDX $FFFF
	EXPECT_EQ(context().x, 0xABCDu);
	// an immediate word at the top of memory
	SetUp();
	// The three-byte LDX straddles the wrap: opcode at 0xFFFE, high operand at 0xFFFF, low operand
	// at 0x0000, which leaves PC at 0x0001.
	poke(0xFFFE, {0x42, 0x12});
	mem()[0x0000] = 0x34;
	konami_Regs top = base();
	top.pc = 0xFFFE;
	start(top, false);
	step();
	EXPECT_EQ(context().x, 0x1234u);
	EXPECT_EQ(context().pc, 0x0001u);
}

}  // namespace
}  // namespace konamitest
