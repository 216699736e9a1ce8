// The 0x0F page: single-bit operations, packed-BCD string arithmetic and
// the nibble rotations through AL.
#include "nec_internal.h"

namespace nec {
namespace {

enum BitOp { TEST1, CLR1, SET1, NOT1 };

// Sub-opcodes 0x10-0x1F: bit 0 the word size, bits 1-2 the operation,
// bit 3 an immediate bit number instead of CL.
template <int W>
void bit_operation(unsigned sub) {
	// Charges by operation, CL forms then immediate forms.
	static constexpr uint32_t cycles[2][4] = {
		{T(3, 3, 4), T(5, 5, 4), T(4, 4, 4), T(4, 4, 4)},
		{T(4, 4, 4), T(6, 6, 4), T(5, 5, 4), T(5, 5, 4)},
	};
	const unsigned m = fetch();
	const uint32_t v = W == 8 ? read_rm8(m) : read_rm16(m);
	const bool immediate = sub & 8;
	const unsigned bit = (immediate ? fetch() : breg(CL)) & (W - 1);
	const unsigned op = (sub >> 1) & 3;
	const uint32_t mask = 1u << bit;
	switch (op) {
	case TEST1:
		I.zero_src = (v & mask) ? 1 : 0;
		I.carry_src = 0;
		I.overflow_src = 0;
		break;
	case CLR1: W == 8 ? write_rm8(m, v & ~mask) : write_rm16(m, v & ~mask); break;
	case SET1: W == 8 ? write_rm8(m, v | mask) : write_rm16(m, v | mask); break;
	default: W == 8 ? write_rm8(m, v ^ mask) : write_rm16(m, v ^ mask); break;
	}
	charge(cycles[immediate][op]);
}

// The bus ends at 0x10FFF0; beyond it the address lines fold as the chip's
// 20 do, which only a BCD string at the very top of the space reaches.
inline uint32_t on_bus(uint32_t a) { return a > 0x10FFF0 ? (a & 0xFFFFF) : a; }

inline unsigned bcd_value(unsigned b) { return (b >> 4) * 10 + (b & 0xF); }
inline unsigned bcd_byte(int r) {
	return ((static_cast<unsigned>(r / 10) << 4) | static_cast<unsigned>(r % 10)) & 0xFF;
}

enum BcdOp { ADD4S, SUB4S, CMP4S };

template <int OP>
void bcd_string() {
	// Per-byte charges ordered V33, V30, V20.
	static constexpr uint8_t per_byte[3] = {OP == CMP4S ? 14 : 18, 19, 19};
	const unsigned bytes = (breg(CL) + 1u) >> 1;
	const uint32_t src = data_base(DS) + reg(SI);
	const uint32_t dst = seg_base(ES) + reg(DI);
	I.carry_src = 0;
	I.zero_src = 0;
	for (unsigned i = 0; i < bytes; ++i) {
		charge_n(per_byte[cpu_type >> 3]);
		int r;
		if constexpr (OP == ADD4S) {
			const unsigned s = rb(on_bus(src + i));
			const unsigned d = rb(on_bus(dst + i));
			const unsigned sum = bcd_value(s) + bcd_value(d) + I.carry_src;
			I.carry_src = sum >= 100;
			r = static_cast<int>(sum % 100);
		} else {
			const unsigned d = rb(on_bus(dst + i));
			const unsigned s = rb(on_bus(src + i));
			const int a = static_cast<int>(bcd_value(d));
			const int b = static_cast<int>(bcd_value(s) + I.carry_src);
			if (a < b) {
				r = a + 100 - b;
				I.carry_src = 1;
			} else {
				r = a - b;
				I.carry_src = 0;
			}
		}
		const unsigned result = bcd_byte(r);
		if constexpr (OP != CMP4S) wb(on_bus(dst + i), result);
		if (result) I.zero_src = 1;
	}
	charge(T(7, 7, 2));
}

// ROL4 (left) and ROR4 (right).  With AL itself as the operand, AL is
// written twice and keeps the second value.
template <bool LEFT>
void nibble_rotate() {
	const unsigned m = fetch();
	const unsigned v = read_rm8(m);
	const unsigned al = breg(AL);
	unsigned nv;
	if constexpr (LEFT) {
		breg(AL) = static_cast<uint8_t>((al & 0xF0) | (v >> 4));
		nv = ((v & 0xF) << 4) | (al & 0xF);
		charge_rm(m, T(13, 13, 9), T(28, 28, 15));
	} else {
		breg(AL) = static_cast<uint8_t>((al & 0xF0) | (v & 0xF));
		nv = ((al & 0xF) << 4) | (v >> 4);
		charge_rm(m, T(17, 17, 13), T(32, 32, 19));
	}
	write_rm8(m, nv);
}

}  // namespace

void i_pre_nec() {
	const unsigned sub = fetch();
	if (sub >= 0x10 && sub <= 0x1F) {
		if (sub & 1)
			bit_operation<16>(sub);
		else
			bit_operation<8>(sub);
		return;
	}
	switch (sub) {
	case 0x20: bcd_string<ADD4S>(); break;
	case 0x22: bcd_string<SUB4S>(); break;
	case 0x26: bcd_string<CMP4S>(); break;
	case 0x28: nibble_rotate<true>(); break;
	case 0x2A: nibble_rotate<false>(); break;
	case 0x31:
	case 0x33:
	case 0xE0:
	case 0xF0:
	case 0xFF:
		++I.ip;
		free_instruction();
		break;
	case 0x92: charge(T(2)); break;
	default: free_instruction(); break;
	}
}

}  // namespace nec
