/*
 * TMS34010 core: the opcodes only the TMS34020 defines.  In 34010 mode they
 * take the illegal-opcode trap; in 34020 mode they do nothing at all (no
 * cycles, no extension words), except ADDXYI, which adds an immediate point.
 */
#ifndef CPU_TMS34010_TMS34010_34020_H
#define CPU_TMS34010_TMS34010_34020_H

#include "tms34010_graphics.h"
#include "tms34010_internal.h"

namespace tms_34020 {

/* One handler per instruction form, so each is its own dispatch entry. */
enum class Op {
	idle, mwait, blmove, setcsp, setcdp, setcmp, cmovgc_a, cmovgc_b, cmovgc_a_s, cmovgc_b_s, cmovcg_a, cmovcg_b,
	cmovmc_f, cmovcm_f, cmovcm_b, cmovmc_f_va, cmovmc_f_vb, cmovmc_b, cexec_l, cexec_s, cvsxyl_a, cvsxyl_b,
	cvdxyl_a, cvdxyl_b, cvmxyl_a, cvmxyl_b, exgps_a, exgps_b, getps_a, getps_b, rpix_a, rpix_b, retm, trapl, clip,
	vblt_b_l, vfill_l, pfill_xy, tfill_xy, vlcol, fpixeq, fpixne, linit, fline, pixblt_l_m_l, rmo_a, rmo_b, swapf_a,
	swapf_b, cmp_k_a, cmp_k_b
};

template <Op OP>
void nothing() {
	if (!state.tms34020_mode) unimpl();
}

template <bool B>
void addxyi() {
	if (!state.tms34020_mode) {
		unimpl();
		return;
	}
	const uint32_t imm = imm32();
	uint32_t &d = reg<B>(rd());
	d = tms_graphics::add_xy_flags(d, imm);
	charge(1);
}

}  // namespace tms_34020

#endif
