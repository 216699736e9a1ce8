// Emulated cycles and instructions per second of the Konami core on a fixed
// program of our own.
#include <benchmark/benchmark.h>

#include <vector>

#include "cpu/konami/konami.h"
#include "emulated_rates.h"
#include "host.h"

namespace {

// Postbyte loads and stores with auto-increment, 8-bit ALU work, shifts of A
// and of D by a count, pushes and pulls, a subroutine with MUL, a direct
// store, LEA, compares, a short block move and a DECBJNZ loop.
const std::vector<uint8_t> workload = {
	0x48, 0x80, 0x00,        // F000 lds #$8000
	0x46, 0x40, 0x00,        // F003 ldu #$4000
	0x42, 0x20, 0x00,        // F006 outer: ldx #$2000
	0x44, 0x30, 0x00,        // F009 ldy #$3000
	0x11, 0x40,              // F00C ldb #64
	0x12, 0x20,              // F00E inner: lda ,x+
	0x16, 0x36,              // F010 adda ,y
	0x93,                    // F012 lsra
	0x3A, 0x30,              // F013 sta ,y+
	0x0C, 0x06,              // F015 pshs d
	0xA9, 0x07, 0xF0, 0x40,  // F017 jsr $F040
	0x0E, 0x06,              // F01B puls d
	0xAC, 0xEF,              // F01D decbjnz inner
	0x8B, 0x07, 0x20, 0x00,  // F01F inc $2000
	0x60, 0xE1,              // F023 bra outer
};
const std::vector<uint8_t> subroutine = {
	0xB3,              // F040 sub: mul
	0x58, 0xC4, 0x10,  // F041 std <$10
	0x0A, 0x54, 0x01,  // F044 leau 1,u
	0xBE, 0x03,        // F047 asld #3
	0x34, 0x80,        // F049 cmpa #$80
	0x62, 0x01,        // F04B bcc +1
	0x89,              // F04D inca
	0x8F,              // F04E rts
};

int ack(int) { return 0; }

void load_program() {
	host::reset();
	host::bus16().load(0xF000, workload);
	host::bus16().load(0xF040, subroutine);
	host::bus16().load(0xFFFE, {0xF0, 0x00});
	konami_reset(nullptr);
	konami_set_irq_callback(ack);
}

void BM_Konami_Workload(benchmark::State &state) {
	bench::report_emulated_rates(state, "konami", load_program, konami_execute, 0);
}
BENCHMARK(BM_Konami_Workload)->Unit(benchmark::kMillisecond);

}  // namespace
