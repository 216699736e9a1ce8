/*
 * Konami core: flag tables of the 8-bit increments and decrements.
 */
#include "konami_alu.h"

namespace {

constexpr std::array<uint8_t, 256> make_inc_flags() {
	std::array<uint8_t, 256> t{};
	t[0x00] = CC_Z;
	t[0x80] = CC_N | CC_V; /* 0x7F + 1 crossed into the negatives */
	for (int i = 0x81; i < 0x100; ++i) t[i] = CC_N;
	return t;
}

constexpr std::array<uint8_t, 256> make_dec_flags() {
	std::array<uint8_t, 256> t{};
	t[0x00] = CC_Z;
	t[0x7F] = CC_V; /* 0x80 - 1 crossed into the positives */
	for (int i = 0x80; i < 0x100; ++i) t[i] = CC_N;
	return t;
}

}  // namespace

constinit const std::array<uint8_t, 256> flags8i = make_inc_flags();
constinit const std::array<uint8_t, 256> flags8d = make_dec_flags();
