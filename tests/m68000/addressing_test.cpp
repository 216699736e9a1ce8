// Effective addresses of every mode: extension words, register steps, the
// exact accesses each makes, and the address mask; seen through MOVE, which
// reads its source and writes its destination once each.
#include "m68k_fixture.h"

namespace m68ktest {
namespace {

using host::Access;
using host::Op;

// One MOVE and all it may do. The access list is compared whole and in order, so an extra,
// missing, split or swapped access fails; an empty list means the operand needs no data access.
struct EaCase {
	const char *what;
	std::vector<uint16_t> code;
	std::vector<Access> accesses;
	int reg;            // register checked afterwards, -1 none
	uint32_t reg_after;
	uint32_t d0_after;  // D0 after a read into D0, or ~0 to skip
	uint32_t pc_after;
};

class Addressing : public M68kFixture, public ::testing::WithParamInterface<EaCase> {
protected:
	void SetUp() override {
		// The base fixture has to be set up first, since the registers and memory below are laid
		// over its state.
		M68kFixture::SetUp();
		set_a(0, 0x3000);
		// Odd on purpose, for the cases where an odd word or long address goes through unchanged.
		set_a(1, 0x3101);
		set_a(7, 0x4000);
		// The low word differs from the whole, so a .W index (0x5678) can't be mistaken for a .L
		// one.
		set_d(1, 0x12345678);
		// Equals -2 both as a long and as a sign-extended word, which gives the negative index
		// cases.
		set_d(2, 0xFFFFFFFE);
		// Each byte holds the low byte of its own address, so a value shows where it was read: the
		// word at 0x3102 is 0x0203.
		for (uint32_t x = 0x2F00; x < 0x3200; ++x) poke8(x, x & 0xFF);
		poke32(0x3FFC, 0xA1B2C3D4);
		poke32(0x4000, 0x11223344);
	}
};

constexpr uint32_t kSkip = ~0u;

TEST_P(Addressing, AccessesAndRegisters) {
	const EaCase &c = GetParam();
	code(c.code);
	// Byte and word moves leave the upper part of D0 alone; clearing it first lets d0_after be
	// compared as a full 32-bit value.
	set_d(0, 0);
	// Logging covers the single step only, which keeps the set-up writes out of the list.
	host::log_enable(true);
	host::log_clear();
	step();
	host::log_enable(false);
	EXPECT_EQ(host::log(), c.accesses) << host::to_string(host::log());
	if (c.reg >= 0) {
		EXPECT_EQ(reg(c.reg), c.reg_after);
	}
	if (c.d0_after != kSkip) {
		EXPECT_EQ(d(0), c.d0_after);
	}
	EXPECT_EQ(pc(), c.pc_after);
}

constexpr uint32_t P = kCodeStart;
constexpr int A0 = M68K_REG_A0, A1 = M68K_REG_A1, A7 = M68K_REG_A7;

// Sources all load D0. For d8(A0,D2.L), extension word 0x2804 selects D2 as a long with
// displacement 4: 0x3000 - 2 + 4 = 0x3002, where the fill gives 0x0203. PC-relative operands count
// from the extension word at P + 2, not from the opcode. Where the expected value is 0 outside the
// filled range, the logged address is the real check.
INSTANTIATE_TEST_SUITE_P(
	Sources, Addressing,
	::testing::Values(
		EaCase{"(A0) word", {0x3010}, {{Op::ReadWord, 0x3000, 0x0001}}, A0, 0x3000, 0x0001, P + 2},
		EaCase{"(A0)+ byte", {0x1018}, {{Op::Read, 0x3000, 0x00}}, A0, 0x3001, 0, P + 2},
		EaCase{"(A0)+ long", {0x2018}, {{Op::ReadLong, 0x3000, 0x00010203}}, A0, 0x3004, 0x00010203, P + 2},
		EaCase{"(A7)+ byte steps 2", {0x101F}, {{Op::Read, 0x4000, 0x11}}, A7, 0x4002, 0x11, P + 2},
		EaCase{"-(A0) byte", {0x1020}, {{Op::Read, 0x2FFF, 0xFF}}, A0, 0x2FFF, 0xFF, P + 2},
		EaCase{"-(A0) word", {0x3020}, {{Op::ReadWord, 0x2FFE, 0xFEFF}}, A0, 0x2FFE, 0xFEFF, P + 2},
		EaCase{"-(A7) byte steps 2", {0x1027}, {{Op::Read, 0x3FFE, 0xC3}}, A7, 0x3FFE, 0xC3, P + 2},
		EaCase{"d16(A0) negative", {0x3028, 0xFFF0}, {{Op::ReadWord, 0x2FF0, 0xF0F1}}, A0, 0x3000, 0xF0F1, P + 4},
		EaCase{"d16(A1)", {0x3029, 0x0001}, {{Op::ReadWord, 0x3102, 0x0203}}, -1, 0, 0x0203, P + 4},
		// No address error: the odd address reaches the host as it is.
		EaCase{"(A1) odd word address", {0x3011}, {{Op::ReadWord, 0x3101, 0x0102}}, A1, 0x3101, 0x0102, P + 2},
		EaCase{"(A1)+ odd long address", {0x2019}, {{Op::ReadLong, 0x3101, 0x01020304}}, A1, 0x3105, 0x01020304,
		       P + 2},
		EaCase{"d8(A0,D1.W)", {0x3030, 0x1010}, {{Op::ReadWord, 0x3000 + 0x10 + 0x5678, 0}}, -1, 0, 0,
		       P + 4},
		EaCase{"d8(A0,D2.L) negative index", {0x3030, 0x2804}, {{Op::ReadWord, 0x3002, 0x0203}}, -1, 0, 0x0203,
		       P + 4},
		EaCase{"d8(A0,A7.L) scale bits ignored", {0x3030, 0xFBFE}, {{Op::ReadWord, 0x3000 + 0x4000 - 2, 0}}, -1,
		       0, 0, P + 4},
		EaCase{"abs.W sign-extended and masked", {0x3038, 0x8000}, {{Op::ReadWord, 0xFF8000, 0}}, -1, 0, 0, P + 4},
		EaCase{"abs.L masked to 24 bits", {0x3039, 0xFF00, 0x3000}, {{Op::ReadWord, 0x003000, 0x0001}}, -1, 0,
		       0x0001, P + 6},
		EaCase{"d16(PC)", {0x303A, 0x1FFE}, {{Op::ReadWord, P + 2 + 0x1FFE, 0x0001}}, -1, 0, 0x0001, P + 4},
		EaCase{"d8(PC,D1.W)", {0x303B, 0x10FE}, {{Op::ReadWord, P + 2 - 2 + 0x5678, 0}}, -1, 0, 0, P + 4},
		EaCase{"#imm byte ignores the high byte", {0x103C, 0xAB42}, {}, -1, 0, 0x42, P + 4},
		EaCase{"#imm long", {0x203C, 0x1234, 0x5678}, {}, -1, 0, 0x12345678, P + 6},
		EaCase{"A1 as a word source", {0x3009}, {}, -1, 0, 0x3101, P + 2}));

// Destinations are judged by the logged write, so D0 is skipped. When both operands use A0, the
// source step is finished before the destination address is formed: (A0)+ to (A0)+ reads 0x3000,
// writes 0x3002 and ends at 0x3004, while -(A0) to -(A0) long reads 0x2FFC and writes 0x2FF8.
INSTANTIATE_TEST_SUITE_P(
	Destinations, Addressing,
	::testing::Values(
		EaCase{"D1 to (A0)", {0x3081}, {{Op::WriteWord, 0x3000, 0x5678}}, A0, 0x3000, kSkip, P + 2},
		EaCase{"D1 to (A0)+ long", {0x20C1}, {{Op::WriteLong, 0x3000, 0x12345678}}, A0, 0x3004, kSkip, P + 2},
		EaCase{"D1 to -(A0) long is one access", {0x2101}, {{Op::WriteLong, 0x2FFC, 0x12345678}}, A0, 0x2FFC, kSkip,
		       P + 2},
		EaCase{"D1 to -(A7) byte steps 2", {0x1F01}, {{Op::Write, 0x3FFE, 0x78}}, A7, 0x3FFE, kSkip, P + 2},
		EaCase{"D1 to -(A1) byte steps 1", {0x1301}, {{Op::Write, 0x3100, 0x78}}, A1, 0x3100, kSkip, P + 2},
		EaCase{"D1 to (A7)+ byte", {0x1EC1}, {{Op::Write, 0x4000, 0x78}}, A7, 0x4002, kSkip, P + 2},
		EaCase{"D1 to d16(A0)", {0x3141, 0x0010}, {{Op::WriteWord, 0x3010, 0x5678}}, -1, 0, kSkip, P + 4},
		EaCase{"D1 to d8(A0,D2.W)", {0x3181, 0x2002}, {{Op::WriteWord, 0x3000, 0x5678}}, -1, 0, kSkip, P + 4},
		EaCase{"D1 to abs.W", {0x31C1, 0x2000}, {{Op::WriteWord, 0x2000, 0x5678}}, -1, 0, kSkip, P + 4},
		EaCase{"D1 to abs.L", {0x23C1, 0x0012, 0x3456}, {{Op::WriteLong, 0x123456, 0x12345678}}, -1, 0, kSkip, P + 6},
		EaCase{"(A0)+ to (A0)+ word", {0x30D8}, {{Op::ReadWord, 0x3000, 0x0001}, {Op::WriteWord, 0x3002, 0x0001}}, A0,
		       0x3004, kSkip, P + 2},
		EaCase{"-(A0) to -(A0) long",
		       {0x2120},
		       {{Op::ReadLong, 0x2FFC, 0xFCFDFEFF}, {Op::WriteLong, 0x2FF8, 0xFCFDFEFF}},
		       A0,
		       0x2FF8,
		       kSkip,
		       P + 2},
		EaCase{"source extension words come first",
		       {0x31E8, 0x0004, 0x2000},
		       {{Op::ReadWord, 0x3004, 0x0405}, {Op::WriteWord, 0x2000, 0x0405}},
		       -1,
		       0,
		       kSkip,
		       P + 6}));

class AddressMask : public M68kFixture {};

TEST_F(AddressMask, EveryTypeCutsAddressesToItsBus) {
	struct Case {
		unsigned type;
		// The address expected on the bus: types 1 to 3 keep the low 24 bits, so 0x12345678
		// becomes 0x345678, while type 4 passes all 32.
		uint32_t seen;
	} cases[] = {{1, 0x00345678}, {2, 0x00345678}, {3, 0x00345678}, {4, 0x12345678}};
	for (const Case &c : cases) {
		m68k_set_cpu_type(c.type);
		code({0x3010});  // MOVE.W (A0),D0
		set_a(0, 0x12345678);
		host::log_enable(true);
		host::log_clear();
		step();
		host::log_enable(false);
		// An assertion that stops the test, because the next line indexes the first entry.
		ASSERT_EQ(host::log().size(), 1u);
		EXPECT_EQ(host::log()[0].addr, c.seen) << c.type;
	}
}

TEST_F(AddressMask, PushesAndVectorReadsAreMaskedToo) {
	set_a(7, 0xFF000100);
	code({0x4E41});  // TRAP #1
	host::log_enable(true);
	host::log_clear();
	step();
	host::log_enable(false);
	for (const Access &x : host::log()) EXPECT_LE(x.addr, 0x00FFFFFFu) << host::to_string(x);
	// Only the bus address is cut; the register keeps its top byte. TRAP pushes a 4-byte PC and a
	// 2-byte SR, so A7 goes from 0xFF000100 to 0xFF0000FA.
	EXPECT_EQ(a(7), 0xFF000100u - 6);
}

}  // namespace
}  // namespace m68ktest
