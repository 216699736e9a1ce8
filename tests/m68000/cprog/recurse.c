/* Recursion: every call builds a frame (LINK/UNLK with the frame pointer
 * kept) and saves the registers it uses (MOVEM), and the deep ones check
 * that what they saved comes back intact. */
#include "rt.h"

__attribute__((noinline)) static uint32_t ackermann(uint32_t m, uint32_t n)
{
	if (m == 0)
		return n + 1;
	if (n == 0)
		return ackermann(m - 1, 1);
	return ackermann(m - 1, ackermann(m, n - 1));
}

__attribute__((noinline)) static uint32_t fib(uint32_t n)
{
	return n < 2 ? n : fib(n - 1) + fib(n - 2);
}

static uint32_t moves;
static uint8_t pegs[3][16];
static int heights[3];

__attribute__((noinline)) static void hanoi(int n, int from, int to, int via)
{
	if (n == 0)
		return;
	hanoi(n - 1, from, via, to);
	pegs[to][heights[to]++] = pegs[from][--heights[from]];
	moves++;
	hanoi(n - 1, via, to, from);
}

/* Many live values across the call force a wide register save. */
__attribute__((noinline)) static uint32_t juggle(uint32_t depth, uint32_t a, uint32_t b)
{
	uint32_t c = a ^ b, d = a + b, e = a - b, f = a << 3, g = b >> 2, h = a | b, k = a & b;
	uint32_t r;
	if (depth == 0)
		return c + d + e + f + g + h + k;
	r = juggle(depth - 1, d * 3u + 1u, e ^ 0x5A5A5A5Au);
	return r + (c ^ d) + (e ^ f) + (g ^ h) + k;
}

/* A local array keeps the frame large and addressed through the frame
 * pointer. */
__attribute__((noinline)) static uint32_t frames(int depth)
{
	volatile uint32_t local[10];
	uint32_t sum = 0;
	int i;
	for (i = 0; i < 10; i++)
		local[i] = (uint32_t)(depth * 10 + i);
	if (depth > 0)
		sum = frames(depth - 1);
	for (i = 0; i < 10; i++)
		sum += local[i];
	return sum;
}

int32_t prog_main(void)
{
	int i;
	out_line("ackermann", ackermann(2, 9));
	out_line("ackermann3", ackermann(3, 4));
	out_line("fib", fib(20));
	for (i = 0; i < 10; i++)
		pegs[0][i] = (uint8_t)(10 - i);
	heights[0] = 10;
	hanoi(10, 0, 2, 1);
	out_line("hanoi", moves);
	out_line("top", pegs[2][9]);
	out_line("juggle", juggle(40, 0x12345678u, 0x9ABCDEF0u));
	out_line("frames", frames(60));
	return heights[2] == 10 ? 0 : 1;
}
