/* A plain C host for the TMS34010 module: 64 KB of memory mirrored through
 * bus 29, one region, stand-ins of the processor services, linked with the
 * C compiler.  Runs a short program, takes an NMI and checks them. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cpu/host_interface.h"
#include "cpu/tms34010/tms34010.h"

/* The helpers in this file mask byte addresses to 0xFFFF, so they never reach the two extra bytes:
   a word at 0xFFFF takes its high byte from address 0. */
static unsigned char memory[0x10000 + 2];
static unsigned char regions[1u << 19];
unsigned char *OP_ROM = memory;
unsigned char *OP_RAM = memory;
unsigned char ophw = 0;
unsigned char *cur_mrhard = regions;

static unsigned byte_at(int a) { return memory[a & 0xFFFF]; }
int cpu_readmem29(int a) { return (int)byte_at(a); }
/* Low byte first: bytes C0 09 read as 0x09C0. */
int cpu_readmem29_word(int a) { return (int)(byte_at(a) | byte_at(a + 1) << 8); }
int cpu_readmem29_dword(int a) {
	/* Joined as unsigned, because shifting a high half of 0x8000 or more would overflow a signed
	   int. */
	return (int)((unsigned)cpu_readmem29_word(a) | (unsigned)cpu_readmem29_word(a + 2) << 16);
}
void cpu_writemem29(int a, int v) { memory[a & 0xFFFF] = (unsigned char)v; }
void cpu_writemem29_word(int a, int v) {
	cpu_writemem29(a, v);
	cpu_writemem29(a + 1, v >> 8);
}
void cpu_writemem29_dword(int a, int v) {
	cpu_writemem29_word(a, v);
	cpu_writemem29_word(a + 2, (int)((unsigned)v >> 16));
}
void cpu_setOPbase29(int pc) { (void)pc; }

/* Sum of the halt states the core asks for; main expects it to stay 0. */
static int halts;
int cpu_getactivecpu(void) { return 0; }
int cpu_is_saving_context(int cpu) { (void)cpu; return 0; }
void *cpu_getcontext(int cpu) { (void)cpu; return NULL; }
void cpu_set_halt_line(int cpu, int state) { (void)cpu; halts += state; }
void cpu_generate_internal_interrupt(int cpu, int bits) { (void)cpu; (void)bits; }
void memorycontextswap(int cpu) { (void)cpu; }
ProcessorTypeEntry cpuintf[CPU_TYPE_COUNT];
static BoardDescription board = {{{0}}, 60.0f, 320};
static MachineRecord machine = {0, 239, &board};
MachineRecord *Machine = &machine;
int cpu_getscanline(void) { return 0; }
int cpu_getscanlinetime(int line) { (void)line; return 1000; }
int cpu_gethorzbeampos(void) { return 0; }
TimerHandle timer_set(int duration, int param, TimerCallback callback) {
	(void)duration; (void)param; (void)callback;
	/* The callback is dropped, so no timer ever fires and the core only moves when main calls it. */
	return NULL;
}
void timer_remove(TimerHandle handle) { (void)handle; }
int osd_fwrite(StateFile *file, const void *buffer, int length) { (void)file; (void)buffer; return length; }
/* Zero-fills the buffer and reports a full read, so the caller never sees uninitialised bytes. */
int osd_fread(StateFile *file, void *buffer, int length) { (void)file; memset(buffer, 0, (size_t)length); return length; }
void *_malloc(int size) { return malloc((size_t)size); }
void zeroru_free(void *block) { free(block); }

static void put_word(unsigned a, unsigned w) {
	memory[a & 0xFFFF] = (unsigned char)w;
	memory[(a + 1) & 0xFFFF] = (unsigned char)(w >> 8);
}
static void put_long(unsigned a, unsigned v) {
	put_word(a, v & 0xFFFF);
	put_word(a + 2, v >> 16);
}

int main(void) {
	/* bit 8000h: MOVI 5,A0; ADDK 3,A0; MOVE A0,@40000h,0; JRUC -1
	 * reset vector: 8000h; NMI vector: 9000h, JRUC -1 there */
	static const unsigned program[] = {0x09C0, 5, 0x1060, 0x0580, 0x0000, 0x0004, 0xC0FF};
	unsigned i;
	int used;
	/* The core counts addresses in bits, memory in bytes: bit 8000h is byte 0x1000, and each
	   16-bit word advances the PC by 0x10. */
	for (i = 0; i < sizeof program / sizeof program[0]; ++i) put_word(0x1000 + 2 * i, program[i]);
	/* Bit address FFFFFFE0h divided by 8; put_word masks it to byte 0xFFFC. Both vectors must be
	   in place before the core uses them. */
	put_long(0x1FFFFFFC, 0x8000);
	put_long(0xFFFFFEE0u >> 3, 0x9000);
	put_word(0x9000 >> 3, 0xC0FF);
	tms34010_reset(NULL);
	/* In bytes this is 0x10000, just past the end, so the 8 bytes the NMI pushes land at 0xFFF8 to
	   0xFFFF. They cover the reset vector, which has been read by then, but not the NMI vector at
	   0xFFDC. */
	tms34010_set_sp(0x80000);
	/* 2 + 1 + 3 + 2 cycles in the group of four */
	used = tms34010_execute(0);
	/* Bit 40000h is byte 0x8000, which gets 5 + 3. Six words precede the JRUC, so its jump to
	   itself leaves the PC at 0x8000 + 6 * 0x10 = 0x8060. */
	if (memory[0x8000] != 8 || used != 8 || tms34010_get_pc() != 0x8060) {
		fprintf(stderr, "program: mem=%d used=%d pc=%x\n", memory[0x8000], used, tms34010_get_pc());
		return 1;
	}
	tms34010_internal_interrupt(0x0100);
	/* The interrupt is taken inside the call, with no execute in between. PC and status are pushed
	   as 32 bits each, hence SP down by 64 bits. */
	if (tms34010_get_pc() != 0x9000 || tms34010_get_sp() != 0x80000 - 64 ||
	    tms34010_get_context(NULL) != sizeof(tms34010_regs) || halts != 0) {
		fprintf(stderr, "nmi: pc=%x sp=%x\n", tms34010_get_pc(), tms34010_get_sp());
		return 1;
	}
	tms34010_exit();
	puts("ok");
	return 0;
}
