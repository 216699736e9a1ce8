/* Where a compiled test program meets the machine that runs it.  Shared by
 * the 68000 start-up code, the programs' runtime and the tests. */
#ifndef CPROG_ABI_H
#define CPROG_ABI_H

/* A byte written here is one character of the program's output. */
#define CPROG_OUT_ADDR 0x00FFF000
/* A long written here ends the program; the value is its exit status.
 * CPROG_EXCEPTION_STATUS | (PC & 0xFFFF) reports an unexpected exception
 * taken at that PC. */
#define CPROG_EXIT_ADDR 0x00FFF004
#define CPROG_EXCEPTION_STATUS 0xDEAD0000

/* Initial supervisor stack pointer: the top of the program's memory. */
#define CPROG_STACK_TOP 0x00080000

#endif
