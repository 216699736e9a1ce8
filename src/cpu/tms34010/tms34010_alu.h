/*
 * TMS34010 core: arithmetic, logic, shift, bit-test, multiply and divide
 * handlers, stamped per register file B (false: A file, true: B file).
 * They work on registers and flags only.
 */
#ifndef CPU_TMS34010_TMS34010_ALU_H
#define CPU_TMS34010_TMS34010_ALU_H

#include "tms34010_internal.h"

namespace tms_alu {

/* Rd + x and Rd - x with the carry (borrow) and overflow of 32 bits. */
TMS_INLINE uint32_t add_flags(uint32_t d, uint32_t x) {
	const uint32_t r = d + x;
	state.c_flag = r < d;
	state.v_flag = ((d ^ r) & (x ^ r)) >> 31;
	set_nz(r);
	return r;
}
TMS_INLINE uint32_t sub_flags(uint32_t d, uint32_t x) {
	const uint32_t r = d - x;
	state.c_flag = d < x;
	state.v_flag = ((d ^ x) & (d ^ r)) >> 31;
	set_nz(r);
	return r;
}

/* The 5-bit constant of the K forms; 0 stands for 32 where the instruction
 * adds or subtracts it. */
TMS_INLINE uint32_t k_field() { return (state.opcode >> 5) & 31; }
TMS_INLINE uint32_t k_or_32() {
	const uint32_t k = k_field();
	return k ? k : 32;
}

enum class Bin { Add, Addc, Sub, Subb, Cmp, And, Andn, Or, Xor };

template <Bin OP, bool B>
void binary() {
	uint32_t &d = reg<B>(rd());
	const uint32_t s = reg<B>(rs());
	if constexpr (OP == Bin::Add) d = add_flags(d, s);
	if constexpr (OP == Bin::Addc) d = add_flags(d, s + (state.c_flag ? 1u : 0u));
	if constexpr (OP == Bin::Sub) d = sub_flags(d, s);
	if constexpr (OP == Bin::Subb) d = sub_flags(d, s + (state.c_flag ? 1u : 0u));
	if constexpr (OP == Bin::Cmp) sub_flags(d, s);
	if constexpr (OP == Bin::And) state.not_z = d &= s;
	if constexpr (OP == Bin::Andn) state.not_z = d &= ~s;
	if constexpr (OP == Bin::Or) state.not_z = d |= s;
	if constexpr (OP == Bin::Xor) state.not_z = d ^= s;
	charge(1);
}

template <bool B>
void addk() {
	uint32_t &d = reg<B>(rd());
	d = add_flags(d, k_or_32());
	charge(1);
}
template <bool B>
void subk() {
	uint32_t &d = reg<B>(rd());
	d = sub_flags(d, k_or_32());
	charge(1);
}

template <bool B>
void btst_k() {
	state.not_z = (reg<B>(rd()) >> (31 - k_field())) & 1;
	charge(1);
}
template <bool B>
void btst_r() {
	state.not_z = (reg<B>(rd()) >> (reg<B>(rs()) & 31)) & 1;
	charge(2);
}

enum class Shift { Sla, Sll, Sra, Srl, Rl };

/* Right shifts hold the two's complement of their count, in K or in Rs. */
template <Shift K, bool FROM_REG, bool B>
void shift() {
	constexpr bool right = K == Shift::Sra || K == Shift::Srl;
	unsigned n;
	if constexpr (FROM_REG) {
		const uint32_t c = reg<B>(rs());
		n = (right ? 0u - c : c) & 31;
	} else {
		const uint32_t k = k_field();
		n = right ? (32 - k) & 31 : k;
	}
	uint32_t &d = reg<B>(rd());
	const uint32_t v = d;
	if (n == 0) {
		state.c_flag = 0;
		if constexpr (K == Shift::Sla) state.v_flag = 0;
		if constexpr (K == Shift::Sll || K == Shift::Rl)
			state.not_z = v;
		else
			set_nz(v);
	} else if constexpr (K == Shift::Sla) {
		state.c_flag = (v >> (32 - n)) & 1;
		/* overflow when bits 31 - n to 31 are not all equal */
		const uint32_t top = v >> (31 - n);
		const uint32_t all = (2u << n) - 1;
		state.v_flag = top != 0 && top != all;
		d = v << n;
		set_nz(d);
	} else if constexpr (K == Shift::Sll) {
		state.c_flag = (v >> (32 - n)) & 1;
		state.not_z = d = v << n;
	} else if constexpr (K == Shift::Rl) {
		state.c_flag = (v >> (32 - n)) & 1;
		state.not_z = d = std::rotl(v, static_cast<int>(n));
	} else if constexpr (K == Shift::Sra) {
		state.c_flag = (v >> (n - 1)) & 1;
		d = static_cast<uint32_t>(static_cast<int32_t>(v) >> n);
		set_nz(d);
	} else {
		state.c_flag = (v >> (n - 1)) & 1;
		d = v >> n;
		set_nz(d);
	}
	charge(K == Shift::Sla ? 3 : 1);
}

inline void clrc() {
	state.c_flag = 0;
	charge(1);
}
inline void setc() {
	state.c_flag = 1;
	charge(1);
}

template <bool B>
void abs_() {
	uint32_t &d = reg<B>(rd());
	const uint32_t v = d;
	const uint32_t neg = 0u - v;
	state.n_flag = neg & 0x80000000u;
	state.not_z = v;
	state.v_flag = v == 0x80000000u;
	if (static_cast<int32_t>(v) < 0 && v != 0x80000000u) d = neg;
	charge(1);
}
template <bool B>
void neg() {
	uint32_t &d = reg<B>(rd());
	const uint32_t v = d;
	state.c_flag = v != 0;
	state.v_flag = v == 0x80000000u;
	d = 0u - v;
	set_nz(d);
	charge(1);
}
template <bool B>
void negb() {
	uint32_t &d = reg<B>(rd());
	const uint32_t t = d + (state.c_flag ? 1u : 0u);
	state.c_flag = t != 0;
	state.v_flag = t == 0x80000000u;
	d = 0u - t;
	set_nz(d);
	charge(1);
}
template <bool B>
void not_() {
	uint32_t &d = reg<B>(rd());
	state.not_z = d = ~d;
	charge(1);
}

/* SEXT and ZEXT from the size of field F; size 0 means 32 bits. */
template <bool SIGNED, unsigned F, bool B>
void extend() {
	const unsigned size = (F ? state.fs1 : state.fs0) & 31;
	uint32_t &d = reg<B>(rd());
	if (size) {
		if constexpr (SIGNED)
			d = static_cast<uint32_t>(static_cast<int32_t>(d << (32 - size)) >> (32 - size));
		else
			d &= (1u << size) - 1;
	}
	if constexpr (SIGNED) {
		set_nz(d);
		charge(3);
	} else {
		state.not_z = d;
		charge(1);
	}
}

enum class Imm { AddW, AddL, CmpW, CmpL, And, Or, Xor, SubW, SubL };

/* CMPI, SUBI and ANDI carry the one's complement of their operand. */
template <Imm OP, bool B>
void immediate() {
	constexpr bool word = OP == Imm::AddW || OP == Imm::CmpW || OP == Imm::SubW;
	const uint32_t imm = word ? static_cast<uint32_t>(imm16s()) : imm32();
	uint32_t &d = reg<B>(rd());
	if constexpr (OP == Imm::AddW || OP == Imm::AddL) d = add_flags(d, imm);
	if constexpr (OP == Imm::CmpW || OP == Imm::CmpL) sub_flags(d, ~imm);
	if constexpr (OP == Imm::SubW || OP == Imm::SubL) d = sub_flags(d, ~imm);
	if constexpr (OP == Imm::And) state.not_z = d &= ~imm;
	if constexpr (OP == Imm::Or) state.not_z = d |= imm;
	if constexpr (OP == Imm::Xor) state.not_z = d ^= imm;
	charge(word ? 2 : 3);
}

/* Multiply: Rs reduced to the size of field 1; an even Rd takes the 64-bit
 * product in the pair Rd (high) and Rd + 1 (low).  Every operand is read
 * before a register is written. */
template <bool SIGNED, bool B>
void multiply() {
	const unsigned size = state.fs1 & 31;
	uint32_t s = reg<B>(rs());
	if (size) {
		if constexpr (SIGNED)
			s = static_cast<uint32_t>(static_cast<int32_t>(s << (32 - size)) >> (32 - size));
		else
			s &= (1u << size) - 1;
	}
	const unsigned n = rd();
	const uint32_t d = reg<B>(n);
	const uint64_t product = SIGNED ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(s)) *
	                                                        static_cast<int64_t>(static_cast<int32_t>(d)))
	                                : static_cast<uint64_t>(s) * d;
	if (n & 1) {
		const uint32_t low = static_cast<uint32_t>(product);
		reg<B>(n) = low;
		state.not_z = low;
		if constexpr (SIGNED) state.n_flag = low & 0x80000000u;
	} else {
		reg<B>(n) = static_cast<uint32_t>(product >> 32);
		reg<B>(n | 1) = static_cast<uint32_t>(product);
		state.not_z = product != 0;
		if constexpr (SIGNED) state.n_flag = static_cast<uint32_t>(product >> 63);
	}
	charge(SIGNED ? 20 : 21);
}

