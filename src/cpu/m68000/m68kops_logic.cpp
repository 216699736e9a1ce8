// AND, OR, EOR, NOT and their immediate, CCR and SR forms, stamped from one
// template over the rows.
#include "m68kops.h"

namespace {

constexpr int size_of(uint32_t match) {
	return ((match >> 6) & 3) == 0 ? 8 : ((match >> 6) & 3) == 1 ? 16 : 32;
}

enum class Logic { And, Or, Eor, Not };

template <Logic L>
constexpr uint32_t combine(uint32_t a, uint32_t b) {
	if constexpr (L == Logic::And)
		return a & b;
	else if constexpr (L == Logic::Or)
		return a | b;
	else if constexpr (L == Logic::Eor)
		return a ^ b;
	else
		return ~b;
}

// The operation of a row: the CCR/SR and immediate forms by bits 11-9 of
// line 0, the register forms by their line.
constexpr Logic logic_of(uint32_t match) {
	const unsigned line = match >> 12;
	if (line == 0xC)
		return Logic::And;
	if (line == 0x8)
		return Logic::Or;
	if (line == 0xB)
		return Logic::Eor;
	if (line == 0x4)
		return Logic::Not;
	const unsigned which = (match >> 9) & 7;
	return which == 1 ? Logic::And : which == 0 ? Logic::Or : Logic::Eor;
}

template <uint32_t MATCH, uint32_t MASK>
void logic_op() {
	constexpr unsigned line = MATCH >> 12;
	constexpr Logic L = logic_of(MATCH);
	constexpr int S = size_of(MATCH);
	constexpr Ea M = m68ki_mode_of_row(MATCH, MASK);
	m68ki_cpu_core &c = m68ki_cpu;
	const unsigned y = c.ir & 7;

	if constexpr (line == 0x0 && (MATCH & 0x3F) == 0x3C) {
		if constexpr ((MATCH & 0xC0) == 0) {
			// To CCR: only X N Z V C take effect; no interrupt check.
			const uint32_t imm = m68ki_read_imm_16();
			m68ki_set_ccr(combine<L>(m68ki_get_ccr(), imm));
		} else {
			// To SR: privileged; the immediate stays unread when refused.
			if (!m68ki_supervisor_or_trap())
				return;
			const uint32_t imm = m68ki_read_imm_16();
			m68ki_set_sr(combine<L>(m68ki_get_sr(), imm) & c.sr_implemented_mask);
		}
	} else if constexpr (line == 0x0) {
		const uint32_t imm = m68ki_read_imm<S>();
		m68ki_modify<M, S>(y, [imm](uint32_t d) {
			const uint32_t r = m68ki_mask<S>(combine<L>(d, imm));
			m68ki_set_nz_clear_vc<S>(r);
			return r;
		});
	} else if constexpr (line == 0x4) {
		m68ki_modify<M, S>(y, [](uint32_t d) {
			const uint32_t r = m68ki_mask<S>(~d);
			m68ki_set_nz_clear_vc<S>(r);
			return r;
		});
	} else if constexpr ((MATCH & 0x100) == 0) {
		// AND, OR to Dx.
		const uint32_t src = m68ki_oper<M, S>(y);
		uint32_t &dx = m68ki_dx();
		const uint32_t r = m68ki_mask<S>(combine<L>(dx, src));
		m68ki_set_low<S>(dx, r);
		m68ki_set_nz_clear_vc<S>(r);
	} else {
		// AND, OR, EOR of Dx into the operand.
		const uint32_t src = m68ki_dx();
		m68ki_modify<M, S>(y, [src](uint32_t d) {
			const uint32_t r = m68ki_mask<S>(combine<L>(d, src));
			m68ki_set_nz_clear_vc<S>(r);
			return r;
		});
	}
}

}  // namespace

#define M68K_STAMP_ROW(handler, mask, match, c0, c1, c2) \
	void handler() { logic_op<match, mask>(); }
M68K_ROWS_LOGIC(M68K_STAMP_ROW)
#undef M68K_STAMP_ROW
