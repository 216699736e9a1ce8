/* Workload of the compiled-C benchmark: a mix of sorting, checksums,
 * multiplication, division and calls, repeated until the host stops it. */
#include "rt.h"

static uint32_t data[512];
static uint16_t words[256];

/* Takes a whole long per step, hence 32 shifts. 0 - (c & 1) is all ones or zero, which applies the
   polynomial without a branch. */
static uint32_t crc(const uint32_t *p, int n)
{
	uint32_t c = 0xFFFFFFFFu;
	int k;
	while (n--) {
		c ^= *p++;
		for (k = 0; k < 32; k++)
			c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
	}
	return ~c;
}

static void shell_sort(uint16_t *a, int n)
{
	int gap, i, j;
	for (gap = n / 2; gap > 0; gap /= 2)
		for (i = gap; i < n; i++) {
			uint16_t v = a[i];
			/* Testing j >= gap first keeps the index from going below 0. The last pass has gap 1,
			   which completes the sort. */
			for (j = i; j >= gap && a[j - gap] > v; j -= gap)
				a[j] = a[j - gap];
			a[j] = v;
		}
}

/* Depth 8 makes 511 calls, 256 of them leaves. */
__attribute__((noinline)) static uint32_t tree(uint32_t depth, uint32_t v)
{
	if (depth == 0)
		return v * 2654435761u;
	return tree(depth - 1, v + 1) ^ tree(depth - 1, v * 3u);
}

int32_t prog_main(void)
{
	uint32_t seed = 1, round = 0, h = 0;
	int i;
	for (;;) {
		for (i = 0; i < 512; i++)
			data[i] = next_random(&seed);
		for (i = 0; i < 256; i++)
			words[i] = (uint16_t)data[i];
		shell_sort(words, 256);
		h ^= crc(data, 64);
		/* The | 1 keeps the divisor from being zero. */
		for (i = 0; i < 256; i++)
			h += data[i] / ((uint32_t)words[i] | 1u) + data[i + 256] % 1000u;
		h ^= tree(8, h);
		out_line("round", round++);
		(void)h;
	}
}
