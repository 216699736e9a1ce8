// Emulated cycles and instructions per second of the fast 68000 core on
// the table-driven core's compiled-C benchmark image, so the two cores'
// rates sit side by side (BM_M68000_CompiledC).
#include <benchmark/benchmark.h>

#include <vector>

#include "cpu/toln/toln68k.h"
#include "cprog_image.h"
#include "emulated_rates.h"
#include "host.h"
#include "toln_banks.h"

namespace {

void load_program(const std::vector<uint8_t> &image) {
	host::reset();
	host::bus32().load(0, image);
	host::TolnBanks &banks = host::toln_banks();
	banks.map_ram(0, 0xFFFFFF);
	banks.install();
	toln68k_reset();
}

int execute(int budget) {
	toln68k_emulate(budget);
	return toln68k_trip_cycles_counter();
}

void BM_Tolnc_CompiledC(benchmark::State &state) {
	std::vector<uint8_t> image;
	if (bench::read_cprog_image(state, image))
		bench::report_emulated_rates(state, "tolnc", [&] { load_program(image); }, execute, 0);
}
BENCHMARK(BM_Tolnc_CompiledC)->Unit(benchmark::kMillisecond);
// Fixed iteration counts, for instruction counts under callgrind: the
// difference of the two is the cost of 20 slices of a million cycles, and
// BM_Tolnc_CompiledC_Instructions counts the emulated instructions in them.
BENCHMARK(BM_Tolnc_CompiledC)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Tolnc_CompiledC)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_Tolnc_CompiledC_Instructions(benchmark::State &state) {
	std::vector<uint8_t> image;
	if (bench::read_cprog_image(state, image))
		bench::report_slice_instructions(state, [&] { load_program(image); }, execute, 0);
}
BENCHMARK(BM_Tolnc_CompiledC_Instructions)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
