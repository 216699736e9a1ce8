// MULU, MULS, DIVU, DIVS, CHK and TST: products and quotients, the flags
// this core fixes where the maker leaves them undefined, the traps with
// their frames and charges, and the fixed times.
#include <random>

#include "isa_fixture.h"

namespace {

class MulDiv : public isa::Cpu {
protected:
	// Runs <opcode> D1,D0 (or with the given extension words).
	void run(std::vector<uint16_t> words, uint32_t d0, uint32_t d1, uint32_t ccr_before) {
		for (size_t i = 0; i < words.size(); i++)
			put_word(isa::kCode + 2 * static_cast<uint32_t>(i), words[i]);
		jump(isa::kCode);
		d(0) = d0;
		d(1) = d1;
		set_ccr(ccr_before);
		cycles = step();
	}
	int cycles = 0;
};

constexpr uint16_t kMuluD1D0 = 0xC0C1, kMulsD1D0 = 0xC1C1, kDivuD1D0 = 0x80C1, kDivsD1D0 = 0x81C1, kChkD1D0 = 0x4181;

TEST_F(MulDiv, ProductsQuotientsAndFlags) {
	struct Case {
		const char *name;
		uint16_t opcode;
		uint32_t d0, d1, ccr_in;
		uint32_t want_d0, want_ccr;
		int cycles;
	};
	const Case cases[] = {
		{"mulu ffff*ffff", kMuluD1D0, 0xFFFF, 0xFFFF, isa::kX | isa::kV | isa::kC, 0xFFFE0001, isa::kX | isa::kN, 54},
		{"mulu uses low words", kMuluD1D0, 0x12340003, 0xABCD0004, 0, 12, 0, 54},
		{"mulu zero", kMuluD1D0, 0x5, 0, 0, 0, isa::kZ, 54},
		{"muls -1*1", kMulsD1D0, 0xFFFF, 1, 0, 0xFFFFFFFF, isa::kN, 54},
		{"muls -32768*-32768", kMulsD1D0, 0x8000, 0x8000, 0, 0x40000000, 0, 54},
		{"divu 100/7", kDivuD1D0, 100, 7, isa::kX | isa::kC, 2u << 16 | 14, isa::kX, 140},
		{"divu quotient bit 15 sets N", kDivuD1D0, 0x8000, 1, 0, 0x8000, isa::kN, 140},
		{"divu overflow keeps D0, N, Z, C", kDivuD1D0, 0x00020000, 1, isa::kC | isa::kZ, 0x00020000, isa::kC | isa::kZ | isa::kV, 140},
		{"divs -7/2", kDivsD1D0, static_cast<uint32_t>(-7), 2, 0, 0xFFFFFFFD, isa::kN, 158},
		{"divs 80000000/-1 is 0", kDivsD1D0, 0x80000000, 0xFFFF, isa::kN | isa::kV | isa::kC, 0, isa::kZ, 158},
		{"divs overflow", kDivsD1D0, 0x00100000, 2, 0, 0x00100000, isa::kV, 158},
		{"divs 7/-2", kDivsD1D0, 7, 0xFFFE, 0, 0x0001FFFD, isa::kN, 158},
		{"chk in range changes nothing", kChkD1D0, 4, 4, isa::kN | isa::kZ | isa::kV | isa::kC, 4, isa::kN | isa::kZ | isa::kV | isa::kC, 10},
		{"tst.b d0 negative", 0x4A00, 0x80, 0, isa::kX | isa::kV | isa::kC, 0x80, isa::kX | isa::kN, 4},
		{"tst.l d0 zero", 0x4A80, 0, 0, isa::kN, 0, isa::kZ, 4},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		run({c.opcode}, c.d0, c.d1, c.ccr_in);
		EXPECT_EQ(d(0), c.want_d0);
		EXPECT_EQ(ccr(), c.want_ccr);
		EXPECT_EQ(cycles, c.cycles);
	}
}

// Zero divide and CHK: the two-item frame with the address after the
// instruction, Dn and the other flags unchanged, the trap's cycles on top
// of the table value.
TEST_F(MulDiv, TrapsStackTheNextAddressAndChargeOnTop) {
	struct Case {
		const char *name;
		std::vector<uint16_t> words;
		uint32_t d0, d1, vector;
		uint32_t want_ccr;
		int cycles;
	};
	const Case cases[] = {
		{"divu.w #0,d0", {0x80FC, 0x0000}, 0x1234, 0, 5, isa::kX | isa::kZ, 144 + 38},
		{"divs.w d1,d0 by 0", {kDivsD1D0}, 0x1234, 0xFFFF0000, 5, isa::kX | isa::kZ, 158 + 38},
		{"chk negative sets N", {kChkD1D0}, 0x8000, 100, 6, isa::kX | isa::kN | isa::kZ, 10 + 40},
		{"chk above bound clears N", {kChkD1D0}, 5, 4, 6, isa::kX | isa::kZ, 10 + 40},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		put_long(c.vector * 4, 0x4000);
		a(7) = isa::kStack;
		run(c.words, c.d0, c.d1, isa::kX | isa::kZ | (c.vector == 6 && c.d0 == 5 ? isa::kN : 0));
		EXPECT_EQ(cycles, c.cycles);
		EXPECT_EQ(d(0), c.d0);
		EXPECT_EQ(ccr(), c.want_ccr);
		EXPECT_EQ(cpu().pc, 0x4000u);
		EXPECT_EQ(a(7), isa::kStack - 6);
		EXPECT_EQ(long_at(isa::kStack - 4), isa::kCode + 2 * c.words.size());
		EXPECT_EQ(word_at(isa::kStack - 6), 0x2700 | c.want_ccr);
	}
}

TEST_F(MulDiv, MemorySourcesAndTestOfPostIncrementOnA7) {
	put_word(0x2000, 3);
	a(0) = 0x2000;
	run({0xC0D0}, 7, 0, 0);  // MULU.W (A0),D0
	EXPECT_EQ(d(0), 21u);
	EXPECT_EQ(cycles, 58);

	a(7) = 0x3000;
	put_byte(0x3000, 0);
	run({0x4A1F}, 0, 0, 0);  // TST.B (A7)+
	EXPECT_EQ(a(7), 0x3002u);
	EXPECT_EQ(ccr(), isa::kZ);
	EXPECT_EQ(cycles, 8);
}

// Every register form over a grid of boundary values and random pairs,
// against the maker's definitions in 64-bit arithmetic; the points where
// this core fixes what the maker leaves open are patched on top: an
// overflowing division keeps Dn, N, Z and C, and 0x80000000 / -1 gives 0
// with Z set instead of overflowing.  The charge never depends on the data.
TEST_F(MulDiv, ProductsAndQuotientsAgainstTheDefinitions) {
	enum Kind { Mulu, Muls, Divu, Divs };
	struct Op {
		const char *name;
		Kind kind;
		uint16_t opcode;
		int cycles;
	};
	const Op ops[] = {{"mulu", Mulu, kMuluD1D0, 54}, {"muls", Muls, kMulsD1D0, 54},
			  {"divu", Divu, kDivuD1D0, 140}, {"divs", Divs, kDivsD1D0, 158}};
	const uint32_t dividends[] = {0, 1, 2, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0x80000001,
				      0xFFFFFFFF, 0xFFFF8000, 0xFFFF7FFF, 0x00007FFF, 0x0000FFFE, 0x12345678, 0xFFFE0001};
	const uint32_t divisors[] = {1, 2, 3, 7, 0x7FFF, 0x8000, 0x8001, 0xFFFF, 0xFFFE, 0x1234};
	std::mt19937 rng(0xD1F);
	std::vector<std::pair<uint32_t, uint32_t>> pairs;
	for (uint32_t dv : dividends)
		for (uint32_t sv : divisors)
			pairs.push_back({dv, sv});
	for (int i = 0; i < 3000; i++) {
		const uint32_t dv = rng(), sv = rng() & 0xFFFF;
		// Short dividends too, so division also succeeds on random data.
		pairs.push_back({i & 1 ? dv : dv >> (rng() % 24), sv ? sv : 1});
	}
	for (const Op &op : ops) {
		int failures = 0;
		std::string first;
		for (const auto &[dv, sv] : pairs) {
			const uint32_t before = (rng() & 0x1F);
			uint32_t want = dv, want_ccr = before & isa::kX;
			const int64_t sdv = static_cast<int32_t>(dv), ssv = static_cast<int16_t>(sv);
			auto nz = [&want_ccr](bool negative, bool zero) { want_ccr |= (negative ? isa::kN : 0) | (zero ? isa::kZ : 0); };
			if (op.kind == Mulu || op.kind == Muls) {
				const int64_t p = op.kind == Mulu ? static_cast<int64_t>(dv & 0xFFFF) * static_cast<int64_t>(sv)
								  : static_cast<int16_t>(dv) * ssv;
				want = static_cast<uint32_t>(p);
				nz(want >> 31, want == 0);
			} else {
				const int64_t q = op.kind == Divu ? static_cast<int64_t>(dv / sv) : sdv / ssv;
				const int64_t r = op.kind == Divu ? static_cast<int64_t>(dv % sv) : sdv - q * ssv;
				const bool fits = op.kind == Divu ? q <= 0xFFFF : (q >= -0x8000 && q <= 0x7FFF);
				if (op.kind == Divs && dv == 0x80000000u && ssv == -1) {
					want = 0;  // patch: not an overflow
					nz(false, true);
				} else if (!fits) {
					want_ccr = (before & (isa::kX | isa::kN | isa::kZ | isa::kC)) | isa::kV;  // patch: all kept
				} else {
					want = (static_cast<uint32_t>(r) & 0xFFFF) << 16 | (static_cast<uint32_t>(q) & 0xFFFF);
					nz(q & 0x8000, (q & 0xFFFF) == 0);
				}
			}
			run({op.opcode}, dv, sv | 0xABCD0000u, before);
			if ((d(0) != want || ccr() != want_ccr || cycles != op.cycles) && failures++ == 0)
				first = std::string(op.name) + " " + isa::hex(dv) + " by " + isa::hex(sv) + " ccr " + isa::hex(before) +
					": got " + isa::hex(d(0)) + " ccr " + isa::hex(ccr()) + " cycles " + std::to_string(cycles) +
					", want " + isa::hex(want) + " ccr " + isa::hex(want_ccr);
		}
		EXPECT_EQ(failures, 0) << first;
	}
}

}  // namespace
