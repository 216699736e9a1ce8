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

// The emulated instructions in the first `slices` slices of a million
// cycles, counted by running the same program one instruction per call
// (step_budget as above, a core that runs one instruction per step) and
// closing a slice where the sliced run would: at the first instruction
// that takes the slice's cycles to a million or more.
template <class Load, class Execute>
uint64_t instructions_in_slices(Load load, Execute execute, int step_budget, int slices) {
	load();
	uint64_t instructions = 0;
	for (int s = 0; s < slices; ++s) {
		for (uint64_t used = 0; used < 1000000; ++instructions) used += static_cast<uint64_t>(execute(step_budget));
	}
	return instructions;
}

// Host instructions per emulated instruction, under callgrind: the runs of
// a benchmark registered with ->Iterations(10) and ->Iterations(30) differ
// by the cost of slices 11 to 30 (start-up, the rate measurement's
// stepping and the process's own costs cancel).  This reports what that
// difference divides by, as the counter `instructions_slices_11_to_30`.
template <class Load, class Execute>
void report_slice_instructions(benchmark::State &state, Load load, Execute execute, int step_budget) {
	uint64_t first = 0, all = 0;
	for (auto _ : state) {
		first = instructions_in_slices(load, execute, step_budget, 10);
		all = instructions_in_slices(load, execute, step_budget, 30);
	}
	state.counters["instructions_slices_1_to_10"] = benchmark::Counter(static_cast<double>(first));
	state.counters["instructions_slices_11_to_30"] = benchmark::Counter(static_cast<double>(all - first));
}

}  // namespace bench
