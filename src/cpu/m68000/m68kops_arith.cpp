// Addition, subtraction, negation, decimal arithmetic and compares.  Every
// handler of the rows is stamped from one template that reads its size,
// addressing mode and any fixed register from the row's match and mask at
// compile time, so each operation is written once.
#include "m68kops.h"

namespace {

// X as 0 or 1.
inline uint32_t x_bit() { return (m68ki_cpu.flag_x >> 8) & 1; }

// The extended Z rule: a non-zero result clears Z, a zero one leaves it.
inline void clear_z_if_nonzero(uint32_t r) {
	if (r)
		m68ki_cpu.flag_z_clear = 0xFFFFFFFFu;
}

// dst + src + x or dst - src - x with all five flags.  Z follows the plain
// rule, or for the extended forms can only be cleared, so a chain over a
// multi-word number leaves Z set only when every part was zero.
template <int S, bool SUB, bool EXTENDED, bool SET_X = true>
inline uint32_t add_sub(uint32_t src, uint32_t dst) {
	const uint32_t x = EXTENDED ? x_bit() : 0;
	uint32_t res;
	m68ki_cpu_core &c = m68ki_cpu;
	if constexpr (S == 32 && !EXTENDED) {
		// The host's carry flag is the 68000's carry or borrow out of bit 31.
		const bool carry = SUB ? __builtin_sub_overflow(dst, src, &res) : __builtin_add_overflow(dst, src, &res);
		c.flag_c = static_cast<uint32_t>(carry) << 8;
	} else {
		res = SUB ? dst - src - x : src + dst + x;
		if constexpr (S == 32)
			c.flag_c = SUB ? m68ki_cflag_sub_32(src, dst, res) : m68ki_cflag_add_32(src, dst, res);
		else
			c.flag_c = m68ki_cflag<S>(res);
	}
	const uint32_t r = m68ki_mask<S>(res);
	c.flag_n = m68ki_nflag<S>(res);
	c.flag_v = SUB ? m68ki_vflag_sub<S>(src, dst, res) : m68ki_vflag_add<S>(src, dst, res);
	if constexpr (SET_X)
		c.flag_x = c.flag_c;
	if constexpr (EXTENDED)
		clear_z_if_nonzero(r);
	else
		c.flag_z_clear = r;
	return r;
}

// NEG and NEGX: 0 - d (- x).  C and X are set unless the operand (and X)
// were zero; V only for the most negative value, its own negation.
template <int S, bool EXTENDED>
inline uint32_t negate(uint32_t d) {
	m68ki_cpu_core &c = m68ki_cpu;
	const uint32_t r = m68ki_mask<S>(0u - d - (EXTENDED ? x_bit() : 0));
	c.flag_n = m68ki_nflag<S>(r);
	c.flag_v = m68ki_nflag<S>(r & d);
	if constexpr (EXTENDED) {
		c.flag_c = c.flag_x = (((d | r) >> (S - 1)) & 1) << 8;
		clear_z_if_nonzero(r);
	} else {
		c.flag_c = c.flag_x = r ? 0x100 : 0;
		c.flag_z_clear = r;
	}
	return r;
}

// Compares set N, Z, V and C as a subtraction and keep X.
template <int S>
inline void compare(uint32_t src, uint32_t dst) {
	add_sub<S, true, false, false>(src, dst);
}

constexpr int size_of(uint32_t match) {
	return ((match >> 6) & 3) == 0 ? 8 : ((match >> 6) & 3) == 1 ? 16 : 32;
}

// Register fields: compile-time constants when the row fixes them.
template <uint32_t MATCH, uint32_t MASK>
inline unsigned reg_y() {
	if constexpr ((MASK & 7) == 7)
		return MATCH & 7;
	else
		return m68ki_cpu.ir & 7;
}
template <uint32_t MATCH, uint32_t MASK>
inline unsigned reg_x() {
	if constexpr ((MASK & 0xE00) == 0xE00)
		return (MATCH >> 9) & 7;
	else
		return (m68ki_cpu.ir >> 9) & 7;
}

// -(An) of a memory-to-memory byte form steps A7 by 2.
template <int S, bool A7>
inline uint32_t predec(unsigned reg) {
	if constexpr (S == 8 && A7)
		return m68ki_ea<Ea::PD7, 8>(7);
	else
		return m68ki_ea<Ea::PD, S>(reg);
}
template <int S, bool A7>
inline uint32_t postinc(unsigned reg) {
	if constexpr (S == 8 && A7)
		return m68ki_ea<Ea::PI7, 8>(7);
	else
		return m68ki_ea<Ea::PI, S>(reg);
}

// Decimal steps.  Digits above 9 give exactly what these steps yield; N
// follows bit 7 of the stored byte and V is never touched.
inline uint32_t abcd(uint32_t s, uint32_t d) {
	uint32_t lo = (s & 0x0F) + (d & 0x0F) + x_bit();
	if (lo > 9)
		lo += 6;
	uint32_t res = (s & 0xF0) + (d & 0xF0) + lo;
	m68ki_cpu_core &c = m68ki_cpu;
	if (res > 0x99) {
		c.flag_c = c.flag_x = 0x100;
		res -= 0xA0;
	} else {
		c.flag_c = c.flag_x = 0;
	}
	c.flag_n = res;
	res &= 0xFF;
	clear_z_if_nonzero(res);
	return res;
}

inline uint32_t sbcd(uint32_t s, uint32_t d) {
	int32_t lo = static_cast<int32_t>(d & 0x0F) - static_cast<int32_t>(s & 0x0F) - static_cast<int32_t>(x_bit());
	if (lo < 0 || lo > 9)
		lo -= 6;
	int32_t res = static_cast<int32_t>(d & 0xF0) - static_cast<int32_t>(s & 0xF0) + lo;
	m68ki_cpu_core &c = m68ki_cpu;
	if (res < 0 || res > 0x99) {
		c.flag_c = c.flag_x = 0x100;
		res += 0xA0;
	} else {
		c.flag_c = c.flag_x = 0;
	}
	const uint32_t r = static_cast<uint32_t>(res) & 0xFF;
	c.flag_n = r;
	clear_z_if_nonzero(r);
	return r;
}

// ADD, SUB and their address, immediate, quick and extended forms; NEG,
// NEGX and the decimal group; the compares.
template <uint32_t MATCH, uint32_t MASK>
void arith_op() {
	constexpr unsigned line = MATCH >> 12;
	constexpr unsigned opmode = (MATCH >> 6) & 7;
	constexpr unsigned mode_field = (MATCH >> 3) & 7;
	constexpr Ea M = m68ki_mode_of_row(MATCH, MASK);
	constexpr int S = size_of(MATCH);
	m68ki_cpu_core &c = m68ki_cpu;

	if constexpr (line == 0xD || line == 0x9) {
		constexpr bool SUB = line == 0x9;
		if constexpr (opmode == 3 || opmode == 7) {
			// ADDA, SUBA: An is read before the source, so a step of An
			// by its own addressing mode does not survive.
			uint32_t &an = c.regs[8 + reg_x<MATCH, MASK>()];
			const uint32_t dst = an;
			const uint32_t src = opmode == 3 ? m68ki_sext16(m68ki_oper<M, 16>(reg_y<MATCH, MASK>()))
							 : m68ki_oper<M, 32>(reg_y<MATCH, MASK>());
			an = SUB ? dst - src : dst + src;
		} else if constexpr (opmode < 3) {
			const uint32_t src = m68ki_oper<M, S>(reg_y<MATCH, MASK>());
			uint32_t &dx = c.regs[reg_x<MATCH, MASK>()];
			m68ki_set_low<S>(dx, add_sub<S, SUB, false>(src, m68ki_mask<S>(dx)));
		} else if constexpr (mode_field == 0) {
			const uint32_t src = m68ki_mask<S>(c.regs[reg_y<MATCH, MASK>()]);
			uint32_t &dx = c.regs[reg_x<MATCH, MASK>()];
			m68ki_set_low<S>(dx, add_sub<S, SUB, true>(src, m68ki_mask<S>(dx)));
		} else if constexpr (mode_field == 1) {
			constexpr bool y7 = (MASK & 7) == 7, x7 = (MASK & 0xE00) == 0xE00;
			const uint32_t src = m68ki_read<S>(predec<S, y7>(reg_y<MATCH, MASK>()));
			const uint32_t ea = predec<S, x7>(reg_x<MATCH, MASK>());
			m68ki_write<S>(ea, add_sub<S, SUB, true>(src, m68ki_read<S>(ea)));
		} else {
			const uint32_t src = m68ki_mask<S>(c.regs[reg_x<MATCH, MASK>()]);
			const uint32_t ea = m68ki_ea<M, S>(reg_y<MATCH, MASK>());
			m68ki_write<S>(ea, add_sub<S, SUB, false>(src, m68ki_read<S>(ea)));
		}
	} else if constexpr (line == 0x0) {
		constexpr unsigned which = (MATCH >> 9) & 7;  // 2 subi, 3 addi, 6 cmpi
		if constexpr (which == 6) {
			if constexpr (M == Ea::PCDI || M == Ea::PCIX) {
				// 68020 forms, refused on every type before the immediate.
				m68ki_exception_illegal();
			} else {
				const uint32_t src = m68ki_read_imm<S>();
				compare<S>(src, m68ki_oper<M, S>(reg_y<MATCH, MASK>()));
			}
		} else {
			const uint32_t src = m68ki_read_imm<S>();
			m68ki_modify<M, S>(reg_y<MATCH, MASK>(),
				       [src](uint32_t d) { return add_sub<S, which == 2, false>(src, d); });
		}
	} else if constexpr (line == 0x5) {
		constexpr bool SUB = (MATCH & 0x100) != 0;
		const uint32_t q = (((c.ir >> 9) - 1) & 7) + 1;
		if constexpr (M == Ea::A) {
			// The whole register, no flags, for words as for longs.
			uint32_t &an = c.regs[8 + reg_y<MATCH, MASK>()];
			an = SUB ? an - q : an + q;
		} else {
			m68ki_modify<M, S>(reg_y<MATCH, MASK>(), [q](uint32_t d) { return add_sub<S, SUB, false>(q, d); });
		}
	} else if constexpr (line == 0x4) {
		constexpr unsigned group = (MATCH >> 8) & 0xF;  // 0 negx, 4 neg, 8 nbcd
		if constexpr (group == 0x4) {
			m68ki_modify<M, S>(reg_y<MATCH, MASK>(), [](uint32_t d) { return negate<S, false>(d); });
		} else if constexpr (group == 0x0) {
			m68ki_modify<M, S>(reg_y<MATCH, MASK>(), [](uint32_t d) { return negate<S, true>(d); });
		} else {
			// NBCD: 0 - d - x in decimal.  Zero with X clear is the one
			// case that writes nothing and leaves Z alone.
			const unsigned y = reg_y<MATCH, MASK>();
			uint32_t ea = 0, d;
			if constexpr (M == Ea::D) {
				d = c.regs[y] & 0xFF;
			} else {
				ea = m68ki_ea<M, 8>(y);
				d = m68ki_read_8(ea);
			}
			uint32_t t = (0x9Au - d - x_bit()) & 0xFF;
			if (t == 0x9A) {
				c.flag_c = c.flag_x = 0;
				c.flag_n = 0x9A;
				return;
			}
			if ((t & 0x0F) == 0x0A)
				t = ((t & 0xF0) + 0x10) & 0xFF;
			if constexpr (M == Ea::D)
				m68ki_set_low<8>(c.regs[y], t);
			else
				m68ki_write_8(ea, t);
			clear_z_if_nonzero(t);
			c.flag_c = c.flag_x = 0x100;
			c.flag_n = t;
		}
	} else if constexpr (line == 0xC || line == 0x8) {
		// ABCD (0xC), SBCD (0x8)
		constexpr bool SBCD = line == 0x8;
		if constexpr (mode_field == 0) {
			const uint32_t s = c.regs[reg_y<MATCH, MASK>()] & 0xFF;
			uint32_t &dx = c.regs[reg_x<MATCH, MASK>()];
			m68ki_set_low<8>(dx, SBCD ? sbcd(s, dx & 0xFF) : abcd(s, dx & 0xFF));
		} else {
			constexpr bool y7 = (MASK & 7) == 7, x7 = (MASK & 0xE00) == 0xE00;
			const uint32_t s = m68ki_read_8(predec<8, y7>(reg_y<MATCH, MASK>()));
			const uint32_t ea = predec<8, x7>(reg_x<MATCH, MASK>());
			const uint32_t d = m68ki_read_8(ea);
			m68ki_write_8(ea, SBCD ? sbcd(s, d) : abcd(s, d));
		}
	} else if constexpr (line == 0xB) {
		if constexpr (opmode == 3 || opmode == 7) {
			// CMPA: Ax is read after the source's address is formed, so a
			// step of Ax by its own addressing mode is seen.
			const uint32_t src = opmode == 3 ? m68ki_sext16(m68ki_oper<M, 16>(reg_y<MATCH, MASK>()))
							 : m68ki_oper<M, 32>(reg_y<MATCH, MASK>());
			compare<32>(src, c.regs[8 + reg_x<MATCH, MASK>()]);
		} else if constexpr (opmode < 3) {
			const uint32_t src = m68ki_oper<M, S>(reg_y<MATCH, MASK>());
			compare<S>(src, m68ki_mask<S>(c.regs[reg_x<MATCH, MASK>()]));
		} else {
			// CMPM (Ay)+,(Ax)+
			constexpr bool y7 = (MASK & 7) == 7, x7 = (MASK & 0xE00) == 0xE00;
			const uint32_t src = m68ki_read<S>(postinc<S, y7>(reg_y<MATCH, MASK>()));
			const uint32_t dst = m68ki_read<S>(postinc<S, x7>(reg_x<MATCH, MASK>()));
			compare<S>(src, dst);
		}
	}
}

}  // namespace

#define M68K_STAMP_ROW(handler, mask, match, c0, c1, c2) \
	void handler() { arith_op<match, mask>(); }
M68K_ROWS_ARITH(M68K_STAMP_ROW)
#undef M68K_STAMP_ROW
