// MOVEM and MOVEP.  MOVEM charges its per-register cycles itself, after the
// last transfer, on top of the table value the loop charges.
#include "m68kops.h"

namespace {

template <int S>
inline void charge_registers(unsigned count) {
	const uint32_t shift = S == 16 ? m68ki_cpu.movem_word_shift : m68ki_cpu.movem_long_shift;
	m68ki_use_cycles(static_cast<int32_t>(count << shift));
}

template <uint32_t MATCH, uint32_t MASK>
void movem_op() {
	m68ki_cpu_core &c = m68ki_cpu;
	constexpr int S = (MATCH & 0x40) ? 32 : 16;
	constexpr unsigned step = S / 8;
	constexpr Ea M = m68ki_mode_of_row(MATCH, MASK);
	const unsigned y = c.ir & 7;
	const uint32_t list = m68ki_read_imm_16();
	unsigned count = 0;

	if constexpr ((MATCH & 0x400) == 0) {
		// Registers to memory.
		if constexpr (M == Ea::PD) {
			// Reversed mask, highest register at the highest address; An
			// is stored only at the end, so a listed An is written with
			// its value at the start.
			uint32_t ea = c.regs[8 + y];
			for (uint32_t m = list; m; m &= m - 1) {
				ea -= step;
				m68ki_write<S>(ea, c.regs[15 - __builtin_ctz(m)]);
				count++;
			}
			c.regs[8 + y] = ea;
		} else {
			uint32_t ea = m68ki_ea<M, S>(y);
			for (uint32_t m = list; m; m &= m - 1) {
				m68ki_write<S>(ea, c.regs[__builtin_ctz(m)]);
				ea += step;
				count++;
			}
		}
	} else {
		// Memory to registers; words are sign-extended for data registers
		// too.  For (An)+ the final address replaces a loaded An.
		uint32_t ea;
		if constexpr (M == Ea::PI)
			ea = c.regs[8 + y];
		else
			ea = m68ki_ea<M, S>(y);
		for (uint32_t m = list; m; m &= m - 1) {
			c.regs[__builtin_ctz(m)] = S == 16 ? m68ki_sext16(m68ki_read_16(ea)) : m68ki_read_32(ea);
			ea += step;
			count++;
		}
		if constexpr (M == Ea::PI)
			c.regs[8 + y] = ea;
	}
	charge_registers<S>(count);
}

// MOVEP: every second byte from An + d16, most significant byte first,
// one host call per byte.
template <uint32_t MATCH, uint32_t MASK>
void movep_op() {
	m68ki_cpu_core &c = m68ki_cpu;
	const uint32_t ea = c.regs[8 + (c.ir & 7)] + m68ki_sext16(m68ki_read_imm_16());
	uint32_t &dx = c.regs[(c.ir >> 9) & 7];
	constexpr bool to_memory = (MATCH & 0x80) != 0;
	constexpr bool is_long = (MATCH & 0x40) != 0;
	if constexpr (to_memory) {
		if constexpr (is_long) {
			m68ki_write_8(ea, dx >> 24);
			m68ki_write_8(ea + 2, dx >> 16);
			m68ki_write_8(ea + 4, dx >> 8);
			m68ki_write_8(ea + 6, dx);
		} else {
			m68ki_write_8(ea, dx >> 8);
			m68ki_write_8(ea + 2, dx);
		}
	} else if constexpr (is_long) {
		uint32_t v = m68ki_read_8(ea) << 24;
		v |= m68ki_read_8(ea + 2) << 16;
		v |= m68ki_read_8(ea + 4) << 8;
		dx = v | m68ki_read_8(ea + 6);
	} else {
		uint32_t v = m68ki_read_8(ea) << 8;
		m68ki_set_low<16>(dx, v | m68ki_read_8(ea + 2));
	}
}

template <uint32_t MATCH, uint32_t MASK>
void op() {
	if constexpr ((MATCH & 0xF000) == 0)
		movep_op<MATCH, MASK>();
	else
		movem_op<MATCH, MASK>();
}

}  // namespace

#define M68K_STAMP_ROW(handler, mask, match, c0, c1, c2) \
	void handler() { op<match, mask>(); }
M68K_ROWS_MOVEM(M68K_STAMP_ROW)
#undef M68K_STAMP_ROW
