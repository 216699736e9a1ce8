/*
 * TMS34010 core: the FILL, PIXBLT, right-to-left PIXBLT and PIXBLT B engines.
 *
 * One engine per kind, pixel size, class (replace or another raster
 * operation) and transparency, stamped from one frame: the block is drawn
 * whole at the instruction's first execution, its cost goes into B13 and is
 * paid out of the slice's counter; a slice that cannot pay it all puts pc
 * back on the instruction, whose later executions only pay.  Memory is
 * reached in whole words: one read and one write per destination word, no
 * read for the full words of the opaque replace engines, each source word
 * read once per row.
 */
#include "tms34010_pixel.h"

#include <utility>

namespace tms_pixel {
namespace {

enum Kind : unsigned { FILL, BLT, BLT_R, BLT_B };

/* Word access: the bus, or the display shift register (FILL reads nothing
 * from it). */
struct Bus {
	static TMS_INLINE uint32_t read(uint32_t b) {
		return static_cast<uint32_t>(cpu_readmem29_word(static_cast<int>(b))) & 0xFFFF;
	}
	static TMS_INLINE uint32_t source(uint32_t b) { return read(b); }
	static TMS_INLINE void write(uint32_t b, uint32_t w) { cpu_writemem29_word(static_cast<int>(b), static_cast<int>(w)); }
};
struct ShiftFill {
	static TMS_INLINE uint32_t read(uint32_t b) { return dummy_shiftreg_r(b); }
	static TMS_INLINE uint32_t source(uint32_t b) { return shiftreg_r(b); }
	static TMS_INLINE void write(uint32_t b, uint32_t w) { shiftreg_w(b, w); }
};
struct ShiftBlt {
	static TMS_INLINE uint32_t read(uint32_t b) { return shiftreg_r(b); }
	static TMS_INLINE uint32_t source(uint32_t b) { return shiftreg_r(b); }
	static TMS_INLINE void write(uint32_t b, uint32_t w) { shiftreg_w(b, w); }
};

/* Byte address of the word with word index i. */
TMS_INLINE uint32_t byte_of(uint32_t i) { return (i << 1) & 0x1FFFFFFEu; }
/* One past the last byte address of the bus. */
constexpr uint32_t kBusTop = 0x20000000u;

template <unsigned SI, bool OPX, bool T>
struct Engine {
	static constexpr unsigned s = 1u << SI;
	static constexpr unsigned p = 16u >> SI;
	static constexpr unsigned log2p = 4 - SI;
	static constexpr uint32_t m = s == 16 ? 0xFFFFu : (1u << s) - 1;
	/* Whether full destination words start from memory. */
	static constexpr bool reads_full = OPX || T;

	static TMS_INLINE int word_cost() { return OPX ? pixel_op_timing + (T ? 4 : 2) : (T ? 6 : 4); }

	static TMS_INLINE uint32_t step(uint32_t d, uint32_t mask, uint32_t src) {
		if constexpr (OPX) {
			const uint32_t r = pixel_op(d, mask, src);
			if (T && r == 0) return d;
			return (d & ~mask) | r;
		} else {
			if (T && src == 0) return d;
			return (d & ~mask) | src;
		}
	}

	/* The pixels of w that are not zero, as a mask. */
	static constexpr uint32_t nonzero_pixels(uint32_t w) {
		uint32_t r = 0;
		for (unsigned k = 0; k < p; ++k)
			if (w & (m << (k * s))) r |= m << (k * s);
		return r;
	}

	/* p one-bit pixels spread to a word of p pixels: all ones where the bit
	 * is set. */
	static constexpr unsigned kSpreadBits = p == 16 ? 1 : p;
	static constexpr std::array<uint16_t, (1u << kSpreadBits)> kSpread = [] {
		std::array<uint16_t, (1u << kSpreadBits)> t{};
		for (uint32_t b = 0; b < t.size(); ++b)
			for (unsigned k = 0; k < kSpreadBits; ++k)
				if (b >> k & 1) t[b] = static_cast<uint16_t>(t[b] | m << (k * s));
		return t;
	}();
	static TMS_INLINE uint32_t spread(uint32_t bits) {
		if constexpr (p == 16)
			return bits;
		else
			return kSpread[bits];
	}

