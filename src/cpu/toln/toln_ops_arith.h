// Handlers of ADD, SUB and CMP with their address, immediate, quick and
// extended forms, NEG, NEGX and TST.
#pragma once

#include <type_traits>

#include "toln_ops_move.h"

namespace toln {

struct ArithOps : MoveOps {
	template <Sz S>
	static constexpr uint32_t kBits = Size<S>::bytes * 8;

	static TOLN_INLINE uint32_t x_bit() { return (ctx.extend_word >> 8) & 1; }

	// Flags of an addition or subtraction of operands already cut to size.
	// The carry comes from the full-width sum, so an extend bit added to an
	// all-ones long operand still carries out.
	enum class Flags { Arith, Extended, Compare };

	// The flag words of a result: a compare leaves X alone, and the extended
	// forms only ever clear Z.
	template <Sz S, Flags F>
	static TOLN_INLINE uint32_t store_flags(uint32_t r, uint32_t carry, uint32_t overflow) {
		ctx.carry_word = carry << 8;
		if constexpr (F != Flags::Compare) ctx.extend_word = carry << 8;
		ctx.negative_word = (r & Size<S>::msb) ? 0x80 : 0;
		ctx.overflow_word = overflow << 7;
		if constexpr (F == Flags::Extended)
			ctx.nonzero_word |= r;
		else
			ctx.nonzero_word = r;
		return r;
	}

	// Without X: the operation one size wider leaves the carry (or borrow)
	// in the bit above the operand, so the carry word is that bit brought
	// to bit 8, the negative word the result's top bit brought to bit 7
	// (the words' other bits are never tested), and the overflow the host's
	// own of the operation in the operand's width.
	template <Sz S, Flags F, bool Add>
	static TOLN_INLINE uint32_t arith_flags(uint32_t d, uint32_t s) {
		using Wide = std::conditional_t<S == Sz::L, uint64_t, uint32_t>;
		using I = typename Size<S>::Signed;
		const Wide wide = Add ? Wide{d} + s : Wide{d} - s;
		const uint32_t r = static_cast<uint32_t>(wide) & Size<S>::mask;
		const uint32_t carry_word = static_cast<uint32_t>(wide >> (kBits<S> - 8));
		I ignored;
		const uint32_t overflow = Add ? __builtin_add_overflow(static_cast<I>(d), static_cast<I>(s), &ignored)
		                              : __builtin_sub_overflow(static_cast<I>(d), static_cast<I>(s), &ignored);
		ctx.carry_word = carry_word;
		if constexpr (F != Flags::Compare) ctx.extend_word = carry_word;
		ctx.negative_word = r >> (kBits<S> - 8);
		ctx.overflow_word = overflow << 7;
		ctx.nonzero_word = r;
		return r;
	}

	template <Sz S, Flags F>
	static TOLN_INLINE uint32_t add_with_flags(uint32_t d, uint32_t s, uint32_t x) {
		if constexpr (F == Flags::Extended) {
			const uint64_t wide = uint64_t{d} + s + x;
			const uint32_t r = static_cast<uint32_t>(wide) & Size<S>::mask;
			const uint32_t carry = static_cast<uint32_t>(wide >> kBits<S>) & 1;
			return store_flags<S, F>(r, carry, ((s ^ r) & (d ^ r) & Size<S>::msb) != 0);
		} else {
			assert(x == 0);
			return arith_flags<S, F, true>(d, s);
		}
	}

	template <Sz S, Flags F>
	static TOLN_INLINE uint32_t sub_with_flags(uint32_t d, uint32_t s, uint32_t x) {
		if constexpr (F == Flags::Extended) {
			const uint64_t wide = uint64_t{d} - s - x;
			const uint32_t r = static_cast<uint32_t>(wide) & Size<S>::mask;
			const uint32_t borrow = static_cast<uint32_t>(wide >> 63);
			return store_flags<S, F>(r, borrow, ((s ^ d) & (r ^ d) & Size<S>::msb) != 0);
		} else {
			assert(x == 0);
			return arith_flags<S, F, false>(d, s);
		}
	}

