// BTST, BCHG, BCLR and BSET with the bit number in a register or in the
// instruction, stamped from one template over the rows.
#include "m68kops.h"

namespace {

enum class Bit { Tst, Chg, Clr, Set };

template <Bit B>
constexpr uint32_t apply(uint32_t v, uint32_t mask) {
	if constexpr (B == Bit::Chg)
		return v ^ mask;
	else if constexpr (B == Bit::Clr)
		return v & ~mask;
	else
		return v | mask;
}

template <uint32_t MATCH, uint32_t MASK>
void bit_op() {
	constexpr Bit B = static_cast<Bit>((MATCH >> 6) & 3);
	constexpr bool dynamic = (MATCH & 0x100) != 0;
	constexpr Ea M = m68ki_mode_of_row(MATCH, MASK);
	m68ki_cpu_core &c = m68ki_cpu;

	// The static bit number comes before any extension word of the operand.
	const uint32_t number = dynamic ? c.regs[(c.ir >> 9) & 7] : m68ki_read_imm_16();
	if constexpr (M == Ea::D) {
		uint32_t &dy = c.regs[c.ir & 7];
		const uint32_t mask = 1u << (number & 31);
		c.flag_z_clear = dy & mask;
		if constexpr (B != Bit::Tst)
			dy = apply<B>(dy, mask);
	} else if constexpr (M == Ea::I) {
		// BTST Dx,#imm: the low byte of the extension word.
		c.flag_z_clear = m68ki_read_imm_16() & 0xFF & (1u << (number & 7));
	} else {
		const uint32_t mask = 1u << (number & 7);
		const uint32_t ea = m68ki_ea<M, 8>(c.ir & 7);
		const uint32_t v = m68ki_read_8(ea);
		c.flag_z_clear = v & mask;
		if constexpr (B != Bit::Tst)
			m68ki_write_8(ea, apply<B>(v, mask));
	}
}

}  // namespace

#define M68K_STAMP_ROW(handler, mask, match, c0, c1, c2) \
	void handler() { bit_op<match, mask>(); }
M68K_ROWS_BITS(M68K_STAMP_ROW)
#undef M68K_STAMP_ROW
