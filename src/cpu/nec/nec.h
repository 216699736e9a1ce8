/*
 * NEC V-series core (V20, V30, V33): one instruction set behind three entry
 * sets that differ only in their cycle column and name text.
 */
#ifndef CPU_NEC_NEC_H
#define CPU_NEC_NEC_H

#include <stdint.h>

#include "../core_types.h"

CORE_API_BEGIN
#ifdef __cplusplus
extern "C" {
#endif

/* The state record.  The register block holds AX, CX, DX, BX, SP, BP, SI, DI
 * (the mod-r/m word register order); its first eight bytes are AL, AH, CL,
 * CH, DL, DH, BL, BH.  The arithmetic flags live as the values they follow
 * from (see the flags word of NEC_R_FLAGS). */
typedef struct nec_Regs {
	union {
		uint16_t w[8];
		uint8_t b[16];
	} regs;
	uint16_t sregs[4]; /* ES, CS, SS, DS */
	uint16_t ip;
	int32_t sign_src;      /* SF when negative */
	uint32_t aux_src;      /* AF when non-zero */
	uint32_t overflow_src; /* OF when non-zero */
	uint32_t zero_src;     /* ZF when zero */
	uint32_t carry_src;    /* CF when non-zero */
	uint32_t parity_src;   /* PF from its low byte */
	uint8_t trap_flag, int_enable, dir_flag, mode_flag;
	uint32_t vector_word;
	uint32_t pending_ints;
	int32_t nmi_line;
	int32_t irq_line;
	irq_ack_fn irq_ack;
} nec_Regs;

/* Register numbers of the get_reg and set_reg entries.  Numbers at or below
 * PSEUDO_REG_STACK_TOP name the stack words at SS:SP, SS:SP+2, ... */
enum {
	NEC_R_IP = 1,
	NEC_R_AX,
	NEC_R_CX,
	NEC_R_DX,
	NEC_R_BX,
	NEC_R_SP,
	NEC_R_BP,
	NEC_R_SI,
	NEC_R_DI,
	NEC_R_FLAGS,
	NEC_R_ES,
	NEC_R_CS,
	NEC_R_SS,
	NEC_R_DS,
	NEC_R_VECTOR,
	NEC_R_PENDING,
	NEC_R_NMI_STATE,
	NEC_R_IRQ_STATE
};

/* Bits of pending_ints (NEC_R_PENDING). */
enum {
	NEC_PENDING_IRQ = 1,
	NEC_PENDING_NMI = 2
};

extern int nec_ICount;
/* 1 while an instruction runs under a segment prefix. */
extern uint8_t seg_prefix;
/* The handlers of the main opcode page. */
extern void (*const nec_instruction[256])(void);

void nec_reset(void *param);
void nec_exit(void);
unsigned nec_get_context(void *dst);
void nec_set_context(void *src);
unsigned nec_get_pc(void);
void nec_set_pc(unsigned val);
unsigned nec_get_sp(void);
void nec_set_sp(unsigned val);
unsigned nec_get_reg(int regnum);
void nec_set_reg(int regnum, unsigned val);
void nec_set_nmi_line(int state);
void nec_set_irq_line(int irqline, int state);
void nec_set_irq_callback(irq_ack_fn callback);
int nec_dasm(char *buffer, unsigned pc);
void nec_trap(void);

void v20_init(void);
void v20_reset(void *param);
void v20_exit(void);
int v20_execute(int cycles);
unsigned v20_get_context(void *dst);
void v20_set_context(void *src);
unsigned v20_get_pc(void);
void v20_set_pc(unsigned val);
unsigned v20_get_sp(void);
void v20_set_sp(unsigned val);
unsigned v20_get_reg(int regnum);
void v20_set_reg(int regnum, unsigned val);
void v20_set_nmi_line(int state);
void v20_set_irq_line(int irqline, int state);
void v20_set_irq_callback(irq_ack_fn callback);
const char *v20_info(void *context, int regnum);
int v20_dasm(char *buffer, unsigned pc);

void v30_init(void);
void v30_reset(void *param);
void v30_exit(void);
int v30_execute(int cycles);
unsigned v30_get_context(void *dst);
void v30_set_context(void *src);
unsigned v30_get_pc(void);
void v30_set_pc(unsigned val);
unsigned v30_get_sp(void);
void v30_set_sp(unsigned val);
unsigned v30_get_reg(int regnum);
void v30_set_reg(int regnum, unsigned val);
void v30_set_nmi_line(int state);
void v30_set_irq_line(int irqline, int state);
void v30_set_irq_callback(irq_ack_fn callback);
const char *v30_info(void *context, int regnum);
int v30_dasm(char *buffer, unsigned pc);

void v33_init(void);
void v33_reset(void *param);
void v33_exit(void);
int v33_execute(int cycles);
unsigned v33_get_context(void *dst);
void v33_set_context(void *src);
unsigned v33_get_pc(void);
void v33_set_pc(unsigned val);
unsigned v33_get_sp(void);
void v33_set_sp(unsigned val);
unsigned v33_get_reg(int regnum);
void v33_set_reg(int regnum, unsigned val);
void v33_set_nmi_line(int state);
void v33_set_irq_line(int irqline, int state);
void v33_set_irq_callback(irq_ack_fn callback);
const char *v33_info(void *context, int regnum);
int v33_dasm(char *buffer, unsigned pc);

#ifdef __cplusplus
}
#endif
CORE_API_END

#endif
