// Handlers of MOVEM and MOVEP, and the decimal instructions ABCD, SBCD and
// NBCD.
#pragma once

#include <bit>
#include <cstddef>

#include "toln_ops_bits.h"

namespace toln {

struct BlockOps : BitOps {
#define TOLN_OP(name) template <Sz S, Cls SRC, Cls DST, unsigned COND> TOLN_INLINE int32_t op_##name()

	template <Cls C>
	static constexpr int32_t movem_base(bool to_registers) {
		switch (C) {
		case Cls::AnI:
		case Cls::AnPI:
		case Cls::A7PI:
		case Cls::AnPD:
		case Cls::A7PD: return to_registers ? 12 : 8;
		case Cls::AnD16:
		case Cls::AbsW:
		case Cls::PcD16: return to_registers ? 16 : 12;
		case Cls::AnX:
		case Cls::PcX: return to_registers ? 18 : 14;
		default: return to_registers ? 20 : 16;  // abs.L
		}
	}

	// D0-D7 and A0-A7 by list position: the two arrays lie back to back in
	// the record, so register n is the n-th word from D0 with no test for
	// which file it is in.
	static_assert(offsetof(toln68k_context, areg) == offsetof(toln68k_context, dreg) + 8 * sizeof(uint32_t));
	TOLN_INLINE uint32_t &movem_register(unsigned n) {
		return *reinterpret_cast<uint32_t *>(reinterpret_cast<char *>(R) + offsetof(toln68k_context, dreg) +
		                                     n * sizeof(uint32_t));
	}
	// The lowest bit left in a register list: the loops jump from one listed
	// register to the next instead of testing all sixteen bits.
	static TOLN_INLINE unsigned movem_next(uint32_t list) { return static_cast<unsigned>(std::countr_zero(list)); }

	// The direct block that holds all of [a, a + bytes), or 0.  Inside one bank without a handler no host call comes between
	// the accesses of a register list, so they go straight to memory with
	// one lookup for the whole list.  The span asked for is that of a full
	// list: a shorter list near a bank's edge takes the path of one lookup
	// per access, which does the same.
	TOLN_INLINE uintptr_t direct_span(DirectKind kind, uint32_t a, uint32_t bytes) const {
		const uint32_t first = a & kAddressMask, last = (a + bytes - 1) & kAddressMask;
		return (first >> 12) == (last >> 12) ? T->direct[kind][first >> 12] : 0;
	}
	// Each register moved costs twice its bytes (4 a word, 8 a long), so
	// the charge comes from how far the address went, with no count of the
	// list.
	static constexpr int32_t movem_cycles(uint32_t bytes) { return static_cast<int32_t>(2 * bytes); }

	// Memory to registers: D0 first, ascending addresses; words are sign-
	// extended into data registers too.
	TOLN_OP(movem_rm) {
		constexpr uint32_t step = Size<S>::bytes;
		uint32_t list = fetch16();
		const unsigned an = SRC == Cls::A7PI ? 7 : Opcode & 7;
		const uint32_t start = SRC == Cls::AnPI || SRC == Cls::A7PI ? R->areg[an] : ea_address<SRC, S>();
		uint32_t a = start;
		if (const uintptr_t base = direct_span(kDirectRead16, a, 16 * step)) {
			for (; list; list &= list - 1) {
				const uintptr_t where = base + (a & 0xFFFFFE);
				movem_register(movem_next(list)) = S == Sz::W ? sext16(host_load16(where)) : host_load32_words(where);
				a += step;
			}
		} else {
			for (; list; list &= list - 1) {
				const unsigned r = movem_next(list);
				movem_register(r) = S == Sz::W ? sext16(read16(a)) : read32(a);
				a += step;
			}
		}
		if constexpr (SRC == Cls::AnPI || SRC == Cls::A7PI) R->areg[an] = a;
		return movem_base<SRC>(true) + movem_cycles(a - start);
	}

	// Registers to memory.  Through -(An) the list runs from A7 (bit 0) down to
	// D0, each register below the last, a long low word first; the address
	// register is stored as it was before the instruction.
	TOLN_OP(movem_mr) {
		constexpr uint32_t step = Size<S>::bytes;
		uint32_t list = fetch16();
		auto store_direct = [](uintptr_t base, uint32_t a, uint32_t v) {
			const uintptr_t where = base + (a & 0xFFFFFE);
			if constexpr (S == Sz::W) host_store16(where, v);
			else host_store32_words(where, v);
		};
		if constexpr (DST == Cls::AnPD || DST == Cls::A7PD) {
			const unsigned an = DST == Cls::A7PD ? 7 : Opcode & 7;
			uint32_t a = R->areg[an];
			const uint32_t before = a;
			if (const uintptr_t base = direct_span(kDirectWrite16, a - 16 * step, 16 * step)) {
				// No host call comes between, so An itself still holds the
				// value it had before the instruction.
				for (; list; list &= list - 1) {
					a -= step;
					store_direct(base, a, movem_register(15 - movem_next(list)));
				}
			} else {
				for (; list; list &= list - 1) {
					const unsigned reg = 15 - movem_next(list);
					const uint32_t v = reg == 8 + an ? before : movem_register(reg);
					a -= step;
					if constexpr (S == Sz::W) write16(a, v);
					else write32_low_first(a, v);
				}
			}
			R->areg[an] = a;
			return movem_base<DST>(false) + movem_cycles(before - a);
		} else {
			const uint32_t start = ea_address<DST, S>();
			uint32_t a = start;
			if (const uintptr_t base = direct_span(kDirectWrite16, a, 16 * step)) {
				for (; list; list &= list - 1) {
					store_direct(base, a, movem_register(movem_next(list)));
					a += step;
				}
			} else {
				for (; list; list &= list - 1) {
					const unsigned r = movem_next(list);
					write_mem<S>(a, movem_register(r));
					a += step;
				}
			}
			return movem_base<DST>(false) + movem_cycles(a - start);
		}
	}

