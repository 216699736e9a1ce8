// Reference models of the 68000's arithmetic, decimal and shift results,
// written from the processor maker's definitions of the instructions (carry
// as "the unsigned result does not fit", overflow as "the signed result does
// not fit", shifts one place at a time), deliberately not from the core's
// flag-word formulas, so a fault in those formulas shows up here.
#pragma once

#include <cstdint>

namespace m68kref {

struct Flags {
	bool x, n, z, v, c;
	bool operator==(const Flags &o) const = default;
};

inline uint16_t ccr_of(const Flags &f) {
	return static_cast<uint16_t>(f.x << 4 | f.n << 3 | f.z << 2 | f.v << 1 | f.c);
}

inline Flags flags_of(uint32_t ccr) {
	return {(ccr & 0x10) != 0, (ccr & 8) != 0, (ccr & 4) != 0, (ccr & 2) != 0, (ccr & 1) != 0};
}

inline uint32_t mask_of(int bits) { return bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

inline int64_t signed_of(uint32_t v, int bits) {
	uint32_t m = mask_of(bits);
	v &= m;
	uint32_t sign = 1u << (bits - 1);
	return (v & sign) ? static_cast<int64_t>(v) - (static_cast<int64_t>(m) + 1) : static_cast<int64_t>(v);
}

inline bool fits_signed(int64_t v, int bits) {
	int64_t lo = -(int64_t{1} << (bits - 1)), hi = (int64_t{1} << (bits - 1)) - 1;
	return v >= lo && v <= hi;
}

struct Result {
	uint32_t value;  // the stored result, masked to the size
	Flags flags;
};

enum class Op { Add, Addx, Sub, Subx, Cmp, Neg, Negx };

// d is the destination, s the source; `before` is the CCR before the
// instruction (X feeds ADDX/SUBX/NEGX; Z and X persist where they must).
inline Result arith(Op op, int bits, uint32_t d, uint32_t s, Flags before) {
	uint32_t m = mask_of(bits);
	d &= m;
	s &= m;
	int64_t x = (op == Op::Addx || op == Op::Subx || op == Op::Negx) ? before.x : 0;
	uint64_t ud = d, us = s;
	int64_t sd = signed_of(d, bits), ss = signed_of(s, bits);
	Result r{};
	bool carry, overflow;
	switch (op) {
	case Op::Add:
	case Op::Addx: {
		uint64_t sum = ud + us + static_cast<uint64_t>(x);
		r.value = static_cast<uint32_t>(sum) & m;
		carry = sum > m;
		overflow = !fits_signed(sd + ss + x, bits);
		break;
	}
	case Op::Neg:
	case Op::Negx:
		ud = 0;
		sd = 0;
		us = d;
		ss = signed_of(d, bits);
		[[fallthrough]];
	default: {
		r.value = static_cast<uint32_t>(ud - us - static_cast<uint64_t>(x)) & m;
		carry = us + static_cast<uint64_t>(x) > ud;
		overflow = !fits_signed(sd - ss - x, bits);
		break;
	}
	}
	r.flags.n = (r.value >> (bits - 1)) & 1;
	bool extended_z = op == Op::Addx || op == Op::Subx || op == Op::Negx;
	r.flags.z = extended_z ? (before.z && r.value == 0) : r.value == 0;
	r.flags.v = overflow;
	r.flags.c = carry;
	r.flags.x = op == Op::Cmp ? before.x : carry;
	return r;
}

// Packed decimal of two valid digits.
inline int bcd_value(uint8_t b) { return (b >> 4) * 10 + (b & 15); }
inline uint8_t bcd_byte(int v) { return static_cast<uint8_t>((v / 10) << 4 | (v % 10)); }
inline bool bcd_valid(uint8_t b) { return (b >> 4) <= 9 && (b & 15) <= 9; }

// Decimal sum, difference and negation modulo 100 with the decimal carry or
// borrow; N and V are not defined by the maker and are left to the caller.
struct Decimal {
	uint8_t value;
	bool carry;
};
inline Decimal decimal_add(uint8_t d, uint8_t s, bool x) {
	int v = bcd_value(d) + bcd_value(s) + x;
	return {bcd_byte(v % 100), v >= 100};
}
inline Decimal decimal_sub(uint8_t d, uint8_t s, bool x) {
	int v = bcd_value(d) - bcd_value(s) - x;
	return {bcd_byte((v + 100) % 100), v < 0};
}

enum class Shift { Asl, Asr, Lsl, Lsr, Rol, Ror, Roxl, Roxr };

// One place at a time, `count` times, as the maker describes each shift.
inline Result shift(Shift op, int bits, uint32_t v, unsigned count, Flags before) {
	uint32_t m = mask_of(bits), msb = 1u << (bits - 1);
	v &= m;
	Result r{};
	Flags f = before;
	bool c = false, overflow = false;
	if (count == 0) {
		c = (op == Shift::Roxl || op == Shift::Roxr) ? before.x : false;
	}
	for (unsigned i = 0; i < count; i++) {
		bool top = (v & msb) != 0, bottom = (v & 1) != 0;
		switch (op) {
		case Shift::Asl:
		case Shift::Lsl:
			c = top;
			v = (v << 1) & m;
			if (op == Shift::Asl && ((v & msb) != 0) != top)
				overflow = true;
			f.x = c;
			break;
		case Shift::Asr:
			c = bottom;
			v = (v >> 1) | (top ? msb : 0);
			f.x = c;
			break;
		case Shift::Lsr:
			c = bottom;
			v >>= 1;
			f.x = c;
			break;
		case Shift::Rol:
			c = top;
			v = ((v << 1) & m) | (top ? 1 : 0);
			break;
		case Shift::Ror:
			c = bottom;
			v = (v >> 1) | (bottom ? msb : 0);
			break;
		case Shift::Roxl:
			c = top;
			v = ((v << 1) & m) | (f.x ? 1 : 0);
			f.x = c;
			break;
		case Shift::Roxr:
			c = bottom;
			v = (v >> 1) | (f.x ? msb : 0);
			f.x = c;
			break;
		}
	}
	f.c = c;
	f.v = overflow;
	f.n = (v & msb) != 0;
	f.z = v == 0;
	r.value = v;
	r.flags = f;
	return r;
}

inline const char *shift_name(Shift op) {
	static const char *names[] = {"asl", "asr", "lsl", "lsr", "rol", "ror", "roxl", "roxr"};
	return names[static_cast<int>(op)];
}

// Opcode fields of the register shifts: kind in bits 4-3, direction bit 8.
inline uint16_t shift_opcode(Shift op, int bits, bool register_count, unsigned field, unsigned dy) {
	static const uint16_t kind[] = {0, 0, 1, 1, 3, 3, 2, 2};
	static const uint16_t left[] = {1, 0, 1, 0, 1, 0, 1, 0};
	uint16_t size = bits == 8 ? 0 : bits == 16 ? 1 : 2;
	int k = static_cast<int>(op);
	return static_cast<uint16_t>(0xE000 | (field & 7) << 9 | left[k] << 8 | size << 6 |
				     (register_count ? 0x20 : 0) | kind[k] << 3 | (dy & 7));
}

}  // namespace m68kref
