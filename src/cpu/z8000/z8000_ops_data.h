/*
 * Z8000 core: arithmetic, logic, load, exchange, bit, increment, stack,
 * load multiple, multiply, divide, sign extension and TCC handlers.
 */
#ifndef CPU_Z8000_Z8000_OPS_DATA_H
#define CPU_Z8000_Z8000_OPS_DATA_H

#include "z8000_operand.h"

namespace z8k {

/* Two-operand arithmetic and logic: destination register nibble 3. */
enum AluOp { ADD_, SUB_, OR_, AND_, XOR_, CP_ };

template <class T>
static Z8K_INLINE void alu(AluOp o, T &d, T s) {
	switch (o) {
	case ADD_: d = add<T>(d, s); break;
	case SUB_: d = sub<T>(d, s); break;
	case OR_: d = logic<T>(static_cast<T>(d | s)); break;
	case AND_: d = logic<T>(static_cast<T>(d & s)); break;
	case XOR_: d = logic<T>(static_cast<T>(d ^ s)); break;
	case CP_: cp<T>(d, s); break;
	}
}

template <AluOp O, class T, Mode M, class F = Live>
void op_alu() {
	const T s = source<T, M, F>();
	alu<T>(O, reg<T>(F::n3()), s);
}

/* LDL loads: no flags. */
template <Mode M>
void op_ldl() { RL(nib3()) = source<L, M>(); }

/* MULT: RRd = low word of RRd times the source; MULTL: RQd = low long of
 * RQd times the source. */
template <Mode M, class F = Live>
void op_mult() {
	const W s = source<W, M, F>();
	RL(F::n3()) = multw(static_cast<W>(RL(F::n3())), s);
}
template <Mode M>
void op_multl() {
	const L s = source<L, M>();
	RQ(nib3()) = multl(RL((nib3() & 12) + 2), s);
}
template <Mode M>
void op_div() { divw(nib3(), source<W, M>()); }
template <Mode M>
void op_divl() { divl(nib3(), source<L, M>()); }

/* Single-operand operations on the operand of the mode (register
 * nibble 2). */
enum UnOp { COM_, NEG_, TEST_, TSET_, CLR_ };

template <UnOp O, class T, Mode M>
void op_unary() {
	if constexpr (O == TEST_) {
		logic<T>(source<T, M>());
	} else if constexpr (O == CLR_) {
		if constexpr (M == R)
			reg<T>(nib2()) = 0;
		else
			wr<T>(address<M>(), 0);  // nothing is read
	} else {
		modify<T, M>([](T v) -> T {
			if constexpr (O == COM_) return logic<T>(static_cast<T>(~v));
			else if constexpr (O == NEG_) return neg<T>(v);
			else {
				set_flags(F_S, (v & kMsb<T>) ? F_S : 0);
				return static_cast<T>(~T(0));
			}
		});
	}
}

/* CP and LD of a memory operand with an immediate: the second word for the
 * indirect form, the third for direct and indexed. */
template <class T, Mode M>
static Z8K_INLINE T unary_immediate() {
	const unsigned w = M == IR ? Z.prefetch[1] : Z.prefetch[2];
	return static_cast<T>(w);
}
template <class T, Mode M>
void op_cp_imm() { cp<T>(rd<T>(address<M>()), unary_immediate<T, M>()); }
template <class T, Mode M>
void op_ld_imm() { wr<T>(address<M>(), unary_immediate<T, M>()); }

void op_push_imm() { PUSHW(nib2(), Z.prefetch[1]); }

/* TESTL: Z and S of the long operand. */
template <Mode M>
void op_testl() { set_flags(F_Z | F_S, zs<L>(source<L, M>())); }

/* Loads into the register of nibble 3 and stores from it. */
template <class T, Mode M, class F = Live>
void op_load() { reg<T>(F::n3()) = source<T, M, F>(); }
template <class T, Mode M, class F = Live>
void op_store() { wr<T>(address<M, F>(), reg<T>(F::n3())); }

/* Relative (pc plus the second word), based (nibble 2 plus the second
 * word), based indexed (nibble 2 plus nibble 5) addresses. */
enum Far { REL, BASED, BX };
template <Far F>
static Z8K_INLINE unsigned far_address() {
	if constexpr (F == REL) return (Z.pc + Z.prefetch[1]) & 0xFFFF;
	else if constexpr (F == BASED) return (RW(nib2()) + Z.prefetch[1]) & 0xFFFF;
	else return (RW(nib2()) + RW(nib5())) & 0xFFFF;
}
template <class T, Far F>
void op_far_load() { reg<T>(nib3()) = rd<T>(far_address<F>()); }
template <class T, Far F>
void op_far_store() { wr<T>(far_address<F>(), reg<T>(nib3())); }
template <Far F>
void op_far_lda() { RW(nib3()) = static_cast<W>(far_address<F>()); }
template <Mode M>
void op_lda() { RW(nib3()) = static_cast<W>(address<M>()); }

void op_ldb_imm() { RB(nib1()) = static_cast<B>(op0()); }
void op_ldk() { RW(nib2()) = static_cast<W>(nib3()); }

/* Exchange: memory is read, the register's old value written, then the
 * register loaded. */
template <class T, Mode M>
void op_ex() {
	T &r = reg<T>(nib3());
	if constexpr (M == R) {
		T &o = reg<T>(nib2());
		const T t = o;
		o = r;
		r = t;
	} else {
		const unsigned a = address<M>();
		const T t = rd<T>(a);
		wr<T>(a, r);
		r = t;
	}
}

/* Bit operations.  A byte has no bits 8-15: RESB and SETB leave it as it
 * is and BITB finds such a bit clear. */
enum BitOp { RES_, SET_, BIT_ };

template <BitOp O, class T>
static Z8K_INLINE T bit_apply(T v, unsigned n) {
	const T mask = n < kBits<T> ? static_cast<T>(T(1) << n) : T(0);
	if constexpr (O == RES_) return static_cast<T>(v & ~mask);
	else if constexpr (O == SET_) return static_cast<T>(v | mask);
	else {
		set_flags(F_Z, (v & mask) ? 0 : F_Z);
		return v;
	}
}

template <BitOp O, class T, Mode M>
void op_bit() {
	const unsigned n = nib3();
	if constexpr (O == BIT_)
		bit_apply<O, T>(source<T, M>(), n);
	else
		modify<T, M>([n](T v) { return bit_apply<O, T>(v, n); });
}

/* Bit number in the word register of nibble 3, operand the register of
 * nibble 5. */
template <BitOp O, class T>
void op_bit_dynamic() {
	const unsigned n = RW(nib3()) & (sizeof(T) == 1 ? 7 : 15);
	T &r = reg<T>(nib5());
	const T v = bit_apply<O, T>(r, n);
	if constexpr (O != BIT_) r = v;
}

template <bool Dec, class T, Mode M, class F = Live>
void op_incdec() {
	const unsigned n = F::n3() + 1;
	modify<T, M, F>([n](T v) { return Dec ? dec<T>(v, n) : inc<T>(v, n); });
}

/* Stack operations: the stack register is nibble 2.  PUSH sources and POP
 * destinations are indirect through nibble 3, direct, indexed by nibble 3,
 * or the register of nibble 3. */
enum StackMode { S_IR, S_DA, S_X, S_R };

template <StackMode M, class F = Live>
static Z8K_INLINE unsigned stack_operand_address() {
	if constexpr (M == S_IR) return RW(F::n3());
	else if constexpr (M == S_DA) return Z.prefetch[1];
	else return (Z.prefetch[1] + RW(F::n3())) & 0xFFFF;
}

template <class T, StackMode M, class F = Live>
void op_push() {
	T v;
	if constexpr (M == S_R)
		v = reg<T>(F::n3());
	else
		v = rd<T>(stack_operand_address<M, F>());
	if constexpr (sizeof(T) == 2) PUSHW(F::n2(), v);
	else PUSHL(F::n2(), v);
}

template <class T, StackMode M, class F = Live>
void op_pop() {
	if constexpr (M == S_R) {
		T v;
		if constexpr (sizeof(T) == 2) v = static_cast<T>(POPW(F::n2()));
		else v = POPL(F::n2());
		reg<T>(F::n3()) = v;
	} else {
		const unsigned a = stack_operand_address<M, F>();
		T v;
		if constexpr (sizeof(T) == 2) v = static_cast<T>(POPW(F::n2()));
		else v = POPL(F::n2());
		wr<T>(a, v);
	}
}

/* LDM: (low nibble of the second word) + 1 words from register nibble 5 on,
 * at the indirect address, the third word, or the third word indexed. */
template <bool Store, Mode M>
void op_ldm() {
	unsigned a;
	if constexpr (M == IR) a = RW(nib2());
	else if constexpr (M == DA) a = Z.prefetch[2];
	else a = (Z.prefetch[2] + RW(nib2())) & 0xFFFF;
	unsigned r = nib5();
	for (unsigned n = (Z.prefetch[1] & 15) + 1; n; --n) {
		if constexpr (Store) WRMEM_W(a, RW(r));
		else RW(r) = static_cast<W>(RDMEM_W(a));
		a = (a + 2) & 0xFFFF;
		r = (r + 1) & 15;
	}
}

/* Add and subtract with carry, register to register. */
template <bool Sub, class T>
void op_adc() {
	T &d = reg<T>(nib3());
	const T s = reg<T>(nib2());
	d = Sub ? sbc<T>(d, s) : adc<T>(d, s);
}

void op_extsb() { RW(nib2()) = static_cast<W>(static_cast<int16_t>(static_cast<int8_t>(RW(nib2())))); }
void op_exts() { RL(nib2()) = static_cast<L>(static_cast<int32_t>(static_cast<int16_t>(RL(nib2())))); }
void op_extsl() {
	uint64_t &q = RQ(nib2());
	q = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(q))));
}

template <class T>
void op_tcc() {
	T &r = reg<T>(nib2());
	r = static_cast<T>((r & ~T(1)) | (condition(nib3()) ? 1 : 0));
}

}  // namespace z8k

#endif
