// MULU.W, MULS.W, DIVU.W, DIVS.W, CHK.W and TST.  Multiplication and
// division cost the fixed values of their rows, whatever the operands.
#include "m68kops.h"

namespace {

inline void set_quotient_flags(uint32_t quotient) {
	m68ki_cpu_core &c = m68ki_cpu;
	c.flag_n = m68ki_nflag<16>(quotient);
	c.flag_z_clear = quotient & 0xFFFF;
	c.flag_v = 0;
	c.flag_c = 0;
}

template <uint32_t MATCH, uint32_t MASK>
void muldiv_op() {
	m68ki_cpu_core &c = m68ki_cpu;
	constexpr Ea M = m68ki_mode_of_row(MATCH, MASK);
	constexpr uint32_t family = MATCH & 0xF1C0;

	if constexpr ((MATCH & 0xFF00) == 0x4A00) {  // TST
		constexpr int S = ((MATCH >> 6) & 3) == 0 ? 8 : ((MATCH >> 6) & 3) == 1 ? 16 : 32;
		m68ki_set_nz_clear_vc<S>(m68ki_oper<M, S>(c.ir & 7));
		return;
	}
	// The source is read first, then Dn.
	const uint32_t src = m68ki_oper<M, 16>(c.ir & 7);
	uint32_t &dn = c.regs[(c.ir >> 9) & 7];
	if constexpr (family == 0xC0C0) {  // MULU.W
		const uint32_t p = (dn & 0xFFFF) * src;
		dn = p;
		m68ki_set_nz_clear_vc<32>(p);
	} else if constexpr (family == 0xC1C0) {  // MULS.W
		// Exact in 32 bits: |product| <= 2^30, no signed overflow.
		const int32_t p = static_cast<int32_t>(static_cast<int16_t>(dn)) * static_cast<int16_t>(src);
		dn = static_cast<uint32_t>(p);
		m68ki_set_nz_clear_vc<32>(dn);
	} else if constexpr (family == 0x80C0) {  // DIVU.W
		if (src == 0) {
			m68ki_trap(EXCEPTION_ZERO_DIVIDE);
			return;
		}
		const uint32_t quotient = dn / src;
		if (quotient < 0x10000) {
			dn = (dn % src) << 16 | quotient;
			set_quotient_flags(quotient);
		} else {
			c.flag_v = 0x80;
		}
	} else if constexpr (family == 0x81C0) {  // DIVS.W
		if (src == 0) {
			m68ki_trap(EXCEPTION_ZERO_DIVIDE);
			return;
		}
		const int32_t divisor = static_cast<int16_t>(src);
		if (dn == 0x80000000u && divisor == -1) {
			// The one quotient the host division cannot form; it is 0.
			dn = 0;
			set_quotient_flags(0);
			return;
		}
		const int32_t dividend = static_cast<int32_t>(dn);
		const int32_t quotient = dividend / divisor;
		const int32_t remainder = dividend - quotient * divisor;
		if (quotient >= -0x8000 && quotient <= 0x7FFF) {
			dn = (static_cast<uint32_t>(remainder) & 0xFFFF) << 16 | (static_cast<uint32_t>(quotient) & 0xFFFF);
			set_quotient_flags(static_cast<uint32_t>(quotient));
		} else {
			c.flag_v = 0x80;
		}
	} else {  // CHK.W: only N changes, and only when it traps
		const int32_t value = static_cast<int16_t>(dn);
		const int32_t bound = static_cast<int16_t>(src);
		if (value < 0) {
			c.flag_n = 0x80;
			m68ki_trap(EXCEPTION_CHK);
		} else if (value > bound) {
			c.flag_n = 0;
			m68ki_trap(EXCEPTION_CHK);
		}
	}
}

}  // namespace

#define M68K_STAMP_ROW(handler, mask, match, c0, c1, c2) \
	void handler() { muldiv_op<match, mask>(); }
M68K_ROWS_MULDIV(M68K_STAMP_ROW)
#undef M68K_STAMP_ROW
