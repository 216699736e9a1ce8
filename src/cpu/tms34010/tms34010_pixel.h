/*
 * TMS34010 core: what the pixel pipeline gives the graphics instructions and
 * the block engines (tms34010_pixel.cpp, tms34010_engines.cpp).
 */
#ifndef CPU_TMS34010_TMS34010_PIXEL_H
#define CPU_TMS34010_TMS34010_PIXEL_H

#include "tms34010_internal.h"

namespace tms_pixel {

/* B-file registers in their graphics roles. */
enum : unsigned {
	SADDR = 0, SPTCH = 1, DADDR = 2, DPTCH = 3, OFFSET = 4, WSTART = 5, WEND = 6, DYDX = 7,
	COLOR0 = 8, COLOR1 = 9, COUNT = 10, INC1 = 11, INC2 = 12, PATTRN = 13
};

TMS_INLINE uint32_t &breg(unsigned n) { return reg<true>(n); }
TMS_INLINE int32_t half_x(uint32_t p) { return static_cast<int16_t>(p & 0xFFFF); }
TMS_INLINE int32_t half_y(uint32_t p) { return static_cast<int16_t>(p >> 16); }
TMS_INLINE uint32_t make_point(uint32_t x, uint32_t y) { return (x & 0xFFFF) | (y & 0xFFFF) << 16; }

/* The shifts come from PSIZE and CONVDP writes; a copied-in record may hold
 * any value, and only five bits of a shift count. */
TMS_INLINE uint32_t xy_to_linear(uint32_t p) {
	return breg(OFFSET) + (((p & 0xFFFF) << (state.x_shift & 31)) | ((p >> 16) << (state.y_shift & 31)));
}

/* Word raster operation: destination word, pixel mask, source bits in the
 * mask's place; the new pixel bits, within the mask. */
using WordOp = uint32_t (*)(uint32_t d, uint32_t m, uint32_t s);
extern const WordOp pixel_op_table[32];
extern const uint8_t pixel_op_timing_table[33];
extern const uint8_t pixelsize_lookup[32];
extern const tms34010_raster_op raster_ops[32];

/* What the PIXBLT and FILL instructions chose for their engine. */
extern WordOp pixel_op;
extern int pixel_op_timing;

/* Clips the destination rectangle in DADDR and DYDX to the window; the
 * extra cycles (0 with windowing off). */
int apply_window(int source_bits, int source_linear);

/* Word functions of the shift-register mode, on byte addresses. */
uint32_t shiftreg_r(uint32_t byte_address);
void shiftreg_w(uint32_t byte_address, uint32_t data);
uint32_t dummy_shiftreg_r(uint32_t byte_address);

/* The engines, by table position size index x 64 + PPOP x 2 + T. */
using FillEngine = void (*)(int dst_linear);
using BltEngine = void (*)(int src_linear, int dst_linear);
extern const std::array<FillEngine, 320> fill_op_table;
extern const std::array<FillEngine, 320> pixblt_b_op_table;
extern const std::array<BltEngine, 320> pixblt_op_table;
extern const std::array<BltEngine, 320> pixblt_r_op_table;

}  // namespace tms_pixel

#endif
