// PIXBLT in both directions and PIXBLT B: the source stream, the order of
// the bus calls within a row, the rows' direction, the window, costs and
// the registers after the block.
#include "block_fixture.h"

namespace tmstest {
namespace {

class PixbltTest : public BlockTest {};

constexpr uint32_t kSrc = kData;
constexpr uint32_t kDst = kData + 0x10000;
constexpr uint32_t kPitch = 0x1000;

tms34010_regs linear_block(tms34010_regs r, uint32_t saddr, uint32_t daddr, uint32_t dydx) {
	B(r, SADDR) = saddr;
	B(r, DADDR) = daddr;
	B(r, SPTCH) = kPitch;
	B(r, DPTCH) = kPitch;
	B(r, DYDX) = dydx;
	r.p_flag = 0;
	return r;
}

// 8-bit pixels, width 4, opaque replace: source reads run one word ahead,
// full destination words are written without being read.
TEST_F(PixbltTest, LinearCopyReadsAheadAndWritesFullWordsUnread) {
	struct Case {
		const char *name;
		uint32_t source_offset;
		uint16_t d0, d1;
	} cases[] = {
	    {"aligned", 0, 0x2211, 0x4433},
	    {"source at its word's second pixel", 8, 0x3322, 0x5544},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		put(kSrc, {0x2211, 0x4433, 0x6655});
		tms34010_regs r = linear_block(setup(8, 0), kSrc + c.source_offset, kDst, xy(4, 1));
		run_slice(r, {PIXBLT_L_L}, 1000);
		const uint32_t s = kSrc >> 3, d = kDst >> 3;
		EXPECT_EQ(host::to_string(data_log()), host::to_string({rd16(s, 0x2211), rd16(s + 2, 0x4433), wr16(d, c.d0),
		                                                        rd16(s + 4, 0x6655), wr16(d + 2, c.d1)}));
		EXPECT_EQ(b(PATTRN), 7u + 2 * 6 + 2);
		EXPECT_EQ(b(SADDR), kSrc + c.source_offset + kPitch + 32);
		EXPECT_EQ(b(DADDR), kDst + kPitch + 32);
	}
}

// A row running off the top of the bus goes on at address 0, for the
// source stream and the destination alike; also in long rows, whose full
// words the engine takes in groups, with the top crossed inside a group,
// and with the source shifted into place.
TEST_F(PixbltTest, RowsCrossingTheTopOfTheBusGoOnAtZero) {
	struct Case {
		const char *name;
		uint32_t saddr, daddr;
		int width;
	} cases[] = {
	    {"source", 0xFFFFFFE0u, kDst, 4},
	    {"destination", kSrc, 0xFFFFFFF0u, 4},
	    {"source, long row", 0xFFFFFF80u, kDst, 26},
	    {"destination, long row", kSrc, 0xFFFFFF80u, 26},
	    {"source at its second pixel, long row", 0xFFFFFF88u, kDst, 26},
	    {"destination, long row from a source at its second pixel", kSrc + 8, 0xFFFFFF80u, 26},
	};
	auto at = [](uint32_t byte) { return byte & 0x1FFFFFFEu; };
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		tms34010_regs r = linear_block(setup(8, 0), c.saddr, c.daddr, xy(c.width, 1));
		const uint32_t s = (c.saddr >> 3) & ~1u, d = c.daddr >> 3, words = static_cast<uint32_t>(c.width) / 2;
		const unsigned shift = c.saddr & 8;
		auto source = [](uint32_t k) { return static_cast<uint16_t>(0x2211 + 0x2222 * k); };
		for (uint32_t k = 0; k <= words; ++k) put(at(s + 2 * k) << 3, {source(k)});
		run_slice(r, {PIXBLT_L_L}, 1000);
		std::vector<host::Access> expected{rd16(s, source(0))};
		for (uint32_t k = 0; k < words; ++k) {
			expected.push_back(rd16(at(s + 2 * k + 2), source(k + 1)));
			expected.push_back(wr16(at(d + 2 * k), ((source(k) >> shift) | source(k + 1) << (16 - shift)) & 0xFFFF));
		}
		EXPECT_EQ(host::to_string(data_log()), host::to_string(expected));
	}
}

// CONTROL 0x200 with two linear addresses: the registers name the first
// row drawn, the next goes one pitch down in memory.
TEST_F(PixbltTest, BottomUpLinearRowsStartAtTheRegisters) {
	put(kSrc, {0x2211, 0x4433, 0x6655});
	put(kSrc - kPitch, {0xAA99, 0xCCBB, 0xEEDD});
	tms34010_regs r = linear_block(setup(8, 0x0200), kSrc, kDst, xy(4, 2));
	run_slice(r, {PIXBLT_L_L}, 1000);
	const uint32_t s = kSrc >> 3, d = kDst >> 3, sp = (kSrc - kPitch) >> 3, dp = (kDst - kPitch) >> 3;
	EXPECT_EQ(host::to_string(data_log()),
	          host::to_string({rd16(s, 0x2211), rd16(s + 2, 0x4433), wr16(d, 0x2211), rd16(s + 4, 0x6655),
	                           wr16(d + 2, 0x4433), rd16(sp, 0xAA99), rd16(sp + 2, 0xCCBB), wr16(dp, 0xAA99),
	                           rd16(sp + 4, 0xEEDD), wr16(dp + 2, 0xCCBB)}));
	EXPECT_EQ(b(SADDR), kSrc + 2 * kPitch + 32) << "the advance adds the pitches all the same";
	EXPECT_EQ(b(DADDR), kDst + 2 * kPitch + 32);
}

// With points, CONTROL 0x200 starts at the last row of both rectangles.
TEST_F(PixbltTest, BottomUpPointsStartAtTheLastRow) {
	tms34010_regs r = setup(8, 0x0200);
	put(kData, {0x0201});
	put(kData + 2048, {0x0403});
	r = linear_block(r, xy(0, 0), xy(0, 8), xy(2, 2));
	B(r, SPTCH) = B(r, DPTCH) = 2048;
	B(r, OFFSET) = kData;
	run_slice(r, {PIXBLT_XY_XY}, 1000);
	const std::vector<host::Access> log = data_log();
	ASSERT_EQ(log.size(), 6u);
	EXPECT_EQ(log[0], rd16((kData + 2048) >> 3, 0x0403)) << "source row 1 first";
	EXPECT_EQ(log[2], wr16((kData + 9 * 2048) >> 3, 0x0403)) << "to destination row 9";
	EXPECT_EQ(word_at(kData + 8 * 2048), 0x0201);
	EXPECT_EQ(b(PATTRN), 12u + 2 * 6 + 2);
	EXPECT_EQ(b(SADDR), xy(2, 2));
	EXPECT_EQ(b(DADDR), xy(2, 10));
}

// A source point and a linear destination: the source is converted with the
// destination's OFFSET and shifts, whatever CONVSP holds.
TEST_F(PixbltTest, SourcePointUsesTheDestinationConversion) {
	tms34010_regs r = setup(8, 0);
	io(TMS34010_CONVSP, 0x0001);
	put(kData + 3 * 2048 + 4 * 8, {0xBBAA});
	r = linear_block(r, xy(4, 3), kDst, xy(2, 1));
	B(r, OFFSET) = kData;
	run_slice(r, {PIXBLT_XY_L}, 1000);
	EXPECT_EQ(word_at(kDst), 0xBBAA);
	EXPECT_EQ(b(PATTRN), 9u + 6 + 2);
	EXPECT_EQ(b(SADDR), xy(6, 4));
	EXPECT_EQ(b(DADDR), kDst + kPitch + 16);
}

// Right to left, 8-bit pixels, DADDR 0x118 and SADDR 0x210 as end
// addresses, width 3.
TEST_F(PixbltTest, RightToLeftGoesDownFromTheEnd) {
	host::bus29().set_word(0x40, 0xB2A1);  // source bits 0x200-0x20F
	host::bus29().set_word(0x3E, 0xD4C3);  // the word before
	host::bus29().set_word(0x22, 0x9988);  // destination bits 0x110-0x11F
	tms34010_regs r = linear_block(setup(8, 0x0100), 0x210, 0x118, xy(3, 1));
	run_slice(r, {PIXBLT_L_L}, 1000);
	EXPECT_EQ(host::to_string(data_log()), host::to_string({rd16(0x40, 0xB2A1), rd16(0x22, 0x9988), wr16(0x22, 0x99B2),
	                                                        rd16(0x3E, 0xD4C3), wr16(0x20, 0xA1D4)}));
	EXPECT_EQ(b(PATTRN), 7u + 2 * 6 + 2);
	EXPECT_EQ(b(SADDR), 0x210 + kPitch + 24);
	EXPECT_EQ(b(DADDR), 0x118 + kPitch + 24);
}

// Right to left, a long row running below address 0 goes on at the top of
// the bus, for the source and the destination alike, with the bottom
// crossed inside one of the groups the engine takes the full words in, and
// with the source shifted into place.
TEST_F(PixbltTest, RightToLeftRowsCrossingTheBottomOfTheBusGoOnAtTheTop) {
	struct Case {
		const char *name;
		uint32_t saddr, daddr;  // end addresses
	} cases[] = {
	    {"source", 0x80, kDst},
	    {"destination", kSrc + 0x100, 0x80},
	    {"source ending at its word's second pixel", 0x88, kDst},
	    {"destination, source ending at its word's second pixel", kSrc + 0x108, 0x80},
	};
	auto at = [](uint32_t byte) { return byte & 0x1FFFFFFEu; };
	auto top = [&](uint32_t end) { return at((((end + 15) >> 4) - 1) * 2); };
	constexpr uint32_t kWords = 13;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		tms34010_regs r = linear_block(setup(8, 0x0100), c.saddr, c.daddr, xy(2 * kWords, 1));
		const uint32_t s = top(c.saddr), d = top(c.daddr);
		const unsigned shift = c.saddr & 8;
		auto source = [](uint32_t k) { return static_cast<uint16_t>(0x2211 + 0x2222 * k); };
		for (uint32_t k = 0; k <= kWords; ++k) put(at(s - 2 * k) << 3, {source(k)});
		run_slice(r, {PIXBLT_L_L}, 1000);
		std::vector<host::Access> expected{rd16(s, source(0))};
		for (uint32_t k = 0; k < kWords; ++k) {
			expected.push_back(rd16(at(s - 2 * k - 2), source(k + 1)));
			expected.push_back(wr16(at(d - 2 * k), ((source(k) << shift) | source(k + 1) >> (16 - shift)) & 0xFFFF));
		}
		EXPECT_EQ(host::to_string(data_log()), host::to_string(expected));
	}
}

