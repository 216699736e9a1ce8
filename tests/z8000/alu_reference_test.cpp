// Arithmetic flags against a bit-level reference: a ripple-carry adder
// that knows nothing of the core's formulas.  Bytes run exhaustively (every
// pair, both carries in), words and longs on a grid of boundary values and
// random pairs.  Each case starts from flags the operation must keep.
#include <gtest/gtest.h>

#include <vector>

#include "common/rng.h"
#include "z8000_fixture.h"

namespace z8ktest {
namespace {

struct Sum {
	uint64_t r;
	bool carry, half, overflow;
};

// a + b + cin over `bits` bits, one bit at a time.
Sum ripple(uint64_t a, uint64_t b, bool cin, unsigned bits) {
	Sum s{0, false, false, false};
	bool c = cin, c_into_top = false;
	for (unsigned i = 0; i < bits; ++i) {
		const bool x = (a >> i) & 1, y = (b >> i) & 1;
		if (i == bits - 1) c_into_top = c;
		if (i == 4) s.half = c;
		s.r |= static_cast<uint64_t>(x ^ y ^ c) << i;
		c = (x && y) || (c && (x || y));
	}
	s.carry = c;
	s.overflow = c != c_into_top;
	return s;
}

// a - b - bin as a + ~b + !bin: borrows are the missing carries.
Sum ripple_sub(uint64_t a, uint64_t b, bool bin, unsigned bits) {
	const uint64_t mask = bits == 64 ? ~0ull : (1ull << bits) - 1;
	Sum s = ripple(a, ~b & mask, !bin, bits);
	s.carry = !s.carry;
	s.half = !s.half;
	return s;
}

enum class Op { Add, Sub, Adc, Sbc, Cp, Inc, Dec, Neg };

struct Case {
	Op op;
	unsigned bits;
	uint16_t opcode;  // register form: destination nibble 3, source nibble 2
	const char *name;
};

// Destination RH1 / R1 / RR2, source RL2 / R4 / RR4 (INC, DEC and NEG work
// on the nibble-2 register).
const Case kCases[] = {
	{Op::Add, 8, 0x80A1, "ADDB"},  {Op::Sub, 8, 0x82A1, "SUBB"},  {Op::Adc, 8, 0xB4A1, "ADCB"},
	{Op::Sbc, 8, 0xB6A1, "SBCB"},  {Op::Cp, 8, 0x8AA1, "CPB"},    {Op::Add, 16, 0x8141, "ADD"},
	{Op::Sub, 16, 0x8341, "SUB"},  {Op::Adc, 16, 0xB541, "ADC"},  {Op::Sbc, 16, 0xB741, "SBC"},
	{Op::Cp, 16, 0x8B41, "CP"},    {Op::Add, 32, 0x9642, "ADDL"}, {Op::Sub, 32, 0x9242, "SUBL"},
	{Op::Cp, 32, 0x9042, "CPL"},
};

// Write the operands, run the instruction, return the result.
uint64_t execute_case(const Case &c, uint64_t a, uint64_t b, uint16_t fcw_in) {
	switch (c.bits) {
	case 8:
		set_reg(1, static_cast<unsigned>(a << 8));
		set_reg(2, static_cast<unsigned>(b));
		break;
	case 16:
		set_reg(1, static_cast<unsigned>(a));
		set_reg(4, static_cast<unsigned>(b));
		break;
	default:
		set_reg(2, static_cast<unsigned>(a >> 16));
		set_reg(3, static_cast<unsigned>(a & 0xFFFF));
		set_reg(4, static_cast<unsigned>(b >> 16));
		set_reg(5, static_cast<unsigned>(b & 0xFFFF));
		break;
	}
	z8000_set_reg(Z8000_R_FCW, fcw_in);
	z8000_set_pc(Z8000Test::kStart);
	z8000_execute(0);
	if (c.bits == 8) return reg(1) >> 8;
	if (c.bits == 16) return reg(1);
	return static_cast<uint64_t>(reg(2)) << 16 | reg(3);
}

// The expected result and FCW of a case by the reference.
std::pair<uint64_t, uint16_t> reference(const Case &c, uint64_t a, uint64_t b, uint16_t fcw_in) {
	const bool cin = fcw_in & C;
	Sum s{};
	switch (c.op) {
	case Op::Add: s = ripple(a, b, false, c.bits); break;
	case Op::Adc: s = ripple(a, b, cin, c.bits); break;
	case Op::Sub:
	case Op::Cp: s = ripple_sub(a, b, false, c.bits); break;
	case Op::Sbc: s = ripple_sub(a, b, cin, c.bits); break;
	default: break;
	}
	unsigned f = (s.carry ? C : 0) | (s.r == 0 ? Zf : 0) | ((s.r >> (c.bits - 1)) & 1 ? S : 0) | (s.overflow ? V : 0);
	uint16_t changed = C | Zf | S | V;
	if (c.bits == 8 && c.op != Op::Cp) {
		// byte add and subtract report the half carry and the direction
		changed |= H | DA;
		if (s.half) f |= H;
		if (c.op == Op::Sub || c.op == Op::Sbc) f |= DA;
	}
	const uint64_t result = c.op == Op::Cp ? a : s.r;
	return {result, static_cast<uint16_t>((fcw_in & ~changed) | f)};
}

void check(const Case &c, uint64_t a, uint64_t b, uint16_t fcw_in, int &bad) {
	const uint64_t r = execute_case(c, a, b, fcw_in);
	const auto [want_r, want_f] = reference(c, a, b, fcw_in);
	if ((r != want_r || fcw() != want_f) && ++bad <= 10)
		ADD_FAILURE() << c.name << std::hex << " " << a << ", " << b << " fcw in " << fcw_in << ": got " << r << " fcw "
		              << fcw() << ", want " << want_r << " fcw " << want_f;
}

// Flags on entry: every combination of C with the others set or clear, so
// kept flags are seen to stay either way.
const uint16_t kEntryFlags[] = {SYS, SYS | C, SYS | Zf | S | V | DA | H, SYS | 0xFC};

TEST_F(Z8000Test, byte_arithmetic_matches_the_reference_for_every_pair) {
	for (const Case &c : kCases) {
		if (c.bits != 8) continue;
		put_words(kStart, {c.opcode});
		int bad = 0;
		for (uint16_t f : {kEntryFlags[0], kEntryFlags[1]})
			for (unsigned a = 0; a < 256; ++a)
				for (unsigned b = 0; b < 256; ++b) check(c, a, b, f, bad);
		// the kept flags with both values, on a sample
		for (uint16_t f : {kEntryFlags[2], kEntryFlags[3]})
			for (unsigned a = 0; a < 256; a += 7)
				for (unsigned b = 0; b < 256; b += 5) check(c, a, b, f, bad);
		EXPECT_EQ(bad, 0) << c.name;
	}
}

std::vector<uint64_t> grid(unsigned bits, testutil::Rng &rng, int randoms) {
	const uint64_t mask = (1ull << bits) - 1, top = 1ull << (bits - 1);
	std::vector<uint64_t> v = {0, 1, 2, 0xF, 0x10, 0xFF, 0x100, top - 1, top, top + 1, mask - 1, mask, 0x5555 & mask, 0xAAAA & mask};
	for (int i = 0; i < randoms; ++i) v.push_back(rng.next() & mask);
	return v;
}

TEST_F(Z8000Test, word_and_long_arithmetic_matches_the_reference) {
	testutil::Rng rng(0x28002);
	for (const Case &c : kCases) {
		if (c.bits == 8) continue;
		put_words(kStart, {c.opcode});
		const std::vector<uint64_t> v = grid(c.bits, rng, 40);
		int bad = 0;
		for (uint16_t f : kEntryFlags)
			for (uint64_t a : v)
				for (uint64_t b : v) check(c, a, b, f, bad);
		EXPECT_EQ(bad, 0) << c.name;
	}
}

// INC and DEC by 1 to 16 and NEG: exhaustive bytes, words on the grid.
TEST_F(Z8000Test, increment_decrement_and_negate_match_the_reference) {
	testutil::Rng rng(0x16);
	int bad = 0;
	for (unsigned bits : {8u, 16u}) {
		std::vector<uint64_t> values;
		if (bits == 8)
			for (unsigned a = 0; a < 256; ++a) values.push_back(a);
		else
			values = grid(16, rng, 200);
		const uint64_t mask = (1ull << bits) - 1;
		for (uint16_t f : kEntryFlags) {
			for (uint64_t a : values) {
				auto load = [&] {
					set_reg(3, static_cast<unsigned>(bits == 8 ? a << 8 : a));
					z8000_set_reg(Z8000_R_FCW, f);
					z8000_set_pc(kStart);
				};
				auto result = [&] { return bits == 8 ? static_cast<uint64_t>(reg(3) >> 8) : static_cast<uint64_t>(reg(3)); };
				for (unsigned n = 1; n <= 16; ++n) {
					for (bool dec : {false, true}) {
						// INCB A8, INC A9, DECB AA, DEC AB; register RH3 / R3
						const uint16_t op = static_cast<uint16_t>((0xA8 + (bits == 16) + 2 * dec) << 8 | 0x30 | (n - 1));
						put_words(kStart, {op});
						load();
						z8000_execute(0);
						const Sum s = dec ? ripple_sub(a, n, false, bits) : ripple(a, n, false, bits);
						const uint16_t want = static_cast<uint16_t>((f & ~(Zf | S | V)) | (s.r == 0 ? Zf : 0) |
						                                            ((s.r >> (bits - 1)) & 1 ? S : 0) | (s.overflow ? V : 0));
						if ((result() != s.r || fcw() != want) && ++bad <= 10)
							ADD_FAILURE() << (dec ? "DEC" : "INC") << bits << std::hex << " " << a << " by " << n << ": " << result()
							              << " fcw " << fcw() << ", want " << s.r << " fcw " << want;
					}
				}
				// NEGB 8C32, NEG 8D32: 0 - a
				put_words(kStart, {static_cast<uint16_t>(bits == 8 ? 0x8C32 : 0x8D32)});
				load();
				z8000_execute(0);
				const Sum s = ripple_sub(0, a, false, bits);
				const uint16_t want = static_cast<uint16_t>((f & ~(C | Zf | S | V)) | (s.carry ? C : 0) | (s.r == 0 ? Zf : 0) |
				                                            ((s.r >> (bits - 1)) & 1 ? S : 0) | (s.overflow ? V : 0));
				if ((result() != (s.r & mask) || fcw() != want) && ++bad <= 10)
					ADD_FAILURE() << "NEG" << bits << std::hex << " " << a << ": " << result() << " fcw " << fcw() << ", want "
					              << s.r << " fcw " << want;
			}
		}
	}
	EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace z8ktest
