// Effective addresses as compile-time classes: a handler is stamped per
// class, so the class's address arithmetic, register steps and cost are
// fixed in it and only register numbers come from the opcode.
#pragma once

#include "toln_decode.h"
#include "toln_internal.h"

#define TOLN_INLINE inline __attribute__((always_inline))

namespace toln {

template <Sz S>
struct Size;
template <>
struct Size<Sz::B> {
	using Unsigned = uint8_t;
	using Signed = int8_t;
	static constexpr uint32_t bytes = 1, mask = 0xFF, msb = 0x80;
};
template <>
struct Size<Sz::W> {
	using Unsigned = uint16_t;
	using Signed = int16_t;
	static constexpr uint32_t bytes = 2, mask = 0xFFFF, msb = 0x8000;
};
template <>
struct Size<Sz::L> {
	using Unsigned = uint32_t;
	using Signed = int32_t;
	static constexpr uint32_t bytes = 4, mask = 0xFFFFFFFF, msb = 0x80000000;
};

constexpr bool is_register(Cls c) { return c == Cls::Dn || c == Cls::An || c == Cls::A7; }

// The 68000's effective-address time for a byte or word (first) and a long
// operand.
template <Cls C, Sz S>
constexpr int32_t ea_cycles() {
	constexpr bool l = S == Sz::L;
	switch (C) {
	case Cls::AnI:
	case Cls::AnPI:
	case Cls::A7PI:
	case Cls::Imm: return l ? 8 : 4;
	case Cls::AnPD:
	case Cls::A7PD: return l ? 10 : 6;
	case Cls::AnD16:
	case Cls::AbsW:
	case Cls::PcD16: return l ? 12 : 8;
	case Cls::AnX:
	case Cls::PcX: return l ? 14 : 10;
	case Cls::AbsL: return l ? 16 : 12;
	default: return 0;
	}
}

// Brief extension word index: Dn or An, word or long.
TOLN_INLINE uint32_t index_value(uint32_t ext) {
	const uint32_t r = (ext >> 12) & 7;
	const uint32_t v = (ext & 0x8000) ? ctx.areg[r] : ctx.dreg[r];
	return (ext & 0x800) ? v : static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
}
TOLN_INLINE uint32_t sext16(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }
TOLN_INLINE uint32_t sext8(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))); }

// Stores the low bits of a data register, leaving the rest.
template <Sz S>
TOLN_INLINE void set_low(uint32_t &reg, uint32_t v) {
	reg = (reg & ~Size<S>::mask) | (v & Size<S>::mask);
}

// The live registers of a slice.  The dispatch routine keeps them in one
// local object of the handler classes below, so the compiler holds them in
// host registers; the globals of the same names in toln_internal.h are what
// the entry points a host calls from inside a slice read and change.  The
// live copy is written out before every host call and read back after it,
// so a host sees the program counter and the counter exactly as they stand
// and what it changes takes effect at once.
struct Live {
	uint32_t PC;
	uintptr_t BasePC;
	// Pointer-sized, as it indexes the jump table: the opcode is loaded
	// straight into the register the handlers read it from.
	uintptr_t Opcode;
	// The counter less one: "cycles left > 0" is then "not negative", which
	// the subtraction of each handler's charge answers by itself, with no
	// compare of its own.
	int32_t counter_less_1;
	// The record, for the register file indexed by opcode fields: held in
	// a register, it saves forming its address in every handler.
	toln68k_context *R;
	// The jump table and the direct blocks of the banks, likewise.
	DispatchTables *T;

	TOLN_INLINE void load() {
		PC = toln::PC;
		BasePC = toln::BasePC;
		int32_t counter = ::io_cycle_counter;
		if (counter < kCounterFloor) [[unlikely]]
			counter = lift_counter_to_floor();
		counter_less_1 = counter - 1;
	}
	TOLN_INLINE void store() const {
		toln::PC = PC;
		toln::BasePC = BasePC;
		::io_cycle_counter = counter_less_1 + 1;
	}