// Right to left, 4-bit pixels, both ends at bit 8 of their words.
TEST_F(PixbltTest, RightToLeftInsideOneWord) {
	for (int w : {1, 2}) {
		SCOPED_TRACE(w);
		put(kSrc, {0x4321});
		put(kDst, {0xAAAA});
		tms34010_regs r = linear_block(setup(4, 0x0100), kSrc + 8, kDst + 8, xy(w, 1));
		run_slice(r, {PIXBLT_L_L}, 1000);
		EXPECT_EQ(word_at(kDst), w == 1 ? 0xAA2A : 0xAA21);
		// the second pixel uses up its source word: the word before is read
		EXPECT_EQ(data_log().size(), w == 1 ? 3u : 4u) << "one destination word";
		EXPECT_EQ(b(PATTRN), 7u + 6 + 2);
	}
}

// PIXBLT B, width 16 from one source word, opaque replace.
TEST_F(PixbltTest, ExpandOneBitPerPixel) {
	for (uint32_t psize : {8u, 16u}) {
		SCOPED_TRACE(psize);
		put(kSrc, {0xA5C3, 0xFFFF});
		tms34010_regs r = linear_block(setup(psize, 0), kSrc, kDst, xy(16, 1));
		B(r, COLOR0) = 0xF0F01111;
		B(r, COLOR1) = 0x0F0F7777;
		run_slice(r, {PIXBLT_B_L}, 1000);
		const uint32_t words = psize;  // 16 pixels
		std::vector<host::Access> want = {rd16(kSrc >> 3, 0xA5C3)};
		for (uint32_t i = 0; i < words; ++i) {
			uint16_t v = 0;
			for (uint32_t k = 0; k < 16 / psize; ++k) {
				const uint32_t pixel = i * (16 / psize) + k;
				const uint16_t colour = (0xA5C3 >> pixel) & 1 ? 0x7777 : 0x1111;
				v = static_cast<uint16_t>(v | (colour & (psize == 16 ? 0xFFFF : 0xFF) << (k * psize)));
			}
			if (i == words - 1) want.push_back(rd16((kSrc >> 3) + 2, 0xFFFF));
			want.push_back(wr16((kDst >> 3) + 2 * i, v));
		}
		EXPECT_EQ(host::to_string(data_log()), host::to_string(want));
		EXPECT_EQ(b(PATTRN), psize == 8 ? 46u : 102u);
		EXPECT_EQ(b(SADDR), kSrc + 16 + kPitch);
		EXPECT_EQ(b(DADDR), kDst + kPitch + 16 * psize);
	}
}

