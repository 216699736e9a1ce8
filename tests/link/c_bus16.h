/* The bus-16 side of a plain C host: 64 KB of flat memory that is also the
 * fetch window, one region, and the three bus functions.  Included once by
 * each C host of a byte-wide core. */
#ifndef C_BUS16_H
#define C_BUS16_H

#include "cpu/host_interface.h"

static unsigned char memory[0x10000];
static unsigned char regions[0x1000];
unsigned char *OP_ROM = memory;
unsigned char *OP_RAM = memory;
unsigned char ophw = 0;
unsigned char *cur_mrhard = regions;

int cpu_readmem16(int address) { return memory[address & 0xFFFF]; }
void cpu_writemem16(int address, int data) { memory[address & 0xFFFF] = (unsigned char)data; }
void cpu_setOPbase16(int pc) { (void)pc; }

#endif
