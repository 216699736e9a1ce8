/*
 * Motorola 6809 core: entry points, state record and exported data.
 */
#ifndef CPU_M6809_M6809_H
#define CPU_M6809_M6809_H

#include <stdint.h>

#include "../core_types.h"

CORE_API_BEGIN
#ifdef __cplusplus
extern "C" {
#endif

/* The state record; 16-bit registers live in bits 0-15 of their word, DP in
 * bits 8-15 of its word so the field is the direct-page base address. */
typedef struct m6809_Regs {
	uint32_t pc;
	uint32_t prev_pc;
	uint32_t d;
	uint32_t dp;
	uint32_t u;
	uint32_t s;
	uint32_t x;
	uint32_t y;
	uint8_t cc;
	uint8_t opcode;
	uint8_t irq_line[2];
	int32_t pending_cycles;
	irq_ack_fn irq_ack;
	uint8_t wait_flags;
	uint8_t nmi_line;
} m6809_Regs;

/* Register numbers of m6809_get_reg and m6809_set_reg. */
enum {
	M6809_R_PC = 1,
	M6809_R_S,
	M6809_R_CC,
	M6809_R_A,
	M6809_R_B,
	M6809_R_U,
	M6809_R_X,
	M6809_R_Y,
	M6809_R_DP,
	M6809_R_NMI_STATE,
	M6809_R_IRQ_STATE,
	M6809_R_FIRQ_STATE
};

/* wait_flags bits. */
enum {
	M6809_WAIT_FOR_INT = 0x08,
	M6809_WAIT_SYNC = 0x10,
	M6809_NMI_ARMED = 0x20
};

extern int m6809_ICount;
extern uint32_t m6809_slapstic;

void m6809_reset(void *param);
void m6809_exit(void);
int m6809_execute(int cycles);
unsigned m6809_get_context(void *dst);
void m6809_set_context(void *src);
unsigned m6809_get_pc(void);
void m6809_set_pc(unsigned val);
unsigned m6809_get_sp(void);
void m6809_set_sp(unsigned val);
unsigned m6809_get_reg(int regnum);
void m6809_set_reg(int regnum, unsigned val);
void m6809_set_nmi_line(int state);
void m6809_set_irq_line(int irqline, int state);
void m6809_set_irq_callback(irq_ack_fn callback);
void m6809_state_save(int cpu, StateFile *file);
void m6809_state_load(int cpu, StateFile *file);
const char *m6809_info(void *context, int regnum);
int m6809_dasm(char *buffer, unsigned pc);

#ifdef __cplusplus
}
#endif
CORE_API_END

#endif