	// Plain signed arithmetic, which cannot overflow: the counter is never
	// below kCounterFloor when a handler starts or after a host call.
	TOLN_INLINE int32_t io_cycle_counter() const { return counter_less_1 + 1; }
	TOLN_INLINE void set_io_cycle_counter(int32_t c) { counter_less_1 = c - 1; }
	TOLN_INLINE void charge(int32_t cycles) { counter_less_1 -= cycles; }
	TOLN_INLINE bool cycles_left() const { return counter_less_1 >= 0; }

	// ---- instruction fetch ------------------------------------------

	TOLN_INLINE void set_pc(uint32_t pc) {
		PC = pc;
		BasePC = fetch_base(pc);
	}
	TOLN_INLINE uint32_t fetch_word_at(uint32_t pc) const { return host_load16(BasePC + (pc & 0xFFFFFE)); }
	TOLN_INLINE uint32_t fetch16() {
		const uint32_t w = fetch_word_at(PC);
		PC += 2;
		return w;
	}
	TOLN_INLINE uint32_t fetch32() {
		const uint32_t high = fetch16();
		return high << 16 | fetch16();
	}

	// ---- memory: the direct path inline, host calls between store and load

	TOLN_INLINE uint32_t host_read(void *handler, uint32_t a) {
		store();
		const uint32_t v = static_cast<uint32_t>(reinterpret_cast<toln68k_read_fn>(handler)(a));
		load();
		return v;
	}
	TOLN_INLINE void host_write(void *handler, uint32_t a, uint32_t v) {
		store();
		reinterpret_cast<toln68k_write_fn>(handler)(a, v);
		load();
	}
	// Direct banks straight from the core's own copy of their blocks; the
	// rest (handlers, and a block based at 0) as the bank table says.
	TOLN_INLINE uintptr_t direct(DirectKind kind, uint32_t address) const { return T->direct[kind][bank_of(address)]; }
	TOLN_INLINE uint32_t read8(uint32_t address) {
		const uint32_t a = address & kAddressMask;
		if (const uintptr_t d = direct(kDirectRead8, a)) [[likely]]
			return *reinterpret_cast<const uint8_t *>(d + (a ^ 1));
		const memory_region &r = ctx.read8_bank_table[a >> 12];
		if (r.handler) return host_read(r.handler, a) & 0xFF;
		return *reinterpret_cast<const uint8_t *>(r.data + (a ^ 1));
	}
	TOLN_INLINE uint32_t read16(uint32_t address) {
		if (const uintptr_t d = direct(kDirectRead16, address)) [[likely]]
			return host_load16(d + (address & 0xFFFFFE));
		const memory_region &r = ctx.read16_bank_table[bank_of(address)];
		if (r.handler) return host_read(r.handler, address & kAddressMask) & 0xFFFF;
		return host_load16(r.data + (address & 0xFFFFFE));
	}
	TOLN_INLINE void write8(uint32_t address, uint32_t value) {
		const uint32_t a = address & kAddressMask;
		if (const uintptr_t d = direct(kDirectWrite8, a)) [[likely]] {
			*reinterpret_cast<uint8_t *>(d + (a ^ 1)) = static_cast<uint8_t>(value);
			return;
		}
		const memory_region &r = ctx.write8_bank_table[a >> 12];
		if (r.handler) return host_write(r.handler, a, value & 0xFF);
		*reinterpret_cast<uint8_t *>(r.data + (a ^ 1)) = static_cast<uint8_t>(value);
	}
	TOLN_INLINE void write16(uint32_t address, uint32_t value) {
		if (const uintptr_t d = direct(kDirectWrite16, address)) [[likely]]
			return host_store16(d + (address & 0xFFFFFE), value);
		const memory_region &r = ctx.write16_bank_table[bank_of(address)];
		if (r.handler) return host_write(r.handler, address & kAddressMask, value & 0xFFFF);
		host_store16(r.data + (address & 0xFFFFFE), value);
	}
	TOLN_INLINE uint32_t read32(uint32_t address) {
		const uintptr_t d = direct(kDirectRead16, address);
		if (d && long_in_one_bank(address)) [[likely]]
			return host_load32_words(d + (address & 0xFFFFFE));
		store();
		const uint32_t v = read32_split(address);
		load();
		return v;
	}
	TOLN_INLINE void write32(uint32_t address, uint32_t value) {
		const uintptr_t d = direct(kDirectWrite16, address);
		if (d && long_in_one_bank(address)) [[likely]]
			return host_store32_words(d + (address & 0xFFFFFE), value);
		store();
		write32_split(address, value);
		load();
	}
	TOLN_INLINE void write32_low_first(uint32_t address, uint32_t value) {
		const uintptr_t d = direct(kDirectWrite16, address);
		if (d && long_in_one_bank(address)) [[likely]]
			return host_store32_words(d + (address & 0xFFFFFE), value);
		store();
		write32_split_low_first(address, value);
		load();
	}

