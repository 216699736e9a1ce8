/*
 * Z8000 core: the flag rules of the arithmetic and logic routines, multiply,
 * divide and the shifts.  Each routine replaces exactly the flags its
 * instruction defines and keeps the others.
 */
#ifndef CPU_Z8000_Z8000_ALU_H
#define CPU_Z8000_Z8000_ALU_H

#include <type_traits>

#include "z8000_internal.h"

namespace z8k {

/* Operand widths: the unsigned type of each size. */
template <class T> constexpr unsigned kBits = sizeof(T) * 8;
template <class T> constexpr T kMsb = static_cast<T>(T(1) << (kBits<T> - 1));

/* fcw = (fcw & ~clear) | set, the four split flags included. */
static Z8K_INLINE void set_flags(unsigned clear, unsigned set) {
	const unsigned touched = clear | set;
	if (touched & F_C) fl.c = (set >> 7) & 1;
	if (touched & F_Z) fl.z = (set & F_Z) ? 0 : 1;
	if (touched & F_S) fl.s = (set & F_S) ? -1 : 0;
	if (touched & F_V) fl.v = (set & F_V) ? -1 : 0;
	if (touched & 0xFF0Fu) Z.fcw = static_cast<uint16_t>((Z.fcw & ~(clear & 0xFF0Fu)) | (set & 0xFF0Fu));
}

template <class T>
static Z8K_INLINE unsigned zs(T r) {
	return r == 0 ? F_Z : ((r & kMsb<T>) ? F_S : 0);
}

/* The value whose sign is the top bit of an operand-sized value. */
template <class T>
static Z8K_INLINE int32_t sign_of(T x) {
	return static_cast<int32_t>(static_cast<std::make_signed_t<T>>(x));
}

/* Z and S of a result. */
template <class T>
static Z8K_INLINE void set_zs(T r) {
	const int32_t x = sign_of<T>(r);
	fl.z = static_cast<uint32_t>(x);
	fl.s = x;
}

/* The operations compute in a wider type: the bit above the operand is the
 * carry (or borrow). */
template <class T> using Wide = std::conditional_t<sizeof(T) == 4, uint64_t, uint32_t>;

template <class T>
static Z8K_INLINE void set_czsv(Wide<T> wide, T r, T overflow_bits) {
	fl.c = static_cast<uint32_t>(wide >> kBits<T>);
	set_zs<T>(r);
	fl.v = sign_of<T>(overflow_bits);
}

template <class T>
static Z8K_INLINE unsigned half(T a, T b, T r) {
	return ((static_cast<unsigned>(a ^ b ^ r) >> 4) & 1) << 2;
}

/* Add, and add with carry: bytes also set H and clear DA; words and longs
 * keep both. */
template <class T>
static Z8K_INLINE T add_carry(T a, T b, unsigned carry) {
	const Wide<T> wide = static_cast<Wide<T>>(a) + b + carry;
	const T r = static_cast<T>(wide);
	set_czsv<T>(wide, r, static_cast<T>((a ^ r) & (b ^ r)));
	if constexpr (sizeof(T) == 1) Z.fcw = static_cast<uint16_t>((Z.fcw & ~(F_DA | F_H)) | half<T>(a, b, r));
	return r;
}

/* Subtract, subtract with carry and compare share the C, Z, S and V rules;
 * SUBB and SBCB also set H and DA, a compare leaves them. */
template <class T, bool Compare>
static Z8K_INLINE T sub_carry(T a, T b, unsigned borrow) {
	const Wide<T> wide = static_cast<Wide<T>>(a) - b - borrow;
	const T r = static_cast<T>(wide);
	set_czsv<T>(wide, r, static_cast<T>((a ^ b) & (a ^ r)));
	if constexpr (sizeof(T) == 1 && !Compare)
		Z.fcw = static_cast<uint16_t>((Z.fcw & ~(F_DA | F_H)) | half<T>(a, b, r) | F_DA);
	return r;
}

template <class T>
static Z8K_INLINE T add(T a, T b) { return add_carry<T>(a, b, 0); }
template <class T>
static Z8K_INLINE T sub(T a, T b) { return sub_carry<T, false>(a, b, 0); }
template <class T>
static Z8K_INLINE void cp(T a, T b) { sub_carry<T, true>(a, b, 0); }
template <class T>
static Z8K_INLINE T adc(T a, T b) { return add_carry<T>(a, b, fl.c & 1); }
template <class T>
static Z8K_INLINE T sbc(T a, T b) { return sub_carry<T, false>(a, b, fl.c & 1); }

/* Increment and decrement by 1 to 16 keep C, DA and H. */
template <class T>
static Z8K_INLINE T inc(T a, unsigned n) {
	const T r = static_cast<T>(a + n);
	set_zs<T>(r);
	fl.v = sign_of<T>(static_cast<T>(~a & r));
	return r;
}

template <class T>
static Z8K_INLINE T dec(T a, unsigned n) {
	const T r = static_cast<T>(a - n);
	set_zs<T>(r);
	fl.v = sign_of<T>(static_cast<T>(a & ~r));
	return r;
}

template <class T>
static Z8K_INLINE T neg(T a) {
	const T r = static_cast<T>(0 - a);
	unsigned f;
	if (a == 0)
		f = F_Z;
	else
		f = F_C | ((r & kMsb<T>) ? F_S : 0) | (a == kMsb<T> ? F_V : 0);
	set_flags(F_C | F_Z | F_S | F_V, f);
	return r;
}

/* Logic results: bytes take Z, S and parity, words and longs Z and S
 * only. */
template <class T>
static Z8K_INLINE T logic(T r) {
	set_zs<T>(r);
	if constexpr (sizeof(T) == 1) fl.v = -static_cast<int32_t>((z8000_zsp[r] >> 4) & 1);
	return r;
}

/* ---- multiply and divide ------------------------------------------------- */

static Z8K_INLINE uint32_t multw(uint16_t multiplicand, uint16_t multiplier) {
	const int32_t p = static_cast<int32_t>(static_cast<int16_t>(multiplicand)) * static_cast<int16_t>(multiplier);
	unsigned f = p == 0 ? F_Z : (p < 0 ? F_S : 0);
	if (p < -32767 || p > 32766) f |= F_C;
	set_flags(F_C | F_Z | F_S | F_V, f);
	if (multiplier == 0) refund(52);
	return static_cast<uint32_t>(p);
}

static Z8K_INLINE uint64_t multl(uint32_t multiplicand, uint32_t multiplier) {
	const int64_t p = static_cast<int64_t>(static_cast<int32_t>(multiplicand)) * static_cast<int32_t>(multiplier);
	unsigned f = p == 0 ? F_Z : (p < 0 ? F_S : 0);
	if (p >= 0x7FFFFFFFll || p <= -0x80000000ll) f |= F_C;
	set_flags(F_C | F_Z | F_S | F_V, f);
	if (multiplier == 0)
		refund(252);
	else
		charge(static_cast<int>(7 * ones(multiplicand)));
	return static_cast<uint64_t>(p);
}

/* Signed division of a 2W-bit dividend by a W-bit divisor in 64-bit
 * magnitudes, so neither the most negative dividend nor a quotient of 2^W
 * can overflow the host.  Returns the pair (remainder high, quotient low);
 * a zero divisor leaves the dividend.  A quotient that does not fit in W
 * bits sets V, and C too when it still fits in W + 1 bits. */
template <unsigned W>
static Z8K_INLINE void divide(uint64_t dividend_bits, bool dividend_neg, uint64_t divisor_mag, bool divisor_neg,
                              uint64_t &quotient, uint64_t &remainder, bool &stored) {
	const uint64_t mask = W == 32 ? 0xFFFFFFFFull : 0xFFFFull;
	if (divisor_mag == 0) {
		set_flags(F_C | F_Z | F_S | F_V, F_Z | F_V);
		stored = false;
		return;
	}
	const uint64_t dm = dividend_neg ? 0 - dividend_bits : dividend_bits;
	const uint64_t qm = dm / divisor_mag, rm = dm % divisor_mag;
	const bool qneg = dividend_neg != divisor_neg;
	const uint64_t half = 1ull << (W - 1);
	remainder = (dividend_neg ? 0 - rm : rm) & mask;
	unsigned f;
	if (qneg ? qm <= half : qm < half) {
		quotient = (qneg ? 0 - qm : qm) & mask;
		f = qm == 0 ? F_Z : (qneg ? F_S : 0);
	} else if (qneg ? qm <= 2 * half : qm < 2 * half) {
		f = F_V | F_C | (qneg ? F_S : F_Z);
		quotient = qneg ? mask : 0;
	} else {
		f = F_V;
		quotient = (qneg ? 0 - qm : qm) & mask;
	}
	set_flags(F_C | F_Z | F_S | F_V, f);
	stored = true;
}

static Z8K_INLINE void divw(unsigned rd, uint16_t divisor) {
	const uint32_t dd = RL(rd);
	const bool dneg = dd & 0x80000000u;
	const uint64_t dbits = dneg ? (0xFFFFFFFF00000000ull | dd) : dd;
	const bool vneg = divisor & 0x8000;
	const uint64_t vm = vneg ? static_cast<uint64_t>(0x10000 - divisor) : divisor;
	uint64_t q = 0, r = 0;
	bool stored;
	divide<16>(dbits, dneg, vm, vneg, q, r, stored);
	if (stored) RL(rd) = static_cast<uint32_t>(r << 16 | q);
}

static Z8K_INLINE void divl(unsigned rd, uint32_t divisor) {
	const uint64_t dd = RQ(rd);
	const bool dneg = dd >> 63;
	const bool vneg = divisor & 0x80000000u;
	const uint64_t vm = vneg ? 0x100000000ull - divisor : divisor;
	uint64_t q = 0, r = 0;
	bool stored;
	divide<32>(dd, dneg, vm, vneg, q, r, stored);
	if (stored) RQ(rd) = r << 32 | q;
}

}  // namespace z8k

#endif
