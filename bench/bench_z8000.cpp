// Emulated cycles and instructions per second of the Z8002 core on a fixed
// program of our own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bus16bew.h"
#include "cpu/z8000/z8000.h"
#include "emulated_rates.h"
#include "host.h"

namespace {

// A loop over 64 words: indirect loads and stores, ALU work, a shift by a
// constant, a compare and a conditional branch, increments, a relative call
// to a subroutine that pushes, multiplies, pops and returns, and DJNZ.
const std::vector<uint16_t> workload = {
	0x210F, 0x8000,  // 0100 ld r15,#8000h
	0x2101, 0x4000,  // 0104 start: ld r1,#4000h
	0x2102, 0x5000,  // 0108 ld r2,#5000h
	0x2104, 0x0040,  // 010C ld r4,#64
	0x2116,          // 0110 outer: ld r6,@r1
	0x8166,          // 0112 add r6,r6
	0xB361, 0x0002,  // 0114 sll r6,#2
	0x8B36,          // 0118 cp r6,r3
	0xEE01,          // 011A jr nz,011Eh
	0xA960,          // 011C inc r6,#1
	0x2F26,          // 011E ld @r2,r6
	0xA911,          // 0120 inc r1,#2
	0xA921,          // 0122 inc r2,#2
	0xDFF0,          // 0124 calr 0146h
	0xF48C,          // 0126 djnz r4,outer
	0xE8ED,          // 0128 jr start
};
const std::vector<uint16_t> subroutine = {
	0x93F6,  // 0146 push @r15,r6
	0x9968,  // 0148 mult rr8,r6
	0x8916,  // 014A xor r6,r1
	0x97F6,  // 014C pop r6,@r15
	0x9E08,  // 014E ret
};

void put(uint32_t addr, const std::vector<uint16_t> &words) {
	for (uint16_t w : words) {
		host::bus16bew().set_byte(addr, static_cast<uint8_t>(w >> 8));
		host::bus16bew().set_byte(addr + 1, static_cast<uint8_t>(w));
		addr += 2;
	}
}

int ack(int) { return 0; }

void load_program() {
	host::reset();
	host::bus16bew().make_current();
	put(0x0002, {0x4000, 0x0100});
	put(0x0100, workload);
	put(0x0146, subroutine);
	for (uint32_t a = 0x4000; a < 0x4080; a += 2) put(a, {static_cast<uint16_t>(a * 37)});
	z8000_reset(nullptr);
	z8000_set_irq_callback(ack);
}

void BM_Z8000_Workload(benchmark::State &state) {
	bench::report_emulated_rates(state, "z8000", load_program, z8000_execute, 0);
}
BENCHMARK(BM_Z8000_Workload)->Unit(benchmark::kMillisecond);
// Fixed iteration counts, for instruction counts under callgrind: the
// difference of the two is the cost of 2 slices of a million cycles.
BENCHMARK(BM_Z8000_Workload)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Z8000_Workload)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
