// The main-page instruction bodies, written once.  M selects what HL means:
// HL itself for the main page, IX or IY for the index forms of the DD and FD
// pages (where (HL) becomes (X+d) and H/L in register forms become XH/XL).
//
// main_body is always inlined with a constant opcode, both by the named
// handlers op_00..op_ff and by the execution loop's switch, so each use folds
// to the one case it needs.
#pragma once

#include "z80_internal.h"

namespace z80core {

// Memory operand of a (HL) form: HL, or X+d with d taken from the operand
// stream and the address kept in EA.
template <int M>
Z80_INLINE uint32_t mem_addr() {
	if constexpr (M == HLR) {
		return Z80.hl;
	} else {
		// Fetching the displacement advances pc, so a body must call this once per instruction and
		// before it fetches a later operand byte. The sum wraps at 16 bits: a base of 0x0001 with
		// d = 0xFE (-2) gives 0xFFFF.
		int8_t d = static_cast<int8_t>(ARG());
		EA = (HLX<M>() + static_cast<uint32_t>(d)) & 0xFFFF;
		return EA;
	}
}

// Even codes test for a clear flag and odd ones for a set flag, in the order Z, C, P/V, S.
Z80_INLINE bool cond(int c) {
	uint8_t f = F();
	switch (c) {
	case 0: return !(f & ZF);
	case 1: return f & ZF;
	case 2: return !(f & CF);
	case 3: return f & CF;
	case 4: return !(f & PF);
	case 5: return f & PF;
	case 6: return !(f & SF);
	default: return f & SF;
	}
}

// Relative jump by the displacement at pc; returns the target.
Z80_INLINE uint32_t jr() {
	int8_t e = static_cast<int8_t>(ARG());
	// pc has already moved past the displacement, so the offset counts from the next instruction:
	// a jump at 0x1000 with e = 0xFE lands on 0x1002 - 2 = 0x1000, itself.
	uint32_t target = (Z80.pc + static_cast<uint32_t>(e)) & 0xFFFF;
	Z80.pc = target;
	refresh_op_base(target);
	return target;
}

// Picks one correction byte from the old A, H and C, then adds it, or subtracts it when N is set.
// After 0x15 + 0x27 = 0x3C the low digit is 12, so d = 0x06 and A becomes 0x42.
Z80_INLINE void daa() {
	uint8_t a = A();
	uint8_t f = F();
	unsigned lo_d = a & 0x0F;
	bool n = f & NF, h = f & HF, c = f & CF;
	unsigned d;
	if (c)
		d = (lo_d >= 10 || h) ? 0x66 : 0x60;
	else if (lo_d >= 10)
		d = a < 0x90 ? 0x06 : 0x66;
	else if (a < 0xA0)
		d = h ? 0x06 : 0x00;
	else
		d = h ? 0x66 : 0x60;
	uint8_t res = static_cast<uint8_t>(n ? a - d : a + d);
	// A low digit of 10 or more carries into the high digit when corrected, so the limit drops
	// from 0xA0 to 0x90: 0x9A + 0x66 wraps to 0x00 with carry set.
	bool nc = c || (lo_d >= 10 ? a >= 0x90 : a >= 0xA0);
	bool nh = n ? (h && lo_d < 6) : (lo_d >= 10);
	A() = res;
	F() = static_cast<uint8_t>((f & NF) | SZP[res] | (nc ? CF : 0) | (nh ? HF : 0));
}

// The fields overlap and each case uses those that fit its opcode: 0x96 gives y = 2 and z = 6,
// which is SUB on the memory operand.
template <int M>
Z80_INLINE void main_body(const int op) {
	const int y = (op >> 3) & 7;  // destination register / operation / condition
	const int z = op & 7;         // source register
	const int p = (op >> 4) & 3;  // register pair
	switch (op) {
	// --- control and prefixes
	case 0x00: break;  // NOP
	case 0x76: halt_op(); break;
	case 0xF3: Z80.iff1 = Z80.iff2 = 0; break;
	case 0xFB: ei_op(); break;
	case 0xCB: dispatch_cb(); break;
	case 0xED: dispatch_ed(); break;
	case 0xDD: dispatch_xy(IXR); break;
	case 0xFD: dispatch_xy(IYR); break;

	// --- 8-bit loads
	case 0x40 ... 0x75:
	case 0x77 ... 0x7F:
		// When one side is memory, the other is the real H or L even in index forms, hence
		// reg8<HLR>. Only register-to-register loads use the index halves.
		if (z == 6)
			reg8<HLR>(y) = RM(mem_addr<M>());
		else if (y == 6)
			WM(mem_addr<M>(), reg8<HLR>(z));
		else
			reg8<M>(y) = reg8<M>(z);
		break;
	case 0x06: case 0x0E: case 0x16: case 0x1E: case 0x26: case 0x2E: case 0x3E:
		reg8<M>(y) = ARG();
		break;
	case 0x36: {
		// In the index form the displacement comes before the immediate, so the address must be
		// worked out before ARG() fetches the value.
		uint32_t a = mem_addr<M>();
		WM(a, ARG());
		break;
	}
	case 0x0A: A() = RM(Z80.bc); break;
	case 0x1A: A() = RM(Z80.de); break;
	case 0x02: WM(Z80.bc, A()); break;
	case 0x12: WM(Z80.de, A()); break;
	case 0x3A: EA = ARG16(); A() = RM(EA); break;
	case 0x32: EA = ARG16(); WM(EA, A()); break;

	// --- 16-bit loads, stack, exchanges
	case 0x01: case 0x11: case 0x21: case 0x31: pair<M>(p) = ARG16(); break;
	case 0x2A: EA = ARG16(); RM16(EA, HLX<M>()); break;
	case 0x22: EA = ARG16(); WM16(EA, HLX<M>()); break;
	case 0xF9: Z80.sp = HLX<M>(); break;
	case 0xC5: PUSH(Z80.bc); break;
	case 0xD5: PUSH(Z80.de); break;
	case 0xE5: PUSH(HLX<M>()); break;
	case 0xF5: PUSH(Z80.af); break;
	case 0xC1: POP(Z80.bc); break;
	case 0xD1: POP(Z80.de); break;
	case 0xE1: POP(HLX<M>()); break;
	case 0xF1: POP(Z80.af); break;
	case 0x08: { uint32_t t = Z80.af; Z80.af = Z80.af2; Z80.af2 = t; break; }
	case 0xD9: {
		uint32_t t = Z80.bc; Z80.bc = Z80.bc2; Z80.bc2 = t;
		t = Z80.de; Z80.de = Z80.de2; Z80.de2 = t;
		t = Z80.hl; Z80.hl = Z80.hl2; Z80.hl2 = t;
		break;
	}
	// Names Z80.hl directly, so this exchange does not depend on M.
	case 0xEB: { uint32_t t = Z80.de; Z80.de = Z80.hl; Z80.hl = t; break; }
	case 0xE3: {
		uint32_t sp = Z80.sp;
		// The old stack word is held in v until the register has been written out; sp itself does
		// not change.
		uint32_t v = RM16(sp);
		WM16(sp, HLX<M>());
		HLX<M>() = v;
		break;
	}

	// --- 8-bit arithmetic and logic
	case 0x80 ... 0xBF:
		alu(y, z == 6 ? RM(mem_addr<M>()) : reg8<M>(z));
		break;
	case 0xC6: case 0xCE: case 0xD6: case 0xDE: case 0xE6: case 0xEE: case 0xF6: case 0xFE:
		alu(y, ARG());
		break;
	case 0x04: case 0x0C: case 0x14: case 0x1C: case 0x24: case 0x2C: case 0x3C:
		reg8<M>(y) = inc8(reg8<M>(y));
		break;
	case 0x05: case 0x0D: case 0x15: case 0x1D: case 0x25: case 0x2D: case 0x3D:
		reg8<M>(y) = dec8(reg8<M>(y));
		break;
	case 0x34: {
		// The address is kept for both the read and the write, since a second mem_addr call in an
		// index form would consume another operand byte.
		uint32_t a = mem_addr<M>();
		uint8_t v = inc8(RM(a));
		WM(a, v);
		break;
	}
	case 0x35: {
		uint32_t a = mem_addr<M>();
		uint8_t v = dec8(RM(a));
		WM(a, v);
		break;
	}

	// --- 16-bit arithmetic
	case 0x03: case 0x13: case 0x23: case 0x33: pair<M>(p) = (pair<M>(p) + 1) & 0xFFFF; break;
	case 0x0B: case 0x1B: case 0x2B: case 0x3B:
		pair<M>(p) = (pair<M>(p) - 1) & 0xFFFF;
		// busy_countdown takes a pair field meaning BC, DE or HL, so SP and the index registers
		// are kept away from it.
		if constexpr (M == HLR)
			if (p != 3) busy_countdown(p);
		break;
	case 0x09: case 0x19: case 0x29: case 0x39: HLX<M>() = add16(HLX<M>(), pair<M>(p)); break;

	// --- rotates of A and the flag instructions
	case 0x07: {
		uint8_t a = static_cast<uint8_t>((A() << 1) | (A() >> 7));
		A() = a;
		// After the rotate, bit 0 of a holds the old bit 7, which is also the position of CF, so
		// one mask picks up the carry too.
		F() = static_cast<uint8_t>((F() & (SF | ZF | PF)) | (a & (YF | XF | CF)));
		break;
	}
	case 0x0F: {
		uint8_t a = A();
		F() = static_cast<uint8_t>((F() & (SF | ZF | PF)) | (a & (YF | XF | CF)));
		A() = static_cast<uint8_t>((a >> 1) | (a << 7));
		break;
	}
	case 0x17: {
		uint8_t a = A();
		// The old carry enters at bit 0 and must be read before F is rewritten below.
		uint8_t r = static_cast<uint8_t>((a << 1) | (F() & CF));
		A() = r;
		F() = static_cast<uint8_t>((F() & (SF | ZF | PF)) | (a >> 7) | (r & (YF | XF)));
		break;
	}
	case 0x1F: {
		uint8_t a = A();
		uint8_t r = static_cast<uint8_t>((a >> 1) | ((F() & CF) << 7));
		A() = r;
		F() = static_cast<uint8_t>((F() & (SF | ZF | PF)) | (a & CF) | (r & (YF | XF)));
		break;
	}
	case 0x27: daa(); break;
	case 0x2F:
		A() = static_cast<uint8_t>(~A());
		F() = static_cast<uint8_t>((F() & (SF | ZF | PF | CF)) | HF | NF | (A() & (YF | XF)));
		break;
	case 0x37: F() = static_cast<uint8_t>((F() & (SF | ZF | PF)) | (A() & (YF | XF)) | CF); break;
	case 0x3F: {
		uint8_t f = F();
		// The XOR inverts the carry, while the shift by 4 moves its old value into HF: carry 1
		// becomes CF = 0, HF = 1.
		F() = static_cast<uint8_t>((((f & (SF | ZF | PF | CF)) ^ CF)) | ((f & CF) << 4) | (A() & (YF | XF)));
		break;
	}

	// --- jumps
	case 0xC3: {
		// pc is already one past the opcode here. The jump's own address must be taken before
		// ARG16 moves pc again.
		uint32_t own = (Z80.pc - 1) & 0xFFFF;
		uint32_t target = ARG16();
		Z80.pc = target;
		refresh_op_base(target);
		busy_jump(own, target, cc[Z80_CYCLES_MAIN][0xC3]);
		break;
	}
	case 0xC2: case 0xCA: case 0xD2: case 0xDA: case 0xE2: case 0xEA: case 0xF2: case 0xFA:
		if (cond(y)) {
			Z80.pc = ARG16();
			refresh_op_base(Z80.pc);
		} else {
			// An untaken jump steps over its address without fetching it.
			Z80.pc = (Z80.pc + 2) & 0xFFFF;
		}
		break;
	case 0x18: {
		uint32_t own = (Z80.pc - 1) & 0xFFFF;
		busy_jump(own, jr(), cc[Z80_CYCLES_MAIN][0x18]);
		break;
	}
	case 0x20: case 0x28: case 0x30: case 0x38:
		// y runs from 4 to 7 for these opcodes, so subtracting 4 leaves the NZ, Z, NC and C tests.
		// The extra cycles are charged only when the jump is taken.
		if (cond(y - 4)) {
			charge(cc[Z80_CYCLES_EXTRA][op]);
			jr();
		} else {
			Z80.pc = (Z80.pc + 1) & 0xFFFF;
		}
		break;
	case 0x10:
		// The decrement works on a byte and leaves F alone. Starting from B = 0 it wraps to 0xFF
		// and jumps, so such a loop makes 256 passes.
		if (--B()) {
			charge(cc[Z80_CYCLES_EXTRA][0x10]);
			jr();
		} else {
			Z80.pc = (Z80.pc + 1) & 0xFFFF;
		}
		break;
	case 0xE9:
		// The register value itself is the target; no memory is read, even for the index forms.
		Z80.pc = HLX<M>();
		refresh_op_base(Z80.pc);
		break;

	// --- calls and returns
	case 0xCD:
		// The target is fetched first, so that the pc pushed next is the address after the call.
		EA = ARG16();
		PUSH(Z80.pc);
		Z80.pc = EA;
		refresh_op_base(EA);
		break;
	case 0xC4: case 0xCC: case 0xD4: case 0xDC: case 0xE4: case 0xEC: case 0xF4: case 0xFC:
		if (cond(y)) {
			EA = ARG16();
			charge(cc[Z80_CYCLES_EXTRA][op]);
			PUSH(Z80.pc);
			Z80.pc = EA;
			refresh_op_base(EA);
		} else {
			Z80.pc = (Z80.pc + 2) & 0xFFFF;
		}
		break;
	case 0xC9:
		POP(Z80.pc);
		refresh_op_base(Z80.pc);
		break;
	case 0xC0: case 0xC8: case 0xD0: case 0xD8: case 0xE0: case 0xE8: case 0xF0: case 0xF8:
		if (cond(y)) {
			POP(Z80.pc);
			refresh_op_base(Z80.pc);
			charge(cc[Z80_CYCLES_EXTRA][op]);
		}
		break;
	case 0xC7: case 0xCF: case 0xD7: case 0xDF: case 0xE7: case 0xEF: case 0xF7: case 0xFF:
		PUSH(Z80.pc);
		// Bits 3-5 of the opcode are the target address as they stand: 0xEF & 0x38 = 0x28.
		Z80.pc = static_cast<uint32_t>(op & 0x38);
		refresh_op_base(Z80.pc);
		break;

	// --- input and output
	case 0xDB: {
		uint32_t n = ARG();
		// A supplies the upper half of the port number before the result replaces it: A = 0x12
		// with n = 0x34 reads port 0x1234. F is not changed.
		A() = static_cast<uint8_t>(cpu_readport(static_cast<int>(n | (static_cast<uint32_t>(A()) << 8))));
		break;
	}
	case 0xD3: {
		uint32_t n = ARG();
		cpu_writeport(static_cast<int>(n | (static_cast<uint32_t>(A()) << 8)), A());
		break;
	}
	}
}

}  // namespace z80core
