/*
 * Z8000 core: operands of the addressing modes in the sizes of the
 * operations, for the handler templates.
 */
#ifndef CPU_Z8000_Z8000_OPERAND_H
#define CPU_Z8000_Z8000_OPERAND_H

#include "z8000_alu.h"

namespace z8k {

using B = uint8_t;
using W = uint16_t;
using L = uint32_t;

/* Immediate, indirect register (nibble 2), direct address (second word),
 * indexed (second word plus nibble 2), register (nibble 2). */
enum Mode { IM, IR, DA, X, R };

template <Mode M>
static Z8K_INLINE unsigned address() {
	if constexpr (M == IR) return RW(nib2());
	if constexpr (M == DA) return Z.prefetch[1];
	if constexpr (M == X) return (Z.prefetch[1] + RW(nib2())) & 0xFFFF;
	return 0;
}

template <class T>
static Z8K_INLINE T &reg(unsigned n) {
	if constexpr (sizeof(T) == 1) return RB(n);
	else if constexpr (sizeof(T) == 2) return RW(n);
	else return RL(n);
}

template <class T>
static Z8K_INLINE T rd(unsigned a) {
	if constexpr (sizeof(T) == 1) return static_cast<T>(RDMEM_B(a));
	else if constexpr (sizeof(T) == 2) return static_cast<T>(RDMEM_W(a));
	else return RDMEM_L(a);
}

template <class T>
static Z8K_INLINE void wr(unsigned a, T v) {
	if constexpr (sizeof(T) == 1) WRMEM_B(a, v);
	else if constexpr (sizeof(T) == 2) WRMEM_W(a, v);
	else WRMEM_L(a, v);
}

/* The immediate of the second (and third) word. */
template <class T>
static Z8K_INLINE T immediate() {
	if constexpr (sizeof(T) == 1) return static_cast<T>(Z.prefetch[1] & 0xFF);
	else if constexpr (sizeof(T) == 2) return Z.prefetch[1];
	else return static_cast<uint32_t>(Z.prefetch[1]) << 16 | Z.prefetch[2];
}

/* The source operand of a mode; registers are nibble 2. */
template <class T, Mode M>
static Z8K_INLINE T source() {
	if constexpr (M == IM) return immediate<T>();
	else if constexpr (M == R) return reg<T>(nib2());
	else return rd<T>(address<M>());
}

/* A read-modify-write operand (register nibble 2 or memory). */
template <class T, Mode M, class F>
static Z8K_INLINE void modify(F f) {
	if constexpr (M == R) {
		T &r = reg<T>(nib2());
		r = f(r);
	} else {
		const unsigned a = address<M>();
		wr<T>(a, f(rd<T>(a)));
	}
}

}  // namespace z8k

#endif
