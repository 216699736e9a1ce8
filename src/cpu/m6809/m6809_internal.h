/*
 * Motorola 6809 core: what the core's files share and nothing outside the
 * module sees.  The module is built with hidden visibility, so every name
 * here is localized in the relocatable object.
 */
#ifndef CPU_M6809_M6809_INTERNAL_H
#define CPU_M6809_M6809_INTERNAL_H

#include <climits>
#include <bit>
#include <stdint.h>

#include "../host_interface.h"
#include "m6809.h"

static_assert(std::endian::native == std::endian::little,
	"A and B are addressed as the two low bytes of the d field");

#define M6809_INLINE inline __attribute__((always_inline))
#define M6809_COLD __attribute__((cold, noinline))

/* The one processor state record; the host copies it with get/set_context. */
extern m6809_Regs m6809;

enum : uint8_t {
	WAIT_FOR_INT = M6809_WAIT_FOR_INT,
	WAIT_SYNC = M6809_WAIT_SYNC,
	NMI_ARMED = M6809_NMI_ARMED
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

/* Registers.  The eight 32-bit fields may carry upper bits put there through
 * set_context; only bits 0-15 are the register, so every use that becomes an
 * index, an address or a host argument goes through these. */
static M6809_INLINE unsigned r16(uint32_t field) { return field & 0xFFFF; }
static M6809_INLINE uint8_t &regA() { return reinterpret_cast<uint8_t *>(&m6809.d)[1]; }
static M6809_INLINE uint8_t &regB() { return reinterpret_cast<uint8_t *>(&m6809.d)[0]; }
static M6809_INLINE unsigned regDP() { return (m6809.dp >> 8) & 0xFF; }

/* Cycle charges saturate instead of overflowing: the host owns m6809_ICount
 * and may leave any value in it, and a wrapped counter would turn a spent
 * slice into a new one.  Charges are table counts, far below 2^31. */
static M6809_INLINE void charge(unsigned cycles) {
	if (__builtin_sub_overflow(m6809_ICount, static_cast<int>(cycles), &m6809_ICount)) m6809_ICount = INT_MIN;
}

/* The last effective address the core computed (bits 0-15).  Every
 * addressed instruction leaves its address here.  JSR takes its target from
 * here after its pushes: a host function that runs the core again from one
 * of those writes leaves its own instructions' last address, and JSR goes
 * there. */
extern uint32_t ea;

/* Budgets far below zero start the counter at kCounterFloor, so charging
 * instructions can never wrap it around to a positive value; execute keeps
 * the difference aside and the result is exact.  Every instruction thus
 * starts with the counter at kCounterFloor or above (the loop only goes on
 * while it is positive), and only host calls can move it otherwise: a few
 * cycles charged before an instruction's first host call cannot overflow it,
 * and need no saturation test. */
constexpr int kCounterFloor = -0x40000000;
static M6809_INLINE void charge_first(unsigned cycles) { m6809_ICount -= static_cast<int>(cycles); }

/* The same fact stated at the start of an instruction, so that the compiler
 * can drop the saturation test of charge() in instructions that make no host
 * call.  Builds with assertions trap where it would not hold. */
static M6809_INLINE void assume_instruction_start() {
#ifdef NDEBUG
	if (m6809_ICount < kCounterFloor) __builtin_unreachable();
#else
	if (m6809_ICount < kCounterFloor) __builtin_trap();
#endif
}

/* Owed cycles saturate: a count the host put near the top through
 * set_context must not wrap into a huge budget for the next slice. */
static M6809_INLINE void owe(int cycles) {
	int32_t p = m6809.pending_cycles;
	m6809.pending_cycles = p > INT32_MAX - cycles ? INT32_MAX : p + cycles;
}

/* Re-target the fetch window when the new PC lies in another region. */
static M6809_INLINE void refresh_op_base() {
	unsigned pc = r16(m6809.pc);
	if (cur_mrhard[pc >> 4] != ophw) cpu_setOPbase16(static_cast<int>(pc));
}

/* Execution loop and interrupt machinery (m6809_exec.cpp). */
void service_irq_lines();
void push_full_frame();

/* Requests of the entry points.  Outside m6809_execute they act at once;
 * from a host function called while an instruction runs they are latched and
 * taken at the next instruction boundary. */
void request_irq_check();
void request_nmi();
void request_cc(unsigned value);
void forget_requests();

/* Indexed addressing (m6809_mem.cpp): decodes the postbyte at PC (bits
 * 0-15 of the field, which the caller passes), leaves the effective address
 * in ea and returns it. */
unsigned fetch_effective_address(unsigned pc);

#endif
