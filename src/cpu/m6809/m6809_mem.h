/*
 * Motorola 6809 core: memory access, operand fetch, stacks and the
 * addressing modes every instruction reaches its operand through.
 *
 * Data goes through the bus-16 functions; operand bytes come from OP_RAM and
 * never from the memory functions.  Every address is a 16-bit value before it
 * becomes an index or a host argument.
 */
#ifndef CPU_M6809_M6809_MEM_H
#define CPU_M6809_M6809_MEM_H

#include "m6809_internal.h"

/* Bytes are taken as bytes even from a host that returns wider values, so
 * nothing downstream can index a table out of range. */
static M6809_INLINE unsigned RM(unsigned addr) {
	return static_cast<unsigned>(cpu_readmem16(static_cast<int>(addr))) & 0xFF;
}

static M6809_INLINE void WM(unsigned addr, unsigned value) {
	cpu_writemem16(static_cast<int>(addr), static_cast<int>(value));
}

static M6809_INLINE unsigned RM16_6809(unsigned addr) {
	unsigned hi = RM(addr);
	return (hi << 8) | RM((addr + 1) & 0xFFFF);
}

static M6809_INLINE void WM16_6809(unsigned addr, unsigned value) {
	WM(addr, (value >> 8) & 0xFF);
	WM((addr + 1) & 0xFFFF, value & 0xFF);
}

static M6809_INLINE unsigned IMMBYTE() {
	unsigned pc = r16(m6809.pc);
	unsigned v = OP_RAM[pc];
	m6809.pc = (pc + 1) & 0xFFFF;
	return v;
}

static M6809_INLINE unsigned IMMWORD() {
	unsigned pc = r16(m6809.pc);
	unsigned v = (static_cast<unsigned>(OP_RAM[pc]) << 8) | OP_RAM[(pc + 1) & 0xFFFF];
	m6809.pc = (pc + 2) & 0xFFFF;
	return v;
}

/* Direct operands do not wrap inside the page: DP:FF + 1 is (DP+1):00. */
static M6809_INLINE unsigned DIRECT() { return (m6809.dp + IMMBYTE()) & 0xFFFF; }
static M6809_INLINE unsigned EXTENDED() { return IMMWORD(); }

static M6809_INLINE unsigned sext8(unsigned v) {
	return static_cast<unsigned>(static_cast<int>(static_cast<int8_t>(v)));
}

/* Stacks: S or U, named by the field.  Push = decrement, then write; pull =
 * read, then increment; words go low byte first on the way down. */
using StackField = uint32_t m6809_Regs::*;

template <StackField SP>
static M6809_INLINE void push8(unsigned value) {
	unsigned sp = (m6809.*SP - 1) & 0xFFFF;
	m6809.*SP = sp;
	WM(sp, value & 0xFF);
}

template <StackField SP>
static M6809_INLINE void push16(unsigned value) {
	push8<SP>(value);
	push8<SP>(value >> 8);
}

template <StackField SP>
static M6809_INLINE unsigned pull8() {
	unsigned sp = r16(m6809.*SP);
	unsigned v = RM(sp);
	m6809.*SP = (sp + 1) & 0xFFFF;
	return v;
}

template <StackField SP>
static M6809_INLINE unsigned pull16() {
	unsigned hi = pull8<SP>();
	return (hi << 8) | pull8<SP>();
}

/* Addressing modes of the instruction templates. */
enum class Mode { Imm, Dir, Idx, Ext };

template <Mode M>
static M6809_INLINE unsigned effective_address() {
	static_assert(M != Mode::Imm, "immediate operands have no effective address");
	if constexpr (M == Mode::Idx) {
		return fetch_effective_address(r16(m6809.pc));
	} else {
		unsigned a = M == Mode::Dir ? DIRECT() : EXTENDED();
		ea = a;
		return a;
	}
}

template <Mode M>
static M6809_INLINE unsigned operand8() {
	if constexpr (M == Mode::Imm) {
		return IMMBYTE();
	} else {
		return RM(effective_address<M>());
	}
}

template <Mode M>
static M6809_INLINE unsigned operand16() {
	if constexpr (M == Mode::Imm) {
		return IMMWORD();
	} else {
		return RM16_6809(effective_address<M>());
	}
}

/* Target of a store.  The store-immediate forms write over their own
 * operand bytes: the target is PC after the opcode, which then skips
 * `width` bytes. */
template <Mode M, unsigned width>
static M6809_INLINE unsigned store_target() {
	if constexpr (M == Mode::Imm) {
		unsigned pc = r16(m6809.pc);
		m6809.pc = (pc + width) & 0xFFFF;
		ea = pc;
		return pc;
	} else {
		return effective_address<M>();
	}
}

#endif
