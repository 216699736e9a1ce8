/*
 * Z8000 core: rotates, shifts, decimal adjust and digit rotates.  The
 * operand is the register of nibble 2; DA and H stay as they are.
 */
#ifndef CPU_Z8000_Z8000_OPS_SHIFT_H
#define CPU_Z8000_Z8000_OPS_SHIFT_H

#include <type_traits>

#include "z8000_operand.h"

namespace z8k {

/* C, Z, S and V of a rotate or shift: V when the top bit changed. */
template <class T>
static Z8K_INLINE void shift_flags(T before, T r, bool c, bool set_v, unsigned keep_v_mask) {
	fl.c = c;
	set_zs<T>(r);
	if (keep_v_mask) fl.v = (set_v && ((before ^ r) & kMsb<T>)) ? -1 : 0;
}

/* Rotates: bit 1 of nibble 3 rotates twice; RLC and RRC go through C. */
enum Rot { RL_, RR_, RLC_, RRC_ };

template <Rot O, class T>
void op_rotate() {
	T &reg_ref = reg<T>(nib2());
	const T before = reg_ref;
	T v = before;
	bool c = fl.c & 1;
	const unsigned times = (nib3() & 2) ? 2 : 1;
	for (unsigned i = 0; i < times; ++i) {
		if constexpr (O == RL_) {
			c = v & kMsb<T>;
			v = static_cast<T>(v << 1 | (c ? 1 : 0));
		} else if constexpr (O == RR_) {
			c = v & 1;
			v = static_cast<T>(v >> 1 | (c ? kMsb<T> : 0));
		} else if constexpr (O == RLC_) {
			const bool out = v & kMsb<T>;
			v = static_cast<T>(v << 1 | (c ? 1 : 0));
			c = out;
		} else {
			const bool out = v & 1;
			v = static_cast<T>(v >> 1 | (c ? kMsb<T> : 0));
			c = out;
		}
	}
	reg_ref = v;
	shift_flags<T>(before, v, c, true, F_V);
}

/* Shifts by the count word: a negative count shifts right by the negated
 * low byte, else left by the low byte; the count is taken modulo 32 of an
 * operand widened to 32 bits.  The byte forms carry their count in the low
 * byte alone (SRLB #1 is 00FFh), so its bit 7 is their sign; a count word
 * sign-extended to 16 bits means the same either way. */
template <bool Arith, class T, class F = Live>
void op_shift_const() {
	T &reg_ref = reg<T>(F::n2());
	const T before = reg_ref;
	const unsigned w = Z.prefetch[1];
	const bool right = w & (sizeof(T) == 1 ? 0x80 : 0x8000);
	const unsigned n = (right ? (0u - w) : w) & 0xFF;
	const unsigned s = n & 31, s1 = (n - 1) & 31;
	uint32_t ext = before;
	if (Arith && right) ext = static_cast<uint32_t>(static_cast<int32_t>(static_cast<std::make_signed_t<T>>(before)));
	T r;
	bool c = false;
	if (!right) {
		r = static_cast<T>(ext << s);
		if (n) c = (static_cast<T>(ext << s1) & kMsb<T>) != 0;
	} else {
		r = static_cast<T>((Arith ? static_cast<uint32_t>(static_cast<int32_t>(ext) >> s) : ext >> s));
		if (n) c = (ext >> s1) & 1;
	}
	reg_ref = r;
	if constexpr (Arith)
		shift_flags<T>(before, r, c, !right, F_V);
	else
		shift_flags<T>(before, r, c, false, 0);
}

/* Shifts by the signed low byte of the register of nibble 5, one bit at a
 * time. */
template <bool Arith, class T>
void op_shift_dynamic() {
	T &reg_ref = reg<T>(nib2());
	const T before = reg_ref;
	const int count = static_cast<int8_t>(RW(nib5()) & 0xFF);
	T v = before;
	bool c = false;
	if (count > 0) {
		for (int i = 0; i < count; ++i) {
			c = v & kMsb<T>;
			v = static_cast<T>(v << 1);
		}
	} else {
		for (int i = 0; i < -count; ++i) {
			c = v & 1;
			v = static_cast<T>((v >> 1) | (Arith ? (v & kMsb<T>) : 0));
		}
	}
	reg_ref = v;
	shift_flags<T>(before, v, c, true, F_V);
}

/* DAB: the byte register of nibble 2 through the decimal-adjust table. */
inline void op_dab() {
	B &r = RB(nib2());
	const unsigned f = fcw_get();
	const unsigned idx = ((f & F_DA) ? 1024 : 0) | ((f & F_H) ? 512 : 0) | ((f & F_C) ? 256 : 0) | r;
	const unsigned e = Z8000_dab[idx];
	r = static_cast<B>(e);
	set_flags(F_C | F_Z | F_S, ((e & 0x100) ? F_C : 0) | zs<B>(static_cast<B>(e)));
}

/* Digit rotates: the link is the byte register of nibble 3, the source the
 * one of nibble 2. */
template <bool Left>
void op_digit_rotate() {
	B &link = RB(nib3());
	B &src = RB(nib2());
	const unsigned l = link, s = src;
	if (Left) {
		src = static_cast<B>((s << 4) | (l & 15));
		link = static_cast<B>((l & 0xF0) | (s >> 4));
	} else {
		src = static_cast<B>(((l & 15) << 4) | (s >> 4));
		link = static_cast<B>((l & 0xF0) | (s & 15));
	}
	set_flags(F_Z, link == 0 ? F_Z : 0);
}

}  // namespace z8k

#endif
