// Module-internal state of the V-series core and the helpers every
// instruction group shares: the instruction stream, bus and port access,
// cycle charging and the flag sources.
#pragma once

#include <array>
#include <bit>
#include <climits>
#include <cstdint>

#include "cpu/host_interface.h"
#include "cpu/nec/nec.h"

static_assert(std::endian::native == std::endian::little,
              "the byte registers are the bytes of the word registers in host order");

namespace nec {

enum Word { AX, CX, DX, BX, SP, BP, SI, DI };
enum Byte { AL = 0, AH = 1, CL = 2, CH = 3, DL = 4, DH = 5, BL = 6, BH = 7 };
enum Seg { ES, CS, SS, DS };

enum : uint32_t { PENDING_IRQ = NEC_PENDING_IRQ, PENDING_NMI = NEC_PENDING_NMI };
enum : int { MODEL_V20 = 16, MODEL_V30 = 8, MODEL_V33 = 0 };

extern nec_Regs I;
extern int cpu_type;
extern int no_interrupt;
extern uint32_t prefix_base;
extern uint32_t EA;
extern uint16_t EO;
extern uint8_t parity_table[256];

struct ModRMTables {
	int regfield_word[256];
	int regfield_byte[256];
	int rmfield_word[256];
	int rmfield_byte[256];
};
extern ModRMTables Mod_RM;

void build_tables();

// The execution loop with a model's cycle selector.
int run(int cycles, int model);

// Interrupt entry with vector n (the maskable request asks the callback).
void interrupt(unsigned n);
void take_irq();
// A prefix byte (segment or repeat) and everything it prefixes.
void run_prefixed(unsigned op);
// The string instruction of opcode op, once.
void string_op(unsigned op);
// The 0x0F page.
void i_pre_nec();

// Every instruction that charges nothing calls this: an endless run of
// them ends the slice.
void free_instruction();

// Effective-address routines for mod-r/m bytes 0x00-0xBF; each leaves EO and
// EA and returns EA.
using EAFn = uint32_t (*)();
extern const std::array<EAFn, 192> GetEA;

// ---- cycles ----------------------------------------------------------

// A charge that differs by model: V20 in bits 16-22, V30 in 8-14, V33 in 0-6.
constexpr uint32_t T(unsigned v20, unsigned v30, unsigned v33) { return v20 << 16 | v30 << 8 | v33; }
constexpr uint32_t T(unsigned all) { return T(all, all, all); }

// Charges wrap rather than overflow: a host function may cut the counter to
// the bottom of the int range in the middle of an instruction, and the loop
// takes a counter that wrapped past it for the end of the slice.
[[gnu::always_inline]] inline void charge_n(int n) {
	nec_ICount = static_cast<int>(static_cast<unsigned>(nec_ICount) - static_cast<unsigned>(n));
}
[[gnu::always_inline]] inline void charge(uint32_t triple) {
	// A charge the same on every model needs no selector.
	if (__builtin_constant_p(triple) && (triple >> 16) == (triple & 0x7F) && ((triple >> 8) & 0x7F) == (triple & 0x7F))
		charge_n(static_cast<int>(triple & 0x7F));
	else
		charge_n(static_cast<int>((triple >> cpu_type) & 0x7F));
}

// The mod-r/m forms' charges: register, memory at an even and an odd EA.
[[gnu::always_inline]] inline void charge_rm(unsigned m, uint32_t reg, uint32_t mem) { charge(m >= 0xC0 ? reg : mem); }
[[gnu::always_inline]] inline void charge_rm(unsigned m, uint32_t reg, uint32_t even, uint32_t odd) {
	charge(m >= 0xC0 ? reg : (EA & 1) ? odd : even);
}

// ---- instruction stream ------------------------------------------------

[[gnu::always_inline]] inline uint32_t seg_base(int s) { return static_cast<uint32_t>(I.sregs[s]) << 4; }

// CS * 16, kept beside the record for the instruction stream: every change
// of CS goes through set_cs, or is followed by sync_cs where the record is
// written whole.
extern uint32_t cs_base;
[[gnu::always_inline]] inline void sync_cs() { cs_base = seg_base(CS); }
[[gnu::always_inline]] inline void set_cs(unsigned v) {
	I.sregs[CS] = static_cast<uint16_t>(v);
	sync_cs();
}
[[gnu::always_inline]] inline uint32_t pc_linear() { return cs_base + I.ip; }

[[gnu::always_inline]] inline unsigned fetch_op() {
	const unsigned b = OP_ROM[pc_linear()];
	++I.ip;
	return b;
}
[[gnu::always_inline]] inline unsigned fetch() {
	const unsigned b = OP_RAM[pc_linear()];
	++I.ip;
	return b;
}
// The second byte is read with IP wrapped inside CS, like every other byte.
[[gnu::always_inline]] inline unsigned fetch_word() {
	const unsigned lo = fetch();
	return lo | fetch() << 8;
}

[[gnu::always_inline]] inline void refresh_op_base() {
	const uint32_t pc = pc_linear();
	if (cur_mrhard[pc >> 8] != ophw) cpu_setOPbase20(static_cast<int>(pc));
}

// ---- memory and ports ----------------------------------------------------

[[gnu::always_inline]] inline unsigned rb(uint32_t a) { return static_cast<unsigned>(cpu_readmem20(static_cast<int>(a))) & 0xFF; }
[[gnu::always_inline]] inline void wb(uint32_t a, unsigned v) { cpu_writemem20(static_cast<int>(a), static_cast<int>(v & 0xFF)); }
[[gnu::always_inline]] inline unsigned rw(uint32_t a) {
	const unsigned lo = rb(a);
	return lo | rb(a + 1) << 8;
}
[[gnu::always_inline]] inline void ww(uint32_t a, unsigned v) {
	wb(a, v);
	wb(a + 1, v >> 8);
}
[[gnu::always_inline]] inline unsigned in_b(unsigned port) { return static_cast<unsigned>(cpu_readport(static_cast<int>(port))) & 0xFF; }
[[gnu::always_inline]] inline void out_b(unsigned port, unsigned v) { cpu_writeport(static_cast<int>(port), static_cast<int>(v & 0xFF)); }

// The default data segment, or the base a segment prefix chose.
[[gnu::always_inline]] inline uint32_t data_base(int def) { return seg_prefix ? prefix_base : seg_base(def); }

[[gnu::always_inline]] inline uint16_t &reg(int r) { return I.regs.w[r]; }
[[gnu::always_inline]] inline uint8_t &breg(int r) { return I.regs.b[r]; }

[[gnu::always_inline]] inline void push(unsigned v) {
	I.regs.w[SP] = static_cast<uint16_t>(I.regs.w[SP] - 2);
	ww(seg_base(SS) + I.regs.w[SP], v);
}
[[gnu::always_inline]] inline unsigned pop() {
	const unsigned v = rw(seg_base(SS) + I.regs.w[SP]);
	I.regs.w[SP] = static_cast<uint16_t>(I.regs.w[SP] + 2);
	return v;
}

// The address of the word after a segment-and-offset pair's first word: the
// offset wraps inside the 64 KB block that holds EA.
[[gnu::always_inline]] inline uint32_t pair_second(uint32_t ea) { return (ea & 0xF0000) | ((ea + 2) & 0xFFFF); }

// ---- mod-r/m operands --------------------------------------------------

[[gnu::always_inline]] inline uint32_t get_ea(unsigned m) { return GetEA[m](); }

[[gnu::always_inline]] inline unsigned read_rm8(unsigned m) {
	if (m >= 0xC0) return I.regs.b[Mod_RM.rmfield_byte[m]];
	return rb(get_ea(m));
}
[[gnu::always_inline]] inline unsigned read_rm16(unsigned m) {
	if (m >= 0xC0) return I.regs.w[Mod_RM.rmfield_word[m]];
	return rw(get_ea(m));
}
// Writes go where the operand was read (EA is kept).
[[gnu::always_inline]] inline void write_rm8(unsigned m, unsigned v) {
	if (m >= 0xC0)
		I.regs.b[Mod_RM.rmfield_byte[m]] = static_cast<uint8_t>(v);
	else
		wb(EA, v);
}
[[gnu::always_inline]] inline void write_rm16(unsigned m, unsigned v) {
	if (m >= 0xC0)
		I.regs.w[Mod_RM.rmfield_word[m]] = static_cast<uint16_t>(v);
	else
		ww(EA, v);
}
// A write-only operand: the address is formed here.
[[gnu::always_inline]] inline void put_rm8(unsigned m, unsigned v) {
	if (m >= 0xC0)
		I.regs.b[Mod_RM.rmfield_byte[m]] = static_cast<uint8_t>(v);
	else
		wb(get_ea(m), v);
}
[[gnu::always_inline]] inline void put_rm16(unsigned m, unsigned v) {
	if (m >= 0xC0)
		I.regs.w[Mod_RM.rmfield_word[m]] = static_cast<uint16_t>(v);
	else
		ww(get_ea(m), v);
}
[[gnu::always_inline]] inline uint8_t &reg8_of(unsigned m) { return I.regs.b[Mod_RM.regfield_byte[m]]; }
[[gnu::always_inline]] inline uint16_t &reg16_of(unsigned m) { return I.regs.w[Mod_RM.regfield_word[m]]; }

// ---- flags -------------------------------------------------------------

[[gnu::always_inline]] inline bool CF() { return I.carry_src != 0; }
[[gnu::always_inline]] inline bool PF() { return parity_table[I.parity_src & 0xFF] != 0; }
[[gnu::always_inline]] inline bool AF() { return I.aux_src != 0; }
[[gnu::always_inline]] inline bool ZF() { return I.zero_src == 0; }
[[gnu::always_inline]] inline bool SF() { return I.sign_src < 0; }
[[gnu::always_inline]] inline bool OF() { return I.overflow_src != 0; }

[[gnu::always_inline]] inline unsigned compose_flags() {
	return (CF() ? 1u : 0u) | (PF() ? 4u : 0u) | (AF() ? 0x10u : 0u) | (ZF() ? 0x40u : 0u) | (SF() ? 0x80u : 0u) |
	       static_cast<unsigned>(I.trap_flag) << 8 | static_cast<unsigned>(I.int_enable) << 9 |
	       static_cast<unsigned>(I.dir_flag) << 10 | (OF() ? 0x800u : 0u) | static_cast<unsigned>(I.mode_flag) << 15;
}

[[gnu::always_inline]] inline void load_flags(unsigned w) {
	I.carry_src = w & 1;
	I.parity_src = (w & 4) ? 0 : 1;
	I.aux_src = w & 0x10;
	I.zero_src = (w & 0x40) ? 0 : 1;
	I.sign_src = (w & 0x80) ? -1 : 0;
	I.trap_flag = (w >> 8) & 1;
	I.int_enable = (w >> 9) & 1;
	I.dir_flag = (w >> 10) & 1;
	I.overflow_src = w & 0x800;
	I.mode_flag = (w >> 15) & 1;
}

template <int W>
constexpr uint32_t sign_bit = W == 8 ? 0x80u : 0x8000u;
template <int W>
constexpr uint32_t carry_bit = W == 8 ? 0x100u : 0x10000u;
template <int W>
constexpr uint32_t width_mask = W == 8 ? 0xFFu : 0xFFFFu;

template <int W>
[[gnu::always_inline]] inline void set_szp(uint32_t r) {
	const int32_t v = W == 8 ? static_cast<int8_t>(r) : static_cast<int16_t>(r);
	I.sign_src = v;
	I.zero_src = static_cast<uint32_t>(v);
	I.parity_src = static_cast<uint32_t>(v);
}

// ---- ALU ---------------------------------------------------------------

// The eight two-operand operations in the order of the immediate groups'
// reg field.
enum Alu { ADD, OR, ADC, SBB, AND, SUB, XOR, CMP };

template <int OP, int W>
[[gnu::always_inline]] inline uint32_t alu(uint32_t d, uint32_t s) {
	uint32_t r;
	if constexpr (OP == ADD || OP == ADC) {
		if constexpr (OP == ADC) s += CF() ? 1 : 0;
		r = d + s;
		I.carry_src = r & carry_bit<W>;
		I.overflow_src = (r ^ s) & (r ^ d) & sign_bit<W>;
		I.aux_src = (s ^ d ^ r) & 0x10;
	} else if constexpr (OP == SUB || OP == SBB || OP == CMP) {
		if constexpr (OP == SBB) s += CF() ? 1 : 0;
		r = d - s;
		I.carry_src = r & carry_bit<W>;
		I.overflow_src = (d ^ s) & (d ^ r) & sign_bit<W>;
		I.aux_src = (d ^ s ^ r) & 0x10;
	} else {
		if constexpr (OP == AND) r = d & s;
		if constexpr (OP == OR) r = d | s;
		if constexpr (OP == XOR) r = d ^ s;
		I.carry_src = 0;
		I.overflow_src = 0;
		I.aux_src = 0;
	}
	set_szp<W>(r);
	return r & width_mask<W>;
}

template <int W>
[[gnu::always_inline]] inline uint32_t inc(uint32_t old) {
	const uint32_t r = (old + 1) & width_mask<W>;
	I.overflow_src = old == sign_bit<W> - 1;
	I.aux_src = (old ^ r) & 0x10;
	set_szp<W>(r);
	return r;
}
template <int W>
[[gnu::always_inline]] inline uint32_t dec(uint32_t old) {
	const uint32_t r = (old - 1) & width_mask<W>;
	I.overflow_src = old == sign_bit<W>;
	I.aux_src = (old ^ r) & 0x10;
	set_szp<W>(r);
	return r;
}

}  // namespace nec
