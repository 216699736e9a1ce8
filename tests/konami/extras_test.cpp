// The instructions the 6809 lacks: shifts of D by a count and of memory
// words, the D and word operations, MUL, LMUL, DIVX, the block moves and
// fills, the decrement-and-branch loops and SETLINE.
#include "konami_fixture.h"

namespace konamitest {
namespace {

using host::Access;

// Runs the added instructions from known registers and compares result, flags, cycles and, where
// memory is involved, the exact order of bus accesses. Most tests walk a table: SetUp gives a
// fresh state, the row is loaded into a copy of the base record, run_one executes the bytes, and
// context() shows the outcome. Flags outside the tested group are often set beforehand to prove
// they survive. The repeating block instructions finish within a single konami_execute call, so
// the longest of them are checked against a log built beside the run, including wrapping
// addresses.
class Extras : public KonamiTest {};

// The four arithmetic flags that the instructions here may change; the rest of CC must come
// through untouched.
constexpr uint8_t kNZVC = CC_N | CC_Z | CC_V | CC_C;

struct ShiftCase {
	const char *what;
	// The form that takes its count from memory is the next opcode up, so one row serves both
	// forms.
	uint8_t opcode;  // immediate form
	uint8_t count;
	uint16_t d;
	uint8_t cc_in;  // NZVC bits before
	uint16_t want_d;
	uint8_t want_cc;  // NZVC bits after
};

TEST_F(Extras, ShiftsOfDByACount) {
	// RORD turns a 17-bit ring of D and C, so 17 steps, or 255 = 15 x 17, restore both. ROLD turns
	// the 16 bits of D alone and just copies the last bit moved round into C, so 16 is a full turn
	// and 255 acts as 15. The other shifts run off the end: LSRD 16 of 0xFFFF still moves a 1 into
	// C, LSRD 17 moves a 0. For ASLD, V tells whether the last shift changed the sign bit.
	const ShiftCase cases[] = {
		{"LSRD 0 changes nothing", 0xB8, 0, 0x8001, CC_V | CC_C, 0x8001, CC_V | CC_C},
		{"LSRD 1", 0xB8, 1, 0x8001, 0, 0x4000, CC_C},
		{"LSRD 15", 0xB8, 15, 0xFFFF, 0, 0x0001, CC_C},
		{"LSRD 16", 0xB8, 16, 0xFFFF, CC_V, 0x0000, CC_Z | CC_C | CC_V},
		{"LSRD 17", 0xB8, 17, 0xFFFF, 0, 0x0000, CC_Z},
		{"LSRD 255", 0xB8, 255, 0xFFFF, CC_N, 0x0000, CC_Z},
		{"RORD 1 into C", 0xBA, 1, 0x0001, 0, 0x0000, CC_Z | CC_C},
		{"RORD 1 from C", 0xBA, 1, 0x0000, CC_C, 0x8000, CC_N},
		{"RORD 17 is a full turn", 0xBA, 17, 0x1234, 0, 0x1234, 0},
		{"RORD 16", 0xBA, 16, 0x0001, 0, 0x0002, 0},
		{"RORD 15", 0xBA, 15, 0x0001, 0, 0x0004, 0},
		{"RORD 255 is fifteen full turns", 0xBA, 255, 0x8000, CC_C, 0x8000, CC_N | CC_C},
		{"ASRD 1", 0xBC, 1, 0x8001, 0, 0xC000, CC_N | CC_C},
		{"ASRD 15", 0xBC, 15, 0x8000, 0, 0xFFFF, CC_N},
		{"ASRD 16", 0xBC, 16, 0x8000, 0, 0xFFFF, CC_N | CC_C},
		{"ASRD 17", 0xBC, 17, 0x7FFF, 0, 0x0000, CC_Z},
		{"ASRD 255", 0xBC, 255, 0x8000, 0, 0xFFFF, CC_N | CC_C},
		{"ASLD 0", 0xBE, 0, 0x4000, CC_N | CC_Z, 0x4000, CC_N | CC_Z},
		{"ASLD 1 overflows", 0xBE, 1, 0x4000, 0, 0x8000, CC_N | CC_V},
		{"ASLD 15", 0xBE, 15, 0x0003, 0, 0x8000, CC_N | CC_C},
		{"ASLD 16", 0xBE, 16, 0x0001, 0, 0x0000, CC_Z | CC_V | CC_C},
		{"ASLD 17", 0xBE, 17, 0xFFFF, 0, 0x0000, CC_Z},
		{"ASLD 255", 0xBE, 255, 0xFFFF, 0, 0x0000, CC_Z},
		{"ROLD 1 round to bit 0", 0xC0, 1, 0x8000, 0, 0x0001, CC_C},
		{"ROLD ignores C and keeps V", 0xC0, 1, 0x0001, CC_C | CC_V, 0x0002, CC_V},
		{"ROLD 15", 0xC0, 15, 0x0001, 0, 0x8000, CC_N},
		{"ROLD 16 is a full turn", 0xC0, 16, 0x8001, 0, 0x8001, CC_N | CC_C},
		{"ROLD 17", 0xC0, 17, 0x8001, 0, 0x0003, CC_C},
		{"ROLD 255", 0xC0, 255, 0x0002, 0, 0x0001, CC_C},
		{"ROLD of 0", 0xC0, 3, 0x0000, CC_C, 0x0000, CC_Z},
	};
	for (const ShiftCase &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = base();
		r.d = c.d;
		r.cc = static_cast<uint8_t>(CC_H | CC_I | c.cc_in);
		EXPECT_EQ(run_one(r, {c.opcode, c.count}), 3) << "every count costs the same";
		EXPECT_EQ(context().d, c.want_d);
		EXPECT_EQ(context().cc, CC_H | CC_I | c.want_cc);

		// the postbyte form takes its count from memory: ,X
		SetUp();
		r.x = 0x3000;
		mem()[0x3000] = c.count;
		EXPECT_EQ(run_one(r, {static_cast<uint8_t>(c.opcode + 1), 0x26}), 3);
		EXPECT_EQ(context().d, c.want_d);
		EXPECT_EQ(context().cc, CC_H | CC_I | c.want_cc);
		// The count is the sole data access, and it is read even when it turns out to be 0.
		EXPECT_EQ(accesses(), (std::vector<Access>{rd(0x3000, c.count)})) << show(accesses());
	}
}

struct WordCase {
	const char *what;
	uint8_t opcode;
	uint16_t m;
	uint8_t cc_in;
	uint16_t want;
	uint8_t want_cc;
	// CLRW writes without reading first and TSTW reads without writing back, so the two directions
	// are expected separately.
	bool reads;
	bool writes;
};

// Word operations at X = 0x3000 (postbyte ,X), 4 or 3 cycles plus nothing.
TEST_F(Extras, WordOperationsOnMemory) {
	// The V results of INCW and DECW follow bits 15 and 16 of the 17-bit result. INCW 0xFFFF gives
	// 0x10000, where the bits differ, so V is set; DECW 0 gives 0x1FFFF, where they agree, so V is
	// clear. A wrap sets C, and without one C keeps its old value.
	const WordCase cases[] = {
		{"LSRW", 0xA3, 0x8001, CC_V, 0x4000, CC_V | CC_C, true, true},
		{"RORW", 0xA4, 0x0001, CC_C, 0x8000, CC_N | CC_C, true, true},
		{"ASRW", 0xA5, 0x8000, 0, 0xC000, CC_N, true, true},
		{"ASLW", 0xA6, 0x4000, 0, 0x8000, CC_N | CC_V, true, true},
		{"ROLW through C", 0xA7, 0x8000, 0, 0x0000, CC_Z | CC_V | CC_C, true, true},
		{"ROLW takes C in", 0xA7, 0x0000, CC_C, 0x0001, 0, true, true},
		{"CLRW", 0xC3, 0xFFFF, kNZVC, 0x0000, CC_Z, false, true},
		{"NEGW 0x8000", 0xC5, 0x8000, 0, 0x8000, CC_N | CC_V | CC_C, true, true},
		{"NEGW 0", 0xC5, 0x0000, CC_C, 0x0000, CC_Z, true, true},
		{"INCW 0xFFFF", 0xC7, 0xFFFF, 0, 0x0000, CC_Z | CC_V | CC_C, true, true},
		{"INCW keeps C", 0xC7, 0x1233, CC_C, 0x1234, CC_C, true, true},
		{"DECW 0", 0xC9, 0x0000, 0, 0xFFFF, CC_N | CC_C, true, true},
		{"DECW 0x8001", 0xC9, 0x8001, 0, 0x8000, CC_N | CC_V, true, true},
		{"TSTW", 0xCB, 0x8000, CC_V | CC_C, 0x8000, CC_N | CC_C, true, false},
	};
	for (const WordCase &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = base();
		r.cc = static_cast<uint8_t>(CC_H | CC_F | c.cc_in);
		set_word(0x3000, c.m);
		// The shifts and rotates occupy 0xA3 to 0xA7 and cost 4; the other word operations in the
		// table cost 3.
		const int base_cycles = c.opcode <= 0xA7 ? 4 : 3;
		EXPECT_EQ(run_one(r, {c.opcode, 0x26}), base_cycles);
		EXPECT_EQ(word_at(0x3000), c.want);
		EXPECT_EQ(context().cc, CC_H | CC_F | c.want_cc);
		// The expected log has the whole word read before the first write, high byte first both
		// ways.
		std::vector<Access> want;
		if (c.reads) {
			want.push_back(rd(0x3000, c.m >> 8));
			want.push_back(rd(0x3001, c.m & 0xFF));
		}
		if (c.writes) {
			want.push_back(wr(0x3000, c.want >> 8));
			want.push_back(wr(0x3001, c.want & 0xFF));
		}
		EXPECT_EQ(accesses(), want) << show(accesses());
	}
}

// The rules the processor's description gives for the D operations, stated
// per value: INCD/DECD take V from bits 15 and 16 of the 17-bit result and
// set C on a wrap without ever clearing it.
uint8_t incd_flags(uint32_t m, uint8_t cc) {
	const uint32_t r = (m + 1) & 0xFFFF;
	// The incoming C is the starting point because an increment without a wrap keeps it.
	uint8_t f = cc & CC_C;
	if (r & 0x8000) f |= CC_N;
	if (r == 0) f |= CC_Z;
	// From 0x7FFF to 0xFFFE the sum has bit 15 set and bit 16 clear; at 0xFFFF it is the other way
	// round. The bits differ throughout, so this range is much wider than signed overflow, which
	// happens at 0x7FFF alone.
	if (m >= 0x7FFF) f |= CC_V;
	if (m == 0xFFFF) f |= CC_C;
	return f;
}
// Decrementing 0 borrows into bit 16 and gives 0x1FFFF: both bits are set, so C is set but V is
// not. From 0x8001 upwards bit 15 alone is set, and V follows.
uint8_t decd_flags(uint32_t m, uint8_t cc) {
	const uint32_t r = (m - 1) & 0xFFFF;
	uint8_t f = cc & CC_C;
	if (r & 0x8000) f |= CC_N;
	if (r == 0) f |= CC_Z;
	if (m >= 0x8001) f |= CC_V;
	if (m == 0) f |= CC_C;
	return f;
}

TEST_F(Extras, IncdDecdAbsdOverEveryValue) {
	struct Op {
		const char *name;
		uint8_t opcode;
	};
	int failures = 0;
	for (const Op op : {Op{"INCD", 0xC6}, Op{"DECD", 0xC8}, Op{"ABSD", 0xCE}}) {
		// The opcode is poked once per operation, and the registers are then set by number for
		// each of the 65536 values.
		poke(kStart, {op.opcode});
		// Both carry states are needed because INCD and DECD pass C through when nothing wraps.
		for (uint8_t carry : {uint8_t{0}, uint8_t{CC_C}}) {
			for (uint32_t m = 0; m < 0x10000; ++m) {
				// The instruction executed in the previous pass moved PC on, so it must be set
				// back.
				konami_set_reg(KONAMI_R_PC, kStart);
				konami_set_reg(KONAMI_R_A, m >> 8);
				konami_set_reg(KONAMI_R_B, m & 0xFF);
				const uint8_t cc_in = static_cast<uint8_t>(CC_E | CC_H | CC_F | CC_I | carry | CC_V);
				konami_set_reg(KONAMI_R_CC, cc_in);
				const int used = konami_execute(0);
				const uint32_t d = konami_get_reg(KONAMI_R_A) << 8 | konami_get_reg(KONAMI_R_B);
				const uint8_t cc = static_cast<uint8_t>(konami_get_reg(KONAMI_R_CC));
				uint32_t want_d;
				uint8_t want_f;
				if (op.opcode == 0xC6) {
					want_d = (m + 1) & 0xFFFF;
					want_f = incd_flags(m, cc_in);
				} else if (op.opcode == 0xC8) {
					want_d = (m - 1) & 0xFFFF;
					want_f = decd_flags(m, cc_in);
				} else {
					// 0x8000 has no positive counterpart in 16 bits: 0x10000 - 0x8000 is 0x8000
					// again. That one value gives N and V, while C is set for every negated input.
					want_d = (m & 0x8000) ? (0x10000 - m) & 0xFFFF : m;
					want_f = static_cast<uint8_t>((m == 0x8000 ? CC_N | CC_V : 0) | (want_d == 0 ? CC_Z : 0) |
					                              ((m & 0x8000) ? CC_C : 0));
				}
				const uint8_t want_cc = static_cast<uint8_t>((cc_in & ~kNZVC) | want_f);
				if (d != want_d || cc != want_cc || used != 3) {
					// The first nine mismatches are printed in full; later ones are just counted,
					// so a broken operation does not flood the output.
					if (++failures < 10)
						ADD_FAILURE() << op.name << " of 0x" << std::hex << m << " carry " << int(carry) << ": D 0x" << d
						              << " cc 0x" << int(cc) << " (want 0x" << want_d << " cc 0x" << int(want_cc)
						              << ") cycles " << std::dec << used;
				}
			}
		}
	}
	EXPECT_EQ(failures, 0);
}

TEST_F(Extras, InherentDOperations) {
	struct Case {
		const char *what;
		uint8_t opcode;
		uint16_t d;
		uint8_t cc_in;
		uint16_t want_d;
		uint8_t want_cc;
	};
	// The byte operations must leave the other half of D alone: ABSA turns 0xFF00 into 0x0100, and
	// ABSB of 0 keeps A at 0x12. Negating sets C except for an operand of 0.
	const Case cases[] = {
		{"CLRD", 0xC2, 0x8765, kNZVC, 0x0000, CC_Z},
		{"NEGD 0x8000", 0xC4, 0x8000, 0, 0x8000, CC_N | CC_V | CC_C},
		{"NEGD 1", 0xC4, 0x0001, 0, 0xFFFF, CC_N | CC_C},
		{"NEGD 0", 0xC4, 0x0000, CC_C | CC_V, 0x0000, CC_Z},
		{"TSTD keeps C", 0xCA, 0x0000, CC_C | CC_V | CC_N, 0x0000, CC_Z | CC_C},
		{"ABSA 0xFF", 0xCC, 0xFF00, 0, 0x0100, CC_C},
		{"ABSA 0x80", 0xCC, 0x8000, 0, 0x8000, CC_N | CC_V | CC_C},
		{"ABSB 0x80", 0xCD, 0x0080, 0, 0x0080, CC_N | CC_V | CC_C},
		{"ABSB 0", 0xCD, 0x1200, CC_C | CC_N, 0x1200, CC_Z},
		{"ABSD 0xFFFF", 0xCE, 0xFFFF, 0, 0x0001, CC_C},
	};
	for (const Case &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = base();
		r.d = c.d;
		r.cc = static_cast<uint8_t>(CC_H | c.cc_in);
		run_one(r, {c.opcode});
		EXPECT_EQ(context().d, c.want_d);
		EXPECT_EQ(context().cc, CC_H | c.want_cc);
	}
}

TEST_F(Extras, MultiplyAndDivide) {
	struct Case {
		const char *what;
		uint8_t opcode;
		uint16_t d, x, y;
		uint8_t cc_in;
		uint16_t want_d, want_x, want_y;
		uint8_t want_cc;
	};
	// MUL puts A x B in D with C from bit 7: 0x0C x 0x10 = 0x00C0 sets it, 0xFE01 does not. LMUL
	// splits X x Y into X (high) and Y (low), takes C from bit 15 of the low half, and sets Z just
	// when all 32 bits are 0. DIVX divides X by B, leaving the quotient in X and the remainder in
	// B: 0x1234 / 0x10 gives 0x0123 and 4. Its C is bit 7 of the quotient, and a divisor of 0
	// gives a quotient of 0 with Z set.
	const Case cases[] = {
		{"MUL", 0xB3, 0x0C10, 0, 0, 0, 0x00C0, 0, 0, CC_C},
		{"MUL by 0 keeps N and V", 0xB3, 0x00FF, 0, 0, CC_N | CC_V | CC_C, 0x0000, 0, 0, CC_N | CC_V | CC_Z},
		{"MUL 0xFF x 0xFF", 0xB3, 0xFFFF, 0, 0, 0, 0xFE01, 0, 0, 0},
		{"LMUL 0xFFFF x 0xFFFF", 0xB4, 0, 0xFFFF, 0xFFFF, 0, 0, 0xFFFE, 0x0001, 0},
		{"LMUL 1 x 0x8000", 0xB4, 0, 0x0001, 0x8000, 0, 0, 0x0000, 0x8000, CC_C},
		{"LMUL by 0", 0xB4, 0, 0x0000, 0x1234, CC_C, 0, 0, 0, CC_Z},
		{"LMUL keeps N and V", 0xB4, 0, 0x8000, 0x8000, CC_N | CC_V, 0, 0x4000, 0, CC_N | CC_V},
		{"DIVX", 0xB5, 0xAA10, 0x1234, 0, CC_C, 0xAA04, 0x0123, 0, 0},
		{"DIVX by 1", 0xB5, 0x0001, 0x0080, 0, 0, 0x0000, 0x0080, 0, CC_C},
		{"DIVX 16-bit quotient", 0xB5, 0x0002, 0xFFFF, 0, 0, 0x0001, 0x7FFF, 0, CC_C},
		{"DIVX by 0", 0xB5, 0x5500, 0x1234, 0, CC_C | CC_N | CC_V, 0x5500, 0x0000, 0, CC_Z | CC_N | CC_V},
		{"DIVX small", 0xB5, 0x0007, 0x0003, 0, CC_C, 0x0003, 0x0000, 0, CC_Z},
	};
	for (const Case &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = base();
		r.d = c.d;
		r.x = c.x;
		r.y = c.y;
		r.cc = static_cast<uint8_t>(CC_H | c.cc_in);
		const int used = run_one(r, {c.opcode});
		EXPECT_EQ(used, c.opcode == 0xB4 ? 22 : 11);
		EXPECT_EQ(context().d, c.want_d);
		EXPECT_EQ(context().x, c.want_x);
		// Y is compared for LMUL alone, which returns the low half of its product there.
		if (c.opcode == 0xB4) {
			EXPECT_EQ(context().y, c.want_y);
		}
		EXPECT_EQ(context().cc, CC_H | c.want_cc);
	}
}

TEST_F(Extras, BmoveMovesUBytes) {
	// U = 0: nothing moves, 2 cycles
	konami_Regs r = base();
	r.u = 0;
	EXPECT_EQ(run_one(r, {0xB6}), 2);
	EXPECT_TRUE(accesses().empty()) << show(accesses());
	EXPECT_EQ(context().x, r.x);
	EXPECT_EQ(context().y, r.y);

	// U = 3: three pairs in alternation, 8 cycles
	SetUp();
	r = base();
	r.u = 3;
	r.cc = CC_F | CC_I | CC_Z;
	poke(0x4000, {0x11, 0x22, 0x33});
	// The cost is 2 plus 2 per byte, so three bytes take 8. The bytes go from Y to X.
	EXPECT_EQ(run_one(r, {0xB6}), 8);
	EXPECT_EQ(accesses(), (std::vector<Access>{rd(0x4000, 0x11), wr(0x3000, 0x11), rd(0x4001, 0x22), wr(0x3001, 0x22),
	                                           rd(0x4002, 0x33), wr(0x3002, 0x33)}))
		<< show(accesses());
	EXPECT_EQ(context().u, 0u);
	EXPECT_EQ(context().x, 0x3003u);
	EXPECT_EQ(context().y, 0x4003u);
	EXPECT_EQ(context().cc, CC_F | CC_I | CC_Z) << "no flag changes";

	// both pointers wrap
	SetUp();
	r = base();
	// With equal pointers each byte is copied onto itself, which leaves the wrap from 0xFFFF to
	// 0x0000 as the point of the test.
	r.x = r.y = 0xFFFF;
	r.u = 2;
	mem()[0xFFFF] = 0xAB;
	mem()[0x0000] = 0xCD;
	EXPECT_EQ(run_one(r, {0xB6}), 6);
	EXPECT_EQ(accesses(), (std::vector<Access>{rd(0xFFFF, 0xAB), wr(0xFFFF, 0xAB), rd(0x0000, 0xCD), wr(0x0000, 0xCD)}))
		<< show(accesses());
	EXPECT_EQ(context().x, 0x0001u);
	EXPECT_EQ(context().y, 0x0001u);
}

TEST_F(Extras, BmoveOfUFFFFBytesRunsToTheEnd) {
	konami_Regs r = base();
	r.x = 0x8000;
	r.y = 0x0100;
	r.u = 0xFFFF;
	// The pattern mixes both address bytes, so neighbouring pages hold different contents. It
	// covers the whole memory, which is why the opcode is poked afterwards.
	for (uint32_t a = 0; a < 0x10000; ++a) mem()[a] = static_cast<uint8_t>(a ^ (a >> 8));
	poke(kStart, {0xB6});
	// the copy runs over its own source; the expected log is taken as it goes
	std::vector<uint8_t> image(mem(), mem() + 0x10000);
	std::vector<Access> want;
	for (uint32_t i = 0; i < 0xFFFF; ++i) {
		const uint32_t from = (0x0100 + i) & 0xFFFF, to = (0x8000 + i) & 0xFFFF;
		// The source pointer reaches 0x8000 at i = 0x7F00 and from then on reads bytes this same
		// copy has written. Updating image along the way predicts those values; a copy taken
		// beforehand would not.
		want.push_back(rd(from, image[from]));
		want.push_back(wr(to, image[from]));
		image[to] = image[from];
	}
	start(r);
	// 2 + 2 x 65535 = 131072 cycles against a budget of 100: the instruction is not split across
	// slices.
	EXPECT_EQ(konami_execute(100), 2 + 2 * 0xFFFF) << "one instruction overruns the slice";
	host::log_enable(false);
	// The logs are compared with a plain == so that a mismatch does not print more than a hundred
	// thousand accesses.
	EXPECT_TRUE(accesses() == want) << "log of " << accesses().size() << " accesses differs";
	EXPECT_EQ(context().u, 0u);
	EXPECT_EQ(context().x, (0x8000u + 0xFFFF) & 0xFFFF);
	EXPECT_EQ(context().y, (0x0100u + 0xFFFF) & 0xFFFF);
}

TEST_F(Extras, MoveMovesOneByteWhateverU) {
	// U is decremented but not tested, so 0 still moves a byte and becomes 0xFFFF. This is where
	// it differs from the repeating move, for which U = 0 moves nothing.
	for (uint32_t u : {0u, 1u, 0xFFFFu}) {
		SetUp();
		SCOPED_TRACE(u);
		konami_Regs r = base();
		r.u = u;
		mem()[0x4000] = 0x5E;
		EXPECT_EQ(run_one(r, {0xB7}), 4);
		EXPECT_EQ(accesses(), (std::vector<Access>{rd(0x4000, 0x5E), wr(0x3000, 0x5E)})) << show(accesses());
		EXPECT_EQ(context().u, (u - 1) & 0xFFFF);
		EXPECT_EQ(context().x, 0x3001u);
		EXPECT_EQ(context().y, 0x4001u);
	}
}

TEST_F(Extras, BsetFillsWithA) {
	konami_Regs r = base();
	r.u = 0;
	EXPECT_EQ(run_one(r, {0xCF}), 2);
	EXPECT_TRUE(accesses().empty());

	SetUp();
	r = base();
	r.x = 0xFFFE;
	r.u = 3;
	// The fill costs 2 plus 2 per byte and writes without reading. A is 0x12 in the base record,
	// and X wraps from 0xFFFF to 0x0000 on the way.
	EXPECT_EQ(run_one(r, {0xCF}), 8);
	EXPECT_EQ(accesses(), (std::vector<Access>{wr(0xFFFE, 0x12), wr(0xFFFF, 0x12), wr(0x0000, 0x12)})) << show(accesses());
	EXPECT_EQ(context().x, 0x0001u);
	EXPECT_EQ(context().u, 0u);

	// U = 0xFFFF: every address but the last, 0x1000 of them in a slice of 100
	SetUp();
	r = base();
	r.x = 0x0000;
	r.u = 0xFFFF;
	r.d = 0x7700;
	poke(kStart, {0xCF});
	start(r);
	// The fill passes over its own opcode at kStart and still runs to the end, since the
	// instruction is fetched once.
	EXPECT_EQ(konami_execute(100), 2 + 2 * 0xFFFF);
	host::log_enable(false);
	std::vector<Access> fill;
	for (uint32_t a = 0; a < 0xFFFF; ++a) fill.push_back(wr(a, 0x77));
	EXPECT_TRUE(accesses() == fill) << "log of " << accesses().size() << " accesses differs";
	EXPECT_EQ(context().x, 0xFFFFu);
	// The overrun stays visible in the counter: 100 - 131072 = -130972.
	EXPECT_EQ(konami_ICount, 100 - 2 - 2 * 0xFFFF);

	SetUp();
	r = base();
	r.u = 0x1000;
	poke(0x0800, {0xCF});
	r.pc = 0x0800;
	start(r, false);
	// The 0x1000 bytes cost 2 + 2 x 4096 = 8194 cycles.
	EXPECT_EQ(konami_execute(100), 8194);
}

TEST_F(Extras, Bset2FillsWithD) {
	konami_Regs r = base();
	r.u = 1;
	// Here U counts words, at 3 cycles each on top of 2. A is written at the lower address and B
	// after it.
	EXPECT_EQ(run_one(r, {0xD0}), 5);
	EXPECT_EQ(accesses(), (std::vector<Access>{wr(0x3000, 0x12), wr(0x3001, 0x34)})) << show(accesses());
	EXPECT_EQ(context().x, 0x3002u);

	SetUp();
	r = base();
	// Starting at 0xFFFF splits the first word across the wrap: A goes to 0xFFFF and B to 0x0000.
	r.x = 0xFFFF;
	r.u = 2;
	EXPECT_EQ(run_one(r, {0xD0}), 8);
	EXPECT_EQ(accesses(), (std::vector<Access>{wr(0xFFFF, 0x12), wr(0x0000, 0x34), wr(0x0001, 0x12), wr(0x0002, 0x34)}))
		<< show(accesses());
	EXPECT_EQ(context().x, 0x0003u);

	// one word at the top: X comes round to 0x0001, a 16-bit value
	SetUp();
	r = base();
	r.x = 0xFFFF;
	r.u = 1;
	EXPECT_EQ(run_one(r, {0xD0}), 5);
	EXPECT_EQ(accesses(), (std::vector<Access>{wr(0xFFFF, 0x12), wr(0x0000, 0x34)})) << show(accesses());
	EXPECT_EQ(context().x, 0x0001u);

	SetUp();
	r = base();
	r.u = 0;
	EXPECT_EQ(run_one(r, {0xD0}), 2);
	EXPECT_TRUE(accesses().empty());

	// U = 0xFFFF words wrap X round the bus twice
	SetUp();
	r = base();
	// An odd start makes a word straddle the top of memory during the run, so the second byte's
	// address has to be wrapped on its own.
	r.x = 0x0001;
	r.u = 0xFFFF;
	poke(kStart, {0xD0});
	start(r);
	EXPECT_EQ(konami_execute(1), 2 + 3 * 0xFFFF);
	host::log_enable(false);
	std::vector<Access> words;
	for (uint32_t i = 0; i < 0xFFFF; ++i) {
		const uint32_t at = (0x0001 + 2 * i) & 0xFFFF;
		words.push_back(wr(at, 0x12));
		words.push_back(wr((at + 1) & 0xFFFF, 0x34));
	}
	EXPECT_TRUE(accesses() == words) << "log of " << accesses().size() << " accesses differs";
	// 65535 words are 131070 bytes, two short of two full turns, so X ends two below its start, at
	// 0xFFFF.
	EXPECT_EQ(context().x, (0x0001u + 2 * 0xFFFF) & 0xFFFF);
}

TEST_F(Extras, DecrementAndBranch) {
	struct Case {
		const char *what;
		uint8_t opcode;
		uint16_t d, x;
		uint8_t cc_in;
		uint16_t want_d, want_x;
		uint8_t want_cc;
		bool branches;
	};
	// DECBJNZ works on B and leaves A alone: 0x5500 becomes 0x55FF, without a borrow into A. Its V
	// marks 0x80 going to 0x7F. DECXJNZ counts in 16 bits, so 0x0080 to 0x007F is no overflow and
	// N comes from bit 15. C is kept by both.
	const Case cases[] = {
		{"DECBJNZ to 0", 0xAC, 0x5501, 0, CC_C, 0x5500, 0, CC_Z | CC_C, false},
		{"DECBJNZ from 0", 0xAC, 0x5500, 0, 0, 0x55FF, 0, CC_N, true},
		{"DECBJNZ from 0x80", 0xAC, 0x0080, 0, 0, 0x007F, 0, CC_V, true},
		{"DECXJNZ from 0x80", 0xAD, 0, 0x0080, CC_V, 0, 0x007F, 0, true},
		{"DECXJNZ from 0x8001", 0xAD, 0, 0x8001, 0, 0, 0x8000, CC_N, true},
		{"DECXJNZ to 0", 0xAD, 0, 0x0001, CC_C | CC_N, 0, 0x0000, CC_Z | CC_C, false},
	};
	for (const Case &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = base();
		r.d = c.d;
		r.x = c.x;
		r.cc = static_cast<uint8_t>(CC_H | c.cc_in);
		EXPECT_EQ(run_one(r, {c.opcode, 0xF0}), 3) << "taken or not";
		EXPECT_EQ(context().d, c.want_d);
		EXPECT_EQ(context().x, c.want_x);
		EXPECT_EQ(context().cc, CC_H | c.want_cc);
		// The offset counts from the address after the two-byte instruction: 0xF0 is -16, and
		// 0x1002 - 16 = 0x0FF2.
		EXPECT_EQ(context().pc, c.branches ? 0x0FF2u : 0x1002u);
	}
}

TEST_F(Extras, DecrementAndBranchRefreshesOnlyWhenTaken) {
	host::Space &bus = host::bus16();
	bus.set_mode(host::FetchMode::MultiRegion);
	// The region covers the branch target and not the code at kStart, so a taken branch moves into
	// a different fetch region.
	bus.set_region(0x0F00, 0x0FFF, 1);
	bus.make_current();
	konami_Regs r = base();
	// B goes from 2 to 1, so the branch is taken. The second run starts from 1, reaches 0 and
	// falls through, and then no refresh may appear.
	r.d = 0x0002;
	EXPECT_EQ(run_one(r, {0xAC, 0xF0}), 3);
	EXPECT_EQ(accesses(), (std::vector<Access>{opbase(0x0FF2)})) << show(accesses());
	SetUp();
	bus.set_mode(host::FetchMode::MultiRegion);
	bus.set_region(0x0F00, 0x0FFF, 1);
	bus.make_current();
	r.d = 0x0001;
	run_one(r, {0xAC, 0xF0});
	EXPECT_TRUE(accesses().empty()) << show(accesses());
}

TEST_F(Extras, SetlineHandsItsByteToTheCallback) {
	// immediate, with a callback
	konami_cpu_setlines_callback = &record_lines;
	konami_Regs r = base();
	r.cc = CC_N | CC_C;
	EXPECT_EQ(run_one(r, {0x38, 0x77}), 2);
	EXPECT_EQ(lines_out(), std::vector<int>{0x77});
	EXPECT_EQ(context().cc, CC_N | CC_C) << "no flag changes";
	EXPECT_EQ(context().pc, kStart + 2u);

	// memory form through [addr16]: the byte at ea
	SetUp();
	// SetUp leaves no callback installed, so it must be set again here; the later blocks rely on
	// finding none.
	konami_cpu_setlines_callback = &record_lines;
	set_word(0x2222, 0x3333);
	mem()[0x3333] = 0xFE;
	// The postbyte 0x0F is followed by the address 0x2222. The word there, 0x3333, is the
	// effective address, and the byte at that address is what reaches the callback. The
	// indirection adds 4 cycles.
	EXPECT_EQ(run_one(base(), {0x39, 0x0F, 0x22, 0x22}), 2 + 4);
	EXPECT_EQ(lines_out(), std::vector<int>{0xFE});

	// without a callback the immediate form only consumes its byte...
	SetUp();
	EXPECT_EQ(run_one(base(), {0x38, 0x77}), 2);
	EXPECT_EQ(context().pc, kStart + 2u);
	EXPECT_TRUE(accesses().empty());
	// ...and the memory form still reads its byte
	SetUp();
	mem()[0x3000] = 0x44;
	// The read must happen even with nobody to receive the byte, since a device on the bus can
	// react to being read.
	EXPECT_EQ(run_one(base(), {0x39, 0x26}), 2);
	EXPECT_EQ(accesses(), (std::vector<Access>{rd(0x3000, 0x44)})) << show(accesses());
	EXPECT_TRUE(lines_out().empty());
}

TEST_F(Extras, ExitForgetsTheLineCallbackAndResetKeepsIt) {
	konami_cpu_setlines_callback = &record_lines;
	konami_reset(nullptr);
	// The callback is a global outside the register record, so a machine can be reset without
	// installing it again.
	EXPECT_EQ(konami_cpu_setlines_callback, &record_lines);
	konami_exit();
	// After konami_exit a host that starts the core anew has to install its callback again.
	EXPECT_EQ(konami_cpu_setlines_callback, nullptr);
	EXPECT_EQ(konami_Flags, 0u);
}

}  // namespace
}  // namespace konamitest
