/*
 * Fast 68000 core (tolnc): its state record, the region lists and bank
 * tables the host describes memory with, and its calls.
 *
 * Two builds come from one source.  The hooked build (TOLNC_HOOKED
 * defined) keeps prev_pc and tells the host through m68000_change_pc after
 * RTS and JSR abs.L; the plain build has neither and needs only the C
 * library.  A host includes this header with TOLNC_HOOKED defined exactly
 * when it links the hooked build, so its record has the right layout.
 *
 * Host addresses (fetch bases, region offsets and data blocks) are
 * pointer-sized integers: 32 bits on the 32-bit target, 64 on a 64-bit
 * host.  An address in them is "host block minus the region's first 68000
 * address", which need not point inside anything, so it is never held as
 * a pointer.
 */
#ifndef CPU_TOLN_TOLN68K_H
#define CPU_TOLN_TOLN68K_H

#include <stdint.h>

#include "../core_types.h"

CORE_API_BEGIN
#ifdef __cplusplus
extern "C" {
#endif

/* Region lists end at the first entry whose low is 0xFFFFFFFF. */
#define TOLN68K_LIST_END 0xFFFFFFFFu

/* One instruction-fetch region: host address = offset + 68000 address. */
typedef struct fetch_region {
	uint32_t low;
	uint32_t high; /* inclusive */
	uintptr_t offset;
} fetch_region;

typedef int (*toln68k_read_fn)(unsigned address);
typedef void (*toln68k_write_fn)(unsigned address, unsigned value);

/* One data region, and one bank-table entry.  handler is a toln68k_read_fn
 * in the read lists and a toln68k_write_fn in the write lists; a region
 * with a handler is reached only through it, one without directly at
 * data + address (words in host order at even offsets, the byte at A at
 * data + (A ^ 1)). */
typedef struct memory_region {
	uint32_t low;
	uint32_t high; /* inclusive */
	void *handler;
	uintptr_t data;
} memory_region;

enum { TOLN68K_BANKS = 4096 };

typedef void (*toln68k_reset_fn)(void);
typedef void (*toln68k_irq_ack_fn)(int level);
typedef void (*toln68k_vector_fn)(int vector);

typedef struct toln68k_context {
	fetch_region *fetch_region_list;
	memory_region *read8_region_list;
	memory_region *read16_region_list;
	memory_region *write8_region_list;
	memory_region *write16_region_list;
	uint32_t spare_word;
	memory_region *read8_bank_table;  /* TOLN68K_BANKS entries each */
	memory_region *read16_bank_table;
	memory_region *write8_bank_table;
	memory_region *write16_bank_table;
	uintptr_t *fetch_bank_table;
	/* The status register while running, one field per part. */
	uint32_t carry_word;    /* C in bit 8 */
	uint32_t overflow_word; /* V in bit 7 */
	uint32_t nonzero_word;  /* Z set exactly when this is 0 */
	uint32_t negative_word; /* N in bit 7 */
	uint32_t extend_word;   /* X in bit 8 */
	uint32_t supervisor_word; /* 0x2000 in supervisor mode */
	uint32_t mask_level;
	toln68k_reset_fn reset_callback;
	toln68k_irq_ack_fn irq_ack;
	toln68k_vector_fn *vector_callbacks; /* null, or 256 entries (each may be null) */
	uint32_t dreg[8];
	uint32_t areg[8]; /* A7 is the active stack pointer */
	uint32_t other_sp;
	uint32_t pc; /* the truth while not running */
#ifdef TOLNC_HOOKED
	uint32_t prev_pc;
#endif
	int32_t cycle_total;
	uint8_t pending_levels;   /* bit L: level L pending */
	uint8_t level_vectors[7]; /* levels 1 to 7 at index level - 1 */
	uint16_t sr;        /* the truth while not running */
	uint16_t run_state; /* TOLN68K_RUNNING, TOLN68K_STOPPED */
} toln68k_context;

enum {
	TOLN68K_RUNNING = 0x0001,
	TOLN68K_STOPPED = 0x0080
};

/* Register numbers of toln68k_get_register / toln68k_set_register;
 * PSEUDO_REG_PREV_PC (-1) reads prev_pc in the hooked build. */
enum {
	TOLN68K_R_D0 = 0, TOLN68K_R_D1, TOLN68K_R_D2, TOLN68K_R_D3,
	TOLN68K_R_D4, TOLN68K_R_D5, TOLN68K_R_D6, TOLN68K_R_D7,
	TOLN68K_R_A0, TOLN68K_R_A1, TOLN68K_R_A2, TOLN68K_R_A3,
	TOLN68K_R_A4, TOLN68K_R_A5, TOLN68K_R_A6, TOLN68K_R_A7,
	TOLN68K_R_OTHER_SP = 16,
	TOLN68K_R_PC = 17,
	TOLN68K_R_SR = 18
};

extern toln68k_context toln68kcontext;
extern int io_cycle_counter; /* cycles left in the running slice */

void toln68k_init(void);
void toln68k_SetBanks(void);
int toln68k_reset(void);
void toln68k_emulate(int cycles);
int toln68k_get_context_size(void);
void toln68k_get_context(void *dst);
void toln68k_set_context(const void *src);
unsigned toln68k_get_register(int regnum);
int toln68k_set_register(int regnum, unsigned value);
unsigned toln68k_get_pc(void);
int toln68k_get_cpu_state(void);
int toln68k_raise_irq(int level, int vector);
int toln68k_lower_irq(int level);
int toln68k_fetch(unsigned address, int type);
int toln68k_get_cycles_counter(void);
int toln68k_trip_cycles_counter(void);
int toln68k_control_cycles_counter(int reset);
void toln68k_release_timeslice(void);
void toln68k_stop_emulating(void);
void toln68k_add_cycles(int cycles);
void toln68k_release_cycles(int cycles);

#ifdef __cplusplus
}
#endif
CORE_API_END

#endif
