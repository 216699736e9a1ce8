// Internal helpers shared by the Z80 core's translation units: register
// views, bus and fetch access, cycle charging and the ALU primitives.  All of
// it is inline so the handlers and the inlined main-page switch compile to
// straight-line code.
#pragma once

#include <limits.h>
#include <stdint.h>

#include "../host_interface.h"
#include "z80.h"

#define Z80_INLINE inline __attribute__((always_inline))

namespace z80core {

// Flag bits of F.
enum : uint8_t {
	SF = 0x80,
	ZF = 0x40,
	YF = 0x20,
	HF = 0x10,
	XF = 0x08,
	VF = 0x04,
	PF = 0x04,
	NF = 0x02,
	CF = 0x01
};

// Which register stands for HL in a handler: HL itself, IX (DD page) or IY
// (FD page).
enum Index { HLR = 0, IXR = 1, IYR = 2 };

// Byte views of the register words; the host is little-endian, so byte 0 of
// a pair's word is its low register.  Access through unsigned char is the
// aliasing-safe way to name a byte of a 32-bit word.
Z80_INLINE uint8_t &lo(uint32_t &w) { return reinterpret_cast<uint8_t *>(&w)[0]; }
Z80_INLINE uint8_t &hi(uint32_t &w) { return reinterpret_cast<uint8_t *>(&w)[1]; }

Z80_INLINE uint8_t &A() { return hi(Z80.af); }
Z80_INLINE uint8_t &F() { return lo(Z80.af); }
Z80_INLINE uint8_t &B() { return hi(Z80.bc); }
Z80_INLINE uint8_t &C() { return lo(Z80.bc); }
Z80_INLINE uint8_t &D() { return hi(Z80.de); }
Z80_INLINE uint8_t &E() { return lo(Z80.de); }
Z80_INLINE uint8_t &H() { return hi(Z80.hl); }
Z80_INLINE uint8_t &L() { return lo(Z80.hl); }

template <int M>
Z80_INLINE uint32_t &HLX() {
	if constexpr (M == IXR)
		return Z80.ix;
	else if constexpr (M == IYR)
		return Z80.iy;
	else
		return Z80.hl;
}

// Register field of an opcode (0 B, 1 C, 2 D, 3 E, 4 H, 5 L, 7 A); with an
// index register, H and L name its halves.  Field 6 is memory and never
// reaches here.
template <int M>
Z80_INLINE uint8_t &reg8(int field) {
	switch (field) {
	case 0: return B();
	case 1: return C();
	case 2: return D();
	case 3: return E();
	case 4: return hi(HLX<M>());
	case 5: return lo(HLX<M>());
	default: return A();
	}
}

// Pair field (bits 4-5): BC, DE, HL/IX/IY, SP.
template <int M>
Z80_INLINE uint32_t &pair(int field) {
	switch (field) {
	case 0: return Z80.bc;
	case 1: return Z80.de;
	case 2: return HLX<M>();
	default: return Z80.sp;
	}
}

// Cycle counting.  The counter is a host-visible int that host code may set
// to anything, so changes saturate at the ends of the int range instead of
// overflowing (a wrapped counter would turn a spent slice into a new one).
// n below 2^31: table counts and whole busy-loop passes.
Z80_INLINE void charge(unsigned n) {
	if (__builtin_sub_overflow(z80_ICount, static_cast<int>(n), &z80_ICount)) z80_ICount = INT_MIN;
}
// Any n (burns of up to 2^31 cycles).
inline void charge_wide(uint32_t n) {
	const int64_t v = static_cast<int64_t>(z80_ICount) - n;
	z80_ICount = v < INT_MIN ? INT_MIN : static_cast<int>(v);
}
Z80_INLINE void refund(unsigned n) {
	if (__builtin_add_overflow(z80_ICount, static_cast<int>(n), &z80_ICount)) z80_ICount = INT_MAX;
}

// Owed cycles saturate so that a host raising lines forever cannot wrap them.
void owe(int n);

// Bus and fetch access.  Every value taken from the host is cut to the byte
// the processor would see, so no host result can index outside a table.
Z80_INLINE uint8_t RM(uint32_t a) { return static_cast<uint8_t>(cpu_readmem16(static_cast<int>(a))); }
Z80_INLINE void WM(uint32_t a, int v) { cpu_writemem16(static_cast<int>(a), v); }

Z80_INLINE uint32_t RM16(uint32_t a) {
	uint32_t lo_b = RM(a);
	return lo_b | (static_cast<uint32_t>(RM((a + 1) & 0xFFFF)) << 8);
}
// Reads a word into a register, storing the low byte before the high byte
// is read, as a host function watching the context would see it.
Z80_INLINE void RM16(uint32_t a, uint32_t &reg) {
	lo(reg) = RM(a);
	hi(reg) = RM((a + 1) & 0xFFFF);
}
Z80_INLINE void WM16(uint32_t a, uint32_t v) {
	WM(a, static_cast<int>(v & 0xFF));
	WM((a + 1) & 0xFFFF, static_cast<int>((v >> 8) & 0xFF));
}

Z80_INLINE uint8_t ARG() {
	uint8_t v = OP_RAM[Z80.pc];
	Z80.pc = (Z80.pc + 1) & 0xFFFF;
	return v;
}
Z80_INLINE uint32_t ARG16() {
	uint32_t pc = Z80.pc;
	uint32_t v = OP_RAM[pc] | (static_cast<uint32_t>(OP_RAM[(pc + 1) & 0xFFFF]) << 8);
	Z80.pc = (pc + 2) & 0xFFFF;
	return v;
}
Z80_INLINE uint8_t ROP() {
	uint8_t v = OP_ROM[Z80.pc];
	Z80.pc = (Z80.pc + 1) & 0xFFFF;
	return v;
}

Z80_INLINE void PUSH(uint32_t v) {
	Z80.sp = (Z80.sp - 2) & 0xFFFF;
	WM16(Z80.sp, v);
}
Z80_INLINE void POP(uint32_t &reg) {
	RM16(Z80.sp, reg);
	Z80.sp = (Z80.sp + 2) & 0xFFFF;
}

Z80_INLINE void refresh_op_base(uint32_t pc) {
	if (cur_mrhard[pc >> 4] != ophw) cpu_setOPbase16(static_cast<int>(pc));
}

// 8-bit ALU on A.
Z80_INLINE void add_a(uint8_t v) {
	uint8_t old = A();
	uint8_t res = static_cast<uint8_t>(old + v);
	F() = SZHVC_add[(old << 8) | res];
	A() = res;
}
Z80_INLINE void adc_a(uint8_t v) {
	uint8_t old = A();
	unsigned c = F() & CF;
	uint8_t res = static_cast<uint8_t>(old + v + c);
	F() = SZHVC_add[(c << 16) | (old << 8) | res];
	A() = res;
}
Z80_INLINE void sub_a(uint8_t v) {
	uint8_t old = A();
	uint8_t res = static_cast<uint8_t>(old - v);
	F() = SZHVC_sub[(old << 8) | res];
	A() = res;
}
Z80_INLINE void sbc_a(uint8_t v) {
	uint8_t old = A();
	unsigned c = F() & CF;
	uint8_t res = static_cast<uint8_t>(old - v - c);
	F() = SZHVC_sub[(c << 16) | (old << 8) | res];
	A() = res;
}
Z80_INLINE void and_a(uint8_t v) {
	A() &= v;
	F() = SZP[A()] | HF;
}
Z80_INLINE void xor_a(uint8_t v) {
	A() ^= v;
	F() = SZP[A()];
}
Z80_INLINE void or_a(uint8_t v) {
	A() |= v;
	F() = SZP[A()];
}
Z80_INLINE void cp_a(uint8_t v) {
	uint8_t a = A();
	uint8_t d = static_cast<uint8_t>(a - v);
	F() = SZHVC_sub[(a << 8) | d];
}
// Operation field (bits 3-5) of the 0x80-0xBF block and its immediates.
Z80_INLINE void alu(int op, uint8_t v) {
	switch (op) {
	case 0: add_a(v); break;
	case 1: adc_a(v); break;
	case 2: sub_a(v); break;
	case 3: sbc_a(v); break;
	case 4: and_a(v); break;
	case 5: xor_a(v); break;
	case 6: or_a(v); break;
	default: cp_a(v); break;
	}
}

Z80_INLINE uint8_t inc8(uint8_t v) {
	uint8_t r = static_cast<uint8_t>(v + 1);
	F() = SZHV_inc[r] | (F() & CF);
	return r;
}
Z80_INLINE uint8_t dec8(uint8_t v) {
	uint8_t r = static_cast<uint8_t>(v - 1);
	F() = SZHV_dec[r] | (F() & CF);
	return r;
}

// ADD HL/IX/IY,rr: S, Z and P/V kept; bits 5 and 3 cleared.
Z80_INLINE uint32_t add16(uint32_t a, uint32_t b) {
	uint32_t s = a + b;
	F() = static_cast<uint8_t>((F() & (SF | ZF | VF)) | ((s >> 16) & CF) | (((a ^ b ^ s) >> 8) & HF));
	return s & 0xFFFF;
}

// Rotates and shifts of the CB page, by operation field; sets F.
Z80_INLINE uint8_t rot(int op, uint8_t v) {
	unsigned c = F() & CF;
	unsigned res, nc;
	switch (op) {
	case 0: res = (v << 1) | (v >> 7); nc = v >> 7; break;          // RLC
	case 1: res = (v >> 1) | (v << 7); nc = v & 1; break;           // RRC
	case 2: res = (v << 1) | c; nc = v >> 7; break;                 // RL
	case 3: res = (v >> 1) | (c << 7); nc = v & 1; break;           // RR
	case 4: res = v << 1; nc = v >> 7; break;                       // SLA
	case 5: res = (v >> 1) | (v & 0x80); nc = v & 1; break;         // SRA
	case 6: res = (v << 1) | 1; nc = v >> 7; break;                 // SLL
	default: res = v >> 1; nc = v & 1; break;                       // SRL
	}
	uint8_t r = static_cast<uint8_t>(res);
	F() = static_cast<uint8_t>(SZP[r] | nc);
	return r;
}

// Interrupt entry shared by the line setter, EI and RETN.
void take_interrupt();

// Busy-loop shortcut after a jump to `target` by the jump at `own`; `c` is
// the cycle count of the jump.
void busy_jump(uint32_t own, uint32_t target, unsigned c);
// Countdown shortcut after DEC BC/DE/HL (pair field 0..2).
void busy_countdown(int pair_field);

// Prefix dispatch, the same from the loop and from op_cb/op_ed/op_dd/op_fd.
void dispatch_cb();
void dispatch_ed();
void dispatch_xy(int m);

void halt_op();
void ei_op();

}  // namespace z80core

