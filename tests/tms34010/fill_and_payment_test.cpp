// FILL: the words each engine class reads and writes, its cost in B13, the
// window step, and the payment of a block's cost over several slices.
#include <cstring>

#include "block_fixture.h"

namespace tmstest {
namespace {

class FillTest : public BlockTest {};

constexpr uint32_t kDest = kData + 8;  // second byte of a word
constexpr uint32_t kPitch = 0x1000;

struct FillCase {
	const char *name;
	uint32_t control;
	uint32_t b13;
	bool reads_full_words;
	uint16_t left_word, full_word;  // after the fill, over 0x1111 with COLOR1 0x5A5A
};

// 8-bit pixels, 5 x 2 from the second byte of a word: per row one left
// word (one pixel), two full words.
TEST_F(FillTest, EachClassReadsWritesAndCostsItsOwn) {
	const FillCase cases[] = {
	    {"opaque replace", 0x0000, 4 + 2 * 3 * 4 + 2, false, 0x5A11, 0x5A5A},
	    {"raster, saturating add (5 a word)", 17 << 10, 4 + 2 * 3 * 7 + 2, true, 0x6B11, 0x6B6B},
	    {"transparent replace", 0x0020, 4 + 2 * 3 * 6 + 2, true, 0x5A11, 0x5A5A},
	    {"transparent raster", 17 << 10 | 0x20, 4 + 2 * 3 * 9 + 2, true, 0x6B11, 0x6B6B},
	    {"PPOP 25 runs the raster engine with replace", 25 << 10, 4 + 2 * 3 * 4 + 2, true, 0x5A11, 0x5A5A},
	};
	for (const FillCase &c : cases) {
		SCOPED_TRACE(c.name);
		tms34010_regs r = setup(8, c.control);
		for (uint32_t row = 0; row < 3; ++row) fill(kData + row * kPitch, 4, 0x1111);
		B(r, DADDR) = kDest;
		B(r, DPTCH) = kPitch;
		B(r, DYDX) = xy(5, 2);
		B(r, COLOR1) = 0xA5A55A5A;
		run_slice(r, {FILL_L}, 1000);
		std::vector<host::Access> want;
		for (uint32_t row = 0; row < 2; ++row) {
			const uint32_t w0 = (kData + row * kPitch) >> 3;
			want.push_back(rd16(w0, 0x1111));
			want.push_back(wr16(w0, c.left_word));
			for (uint32_t k = 1; k <= 2; ++k) {
				if (c.reads_full_words) want.push_back(rd16(w0 + 2 * k, 0x1111));
				want.push_back(wr16(w0 + 2 * k, c.full_word));
			}
		}
		EXPECT_EQ(host::to_string(data_log()), host::to_string(want));
		EXPECT_EQ(word_at(kData + 48), 0x1111) << "nothing past the block";
		EXPECT_EQ(b(PATTRN), c.b13);
		EXPECT_EQ(b(DADDR), kDest + 2 * kPitch + 40);
		EXPECT_EQ(context().p_flag, 0u) << "P clear after the block";
	}
}

// An opaque row running off the top of the bus goes on at address 0, also
// a long row, whose full words the engine writes in groups, with the top
// crossed inside a group.
TEST_F(FillTest, ARowCrossingTheTopOfTheBusGoesOnAtZero) {
	struct Case {
		uint32_t daddr;
		int width;
	} cases[] = {{0xFFFFFFE0u, 6}, {0xFFFFFF80u, 26}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.width);
		tms34010_regs r = setup(8, 0);
		B(r, DADDR) = c.daddr;
		B(r, DPTCH) = kPitch;
		B(r, DYDX) = xy(c.width, 1);
		B(r, COLOR1) = 0x5A5A;
		run_slice(r, {FILL_L}, 1000);
		std::vector<host::Access> expected;
		for (uint32_t k = 0; k < static_cast<uint32_t>(c.width) / 2; ++k)
			expected.push_back(wr16(((c.daddr >> 3) + 2 * k) & 0x1FFFFFFEu, 0x5A5A));
		EXPECT_EQ(host::to_string(data_log()), host::to_string(expected));
	}
}

// 4-bit pixels from the second pixel of a word: widths up to 3 stay in it.
TEST_F(FillTest, RowsInsideOneWordCostOneWord) {
	for (int w = 1; w <= 5; ++w) {
		SCOPED_TRACE(w);
		tms34010_regs r = setup(4, 0);
		fill(kData, 2, 0);
		B(r, DADDR) = kData + 4;
		B(r, DPTCH) = kPitch;
		B(r, DYDX) = xy(w, 1);
		B(r, COLOR1) = 0xFFFF;
		run_slice(r, {FILL_L}, 1000);
		const uint32_t bits = (1u << (4 * w)) - 1;
		EXPECT_EQ(word_at(kData) | word_at(kData + 16) << 16, bits << 4);
		const uint32_t words = w <= 3 ? 1 : 2;
		EXPECT_EQ(b(PATTRN), 4 + 4 * words + 2);
		EXPECT_EQ(data_log().size(), 2 * words);
	}
}

// A cost of 134 (16-bit pixels, 16 x 2, opaque) paid in slices; after the
// block a PIXT at kData records the counter it finds.
class PaymentTest : public FillTest {
protected:
	static std::vector<int> &seen() {
		static std::vector<int> counts;
		return counts;
	}
	tms34010_regs block() {
		tms34010_regs r = setup(16, 0);
		B(r, DADDR) = kData + 0x10000;
		B(r, DPTCH) = kPitch;
		B(r, DYDX) = xy(16, 2);
		B(r, COLOR1) = 0x1234;
		A(r, 0) = kData;
		r.p_flag = 0;  // no block left owing by the last case
		seen().clear();
		host::bus29().on_write = [](uint32_t addr, uint32_t) {
			if (addr == kData >> 3) seen().push_back(tms34010_ICount);
		};
		return r;
	}
	// The slice's code: FILL L, then PIXT A1,*A0 (16 bits, no read).
	static std::vector<uint16_t> code() { return {FILL_L, rr(0xF800, 1, 0)}; }
	static void again(int budget) {
		host::log_clear();
		tms34010_execute(budget);
	}
	static bool owing() { return context().p_flag != 0; }
};

TEST_F(PaymentTest, ABlockIsPaidOverSeveralSlices) {
	tms34010_regs r = block();
	EXPECT_EQ(run_slice(r, code(), 50), 50);
	EXPECT_EQ(b(PATTRN), 84u);
	EXPECT_EQ(tms34010_get_pc(), kCode) << "back on the instruction";
	EXPECT_TRUE(owing());
	EXPECT_EQ(b(DADDR), kData + 0x10000) << "not advanced yet";
	EXPECT_EQ(word_at(kData + 0x10000 + kPitch + 15 * 16), 0x1234) << "drawn at once";
	host::log_enable(true);
	again(20);
	EXPECT_EQ(b(PATTRN), 64u);
	EXPECT_TRUE(owing());
	EXPECT_TRUE(data_log().empty()) << "later executions only pay";
	again(200);
	host::log_enable(false);
	ASSERT_FALSE(seen().empty());
	EXPECT_EQ(seen()[0], 136) << "the counter the instruction leaves";
	EXPECT_EQ(b(PATTRN), 64u) << "the cycles the last execution paid";
	EXPECT_FALSE(owing());
	EXPECT_EQ(b(DADDR), kData + 0x10000 + 2 * kPitch + 16 * 16);
}

TEST_F(PaymentTest, ExactBudgetsAndShortfalls) {
	struct Case {
		int budget;
		uint32_t b13;
		bool done;
	};
	const Case cases[] = {{134, 134, true}, {133, 1, false}, {-7, 141, false}, {0, 134, false}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.budget);
		tms34010_regs r = block();
		run_slice(r, code(), c.budget);
		EXPECT_EQ(b(PATTRN), c.b13);
		EXPECT_EQ(owing(), !c.done);
		EXPECT_EQ(tms34010_get_pc() == kCode, !c.done);
	}
}

