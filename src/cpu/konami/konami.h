/*
 * Konami processor core (the 6809 derivative): entry points, state record
 * and exported data.
 */
#ifndef CPU_KONAMI_KONAMI_H
#define CPU_KONAMI_KONAMI_H

#include <stdint.h>

#include "../core_types.h"

CORE_API_BEGIN
#ifdef __cplusplus
extern "C" {
#endif

/* The state record, laid out as the 6809's so saved contexts look alike;
 * 16-bit registers live in bits 0-15 of their word, DP in bits 8-15 of its
 * word so the field is the direct-page base address. */
typedef struct konami_Regs {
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
} konami_Regs;

/* Register numbers of konami_get_reg and konami_set_reg. */
enum {
	KONAMI_R_PC = 1,
	KONAMI_R_S,
	KONAMI_R_CC,
	KONAMI_R_A,
	KONAMI_R_B,
	KONAMI_R_U,
	KONAMI_R_X,
	KONAMI_R_Y,
	KONAMI_R_DP,
	KONAMI_R_NMI_STATE,
	KONAMI_R_IRQ_STATE,
	KONAMI_R_FIRQ_STATE
};

/* wait_flags bits.  No instruction sets the two waits; they come only with a
 * context the host installs. */
enum {
	KONAMI_WAIT_FOR_INT = 0x08,
	KONAMI_WAIT_SYNC = 0x10,
	KONAMI_NMI_ARMED = 0x20
};

/* The line-output callback SETLINE hands its byte (0-255) to. */
typedef void (*konami_setlines_fn)(int lines);

extern int konami_ICount;
extern konami_setlines_fn konami_cpu_setlines_callback;
extern uint32_t konami_Flags;

void konami_reset(void *param);
void konami_exit(void);
int konami_execute(int cycles);
unsigned konami_get_context(void *dst);
void konami_set_context(void *src);
unsigned konami_get_pc(void);
void konami_set_pc(unsigned val);
unsigned konami_get_sp(void);
void konami_set_sp(unsigned val);
unsigned konami_get_reg(int regnum);
void konami_set_reg(int regnum, unsigned val);
void konami_set_nmi_line(int state);
void konami_set_irq_line(int irqline, int state);
void konami_set_irq_callback(irq_ack_fn callback);
const char *konami_info(void *context, int regnum);
int konami_dasm(char *buffer, unsigned pc);

#ifdef __cplusplus
}
#endif
CORE_API_END

#endif
