/* A plain C host for the V-series module: its own bus family 20, ports and
 * fetch window, linked with the C compiler.  Runs a short program on each
 * model and checks what it did. */
#include <stdio.h>
#include <string.h>

#include "cpu/host_interface.h"
#include "cpu/nec/nec.h"

/* 1 MB and the 64 KB less 15 bytes that segment:offset reaches above it. */
static unsigned char memory[0x10FFF1];
static unsigned char regions[0x1100];
unsigned char *OP_ROM = memory;
unsigned char *OP_RAM = memory;
unsigned char ophw = 0;
unsigned char *cur_mrhard = regions;

int cpu_readmem20(int address) { return memory[(unsigned)address % sizeof memory]; }
void cpu_writemem20(int address, int data) { memory[(unsigned)address % sizeof memory] = (unsigned char)data; }
void cpu_setOPbase20(int pc) { (void)pc; }

static int port_seen = -1, port_value = -1;
int cpu_readport(int port) { return port & 0xFF; }
void cpu_writeport(int port, int data) {
	port_seen = port;
	port_value = data;
}

static int acked = -1;
static int ack(int line) {
	acked = line;
	return 0x40;
}

int main(void) {
	/* FFFF:0000 JMP 1000:0000.  There: MOV AX,5; ADD AX,3; MOV [8000],AX;
	 * OUT 10h,AL; IN AL,22h; STI; HLT.  Vector 40h at 2000:0000. */
	static const unsigned char reset[] = {0xEA, 0x00, 0x00, 0x00, 0x10};
	static const unsigned char program[] = {0xB8, 0x05, 0x00, 0x05, 0x03, 0x00, 0xA3, 0x00, 0x80,
	                                        0xE6, 0x10, 0xE4, 0x22, 0xFB, 0xF4};
	typedef int (*execute_fn)(int);
	static const execute_fn models[3] = {v20_execute, v30_execute, v33_execute};
	int i;
	memcpy(memory + 0xFFFF0, reset, sizeof reset);
	memcpy(memory + 0x10000, program, sizeof program);
	memory[0x100] = 0x00;
	memory[0x101] = 0x00;
	memory[0x102] = 0x00;
	memory[0x103] = 0x20;
	for (i = 0; i < 3; ++i) {
		int used;
		nec_reset(NULL);
		v30_set_irq_callback(ack);
		used = models[i](1000);
		if (used != 1000 || memory[0x8000] != 8 || port_seen != 0x10 || port_value != 8 ||
		    v20_get_reg(NEC_R_AX) != 0x22 || v33_get_pc() != 0x1000F) {
			fprintf(stderr, "model %d: used=%d mem=%d port=%x/%x ax=%x pc=%x\n", i, used, memory[0x8000], port_seen,
			        port_value, v20_get_reg(NEC_R_AX), v33_get_pc());
			return 1;
		}
	}
	nec_set_irq_line(NEC_INT_IRQ, 1);
	v30_execute(1);
	if (acked != NEC_INT_IRQ || nec_get_pc() != 0x20000 + 2 || nec_get_context(NULL) != sizeof(nec_Regs) ||
	    strcmp(v33_info(NULL, CORE_TEXT_NAME), "V33") != 0) {
		fprintf(stderr, "irq: ack=%d pc=%x\n", acked, nec_get_pc());
		return 1;
	}
	nec_exit();
	puts("ok");
	return 0;
}
