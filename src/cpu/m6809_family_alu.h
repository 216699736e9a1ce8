/*
 * The condition-code rules the 6809 and the Konami core have in common: one
 * text for both, because the Konami processor is a 6809 with another opcode
 * map.  A core includes this from its own ALU header once it has declared
 * its CC_* bits and named its condition-code byte in M6809_FAMILY_CC.  Every
 * name here has internal linkage, so each module keeps its own copy and a
 * host links both modules into one program.
 */
#ifndef CPU_M6809_FAMILY_ALU_H
#define CPU_M6809_FAMILY_ALU_H

#include <array>
#include <stdint.h>

#ifndef M6809_FAMILY_CC
#error "name the core's condition-code byte in M6809_FAMILY_CC first"
#endif

#define M6809_FAMILY_INLINE inline __attribute__((always_inline))

/* The tables are constexpr without inline, so each has internal linkage: an
 * inline variable becomes one merged (GNU unique) symbol that would join the
 * other module's table of the same name in a host linking both. */

/* N, Z and V after an 8-bit increment / decrement, indexed by the result. */
constexpr std::array<uint8_t, 256> flags8i = [] {
	std::array<uint8_t, 256> t{};
	t[0x00] = CC_Z;
	t[0x80] = CC_N | CC_V; /* 0x7F + 1 crossed into the negatives */
	for (int i = 0x81; i < 0x100; ++i) t[i] = CC_N;
	return t;
}();
constexpr std::array<uint8_t, 256> flags8d = [] {
	std::array<uint8_t, 256> t{};
	t[0x00] = CC_Z;
	t[0x7F] = CC_V; /* 0x80 - 1 crossed into the positives */
	for (int i = 0x80; i < 0x100; ++i) t[i] = CC_N;
	return t;
}();

/* Results are computed in unsigned ints: bit 8 (bit 16) of a sum or
 * difference is its carry or borrow even when the difference wrapped. */
/* N and Z of an 8-bit result. */
constexpr std::array<uint8_t, 256> kNZ8 = [] {
	std::array<uint8_t, 256> t{};
	t[0] = CC_Z;
	for (int i = 0x80; i < 0x100; ++i) t[i] = CC_N;
	return t;
}();
static M6809_FAMILY_INLINE unsigned nz8(unsigned r) { return kNZ8[r & 0xFF]; }
static M6809_FAMILY_INLINE unsigned nz16(unsigned r) {
	return ((r >> 12) & CC_N) | ((r & 0xFFFF) ? 0u : unsigned{CC_Z});
}
/* a ^ m ^ r holds the carries into each bit of a sum or difference: bit 4
 * is the half carry, bit 8 the carry out of bit 7, and bit 7 XOR bit 8 the
 * overflow.  Indexed by bits 4, 7 and 8 of it (as bits 0, 3 and 4). */
constexpr std::array<uint8_t, 32> kHVC8 = [] {
	std::array<uint8_t, 32> t{};
	for (unsigned i = 0; i < 32; ++i) {
		bool h = i & 1, c7 = i & 8, c8 = i & 16;
		t[i] = static_cast<uint8_t>((h ? CC_H : 0) | (c7 != c8 ? CC_V : 0) | (c8 ? CC_C : 0));
	}
	return t;
}();
static M6809_FAMILY_INLINE unsigned hvc8(unsigned carries) { return kHVC8[(carries >> 4) & 0x19]; }
static M6809_FAMILY_INLINE unsigned vc8(unsigned carries) { return kHVC8[(carries >> 4) & 0x18]; }
/* The same for 16 bits: bits 15 and 16. */
static M6809_FAMILY_INLINE unsigned vc16(unsigned carries) { return kHVC8[(carries >> 12) & 0x18]; }

static M6809_FAMILY_INLINE unsigned c8(unsigned r) { return (r >> 8) & CC_C; }

/* 8-bit accumulator operations. */
enum class Alu8 { Sub, Cmp, Sbc, Add, Adc, And, Bit, Eor, Or, Ld };

