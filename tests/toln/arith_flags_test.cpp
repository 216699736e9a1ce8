// Results and flags of the add, subtract, compare and negate families
// against a reference written from the maker's definitions of each flag
// (bit formulas over the operands' and result's top bits), exhaustive for
// bytes and over grids and random values for words and longs.
#include <random>
#include <string>
#include <vector>

#include "toln_fixture.h"

namespace toln_test {
namespace {

enum Kind { Add, Addx, Sub, Subx, Cmp, Neg, Negx };

struct Result {
	uint32_t value;
	uint32_t ccr;  // X N Z V C
};

// The maker's definitions: Sm, Dm, Rm are the top bits of source,
// destination and result; Z for the extended forms is cleared by a non-zero
// result and otherwise unchanged.
Result reference(Kind k, unsigned bits, uint32_t d, uint32_t s, uint32_t ccr) {
	const uint64_t mask = (uint64_t{1} << bits) - 1;
	const uint32_t x = (ccr >> 4) & 1;
	if (k == Neg || k == Negx) {
		s = d;
		d = 0;
	}
	uint64_t r;
	const bool extended = k == Addx || k == Subx || k == Negx;
	const bool adding = k == Add || k == Addx;
	if (adding)
		r = (d + uint64_t{s} + (extended ? x : 0)) & mask;
	else
		r = (d - uint64_t{s} - (extended ? x : 0)) & mask;
	const bool sm = (s >> (bits - 1)) & 1, dm = (d >> (bits - 1)) & 1, rm = (r >> (bits - 1)) & 1;
	bool c, v;
	if (adding) {
		c = (sm && dm) || (!rm && dm) || (sm && !rm);
		v = (sm && dm && !rm) || (!sm && !dm && rm);
	} else {
		c = (sm && !dm) || (rm && !dm) || (sm && rm);
		v = (!sm && dm && !rm) || (sm && !dm && rm);
	}
	const bool z = extended ? (r == 0 && (ccr & 4)) : r == 0;
	uint32_t out = (rm ? 8u : 0u) | (z ? 4u : 0u) | (v ? 2u : 0u) | (c ? 1u : 0u);
	out |= k == Cmp ? (ccr & 0x10) : (c ? 0x10u : 0u);
	return {static_cast<uint32_t>(r), out};
}

// D0 is the destination (or the operand of NEG and NEGX), D1 the source.
uint16_t opcode(Kind k, unsigned bits) {
	const uint16_t size = bits == 8 ? 0x00 : bits == 16 ? 0x40 : 0x80;
	switch (k) {
	case Add: return 0xD001 | size;
	case Addx: return 0xD101 | size;
	case Sub: return 0x9001 | size;
	case Subx: return 0x9101 | size;
	case Cmp: return 0xB001 | size;
	case Neg: return 0x4400 | size;
	default: return 0x4000 | size;
	}
}

class ArithFlags : public Toln {
protected:
	void SetUp() override {
		Toln::SetUp();
		map_all();
		boot();
	}
	// Runs the instruction; returns D0's low bits and X N Z V C.
	static Result run_case(uint16_t op, unsigned bits, uint32_t d, uint32_t s, uint32_t ccr) {
		const uint32_t high = 0xA5A5A5A5u;
		const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
		core().dreg[0] = (high & ~mask) | d;
		core().dreg[1] = (high & ~mask) | s;
		core().sr = static_cast<uint16_t>(0x2700 | ccr);
		core().pc = 0x1000;
		put16(0x1000, op);
		toln68k_emulate(1);
		EXPECT_EQ(core().dreg[0] & ~mask, high & ~mask) << "bits above the size";
		return {core().dreg[0] & mask, core().sr & 0x1Fu};
	}
	void check(Kind k, unsigned bits, uint32_t d, uint32_t s, uint32_t ccr, int &wrong) {
		const Result want = reference(k, bits, d, s, ccr);
		const Result got = run_case(opcode(k, bits), bits, d, s, ccr);
		const uint32_t want_value = k == Cmp ? d : want.value;
		if ((got.value != want_value || got.ccr != want.ccr) && ++wrong <= 10)
			ADD_FAILURE() << "kind " << k << " bits " << bits << std::hex << " d " << d << " s " << s << " ccr " << ccr
			              << ": got " << got.value << "/" << got.ccr << ", want " << want_value << "/" << want.ccr;
	}
};

TEST_F(ArithFlags, BytesExhaustivelyOverXAndZ) {
	int wrong = 0;
	for (Kind k : {Add, Addx, Sub, Subx, Cmp})
		for (uint32_t ccr : {0x00u, 0x14u})  // X and Z both clear, both set
			for (uint32_t d = 0; d < 256; ++d)
				for (uint32_t s = 0; s < 256; ++s) check(k, 8, d, s, ccr, wrong);
	for (Kind k : {Neg, Negx})
		for (uint32_t ccr : {0x00u, 0x04u, 0x10u, 0x14u})
			for (uint32_t d = 0; d < 256; ++d) check(k, 8, d, 0, ccr, wrong);
	EXPECT_EQ(wrong, 0);
}

TEST_F(ArithFlags, WordsAndLongsOverGridsAndRandomValues) {
	std::vector<uint32_t> grid16, grid32;
	for (uint32_t v : {0x0u, 0x1u, 0x2u, 0x7Fu, 0x80u, 0xFFu, 0x100u, 0x7FFEu, 0x7FFFu, 0x8000u, 0x8001u, 0xFFFEu, 0xFFFFu})
		grid16.push_back(v);
	for (uint32_t v : {0x0u, 0x1u, 0x7FFFu, 0x8000u, 0xFFFFu, 0x10000u, 0x7FFFFFFEu, 0x7FFFFFFFu, 0x80000000u,
	                   0x80000001u, 0xFFFEFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu})
		grid32.push_back(v);
	std::mt19937 rng(1234);
	int wrong = 0;
	for (unsigned bits : {16u, 32u}) {
		const std::vector<uint32_t> &grid = bits == 16 ? grid16 : grid32;
		const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : 0xFFFFu;
		for (Kind k : {Add, Addx, Sub, Subx, Cmp, Neg, Negx})
			for (uint32_t ccr : {0x00u, 0x14u, 0x10u, 0x04u}) {
				for (uint32_t d : grid)
					for (uint32_t s : grid) check(k, bits, d, s, ccr, wrong);
				for (int i = 0; i < 2000; ++i) check(k, bits, rng() & mask, rng() & mask, ccr, wrong);
			}
	}
	EXPECT_EQ(wrong, 0);
}

// The extended forms carry X into the long carry, so an all-ones operand
// with X set carries out (and borrows) instead of wrapping silently.
TEST_F(ArithFlags, ExtendedLongsCarryTheExtendBit) {
	struct Row {
		uint16_t op;
		uint32_t d, s, ccr;
		uint32_t result, ccr_after;
	};
	const Row rows[] = {
		{0xD380, 0x00000000, 0xFFFFFFFF, 0x10, 0x00000000, 0x11},  // ADDX.L D0,D1: 0 + FFFFFFFF + 1, Z stays clear
		{0xD380, 0x00000000, 0xFFFFFFFF, 0x14, 0x00000000, 0x15},  // and with Z set it stays set
		{0x9380, 0x00000000, 0x00000000, 0x10, 0xFFFFFFFF, 0x19},  // SUBX.L: 0 - 0 - 1
		{0x4080, 0xFFFFFFFF, 0x00000000, 0x14, 0x00000000, 0x15},  // NEGX.L of FFFFFFFF with X
	};
	for (const Row &r : rows) {
		// D1 holds the destination of ADDX/SUBX here; NEGX works on D0.
		const bool negx = r.op == 0x4080;
		core().dreg[0] = negx ? r.d : r.s;
		core().dreg[1] = r.d;
		core().sr = static_cast<uint16_t>(0x2700 | r.ccr);
		core().pc = 0x1000;
		put16(0x1000, r.op);
		toln68k_emulate(1);
		EXPECT_EQ(negx ? core().dreg[0] : core().dreg[1], r.result) << std::hex << r.op;
		EXPECT_EQ(core().sr & 0x1Fu, r.ccr_after) << std::hex << r.op;
	}
}

// ADDA, SUBA and CMPA with the destination register stepped by their own
// source: the source's step comes first, then the register is read.
TEST_F(ArithFlags, AddressArithmeticSeesTheSteppedRegister) {
	struct Row {
		uint16_t op;
		uint32_t a0_after;
		uint32_t ccr_after;
	};
	put32(0x2000, 0x00000010);
	put32(0x1FFC, 0x00000020);
	const Row rows[] = {
		{0xD1D8, 0x2004 + 0x10, 0x00},  // ADDA.L (A0)+,A0
		{0x91E0, 0x1FFC - 0x20, 0x00},  // SUBA.L -(A0),A0
		{0xD0D8, 0x2002 + 0x0000, 0x00},  // ADDA.W (A0)+,A0: the high word 0x0000
		{0xB1D8, 0x2004, 0x00},  // CMPA.L (A0)+,A0: 0x2004 - 0x10, no flag set
	};
	for (const Row &r : rows) {
		core().areg[0] = r.op == 0x91E0 ? 0x2000 : 0x2000;
		core().sr = 0x2700;
		core().pc = 0x1000;
		put16(0x1000, r.op);
		toln68k_emulate(1);
		EXPECT_EQ(core().areg[0], r.a0_after) << std::hex << r.op;
		EXPECT_EQ(core().sr & 0x1Fu, r.ccr_after) << std::hex << r.op;
	}
}

}  // namespace
}  // namespace toln_test