	// A read-modify-write operand: a data register keeps its bits above the
	// size; memory is read, then written at the same address.
	template <Cls C, Sz S, int Shift, class F>
	TOLN_INLINE void modify(F &&f) {
		if constexpr (C == Cls::Dn) {
			uint32_t &reg = R->dreg[reg_field<Shift>()];
			set_low<S>(reg, f(reg & Size<S>::mask));
		} else {
			const uint32_t a = ea_address<C, S, Shift>();
			const uint32_t v = read_mem<S>(a);
			write_mem<S>(a, f(v));
		}
	}

	// Long forms into Dn from Dn, An or #imm cost 2 more.
	template <Sz S, Cls SRC>
	static constexpr int32_t long_register_extra() {
		return S == Sz::L && (SRC == Cls::Dn || SRC == Cls::An || SRC == Cls::Imm) ? 2 : 0;
	}

#define TOLN_OP(name) template <Sz S, Cls SRC, Cls DST, unsigned COND> TOLN_INLINE int32_t op_##name()

	template <Sz S, Cls SRC, bool Add>
	TOLN_INLINE int32_t arith_to_dn() {
		if constexpr (S == Sz::B && SRC == Cls::An) {
			return 4;  // undefined on the 68000: charges and does nothing
		} else {
			const uint32_t s = read_ea<SRC, S>();
			uint32_t &reg = R->dreg[reg_field<9>()];
			const uint32_t d = reg & Size<S>::mask;
			set_low<S>(reg, Add ? add_with_flags<S, Flags::Arith>(d, s, 0) : sub_with_flags<S, Flags::Arith>(d, s, 0));
			return (S == Sz::L ? 6 : 4) + ea_cycles<SRC, S>() + long_register_extra<S, SRC>();
		}
	}
	template <Sz S, Cls DST, bool Add>
	TOLN_INLINE int32_t arith_to_ea() {
		const uint32_t s = R->dreg[reg_field<9>()] & Size<S>::mask;
		modify<DST, S, 0>([s](uint32_t d) {
			return Add ? add_with_flags<S, Flags::Arith>(d, s, 0) : sub_with_flags<S, Flags::Arith>(d, s, 0);
		});
		return (S == Sz::L ? 12 : 8) + ea_cycles<DST, S>();
	}
	TOLN_OP(add_to_dn) { return arith_to_dn<S, SRC, true>(); }
	TOLN_OP(sub_to_dn) { return arith_to_dn<S, SRC, false>(); }
	TOLN_OP(add_to_ea) { return arith_to_ea<S, DST, true>(); }
	TOLN_OP(sub_to_ea) { return arith_to_ea<S, DST, false>(); }

	TOLN_OP(cmp) {
		if constexpr (S == Sz::B && SRC == Cls::An) {
			return 4;
		} else {
			const uint32_t s = read_ea<SRC, S>();
			sub_with_flags<S, Flags::Compare>(R->dreg[reg_field<9>()] & Size<S>::mask, s, 0);
			return (S == Sz::L ? 6 : 4) + ea_cycles<SRC, S>();
		}
	}

	template <Sz S, Cls SRC>
	TOLN_INLINE uint32_t address_source() {
		const uint32_t s = read_ea<SRC, S>();
		return S == Sz::W ? sext16(s) : s;
	}
	TOLN_OP(adda) {
		const uint32_t s = address_source<S, SRC>();
		R->areg[reg_field<9>()] += s;
		return (S == Sz::L ? 6 : 8) + ea_cycles<SRC, S>() + long_register_extra<S, SRC>();
	}
	TOLN_OP(suba) {
		const uint32_t s = address_source<S, SRC>();
		R->areg[reg_field<9>()] -= s;
		return (S == Sz::L ? 6 : 8) + ea_cycles<SRC, S>() + long_register_extra<S, SRC>();
	}
	TOLN_OP(cmpa) {
		const uint32_t s = address_source<S, SRC>();
		sub_with_flags<Sz::L, Flags::Compare>(R->areg[reg_field<9>()], s, 0);
		return 6 + ea_cycles<SRC, S>();
	}

