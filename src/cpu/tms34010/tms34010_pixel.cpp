/*
 * TMS34010 core: the pixel pipeline.  One reader per pixel size and one
 * writer per size and mode (plain, raster, transparent, raster and
 * transparent), chosen when DPYCTL, CONTROL or PSIZE change, so a pixel
 * access is one call with no test of those registers on the way; the
 * raster operations in their single-pixel and word forms; the
 * shift-register forms; the window clip of the block engines.
 */
#include "tms34010_pixel.h"

#include <utility>

namespace tms_pixel {

WordOp pixel_op = nullptr;
int pixel_op_timing = 2;

namespace {

template <unsigned SI>
struct Size {
	static constexpr unsigned bits = 1u << SI;
	static constexpr uint32_t mask = bits == 16 ? 0xFFFFu : (1u << bits) - 1;
	/* bit position of the pixel at bit address a within its word */
	static TMS_INLINE unsigned position(uint32_t a) { return a & 15 & ~(bits - 1); }
};

TMS_INLINE int word_address(uint32_t a) { return static_cast<int>((a & ~15u) >> 3); }
TMS_INLINE uint32_t read_word(uint32_t a) { return static_cast<uint32_t>(cpu_readmem29_word(word_address(a))) & 0xFFFF; }
TMS_INLINE void write_word(uint32_t a, uint32_t w) { cpu_writemem29_word(word_address(a), static_cast<int>(w & 0xFFFF)); }

template <unsigned SI>
uint32_t read_pixel(uint32_t a) {
	using S = Size<SI>;
	const uint32_t word = read_word(a);
	if constexpr (S::bits == 16) return word;
	return (word >> S::position(a)) & S::mask;
}

enum Mode : unsigned { PLAIN, RASTER, TRANSPARENT, RASTER_TRANSPARENT };

template <unsigned SI, unsigned MODE>
void write_pixel(uint32_t a, uint32_t value) {
	using S = Size<SI>;
	const uint32_t v = value & S::mask;
	if constexpr (MODE == TRANSPARENT) {
		if (v == 0) return;
	}
	if constexpr (S::bits == 16 && (MODE == PLAIN || MODE == TRANSPARENT)) {
		write_word(a, v);
		return;
	} else {
		/* The operation this writer was chosen for: the read below is a host
		 * call, which may write CONTROL and leave no operation at all. */
		[[maybe_unused]] const tms34010_raster_op op = state.raster_op;
		const unsigned p = S::position(a);
		const uint32_t word = read_word(a);
		uint32_t r = v;
		if constexpr (MODE == RASTER || MODE == RASTER_TRANSPARENT) {
			r = op(v, (word >> p) & S::mask) & S::mask;
			if constexpr (MODE == RASTER_TRANSPARENT) {
				if (r == 0) return;
			}
		}
		write_word(a, (word & ~(S::mask << p)) | r << p);
	}
}

/* Limit of the saturating add: all ones for PSIZE 0, else 2^PSIZE - 1. */
TMS_INLINE uint32_t saturation_limit() { return 0xFFFFFFFFu >> ((32u - state.io_regs[TMS34010_PSIZE]) & 31); }

template <unsigned PPOP>
uint32_t raster_op(uint32_t s, uint32_t d) {
	if constexpr (PPOP == 1) return s & d;
	if constexpr (PPOP == 2) return s & ~d;
	if constexpr (PPOP == 3) return 0;
	if constexpr (PPOP == 4) return s | ~d;
	if constexpr (PPOP == 5) return ~(s ^ d);
	if constexpr (PPOP == 6) return ~d;
	if constexpr (PPOP == 7) return ~(s | d);
	if constexpr (PPOP == 8) return s | d;
	if constexpr (PPOP == 9) return d;
	if constexpr (PPOP == 10) return s ^ d;
	if constexpr (PPOP == 11) return ~s & d;
	if constexpr (PPOP == 12) return 0xFFFF;
	if constexpr (PPOP == 13) return ~s | d;
	if constexpr (PPOP == 14) return ~(s & d);
	if constexpr (PPOP == 15) return ~s;
	if constexpr (PPOP == 16) return s + d;
	if constexpr (PPOP == 17) {
		const uint32_t sum = s + d, limit = saturation_limit();
		return static_cast<int32_t>(limit) < static_cast<int32_t>(sum) ? limit : sum;
	}
	if constexpr (PPOP == 18) return d - s;
	if constexpr (PPOP == 19) return s < d ? d - s : 0;
	if constexpr (PPOP == 20) return s > d ? s : d;
	if constexpr (PPOP == 21) return s < d ? s : d;
	return s;
}

template <unsigned PPOP>
uint32_t word_op(uint32_t d, uint32_t m, uint32_t s) {
	d &= 0xFFFF;
	if constexpr (PPOP == 1) return s & d;
	if constexpr (PPOP == 2) return s & ~d;
	if constexpr (PPOP == 3) return 0;
	if constexpr (PPOP == 4) return (s | ~d) & m;
	if constexpr (PPOP == 5) return ~(s ^ d) & m;
	if constexpr (PPOP == 6) return ~d & m;
	if constexpr (PPOP == 7) return ~(s | d) & m;
	if constexpr (PPOP == 8) return (s | d) & m;
	if constexpr (PPOP == 9) return d & m;
	if constexpr (PPOP == 10) return (s ^ d) & m;
	if constexpr (PPOP == 11) return ~s & d & m;
	if constexpr (PPOP == 12) return m;
	if constexpr (PPOP == 13) return (~s | d) & m;
	if constexpr (PPOP == 14) return ~(s & d) & m;
	if constexpr (PPOP == 15) return s ^ m;
	if constexpr (PPOP == 16) return (s + d) & m;
	if constexpr (PPOP == 17) {
		const uint32_t sum = s + (d & m);
		return m < sum ? m : sum;
	}
	if constexpr (PPOP == 18) return (d - s) & m;
	if constexpr (PPOP == 19) {
		const int32_t r = static_cast<int32_t>(d & m) - static_cast<int32_t>(s);
		return r < 0 ? 0 : static_cast<uint32_t>(r);
	}
	if constexpr (PPOP == 20) return s > (d & m) ? s : d & m;
	if constexpr (PPOP == 21) return s < (d & m) ? s : d & m;
	return s;
}

template <unsigned... P>
constexpr std::array<tms34010_raster_op, 32> raster_table(std::integer_sequence<unsigned, P...>) {
	return {(P >= 1 && P <= 21 ? &raster_op<P> : nullptr)...};
}
template <unsigned... P>
constexpr std::array<WordOp, 32> word_table(std::integer_sequence<unsigned, P...>) {
	return {(P <= 21 ? &word_op<P> : &word_op<0>)...};
}

constexpr auto kRasterOps = raster_table(std::make_integer_sequence<unsigned, 32>{});
constexpr auto kWordOps = word_table(std::make_integer_sequence<unsigned, 32>{});

const tms34010_pixel_reader pixel_read_ops[5] = {&read_pixel<0>, &read_pixel<1>, &read_pixel<2>, &read_pixel<3>,
                                                 &read_pixel<4>};

template <unsigned MODE>
constexpr std::array<tms34010_pixel_writer, 5> writers_of() {
	return {&write_pixel<0, MODE>, &write_pixel<1, MODE>, &write_pixel<2, MODE>, &write_pixel<3, MODE>,
	        &write_pixel<4, MODE>};
}
const std::array<tms34010_pixel_writer, 5> pixel_write_ops[4] = {writers_of<PLAIN>(), writers_of<RASTER>(),
                                                                 writers_of<TRANSPARENT>(),
                                                                 writers_of<RASTER_TRANSPARENT>()};

/* The display shift register through the host; with no buffer (its
 * allocation failed) or no callback there is nothing to exchange and reads
 * give zeros. */
TMS_INLINE const Tms34010Config *config() { return state.config; }

uint32_t read_pixel_shiftreg(uint32_t a) {
	uint16_t *buffer = state.shift_buffer;
	if (!buffer) return 0;
	if (config() && config()->memory_to_shift) config()->memory_to_shift(a, buffer);
	return buffer[0];
}

void write_pixel_shiftreg(uint32_t a, uint32_t) {
	uint16_t *buffer = state.shift_buffer;
	if (buffer && config() && config()->shift_to_memory) config()->shift_to_memory(a, buffer);
}

}  // namespace

const tms34010_raster_op raster_ops[32] = {
#define R(i) kRasterOps[i]
	R(0),  R(1),  R(2),  R(3),  R(4),  R(5),  R(6),  R(7),  R(8),  R(9),  R(10), R(11), R(12), R(13), R(14), R(15),
	R(16), R(17), R(18), R(19), R(20), R(21), R(22), R(23), R(24), R(25), R(26), R(27), R(28), R(29), R(30), R(31)
#undef R
};

const WordOp pixel_op_table[32] = {
#define W(i) kWordOps[i]
	W(0),  W(1),  W(2),  W(3),  W(4),  W(5),  W(6),  W(7),  W(8),  W(9),  W(10), W(11), W(12), W(13), W(14), W(15),
	W(16), W(17), W(18), W(19), W(20), W(21), W(22), W(23), W(24), W(25), W(26), W(27), W(28), W(29), W(30), W(31)
#undef W
};

const uint8_t pixel_op_timing_table[33] = {2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                           5, 5, 6, 5, 5, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0};

const uint8_t pixelsize_lookup[32] = {0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3,
                                      4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};

uint32_t shiftreg_r(uint32_t b) {
	uint16_t *buffer = state.shift_buffer;
	if (!buffer) return 0;
	if (config() && config()->memory_to_shift) config()->memory_to_shift((b << 3) & ~15u, buffer);
	return buffer[0];
}

void shiftreg_w(uint32_t b, uint32_t) {
	uint16_t *buffer = state.shift_buffer;
	if (buffer && config() && config()->shift_to_memory) config()->shift_to_memory((b << 3) & ~15u, buffer);
}

uint32_t dummy_shiftreg_r(uint32_t) {
	const uint16_t *buffer = state.shift_buffer;
	return buffer ? buffer[0] : 0;
}

namespace {

/* A clipped size goes back into a 16-bit half; one too negative for it
 * stays negative rather than wrapping into a huge positive size. */
TMS_INLINE uint32_t clamp_half(int32_t v) { return static_cast<uint32_t>(v < -32768 ? -32768 : v) & 0xFFFF; }

}  // namespace

int apply_window(int source_bits, int source_linear) {
	if (state.window_mode == 0) return 0;
	state.v_flag = 0;
	const uint32_t daddr = breg(DADDR), dydx = breg(DYDX);
	const uint32_t ws = breg(WSTART), we = breg(WEND);
	const int32_t x0 = half_x(daddr), y0 = half_y(daddr);
	int32_t x1 = x0 + half_x(dydx) - 1, y1 = y0 + half_y(dydx) - 1;
	int32_t sx = x0, sy = y0;
	uint32_t &saddr = breg(SADDR);
	if (x0 < half_x(ws)) {
		const uint32_t d = static_cast<uint32_t>(half_x(ws) - x0);
		if (source_linear)
			saddr += d * static_cast<uint32_t>(source_bits);
		else
			saddr = (saddr & 0xFFFF0000u) | ((saddr + d) & 0xFFFF);
		state.v_flag = 1;
		sx = half_x(ws);
	}
	if (x1 > half_x(we)) {
		state.v_flag = 1;
		x1 = half_x(we);
	}
	if (y0 < half_y(ws)) {
		const uint32_t d = static_cast<uint32_t>(half_y(ws) - y0);
		if (source_linear)
			saddr += d * breg(SPTCH);
		else
			saddr = (saddr & 0xFFFFu) | (((saddr >> 16) + d) << 16);
		state.v_flag = 1;
		sy = half_y(ws);
	}
	if (y1 > half_y(we)) {
		state.v_flag = 1;
		y1 = half_y(we);
	}
	const int32_t dx = x1 - sx + 1, dy = y1 - sy + 1;
	const bool size_changed = dx != half_x(dydx) || dy != half_y(dydx);
	const bool start_moved = sx != x0 || sy != y0;
	breg(DADDR) = make_point(static_cast<uint32_t>(sx), static_cast<uint32_t>(sy));
	breg(DYDX) = clamp_half(dx) | clamp_half(dy) << 16;
	return size_changed ? (start_moved ? 14 : 6) : (start_moved ? 10 : 3);
}

}  // namespace tms_pixel

using namespace tms_pixel;

/* The raster operation comes from the record's CONTROL here as well as in
 * the CONTROL write, so a copied-in record never keeps a function pointer
 * the core did not choose. */
void set_pixel_function(tms34010_regs *record) {
	record->raster_op = raster_ops[(record->io_regs[TMS34010_CONTROL] >> 10) & 0x1F];
	if (record->io_regs[TMS34010_DPYCTL] & 0x0800) {
		record->pixel_write = &write_pixel_shiftreg;
		record->pixel_read = &read_pixel_shiftreg;
		return;
	}
	const uint32_t psize = record->io_regs[TMS34010_PSIZE];
	const unsigned size = psize == 2 ? 1 : psize == 4 ? 2 : psize == 8 ? 3 : psize == 16 ? 4 : 0;
	const unsigned mode = (record->transparent ? 2u : 0u) | (record->raster_op ? 1u : 0u);
	record->pixel_read = pixel_read_ops[size];
	record->pixel_write = pixel_write_ops[mode][size];
}
