// Memory for the two 68000 cores' hostile campaigns: random code over the
// first 128 KB with runs of the words behind the long paths, the reset
// vectors, and every other vector pointing into the code.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "common/rng.h"

namespace hostile {

// `put16(address, word)` stores a big-endian word the way the campaign's
// fixture does.
template <class Put16>
void random_68000_memory(testutil::Rng &r, Put16 put16, std::initializer_list<uint16_t> special) {
	for (uint32_t x = 0x400; x < 0x20000; x += 2) put16(x, static_cast<uint16_t>(r.next()));
	const uint16_t *const words = special.begin();
	for (unsigned k = r.below(6); k > 0; --k) {
		const uint32_t at = 0x400 + 2 * r.below(0xFE00), len = r.below(200);
		const uint16_t w = words[r.below(static_cast<uint32_t>(special.size()))];
		for (uint32_t i = 0; i < len && at + 2 * i < 0x20000; ++i) put16(at + 2 * i, w);
	}
	auto put32 = [&](uint32_t a, uint32_t v) {
		put16(a, static_cast<uint16_t>(v >> 16));
		put16(a + 2, static_cast<uint16_t>(v));
	};
	put32(0, 0x10000);
	put32(4, 0x1000);
	for (uint32_t v = 2; v < 256; ++v) put32(4 * v, 0x400 + 2 * r.below(0xFE00));
}

}  // namespace hostile
