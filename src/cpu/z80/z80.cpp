// The Z80 context record and the entry points that reset it, swap it, read
// and write its registers and answer the info texts.
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "z80_internal.h"

#if UINTPTR_MAX == 0xFFFFFFFFu
// The 32-bit target's context layout is fixed: hosts save and swap it as
// 140 raw bytes.
static_assert(sizeof(Z80_Regs) == 140, "Z80 context must be 140 bytes");
// Thirteen 32-bit words run from offset 0 to 51, twelve bytes from 52 to 63, then four state bytes
// and four 16-byte devices from 68 to 131. A field added or moved shifts everything behind it and
// breaks records saved earlier.
static_assert(offsetof(Z80_Regs, pc) == 4 && offsetof(Z80_Regs, hl2) == 48, "register words");
static_assert(offsetof(Z80_Regs, r) == 52 && offsetof(Z80_Regs, irq_line) == 63, "byte fields");
static_assert(offsetof(Z80_Regs, daisy_state) == 64 && offsetof(Z80_Regs, daisy) == 68, "daisy chain");
static_assert(sizeof(DaisyDevice) == 16, "daisy device");
static_assert(offsetof(Z80_Regs, irq_ack) == 132 && offsetof(Z80_Regs, pending_cycles) == 136, "tail");
#endif

using namespace z80core;

namespace {

#ifdef Z80_RELEASE_WITH_FREE
void release(void *block) { _free(block); }
#else
void release(void *block) { zeroru_free(block); }
#endif

// Indexed by regnum minus CORE_TEXT_NAME in z80_info, so the order is part of the interface.
const char *const texts[] = {
	"Z80",
	"Zilog Z80",
	"3.0",
	"src/cpu/z80/z80",
	"Z80 core of the arcade processor-core library, written from the Zilog Z80 CPU user manual",
};

// Address of stack slot k, or -1 when the slot's word would reach 0xFFFF.
int64_t stack_slot(int regnum) {
	// Register number -2 gives slot 0 at sp, -3 gives slot 1 at sp + 2. With sp at 0xFFFE, slot 0
	// is still valid, but slot 1 would start at 0x10000 and yields -1. The 64-bit arithmetic keeps
	// extreme register numbers from overflowing.
	const int64_t k = -2 - static_cast<int64_t>(regnum);
	const int64_t a = static_cast<int64_t>(Z80.sp) + 2 * k;
	return a < 0xFFFF ? a : -1;
}

}  // namespace

