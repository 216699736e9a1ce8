// Flag lookup tables: small ones by 8-bit result, the two large ones by
// carry in, accumulator before and result, and the parity tables of the
// block I/O instructions.
#include "z80_internal.h"

using namespace z80core;

extern "C" {

unsigned char SZ[256];
unsigned char SZ_BIT[256];
unsigned char SZP[256];
unsigned char SZHV_inc[256];
unsigned char SZHV_dec[256];
// Both start null, and the ALU primitives index them without a check, so each must point at a
// filled table before arithmetic runs. A fill writes 0x20000 bytes.
unsigned char *SZHVC_add = nullptr;
unsigned char *SZHVC_sub = nullptr;

// Indexed by the low two bits of C times 4, plus the low two bits of the byte moved: C = 0x42 with
// byte 0x07 reads entry 2 * 4 + 3 = 11.
const unsigned char irep_tmp1[16] = {
	0, 0, 1, 0,
	0, 1, 0, 1,
	1, 0, 1, 1,
	0, 1, 1, 0,
};

const unsigned char drep_tmp1[16] = {
	0, 1, 0, 0,
	1, 0, 0, 1,
	0, 0, 1, 0,
	0, 1, 0, 1,
};

const unsigned char breg_tmp2[256] = {
	0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
	0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,
	1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,
};

}  // extern "C"

namespace z80core {

namespace {
// SF, YF and XF have the same positions as result bits 7, 5 and 3, so a mask copies them. r must
// already be cut to 8 bits, or the zero test would miss 0x100.
uint8_t sz_common(unsigned r) { return static_cast<uint8_t>((r & (SF | YF | XF)) | (r == 0 ? ZF : 0)); }
bool even_parity(unsigned v) {
	unsigned ones = 0;
	for (; v; v >>= 1) ones += v & 1;
	return (ones & 1) == 0;
}
}  // namespace

void build_small_flag_tables() {
	for (unsigned i = 0; i < 256; ++i) {
		const uint8_t sz = sz_common(i);
		SZ[i] = sz;
		SZ_BIT[i] = i == 0 ? (ZF | VF) : sz;
		SZP[i] = static_cast<uint8_t>(sz | (even_parity(i) ? PF : 0));
		// The result alone tells the flags: 0x80 can only come from 0x7F, and a low nibble of 0
		// means a carry out of bit 3. CF is left out because inc8 keeps the old one.
		SZHV_inc[i] = static_cast<uint8_t>(sz | (i == 0x80 ? VF : 0) | ((i & 0x0F) == 0 ? HF : 0));
		SZHV_dec[i] = static_cast<uint8_t>(sz | NF | (i == 0x7F ? VF : 0) | ((i & 0x0F) == 0x0F ? HF : 0));
	}
}

void fill_add_table(uint8_t *t) {
	for (unsigned c = 0; c < 2; ++c)
		for (unsigned old = 0; old < 256; ++old)
			for (unsigned nw = 0; nw < 256; ++nw) {
				const unsigned operand = (nw - old - c) & 0xFF;
				unsigned f = sz_common(nw);
				// With carry in, an equal result means the operand was 0xFF: 0x12 + 0xFF + 1 gives
				// 0x12 and sets both HF and CF. Without it, equal means 0 was added, hence the
				// strict comparison.
				if (c ? (nw & 0x0F) <= (old & 0x0F) : (nw & 0x0F) < (old & 0x0F)) f |= HF;
				if (c ? nw <= old : nw < old) f |= CF;
				if (((operand ^ old ^ 0x80) & (operand ^ nw)) & 0x80) f |= VF;
				t[(c << 16) | (old << 8) | nw] = static_cast<uint8_t>(f);
			}
}

void fill_sub_table(uint8_t *t) {
	for (unsigned c = 0; c < 2; ++c)
		for (unsigned old = 0; old < 256; ++old)
			for (unsigned nw = 0; nw < 256; ++nw) {
				const unsigned operand = (old - nw - c) & 0xFF;
				unsigned f = sz_common(nw) | NF;
				if (c ? (nw & 0x0F) >= (old & 0x0F) : (nw & 0x0F) > (old & 0x0F)) f |= HF;
				if (c ? nw >= old : nw > old) f |= CF;
				// Overflow needs operands of different sign and a result whose sign differs from
				// the old accumulator, as in 0x80 - 0x01 = 0x7F.
				if (((operand ^ old) & (old ^ nw)) & 0x80) f |= VF;
				t[(c << 16) | (old << 8) | nw] = static_cast<uint8_t>(f);
			}
}

}  // namespace z80core