// Transparent PIXBLT B with COLOR0 0: a transparent background.
TEST_F(PixbltTest, ExpandWithATransparentBackground) {
	put(kSrc, {0x00F0});
	fill(kDst, 8, 0x3333);
	tms34010_regs r = linear_block(setup(8, 0x0020), kSrc, kDst, xy(16, 1));
	B(r, COLOR0) = 0;
	B(r, COLOR1) = 0x7777;
	run_slice(r, {PIXBLT_B_L}, 1000);
	for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(word_at(kDst + 16 * i), i == 2 || i == 3 ? 0x7777 : 0x3333) << i;
}

// PIXBLT B whose source bits run out in the middle of a destination word
// (4-bit pixels from source bit 14): the next source word is read right
// after the pixel that used bit 15, between the destination word's read
// and its write.
TEST_F(PixbltTest, ExpandReadsTheNextSourceWordInsideADestinationWord) {
	struct Case {
		const char *name;
		uint32_t control, colour0;
	} cases[] = {
	    {"opaque", 0, 0x2222},
	    {"transparent", 0x20, 0},
	};
	constexpr uint16_t kBits[] = {0x4000, 0x0035};  // bits 14, 15, then 0-5: 1 0 | 1 0 1 0 1 1
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		const bool transparent = c.control & 0x20;
		put(kSrc, {kBits[0], kBits[1]});
		fill(kDst, 2, 0x5555);
		tms34010_regs r = linear_block(setup(4, c.control), kSrc + 14, kDst, xy(8, 1));
		B(r, COLOR0) = c.colour0;
		B(r, COLOR1) = 0x9999;
		run_slice(r, {PIXBLT_B_L}, 1000);
		uint16_t v[2] = {};
		for (uint32_t i = 0; i < 8; ++i) {
			const uint32_t bit = 14 + i;
			uint32_t pixel = (kBits[bit / 16] >> (bit % 16)) & 1 ? 9 : c.colour0 & 0xF;
			if (transparent && pixel == 0) pixel = 5;
			v[i / 4] = static_cast<uint16_t>(v[i / 4] | pixel << (4 * (i % 4)));
		}
		const uint32_t s = kSrc >> 3, d = kDst >> 3;
		std::vector<host::Access> want = {rd16(s, kBits[0])};
		if (transparent) want.push_back(rd16(d, 0x5555));
		want.push_back(rd16(s + 2, kBits[1]));
		want.push_back(wr16(d, v[0]));
		if (transparent) want.push_back(rd16(d + 2, 0x5555));
		want.push_back(wr16(d + 2, v[1]));
		EXPECT_EQ(host::to_string(data_log()), host::to_string(want));
	}
}

