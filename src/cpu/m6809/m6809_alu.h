/*
 * Motorola 6809 core: arithmetic, logic and condition-code rules shared by
 * the instruction handlers.
 */
#ifndef CPU_M6809_M6809_ALU_H
#define CPU_M6809_M6809_ALU_H

#include "m6809_internal.h"

#define M6809_FAMILY_CC m6809.cc
#include "../m6809_family_alu.h"

/* Branch conditions, numbered as the low nibble of the short branches. */
template <unsigned C>
static M6809_INLINE bool condition() {
	unsigned cc = m6809.cc;
	bool n = cc & CC_N, z = cc & CC_Z, v = cc & CC_V, c = cc & CC_C;
	switch (C) {
	case 0x0: return true;
	case 0x1: return false;
	case 0x2: return !c && !z;
	case 0x3: return c || z;
	case 0x4: return !c;
	case 0x5: return c;
	case 0x6: return !z;
	case 0x7: return z;
	case 0x8: return !v;
	case 0x9: return v;
	case 0xA: return !n;
	case 0xB: return n;
	case 0xC: return n == v;
	case 0xD: return n != v;
	case 0xE: return n == v && !z;
	default: return n != v || z;
	}
}

#endif
