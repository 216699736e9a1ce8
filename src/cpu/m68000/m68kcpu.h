// What the opcode handlers of the table-driven 68000 core share: the state
// record and its flag words, the cycle counter, instruction-stream fetch
// through the one-long-word prefetch, masked bus access, effective addresses
// and operands for every mode and size, condition tests, flag helpers and the
// exception entries.  Everything here is inline or a plain call: handlers
// run once per emulated instruction.
#pragma once

#include <cstdint>

#include "../host_interface.h"
#include "m68k.h"

// The cycle counter of this build, behind one name.
#ifdef M68KQUOR_TOLN
#define m68ki_cycles_left io_cycle_counter
#else
#define m68ki_cycles_left m68ki_remaining_cycles
#endif

// Two's-complement arithmetic on the signed counters without signed
// overflow: the counters wrap instead of invoking undefined behaviour.
inline int32_t m68ki_wrap_add(int32_t a, int32_t b) {
	return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t m68ki_wrap_sub(int32_t a, int32_t b) {
	return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Extra, data-dependent charges of a handler (the loop charges the table).
inline void m68ki_use_cycles(int32_t n) { m68ki_cycles_left = m68ki_wrap_sub(m68ki_cycles_left, n); }
// Cycles of the running slice set aside while an interrupt request from a
// host function waits for the end of the instruction (the counter reads 0
// meanwhile so the loop stops there); 0 otherwise.
extern int32_t m68ki_parked_cycles;
inline void m68ki_end_slice() {
	m68ki_cycles_left = 0;
	m68ki_parked_cycles = 0;
}

// ---------------------------------------------------------------------------
// Registers.  Y is the register in opcode bits 0-2, X the one in bits 9-11.

#define REG_D (m68ki_cpu.regs)
#define REG_A (m68ki_cpu.regs + 8)
#define REG_SP (m68ki_cpu.regs[15])
#define REG_PC (m68ki_cpu.pc)
#define REG_IR (m68ki_cpu.ir)

inline uint32_t &m68ki_dy() { return m68ki_cpu.regs[m68ki_cpu.ir & 7]; }
inline uint32_t &m68ki_dx() { return m68ki_cpu.regs[(m68ki_cpu.ir >> 9) & 7]; }
inline uint32_t &m68ki_ay() { return m68ki_cpu.regs[8 + (m68ki_cpu.ir & 7)]; }
inline uint32_t &m68ki_ax() { return m68ki_cpu.regs[8 + ((m68ki_cpu.ir >> 9) & 7)]; }

// ---------------------------------------------------------------------------
// Sizes: 8, 16 or 32 as a template argument.

template <int S>
constexpr uint32_t m68ki_size_mask() {
	static_assert(S == 8 || S == 16 || S == 32);
	return S == 8 ? 0xFFu : S == 16 ? 0xFFFFu : 0xFFFFFFFFu;
}
template <int S>
constexpr uint32_t m68ki_msb() {
	return S == 8 ? 0x80u : S == 16 ? 0x8000u : 0x80000000u;
}
template <int S>
constexpr uint32_t m68ki_mask(uint32_t v) {
	return v & m68ki_size_mask<S>();
}
template <int S>
constexpr uint32_t m68ki_sext(uint32_t v) {
	if constexpr (S == 8) return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v)));
	else if constexpr (S == 16) return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
	else return v;
}
constexpr uint32_t m68ki_sext8(uint32_t v) { return m68ki_sext<8>(v); }
constexpr uint32_t m68ki_sext16(uint32_t v) { return m68ki_sext<16>(v); }

// Writes the low S bits of a register, keeping the others.
template <int S>
inline void m68ki_set_low(uint32_t &reg, uint32_t v) {
	if constexpr (S == 32) reg = v;
	else reg = (reg & ~m68ki_size_mask<S>()) | (v & m68ki_size_mask<S>());
}

// ---------------------------------------------------------------------------
// Flags.  N and V live in bit 7 of their words, X and C in bit 8, Z is
// stored inverted (the word is 0 exactly when Z is set).