// X-macro over the 256 opcode bytes as two lower-case hex digits, for
// stamping the named handlers op_00..op_ff, cb_00..cb_ff and so on.
#define Z80_HEX_ROW(X, h) \
	X(h##0) X(h##1) X(h##2) X(h##3) X(h##4) X(h##5) X(h##6) X(h##7) \
	X(h##8) X(h##9) X(h##a) X(h##b) X(h##c) X(h##d) X(h##e) X(h##f)
#define Z80_ALL_OPS(X) \
	Z80_HEX_ROW(X, 0) Z80_HEX_ROW(X, 1) Z80_HEX_ROW(X, 2) Z80_HEX_ROW(X, 3) \
	Z80_HEX_ROW(X, 4) Z80_HEX_ROW(X, 5) Z80_HEX_ROW(X, 6) Z80_HEX_ROW(X, 7) \
	Z80_HEX_ROW(X, 8) Z80_HEX_ROW(X, 9) Z80_HEX_ROW(X, a) Z80_HEX_ROW(X, b) \
	Z80_HEX_ROW(X, c) Z80_HEX_ROW(X, d) Z80_HEX_ROW(X, e) Z80_HEX_ROW(X, f)

namespace z80core {
// Flag-table builders.
void build_small_flag_tables();
void fill_add_table(uint8_t *t);
void fill_sub_table(uint8_t *t);
// Forget interrupt requests latched during a slice (reset).
void clear_requests();
}  // namespace z80core
