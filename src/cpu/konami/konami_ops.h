/*
 * Konami core: the instruction handlers.
 *
 * Each operation is written once as a template over its register and the
 * way it obtains its operand; the named handlers of the opcode map and of the
 * three postbyte tables are stamped from the lists at the end.  Included by
 * the execution file only.  Base cycle counts live in the opcode map; a
 * handler charges only what varies (taken long branches, bytes moved by
 * PSH/PUL, the long RTI frame, the items of the block instructions).
 */
#ifndef CPU_KONAMI_KONAMI_OPS_H
#define CPU_KONAMI_KONAMI_OPS_H

#include <array>

#include "konami_alu.h"
#include "konami_mem.h"

namespace {

enum class Acc { A, B };

template <Acc R>
KONAMI_INLINE uint8_t &acc() {
	if constexpr (R == Acc::A)
		return regA();
	else
		return regB();
}

/* ---- 8-bit accumulator and memory operations ----------------------------- */

template <Alu8 O, Acc R, Mode M>
KONAMI_INLINE void op_acc8() {
	unsigned m = operand8<M>();
	alu8<O>(acc<R>(), m);
}

template <Acc R, Mode M>
KONAMI_INLINE void op_st8() {
	unsigned addr = effective_address<M>();
	unsigned v = acc<R>();
	konami.cc = static_cast<uint8_t>((konami.cc & ~(CC_N | CC_Z | CC_V)) | nz8(v));
	WM(addr, v);
}

template <Rmw O, Mode M>
KONAMI_INLINE void op_rmw_mem() {
	unsigned addr = effective_address<M>();
	if constexpr (O == Rmw::Clr) {
		rmw<O>(0);
		WM(addr, 0);
	} else {
		unsigned r = rmw<O>(RM(addr));
		if constexpr (O != Rmw::Tst) WM(addr, r);
	}
}

template <Rmw O, Acc R>
KONAMI_INLINE void op_rmw_acc() {
	uint8_t &reg = acc<R>();
	unsigned r = rmw<O>(reg);
	if constexpr (O != Rmw::Tst) reg = static_cast<uint8_t>(r);
}

KONAMI_INLINE void daa() {
	unsigned a = regA();
	unsigned lo = a & 0x0F, hi = a & 0xF0;
	unsigned cc = konami.cc;
	unsigned corr = 0;
	if (lo > 9 || (cc & CC_H)) corr |= 0x06;
	if ((cc & CC_C) || hi > 0x90 || (hi == 0x90 && lo > 9)) corr |= 0x60;
	unsigned t = a + corr;
	regA() = static_cast<uint8_t>(t);
	/* an existing carry is never cleared */
	konami.cc = static_cast<uint8_t>((cc & ~(CC_N | CC_Z | CC_V)) | nz8(t) | c8(t));
}

template <Acc R>
KONAMI_INLINE void op_abs8() {
	uint8_t &reg = acc<R>();
	unsigned m = reg;
	unsigned r = (m & 0x80) ? (0u - m) & 0xFF : m;
	reg = static_cast<uint8_t>(r);
	unsigned nv = m == 0x80 ? unsigned{CC_N | CC_V} : 0u;
	konami.cc = static_cast<uint8_t>((konami.cc & ~(CC_N | CC_Z | CC_V | CC_C)) | nv | (r ? 0u : unsigned{CC_Z}) |
	                                 ((m >> 7) & CC_C));
}

/* ---- 16-bit register operations and LEA ---------------------------------- */

template <Alu16 O, RegField R, Mode M>
KONAMI_INLINE void op_r16() {
	unsigned m = operand16<M>();
	unsigned r = alu16<O>(r16(konami.*R), m);
	if constexpr (O != Alu16::Cmp) konami.*R = r;
	if constexpr (O == Alu16::Ld && R == &konami_Regs::s) konami.wait_flags |= NMI_ARMED;
}

template <RegField R, Mode M>
KONAMI_INLINE void op_st16() {
	unsigned addr = effective_address<M>();
	unsigned v = r16(konami.*R);
	konami.cc = static_cast<uint8_t>((konami.cc & ~(CC_N | CC_Z | CC_V)) | nz16(v));
	WM16KON(addr, v);
}

/* Postbyte forms only: the decoder has formed ea. */
template <RegField R>
KONAMI_INLINE void op_lea() {
	unsigned a = r16(ea);
	konami.*R = a;
	if constexpr (R == &konami_Regs::x || R == &konami_Regs::y)
		konami.cc = static_cast<uint8_t>((konami.cc & ~CC_Z) | (a ? 0u : unsigned{CC_Z}));
	if constexpr (R == &konami_Regs::s) konami.wait_flags |= NMI_ARMED;
}

KONAMI_INLINE void abx() { konami.x = (konami.x + regB()) & 0xFFFF; }

KONAMI_INLINE void sex() {
	regA() = (regB() & 0x80) ? 0xFF : 0x00;
	konami.cc = static_cast<uint8_t>((konami.cc & ~(CC_N | CC_Z | CC_V)) | nz16(konami.d));
}

/* ---- D shifts, D operations and word operations --------------------------- */

/* The count is a byte; every step sets the flags, so the last one's stand.
 * A count of 0 changes nothing. */
template <Word O, Mode M>
KONAMI_INLINE void op_shift_d() {
	unsigned count = operand8<M>();
	unsigned d = r16(konami.d);
	for (unsigned i = 0; i < count; ++i) d = word_op<O>(d);
	konami.d = d;
}

template <Word O>
KONAMI_INLINE void op_word_d() {
	unsigned r = word_op<O>(r16(konami.d));
	if constexpr (O != Word::Tst) konami.d = r;
}

template <Word O, Mode M>
KONAMI_INLINE void op_word_mem() {
	unsigned addr = effective_address<M>();
	if constexpr (O == Word::Clr) {
		word_op<O>(0);
		WM16KON(addr, 0);
	} else {
		unsigned r = word_op<O>(RM16KON(addr));
		if constexpr (O != Word::Tst) WM16KON(addr, r);
	}
}

/* ---- multiply, divide, blocks, loops and the line output ------------------ */

KONAMI_INLINE void mul() {
	unsigned d = static_cast<unsigned>(regA()) * regB();
	konami.d = d;
	konami.cc = static_cast<uint8_t>((konami.cc & ~(CC_Z | CC_C)) | (d ? 0u : unsigned{CC_Z}) | ((d >> 7) & CC_C));
}

/* Unsigned 32-bit product: two 16-bit factors cannot overflow it. */
KONAMI_INLINE void lmul() {
	uint32_t p = static_cast<uint32_t>(r16(konami.x)) * static_cast<uint32_t>(r16(konami.y));
	konami.x = p >> 16;
	konami.y = p & 0xFFFF;
	konami.cc = static_cast<uint8_t>((konami.cc & ~(CC_Z | CC_C)) | (p ? 0u : unsigned{CC_Z}) | ((p >> 15) & CC_C));
}

/* The divisor is tested before anything divides by it. */
KONAMI_INLINE void divx() {
	unsigned divisor = regB();
	unsigned q = 0, rem = 0;
	if (divisor != 0) {
		unsigned x = r16(konami.x);
		q = x / divisor;
		rem = x % divisor;
	}
	konami.x = q;
	regB() = static_cast<uint8_t>(rem);
	konami.cc = static_cast<uint8_t>((konami.cc & ~(CC_Z | CC_C)) | (q ? 0u : unsigned{CC_Z}) | ((q >> 7) & CC_C));
}

/* The block instructions run to the end inside one instruction and charge
 * per item as they go; U counts at most 65535 items. */
KONAMI_INLINE void bmove() {
	while (r16(konami.u) != 0) {
		unsigned y = r16(konami.y), x = r16(konami.x);
		WM(x, RM(y));
		konami.y = (y + 1) & 0xFFFF;
		konami.x = (x + 1) & 0xFFFF;
		konami.u = (r16(konami.u) - 1) & 0xFFFF;
		charge(2);
	}
}

/* One byte, whatever U holds: U = 0 wraps to 0xFFFF. */
KONAMI_INLINE void move() {
	unsigned y = r16(konami.y), x = r16(konami.x);
	WM(x, RM(y));
	konami.y = (y + 1) & 0xFFFF;
	konami.x = (x + 1) & 0xFFFF;
	konami.u = (r16(konami.u) - 1) & 0xFFFF;
}

KONAMI_INLINE void bset() {
	while (r16(konami.u) != 0) {
		unsigned x = r16(konami.x);
		WM(x, regA());
		konami.x = (x + 1) & 0xFFFF;
		konami.u = (r16(konami.u) - 1) & 0xFFFF;
		charge(2);
	}
}

KONAMI_INLINE void bset2() {
	while (r16(konami.u) != 0) {
		unsigned x = r16(konami.x);
		WM16KON(x, r16(konami.d));
		konami.x = (x + 2) & 0xFFFF;
		konami.u = (r16(konami.u) - 1) & 0xFFFF;
		charge(3);
	}
}

KONAMI_INLINE void branch_unless_zero() {
	unsigned off = sext8(IMMBYTE());
	if (!(konami.cc & CC_Z)) jump_to(konami.pc + off);
}

KONAMI_INLINE void decbjnz() {
	unsigned r = (regB() - 1u) & 0xFF;
	regB() = static_cast<uint8_t>(r);
	konami.cc = static_cast<uint8_t>((konami.cc & ~(CC_N | CC_Z | CC_V)) | flags8d[r]);
	branch_unless_zero();
}

KONAMI_INLINE void decxjnz() {
	unsigned r = (r16(konami.x) - 1u) & 0xFFFF;
	konami.x = r;
	konami.cc = static_cast<uint8_t>((konami.cc & ~(CC_N | CC_Z | CC_V)) | nz16(r));
	branch_unless_zero();
}

/* The memory form reads its byte whether or not a callback is there. */
template <Mode M>
KONAMI_INLINE void op_setline() {
	unsigned lines = operand8<M>();
	if (konami_setlines_fn out = konami_cpu_setlines_callback) out(static_cast<int>(lines));
}

KONAMI_INLINE void nop() {}

/* Undefined opcodes, the LEA forms that name no index, and the postbyte
 * tables' empty entries: nothing at all. */
KONAMI_INLINE void kon_illegal() {}

/* ---- branches, jumps and subroutines -------------------------------------- */

/* A BRA or LBRA onto itself is a program waiting for an interrupt: the
 * slice ends there instead of spinning through it. */
KONAMI_INLINE void end_slice_on_self_branch() {
	if (konami_ICount > 0) konami_ICount = 0;
}

template <unsigned OP>
KONAMI_INLINE void op_br() {
	bool taken = condition<OP>();
	unsigned raw = IMMBYTE();
	if (taken) {
		jump_to(konami.pc + sext8(raw));
		if constexpr (OP == 0x60)
			if (raw == 0xFE) end_slice_on_self_branch();
	}
}

template <unsigned OP>
KONAMI_INLINE void op_lbr() {
	bool taken = condition<OP>();
	unsigned off = IMMWORD();
	if (!taken) return;
	jump_to(konami.pc + off);
	if constexpr (OP == 0x68) {
		if (off == 0xFFFD) end_slice_on_self_branch();
	} else if constexpr (OP != 0x78) {
		charge(1);
	}
}

KONAMI_INLINE void bsr() {
	unsigned off = sext8(IMMBYTE());
	push16<&konami_Regs::s>(konami.pc);
	jump_to(konami.pc + off);
}

KONAMI_INLINE void lbsr() {
	unsigned off = IMMWORD();
	push16<&konami_Regs::s>(konami.pc);
	jump_to(konami.pc + off);
}

template <Mode M>
KONAMI_INLINE void op_jmp() {
	jump_to(effective_address<M>());
}

template <Mode M>
KONAMI_INLINE void op_jsr() {
	unsigned target = effective_address<M>();
	push16<&konami_Regs::s>(konami.pc);
	jump_to(target);
}

KONAMI_INLINE void rts() { jump_to(pull16<&konami_Regs::s>()); }

/* ---- stack, condition codes, RTI and transfers ---------------------------- */

/* Bytes moved by a PSH/PUL mask: PC, U/S, Y, X two each; DP, B, A, CC one. */
constexpr std::array<uint8_t, 256> kStackBytes = [] {
	std::array<uint8_t, 256> t{};
	for (unsigned mask = 0; mask < 256; ++mask)
		for (unsigned bit = 0; bit < 8; ++bit)
			if (mask & (1u << bit)) t[mask] = static_cast<uint8_t>(t[mask] + (bit >= 4 ? 2 : 1));
	return t;
}();

template <RegField SP, RegField OTHER>
KONAMI_INLINE void op_psh() {
	unsigned mask = IMMBYTE();
	if (mask & 0x80) push16<SP>(konami.pc);
	if (mask & 0x40) push16<SP>(konami.*OTHER);
	if (mask & 0x20) push16<SP>(konami.y);
	if (mask & 0x10) push16<SP>(konami.x);
	if (mask & 0x08) push8<SP>(regDP());
	if (mask & 0x04) push8<SP>(regB());
	if (mask & 0x02) push8<SP>(regA());
	if (mask & 0x01) push8<SP>(konami.cc);
	charge(kStackBytes[mask]);
}

template <RegField SP, RegField OTHER>
KONAMI_INLINE void op_pul() {
	unsigned mask = IMMBYTE();
	if (mask & 0x01) konami.cc = static_cast<uint8_t>(pull8<SP>());
	if (mask & 0x02) regA() = static_cast<uint8_t>(pull8<SP>());
	if (mask & 0x04) regB() = static_cast<uint8_t>(pull8<SP>());
	if (mask & 0x08) konami.dp = pull8<SP>() << 8;
	if (mask & 0x10) konami.x = pull16<SP>();
	if (mask & 0x20) konami.y = pull16<SP>();
	if (mask & 0x40) konami.*OTHER = pull16<SP>();
	if (mask & 0x80) jump_to(pull16<SP>());
	charge(kStackBytes[mask]);
	/* after the whole pull, so an interrupt taken here stacks the pulled PC */
	if (mask & 0x01) service_irq_lines();
}

KONAMI_INLINE void andcc() {
	konami.cc &= static_cast<uint8_t>(IMMBYTE());
	service_irq_lines();
}

KONAMI_INLINE void orcc() {
	konami.cc |= static_cast<uint8_t>(IMMBYTE());
	service_irq_lines();
}

KONAMI_INLINE void rti() {
	constexpr RegField S = &konami_Regs::s;
	konami.cc = static_cast<uint8_t>(pull8<S>());
	if (konami.cc & CC_E) {
		regA() = static_cast<uint8_t>(pull8<S>());
		regB() = static_cast<uint8_t>(pull8<S>());
		konami.dp = pull8<S>() << 8;
		konami.x = pull16<S>();
		konami.y = pull16<S>();
		konami.u = pull16<S>();
		charge(9);
	}
	jump_to(pull16<S>());
	service_irq_lines();
}

/* EXG/TFR register codes: 0 A, 1 B, 2 X, 3 Y, 4 S, 5 U.  Other codes read
 * as 0xFF and ignore writes; an 8-bit register takes a word's low byte, a
 * 16-bit one a byte zero-extended.  Writing S does not arm NMI. */
KONAMI_INLINE unsigned transfer_read(unsigned code) {
	switch (code) {
	case 0: return regA();
	case 1: return regB();
	case 2: return r16(konami.x);
	case 3: return r16(konami.y);
	case 4: return r16(konami.s);
	case 5: return r16(konami.u);
	default: return 0xFF;
	}
}

KONAMI_INLINE void transfer_write(unsigned code, unsigned v) {
	switch (code) {
	case 0: regA() = static_cast<uint8_t>(v); break;
	case 1: regB() = static_cast<uint8_t>(v); break;
	case 2: konami.x = v & 0xFFFF; break;
	case 3: konami.y = v & 0xFFFF; break;
	case 4: konami.s = v & 0xFFFF; break;
	case 5: konami.u = v & 0xFFFF; break;
	default: break;
	}
}

KONAMI_INLINE void exg() {
	unsigned pb = IMMBYTE();
	unsigned first = pb >> 4, second = pb & 0x0F;
	unsigned v1 = transfer_read(first), v2 = transfer_read(second);
	transfer_write(first, v2);
	transfer_write(second, v1);
}

/* The destination code ignores bit 7 of the byte. */
KONAMI_INLINE void tfr() {
	unsigned pb = IMMBYTE();
	transfer_write((pb >> 4) & 7, transfer_read(pb & 0x0F));
}

}  // namespace