template <int S>
constexpr uint32_t m68ki_nflag(uint32_t res) {
	return S == 8 ? res : S == 16 ? res >> 8 : res >> 24;
}
// Carry of a byte or word operation from its unmasked 9- or 17-bit result.
template <int S>
constexpr uint32_t m68ki_cflag(uint32_t res) {
	static_assert(S != 32, "long carries need the operands");
	return S == 8 ? res : res >> 8;
}
// Overflow of res = dst + src and res = dst - src, in bit 7 of the result.
template <int S>
constexpr uint32_t m68ki_vflag_add(uint32_t src, uint32_t dst, uint32_t res) {
	return m68ki_nflag<S>((src ^ res) & (dst ^ res));
}
template <int S>
constexpr uint32_t m68ki_vflag_sub(uint32_t src, uint32_t dst, uint32_t res) {
	return m68ki_nflag<S>((src ^ dst) & (res ^ dst));
}
// Carry (borrow) of a long add or subtract, in bit 8.
constexpr uint32_t m68ki_cflag_add_32(uint32_t src, uint32_t dst, uint32_t res) {
	return ((src & dst) | (~res & (src | dst))) >> 23;
}
constexpr uint32_t m68ki_cflag_sub_32(uint32_t src, uint32_t dst, uint32_t res) {
	return ((src & res) | (~dst & (src | res))) >> 23;
}

// N and Z from a result, V and C cleared: MOVE, TST, the logical group.
template <int S>
inline void m68ki_set_nz_clear_vc(uint32_t res) {
	m68ki_cpu.flag_n = m68ki_nflag<S>(res);
	m68ki_cpu.flag_z_clear = m68ki_mask<S>(res);
	m68ki_cpu.flag_v = 0;
	m68ki_cpu.flag_c = 0;
}

inline bool m68ki_x_set() { return m68ki_cpu.flag_x & 0x100; }

// ---------------------------------------------------------------------------
// Condition tests, by the 4-bit condition field of Bcc, DBcc, Scc, TRAPcc.

template <unsigned CC>
inline bool m68ki_cond() {
	const m68ki_cpu_core &c = m68ki_cpu;
	static_assert(CC < 16);
	if constexpr (CC == 0) return true;                                          // T
	else if constexpr (CC == 1) return false;                                    // F
	else if constexpr (CC == 2) return !(c.flag_c & 0x100) && c.flag_z_clear;    // HI
	else if constexpr (CC == 3) return (c.flag_c & 0x100) || !c.flag_z_clear;    // LS
	else if constexpr (CC == 4) return !(c.flag_c & 0x100);                      // CC
	else if constexpr (CC == 5) return c.flag_c & 0x100;                         // CS
	else if constexpr (CC == 6) return c.flag_z_clear != 0;                      // NE
	else if constexpr (CC == 7) return c.flag_z_clear == 0;                      // EQ
	else if constexpr (CC == 8) return !(c.flag_v & 0x80);                       // VC
	else if constexpr (CC == 9) return c.flag_v & 0x80;                          // VS
	else if constexpr (CC == 10) return !(c.flag_n & 0x80);                      // PL
	else if constexpr (CC == 11) return c.flag_n & 0x80;                         // MI
	else if constexpr (CC == 12) return !((c.flag_n ^ c.flag_v) & 0x80);         // GE
	else if constexpr (CC == 13) return (c.flag_n ^ c.flag_v) & 0x80;            // LT
	else if constexpr (CC == 14) return !((c.flag_n ^ c.flag_v) & 0x80) && c.flag_z_clear;  // GT
	else return ((c.flag_n ^ c.flag_v) & 0x80) || !c.flag_z_clear;               // LE
}

// ---------------------------------------------------------------------------
// Processor type tests.

