/*
 * Table-driven 68000 core (m68kquor): the state record, the lower m68k_*
 * interface, the upper entry-point family and the exported tables.
 *
 * The same sources build twice.  The m68000 folder build names its upper
 * interface m68000_* and counts in m68ki_remaining_cycles; the build for the
 * fast core's folder (M68KQUOR_TOLN defined) names it toln_m68kv_* and counts
 * in the fast core's io_cycle_counter.  Everything else is shared.
 */
#ifndef CPU_M68000_M68K_H
#define CPU_M68000_M68K_H

#include <stdint.h>

#include "../core_types.h"

CORE_API_BEGIN
#ifdef __cplusplus
extern "C" {
#endif

/* Processor type numbers of m68k_set_cpu_type and register 31. */
enum {
	M68K_CPU_TYPE_68000 = 1,
	M68K_CPU_TYPE_68010 = 2,
	M68K_CPU_TYPE_68EC020 = 3,
	M68K_CPU_TYPE_68020 = 4
};

/* Values of the cpu_type field. */
enum {
	M68K_CPU_000 = 1,
	M68K_CPU_010 = 2,
	M68K_CPU_EC020 = 4,
	M68K_CPU_020 = 8
};

/* Bits of the stopped field. */
enum {
	RUN_STOPPED = 1,
	RUN_HALTED = 2
};

/* The whole processor: 66 words on a 32-bit host. */
typedef struct m68ki_cpu_core {
	uint32_t cpu_type;
	uint32_t regs[16]; /* D0-D7, A0-A7; A7 is the active stack pointer */
	uint32_t prev_pc;
	uint32_t pc;
	uint32_t stack_pointers[7]; /* 0 USP, 4 ISP, 6 MSP */
	uint32_t vbr;
	uint32_t sfc;
	uint32_t dfc;
	uint32_t cacr;
	uint32_t caar;
	uint32_t ir;
	uint32_t flag_t1;
	uint32_t flag_t0;
	uint32_t flag_s;
	uint32_t flag_m;
	uint32_t flag_x;
	uint32_t flag_n;
	uint32_t flag_z_clear; /* 0 exactly when Z is set */
	uint32_t flag_v;
	uint32_t flag_c;
	uint32_t interrupt_mask; /* mask level << 8 */
	uint32_t int_level;      /* input level << 8 */
	uint32_t pending_cycles;
	uint32_t stopped;
	uint32_t pref_addr;
	uint32_t pref_data;
	uint32_t address_bus_mask;
	uint32_t sr_implemented_mask;
	const uint8_t *opcode_cycle_column;
	const uint8_t *exception_cycle_column;
	int32_t branch8_untaken_adjust;
	int32_t branch16_untaken_adjust;
	int32_t dbcc_loop_adjust;
	int32_t dbcc_expire_adjust;
	int32_t scc_set_adjust;
	uint32_t movem_word_shift;
	uint32_t movem_long_shift;
	uint32_t shift_cycle_shift;
	uint32_t reset_instr_cycles;
	irq_ack_fn irq_ack;
	void (*bkpt_ack_callback)(unsigned data);
	void (*reset_instr_callback)(void);
	void (*pc_changed_callback)(unsigned new_pc);
	void (*set_fc_callback)(unsigned new_fc);
	void (*instr_hook_callback)(void);
} m68ki_cpu_core;

/* Register numbers of m68k_get_reg and m68k_set_reg. */
enum {
	M68K_REG_D0 = 0, M68K_REG_D1, M68K_REG_D2, M68K_REG_D3,
	M68K_REG_D4, M68K_REG_D5, M68K_REG_D6, M68K_REG_D7,
	M68K_REG_A0, M68K_REG_A1, M68K_REG_A2, M68K_REG_A3,
	M68K_REG_A4, M68K_REG_A5, M68K_REG_A6, M68K_REG_A7,
	M68K_REG_PC,
	M68K_REG_SR,
	M68K_REG_SP,
	M68K_REG_USP,
	M68K_REG_ISP,
	M68K_REG_MSP,
	M68K_REG_SFC,
	M68K_REG_DFC,
	M68K_REG_VBR,
	M68K_REG_CACR,
	M68K_REG_CAAR,
	M68K_REG_PREF_ADDR,
	M68K_REG_PREF_DATA,
	M68K_REG_PPC,
	M68K_REG_IR,
	M68K_REG_CPU_TYPE
};

/* Register numbers of the upper interface's get_reg and set_reg. */
enum {
	M68000_R_PC = 1,
	M68000_R_SP = 2,
	M68000_R_ISP = 3,
	M68000_R_USP = 4,
	M68000_R_SR = 6,
	M68000_R_PREF_ADDR = 12,
	M68000_R_PREF_DATA = 13,
	M68000_R_D0 = 14, M68000_R_D1, M68000_R_D2, M68000_R_D3,
	M68000_R_D4, M68000_R_D5, M68000_R_D6, M68000_R_D7,
	M68000_R_A0 = 22, M68000_R_A1, M68000_R_A2, M68000_R_A3,
	M68000_R_A4, M68000_R_A5, M68000_R_A6, M68000_R_A7
};

/* One row of the opcode pattern table. */
typedef struct m68k_opcode_handler_struct {
	void (*opcode_handler)(void);
	uint32_t mask;
	uint32_t match;
	uint8_t cycles[3]; /* 68000, 68010, 68EC020/68020 */
} m68k_opcode_handler_struct;

extern m68ki_cpu_core m68ki_cpu;
#ifdef M68KQUOR_TOLN
extern int io_cycle_counter; /* defined by the fast core */
#else
extern int m68ki_remaining_cycles;
#endif
extern int m68ki_initial_cycles;
extern uint8_t m68ki_cycles[3][0x10000];
extern void (*m68ki_instruction_jump_table[0x10000])(void);
extern const uint8_t m68ki_exception_cycle_table[3][256];
extern const uint8_t m68ki_shift_8_table[65];
extern const uint16_t m68ki_shift_16_table[65];
extern const uint32_t m68ki_shift_32_table[65];
/* The pattern rows grouped as the expansion walks them, ending in a row of
 * zeros; filled by the first reset. */
extern m68k_opcode_handler_struct m68k_opcode_handler_table[];
extern const unsigned m68k_opcode_handler_rows; /* rows before the terminator */

void m68ki_build_opcode_table(void);

/* Lower interface. */
void m68k_set_cpu_type(unsigned type);
void m68k_pulse_reset(void);
void m68k_pulse_halt(void);
int m68k_execute(int num_cycles);
int m68k_cycles_run(void);
int m68k_cycles_remaining(void);
void m68k_modify_timeslice(int cycles);
void m68k_end_timeslice(void);
void m68k_set_irq(unsigned int_level);
unsigned m68k_get_reg(void *context, int reg);
void m68k_set_reg(int reg, unsigned value);
unsigned m68k_context_size(void);
unsigned m68k_get_context(void *dst);
void m68k_set_context(void *src);
void m68k_save_context(void (*save_value)(const char *, unsigned));
void m68k_load_context(unsigned (*load_value)(const char *));
void m68k_set_int_ack_callback(irq_ack_fn callback);
void m68k_set_bkpt_ack_callback(void (*callback)(unsigned data));
void m68k_set_reset_instr_callback(void (*callback)(void));
void m68k_set_pc_changed_callback(void (*callback)(unsigned new_pc));
void m68k_set_fc_callback(void (*callback)(unsigned new_fc));
void m68k_set_instr_hook_callback(void (*callback)(void));

/* Upper interface: the entry-point family under this build's prefix. */
#ifdef M68KQUOR_TOLN
#define M68KQUOR_ENTRY(slot) toln_m68kv_##slot
#else
#define M68KQUOR_ENTRY(slot) m68000_##slot
#endif

void M68KQUOR_ENTRY(reset)(void *param);
void M68KQUOR_ENTRY(exit)(void);
int M68KQUOR_ENTRY(execute)(int cycles);
unsigned M68KQUOR_ENTRY(get_context)(void *dst);
void M68KQUOR_ENTRY(set_context)(void *src);
unsigned M68KQUOR_ENTRY(get_pc)(void);
void M68KQUOR_ENTRY(set_pc)(unsigned val);
unsigned M68KQUOR_ENTRY(get_sp)(void);
void M68KQUOR_ENTRY(set_sp)(unsigned val);
unsigned M68KQUOR_ENTRY(get_reg)(int regnum);
void M68KQUOR_ENTRY(set_reg)(int regnum, unsigned val);
void M68KQUOR_ENTRY(set_nmi_line)(int state);
void M68KQUOR_ENTRY(set_irq_line)(int irqline, int state);
void M68KQUOR_ENTRY(set_irq_callback)(irq_ack_fn callback);
void M68KQUOR_ENTRY(state_save)(StateFile *file);
void M68KQUOR_ENTRY(state_load)(StateFile *file);
const char *M68KQUOR_ENTRY(info)(void *context, int regnum);
int M68KQUOR_ENTRY(dasm)(char *buffer, unsigned pc);
/* The value sink and source the state entries walk the context with. */
void M68KQUOR_ENTRY(save_value)(const char *key, unsigned value);
unsigned M68KQUOR_ENTRY(load_value)(const char *key);

#ifdef __cplusplus
}
#endif
CORE_API_END

#endif
