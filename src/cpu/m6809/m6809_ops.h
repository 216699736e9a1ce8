/*
 * Motorola 6809 core: the instruction handlers.
 *
 * Each operation is written once as a template over its register and
 * addressing mode; the named handlers of the opcode map are stamped from the
 * lists at the end.  Included by the execution loop only, which inlines the
 * handlers into its dispatch switches.  Cycle counts live in the opcode map;
 * a handler charges only what varies (indexed extras, taken long branches,
 * bytes moved by PSH/PUL, the long RTI frame).  A handler whose variable
 * cycles come after its last host call returns them instead, and the loop
 * adds them to the map's count: one charge, and the counter reads the same
 * at every host call.
 */
#ifndef CPU_M6809_M6809_OPS_H
#define CPU_M6809_M6809_OPS_H

#include <type_traits>

#include "m6809_alu.h"
#include "m6809_mem.h"

namespace {

enum class Acc { A, B };

template <Acc R>
M6809_INLINE uint8_t &acc() {
	if constexpr (R == Acc::A)
		return regA();
	else
		return regB();
}

/* ---- 8-bit accumulator instructions ------------------------------------ */

template <Alu8 O, Acc R, Mode M>
M6809_INLINE void op_acc8() {
	unsigned m = operand8<M>();
	alu8<O>(acc<R>(), m);
}

template <Acc R, Mode M>
M6809_INLINE void op_st8() {
	unsigned addr = store_target<M, 1>();
	unsigned v = acc<R>();
	m6809.cc = static_cast<uint8_t>((m6809.cc & ~(CC_N | CC_Z | CC_V)) | nz8(v));
	WM(addr, v);
}

/* ---- 16-bit register instructions --------------------------------------- */

using RegField = uint32_t m6809_Regs::*;

template <Alu16 O, RegField R, Mode M>
M6809_INLINE void op_r16() {
	unsigned m = operand16<M>();
	unsigned r = alu16<O>(r16(m6809.*R), m);
	if constexpr (O != Alu16::Cmp) m6809.*R = r;
	if constexpr (O == Alu16::Ld && R == &m6809_Regs::s) m6809.wait_flags |= NMI_ARMED;
}

template <RegField R, Mode M>
M6809_INLINE void op_st16() {
	unsigned addr = store_target<M, 2>();
	unsigned v = r16(m6809.*R);
	m6809.cc = static_cast<uint8_t>((m6809.cc & ~(CC_N | CC_Z | CC_V)) | nz16(v));
	WM16_6809(addr, v);
}

template <RegField R>
M6809_INLINE void op_lea() {
	unsigned a = effective_address<Mode::Idx>();
	m6809.*R = a;
	if constexpr (R == &m6809_Regs::x || R == &m6809_Regs::y)
		m6809.cc = static_cast<uint8_t>((m6809.cc & ~CC_Z) | (a ? 0u : unsigned{CC_Z}));
	if constexpr (R == &m6809_Regs::s) m6809.wait_flags |= NMI_ARMED;
}

M6809_INLINE void abx() { m6809.x = (m6809.x + regB()) & 0xFFFF; }

/* ---- read-modify-write and inherent instructions ------------------------ */

template <Rmw O, Mode M>
M6809_INLINE void op_rmw_mem() {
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
M6809_INLINE void op_rmw_acc() {
	uint8_t &reg = acc<R>();
	unsigned r = rmw<O>(reg);
	if constexpr (O != Rmw::Tst) reg = static_cast<uint8_t>(r);
}

M6809_INLINE void daa() {
	unsigned a = regA();
	unsigned lo = a & 0x0F, hi = a & 0xF0;
	unsigned cc = m6809.cc;
	unsigned corr = 0;
	if (lo > 9 || (cc & CC_H)) corr |= 0x06;
	if ((hi > 0x80 && lo > 9) || hi > 0x90 || (cc & CC_C)) corr |= 0x60;
	unsigned t = a + corr;
	regA() = static_cast<uint8_t>(t);
	m6809.cc = static_cast<uint8_t>((cc & ~(CC_N | CC_Z | CC_V)) | nz8(t) | c8(t));
}

M6809_INLINE void sex() {
	regA() = (regB() & 0x80) ? 0xFF : 0x00;
	m6809.cc = static_cast<uint8_t>((m6809.cc & ~(CC_N | CC_Z | CC_V)) | nz16(m6809.d));
}

M6809_INLINE void mul() {
	unsigned d = static_cast<unsigned>(regA()) * regB();
	m6809.d = d;
	m6809.cc = static_cast<uint8_t>((m6809.cc & ~(CC_Z | CC_C)) | (d ? 0u : unsigned{CC_Z}) | ((d >> 7) & CC_C));
}

M6809_INLINE void nop() {}

/* Undefined page-1 opcodes: one byte, nothing else. */
M6809_INLINE void illegal() {}

/* ---- branches, jumps and subroutines ------------------------------------ */

M6809_INLINE void jump_to(unsigned target) {
	m6809.pc = target & 0xFFFF;
	refresh_op_base();
}

template <unsigned C>
M6809_INLINE void op_br() {
	bool taken = condition<C>();
	unsigned off = sext8(IMMBYTE());
	if (taken) jump_to(m6809.pc + off);
}

template <unsigned C>
M6809_INLINE unsigned op_lbr() {
	bool taken = condition<C>();
	unsigned off = IMMWORD();
	if (!taken) return 0;
	jump_to(m6809.pc + off);
	return 1;
}

M6809_INLINE void lbra() {
	unsigned off = IMMWORD();
	jump_to(m6809.pc + off);
}

M6809_INLINE void bsr() {
	unsigned off = sext8(IMMBYTE());
	push16<&m6809_Regs::s>(m6809.pc);
	jump_to(m6809.pc + off);
}

M6809_INLINE void lbsr() {
	unsigned off = IMMWORD();
	push16<&m6809_Regs::s>(m6809.pc);
	jump_to(m6809.pc + off);
}

template <Mode M>
M6809_INLINE void op_jmp() {
	jump_to(effective_address<M>());
}

template <Mode M>
M6809_INLINE void op_jsr() {
	effective_address<M>();
	push16<&m6809_Regs::s>(m6809.pc);
	jump_to(ea);
}

M6809_INLINE void rts() { jump_to(pull16<&m6809_Regs::s>()); }

/* ---- stack and register transfers --------------------------------------- */

/* Bytes moved by a PSH/PUL mask: PC, U/S, Y, X two each; DP, B, A, CC one. */
constexpr std::array<uint8_t, 256> kStackBytes = [] {
	std::array<uint8_t, 256> t{};
	for (unsigned mask = 0; mask < 256; ++mask)
		for (unsigned bit = 0; bit < 8; ++bit)
			if (mask & (1u << bit)) t[mask] = static_cast<uint8_t>(t[mask] + (bit >= 4 ? 2 : 1));
	return t;
}();
M6809_INLINE unsigned stack_bytes(unsigned mask) { return kStackBytes[mask & 0xFF]; }

template <StackField SP, RegField OTHER>
M6809_INLINE unsigned op_psh() {
	unsigned mask = IMMBYTE();
	if (mask & 0xF0) {
		if (mask & 0x80) push16<SP>(m6809.pc);
		if (mask & 0x40) push16<SP>(m6809.*OTHER);
		if (mask & 0x20) push16<SP>(m6809.y);
		if (mask & 0x10) push16<SP>(m6809.x);
	}
	if (mask & 0x0F) {
		if (mask & 0x08) push8<SP>(regDP());
		if (mask & 0x04) push8<SP>(regB());
		if (mask & 0x02) push8<SP>(regA());
		if (mask & 0x01) push8<SP>(m6809.cc);
	}
	return stack_bytes(mask);
}

template <StackField SP, RegField OTHER>
M6809_INLINE unsigned op_pul() {
	unsigned mask = IMMBYTE();
	if (mask & 0x0F) {
		if (mask & 0x01) m6809.cc = static_cast<uint8_t>(pull8<SP>());
		if (mask & 0x02) regA() = static_cast<uint8_t>(pull8<SP>());
		if (mask & 0x04) regB() = static_cast<uint8_t>(pull8<SP>());
		if (mask & 0x08) m6809.dp = pull8<SP>() << 8;
	}
	if (mask & 0xF0) {
		if (mask & 0x10) m6809.x = pull16<SP>();
		if (mask & 0x20) m6809.y = pull16<SP>();
		if (mask & 0x40) m6809.*OTHER = pull16<SP>();
		if (mask & 0x80) jump_to(pull16<SP>());
	}
	if (!(mask & 0x01)) return stack_bytes(mask);
	/* after every pull, so an interrupt taken here stacks the pulled PC; the
	 * acknowledge callback sees the bytes charged */
	charge(stack_bytes(mask));
	service_irq_lines();
	return 0;
}

/* TFR/EXG register codes: 0-7 the 16-bit class, 8-15 the 8-bit class; codes
 * without a register read as all ones and ignore writes. */
M6809_INLINE unsigned transfer_read(unsigned code) {
	switch (code) {
	case 0x0: return r16(m6809.d);
	case 0x1: return r16(m6809.x);
	case 0x2: return r16(m6809.y);
	case 0x3: return r16(m6809.u);
	case 0x4: return r16(m6809.s);
	case 0x5: return r16(m6809.pc);
	case 0x8: return regA();
	case 0x9: return regB();
	case 0xA: return m6809.cc;
	case 0xB: return regDP();
	default: return 0xFF;
	}
}

/* Writes to CC do not run the interrupt check; writes to S do not arm NMI. */
M6809_INLINE void transfer_write(unsigned code, unsigned v) {
	switch (code) {
	case 0x0: m6809.d = v & 0xFFFF; break;
	case 0x1: m6809.x = v & 0xFFFF; break;
	case 0x2: m6809.y = v & 0xFFFF; break;
	case 0x3: m6809.u = v & 0xFFFF; break;
	case 0x4: m6809.s = v & 0xFFFF; break;
	case 0x5: jump_to(v); break;
	case 0x8: regA() = static_cast<uint8_t>(v); break;
	case 0x9: regB() = static_cast<uint8_t>(v); break;
	case 0xA: m6809.cc = static_cast<uint8_t>(v); break;
	case 0xB: m6809.dp = (v & 0xFF) << 8; break;
	default: break;
	}
}

M6809_INLINE void tfr() {
	unsigned pb = IMMBYTE();
	unsigned from = pb >> 4, to = pb & 0x0F;
	unsigned v = ((from ^ to) & 0x08) ? 0xFFu : transfer_read(from);
	transfer_write(to, v);
}

M6809_INLINE void exg() {
	unsigned pb = IMMBYTE();
	unsigned first = pb >> 4, second = pb & 0x0F;
	unsigned t1 = 0xFF, t2 = 0xFF;
	if (!((first ^ second) & 0x08)) {
		t1 = transfer_read(first);
		t2 = transfer_read(second);
	}
	transfer_write(first, t2);
	transfer_write(second, t1);
}

/* ---- interrupts, waits and condition codes ------------------------------ */

M6809_INLINE void andcc() {
	m6809.cc &= static_cast<uint8_t>(IMMBYTE());
	service_irq_lines();
}

M6809_INLINE void orcc() {
	m6809.cc |= static_cast<uint8_t>(IMMBYTE());
	service_irq_lines();
}

M6809_INLINE void cwai() {
	m6809.cc = static_cast<uint8_t>((m6809.cc & IMMBYTE()) | CC_E);
	push_full_frame();
	m6809.wait_flags |= WAIT_FOR_INT;
	service_irq_lines();
	if ((m6809.wait_flags & WAIT_FOR_INT) && m6809_ICount > 0) m6809_ICount = 0;
}

M6809_INLINE void sync_op() {
	m6809.wait_flags |= WAIT_SYNC;
	service_irq_lines();
	if ((m6809.wait_flags & WAIT_SYNC) && m6809_ICount > 0) m6809_ICount = 0;
}

template <unsigned VECTOR, bool MASK>
M6809_INLINE void op_swi() {
	m6809.cc |= CC_E;
	push_full_frame();
	if constexpr (MASK) m6809.cc |= CC_F | CC_I;
	jump_to(RM16_6809(VECTOR));
}

M6809_INLINE void rti() {
	constexpr StackField S = &m6809_Regs::s;
	m6809.cc = static_cast<uint8_t>(pull8<S>());
	if (m6809.cc & CC_E) {
		regA() = static_cast<uint8_t>(pull8<S>());
		regB() = static_cast<uint8_t>(pull8<S>());
		m6809.dp = pull8<S>() << 8;
		m6809.x = pull16<S>();
		m6809.y = pull16<S>();
		m6809.u = pull16<S>();
		charge(9);
	}
	jump_to(pull16<S>());
	service_irq_lines();
}

/* Cycles a handler adds to its count in the opcode map: what it returns, or
 * nothing. */
template <auto Handler>
M6809_INLINE unsigned run_handler() {
	if constexpr (std::is_void_v<decltype(Handler())>) {
		Handler();
		return 0;
	} else {
		return Handler();
	}
}

}  // namespace

/* ---- the named handlers ---------------------------------------------------
 * Stamped from the templates above; the opcode map (m6809_opmap.h) names
 * them with their opcodes and cycle counts. */

#define M6809_HANDLER(name, ...) \
	namespace {                   \
	M6809_INLINE auto name() { return __VA_ARGS__; } \
	}

/* name stem, operation, register: four handlers each (_im _di _ix _ex) */
#define M6809_ACC8_LIST(X)                                                                              \
	X(suba, Sub, A) X(cmpa, Cmp, A) X(sbca, Sbc, A) X(anda, And, A) X(bita, Bit, A) X(lda, Ld, A)      \
	X(eora, Eor, A) X(adca, Adc, A) X(ora, Or, A) X(adda, Add, A)                                       \
	X(subb, Sub, B) X(cmpb, Cmp, B) X(sbcb, Sbc, B) X(andb, And, B) X(bitb, Bit, B) X(ldb, Ld, B)      \
	X(eorb, Eor, B) X(adcb, Adc, B) X(orb, Or, B) X(addb, Add, B)

#define M6809_STAMP_ACC8(stem, op, reg)                                              \
	M6809_HANDLER(stem##_im, op_acc8<Alu8::op, Acc::reg, Mode::Imm>())               \
	M6809_HANDLER(stem##_di, op_acc8<Alu8::op, Acc::reg, Mode::Dir>())               \
	M6809_HANDLER(stem##_ix, op_acc8<Alu8::op, Acc::reg, Mode::Idx>())               \
	M6809_HANDLER(stem##_ex, op_acc8<Alu8::op, Acc::reg, Mode::Ext>())
M6809_ACC8_LIST(M6809_STAMP_ACC8)

#define M6809_STAMP_ST8(stem, reg)                            \
	M6809_HANDLER(stem##_im, op_st8<Acc::reg, Mode::Imm>())   \
	M6809_HANDLER(stem##_di, op_st8<Acc::reg, Mode::Dir>())   \
	M6809_HANDLER(stem##_ix, op_st8<Acc::reg, Mode::Idx>())   \
	M6809_HANDLER(stem##_ex, op_st8<Acc::reg, Mode::Ext>())
M6809_STAMP_ST8(sta, A)
M6809_STAMP_ST8(stb, B)

/* name stem, operation, register field */
#define M6809_R16_LIST(X)                                                                                  \
	X(subd, Sub, d) X(addd, Add, d) X(cmpd, Cmp, d) X(cmpx, Cmp, x) X(cmpy, Cmp, y) X(cmpu, Cmp, u)       \
	X(cmps, Cmp, s) X(ldd, Ld, d) X(ldx, Ld, x) X(ldy, Ld, y) X(ldu, Ld, u) X(lds, Ld, s)

#define M6809_STAMP_R16(stem, op, reg)                                                      \
	M6809_HANDLER(stem##_im, op_r16<Alu16::op, &m6809_Regs::reg, Mode::Imm>())              \
	M6809_HANDLER(stem##_di, op_r16<Alu16::op, &m6809_Regs::reg, Mode::Dir>())              \
	M6809_HANDLER(stem##_ix, op_r16<Alu16::op, &m6809_Regs::reg, Mode::Idx>())              \
	M6809_HANDLER(stem##_ex, op_r16<Alu16::op, &m6809_Regs::reg, Mode::Ext>())
M6809_R16_LIST(M6809_STAMP_R16)

#define M6809_ST16_LIST(X) X(std, d) X(stx, x) X(sty, y) X(stu, u) X(sts, s)
#define M6809_STAMP_ST16(stem, reg)                                      \
	M6809_HANDLER(stem##_im, op_st16<&m6809_Regs::reg, Mode::Imm>())     \
	M6809_HANDLER(stem##_di, op_st16<&m6809_Regs::reg, Mode::Dir>())     \
	M6809_HANDLER(stem##_ix, op_st16<&m6809_Regs::reg, Mode::Idx>())     \
	M6809_HANDLER(stem##_ex, op_st16<&m6809_Regs::reg, Mode::Ext>())
M6809_ST16_LIST(M6809_STAMP_ST16)

M6809_HANDLER(leax, op_lea<&m6809_Regs::x>())
M6809_HANDLER(leay, op_lea<&m6809_Regs::y>())
M6809_HANDLER(leas, op_lea<&m6809_Regs::s>())
M6809_HANDLER(leau, op_lea<&m6809_Regs::u>())

/* name stem, operation: memory forms _di _ix _ex and accumulator forms stem##a, stem##b */
#define M6809_RMW_LIST(X) \
	X(neg, Neg) X(com, Com) X(lsr, Lsr) X(ror, Ror) X(asr, Asr) X(asl, Asl) X(rol, Rol) X(dec, Dec) X(inc, Inc) X(tst, Tst) X(clr, Clr)

#define M6809_STAMP_RMW(stem, op)                                 \
	M6809_HANDLER(stem##_di, op_rmw_mem<Rmw::op, Mode::Dir>())    \
	M6809_HANDLER(stem##_ix, op_rmw_mem<Rmw::op, Mode::Idx>())    \
	M6809_HANDLER(stem##_ex, op_rmw_mem<Rmw::op, Mode::Ext>())    \
	M6809_HANDLER(stem##a, op_rmw_acc<Rmw::op, Acc::A>())         \
	M6809_HANDLER(stem##b, op_rmw_acc<Rmw::op, Acc::B>())
M6809_RMW_LIST(M6809_STAMP_RMW)

/* name, condition number (the low nibble of the opcode) */
#define M6809_BRANCH_LIST(X)                                                                            \
	X(bra, 0x0) X(brn, 0x1) X(bhi, 0x2) X(bls, 0x3) X(bcc, 0x4) X(bcs, 0x5) X(bne, 0x6) X(beq, 0x7)      \
	X(bvc, 0x8) X(bvs, 0x9) X(bpl, 0xA) X(bmi, 0xB) X(bge, 0xC) X(blt, 0xD) X(bgt, 0xE) X(ble, 0xF)
#define M6809_LONG_BRANCH_LIST(X)                                                                        \
	X(lbrn, 0x1) X(lbhi, 0x2) X(lbls, 0x3) X(lbcc, 0x4) X(lbcs, 0x5) X(lbne, 0x6) X(lbeq, 0x7)           \
	X(lbvc, 0x8) X(lbvs, 0x9) X(lbpl, 0xA) X(lbmi, 0xB) X(lbge, 0xC) X(lblt, 0xD) X(lbgt, 0xE) X(lble, 0xF)

#define M6809_STAMP_BRANCH(name, cond) M6809_HANDLER(name, op_br<cond>())
#define M6809_STAMP_LONG_BRANCH(name, cond) M6809_HANDLER(name, op_lbr<cond>())
M6809_BRANCH_LIST(M6809_STAMP_BRANCH)
M6809_LONG_BRANCH_LIST(M6809_STAMP_LONG_BRANCH)

M6809_HANDLER(jmp_di, op_jmp<Mode::Dir>())
M6809_HANDLER(jmp_ix, op_jmp<Mode::Idx>())
M6809_HANDLER(jmp_ex, op_jmp<Mode::Ext>())
M6809_HANDLER(jsr_di, op_jsr<Mode::Dir>())
M6809_HANDLER(jsr_ix, op_jsr<Mode::Idx>())
M6809_HANDLER(jsr_ex, op_jsr<Mode::Ext>())

M6809_HANDLER(pshs, op_psh<&m6809_Regs::s, &m6809_Regs::u>())
M6809_HANDLER(puls, op_pul<&m6809_Regs::s, &m6809_Regs::u>())
M6809_HANDLER(pshu, op_psh<&m6809_Regs::u, &m6809_Regs::s>())
M6809_HANDLER(pulu, op_pul<&m6809_Regs::u, &m6809_Regs::s>())

M6809_HANDLER(swi, op_swi<0xFFFA, true>())
M6809_HANDLER(swi2, op_swi<0xFFF4, false>())
M6809_HANDLER(swi3, op_swi<0xFFF2, false>())

#endif
