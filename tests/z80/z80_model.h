// What the Z80 core is expected to do, written down independently of the
// core: the built-in cycle tables, the kinds of DD/FD entries, and flag
// results computed by plain arithmetic in a wider int.
#pragma once

#include <cstdint>

namespace z80test {

// Flag bits of F.
constexpr unsigned FS = 0x80, FZ = 0x40, F5 = 0x20, FH = 0x10, F3 = 0x08, FP = 0x04, FV = 0x04, FN = 0x02, FC = 0x01;

// Main page.
inline constexpr uint8_t kCcOp[256] = {
	4, 10, 7, 6, 4, 4, 7, 4, 4, 11, 7, 6, 4, 4, 7, 4,       // 0x
	8, 10, 7, 6, 4, 4, 7, 4, 12, 11, 7, 6, 4, 4, 7, 4,      // 1x
	7, 10, 16, 6, 4, 4, 7, 4, 7, 11, 16, 6, 4, 4, 7, 4,     // 2x
	7, 10, 13, 6, 11, 11, 10, 4, 7, 11, 13, 6, 4, 4, 7, 4,  // 3x
	4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // 4x
	4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // 5x
	4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // 6x
	7, 7, 7, 7, 7, 7, 4, 7, 4, 4, 4, 4, 4, 4, 7, 4,         // 7x
	4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // 8x
	4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // 9x
	4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // Ax
	4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,         // Bx
	5, 10, 10, 10, 10, 11, 7, 11, 5, 10, 10, 0, 10, 17, 7, 11,  // Cx
	5, 10, 10, 11, 10, 11, 7, 11, 5, 4, 10, 11, 10, 0, 7, 11,   // Dx
	5, 10, 10, 19, 10, 11, 7, 11, 5, 4, 10, 4, 10, 0, 7, 11,    // Ex
	5, 10, 10, 4, 10, 11, 7, 11, 5, 6, 10, 4, 10, 0, 7, 11,     // Fx
};

// DD and FD pages, by the byte after the prefix.
inline constexpr uint8_t kCcXy[256] = {
	4, 4, 4, 4, 4, 4, 4, 4, 4, 15, 4, 4, 4, 4, 4, 4,            // 0x
	4, 4, 4, 4, 4, 4, 4, 4, 4, 15, 4, 4, 4, 4, 4, 4,            // 1x
	4, 14, 20, 10, 9, 9, 9, 4, 4, 15, 20, 10, 9, 9, 9, 4,       // 2x
	4, 4, 4, 4, 23, 23, 19, 4, 4, 15, 4, 4, 4, 4, 4, 4,         // 3x
	4, 4, 4, 4, 9, 9, 19, 4, 4, 4, 4, 4, 9, 9, 19, 4,           // 4x
	4, 4, 4, 4, 9, 9, 19, 4, 4, 4, 4, 4, 9, 9, 19, 4,           // 5x
	9, 9, 9, 9, 9, 9, 19, 9, 9, 9, 9, 9, 9, 9, 19, 9,           // 6x
	19, 19, 19, 19, 19, 19, 4, 19, 4, 4, 4, 4, 9, 9, 19, 4,     // 7x
	4, 4, 4, 4, 9, 9, 19, 4, 4, 4, 4, 4, 9, 9, 19, 4,           // 8x
	4, 4, 4, 4, 9, 9, 19, 4, 4, 4, 4, 4, 9, 9, 19, 4,           // 9x
	4, 4, 4, 4, 9, 9, 19, 4, 4, 4, 4, 4, 9, 9, 19, 4,           // Ax
	4, 4, 4, 4, 9, 9, 19, 4, 4, 4, 4, 4, 9, 9, 19, 4,           // Bx
	4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 4, 4, 4, 4,             // Cx
	4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,             // Dx
	4, 14, 4, 23, 4, 15, 4, 4, 4, 8, 4, 4, 4, 4, 4, 4,          // Ex
	4, 4, 4, 4, 4, 4, 4, 4, 4, 10, 4, 4, 4, 4, 4, 4,            // Fx
};

inline int cc_cb(int op) {
	if ((op & 7) != 6) return 8;
	return (op >= 0x40 && op <= 0x7F) ? 12 : 15;
}

inline int cc_ed(int op) {
	if (op >= 0x40 && op <= 0x7F) {
		if (op == 0x47 || op == 0x4F || op == 0x57 || op == 0x5F) return 9;
		if (op == 0x67 || op == 0x6F) return 18;
		if (op == 0x77 || op == 0x7F) return 8;
		switch (op & 7) {
		case 0:
		case 1: return 12;
		case 2: return 15;
		case 3: return 20;
		default: return 8;
		}
	}
	if (op >= 0xA0 && op <= 0xBF && (op & 7) <= 3) return 16;
	return 8;
}

inline int cc_xycb(int op) { return (op >= 0x40 && op <= 0x7F) ? 20 : 23; }

inline int cc_ex(int op) {
	switch (op) {
	case 0x10: case 0x20: case 0x28: case 0x30: case 0x38:
	case 0xB0: case 0xB1: case 0xB2: case 0xB3:
	case 0xB8: case 0xB9: case 0xBA: case 0xBB:
		return 5;
	case 0xC0: case 0xC8: case 0xD0: case 0xD8: case 0xE0: case 0xE8: case 0xF0: case 0xF8:
		return 6;
	case 0xC4: case 0xCC: case 0xD4: case 0xDC: case 0xE4: case 0xEC: case 0xF4: case 0xFC:
		return 7;
	case 0xC7: case 0xCF: case 0xD7: case 0xDF: case 0xE7: case 0xEF: case 0xF7: case 0xFF:
		return 2;
	default:
		return 0;
	}
}

// Bytes after DD/FD that substitute the index register (the rest pass
// through to the main page, 0xCB hands over to the DDCB/FDCB page).
inline bool is_index_form(int b) {
	auto in = [b](int lo, int hi) { return b >= lo && b <= hi; };
	return b == 0x09 || b == 0x19 || in(0x21, 0x26) || in(0x29, 0x2E) || in(0x34, 0x36) || b == 0x39 ||
	       in(0x44, 0x46) || in(0x4C, 0x4E) || in(0x54, 0x56) || in(0x5C, 0x5E) || in(0x60, 0x75) ||
	       b == 0x77 || in(0x7C, 0x7E) || in(0x84, 0x86) || in(0x8C, 0x8E) || in(0x94, 0x96) ||
	       in(0x9C, 0x9E) || in(0xA4, 0xA6) || in(0xAC, 0xAE) || in(0xB4, 0xB6) || in(0xBC, 0xBE) ||
	       b == 0xE1 || b == 0xE3 || b == 0xE5 || b == 0xE9 || b == 0xF9;
}

inline bool is_ed_undefined(int op) {
	auto in = [op](int lo, int hi) { return op >= lo && op <= hi; };
	return in(0x00, 0x3F) || op == 0x77 || op == 0x7F || in(0x80, 0x9F) || in(0xA4, 0xA7) || in(0xAC, 0xAF) ||
	       in(0xB4, 0xB7) || in(0xBC, 0xFF);
}

// Condition cc (bits 3-5 of the opcode) against F.
inline bool condition(int cc, unsigned f) {
	switch (cc & 7) {
	case 0: return !(f & FZ);
	case 1: return (f & FZ) != 0;
	case 2: return !(f & FC);
	case 3: return (f & FC) != 0;
	case 4: return !(f & FP);
	case 5: return (f & FP) != 0;
	case 6: return !(f & FS);
	default: return (f & FS) != 0;
	}
}

inline bool even_parity(unsigned v) {
	int ones = 0;
	for (int i = 0; i < 8; ++i) ones += (v >> i) & 1;
	return ones % 2 == 0;
}

// S, Z and the two undocumented bits of an 8-bit result.
inline unsigned sz53(unsigned r) {
	r &= 0xFF;
	return (r & FS) | (r == 0 ? FZ : 0) | (r & (F5 | F3));
}

inline unsigned sz53p(unsigned r) { return sz53(r) | (even_parity(r & 0xFF) ? FP : 0); }

struct AluOut {
	unsigned a;
	unsigned f;
};

// 8-bit addition with carry in: exact sums decide C, H and V.
inline AluOut add8(unsigned a, unsigned x, unsigned cin) {
	int exact = int(a) + int(x) + int(cin);
	int sexact = int(int8_t(a)) + int(int8_t(x)) + int(cin);
	unsigned r = unsigned(exact) & 0xFF;
	unsigned f = sz53(r);
	if (int(a & 0xF) + int(x & 0xF) + int(cin) > 0xF) f |= FH;
	if (sexact < -128 || sexact > 127) f |= FV;
	if (exact > 0xFF) f |= FC;
	return {r, f};
}

// 8-bit subtraction with borrow in.
inline AluOut sub8(unsigned a, unsigned x, unsigned cin) {
	int exact = int(a) - int(x) - int(cin);
	int sexact = int(int8_t(a)) - int(int8_t(x)) - int(cin);
	unsigned r = unsigned(exact) & 0xFF;
	unsigned f = sz53(r) | FN;
	if (int(a & 0xF) - int(x & 0xF) - int(cin) < 0) f |= FH;
	if (sexact < -128 || sexact > 127) f |= FV;
	if (exact < 0) f |= FC;
	return {r, f};
}

// The eight accumulator operations of opcodes 0x80-0xBF by bits 3-5.
inline AluOut alu8(int op, unsigned a, unsigned x, unsigned f_in) {
	unsigned c = f_in & FC;
	switch (op & 7) {
	case 0: return add8(a, x, 0);
	case 1: return add8(a, x, c);
	case 2: return sub8(a, x, 0);
	case 3: return sub8(a, x, c);
	case 4: return {a & x, sz53p(a & x) | FH};
	case 5: return {a ^ x, sz53p(a ^ x)};
	case 6: return {a | x, sz53p(a | x)};
	default: return {a, sub8(a, x, 0).f};
	}
}

inline AluOut inc8(unsigned v, unsigned f_in) {
	unsigned r = (v + 1) & 0xFF;
	unsigned f = sz53(r) | (f_in & FC);
	if ((v & 0xF) == 0xF) f |= FH;
	if (v == 0x7F) f |= FV;
	return {r, f};
}

inline AluOut dec8(unsigned v, unsigned f_in) {
	unsigned r = (v - 1) & 0xFF;
	unsigned f = sz53(r) | FN | (f_in & FC);
	if ((v & 0xF) == 0) f |= FH;
	if (v == 0x80) f |= FV;
	return {r, f};
}

// Decimal adjust by digits: a low digit above 9 (or a half carry) needs 6,
// a value above 99 (or a carry) needs 0x60.
inline AluOut daa(unsigned a, unsigned f_in) {
	bool n = f_in & FN, h = f_in & FH, c = f_in & FC;
	unsigned lo = a & 0xF;
	unsigned corr = 0;
	bool c_out = c;
	if (h || lo > 9) corr |= 0x06;
	if (c || a > 0x99) {
		corr |= 0x60;
		c_out = true;
	}
	unsigned r = (n ? a - corr : a + corr) & 0xFF;
	bool h_out = n ? (h && lo < 6) : (lo > 9);
	unsigned f = sz53p(r) | (n ? FN : 0) | (c_out ? FC : 0) | (h_out ? FH : 0);
	return {r, f};
}

// CB-page group 0 (rotates and shifts) by bits 3-5; returns result and new C.
inline AluOut cb_shift(int op, unsigned v, unsigned c) {
	unsigned r, co;
	switch ((op >> 3) & 7) {
	case 0: r = (v << 1) | (v >> 7); co = v >> 7; break;          // RLC
	case 1: r = (v >> 1) | ((v & 1) << 7); co = v & 1; break;     // RRC
	case 2: r = (v << 1) | c; co = v >> 7; break;                 // RL
	case 3: r = (v >> 1) | (c << 7); co = v & 1; break;           // RR
	case 4: r = v << 1; co = v >> 7; break;                       // SLA
	case 5: r = (v >> 1) | (v & 0x80); co = v & 1; break;         // SRA
	case 6: r = (v << 1) | 1; co = v >> 7; break;                 // SLL
	default: r = v >> 1; co = v & 1; break;                       // SRL
	}
	r &= 0xFF;
	return {r, sz53p(r) | (co & 1)};
}

// Constant parity tables the block I/O instructions combine for P/V.
inline constexpr uint8_t kIrep[16] = {0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0};
inline constexpr uint8_t kDrep[16] = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1};
inline constexpr uint8_t kBreg[256] = {
	0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,  // 0x
	0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,  // 1x
	1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,  // 2x
	1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,  // 3x
	0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,  // 4x
	1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,  // 5x
	0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,  // 6x
	0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,  // 7x
	1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,  // 8x
	1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,  // 9x
	0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,  // Ax
	0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,  // Bx
	1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,  // Cx
	0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,  // Dx
	1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0,  // Ex
	1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1,  // Fx
};

// Flags of one pass of INI/IND/OUTI/OUTD: v the byte moved, c the C
// register, b_after the B register after its decrement.
inline unsigned block_io_flags(bool incrementing, unsigned v, unsigned c, unsigned b_after) {
	unsigned f = sz53(b_after);
	if (v & 0x80) f |= FN;
	int sum = int(v) + int(c) + (incrementing ? 1 : -1);
	if (sum & 0x100) f |= FH | FC;
	const uint8_t *t = incrementing ? kIrep : kDrep;
	unsigned p = kBreg[b_after & 0xFF] ^ t[(c & 3) * 4 + (v & 3)] ^ ((c >> 2) & 1) ^ ((v >> 2) & 1);
	if (p & 1) f |= FP;
	return f;
}

}  // namespace z80test