// A block at the last word of the address space steps pc back over the top
// while it owes: the window, which followed pc round to 0, must go back with
// it, and the instruction after the block runs at 0.
TEST_F(PaymentTest, ABlockAtTheTopStepsBackWithTheWindow) {
	tms34010_regs r = block();
	put(0xFFFFFFF0u, {FILL_L});
	put(0, {rr(0xF800, 1, 0), kSelfJump});
	r.pc = 0xFFFFFFF0u;
	put_context(r);
	tms34010_execute(50);
	EXPECT_EQ(tms34010_get_pc(), 0xFFFFFFF0u);
	EXPECT_TRUE(owing());
	EXPECT_EQ(ophw, cur_mrhard[0xFFFFFFF0u >> 13]) << "the window is back on the top region";
	again(200);
	EXPECT_FALSE(owing());
	ASSERT_FALSE(seen().empty()) << "the PIXT at 0 ran";
	EXPECT_EQ(tms34010_get_pc(), 16u);
}

// A block at the last word of a region whose host function aims the window
// at pc, which the instruction has already moved into the next region (a
// context load, a host-port access): stepping back onto the block, the
// window goes back with it.  The other region's image holds ADDK 1,A5 in
// the block's place, which a fetch through the wrong window would run.
TEST_F(PaymentTest, ABlockStepsBackIntoItsRegionAfterAHostAimedTheWindowAhead) {
	constexpr uint32_t kEdge = 0x00800000;  // bit address of the next region's first word
	host::Bus29 &bus = host::bus29();
	bus.set_mode(host::FetchMode::MultiRegion);
	bus.set_region(kEdge >> 3, (kEdge >> 3) + 0x3FF, 1);
	tms34010_regs r = block();
	put(kEdge - 16, {FILL_L});
	put(kEdge, {kSelfJump});
	const uint16_t addk = kr(0x1000, 1, 5);
	std::memcpy(&bus.region_image(1)[(kEdge - 16) >> 3], &addk, 2);
	static int aimed;
	aimed = -1;
	bus.on_write = [](uint32_t, uint32_t) {
		if (aimed >= 0) return;
		tms34010_set_context(nullptr);
		aimed = ophw;
	};
	r.pc = kEdge - 16;
	put_context(r);
	ASSERT_EQ(ophw, 0);
	tms34010_execute(50);
	EXPECT_EQ(aimed, 1) << "the host function aimed the window at the next region";
	EXPECT_EQ(tms34010_get_pc(), kEdge - 16);
	EXPECT_TRUE(owing());
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 5), 0u);
	EXPECT_EQ(ophw, cur_mrhard[(kEdge - 16) >> 13]) << "the window is back on the block's region";
	again(200);
	EXPECT_FALSE(owing());
	EXPECT_EQ(tms34010_get_pc(), kEdge);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 5), 0u);
	bus.on_write = nullptr;
}

