// A small 68000 program: copy sixteen words, sum them, store the sum, STOP.
#include "m68k_fixture.h"

namespace m68ktest {
namespace {

class Program : public M68kFixture {
protected:
	void SetUp() override {
		M68kFixture::SetUp();
		code({
			0x207C, 0x0000, 0x2000,  // 1000 MOVEA.L #$2000,A0          12
			0x227C, 0x0000, 0x3000,  // 1006 MOVEA.L #$3000,A1          12
			0x303C, 0x000F,          // 100C MOVE.W #15,D0               8
			0x7200,                  // 1010 MOVEQ #0,D1                 4
			0x3418,                  // 1012 loop: MOVE.W (A0)+,D2       8
			0x32C2,                  // 1014 MOVE.W D2,(A1)+             8
			0xD242,                  // 1016 ADD.W D2,D1                 4
			0x51C8, 0xFFF8,          // 1018 DBF D0,loop                14
			0x33C1, 0x0000, 0x4000,  // 101C MOVE.W D1,$4000            16
			0x4E72, 0x2700,          // 1022 STOP #$2700                 4
		});
		for (uint32_t i = 0; i < 16; ++i) {
			data_[i] = static_cast<uint16_t>(0x1111 * i + 0x0F0F);
			poke16(0x2000 + 2 * i, data_[i]);
			sum_ = static_cast<uint16_t>(sum_ + data_[i]);
		}
	}
	uint16_t data_[16] = {};
	uint16_t sum_ = 0;
};

TEST_F(Program, CopiesSumsAndStopsInExactCycles) {
	int total = 0;
	int instructions = 0;
	while (!(context().stopped & RUN_STOPPED) && instructions < 1000) {
		total += step();
		++instructions;
	}
	EXPECT_EQ(total, 12 + 12 + 8 + 4 + 16 * (8 + 8 + 4 + 14) + 16 + 4);
	EXPECT_EQ(instructions, 4 + 16 * 4 + 2);
	for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(peek16(0x3000 + 2 * i), data_[i]) << i;
	EXPECT_EQ(peek16(0x3020), 0u);
	EXPECT_EQ(peek16(0x4000), sum_);
	EXPECT_EQ(d(0) & 0xFFFF, 0xFFFFu);
	EXPECT_EQ(a(0), 0x2020u);
	EXPECT_EQ(a(1), 0x3020u);
	EXPECT_EQ(pc(), 0x1026u);
	EXPECT_EQ(sr(), 0x2700u);
}

TEST_F(Program, OneSliceEndsRightBeforeTheStop) {
	EXPECT_EQ(run(596), 596);
	EXPECT_EQ(pc(), 0x1022u);
	EXPECT_EQ(peek16(0x4000), sum_);
	EXPECT_EQ(run(1000), 1000 + 4);  // STOP ends the slice
	EXPECT_EQ(run(1000), 1000);      // stopped: nothing runs
	EXPECT_EQ(pc(), 0x1026u);
}

}  // namespace
}  // namespace m68ktest
