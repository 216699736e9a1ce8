// The block engines against a per-pixel model written from their
// description: random pixel sizes, raster operations, transparency, window
// modes and windows, linear and XY addresses at any alignment, pitches,
// both directions and both row orders.  Then the same blocks paid over
// random slices, with interrupts between them, against one big slice.
#include <map>
#include <random>

#include "block_fixture.h"

namespace tmstest {
namespace {

// Three areas of kAreaBits each are used. The one at kSrcArea holds the XY points, the one right
// after it the linear sources, and the one at kDstArea the linear destinations. scramble() and
// areas() walk all three, so stray writes inside them show up when the slice test compares memory.
constexpr uint32_t kSrcArea = 0x01000000;  // bit addresses
constexpr uint32_t kDstArea = 0x02000000;
constexpr uint32_t kAreaBits = 0x20000;    // 16 KB each

#if defined(__SANITIZE_ADDRESS__) || defined(__mips__)
// The slice test runs a tenth of this, so here it gets 40 blocks, and its closing count of more
// than 10 split blocks has to hold for that number too.
constexpr int kIterations = 400;
#else
constexpr int kIterations = 3000;
#endif

enum Kind { FILL, BLT, BLT_B };

struct Block {
	Kind kind;
	bool src_linear, dst_linear;
	uint32_t psize, control, convdp;
	// Indexed by B register number, B0 to B14, so the enum names such as DADDR work as indices.
	uint32_t regs[15];
};

// Word form of the raster operations, from their table.
uint32_t word_op(unsigned ppop, uint32_t d, uint32_t m, uint32_t s) {
	d &= 0xFFFF;
	switch (ppop) {
	case 1: return s & d;
	case 2: return s & ~d;
	case 3: return 0;
	case 4: return (s | ~d) & m;
	case 5: return ~(s ^ d) & m;
	case 6: return ~d & m;
	case 7: return ~(s | d) & m;
	case 8: return (s | d) & m;
	case 9: return d & m;
	case 10: return (s ^ d) & m;
	case 11: return ~s & d & m;
	case 12: return m;
	case 13: return (~s | d) & m;
	case 14: return ~(s & d) & m;
	case 15: return s ^ m;
	case 16: return (s + d) & m;
	case 17: return m < s + (d & m) ? m : s + (d & m);
	case 18: return (d - s) & m;
	case 19: return static_cast<int32_t>(d & m) < static_cast<int32_t>(s) ? 0 : (d & m) - s;
	case 20: return std::max(s, d & m);
	case 21: return std::min(s, d & m);
	default: return s;
	}
}

int16_t sx(uint32_t p) { return static_cast<int16_t>(p); }
int16_t sy(uint32_t p) { return static_cast<int16_t>(p >> 16); }

// Works out what one block should leave behind, without touching the bus. run() clips, draws into
// mem and puts the whole cycle cost in r[PATTRN]; advance() then moves the address registers. Call
// run() before the engine executes the same block, because its reads fall through to the live bus.
struct Model {
	Block in;
	uint32_t r[15];
	bool v, p;
	std::map<uint32_t, uint16_t> mem;  // word index -> word, as the block leaves it
	uint32_t x_shift, y_shift;

	// Words already drawn come from mem, so each pixel of a word builds on the ones before it;
	// other words come from the bus.
	uint16_t word(uint32_t i) {
		auto it = mem.find(i);
		return it != mem.end() ? it->second : host::bus29().word_at(i * 2);
	}
	// The pitch registers play no part here: a row is 1 << y_shift bits. They only step from row
	// to row once the start address is known.
	uint32_t conv(uint32_t pt) const { return r[OFFSET] + (((pt & 0xFFFF) << x_shift) | ((pt >> 16) << y_shift)); }

