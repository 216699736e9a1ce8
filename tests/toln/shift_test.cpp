// Shifts and rotates of every kind, size and register count 0 to 63
// against a model that moves one place at a time, with flags and cycles.
#include <random>
#include <vector>

#include "toln_fixture.h"

namespace toln_test {
namespace {

// tt field, direction bit.
enum Kind { Asr, Asl, Lsr, Lsl, Roxr, Roxl, Ror, Rol };

// The operand after the last step, cut to the operation size, and the flags X N Z V C in bits 4 to
// 0 as SR holds them.
struct Outcome {
	uint32_t value;
	uint32_t ccr;
};

Outcome one_place_at_a_time(Kind k, unsigned bits, uint32_t v, unsigned n, uint32_t ccr) {
	const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1, msb = 1u << (bits - 1);
	v &= mask;
	uint32_t x = (ccr >> 4) & 1, c = 0;
	bool overflow = false;
	for (unsigned i = 0; i < n; ++i) {
		uint32_t out;
		switch (k) {
		case Asl:
		case Lsl:
			out = (v & msb) ? 1 : 0;
			v = (v << 1) & mask;
			// V stays set once a step changes the sign: the byte 0x40 shifted left twice goes to
			// 0x80 and then 0x00, which sets V although the sign ends as it began.
			if (k == Asl && ((v & msb) ? 1u : 0u) != out) overflow = true;
			x = c = out;
			break;
		case Asr:
			out = v & 1;
			v = (v >> 1) | (v & msb);
			x = c = out;
			break;
		case Lsr:
			out = v & 1;
			v >>= 1;
			x = c = out;
			break;
		case Rol:
			out = (v & msb) ? 1 : 0;
			v = ((v << 1) & mask) | out;
			// The plain rotates leave X as it was; C alone takes the bit that went round.
			c = out;
			break;
		case Ror:
			out = v & 1;
			v = (v >> 1) | (out ? msb : 0);
			c = out;
			break;
		case Roxl:
			out = (v & msb) ? 1 : 0;
			// The old X enters at the bottom before the bit moved out replaces it, so these two
			// lines cannot change places.
			v = ((v << 1) & mask) | x;
			x = c = out;
			break;
		case Roxr:
			out = v & 1;
			v = (v >> 1) | (x ? msb : 0);
			x = c = out;
			break;
		}
	}
	// With a count of 0 the loop never runs: C then copies X for the rotates through X and is
	// clear for the other kinds.
	if (n == 0) c = (k == Roxl || k == Roxr) ? x : 0;
	const uint32_t result = (x << 4) | ((v & msb) ? 8u : 0u) | (v == 0 ? 4u : 0u) | (overflow ? 2u : 0u) | c;
	return {v, result};
}

class Shifts : public Toln {
protected:
	void SetUp() override {
		Toln::SetUp();
		map_all();
		boot();
	}
};

TEST_F(Shifts, EveryKindSizeAndCountAgainstTheModel) {
	std::mt19937 rng(68);
	std::vector<uint32_t> values = {0, 1, 0x80, 0x81, 0x7F, 0xFF, 0x8000, 0xFFFF, 0x7FFF, 0x80000000, 0xFFFFFFFF,
	                                0x7FFFFFFF, 0x40000001, 0xC0000000};
	for (int i = 0; i < 6; ++i) values.push_back(rng());
	int wrong = 0;
	for (int k = Asr; k <= Rol; ++k)
		for (unsigned size = 0; size < 3; ++size) {
			const unsigned bits = 8u << size;
			// The lowest bit of Kind is the direction and the rest is tt. Roxl is 5, so direction
			// 1 and tt 2, which at byte size gives 0xE330.
			const uint16_t op = static_cast<uint16_t>(0xE220 | (k & 1) << 8 | size << 6 | (k >> 1) << 3);  // D1,D0
			for (unsigned n = 0; n < 64; ++n)
				for (uint32_t v : values)
					for (uint32_t x : {0u, 0x10u}) {
						const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
						core().dreg[0] = v;
						core().dreg[1] = 0xABCD0000u | (n + 64 * (rng() % 4));  // only the low 6 bits count
						// N, Z, V and C start set, so a flag that the instruction fails to clear
						// shows up.
						core().sr = static_cast<uint16_t>(0x2700 | x | 0x0F);
						core().pc = 0x1000;
						put16(0x1000, op);
						const int cycles = run(1);
						const Outcome want = one_place_at_a_time(static_cast<Kind>(k), bits, v, n, x | 0x0F);
						// The bits of D0 above the operand size must survive. A count of 3 costs 6
						// + 6 = 12 cycles for a word and 14 for a long.
						const bool ok = (core().dreg[0] & mask) == want.value && (core().dreg[0] & ~mask) == (v & ~mask) &&
						                (core().sr & 0x1Fu) == want.ccr &&
						                cycles == static_cast<int>((bits == 32 ? 8 : 6) + 2 * n);
						if (!ok && ++wrong <= 10)
							ADD_FAILURE() << "kind " << k << " bits " << bits << " count " << n << std::hex << " value " << v
							              << " x " << x << ": got " << core().dreg[0] << "/" << (core().sr & 0x1F)
							              << " in " << std::dec << cycles << ", want " << std::hex << want.value << "/"
							              << want.ccr;
					}
		}
	EXPECT_EQ(wrong, 0);
}

TEST_F(Shifts, ImmediateCountsAndTheMemoryForm) {
	// ASL.B #8,D0 on 0x01 (count field 0 means 8): 0 with C = X = V = Z = 1.
	core().dreg[0] = 0x01;
	core().pc = 0x1000;
	put16(0x1000, 0xE100);
	// The seventh step reaches 0x80 and sets V; the eighth moves that bit out into C and X and
	// leaves 0.
	EXPECT_EQ(run(1), 6 + 16);
	EXPECT_EQ(core().dreg[0], 0u);
	EXPECT_EQ(core().sr & 0x1F, 0x17);
	// ASL.W (A0) on 0xC001 writes 0x8002 with C = X = N = 1, V = 0.
	core().areg[0] = 0x2000;
	put16(0x2000, 0xC001);
	core().pc = 0x1000;
	core().sr = 0x2700;
	put16(0x1000, 0xE1D0);
	EXPECT_EQ(run(1), 12);
	EXPECT_EQ(get16(0x2000), 0x8002u);
	EXPECT_EQ(core().sr & 0x1F, 0x19);
}

}  // namespace
}  // namespace toln_test
