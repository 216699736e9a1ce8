/*
 * Z8000 core: block transfer, block compare, translate and I/O.  A block
 * instruction moves one element per execution; a repeating form steps pc
 * back over itself, so requests are served between elements and each
 * element pays the instruction's cycles.
 */
#ifndef CPU_Z8000_Z8000_OPS_BLOCK_H
#define CPU_Z8000_Z8000_OPS_BLOCK_H

#include "z8000_operand.h"

namespace z8k {

/* The counter (word register of nibble 5) steps; V is set when it was 1
 * and the instruction ends.  Returns whether elements remain. */
static Z8K_INLINE bool count_step() {
	uint16_t &n = RW(nib5());
	const uint16_t before = n;
	n = static_cast<uint16_t>(before - 1);
	if (before == 1) {
		fl.v = -1;
		return false;
	}
	fl.v = 0;
	return true;
}

static Z8K_INLINE void again() { Z.pc = static_cast<uint16_t>(Z.pc - 4); }

template <bool Dec, class T>
static Z8K_INLINE void step(uint16_t &r) {
	r = static_cast<uint16_t>(Dec ? r - sizeof(T) : r + sizeof(T));
}

/* LDI, LDIR, LDD, LDDR: from @nibble 2 to @nibble 6; repeat when
 * nibble 7 is 0. */
template <bool Dec, class T>
void op_ld_block() {
	uint16_t &src = RW(nib2());
	uint16_t &dst = RW(nib6());
	wr<T>(dst, rd<T>(src));
	step<Dec, T>(src);
	step<Dec, T>(dst);
	if (count_step() && nib7() == 0) again();
}

/* Compares set C, S and V of first minus second, then Z from the
 * condition of nibble 7; repeating forms run while Z is clear. */
template <class T>
static Z8K_INLINE void block_compare(T a, T b) {
	cp<T>(a, b);
	set_flags(F_Z, condition(nib7()) ? F_Z : 0);
}

/* CPI, CPIR, CPD, CPDR: the register of nibble 6 against @nibble 2. */
template <bool Dec, bool Repeat, class T>
void op_cp_block() {
	uint16_t &src = RW(nib2());
	block_compare<T>(reg<T>(nib6()), rd<T>(src));
	step<Dec, T>(src);
	if (count_step() && Repeat && fl.z != 0) again();
}

/* CPSI, CPSIR, CPSD, CPSDR: @nibble 6 against @nibble 2, read in that
 * order. */
template <bool Dec, bool Repeat, class T>
void op_cps_block() {
	uint16_t &src = RW(nib2());
	uint16_t &dst = RW(nib6());
	const T a = rd<T>(dst);
	const T b = rd<T>(src);
	block_compare<T>(a, b);
	step<Dec, T>(src);
	step<Dec, T>(dst);
	if (count_step() && Repeat && fl.z != 0) again();
}

/* Translate: the byte at the pointer (nibble 2) indexes the table at
 * nibble 6; TR* writes it back, TRT* puts it in RH1 with Z, where the
 * processor leaves it (RH2 would be the high byte of a counter in R2).  The
 * repeating forms run until the counter ends. */
template <bool Test, bool Dec, bool Repeat>
void op_translate() {
	uint16_t &ptr = RW(nib2());
	const unsigned t = RDMEM_B((RW(nib6()) + RDMEM_B(ptr)) & 0xFFFF);
	if constexpr (Test) {
		/* the pointer steps first: with R1 as the pointer RH1 still ends
		 * up holding the byte */
		step<Dec, B>(ptr);
		RB(1) = static_cast<B>(t);
		set_flags(F_Z, t == 0 ? F_Z : 0);
	} else {
		WRMEM_B(ptr, t);
		step<Dec, B>(ptr);
	}
	if (count_step() && Repeat) again();
}

template <class T>
static Z8K_INLINE T port_in(unsigned port) {
	if constexpr (sizeof(T) == 1) return static_cast<T>(RDPORT_B(port));
	else return static_cast<T>(RDPORT_W(port));
}
template <class T>
static Z8K_INLINE void port_out(unsigned port, T v) {
	if constexpr (sizeof(T) == 1) WRPORT_B(port, v);
	else WRPORT_W(port, v);
}

/* Block input: port @nibble 2 to memory @nibble 6; the special form writes
 * 0 and touches no port.  Both registers step. */
template <bool Special, bool Dec, class T>
void op_in_block() {
	uint16_t &port = RW(nib2());
	uint16_t &dst = RW(nib6());
	const T v = Special ? T(0) : port_in<T>(port);
	wr<T>(dst, v);
	step<Dec, T>(port);
	step<Dec, T>(dst);
	if (count_step() && nib7() == 0) again();
}

/* Block output: memory @nibble 2 to port @nibble 6; the special form reads
 * the element and drops it. */
template <bool Special, bool Dec, class T>
void op_out_block() {
	uint16_t &src = RW(nib2());
	uint16_t &port = RW(nib6());
	const T v = rd<T>(src);
	if (!Special) port_out<T>(port, v);
	step<Dec, T>(src);
	step<Dec, T>(port);
	if (count_step() && nib7() == 0) again();
}

/* Input and output at the port of the second word; the special forms
 * load 0 or do nothing. */
template <bool Special, class T>
void op_in_direct() { reg<T>(nib2()) = Special ? T(0) : port_in<T>(Z.prefetch[1]); }
template <class T>
void op_out_direct() { port_out<T>(Z.prefetch[1], reg<T>(nib2())); }

/* IN, INB, OUT, OUTB: register of nibble 3, port in the word register of
 * nibble 2. */
template <class T>
void op_in_reg() { reg<T>(nib3()) = port_in<T>(RW(nib2())); }
template <class T>
void op_out_reg() { port_out<T>(RW(nib2()), reg<T>(nib3())); }

}  // namespace z8k

#endif
