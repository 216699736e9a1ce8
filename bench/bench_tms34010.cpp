// Emulated cycles and instructions per second of the TMS34010 core on a
// fixed program of our own without graphics instructions.
#include <benchmark/benchmark.h>

#include <vector>

#include "emulated_rates.h"
#include "tms34010_bench_host.h"

namespace {

constexpr uint32_t kStart = 0x00010000;  // bit address

// A loop over 64 words of data: post-increment field reads, ALU work, a
// shift, a store with an offset, a compare and a conditional jump, DSJS;
// then a subroutine through CALLA that saves and restores four registers
// with MMTM/MMFM around a multiply, and RETS.
const std::vector<uint16_t> workload = {
	0x09E2, 0x0000, 0x0010,  // 00 start: movi 00100000h,a2
	0x09C3, 0x0040,          // 03        movi 64,a3
	0x9444,                  // 05 loop:  move *a2+,a4,0
	0x4085,                  // 06        add  a4,a5
	0x2464,                  // 07        sll  3,a4
	0x5686,                  // 08        xor  a4,a6
	0xB0C2, 0xFFF0,          // 09        move a6,*a2(-16),0
	0x48A6,                  // 0B        cmp  a5,a6
	0xC401,                  // 0C        jrlt skip
	0x1027,                  // 0D        addk 1,a7
	0x3D43,                  // 0E skip:  dsjs a3,loop
	0x0D5F, 0x0130, 0x0001,  // 0F        calla sub
	0xC0ED,                  // 12        jruc start
	0x098F, 0x0F00,          // 13 sub:   mmtm sp,a4,a5,a6,a7
	0x5CA7,                  // 15        mpys a5,a7
	0x09AF, 0x00F0,          // 16        mmfm sp,a4,a5,a6,a7
	0x0960,                  // 18        rets
};

void load_program() {
	bench::tms34010_host(kStart, workload);
	bench::tms34010_start();
}

void BM_TMS34010_Workload(benchmark::State &state) {
	bench::report_emulated_rates(state, "tms34010", load_program, tms34010_execute, 0, 4);
}
BENCHMARK(BM_TMS34010_Workload)->Unit(benchmark::kMillisecond);
// Fixed iteration counts, for instruction counts under callgrind: the
// difference of the two is the cost of 50 slices of a million cycles.
BENCHMARK(BM_TMS34010_Workload)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TMS34010_Workload)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