// PIXBLT B to a point: a cut at the left moves SADDR by a bit per column,
// one at the top by SPTCH per row.
TEST_F(PixbltTest, ExpandClippedMovesTheSourceByBitsAndRows) {
	const struct {
		uint32_t daddr;
		uint32_t saddr_after_window;
	} cases[] = {{xy(8, 12), kSrc + 2}, {xy(12, 8), kSrc + 2 * kPitch}};
	for (const auto &c : cases) {
		tms34010_regs r = linear_block(setup(8, 0x0040), kSrc, c.daddr, xy(4, 4));
		B(r, WSTART) = xy(10, 10);
		B(r, WEND) = xy(20, 20);
		B(r, OFFSET) = kData + 0x20000;
		B(r, DPTCH) = 2048;
		run_slice(r, {PIXBLT_B_XY}, 1000);
		const uint32_t dydx = b(DYDX);
		EXPECT_EQ(b(SADDR), c.saddr_after_window + (dydx & 0xFFFF) + (dydx >> 16) * kPitch);
		EXPECT_EQ(dydx, c.daddr == xy(8, 12) ? xy(2, 4) : xy(4, 2));
		EXPECT_NE(context().v_flag, 0u);
	}
}

// Shift-register mode: no bus call; every source and destination read
// loads the register from its word, every destination word stores it at
// its own address.
struct ShiftCalls {
	static std::vector<std::pair<char, uint32_t>> &log() {
		static std::vector<std::pair<char, uint32_t>> v;
		return v;
	}
	static void load(uint32_t a, uint16_t *buffer) {
		log().push_back({'L', a});
		buffer[0] = 0x1234;
	}
	static void store(uint32_t a, uint16_t *) { log().push_back({'S', a}); }
};

