// Named handlers of the main page and of the DD and FD pages.  The DD/FD
// entries are stamped from the main-page bodies: index forms run them with
// IX or IY for HL, pass-through entries run the plain main-page body.
#include "z80_internal.h"
#include "z80_main.h"

using namespace z80core;

namespace {

// Bytes after DD/FD whose main-page instruction names H, L, HL or (HL)
// (but HALT, EX DE,HL and EXX).
constexpr bool is_index_form(int b) {
	switch (b) {
	case 0x09: case 0x19: case 0x39:
	case 0x21 ... 0x26:
	case 0x29 ... 0x2E:
	case 0x34 ... 0x36:
	case 0x44 ... 0x46: case 0x4C ... 0x4E:
	case 0x54 ... 0x56: case 0x5C ... 0x5E:
	case 0x60 ... 0x75: case 0x77:
	case 0x7C ... 0x7E:
	case 0x84 ... 0x86: case 0x8C ... 0x8E:
	case 0x94 ... 0x96: case 0x9C ... 0x9E:
	case 0xA4 ... 0xA6: case 0xAC ... 0xAE:
	case 0xB4 ... 0xB6: case 0xBC ... 0xBE:
	case 0xE1: case 0xE3: case 0xE5: case 0xE9: case 0xF9:
		return true;
	default:
		return false;
	}
}

// DD CB d op / FD CB d op: displacement and last opcode byte both come from
// the operand stream.
template <int M>
void xycb_handover() {
	Z80.r++;
	const uint32_t pc = Z80.pc;
	const int8_t d = static_cast<int8_t>(OP_RAM[pc]);
	const uint8_t op = OP_RAM[(pc + 1) & 0xFFFF];
	Z80.pc = (pc + 2) & 0xFFFF;
	EA = (HLX<M>() + static_cast<uint32_t>(d)) & 0xFFFF;
	charge(cc[Z80_CYCLES_XYCB][op]);
	Z80xycb[op]();
}

template <int M, int N>
void xy_entry() {
	if constexpr (N == 0xCB) {
		xycb_handover<M>();
	} else if constexpr (is_index_form(N)) {
		Z80.r++;
		main_body<M>(N);
	} else {
		main_body<HLR>(N);
	}
}

#define X(n) \
	void op_##n() { main_body<HLR>(0x##n); } \
	void dd_##n() { xy_entry<IXR, 0x##n>(); } \
	void fd_##n() { xy_entry<IYR, 0x##n>(); }
Z80_ALL_OPS(X)
#undef X

}  // namespace

extern "C" {

#define X(n) op_##n,
z80_handler const Z80op[256] = {Z80_ALL_OPS(X)};
#undef X
#define X(n) dd_##n,
z80_handler const Z80dd[256] = {Z80_ALL_OPS(X)};
#undef X
#define X(n) fd_##n,
z80_handler const Z80fd[256] = {Z80_ALL_OPS(X)};
#undef X

}  // extern "C"
