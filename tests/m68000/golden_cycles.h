// The 68000 cycle column of the arithmetic, logic, bit, shift, MOVEM,
// multiply/divide and miscellaneous data instructions, derived opcode by
// opcode from the 68000 encoding: a decoder of its own (fields, not the
// core's pattern rows) gives each opcode its base cost and addressing-mode
// time.  Opcodes of the other instruction groups answer -1.
#pragma once

#include <cstdint>

namespace m68kgolden {

enum Ea { Dn, An, AI, PI, PD, DI, IX, AW, AL, PCDI, PCIX, IMM, BAD };

inline Ea ea_of(unsigned field) {
	unsigned mode = (field >> 3) & 7, reg = field & 7;
	if (mode < 7)
		return static_cast<Ea>(mode);
	static const Ea abs[8] = {AW, AL, PCDI, PCIX, IMM, BAD, BAD, BAD};
	return abs[reg];
}

// Effective-address time on the 68000 for a byte/word (long = false) or a
// long operand.
inline int t(Ea e, bool is_long) {
	static const int bw[] = {0, 0, 4, 4, 6, 8, 10, 8, 12, 8, 10, 4};
	int v = bw[e];
	return (is_long && e != Dn && e != An) ? v + 4 : v;
}

inline bool data_alterable(Ea e) { return e == Dn || (e >= AI && e <= AL); }
inline bool memory_alterable(Ea e) { return e >= AI && e <= AL; }
inline bool data_mode(Ea e) { return e != An && e != BAD; }
inline bool control(Ea e) { return e == AI || e == DI || e == IX || e == AW || e == AL || e == PCDI || e == PCIX; }

// Cycles of column 0 for the opcode, or -1 when it is not one of these
// instructions (or is not a valid 68000 encoding of one).
inline int cycles68000(uint16_t op) {
	unsigned line = op >> 12, size = (op >> 6) & 3, opmode = (op >> 6) & 7;
	Ea e = ea_of(op & 0x3F);
	bool L = size == 2;
	switch (line) {
	case 0x0: {
		if (op & 0x100) {
			if (((op >> 3) & 7) == 1)
				return (op & 0x40) ? 24 : 16;  // MOVEP
			unsigned kind = (op >> 6) & 3;  // btst bchg bclr bset
			if (e == Dn)
				return kind == 0 ? 6 : kind == 2 ? 10 : 8;
			if (kind == 0 ? !data_mode(e) : !memory_alterable(e))
				return -1;
			return (kind == 0 ? 4 : 8) + t(e, false);
		}
		unsigned which = (op >> 9) & 7;
		if (which == 4) {  // static bit instructions
			if ((op & 0xFF00) != 0x0800)
				return -1;
			unsigned kind = size;
			if (e == Dn)
				return kind == 0 ? 10 : kind == 2 ? 14 : 12;
			bool ok = kind == 0 ? (data_mode(e) && e != IMM) : memory_alterable(e);
			if (!ok)
				return -1;
			return (kind == 0 ? 8 : 12) + t(e, false);
		}
		if (size == 3 || which == 7)
			return -1;
		bool logical = which == 0 || which == 1 || which == 5;  // ori andi eori
		if ((op & 0x3F) == 0x3C)
			return (logical && size < 2) ? 20 : -1;  // to CCR / to SR
		if (which == 6) {  // cmpi
			if (e == PCDI || e == PCIX)
				return 0;
			if (!data_alterable(e))
				return -1;
			if (e == Dn)
				return L ? 14 : 8;
			return (L ? 12 : 8) + t(e, L);
		}
		if (!data_alterable(e))
			return -1;
		if (e == Dn)
			return L ? (which == 1 ? 14 : 16) : 8;
		return (L ? 20 : 12) + t(e, L);
	}
	case 0x4: {
		unsigned reg = op & 7;
		if ((op & 0xF1C0) == 0x4180)  // chk.w
			return data_mode(e) ? 10 + t(e, false) : -1;
		if ((op & 0xF1C0) == 0x41C0) {  // lea
			if (!control(e))
				return -1;
			return e == AI ? 4 : (e == DI || e == AW || e == PCDI) ? 8 : 12;
		}
		if ((op & 0xF900) == 0x4000 && size < 3) {  // negx clr neg not (bit 11 clear)
			if (!data_alterable(e))
				return -1;
			if (e == Dn)
				return L ? 6 : 4;
			return (L ? 12 : 8) + t(e, L);
		}
		if ((op & 0xFFC0) == 0x4800) {
			if (e == An)
				return 0;  // link.l: a 68020 form
			return data_alterable(e) ? (e == Dn ? 6 : 8 + t(e, false)) : -1;  // nbcd
		}
		if ((op & 0xFFC0) == 0x4840) {
			if (e == Dn)
				return 4;  // swap
			if (!control(e))
				return -1;
			return e == AI ? 10 : (e == DI || e == AW || e == PCDI) ? 16 : 20;  // pea
		}
		if ((op & 0xFB80) == 0x4880) {  // ext / movem
			bool to_regs = op & 0x400, is_long = op & 0x40;
			if (!to_regs && e == Dn)
				return 4;  // ext.w / ext.l
			if (to_regs) {
				if (e == PI)
					return 12;
				return (control(e)) ? 12 + t(e, is_long) : -1;
			}
			if (e == PD)
				return 8;
			return (control(e) && e != PCDI && e != PCIX) ? 8 + t(e, is_long) : -1;
		}
		if ((op & 0xFF00) == 0x4A00 && size < 3)  // tst, data alterable forms
			return data_alterable(e) ? 4 + t(e, L) : -1;
		if ((op & 0xFFC0) == 0x4AC0 && op != 0x4AFC)  // tas
			return data_alterable(e) ? (e == Dn ? 4 : 14 + t(e, false)) : -1;
		if ((op & 0xFFF0) == 0x4E50)
			return (op & 8) ? 12 : 16;  // unlk / link.w
		(void)reg;
		return -1;
	}
	case 0x5: {
		if (size == 3)
			return -1;
		bool sub = op & 0x100;
		if (e == Dn)
			return L ? 8 : 4;
		if (e == An) {
			if (size == 0)
				return -1;
			return sub ? 8 : (L ? 8 : 4);
		}
		if (!memory_alterable(e))
			return -1;
		return (L ? 12 : 8) + t(e, L);
	}
	case 0x8:
	case 0x9:
	case 0xB:
	case 0xC:
	case 0xD: {
		unsigned mode = (op >> 3) & 7;
		if (line == 0x8 || line == 0xC) {
			if (opmode == 3)
				return data_mode(e) ? (line == 8 ? 140 : 54) + t(e, false) : -1;  // divu / mulu
			if (opmode == 7)
				return data_mode(e) ? (line == 8 ? 158 : 54) + t(e, false) : -1;  // divs / muls
			if (opmode == 4 && mode <= 1)
				return mode ? 18 : 6;  // sbcd / abcd
			if (line == 0xC && (opmode == 5 || opmode == 6) && mode <= 1) {
				if (opmode == 5)
					return 6;  // exg dd / aa
				return mode == 1 ? 6 : -1;  // exg da
			}
			if (line == 0x8 && (opmode == 5 || opmode == 6) && mode <= 1)
				return -1;  // pack / unpk: not these groups
			if (opmode < 3) {  // and / or to Dx
				if (!data_mode(e))
					return -1;
				bool l = opmode == 2;
				if (e == IMM)
					return l ? 16 : 10;
				return (l ? 6 : 4) + t(e, l);
			}
			if (!memory_alterable(e))
				return -1;
			return ((opmode & 3) == 2 ? 12 : 8) + t(e, (opmode & 3) == 2);
		}
		if (line == 0xB) {
			if (opmode < 3) {  // cmp
				if (e == BAD || (e == An && opmode == 0))
					return -1;
				return (opmode == 2 ? 6 : 4) + t(e, opmode == 2);
			}
			if (opmode == 3 || opmode == 7)  // cmpa
				return e == BAD ? -1 : 6 + t(e, opmode == 7);
			bool l = opmode == 6;
			if (mode == 1)
				return l ? 20 : 12;  // cmpm
			if (!data_alterable(e))
				return -1;  // eor
			return e == Dn ? (l ? 8 : 4) : (l ? 12 : 8) + t(e, l);
		}
		// add (0xD) / sub (0x9)
		if (opmode < 3) {
			if (e == BAD || (e == An && opmode == 0))
				return -1;
			bool l = opmode == 2;
			return (e == IMM ? (l ? 8 : 6) : (l ? 6 : 4)) + t(e, l);
		}
		if (opmode == 3 || opmode == 7) {  // adda / suba
			if (e == BAD)
				return -1;
			bool l = opmode == 7;
			return (l ? (e == IMM ? 8 : 6) : (e == IMM ? 10 : 8)) + t(e, l);
		}
		bool l = opmode == 6;
		if (mode == 0)
			return l ? 8 : 4;  // addx / subx registers
		if (mode == 1)
			return l ? 30 : 18;  // addx / subx memory
		if (!memory_alterable(e))
			return -1;
		return (l ? 12 : 8) + t(e, l);
	}
	case 0xE: {
		if (size != 3)
			return L ? 8 : 6;
		if (op & 0x800)
			return -1;  // bit-field instructions
		return memory_alterable(e) ? 8 + t(e, false) : -1;
	}
	default:
		return -1;
	}
}

// The 68010 column of the same groups: the 68000 value except where the
// 68010 is faster or slower.
inline int cycles68010(uint16_t op) {
	const int c0 = cycles68000(op);
	if (c0 < 0)
		return c0;
	const unsigned line = op >> 12, size = (op >> 6) & 3, opmode = (op >> 6) & 7, mode = (op >> 3) & 7;
	const Ea e = ea_of(op & 0x3F);
	switch (line) {
	case 0x0:
		if (op & 0x100)
			return (((op >> 6) & 3) == 2 && e != Dn && mode != 1) ? c0 + 2 : c0;  // bclr Dx,<ea>
		if ((op & 0x3F) == 0x3C && (op & 0xF000) == 0 && ((op >> 9) & 7) != 6)
			return ((op >> 9) & 7) == 4 ? c0 : 16;  // to CCR / SR
		if (size == 2 && e == Dn) {
			const unsigned which = (op >> 9) & 7;
			if (which == 6)
				return 12;  // cmpi.l
			if (which == 0 || which == 2 || which == 3 || which == 5)
				return 14;  // ori, subi, addi, eori .l
		}
		return c0;
	case 0x4:
		if ((op & 0xFF00) == 0x4200 && e != Dn) {  // clr memory
			if (e == AL && size < 2)
				return 14;
			if (e == IX && size == 2)
				return 20;
			return 4 + t(e, size == 2);
		}
		if ((op & 0xF1C0) == 0x4180)
			return c0 - 2;  // chk.w
		return c0;
	case 0x5:
		return (op & 0x100) && e == An && size == 1 ? 4 : c0;  // subq.w #,An
	case 0x8:
	case 0xC:
		if (opmode == 3)
			return c0 - (line == 8 ? 32 : 24);  // divu / mulu
		if (opmode == 7)
			return c0 - (line == 8 ? 36 : 22);  // divs / muls
		if (opmode < 3 && e == IMM)
			return c0 - 2;  // and / or #imm
		return c0;
	case 0x9:
	case 0xD:
		if (e == IMM && (opmode < 3 || opmode == 3 || opmode == 7))
			return c0 - 2;  // add / sub / adda / suba #imm
		if (opmode == 6 && mode == 0)
			return 6;  // addx.l / subx.l registers
		return c0;
	case 0xB:
		return (opmode == 6 && e == Dn) ? 6 : c0;  // eor.l to Dy
	default:
		return c0;
	}
}

// 68EC020/68020 effective-address time: by mode only, except immediates.
inline int e20(Ea e, bool is_long) {
	static const int v[] = {0, 0, 4, 4, 5, 5, 7, 4, 4, 5, 7, 2};
	return (e == IMM && is_long) ? 4 : v[e];
}

// The logical and bit groups' 68020 times by mode class.
inline int class20(Ea e, int a, int b, int c) {
	if (e == AI || e == PI || e == AW || e == AL)
		return a;
	if (e == PD || e == DI || e == PCDI)
		return b;
	return c;
}

// The 68EC020/68020 column of the same groups.
inline int cycles68020(uint16_t op) {
	if (cycles68000(op) < 0)
		return -1;
	const unsigned line = op >> 12, size = (op >> 6) & 3, opmode = (op >> 6) & 7, mode = (op >> 3) & 7;
	const Ea e = ea_of(op & 0x3F);
	const bool L = size == 2;
	switch (line) {
	case 0x0: {
		if (op & 0x100) {
			if (mode == 1)
				return (op & 0x80) ? ((op & 0x40) ? 17 : 11) : ((op & 0x40) ? 18 : 12);  // movep
			return e == Dn ? 4 : e == IMM ? 6 : class20(e, 8, 9, 11);
		}
		const unsigned which = (op >> 9) & 7;
		if (which == 4)
			return e == Dn ? 4 : class20(e, 8, 9, 11);
		if ((op & 0x3F) == 0x3C)
			return 12;  // to CCR / SR
		if (which == 6) {  // cmpi
			if (e == PCDI || e == PCIX)
				return e == PCDI ? 7 : 9;
			return e == Dn ? 2 : 2 + e20(e, L);
		}
		if (which == 2 || which == 3)  // subi, addi
			return e == Dn ? 2 : 4 + e20(e, L);
		return e == Dn ? 2 : class20(e, 8, 9, 11);  // ori, andi, eori
	}
	case 0x4:
		if ((op & 0xF1C0) == 0x4180)
			return 8 + e20(e, false);  // chk.w
		if ((op & 0xF1C0) == 0x41C0)
			return 2 + e20(e, true);  // lea
		if ((op & 0xFF00) == 0x4600)
			return e == Dn ? 2 : class20(e, 8, 9, 11);  // not
		if ((op & 0xFF00) == 0x4200)
			return e == Dn ? 2 : 4 + e20(e, L);  // clr
		if ((op & 0xFB00) == 0x4000)
			return e == Dn ? 2 : 4 + e20(e, L);  // negx, neg
		if ((op & 0xFFC0) == 0x4800)
			return e == An ? 6 : e == Dn ? 6 : 6 + e20(e, false);  // link.l, nbcd
		if ((op & 0xFFC0) == 0x4840)
			return e == Dn ? 4 : 5 + e20(e, true);  // swap, pea
		if ((op & 0xFB80) == 0x4880) {
			if (!(op & 0x400) && e == Dn)
				return 4;  // ext
			if (op & 0x400)
				return e == PI ? 8 : 8 + e20(e, true);
			return e == PD ? 4 : 4 + e20(e, true);
		}
		if ((op & 0xFF00) == 0x4A00 && size < 3)
			return 2 + e20(e, L);  // tst
		if ((op & 0xFFC0) == 0x4AC0)
			return e == Dn ? 4 : 12 + e20(e, false);  // tas
		return (op & 8) ? 6 : 5;  // unlk, link.w
	case 0x5:
		return (e == Dn || e == An) ? 2 : 4 + e20(e, L);
	case 0x8:
	case 0xC:
		if (opmode == 3 || opmode == 7) {
			const int base = line == 0xC ? 27 : opmode == 3 ? 44 : 56;
			return base + e20(e, false);
		}
		if (opmode == 4 && mode <= 1)
			return mode ? 16 : 4;  // sbcd, abcd
		if (line == 0xC && (opmode == 5 || opmode == 6) && mode <= 1)
			return 2;  // exg
		if (opmode < 3)
			return e == Dn ? 2 : e == IMM ? (opmode == 2 ? 6 : 4) : class20(e, 6, 7, 9);
		return class20(e, 8, 9, 11);
	case 0xB:
		if (opmode < 3)
			return 2 + e20(e, opmode == 2);
		if (opmode == 3 || opmode == 7)
			return 4 + e20(e, opmode == 7);
		if (mode == 1)
			return 9;  // cmpm
		return e == Dn ? 2 : class20(e, 8, 9, 11);  // eor
	case 0x9:
	case 0xD:
		if (opmode < 3)
			return 2 + e20(e, opmode == 2);
		if (opmode == 3 || opmode == 7)
			return 2 + e20(e, opmode == 7);
		if (mode == 0)
			return 2;
		if (mode == 1)
			return 12;
		return 4 + e20(e, opmode == 6);
	case 0xE: {
		// asl asr lsl lsr rol ror roxl roxr: immediate, register count,
		// memory (An)-class, -(An)/d16 class, d8(An,Xn)
		static const int sh[4][2][5] = {
			{{6, 6, 9, 10, 12}, {8, 8, 10, 11, 13}},      // asr, asl
			{{4, 6, 9, 10, 12}, {4, 6, 9, 10, 12}},       // lsr, lsl
			{{12, 12, 9, 10, 12}, {12, 12, 9, 10, 12}},   // roxr, roxl
			{{8, 8, 11, 12, 14}, {8, 8, 11, 12, 14}},     // ror, rol
		};
		const unsigned left = (op >> 8) & 1;
		if (size != 3) {
			const unsigned kind = (op >> 3) & 3;
			return sh[kind][left][(op & 0x20) ? 1 : 0];
		}
		const unsigned kind = (op >> 9) & 3;
		return sh[kind][left][class20(e, 2, 3, 4)];
	}
	default:
		return -1;
	}
}

// The rest of the 68000 column: moves, program control and system
// instructions, and 0 for every opcode that is no 68000 instruction (the
// 68010/68020 and coprocessor forms and the illegal encodings) except the
// line A and line F opcodes and ILLEGAL, whose rows hold 4.
inline int other68000(uint16_t op) {
	const unsigned line = op >> 12;
	const Ea src = ea_of(op & 0x3F);
	if (line >= 1 && line <= 3) {  // MOVE, MOVEA
		const bool is_long = line == 2, is_byte = line == 1;
		const unsigned dmode = (op >> 6) & 7, dreg = (op >> 9) & 7;
		const Ea dst = ea_of(dmode << 3 | dreg);
		if (src == BAD || (is_byte && src == An))
			return 0;
		if (dst == An)
			return is_byte ? 0 : 4 + t(src, is_long);
		if (!data_alterable(dst))
			return 0;
		return 4 + t(src, is_long) + t(dst == PD ? AI : dst, is_long);
	}
	if (line == 0x7)
		return (op & 0x100) ? 0 : 4;  // MOVEQ
	if (line == 0x6) {
		const unsigned cc = (op >> 8) & 15, disp = op & 0xFF;
		if (disp == 0xFF)
			return 0;
		if (cc == 1)
			return 18;  // BSR
		return disp == 0 || cc == 0 ? 10 : 8;
	}
	if (line == 0x5 && ((op >> 6) & 3) == 3) {
		const unsigned cc = (op >> 8) & 15;
		if (((op >> 3) & 7) == 1)
			return cc == 0 ? 12 : cc == 1 ? 14 : 10;  // DBcc
		if (!data_alterable(src))
			return 0;  // TRAPcc and the rest
		static const int scc[] = {4, 0, 12, 12, 14, 16, 18, 16, 20};
		return src == Dn && cc == 0 ? 6 : scc[src];
	}
	if (line == 0xA)
		return 4;
	if (line == 0xF) {
		const bool coprocessor = (op & 0xF180) == 0xF080 || (op & 0xF1C0) == 0xF000 || (op & 0xF1C0) == 0xF040;
		return coprocessor ? 0 : 4;
	}
	if (line == 0x4) {
		if ((op & 0xFFC0) == 0x40C0)  // MOVE from SR
			return data_alterable(src) ? (src == Dn ? 6 : 8 + t(src, false)) : 0;
		if ((op & 0xFDC0) == 0x44C0)  // MOVE to CCR / to SR
			return data_mode(src) ? 12 + t(src, false) : 0;
		if ((op & 0xFFF0) == 0x4E60)
			return 4;  // MOVE USP
		if ((op & 0xFFF0) == 0x4E40)
			return 4;  // TRAP
		if ((op & 0xFF80) == 0x4E80 && control(src)) {  // JSR, JMP
			static const int jsr[] = {0, 0, 16, 0, 0, 18, 22, 18, 20, 18, 22};
			static const int jmp[] = {0, 0, 8, 0, 0, 10, 12, 10, 12, 10, 14};
			return (op & 0x40) ? jmp[src] : jsr[src];
		}
		switch (op) {
		case 0x4AFC: return 4;   // ILLEGAL
		case 0x4E70: return 0;   // RESET charges its own time
		case 0x4E71: return 4;   // NOP
		case 0x4E72: return 4;   // STOP
		case 0x4E73: return 20;  // RTE
		case 0x4E75: return 16;  // RTS
		case 0x4E76: return 4;   // TRAPV
		case 0x4E77: return 20;  // RTR
		default: break;
		}
	}
	return 0;
}

inline int every68000(uint16_t op) {
	const int mine = cycles68000(op);
	return mine >= 0 ? mine : other68000(op);
}

}  // namespace m68kgolden
