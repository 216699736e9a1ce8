// Emulated cycles and instructions per second of the Z80 core on a fixed
// program of our own, and on the start of zexdoc when it is present.
// (The benchmark program's main() lives here.)
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cpu/z80/z80.h"
#include "emulated_rates.h"
#include "host.h"

namespace {

// A loop mixing loads, 8-bit ALU work on registers, (HL) and (IX+d), bit
// operations, a conditional jump, calls, pushes, 16-bit arithmetic, DJNZ and
// a short LDIR.
const std::vector<uint8_t> workload = {
	0x31, 0x00, 0xF0,        // 0000 ld sp,0F000h
	0x21, 0x00, 0x80,        // 0003 outer: ld hl,8000h
	0xDD, 0x21, 0x00, 0x90,  // 0006 ld ix,9000h
	0x06, 0x40,              // 000A ld b,64
	0x7E,                    // 000C inner: ld a,(hl)
	0xDD, 0x86, 0x05,        // 000D add a,(ix+5)
	0xCB, 0x3F,              // 0010 srl a
	0xDD, 0x77, 0x00,        // 0012 ld (ix+0),a
	0xCB, 0x46,              // 0015 bit 0,(hl)
	0x28, 0x02,              // 0017 jr z,skip
	0xED, 0x44,              // 0019 neg
	0x77,                    // 001B skip: ld (hl),a
	0x23,                    // 001C inc hl
	0xDD, 0x23,              // 001D inc ix
	0xC5,                    // 001F push bc
	0xCD, 0x40, 0x00,        // 0020 call sub
	0xC1,                    // 0023 pop bc
	0x10, 0xE6,              // 0024 djnz inner
	0x21, 0x00, 0x80,        // 0026 ld hl,8000h
	0x11, 0x00, 0xA0,        // 0029 ld de,0A000h
	0x01, 0x40, 0x00,        // 002C ld bc,64
	0xED, 0xB0,              // 002F ldir
	0x3A, 0x00, 0xA0,        // 0031 ld a,(0A000h)
	0x3C,                    // 0034 inc a
	0x32, 0x00, 0x80,        // 0035 ld (8000h),a
	0xC3, 0x03, 0x00,        // 0038 jp outer
	0x00, 0x00, 0x00, 0x00, 0x00,
	0xE5,                    // 0040 sub: push hl
	0x2A, 0x10, 0x80,        // 0041 ld hl,(8010h)
	0x19,                    // 0044 add hl,de
	0x22, 0x10, 0x80,        // 0045 ld (8010h),hl
	0xE1,                    // 0048 pop hl
	0xD6, 0x03,              // 0049 sub 3
	0xE6, 0x7F,              // 004B and 7Fh
	0xC9,                    // 004D ret
};

// A CP/M program's page 0 for the benchmark: CALL 5 returns at once and the
// word at 6 puts the stack below 0F000h.
const std::vector<uint8_t> cpm_page0 = {0x76, 0x00, 0x00, 0x00, 0x00, 0xC9, 0x00, 0xF0};

void load_program(const std::vector<uint8_t> &image, uint32_t at) {
	host::reset();
	host::bus16().load(at, image);
	if (at == 0x100) host::bus16().load(0, cpm_page0);
	z80_reset(nullptr);
	z80_set_pc(at);
}

// A budget of 1 ends every slice after one instruction (a block
// instruction counts once per pass).
void run(benchmark::State &state, const std::vector<uint8_t> &image, uint32_t at) {
	bench::report_emulated_rates(
		state, "z80", [&] { load_program(image, at); }, z80_execute, 1);
	z80_exit();
}

void BM_Z80_Workload(benchmark::State &state) { run(state, workload, 0); }
BENCHMARK(BM_Z80_Workload)->Unit(benchmark::kMillisecond);

// zexdoc's instruction mix, from its start.
void BM_Z80_Zexdoc(benchmark::State &state) {
	std::ifstream f(std::string(CORES_TESTDATA_DIR) + "/z80/zexdoc.com", std::ios::binary);
	if (!f) {
		state.SkipWithError("zexdoc.com not present");
		return;
	}
	std::vector<uint8_t> image((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
	run(state, image, 0x100);
}
BENCHMARK(BM_Z80_Zexdoc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