inline bool m68ki_type_is_000() { return m68ki_cpu.cpu_type == M68K_CPU_000; }
inline bool m68ki_type_is_010() { return m68ki_cpu.cpu_type == M68K_CPU_010; }
inline bool m68ki_type_is_020() { return m68ki_cpu.cpu_type & (M68K_CPU_EC020 | M68K_CPU_020); }

// ---------------------------------------------------------------------------
// Data bus: every address is cut by address_bus_mask before the host sees
// it; one host call per operand; odd word and long addresses go through.

inline uint32_t m68ki_address(uint32_t a) { return a & m68ki_cpu.address_bus_mask; }

inline uint32_t m68ki_read_8(uint32_t a) {
	return static_cast<uint32_t>(cpu_readmem32(static_cast<int>(m68ki_address(a)))) & 0xFF;
}
inline uint32_t m68ki_read_16(uint32_t a) {
	return static_cast<uint32_t>(cpu_readmem32_word(static_cast<int>(m68ki_address(a)))) & 0xFFFF;
}
inline uint32_t m68ki_read_32(uint32_t a) {
	return static_cast<uint32_t>(cpu_readmem32_dword(static_cast<int>(m68ki_address(a))));
}
inline void m68ki_write_8(uint32_t a, uint32_t v) {
	cpu_writemem32(static_cast<int>(m68ki_address(a)), static_cast<int>(v & 0xFF));
}
inline void m68ki_write_16(uint32_t a, uint32_t v) {
	cpu_writemem32_word(static_cast<int>(m68ki_address(a)), static_cast<int>(v & 0xFFFF));
}
inline void m68ki_write_32(uint32_t a, uint32_t v) {
	cpu_writemem32_dword(static_cast<int>(m68ki_address(a)), static_cast<int>(v));
}

template <int S>
inline uint32_t m68ki_read(uint32_t a) {
	if constexpr (S == 8) return m68ki_read_8(a);
	else if constexpr (S == 16) return m68ki_read_16(a);
	else return m68ki_read_32(a);
}
template <int S>
inline void m68ki_write(uint32_t a, uint32_t v) {
	if constexpr (S == 8) m68ki_write_8(a, v);
	else if constexpr (S == 16) m68ki_write_16(a, v);
	else m68ki_write_32(a, v);
}

// ---------------------------------------------------------------------------
// Instruction stream.  Words come from the fetch window (OP_RAM holds the
// 68000's words as host 16-bit values at even offsets) through a one-long-
// word prefetch: memory is read again only when the 4-aligned fetch address
// changes, and never re-checked on jumps or writes.

typedef uint16_t __attribute__((may_alias, aligned(2))) m68ki_window_word;

inline uint32_t m68ki_window_read_16(uint32_t masked_even) {
	return *reinterpret_cast<const m68ki_window_word *>(OP_RAM + masked_even);
}

// The long word at the 4-aligned address a: from the prefetch when it holds
// that address, else from the window (and then held).  Both bus masks keep
// the low two bits, so the pair read stays 4-aligned.
inline uint32_t m68ki_fetch_long(uint32_t a) {
	m68ki_cpu_core &c = m68ki_cpu;
	if (a == c.pref_addr) return c.pref_data;
	const uint32_t m = a & c.address_bus_mask;
	uint16_t w[2];
	__builtin_memcpy(w, OP_RAM + m, sizeof w);
	const uint32_t d = static_cast<uint32_t>(w[0]) << 16 | w[1];
	c.pref_data = d;
	c.pref_addr = a;
	return d;
}

inline void m68ki_prefetch(uint32_t pc) { m68ki_fetch_long(pc & ~3u); }

// The word at pc by the prefetch rule; an odd pc sees the word one byte
// before it.
inline uint32_t m68ki_peek_imm_16() {
	const uint32_t pc = m68ki_cpu.pc;
	const uint32_t d = m68ki_fetch_long(pc & ~3u);
	return (pc & 2) ? (d & 0xFFFF) : (d >> 16);
}

