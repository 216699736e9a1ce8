// Emulated cycles and instructions per second of the V-series core on a
// fixed program of our own, on each model's cycle column.
#include <benchmark/benchmark.h>

#include <vector>

#include "bus20.h"
#include "cpu/nec/nec.h"
#include "emulated_rates.h"
#include "host.h"

namespace {

// At 1000:0000.  A byte loop with string loads and stores, memory operands
// (one SS-relative through BP), a shift, a push and pop around a call, a
// logic and compare sequence with a conditional branch, a word increment in
// memory and LOOP.
const std::vector<uint8_t> workload = {
	0xB8, 0x00, 0x20,        // 0000 mov ax, 2000h
	0x8E, 0xD0,              // 0003 mov ss, ax
	0xBC, 0x00, 0x10,        // 0005 mov sp, 1000h
	0xB8, 0x00, 0x30,        // 0008 mov ax, 3000h
	0x8E, 0xD8,              // 000B mov ds, ax
	0x8E, 0xC0,              // 000D mov es, ax
	0xBE, 0x00, 0x01,        // 000F outer: mov si, 0100h
	0xBF, 0x00, 0x02,        // 0012 mov di, 0200h
	0xB9, 0x40, 0x00,        // 0015 mov cx, 64
	0xAC,                    // 0018 inner: lodsb
	0x02, 0x44, 0x40,        // 0019 add al, [si+40h]
	0xD0, 0xE8,              // 001C shr al, 1
	0xAA,                    // 001E stosb
	0x51,                    // 001F push cx
	0xE8, 0x09, 0x00,        // 0020 call sub1
	0x59,                    // 0023 pop cx
	0xE2, 0xF2,              // 0024 loop inner
	0xFF, 0x06, 0x10, 0x00,  // 0026 inc word [0010h]
	0xEB, 0xE3,              // 002A jmp outer
	0x89, 0xC3,              // 002C sub1: mov bx, ax
	0x81, 0xE3, 0x0F, 0x0F,  // 002E and bx, 0F0Fh
	0xD1, 0xE3,              // 0032 shl bx, 1
	0x31, 0xDA,              // 0034 xor dx, bx
	0x88, 0x93, 0x00, 0x03,  // 0036 mov [bp+di+300h], dl
	0x3C, 0x80,              // 003A cmp al, 80h
	0x72, 0x01,              // 003C jb skip
	0x42,                    // 003E inc dx
	0xC3,                    // 003F skip: ret
};

int ack(int) { return 0; }

void load_program() {
	host::reset();
	host::bus20().make_current();
	host::bus20().load(0x10000, workload);
	for (uint32_t i = 0; i < 0x200; ++i) host::bus20().set_byte(0x30100 + i, static_cast<uint8_t>(i * 7));
	nec_reset(nullptr);
	nec_set_irq_callback(ack);
	nec_set_reg(NEC_R_CS, 0x1000);
	nec_set_reg(NEC_R_IP, 0);
}

void BM_V20_Workload(benchmark::State &state) { bench::report_emulated_rates(state, "v20", load_program, v20_execute, 1); }
void BM_V30_Workload(benchmark::State &state) { bench::report_emulated_rates(state, "v30", load_program, v30_execute, 1); }
void BM_V33_Workload(benchmark::State &state) { bench::report_emulated_rates(state, "v33", load_program, v33_execute, 1); }
BENCHMARK(BM_V20_Workload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_V30_Workload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_V33_Workload)->Unit(benchmark::kMillisecond);

}  // namespace
