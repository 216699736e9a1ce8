/* A host written in plain C: it provides the host interface itself and
 * links the Z80 module with the C compiler, proving the module needs no C++
 * runtime.  Runs a short program and checks what it did. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "c_bus16.h"
#include "cpu/z80/z80.h"

static int last_port = -1, last_port_value = -1;

int cpu_readport(int port) { (void)port; return 0xFF; }
void cpu_writeport(int port, int data) {
	last_port = port;
	last_port_value = data;
}
void *_malloc(int size) { return malloc((size_t)size); }
void _free(void *block) { free(block); }
void zeroru_free(void *block) { free(block); }

int main(void) {
	/* LD A,5; ADD A,3; LD (8000h),A; OUT (12h),A; HALT */
	static const unsigned char program[] = {0x3E, 0x05, 0xC6, 0x03, 0x32, 0x00, 0x80, 0xD3, 0x12, 0x76};
	int used;
	memcpy(memory, program, sizeof program);
	z80_reset(NULL);
	used = z80_execute(1000);
	if (memory[0x8000] != 8 || last_port != 0x0812 || last_port_value != 8 || !z80_get_reg(Z80_R_HALT)) {
		fprintf(stderr, "program result wrong: mem=%d port=%x/%d\n", memory[0x8000], last_port, last_port_value);
		return 1;
	}
	/* 7 + 7 + 13 + 11 + 4 = 42, then the HALT burns the 958 left in fours:
	 * 240 * 4 = 960, so 1002 in all. */
	if (used != 1002 || z80_get_pc() != 9) {
		fprintf(stderr, "cycles %d pc %u\n", used, z80_get_pc());
		return 1;
	}
	if (z80_get_context(NULL) != sizeof(Z80_Regs)) return 1;
	z80_exit();
	puts("ok");
	return 0;
}