template <Alu8 O>
static M6809_FAMILY_INLINE void alu8(uint8_t &reg, unsigned m) {
	unsigned a = reg;
	unsigned cc = M6809_FAMILY_CC;
	if constexpr (O == Alu8::Sub || O == Alu8::Cmp || O == Alu8::Sbc) {
		unsigned r = a - m - (O == Alu8::Sbc ? (cc & CC_C) : 0u);
		M6809_FAMILY_CC = static_cast<uint8_t>((cc & ~(CC_N | CC_Z | CC_V | CC_C)) | nz8(r) | vc8(a ^ m ^ r));
		if constexpr (O != Alu8::Cmp) reg = static_cast<uint8_t>(r);
	} else if constexpr (O == Alu8::Add || O == Alu8::Adc) {
		unsigned r = a + m + (O == Alu8::Adc ? (cc & CC_C) : 0u);
		M6809_FAMILY_CC = static_cast<uint8_t>((cc & ~(CC_H | CC_N | CC_Z | CC_V | CC_C)) | nz8(r) | hvc8(a ^ m ^ r));
		reg = static_cast<uint8_t>(r);
	} else {
		unsigned r;
		if constexpr (O == Alu8::And || O == Alu8::Bit)
			r = a & m;
		else if constexpr (O == Alu8::Eor)
			r = a ^ m;
		else if constexpr (O == Alu8::Or)
			r = a | m;
		else
			r = m;
		M6809_FAMILY_CC = static_cast<uint8_t>((cc & ~(CC_N | CC_Z | CC_V)) | nz8(r));
		if constexpr (O != Alu8::Bit) reg = static_cast<uint8_t>(r);
	}
}

/* 16-bit register operations; returns the value to write back (Cmp: none). */
enum class Alu16 { Sub, Add, Cmp, Ld };

template <Alu16 O>
static M6809_FAMILY_INLINE unsigned alu16(unsigned a, unsigned m) {
	unsigned cc = M6809_FAMILY_CC;
	if constexpr (O == Alu16::Ld) {
		M6809_FAMILY_CC = static_cast<uint8_t>((cc & ~(CC_N | CC_Z | CC_V)) | nz16(m));
		return m;
	} else {
		unsigned r = (O == Alu16::Add) ? a + m : a - m;
		M6809_FAMILY_CC = static_cast<uint8_t>((cc & ~(CC_N | CC_Z | CC_V | CC_C)) | nz16(r) | vc16(a ^ m ^ r));
		return r & 0xFFFF;
	}
}

/* Read-modify-write operations on a byte t.  Returns the value handed to the
 * write: NEG, ASL and ROL pass their wide intermediate, the host keeps the
 * low byte. */
enum class Rmw { Neg, Com, Lsr, Ror, Asr, Asl, Rol, Dec, Inc, Tst, Clr };

template <Rmw O>
static M6809_FAMILY_INLINE unsigned rmw(unsigned t) {
	unsigned cc = M6809_FAMILY_CC;
	unsigned r;
	constexpr unsigned NZVC = CC_N | CC_Z | CC_V | CC_C;
	if constexpr (O == Rmw::Neg) {
		r = (0u - t) & 0xFFFF;
		cc = (cc & ~NZVC) | nz8(r) | (t == 0x80 ? unsigned{CC_V} : 0u) | (t != 0 ? unsigned{CC_C} : 0u);
	} else if constexpr (O == Rmw::Com) {
		r = ~t & 0xFF;
		cc = (cc & ~NZVC) | nz8(r) | CC_C;
	} else if constexpr (O == Rmw::Lsr) {
		r = t >> 1;
		cc = (cc & ~(CC_N | CC_Z | CC_C)) | nz8(r) | (t & CC_C);
	} else if constexpr (O == Rmw::Ror) {
		r = (t >> 1) | ((cc & CC_C) << 7);
		cc = (cc & ~(CC_N | CC_Z | CC_C)) | nz8(r) | (t & CC_C);
	} else if constexpr (O == Rmw::Asr) {
		r = (t >> 1) | (t & 0x80);
		cc = (cc & ~(CC_N | CC_Z | CC_C)) | nz8(r) | (t & CC_C);
	} else if constexpr (O == Rmw::Asl || O == Rmw::Rol) {
		r = (t << 1) | (O == Rmw::Rol ? (cc & CC_C) : 0u);
		cc = (cc & ~NZVC) | nz8(r) | (((t ^ (t << 1)) >> 6) & CC_V) | ((t >> 7) & CC_C);
	} else if constexpr (O == Rmw::Dec) {
		r = (t - 1) & 0xFF;
		cc = (cc & ~(CC_N | CC_Z | CC_V)) | flags8d[r];
	} else if constexpr (O == Rmw::Inc) {
		r = (t + 1) & 0xFF;
		cc = (cc & ~(CC_N | CC_Z | CC_V)) | flags8i[r];
	} else if constexpr (O == Rmw::Tst) {
		r = t;
		cc = (cc & ~(CC_N | CC_Z | CC_V)) | nz8(r);
	} else {
		r = 0;
		cc = (cc & ~NZVC) | CC_Z;
	}
	M6809_FAMILY_CC = static_cast<uint8_t>(cc);
	return r;
}

#endif
