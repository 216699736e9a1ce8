/*
 * Z8000 core: what the core's files share and nothing outside the module
 * sees (the module is built with hidden visibility and localized).
 */
#ifndef CPU_Z8000_Z8000_INTERNAL_H
#define CPU_Z8000_Z8000_INTERNAL_H

#include <array>
#include <bit>
#include <climits>
#include <stdint.h>

#include "../host_interface.h"
#include "z8000.h"

static_assert(std::endian::native == std::endian::little,
	"the register views index the 64-bit groups as a little-endian host lays them out");

#define Z8K_INLINE inline __attribute__((always_inline))
#define Z8K_COLD __attribute__((cold, noinline))

/* Names shared between the core's files stay inside the module; declared
 * hidden, their addresses need no global offset table. */
#pragma GCC visibility push(hidden)

namespace z8k {

/* The one processor state record. */
extern z8000_Regs Z;

/* C, Z, S and P/V are kept apart from fcw: an operation stores the values
 * they follow from (a few stores instead of merging four bits into fcw),
 * and fcw is put together where it is read whole.  C is bit 0 of c, Z is
 * set while z is 0, S and P/V while s and v are negative.  These are always
 * the truth; the four bits in Z.fcw are only brought up to date when the
 * record is copied out. */
struct Flags {
	uint32_t c;
	uint32_t z;
	int32_t s;
	int32_t v;
};
extern Flags fl;

enum : uint16_t {
	F_C = Z8000_FCW_CARRY,
	F_Z = Z8000_FCW_ZERO,
	F_S = Z8000_FCW_SIGN,
	F_V = Z8000_FCW_PARITY_OVERFLOW,
	F_DA = Z8000_FCW_DECIMAL_ADJUST,
	F_H = Z8000_FCW_HALF_CARRY,
	FCW_VIE = Z8000_FCW_VI_ENABLE,
	FCW_NVIE = Z8000_FCW_NVI_ENABLE,
	FCW_SYS = Z8000_FCW_SYSTEM_MODE,
};

enum : uint16_t {
	REQ_HALT = Z8000_REQ_HALT,
	REQ_SYSCALL = Z8000_REQ_SYSCALL,
	REQ_VI = Z8000_REQ_VI,
	REQ_NVI = Z8000_REQ_NVI,
	REQ_SEGTRAP = Z8000_REQ_SEGTRAP,
	REQ_NMI = Z8000_REQ_NMI,
	REQ_TRAP = Z8000_REQ_TRAP,
};

/* The zero, sign and parity flags of every byte value (built by init). */
extern uint8_t z8000_zsp[256];
/* Decimal adjust: index DA * 1024 + H * 512 + C * 256 + value; adjusted
 * byte in bits 0-7, the new carry in bit 8. */
extern const std::array<uint16_t, 2048> Z8000_dab;

static Z8K_INLINE uint16_t fcw_get() {
	return static_cast<uint16_t>((Z.fcw & 0xFF0Fu) | (fl.c & 1) << 7 | unsigned(fl.z == 0) << 6 |
	                             (static_cast<uint32_t>(fl.s) >> 31) << 5 | (static_cast<uint32_t>(fl.v) >> 31) << 4);
}
static Z8K_INLINE void fcw_put(unsigned value) {
	Z.fcw = static_cast<uint16_t>(value);
	fl.c = (value >> 7) & 1;
	fl.z = (value & 0x40) ? 0 : 1;
	fl.s = (value & 0x20) ? -1 : 0;
	fl.v = (value & 0x10) ? -1 : 0;
}

/* ---- register views ------------------------------------------------------- */

/* R0 is the most significant word of its group, so word n sits at n ^ 3. */
static Z8K_INLINE uint16_t &RW(unsigned n) { return Z.register_file.w[(n & 15) ^ 3]; }
/* RH0-RH7 are the high bytes of R0-R7 (numbers 0-7), RL0-RL7 the low ones. */
static Z8K_INLINE uint8_t &RB(unsigned n) {
	return Z.register_file.b[(((n & 7) ^ 3) << 1) | ((~n >> 3) & 1)];
}
/* RRn names the pair of the even register at or below n. */
static Z8K_INLINE uint32_t &RL(unsigned n) { return Z.register_file.l[((n & 14) ^ 2) >> 1]; }
static Z8K_INLINE uint64_t &RQ(unsigned n) { return Z.register_file.q[(n & 12) >> 2]; }

/* ---- instruction fields --------------------------------------------------- */

static Z8K_INLINE unsigned op0() { return Z.prefetch[0]; }
static Z8K_INLINE unsigned nib1() { return (Z.prefetch[0] >> 8) & 15; }
static Z8K_INLINE unsigned nib2() { return (Z.prefetch[0] >> 4) & 15; }
static Z8K_INLINE unsigned nib3() { return Z.prefetch[0] & 15; }
static Z8K_INLINE unsigned nib5() { return (Z.prefetch[1] >> 8) & 15; }
static Z8K_INLINE unsigned nib6() { return (Z.prefetch[1] >> 4) & 15; }
static Z8K_INLINE unsigned nib7() { return Z.prefetch[1] & 15; }

/* Where a handler takes its register and condition fields from.  Live reads
 * them from the instruction word; Known<Op, Mask> holds the nibbles of Op
 * that Mask covers as constants, so the handlers stamped per opcode for the
 * frequent families decode nothing (the others still come from the word). */
struct Live {
	static Z8K_INLINE unsigned n1() { return nib1(); }
	static Z8K_INLINE unsigned n2() { return nib2(); }
	static Z8K_INLINE unsigned n3() { return nib3(); }
};
template <unsigned Op, unsigned Mask>
struct Known {
	static Z8K_INLINE unsigned n1() {
		if constexpr ((Mask & 0x0F00) == 0x0F00) return (Op >> 8) & 15;
		else return nib1();
	}
	static Z8K_INLINE unsigned n2() {
		if constexpr ((Mask & 0x00F0) == 0x00F0) return (Op >> 4) & 15;
		else return nib2();
	}
	static Z8K_INLINE unsigned n3() {
		if constexpr ((Mask & 0x000F) == 0x000F) return Op & 15;
		else return nib3();
	}
};

/* ---- memory, ports ------------------------------------------------------- */

static Z8K_INLINE unsigned RDMEM_B(unsigned a) { return cpu_readmem16bew(static_cast<int>(a & 0xFFFF)) & 0xFF; }
static Z8K_INLINE void WRMEM_B(unsigned a, unsigned v) { cpu_writemem16bew(static_cast<int>(a & 0xFFFF), static_cast<int>(v & 0xFF)); }
static Z8K_INLINE unsigned RDMEM_W(unsigned a) { return cpu_readmem16bew_word(static_cast<int>(a & 0xFFFE)) & 0xFFFF; }
static Z8K_INLINE void WRMEM_W(unsigned a, unsigned v) { cpu_writemem16bew_word(static_cast<int>(a & 0xFFFE), static_cast<int>(v & 0xFFFF)); }
static Z8K_INLINE uint32_t RDMEM_L(unsigned a) {
	uint32_t hi = RDMEM_W(a);
	return hi << 16 | RDMEM_W((a & 0xFFFE) + 2);
}
static Z8K_INLINE void WRMEM_L(unsigned a, uint32_t v) {
	WRMEM_W(a, v >> 16);
	WRMEM_W((a & 0xFFFE) + 2, v & 0xFFFF);
}

static Z8K_INLINE unsigned RDPORT_B(unsigned p) { return cpu_readport(static_cast<int>(p & 0xFFFF)) & 0xFF; }
static Z8K_INLINE void WRPORT_B(unsigned p, unsigned v) { cpu_writeport(static_cast<int>(p & 0xFFFF), static_cast<int>(v & 0xFF)); }
static Z8K_INLINE unsigned RDPORT_W(unsigned p) {
	unsigned lo = RDPORT_B(p);
	return (RDPORT_B(p + 1) << 8 | lo) & 0xFFFF;
}
static Z8K_INLINE void WRPORT_W(unsigned p, unsigned v) {
	WRPORT_B(p, v);
	WRPORT_B(p + 1, v >> 8);
}

/* ---- stacks ------------------------------------------------------------------ */

static Z8K_INLINE void PUSHW(unsigned reg, unsigned v) {
	uint16_t &sp = RW(reg);
	sp = static_cast<uint16_t>(sp - 2);
	WRMEM_W(sp, v);
}
static Z8K_INLINE unsigned POPW(unsigned reg) {
	uint16_t &sp = RW(reg);
	unsigned v = RDMEM_W(sp);
	sp = static_cast<uint16_t>(sp + 2);
	return v;
}
static Z8K_INLINE void PUSHL(unsigned reg, uint32_t v) {
	uint16_t &sp = RW(reg);
	sp = static_cast<uint16_t>(sp - 4);
	WRMEM_L(sp, v);
}
static Z8K_INLINE uint32_t POPL(unsigned reg) {
	uint16_t &sp = RW(reg);
	uint32_t v = RDMEM_L(sp);
	sp = static_cast<uint16_t>(sp + 4);
	return v;
}

/* ---- fetch window ---------------------------------------------------------- */

static Z8K_INLINE void refresh_op_base() {
	const unsigned pc = Z.pc;
	if (cur_mrhard[pc >> 4] != ophw) cpu_setOPbase16bew(static_cast<int>(pc));
}

/* Opcode and extension words come from the even word holding pc: an odd pc
 * must not become an unaligned host load. */
static Z8K_INLINE uint16_t fetch_at(const unsigned char *rom, unsigned even_address) {
	uint16_t w;
	__builtin_memcpy(&w, rom + even_address, 2);
	return w;
}
static Z8K_INLINE uint16_t fetch_word(unsigned pc) { return fetch_at(OP_ROM, pc & 0xFFFEu); }

/* Bit count without the library helper the compiler would call. */
static constexpr unsigned ones(uint32_t x) {
	x = x - ((x >> 1) & 0x55555555u);
	x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
	x = (x + (x >> 4)) & 0x0F0F0F0Fu;
	return (x * 0x01010101u) >> 24;
}

/* ---- cycles -------------------------------------------------------------- */

/* Handlers adjust a counter the host may have set to anything from a host
 * function: saturate rather than wrap. */
static Z8K_INLINE void refund(int n) {
	if (__builtin_add_overflow(z8000_ICount, n, &z8000_ICount)) z8000_ICount = INT_MAX;
}
static Z8K_INLINE void charge(int n) {
	if (__builtin_sub_overflow(z8000_ICount, n, &z8000_ICount)) z8000_ICount = INT_MIN;
}

/* ---- conditions ------------------------------------------------------------ */

static Z8K_INLINE bool condition(unsigned cc) {
	/* most branches and returns are unconditional, most others test Z */
	if ((cc & 15) == 8) [[likely]]
		return true;
	if ((cc & 7) == 6) return (fl.z == 0) != ((cc & 8) != 0);
	const bool lt = (fl.s ^ fl.v) < 0;
	switch (cc & 15) {
	case 0: return false;
	case 1: return lt;
	case 2: return fl.z == 0 || lt;
	case 3: return (fl.c & 1) || fl.z == 0;
	case 4: return fl.v < 0;
	case 5: return fl.s < 0;
	case 6: return fl.z == 0;
	case 7: return fl.c & 1;
	case 8: return true;
	case 9: return !lt;
	case 10: return fl.z != 0 && !lt;
	case 11: return !(fl.c & 1) && fl.z != 0;
	case 12: return fl.v >= 0;
	case 13: return fl.s >= 0;
	case 14: return fl.z != 0;
	default: return !(fl.c & 1);
	}
}

/* Interrupts and FCW changes (z8000_exec.cpp). */
void change_fcw(unsigned value);
void serve_requests();

/* The static rows the execution table is expanded from (z8000_table.cpp). */
using handler_fn = void (*)(void);

/* The handlers of a row stamped per opcode: entry (op >> shift) & mask. */
struct Variants {
	const handler_fn *fn;
	unsigned shift;
	unsigned mask;
};

struct opcode_range {
	int first;
	int last;
	int step;
	int words;
	int cycles;
	handler_fn handler;
	const char *dasm;
	/* when set, the handler of each opcode of the row: the same operation
	 * as handler, with its fields as constants */
	const Variants *variants = nullptr;
};
extern const opcode_range table[];
void zinvalid();

}  // namespace z8k

#pragma GCC visibility pop

#endif