inline uint32_t m68ki_read_imm_16() {
	const uint32_t pc = m68ki_cpu.pc;
	m68ki_cpu.pc = pc + 2;
	const uint32_t d = m68ki_fetch_long(pc & ~3u);
	return (pc & 2) ? (d & 0xFFFF) : (d >> 16);
}

// At a multiple of 4 the whole held long; otherwise the low half of this
// long word and the high half of the next.
inline uint32_t m68ki_read_imm_32() {
	const uint32_t pc = m68ki_cpu.pc;
	m68ki_cpu.pc = pc + 4;
	if (!(pc & 2)) return m68ki_fetch_long(pc & ~3u);
	const uint32_t hi = m68ki_fetch_long(pc & ~3u) & 0xFFFF;
	return hi << 16 | m68ki_fetch_long((pc + 2) & ~3u) >> 16;
}

template <int S>
inline uint32_t m68ki_read_imm() {
	if constexpr (S == 8) return m68ki_read_imm_16() & 0xFF;
	else if constexpr (S == 16) return m68ki_read_imm_16();
	else return m68ki_read_imm_32();
}

// The fetch-window check after a non-sequential change of PC.
inline void m68ki_refresh_op_base(uint32_t pc) {
	const uint32_t m = pc & m68ki_cpu.address_bus_mask;
	if (cur_mrhard[m >> 9] != ophw) cpu_setOPbase32(static_cast<int>(m));
}

// PC stored unmasked; the window follows the masked address.
inline void m68ki_jump(uint32_t new_pc) {
	m68ki_cpu.pc = new_pc;
	m68ki_refresh_op_base(new_pc);
}

// ---------------------------------------------------------------------------
// Stack: A7 moves before the host write is called.

inline void m68ki_push_16(uint32_t v) {
	REG_SP -= 2;
	m68ki_write_16(REG_SP, v);
}
inline void m68ki_push_32(uint32_t v) {
	REG_SP -= 4;
	m68ki_write_32(REG_SP, v);
}
inline uint32_t m68ki_pull_16() {
	const uint32_t sp = REG_SP;
	REG_SP = sp + 2;
	return m68ki_read_16(sp);
}
inline uint32_t m68ki_pull_32() {
	const uint32_t sp = REG_SP;
	REG_SP = sp + 4;
	return m68ki_read_32(sp);
}

// ---------------------------------------------------------------------------
// Effective addresses.  Each handler is specialised for one mode; the mode
// suffix of its name is the template argument here.

enum class Ea {
	D,     // Dn
	A,     // An
	AI,    // (An)
	PI,    // (An)+
	PI7,   // (A7)+ byte, step 2
	PD,    // -(An)
	PD7,   // -(A7) byte, step 2
	DI,    // d16(An)
	IX,    // d8(An,Xn)
	AW,    // abs.W
	AL,    // abs.L
	PCDI,  // d16(PC)
	PCIX,  // d8(PC,Xn)
	I,     // #imm
};

// Addressing mode of a row from its match and mask (the mode field in bits
// 5-0): a fixed register field names the absolute, PC-relative and
// immediate modes and the byte forms on A7.
constexpr Ea m68ki_mode_of_row(uint32_t match, uint32_t mask) {
	const uint32_t mode = (match >> 3) & 7, reg = match & 7;
	const bool fixed = (mask & 7) == 7;
	switch (mode) {
	case 0: return Ea::D;
	case 1: return Ea::A;
	case 2: return Ea::AI;
	case 3: return fixed && reg == 7 ? Ea::PI7 : Ea::PI;
	case 4: return fixed && reg == 7 ? Ea::PD7 : Ea::PD;
	case 5: return Ea::DI;
	case 6: return Ea::IX;
	default: return reg == 0 ? Ea::AW : reg == 1 ? Ea::AL : reg == 2 ? Ea::PCDI : reg == 3 ? Ea::PCIX : Ea::I;
	}
}

constexpr bool m68ki_ea_is_memory(Ea m) { return m != Ea::D && m != Ea::A && m != Ea::I; }

