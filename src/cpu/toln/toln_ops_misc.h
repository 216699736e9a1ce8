// Handlers of AND, OR, EOR and NOT; CLR, EXT, SWAP, EXG, LEA, PEA, TAS;
// Scc and DBcc; LINK, UNLK, MOVE USP, RESET, TRAPV, RTR and CHK.
#pragma once

#include "toln_ops_arith.h"

namespace toln {

// Carries out the logic, sign-extension, address, stack-frame and trap instructions on the live
// registers, and returns the cycles to charge. Size and operand class are template arguments, so
// the register and memory paths are picked at compile time. Logic results go through move_flags,
// which clears C and V and leaves N and Z as raw words for condition to test later in Scc and
// DBcc. The privileged handlers test supervisor_word before they touch any state.
struct MiscOps : ArithOps {
#define TOLN_OP(name) template <Sz S, Cls SRC, Cls DST, unsigned COND> TOLN_INLINE int32_t op_##name()

	template <int Kind>
	static TOLN_INLINE uint32_t logic(uint32_t d, uint32_t s) {
		return Kind == 0 ? (d & s) : Kind == 1 ? (d | s) : (d ^ s);
	}

	template <Sz S, Cls SRC, int Kind>
	TOLN_INLINE int32_t logic_to_dn() {
		const uint32_t s = read_ea<SRC, S>();
		uint32_t &reg = R->dreg[reg_field<9>()];
		const uint32_t r = logic<Kind>(reg, s) & Size<S>::mask;
		set_low<S>(reg, r);
		move_flags<S>(r);
		// A long costs 6, plus 2 when the source needs no memory operand: AND.L D0,D1 comes to 8
		// with no address time.
		return (S == Sz::L ? 6 : 4) + ea_cycles<SRC, S>() + (S == Sz::L && (SRC == Cls::Dn || SRC == Cls::Imm) ? 2 : 0);
	}
	template <Sz S, Cls DST, int Kind>
	TOLN_INLINE int32_t logic_to_ea() {
		const uint32_t s = R->dreg[reg_field<9>()];
		// The source is captured by value before the destination is touched, so EOR D0,D0 sees the
		// same value twice and gives 0 with Z set.
		modify<DST, S, 0>([s](uint32_t d) {
			const uint32_t r = logic<Kind>(d, s) & Size<S>::mask;
			move_flags<S>(r);
			return r;
		});
		if constexpr (DST == Cls::Dn) return S == Sz::L ? 8 : 4;  // EOR Dn,Dn
		else return (S == Sz::L ? 12 : 8) + ea_cycles<DST, S>();
	}
	TOLN_OP(and_to_dn) { return logic_to_dn<S, SRC, 0>(); }
	TOLN_OP(or_to_dn) { return logic_to_dn<S, SRC, 1>(); }
	TOLN_OP(and_to_ea) { return logic_to_ea<S, DST, 0>(); }
	TOLN_OP(or_to_ea) { return logic_to_ea<S, DST, 1>(); }
	TOLN_OP(eor) { return logic_to_ea<S, DST, 2>(); }

	TOLN_OP(not_) {
		modify<DST, S, 0>([](uint32_t d) {
			const uint32_t r = ~d & Size<S>::mask;
			move_flags<S>(r);
			return r;
		});
		if constexpr (DST == Cls::Dn) return S == Sz::L ? 6 : 4;
		else return (S == Sz::L ? 12 : 8) + ea_cycles<DST, S>();
	}

	TOLN_OP(clr) {
		if constexpr (DST == Cls::Dn) set_low<S>(R->dreg[Opcode & 7], 0);
		else write_mem<S>(ea_address<DST, S>(), 0);
		// Z reads as set when nonzero_word is 0, so zeroing all four words gives Z=1 and N=V=C=0.
		// X is not touched.
		ctx.carry_word = ctx.overflow_word = ctx.negative_word = ctx.nonzero_word = 0;
		if constexpr (DST == Cls::Dn) return S == Sz::L ? 6 : 4;
		else return S == Sz::L ? 12 : 8 + ea_cycles<DST, S>();
	}

	TOLN_OP(ext) {
		uint32_t &reg = R->dreg[Opcode & 7];
		if constexpr (S == Sz::W) {
			// Only the low word changes: a low byte of 0x80 makes it 0xFF80. move_flags masks to
			// the word itself, so passing the whole register is fine.
			set_low<Sz::W>(reg, sext8(reg));
			move_flags<Sz::W>(reg);
		} else {
			reg = sext16(reg);
			move_flags<Sz::L>(reg);
		}
		return 4;
	}

	TOLN_OP(swap) {
		uint32_t &reg = R->dreg[Opcode & 7];
		reg = reg << 16 | reg >> 16;
		// Flags cover all 32 bits: 0x0000ABCD becomes 0xABCD0000, and N comes from the new bit 31.
		move_flags<Sz::L>(reg);
		return 4;
	}

	TOLN_OP(exg) {
		uint32_t &x = SRC == Cls::An ? R->areg[reg_field<9>()] : R->dreg[reg_field<9>()];
		uint32_t &y = DST == Cls::An ? R->areg[Opcode & 7] : R->dreg[Opcode & 7];
		const uint32_t t = x;
		x = y;
		y = t;
		return 6;
	}

