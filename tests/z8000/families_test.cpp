// Family tables: the register views, the addressing modes with their wrap
// rules, the sixteen conditions over every flag combination, multiply
// edges, and the shifts over the count values that matter in every size.
#include <gtest/gtest.h>

#include <vector>

#include "z8000_fixture.h"

namespace z8ktest {
namespace {

uint16_t value_of(unsigned n) { return static_cast<uint16_t>(0x1000 * n + 0x0100 * (15 - n) + 0x11 * n); }

void distinct_registers() {
	for (unsigned n = 0; n < 16; ++n) set_reg(n, value_of(n));
}

// Each view read through a store to memory, then written through a load.
TEST_F(Z8000Test, register_views) {
	for (unsigned b = 0; b < 16; ++b) {
		distinct_registers();
		run({static_cast<uint16_t>(0x6E00 | b), 0x0501});  // LDB 0501h,RBb
		const uint8_t want = static_cast<uint8_t>(b < 8 ? value_of(b) >> 8 : value_of(b - 8));
		EXPECT_EQ(mem().byte_at(0x0501), want) << "RB" << b;
		run({static_cast<uint16_t>(0xC000 | b << 8 | 0x5A)});  // LDB RBb,#5Ah
		for (unsigned n = 0; n < 16; ++n) {
			uint16_t v = value_of(n);
			if (n == (b & 7)) v = b < 8 ? static_cast<uint16_t>((v & 0x00FF) | 0x5A00) : static_cast<uint16_t>((v & 0xFF00) | 0x5A);
			EXPECT_EQ(reg(n), v) << "after LDB RB" << b << ", R" << n;
		}
	}
	for (unsigned n = 0; n < 16; ++n) {
		distinct_registers();
		run({static_cast<uint16_t>(0x6F00 | n), 0x0500});  // LD 0500h,Rn
		EXPECT_EQ(word_at(0x0500), value_of(n)) << "R" << n;
		run({static_cast<uint16_t>(0x5D00 | n), 0x0600});  // LDL 0600h,RRn: odd n names the pair below
		EXPECT_EQ(word_at(0x0600), value_of(n & 14)) << "RR" << n;
		EXPECT_EQ(word_at(0x0602), value_of((n & 14) + 1)) << "RR" << n;
		put_words(0x0700, {0xA1A2, 0xB1B2});
		run({static_cast<uint16_t>(0x5400 | n), 0x0700});  // LDL RRn,0700h
		EXPECT_EQ(reg(n & 14), 0xA1A2);
		EXPECT_EQ(reg((n & 14) + 1), 0xB1B2);
	}
	// the quad view: EXTSL RQn fills the high long from bit 31 of the low long
	for (unsigned n = 0; n < 16; ++n) {
		distinct_registers();
		run({static_cast<uint16_t>(0xB107 | n << 4)});
		const unsigned q = n & 12;
		const uint16_t fill = (value_of(q + 2) & 0x8000) ? 0xFFFF : 0;
		for (unsigned r = 0; r < 16; ++r) EXPECT_EQ(reg(r), r == q || r == q + 1 ? fill : value_of(r)) << "RQ" << n << " R" << r;
	}
}

struct ModeCase {
	const char *name;
	std::vector<uint16_t> code;
	uint16_t r2, r5;    // address and index registers
	uint32_t at;        // where the operand is
	unsigned size;      // 1, 2 or 4 bytes
	uint32_t want;      // value loaded into R1 / RL1 / RR0
};

// Loads of every mode into the register of nibble 3, operands placed at
// addresses that show the wrap and alignment rules.
TEST_F(Z8000Test, addressing_modes) {
	const ModeCase cases[] = {
		{"LD immediate", {0x2101, 0xBEEF}, 0, 0, 0, 2, 0xBEEF},
		{"LD indirect", {0x2121}, 0x0800, 0, 0x0800, 2, 0x1234},
		{"LD indirect, odd address uses its word", {0x2121}, 0x0801, 0, 0x0800, 2, 0x1234},
		{"LD direct", {0x6101, 0x0900}, 0, 0, 0x0900, 2, 0x1234},
		{"LD indexed wraps", {0x6121, 0xFFF0}, 0x0020, 0, 0x0010, 2, 0x1234},
		{"LD based", {0x3121, 0x0004}, 0x0A00, 0, 0x0A04, 2, 0x1234},
		{"LD based indexed", {0x7121, 0x0500}, 0x0B00, 0x0102, 0x0C02, 2, 0x1234},
		{"LD relative", {0x3101, 0x0100}, 0, 0, Z8000Test::kStart + 4 + 0x100, 2, 0x1234},
		{"LD relative backwards", {0x3101, 0xFFF0}, 0, 0, Z8000Test::kStart + 4 - 0x10, 2, 0x1234},
		{"LDB indirect, odd byte", {0x2029}, 0x0801, 0, 0x0801, 1, 0x34},
		{"LDB direct", {0x6009, 0x0901}, 0, 0, 0x0901, 1, 0x34},
		{"LDB based indexed", {0x7029, 0x0500}, 0x0B01, 0x0100, 0x0C01, 1, 0x34},
		{"LDB immediate low byte", {0xC9A5}, 0, 0, 0, 1, 0xA5},
		{"LDL direct at FFFEh wraps to 0", {0x5400, 0xFFFE}, 0, 0, 0xFFFE, 4, 0x12345678},
		{"LDL immediate", {0x1400, 0x1234, 0x5678}, 0, 0, 0, 4, 0x12345678},
		{"LDL based", {0x3520, 0x0010}, 0x0A00, 0, 0x0A10, 4, 0x12345678},
		{"LDA indexed: the address itself", {0x7621, 0xFFF0}, 0x0021, 0, 0, 2, 0x0011},
		{"LDAR", {0x3401, 0x0010}, 0, 0, 0, 2, Z8000Test::kStart + 4 + 0x10},
	};
	for (const ModeCase &c : cases) {
		SCOPED_TRACE(c.name);
		if (c.size == 4) {
			put_word(c.at, 0x1234);
			put_word((c.at + 2) & 0xFFFF, 0x5678);
		} else if (c.at) {
			put_word(c.at, 0x1234);
		}
		set_reg(0, 0);
		set_reg(1, 0);
		set_reg(2, c.r2);
		set_reg(5, c.r5);
		put_words(kStart, c.code);
		z8000_set_pc(kStart);
		EXPECT_EQ(step(), z8000_exec[c.code[0]].cycles);
		const uint32_t got = c.size == 4 ? static_cast<uint32_t>(reg(0)) << 16 | reg(1) : c.size == 2 ? reg(1) : reg(1) & 0xFF;
		EXPECT_EQ(got, c.want);
		EXPECT_EQ(z8000_get_pc(), kStart + 2 * c.code.size());
	}
	// stores: a long at FFFFh goes to FFFEh and 0000h
	set_reg(0, 0xAAAA);
	set_reg(1, 0xBBBB);
	run({0x5D00, 0xFFFF});
	EXPECT_EQ(word_at(0xFFFE), 0xAAAA);
	EXPECT_EQ(word_at(0x0000), 0xBBBB);
	put_word(0, 0);
}

// TCC against the conditions written out from their definitions, over
// every combination of C, Z, S and V.
TEST_F(Z8000Test, the_sixteen_conditions_over_every_flag_combination) {
	for (unsigned f = 0; f < 16; ++f) {
		const bool c = f & 8, z = f & 4, s = f & 2, v = f & 1;
		const bool holds[16] = {false, s != v, z || s != v, c || z, v, s, z, c,
		                        true, s == v, !z && s == v, !c && !z, !v, !s, !z, !c};
		for (unsigned cc = 0; cc < 16; ++cc) {
			set_reg(2, 0xFFFE);
			set_fcw(static_cast<uint16_t>(SYS | f << 4 | DA));
			run({static_cast<uint16_t>(0xAF20 | cc)});
			EXPECT_EQ(reg(2), holds[cc] ? 0xFFFF : 0xFFFE) << "cc " << cc << " flags " << f;
			EXPECT_EQ(fcw(), SYS | f << 4 | DA);
			// JR takes the same decision
			run({static_cast<uint16_t>(0xE002 | cc << 8)});
			EXPECT_EQ(z8000_get_pc(), holds[cc] ? kStart + 6 : kStart + 2) << "jr cc " << cc << " flags " << f;
		}
	}
}

TEST_F(Z8000Test, multiply_edges) {
	struct { int16_t a, b; uint16_t flags; int cycles; } words[] = {
		{-32768, 1, C | S, 70}, {32767, 1, C, 70}, {16384, 2, C, 70}, {-32767, 1, S, 70},
		{0, 5, Zf, 70},         {5, 0, Zf, 18},    {-3, 7, S, 70},    {-256, -256, C, 70},
	};
	for (const auto &m : words) {
		set_reg(2, 0xDEAD);
		set_reg(3, static_cast<uint16_t>(m.a));
		set_reg(4, static_cast<uint16_t>(m.b));
		set_fcw(SYS | V | DA | H);
		EXPECT_EQ(run({0x9942}), m.cycles) << m.a << " x " << m.b;  // MULT RR2,R4
		const int32_t p = m.a * m.b;
		EXPECT_EQ(static_cast<uint32_t>(reg(2)) << 16 | reg(3), static_cast<uint32_t>(p)) << m.a << " x " << m.b;
		EXPECT_EQ(fcw(), SYS | DA | H | m.flags) << m.a << " x " << m.b;
	}
	struct { int32_t a, b; uint16_t flags; int cycles; } longs[] = {
		{0x7FFFFFFF, 1, C, 282 + 7 * 31}, {-0x7FFFFFFF - 1, 1, C | S, 282 + 7 * 1}, {2, 3, 0, 282 + 7 * 1},
		{-2, 3, S, 282 + 7 * 31},          {123, 0, Zf, 30},                         {0, 9, Zf, 282},
		{0x7FFFFFFE, 1, 0, 282 + 7 * 30},
	};
	for (const auto &m : longs) {
		set_reg(4, 0x1111);
		set_reg(5, 0x2222);
		set_reg(6, static_cast<uint32_t>(m.a) >> 16);
		set_reg(7, static_cast<uint32_t>(m.a) & 0xFFFF);
		set_reg(2, static_cast<uint32_t>(m.b) >> 16);
		set_reg(3, static_cast<uint32_t>(m.b) & 0xFFFF);
		set_fcw(SYS | V | DA | H);
		EXPECT_EQ(run({0x9824}), m.cycles) << m.a << " x " << m.b;  // MULTL RQ4,RR2
		const int64_t p = static_cast<int64_t>(m.a) * m.b;
		uint64_t got = 0;
		for (unsigned i = 4; i < 8; ++i) got = got << 16 | reg(i);
		EXPECT_EQ(got, static_cast<uint64_t>(p)) << m.a << " x " << m.b;
		EXPECT_EQ(fcw(), SYS | DA | H | m.flags) << m.a << " x " << m.b;
	}
}

// A bit-serial model of the shifts by a constant: the operand widened to 32
// bits moves one place at a time, the count taken modulo 32; C is the bit
// at the operand's top (left) or bit 0 (right) one step before the end.
struct Shifted {
	uint32_t r;
	bool c;
};
Shifted serial_shift(uint32_t op, unsigned bits, bool left, bool arith, unsigned n) {
	const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
	uint32_t x = op & mask;
	if (arith && !left && (x >> (bits - 1) & 1)) x |= ~mask;
	auto one = [&](uint32_t v) { return left ? v << 1 : (arith ? (v >> 1) | (v & 0x80000000u) : v >> 1); };
	uint32_t before_last = x;
	for (unsigned i = 0; i < (n - 1) % 32 && n; ++i) before_last = one(before_last);
	bool c = n && (left ? (before_last >> (bits - 1) & 1) : (before_last & 1));
	uint32_t r = x;
	for (unsigned i = 0; i < n % 32; ++i) r = one(r);
	return {r & mask, c};
}

TEST_F(Z8000Test, shifts_by_a_constant_over_the_counts_that_matter) {
	const uint16_t counts[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 0x8000, 0xFFFF};
	const uint32_t operands[] = {0x80000001u, 0x7F00FF81u, 0x55AA55AAu};
	struct Size { unsigned bits; uint16_t logical, arith; } sizes[] = {
		{8, 0xB231, 0xB239}, {16, 0xB331, 0xB339}, {32, 0xB325, 0xB32D}};  // RH3 / R3 / RR2
	int bad = 0;
	for (const Size &z : sizes)
		for (bool arith : {false, true})
			for (uint32_t op : operands)
				for (uint16_t w : counts)
					for (bool negate : {false, true}) {
						// the count word as written: left n, or right n as its negation
						const uint16_t word = negate ? static_cast<uint16_t>(0 - w) : w;
						const bool right = z.bits == 8 ? (word & 0x80) : (word & 0x8000);
						const unsigned n = (right ? 0u - word : word) & 0xFF;
						set_reg(2, op >> 16);
						set_reg(3, op & 0xFFFF);
						if (z.bits == 8) set_reg(3, (op & 0xFF) << 8);
						const uint16_t flags_in = SYS | V | DA | H;
						set_fcw(flags_in);
						run({arith ? z.arith : z.logical, word});
						const uint32_t in = z.bits == 8 ? op & 0xFF : z.bits == 16 ? op & 0xFFFF : op;
						const Shifted m = serial_shift(in, z.bits, !right, arith, n);
						const uint32_t got = z.bits == 8 ? reg(3) >> 8 : z.bits == 16 ? reg(3) : static_cast<uint32_t>(reg(2)) << 16 | reg(3);
						uint16_t want = static_cast<uint16_t>(flags_in & ~(C | Zf | S));
						if (m.c) want |= C;
						if (m.r == 0) want |= Zf;
						if (m.r >> (z.bits - 1) & 1) want |= S;
						if (arith) {
							want = static_cast<uint16_t>(want & ~V);
							if (!right && ((m.r ^ in) >> (z.bits - 1) & 1)) want |= V;
						}
						if ((got != m.r || fcw() != want) && ++bad < 15)
							ADD_FAILURE() << z.bits << (arith ? " arith " : " logical ") << std::hex << in << " count word " << word
							              << ": " << got << " fcw " << fcw() << ", want " << m.r << " fcw " << want;
					}
	EXPECT_EQ(bad, 0);
}

// Shifts by a register: the low byte of R5 as a signed count.
TEST_F(Z8000Test, shifts_by_a_register) {
	struct Case { uint16_t op; uint16_t in; uint8_t count; uint16_t out; uint16_t flags; } cases[] = {
		{0xB333, 0x8001, 1, 0x0002, C | V},            // SDL R3 by 1
		{0xB333, 0x8001, 0xFF, 0x4000, C | V},         // SDL R3 by -1
		{0xB33B, 0x8001, 0xFF, 0xC000, C | S},         // SDA R3 by -1
		{0xB33B, 0x8000, 0x80, 0xFFFF, C | S},         // SDA by -128: the sign fills it
		{0xB33B, 0x4000, 0x80, 0x0000, Zf},            // positive: 0, C clear
		{0xB333, 0x1234, 0, 0x1234, 0},                // by 0: C clear
		{0xB333, 0x0001, 16, 0x0000, C | Zf},          // the last bit out is bit 0
		{0xB333, 0x0001, 17, 0x0000, Zf},
		{0xB233, 0x8012, 0xF8, 0x0012, C | Zf | V},    // SDLB RH3 by -8: 80h -> 0, C was bit 7
	};
	for (const Case &c : cases) {
		set_reg(3, c.in);
		set_reg(5, 0x1200 | c.count);
		set_fcw(SYS | DA | H);
		run({c.op, 0x0500});
		EXPECT_EQ(reg(3), c.out) << std::hex << c.op << " " << c.in << " by " << int(c.count);
		EXPECT_EQ(fcw(), SYS | DA | H | c.flags) << std::hex << c.op << " " << c.in << " by " << int(c.count);
	}
}

}  // namespace
}  // namespace z8ktest
