/*
 * Zilog Z80 core: entry points, context record and the global data a host
 * or test may look at.
 */
#ifndef CPU_Z80_Z80_H
#define CPU_Z80_Z80_H

#include <stdint.h>

#include "../core_types.h"

CORE_API_BEGIN
#ifdef __cplusplus
extern "C" {
#endif

/* One device of the interrupt daisy chain handed to z80_reset; a table ends
 * with an element whose param is -1. */
typedef struct DaisyDevice {
	void (*reset)(int param);
	int (*entry)(int param);  /* returns the vector the processor takes */
	void (*reti)(int param);
	int param;
} DaisyDevice;

/* The context record.  Register pairs keep the low register in bits 0-7 and
 * the high register in bits 8-15 of their word. */
typedef struct Z80_Regs {
	uint32_t prev_pc;
	uint32_t pc;
	uint32_t sp;
	uint32_t af;
	uint32_t bc;
	uint32_t de;
	uint32_t hl;
	uint32_t ix;
	uint32_t iy;
	uint32_t af2;
	uint32_t bc2;
	uint32_t de2;
	uint32_t hl2;
	uint8_t r;
	uint8_t r_bit7;
	uint8_t iff1;
	uint8_t iff2;
	uint8_t halted;
	uint8_t im;
	uint8_t i;
	uint8_t daisy_count;
	int8_t daisy_request;
	int8_t daisy_in_service;
	uint8_t nmi_line;
	uint8_t irq_line;
	uint8_t daisy_state[4];
	DaisyDevice daisy[4];
	irq_ack_fn irq_ack;
	int32_t pending_cycles;
} Z80_Regs;

/* Register numbers of z80_get_reg and z80_set_reg. */
enum {
	Z80_R_PC = 1,
	Z80_R_SP,
	Z80_R_AF,
	Z80_R_BC,
	Z80_R_DE,
	Z80_R_HL,
	Z80_R_IX,
	Z80_R_IY,
	Z80_R_AF2,
	Z80_R_BC2,
	Z80_R_DE2,
	Z80_R_HL2,
	Z80_R_R,
	Z80_R_I,
	Z80_R_IM,
	Z80_R_IFF1,
	Z80_R_IFF2,
	Z80_R_HALT,
	Z80_R_NMI_LINE,
	Z80_R_IRQ_LINE,
	Z80_R_DAISY0,
	Z80_R_DAISY1,
	Z80_R_DAISY2,
	Z80_R_DAISY3
};

/* Cycle-table numbers, the order of cc. */
enum {
	Z80_CYCLES_MAIN = 0,
	Z80_CYCLES_CB,
	Z80_CYCLES_ED,
	Z80_CYCLES_XY,
	Z80_CYCLES_XYCB,
	Z80_CYCLES_EXTRA
};

typedef void (*z80_handler)(void);

extern Z80_Regs Z80;
extern int z80_ICount;
extern const unsigned char *cc[6];
extern int after_EI;
extern uint32_t EA;

extern z80_handler const Z80op[256];
extern z80_handler const Z80cb[256];
extern z80_handler const Z80ed[256];
extern z80_handler const Z80dd[256];
extern z80_handler const Z80fd[256];
extern z80_handler const Z80xycb[256];

/* Flag tables. */
extern unsigned char SZ[256];
extern unsigned char SZ_BIT[256];
extern unsigned char SZP[256];
extern unsigned char SZHV_inc[256];
extern unsigned char SZHV_dec[256];
extern unsigned char *SZHVC_add;
extern unsigned char *SZHVC_sub;
extern const unsigned char irep_tmp1[16];
extern const unsigned char drep_tmp1[16];
extern const unsigned char breg_tmp2[256];

void z80_reset(void *param);
void z80_exit(void);
int z80_execute(int cycles);
void z80_burn(int cycles);
unsigned z80_get_context(void *dst);
void z80_set_context(void *src);
unsigned z80_get_pc(void);
void z80_set_pc(unsigned val);
unsigned z80_get_sp(void);
void z80_set_sp(unsigned val);
unsigned z80_get_reg(int regnum);
void z80_set_reg(int regnum, unsigned val);
void z80_set_nmi_line(int state);
void z80_set_irq_line(int irqline, int state);
void z80_set_irq_callback(irq_ack_fn callback);
void z80_state_save(int cpu, StateFile *file);
void z80_state_load(int cpu, StateFile *file);
const char *z80_info(void *context, int regnum);
int z80_dasm(char *buffer, unsigned pc);
const void *z80_get_cycle_table(int which);
void z80_set_cycle_table(int which, void *new_table);

#ifdef __cplusplus
}
#endif
CORE_API_END

#endif
