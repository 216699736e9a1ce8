/*
 * Zilog Z8002 core: entry points, state record, execution table and the
 * cycle counter.
 */
#ifndef CPU_Z8000_Z8000_H
#define CPU_Z8000_Z8000_H

#include <stdint.h>

#include "../core_types.h"

CORE_API_BEGIN
#ifdef __cplusplus
extern "C" {
#endif

/* The processor state the host copies with get/set_context.  The sixteen
 * registers are four 64-bit groups in host order (R0 the most significant
 * word of the first), so every register pair and quadruple is one native
 * 32-bit or 64-bit value. */
typedef struct z8000_Regs {
	uint16_t prefetch[4];   /* words of the executing instruction */
	uint16_t prev_pc;
	uint16_t pc;
	uint16_t psap;
	uint16_t fcw;
	uint16_t refresh;
	uint16_t nsp;           /* stack pointer of the mode that is not active */
	uint16_t request_word;  /* pending requests; low byte: code or vector */
	uint16_t served_word;   /* request word of the last entry taken */
	uint16_t vi_fcw_address;
	union {
		uint64_t q[4];
		uint32_t l[8];
		uint16_t w[16];
		uint8_t b[32];
	} register_file;
	int nmi_line;
	int irq_line[2];
	irq_ack_fn irq_ack;
} z8000_Regs;

/* One element of the execution table, indexed by the first instruction word. */
typedef struct exec_entry {
	void (*handler)(void);
	int cycles;          /* charged before the handler runs */
	int words;           /* instruction length in words, 1 to 3 */
	const char *dasm;    /* format text of the instruction */
} exec_entry;

/* Register numbers of z8000_get_reg and z8000_set_reg. */
enum {
	Z8000_R_PC = 1,
	Z8000_R_NSP,
	Z8000_R_FCW,
	Z8000_R_PSAP,
	Z8000_R_REFRESH,
	Z8000_R_REQUEST,
	Z8000_R_SERVED,
	Z8000_R_VI_FCW_ADDRESS,
	Z8000_R_R0,
	Z8000_R_R1,
	Z8000_R_R2,
	Z8000_R_R3,
	Z8000_R_R4,
	Z8000_R_R5,
	Z8000_R_R6,
	Z8000_R_R7,
	Z8000_R_R8,
	Z8000_R_R9,
	Z8000_R_R10,
	Z8000_R_R11,
	Z8000_R_R12,
	Z8000_R_R13,
	Z8000_R_R14,
	Z8000_R_R15,
	Z8000_R_NMI_LINE,
	Z8000_R_NVI_LINE,
	Z8000_R_VI_LINE
};

/* Flag and control word bits. */
enum {
	Z8000_FCW_CARRY = 0x80,
	Z8000_FCW_ZERO = 0x40,
	Z8000_FCW_SIGN = 0x20,
	Z8000_FCW_PARITY_OVERFLOW = 0x10,
	Z8000_FCW_DECIMAL_ADJUST = 0x08,
	Z8000_FCW_HALF_CARRY = 0x04,
	Z8000_FCW_VI_ENABLE = 0x800,
	Z8000_FCW_NVI_ENABLE = 0x1000,
	Z8000_FCW_SYSTEM_MODE = 0x4000
};

/* Request bits of request_word and served_word; an acknowledge result is
 * one of them plus the vector or code in its low byte. */
enum {
	Z8000_REQ_HALT = 0x100,
	Z8000_REQ_SYSCALL = 0x200,
	Z8000_REQ_VI = 0x400,
	Z8000_REQ_NVI = 0x800,
	Z8000_REQ_SEGTRAP = 0x1000,
	Z8000_REQ_NMI = 0x2000,
	Z8000_REQ_TRAP = 0x4000
};

extern int z8000_ICount;
/* 65536 entries once z8000_init succeeded; null before and after deinit. */
extern exec_entry *z8000_exec;

void z8000_init(void);
void z8000_deinit(void);
void z8000_reset(void *param);
void z8000_exit(void);
int z8000_execute(int cycles);
unsigned z8000_get_context(void *dst);
void z8000_set_context(void *src);
unsigned z8000_get_pc(void);
void z8000_set_pc(unsigned val);
unsigned z8000_get_sp(void);
void z8000_set_sp(unsigned val);
unsigned z8000_get_reg(int regnum);
void z8000_set_reg(int regnum, unsigned val);
void z8000_set_nmi_line(int state);
void z8000_set_irq_line(int irqline, int state);
void z8000_set_irq_callback(irq_ack_fn callback);
const char *z8000_info(void *context, int regnum);
int z8000_dasm(char *buffer, unsigned pc);

#ifdef __cplusplus
}
#endif
CORE_API_END

#endif