// Base + brief extension word: index register by bits 15-12 straight into
// regs, long or sign-extended word by bit 11, signed 8-bit displacement;
// bits 10-8 are ignored on every type.
inline uint32_t m68ki_get_ea_ix(uint32_t base) {
	const uint32_t ext = m68ki_read_imm_16();
	uint32_t xn = m68ki_cpu.regs[ext >> 12];
	if (!(ext & 0x800)) xn = m68ki_sext16(xn);
	return base + m68ki_sext8(ext) + xn;
}
inline uint32_t m68ki_get_ea_pcix() { return m68ki_get_ea_ix(m68ki_cpu.pc); }
inline uint32_t m68ki_get_ea_pcdi() {
	const uint32_t base = m68ki_cpu.pc;
	return base + m68ki_sext16(m68ki_read_imm_16());
}

// Address of a memory operand of size S whose register is `reg` (an index
// 0-7 of an address register).  (An)+ and -(An) update the register here,
// once, before any host call.
template <Ea M, int S>
inline uint32_t m68ki_ea(unsigned reg) {
	static_assert(m68ki_ea_is_memory(M), "register and immediate operands have no address");
	uint32_t &an = m68ki_cpu.regs[8 + reg];
	if constexpr (M == Ea::AI) return an;
	else if constexpr (M == Ea::PI) {
		const uint32_t a = an;
		an = a + S / 8;
		return a;
	} else if constexpr (M == Ea::PI7) {
		const uint32_t a = REG_SP;
		REG_SP = a + 2;
		return a;
	} else if constexpr (M == Ea::PD) {
		an -= S / 8;
		return an;
	} else if constexpr (M == Ea::PD7) {
		REG_SP -= 2;
		return REG_SP;
	} else if constexpr (M == Ea::DI) {
		const uint32_t base = an;
		return base + m68ki_sext16(m68ki_read_imm_16());
	} else if constexpr (M == Ea::IX) {
		return m68ki_get_ea_ix(an);
	} else if constexpr (M == Ea::AW) {
		return m68ki_sext16(m68ki_read_imm_16());
	} else if constexpr (M == Ea::AL) {
		return m68ki_read_imm_32();
	} else if constexpr (M == Ea::PCDI) {
		return m68ki_get_ea_pcdi();
	} else {
		return m68ki_get_ea_pcix();
	}
}

// Address with the register in bits 0-2 (Y) or 9-11 (X) of the opcode.
template <Ea M, int S>
inline uint32_t m68ki_ea_y() {
	return m68ki_ea<M, S>(m68ki_cpu.ir & 7);
}
template <Ea M, int S>
inline uint32_t m68ki_ea_x() {
	return m68ki_ea<M, S>((m68ki_cpu.ir >> 9) & 7);
}

// Operand of size S, zero-extended, for any source mode.
template <Ea M, int S>
inline uint32_t m68ki_oper(unsigned reg) {
	if constexpr (M == Ea::D) return m68ki_mask<S>(m68ki_cpu.regs[reg]);
	else if constexpr (M == Ea::A) return m68ki_mask<S>(m68ki_cpu.regs[8 + reg]);
	else if constexpr (M == Ea::I) return m68ki_read_imm<S>();
	else return m68ki_read<S>(m68ki_ea<M, S>(reg));
}
template <Ea M, int S>
inline uint32_t m68ki_oper_y() {
	return m68ki_oper<M, S>(m68ki_cpu.ir & 7);
}
template <Ea M, int S>
inline uint32_t m68ki_oper_x() {
	return m68ki_oper<M, S>((m68ki_cpu.ir >> 9) & 7);
}

// Read-modify-write of the operand of size S named by mode M and register
// `reg` (Dn or memory): `op` maps the old value to the new one.  Memory sees
// one read, then one write of the same width at the same address.
template <Ea M, int S, class F>
inline void m68ki_modify(unsigned reg, F op) {
	if constexpr (M == Ea::D) {
		uint32_t &r = m68ki_cpu.regs[reg];
		m68ki_set_low<S>(r, op(m68ki_mask<S>(r)));
	} else {
		const uint32_t ea = m68ki_ea<M, S>(reg);
		m68ki_write<S>(ea, op(m68ki_read<S>(ea)));
	}
}