/* Divide: an odd Rd divides itself, an even one the 64-bit pair.  A zero
 * divisor or a quotient that does not fit (INT_MIN / -1 included, which the
 * host's division would trap on) leaves the registers and sets V. */
template <bool SIGNED, bool B>
void divide() {
	const uint32_t s = reg<B>(rs());
	const unsigned n = rd();
	if constexpr (SIGNED) state.n_flag = 0;
	state.v_flag = 0;
	state.not_z = 1;
	if (n & 1) {
		const uint32_t d = reg<B>(n);
		bool ok = s != 0;
		uint32_t q = 0;
		if constexpr (SIGNED) {
			ok = ok && !(d == 0x80000000u && s == 0xFFFFFFFFu);
			if (ok) q = static_cast<uint32_t>(static_cast<int32_t>(d) / static_cast<int32_t>(s));
		} else {
			if (ok) q = d / s;
		}
		if (ok) {
			reg<B>(n) = q;
			state.not_z = q;
			if constexpr (SIGNED) state.n_flag = q & 0x80000000u;
		} else {
			state.v_flag = 1;
		}
		charge(SIGNED ? 39 : 37);
		return;
	}
	const uint64_t dividend = static_cast<uint64_t>(reg<B>(n)) << 32 | reg<B>(n | 1);
	bool ok = s != 0;
	uint32_t q = 0, r = 0;
	if constexpr (SIGNED) {
		const int64_t a = static_cast<int64_t>(dividend);
		const int64_t b = static_cast<int32_t>(s);
		ok = ok && !(a == INT64_MIN && b == -1);
		if (ok) {
			const int64_t quotient = a / b;
			ok = quotient >= INT32_MIN && quotient <= INT32_MAX;
			q = static_cast<uint32_t>(quotient);
			r = static_cast<uint32_t>(a % b);
		}
	} else {
		if (ok) {
			const uint64_t quotient = dividend / s;
			ok = quotient <= 0xFFFFFFFFu;
			q = static_cast<uint32_t>(quotient);
			r = static_cast<uint32_t>(dividend % s);
		}
	}
	if (ok) {
		reg<B>(n) = q;
		reg<B>(n | 1) = r;
		state.not_z = q;
		if constexpr (SIGNED) state.n_flag = q & 0x80000000u;
	} else {
		state.v_flag = 1;
	}
	charge(SIGNED ? 40 : 37);
}

/* Remainder; INT_MIN % -1 is 0, which the host's division would trap on. */
template <bool SIGNED, bool B>
void modulo() {
	const uint32_t s = reg<B>(rs());
	uint32_t &d = reg<B>(rd());
	if (s == 0) {
		state.v_flag = 1;
	} else {
		state.v_flag = 0;
		if constexpr (SIGNED)
			d = s == 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(static_cast<int32_t>(d) % static_cast<int32_t>(s));
		else
			d %= s;
		state.not_z = d;
	}
	charge(SIGNED ? 40 : 35);
}

template <bool B>
void lmo() {
	const uint32_t s = reg<B>(rs());
	reg<B>(rd()) = s ? static_cast<uint32_t>(std::countl_zero(s)) : 0;
	state.not_z = s;
	charge(1);
}

}  // namespace tms_alu

#endif
