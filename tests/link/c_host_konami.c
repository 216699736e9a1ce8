/* A plain C host for the Konami module: its own host interface, linked with
 * the C compiler.  Runs a short program and checks what it did. */
#include <stdio.h>
#include <string.h>

#include "c_bus16.h"
#include "cpu/konami/konami.h"



static int acked = -1;
static int ack(int line) {
	acked = line;
	return 0;
}

static int lines = -1;
static void set_lines(int value) { lines = value; }

int main(void) {
	/* 1000: LDS #$7000; LDA #5; ADDA #3; STA $8000; SETLINE #$A5;
	 *       ANDCC #$EF (clear I); BRA *
	 * FFF8: IRQ vector 2000; FFFE: reset vector 1000 */
	static const unsigned char program[] = {0x48, 0x70, 0x00, 0x10, 0x05, 0x14, 0x03, 0x3A, 0x07, 0x80,
	                                        0x00, 0x38, 0xA5, 0x3C, 0xEF, 0x60, 0xFE};
	int used;
	memcpy(memory + 0x1000, program, sizeof program);
	memory[0xFFFE] = 0x10;
	memory[0xFFF8] = 0x20;
	konami_reset(NULL);
	konami_set_irq_callback(ack);
	konami_cpu_setlines_callback = set_lines;
	/* 3 + 2 + 2 + 4 + 2 + 3 = 16 cycles; the branch to itself then ends the
	 * slice, which returns its whole budget plus the branch's 3. */
	used = konami_execute(100);
	if (memory[0x8000] != 8 || used != 103 || konami_get_pc() != 0x100F || lines != 0xA5) {
		fprintf(stderr, "program: mem=%d used=%d pc=%x lines=%x\n", memory[0x8000], used, konami_get_pc(), lines);
		return 1;
	}
	konami_set_irq_line(KONAMI_INT_IRQ, 1);
	if (acked != KONAMI_INT_IRQ || konami_get_pc() != 0x2000 || konami_get_sp() != 0x7000 - 12 ||
	    konami_get_context(NULL) != sizeof(konami_Regs)) {
		fprintf(stderr, "irq: ack=%d pc=%x\n", acked, konami_get_pc());
		return 1;
	}
	konami_exit();
	if (konami_cpu_setlines_callback != NULL) return 1;
	puts("ok");
	return 0;
}
