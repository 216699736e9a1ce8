// Handlers of MOVE, MOVEA and MOVEQ.
#pragma once

#include "toln_ops_system.h"

namespace toln {

struct MoveOps : SystemOps {
	// Destination time of MOVE, which is not the effective-address time:
	// -(An) costs as (An).
	template <Cls C, Sz S>
	static constexpr int32_t move_destination_cycles() {
		constexpr bool l = S == Sz::L;
		switch (C) {
		case Cls::Dn: return 0;
		case Cls::AnI:
		case Cls::AnPI:
		case Cls::A7PI:
		case Cls::AnPD:
		case Cls::A7PD: return l ? 8 : 4;
		case Cls::AnD16:
		case Cls::AbsW: return l ? 12 : 8;
		case Cls::AnX: return l ? 14 : 10;
		default: return l ? 16 : 12;  // abs.L
		}
	}

	// Writes an operand of a class whose register field is at bits 9-11.
	template <Cls C, Sz S>
	TOLN_INLINE void write_destination(uint32_t v) {
		if constexpr (C == Cls::Dn) {
			set_low<S>(R->dreg[reg_field<9>()], v);
		} else if constexpr (S == Sz::L && (C == Cls::AnPD || C == Cls::A7PD)) {
			write32_low_first(ea_address<C, S, 9>(), v);
		} else {
			write_mem<S>(ea_address<C, S, 9>(), v);
		}
	}

#define TOLN_OP(name) template <Sz S, Cls SRC, Cls DST, unsigned COND> TOLN_INLINE int32_t op_##name()

	TOLN_OP(move) {
		if constexpr (S == Sz::B && SRC == Cls::An) {
			// Undefined on the 68000: these charge a cost and do nothing else,
			// not even step past the destination's extension words.
			return 4 + move_destination_cycles<DST, Sz::B>();
		} else {
			const uint32_t v = read_ea<SRC, S>();
			write_destination<DST, S>(v);
			move_flags<S>(v);
			return 4 + ea_cycles<SRC, S>() + move_destination_cycles<DST, S>();
		}
	}

	TOLN_OP(movea) {
		uint32_t v = read_ea<SRC, S>();
		if constexpr (S == Sz::W) v = sext16(v);
		R->areg[reg_field<9>()] = v;
		return 4 + ea_cycles<SRC, S>();
	}

	TOLN_OP(moveq) {
		const uint32_t v = sext8(Opcode);
		R->dreg[reg_field<9>()] = v;
		move_flags<Sz::L>(v);
		return 4;
	}

#undef TOLN_OP
};

}  // namespace toln
