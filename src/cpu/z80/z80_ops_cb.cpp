// CB page (rotates, shifts, BIT, RES, SET on registers and (HL)) and the
// DDCB/FDCB page, which does the same on the byte at EA.
#include "z80_internal.h"

using namespace z80core;

namespace {

template <int N>
void cb_op() {
	constexpr int group = N >> 6, y = (N >> 3) & 7, z = N & 7;
	const uint8_t v = z == 6 ? RM(Z80.hl) : reg8<HLR>(z);
	uint8_t res;
	if constexpr (group == 0) {
		res = rot(y, v);
	} else if constexpr (group == 1) {
		F() = static_cast<uint8_t>((F() & CF) | HF | SZ_BIT[v & (1 << y)]);
		return;
	} else if constexpr (group == 2) {
		res = static_cast<uint8_t>(v & ~(1 << y));
	} else {
		res = static_cast<uint8_t>(v | (1 << y));
	}
	if constexpr (z == 6)
		WM(Z80.hl, res);
	else
		reg8<HLR>(z) = res;
}

// Bits 0-2 name a register that also receives the result (the undocumented
// copies); 6 is the plain memory form.  Flags and the copy are stored before
// the write, so a host write function already sees them.
template <int N>
void xycb_op() {
	constexpr int group = N >> 6, y = (N >> 3) & 7, z = N & 7;
	const uint32_t a = EA;
	const uint8_t v = RM(a);
	uint8_t res;
	if constexpr (group == 0) {
		res = rot(y, v);
	} else if constexpr (group == 1) {
		F() = static_cast<uint8_t>((F() & CF) | HF | (SZ_BIT[v & (1 << y)] & ~(YF | XF)) | ((a >> 8) & (YF | XF)));
		return;
	} else if constexpr (group == 2) {
		res = static_cast<uint8_t>(v & ~(1 << y));
	} else {
		res = static_cast<uint8_t>(v | (1 << y));
	}
	if constexpr (z != 6) reg8<HLR>(z) = res;
	WM(a, res);
}

#define X(n) \
	void cb_##n() { cb_op<0x##n>(); } \
	void xycb_##n() { xycb_op<0x##n>(); }
Z80_ALL_OPS(X)
#undef X

}  // namespace

extern "C" {

#define X(n) cb_##n,
z80_handler const Z80cb[256] = {Z80_ALL_OPS(X)};
#undef X
#define X(n) xycb_##n,
z80_handler const Z80xycb[256] = {Z80_ALL_OPS(X)};
#undef X

}  // extern "C"