// A block owing more than B13 holds, paid from a negative counter: the sum
// saturates instead of wrapping to a negative debt (which would count as
// paid and hand the slice cycles).
TEST_F(PaymentTest, OwedCyclesSaturate) {
	tms34010_regs r = block();
	B(r, PATTRN) = 0x7FFFFFF0u;
	r.p_flag = 1;
	run_slice(r, code(), -100);
	EXPECT_EQ(b(PATTRN), 0x7FFFFFFFu);
	EXPECT_TRUE(owing());
	EXPECT_TRUE(data_log().empty()) << "an owing block draws nothing";
}

// The cost functions: the engines' own arithmetic, exported.
TEST_F(FillTest, CostFunctionsSaturate) {
	EXPECT_EQ(compute_fill_cycles(1, 0, 2, 2, 2), 2 * 3 * 4 + 2);
	EXPECT_EQ(compute_pixblt_cycles(0, 0, 2, 1, 2), 2 * 6 + 2);
	EXPECT_EQ(compute_pixblt_b_cycles(0, 0, 8, 1, 2, 8), 8 * 4 + 2 * 4 + 2);
	EXPECT_EQ(compute_pixblt_b_cycles(0, 0, 16, 1, 2, 16), 16 * 4 + 2 * 16 + 2);
	EXPECT_EQ(compute_fill_cycles(1, 1, 32766, 32767, 8), 0x7FFFFFFF);
	EXPECT_EQ(compute_pixblt_cycles(1, 1, 32766, 32767, 8), 0x7FFFFFFF);
	EXPECT_EQ(compute_pixblt_b_cycles(1, 1, 32766, 32767, 8, 16), 0x7FFFFFFF);
	EXPECT_EQ(compute_fill_cycles(0, 0, 10000, 10000, 19), 2100000002) << "below the limit: unchanged";
}

// FILL XY and the window: 8-bit pixels, CONVDP 0x14 (2048-bit rows).
struct WindowCase {
	const char *name;
	uint32_t control;
	uint32_t daddr, dydx;
	uint32_t b13;             // before payment when nothing is drawn
	bool v;
	uint32_t daddr_after, dydx_after, saddr_after;
	int drawn;                 // pixels written
};

