// ED page: register I/O, 16-bit ADC/SBC and loads, NEG, IM, RETN/RETI, the
// I and R loads, RRD/RLD and the block transfer, compare and I/O
// instructions with their repeating forms.
#include "z80_internal.h"

using namespace z80core;

namespace {

Z80_INLINE uint32_t BC() { return Z80.bc; }

void sbc_hl(uint32_t rr) {
	const uint32_t hl = Z80.hl;
	const uint32_t s = hl - rr - (F() & CF);
	F() = static_cast<uint8_t>(((s >> 8) & SF) | ((s & 0xFFFF) == 0 ? ZF : 0) | (((hl ^ rr ^ s) >> 8) & HF) |
	                           ((((rr ^ hl) & (hl ^ s)) >> 13) & VF) | NF | ((s >> 16) & CF));
	Z80.hl = s & 0xFFFF;
}

void adc_hl(uint32_t rr) {
	const uint32_t hl = Z80.hl;
	const uint32_t s = hl + rr + (F() & CF);
	F() = static_cast<uint8_t>(((s >> 8) & SF) | ((s & 0xFFFF) == 0 ? ZF : 0) | (((hl ^ rr ^ s) >> 8) & HF) |
	                           ((((hl ^ rr ^ 0x8000) & (rr ^ s)) >> 13) & VF) | ((s >> 16) & CF));
	Z80.hl = s & 0xFFFF;
}

void ld_a_ir(uint8_t v) {
	A() = v;
	F() = static_cast<uint8_t>(SZ[v] | (F() & CF) | (Z80.iff2 ? VF : 0));
}

// Flags shared by the block I/O passes: v the byte moved, `step` +1 for the
// incrementing forms and -1 for the decrementing ones.
void block_io_flags(uint8_t v, int step) {
	const uint8_t b = B(), c = C();
	unsigned f = SZ[b] | ((v >> 6) & NF);
	const int sum = static_cast<int>(v) + static_cast<int>(c) + step;
	if (sum & 0x100) f |= HF | CF;
	const unsigned char *t = step > 0 ? irep_tmp1 : drep_tmp1;
	if ((breg_tmp2[b] ^ t[(c & 3) * 4 + (v & 3)] ^ (c >> 2) ^ (v >> 2)) & 1) f |= VF;
	F() = static_cast<uint8_t>(f);
}

// One pass of a block instruction; returns true when its repeating form
// would stop here.  Bit 3 of the opcode selects the decrementing form.
template <int OP>
bool block_pass() {
	constexpr int step = (OP & 0x08) ? -1 : 1;
	constexpr int kind = OP & 3;
	const uint32_t hl = Z80.hl;
	const uint32_t next_hl = (hl + static_cast<uint32_t>(step)) & 0xFFFF;
	if constexpr (kind == 0) {  // LDI/LDD
		const uint8_t v = RM(hl);
		WM(Z80.de, v);
		const unsigned n = A() + v;
		const uint32_t bc = (BC() - 1) & 0xFFFF;
		F() = static_cast<uint8_t>((F() & (SF | ZF | CF)) | ((n & 0x02) << 4) | (n & XF) | (bc ? VF : 0));
		Z80.hl = next_hl;
		Z80.de = (Z80.de + static_cast<uint32_t>(step)) & 0xFFFF;
		Z80.bc = bc;
		return bc == 0;
	} else if constexpr (kind == 1) {  // CPI/CPD
		const uint8_t v = RM(hl);
		const uint8_t a = A();
		const uint8_t d = static_cast<uint8_t>(a - v);
		const unsigned h = (a ^ v ^ d) & HF;
		unsigned f = (SZ[d] & ~(YF | XF)) | h | NF | (F() & CF);
		const uint8_t k = static_cast<uint8_t>(h ? d - 1 : d);
		f |= ((k & 0x02) << 4) | (k & XF);
		Z80.hl = next_hl;
		const uint32_t bc = (BC() - 1) & 0xFFFF;
		Z80.bc = bc;
		if (bc) f |= VF;
		F() = static_cast<uint8_t>(f);
		return bc == 0 || (f & ZF);
	} else if constexpr (kind == 2) {  // INI/IND
		const uint8_t v = static_cast<uint8_t>(cpu_readport(static_cast<int>(BC())));
		B()--;
		WM(hl, v);
		Z80.hl = next_hl;
		block_io_flags(v, step);
		return B() == 0;
	} else {  // OUTI/OUTD
		const uint8_t v = RM(hl);
		B()--;
		cpu_writeport(static_cast<int>(BC()), v);
		Z80.hl = next_hl;
		block_io_flags(v, step);
		return B() == 0;
	}
}

// Repeating forms loop here instead of through the instruction loop; when
// the slice runs out, pc is left on the prefix so the instruction resumes.
template <int OP>
void block_repeat() {
	charge(cc[Z80_CYCLES_EXTRA][OP]);
	Z80.pc = (Z80.pc - 2) & 0xFFFF;
	for (;;) {
		if (block_pass<OP>()) {
			refund(cc[Z80_CYCLES_EXTRA][OP]);
			Z80.pc = (Z80.pc + 2) & 0xFFFF;
			return;
		}
		if (z80_ICount <= 0) return;
		Z80.r = static_cast<uint8_t>(Z80.r + 2);
		charge(cc[Z80_CYCLES_ED][OP] + cc[Z80_CYCLES_EXTRA][OP]);
		if (z80_ICount <= 0) return;
	}
}

void retn() {
	POP(Z80.pc);
	refresh_op_base(Z80.pc);
	if (!Z80.iff1 && Z80.iff2) {
		Z80.iff1 = 1;
		if (Z80.irq_line || Z80.daisy_request >= 0) take_interrupt();
	} else {
		Z80.iff1 = Z80.iff2;
	}
}

void reti() {
	POP(Z80.pc);
	refresh_op_base(Z80.pc);
	const int dev = Z80.daisy_in_service;
	if (dev >= 0 && dev < Z80.daisy_count) {
		const DaisyDevice &d = Z80.daisy[dev];
		if (d.reti) d.reti(d.param);
	}
}

template <int N>
void ed_op() {
	constexpr int y = (N >> 3) & 7, p = (N >> 4) & 3;
	if constexpr (N >= 0x40 && N <= 0x7F) {
		switch (N & 7) {
		case 0: {  // IN r,(C); 0x70 only sets the flags
			const uint8_t v = static_cast<uint8_t>(cpu_readport(static_cast<int>(BC())));
			if constexpr (y != 6) reg8<HLR>(y) = v;
			F() = static_cast<uint8_t>(SZP[v] | (F() & CF));
			return;
		}
		case 1:  // OUT (C),r; 0x71 writes 0
			if constexpr (y == 6)
				cpu_writeport(static_cast<int>(BC()), 0);
			else
				cpu_writeport(static_cast<int>(BC()), reg8<HLR>(y));
			return;
		case 2:
			if constexpr (N & 0x08)
				adc_hl(pair<HLR>(p));
			else
				sbc_hl(pair<HLR>(p));
			return;
		case 3:
			EA = ARG16();
			if constexpr (N & 0x08)
				RM16(EA, pair<HLR>(p));
			else
				WM16(EA, pair<HLR>(p));
			return;
		case 4: {  // NEG
			const uint8_t r = static_cast<uint8_t>(0 - A());
			A() = r;
			F() = SZHVC_sub[r];
			return;
		}
		case 5:
			if constexpr (N & 0x08)
				reti();
			else
				retn();
			return;
		case 6:
			Z80.im = (y & 3) == 2 ? 1 : (y & 3) == 3 ? 2 : 0;
			return;
		default:
			switch (N) {
			case 0x47: Z80.i = A(); break;
			case 0x4F:
				Z80.r = A();
				Z80.r_bit7 = A() & 0x80;
				break;
			case 0x57: ld_a_ir(Z80.i); break;
			case 0x5F: ld_a_ir(static_cast<uint8_t>((Z80.r_bit7 & 0x80) | (Z80.r & 0x7F))); break;
			case 0x67: {  // RRD: the host keeps the low byte of the wider value
				const uint8_t m = RM(Z80.hl);
				WM(Z80.hl, (m >> 4) | (A() << 4));
				A() = static_cast<uint8_t>((A() & 0xF0) | (m & 0x0F));
				F() = static_cast<uint8_t>(SZP[A()] | (F() & CF));
				break;
			}
			case 0x6F: {  // RLD
				const uint8_t m = RM(Z80.hl);
				WM(Z80.hl, (m << 4) | (A() & 0x0F));
				A() = static_cast<uint8_t>((A() & 0xF0) | (m >> 4));
				F() = static_cast<uint8_t>(SZP[A()] | (F() & CF));
				break;
			}
			default: break;  // 0x77, 0x7F
			}
			return;
		}
	} else if constexpr (N >= 0xA0 && N <= 0xBF && (N & 7) <= 3) {
		if constexpr (N & 0x10)
			block_repeat<N>();
		else
			block_pass<N>();
	}
}

#define X(n) \
	void ed_##n() { ed_op<0x##n>(); }
Z80_ALL_OPS(X)
#undef X

}  // namespace

extern "C" {

#define X(n) ed_##n,
z80_handler const Z80ed[256] = {Z80_ALL_OPS(X)};
#undef X

}  // extern "C"
