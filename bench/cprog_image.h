// The compiled-C benchmark image both 68000 cores run: the test build makes
// it next to the 68000 test programs; a run from elsewhere can name its
// directory in M68K_CPROG_DIR.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bench {

inline std::string cprog_image_path() {
	if (const char *dir = std::getenv("M68K_CPROG_DIR")) return std::string(dir) + "/bench.bin";
	char exe[PATH_MAX];
	const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
	if (n <= 0) return std::string();
	std::string path(exe, static_cast<size_t>(n));
	path.erase(path.find_last_of('/'));
	return path + "/../tests/m68000/cprog/bench.bin";
}

// False, with the benchmark skipped, when the image is missing.
inline bool read_cprog_image(benchmark::State &state, std::vector<uint8_t> &image) {
	std::ifstream in(cprog_image_path(), std::ios::binary);
	if (!in) {
		state.SkipWithError("no bench.bin: build the 68000 test programs (needs m68k-linux-gnu-gcc)");
		return false;
	}
	image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	return true;
}

}  // namespace bench
