/*
 * Declarations shared by every processor core of the library: the shapes of
 * the entry-point family, the acknowledge callback, info request codes, line
 * states, pseudo-register numbers and interrupt line numbers.
 *
 * Plain C so that a C host can include it; every core includes it instead of
 * redeclaring any of it.
 */
#ifndef CPU_CORE_TYPES_H
#define CPU_CORE_TYPES_H

/* Cores are compiled with hidden visibility and their modules keep only
 * default-visibility names global; public headers put their declarations
 * between these two so a module exports exactly its interface. */
#if defined(__GNUC__)
#define CORE_API_BEGIN _Pragma("GCC visibility push(default)")
#define CORE_API_END _Pragma("GCC visibility pop")
#else
#define CORE_API_BEGIN
#define CORE_API_END
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Interrupt acknowledge: called with the line number, returns what the
 * processor would take from the data bus (vector, instruction, code). */
typedef int (*irq_ack_fn)(int line);

/* Opaque host file handle of the state-save and state-load entries. */
typedef struct StateFile StateFile;

/* Shapes of the slots of the entry-point family.  Each core exports plain
 * global functions named <prefix>_<slot> with these signatures. */
typedef void (*core_reset_fn)(void *param);
typedef void (*core_exit_fn)(void);
typedef int (*core_execute_fn)(int cycles);
typedef void (*core_burn_fn)(int cycles);
typedef unsigned (*core_get_context_fn)(void *dst);
typedef void (*core_set_context_fn)(void *src);
typedef unsigned (*core_get_pc_fn)(void);
typedef void (*core_set_pc_fn)(unsigned value);
typedef unsigned (*core_get_sp_fn)(void);
typedef void (*core_set_sp_fn)(unsigned value);
typedef unsigned (*core_get_reg_fn)(int regnum);
typedef void (*core_set_reg_fn)(int regnum, unsigned value);
typedef void (*core_set_nmi_line_fn)(int state);
typedef void (*core_set_irq_line_fn)(int irqline, int state);
typedef void (*core_set_irq_callback_fn)(irq_ack_fn callback);
typedef void (*core_internal_interrupt_fn)(int type);
typedef void (*core_state_save_fn)(int cpu, StateFile *file);
typedef void (*core_state_load_fn)(int cpu, StateFile *file);
typedef const char *(*core_info_fn)(void *context, int regnum);
typedef int (*core_dasm_fn)(char *buffer, unsigned pc);
typedef void (*core_init_fn)(void);
typedef void (*core_deinit_fn)(void);
typedef const void *(*core_get_cycle_table_fn)(int which);
typedef void (*core_set_cycle_table_fn)(int which, void *table);

/* Info request codes answered by every core's info entry. */
enum {
	CORE_TEXT_NAME = 0x81,
	CORE_TEXT_FAMILY = 0x82,
	CORE_TEXT_VERSION = 0x83,
	CORE_TEXT_SOURCE = 0x84,
	CORE_TEXT_CREDITS = 0x85
};

/* Line states: only zero and non-zero have a meaning. */
enum {
	LINE_INACTIVE = 0,
	LINE_ACTIVE = 1
};

/* Pseudo-register numbers of get_reg/set_reg.  Number n <= -2 names the
 * stack slot -2 - n. */
enum {
	PSEUDO_REG_PREV_PC = -1,
	PSEUDO_REG_STACK_TOP = -2
};

/* 68000 acknowledge results. */
enum {
	IRQ_VECTOR_AUTO = -1,
	IRQ_VECTOR_SPURIOUS = -2
};

/* Interrupt line numbers. */
enum {
	Z80_INT_IRQ = 0,
	M6809_INT_IRQ = 0,
	M6809_INT_FIRQ = 1,
	KONAMI_INT_IRQ = 0,
	KONAMI_INT_FIRQ = 1,
	NEC_INT_IRQ = 0,
	Z8000_INT_NVI = 0,
	Z8000_INT_VI = 1,
	TMS34010_INT_X1 = 0,
	TMS34010_INT_X2 = 1
};

#ifdef __cplusplus
}
#endif

#endif
