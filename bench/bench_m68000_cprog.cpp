// Emulated cycles and instructions per second of the table-driven 68000 core
// on compiled C code: the benchmark image the test build makes with the m68k
// cross compiler (sorting, checksums, multiply, divide and calls in a loop).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cpu/m68000/m68k.h"
#include "emulated_rates.h"
#include "host.h"

namespace {

// The image lies in the build tree next to the test programs; a run from
// elsewhere can name its directory in M68K_CPROG_DIR.
std::string image_path() {
	if (const char *dir = std::getenv("M68K_CPROG_DIR"))
		return std::string(dir) + "/bench.bin";
	char exe[PATH_MAX];
	const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
	if (n <= 0)
		return std::string();
	std::string path(exe, static_cast<size_t>(n));
	path.erase(path.find_last_of('/'));
	return path + "/../tests/m68000/cprog/bench.bin";
}

void load_program(const std::vector<uint8_t> &image) {
	host::reset();
	host::bus32().make_current();
	host::bus32().load(0, image);
	m68000_reset(nullptr);

}

void BM_M68000_CompiledC(benchmark::State &state) {
	std::ifstream in(image_path(), std::ios::binary);
	if (!in) {
		state.SkipWithError("no bench.bin: build the 68000 test programs (needs m68k-linux-gnu-gcc)");
		return;
	}
	const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

	bench::report_emulated_rates(
		state, "m68000", [&] { load_program(image); }, m68000_execute, 0);
}
BENCHMARK(BM_M68000_CompiledC)->Unit(benchmark::kMillisecond);

}  // namespace
