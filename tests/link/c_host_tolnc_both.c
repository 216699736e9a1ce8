/* One C host with both 68000 modules: the fast core's hooked build and the
 * table-driven core's build for its folder, which counts in the fast
 * core's io_cycle_counter.  Each runs a program from its own memory and
 * leaves what it has not used in the one counter. */
#include <stdio.h>

#include "cpu/host_interface.h"
#include "cpu/m68000/m68k.h"
#include "cpu/toln/toln68k.h"

#include "c_bus32.h"
void m68000_change_pc(int pc) { (void)pc; }

static fetch_region fetch_list[2];
static memory_region data_list[2];
static memory_region tables[4][TOLN68K_BANKS];
static uintptr_t fetch_table[TOLN68K_BANKS];

int main(void) {
	/* 0: SSP 8000, PC 1000.  1000: NOP x 3, then NOPs on. */
	unsigned i;
	int used;
	words[1] = 0x8000;
	words[3] = 0x1000;
	for (i = 0; i < 0x100; ++i) words[0x1000 / 2 + i] = 0x4E71;

	fetch_list[0].high = 0xFFFF;
	fetch_list[0].offset = (uintptr_t)words;
	fetch_list[1].low = TOLN68K_LIST_END;
	data_list[0].high = 0xFFFF;
	data_list[0].data = (uintptr_t)words;
	data_list[1].low = TOLN68K_LIST_END;
	toln68kcontext.fetch_region_list = fetch_list;
	toln68kcontext.read8_region_list = data_list;
	toln68kcontext.read16_region_list = data_list;
	toln68kcontext.write8_region_list = data_list;
	toln68kcontext.write16_region_list = data_list;
	toln68kcontext.read8_bank_table = tables[0];
	toln68kcontext.read16_bank_table = tables[1];
	toln68kcontext.write8_bank_table = tables[2];
	toln68kcontext.write16_bank_table = tables[3];
	toln68kcontext.fetch_bank_table = fetch_table;
	toln68k_SetBanks();
	toln68k_reset();
	toln68k_emulate(10); /* three NOPs: 2 left over */
	if (io_cycle_counter != -2 || toln68k_get_cycles_counter() != 12) {
		fprintf(stderr, "fast core: counter=%d\n", io_cycle_counter);
		return 1;
	}
	toln_m68kv_reset(NULL);
	used = toln_m68kv_execute(10); /* the same three NOPs on the other core */
	if (used != 12 || io_cycle_counter != -2 || toln_m68kv_get_pc() != 0x1006) {
		fprintf(stderr, "table-driven core: used=%d counter=%d\n", used, io_cycle_counter);
		return 1;
	}
	puts("ok");
	return 0;
}
