// Every shift and rotate, size and register count 0-63 against the bit-by-
// bit model, with flags and cycles; the immediate counts 1-8; the memory
// forms by one place.
#include <random>

#include "isa_fixture.h"
#include "reference_models.h"

namespace {

using m68kref::Shift;

const Shift kShifts[] = {Shift::Asl, Shift::Asr, Shift::Lsl, Shift::Lsr, Shift::Rol, Shift::Ror, Shift::Roxl, Shift::Roxr};

const uint32_t kValues[] = {0x00000000, 0xFFFFFFFF, 0x00000001, 0x80000000, 0x40000000, 0xC0000000,
			    0x7FFFFFFF, 0x000000FF, 0x00000080, 0x0000FF00, 0x00008000, 0x00004000,
			    0xA5A5A5A5, 0x5A5A5A5A, 0x12345678, 0xFEDCBA98, 0x0000C000, 0x000000C0};

class Shifts : public isa::Cpu {
protected:
	struct Failures {
		int count = 0;
		std::string first;
	};

	void check(Shift op, int bits, bool register_count, unsigned count, uint32_t value, uint32_t ccr_before, Failures &f) {
		const uint32_t mask = m68kref::mask_of(bits);
		// D1 holds the count (with high bits that must not matter), D0 the
		// operand; immediate forms carry the count in the field (0 = 8).
		const uint16_t opcode = m68kref::shift_opcode(op, bits, register_count, register_count ? 1 : (count & 7), 0);
		code({opcode});
		d(1) = register_count ? (count | 0xFFFFFFC0u) : 0;
		const uint32_t d0 = (0x96C3A55Au & ~mask) | (value & mask);
		d(0) = d0;
		set_ccr(ccr_before);
		const int cycles = step();
		const m68kref::Result want = m68kref::shift(op, bits, value, count, m68kref::flags_of(ccr_before));
		const uint32_t want_d0 = (d0 & ~mask) | want.value;
		const uint32_t want_ccr = m68kref::ccr_of(want.flags);
		// The maker charges 2 per place for both count forms; this core
		// charges the places only for a register count.
		const int base = bits == 32 ? 8 : 6;
		const int want_cycles = base + (register_count ? 2 * static_cast<int>(count) : 0);
		if (d(0) != want_d0 || ccr() != want_ccr || cycles != want_cycles) {
			if (f.count++ == 0)
				f.first = std::string(m68kref::shift_name(op)) + "." + std::to_string(bits) + (register_count ? " by D1=" : " #") +
					  std::to_string(count) + " of " + isa::hex(value & mask) + " ccr " + isa::hex(ccr_before) +
					  ": got " + isa::hex(d(0) & mask) + " ccr " + isa::hex(ccr()) + " cycles " +
					  std::to_string(cycles) + ", want " + isa::hex(want.value) + " ccr " + isa::hex(want_ccr) +
					  " cycles " + std::to_string(want_cycles);
		}
	}
};

TEST_F(Shifts, RegisterCountsZeroToSixtyThreeMatchTheBitModel) {
	for (Shift op : kShifts)
		for (int bits : {8, 16, 32}) {
			Failures f;
			for (unsigned count = 0; count < 64; count++)
				for (uint32_t v : kValues)
					for (uint32_t x : {0u, isa::kX})
						check(op, bits, true, count, v, x | isa::kV | isa::kC | (count & 1 ? isa::kZ : isa::kN), f);
			EXPECT_EQ(f.count, 0) << f.first;
		}
}

// The same model on random operands and flags, so no bit pattern of the
// fixed list above is what makes a count class pass.
TEST_F(Shifts, RandomOperandsAtEveryRegisterCount) {
	std::mt19937 rng(0x5417);
	for (Shift op : kShifts)
		for (int bits : {8, 16, 32}) {
			Failures f;
			for (unsigned count = 0; count < 64; count++)
				for (int i = 0; i < 6; i++)
					check(op, bits, true, count, static_cast<uint32_t>(rng()), static_cast<uint32_t>(rng()) & 0x1F, f);
			EXPECT_EQ(f.count, 0) << f.first;
		}
}

TEST_F(Shifts, ImmediateCountsOneToEightCostTheRowValue) {
	for (Shift op : kShifts)
		for (int bits : {8, 16, 32}) {
			Failures f;
			for (unsigned count = 1; count <= 8; count++)
				for (uint32_t v : kValues)
					for (uint32_t x : {0u, isa::kX})
						check(op, bits, false, count, v, x | isa::kV, f);
			EXPECT_EQ(f.count, 0) << f.first;
		}
}

TEST_F(Shifts, CountRegisterMayBeTheOperand) {
	code({0xE168});  // LSL.W D0,D0
	d(0) = 0x00010003;
	EXPECT_EQ(step(), 6 + 2 * 3);
	EXPECT_EQ(d(0), 0x00010018u);
}

TEST_F(Shifts, CountsModuloSixtyFourAreFreeAndChargeNothing) {
	code({0xE368});  // LSL.W D1,D0
	d(0) = 0x1234FFFF;
	d(1) = 64;
	set_ccr(isa::kX | isa::kC);
	EXPECT_EQ(step(), 6);
	EXPECT_EQ(d(0), 0x1234FFFFu);
	EXPECT_EQ(ccr(), isa::kX | isa::kN);
}

// Memory forms: one place, one word read and one word write at the same
// address; (A7)+ and -(A7) step 2.
TEST_F(Shifts, MemoryFormsShiftOneWordByOnePlace) {
	struct Case {
		const char *name;
		uint16_t opcode;
		uint16_t before, after;
		uint32_t ccr_in, ccr_out;
	};
	const Case cases[] = {
		{"asl (a0) 4000", 0xE1D0, 0x4000, 0x8000, 0, isa::kN | isa::kV},
		{"asl (a0) c000", 0xE1D0, 0xC000, 0x8000, 0, isa::kX | isa::kN | isa::kC},
		{"asr (a0)", 0xE0D0, 0x8001, 0xC000, 0, isa::kX | isa::kN | isa::kC},
		{"lsr (a0)", 0xE2D0, 0x8001, 0x4000, 0, isa::kX | isa::kC},
		{"lsl (a0)", 0xE3D0, 0x8001, 0x0002, 0, isa::kX | isa::kC},
		{"roxr (a0)", 0xE4D0, 0x0001, 0x8000, isa::kX, isa::kX | isa::kN | isa::kC},
		{"roxl (a0)", 0xE5D0, 0x8000, 0x0000, 0, isa::kX | isa::kZ | isa::kC},
		{"ror (a0)", 0xE6D0, 0x0001, 0x8000, isa::kX, isa::kX | isa::kN | isa::kC},
		{"rol (a0)", 0xE7D0, 0x8000, 0x0001, 0, isa::kC},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		put_word(0x2000, c.before);
		code({c.opcode});
		a(0) = 0x2000;
		set_ccr(c.ccr_in);
		auto log = step_logged();
		EXPECT_EQ(log, (std::vector<host::Access>{isa::rd16(0x2000, c.before), isa::wr16(0x2000, c.after)}));
		EXPECT_EQ(ccr(), c.ccr_out);
	}
	code({0xE2DF});  // LSR (A7)+: a word, so the step is 2 anyway
	a(7) = 0x3000;
	step();
	EXPECT_EQ(a(7), 0x3002u);
	code({0xE2E7});  // LSR -(A7)
	EXPECT_EQ(step(), 8 + 6);
	EXPECT_EQ(a(7), 0x3000u);
}

}  // namespace