extern "C" {

// The one live record that all entry points and the execution loop work on. The cycle counter,
// cycle table pointers and latched requests live outside it, so a context swap leaves them alone.
Z80_Regs Z80;
uint32_t EA;

void z80_reset(void *param) {
	// Allocate only what is missing, so a failed allocation earlier neither
	// leaks the table that did arrive nor blocks a later retry.
	if (!SZHVC_add) {
		SZHVC_add = static_cast<unsigned char *>(_malloc(131072));
		if (SZHVC_add) fill_add_table(SZHVC_add);
	}
	if (!SZHVC_sub) {
		SZHVC_sub = static_cast<unsigned char *>(_malloc(131072));
		if (SZHVC_sub) fill_sub_table(SZHVC_sub);
	}
	build_small_flag_tables();
	// Drops interrupts latched before the reset, which would otherwise be taken on the fresh
	// record at the next instruction boundary.
	clear_requests();

	// This also clears irq_ack and pending_cycles, so a host has to install its callback after the
	// reset.
	memset(&Z80, 0, sizeof Z80);
	Z80.ix = Z80.iy = 0xFFFF;
	Z80.af = ZF;
	// Zero is a valid device index, so "none" has to be -1; the execution code tests for >= 0.
	Z80.daisy_request = -1;
	Z80.daisy_in_service = -1;

	const DaisyDevice *table = static_cast<const DaisyDevice *>(param);
	if (table) {
		// The count is tested first, so a table of four devices is never read past its fourth
		// element and needs no terminator.
		for (; Z80.daisy_count < 4 && table->param != -1; ++table) {
			Z80.daisy[Z80.daisy_count] = *table;
			if (table->reset) table->reset(table->param);
			Z80.daisy_count++;
		}
	}
	refresh_op_base(Z80.pc);
}

// Nulling the pointers makes a second call harmless, lets z80_reset allocate again, and makes
// z80_execute return 0 until then.
void z80_exit(void) {
	if (SZHVC_add) {
		release(SZHVC_add);
		SZHVC_add = nullptr;
	}
	if (SZHVC_sub) {
		release(SZHVC_sub);
		SZHVC_sub = nullptr;
	}
}

// A null dst copies nothing and just asks for the size the buffer must have.
unsigned z80_get_context(void *dst) {
	if (dst) memcpy(dst, &Z80, sizeof Z80);
	return sizeof Z80;
}

void z80_set_context(void *src) {
	if (src) {
		memcpy(&Z80, src, sizeof Z80);
		// The core indexes the window, the region map and the daisy chain
		// with these; a foreign record must not take them out of range.
		uint32_t *words[] = {&Z80.pc, &Z80.sp, &Z80.af, &Z80.bc, &Z80.de, &Z80.hl, &Z80.ix,
		                     &Z80.iy, &Z80.af2, &Z80.bc2, &Z80.de2, &Z80.hl2};
		for (uint32_t *w : words) *w &= 0xFFFF;
		// The count is limited first because the two index checks below compare against it; with a
		// count of 0, both indexes end up as -1.
		if (Z80.daisy_count > 4) Z80.daisy_count = 4;
		if (Z80.daisy_request >= Z80.daisy_count || Z80.daisy_request < -1) Z80.daisy_request = -1;
		if (Z80.daisy_in_service >= Z80.daisy_count || Z80.daisy_in_service < -1) Z80.daisy_in_service = -1;
	}
	// The opcode window follows pc, which the copy may have moved.
	refresh_op_base(Z80.pc);
}

unsigned z80_get_pc(void) { return Z80.pc; }
unsigned z80_get_sp(void) { return Z80.sp; }

void z80_set_pc(unsigned val) {
	Z80.pc = val & 0xFFFF;
	refresh_op_base(Z80.pc);
}

void z80_set_sp(unsigned val) { Z80.sp = val & 0xFFFF; }

unsigned z80_get_reg(int regnum) {
	switch (regnum) {
	case Z80_R_PC: return Z80.pc & 0xFFFF;
	case Z80_R_SP: return Z80.sp & 0xFFFF;
	case Z80_R_AF: return Z80.af;
	case Z80_R_BC: return Z80.bc;
	case Z80_R_DE: return Z80.de;
	case Z80_R_HL: return Z80.hl;
	case Z80_R_IX: return Z80.ix;
	case Z80_R_IY: return Z80.iy;
	case Z80_R_AF2: return Z80.af2;
	case Z80_R_BC2: return Z80.bc2;
	case Z80_R_DE2: return Z80.de2;
	case Z80_R_HL2: return Z80.hl2;
	// Instruction fetches increment all eight bits of r, but bit 7 of the register changes only
	// when it is loaded, so it is kept apart. After loading 0x85 and 123 increments, r wraps to
	// 0x00 and this returns 0x80.
	case Z80_R_R: return (Z80.r_bit7 & 0x80) | (Z80.r & 0x7F);
	case Z80_R_I: return Z80.i;
	case Z80_R_IM: return Z80.im;
	case Z80_R_IFF1: return Z80.iff1;
	case Z80_R_IFF2: return Z80.iff2;
	case Z80_R_HALT: return Z80.halted;
	case Z80_R_NMI_LINE: return Z80.nmi_line;
	case Z80_R_IRQ_LINE: return Z80.irq_line;
	case Z80_R_DAISY0:
	case Z80_R_DAISY1:
	case Z80_R_DAISY2:
	case Z80_R_DAISY3: return Z80.daisy_state[regnum - Z80_R_DAISY0];
	// Interrupt entry sets prev_pc to 0xFFFFFFFF, which reads here as 0xFFFF.
	case PSEUDO_REG_PREV_PC: return Z80.prev_pc & 0xFFFF;
	}
	if (regnum <= PSEUDO_REG_STACK_TOP) {
		const int64_t a = stack_slot(regnum);
		if (a < 0) return 0;
		const unsigned first = RM(static_cast<uint32_t>(a));
		const unsigned second = RM(static_cast<uint32_t>(a + 1));
		// The low byte sits at the lower address: 0x34 followed by 0x12 gives 0x1234.
		return (second << 8) | first;
	}
	return 0;
}

void z80_set_reg(int regnum, unsigned val) {
	switch (regnum) {
	case Z80_R_PC: Z80.pc = val & 0xFFFF; return;
	case Z80_R_SP: Z80.sp = val & 0xFFFF; return;
	case Z80_R_AF: Z80.af = val & 0xFFFF; return;
	case Z80_R_BC: Z80.bc = val & 0xFFFF; return;
	case Z80_R_DE: Z80.de = val & 0xFFFF; return;
	case Z80_R_HL: Z80.hl = val & 0xFFFF; return;
	case Z80_R_IX: Z80.ix = val & 0xFFFF; return;
	case Z80_R_IY: Z80.iy = val & 0xFFFF; return;
	case Z80_R_AF2: Z80.af2 = val & 0xFFFF; return;
	case Z80_R_BC2: Z80.bc2 = val & 0xFFFF; return;
	case Z80_R_DE2: Z80.de2 = val & 0xFFFF; return;
	case Z80_R_HL2: Z80.hl2 = val & 0xFFFF; return;
	case Z80_R_R:
		Z80.r = static_cast<uint8_t>(val);
		Z80.r_bit7 = static_cast<uint8_t>(val & 0x80);
		return;
	case Z80_R_I: Z80.i = static_cast<uint8_t>(val); return;
	case Z80_R_IM: Z80.im = static_cast<uint8_t>(val); return;
	case Z80_R_IFF1: Z80.iff1 = static_cast<uint8_t>(val); return;
	case Z80_R_IFF2: Z80.iff2 = static_cast<uint8_t>(val); return;
	case Z80_R_HALT: Z80.halted = static_cast<uint8_t>(val); return;
	// Both lines go through their setters, so raising one can enter an interrupt at once, or latch
	// it when called during z80_execute. Repeating the NMI line's current level does nothing.
	case Z80_R_NMI_LINE: z80_set_nmi_line(static_cast<int>(val)); return;
	case Z80_R_IRQ_LINE: z80_set_irq_line(Z80_INT_IRQ, static_cast<int>(val)); return;
	case Z80_R_DAISY0:
	case Z80_R_DAISY1:
	case Z80_R_DAISY2:
	case Z80_R_DAISY3: Z80.daisy_state[regnum - Z80_R_DAISY0] = static_cast<uint8_t>(val); return;
	}
	if (regnum <= PSEUDO_REG_STACK_TOP) {
		const int64_t a = stack_slot(regnum);
		if (a < 0) return;
		WM(static_cast<uint32_t>(a), static_cast<int>(val & 0xFF));
		WM(static_cast<uint32_t>(a + 1), static_cast<int>((val >> 8) & 0xFF));
	}
}

// Null is allowed: interrupt entry without a daisy chain then uses vector 0xFF.
void z80_set_irq_callback(irq_ack_fn callback) { Z80.irq_ack = callback; }

void z80_state_save(int, StateFile *) {}
void z80_state_load(int, StateFile *) {}

const char *z80_info(void *, int regnum) {
	// A number below CORE_TEXT_NAME wraps to a huge unsigned index, so the single comparison
	// rejects both ends.
	const unsigned i = static_cast<unsigned>(regnum) - CORE_TEXT_NAME;
	return i < sizeof texts / sizeof texts[0] ? texts[i] : "";
}

int z80_dasm(char *buffer, unsigned pc) {
	// Writes the raw opcode byte, not a mnemonic: 0x3E becomes "$3E". The buffer needs four bytes
	// including the terminator.
	sprintf(buffer, "$%02X", OP_ROM[pc & 0xFFFF]);
	return 1;
}

}  // extern "C"
