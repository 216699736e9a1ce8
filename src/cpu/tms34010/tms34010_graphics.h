/*
 * TMS34010 core: graphics instruction handlers: the XY arithmetic, CPW,
 * CVXYL, MOVX and MOVY on registers; PIXT in its six forms, DRAV and LINE
 * through the selected pixel reader and writer; the PIXBLT and FILL
 * instructions, which choose their engine and hand it the block.
 */
#ifndef CPU_TMS34010_TMS34010_GRAPHICS_H
#define CPU_TMS34010_TMS34010_GRAPHICS_H

#include "tms34010_pixel.h"

namespace tms_graphics {

using tms_pixel::breg;
using tms_pixel::xy_to_linear;
using namespace tms_pixel;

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

TMS_INLINE void write_pixel(uint32_t a, uint32_t v) { state.pixel_write(a, v); }
TMS_INLINE uint32_t read_pixel(uint32_t a) { return state.pixel_read(a); }

/* Only window mode 3 clips single pixels. */
TMS_INLINE bool clipped(uint32_t p) { return state.window_mode == 3 && window_code(p) != 0; }

template <bool B>
void pixt_rixy() {
	const uint32_t d = reg<B>(rd());
	if (!clipped(d)) write_pixel(xy_to_linear(d), reg<B>(rs()));
	charge(4);
}

template <bool B>
void pixt_ixyr() {
	const uint32_t v = read_pixel(xy_to_linear(reg<B>(rs())));
	reg<B>(rd()) = v;
	state.v_flag = v != 0;
	charge(6);
}

template <bool B>
void pixt_ixyixy() {
	write_pixel(xy_to_linear(reg<B>(rd())), read_pixel(xy_to_linear(reg<B>(rs()))));
	charge(7);
}

template <bool B>
void drav() {
	uint32_t &d = reg<B>(rd());
	write_pixel(xy_to_linear(d), breg(COLOR1));
	const uint32_t s = reg<B>(rs());
	d = point(x_of(d) + x_of(s), y_of(d) + y_of(s));
	charge(4);
}

template <bool B>
void pixt_ri() {
	write_pixel(reg<B>(rd()), reg<B>(rs()));
	charge(2);
}

template <bool B>
void pixt_ir() {
	const uint32_t v = read_pixel(reg<B>(rs()));
	reg<B>(rd()) = v;
	state.v_flag = v != 0;
	charge(4);
}

template <bool B>
void pixt_ii() {
	write_pixel(reg<B>(rd()), read_pixel(reg<B>(rs())));
	charge(4);
}

/* One pixel per execution; pc goes back to the instruction until COUNT runs
 * out, so a slice can end, and an interrupt come, between two pixels.  P
 * marks a line in progress and travels in the status word. */
inline void line() {
	if (!state.p_flag) {
		state.p_flag = 1;
		breg(14) = (state.opcode >> 7) & 1;
	}
	if (static_cast<int32_t>(breg(COUNT)) <= 0) {
		state.p_flag = 0;
		return;
	}
	breg(COUNT) -= 1;
	const uint32_t daddr = breg(DADDR);
	if (!clipped(daddr)) write_pixel(xy_to_linear(daddr), breg(COLOR1));
	const uint32_t dydx = breg(DYDX);
	const int32_t dx = sx(dydx), dy = sy(dydx);
	uint32_t dec = breg(SADDR), inc;
	if (static_cast<int32_t>(dec) < static_cast<int32_t>(breg(14))) {
		dec += 2 * static_cast<uint32_t>(dy);
		inc = breg(INC2);
	} else {
		dec += 2 * static_cast<uint32_t>(dy - dx);
		inc = breg(INC1);
	}
	breg(SADDR) = dec;
	breg(DADDR) = point(x_of(daddr) + x_of(inc), y_of(daddr) + y_of(inc));
	charge(2);
	pc_back(16);
}

/* The engine follows CONTROL and PSIZE at every execution, the first and
 * each one that only pays. */
TMS_INLINE unsigned engine_index() {
	const uint32_t control = state.io_regs[TMS34010_CONTROL];
	const unsigned ppop = (control >> 10) & 0x1F;
	pixel_op = pixel_op_table[ppop];
	pixel_op_timing = pixel_op_timing_table[ppop];
	return pixelsize_lookup[state.io_regs[TMS34010_PSIZE] & 0x1F] * 64u + ppop * 2 + ((control >> 5) & 1);
}

template <int SRC_LINEAR, int DST_LINEAR>
void pixblt() {
	const unsigned i = engine_index();
	const auto &table = (state.io_regs[TMS34010_CONTROL] & 0x0100) ? pixblt_r_op_table : pixblt_op_table;
	table[i](SRC_LINEAR, DST_LINEAR);
}

template <int DST_LINEAR>
void pixblt_b() {
	pixblt_b_op_table[engine_index()](DST_LINEAR);
}

template <int DST_LINEAR>
void fill() {
	fill_op_table[engine_index()](DST_LINEAR);
}

}  // namespace tms_graphics

#endif