	/* Left-to-right row split at aligned address a. */
	struct Split {
		int left, full, right;
		int words() const { return full + (left > 0) + (right > 0); }
	};
	static TMS_INLINE Split split(uint32_t a, int32_t w) {
		Split r;
		r.left = static_cast<int>((p - ((a & 15) >> SI)) & (p - 1));
		r.right = static_cast<int>(((a + static_cast<uint32_t>(w) * s) & 15) >> SI);
		r.full = (w - r.left - r.right) >> log2p;
		if (r.full < 0) r = {w, 0, 0};
		return r;
	}
	/* Right-to-left split at end address e. */
	static TMS_INLINE Split split_r(uint32_t e, int32_t w) {
		Split r;
		r.right = static_cast<int>((e & 15) >> SI);
		r.left = static_cast<int>(static_cast<uint32_t>(w - r.right) & (p - 1));
		r.full = (w - r.left - r.right) >> log2p;
		if (r.full < 0) r = {w, 0, 0};
		return r;
	}

	/* The source stream of a left-to-right copy row. */
	template <class M>
	struct Source {
		uint32_t word, sm, index;
		unsigned up, down;
		TMS_INLINE void start(uint32_t a) {
			index = a >> 4;
			word = M::source(byte_of(index));
			sm = m << (a & 15);
		}
		TMS_INLINE uint32_t take(uint32_t mask) const {
			return sm < mask ? (word & sm) << up : (word & sm) >> down;
		}
		TMS_INLINE void next() {
			sm <<= s;
			if (sm > 0xFFFF) {
				word = M::source(byte_of(++index));
				sm = m;
			}
		}
		TMS_INLINE void next_down() {
			if (sm > m) {
				sm >>= s;
			} else {
				word = M::source(byte_of(--index));
				sm = m << (16 - s);
			}
		}
	};

	/* The bits of a PIXBLT B source row. */
	template <class M>
	struct Bits {
		uint32_t word, bit, index, c0, c1;
		TMS_INLINE void start(uint32_t b) {
			index = b >> 4;
			word = M::source(byte_of(index));
			bit = b & 15;
		}
		TMS_INLINE uint32_t take(uint32_t mask) const { return ((word >> bit) & 1 ? c1 : c0) & mask; }
		TMS_INLINE void next() {
			if (++bit == 16) {
				word = M::source(byte_of(++index));
				bit = 0;
			}
		}
	};

	/* One destination word, its pixels from mask upward (or downward),
	 * each source pixel from src. */
	template <class M, bool Full, bool Down, class Src>
	static TMS_INLINE void do_word(uint32_t index, uint32_t mask, int n, Src &&src) {
		uint32_t d = (!Full || reads_full) ? M::read(byte_of(index)) : 0;
		for (int i = 0; i < n; ++i) {
			d = step(d, mask, src.take(mask));
			if constexpr (Down) {
				mask >>= s;
				src.next_down();
			} else {
				mask <<= s;
				src.next();
			}
		}
		M::write(byte_of(index), d);
	}

