/*
 * Z8000 core: jumps, calls, returns, relative branches, loops, the
 * instructions that post requests or load the FCW, control registers and
 * flag instructions, and the opcodes without effect.
 */
#ifndef CPU_Z8000_Z8000_OPS_CTRL_H
#define CPU_Z8000_Z8000_OPS_CTRL_H

#include "z8000_operand.h"

namespace z8k {

static Z8K_INLINE void jump(unsigned target) {
	Z.pc = static_cast<uint16_t>(target);
	refresh_op_base();
}

/* JP: the window is re-checked whether or not the jump is taken. */
template <Mode M>
void op_jp() {
	if (condition(nib3())) Z.pc = static_cast<uint16_t>(M == IR ? RW(nib2()) : address<M>());
	refresh_op_base();
}

/* CALL: the return address goes first, the target register is read
 * after it (CALL @R15 lands on the pushed stack pointer). */
template <Mode M>
void op_call() {
	PUSHW(15, Z.pc);
	jump(M == IR ? RW(nib2()) : address<M>());
}

inline void op_calr() {
	PUSHW(15, Z.pc);
	const int d = static_cast<int>(static_cast<uint32_t>(op0()) << 20) >> 20;
	jump(static_cast<unsigned>(Z.pc - 2 * d) & 0xFFFF);
}

template <class F = Live>
void op_ret() {
	if (condition(F::n3())) Z.pc = static_cast<uint16_t>(POPW(15));
	refresh_op_base();
}

template <class F = Live>
void op_jr() {
	if (condition(F::n1())) Z.pc = static_cast<uint16_t>(Z.pc + 2 * static_cast<int8_t>(op0() & 0xFF));
	refresh_op_base();
}

/* DJNZ and DBJNZ: no flags; fall through when the counter was 1. */
template <class T, class F = Live>
void op_djnz() {
	T &r = reg<T>(F::n1());
	const T before = r;
	r = static_cast<T>(before - 1);
	if (before != 1) jump((Z.pc - 2 * (op0() & 0x7F)) & 0xFFFF);
}

/* LDPS: FCW at the address, PC after it. */
template <Mode M>
void op_ldps() {
	const unsigned a = M == IR ? RW(nib2()) : address<M>();
	const unsigned fcw = RDMEM_W(a);
	Z.pc = static_cast<uint16_t>(RDMEM_W((a & 0xFFFE) + 2));
	change_fcw(fcw);
	refresh_op_base();
}

inline void op_halt() {
	Z.request_word |= REQ_HALT;
	if (z8000_ICount > 0) z8000_ICount = 0;
}

inline void op_iret() {
	const unsigned id = POPW(15);
	const unsigned fcw = POPW(15);
	const unsigned pc = POPW(15);
	Z.served_word = static_cast<uint16_t>(Z.served_word & ~id);
	Z.pc = static_cast<uint16_t>(pc);
	change_fcw(fcw);
	refresh_op_base();
}

/* SC and BPT join the pending requests; SC's code takes the low byte. */
inline void op_sc() {
	Z.request_word = static_cast<uint16_t>((Z.request_word & 0xFF00) | REQ_SYSCALL | (op0() & 0xFF));
}
inline void op_bpt() { Z.request_word |= REQ_TRAP; }

/* DI and EI: the two low bits name the interrupts left alone (bit 1 VI,
 * bit 0 NVI), as the processor and its assemblers encode them: `ei vi,nvi`
 * is 7C04, `ei vi` 7C05, `ei nvi` 7C06, and 7C07 changes nothing. */
template <bool Enable>
void op_ei_di() {
	const unsigned x = nib3();
	const unsigned bits = ((x & 2) ? 0u : unsigned{FCW_VIE}) | ((x & 1) ? 0u : unsigned{FCW_NVIE});
	change_fcw(Enable ? (fcw_get() | bits) : (fcw_get() & ~bits));
}

/* LDCTL: nibble 3 bit 3 writes the control register, clear reads it; code
 * 2 is the FCW, 3 refresh, 5 PSAP, 7 NSP, the others have no effect. */
inline void op_ldctl() {
	const unsigned code = nib3() & 7;
	uint16_t &r = RW(nib2());
	if (nib3() & 8) {
		switch (code) {
		case 2: change_fcw(r); break;
		case 3: Z.refresh = r; break;
		case 5: Z.psap = r; break;
		case 7: Z.nsp = r; break;
		default: break;
		}
	} else {
		switch (code) {
		case 2: r = fcw_get(); break;
		case 3: r = Z.refresh; break;
		case 5: r = Z.psap; break;
		case 7: r = Z.nsp; break;
		default: break;
		}
	}
}

/* SETFLG, RESFLG, COMFLG: nibble 2 bits 3-0 select C, Z, S, P/V. */
template <int O>
void op_flag() {
	const unsigned mask = nib2() << 4;
	if constexpr (O == 0) fcw_put(fcw_get() | mask);
	else if constexpr (O == 1) fcw_put(fcw_get() & ~mask);
	else fcw_put(fcw_get() ^ mask);
}

/* NOP, the memory-request, extension and reserved opcodes. */
inline void op_none() {}

}  // namespace z8k

#endif
