// PIXT in its six forms, DRAV and LINE: addresses, the window test, V,
// cycles; LINE over slices and across an interrupt that draws its own line.
#include <random>

#include "block_fixture.h"

namespace tmstest {
namespace {

class PixelInstructionTest : public BlockTest {};

// Right after reset, before any CONTROL, PSIZE or DPYCTL write, the pixel
// instructions have the one-bit plain reader and writer.
TEST_F(PixelInstructionTest, PixelInstructionsWorkRightAfterReset) {
	tms34010_reset(nullptr);
	tms34010_regs r = context();
	A(r, 0) = kData + 5;
	A(r, 1) = 0xFFFFFFFF;
	EXPECT_EQ(run_one(r, {rr(0xF800, 1, 0)}), 2);  // PIXT A1,*A0
	EXPECT_EQ(word_at(kData), 0x0020);
	r = context();
	EXPECT_EQ(run_one(r, {rr(0xFA00, 0, 2)}), 4);  // PIXT *A0,A2
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 2), 1u);
	// DRAV and LINE through the same writer, at OFFSET + point with no shifts
	r = context();
	B(r, OFFSET) = kData + 0x100;
	B(r, COLOR1) = 1;
	A(r, 3) = xy(2, 0);
	A(r, 4) = xy(1, 0);
	EXPECT_EQ(run_one(r, {rr(0xF600, 4, 3)}), 4);  // DRAV A4,A3
	EXPECT_EQ(word_at(kData + 0x100), 0x0004);
}

struct PixtCase {
	const char *name;
	uint16_t op;
	uint32_t window_control;     // CONTROL: window mode bits
	uint32_t rs, rd;             // A1 and A2 (or B10 and B11)
	int cycles;
	uint32_t rd_after;
	int v_after;                 // -1: unchanged (set before)
	uint32_t word_bit;           // a word to check
	uint16_t word_after;
};

// 8-bit pixels, CONVDP 0x14, OFFSET kData; the word at kData + 2048 + 16
// holds 0x5AC3 before each case, (3,1) is its high byte.
TEST_F(PixelInstructionTest, PixtFormsTable) {
	const uint32_t row1 = kData + 2048 + 16;
	const PixtCase cases[] = {
	    {"PIXT Rs,*Rd.XY", rr(0xF000, 1, 2), 0, 0x1234AB, xy(3, 1), 4, xy(3, 1), -1, row1, 0xABC3},
	    {"PIXT Rs,*Rd.XY, mode 3, outside", rr(0xF000, 1, 2), 0xC0, 0xAB, xy(3, 1), 4, xy(3, 1), -1, row1, 0x5AC3},
	    {"PIXT Rs,*Rd.XY, mode 3, on WEND", rr(0xF000, 1, 2), 0xC0, 0xAB, xy(9, 9), 4, xy(9, 9), -1,
	     kData + 9 * 2048 + 64, 0xAB00},
	    {"PIXT Rs,*Rd.XY, mode 1, outside", rr(0xF000, 1, 2), 0x40, 0xAB, xy(3, 1), 4, xy(3, 1), -1, row1, 0xABC3},
	    {"PIXT *Rs.XY,Rd", rr(0xF200, 1, 2), 0, xy(3, 1), 0, 6, 0x5A, 1, row1, 0x5AC3},
	    {"PIXT *Rs.XY,Rd zero", rr(0xF200, 1, 2), 0, xy(5, 1), 0, 6, 0, 0, row1, 0x5AC3},
	    {"PIXT *Rs.XY,*Rd.XY, no window test", rr(0xF400, 1, 2), 0xC0, xy(2, 1), xy(3, 1), 7, xy(3, 1), -1, row1,
	     0xC3C3},
	    {"DRAV, mode 3, outside", rr(0xF600, 1, 2), 0xC0, xy(1, 0xFFFF), xy(2, 1), 4, xy(3, 0), -1, row1, 0x5A77},
	    {"PIXT Rs,*Rd", rr(0xF800, 1, 2), 0, 0xEE, row1 + 8, 2, row1 + 8, -1, row1, 0xEEC3},
	    {"PIXT *Rs,Rd", rr(0xFA00, 1, 2), 0, row1 + 3, 0, 4, 0xC3, 1, row1, 0x5AC3},
	    {"PIXT *Rs,*Rd", rr(0xFC00, 1, 2), 0, row1, row1 + 15, 4, row1 + 15, -1, row1, 0xC3C3},
	    {"PIXT Rs,*Rd, B file", rr(0xF800, 10, 11, true), 0, 0xEE, row1 + 8, 2, row1 + 8, -1, row1, 0xEEC3},
	    {"PIXT *Rs.XY,Rd, B file", rr(0xF200, 10, 11, true), 0, xy(3, 1), 0, 6, 0x5A, 1, row1, 0x5AC3},
	};
	for (const PixtCase &c : cases) {
		SCOPED_TRACE(c.name);
		tms34010_regs r = setup(8, c.window_control, 0x14);
		put(row1, {0x5AC3});
		put(kData + 9 * 2048 + 64, {0x0000});
		const bool bfile = c.op & 0x10;
		uint32_t &s = bfile ? B(r, 10) : A(r, 1);
		uint32_t &d = bfile ? B(r, 11) : A(r, 2);
		s = c.rs;
		d = c.rd;
		B(r, OFFSET) = kData;
		B(r, WSTART) = xy(4, 0);
		B(r, WEND) = xy(9, 9);
		B(r, COLOR1) = 0x77;
		r.v_flag = 1;
		if (c.v_after == 0) r.v_flag = 1;
		if (c.v_after == 1) r.v_flag = 0;
		EXPECT_EQ(run_one(r, {c.op}), c.cycles);
		const tms34010_regs after = context();
		EXPECT_EQ(bfile ? after.regs[16 * 11] : after.regs[227], c.rd_after);
		EXPECT_EQ(after.v_flag != 0, c.v_after != 0);
		EXPECT_EQ(word_at(c.word_bit), c.word_after);
	}
}

