/*
 * TMS34010 core: the state record, the counter and the entry points of both
 * families other than execute.
 */
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "tms34010_internal.h"

tms34010_regs state;
int tms34010_ICount;

#if UINTPTR_MAX == 0xFFFFFFFFu
/* The handheld's layout, which the state files also keep. */
static_assert(sizeof(tms34010_regs) == 1156, "TMS34010 context is 1156 bytes");
static_assert(offsetof(tms34010_regs, opcode) == 0x000);
static_assert(offsetof(tms34010_regs, pc) == 0x004);
static_assert(offsetof(tms34010_regs, st_copy) == 0x008);
static_assert(offsetof(tms34010_regs, regs) == 0x00C);
static_assert(offsetof(tms34010_regs, n_flag) == 0x3D0);
static_assert(offsetof(tms34010_regs, fe0) == 0x3E8);
static_assert(offsetof(tms34010_regs, fs0) == 0x3F0);
static_assert(offsetof(tms34010_regs, field_step0) == 0x3F8);
static_assert(offsetof(tms34010_regs, io_regs) == 0x400);
static_assert(offsetof(tms34010_regs, reset_pending) == 0x440);
static_assert(offsetof(tms34010_regs, tms34020_mode) == 0x444);
static_assert(offsetof(tms34010_regs, field_write0) == 0x448);
static_assert(offsetof(tms34010_regs, pixel_read) == 0x45C);
static_assert(offsetof(tms34010_regs, transparent) == 0x460);
static_assert(offsetof(tms34010_regs, window_mode) == 0x464);
static_assert(offsetof(tms34010_regs, raster_op) == 0x468);
static_assert(offsetof(tms34010_regs, y_shift) == 0x46C);
static_assert(offsetof(tms34010_regs, x_shift) == 0x470);
static_assert(offsetof(tms34010_regs, shift_buffer) == 0x474);
static_assert(offsetof(tms34010_regs, irq_ack) == 0x478);
static_assert(offsetof(tms34010_regs, last_address_line) == 0x47C);
static_assert(offsetof(tms34010_regs, config) == 0x480);
#endif

namespace {

const Tms34010Config default_config = {};

constexpr int kShiftBufferBytes = 8192;

/* The shift buffers the core allocated, one per processor number (the last
 * for a reset outside the four).  A processor's buffer serves all its
 * resets, and exit releases exactly these: never a pointer that arrived
 * in a copied-in record. */
uint16_t *shift_buffers[5];

uint16_t *shift_buffer_of(int cpu) {
	uint16_t *&slot = shift_buffers[cpu >= 0 && cpu < 4 ? cpu : 4];
	if (!slot) {
		slot = static_cast<uint16_t *>(_malloc(kShiftBufferBytes));
		if (slot) std::memset(slot, 0, kShiftBufferBytes);
	}
	return slot;
}

/* Frames per second of the running board as reset divides by it: at least
 * 1 (a missing board, a rate below 1 or not a number count as 1) and at
 * most one frame per tick. */
int frames_per_second() {
	if (!Machine || !Machine->board) return 1;
	const float fps = Machine->board->frames_per_second;
	if (!(fps >= 1.0f)) return 1;
	if (!(fps < static_cast<float>(HOST_TICKS_PER_SECOND))) return HOST_TICKS_PER_SECOND;
	return static_cast<int>(fps);
}

/* Bit address of stack slot n (n <= -2 names slot -2 - n), in the 32-bit
 * bit-address space; computed wide so no register number overflows. */
uint32_t stack_slot_address(int regnum) {
	const uint64_t slot = static_cast<uint64_t>(-2 - static_cast<int64_t>(regnum));
	return static_cast<uint32_t>(sp() + slot * 32);
}

/* The functions the record names that are the core's own are derived again
 * from its registers: a copied-in record may come from another build or be
 * corrupt, and the core must never call an address it did not choose. */
void rederive_functions() {
	SET_FW();
	set_pixel_function(&state);
}

}  // namespace

void core_reset(void *param, uint32_t mode) {
	const Tms34010Config *config = param ? static_cast<const Tms34010Config *>(param) : &default_config;
	std::memset(&state, 0, sizeof state);
	state.tms34020_mode = mode;
	state.config = config;
	/* Until the record is whole again, a request from a host call waits. */
	begin_entry();
	/* The accessors first: every host call below may run the processor. */
	RESET_ST();
	set_pixel_function(&state);
	state.shift_buffer = shift_buffer_of(cpu_getactivecpu());
	forget_trap_halt();
	state.pc = RLONG(VECTOR_RESET);
	refresh_op_base();
	/* A host-port access in progress when the host reset must not receive
	 * the halt write meant for this record. */
	host_interface_context = nullptr;
	state.reset_pending = config->halt_at_reset;
	if (state.reset_pending) tms34010_io_register_w(TMS34010_HSTCTLH * 2, HSTCTLH_HALT);
	interval = HOST_TICKS_PER_SECOND / frames_per_second();
	/* A processor that comes out of reset halted reloads PC when released,
	 * so an entry now would be lost: what waited stays pending. */
	end_entry(!state.reset_pending);
}

void tms34010_reset(void *config) { core_reset(config, 0); }
void tms34020_reset(void *config) { core_reset(config, 1); }

void tms34010_exit(void) {
	io_reset_timers();
	for (uint16_t *&buffer : shift_buffers) {
		if (buffer) zeroru_free(buffer);
		buffer = nullptr;
	}
	state.shift_buffer = nullptr;
}

unsigned tms34010_get_context(void *dst) {
	if (dst) std::memcpy(dst, &state, sizeof state);
	return sizeof state;
}

void tms34010_set_context(void *src) {
	if (src) {
		std::memcpy(&state, src, sizeof state);
		rederive_functions();
		forget_trap_halt();
	}
	refresh_op_base();
	check_interrupt();
}