TEST_F(FillTest, WindowClipsFillXY) {
	const uint32_t saddr = 0x100000, sptch = 0x40;
	const WindowCase cases[] = {
	    {"window off: no clip, V untouched, base 6", 0x0000, xy(2, 2), xy(4, 3), 6 + 2 * 3 * 4 + 2, true, xy(6, 5),
	     xy(4, 3), saddr, 12},
	    {"inside: 3", 0x0040, xy(12, 12), xy(4, 3), 9 + 2 * 3 * 4 + 2, false, xy(16, 15), xy(4, 3), saddr, 12},
	    {"right edge cut: 6", 0x0080, xy(18, 12), xy(4, 3), 12 + 3 * 2 * 4 + 2, true, xy(21, 15), xy(3, 3), saddr, 9},
	    {"top and left cut: 14, SADDR by the rows only", 0x00C0, xy(8, 8), xy(4, 3), 20 + 1 * 1 * 4 + 2, true,
	     xy(12, 11), xy(2, 1), saddr + 2 * sptch, 2},
	    {"wholly outside: nothing", 0x0040, xy(30, 12), xy(4, 3), 6 + 6, true, xy(30, 12), xy(-9, 3), saddr, 0},
	    // a start far beyond the window's end: the clipped width does not fit
	    // a half and must not wrap into a positive one
	    {"far outside", 0x0040, xy(32767, 12), xy(4, 3), 6 + 6, true, xy(32767, 12), xy(-32768, 3), saddr, 0},
	};
	for (const WindowCase &c : cases) {
		SCOPED_TRACE(c.name);
		tms34010_regs r = setup(8, c.control);
		B(r, SADDR) = saddr;
		B(r, SPTCH) = sptch;
		B(r, DADDR) = c.daddr;
		B(r, DPTCH) = 2048;
		B(r, OFFSET) = kData;
		B(r, DYDX) = c.dydx;
		B(r, WSTART) = xy(10, 10);
		B(r, WEND) = xy(20, 20);
		B(r, COLOR1) = 0x7777;
		r.v_flag = 1;
		if (std::string(c.name).rfind("far", 0) == 0) B(r, WSTART) = xy(-32768, 10), B(r, WEND) = xy(-32768, 20);
		run_slice(r, {FILL_XY}, 1000);
		int writes = 0;
		for (const host::Access &a : data_log()) writes += a.op == host::Op::WriteWord;
		int drawn = 0;
		for (uint32_t y = 0; y < 32; ++y)
			for (uint32_t x = 0; x < 32; x += 2) {
				const uint16_t w = word_at(kData + y * 2048 + x * 8);
				drawn += (w & 0xFF) == 0x77;
				drawn += (w >> 8) == 0x77;
			}
		EXPECT_EQ(drawn, c.drawn);
		if (c.drawn == 0) {
			EXPECT_EQ(writes, 0);
		}
		EXPECT_EQ(b(PATTRN), c.b13);
		EXPECT_EQ(context().v_flag != 0, c.v);
		EXPECT_EQ(b(DADDR), c.daddr_after);
		EXPECT_EQ(b(DYDX), c.dydx_after);
		EXPECT_EQ(b(SADDR), c.saddr_after);
		EXPECT_EQ(context().p_flag, 0u);
		fill(kData, 32 * 2048 / 16, 0);
	}
}

// PSIZE 3: the engines draw 2-bit pixels (the single-pixel functions 1-bit).
TEST_F(FillTest, EnginesTakeTheirSizeByRanges) {
	tms34010_regs r = setup(3, 0);
	fill(kData, 2, 0);
	B(r, DADDR) = kData;
	B(r, DYDX) = xy(3, 1);
	B(r, COLOR1) = 0xFFFF;
	run_slice(r, {FILL_L}, 1000);
	EXPECT_EQ(word_at(kData), 0x003F);
	EXPECT_EQ(b(DADDR), kData + 3 * 2);
}

// Shift-register mode: no bus call; each word written stores the register
// at its own address; FILL's reads take the buffer's first word.
struct ShiftLog {
	static std::vector<uint32_t> &to_memory() {
		static std::vector<uint32_t> v;
		return v;
	}
	static std::vector<uint32_t> &to_shift() {
		static std::vector<uint32_t> v;
		return v;
	}
	static void store(uint32_t a, uint16_t *) { to_memory().push_back(a); }
	static void load(uint32_t a, uint16_t *) { to_shift().push_back(a); }
};

TEST_F(FillTest, ShiftRegisterModeStoresTheRegisterPerWord) {
	static const Tms34010Config config = {0, nullptr, ShiftLog::load, ShiftLog::store, nullptr, nullptr};
	tms34010_reset(const_cast<Tms34010Config *>(&config));
	ShiftLog::to_memory().clear();
	ShiftLog::to_shift().clear();
	for (uint32_t control : {0x0000u, 0x0020u | 5 << 10}) {
		tms34010_regs r = setup(8, control, 0x14, 0x0800);
		B(r, DADDR) = kDest;
		B(r, DPTCH) = kPitch;
		B(r, DYDX) = xy(5, 2);
		run_slice(r, {FILL_L}, 1000);
		EXPECT_TRUE(data_log().empty());
	}
	std::vector<uint32_t> want;
	for (int pass = 0; pass < 2; ++pass)
		for (uint32_t row = 0; row < 2; ++row)
			for (uint32_t k = 0; k < 3; ++k) want.push_back(kData + row * kPitch + 16 * k);
	EXPECT_EQ(ShiftLog::to_memory(), want);
	EXPECT_TRUE(ShiftLog::to_shift().empty()) << "FILL never loads the register";
}

}  // namespace
}  // namespace tmstest
