// Emulated cycles and instructions per second of the table-driven 68000 core
// on compiled C code: the benchmark image the test build makes with the m68k
// cross compiler (sorting, checksums, multiply, divide and calls in a loop).
#include <benchmark/benchmark.h>

#include <vector>

#include "cpu/m68000/m68k.h"
#include "cprog_image.h"
#include "emulated_rates.h"
#include "host.h"

namespace {

void load_program(const std::vector<uint8_t> &image) {
	host::reset();
	host::bus32().make_current();
	host::bus32().load(0, image);
	m68000_reset(nullptr);

}

void BM_M68000_CompiledC(benchmark::State &state) {
	std::vector<uint8_t> image;
	if (bench::read_cprog_image(state, image))
		bench::report_emulated_rates(
			state, "m68000", [&] { load_program(image); }, m68000_execute, 0);
}
BENCHMARK(BM_M68000_CompiledC)->Unit(benchmark::kMillisecond);
// As the fast core's: callgrind on the two fixed counts, divided by the
// instructions BM_M68000_CompiledC_Instructions counts in the slices
// between them.
BENCHMARK(BM_M68000_CompiledC)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_M68000_CompiledC)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_M68000_CompiledC_Instructions(benchmark::State &state) {
	std::vector<uint8_t> image;
	if (bench::read_cprog_image(state, image))
		bench::report_slice_instructions(
			state, [&] { load_program(image); }, m68000_execute, 0);
}
BENCHMARK(BM_M68000_CompiledC_Instructions)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
