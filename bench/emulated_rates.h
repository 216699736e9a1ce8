// The measurement every core's benchmark makes: instructions per cycle of
// the program, counted by running it one instruction per call, then
// emulated cycles and instructions per second over slices of a million
// cycles.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace bench {

// load() puts the program back to its start; execute(budget) runs one slice
// and returns the cycles used; step_budget is the budget that ends a slice
// after the fewest instructions this core runs per slice, step_instructions
// of them (1 on most cores).
template <class Load, class Execute>
void report_emulated_rates(benchmark::State &state, const std::string &core, Load load, Execute execute,
                           int step_budget, int step_instructions = 1) {
	load();
	uint64_t used = 0, instructions = 0;
	while (used < 2000000) {
		used += static_cast<uint64_t>(execute(step_budget));
		instructions += static_cast<uint64_t>(step_instructions);
	}
	const double ipc = static_cast<double>(instructions) / static_cast<double>(used);

	load();
	uint64_t cycles = 0;
	for (auto _ : state) cycles += static_cast<uint64_t>(execute(1000000));
	state.counters["emulated_cycles/s"] = benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate);
	state.counters[core + "_instructions/s"] =
		benchmark::Counter(static_cast<double>(cycles) * ipc, benchmark::Counter::kIsRate);
}

}  // namespace bench
