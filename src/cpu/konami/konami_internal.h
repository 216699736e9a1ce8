/*
 * Konami core: what the core's files share and nothing outside the module
 * sees.  The module is built with hidden visibility, so every name here is
 * localized in the relocatable object and cannot meet the 6809 core's.
 */
#ifndef CPU_KONAMI_KONAMI_INTERNAL_H
#define CPU_KONAMI_KONAMI_INTERNAL_H

#include <array>
#include <bit>
#include <climits>
#include <stdint.h>

#include "../host_interface.h"
#include "konami.h"

static_assert(std::endian::native == std::endian::little,
	"A and B are addressed as the two low bytes of the d field");

#define KONAMI_INLINE inline __attribute__((always_inline))
#define KONAMI_COLD __attribute__((cold, noinline))

/* The one processor state record; the host copies it with get/set_context. */
extern konami_Regs konami;

/* The effective address of the current instruction (bits 0-15). */
extern uint32_t ea;

enum : uint8_t {
	WAIT_FOR_INT = KONAMI_WAIT_FOR_INT,
	WAIT_SYNC = KONAMI_WAIT_SYNC,
	NMI_ARMED = KONAMI_NMI_ARMED
};

enum : uint8_t {
	CC_E = 0x80,
	CC_F = 0x40,
	CC_H = 0x20,
	CC_I = 0x10,
	CC_N = 0x08,
	CC_Z = 0x04,
	CC_V = 0x02,
	CC_C = 0x01
};

/* Registers.  The 32-bit fields may carry upper bits put there through
 * set_context; only bits 0-15 are the register, so every use that becomes an
 * index, an address or a host argument goes through these. */
static KONAMI_INLINE unsigned r16(uint32_t field) { return field & 0xFFFF; }
static KONAMI_INLINE uint8_t &regA() { return reinterpret_cast<uint8_t *>(&konami.d)[1]; }
static KONAMI_INLINE uint8_t &regB() { return reinterpret_cast<uint8_t *>(&konami.d)[0]; }
static KONAMI_INLINE unsigned regDP() { return (konami.dp >> 8) & 0xFF; }

/* Cycle charges saturate: the host owns konami_ICount and may leave any
 * value in it from a host call, and a wrapped counter would turn a spent
 * slice into a fresh one.  The block instructions charge per item, so one
 * instruction can take a great many. */
static KONAMI_INLINE void charge(unsigned cycles) {
	if (__builtin_sub_overflow(konami_ICount, static_cast<int>(cycles), &konami_ICount)) konami_ICount = INT_MIN;
}

/* Budgets far below zero start the counter here, so a slice's charges
 * cannot wrap it; execute keeps the difference aside and the result stays
 * exact. */
constexpr int kCounterFloor = -0x40000000;

/* Owed cycles saturate: a count the host put near the top through
 * set_context must not wrap into a huge budget for the next slice. */
static KONAMI_INLINE void owe(int cycles) {
	int32_t p = konami.pending_cycles;
	konami.pending_cycles = p > INT32_MAX - cycles ? INT32_MAX : p + cycles;
}

/* Re-target the fetch window when the new PC lies in another region. */
static KONAMI_INLINE void refresh_op_base() {
	unsigned pc = r16(konami.pc);
	if (cur_mrhard[pc >> 4] != ophw) cpu_setOPbase16(static_cast<int>(pc));
}

static KONAMI_INLINE void jump_to(unsigned target) {
	konami.pc = target & 0xFFFF;
	refresh_op_base();
}

/* Interrupt machinery (konami_exec.cpp). */
void service_irq_lines();

/* Requests of the entry points.  Outside konami_execute they act at once;
 * from a host function called while an instruction runs they are latched and
 * taken at the next instruction boundary, so no interrupt frame ever holds a
 * half-done instruction. */
void request_irq_check();
void request_nmi();
void request_cc(unsigned value);
void forget_requests();

/* The handler tables (konami_exec.cpp), indexed by the opcode byte. */
using Handler = void (*)();
using HandlerTable = std::array<Handler, 256>;
extern const HandlerTable konami_main;
extern const HandlerTable konami_indexed;
extern const HandlerTable konami_direct;
extern const HandlerTable konami_extended;
extern const std::array<uint8_t, 256> cycles1;

#endif
