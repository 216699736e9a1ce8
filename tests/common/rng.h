// Deterministic random source of the fuzz tests, the trace programs and the
// differential test: the same seed gives the same numbers on every host and build.
#pragma once

#include <cstdint>
#include <vector>

namespace testutil {

class Rng {
public:
	explicit Rng(uint64_t seed) : state_(seed) {}

	uint64_t next() {
		uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
		z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
		z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
		return z ^ (z >> 31);
	}
	uint32_t u32() { return static_cast<uint32_t>(next() >> 32); }
	int32_t i32() { return static_cast<int32_t>(u32()); }
	// 0 .. n-1
	uint32_t below(uint32_t n) { return static_cast<uint32_t>((next() >> 32) * n >> 32); }
	bool one_in(uint32_t n) { return below(n) == 0; }
	void fill(std::vector<uint8_t> &bytes) {
		for (size_t i = 0; i < bytes.size(); i += 8) {
			uint64_t v = next();
			for (size_t j = 0; j < 8 && i + j < bytes.size(); ++j) bytes[i + j] = static_cast<uint8_t>(v >> (8 * j));
		}
	}

private:
	uint64_t state_;
};

}  // namespace testutil
