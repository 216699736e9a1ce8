/*
 * Z8000 core: the decimal-adjust table.
 *
 * After an addition (DA clear) a low digit above 9 or a half carry adds 6,
 * and a byte above 99h or a carry adds 60h and sets C: the maker's table,
 * which gives the decimal sum of any two decimal bytes.  After a
 * subtraction a half carry or a low digit above 9 subtracts 6, then a
 * carry or a high digit above 9 (the digit after that step) subtracts 60h
 * and sets C; for differences of decimal bytes that is the maker's table
 * again, and for the other bytes it is what the processor does.
 */
#include <array>

#include "z8000_internal.h"

namespace z8k {

namespace {

constexpr std::array<uint16_t, 2048> build_dab() {
	std::array<uint16_t, 2048> t{};
	for (unsigned i = 0; i < 2048; ++i) {
		const bool da = i & 1024, h = i & 512, c = i & 256;
		const unsigned in = i & 0xFF;
		unsigned v = in;
		bool carry = c;
		if (h || (v & 15) > 9) v = (da ? v - 6 : v + 6) & 0xFF;
		if (c || (da ? (v >> 4) > 9 : in > 0x99)) {
			v = (da ? v - 0x60 : v + 0x60) & 0xFF;
			carry = true;
		}
		t[i] = static_cast<uint16_t>(v | (carry ? 0x100 : 0));
	}
	return t;
}

}  // namespace

constexpr std::array<uint16_t, 2048> Z8000_dab = build_dab();

}  // namespace z8k
