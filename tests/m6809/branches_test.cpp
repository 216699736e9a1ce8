// Short and long branches under every combination of N, Z, V and C, and the
// subroutine and jump instructions with their stack traffic.
#include "cpu6809_fixture.h"

namespace cpu6809 {
namespace {

// Runs short programs on the emulated 6809, mostly one instruction per case, and compares cycles,
// PC, flags, stack pointer and logged bus accesses with expected values. The table and loop tests
// call SetUp again for each case, place the bytes, adjust a copy of base(), then call start() and
// step(). That order matters: start() installs the registers and empties the log, so the log holds
// only what the stepped instruction did.
class Cpu6809Branches : public Cpu6809Test {};

TEST_F(Cpu6809Branches, ShortBranchesEveryConditionAndFlagState) {
	for (int cond = 0; cond < 16; ++cond) {
		for (int flags = 0; flags < 16; ++flags) {
			// One forward and one backward offset: from 0x1002, 0x10 leads to 0x1012, and 0xF0,
			// read as -16, to 0x0FF2.
			for (uint8_t offset : {uint8_t(0x10), uint8_t(0xF0)}) {
				SetUp();
				poke(kStart, {static_cast<uint8_t>(0x20 | cond), offset});
				m6809_Regs r = base();
				// 0xD0 sets E, F and I, leaving the low nibble to run through all sixteen NZVC
				// values.
				r.cc = static_cast<uint8_t>(0xD0 | flags);
				start(r);
				const bool taken = branch_taken(cond, r.cc);
				SCOPED_TRACE(::testing::Message() << "opcode 0x" << std::hex << (0x20 | cond) << " NZVC " << flags
				                                  << " offset " << int(offset));
				EXPECT_EQ(step(), 3);
				const uint16_t next = kStart + 2;
				EXPECT_EQ(m6809_get_pc(), taken ? static_cast<uint16_t>(next + int8_t(offset)) : next);
				EXPECT_EQ(context().cc, r.cc);
				// Fetching the opcode and offset must leave no entry in the access log.
				EXPECT_TRUE(accesses().empty());
			}
		}
	}
}

TEST_F(Cpu6809Branches, LongBranchesEveryConditionAndFlagState) {
	// Starts at 1 because 0x10 0x20 is not a long branch; LBRA has its own one-byte opcode, 0x16,
	// covered in WorkedExamples.
	for (int cond = 1; cond < 16; ++cond) {
		for (int flags = 0; flags < 16; ++flags) {
			for (uint16_t offset : {uint16_t(0x1234), uint16_t(0xFF00)}) {
				SetUp();
				poke(kStart, {0x10, static_cast<uint8_t>(0x20 | cond), static_cast<uint8_t>(offset >> 8),
				              static_cast<uint8_t>(offset)});
				m6809_Regs r = base();
				r.cc = static_cast<uint8_t>(0xD0 | flags);
				start(r);
				const bool taken = branch_taken(cond, r.cc);
				SCOPED_TRACE(::testing::Message() << "LB cond " << cond << " NZVC " << flags << std::hex << " offset " << offset);
				EXPECT_EQ(step(), cond == 1 ? 5 : taken ? 6 : 5);
				const uint16_t next = kStart + 4;
				// The sum is cut to 16 bits, so 0xFF00 acts as -256: 0x1004 + 0xFF00 gives 0x0F04.
				EXPECT_EQ(m6809_get_pc(), taken ? static_cast<uint16_t>(next + offset) : next);
				EXPECT_EQ(context().cc, r.cc);
				EXPECT_TRUE(accesses().empty());
			}
		}
	}
}

// Targets are written out by hand, so these rows do not depend on branch_taken(). Offsets count
// from the byte after the instruction: BRA -128 at 0x1234 gives 0x1236 - 0x80 = 0x11B6.
TEST_F(Cpu6809Branches, WorkedExamples) {
	struct Row {
		const char *what;
		uint16_t at;
		std::vector<uint8_t> bytes;
		uint8_t cc;
		int want_cycles;
		uint16_t want_pc;
	} rows[] = {
		{"BRA -128", 0x1234, {0x20, 0x80}, 0x50, 3, 0x11B6},
		{"BRA wraps past 0xFFFF", 0xFFF0, {0x20, 0x7F}, 0x50, 3, 0x0071},
		{"BNE with Z set falls through", kStart, {0x26, 0x40}, 0x54, 3, kStart + 2},
		{"LBEQ taken back to itself", 0x1000, {0x10, 0x27, 0xFF, 0xFC}, 0x54, 6, 0x1000},
		{"LBEQ not taken", 0x1000, {0x10, 0x27, 0xFF, 0xFC}, 0x50, 5, 0x1004},
		{"LBRN", 0x1000, {0x10, 0x21, 0x00, 0x10}, 0x50, 5, 0x1004},
		{"LBRA", 0x1000, {0x16, 0x80, 0x00}, 0x50, 5, 0x9003},
		{"LBRA wraps", 0xF000, {0x16, 0x20, 0x00}, 0x50, 5, 0x1003},
		{"BRN", kStart, {0x21, 0x10}, 0x5F, 3, kStart + 2},
	};
	for (const Row &row : rows) {
		SetUp();
		poke(row.at, row.bytes);
		m6809_Regs r = base();
		r.pc = row.at;
		r.cc = row.cc;
		start(r);
		SCOPED_TRACE(row.what);
		EXPECT_EQ(step(), row.want_cycles);
		EXPECT_EQ(m6809_get_pc(), row.want_pc);
	}
}

TEST_F(Cpu6809Branches, SubroutinesAndJumps) {
	struct Row {
		const char *what;
		uint16_t at;
		std::vector<uint8_t> bytes;
		uint16_t x;
		int want_cycles;
		uint16_t want_pc;
		uint16_t want_x;
		// Compared in order: a call writes the low byte of the return address at 0x7FFF, then the
		// high byte at 0x7FFE.
		std::vector<host::Access> want_log;
	} rows[] = {
		{"BSR", 0x2000, {0x8D, 0x10}, 0x3000, 7, 0x2012, 0x3000, {wr(0x7FFF, 0x02), wr(0x7FFE, 0x20)}},
		{"BSR back", 0x2000, {0x8D, 0xFE}, 0x3000, 7, 0x2000, 0x3000, {wr(0x7FFF, 0x02), wr(0x7FFE, 0x20)}},
		{"LBSR", 0x2000, {0x17, 0x01, 0x00}, 0x3000, 9, 0x2103, 0x3000, {wr(0x7FFF, 0x03), wr(0x7FFE, 0x20)}},
		{"JSR direct", 0x2000, {0x9D, 0x44}, 0x3000, 7, 0x2044, 0x3000, {wr(0x7FFF, 0x02), wr(0x7FFE, 0x20)}},
		{"JSR ,X", 0x2000, {0xAD, 0x84}, 0x3000, 7, 0x3000, 0x3000, {wr(0x7FFF, 0x02), wr(0x7FFE, 0x20)}},
		{"JSR ,X++ steps X first", 0x2000, {0xAD, 0x81}, 0x3000, 10, 0x3000, 0x3002, {wr(0x7FFF, 0x02), wr(0x7FFE, 0x20)}},
		{"JSR [,X] reads the pointer first", 0x2000, {0xAD, 0x94}, 0x3000, 10, 0x5678, 0x3000,
		 {rd(0x3000, 0x56), rd(0x3001, 0x78), wr(0x7FFF, 0x02), wr(0x7FFE, 0x20)}},
		{"JSR d16,X", 0x2000, {0xAD, 0x89, 0x01, 0x00}, 0x3000, 11, 0x3100, 0x3000, {wr(0x7FFF, 0x04), wr(0x7FFE, 0x20)}},
		{"JSR extended", 0x2000, {0xBD, 0x45, 0x67}, 0x3000, 8, 0x4567, 0x3000, {wr(0x7FFF, 0x03), wr(0x7FFE, 0x20)}},
		{"JMP direct", 0x2000, {0x0E, 0x44}, 0x3000, 3, 0x2044, 0x3000, {}},
		{"JMP ,X", 0x2000, {0x6E, 0x84}, 0x3000, 3, 0x3000, 0x3000, {}},
		{"JMP [0xFFFF]", 0x2000, {0x6E, 0x9F, 0xFF, 0xFF}, 0x3000, 11, 0xAB01, 0x3000, {rd(0xFFFF, 0xAB), rd(0x0000, 0x01)}},
		{"JMP extended", 0x2000, {0x7E, 0x45, 0x67}, 0x3000, 4, 0x4567, 0x3000, {}},
		{"RTS", 0x2000, {0x39}, 0x3000, 5, 0x9ABC, 0x3000, {rd(0x8000, 0x9A), rd(0x8001, 0xBC)}},
	};
	for (const Row &row : rows) {
		SetUp();
		mem()[0x3000] = 0x56;
		mem()[0x3001] = 0x78;
		// Must follow SetUp, which writes the reset vector over 0xFFFE and 0xFFFF. With the next
		// line it forms a pointer, 0xAB01, that wraps around the end of memory.
		mem()[0xFFFF] = 0xAB;
		mem()[0x0000] = 0x01;
		set_word(0x8000, 0x9ABC);
		poke(row.at, row.bytes);
		m6809_Regs r = base();
		r.pc = row.at;
		r.x = row.x;
		// The direct page sits in the high byte, so operand 0x44 addresses 0x2044.
		r.dp = 0x2000;
		// N, Z, V and C all start set, so clearing any of them would show.
		r.cc = 0x5F;
		start(r);
		SCOPED_TRACE(row.what);
		EXPECT_EQ(step(), row.want_cycles);
		EXPECT_EQ(m6809_get_pc(), row.want_pc);
		EXPECT_EQ(m6809_get_reg(M6809_R_X), row.want_x);
		EXPECT_EQ(show(accesses()), show(row.want_log));
		// Looks at the last access because JSR [,X] reads its pointer before pushing; the empty
		// check protects back() for jumps that log nothing.
		const bool pushes = !row.want_log.empty() && row.want_log.back().op == host::Op::Write;
		const bool pulls = row.bytes[0] == 0x39;
		EXPECT_EQ(m6809_get_sp(), pushes ? 0x7FFEu : pulls ? 0x8002u : 0x8000u);
		EXPECT_EQ(context().cc, 0x5F) << "no flag changes";
	}
}

// Here RTS pulls the address that BSR really pushed, whereas the RTS row above finds one planted
// in memory.
TEST_F(Cpu6809Branches, BsrThenRtsReturns) {
	// 0x2000: BSR +3 ; 0x2002: NOP ; 0x2005: RTS
	poke(0x2000, {0x8D, 0x03, 0x12, 0x12, 0x12, 0x39});
	m6809_Regs r = base();
	r.pc = 0x2000;
	start(r);
	EXPECT_EQ(step(), 7);
	EXPECT_EQ(m6809_get_pc(), 0x2005u);
	EXPECT_EQ(step(), 5);
	EXPECT_EQ(m6809_get_pc(), 0x2002u);
	EXPECT_EQ(m6809_get_sp(), 0x8000u);
}

}  // namespace
}  // namespace cpu6809