	/* The full words of a replace PIXBLT B row: a word's p source bits
	 * taken at once and spread into colours.  The source word that runs out
	 * within a destination word is read where the pixel-by-pixel form reads
	 * it, after that word's read and before its write. */
	template <class M>
	static TMS_INLINE void expand_words(uint32_t index, uint32_t n, Bits<M> &src, uint32_t keep0, uint32_t keep1) {
		constexpr uint32_t pm = p == 16 ? 0xFFFFu : (1u << p) - 1;
		for (; n; --n, ++index) {
			uint32_t d = 0;
			if constexpr (reads_full) d = M::read(byte_of(index));
			uint32_t b;
			if (src.bit + p < 16) {
				b = (src.word >> src.bit) & pm;
				src.bit += p;
			} else {
				const unsigned have = 16 - src.bit;
				const uint32_t low = src.word >> src.bit;
				src.word = M::source(byte_of(++src.index));
				b = (low | src.word << have) & pm;
				src.bit = p - have;
			}
			const uint32_t ones = spread(b);
			const uint32_t colours = ((src.c1 & ones) | (src.c0 & ~ones)) & 0xFFFF;
			if constexpr (T)
				d = (d & ~((keep1 & ones) | (keep0 & ~ones))) | colours;
			else
				d = colours;
			M::write(byte_of(index), d);
		}
	}

	/* A PIXBLT B row drawn upward from aligned address a. */
	template <class M>
	static TMS_INLINE void row_expand(uint32_t a, const Split &sp, Bits<M> &src, uint32_t keep0, uint32_t keep1) {
		uint32_t index = a >> 4;
		if (sp.left > 0) do_word<M, false, false>(index++, m << (a & 15), sp.left, src);
		if constexpr (p == 1 || OPX) {
			/* with one pixel per word there is nothing to take at once; a
			 * raster operation sees its pixels between the bus calls where the
			 * pixel-by-pixel form puts them */
			for (int j = 0; j < sp.full; ++j) do_word<M, true, false>(index++, m, static_cast<int>(p), src);
		} else {
			expand_words<M>(index, static_cast<uint32_t>(sp.full), src, keep0, keep1);
			index += static_cast<uint32_t>(sp.full);
		}
		if (sp.right > 0) do_word<M, false, false>(index, m, sp.right, src);
	}

	/* FILL's source: the colour in every pixel. */
	struct Colour {
		uint32_t c;
		TMS_INLINE uint32_t take(uint32_t mask) const { return c & mask; }
		TMS_INLINE void next() {}
		TMS_INLINE void next_down() {}
	};

	/* The full words of a FILL row from byte address db, the bus wrap only
	 * for rows that reach it.  keep marks the pixels a transparent replace
	 * changes: with one colour in every pixel that is the same for every
	 * word of the block. */
	template <class M, bool Wrap>
	static TMS_INLINE void fill_words(uint32_t db, uint32_t n, uint32_t c, uint32_t keep) {
		constexpr uint32_t bus = Wrap ? 0x1FFFFFFEu : ~0u;
		if constexpr (reads_full) {
			for (; n; --n, db += 2) {
				uint32_t d = M::read(db & bus);
				if constexpr (OPX)
					for (unsigned k = 0; k < p; ++k) d = step(d, m << (k * s), c & (m << (k * s)));
				else
					d = (d & ~keep) | (c & keep);
				M::write(db & bus, d);
			}
			return;
		}
		for (; n & 7; --n, db += 2) M::write(db & bus, c);
		for (const uint32_t end = db + 2 * n; db != end; db += 16) {
			M::write(db & bus, c);
			M::write((db + 2) & bus, c);
			M::write((db + 4) & bus, c);
			M::write((db + 6) & bus, c);
			M::write((db + 8) & bus, c);
			M::write((db + 10) & bus, c);
			M::write((db + 12) & bus, c);
			M::write((db + 14) & bus, c);
		}
	}

	template <class M>
	static void draw_fill(uint32_t a, int32_t h, const Split &sp) {
		Colour colour{breg(COLOR1) & 0xFFFF};
		const uint32_t keep = nonzero_pixels(colour.c);
		const uint32_t pitch = breg(DPTCH);
		for (int32_t k = 0; k < h; ++k, a += pitch) {
			uint32_t index = a >> 4;
			if (sp.left > 0) do_word<M, false, false>(index++, m << (a & 15), sp.left, colour);
			const uint32_t n = static_cast<uint32_t>(sp.full), db = byte_of(index);
			if (db + 2 * n > kBusTop)
				fill_words<M, true>(db, n, colour.c, keep);
			else
				fill_words<M, false>(db, n, colour.c, keep);
			index += n;
			if (sp.right > 0) do_word<M, false, false>(index, m, sp.right, colour);
		}
	}

