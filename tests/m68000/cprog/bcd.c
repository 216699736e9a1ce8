/* Packed decimal arithmetic on long numbers (two digits a byte, most
 * significant first): factorials, powers of two and Fibonacci numbers by
 * repeated decimal addition, subtraction back down, and ten's complements.
 * On the 68000 the digit work is ABCD, SBCD and NBCD chained through X;
 * natively it is plain decimal arithmetic, and both must print the same. */
#include "rt.h"

#define LEN 40 /* bytes: 80 digits */

/* Carry or borrow out of the top digit, and whether the whole number, not just its last byte, is
   zero. */
struct flags {
	uint8_t carry, zero;
};

#ifdef __m68k__
/* Adds from the last byte up, with both pointers starting one past the end because of the
   predecrement. The move to CCR clears X and sets Z. ABCD clears Z on a nonzero byte but never
   sets it, so Z ends up describing all 40 bytes. DBRA leaves the flags alone, which keeps X alive
   between bytes, and runs count + 1 times, hence LEN - 1. */
static struct flags bcd_add(uint8_t *dst, const uint8_t *src)
{
	uint8_t *d = dst + LEN;
	const uint8_t *s = src + LEN;
	int16_t count = LEN - 1;
	uint8_t c, z;
	__asm__ volatile("move.w #4,%%ccr\n"
			 "1:\tabcd -(%1),-(%0)\n"
			 "\tdbra %2,1b\n"
			 "\tscs %3\n"
			 "\tseq %4"
			 : "+a"(d), "+a"(s), "+d"(count), "=d"(c), "=d"(z)
			 :
			 : "cc", "memory");
	/* Scc stores FF or 00, so one bit is enough to get 1 or 0. */
	struct flags f = {(uint8_t)(c & 1), (uint8_t)(z & 1)};
	return f;
}

/* Computes dst - src in place, with the same flag set-up and loop as bcd_add. The carry here is
   the final borrow. */
static struct flags bcd_sub(uint8_t *dst, const uint8_t *src)
{
	uint8_t *d = dst + LEN;
	const uint8_t *s = src + LEN;
	int16_t count = LEN - 1;
	uint8_t c, z;
	__asm__ volatile("move.w #4,%%ccr\n"
			 "1:\tsbcd -(%1),-(%0)\n"
			 "\tdbra %2,1b\n"
			 "\tscs %3\n"
			 "\tseq %4"
			 : "+a"(d), "+a"(s), "+d"(count), "=d"(c), "=d"(z)
			 :
			 : "cc", "memory");
	struct flags f = {(uint8_t)(c & 1), (uint8_t)(z & 1)};
	return f;
}

/* Computes 0 - dst, which modulo 10^80 is the ten's complement. The borrow is set for anything but
   zero. */
static struct flags bcd_neg(uint8_t *dst)
{
	uint8_t *d = dst + LEN;
	int16_t count = LEN - 1;
	uint8_t c, z;
	__asm__ volatile("move.w #4,%%ccr\n"
			 "1:\tnbcd -(%0)\n"
			 "\tdbra %1,1b\n"
			 "\tscs %2\n"
			 "\tseq %3"
			 : "+a"(d), "+d"(count), "=d"(c), "=d"(z)
			 :
			 : "cc", "memory");
	struct flags f = {(uint8_t)(c & 1), (uint8_t)(z & 1)};
	return f;
}

/* One byte in registers: the Dy,Dx forms with X given. */
static uint8_t bcd_add_byte(uint8_t a, uint8_t b, int x, uint8_t *carry)
{
	uint32_t r = a;
	/* 0x10 is the X bit, the only flag that ABCD takes as input. */
	uint16_t ccr = x ? 0x10 : 0;
	uint8_t c;
	__asm__("move.w %3,%%ccr\n\tabcd %2,%0\n\tscs %1" : "+d"(r), "=d"(c) : "d"((uint32_t)b), "d"(ccr) : "cc");
	*carry = c & 1;
	return (uint8_t)r;
}

static uint8_t bcd_sub_byte(uint8_t a, uint8_t b, int x, uint8_t *borrow)
{
	uint32_t r = a;
	uint16_t ccr = x ? 0x10 : 0;
	uint8_t c;
	__asm__("move.w %3,%%ccr\n\tsbcd %2,%0\n\tscs %1" : "+d"(r), "=d"(c) : "d"((uint32_t)b), "d"(ccr) : "cc");
	*borrow = c & 1;
	return (uint8_t)r;
}
#else
static int value(uint8_t b)
{
	return (b >> 4) * 10 + (b & 15);
}

static uint8_t packed(int v)
{
	/* Needs 0 to 99, so callers reduce first: 47 gives 0x47. */
	return (uint8_t)((v / 10) << 4 | (v % 10));
}

static struct flags bcd_add(uint8_t *dst, const uint8_t *src)
{
	int i, carry = 0, nonzero = 0;
	for (i = LEN - 1; i >= 0; i--) {
		/* At most 99 + 99 + 1 = 199, so the carry is never more than 1. For example 58 + 67 = 125
		   stores 0x25 and carries 1. */
		int v = value(dst[i]) + value(src[i]) + carry;
		carry = v >= 100;
		dst[i] = packed(v % 100);
		nonzero |= dst[i];
	}
	struct flags f = {(uint8_t)carry, (uint8_t)!nonzero};
	return f;
}

