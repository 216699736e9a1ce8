/* Library support that gcc expects from the 68000 target.  The libgcc of the
 * installed cross compiler is built for the 68020 (it uses mulu.l, divu.l and
 * friends), so the images carry these plain-68000 versions instead. */
#include <stddef.h>
#include <stdint.h>

void *memcpy(void *dst, const void *src, size_t n)
{
	uint8_t *d = dst;
	const uint8_t *s = src;
	while (n--)
		*d++ = *s++;
	return dst;
}

void *memmove(void *dst, const void *src, size_t n)
{
	uint8_t *d = dst;
	const uint8_t *s = src;
	if (d < s) {
		while (n--)
			*d++ = *s++;
	} else {
		while (n--)
			d[n] = s[n];
	}
	return dst;
}

void *memset(void *dst, int c, size_t n)
{
	uint8_t *d = dst;
	while (n--)
		*d++ = (uint8_t)c;
	return dst;
}

int memcmp(const void *a, const void *b, size_t n)
{
	const uint8_t *x = a, *y = b;
	for (; n; n--, x++, y++)
		if (*x != *y)
			return *x - *y;
	return 0;
}

/* mulu.w: 16 x 16 -> 32.  Written out, since gcc turns a plain product
 * of two widened halves back into a call of __mulsi3. */
static inline uint32_t mulu16(uint16_t a, uint16_t b)
{
	uint32_t r = a;
	__asm__("mulu.w %1,%0" : "+d"(r) : "dmi"(b) : "cc");
	return r;
}

/* 32 x 32 -> 32 from three 16 x 16 products. */
uint32_t __mulsi3(uint32_t a, uint32_t b)
{
	uint16_t al = (uint16_t)a, ah = (uint16_t)(a >> 16);
	uint16_t bl = (uint16_t)b, bh = (uint16_t)(b >> 16);
	uint32_t cross = mulu16(ah, bl) + mulu16(al, bh);
	return mulu16(al, bl) + (cross << 16);
}

/* divu.w: 32 / 16 with a quotient that must fit 16 bits. */
static inline uint32_t divu16(uint32_t n, uint16_t d)
{
	__asm__("divu.w %1,%0" : "+d"(n) : "dmi"(d) : "cc");
	return n; /* remainder << 16 | quotient */
}

static uint32_t udivmod(uint32_t n, uint32_t d, uint32_t *rem)
{
	if (d < 0x10000u) {
		/* Two divu.w steps, high word first: each quotient fits 16 bits. */
		uint32_t hi = divu16(n >> 16, (uint16_t)d);
		uint32_t lo = divu16((hi & 0xFFFF0000u) | (n & 0xFFFFu), (uint16_t)d);
		*rem = lo >> 16;
		return (hi << 16) | (lo & 0xFFFFu);
	}
	uint32_t q = 0, r = 0;
	int i;
	for (i = 31; i >= 0; i--) {
		r = (r << 1) | ((n >> i) & 1u);
		if (r >= d) {
			r -= d;
			q |= 1u << i;
		}
	}
	*rem = r;
	return q;
}

uint32_t __udivsi3(uint32_t n, uint32_t d)
{
	uint32_t r;
	return udivmod(n, d, &r);
}

uint32_t __umodsi3(uint32_t n, uint32_t d)
{
	uint32_t r;
	udivmod(n, d, &r);
	return r;
}

int32_t __divsi3(int32_t n, int32_t d)
{
	uint32_t un = n < 0 ? 0u - (uint32_t)n : (uint32_t)n;
	uint32_t ud = d < 0 ? 0u - (uint32_t)d : (uint32_t)d;
	uint32_t r, q = udivmod(un, ud, &r);
	return (int32_t)((n < 0) != (d < 0) ? 0u - q : q);
}

int32_t __modsi3(int32_t n, int32_t d)
{
	uint32_t un = n < 0 ? 0u - (uint32_t)n : (uint32_t)n;
	uint32_t ud = d < 0 ? 0u - (uint32_t)d : (uint32_t)d;
	uint32_t r;
	udivmod(un, ud, &r);
	return (int32_t)(n < 0 ? 0u - r : r);
}
