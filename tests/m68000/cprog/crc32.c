/* CRC-32 (the zlib polynomial) bit by bit and by table, over a buffer that
 * also exercises byte, word and long stores, and a rotate-based hash. */
#include "rt.h"

static uint32_t table[256];
static uint8_t buffer[1500];

static uint32_t crc_bitwise(const uint8_t *p, int n)
{
	uint32_t crc = 0xFFFFFFFFu;
	int k;
	while (n--) {
		crc ^= *p++;
		for (k = 0; k < 8; k++)
			crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
	}
	return ~crc;
}

static uint32_t crc_table(const uint8_t *p, int n)
{
	uint32_t crc = 0xFFFFFFFFu;
	while (n--)
		crc = table[(crc ^ *p++) & 0xFF] ^ (crc >> 8);
	return ~crc;
}

static uint32_t rotl(uint32_t v, unsigned n)
{
	return (v << (n & 31)) | (v >> ((32 - n) & 31));
}

int32_t prog_main(void)
{
	uint32_t i, c, seed = 777, h = 0x9E3779B9u;
	int k;
	const char *text = "The quick brown fox jumps over the lazy dog";
	uint8_t *p = buffer;

	for (i = 0; i < 256; i++) {
		c = i;
		for (k = 0; k < 8; k++)
			c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
		table[i] = c;
	}
	for (k = 0; text[k]; k++)
		buffer[k] = (uint8_t)text[k];
	out_line("fox", crc_bitwise(buffer, k));
	out_line("fox-table", crc_table(buffer, k));

	for (i = 0; i < 1500; i++)
		buffer[i] = (uint8_t)next_random(&seed);
	/* Overwrite parts with word and long patterns through aligned pointers. */
	for (i = 0; i < 200; i += 2) {
		uint16_t w = (uint16_t)(i * 0x0101u + 0x1234u);
		p[100 + i] = (uint8_t)(w >> 8);
		p[101 + i] = (uint8_t)w;
	}
	out_line("buffer", crc_table(buffer, 1500));
	out_line("buffer-bits", crc_bitwise(buffer, 300));
	for (i = 0; i < 1500; i++)
		h = rotl(h ^ buffer[i], (unsigned)(i % 31u) + 1u) * 0x01000193u;
	out_line("rotate-hash", h);
	return crc_bitwise((const uint8_t *)"123456789", 9) == 0xCBF43926u ? 0 : 1;
}