// The line of the example: from (0,0) by DYDX (10,4), 11 pixels; the
// decision variable starts at -2.
const uint32_t kLine[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}, {7, 3}, {8, 3}, {9, 4}, {10, 4}};

tms34010_regs line_state(tms34010_regs r) {
	B(r, SADDR) = static_cast<uint32_t>(-2);
	B(r, DYDX) = xy(10, 4);
	B(r, INC1) = xy(1, 1);
	B(r, INC2) = xy(1, 0);
	B(r, COUNT) = 11;
	B(r, DADDR) = xy(0, 0);
	B(r, OFFSET) = kData;
	B(r, COLOR1) = 0x55;
	B(r, 14) = 0x12345678;
	r.p_flag = 0;
	return r;
}

TEST_F(PixelInstructionTest, LineDrawsItsPixelsInOrderAtTwoCyclesEach) {
	tms34010_regs r = line_state(setup(8, 0, 0x14));
	// 11 executions of 2 cycles and a final one of 0: three groups of four
	EXPECT_EQ(run_slice(r, {LINE_0}, 22), 22);
	EXPECT_EQ(tms34010_get_pc(), kCode + 16) << "done: pc after the instruction";
	std::vector<host::Access> want;
	for (const auto &p : kLine) {
		const uint32_t bit = kData + p[1] * 2048 + p[0] * 8;
		want.push_back(rd16(bit >> 3 & ~1u, 0));
		want.push_back(wr16(bit >> 3 & ~1u, 0));
	}
	std::vector<host::Access> got = data_log();
	ASSERT_EQ(got.size(), want.size());
	for (size_t i = 0; i < got.size(); ++i) {
		EXPECT_EQ(got[i].op, want[i].op) << i;
		EXPECT_EQ(got[i].addr, want[i].addr) << i;
	}
	for (const auto &p : kLine) EXPECT_EQ((word_at(kData + p[1] * 2048 + (p[0] & ~1u) * 8) >> (8 * (p[0] & 1))) & 0xFF, 0x55u);
	EXPECT_EQ(b(SADDR), 6u);
	EXPECT_EQ(b(DADDR), xy(11, 4));
	EXPECT_EQ(b(COUNT), 0u);
	EXPECT_EQ(b(14), 0u) << "B14 = Z";
	EXPECT_EQ(context().p_flag, 0u);
}

TEST_F(PixelInstructionTest, LineStepsByZAndEndsAtOnceWithoutCount) {
	// COUNT 0: B14 = Z, P clear, nothing drawn or charged
	tms34010_regs r = line_state(setup(8, 0, 0x14));
	B(r, COUNT) = 0;
	EXPECT_EQ(run_one(r, {LINE_1}), 0);
	EXPECT_EQ(b(14), 1u);
	EXPECT_EQ(context().p_flag, 0u);
	EXPECT_TRUE(data_log().empty());
	// LINE 1 with SADDR 0 takes the axial step, LINE 0 the diagonal one
	for (uint16_t op : {LINE_1, LINE_0}) {
		r = line_state(setup(8, 0, 0x14));
		B(r, SADDR) = 0;
		B(r, COUNT) = 1;
		run_one(r, {op});
		EXPECT_EQ(b(DADDR), op == LINE_1 ? xy(1, 0) : xy(1, 1));
	}
	// window mode 3 leaves a point outside undrawn, the line goes on
	r = line_state(setup(8, 0xC0, 0x14));
	B(r, WSTART) = xy(3, 0);
	B(r, WEND) = xy(20, 20);
	EXPECT_EQ(run_slice(r, {LINE_0}, 22), 22);
	int writes = 0;
	for (const host::Access &a : data_log()) writes += a.op == host::Op::WriteWord;
	EXPECT_EQ(writes, 8);
	EXPECT_EQ(b(DADDR), xy(11, 4));
}

