/*
 * TMS34010 core: what the module's files share and nothing outside it sees
 * (the module is built with hidden visibility).
 */
#ifndef CPU_TMS34010_TMS34010_INTERNAL_H
#define CPU_TMS34010_TMS34010_INTERNAL_H

#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <stdint.h>

#include "../host_interface.h"
#include "tms34010.h"

static_assert(std::endian::native == std::endian::little, "opcode words are read in host order");

#define TMS_INLINE inline __attribute__((always_inline))
#define TMS_COLD __attribute__((cold, noinline))

/* The one processor record, copied whole by get_context and set_context. */
extern tms34010_regs state;

/* Constant of the loop: budgets below it start the counter here, so the
 * charges of one slice cannot run it past INT_MIN. */
constexpr int kCounterFloor = -0x40000000;

/* Interrupt bits of INTPEND and INTENB. */
enum : uint32_t {
	INT_X1 = 0x0002,
	INT_X2 = 0x0004,
	INT_NMI = 0x0100,
	INT_HI = 0x0200,
	INT_DI = 0x0400,
	INT_WV = 0x0800
};

/* HSTCTLH bits the core itself acts on. */
enum : uint32_t {
	HSTCTLH_HALT = 0x8000,
	HSTCTLH_NMI_MODE = 0x0200,
	HSTCTLH_NMI = 0x0100
};

/* Vectors, bit addresses each holding a 32-bit target. */
enum : uint32_t {
	VECTOR_RESET = 0xFFFFFFE0u,
	VECTOR_X1 = 0xFFFFFFC0u,
	VECTOR_X2 = 0xFFFFFFA0u,
	VECTOR_WV = 0xFFFFFE80u,
	VECTOR_DI = 0xFFFFFEA0u,
	VECTOR_HI = 0xFFFFFEC0u,
	VECTOR_NMI = 0xFFFFFEE0u,
	VECTOR_ILLEGAL = 0xFFFFFC20u
};

/* Cycle charges wrap like unsigned numbers; the loop ends a slice whose
 * counter has left the range it started in (a host that put the counter
 * near INT_MIN in one of its calls could otherwise wrap it into a fresh
 * budget). */
static TMS_INLINE void charge(int cycles) {
	tms34010_ICount = static_cast<int>(static_cast<unsigned>(tms34010_ICount) - static_cast<unsigned>(cycles));
}

/* Registers.  File B selects the B file; register numbers come from four
 * opcode bits, so every index stays inside the block. */
template <bool B>
static TMS_INLINE uint32_t &reg(unsigned n) {
	return state.regs[B ? (n & 15) << 4 : 225 + (n & 15)];
}
static TMS_INLINE uint32_t &sp() { return state.regs[TMS34010_SP_WORD]; }
static TMS_INLINE unsigned rd() { return state.opcode & 15; }
static TMS_INLINE unsigned rs() { return (state.opcode >> 5) & 15; }

/* Flags as the record holds them. */
static TMS_INLINE void set_nz(uint32_t r) {
	state.n_flag = r & 0x80000000u;
	state.not_z = r;
}
static TMS_INLINE bool flag_n() { return state.n_flag != 0; }
static TMS_INLINE bool flag_c() { return state.c_flag != 0; }
static TMS_INLINE bool flag_z() { return state.not_z == 0; }
static TMS_INLINE bool flag_v() { return state.v_flag != 0; }

/* Fetch window.  The loads go through memcpy: a PC whose bit 3 is set, or a
 * window the host placed at an odd address, puts a word at an odd host
 * address, which a plain 16-bit load would fault on where alignment is
 * enforced; memcpy costs nothing where it is not. */
static TMS_INLINE uint32_t window_word(const unsigned char *base, uint32_t bit_address) {
	uint16_t w;
	std::memcpy(&w, base + (bit_address >> 3), 2);
	return w;
}

/* Re-target the fetch window when pc lies in another region. */
static TMS_INLINE void refresh_op_base() {
	if (cur_mrhard[state.pc >> 13] != ophw) cpu_setOPbase29(static_cast<int>(state.pc));
}

/* pc stepping over words.  Past the last word of the address space it comes
 * round to 0, where the window set for the region it left does not reach:
 * the window follows it there before the next word is fetched.  A step
 * back (a block still paying, LINE) can leave the region the window was
 * last aimed at too: below 0, or below the region a host function aimed it
 * at while the instruction ran (its pc already past the instruction, in the
 * next region), so every step back onto another page looks again. */
TMS_COLD void pc_wrapped();
static TMS_INLINE void pc_forward(uint32_t bits) {
	if (__builtin_add_overflow(state.pc, bits, &state.pc)) [[unlikely]]
		pc_wrapped();
}
static TMS_INLINE void pc_back(uint32_t bits) {
	const uint32_t from = state.pc;
	state.pc = from - bits;
	if ((from ^ state.pc) >> 13) [[unlikely]]
		pc_wrapped();
}

/* Extension words after the opcode; pc advances past them. */
static TMS_INLINE uint32_t imm16() {
	uint32_t w = window_word(OP_RAM, state.pc);
	pc_forward(16);
	return w;
}
static TMS_INLINE int32_t imm16s() { return static_cast<int16_t>(imm16()); }
static TMS_INLINE uint32_t imm32() {
	uint32_t lo = imm16();
	return lo | imm16() << 16;
}

static TMS_INLINE void jump_to(uint32_t target) {
	state.pc = target;
	refresh_op_base();
}

/* Memory (tms34010_mem.cpp). */
uint32_t RLONG(uint32_t address);
uint32_t RBYTE(uint32_t address);
void WBYTE(uint32_t address, uint32_t value);
void PUSH(uint32_t value);
uint32_t POP();
void SET_FW();
/* The same on any record (a saved copy the state load reaches). */
void derive_fields(tms34010_regs &r);
extern const tms34010_field_writer wfield_functions[32];
extern const tms34010_field_reader rfield_functions_z[32];
extern const tms34010_field_reader rfield_functions_s[32];

/* Status and interrupts (tms34010_exec.cpp). */
uint32_t GET_ST();
void SET_ST(uint32_t st);           /* with the interrupt check */
void load_status(uint32_t st);      /* without it */
void RESET_ST();
void check_interrupt();
/* Around work whose host calls must not start an entry (an entry's own
 * stacking, reset, the reload of PC from the reset vector): requests made
 * meanwhile are taken when the outermost ends, unless `take` is false
 * (then they stay pending). */
void begin_entry();
void end_entry(bool take = true);
void trap_entry(unsigned n);
void unimpl();
/* Slices in progress (a host function may run one inside another). */
extern int executing;
/* Forget a halt of the illegal-opcode trap: the PC was given a new value. */
void forget_trap_halt();

/* The dispatch table (tms34010_table.cpp), indexed by opcode >> 4, and the
 * slots that trap in each mode (bit 0: in 34010 mode, bit 1: in 34020 mode). */
using Handler = void (*)();
extern const std::array<Handler, 4096> opcode_table;
bool slot_traps(uint32_t opcode_word);

/* I/O registers and display timing (tms34010_io.cpp). */
extern tms34010_regs *host_interface_context;
extern int host_interface_cpu;
extern int interval;
void io_reset_timers();
/* What CONTROL, CONVDP and PSIZE select in a record, as their writes do. */
void derive_registers(tms34010_regs &r);

/* Pixel pipeline (tms34010_pixel.cpp): selects the record's pixel reader
 * and writer from DPYCTL, PSIZE and CONTROL. */
void set_pixel_function(tms34010_regs *record);

/* Shared entry work of both families. */
void core_reset(void *config, uint32_t mode);

#endif
