/* A plain C host for the 6809 module: its own host interface, linked with
 * the C compiler.  Runs a short program and checks what it did. */
#include <stdio.h>
#include <string.h>

#include "c_bus16.h"
#include "cpu/m6809/m6809.h"



static int acked = -1;
static int ack(int line) {
	acked = line;
	return 0;
}

int main(void) {
	/* 1000: LDS #$7000; LDA #5; ADDA #3; STA $8000; ANDCC #$EF (clear I); SYNC
	 * FFF8: IRQ vector 2000; FFFE: reset vector 1000; 2000: SYNC */
	static const unsigned char program[] = {0x10, 0xCE, 0x70, 0x00, 0x86, 0x05, 0x8B, 0x03,
	                                        0xB7, 0x80, 0x00, 0x1C, 0xEF, 0x13};
	int used;
	memcpy(memory + 0x1000, program, sizeof program);
	memory[0xFFFE] = 0x10;
	memory[0xFFF8] = 0x20;
	memory[0x2000] = 0x13;
	m6809_reset(NULL);
	m6809_set_irq_callback(ack);
	/* 4 + 2 + 2 + 5 + 3 + 4 = 20 cycles, but a slice that ends waiting in
	 * SYNC returns its whole budget plus the SYNC's 4. */
	used = m6809_execute(100);
	if (memory[0x8000] != 8 || used != 104 || m6809_get_pc() != 0x100E) {
		fprintf(stderr, "program: mem=%d used=%d pc=%x\n", memory[0x8000], used, m6809_get_pc());
		return 1;
	}
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	if (acked != M6809_INT_IRQ || m6809_get_pc() != 0x2000 || m6809_get_sp() != 0x7000 - 12 ||
	    m6809_get_context(NULL) != sizeof(m6809_Regs)) {
		fprintf(stderr, "irq: ack=%d pc=%x\n", acked, m6809_get_pc());
		return 1;
	}
	puts("ok");
	return 0;
}
