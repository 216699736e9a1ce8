// Emulated cycles and instructions per second of the fast 68000 core on
// the table-driven core's compiled-C benchmark image, so the two cores'
// rates sit side by side (BM_M68000_CompiledC).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cpu/toln/toln68k.h"
#include "emulated_rates.h"
#include "host.h"
#include "toln_banks.h"

namespace {

// The image the test build makes next to the 68000 test programs; a run
// from elsewhere can name its directory in M68K_CPROG_DIR.
std::string image_path() {
	if (const char *dir = std::getenv("M68K_CPROG_DIR")) return std::string(dir) + "/bench.bin";
	char exe[PATH_MAX];
	const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
	if (n <= 0) return std::string();
	std::string path(exe, static_cast<size_t>(n));
	path.erase(path.find_last_of('/'));
	return path + "/../tests/m68000/cprog/bench.bin";
}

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
	std::ifstream in(image_path(), std::ios::binary);
	if (!in) {
		state.SkipWithError("no bench.bin: build the 68000 test programs (needs m68k-linux-gnu-gcc)");
		return;
	}
	const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	bench::report_emulated_rates(state, "tolnc", [&] { load_program(image); }, execute, 0);
}
BENCHMARK(BM_Tolnc_CompiledC)->Unit(benchmark::kMillisecond);

}  // namespace
