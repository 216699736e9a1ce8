/*
 * Konami core: memory access, operand fetch and the stacks.
 *
 * Data goes through the bus-16 functions; operand bytes come from OP_RAM and
 * never from the memory functions.  Every address is a 16-bit value before it
 * becomes an index or a host argument.
 */
#ifndef CPU_KONAMI_KONAMI_MEM_H
#define CPU_KONAMI_KONAMI_MEM_H

#include "konami_internal.h"

/* Bytes are taken as bytes even from a host that returns wider values, so
 * nothing downstream can index a table out of range. */
static KONAMI_INLINE unsigned RM(unsigned addr) {
	return static_cast<unsigned>(cpu_readmem16(static_cast<int>(addr & 0xFFFF))) & 0xFF;
}

static KONAMI_INLINE void WM(unsigned addr, unsigned value) {
	cpu_writemem16(static_cast<int>(addr & 0xFFFF), static_cast<int>(value));
}

static KONAMI_INLINE unsigned RM16KON(unsigned addr) {
	unsigned hi = RM(addr);
	return (hi << 8) | RM((addr + 1) & 0xFFFF);
}

static KONAMI_INLINE void WM16KON(unsigned addr, unsigned value) {
	WM(addr, (value >> 8) & 0xFF);
	WM((addr + 1) & 0xFFFF, value & 0xFF);
}

static KONAMI_INLINE unsigned IMMBYTE() {
	unsigned pc = r16(konami.pc);
	unsigned v = OP_RAM[pc];
	konami.pc = (pc + 1) & 0xFFFF;
	return v;
}

static KONAMI_INLINE unsigned IMMWORD() {
	unsigned pc = r16(konami.pc);
	unsigned v = (static_cast<unsigned>(OP_RAM[pc]) << 8) | OP_RAM[(pc + 1) & 0xFFFF];
	konami.pc = (pc + 2) & 0xFFFF;
	return v;
}

/* Direct operands: the page's high byte with the fetched low byte. */
static KONAMI_INLINE unsigned DIRECT() { return (konami.dp & 0xFF00) | IMMBYTE(); }

static KONAMI_INLINE unsigned sext8(unsigned v) {
	return static_cast<unsigned>(static_cast<int>(static_cast<int8_t>(v)));
}

/* Stacks: S or U, named by the field.  Push = decrement, then write; pull =
 * read, then increment; words go low byte first on the way down. */
using RegField = uint32_t konami_Regs::*;

template <RegField SP>
static KONAMI_INLINE void push8(unsigned value) {
	unsigned sp = (konami.*SP - 1) & 0xFFFF;
	konami.*SP = sp;
	WM(sp, value & 0xFF);
}

template <RegField SP>
static KONAMI_INLINE void push16(unsigned value) {
	push8<SP>(value);
	push8<SP>(value >> 8);
}

template <RegField SP>
static KONAMI_INLINE unsigned pull8() {
	unsigned sp = r16(konami.*SP);
	unsigned v = RM(sp);
	konami.*SP = (sp + 1) & 0xFFFF;
	return v;
}

template <RegField SP>
static KONAMI_INLINE unsigned pull16() {
	unsigned hi = pull8<SP>();
	return (hi << 8) | pull8<SP>();
}

/* How a postbyte handler obtains its address: the form decoder has set ea
 * already (Idx), or the handler reads the direct byte (Dir) or the address
 * word (Ext) itself. */
enum class Mode { Imm, Idx, Dir, Ext };

template <Mode M>
static KONAMI_INLINE unsigned effective_address() {
	static_assert(M != Mode::Imm, "immediate operands have no address");
	if constexpr (M == Mode::Dir)
		ea = DIRECT();
	else if constexpr (M == Mode::Ext)
		ea = IMMWORD();
	return ea;
}

template <Mode M>
static KONAMI_INLINE unsigned operand8() {
	if constexpr (M == Mode::Imm)
		return IMMBYTE();
	else
		return RM(effective_address<M>());
}

template <Mode M>
static KONAMI_INLINE unsigned operand16() {
	if constexpr (M == Mode::Imm)
		return IMMWORD();
	else
		return RM16KON(effective_address<M>());
}

#endif