	// Clips the destination rectangle to WSTART..WEND, both ends inclusive, moves the source start
	// by the same amount and returns the cycles this costs. With x0 = 5, width 10 and a window
	// from 8 to 12, the block becomes x 8, width 5, the source skips 3 pixels and the cost is 14.
	// `bits` is the source size of one pixel: 0 for a fill, 1 for a binary source.
	int window(int bits, bool linear) {
		const unsigned mode = (in.control >> 6) & 3;
		if (!mode) return 0;
		v = false;
		const int x0 = sx(r[DADDR]), y0 = sy(r[DADDR]);
		int x1 = x0 + sx(r[DYDX]) - 1, y1 = y0 + sy(r[DYDX]) - 1, xs = x0, ys = y0;
		if (x0 < sx(r[WSTART])) {
			// An XY source changes only its X half, so a carry out of X does not spill into Y.
			const int d = sx(r[WSTART]) - x0;
			if (linear)
				r[SADDR] += static_cast<uint32_t>(d * bits);
			else
				r[SADDR] = (r[SADDR] & 0xFFFF0000u) | ((r[SADDR] + d) & 0xFFFF);
			v = true;
			xs = sx(r[WSTART]);
		}
		if (x1 > sx(r[WEND])) v = true, x1 = sx(r[WEND]);
		if (y0 < sy(r[WSTART])) {
			const int d = sy(r[WSTART]) - y0;
			if (linear)
				r[SADDR] += static_cast<uint32_t>(d) * r[SPTCH];
			else
				r[SADDR] = (r[SADDR] & 0xFFFF) | (((r[SADDR] >> 16) + d) << 16);
			v = true;
			ys = sy(r[WSTART]);
		}
		if (y1 > sy(r[WEND])) v = true, y1 = sy(r[WEND]);
		const int dx = x1 - xs + 1, dy = y1 - ys + 1;
		const bool size = dx != sx(r[DYDX]) || dy != sy(r[DYDX]), start = xs != x0 || ys != y0;
		r[DADDR] = xy(xs, ys);
		// A window that misses the block gives a size of zero or less. The clamp keeps a very
		// negative size from wrapping to a positive one when it is packed into 16 bits.
		r[DYDX] = xy(std::max(dx, -32768), std::max(dy, -32768));
		return size ? (start ? 14 : 6) : (start ? 10 : 3);
	}