TEST_F(PixbltTest, ShiftRegisterModeExchangesEveryWord) {
	static const Tms34010Config config = {0, nullptr, ShiftCalls::load, ShiftCalls::store, nullptr, nullptr};
	tms34010_reset(const_cast<Tms34010Config *>(&config));
	ShiftCalls::log().clear();
	tms34010_regs r = linear_block(setup(8, 0, 0x14, 0x0800), kSrc, kDst + 8, xy(4, 1));
	run_slice(r, {PIXBLT_L_L}, 1000);
	EXPECT_TRUE(data_log().empty());
	// one pixel in destination word 0 (loaded), word 1 full (not loaded),
	// one pixel in word 2; the source runs one word ahead
	const std::vector<std::pair<char, uint32_t>> want = {
	    {'L', kSrc},      {'L', kDst},      {'S', kDst},      {'L', kSrc + 16},
	    {'S', kDst + 16}, {'L', kDst + 32}, {'L', kSrc + 32}, {'S', kDst + 32}};
	EXPECT_EQ(ShiftCalls::log(), want);
	EXPECT_EQ(b(DADDR), kDst + 8 + kPitch + 32);
}

// PIXBLT XY,XY with a window: 8-bit pixels, CONVDP 0x14 (2048-bit rows),
// window mode 3; a 16 x 8 source at (0,16) holding x + 16(y - 16), to (5,3)
// over 0xEE, DYDX (16,8), window (6,4)-(15,9).  The window cuts a column
// and a row at the start (result 14) and the rest at the end: the block is
// (6,4) 10 x 6, from source (1,17).
TEST_F(PixbltTest, PointsClippedByTheWindow) {
	tms34010_regs r = setup(8, 0x00C0, 0x14);
	for (uint32_t y = 0; y < 32; ++y) fill(kData + y * 2048, 16, 0xEEEE);
	for (uint32_t y = 16; y < 24; ++y)
		for (uint32_t x = 0; x < 16; x += 2)
			put(kData + y * 2048 + x * 8, {static_cast<uint16_t>((x + 16 * (y - 16)) | (x + 1 + 16 * (y - 16)) << 8)});
	r = linear_block(r, xy(0, 16), xy(5, 3), xy(16, 8));
	B(r, SPTCH) = B(r, DPTCH) = 2048;
	B(r, OFFSET) = kData;
	B(r, WSTART) = xy(6, 4);
	B(r, WEND) = xy(15, 9);
	run_slice(r, {PIXBLT_XY_XY}, 1000);
	for (uint32_t y = 0; y < 16; ++y)
		for (uint32_t x = 0; x < 32; ++x) {
			const uint32_t w = word_at(kData + y * 2048 + (x & ~1u) * 8);
			const uint32_t got = (w >> (8 * (x & 1))) & 0xFF;
			const bool inside = x >= 6 && x <= 15 && y >= 4 && y <= 9;
			ASSERT_EQ(got, inside ? (x - 5) + 16 * (y - 3) : 0xEE) << x << "," << y;
		}
	// per row: the first source word, then per destination word (full,
	// not read) the next source word and the write
	std::vector<host::Access> want;
	for (uint32_t row = 0; row < 6; ++row) {
		const uint32_t s = (kData + (17 + row) * 2048) >> 3, d = (kData + (4 + row) * 2048 + 48) >> 3;
		want.push_back(rd16(s, word_at((17 + row) * 2048 + kData)));
		for (uint32_t k = 0; k < 5; ++k) {
			want.push_back(rd16(s + 2 + 2 * k, host::bus29().word_at(s + 2 + 2 * k)));
			want.push_back(wr16(d + 2 * k, host::bus29().word_at(d + 2 * k)));
		}
	}
	EXPECT_EQ(host::to_string(data_log()), host::to_string(want));
	EXPECT_EQ(b(PATTRN), 12u + 14 + 6 * 5 * 6 + 2);
	EXPECT_NE(context().v_flag, 0u);
	EXPECT_EQ(b(DYDX), xy(10, 6));
	EXPECT_EQ(b(SADDR), xy(11, 23));
	EXPECT_EQ(b(DADDR), xy(16, 10));
}

}  // namespace
}  // namespace tmstest