	template <class M>
	static void draw_blt(uint32_t d, uint32_t a, int32_t h, const Split &sp, uint32_t dstep, uint32_t sstep) {
		Source<M> src;
		src.up = (d - a) & 15;
		src.down = (a - d) & 15;
		for (int32_t k = 0; k < h; ++k, d += dstep, a += sstep) {
			src.start(a);
			row_copy<M>(d, sp, src);
		}
	}

	/* The full words of a copy row whose source cursor sits where the
	 * block's alignment puts it: a destination word's source bits are the
	 * current source word and the next one (the one below, downward) joined
	 * by one funnel shift of q bits.  sb is the byte address of that next
	 * source word, db that of the first destination word, cur the current
	 * source word; returns the last source word read.  The bus calls are
	 * those of the pixel-by-pixel form, in its order (destination read,
	 * source read, write); the wrap at the ends of the bus is applied only
	 * to rows that reach it. */
	template <class M, bool Down, bool Wrap, bool Shift>
	static TMS_INLINE uint32_t aligned_words(uint32_t sb, uint32_t db, uint32_t n, uint32_t cur, unsigned q) {
		constexpr uint32_t bus = Wrap ? 0x1FFFFFFEu : ~0u;
		constexpr uint32_t step2 = Down ? 0u - 2 : 2;
		auto word = [&](uint32_t from, uint32_t to) {
			uint32_t d = 0;
			if constexpr (reads_full) d = M::read(to & bus);
			const uint32_t next = M::source(from & bus);
			uint32_t bits = cur;
			if constexpr (Shift) bits = (Down ? (cur << q) | (next >> (16 - q)) : (cur >> q) | (next << (16 - q))) & 0xFFFF;
			if constexpr (reads_full) {
				if constexpr (Down)
					for (unsigned k = p; k-- > 0;) d = step(d, m << (k * s), bits & (m << (k * s)));
				else
					for (unsigned k = 0; k < p; ++k) d = step(d, m << (k * s), bits & (m << (k * s)));
			} else {
				d = bits;
			}
			M::write(to & bus, d);
			cur = next;
		};
		if constexpr (reads_full) {
			for (; n; --n, sb += step2, db += step2) word(sb, db);
		} else {
			/* Unrolled so that a word costs little beyond its two calls: each
			 * call's address is formed from its cursor, the cursors move once
			 * per group. */
			for (; n & 7; --n, sb += step2, db += step2) word(sb, db);
			for (const uint32_t end = sb + step2 * n; sb != end; sb += 8 * step2, db += 8 * step2) {
				word(sb, db);
				word(sb + step2, db + step2);
				word(sb + 2 * step2, db + 2 * step2);
				word(sb + 3 * step2, db + 3 * step2);
				word(sb + 4 * step2, db + 4 * step2);
				word(sb + 5 * step2, db + 5 * step2);
				word(sb + 6 * step2, db + 6 * step2);
				word(sb + 7 * step2, db + 7 * step2);
			}
		}
		return cur;
	}