// The shared operand readers under their usual names: register and mode,
// then size (Y in bits 0-2, X in bits 9-11).
inline uint32_t OPER_AY_AI_8() { return m68ki_oper_y<Ea::AI, 8>(); }
inline uint32_t OPER_AY_AI_16() { return m68ki_oper_y<Ea::AI, 16>(); }
inline uint32_t OPER_AY_AI_32() { return m68ki_oper_y<Ea::AI, 32>(); }
inline uint32_t OPER_AY_PI_8() { return m68ki_oper_y<Ea::PI, 8>(); }
inline uint32_t OPER_AY_PI_16() { return m68ki_oper_y<Ea::PI, 16>(); }
inline uint32_t OPER_AY_PI_32() { return m68ki_oper_y<Ea::PI, 32>(); }
inline uint32_t OPER_AY_PD_8() { return m68ki_oper_y<Ea::PD, 8>(); }
inline uint32_t OPER_AY_PD_16() { return m68ki_oper_y<Ea::PD, 16>(); }
inline uint32_t OPER_AY_PD_32() { return m68ki_oper_y<Ea::PD, 32>(); }
inline uint32_t OPER_AY_DI_8() { return m68ki_oper_y<Ea::DI, 8>(); }
inline uint32_t OPER_AY_DI_16() { return m68ki_oper_y<Ea::DI, 16>(); }
inline uint32_t OPER_AY_DI_32() { return m68ki_oper_y<Ea::DI, 32>(); }
inline uint32_t OPER_AY_IX_8() { return m68ki_oper_y<Ea::IX, 8>(); }
inline uint32_t OPER_AY_IX_16() { return m68ki_oper_y<Ea::IX, 16>(); }
inline uint32_t OPER_AY_IX_32() { return m68ki_oper_y<Ea::IX, 32>(); }
inline uint32_t OPER_A7_PI_8() { return m68ki_oper_y<Ea::PI7, 8>(); }
inline uint32_t OPER_A7_PD_8() { return m68ki_oper_y<Ea::PD7, 8>(); }
inline uint32_t OPER_AX_PI_8() { return m68ki_oper_x<Ea::PI, 8>(); }
inline uint32_t OPER_AW_8() { return m68ki_oper_y<Ea::AW, 8>(); }
inline uint32_t OPER_AW_16() { return m68ki_oper_y<Ea::AW, 16>(); }
inline uint32_t OPER_AW_32() { return m68ki_oper_y<Ea::AW, 32>(); }
inline uint32_t OPER_AL_8() { return m68ki_oper_y<Ea::AL, 8>(); }
inline uint32_t OPER_AL_16() { return m68ki_oper_y<Ea::AL, 16>(); }
inline uint32_t OPER_AL_32() { return m68ki_oper_y<Ea::AL, 32>(); }
inline uint32_t OPER_PCDI_8() { return m68ki_oper_y<Ea::PCDI, 8>(); }
inline uint32_t OPER_PCDI_16() { return m68ki_oper_y<Ea::PCDI, 16>(); }
inline uint32_t OPER_PCDI_32() { return m68ki_oper_y<Ea::PCDI, 32>(); }
inline uint32_t OPER_PCIX_8() { return m68ki_oper_y<Ea::PCIX, 8>(); }
inline uint32_t OPER_PCIX_16() { return m68ki_oper_y<Ea::PCIX, 16>(); }
inline uint32_t OPER_PCIX_32() { return m68ki_oper_y<Ea::PCIX, 32>(); }

// ---------------------------------------------------------------------------
// Status register.