// An interrupt between slices whose handler saves B0-B14, draws a line of
// its own, restores them and returns: the interrupted line comes out as if
// nothing had happened.
TEST_F(PixelInstructionTest, LineResumesAfterAnInterruptThatDrawsALine) {
	constexpr uint32_t kHandler = kCode + 0x4000;
	auto movi_b = [](unsigned n, uint32_t v) {
		return std::vector<uint16_t>{static_cast<uint16_t>(0x09F0 | n), lo(v), hi(v)};
	};
	std::vector<uint16_t> handler = {0x099F, 0xFFFE};  // MMTM SP,B0-B14
	for (auto part : {movi_b(SADDR, 0), movi_b(DYDX, xy(3, 1)), movi_b(INC1, xy(1, 1)), movi_b(INC2, xy(1, 0)),
	                  movi_b(COUNT, 4), movi_b(DADDR, xy(0, 20)), movi_b(COLOR1, 0x66)})
		handler.insert(handler.end(), part.begin(), part.end());
	for (uint16_t w : {uint16_t(LINE_1), uint16_t(0x09BF), uint16_t(0x7FFF), uint16_t(0x0940)}) handler.push_back(w);

	struct Result {
		std::vector<uint16_t> memory;
		uint32_t b[15];
		uint32_t pc, st;
	};
	// budgets: 0 for slices of 1 with one interrupt after the second;
	// otherwise the seed of random budgets with interrupts at random.
	auto run = [&](bool interrupt, uint32_t budgets = 0) {
		std::mt19937 rng(budgets);
		for (uint32_t y = 0; y < 24; ++y) fill(kData + y * 2048, 2, 0);
		fill(kHandler, 64);
		put(kHandler, handler);
		set_long(0xFFFFFFC0u, kHandler);
		tms34010_regs r = line_state(setup(8, 0, 0x14));
		r.ie_flag = 1;
		fill(kCode, 32);
		put(kCode, {LINE_0});
		r.pc = kCode;
		put_context(r);
		io(TMS34010_INTENB, 0x0002);
		for (int slice = 0; slice < 400; ++slice) {
			tms34010_execute(budgets ? 1 + static_cast<int>(rng() % 30) : 1);
			if (budgets && interrupt && slice < 60 && rng() % 3 == 0) {
				tms34010_set_irq_line(TMS34010_INT_X1, LINE_ACTIVE);
				tms34010_set_irq_line(TMS34010_INT_X1, LINE_INACTIVE);
			}
			if (!budgets && interrupt && slice == 1) {
				EXPECT_NE(context().p_flag, 0u) << "interrupted inside the line";
				tms34010_set_irq_line(TMS34010_INT_X1, LINE_ACTIVE);
				tms34010_set_irq_line(TMS34010_INT_X1, LINE_INACTIVE);
			}
		}
		Result out;
		for (uint32_t y = 0; y < 5; ++y)
			for (uint32_t x = 0; x < 16; x += 2) out.memory.push_back(word_at(kData + y * 2048 + x * 8));
		const tms34010_regs after = context();
		for (unsigned i = 0; i < 15; ++i) out.b[i] = after.regs[16 * i];
		out.pc = after.pc;
		out.st = after.p_flag;
		return out;
	};
	const Result plain = run(false);
	const Result interrupted = run(true);
	EXPECT_EQ(interrupted.memory, plain.memory);
	for (unsigned i = 0; i < 15; ++i) EXPECT_EQ(interrupted.b[i], plain.b[i]) << "B" << i;
	EXPECT_EQ(interrupted.pc, kCode + 16);
	EXPECT_EQ(plain.pc, kCode + 16);
	EXPECT_EQ(interrupted.st, 0u);
	EXPECT_EQ(plain.b[SADDR], 6u);
	EXPECT_EQ(word_at(kData + 20 * 2048) & 0xFF, 0x66) << "the handler drew its own line";
	EXPECT_EQ(ack_calls().size(), 1u);
	// any budgets, any interrupts between slices
	for (uint32_t seed = 1; seed <= 20; ++seed) {
		SCOPED_TRACE(seed);
		const Result split = run(seed % 2 == 0, seed);
		EXPECT_EQ(split.memory, plain.memory);
		for (unsigned i = 0; i < 15; ++i) EXPECT_EQ(split.b[i], plain.b[i]) << "B" << i;
		EXPECT_EQ(split.pc, kCode + 16);
		EXPECT_EQ(split.st, 0u);
	}
}

}  // namespace
}  // namespace tmstest
