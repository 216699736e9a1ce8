// Handlers of the shifts and rotates, MULU, MULS, DIVU, DIVS and the bit
// instructions.
#pragma once

#include "toln_ops_misc.h"

namespace toln {

// Computes results and condition codes for shifts, rotates, multiplies, divides and single-bit
// operations, returning from each handler the cycles to charge. Operands come through the
// inherited address and read-modify-write helpers; shift_value, divide_result and bit_operation
// then do the shared arithmetic. The flags are left as words in ctx: carry and extend are tested
// at bit 8, negative and overflow at bit 7, and Z holds when nonzero_word is 0. Operands are read
// in instruction-stream order, before the destination changes.
struct BitOps : MiscOps {
	enum class Shift { Asl, Asr, Lsl, Lsr, Rol, Ror, Roxl, Roxr };

	// Shifts by any count from 0 to 63 in closed form, in 64-bit arithmetic
	// so no count is out of range for the host.  Sets the flags; returns the
	// result cut to size.
	template <Shift K, Sz S>
	static TOLN_INLINE uint32_t shift_value(uint32_t v, uint32_t n) {
		constexpr uint32_t bits = kBits<S>, mask = Size<S>::mask, msb = Size<S>::msb;
		// Register callers pass the whole register, so bits above the size must go before they can
		// leak into carries and right shifts.
		v &= mask;
		uint32_t r = v, carry = 0, overflow = 0;
		// X keeps its value for a zero count and in plain rotates; C is still written, as 0 when
		// nothing moved out.
		bool sets_x = true;
		if constexpr (K == Shift::Asl || K == Shift::Lsl) {
			if (n == 0) {
				sets_x = false;
			} else if (n <= bits) {
				r = static_cast<uint32_t>((uint64_t{v} << n) & mask);
				// The last bit out is bit (bits - n) of the operand: byte 0x81 by 1 gives 0x02 and
				// carry 1. At n == bits it is bit 0.
				carry = static_cast<uint32_t>((uint64_t{v} >> (bits - n)) & 1);
			} else {
				// Past the width only zeros leave last, so carry stays 0 and X is cleared with it.
				r = 0;
			}
			if constexpr (K == Shift::Asl) {
				// V: the sign changes at some step, i.e. the n + 1 top bits
				// differ (all bits, beyond the size).
				if (n >= bits) {
					overflow = v != 0;
				} else if (n > 0) {
					// Byte 0x40 by 1: top is 1, neither 0 nor 3, so V is set. Byte 0xC0 by 1: top
					// is 3, the sign holds and V is clear.
					const uint32_t top = v >> (bits - 1 - n);
					// A long shifted by 31 needs 1 << 32 here, hence the 64-bit one.
					const uint32_t ones = static_cast<uint32_t>((uint64_t{1} << (n + 1)) - 1);
					overflow = top != 0 && top != ones;
				}
			}
		} else if constexpr (K == Shift::Asr) {
			const uint32_t sign = (v & msb) ? 1 : 0;
			if (n == 0) {
				sets_x = false;
			} else if (n < bits) {
				// Ones above the size feed copies of the sign into the right shift: byte 0x81 by 1
				// gives 0xC0 with carry 1.
				const uint64_t extended = sign ? (uint64_t{v} | ~uint64_t{mask}) : uint64_t{v};
				r = static_cast<uint32_t>((extended >> n) & mask);
				carry = (v >> (n - 1)) & 1;
			} else {
				r = sign ? mask : 0;
				carry = sign;
			}
		} else if constexpr (K == Shift::Lsr) {
			if (n == 0) {
				sets_x = false;
			} else if (n <= bits) {
				r = static_cast<uint32_t>(uint64_t{v} >> n);
				carry = (v >> (n - 1)) & 1;
			} else {
				r = 0;
			}
		} else if constexpr (K == Shift::Rol || K == Shift::Ror) {
			sets_x = false;
			if (n != 0) {
				// A nonzero multiple of the width leaves the value alone but still sets carry from
				// the result, so byte 0x81 rotated left by 8 stays 0x81 with carry 1. That is why
				// the test above is on n and not on k.
				const uint32_t k = n % bits;
				const uint64_t wide = uint64_t{v};
				if (K == Shift::Rol)
					r = static_cast<uint32_t>(((wide << k) | (wide >> (bits - k))) & mask);
				else
					r = static_cast<uint32_t>(((wide >> k) | (wide << (bits - k))) & mask);
				carry = K == Shift::Rol ? (r & 1) : ((r & msb) ? 1 : 0);
			}
		} else {  // rotates through X over size + 1 bits
			const uint32_t width = bits + 1;
			const uint32_t k = n % width;
			const uint64_t span = (uint64_t{1} << width) - 1;
			// X sits just above the operand as its extra bit: byte 0x80 with X clear, rotated left
			// by 1, becomes 0x100, so the result is 0 and carry 1. When k is 0 the carry is the
			// old X, and X is rewritten with itself.
			const uint64_t wide = (uint64_t{(ctx.extend_word >> 8) & 1} << bits) | v;
			uint64_t rotated = wide;
			if (k != 0) {
				if (K == Shift::Roxl)
					rotated = ((wide << k) | (wide >> (width - k))) & span;
				else
					rotated = ((wide >> k) | (wide << (width - k))) & span;
			}
			r = static_cast<uint32_t>(rotated) & mask;
			carry = static_cast<uint32_t>(rotated >> bits) & 1;
		}
		ctx.carry_word = carry << 8;
		if (sets_x) ctx.extend_word = carry << 8;
		ctx.overflow_word = overflow ? 0x80 : 0;
		ctx.negative_word = (r & msb) ? 0x80 : 0;
		ctx.nonzero_word = r;
		return r;
	}

