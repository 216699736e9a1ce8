/*
 * Konami core: arithmetic, logic and condition-code rules shared by
 * the instruction handlers.
 */
#ifndef CPU_KONAMI_KONAMI_ALU_H
#define CPU_KONAMI_KONAMI_ALU_H

#include "konami_internal.h"

#define M6809_FAMILY_CC konami.cc
#include "../m6809_family_alu.h"

/* Branch conditions by the branch opcode: its low three bits pick the test,
 * the 0x7x row tests the opposite of the 0x6x row. */
template <unsigned OP>
static KONAMI_INLINE bool condition() {
	unsigned cc = konami.cc;
	bool n = cc & CC_N, z = cc & CC_Z, v = cc & CC_V, c = cc & CC_C;
	bool t;
	switch (OP & 7) {
	case 0: t = true; break;
	case 1: t = !c && !z; break;
	case 2: t = !c; break;
	case 3: t = !z; break;
	case 4: t = !v; break;
	case 5: t = !n; break;
	case 6: t = n == v; break;
	default: t = n == v && !z; break;
	}
	return (OP & 0x10) ? !t : t;
}

/* Word operations of the D register and of memory words.  Returns the value
 * to write back; TSTW/TSTD write nothing. */
enum class Word { Clr, Neg, Inc, Dec, Tst, Abs, Lsr, Ror, Asr, Asl, Rol, RolD };

template <Word O>
static KONAMI_INLINE unsigned word_op(unsigned m) {
	unsigned cc = konami.cc;
	unsigned r;
	constexpr unsigned NZVC = CC_N | CC_Z | CC_V | CC_C;
	if constexpr (O == Word::Clr) {
		r = 0;
		cc = (cc & ~NZVC) | CC_Z;
	} else if constexpr (O == Word::Neg) {
		r = (0u - m) & 0xFFFF;
		cc = (cc & ~NZVC) | nz16(r) | (m == 0x8000 ? unsigned{CC_V} : 0u) | (m != 0 ? unsigned{CC_C} : 0u);
	} else if constexpr (O == Word::Inc || O == Word::Dec) {
		/* the 17-bit result decides: V is bit 15 XOR bit 16, a wrap sets C and
		 * nothing here clears it */
		unsigned wide = O == Word::Inc ? m + 1 : m - 1;
		r = wide & 0xFFFF;
		unsigned b15 = (wide >> 15) & 1, b16 = (wide >> 16) & 1;
		cc = (cc & ~(CC_N | CC_Z | CC_V)) | nz16(r) | ((b15 ^ b16) ? unsigned{CC_V} : 0u) | b16;
	} else if constexpr (O == Word::Tst) {
		r = m;
		cc = (cc & ~(CC_N | CC_Z | CC_V)) | nz16(r);
	} else if constexpr (O == Word::Abs) {
		r = (m & 0x8000) ? (0u - m) & 0xFFFF : m;
		unsigned nv = m == 0x8000 ? unsigned{CC_N | CC_V} : 0u;
		cc = (cc & ~NZVC) | nv | (r ? 0u : unsigned{CC_Z}) | ((m >> 15) & CC_C);
	} else if constexpr (O == Word::Lsr) {
		r = m >> 1;
		cc = (cc & ~(CC_N | CC_Z | CC_C)) | (r ? 0u : unsigned{CC_Z}) | (m & CC_C);
	} else if constexpr (O == Word::Ror) {
		r = ((cc & CC_C) << 15) | (m >> 1);
		cc = (cc & ~(CC_N | CC_Z | CC_C)) | nz16(r) | (m & CC_C);
	} else if constexpr (O == Word::Asr) {
		r = (m & 0x8000) | (m >> 1);
		cc = (cc & ~(CC_N | CC_Z | CC_C)) | nz16(r) | (m & CC_C);
	} else if constexpr (O == Word::Asl || O == Word::Rol) {
		r = ((m << 1) | (O == Word::Rol ? (cc & CC_C) : 0u)) & 0xFFFF;
		cc = (cc & ~NZVC) | nz16(r) | (((m ^ (m << 1)) >> 14) & CC_V) | ((m >> 15) & CC_C);
	} else {
		/* D rotates alone: bit 15 comes round into bit 0 and into C; V stays */
		r = ((m << 1) | (m >> 15)) & 0xFFFF;
		cc = (cc & ~(CC_N | CC_Z | CC_C)) | nz16(r) | ((m >> 15) & CC_C);
	}
	konami.cc = static_cast<uint8_t>(cc);
	return r;
}

#endif