unsigned tms34010_get_pc(void) { return state.pc; }

void tms34010_set_pc(unsigned value) {
	state.pc = value;
	forget_trap_halt();
	refresh_op_base();
}

unsigned tms34010_get_sp(void) { return sp(); }
void tms34010_set_sp(unsigned value) { sp() = value; }

unsigned tms34010_get_reg(int regnum) {
	if (regnum == TMS34010_R_PC) return state.pc;
	if (regnum == TMS34010_R_SP) return sp();
	if (regnum == TMS34010_R_ST) return state.st_copy;
	if (regnum >= TMS34010_R_A0 && regnum <= TMS34010_R_A14) return reg<false>(regnum - TMS34010_R_A0);
	if (regnum >= TMS34010_R_B0 && regnum <= TMS34010_R_B14) return reg<true>(regnum - TMS34010_R_B0);
	if (regnum <= PSEUDO_REG_STACK_TOP)
		return static_cast<uint32_t>(cpu_readmem29_dword(static_cast<int>(stack_slot_address(regnum) >> 3)));
	return 0;
}

void tms34010_set_reg(int regnum, unsigned value) {
	if (regnum == TMS34010_R_PC) {
		/* as set_pc: a host function may set it in the middle of a slice,
		 * and the next fetch must find the window on the new PC */
		tms34010_set_pc(value);
	} else if (regnum == TMS34010_R_SP) {
		sp() = value;
	} else if (regnum == TMS34010_R_ST) {
		state.st_copy = value;
	} else if (regnum >= TMS34010_R_A0 && regnum <= TMS34010_R_A14) {
		reg<false>(regnum - TMS34010_R_A0) = value;
	} else if (regnum >= TMS34010_R_B0 && regnum <= TMS34010_R_B14) {
		reg<true>(regnum - TMS34010_R_B0) = value;
	} else if (regnum <= PSEUDO_REG_STACK_TOP) {
		cpu_writemem29_word(static_cast<int>(stack_slot_address(regnum) >> 3), static_cast<int>(value & 0xFFFF));
	}
}

/* The NMI reaches the processor as an internal interrupt. */
void tms34010_set_nmi_line(int) {}

void tms34010_set_irq_line(int irqline, int state_value) {
	uint32_t bit = 0;
	if (irqline == TMS34010_INT_X1) bit = INT_X1;
	if (irqline == TMS34010_INT_X2) bit = INT_X2;
	if (bit) {
		if (state_value)
			state.io_regs[TMS34010_INTPEND] |= bit;
		else
			state.io_regs[TMS34010_INTPEND] &= static_cast<uint16_t>(~bit);
	}
	check_interrupt();
}

void tms34010_set_irq_callback(irq_ack_fn callback) { state.irq_ack = callback; }

void tms34010_internal_interrupt(int type) {
	state.io_regs[TMS34010_INTPEND] |= static_cast<uint16_t>(type);
	check_interrupt();
}

const char *tms34010_info(void *, int regnum) {
	switch (regnum) {
	case CORE_TEXT_NAME: return "TMS34010";
	case CORE_TEXT_FAMILY: return "Texas Instruments 34010";
	case CORE_TEXT_VERSION: return "1.0";
	case CORE_TEXT_SOURCE: return "src/cpu/tms34010/tms34010";
	case CORE_TEXT_CREDITS: return "TMS34010 graphics processor core of the arcade cores library";
	default: return "";
	}
}

const char *tms34020_info(void *context, int regnum) {
	switch (regnum) {
	case CORE_TEXT_NAME: return "TMS34020";
	case CORE_TEXT_FAMILY: return "Texas Instruments 34020";
	default: return tms34010_info(context, regnum);
	}
}

int tms34010_dasm(char *buffer, unsigned pc) {
	if (!buffer) return 2;
	/* The window reaches only the region it was set for; a word of another
	 * region is read with the window aimed there for the moment, and the
	 * window then goes back to the processor's pc. */
	const bool elsewhere = cur_mrhard[pc >> 13] != ophw;
	if (elsewhere) cpu_setOPbase29(static_cast<int>(pc));
	const unsigned word = static_cast<unsigned>(window_word(OP_ROM, pc));
	if (elsewhere) refresh_op_base();
	std::sprintf(buffer, "$%04X", word);
	return 2;
}

/* The TMS34020 family runs the same core; only reset and the texts differ. */
void tms34020_exit(void) { tms34010_exit(); }
int tms34020_execute(int cycles) { return tms34010_execute(cycles); }
unsigned tms34020_get_context(void *dst) { return tms34010_get_context(dst); }
void tms34020_set_context(void *src) { tms34010_set_context(src); }
unsigned tms34020_get_pc(void) { return tms34010_get_pc(); }
void tms34020_set_pc(unsigned value) { tms34010_set_pc(value); }
unsigned tms34020_get_sp(void) { return tms34010_get_sp(); }
void tms34020_set_sp(unsigned value) { tms34010_set_sp(value); }
unsigned tms34020_get_reg(int regnum) { return tms34010_get_reg(regnum); }
void tms34020_set_reg(int regnum, unsigned value) { tms34010_set_reg(regnum, value); }
void tms34020_set_nmi_line(int state_value) { tms34010_set_nmi_line(state_value); }
void tms34020_set_irq_line(int irqline, int state_value) { tms34010_set_irq_line(irqline, state_value); }
void tms34020_set_irq_callback(irq_ack_fn callback) { tms34010_set_irq_callback(callback); }
void tms34020_internal_interrupt(int type) { tms34010_internal_interrupt(type); }
int tms34020_dasm(char *buffer, unsigned pc) { return tms34010_dasm(buffer, pc); }