	template <Shift K, Sz S, Cls SRC, Cls DST>
	TOLN_INLINE int32_t shift_handler() {
		if constexpr (DST == Cls::Dn) {
			uint32_t n;
			if constexpr (SRC == Cls::Imm) {
				n = ((Opcode >> 9) & 7) ? (Opcode >> 9) & 7 : 8;
				// Lets the closed form drop its cases for 0 and for counts
				// past the width.
				if (n == 0 || n > 8) __builtin_unreachable();
			} else {
				// Counts are taken mod 64, not mod the operand width, since both the result and
				// the 2 cycles per step depend on the full count.
				n = R->dreg[reg_field<9>()] & 63;
			}
			uint32_t &reg = R->dreg[Opcode & 7];
			set_low<S>(reg, shift_value<K, S>(reg, n));
			return static_cast<int32_t>((S == Sz::L ? 8 : 6) + 2 * n);
		} else {
			// Memory forms shift one word by one place, whatever S and SRC are.
			modify<DST, Sz::W, 0>([](uint32_t d) { return shift_value<K, Sz::W>(d, 1); });
			return 8 + ea_cycles<DST, Sz::W>();
		}
	}

#define TOLN_OP(name) template <Sz S, Cls SRC, Cls DST, unsigned COND> TOLN_INLINE int32_t op_##name()

	TOLN_OP(asl) { return shift_handler<Shift::Asl, S, SRC, DST>(); }
	TOLN_OP(asr) { return shift_handler<Shift::Asr, S, SRC, DST>(); }
	TOLN_OP(lsl) { return shift_handler<Shift::Lsl, S, SRC, DST>(); }
	TOLN_OP(lsr) { return shift_handler<Shift::Lsr, S, SRC, DST>(); }
	TOLN_OP(rol) { return shift_handler<Shift::Rol, S, SRC, DST>(); }
	TOLN_OP(ror) { return shift_handler<Shift::Ror, S, SRC, DST>(); }
	TOLN_OP(roxl) { return shift_handler<Shift::Roxl, S, SRC, DST>(); }
	TOLN_OP(roxr) { return shift_handler<Shift::Roxr, S, SRC, DST>(); }

