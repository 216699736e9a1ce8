// Conditional jumps over every flag combination, the loops, calls and
// returns with their stack traffic and cycles.
#include <vector>

#include "nec_fixture.h"

namespace nectest {
namespace {

// Runs single control-transfer instructions from tables of cases and compares the resulting IP,
// CS, SP, CX and cycle count with values written out by hand. Each case first sets the registers
// it depends on, places the opcode bytes at CS:IP, then executes with a budget of 1, which runs
// one whole instruction and returns the cycles it used. The conditional jumps take their expected
// outcome from a separate predicate, so a wrong condition in the core is not repeated in the
// expectation.
class Control : public NecTest {};

// The conditions from the five flags they read, written from the flag
// letters rather than from the handlers.
bool taken(unsigned cc, bool o, bool s, bool z, bool p, bool c) {
	// The upper three bits of cc pick a condition and bit 0 inverts it. With cc 5, 5 >> 1 = 2
	// selects Z and the odd bit negates it, so opcode 0x75 jumps when Z is clear.
	bool t;
	switch (cc >> 1) {
	case 0: t = o; break;
	case 1: t = c; break;
	case 2: t = z; break;
	case 3: t = c || z; break;
	case 4: t = s; break;
	case 5: t = p; break;
	case 6: t = s != o; break;
	default: t = z || s != o; break;
	}
	return (cc & 1) ? !t : t;
}

TEST_F(Control, ConditionalJumpsOverEveryFlagCombination) {
	for (unsigned cc = 0; cc < 16; ++cc)
		for (unsigned f = 0; f < 32; ++f) {
			const bool o = f & 1, s = f & 2, z = f & 4, p = f & 8, c = f & 16;
			const unsigned fl = (o ? F_OF : 0) | (s ? F_SF : 0) | (z ? F_ZF : 0) | (p ? F_PF : 0) | (c ? F_CF : 0);
			// IP and the flags are set again for each model because the previous run has moved IP.
			for (const Model &m : kModels) {
				set(NEC_R_IP, 0x100);
				set(NEC_R_FLAGS, fl);
				code({static_cast<uint8_t>(0x70 + cc), 0x10});
				const int cycles = m.execute(1);
				const bool t = taken(cc, o, s, z, p, c);
				// The displacement counts from the end of the two-byte instruction: 0x100 + 2 +
				// 0x10 = 0x112 when taken, 0x102 when not.
				EXPECT_EQ(get(NEC_R_IP), t ? 0x112u : 0x102u) << std::hex << "cc " << cc << " flags " << fl;
				// Column 2 costs 3 cycles either way; the other columns pay 10 for a taken jump
				// and 4 for one that falls through.
				const int want = t ? (m.column == 2 ? 3 : 10) : (m.column == 2 ? 3 : 4);
				EXPECT_EQ(cycles, want) << m.name << " cc " << cc;
			}
		}
}

TEST_F(Control, LoopsAndJcxz) {
	struct Case {
		const char *what;
		uint8_t opcode;
		unsigned cx, fl;
		bool jumps;
		unsigned want_cx;
		int v30, v33;
	};
	// The LOOP forms decrement CX before testing it, so CX 0 becomes 0xFFFF and jumps, while CX 1
	// becomes 0 and falls through whatever ZF holds.
	const Case cases[] = {
		{"LOOP with CX 1 falls through", 0xE2, 1, 0, false, 0, 5, 3},
		{"LOOP with CX 0 wraps and jumps", 0xE2, 0, 0, true, 0xFFFF, 13, 6},
		{"LOOPE with ZF jumps", 0xE1, 5, F_ZF, true, 4, 14, 6},
		{"LOOPE without ZF falls through", 0xE1, 5, 0, false, 4, 5, 3},
		{"LOOPNE without ZF jumps", 0xE0, 5, 0, true, 4, 14, 6},
		{"LOOPNE with ZF falls through", 0xE0, 5, F_ZF, false, 4, 5, 3},
		{"LOOPNE down to 0 falls through", 0xE0, 1, 0, false, 0, 5, 3},
		{"JCXZ with CX 0 jumps", 0xE3, 0, 0, true, 0, 13, 6},
		{"JCXZ leaves CX", 0xE3, 7, 0, false, 7, 5, 3},
	};
	for (const Case &c : cases)
		for (int col : {1, 2}) {
			set(NEC_R_IP, 0x100);
			set(NEC_R_CX, c.cx);
			set(NEC_R_FLAGS, c.fl);
			code({c.opcode, 0xFC});  // back 4
			EXPECT_EQ(kModels[col].execute(1), col == 1 ? c.v30 : c.v33) << c.what;
			// 0xFC is -4 as a signed byte, so a taken jump lands at 0x102 - 4 = 0xFE.
			EXPECT_EQ(get(NEC_R_IP), c.jumps ? 0xFEu : 0x102u) << c.what;
			EXPECT_EQ(get(NEC_R_CX), c.want_cx) << c.what;
		}
}

TEST_F(Control, CallsAndReturns) {
	struct Case {
		const char *what;
		std::vector<uint8_t> bytes;
		unsigned sp;
		// RET 4 from SP 0x0FFA pops one word to reach 0x0FFC, then adds 4 to give 0x1000.
		unsigned want_cs, want_ip, want_sp;
		std::vector<unsigned> pushed;  // words from the new SP upwards
		// An odd SP adds 4 cycles per pushed word, hence 21 against 29 for the far call's two
		// words.
		int v30;
	};
	// The stack holds 0x0AAA, 0x0BBB, 0x0ACC from SP 0x0FFA; BX = 0x10 points at 0x3344:0x1122.
	const Case cases[] = {
		{"CALL near", {0xE8, 0x00, 0x01}, 0x1000, 0x1000, 0x203, 0xFFE, {0x103}, 24},
		{"CALL far, even SP", {0x9A, 0x34, 0x12, 0x00, 0x50}, 0x1000, 0x5000, 0x1234, 0xFFC, {0x105, 0x1000}, 21},
		{"CALL far, odd SP", {0x9A, 0x34, 0x12, 0x00, 0x50}, 0x1001, 0x5000, 0x1234, 0xFFD, {0x105, 0x1000}, 29},
		{"CALL [BX]", {0xFF, 0x17}, 0x1000, 0x1000, 0x1122, 0xFFE, {0x102}, 20},
		{"CALL far [BX]", {0xFF, 0x1F}, 0x1000, 0x3344, 0x1122, 0xFFC, {0x102, 0x1000}, 26},
		{"JMP [BX]", {0xFF, 0x27}, 0x1000, 0x1000, 0x1122, 0x1000, {}, 13},
		{"JMP far [BX]", {0xFF, 0x2F}, 0x1000, 0x3344, 0x1122, 0x1000, {}, 15},
		{"PUSH [BX]", {0xFF, 0x37}, 0x1000, 0x1000, 0x102, 0xFFE, {0x1122}, 4},
		{"RET", {0xC3}, 0x0FFA, 0x1000, 0x0AAA, 0x0FFC, {}, 19},
		{"RET 4", {0xC2, 0x04, 0x00}, 0x0FFA, 0x1000, 0x0AAA, 0x1000, {}, 24},
		{"RETF", {0xCB}, 0x0FFA, 0x0BBB, 0x0AAA, 0x0FFE, {}, 29},
		{"RETF 2", {0xCA, 0x02, 0x00}, 0x0FFA, 0x0BBB, 0x0AAA, 0x1000, {}, 32},
		{"JMP near", {0xE9, 0xFD, 0xFF}, 0x1000, 0x1000, 0x100, 0x1000, {}, 15},
		{"JMP far", {0xEA, 0x78, 0x56, 0x34, 0x12}, 0x1000, 0x1234, 0x5678, 0x1000, {}, 27},
		{"INT 21h", {0xCD, 0x21}, 0x1000, 0x0600, 0x0020, 0xFFA, {0x102, 0x1000, 0x8000}, 58},
		{"INT3", {0xCC}, 0x1000, 0x0700, 0x0030, 0xFFA, {0x101, 0x1000, 0x8000}, 58},
		{"INTO without OF", {0xCE}, 0x1000, 0x1000, 0x101, 0x1000, {}, 3},
		{"IRET", {0xCF}, 0x0FFA, 0x0BBB, 0x0AAA, 0x1000, {}, 8 + 39},
	};
	for (const Case &c : cases) {
		// Rows push over the same stack words that the return rows pop, so the state and the
		// memory below are rebuilt for every row.
		SetUp();
		nec_set_reg(NEC_R_FLAGS, F_MF);
		poke16(0x21 * 4, 0x0020);
		poke16(0x21 * 4 + 2, 0x0600);
		poke16(3 * 4, 0x0030);
		poke16(3 * 4 + 2, 0x0700);
		poke16(linear(0x3000, 0x10), 0x1122);
		poke16(linear(0x3000, 0x12), 0x3344);
		poke16(linear(0x2000, 0x0FFA), 0x0AAA);
		poke16(linear(0x2000, 0x0FFC), 0x0BBB);
		poke16(linear(0x2000, 0x0FFE), 0x0ACC);  // as flags: no TF
		set(NEC_R_BX, 0x10);
		set(NEC_R_SP, c.sp);
		mem().load(nec_get_pc(), c.bytes);
		EXPECT_EQ(v30_execute(1), c.v30) << c.what;
		EXPECT_EQ(get(NEC_R_CS), c.want_cs) << c.what;
		EXPECT_EQ(get(NEC_R_IP), c.want_ip) << c.what;
		EXPECT_EQ(get(NEC_R_SP), c.want_sp) << c.what;
		// The last word pushed lies lowest: for INT 21h, IP is at 0xFFA, CS at 0xFFC and the flags
		// at 0xFFE.
		for (size_t i = 0; i < c.pushed.size(); ++i)
			EXPECT_EQ(peek16(linear(0x2000, c.want_sp + 2 * i)), c.pushed[i]) << c.what << " word " << i;
	}
}

}  // namespace
}  // namespace nectest
