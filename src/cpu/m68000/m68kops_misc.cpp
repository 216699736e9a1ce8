// LEA, PEA, EXG, SWAP, EXT, LINK, UNLK, CLR and TAS, stamped from one
// template over the rows.
#include "m68kops.h"

namespace {

template <uint32_t MATCH, uint32_t MASK>
void misc_op() {
	m68ki_cpu_core &c = m68ki_cpu;
	constexpr Ea M = m68ki_mode_of_row(MATCH, MASK);
	const unsigned y = c.ir & 7;

	if constexpr ((MATCH & 0xF1C0) == 0x41C0) {  // LEA
		c.regs[8 + ((c.ir >> 9) & 7)] = m68ki_ea<M, 32>(y);
	} else if constexpr ((MATCH & 0xFFC0) == 0x4840) {
		if constexpr (M == Ea::D) {  // SWAP
			uint32_t &dy = c.regs[y];
			dy = dy << 16 | dy >> 16;
			m68ki_set_nz_clear_vc<32>(dy);
		} else {  // PEA: the address is formed before A7 moves
			const uint32_t ea = m68ki_ea<M, 32>(y);
			m68ki_push_32(ea);
		}
	} else if constexpr ((MATCH & 0xF000) == 0xC000) {  // EXG
		constexpr unsigned kind = MATCH & 0x1F8;  // 0x140 dd, 0x148 aa, 0x188 da
		const unsigned x = (c.ir >> 9) & 7;
		uint32_t &rx = c.regs[(kind == 0x148 ? 8 : 0) + x];
		uint32_t &ry = c.regs[(kind == 0x140 ? 0 : 8) + y];
		const uint32_t t = rx;
		rx = ry;
		ry = t;
	} else if constexpr (MATCH == 0x4880) {  // EXT.W
		uint32_t &dy = c.regs[y];
		m68ki_set_low<16>(dy, m68ki_sext8(dy));
		m68ki_set_nz_clear_vc<16>(dy);
	} else if constexpr (MATCH == 0x48C0) {  // EXT.L
		uint32_t &dy = c.regs[y];
		dy = m68ki_sext16(dy);
		m68ki_set_nz_clear_vc<32>(dy);
	} else if constexpr ((MATCH & 0xFFF8) == 0x4E50) {  // LINK An,#d16
		if constexpr (MATCH == 0x4E57) {
			// The lowered A7 itself is what gets stacked.
			REG_SP -= 4;
			m68ki_write_32(REG_SP, REG_SP);
		} else {
			uint32_t &an = c.regs[8 + y];
			m68ki_push_32(an);
			an = REG_SP;
		}
		REG_SP += m68ki_sext16(m68ki_read_imm_16());
	} else if constexpr ((MATCH & 0xFFF8) == 0x4E58) {  // UNLK
		if constexpr (MATCH == 0x4E5F) {
			REG_SP = m68ki_read_32(REG_SP);
		} else {
			uint32_t &an = c.regs[8 + y];
			const uint32_t frame = an;
			REG_SP = frame + 4;
			an = m68ki_read_32(frame);
		}
	} else if constexpr ((MATCH & 0xFFF8) == 0x4808) {  // LINK.L: a 68020 form
		m68ki_exception_illegal();
	} else if constexpr ((MATCH & 0xFF00) == 0x4200) {  // CLR: written, never read
		constexpr int S = ((MATCH >> 6) & 3) == 0 ? 8 : ((MATCH >> 6) & 3) == 1 ? 16 : 32;
		if constexpr (M == Ea::D)
			m68ki_set_low<S>(c.regs[y], 0);
		else
			m68ki_write<S>(m68ki_ea<M, S>(y), 0);
		c.flag_n = 0;
		c.flag_z_clear = 0;
		c.flag_v = 0;
		c.flag_c = 0;
	} else if constexpr ((MATCH & 0xFFC0) == 0x4AC0) {  // TAS: two plain accesses
		if constexpr (M == Ea::D) {
			uint32_t &dy = c.regs[y];
			m68ki_set_nz_clear_vc<8>(dy & 0xFF);
			dy |= 0x80;
		} else {
			const uint32_t ea = m68ki_ea<M, 8>(y);
			const uint32_t v = m68ki_read_8(ea);
			m68ki_set_nz_clear_vc<8>(v);
			m68ki_write_8(ea, v | 0x80);
		}
	} else {
		static_assert(MATCH == 0, "row without an operation");
	}
}

}  // namespace

#define M68K_STAMP_ROW(handler, mask, match, c0, c1, c2) \
	void handler() { misc_op<match, mask>(); }
M68K_ROWS_MISC(M68K_STAMP_ROW)
#undef M68K_STAMP_ROW
