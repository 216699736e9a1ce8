// Results and condition codes of ADD, ADDX, SUB, SUBX, CMP, NEG and NEGX
// against the reference model: every byte pair with both X values, and for
// words and longs a grid of boundary values plus random pairs.
#include <random>

#include "isa_fixture.h"
#include "reference_models.h"

namespace {

using m68kref::Flags;
using m68kref::Op;

struct OpCase {
	const char *name;
	Op op;
	uint16_t opcode_b, opcode_w, opcode_l;  // Dy = D1 source, Dx = D0 destination
	bool unary;
};

// Register forms: ADD.x D1,D0 / ADDX.x D1,D0 / SUB / SUBX / CMP.x D1,D0, NEG.x D0, NEGX.x D0.
const OpCase kOps[] = {
	{"add", Op::Add, 0xD001, 0xD041, 0xD081, false},
	{"addx", Op::Addx, 0xD101, 0xD141, 0xD181, false},
	{"sub", Op::Sub, 0x9001, 0x9041, 0x9081, false},
	{"subx", Op::Subx, 0x9101, 0x9141, 0x9181, false},
	{"cmp", Op::Cmp, 0xB001, 0xB041, 0xB081, false},
	{"neg", Op::Neg, 0x4400, 0x4440, 0x4480, true},
	{"negx", Op::Negx, 0x4000, 0x4040, 0x4080, true},
};

class ArithFlags : public isa::Cpu {
protected:
	struct Checker {
		int failures = 0;
		std::string first;
		void fail(const std::string &what) {
			if (failures++ == 0) first = what;
		}
	};