	/* The n full words from destination word index *index onward (downward
	 * when Down) when the source cursor is aligned; false, with nothing
	 * done, when it is not. */
	template <class M, bool Down>
	static TMS_INLINE bool full_words(uint32_t &index, uint32_t n, Source<M> &src, unsigned q) {
		if (src.sm != (Down ? m << ((16 - s - q) & 15) : m << q)) return false;
		const uint32_t sb = byte_of(Down ? src.index - 1 : src.index + 1), db = byte_of(index);
		const bool wraps = Down ? sb + 2 < 2 * n || db + 2 < 2 * n : sb + 2 * n > kBusTop || db + 2 * n > kBusTop;
		uint32_t cur = src.word;
		if (q == 0)
			cur = wraps ? aligned_words<M, Down, true, false>(sb, db, n, cur, q)
			            : aligned_words<M, Down, false, false>(sb, db, n, cur, q);
		else
			cur = wraps ? aligned_words<M, Down, true, true>(sb, db, n, cur, q)
			            : aligned_words<M, Down, false, true>(sb, db, n, cur, q);
		src.word = cur;
		if constexpr (Down) {
			src.index -= n;
			index -= n;
		} else {
			src.index += n;
			index += n;
		}
		return true;
	}

	/* A row of a left-to-right copy. */
	template <class M>
	static TMS_INLINE void row_copy(uint32_t a, const Split &sp, Source<M> &src) {
		uint32_t index = a >> 4;
		if (sp.left > 0) do_word<M, false, false>(index++, m << (a & 15), sp.left, src);
		if (!full_words<M, false>(index, static_cast<uint32_t>(sp.full), src, src.down))
			for (int j = 0; j < sp.full; ++j) do_word<M, true, false>(index++, m, static_cast<int>(p), src);
		if (sp.right > 0) do_word<M, false, false>(index, m, sp.right, src);
	}

	template <class M>
	static void draw_blt_r(uint32_t e, uint32_t f, int32_t w, int32_t h, const Split &sp, uint32_t dstep,
	                       uint32_t sstep) {
		Source<M> src;
		src.up = (e - f) & 15;
		src.down = (f - e) & 15;
		const bool one_word = sp.left == w && sp.full == 0 && sp.right == 0;
		for (int32_t k = 0; k < h; ++k, e += dstep, f += sstep) {
			src.index = ((f + 15) >> 4) - 1;
			src.word = M::source(byte_of(src.index));
			src.sm = m << ((f - s) & 15);
			uint32_t index = ((e + 15) >> 4) - 1;
			const uint32_t first = m << ((e - s) & 15);
			if (one_word) {
				do_word<M, false, true>(index, first, w, src);
				continue;
			}
			if (sp.right > 0) do_word<M, false, true>(index--, first, sp.right, src);
			if (!full_words<M, true>(index, static_cast<uint32_t>(sp.full), src, src.up))
				for (int j = 0; j < sp.full; ++j) do_word<M, true, true>(index--, m << (16 - s), static_cast<int>(p), src);
			if (sp.left > 0) do_word<M, false, true>(index, m << (16 - s), sp.left, src);
		}
	}

