/* The bus-32 side of a plain C host: 64 KB of native 16-bit words (the
 * 68000 word at A in words[A / 2]) that are also the fetch window, one
 * region, and the six bus functions.  Included once by each C host of a
 * 68000 module. */
#ifndef C_BUS32_H
#define C_BUS32_H

#include "cpu/host_interface.h"

static unsigned short words[0x8000];
static unsigned char regions[0x8000];
unsigned char *OP_ROM = (unsigned char *)words;
unsigned char *OP_RAM = (unsigned char *)words;
unsigned char ophw = 0;
unsigned char *cur_mrhard = regions;

static unsigned byte_at(int a) {
	const unsigned w = words[(a & 0xFFFF) >> 1];
	return (a & 1) ? (w & 0xFF) : (w >> 8);
}
static void set_byte(int a, int v) {
	unsigned short *w = &words[(a & 0xFFFF) >> 1];
	*w = (a & 1) ? (unsigned short)((*w & 0xFF00) | (v & 0xFF)) : (unsigned short)((*w & 0xFF) | (v & 0xFF) << 8);
}
int cpu_readmem32(int a) { return (int)byte_at(a); }
int cpu_readmem32_word(int a) { return (int)(byte_at(a) << 8 | byte_at(a + 1)); }
int cpu_readmem32_dword(int a) { return (int)((unsigned)cpu_readmem32_word(a) << 16 | (unsigned)cpu_readmem32_word(a + 2)); }
void cpu_writemem32(int a, int v) { set_byte(a, v); }
void cpu_writemem32_word(int a, int v) {
	set_byte(a, v >> 8);
	set_byte(a + 1, v);
}
void cpu_writemem32_dword(int a, int v) {
	cpu_writemem32_word(a, (int)((unsigned)v >> 16));
	cpu_writemem32_word(a + 2, v);
}
void cpu_setOPbase32(int pc) { (void)pc; }

#endif
