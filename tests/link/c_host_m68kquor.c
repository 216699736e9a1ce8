/* A plain C host for both builds of the table-driven 68000 module: its own
 * bus family 32 over 64 KB of native 16-bit words, linked with the C
 * compiler.  Runs a short program, takes an interrupt and checks them. */
#include <stdio.h>
#include <string.h>

#include "cpu/host_interface.h"
#include "cpu/m68000/m68k.h"

#ifdef M68KQUOR_TOLN
int io_cycle_counter; /* the fast core's counter, which this host stands in for */
#define ENTRY(slot) toln_m68kv_##slot
#else
#define ENTRY(slot) m68000_##slot
#endif

#include "c_bus32.h"

static int acked = -1;
static int ack(int level) {
	acked = level;
	return IRQ_VECTOR_AUTO;
}

int main(void) {
	/* 0: SSP 8000, PC 1000; vector 26 (level 2): 2000.
	 * 1000: MOVEQ #5,D0; ADDQ.W #3,D0; MOVE.W D0,$3000; STOP #$2000
	 * 2000: STOP #$2700 */
	static const unsigned short program[] = {0x7005, 0x5640, 0x31C0, 0x3000, 0x4E72, 0x2000};
	int used;
	unsigned i;
	words[1] = 0x8000;
	words[3] = 0x1000;
	words[26 * 2 + 1] = 0x2000;
	for (i = 0; i < sizeof program / sizeof program[0]; ++i) words[0x1000 / 2 + i] = program[i];
	words[0x2000 / 2] = 0x4E72;
	words[0x2000 / 2 + 1] = 0x2700;
	/* A host may drive the lines and the loop before its first reset: the
	 * processor has nothing to run yet and takes no interrupt. */
	ENTRY(set_irq_line)(3, LINE_ACTIVE);
	ENTRY(set_nmi_line)(LINE_ACTIVE);
	ENTRY(set_nmi_line)(LINE_INACTIVE);
	if (ENTRY(execute)(100) != 100 || acked != -1 || ENTRY(get_pc)() != 0) {
		fprintf(stderr, "before reset: ack=%d pc=%x\n", acked, ENTRY(get_pc)());
		return 1;
	}
	ENTRY(reset)(NULL);
	ENTRY(set_irq_callback)(ack);
	/* 4 + 4 + 12 + 4 cycles; the STOP ends the slice. */
	used = ENTRY(execute)(1000);
	if (words[0x3000 / 2] != 8 || used != 1000 + 4 || ENTRY(get_pc)() != 0x100C) {
		fprintf(stderr, "program: mem=%u used=%d pc=%x\n", words[0x3000 / 2], used, ENTRY(get_pc)());
		return 1;
	}
	ENTRY(set_irq_line)(2, LINE_ACTIVE);
	if (acked != 2 || ENTRY(get_pc)() != 0x2000 || ENTRY(get_sp)() != 0x8000 - 6 ||
	    ENTRY(get_context)(NULL) != sizeof(m68ki_cpu_core) || m68k_get_reg(NULL, M68K_REG_SR) != 0x2200) {
		fprintf(stderr, "irq: ack=%d pc=%x sp=%x\n", acked, ENTRY(get_pc)(), ENTRY(get_sp)());
		return 1;
	}
	puts("ok");
	return 0;
}
