// Handlers of exceptions, the status register, STOP, TRAP, RTE, NOP and
// branches.  Each returns its own charge; exception costs are charged by
// execute_exception itself.
#pragma once

#include "toln_ea.h"

namespace toln {

struct SystemOps : Live {
	// Sets SR from an instruction; leaving supervisor mode switches stacks.
	static TOLN_INLINE void write_sr(uint32_t value) {
		const uint32_t was_supervisor = ctx.supervisor_word;
		set_sr_fields(value & 0x271F);
		if (was_supervisor && !ctx.supervisor_word) swap_stacks();
	}

	// After an SR write that may have unmasked a level: with room left in the
	// slice the level is let in right after this instruction (the slice end
	// restores the counter from cycles_needed), otherwise it waits for the
	// next slice.
	TOLN_INLINE int32_t recheck_interrupts(int32_t cost) {
		if (acceptable_level() && io_cycle_counter() > cost) {
			cycles_needed = io_cycle_counter() - cost;
			set_io_cycle_counter(0);
		}
		return cost;
	}

	// Exceptions that stack the opcode's own address.
	TOLN_INLINE void exception_at_opcode(uint32_t vector) {
		set_pc(PC - 2);
		execute_exception(vector);
	}

	TOLN_INLINE int32_t privilege_violation() {
		exception_at_opcode(8);
		return 4;
	}

#define TOLN_OP(name) template <Sz S, Cls SRC, Cls DST, unsigned COND> TOLN_INLINE int32_t op_##name()

	TOLN_OP(illegal) {
		exception_at_opcode(4);
		return 0;
	}
	TOLN_OP(line_a) {
		exception_at_opcode(10);
		return 0;
	}
	TOLN_OP(line_f) {
		exception_at_opcode(11);
		return 0;
	}
	TOLN_OP(nop) { return 4; }

	TOLN_OP(trap) {
		execute_exception(32 + (Opcode & 15));
		return 4;
	}

	TOLN_OP(move_to_sr) {
		if (!ctx.supervisor_word) return privilege_violation();
		write_sr(read_ea<SRC, Sz::W>());
		return recheck_interrupts(12 + ea_cycles<SRC, Sz::W>());
	}

	TOLN_OP(move_to_ccr) {
		set_ccr_fields(read_ea<SRC, Sz::W>() & 0x1F);
		return 12 + ea_cycles<SRC, Sz::W>();
	}

	TOLN_OP(move_from_sr) {
		const uint32_t sr = compose_sr();
		if constexpr (DST == Cls::Dn) {
			set_low<Sz::W>(R->dreg[Opcode & 7], sr);
			return 6;
		} else {
			write16(ea_address<DST, Sz::W>(), sr);
			return 8 + ea_cycles<DST, Sz::W>();
		}
	}

	// ANDI, ORI, EORI to CCR (byte) and to SR (word).
	template <Sz S, int Kind>
	TOLN_INLINE int32_t logic_to_status() {
		if (S == Sz::W && !ctx.supervisor_word) return privilege_violation();
		const uint32_t imm = fetch16();
		const uint32_t old = compose_sr();
		const uint32_t v = Kind == 0 ? (old & imm) : Kind == 1 ? (old | imm) : (old ^ imm);
		if constexpr (S == Sz::B) {
			set_ccr_fields(v & 0x1F);
			return 20;
		} else {
			write_sr(v);
			return recheck_interrupts(20);
		}
	}
	TOLN_OP(andi_ccr) { return logic_to_status<Sz::B, 0>(); }
	TOLN_OP(ori_ccr) { return logic_to_status<Sz::B, 1>(); }
	TOLN_OP(eori_ccr) { return logic_to_status<Sz::B, 2>(); }
	TOLN_OP(andi_sr) { return logic_to_status<Sz::W, 0>(); }
	TOLN_OP(ori_sr) { return logic_to_status<Sz::W, 1>(); }
	TOLN_OP(eori_sr) { return logic_to_status<Sz::W, 2>(); }

	TOLN_OP(stop) {
		if (!ctx.supervisor_word) return privilege_violation();
		write_sr(fetch16());
		ctx.run_state = static_cast<uint16_t>(ctx.run_state | TOLN68K_STOPPED);
		if (acceptable_level() && io_cycle_counter() > 4) return recheck_interrupts(4);
		// Nothing to wake for: the rest of the slice counts as used.
		const int32_t left = io_cycle_counter() - 4;
		set_io_cycle_counter(left < 0 ? left : 0);
		return 0;
	}

	TOLN_OP(rte) {
		if (!ctx.supervisor_word) return privilege_violation();
		const uint32_t sp = R->areg[7];
		const uint32_t sr = read16(sp);
		const uint32_t pc = read32(sp + 2);
		R->areg[7] = sp + 6;
		set_pc(pc);
		write_sr(sr);
		return recheck_interrupts(20);
	}

	// ---- branches ---------------------------------------------------------

