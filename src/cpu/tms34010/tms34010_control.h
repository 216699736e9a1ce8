/*
 * TMS34010 core: program-control handlers: conditional jumps in their three
 * forms, DSJ loops, calls, returns, traps, the status and PC instructions.
 */
#ifndef CPU_TMS34010_TMS34010_CONTROL_H
#define CPU_TMS34010_TMS34010_CONTROL_H

#include "tms34010_internal.h"

namespace tms_control {

/* Conditions by opcode bits 8-11. */
enum : unsigned { UC, P, LS, HI, LT, GE, LE, GT, C, NC, EQ, NE, V, NV, N, NN };

template <unsigned CC>
TMS_INLINE bool condition() {
	if constexpr (CC == UC) return true;
	if constexpr (CC == P) return !flag_n() && !flag_z();
	if constexpr (CC == LS) return flag_c() || flag_z();
	if constexpr (CC == HI) return !flag_c() && !flag_z();
	if constexpr (CC == LT) return flag_n() != flag_v();
	if constexpr (CC == GE) return flag_n() == flag_v();
	if constexpr (CC == LE) return flag_n() != flag_v() || flag_z();
	if constexpr (CC == GT) return flag_n() == flag_v() && !flag_z();
	if constexpr (CC == C) return flag_c();
	if constexpr (CC == NC) return !flag_c();
	if constexpr (CC == EQ) return flag_z();
	if constexpr (CC == NE) return !flag_z();
	if constexpr (CC == V) return flag_v();
	if constexpr (CC == NV) return !flag_v();
	if constexpr (CC == N) return flag_n();
	if constexpr (CC == NN) return !flag_n();
	return false;
}

/* Relative targets count words from the address after the last word the
 * instruction read. */
TMS_INLINE void relative(int32_t words) { jump_to(state.pc + static_cast<uint32_t>(words) * 16); }

template <unsigned CC>
TMS_INLINE void jump_short() {
	if (condition<CC>()) {
		relative(static_cast<int8_t>(state.opcode & 0xFF));
		charge(2);
	} else {
		charge(1);
	}
}

/* Slots by the low nibble of opcode >> 4: 0 holds the 16-bit relative form
 * (low byte 0x00), 8 the absolute one (0x80); both fall back to the short
 * form for the other low bytes their slot covers.  X is every other slot. */
enum : unsigned { FORM_0 = 0, FORM_8 = 8, FORM_X = 1 };

template <unsigned CC, unsigned FORM>
void jump() {
	if constexpr (FORM == FORM_X) {
		jump_short<CC>();
	} else {
		if (state.opcode & 0x0F) {
			jump_short<CC>();
		} else if constexpr (FORM == FORM_0) {
			if (condition<CC>()) {
				relative(imm16s());
				charge(3);
			} else {
				pc_forward(16);
				charge(2);
			}
		} else {
			if (condition<CC>()) {
				jump_to(imm32());
				charge(3);
			} else {
				pc_forward(32);
				charge(4);
			}
		}
	}
}

/* DSJ, DSJEQ (only while Z is set) and DSJNE (only while Z is clear). */
enum class Dsj { Always, Eq, Ne };

template <Dsj KIND, bool B>
void dsj() {
	if ((KIND == Dsj::Eq && !flag_z()) || (KIND == Dsj::Ne && flag_z())) {
		pc_forward(16);
		charge(2);
		return;
	}
	uint32_t &d = reg<B>(rd());
	if (--d != 0) {
		relative(imm16s());
		charge(3);
	} else {
		pc_forward(16);
		charge(2);
	}
}

/* The loop case is the cheaper one here. */
template <bool B>
void dsjs() {
	uint32_t &d = reg<B>(rd());
	if (--d != 0) {
		const int32_t words = static_cast<int32_t>((state.opcode >> 5) & 31);
		relative((state.opcode & 0x400) ? -words : words);
		charge(2);
	} else {
		charge(3);
	}
}

template <bool B>
void rev() {
	reg<B>(rd()) = 8;
	charge(1);
}
inline void emu() { charge(6); }
inline void nop() { charge(1); }

template <bool B>
void exgpc() {
	uint32_t &d = reg<B>(rd());
	const uint32_t target = d;
	d = state.pc;
	jump_to(target);
	charge(2);
}
template <bool B>
void getpc() {
	reg<B>(rd()) = state.pc;
	charge(1);
}
template <bool B>
void jump_rs() {
	jump_to(reg<B>(rd()));
	charge(2);
}
template <bool B>
void getst() {
	reg<B>(rd()) = GET_ST();
	charge(1);
}
template <bool B>
void putst() {
	SET_ST(reg<B>(rd()));
	charge(3);
}
inline void popst() {
	SET_ST(POP());
	charge(8);
}
inline void pushst() {
	PUSH(GET_ST());
	charge(2);
}
inline void dint() {
	state.ie_flag = 0;
	charge(3);
}
/* An interrupt EINT lets in is taken after it, with the PC after EINT. */
inline void eint() {
	state.ie_flag = 1;
	check_interrupt();
	charge(3);
}
inline void trap() { trap_entry(state.opcode & 31); }

template <bool B>
void call() {
	PUSH(state.pc);
	jump_to(reg<B>(rd()));
	charge(3);
}
inline void callr() {
	const int32_t words = imm16s();
	PUSH(state.pc);
	relative(words);
	charge(3);
}
inline void calla() {
	const uint32_t target = imm32();
	PUSH(state.pc);
	jump_to(target);
	charge(4);
}
inline void rets() {
	state.pc = POP();
	sp() += 16 * (state.opcode & 31);
	refresh_op_base();
	charge(7);
}
/* ST is on top, PC below it, as the interrupt entry pushed them. */
inline void reti() {
	const uint32_t st = POP();
	state.pc = POP();
	refresh_op_base();
	SET_ST(st);
	charge(11);
}

}  // namespace tms_control

#endif