	template <Sz S, Cls DST, bool Add>
	TOLN_INLINE int32_t arith_immediate() {
		const uint32_t s = read_ea<Cls::Imm, S>();
		modify<DST, S, 0>([s](uint32_t d) {
			return Add ? add_with_flags<S, Flags::Arith>(d, s, 0) : sub_with_flags<S, Flags::Arith>(d, s, 0);
		});
		if constexpr (DST == Cls::Dn) return S == Sz::L ? 16 : 8;
		else return (S == Sz::L ? 20 : 12) + ea_cycles<DST, S>();
	}
	TOLN_OP(addi) { return arith_immediate<S, DST, true>(); }
	TOLN_OP(subi) { return arith_immediate<S, DST, false>(); }
	TOLN_OP(cmpi) {
		const uint32_t s = read_ea<Cls::Imm, S>();
		if constexpr (DST == Cls::Dn) {
			sub_with_flags<S, Flags::Compare>(R->dreg[Opcode & 7] & Size<S>::mask, s, 0);
			return S == Sz::L ? 14 : 8;
		} else {
			sub_with_flags<S, Flags::Compare>(read_mem<S>(ea_address<DST, S>()), s, 0);
			return (S == Sz::L ? 12 : 8) + ea_cycles<DST, S>();
		}
	}

	template <Sz S, Cls DST, bool Add>
	TOLN_INLINE int32_t arith_quick() {
		const uint32_t s = ((Opcode >> 9) & 7) ? (Opcode >> 9) & 7 : 8;
		if constexpr (DST == Cls::An) {
			uint32_t &a = R->areg[Opcode & 7];
			a = Add ? a + s : a - s;
			return S == Sz::L ? 8 : Add ? 4 : 8;
		} else {
			modify<DST, S, 0>([s](uint32_t d) {
				return Add ? add_with_flags<S, Flags::Arith>(d, s, 0) : sub_with_flags<S, Flags::Arith>(d, s, 0);
			});
			if constexpr (DST == Cls::Dn) return S == Sz::L ? 8 : 4;
			else return (S == Sz::L ? 12 : 8) + ea_cycles<DST, S>();
		}
	}
	TOLN_OP(addq) { return arith_quick<S, DST, true>(); }
	TOLN_OP(subq) { return arith_quick<S, DST, false>(); }

	// ADDX and SUBX: Dy,Dx or -(Ay),-(Ax), the source read first.
	template <Sz S, Cls SRC, Cls DST, bool Add>
	TOLN_INLINE int32_t arith_extended() {
		auto op = [](uint32_t d, uint32_t s) {
			return Add ? add_with_flags<S, Flags::Extended>(d, s, x_bit()) : sub_with_flags<S, Flags::Extended>(d, s, x_bit());
		};
		if constexpr (SRC == Cls::Dn) {
			const uint32_t s = R->dreg[Opcode & 7] & Size<S>::mask;
			uint32_t &reg = R->dreg[reg_field<9>()];
			set_low<S>(reg, op(reg & Size<S>::mask, s));
			return S == Sz::L ? 8 : 4;
		} else {
			const uint32_t s = read_mem<S>(ea_address<SRC, S, 0>());
			const uint32_t a = ea_address<DST, S, 9>();
			const uint32_t d = read_mem<S>(a);
			write_mem<S>(a, op(d, s));
			return S == Sz::L ? 30 : 18;
		}
	}
	TOLN_OP(addx) { return arith_extended<S, SRC, DST, true>(); }
	TOLN_OP(subx) { return arith_extended<S, SRC, DST, false>(); }

	template <Sz S, Cls DST, bool Extended>
	TOLN_INLINE int32_t negate() {
		modify<DST, S, 0>([](uint32_t s) {
			return Extended ? sub_with_flags<S, Flags::Extended>(0, s, x_bit()) : sub_with_flags<S, Flags::Arith>(0, s, 0);
		});
		if constexpr (DST == Cls::Dn) return S == Sz::L ? 6 : 4;
		else return (S == Sz::L ? 12 : 8) + ea_cycles<DST, S>();
	}
	TOLN_OP(neg) { return negate<S, DST, false>(); }
	TOLN_OP(negx) { return negate<S, DST, true>(); }

	TOLN_OP(tst) {
		move_flags<S>(read_ea<SRC, S>());
		return 4 + ea_cycles<SRC, S>();
	}

	TOLN_OP(cmpm) {
		const uint32_t s = read_mem<S>(ea_address<SRC, S, 0>());
		const uint32_t d = read_mem<S>(ea_address<DST, S, 9>());
		sub_with_flags<S, Flags::Compare>(d, s, 0);
		return S == Sz::L ? 20 : 12;
	}

#undef TOLN_OP
};

}  // namespace toln
