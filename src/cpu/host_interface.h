/*
 * The functions and data a host emulator provides to the cores.  The cores
 * only read the fetch-window data and call these functions; the host owns
 * all of it.  Arguments and results are 32-bit ints unless a pointer is named.
 */
#ifndef CPU_HOST_INTERFACE_H
#define CPU_HOST_INTERFACE_H

#include "core_types.h"

CORE_API_BEGIN
#ifdef __cplusplus
extern "C" {
#endif

/* Bus family 16: bytes at addresses 0..0xFFFF. */
int cpu_readmem16(int address);
void cpu_writemem16(int address, int data);

/* Bus family 16bew: bytes and big-endian words at a 16-bit address. */
int cpu_readmem16bew(int address);
void cpu_writemem16bew(int address, int data);
int cpu_readmem16bew_word(int address);
void cpu_writemem16bew_word(int address, int data);

/* Bus family 20: bytes at segment * 16 + offset (not wrapped). */
int cpu_readmem20(int address);
void cpu_writemem20(int address, int data);

/* Bus family 29: byte addresses (bit address >> 3). */
int cpu_readmem29(int address);
int cpu_readmem29_word(int address);
int cpu_readmem29_dword(int address);
void cpu_writemem29(int address, int data);
void cpu_writemem29_word(int address, int data);
void cpu_writemem29_dword(int address, int data);

/* Bus family 32: addresses already masked to the processor's width. */
int cpu_readmem32(int address);
int cpu_readmem32_word(int address);
int cpu_readmem32_dword(int address);
void cpu_writemem32(int address, int data);
void cpu_writemem32_word(int address, int data);
void cpu_writemem32_dword(int address, int data);

/* Fetch window: re-read at every use, the host may change them in any call. */
extern unsigned char *OP_ROM;
extern unsigned char *OP_RAM;
extern unsigned char ophw;
extern unsigned char *cur_mrhard;

/* Re-target the fetch window to the region holding pc. */
void cpu_setOPbase16(int pc);
void cpu_setOPbase16bew(int pc);
void cpu_setOPbase20(int pc);
void cpu_setOPbase29(int pc);
void cpu_setOPbase32(int pc);

/* Ports: 16-bit numbers, byte values. */
int cpu_readport(int port);
void cpu_writeport(int port, int data);

/* Platform allocator of the handheld.  Callers never free a null block. */
void *_malloc(int size);
void _free(void *block);
void zeroru_free(void *block);

/* Host log, printf style. */
void logerror(const char *format, ...);

/* Program-counter notification of the hooked fast 68000 build. */
void m68000_change_pc(int pc);

/* Processor services, video timing, timers and state files of the
 * TMS34010 core.  Times are in host ticks, HOST_TICKS_PER_SECOND a second. */
#define HOST_TICKS_PER_SECOND 0x40000000

typedef struct HostTimer *TimerHandle;
typedef void (*TimerCallback)(int param);

/* The host's table of processor types, indexed by a BoardCpu's
 * processor_type with bits 8-15 cleared; types at or above CPU_TYPE_COUNT
 * have no entry. */
#define CPU_TYPE_COUNT 64
typedef struct ProcessorTypeEntry {
	void (*fetch_rebase)(int pc);
	unsigned (*pc_reader)(void);
} ProcessorTypeEntry;

/* One processor of the board; cpus[] is indexed by processor number. */
typedef struct BoardCpu {
	int processor_type;
} BoardCpu;

typedef struct BoardDescription {
	BoardCpu cpus[4];
	float frames_per_second;
	int screen_width;
} BoardDescription;

typedef struct MachineRecord {
	int screen_first_line;
	int screen_last_line;
	const BoardDescription *board;
} MachineRecord;

int cpu_getactivecpu(void);
int cpu_is_saving_context(int cpu);
void *cpu_getcontext(int cpu);
void cpu_set_halt_line(int cpu, int state);
void cpu_generate_internal_interrupt(int cpu, int bits);
void memorycontextswap(int cpu);
extern ProcessorTypeEntry cpuintf[CPU_TYPE_COUNT];
extern MachineRecord *Machine;
int cpu_getscanline(void);
int cpu_getscanlinetime(int line);
int cpu_gethorzbeampos(void);
TimerHandle timer_set(int duration, int param, TimerCallback callback);
void timer_remove(TimerHandle handle);
int osd_fwrite(StateFile *file, const void *buffer, int length);
int osd_fread(StateFile *file, void *buffer, int length);

#ifdef __cplusplus
}
#endif
CORE_API_END

#endif
