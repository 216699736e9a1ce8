// Stack and frame instructions at their edges, flag transfers, and the
// loop-level instructions (LOCK, WAIT, escapes, invalid opcodes).
#include <vector>

#include "nec_fixture.h"

namespace nectest {
namespace {

class Transfer : public NecTest {};

TEST_F(Transfer, StackEdges) {
	struct Case {
		const char *what;
		std::vector<uint8_t> bytes;
		unsigned sp, bp;
		unsigned want_sp, want_bp;
		std::vector<std::pair<unsigned, unsigned>> words;  // SS offset, value
		int v30;
	};
	const Case cases[] = {
		{"PUSH SP pushes SP after the decrement", {0x54}, 0x0100, 0, 0x00FE, 0, {{0x00FE, 0x00FE}}, 8},
		{"PUSH imm8 sign-extends", {0x6A, 0x80}, 0x0100, 0, 0x00FE, 0, {{0x00FE, 0xFF80}}, 7},
		{"PUSH imm8 at an odd SP", {0x6A, 0x01}, 0x0101, 0, 0x00FF, 0, {{0x00FF, 0x0001}}, 11},
		{"PUSHA from SP 0 wraps", {0x60}, 0x0000, 0x5555, 0xFFF0, 0x5555,
		 {{0xFFFE, 0x0AAA}, {0xFFF6, 0x0000}, {0xFFF4, 0x5555}, {0xFFF0, 0x0000}}, 35},
		{"ENTER 10h, 0", {0xC8, 0x10, 0x00, 0x00}, 0x0100, 0x0200, 0x00EE, 0x00FE, {{0x00FE, 0x0200}}, 23},
		{"ENTER 4, 2", {0xC8, 0x04, 0x00, 0x02}, 0x0100, 0x0200, 0x00F6, 0x00FE,
		 {{0x00FE, 0x0200}, {0x00FC, 0x4321}, {0x00FA, 0x00FE}}, 39},
		{"LEAVE", {0xC9}, 0x0100, 0x01FE, 0x0200, 0x4321, {}, 8},
	};
	for (const Case &c : cases) {
		SetUp();
		poke16(linear(0x2000, 0x01FE), 0x4321);
		set(NEC_R_AX, 0x0AAA);
		set(NEC_R_SP, c.sp);
		set(NEC_R_BP, c.bp);
		mem().load(nec_get_pc(), c.bytes);
		EXPECT_EQ(step(), c.v30) << c.what;
		EXPECT_EQ(get(NEC_R_SP), c.want_sp) << c.what;
		EXPECT_EQ(get(NEC_R_BP), c.want_bp) << c.what;
		for (auto [off, v] : c.words) EXPECT_EQ(peek16(linear(0x2000, off)), v) << c.what << " at " << std::hex << off;
	}
	// POP SP leaves the popped word plus 2; POPA skips the SP image.
	SetUp();
	poke16(linear(0x2000, 0x1000), 0x1234);
	code({0x5C});
	step();
	EXPECT_EQ(get(NEC_R_SP), 0x1236u);
	SetUp();
	for (unsigned i = 0; i < 8; ++i) poke16(linear(0x2000, 0x1000 + 2 * i), 0x1110 * (i + 1));
	code({0x61});
	step();
	EXPECT_EQ(get(NEC_R_DI), 0x1110u);
	EXPECT_EQ(get(NEC_R_SI), 0x2220u);
	EXPECT_EQ(get(NEC_R_BP), 0x3330u);
	EXPECT_EQ(get(NEC_R_BX), 0x5550u);
	EXPECT_EQ(get(NEC_R_AX), 0x8880u);
	EXPECT_EQ(get(NEC_R_SP), 0x1010u);
	// POP r/m16 pops first: POP [BX] with SP as the base of nothing, and POP SP's register form.
	SetUp();
	poke16(linear(0x2000, 0x1000), 0xBEEF);
	set(NEC_R_BX, 0x20);
	code({0x8F, 0x07});
	EXPECT_EQ(step(), 21);
	EXPECT_EQ(peek16(linear(0x3000, 0x20)), 0xBEEFu);
	EXPECT_EQ(get(NEC_R_SP), 0x1002u);
	SetUp();
	poke16(linear(0x2000, 0x1000), 0xBEEF);
	code({0x8F, 0xC4});  // POP SP, register form: SP takes the word
	step();
	EXPECT_EQ(get(NEC_R_SP), 0xBEEFu);
}

TEST_F(Transfer, FlagTransfers) {
	// SAHF takes SF ZF AF PF CF from AH and keeps the high byte.
	set(NEC_R_FLAGS, F_OF | F_DF | F_IF | F_MF);
	set(NEC_R_AX, 0xFF00);
	code({0x9E, 0x9F, 0x9C, 0xF5, 0xF5, 0xD6});
	EXPECT_EQ(step(), 3);
	EXPECT_EQ(flags(), F_OF | F_DF | F_IF | F_MF | F_SF | F_ZF | F_AF | F_PF | F_CF);
	// LAHF: bits 1, 3 and 5 read 0.
	step();
	EXPECT_EQ(get(NEC_R_AX) >> 8, 0xD5u);
	// PUSHF pushes the composed word.
	step();
	EXPECT_EQ(peek16(linear(0x2000, 0x0FFE)), F_OF | F_DF | F_IF | F_MF | F_SF | F_ZF | F_AF | F_PF | F_CF);
	step();  // CMC
	EXPECT_EQ(flags() & F_CF, 0u);
	step();  // CMC
	EXPECT_EQ(flags() & F_CF, F_CF);
	step();  // SETALC with CF
	EXPECT_EQ(get(NEC_R_AX) & 0xFF, 0xFFu);
	// Single-flag instructions.
	struct Case {
		uint8_t op;
		unsigned before, after;
	};
	const Case cases[] = {{0xF8, F_CF, 0}, {0xF9, 0, F_CF}, {0xFA, F_IF, 0}, {0xFB, 0, F_IF}, {0xFC, F_DF, 0}, {0xFD, 0, F_DF}};
	for (const Case &c : cases) {
		set(NEC_R_IP, 0x100);
		set(NEC_R_FLAGS, c.before);
		code({c.op});
		EXPECT_EQ(step(), 2);
		EXPECT_EQ(flags(), c.after) << std::hex << int(c.op);
	}
}

TEST_F(Transfer, LoopLevelInstructions) {
	struct Case {
		const char *what;
		std::vector<uint8_t> bytes;
		unsigned length;
		int v30;
	};
	// A HLT after each ends the slice if the instruction charged nothing.
	const Case cases[] = {
		{"LOCK", {0xF0}, 1, 2},          {"WAIT charges nothing", {0x9B}, 2, 1},
		{"ESC skips the mod-r/m byte only", {0xD8, 0x06}, 2, 2},
		{"ESC DF", {0xDF, 0xC0}, 2, 2},  {"invalid 63", {0x63}, 1, 10},
		{"invalid 66", {0x66}, 1, 10},   {"invalid 67", {0x67}, 1, 10},
		{"invalid F1", {0xF1}, 1, 10},   {"NOP", {0x90}, 1, 3},
		{"CBW", {0x98}, 1, 2},           {"CWD", {0x99}, 1, 4},
		{"XCHG AX, SI", {0x96}, 1, 3},   {"TRANS", {0xD7}, 1, 9},
		{"FE /7 charges nothing", {0xFE, 0xF8}, 3, 1},
		{"FF /7 charges nothing", {0xFF, 0xF8}, 3, 1},
		{"F6 /1 takes no immediate", {0xF6, 0xC8}, 3, 1},
	};
	for (const Case &c : cases) {
		set(NEC_R_IP, 0x100);
		std::vector<uint8_t> bytes = c.bytes;
		bytes.push_back(0xF4);
		mem().load(nec_get_pc(), bytes);
		EXPECT_EQ(v30_execute(1), c.v30) << c.what;
		EXPECT_EQ(get(NEC_R_IP), 0x100 + c.length) << c.what;
	}
}

}  // namespace
}  // namespace nectest