	// ---- exceptions and other host calls ------------------------------

	TOLN_INLINE void execute_exception(uint32_t vector) {
		store();
		toln::execute_exception(vector);
		load();
	}

	// ---- effective addresses ------------------------------------------

	// Register field of an operand: bits 0-2 (Shift 0) or 9-11 (Shift 9).
	template <int Shift>
	TOLN_INLINE uint32_t reg_field() {
		return (Opcode >> Shift) & 7;
	}

	// The address of a memory operand, with (An)+ and -(An) stepped.
	template <Cls C, Sz S, int Shift = 0>
	TOLN_INLINE uint32_t ea_address() {
		constexpr uint32_t step = Size<S>::bytes;
		if constexpr (C == Cls::AnI) {
			return R->areg[reg_field<Shift>()];
		} else if constexpr (C == Cls::AnPI) {
			uint32_t &a = R->areg[reg_field<Shift>()];
			const uint32_t ea = a;
			a += step;
			return ea;
		} else if constexpr (C == Cls::A7PI) {
			const uint32_t ea = R->areg[7];
			R->areg[7] += step == 1 ? 2 : step;
			return ea;
		} else if constexpr (C == Cls::AnPD) {
			uint32_t &a = R->areg[reg_field<Shift>()];
			a -= step;
			return a;
		} else if constexpr (C == Cls::A7PD) {
			R->areg[7] -= step == 1 ? 2 : step;
			return R->areg[7];
		} else if constexpr (C == Cls::AnD16) {
			return R->areg[reg_field<Shift>()] + sext16(fetch16());
		} else if constexpr (C == Cls::AnX) {
			const uint32_t ext = fetch16();
			return R->areg[reg_field<Shift>()] + index_value(ext) + sext8(ext);
		} else if constexpr (C == Cls::AbsW) {
			return sext16(fetch16());
		} else if constexpr (C == Cls::AbsL) {
			return fetch32();
		} else if constexpr (C == Cls::PcD16) {
			const uint32_t base = PC;
			return base + sext16(fetch16());
		} else if constexpr (C == Cls::PcX) {
			const uint32_t base = PC;
			const uint32_t ext = fetch16();
			return base + index_value(ext) + sext8(ext);
		} else {
			static_assert(C == Cls::AnI, "not a memory class");
			return 0;
		}
	}

	template <Sz S>
	TOLN_INLINE uint32_t read_mem(uint32_t a) {
		if constexpr (S == Sz::B) return read8(a);
		else if constexpr (S == Sz::W) return read16(a);
		else return read32(a);
	}
	template <Sz S>
	TOLN_INLINE void write_mem(uint32_t a, uint32_t v) {
		if constexpr (S == Sz::B) write8(a, v);
		else if constexpr (S == Sz::W) write16(a, v);
		else write32(a, v);
	}

	// Reads an operand of any class (the value zero-extended to its size).
	template <Cls C, Sz S, int Shift = 0>
	TOLN_INLINE uint32_t read_ea() {
		if constexpr (C == Cls::Dn) {
			return R->dreg[reg_field<Shift>()] & Size<S>::mask;
		} else if constexpr (C == Cls::An) {
			return R->areg[reg_field<Shift>()] & Size<S>::mask;
		} else if constexpr (C == Cls::Imm) {
			if constexpr (S == Sz::L) return fetch32();
			else return fetch16() & Size<S>::mask;
		} else {
			return read_mem<S>(ea_address<C, S, Shift>());
		}
	}

};

}  // namespace toln
