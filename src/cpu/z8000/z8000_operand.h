/*
 * Z8000 core: operands of the addressing modes in the sizes of the
 * operations, for the handler templates.
 */
#ifndef CPU_Z8000_Z8000_OPERAND_H
#define CPU_Z8000_Z8000_OPERAND_H

#include <array>
#include <cstddef>
#include <utility>

#include "z8000_alu.h"

namespace z8k {

using B = uint8_t;
using W = uint16_t;
using L = uint32_t;

/* Immediate, indirect register (nibble 2), direct address (second word),
 * indexed (second word plus nibble 2), register (nibble 2). */
enum Mode { IM, IR, DA, X, R };

template <Mode M, class F = Live>
static Z8K_INLINE unsigned address() {
	if constexpr (M == IR) return RW(F::n2());
	if constexpr (M == DA) return Z.prefetch[1];
	if constexpr (M == X) return (Z.prefetch[1] + RW(F::n2())) & 0xFFFF;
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
template <class T, Mode M, class F = Live>
static Z8K_INLINE T source() {
	if constexpr (M == IM) return immediate<T>();
	else if constexpr (M == R) return reg<T>(F::n2());
	else return rd<T>(address<M, F>());
}

/* A read-modify-write operand (register nibble 2 or memory). */
template <class T, Mode M, class F = Live, class Op>
static Z8K_INLINE void modify(Op f) {
	if constexpr (M == R) {
		T &r = reg<T>(F::n2());
		r = f(r);
	} else {
		const unsigned a = address<M, F>();
		wr<T>(a, f(rd<T>(a)));
	}
}

/* The 256 handlers of a row, one per low byte of the opcode (or 16, one per
 * nibble 1), from a generator g.template operator()<I>(). */
template <std::size_t N, class G, std::size_t... I>
constexpr std::array<handler_fn, N> stamp(G g, std::index_sequence<I...>) {
	return {g.template operator()<static_cast<unsigned>(I)>()...};
}
template <class G>
constexpr std::array<handler_fn, 256> by_low_byte(G g) { return stamp<256>(g, std::make_index_sequence<256>{}); }
template <class G>
constexpr std::array<handler_fn, 16> by_nibble(G g) { return stamp<16>(g, std::make_index_sequence<16>{}); }

}  // namespace z8k

#endif
