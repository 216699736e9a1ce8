// Shifts and rotates of registers by an immediate or register count and of
// memory words by one place.  Every count is done in constant time: the
// count picks a class (zero, inside the size, the size or beyond) and each
// class is a couple of host shifts, with the sign fills and overflow masks
// from the shift tables.
#include "m68kops.h"

namespace {

enum class Kind { As, Ls, Rox, Ro };

template <int S>
inline uint32_t top_bits(unsigned n) {
	if constexpr (S == 8)
		return m68ki_shift_8_table[n];
	else if constexpr (S == 16)
		return m68ki_shift_16_table[n];
	else
		return m68ki_shift_32_table[n];
}

template <int S>
inline void store_nz(uint32_t r) {
	m68ki_cpu.flag_n = m68ki_nflag<S>(r);
	m68ki_cpu.flag_z_clear = r;
}

// v shifted by n (1 to 63) with the flags; returns the S-bit result.
template <Kind K, bool LEFT, int S>
inline uint32_t shift(uint32_t v, unsigned n) {
	constexpr uint32_t mask = m68ki_size_mask<S>();
	m68ki_cpu_core &c = m68ki_cpu;
	uint32_t r, carry;  // carry: the last bit out, 0 or 1
	uint32_t overflow = 0;
	if constexpr (K == Kind::As || K == Kind::Ls) {
		if constexpr (LEFT) {
			if (n < S) {
				r = (v << n) & mask;
				carry = (v >> (S - n)) & 1;
				if constexpr (K == Kind::As) {
					const uint32_t m = top_bits<S>(n + 1);
					overflow = (v & m) != 0 && (v & m) != m;
				}
			} else {
				r = 0;
				carry = n == S ? v & 1 : 0;
				if constexpr (K == Kind::As)
					overflow = v != 0;
			}
		} else {
			const uint32_t sign = K == Kind::As ? (v >> (S - 1)) & 1 : 0;
			if (n < S) {
				r = v >> n;
				if (sign)
					r |= top_bits<S>(n);
				carry = (v >> (n - 1)) & 1;
			} else {
				r = sign ? mask : 0;
				carry = n == S ? (v >> (S - 1)) & 1 : sign;
			}
		}
		c.flag_x = carry << 8;
	} else if constexpr (K == Kind::Ro) {
		const unsigned k = n % S;
		if (k == 0)
			r = v;
		else if constexpr (LEFT)
			r = ((v << k) | (v >> (S - k))) & mask;
		else
			r = ((v >> k) | (v << (S - k))) & mask;
		carry = LEFT ? r & 1 : (r >> (S - 1)) & 1;
	} else {
		// Through X: a ring of S + 1 bits with X above the operand.
		const unsigned k = n % (S + 1);
		const uint32_t x = (c.flag_x >> 8) & 1;
		if (k == 0) {
			r = v;
			carry = x;
		} else if constexpr (S < 32) {
			constexpr uint32_t ring_mask = (mask << 1) | 1;
			const uint32_t w = v | x << S;
			const uint32_t w2 = (LEFT ? (w << k) | (w >> (S + 1 - k)) : (w >> k) | (w << (S + 1 - k))) & ring_mask;
			r = w2 & mask;
			carry = w2 >> S;
		} else {
			const uint64_t w = v | static_cast<uint64_t>(x) << 32;
			constexpr uint64_t ring_mask = 0x1FFFFFFFFull;
			const uint64_t w2 = (LEFT ? (w << k) | (w >> (33 - k)) : (w >> k) | (w << (33 - k))) & ring_mask;
			r = static_cast<uint32_t>(w2);
			carry = static_cast<uint32_t>(w2 >> 32);
		}
		c.flag_x = carry << 8;
	}
	c.flag_c = carry << 8;
	c.flag_v = overflow << 7;
	store_nz<S>(r);
	return r;
}

template <uint32_t MATCH, uint32_t MASK>
void shift_op() {
	m68ki_cpu_core &c = m68ki_cpu;
	constexpr bool LEFT = (MATCH & 0x100) != 0;
	if constexpr (((MATCH >> 6) & 3) == 3) {
		// Memory: one word, one place.
		constexpr Kind K = static_cast<Kind>((MATCH >> 9) & 3);
		constexpr Ea M = m68ki_mode_of_row(MATCH, MASK);
		const uint32_t ea = m68ki_ea<M, 16>(c.ir & 7);
		m68ki_write_16(ea, shift<K, LEFT, 16>(m68ki_read_16(ea), 1));
	} else {
		constexpr Kind K = static_cast<Kind>((MATCH >> 3) & 3);
		constexpr int S = ((MATCH >> 6) & 3) == 0 ? 8 : ((MATCH >> 6) & 3) == 1 ? 16 : 32;
		constexpr bool REGISTER_COUNT = (MATCH & 0x20) != 0;
		uint32_t &dy = c.regs[c.ir & 7];
		if constexpr (REGISTER_COUNT) {
			// The count is read before Dy is written, so Dx may be Dy.
			const unsigned n = c.regs[(c.ir >> 9) & 7] & 63;
			if (n == 0) {
				const uint32_t v = m68ki_mask<S>(dy);
				store_nz<S>(v);
				c.flag_v = 0;
				c.flag_c = K == Kind::Rox ? c.flag_x : 0;
				return;
			}
			m68ki_use_cycles(static_cast<int32_t>(n << c.shift_cycle_shift));
			m68ki_set_low<S>(dy, shift<K, LEFT, S>(m68ki_mask<S>(dy), n));
		} else {
			const unsigned n = (((c.ir >> 9) - 1) & 7) + 1;
			m68ki_set_low<S>(dy, shift<K, LEFT, S>(m68ki_mask<S>(dy), n));
		}
	}
}

}  // namespace

#define M68K_STAMP_ROW(handler, mask, match, c0, c1, c2) \
	void handler() { shift_op<match, mask>(); }
M68K_ROWS_SHIFT(M68K_STAMP_ROW)
#undef M68K_STAMP_ROW
