// Helpers of the block-instruction tests: the graphics registers by name,
// a block instruction run with a budget, word logs.
#pragma once

#include "tms_fixture.h"

namespace tmstest {

enum : unsigned {
	SADDR = 0, SPTCH = 1, DADDR = 2, DPTCH = 3, OFFSET = 4, WSTART = 5, WEND = 6, DYDX = 7,
	COLOR0 = 8, COLOR1 = 9, COUNT = 10, INC1 = 11, INC2 = 12, PATTRN = 13
};

// Opcodes.
enum : uint16_t {
	PIXBLT_L_L = 0x0F00, PIXBLT_L_XY = 0x0F20, PIXBLT_XY_L = 0x0F40, PIXBLT_XY_XY = 0x0F60,
	PIXBLT_B_L = 0x0F80, PIXBLT_B_XY = 0x0FA0, FILL_L = 0x0FC0, FILL_XY = 0x0FE0,
	LINE_0 = 0xDF10, LINE_1 = 0xDF90
};

constexpr uint32_t xy(int x, int y) { return (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) & 0xFFFF) << 16; }

class BlockTest : public TmsTest {
protected:
	static void io(unsigned reg, uint32_t value) { tms34010_io_register_w(static_cast<int>(reg * 2), static_cast<int>(value)); }

	// The record with PSIZE, CONTROL and CONVDP written as a program would.
	static tms34010_regs setup(uint32_t psize, uint32_t control, uint32_t convdp = 0x14, uint32_t dpyctl = 0) {
		io(TMS34010_PSIZE, psize);
		io(TMS34010_CONTROL, control);
		io(TMS34010_CONVDP, convdp);
		io(TMS34010_DPYCTL, dpyctl);
		return context();
	}

	static uint32_t b(unsigned n) { return tms34010_get_reg(TMS34010_R_B0 + static_cast<int>(n)); }
};

}  // namespace tmstest