static struct flags bcd_sub(uint8_t *dst, const uint8_t *src)
{
	int i, borrow = 0, nonzero = 0;
	for (i = LEN - 1; i >= 0; i--) {
		int v = value(dst[i]) - value(src[i]) - borrow;
		borrow = v < 0;
		/* 23 - 58 is -35, stored as 0x65 with a borrow of 1. */
		dst[i] = packed(borrow ? v + 100 : v);
		nonzero |= dst[i];
	}
	struct flags f = {(uint8_t)borrow, (uint8_t)!nonzero};
	return f;
}

static struct flags bcd_neg(uint8_t *dst)
{
	static uint8_t zero[LEN];
	uint8_t copy[LEN];
	int i;
	/* The operand moves aside first, since dst has to become the zero that it is subtracted from. */
	for (i = 0; i < LEN; i++) {
		copy[i] = dst[i];
		dst[i] = 0;
	}
	(void)zero;
	return bcd_sub(dst, copy);
}

static uint8_t bcd_add_byte(uint8_t a, uint8_t b, int x, uint8_t *carry)
{
	int v = value(a) + value(b) + x;
	*carry = (uint8_t)(v >= 100);
	return packed(v % 100);
}

static uint8_t bcd_sub_byte(uint8_t a, uint8_t b, int x, uint8_t *borrow)
{
	int v = value(a) - value(b) - x;
	*borrow = (uint8_t)(v < 0);
	return packed(v < 0 ? v + 100 : v);
}
#endif

/* Leading zero bytes are skipped, not digits, so a number with an odd digit count shows one
   leading 0. The last byte is always printed, which makes zero "00". The flags are the caller's
   and may come from an earlier operation. */
static void print_number(const char *label, const uint8_t *n, struct flags f)
{
	int i = 0;
	out_str(label);
	out_char(' ');
	while (i < LEN - 1 && n[i] == 0)
		i++;
	for (; i < LEN; i++) {
		out_char('0' + (n[i] >> 4));
		out_char('0' + (n[i] & 15));
	}
	out_char(f.carry ? 'C' : '-');
	out_char(f.zero ? 'Z' : '-');
	out_char('\n');
}

static uint8_t a[LEN], b[LEN], c[LEN];

static void copy(uint8_t *dst, const uint8_t *src)
{
	int i;
	for (i = 0; i < LEN; i++)
		dst[i] = src[i];
}

int32_t prog_main(void)
{
	struct flags f = {0, 0};
	int n, k, bad = 0;
	uint8_t carry;
	uint32_t sum = 0;

	/* 40! by repeated addition */
	a[LEN - 1] = 1;
	for (n = 2; n <= 40; n++) {
		copy(b, a);
		/* b holds (n-1)!, and adding it n - 1 times to itself gives n!. 40! has 48 digits, so
		   nothing overflows. */
		for (k = 1; k < n; k++)
			f = bcd_add(a, b);
		if (n % 10 == 0)
			print_number("factorial", a, f);
	}
	/* 2^250 overflows 80 digits: the carry out shows it */
	for (n = 0; n < LEN; n++)
		a[n] = 0;
	a[LEN - 1] = 1;
	for (n = 1; n <= 270; n++) {
		copy(b, a);
		f = bcd_add(a, b);
		/* 2^265 is about 5.9 * 10^79 and still fits. Step 266 carries out, and from there on a
		   holds the power modulo 10^80. */
		if (n == 100 || n == 265 || n == 266 || n == 270)
			print_number("power", a, f);
	}
	/* Fibonacci up and back down */
	for (n = 0; n < LEN; n++)
		a[n] = b[n] = 0;
	b[LEN - 1] = 1;
	/* Each step turns the pair (a, b) into (b, a + b). From (0, 1), 300 steps reach the Fibonacci
	   numbers 300 and 301. */
	for (n = 0; n < 300; n++) {
		copy(c, b);
		f = bcd_add(b, a);
		copy(a, c);
		if (n == 150 || n == 299)
			print_number("fib", b, f);
	}
	/* Undoes one step at a time, (a, b) to (b - a, a), so it must end at (0, 1). The last
	   subtraction gives 0, and both lines below print its flags. */
	for (n = 0; n < 300; n++) {
		copy(c, a);
		f = bcd_sub(b, a);
		copy(a, b);
		copy(b, c);
	}
	print_number("back", a, f);
	print_number("back2", b, f);
	/* Ten's complement and back */
	copy(c, b);
	/* b is 1 here, so c becomes 80 nines. Adding 1 wraps to zero with a carry, and subtracting 1
	   again borrows back to all nines. */
	f = bcd_neg(c);
	print_number("negated", c, f);
	f = bcd_add(c, b);
	print_number("sum", c, f);
	if (!f.zero || !f.carry)
		bad++;
	f = bcd_sub(c, b);
	print_number("borrow", c, f);

	/* Every valid pair in the register forms, both X values */
	for (n = 0; n < 100; n++)
		for (k = 0; k < 100; k++) {
			uint8_t x = (uint8_t)((n / 10) << 4 | n % 10), y = (uint8_t)((k / 10) << 4 | k % 10);
			/* X is the parity of n + k. For 47 and 58 it is 1: the sum 106 gives 0x06 with a
			   carry, and the difference -12 gives 0x88 with a borrow. */
			uint8_t r = bcd_add_byte(x, y, (n + k) & 1, &carry);
			sum = sum * 3u + r + carry;
			r = bcd_sub_byte(x, y, (n ^ k) & 1, &carry);
			sum = sum * 5u + r + carry;
		}
	out_line("pairs", sum);
	return bad;
}