	// The block, pixel by pixel.
	void run(const Block &b) {
		in = b;
		std::copy(b.regs, b.regs + 15, r);
		v = false;
		p = false;
		const uint32_t ps = b.psize & 0x1F;
		// Sizes that are not powers of two round down, so 6 draws 4-bit pixels.
		const unsigned s = ps < 2 ? 1 : ps < 4 ? 2 : ps < 8 ? 4 : ps < 16 ? 8 : 16;
		const uint32_t m = s == 16 ? 0xFFFF : (1u << s) - 1;
		const unsigned pw = 16 / s;
		const unsigned ppop = (b.control >> 10) & 31;
		const bool t = b.control & 0x20, opx = ppop != 0;
		const bool reverse = b.kind == BLT && (b.control & 0x100);
		const bool bottom_up = b.kind == BLT && (b.control & 0x200);
		// Unlike s, this looks at the exact PSIZE value: for 3, 6 or 12 X is not scaled at all,
		// and the address is then aligned down to a pixel.
		x_shift = b.psize == 2 ? 1 : b.psize == 4 ? 2 : b.psize == 8 ? 3 : b.psize == 16 ? 4 : 0;
		y_shift = ~b.convdp & 0xF;
		const int timing = ppop == 0 || ppop >= 22 ? 2 : ppop == 17 || ppop == 18 || ppop >= 20 ? 5 : ppop == 19 ? 6 : 4;
		const int c = (opx ? timing : 2) + (t ? 4 : 2);
		int base = b.kind == BLT ? (b.src_linear ? (b.dst_linear ? 7 : 9) : (b.dst_linear ? 9 : 12))
		                         : (b.dst_linear ? 4 : 6);
		if (!b.dst_linear) base += window(b.kind == FILL ? 0 : b.kind == BLT_B ? 1 : static_cast<int>(s),
		                                  b.kind != BLT || b.src_linear);
		// An empty block stops here with only the setup cost in B13. Its clipped DADDR and DYDX
		// stay, and p remains false so that advance() leaves the registers alone.
		r[PATTRN] = static_cast<uint32_t>(base);
		const int w = sx(r[DYDX]), h = sy(r[DYDX]);
		if (w <= 0 || h <= 0) return;
		uint32_t d = (b.dst_linear ? r[DADDR] : conv(r[DADDR])) & ~(s - 1);
		uint32_t a = b.kind == BLT_B ? r[SADDR] : ((b.src_linear ? r[SADDR] : conv(r[SADDR])) & ~(s - 1));
		const bool both = b.src_linear && b.dst_linear;
		// With an XY operand the registers name the top left corner, so reverse and bottom-up
		// drawing first move to the far edge, one pixel past the last for reverse. When both sides
		// are linear, the addresses are taken as the starting corner already.
		if (reverse && !both) d += w * s, a += w * s;
		if (bottom_up && !both) d += r[DPTCH] * (h - 1), a += r[SPTCH] * (h - 1);
		const uint32_t dstep = bottom_up ? 0 - r[DPTCH] : r[DPTCH], sstep = bottom_up ? 0 - r[SPTCH] : r[SPTCH];
		// the first row's split
		int left, full, right;
		if (!reverse) {
			// With 4-bit pixels, a start at bit 8 and width 7, left is 2, right is 1 and the 4
			// between make one full word. The counts come from the first row and serve every row,
			// even if the pitch shifts later rows within a word.
			left = static_cast<int>((pw - ((d & 15) / s)) % pw);
			right = static_cast<int>(((d + w * s) & 15) / s);
		} else {
			right = static_cast<int>((d & 15) / s);
			left = ((w - right) % static_cast<int>(pw) + static_cast<int>(pw)) % static_cast<int>(pw);
		}
		full = w - left - right;
		full = full < 0 ? -1 : full / static_cast<int>(pw);
		// A row that begins and ends inside one word counts its pixels in both edges, which makes
		// full negative. With 4-bit pixels, a start at bit 4 and width 2, left and right are both
		// 3 and full is -4 pixels, so the whole row becomes the left part.
		if (full < 0) left = w, full = 0, right = 0;
		const int64_t words = full + (left > 0) + (right > 0);
		// Computed once for all rows, which holds only while both pitches are off a multiple of 16
		// by the same amount, as random_block() arranges. With d at bit 8 and a at bit 4, up is 4
		// and down is 12: source mask 0x00F0 moves up to 0x0F00, and 0xF000 moves down to 0x000F
		// in the next word.
		const unsigned up = (d - a) & 15, down = (a - d) & 15;
		for (int k = 0; k < h; ++k) {
			const uint32_t ra = d + k * dstep, sa = b.kind == BLT_B ? a + k * r[SPTCH] : a + k * sstep;
			// destination slots: (word index, mask), in drawing order
			std::vector<std::pair<uint32_t, uint32_t>> slots;
			if (!reverse) {
				uint32_t wi = ra >> 4;
				for (int j = 0; j < left; ++j) slots.push_back({wi, m << ((ra & 15) + j * s)});
				if (left > 0) ++wi;
				for (int f = 0; f < full; ++f, ++wi)
					for (unsigned j = 0; j < pw; ++j) slots.push_back({wi, m << (j * s)});
				for (int j = 0; j < right; ++j) slots.push_back({wi, m << (j * s)});
			} else {
				// ra is one past the right edge, so this is the word holding bit ra - 1. Pixels
				// then go from high bits to low, right edge first.
				uint32_t wi = ((ra + 15) >> 4) - 1;
				const unsigned top = (ra - s) & 15;
				if (left == w && full == 0 && right == 0) {
					for (int j = 0; j < w; ++j) slots.push_back({wi, (m << top) >> (j * s)});
				} else {
					for (int j = 0; j < right; ++j) slots.push_back({wi, (m << top) >> (j * s)});
					if (right > 0) --wi;
					for (int f = 0; f < full; ++f, --wi)
						for (unsigned j = 0; j < pw; ++j) slots.push_back({wi, (m << (16 - s)) >> (j * s)});
					for (int j = 0; j < left; ++j) slots.push_back({wi, (m << (16 - s)) >> (j * s)});
				}
			}
			// the source, pixel by pixel
			uint32_t si = b.kind == BLT_B ? sa >> 4 : reverse ? ((sa + 15) >> 4) - 1 : sa >> 4;
			uint32_t sm = reverse ? m << ((sa - s) & 15) : m << (sa & 15);
			unsigned bit = sa & 15;
			for (const auto &[wi, mask] : slots) {
				uint32_t src;
				if (b.kind == FILL) {
					src = r[COLOR1] & 0xFFFF & mask;
				} else if (b.kind == BLT_B) {
					// The colour is cut from the register at the pixel's own place in the word, so
					// a register with differing pixels draws a pattern.
					src = ((word(si) >> bit) & 1 ? r[COLOR1] : r[COLOR0]) & 0xFFFF & mask;
					if (++bit == 16) bit = 0, ++si;
				} else {
					const uint32_t sw = word(si);
					src = sm < mask ? (sw & sm) << up : (sw & sm) >> down;
					if (!reverse) {
						sm <<= s;
						if (sm > 0xFFFF) sm = m, ++si;
					} else if (sm > m) {
						sm >>= s;
					} else {
						sm = m << (16 - s), --si;
					}
				}
				const uint32_t old = word(wi);
				uint32_t res = opx ? word_op(ppop, old, mask, src) : src;
				// A transparent pixel still records its old word, so the test also checks that the
				// engine left it unchanged.
				if (!(t && res == 0)) mem[wi] = static_cast<uint16_t>((old & ~mask) | res);
				else mem[wi] = static_cast<uint16_t>(old);
			}
		}
		int64_t cost;
		if (b.kind == FILL)
			cost = h * words * c;
		else if (b.kind == BLT)
			cost = h * words * (c + 2);
		else
			cost = h * (words * c + 2 * ((words * s) / 16));
		// A linear fill with op 0, no transparency, 3 words a row and 2 rows costs 2 * 3 * 4 = 24;
		// with base 4 and the final 2, B13 holds 30.
		r[PATTRN] = static_cast<uint32_t>(base + cost + 2);
		p = true;
	}