inline uint32_t m68ki_get_ccr() {
	const m68ki_cpu_core &c = m68ki_cpu;
	return ((c.flag_x & 0x100) >> 4) | ((c.flag_n & 0x80) >> 4) | (c.flag_z_clear ? 0u : 4u) |
	       ((c.flag_v & 0x80) >> 6) | ((c.flag_c & 0x100) >> 8);
}
inline uint32_t m68ki_get_sr() {
	const m68ki_cpu_core &c = m68ki_cpu;
	return c.flag_t1 | c.flag_t0 | c.interrupt_mask | (c.flag_s << 11) | (c.flag_m << 11) | m68ki_get_ccr();
}
inline void m68ki_set_ccr(uint32_t v) {
	m68ki_cpu_core &c = m68ki_cpu;
	c.flag_x = (v & 0x10) << 4;
	c.flag_n = (v & 8) << 4;
	c.flag_z_clear = (v & 4) ? 0 : 1;
	c.flag_v = (v & 2) << 6;
	c.flag_c = (v & 1) << 8;
}

// The stack-bank step: A7 to the slot of the old state, the new S (bit 2)
// and M (bit 1), A7 from the slot of the new state.
inline void m68ki_set_sm_flag(uint32_t value) {
	m68ki_cpu_core &c = m68ki_cpu;
	// Masked so a copied-in record with other flag values stays in the bank.
	c.stack_pointers[(c.flag_s & 4) | ((c.flag_s >> 1) & c.flag_m & 2)] = c.regs[15];
	c.flag_s = value & 4;
	c.flag_m = value & 2;
	c.regs[15] = c.stack_pointers[c.flag_s | ((c.flag_s >> 1) & c.flag_m)];
}
inline void m68ki_set_s_flag(uint32_t s) { m68ki_set_sm_flag(s | m68ki_cpu.flag_m); }

void m68ki_set_sr_noint(uint32_t value);
void m68ki_set_sr(uint32_t value);
void m68ki_check_interrupts();

// ---------------------------------------------------------------------------
// Exceptions.  m68ki_exception replaces the opcode's table charge with the
// exception's cycles and stacks the offending instruction's address;
// m68ki_trap charges the exception on top and stacks the address after the
// instruction.  There is no address error: odd addresses reach the host.

enum : uint32_t {
	EXCEPTION_ILLEGAL_INSTRUCTION = 4,
	EXCEPTION_ZERO_DIVIDE = 5,
	EXCEPTION_CHK = 6,
	EXCEPTION_TRAPV = 7,
	EXCEPTION_PRIVILEGE_VIOLATION = 8,
	EXCEPTION_1010 = 10,
	EXCEPTION_1111 = 11,
	EXCEPTION_UNINITIALIZED_INTERRUPT = 15,
	EXCEPTION_SPURIOUS_INTERRUPT = 24,
	EXCEPTION_INTERRUPT_AUTOVECTOR = 24,
	EXCEPTION_TRAP_BASE = 32,
};

void m68ki_exception(uint32_t vector);
void m68ki_trap(uint32_t vector);
// TRAP #n: stacks the address after the instruction, keeps the table charge.
void m68ki_trap_n_vector(uint32_t vector);
// RTE's frame removal and status-register write.
void m68ki_return_from_exception();
inline void m68ki_exception_illegal() { m68ki_exception(EXCEPTION_ILLEGAL_INSTRUCTION); }
inline void m68ki_exception_privilege_violation() { m68ki_exception(EXCEPTION_PRIVILEGE_VIOLATION); }
inline void m68ki_exception_1010() { m68ki_exception(EXCEPTION_1010); }
inline void m68ki_exception_1111() { m68ki_exception(EXCEPTION_1111); }

// True in supervisor state; otherwise raises the privilege violation, and
// the handler must return at once.
inline bool m68ki_supervisor_or_trap() {
	if (m68ki_cpu.flag_s) return true;
	m68ki_exception_privilege_violation();
	return false;
}

// Handlers are plain functions of no argument, one per table row.
typedef void (*m68ki_handler)();
