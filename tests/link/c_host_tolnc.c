/* A plain C host for both builds of the fast 68000 module: 64 KB of native
 * 16-bit words described by region lists, linked with the C compiler.
 * Runs a short program with a call and a return, STOPs, takes an
 * interrupt and checks them. */
#include <stdio.h>
#include <string.h>

#include "cpu/toln/toln68k.h"

static unsigned short words[0x8000]; /* the 68000 word at A in words[A / 2] */
static fetch_region fetch_list[2];
static memory_region data_list[2];
static memory_region read8_table[TOLN68K_BANKS], read16_table[TOLN68K_BANKS];
static memory_region write8_table[TOLN68K_BANKS], write16_table[TOLN68K_BANKS];
static uintptr_t fetch_table[TOLN68K_BANKS];

#ifdef TOLNC_HOOKED
static int hook_calls;
static int hook_pcs[4];
void m68000_change_pc(int pc) {
	if (hook_calls < 4) hook_pcs[hook_calls] = pc;
	++hook_calls;
}
#endif

/* Every call of the interface, so the link fails when one is missing. */
typedef void (*any_fn)(void);
static const any_fn every_call[] = {
	(any_fn)toln68k_init, (any_fn)toln68k_SetBanks, (any_fn)toln68k_reset, (any_fn)toln68k_emulate,
	(any_fn)toln68k_get_context_size, (any_fn)toln68k_get_context, (any_fn)toln68k_set_context,
	(any_fn)toln68k_get_register, (any_fn)toln68k_set_register, (any_fn)toln68k_get_pc, (any_fn)toln68k_get_cpu_state,
	(any_fn)toln68k_raise_irq, (any_fn)toln68k_lower_irq, (any_fn)toln68k_fetch, (any_fn)toln68k_get_cycles_counter,
	(any_fn)toln68k_trip_cycles_counter, (any_fn)toln68k_control_cycles_counter, (any_fn)toln68k_release_timeslice,
	(any_fn)toln68k_stop_emulating, (any_fn)toln68k_add_cycles, (any_fn)toln68k_release_cycles};

static int acked = -1;
static void ack(int level) { acked = level; }

int main(void) {
	/* 0: SSP 8000, PC 1000; vector 26 (level 2): 2000.
	 * 1000: JSR $1100.L; MOVE #$2000,SR; STOP #$2000
	 * 1100: ORI.W #5,D0; RTS
	 * 2000: STOP #$2700 */
	static const unsigned short main_code[] = {0x4EB9, 0x0000, 0x1100, 0x46FC, 0x2000, 0x4E72, 0x2000};
	static const unsigned short sub_code[] = {0x0040, 0x0005, 0x4E75};
	unsigned i;
	words[1] = 0x8000;
	words[3] = 0x1000;
	words[26 * 2 + 1] = 0x2000;
	for (i = 0; i < sizeof main_code / sizeof main_code[0]; ++i) words[0x1000 / 2 + i] = main_code[i];
	for (i = 0; i < sizeof sub_code / sizeof sub_code[0]; ++i) words[0x1100 / 2 + i] = sub_code[i];
	words[0x2000 / 2] = 0x4E72;
	words[0x2000 / 2 + 1] = 0x2700;

	fetch_list[0].low = 0;
	fetch_list[0].high = 0xFFFF;
	fetch_list[0].offset = (uintptr_t)words;
	fetch_list[1].low = TOLN68K_LIST_END;
	data_list[0].low = 0;
	data_list[0].high = 0xFFFF;
	data_list[0].handler = NULL;
	data_list[0].data = (uintptr_t)words;
	data_list[1].low = TOLN68K_LIST_END;
	toln68kcontext.fetch_region_list = fetch_list;
	toln68kcontext.read8_region_list = data_list;
	toln68kcontext.read16_region_list = data_list;
	toln68kcontext.write8_region_list = data_list;
	toln68kcontext.write16_region_list = data_list;
	toln68kcontext.read8_bank_table = read8_table;
	toln68kcontext.read16_bank_table = read16_table;
	toln68kcontext.write8_bank_table = write8_table;
	toln68kcontext.write16_bank_table = write16_table;
	toln68kcontext.fetch_bank_table = fetch_table;
	toln68kcontext.irq_ack = ack;
	toln68k_init();
	toln68k_SetBanks();
	if (toln68k_reset() != 0 || toln68k_get_register(TOLN68K_R_A7) != 0x8000 || toln68k_get_pc() != 0x1000) {
		fprintf(stderr, "reset: sp=%x pc=%x\n", toln68k_get_register(TOLN68K_R_A7), toln68k_get_pc());
		return 1;
	}
	/* The STOP ends the slice and the whole budget counts. */
	toln68k_emulate(1000);
	if (toln68k_get_register(TOLN68K_R_D0) != 5 || toln68k_get_pc() != 0x100E ||
	    toln68k_get_cycles_counter() != 1000 || !(toln68k_get_cpu_state() & TOLN68K_STOPPED)) {
		fprintf(stderr, "program: d0=%x pc=%x cycles=%d\n", toln68k_get_register(TOLN68K_R_D0), toln68k_get_pc(),
		        toln68k_get_cycles_counter());
		return 1;
	}
#ifdef TOLNC_HOOKED
	if (hook_calls != 2 || hook_pcs[0] != 0x1100 || hook_pcs[1] != 0x1006) {
		fprintf(stderr, "hook: %d calls\n", hook_calls);
		return 1;
	}
#endif
	if (toln68k_raise_irq(2, IRQ_VECTOR_AUTO) != 0 || toln68k_get_cpu_state() & TOLN68K_STOPPED) return 1;
	toln68k_emulate(10);
	if (acked != 2 || toln68k_get_register(TOLN68K_R_SR) != 0x2200 || toln68k_get_pc() != 0x2000 ||
	    toln68k_get_register(TOLN68K_R_A7) != 0x8000 - 6 ||
	    toln68k_get_context_size() != (int)sizeof(toln68k_context)) {
		fprintf(stderr, "irq: ack=%d pc=%x\n", acked, toln68k_get_pc());
		return 1;
	}
	for (i = 0; i < sizeof every_call / sizeof every_call[0]; ++i)
		if (!every_call[i]) return 1;
	puts("ok");
	return 0;
}
