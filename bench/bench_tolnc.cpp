// Emulated cycles and instructions per second of the fast 68000 core on a
// fixed program of our own: the cost of its dispatch, with the handlers it
// has so far (NOP, an immediate OR into a register, a short branch, a call
// and its return).
#include <benchmark/benchmark.h>

#include <vector>

#include "cpu/toln/toln68k.h"
#include "emulated_rates.h"
#include "host.h"
#include "toln_banks.h"

namespace {

const std::vector<uint16_t> workload = {
	0x4E71,                  // 1000 loop: NOP
	0x0040, 0x0001,          // 1002 ORI.W #1,D0
	0x4E71,                  // 1006 NOP
	0x4EB9, 0x0000, 0x1100,  // 1008 JSR $1100.L
	0x0081, 0x0000, 0x0100,  // 100E ORI.L #$100,D1
	0x4E71,                  // 1014 NOP
	0x6600 | 0xE8,           // 1016 BNE.B loop
};
const std::vector<uint16_t> subroutine = {
	0x0A40, 0x0003,  // 1100 EORI.W #3,D0
	0x4E75,          // 1104 RTS
};

void load_program() {
	host::reset();
	host::Space &bus = host::bus32();
	auto put = [&](uint32_t addr, const std::vector<uint16_t> &ws) {
		for (uint16_t w : ws) {
			bus.set_byte(addr++, static_cast<uint8_t>(w >> 8));
			bus.set_byte(addr++, static_cast<uint8_t>(w));
		}
	};
	put(0, {0x0000, 0x8000, 0x0000, 0x1000});
	put(0x1000, workload);
	put(0x1100, subroutine);
	host::TolnBanks &banks = host::toln_banks();
	banks.map_ram(0, 0xFFFFFF);
	banks.install();
	toln68k_reset();
}

int execute(int budget) {
	toln68k_emulate(budget);
	return toln68k_trip_cycles_counter();
}

void BM_Tolnc_Dispatch(benchmark::State &state) {
	bench::report_emulated_rates(state, "tolnc", load_program, execute, 0);
}
BENCHMARK(BM_Tolnc_Dispatch)->Unit(benchmark::kMillisecond);

}  // namespace