	template <class M>
	static void draw_blt_b(uint32_t d, uint32_t b, int32_t h, const Split &sp) {
		Bits<M> bits;
		bits.c0 = breg(COLOR0) & 0xFFFF;
		bits.c1 = breg(COLOR1) & 0xFFFF;
		const uint32_t dstep = breg(DPTCH), sstep = breg(SPTCH);
		const uint32_t keep0 = nonzero_pixels(bits.c0), keep1 = nonzero_pixels(bits.c1);
		for (int32_t k = 0; k < h; ++k, d += dstep, b += sstep) {
			bits.start(b);
			row_expand<M>(d, sp, bits, keep0, keep1);
		}
	}
};

/* Costs can exceed what B13 holds as a signed count: they are worked out
 * in 64 bits and saturate. */
TMS_INLINE uint32_t saturate(int64_t v) {
	return static_cast<uint32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

/* The variable part of a block's cost, op_timing being the word cost less
 * 2; bits is the pixel size for PIXBLT B, 0 for the others. */
TMS_INLINE int64_t words_of(int left, int right, int full) {
	return static_cast<int64_t>(full) + (left != 0) + (right != 0);
}
TMS_INLINE int64_t fill_cycles(int64_t words, int64_t rows, int64_t op_timing) {
	return (op_timing + 2) * words * rows + 2;
}
TMS_INLINE int64_t pixblt_cycles(int64_t words, int64_t rows, int64_t op_timing) {
	return rows * (words * (op_timing + 2) + words * 2) + 2;
}
TMS_INLINE int64_t pixblt_b_cycles(int64_t words, int64_t rows, int64_t op_timing, int64_t bits) {
	return rows * (words * (op_timing + 2) + (words * bits / 16) * 2) + 2;
}

/* Pay B13 out of the counter; true when it is all paid. */
TMS_INLINE bool pay() {
	const int64_t owed = static_cast<int32_t>(breg(PATTRN));
	const int64_t have = tms34010_ICount;
	if (have < owed) {
		breg(PATTRN) = saturate(owed - have);
		tms34010_ICount = 0;
		pc_back(16);
		state.p_flag = 1;
		return false;
	}
	tms34010_ICount = static_cast<int>(saturate(have - owed));
	state.p_flag = 0;
	return true;
}

/* The address registers past the block, with the size DYDX holds now. */
TMS_INLINE void advance(uint32_t &r, bool linear, uint32_t pitch, uint32_t row_bits, int32_t w, int32_t h) {
	if (linear)
		r += static_cast<uint32_t>(h) * pitch + static_cast<uint32_t>(w) * row_bits;
	else
		r = make_point((r & 0xFFFF) + static_cast<uint32_t>(w), (r >> 16) + static_cast<uint32_t>(h));
}

template <unsigned K, unsigned SI, bool OPX, bool T>
void engine(int src_linear, int dst_linear) {
	using E = Engine<SI, OPX, T>;
	if (!state.p_flag) {
		int base;
		if constexpr (K == FILL || K == BLT_B)
			base = dst_linear ? 4 : 6;
		else
			base = src_linear ? (dst_linear ? 7 : 9) : (dst_linear ? 9 : 12);
		if (!dst_linear) {
			if constexpr (K == FILL)
				base += apply_window(0, 1);
			else if constexpr (K == BLT_B)
				base += apply_window(1, 1);
			else
				base += apply_window(static_cast<int>(E::s), src_linear);
		}
		breg(PATTRN) = static_cast<uint32_t>(base);
		const int32_t w = half_x(breg(DYDX)), h = half_y(breg(DYDX));
		const uint32_t daddr = breg(DADDR), saddr = breg(SADDR);
		uint32_t d = dst_linear ? daddr : xy_to_linear(daddr);
		uint32_t a = (K == BLT_B || src_linear) ? saddr : xy_to_linear(saddr);
		if (w <= 0 || h <= 0) return;
		d &= ~(E::s - 1);
		if constexpr (K != BLT_B) a &= ~(E::s - 1);
		const bool dpy_shift = state.io_regs[TMS34010_DPYCTL] & 0x0800;
		typename E::Split sp;
		int64_t cost;
		if constexpr (K == FILL) {
			sp = E::split(d, w);
			cost = fill_cycles(sp.words(), h, E::word_cost() - 2);
			if (dpy_shift)
				E::template draw_fill<ShiftFill>(d, h, sp);
			else
				E::template draw_fill<Bus>(d, h, sp);
		} else if constexpr (K == BLT_B) {
			sp = E::split(d, w);
			cost = pixblt_b_cycles(sp.words(), h, E::word_cost() - 2, E::s);
			if (dpy_shift)
				E::template draw_blt_b<ShiftBlt>(d, a, h, sp);
			else
				E::template draw_blt_b<Bus>(d, a, h, sp);
		} else {
			const bool both_linear = src_linear && dst_linear;
			const uint32_t dp = breg(DPTCH), spt = breg(SPTCH);
			if (K == BLT_R && !both_linear) {
				d += static_cast<uint32_t>(w) * E::s;
				a += static_cast<uint32_t>(w) * E::s;
			}
			const bool bottom_up = state.io_regs[TMS34010_CONTROL] & 0x0200;
			if (bottom_up && !both_linear) {
				d += dp * static_cast<uint32_t>(h - 1);
				a += spt * static_cast<uint32_t>(h - 1);
			}
			const uint32_t dstep = bottom_up ? 0u - dp : dp, sstep = bottom_up ? 0u - spt : spt;
			sp = K == BLT_R ? E::split_r(d, w) : E::split(d, w);
			cost = pixblt_cycles(sp.words(), h, E::word_cost() - 2);
			if constexpr (K == BLT_R) {
				if (dpy_shift)
					E::template draw_blt_r<ShiftBlt>(d, a, w, h, sp, dstep, sstep);
				else
					E::template draw_blt_r<Bus>(d, a, w, h, sp, dstep, sstep);
			} else {
				if (dpy_shift)
					E::template draw_blt<ShiftBlt>(d, a, h, sp, dstep, sstep);
				else
					E::template draw_blt<Bus>(d, a, h, sp, dstep, sstep);
			}
		}
		breg(PATTRN) = saturate(base + cost);
		state.p_flag = 1;
	}
	if (!pay()) return;
	const int32_t w = half_x(breg(DYDX)), h = half_y(breg(DYDX));
	advance(breg(DADDR), dst_linear, breg(DPTCH), E::s, w, h);
	if constexpr (K == BLT_B)
		breg(SADDR) += static_cast<uint32_t>(w) + static_cast<uint32_t>(h) * breg(SPTCH);
	else if constexpr (K != FILL)
		advance(breg(SADDR), src_linear, breg(SPTCH), E::s, w, h);
}

template <unsigned K, unsigned SI, bool OPX, bool T>
void one_arg(int dst_linear) {
	engine<K, SI, OPX, T>(1, dst_linear);
}

template <unsigned K, unsigned I>
constexpr auto entry() {
	constexpr unsigned si = I / 64, ppop = (I / 2) % 32, t = I % 2;
	if constexpr (K == FILL || K == BLT_B)
		return &one_arg<K, si, (ppop != 0), (t != 0)>;
	else
		return &engine<K, si, (ppop != 0), (t != 0)>;
}

template <unsigned K, unsigned... I>
constexpr auto table(std::integer_sequence<unsigned, I...>) {
	using F = decltype(entry<K, 0>());
	return std::array<F, sizeof...(I)>{entry<K, I>()...};
}

constexpr auto kFill = table<FILL>(std::make_integer_sequence<unsigned, 320>{});
constexpr auto kBlt = table<BLT>(std::make_integer_sequence<unsigned, 320>{});
constexpr auto kBltR = table<BLT_R>(std::make_integer_sequence<unsigned, 320>{});
constexpr auto kBltB = table<BLT_B>(std::make_integer_sequence<unsigned, 320>{});

}  // namespace

const std::array<FillEngine, 320> fill_op_table = kFill;
const std::array<BltEngine, 320> pixblt_op_table = kBlt;
const std::array<BltEngine, 320> pixblt_r_op_table = kBltR;
const std::array<FillEngine, 320> pixblt_b_op_table = kBltB;

}  // namespace tms_pixel

int compute_fill_cycles(int left, int right, int full, int rows, int op_timing) {
	using namespace tms_pixel;
	return static_cast<int>(saturate(fill_cycles(words_of(left, right, full), rows, op_timing)));
}

int compute_pixblt_cycles(int left, int right, int full, int rows, int op_timing) {
	using namespace tms_pixel;
	return static_cast<int>(saturate(pixblt_cycles(words_of(left, right, full), rows, op_timing)));
}

int compute_pixblt_b_cycles(int left, int right, int full, int rows, int op_timing, int bits) {
	using namespace tms_pixel;
	return static_cast<int>(saturate(pixblt_b_cycles(words_of(left, right, full), rows, op_timing, bits)));
}