	// One instruction; the upper bits of D0 beyond the size must survive
	// (and CMP must leave D0 alone altogether).
	void check(const OpCase &oc, int bits, uint32_t dv, uint32_t sv, uint32_t ccr_before, Checker &out) {
		const uint16_t opcode = bits == 8 ? oc.opcode_b : bits == 16 ? oc.opcode_w : oc.opcode_l;
		const uint32_t mask = m68kref::mask_of(bits);
		const uint32_t d0 = (0xA5C3E10Fu & ~mask) | (dv & mask);
		code({opcode});
		d(0) = d0;
		d(1) = (0x5A3C1EF0u & ~mask) | (sv & mask);
		set_ccr(ccr_before);
		const int cycles = step();
		const m68kref::Result want = m68kref::arith(oc.op, bits, dv, oc.unary ? 0 : sv, m68kref::flags_of(ccr_before));
		const uint32_t want_d0 = oc.op == Op::Cmp ? d0 : (d0 & ~mask) | want.value;
		const uint32_t want_ccr = m68kref::ccr_of(want.flags);
		const int want_cycles = oc.unary ? (bits == 32 ? 6 : 4) : (bits == 32 ? (oc.op == Op::Add || oc.op == Op::Sub || oc.op == Op::Cmp ? 6 : 8) : 4);
		if (d(0) != want_d0 || ccr() != want_ccr || cycles != want_cycles)
			out.fail(std::string(oc.name) + "." + std::to_string(bits) + " d=" + isa::hex(dv) + " s=" + isa::hex(sv) +
				 " ccr=" + isa::hex(ccr_before) + ": got D0 " + isa::hex(d(0)) + " ccr " + isa::hex(ccr()) +
				 " cycles " + std::to_string(cycles) + ", want " + isa::hex(want_d0) + " ccr " +
				 isa::hex(want_ccr) + " cycles " + std::to_string(want_cycles));
	}
};

// Every byte pair, both X values; Z before alternates so the extended Z
// rule meets both states; N V C before are the complement of what a naive
// "unchanged" bug would keep.
TEST_F(ArithFlags, EveryBytePairAndBothXValues) {
	for (const OpCase &oc : kOps) {
		Checker out;
		for (uint32_t x = 0; x < 2; x++)
			for (uint32_t dv = 0; dv < 256; dv++)
				for (uint32_t sv = 0; sv < (oc.unary ? 1u : 256u); sv++) {
					const uint32_t zbit = ((dv ^ sv) & 1) ? isa::kZ : 0;
					const uint32_t before = (x ? isa::kX : 0) | zbit | ((dv + sv) & 2 ? isa::kN | isa::kV | isa::kC : 0);
					check(oc, 8, dv, sv, before, out);
				}
		EXPECT_EQ(out.failures, 0) << out.first;
	}
}

std::vector<uint32_t> boundary_values(int bits) {
	const uint32_t m = m68kref::mask_of(bits), msb = 1u << (bits - 1);
	return {0, 1, 2, msb - 1, msb, msb + 1, m, m - 1, m >> 1, 0x5555u & m, 0xAAAAu & m, 0x12345678u & m, 0xFFFF00u & m};
}

TEST_F(ArithFlags, WordAndLongBoundaryGridAndRandomPairs) {
	std::mt19937 rng(68000);
	for (int bits : {16, 32}) {
		const std::vector<uint32_t> grid = boundary_values(bits);
		for (const OpCase &oc : kOps) {
			Checker out;
			for (uint32_t x = 0; x < 2; x++)
				for (uint32_t zb = 0; zb < 2; zb++) {
					const uint32_t before = (x ? isa::kX : 0) | (zb ? isa::kZ : 0);
					for (uint32_t dv : grid)
						for (uint32_t sv : grid)
							check(oc, bits, dv, sv, before, out);
					for (int i = 0; i < 2000; i++)
						check(oc, bits, rng(), rng(), before | (rng() & 0xB), out);
				}
			EXPECT_EQ(out.failures, 0) << out.first;
		}
	}
}

// Memory and immediate forms share the flag code with the register forms;
// these pin the operand routes and the stored size.
TEST_F(ArithFlags, MemoryImmediateAndQuickForms) {
	struct Case {
		const char *name;
		std::vector<uint16_t> words;
		uint32_t d0, mem;  // mem: the long at 0x2000, A0 points there
		uint32_t want_d0, want_mem, want_ccr;
		int cycles;
	};
	const Case cases[] = {
		{"add.b #0x88,d0", {0xD03C, 0xAB88}, 0xFFFFFF78, 0, 0xFFFFFF00, 0, isa::kX | isa::kZ | isa::kC, 10},
		{"add.w #1,d0", {0xD07C, 0x0001}, 0x00007FFF, 0, 0x00008000, 0, isa::kN | isa::kV, 10},
		{"sub.b #1,d0", {0x903C, 0x0001}, 0x80, 0, 0x7F, 0, isa::kV, 10},
		{"add.l d0,(a0)", {0xD190}, 1, 0xFFFFFFFF, 1, 0, isa::kX | isa::kZ | isa::kC, 20},
		{"addi.b #5,d0 (high byte ignored)", {0x0600, 0xAB05}, 0x10, 0, 0x15, 0, 0, 8},
		{"subq.l #8,d0 (field 0)", {0x5180}, 10, 0, 2, 0, 0, 8},
		{"addq.w #1,(a0)", {0x5250}, 0, 0xFFFF1234, 0, 0x00001234, isa::kX | isa::kZ | isa::kC, 12},
		{"neg.l (a0)", {0x4490}, 0, 1, 0, 0xFFFFFFFF, isa::kX | isa::kN | isa::kC, 20},
		{"cmpi.w #0x1234,(a0)", {0x0C50, 0x1234}, 0, 0x12345678, 0, 0x12345678, isa::kZ, 12},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		put_long(0x2000, c.mem);
		for (size_t i = 0; i < c.words.size(); i++)
			put_word(isa::kCode + 2 * static_cast<uint32_t>(i), c.words[i]);
		jump(isa::kCode);
		d(0) = c.d0;
		a(0) = 0x2000;
		set_ccr(0);
		EXPECT_EQ(step(), c.cycles);
		EXPECT_EQ(ccr(), c.want_ccr);
		EXPECT_EQ(d(0), c.want_d0);
		EXPECT_EQ(long_at(0x2000), c.want_mem);
		EXPECT_EQ(cpu().pc, isa::kCode + 2 * c.words.size());
	}
}

}  // namespace
