// Small 6809 programs with their results and cycle totals worked out by hand.
#include "m6809_fixture.h"

namespace m6809test {
namespace {

class M6809Programs : public M6809Fixture, public ::testing::WithParamInterface<host::FetchMode> {
protected:
	void SetUp() override {
		M6809Fixture::SetUp();
		host::bus16().set_mode(GetParam());
		host::bus16().make_current();
	}
};

// Sum five bytes into D.
//
//   1000  10 CE 80 00   LDS  #$8000     4
//   1004  8E 20 00      LDX  #$2000     3
//   1007  4F            CLRA            2
//   1008  5F            CLRB            2
//   1009  10 8E 00 05   LDY  #5         4
//   100D  EB 80         ADDB ,X+        4 + 2 (,R+)          loop
//   100F  89 00         ADCA #0         2
//   1011  31 3F         LEAY -1,Y       4 + 1 (5-bit offset)
//   1013  26 F8         BNE  $100D      3
//   1015  FD 30 00      STD  $3000      6
//   1018  20 FE         BRA  *
//
// 15 cycles before the loop, 16 per pass, 5 passes, 6 for the store:
// 15 + 80 + 6 = 101.  Sum 10+20+F0+80+05 = 1A5 (the carry out of B after
// F0 goes into A).  CC: I and F from reset; the last ADCA (1+0+0) leaves H,
// N, Z, V, C clear; STD of 01A5 clears the Z that LEAY set.
const std::vector<uint8_t> kSumProgram = {
	0x10, 0xCE, 0x80, 0x00, 0x8E, 0x20, 0x00, 0x4F, 0x5F, 0x10, 0x8E, 0x00, 0x05,
	0xEB, 0x80, 0x89, 0x00, 0x31, 0x3F, 0x26, 0xF8, 0xFD, 0x30, 0x00, 0x20, 0xFE,
};

void load_sum_program() {
	host::bus16().load(0x1000, kSumProgram);
	host::bus16().load(0x2000, {0x10, 0x20, 0xF0, 0x80, 0x05});
}

void expect_sum_results() {
	m6809_Regs r = get_regs();
	EXPECT_EQ(r.pc, 0x1018u);
	EXPECT_EQ(r.d, 0x01A5u);
	EXPECT_EQ(r.x, 0x2005u);
	EXPECT_EQ(r.y, 0u);
	EXPECT_EQ(r.s, 0x8000u);
	EXPECT_EQ(r.cc, kF | kI);
	EXPECT_EQ(r.wait_flags, M6809_NMI_ARMED);  // by the LDS
	uint8_t *m = host::bus16().ram.data();
	EXPECT_EQ(m[0x3000], 0x01);
	EXPECT_EQ(m[0x3001], 0xA5);
}

TEST_P(M6809Programs, SummingLoopStepByStep) {
	load_sum_program();
	set_word(0xFFFE, 0x1000);
	m6809_reset(nullptr);
	EXPECT_EQ(run_until(0x1018), 101);
	expect_sum_results();
}

TEST_P(M6809Programs, SummingLoopInOneSlice) {
	load_sum_program();
	set_word(0xFFFE, 0x1000);
	m6809_reset(nullptr);
	// The budget ends exactly on the STD, so nothing is overrun.
	EXPECT_EQ(m6809_execute(101), 101);
	EXPECT_EQ(m6809_ICount, 0);
	expect_sum_results();
	// One cycle short still runs the STD, which overruns the budget by one.
	load_sum_program();
	host::bus16().ram[0x3000] = host::bus16().ram[0x3001] = 0;
	m6809_reset(nullptr);
	EXPECT_EQ(m6809_execute(100), 101);
	EXPECT_EQ(m6809_get_pc(), 0x1018u);
}

// Add two 4-digit BCD numbers in a subroutine that saves and restores D.
//
//   1000  10 CE 80 00   LDS  #$8000        4
//   1004  CC 11 22      LDD  #$1122        3
//   1007  8E 20 01      LDX  #$2001        3
//   100A  10 8E 20 11   LDY  #$2011        4
//   100E  BD 10 20      JSR  $1020         8
//   1011  20 FE         BRA  *
//   1020  34 06         PSHS A,B           5 + 2
//   1022  1C FE         ANDCC #$FE         3
//   1024  A6 84         LDA  ,X            4
//   1026  A9 A4         ADCA ,Y            4
//   1028  19            DAA                2
//   1029  A7 84         STA  ,X            4
//   102B  A6 82         LDA  ,-X           4 + 2
//   102D  A9 A2         ADCA ,-Y           4 + 2
//   102F  19            DAA                2
//   1030  A7 84         STA  ,X            4
//   1032  35 86         PULS A,B,PC        5 + 4
//
// 22 + 51 = 73 cycles.  1958 + 2867: 58+67 = BF, DAA adds 66 -> 25 carry;
// 19+28+1 = 42 with a half carry, DAA adds 06 -> 48.  Result 4825, H set
// by the second ADCA and kept by DAA; C clear.  The stack held the return
// address 1011 at 7FFE and A, B at 7FFC.
TEST_P(M6809Programs, BcdAddSubroutine) {
	load(0x1000, {0x10, 0xCE, 0x80, 0x00, 0xCC, 0x11, 0x22, 0x8E, 0x20, 0x01, 0x10, 0x8E, 0x20, 0x11, 0xBD, 0x10,
	              0x20, 0x20, 0xFE});
	load(0x1020, {0x34, 0x06, 0x1C, 0xFE, 0xA6, 0x84, 0xA9, 0xA4, 0x19, 0xA7, 0x84, 0xA6, 0x82, 0xA9, 0xA2, 0x19,
	              0xA7, 0x84, 0x35, 0x86});
	load(0x2000, {0x19, 0x58});
	load(0x2010, {0x28, 0x67});
	boot(0x1000);

	EXPECT_EQ(run_until(0x1011), 73);

	m6809_Regs r = get_regs();
	EXPECT_EQ(mem()[0x2000], 0x48);
	EXPECT_EQ(mem()[0x2001], 0x25);
	EXPECT_EQ(r.d, 0x1122u);
	EXPECT_EQ(r.x, 0x2000u);
	EXPECT_EQ(r.y, 0x2010u);
	EXPECT_EQ(r.s, 0x8000u);
	EXPECT_EQ(r.cc, kF | kI | kH);
	EXPECT_EQ(mem()[0x7FFC], 0x11);
	EXPECT_EQ(mem()[0x7FFD], 0x22);
	EXPECT_EQ(mem()[0x7FFE], 0x10);
	EXPECT_EQ(mem()[0x7FFF], 0x11);
}

// A counter driven by IRQ while the main loop waits in CWAI.
//
//   1000  10 CE 80 00   LDS  #$8000        4
//   1004  86 00         LDA  #0            2
//   1006  97 40         STA  <$40          4
//   1008  1C EF         ANDCC #$EF         3   I clear, no line up
//   100A  3C EF         CWAI #$EF          20  stacks 12 bytes, waits
//   100C  96 40         LDA  <$40          4
//   100E  81 03         CMPA #3            2
//   1010  26 F8         BNE  $100A         3
//   1012  20 FE         BRA  *             3
//   2000  0C 40         INC  <$40          6   IRQ handler
//   2002  3B            RTI                6 + 9 (E set)
//
// Slice 1 (budget 1000): 13 cycles, then CWAI zeroes the counter and costs
// 20: returns 1020.  Waiting slices return their budget.  Each IRQ taken in
// the wait owes 7; the next slice (budget 100) starts at 93, runs INC, RTI,
// LDA, CMPA, BNE (30) and CWAI again: returns 120.  After the third IRQ the
// slice runs 30 and then BRA * at 3 a time: budget 7 + 30 + 5 * 3 = 52 ends
// exactly.  Final CC: E and F from the stacked CC, Z from CMPA 3,3.
TEST_P(M6809Programs, IrqDrivenCounter) {
	load(0x1000, {0x10, 0xCE, 0x80, 0x00, 0x86, 0x00, 0x97, 0x40, 0x1C, 0xEF, 0x3C, 0xEF, 0x96, 0x40, 0x81, 0x03,
	              0x26, 0xF8, 0x20, 0xFE});
	load(0x2000, {0x0C, 0x40, 0x3B});
	set_word(0xFFF8, 0x2000);
	mem()[0x40] = 0x77;
	boot(0x1000);
	// The handler's acknowledge drops the line, as a latch on the board would.
	m6809_set_irq_callback([](int line) {
		acks().push_back(line);
		m6809_set_irq_line(line, 0);
		return 0;
	});

	EXPECT_EQ(m6809_execute(1000), 1020);
	EXPECT_EQ(m6809_execute(500), 500);  // waiting: nothing runs
	for (int n = 1; n <= 3; ++n) {
		EXPECT_EQ(m6809_get_pc(), 0x100Cu) << "waiting after the CWAI, pass " << n;
		m6809_set_irq_line(M6809_INT_IRQ, 1);
		EXPECT_EQ(m6809_get_pc(), 0x2000u);
		EXPECT_EQ(get_regs().pending_cycles, 7);
		if (n < 3)
			EXPECT_EQ(m6809_execute(100), 120) << "pass " << n;
		else
			EXPECT_EQ(m6809_execute(52), 52);
	}

	m6809_Regs r = get_regs();
	EXPECT_EQ(mem()[0x40], 3);
	EXPECT_EQ(r.pc, 0x1012u);
	EXPECT_EQ(r.d >> 8, 3u);
	EXPECT_EQ(r.s, 0x8000u);
	EXPECT_EQ(r.cc, kE | kF | kZ);
	EXPECT_EQ(r.wait_flags, M6809_NMI_ARMED);
	EXPECT_EQ(m6809_ICount, 0);
	EXPECT_EQ(acks(), (std::vector<int>{0, 0, 0}));
	// The last frame the CWAI stacked: CC (E, F, N, C after CMPA 2,3), A = 2,
	// B, DP, X, Y, U all 0, return address 100C.
	const std::vector<uint8_t> frame(mem() + 0x7FF4, mem() + 0x8000);
	EXPECT_EQ(frame, (std::vector<uint8_t>{0xC9, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x0C}));
}

INSTANTIATE_TEST_SUITE_P(Windows, M6809Programs, ::testing::Values(host::FetchMode::Flat, host::FetchMode::Split),
                         [](const ::testing::TestParamInfo<host::FetchMode> &info) {
	                         return info.param == host::FetchMode::Flat ? "Flat" : "Split";
                         });

}  // namespace
}  // namespace m6809test