	static TOLN_INLINE bool condition(unsigned cond) {
		const bool c = (ctx.carry_word & 0x100) != 0;
		const bool v = (ctx.overflow_word & 0x80) != 0;
		const bool z = ctx.nonzero_word == 0;
		const bool n = (ctx.negative_word & 0x80) != 0;
		switch (cond & 15) {
		case 0: return true;
		case 1: return false;
		case 2: return !c && !z;
		case 3: return c || z;
		case 4: return !c;
		case 5: return c;
		case 6: return !z;
		case 7: return z;
		case 8: return !v;
		case 9: return v;
		case 10: return !n;
		case 11: return n;
		case 12: return n == v;
		case 13: return n != v;
		case 14: return !z && n == v;
		default: return z || n != v;
		}
	}

	// Short branches keep the fetch base, as sequential fetching does.
	template <Sz S>
	TOLN_INLINE void branch() {
		if constexpr (S == Sz::B) {
			PC += sext8(Opcode & 0xFE);
		} else {
			set_pc(PC + sext16(fetch_word_at(PC)));
		}
	}

	TOLN_INLINE void push32(uint32_t v) {
		write32(R->areg[7] - 4, v);
		R->areg[7] -= 4;
	}

	TOLN_OP(bra) {
		branch<S>();
		return 10;
	}
	TOLN_OP(bsr) {
		push32(S == Sz::B ? PC : PC + 2);
		branch<S>();
		return 18;
	}
	TOLN_OP(bcc) {
		if (condition(COND)) {
			branch<S>();
			return 10;
		}
		if constexpr (S == Sz::B) {
			return 8;
		} else {
			PC += 2;
			return 12;
		}
	}

	// ---- logic with an immediate source ------------------------------------

	template <Sz S>
	static TOLN_INLINE void move_flags(uint32_t r) {
		r &= Size<S>::mask;
		ctx.carry_word = 0;
		ctx.overflow_word = 0;
		ctx.nonzero_word = r;
		ctx.negative_word = S == Sz::B ? r : S == Sz::W ? r >> 8 : r >> 24;
	}

	template <Sz S, Cls DST, int Kind>
	TOLN_INLINE int32_t logic_immediate() {
		const uint32_t imm = read_ea<Cls::Imm, S>();
		auto apply = [](uint32_t d, uint32_t s) { return Kind == 0 ? (d & s) : Kind == 1 ? (d | s) : (d ^ s); };
		if constexpr (DST == Cls::Dn) {
			uint32_t &reg = R->dreg[Opcode & 7];
			const uint32_t r = apply(reg, imm) & Size<S>::mask;
			set_low<S>(reg, r);
			move_flags<S>(r);
			return S != Sz::L ? 8 : Kind == 0 ? 14 : 16;
		} else {
			const uint32_t a = ea_address<DST, S>();
			const uint32_t r = apply(read_mem<S>(a), imm) & Size<S>::mask;
			write_mem<S>(a, r);
			move_flags<S>(r);
			return (S != Sz::L ? 12 : 20) + ea_cycles<DST, S>();
		}
	}
	TOLN_OP(andi) { return logic_immediate<S, DST, 0>(); }
	TOLN_OP(ori) {
		// Opcode 0x0000 is all the zero page holds.  Code running off an
		// unmapped bank repeats it with no jump to reload the fetch base, so
		// this form reloads the base whenever its next word starts a bank, and
		// fetches stay in the zero page whatever the PC.
		constexpr bool zero_page_form = S == Sz::B && DST == Cls::Dn;
		if constexpr (zero_page_form)
			if ((PC & 0xFFE) == 0) BasePC = fetch_base(PC);
		const int32_t cost = logic_immediate<S, DST, 1>();
		if constexpr (zero_page_form)
			if ((PC & 0xFFE) == 0) BasePC = fetch_base(PC);
		return cost;
	}
	TOLN_OP(eori) { return logic_immediate<S, DST, 2>(); }

#undef TOLN_OP


#define TOLN_OP(name) template <Sz S, Cls SRC, Cls DST, unsigned COND> TOLN_INLINE int32_t op_##name()

	template <Cls C>
	static constexpr int32_t jump_cycles() {
		switch (C) {
		case Cls::AnI: return 8;
		case Cls::AnD16:
		case Cls::AbsW:
		case Cls::PcD16: return 10;
		case Cls::AbsL: return 12;
		default: return 14;  // the indexed forms
		}
	}

	TOLN_INLINE void tell_host_pc() {
#ifdef TOLNC_HOOKED
		store();
		m68000_change_pc(static_cast<int>(PC));
		load();
#endif
	}

	TOLN_OP(jmp) {
		set_pc(ea_address<SRC, Sz::L>());
		return jump_cycles<SRC>();
	}
	TOLN_OP(jsr) {
		const uint32_t target = ea_address<SRC, Sz::L>();
		push32(PC);
		set_pc(target);
		if constexpr (SRC == Cls::AbsL) tell_host_pc();
		return jump_cycles<SRC>() + 8;
	}
	TOLN_OP(rts) {
		const uint32_t sp = R->areg[7];
		const uint32_t pc = read32(sp);
		R->areg[7] = sp + 4;
		set_pc(pc);
		tell_host_pc();
		return 16;
	}

#undef TOLN_OP
};

}  // namespace toln
