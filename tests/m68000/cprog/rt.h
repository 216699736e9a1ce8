/* Runtime of the compiled test programs: character output and a few
 * formatting helpers.  The same source builds for the 68000 image, where
 * output goes to the machine's output address, and natively inside the test,
 * where it goes to the test's buffer, so both runs print the same text. */
#ifndef CPROG_RT_H
#define CPROG_RT_H

#include <stdint.h>

#ifdef __m68k__
#include "cprog_abi.h"
static inline void out_char(int c)
{
	*(volatile uint8_t *)CPROG_OUT_ADDR = (uint8_t)c;
}
#else
#ifdef __cplusplus
extern "C"
#endif
	void cprog_out_char(int c);
static inline void out_char(int c)
{
	cprog_out_char(c);
}
#endif

static inline void out_str(const char *s)
{
	while (*s)
		out_char(*s++);
}

static inline void out_hex(uint32_t v)
{
	int i;
	for (i = 28; i >= 0; i -= 4)
		out_char("0123456789abcdef"[(v >> i) & 15]);
}

static inline void out_dec(int32_t v)
{
	char buf[12];
	int n = 0;
	uint32_t u = v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
	if (v < 0)
		out_char('-');
	do {
		buf[n++] = (char)('0' + u % 10u);
		u /= 10u;
	} while (u);
	while (n)
		out_char(buf[--n]);
}

static inline void out_line(const char *label, uint32_t v)
{
	out_str(label);
	out_char(' ');
	out_hex(v);
	out_char('\n');
}

/* A small deterministic generator, so data sets need no tables. */
static inline uint32_t next_random(uint32_t *state)
{
	*state = *state * 1103515245u + 12345u;
	return *state >> 8;
}

#endif