	TOLN_OP(mulu) {
		const uint32_t s = read_ea<SRC, Sz::W>();
		uint32_t &reg = R->dreg[reg_field<9>()];
		// The largest product, 0xFFFF * 0xFFFF = 0xFFFE0001, still fits the register.
		reg = (reg & 0xFFFF) * s;
		move_flags<Sz::L>(reg);
		return 54 + ea_cycles<SRC, Sz::W>();
	}
	TOLN_OP(muls) {
		const int32_t s = static_cast<int16_t>(read_ea<SRC, Sz::W>());
		uint32_t &reg = R->dreg[reg_field<9>()];
		reg = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(reg)) * s);
		move_flags<Sz::L>(reg);
		return 46 + ea_cycles<SRC, Sz::W>();
	}

	// Leaves the destination register as it was; callers must not have written it yet.
	static TOLN_INLINE void divide_overflow() {
		ctx.overflow_word = 0x80;
		ctx.negative_word = 0x80;
		ctx.carry_word = 0;
		ctx.nonzero_word = 1;
	}
	static TOLN_INLINE void divide_result(uint32_t q, uint32_t rem, uint32_t &reg) {
		// The shift drops the upper half of a sign-extended remainder: -7 / 2 has q = -3 and rem =
		// -1, giving 0xFFFFFFFD.
		reg = rem << 16 | (q & 0xFFFF);
		ctx.negative_word = (q >> 8) & 0x80;
		ctx.nonzero_word = q & 0xFFFF;
		ctx.overflow_word = 0;
		ctx.carry_word = 0;
	}
	// Zero divisor: V and C clear, the exception with the next instruction's
	// address stacked; the handler still charges the operand's time.
	TOLN_INLINE void divide_by_zero() {
		// Cleared before the exception, whose entry stacks the status register. N and Z are not
		// touched.
		ctx.overflow_word = 0;
		ctx.carry_word = 0;
		execute_exception(5);
	}

	TOLN_OP(divu) {
		const uint32_t divisor = read_ea<SRC, Sz::W>();
		constexpr int32_t ea = ea_cycles<SRC, Sz::W>();
		if (divisor == 0) {
			divide_by_zero();
			return ea;
		}
		uint32_t &reg = R->dreg[reg_field<9>()];
		const uint32_t q = reg / divisor;
		// The quotient has only the low word to live in: 0x20000 / 2 = 0x10000 already overflows.
		if (q > 0xFFFF) {
			divide_overflow();
			return 10 + ea;
		}
		divide_result(q, reg % divisor, reg);
		return 106 + ea;
	}
	TOLN_OP(divs) {
		const uint32_t raw = read_ea<SRC, Sz::W>();
		constexpr int32_t ea = ea_cycles<SRC, Sz::W>();
		if (raw == 0) {
			divide_by_zero();
			return ea;
		}
		uint32_t &reg = R->dreg[reg_field<9>()];
		// This pair never reaches the range check below: the register becomes 0 and Z reads as
		// set.
		if (reg == 0x80000000u && raw == 0xFFFF) {
			reg = 0;
			ctx.nonzero_word = ctx.negative_word = ctx.overflow_word = ctx.carry_word = 0;
			return 50 + ea;
		}
		const int64_t dividend = static_cast<int32_t>(reg);
		const int64_t divisor = static_cast<int16_t>(raw);
		const int64_t q = dividend / divisor;  // toward zero
		if (q < -32768 || q > 32767) {
			divide_overflow();
			return 17 + ea;
		}
		// The remainder takes the dividend's sign, because the quotient is cut toward zero.
		const int64_t rem = dividend - q * divisor;
		divide_result(static_cast<uint32_t>(q), static_cast<uint32_t>(rem), reg);
		return 139 + ea;
	}

	// Bit instructions: a register operand is 32 bits (number mod 32), a
	// memory operand one byte (mod 8).
	enum class BitOp { Test, Change, Clear, Set };

	template <BitOp K, Cls DST>
	TOLN_INLINE void bit_operation(uint32_t number) {
		if constexpr (DST == Cls::Dn) {
			uint32_t &reg = R->dreg[Opcode & 7];
			const uint32_t m = 1u << (number & 31);
			// Z reports the bit as it was before the change, so this precedes the updates; the
			// other flags stay. Number 35 selects bit 3.
			ctx.nonzero_word = reg & m;
			if (K == BitOp::Change) reg ^= m;
			if (K == BitOp::Clear) reg &= ~m;
			if (K == BitOp::Set) reg |= m;
		} else if constexpr (K == BitOp::Test) {
			// A test only reads, so it skips modify and its write back to memory.
			ctx.nonzero_word = read_ea<DST, Sz::B>() & (1u << (number & 7));
		} else {
			const uint32_t m = 1u << (number & 7);
			modify<DST, Sz::B, 0>([m](uint32_t d) {
				ctx.nonzero_word = d & m;
				return K == BitOp::Change ? d ^ m : K == BitOp::Clear ? d & ~m : d | m;
			});
		}
	}

	template <BitOp K, Cls DST>
	TOLN_INLINE int32_t bit_by_register() {
		bit_operation<K, DST>(R->dreg[reg_field<9>()]);
		if constexpr (DST == Cls::Dn) return K == BitOp::Test ? 6 : K == BitOp::Clear ? 10 : 8;
		else return (K == BitOp::Test ? 4 : 8) + ea_cycles<DST, Sz::B>();
	}
	template <BitOp K, Cls DST>
	TOLN_INLINE int32_t bit_by_number() {
		// The number's word comes before any extension words of the operand's address, so it must
		// be fetched first.
		const uint32_t number = fetch16();
		bit_operation<K, DST>(number);
		if constexpr (DST == Cls::Dn) return K == BitOp::Test ? 10 : K == BitOp::Clear ? 14 : 12;
		else return (K == BitOp::Test ? 8 : 12) + ea_cycles<DST, Sz::B>();
	}
	TOLN_OP(btst_r) { return bit_by_register<BitOp::Test, DST>(); }
	TOLN_OP(bchg_r) { return bit_by_register<BitOp::Change, DST>(); }
	TOLN_OP(bclr_r) { return bit_by_register<BitOp::Clear, DST>(); }
	TOLN_OP(bset_r) { return bit_by_register<BitOp::Set, DST>(); }
	TOLN_OP(btst_i) { return bit_by_number<BitOp::Test, DST>(); }
	TOLN_OP(bchg_i) { return bit_by_number<BitOp::Change, DST>(); }
	TOLN_OP(bclr_i) { return bit_by_number<BitOp::Clear, DST>(); }
	TOLN_OP(bset_i) { return bit_by_number<BitOp::Set, DST>(); }

#undef TOLN_OP
};

}  // namespace toln
