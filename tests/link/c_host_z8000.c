/* A plain C host for the Z8000 module: its own 16bew bus, ports, allocator
 * and log, linked with the C compiler.  Runs a short program, takes a
 * vectored interrupt and checks what happened. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cpu/host_interface.h"
#include "cpu/z8000/z8000.h"

/* 32768 big-endian words in host order: the byte at A is memory[A ^ 1]. */
static unsigned char memory[0x10000];
static unsigned char regions[0x1000];
unsigned char *OP_ROM = memory;
unsigned char *OP_RAM = memory;
unsigned char ophw = 0;
unsigned char *cur_mrhard = regions;

int cpu_readmem16bew(int address) { return memory[(address & 0xFFFF) ^ 1]; }
void cpu_writemem16bew(int address, int data) { memory[(address & 0xFFFF) ^ 1] = (unsigned char)data; }
int cpu_readmem16bew_word(int address) {
	unsigned short w;
	memcpy(&w, memory + (address & 0xFFFE), 2);
	return w;
}
void cpu_writemem16bew_word(int address, int data) {
	unsigned short w = (unsigned short)data;
	memcpy(memory + (address & 0xFFFE), &w, 2);
}
void cpu_setOPbase16bew(int pc) { (void)pc; }

static int port_out = -1;
int cpu_readport(int port) { return port & 0xFF; }
void cpu_writeport(int port, int data) { port_out = (port << 8) | (data & 0xFF); }

static int blocks = 0;
void *_malloc(int size) {
	++blocks;
	return malloc((size_t)size);
}
void zeroru_free(void *block) {
	--blocks;
	free(block);
}
void logerror(const char *format, ...) { fprintf(stderr, "log: %s", format); }

static void put(unsigned address, unsigned word) {
	unsigned short w = (unsigned short)word;
	memcpy(memory + address, &w, 2);
}
static unsigned get(unsigned address) {
	unsigned short w;
	memcpy(&w, memory + address, 2);
	return w;
}

static int ack(int line) { return line == Z8000_INT_VI ? 0x0403 : 0; }

int main(void) {
	/* 0100: LDK R1,#10; LDK R2,#0; ADD R2,R1; DJNZ R1,-2; LD 0200h,R2;
	 *       OUTB 0034h,RL2; EI VI; HALT
	 * vector 3 at psap 1000h + 1Eh + 6: 0300h, an IRET */
	static const unsigned program[] = {0xBD1A, 0xBD20, 0x8112, 0xF182, 0x6F02, 0x0200, 0x3AA6, 0x0034, 0x7C05, 0x7A00};
	unsigned i;
	int used;
	for (i = 0; i < sizeof program / sizeof program[0]; ++i) put(0x100 + 2 * i, program[i]);
	put(2, 0x4000);
	put(4, 0x0100);
	put(0x1000 + 0x1C, 0x4000);
	put(0x1000 + 0x1E + 6, 0x0300);
	put(0x0300, 0x7B00);
	z8000_reset(NULL);
	z8000_set_irq_callback(ack);
	z8000_set_reg(Z8000_R_PSAP, 0x1000);
	z8000_set_reg(Z8000_R_R15, 0x8000);
	/* 5 + 5 + 10 * 15 + 11 + 12 + 7 cycles, then HALT ends the slice */
	used = z8000_execute(1000);
	if (get(0x200) != 55 || used != 1000 || port_out != 0x3437 || z8000_get_pc() != 0x114) {
		fprintf(stderr, "program: mem=%u used=%d out=%x pc=%x\n", get(0x200), used, port_out, z8000_get_pc());
		return 1;
	}
	z8000_set_irq_line(Z8000_INT_VI, 1);
	used = z8000_execute(0); /* entry and the IRET */
	if (used != 13 || z8000_get_pc() != 0x114 || z8000_get_reg(Z8000_R_R15) != 0x8000 ||
	    z8000_get_context(NULL) != sizeof(z8000_Regs)) {
		fprintf(stderr, "interrupt: used=%d pc=%x sp=%x\n", used, z8000_get_pc(), z8000_get_reg(Z8000_R_R15));
		return 1;
	}
	z8000_exit();
	if (z8000_exec != NULL || blocks != 0) return 1;
	puts("ok");
	return 0;
}