	// What the registers hold once the cost is paid.
	void advance() {
		if (!p) return;
		p = false;
		const uint32_t ps = in.psize & 0x1F;
		const unsigned s = ps < 2 ? 1 : ps < 4 ? 2 : ps < 8 ? 4 : ps < 16 ? 8 : 16;
		const int w = sx(r[DYDX]), h = sy(r[DYDX]);
		// Addresses move forward by the clipped size whatever the drawing direction was. A binary
		// source is handled apart, as it advances one bit per pixel.
		auto adv = [&](uint32_t &reg, bool linear, uint32_t pitch) {
			if (linear)
				reg += h * pitch + w * s;
			else
				reg = xy(sx(reg) + w, sy(reg) + h);
		};
		adv(r[DADDR], in.dst_linear, r[DPTCH]);
		if (in.kind == BLT) adv(r[SADDR], in.src_linear, r[SPTCH]);
		if (in.kind == BLT_B) r[SADDR] += w + h * r[SPTCH];
	}
};

uint16_t opcode_of(const Block &b) {
	if (b.kind == FILL) return b.dst_linear ? FILL_L : FILL_XY;
	if (b.kind == BLT_B) return b.dst_linear ? PIXBLT_B_L : PIXBLT_B_XY;
	return static_cast<uint16_t>(0x0F00 | (b.src_linear ? 0 : 0x40) | (b.dst_linear ? 0 : 0x20));
}

Block random_block(std::mt19937 &rng) {
	auto below = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
	Block b{};
	b.kind = static_cast<Kind>(below(3));
	b.src_linear = below(2);
	b.dst_linear = below(2);
	static const uint32_t psizes[] = {1, 2, 4, 8, 16, 3, 6, 12};
	b.psize = psizes[below(8)];
	b.control = below(32) << 10 | (below(2) ? 0x20 : 0) | below(4) << 6 | (below(2) ? 0x100 : 0) |
	            (below(2) ? 0x200 : 0);
	if (below(3) == 0) b.control &= ~0x7C00u;  // replace more often
	// Rows of 2048 bits for 0x14 and 4096 for 0x13.
	b.convdp = below(2) ? 0x14 : 0x13;
	const uint32_t row = 1u << (~b.convdp & 0xF);
	const uint32_t s = b.psize < 2 ? 1 : b.psize < 4 ? 2 : b.psize < 8 ? 4 : b.psize < 16 ? 8 : 16;
	uint32_t *r = b.regs;
	for (int i = 0; i < 15; ++i) r[i] = static_cast<uint32_t>(rng());
	// pitches: mostly multiples of 16, else of the pixel size, the same
	// amount off for source and destination
	const uint32_t off = below(3) == 0 ? s * below(16 / s) : 0;
	r[DPTCH] = (b.dst_linear ? 16 * (64 + below(64)) : row) + off;
	r[SPTCH] = (b.kind != FILL && b.src_linear ? 16 * (64 + below(64)) : row) + off;
	r[OFFSET] = kSrcArea + 16 * below(64);
	// Widths run from -2 to 37 and heights from -1 to 5, so empty blocks are covered. An XY source
	// starting at row 7 ends by row 11, short of destination row 16.
	r[DYDX] = xy(static_cast<int>(below(40)) - 2, static_cast<int>(below(7)) - 1);
	// linear addresses at any alignment inside their areas, points inside
	// their rows
	const uint32_t margin = 0x4000;
	// The margin leaves room below the start address, since linear blocks drawn bottom-up or in
	// reverse run towards lower addresses.
	r[DADDR] = b.dst_linear ? kDstArea + margin + below(0x4000) : xy(below(40), 16 + below(8));
	r[SADDR] = (b.kind == BLT_B || b.src_linear) ? kSrcArea + kAreaBits + margin + below(0x4000) : xy(below(40), below(8));
	r[WSTART] = xy(below(30), below(24));
	r[WEND] = xy(sx(r[WSTART]) + static_cast<int>(below(30)), sy(r[WSTART]) + static_cast<int>(below(12)));
	return b;
}

class BlockModelTest : public BlockTest {
protected:
	// The contents depend only on the generator's state, so reseeding it brings back the same
	// memory.
	static void scramble(std::mt19937 &rng) {
		host::Bus29 &bus = host::bus29();
		for (uint32_t a = 0; a < kAreaBits; a += 16) {
			bus.set_word((kSrcArea + a) >> 3, static_cast<uint16_t>(rng()));
			bus.set_word((kDstArea + a) >> 3, static_cast<uint16_t>(rng()));
			bus.set_word((kSrcArea + kAreaBits + a) >> 3, static_cast<uint16_t>(rng()));
		}
	}
	// One cycle more than the full cost, so the block is paid within a single slice.
	static int budget_for(const Model &m) { return static_cast<int>(m.r[PATTRN]) + 1; }
	static std::vector<uint16_t> areas() {
		std::vector<uint16_t> out;
		for (uint32_t a = 0; a < kAreaBits; a += 16) {
			out.push_back(word_at(kSrcArea + a));
			out.push_back(word_at(kDstArea + a));
			out.push_back(word_at(kSrcArea + kAreaBits + a));
		}
		return out;
	}
	static tms34010_regs load(const Block &b) {
		// setup() must come first: the record it returns already carries the I/O registers just
		// written.
		tms34010_regs r = setup(b.psize, b.control, b.convdp);
		for (unsigned i = 0; i < 15; ++i) B(r, i) = b.regs[i];
		r.p_flag = 0;
		r.v_flag = 0;
		return r;
	}
};

// XY destinations land in the source area's upper rows (OFFSET lies in it);
// the model reads memory as the block found it, so no block may read what
// it writes: points keep source rows 0-7 apart from destination rows 16-23.
TEST_F(BlockModelTest, EnginesMatchThePerPixelModel) {
	std::mt19937 rng(0x34010);
	int drawn = 0;
	for (int iter = 0; iter < kIterations; ++iter) {
		const Block blk = random_block(rng);
		scramble(rng);
		Model model;
		model.run(blk);
		SCOPED_TRACE(testing::Message() << "iteration " << iter << " kind " << blk.kind << " psize " << blk.psize
		                                << " control " << std::hex << blk.control << " op " << opcode_of(blk));
		tms34010_regs r = load(blk);
		// the block and a few of the self-jumps after it
		run_slice(r, {opcode_of(blk)}, budget_for(model), false);
		model.advance();
		const tms34010_regs after = context();
		for (unsigned i = 0; i < 15; ++i) ASSERT_EQ(after.regs[16 * i], model.r[i]) << "B" << i;
		ASSERT_EQ(after.v_flag != 0, model.v && ((blk.control >> 6) & 3) && !blk.dst_linear);
		ASSERT_EQ(after.p_flag, 0u);
		ASSERT_EQ(after.pc, kCode + 16);
		for (const auto &[wi, v] : model.mem) ASSERT_EQ(host::bus29().word_at(wi * 2), v) << "word " << std::hex << wi * 2;
		drawn += !model.mem.empty();
	}
	EXPECT_GT(drawn, kIterations / 3) << "most blocks draw something";
}

// The same blocks paid over random budgets, sometimes with an interrupt
// taken between slices (its handler only returns): the same memory and
// registers, and the cycles paid add up to the one-slice cost.
TEST_F(BlockModelTest, PaymentOverSlicesChangesNothing) {
	constexpr uint32_t kHandler = kCode + 0x4000;
	std::mt19937 rng(0x43010);
	int uninterrupted = 0, several_slices = 0, with_interrupts = 0;
	for (int iter = 0; iter < kIterations / 10; ++iter) {
		const Block blk = random_block(rng);
		const uint32_t seed = static_cast<uint32_t>(rng());
		std::mt19937 fill_rng(seed);
		scramble(fill_rng);
		Model model;
		model.run(blk);
		tms34010_regs r = load(blk);
		run_slice(r, {opcode_of(blk)}, budget_for(model), false);
		const tms34010_regs once = context();
		const std::vector<uint16_t> memory_once = areas();

		// The first run changed memory, so the same seed restores it before the split run.
		fill_rng.seed(seed);
		scramble(fill_rng);
		fill(kHandler, 8);
		put(kHandler, {0x0940});  // RETI
		set_long(0xFFFFFFC0u, kHandler);
		r = load(blk);
		r.ie_flag = 1;
		fill(kCode, 32);
		put(kCode, {opcode_of(blk)});
		r.pc = kCode;
		put_context(r);
		io(TMS34010_INTENB, 0x0002);
		int64_t paid = 0;
		bool interrupted = false;
		// The bound stops a block that never finishes; the PC check after the loop then fails.
		for (int slice = 0; slice < 100000 && context().pc != kCode + 16; ++slice) {
			const int budget = 1 + static_cast<int>(rng() % 60);
			const bool at_block = context().pc == kCode;
			const int used = tms34010_execute(budget);
			// Only slices that end with the block still unpaid count. The last one also runs
			// instructions after the block, so its cycles cannot be told apart.
			if (at_block && context().pc == kCode && context().p_flag) paid += used;
			if (rng() % 4 == 0) {
				tms34010_set_irq_line(TMS34010_INT_X1, LINE_ACTIVE);
				tms34010_set_irq_line(TMS34010_INT_X1, LINE_INACTIVE);
				interrupted = true;
			}
		}
		const tms34010_regs split = context();
		ASSERT_EQ(split.pc, kCode + 16) << iter;
		for (unsigned i = 0; i < 15; ++i) {
			// The split run leaves only the unpaid remainder in B13, not the full cost.
			if (i == PATTRN) continue;
			ASSERT_EQ(split.regs[16 * i], once.regs[16 * i]) << "B" << i << " iteration " << iter;
		}
		ASSERT_EQ(split.v_flag != 0, once.v_flag != 0);
		ASSERT_EQ(split.p_flag, 0u);
		ASSERT_TRUE(areas() == memory_once) << iter;
		// If the full cost is 30 and the counted slices used 12 and 10 cycles, B13 must end at 8.
		// An interrupt would mix the handler's cycles into the sum, so those runs are left out.
		if (!interrupted) {
			EXPECT_EQ(paid + split.regs[16 * PATTRN], once.regs[16 * PATTRN]) << "iteration " << iter;
			++uninterrupted;
		}
		with_interrupts += interrupted;
		several_slices += paid > 0;
	}
	EXPECT_GT(uninterrupted, 5);
	EXPECT_GT(with_interrupts, 5);
	EXPECT_GT(several_slices, 10) << "blocks paid over more than one slice";
}

}  // namespace
}  // namespace tmstest