	template <Cls C>
	static constexpr int32_t lea_cycles() {
		switch (C) {
		case Cls::AnI: return 4;
		case Cls::AnX:
		case Cls::AbsL:
		case Cls::PcX: return 12;
		default: return 8;
		}
	}
	TOLN_OP(lea) {
		R->areg[reg_field<9>()] = ea_address<SRC, Sz::L>();
		return lea_cycles<SRC>();
	}
	TOLN_OP(pea) {
		// The address is worked out before A7 moves, so an operand based on A7 uses the old stack
		// pointer.
		const uint32_t a = ea_address<SRC, Sz::L>();
		R->areg[7] -= 4;
		write32(R->areg[7], a);
		return lea_cycles<SRC>() + 8;
	}

	TOLN_OP(tas) {
		modify<DST, Sz::B, 0>([](uint32_t d) {
			// Flags describe the byte as it was before bit 7 is set: an operand of 0 gives Z=1 and
			// is stored as 0x80.
			move_flags<Sz::B>(d);
			return d | 0x80;
		});
		return DST == Cls::Dn ? 4 : 14 + ea_cycles<DST, Sz::B>();
	}

	TOLN_OP(scc) {
		const uint32_t v = condition(COND) ? 0xFF : 0x00;
		if constexpr (DST == Cls::Dn) {
			set_low<Sz::B>(R->dreg[Opcode & 7], v);
			return v ? 6 : 4;
		} else {
			write8(ea_address<DST, Sz::B>(), v);
			return 8 + ea_cycles<DST, Sz::W>();
		}
	}

	TOLN_OP(dbcc) {
		if (condition(COND)) {
			PC += 2;
			return 12;
		}
		uint32_t &reg = R->dreg[Opcode & 7];
		// Only the low 16 bits count. A counter of 2 branches with 1 and 0 left, then wraps to
		// 0xFFFF and falls through, so the loop body runs three times.
		const uint32_t count = (reg - 1) & 0xFFFF;
		set_low<Sz::W>(reg, count);
		if (count != 0xFFFF) {
			// The displacement counts from its own extension word, so PC must not be stepped past
			// it first. The paths that do not branch add 2 to skip it.
			set_pc(PC + sext16(fetch_word_at(PC)));
			return 10;
		}
		PC += 2;
		return 14;
	}

	TOLN_OP(link) {
		const uint32_t d = sext16(fetch16());
		if constexpr (DST == Cls::A7) {
			R->areg[7] -= 4;
			// With A7 as the frame register, the value stored is the already lowered one: from
			// 0x1000, 0xFFC is written at 0xFFC.
			write32_low_first(R->areg[7], R->areg[7]);
		} else {
			uint32_t &an = R->areg[Opcode & 7];
			push32(an);
			an = R->areg[7];
		}
		// The displacement is sign-extended, so a negative one reserves space below the saved
		// register.
		R->areg[7] += d;
		return 16;
	}
	TOLN_OP(unlk) {
		if constexpr (DST == Cls::A7) {
			// The loaded value is itself the new stack pointer, so no 4 is added here.
			R->areg[7] = read32(R->areg[7]);
		} else {
			uint32_t &an = R->areg[Opcode & 7];
			const uint32_t old = an;
			R->areg[7] = old + 4;
			an = read32(old);
		}
		return 12;
	}

	TOLN_OP(move_to_usp) {
		if (!ctx.supervisor_word) return privilege_violation();
		// In supervisor mode other_sp holds the user stack pointer, which is why the mode test has
		// to come first.
		ctx.other_sp = R->areg[Opcode & 7];
		return 4;
	}
	TOLN_OP(move_from_usp) {
		if (!ctx.supervisor_word) return privilege_violation();
		R->areg[Opcode & 7] = ctx.other_sp;
		return 4;
	}

	TOLN_OP(reset) {
		if (!ctx.supervisor_word) return privilege_violation();
		if (ctx.reset_callback) {
			// The callback is host code, so live state goes into the record before it and is taken
			// up again after it.
			store();
			ctx.reset_callback();
			load();
		}
		return 132;
	}

	TOLN_OP(trapv) {
		if (ctx.overflow_word & 0x80) {
			// PC already points past the instruction and is not set back, so the handler returns
			// to the next one.
			execute_exception(7);
			return 4;
		}
		return 4;
	}

	TOLN_OP(rtr) {
		const uint32_t sp = R->areg[7];
		const uint32_t ccr = read16(sp);
		const uint32_t pc = read32(sp + 2);
		// Only the five condition bits are taken from the stacked word; the mode cannot change, so
		// no stack switch is needed.
		set_ccr_fields(ccr & 0x1F);
		R->areg[7] = sp + 6;
		set_pc(pc);
		return 20;
	}

	TOLN_OP(chk) {
		const uint32_t bound = read_ea<SRC, Sz::W>();
		const uint32_t value = R->dreg[reg_field<9>()] & 0xFFFF;
		const int32_t cost = 10 + ea_cycles<SRC, Sz::W>();
		// The unsigned test catches negative values as well: with a bound of 0x0010, a value of
		// 0xFFFF exceeds it and traps with N set.
		if (value > bound) {
			ctx.negative_word = (value >> 8) & 0x80;
			execute_exception(6);
		}
		return cost;
	}

#undef TOLN_OP
};

}  // namespace toln
