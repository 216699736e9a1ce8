/*
 * The table-driven 68000 core as built for this folder: the toln_m68kv_
 * entry points, counting in io_cycle_counter.
 */
#ifndef CPU_TOLN_M68KQUOR_H
#define CPU_TOLN_M68KQUOR_H

#ifndef M68KQUOR_TOLN
#define M68KQUOR_TOLN
#endif
#include "../m68000/m68k.h"

#endif