	// MOVEP: bytes at every other address, the most significant first.
	TOLN_OP(movep_rm) {
		const uint32_t a = ea_address<Cls::AnD16, S>();
		uint32_t &reg = R->dreg[reg_field<9>()];
		if constexpr (S == Sz::W) {
			const uint32_t high = read8(a);
			set_low<Sz::W>(reg, high << 8 | read8(a + 2));
			return 16;
		} else {
			uint32_t v = 0;
			for (uint32_t i = 0; i < 4; ++i) v = v << 8 | read8(a + 2 * i);
			reg = v;
			return 24;
		}
	}
	TOLN_OP(movep_mr) {
		const uint32_t a = ea_address<Cls::AnD16, S>();
		const uint32_t v = R->dreg[reg_field<9>()];
		constexpr uint32_t bytes = Size<S>::bytes;
		for (uint32_t i = 0; i < bytes; ++i) write8(a + 2 * i, v >> (8 * (bytes - 1 - i)));
		return S == Sz::W ? 16 : 24;
	}

	// Decimal results: X and C together, Z only cleared, N from bit 7, V kept.
	static TOLN_INLINE uint32_t decimal_flags(uint32_t r, bool carry) {
		ctx.carry_word = ctx.extend_word = carry ? 0x100 : 0;
		ctx.nonzero_word |= r & 0xFF;
		ctx.negative_word = r & 0xFF;
		return r & 0xFF;
	}
	static TOLN_INLINE uint32_t bcd_add(uint32_t d, uint32_t s) {
		uint32_t lo = (s & 0x0F) + (d & 0x0F) + x_bit();
		if (lo > 9) lo += 6;
		uint32_t r = (s & 0xF0) + (d & 0xF0) + lo;
		const bool carry = r > 0x99;
		if (carry) r -= 0xA0;
		return decimal_flags(r, carry);
	}
	static TOLN_INLINE uint32_t bcd_sub(uint32_t d, uint32_t s) {
		int32_t lo = static_cast<int32_t>(d & 0x0F) - static_cast<int32_t>(s & 0x0F) - static_cast<int32_t>(x_bit());
		if (lo < 0 || lo > 9) lo -= 6;
		uint32_t r = static_cast<uint32_t>(static_cast<int32_t>(d & 0xF0) - static_cast<int32_t>(s & 0xF0) + lo);
		const bool carry = r > 0x99;
		if (carry) r += 0xA0;
		return decimal_flags(r, carry);
	}

	template <Cls SRC, Cls DST, bool Add>
	TOLN_INLINE int32_t decimal_pair() {
		if constexpr (SRC == Cls::Dn) {
			const uint32_t s = R->dreg[Opcode & 7] & 0xFF;
			uint32_t &reg = R->dreg[reg_field<9>()];
			set_low<Sz::B>(reg, Add ? bcd_add(reg & 0xFF, s) : bcd_sub(reg & 0xFF, s));
			return 6;
		} else {
			const uint32_t s = read8(ea_address<SRC, Sz::B, 0>());
			const uint32_t a = ea_address<DST, Sz::B, 9>();
			const uint32_t d = read8(a);
			write8(a, Add ? bcd_add(d, s) : bcd_sub(d, s));
			return 18;
		}
	}
	TOLN_OP(abcd) { return decimal_pair<SRC, DST, true>(); }
	TOLN_OP(sbcd) { return decimal_pair<SRC, DST, false>(); }

	TOLN_OP(nbcd) {
		auto negate = [](uint32_t d, bool &write) {
			uint32_t r = 0x9A - d - x_bit();
			if (r == 0x9A) {
				// Zero with X clear: nothing to write, N reads 1.
				ctx.carry_word = ctx.extend_word = 0;
				ctx.negative_word = 0x9A;
				write = false;
				return d;
			}
			if ((r & 0x0F) == 0x0A) r = (r & 0xF0) + 0x10;
			write = true;
			return decimal_flags(r, true);
		};
		bool write;
		if constexpr (DST == Cls::Dn) {
			uint32_t &reg = R->dreg[Opcode & 7];
			const uint32_t r = negate(reg & 0xFF, write);
			if (write) set_low<Sz::B>(reg, r);
			return 6;
		} else {
			const uint32_t a = ea_address<DST, Sz::B>();
			const uint32_t r = negate(read8(a), write);
			if (write) write8(a, r);
			return 8 + ea_cycles<DST, Sz::B>();
		}
	}

#undef TOLN_OP
};

}  // namespace toln
