/*
 * TMS34010 core: graphics instruction handlers.  The XY arithmetic, CPW,
 * CVXYL, MOVX and MOVY work on registers and are built.
 *
 * Not built yet: PIXT in its six forms, DRAV, LINE and the PIXBLT and FILL
 * instructions, which need the pixel pipeline and the engines.  Until they
 * are, their slots take the illegal-opcode trap, so a program that uses
 * them stops visibly instead of running on with nothing drawn.
 */
#ifndef CPU_TMS34010_TMS34010_GRAPHICS_H
#define CPU_TMS34010_TMS34010_GRAPHICS_H

#include "tms34010_internal.h"

namespace tms_graphics {

/* B-file registers with a graphics role. */
enum : unsigned { OFFSET = 4, WSTART = 5, WEND = 6 };

TMS_INLINE uint32_t x_of(uint32_t p) { return p & 0xFFFF; }
TMS_INLINE uint32_t y_of(uint32_t p) { return p >> 16; }
TMS_INLINE int32_t sx(uint32_t p) { return static_cast<int16_t>(p & 0xFFFF); }
TMS_INLINE int32_t sy(uint32_t p) { return static_cast<int16_t>(p >> 16); }
TMS_INLINE uint32_t point(uint32_t x, uint32_t y) { return (x & 0xFFFF) | (y & 0xFFFF) << 16; }

/* The halves add alone; N and Z test the new X and Y, V and C their top
 * bits. */
TMS_INLINE uint32_t add_xy_flags(uint32_t d, uint32_t s) {
	const uint32_t x = (x_of(d) + x_of(s)) & 0xFFFF;
	const uint32_t y = (y_of(d) + y_of(s)) & 0xFFFF;
	state.n_flag = x == 0;
	state.c_flag = y & 0x8000;
	state.not_z = y;
	state.v_flag = x & 0x8000;
	return point(x, y);
}

template <bool B>
void add_xy() {
	uint32_t &d = reg<B>(rd());
	d = add_xy_flags(d, reg<B>(rs()));
	charge(1);
}

template <bool B>
void sub_xy() {
	uint32_t &d = reg<B>(rd());
	const uint32_t s = reg<B>(rs()), v = d;
	state.n_flag = x_of(v) == x_of(s);
	state.c_flag = sy(v) < sy(s);
	state.not_z = y_of(v) != y_of(s);
	state.v_flag = sx(v) < sx(s);
	d = point(x_of(v) - x_of(s), y_of(v) - y_of(s));
	charge(1);
}

template <bool B>
void cmp_xy() {
	const uint32_t s = reg<B>(rs()), v = reg<B>(rd());
	const uint32_t x = (x_of(v) - x_of(s)) & 0xFFFF, y = (y_of(v) - y_of(s)) & 0xFFFF;
	state.n_flag = x == 0;
	state.c_flag = y & 0x8000;
	state.not_z = y;
	state.v_flag = x & 0x8000;
	charge(1);
}

/* Window code of a point against WSTART and WEND, on their edges inside. */
TMS_INLINE uint32_t window_code(uint32_t p) {
	const uint32_t ws = reg<true>(WSTART), we = reg<true>(WEND);
	uint32_t code = 0;
	if (sx(p) < sx(ws)) code |= 0x20;
	if (sx(p) > sx(we)) code |= 0x40;
	if (sy(p) < sy(ws)) code |= 0x80;
	if (sy(p) > sy(we)) code |= 0x100;
	return code;
}

template <bool B>
void cpw() {
	const uint32_t code = window_code(reg<B>(rs()));
	reg<B>(rd()) = code;
	state.v_flag = code != 0;
	charge(1);
}

/* The shifts come from PSIZE and CONVDP writes; a copied-in record may hold
 * any value, and only five bits of a shift count. */
TMS_INLINE uint32_t xy_to_linear(uint32_t p) {
	return reg<true>(OFFSET) + ((x_of(p) << (state.x_shift & 31)) | (y_of(p) << (state.y_shift & 31)));
}

template <bool B>
void cvxyl() {
	reg<B>(rd()) = xy_to_linear(reg<B>(rs()));
	charge(3);
}

template <bool B>
void movx() {
	uint32_t &d = reg<B>(rd());
	d = (d & 0xFFFF0000u) | x_of(reg<B>(rs()));
	charge(1);
}

template <bool B>
void movy() {
	uint32_t &d = reg<B>(rd());
	d = (d & 0xFFFFu) | (reg<B>(rs()) & 0xFFFF0000u);
	charge(1);
}

/* The instructions that are not built yet, one handler each. */
enum class Pending {
	pixt_rixy_a, pixt_rixy_b, pixt_ixyr_a, pixt_ixyr_b, pixt_ixyixy_a, pixt_ixyixy_b, drav_a, drav_b, pixt_ri_a,
	pixt_ri_b, pixt_ir_a, pixt_ir_b, pixt_ii_a, pixt_ii_b, line, pixblt_l_l, pixblt_l_xy, pixblt_xy_l, pixblt_xy_xy,
	pixblt_b_l, pixblt_b_xy, fill_l, fill_xy
};

template <Pending P>
void not_built() {
	unimpl();
}

}  // namespace tms_graphics

#endif
