/* Long multiply and divide: 32-bit products, quotients and remainders of
 * both signednesses (through the runtime's helpers), 16-bit products and
 * quotients that map onto the 68000's own instructions, and 64-bit sums that
 * need add, subtract and negate with extend. */
#include "rt.h"

static uint32_t hash;

static void mix(uint32_t v)
{
	hash = (hash ^ v) * 0x01000193u;
}

static int16_t s16(uint32_t v)
{
	return (int16_t)(v & 0xFFFF);
}

int32_t prog_main(void)
{
	uint32_t seed = 4242;
	uint64_t acc = 0x0123456789ABCDEFull, other = 0xFEDCBA9876543210ull;
	int i;

	hash = 2166136261u;
	for (i = 0; i < 400; i++) {
		uint32_t a = next_random(&seed) << 8 | (next_random(&seed) & 0xFF);
		uint32_t b = next_random(&seed) >> (i % 24);
		int32_t sa = (int32_t)a, sb = (int32_t)b;
		if (b == 0)
			b = 1 + (uint32_t)i;
		if (sb == 0 || sb == -1)
			sb = -2 - i;
		mix(a * b);
		mix((uint32_t)sa * (uint32_t)(sb | 1));
		mix(a / b);
		mix(a % b);
		mix((uint32_t)(sa / sb));
		mix((uint32_t)(sa % sb));
		/* 16 x 16 -> 32 and 32 / 16 shapes */
		mix((uint32_t)((int32_t)s16(a) * s16(b)));
		mix((uint32_t)(uint16_t)a * (uint16_t)b);
		mix((a & 0x7FFFFFu) / (uint16_t)(b | 1u));
		mix((uint32_t)((int32_t)(a & 0x3FFFFF) / s16(b | 1u)));
		mix(a / 10u);
		mix(a % 1000u);
		mix((uint32_t)(sa / 7));
		mix((uint32_t)(sa % -13));

		acc += ((uint64_t)a << 32) | b;
		other -= acc;
		if (i % 5 == 0)
			acc = 0 - acc;
		if (acc < other)
			mix(1);
		mix((uint32_t)(acc >> 32) ^ (uint32_t)acc);
		mix((uint32_t)(other >> 32) + (uint32_t)other);
	}
	out_line("hash", hash);
	out_line("acc-hi", (uint32_t)(acc >> 32));
	out_line("acc-lo", (uint32_t)acc);
	out_line("other-lo", (uint32_t)other);
	out_str("signed ");
	out_dec(-2147483647 - 1);
	out_char(' ');
	out_dec((int32_t)-123456789 / 1000);
	out_char(' ');
	out_dec((int32_t)-123456789 % 1000);
	out_char('\n');
	out_line("product", 0xFFFFFFFFu * 0xFFFFFFFFu);
	out_line("quotient", 0xFFFFFFFFu / 3u);
	return 0;
}
