// Emulated cycles and instructions per second of the 6809 core on a fixed
// program of our own.
#include <benchmark/benchmark.h>

#include <vector>

#include "cpu/m6809/m6809.h"
#include "emulated_rates.h"
#include "host.h"

namespace {

// Indexed loads and stores with auto-increment, 8-bit ALU work, shifts,
// pushes and pulls, a subroutine with MUL, a direct store, LEA, compares and
// branches.
const std::vector<uint8_t> workload = {
	0x10, 0xCE, 0x80, 0x00,  // F000 lds #$8000
	0xCE, 0x40, 0x00,        // F004 ldu #$4000
	0x8E, 0x20, 0x00,        // F007 outer: ldx #$2000
	0x10, 0x8E, 0x30, 0x00,  // F00A ldy #$3000
	0xC6, 0x40,              // F00E ldb #64
	0xA6, 0x80,              // F010 inner: lda ,x+
	0xAB, 0xA4,              // F012 adda ,y
	0x44,                    // F014 lsra
	0xA7, 0xA0,              // F015 sta ,y+
	0x34, 0x06,              // F017 pshs d
	0xBD, 0xF0, 0x40,        // F019 jsr $F040
	0x35, 0x06,              // F01C puls d
	0x5A,                    // F01E decb
	0x26, 0xEF,              // F01F bne inner
	0x7C, 0x20, 0x00,        // F021 inc $2000
	0x20, 0xE1,              // F024 bra outer
};
const std::vector<uint8_t> subroutine = {
	0x3D,        // F040 sub: mul
	0xDD, 0x10,  // F041 std <$10
	0x33, 0x41,  // F043 leau 1,u
	0x81, 0x80,  // F045 cmpa #$80
	0x24, 0x01,  // F047 bhs +1
	0x4C,        // F049 inca
	0x39,        // F04A rts
};

int ack(int) { return 0; }

void load_program() {
	host::reset();
	host::bus16().load(0xF000, workload);
	host::bus16().load(0xF040, subroutine);
	host::bus16().load(0xFFFE, {0xF0, 0x00});
	m6809_reset(nullptr);
	m6809_set_irq_callback(ack);
}

void BM_M6809_Workload(benchmark::State &state) {
	bench::report_emulated_rates(state, "m6809", load_program, m6809_execute, 1);
}
BENCHMARK(BM_M6809_Workload)->Unit(benchmark::kMillisecond);

}  // namespace
