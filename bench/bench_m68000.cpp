// Emulated cycles and instructions per second of the table-driven 68000
// core on a fixed program of our own.
#include <benchmark/benchmark.h>

#include <vector>

#include "cpu/m68000/m68k.h"
#include "emulated_rates.h"
#include "host.h"

namespace {

// Block copy with post-increment, word and long arithmetic, a subroutine
// with pushes, indexed and displacement operands, compares, conditional
// branches and DBF, the busiest paths of ordinary 68000 code.
const std::vector<uint16_t> workload = {
	0x207C, 0x0000, 0x2000,  // 1000 outer: MOVEA.L #$2000,A0
	0x227C, 0x0000, 0x3000,  // 1006 MOVEA.L #$3000,A1
	0x303C, 0x003F,          // 100C MOVE.W #63,D0
	0x2218,                  // 1010 inner: MOVE.L (A0)+,D1
	0xD481,                  // 1012 ADD.L D1,D2
	0x22C1,                  // 1014 MOVE.L D1,(A1)+
	0x3628, 0x0010,          // 1016 MOVE.W 16(A0),D3
	0x4EB8, 0x1100,          // 101A JSR $1100.W
	0xB67C, 0x8000,          // 101E CMP.W #$8000,D3
	0x6502,                  // 1022 BCS.B +2
	0x5244,                  // 1024 ADDQ.W #1,D4
	0x51C8, 0xFFE8,          // 1026 DBF D0,inner
	0x5285,                  // 102A ADDQ.L #1,D5
	0x60D2,                  // 102C BRA.B outer
};
const std::vector<uint16_t> subroutine = {
	0x2F03,          // 1100 MOVE.L D3,-(A7)
	0x3C30, 0x0002,  // 1102 MOVE.W 2(A0,D0.W),D6
	0xDC46,          // 1106 ADD.W D6,D6
	0x261F,          // 1108 MOVE.L (A7)+,D3
	0x4E75,          // 110A RTS
};

void load_program() {
	host::reset();
	host::Space &bus = host::bus32();
	bus.make_current();
	auto put = [&](uint32_t addr, const std::vector<uint16_t> &ws) {
		for (uint16_t w : ws) {
			bus.set_byte(addr++, static_cast<uint8_t>(w >> 8));
			bus.set_byte(addr++, static_cast<uint8_t>(w));
		}
	};
	put(0, {0x0000, 0x8000, 0x0000, 0x1000});
	put(0x1000, workload);
	put(0x1100, subroutine);
	for (uint32_t a = 0x2000; a < 0x2200; ++a) bus.set_byte(a, static_cast<uint8_t>(a * 7));
	m68000_reset(nullptr);
	m68000_set_irq_callback(nullptr);
}

void BM_M68000_Workload(benchmark::State &state) {
	bench::report_emulated_rates(state, "m68000", load_program, m68000_execute, 0);
}
BENCHMARK(BM_M68000_Workload)->Unit(benchmark::kMillisecond);

}  // namespace
