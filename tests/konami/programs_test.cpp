// Konami programs with their results and cycle totals worked out by hand:
// the runner's example image, and an IRQ-driven counter whose main loop
// waits on a branch to itself.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "konami_fixture.h"

namespace konamitest {
namespace {

class Programs : public KonamiTest, public ::testing::WithParamInterface<host::FetchMode> {
protected:
	void SetUp() override {
		KonamiTest::SetUp();
		host::bus16().set_mode(GetParam());
		host::bus16().make_current();
	}
	static void boot(uint16_t start) {
		// through load(), so a split window has it in its fetch images too
		poke(0xFFFE, {static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start)});
		konami_reset(nullptr);
	}
	// One instruction at a time until PC reaches `stop`; the cycles used.
	static int run_until(uint16_t stop, int max_instructions = 10000) {
		int total = 0;
		for (int i = 0; i < max_instructions && konami_get_pc() != stop; ++i) total += konami_execute(0);
		EXPECT_EQ(konami_get_pc(), stop) << "did not reach the stop address";
		return total;
	}
};

// examples/konami/checksum.asm has the listing; 305 cycles to the BRA.
TEST_P(Programs, ChecksumExample) {
	std::ifstream file(KONAMI_EXAMPLES_DIR "/checksum.bin", std::ios::binary);
	ASSERT_TRUE(file) << "example image missing";
	const std::vector<uint8_t> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	ASSERT_EQ(image.size(), 0x1000u);
	poke(0xF000, image);
	konami_reset(nullptr);
	konami_cpu_setlines_callback = &record_lines;
	EXPECT_EQ(konami_get_pc(), 0xF000u);

	EXPECT_EQ(run_until(0xF055), 305);
	// the table, the sum, the product, the shifted D, the quotient and
	// remainder, the square of 12h and 30h, and the copy
	for (uint32_t a = 0x0100; a < 0x0110; ++a) EXPECT_EQ(mem()[a], (a & 1) ? 0x02 : 0x01) << std::hex << a;
	EXPECT_EQ(mem()[0x0200], 0x18);
	EXPECT_EQ(word_at(0x0202), 0x006A);
	EXPECT_EQ(word_at(0x0204), 0xE9BC);
	EXPECT_EQ(word_at(0x0206), 0x1230);
	EXPECT_EQ(word_at(0x0208), 0x008E);
	EXPECT_EQ(mem()[0x020A], 0x06);
	EXPECT_EQ(word_at(0x020C), 0x0360);
	for (uint32_t a = 0x0300; a < 0x0310; ++a) EXPECT_EQ(mem()[a], mem()[a - 0x200]) << std::hex << a;
	EXPECT_EQ(lines_out(), std::vector<int>{0x5A});
	const konami_Regs r = context();
	EXPECT_EQ(r.d, 0x0360u);
	EXPECT_EQ(r.x, 0x0310u);
	EXPECT_EQ(r.y, 0x0110u);
	EXPECT_EQ(r.u, 0u);
	EXPECT_EQ(r.s, 0x0800u);
	// I and F from reset; MUL 12h x 30h leaves Z and C clear; N and V from
	// the STD of 1230h
	EXPECT_EQ(r.cc, CC_F | CC_I);
	EXPECT_EQ(r.wait_flags, KONAMI_NMI_ARMED);
	// the BRA ends every slice at once from here
	EXPECT_EQ(konami_execute(1000), 1003);
	EXPECT_EQ(konami_get_pc(), 0xF055u);

	// and the whole program as one slice: 305 cycles, then the BRA ends it
	SetUp();
	poke(0xF000, image);
	konami_reset(nullptr);
	EXPECT_EQ(konami_execute(100000), 100003);
	EXPECT_EQ(konami_ICount, -3);
	EXPECT_EQ(word_at(0x020C), 0x0360);
}

// A counter driven by IRQ while the main loop waits on BRA *.
//
//   1000  48 80 00   LDS  #$8000     3
//   1003  10 00      LDA  #0         2
//   1005  3A C4 40   STA  <$40       2 + 1
//   1008  3C EF      ANDCC #$EF      3    I clear, no line up
//   100A  60 FE      BRA  *          3    ends the slice
//   2000  8B C4 40   INC  <$40       2 + 1   IRQ handler
//   2003  9F         RTI             6 + 9 (E set)
//   2400  8B C4 41   INC  <$41       2 + 1   NMI handler
//   2403  9F         RTI             6 + 9
//
// Slice 1 (budget 1000): 11 cycles, then the BRA zeroes the counter and
// costs 3: returns 1003.  Each IRQ taken between slices owes 19; the next
// slice (budget 100) starts at 81, runs INC and RTI (18) and the BRA again:
// returns 103.  The NMI, armed by the LDS, does the same through 0xFFFC.
// The frame holds CC with E set, Z from the STA of 0 and I clear, then A,
// and B, X, Y and U as the fixture left them (reset keeps them).
TEST_P(Programs, IrqDrivenCounter) {
	poke(0x1000, {0x48, 0x80, 0x00, 0x10, 0x00, 0x3A, 0xC4, 0x40, 0x3C, 0xEF, 0x60, 0xFE});
	poke(0x2000, {0x8B, 0xC4, 0x40, 0x9F});
	poke(0x2400, {0x8B, 0xC4, 0x41, 0x9F});
	poke(0xFFF8, {0x20, 0x00});
	poke(0xFFFC, {0x24, 0x00});
	poke(0x0040, {0x77, 0x10});
	boot(0x1000);
	// the acknowledge drops the line, as a latch on the board would
	konami_set_irq_callback([](int line) {
		ack_calls().push_back({line, 0});
		konami_set_irq_line(line, 0);
		return 0;
	});

	EXPECT_EQ(konami_execute(1000), 1003);
	for (int n = 1; n <= 3; ++n) {
		EXPECT_EQ(konami_get_pc(), 0x100Au) << "pass " << n;
		konami_set_irq_line(KONAMI_INT_IRQ, 1);
		EXPECT_EQ(konami_get_pc(), 0x2000u);
		EXPECT_EQ(context().pending_cycles, 19);
		const std::vector<uint8_t> frame(mem() + 0x7FF4, mem() + 0x8000);
		EXPECT_EQ(frame, (std::vector<uint8_t>{0xC4, 0x00, 0x34, 0x00, 0x30, 0, 0x40, 0, 0x50, 0, 0x10, 0x0A})) << "pass " << n;
		EXPECT_EQ(konami_execute(100), 103) << "pass " << n;
	}
	EXPECT_EQ(mem()[0x40], 3);
	konami_set_nmi_line(1);
	EXPECT_EQ(konami_get_pc(), 0x2400u);
	EXPECT_EQ(konami_execute(100), 103);
	EXPECT_EQ(mem()[0x41], 0x11);
	konami_set_nmi_line(0);

	const konami_Regs r = context();
	EXPECT_EQ(r.pc, 0x100Au);
	EXPECT_EQ(r.s, 0x8000u);
	EXPECT_EQ(r.cc, 0xC4) << "RTI brought back the stacked CC";
	EXPECT_EQ(ack_calls().size(), 3u);
	EXPECT_EQ(konami_ICount, -3);
}

INSTANTIATE_TEST_SUITE_P(Windows, Programs, ::testing::Values(host::FetchMode::Flat, host::FetchMode::Split),
                         [](const ::testing::TestParamInfo<host::FetchMode> &info) {
	                         return info.param == host::FetchMode::Flat ? "Flat" : "Split";
                         });

}  // namespace
}  // namespace konamitest