/* ---- the named handlers ------------------------------------------------------
 * Stamped from the templates above.  Postbyte operations get three: _ix
 * works at the ea the form decoder made, _di and _ex read their direct byte
 * or address word themselves. */

#define KONAMI_HANDLER(name, ...) \
	namespace {                    \
	__attribute__((noinline)) void name() { __VA_ARGS__; } \
	}

#define KONAMI_PB3(stem, tmpl, ...)                                  \
	KONAMI_HANDLER(stem##_ix, tmpl<__VA_ARGS__ Mode::Idx>())         \
	KONAMI_HANDLER(stem##_di, tmpl<__VA_ARGS__ Mode::Dir>())         \
	KONAMI_HANDLER(stem##_ex, tmpl<__VA_ARGS__ Mode::Ext>())

/* stem, operation, register: an immediate handler and three postbyte ones */
#define KONAMI_ACC8_LIST(X)                                                                                \
	X(lda, Ld, A) X(ldb, Ld, B) X(adda, Add, A) X(addb, Add, B) X(adca, Adc, A) X(adcb, Adc, B)           \
	X(suba, Sub, A) X(subb, Sub, B) X(sbca, Sbc, A) X(sbcb, Sbc, B) X(anda, And, A) X(andb, And, B)       \
	X(bita, Bit, A) X(bitb, Bit, B) X(eora, Eor, A) X(eorb, Eor, B) X(ora, Or, A) X(orb, Or, B)           \
	X(cmpa, Cmp, A) X(cmpb, Cmp, B)
#define KONAMI_STAMP_ACC8(stem, op, reg)                                  \
	KONAMI_HANDLER(stem##_im, op_acc8<Alu8::op, Acc::reg, Mode::Imm>())   \
	KONAMI_PB3(stem, op_acc8, Alu8::op, Acc::reg,)
KONAMI_ACC8_LIST(KONAMI_STAMP_ACC8)

KONAMI_PB3(sta, op_st8, Acc::A,)
KONAMI_PB3(stb, op_st8, Acc::B,)

/* stem, operation, register field */
#define KONAMI_R16_LIST(X)                                                                                 \
	X(ldd, Ld, d) X(ldx, Ld, x) X(ldy, Ld, y) X(ldu, Ld, u) X(lds, Ld, s) X(cmpd, Cmp, d) X(cmpx, Cmp, x) \
	X(cmpy, Cmp, y) X(cmpu, Cmp, u) X(cmps, Cmp, s) X(addd, Add, d) X(subd, Sub, d)
#define KONAMI_STAMP_R16(stem, op, reg)                                               \
	KONAMI_HANDLER(stem##_im, op_r16<Alu16::op, &konami_Regs::reg, Mode::Imm>())      \
	KONAMI_PB3(stem, op_r16, Alu16::op, &konami_Regs::reg,)
KONAMI_R16_LIST(KONAMI_STAMP_R16)

KONAMI_PB3(std, op_st16, &konami_Regs::d,)
KONAMI_PB3(stx, op_st16, &konami_Regs::x,)
KONAMI_PB3(sty, op_st16, &konami_Regs::y,)
KONAMI_PB3(stu, op_st16, &konami_Regs::u,)
KONAMI_PB3(sts, op_st16, &konami_Regs::s,)

KONAMI_HANDLER(leax_ix, op_lea<&konami_Regs::x>())
KONAMI_HANDLER(leay_ix, op_lea<&konami_Regs::y>())
KONAMI_HANDLER(leau_ix, op_lea<&konami_Regs::u>())
KONAMI_HANDLER(leas_ix, op_lea<&konami_Regs::s>())

/* stem, operation: the memory form's three handlers and stem##a, stem##b */
#define KONAMI_RMW_LIST(X) \
	X(clr, Clr) X(com, Com) X(neg, Neg) X(inc, Inc) X(dec, Dec) X(tst, Tst) X(lsr, Lsr) X(ror, Ror) X(asr, Asr) X(asl, Asl) X(rol, Rol)
#define KONAMI_STAMP_RMW(stem, op)                               \
	KONAMI_PB3(stem, op_rmw_mem, Rmw::op,)                       \
	KONAMI_HANDLER(stem##a, op_rmw_acc<Rmw::op, Acc::A>())       \
	KONAMI_HANDLER(stem##b, op_rmw_acc<Rmw::op, Acc::B>())
KONAMI_RMW_LIST(KONAMI_STAMP_RMW)

KONAMI_HANDLER(daa_op, daa())
KONAMI_HANDLER(absa, op_abs8<Acc::A>())
KONAMI_HANDLER(absb, op_abs8<Acc::B>())
KONAMI_HANDLER(abx_op, abx())
KONAMI_HANDLER(sex_op, sex())

/* D shifts by a count: stem, step */
#define KONAMI_SHIFTD_LIST(X) X(lsrd, Lsr) X(rord, Ror) X(asrd, Asr) X(asld, Asl) X(rold, RolD)
#define KONAMI_STAMP_SHIFTD(stem, op)                             \
	KONAMI_HANDLER(stem##_im, op_shift_d<Word::op, Mode::Imm>())  \
	KONAMI_PB3(stem, op_shift_d, Word::op,)
KONAMI_SHIFTD_LIST(KONAMI_STAMP_SHIFTD)

/* Word operations on memory, shifted once or worked on: stem, operation */
#define KONAMI_WORDMEM_LIST(X) \
	X(lsrw, Lsr) X(rorw, Ror) X(asrw, Asr) X(aslw, Asl) X(rolw, Rol) X(clrw, Clr) X(negw, Neg) X(incw, Inc) X(decw, Dec) X(tstw, Tst)
#define KONAMI_STAMP_WORDMEM(stem, op) KONAMI_PB3(stem, op_word_mem, Word::op,)
KONAMI_WORDMEM_LIST(KONAMI_STAMP_WORDMEM)

KONAMI_HANDLER(clrd, op_word_d<Word::Clr>())
KONAMI_HANDLER(negd, op_word_d<Word::Neg>())
KONAMI_HANDLER(incd, op_word_d<Word::Inc>())
KONAMI_HANDLER(decd, op_word_d<Word::Dec>())
KONAMI_HANDLER(tstd, op_word_d<Word::Tst>())
KONAMI_HANDLER(absd, op_word_d<Word::Abs>())

KONAMI_HANDLER(mul_op, mul())
KONAMI_HANDLER(lmul_op, lmul())
KONAMI_HANDLER(divx_op, divx())
KONAMI_HANDLER(bmove_op, bmove())
KONAMI_HANDLER(move_op, move())
KONAMI_HANDLER(bset_op, bset())
KONAMI_HANDLER(bset2_op, bset2())
KONAMI_HANDLER(decbjnz_op, decbjnz())
KONAMI_HANDLER(decxjnz_op, decxjnz())
KONAMI_HANDLER(setline_im, op_setline<Mode::Imm>())
KONAMI_PB3(setline, op_setline,)
KONAMI_HANDLER(nop_op, nop())

/* branches: name, opcode */
#define KONAMI_BRANCH_LIST(X)                                                                              \
	X(bra, 0x60) X(bhi, 0x61) X(bcc, 0x62) X(bne, 0x63) X(bvc, 0x64) X(bpl, 0x65) X(bge, 0x66) X(bgt, 0x67) \
	X(brn, 0x70) X(bls, 0x71) X(bcs, 0x72) X(beq, 0x73) X(bvs, 0x74) X(bmi, 0x75) X(blt, 0x76) X(ble, 0x77)
#define KONAMI_LONG_BRANCH_LIST(X)                                                                         \
	X(lbra, 0x68) X(lbhi, 0x69) X(lbcc, 0x6A) X(lbne, 0x6B) X(lbvc, 0x6C) X(lbpl, 0x6D) X(lbge, 0x6E)     \
	X(lbgt, 0x6F) X(lbrn, 0x78) X(lbls, 0x79) X(lbcs, 0x7A) X(lbeq, 0x7B) X(lbvs, 0x7C) X(lbmi, 0x7D)     \
	X(lblt, 0x7E) X(lble, 0x7F)
#define KONAMI_STAMP_BRANCH(name, op) KONAMI_HANDLER(name, op_br<op>())
#define KONAMI_STAMP_LONG_BRANCH(name, op) KONAMI_HANDLER(name, op_lbr<op>())
KONAMI_BRANCH_LIST(KONAMI_STAMP_BRANCH)
KONAMI_LONG_BRANCH_LIST(KONAMI_STAMP_LONG_BRANCH)

KONAMI_HANDLER(bsr_op, bsr())
KONAMI_HANDLER(lbsr_op, lbsr())
KONAMI_PB3(jmp, op_jmp,)
KONAMI_PB3(jsr, op_jsr,)
KONAMI_HANDLER(rts_op, rts())

KONAMI_HANDLER(pshs, op_psh<&konami_Regs::s, &konami_Regs::u>())
KONAMI_HANDLER(pshu, op_psh<&konami_Regs::u, &konami_Regs::s>())
KONAMI_HANDLER(puls, op_pul<&konami_Regs::s, &konami_Regs::u>())
KONAMI_HANDLER(pulu, op_pul<&konami_Regs::u, &konami_Regs::s>())
KONAMI_HANDLER(andcc_op, andcc())
KONAMI_HANDLER(orcc_op, orcc())
KONAMI_HANDLER(rti_op, rti())
KONAMI_HANDLER(exg_op, exg())
KONAMI_HANDLER(tfr_op, tfr())

#endif
