// The table-driven 68000 core: state, processor types, status register,
// exceptions and interrupts, the execution loop and both interfaces.
#include "m68kcpu.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "m68kops.h"

// ---------------------------------------------------------------------------
// Globals.

m68ki_cpu_core m68ki_cpu;
#ifndef M68KQUOR_TOLN
int m68ki_remaining_cycles;
#endif
int m68ki_initial_cycles;
uint8_t m68ki_cycles[3][0x10000];
void (*m68ki_instruction_jump_table[0x10000])(void);

namespace {

constexpr uint8_t exception_cycles(int column, int vector) {
	struct Span {
		int first, last;
		uint8_t c[3];
	};
	constexpr Span spans[] = {
		{0, 1, {4, 4, 4}},     {2, 3, {50, 126, 50}},  {4, 4, {34, 38, 20}},  {5, 5, {38, 44, 38}},
		{6, 6, {40, 44, 40}},  {7, 7, {34, 34, 20}},   {8, 8, {34, 38, 34}},  {9, 9, {34, 38, 25}},
		{10, 11, {4, 4, 20}},  {12, 14, {4, 4, 4}},    {15, 15, {44, 44, 30}}, {16, 23, {4, 4, 4}},
		{24, 31, {44, 46, 30}}, {32, 47, {34, 38, 20}},
	};
	for (const Span &s : spans)
		if (vector >= s.first && vector <= s.last) return s.c[column];
	return 4;
}

template <class T>
constexpr T top_bits(int n, int width) {
	if (n <= 0) return 0;
	if (n >= width) return static_cast<T>(~static_cast<T>(0));
	return static_cast<T>(~static_cast<T>(0) << (width - n));
}

}  // namespace

#define M68KI_E4(f, c, b) f(c, (b)), f(c, (b) + 1), f(c, (b) + 2), f(c, (b) + 3)
#define M68KI_E16(f, c, b) M68KI_E4(f, c, b), M68KI_E4(f, c, (b) + 4), M68KI_E4(f, c, (b) + 8), M68KI_E4(f, c, (b) + 12)
#define M68KI_E64(f, c, b) \
	M68KI_E16(f, c, b), M68KI_E16(f, c, (b) + 16), M68KI_E16(f, c, (b) + 32), M68KI_E16(f, c, (b) + 48)
#define M68KI_E256(f, c) M68KI_E64(f, c, 0), M68KI_E64(f, c, 64), M68KI_E64(f, c, 128), M68KI_E64(f, c, 192)

const uint8_t m68ki_exception_cycle_table[3][256] = {
	{M68KI_E256(exception_cycles, 0)},
	{M68KI_E256(exception_cycles, 1)},
	{M68KI_E256(exception_cycles, 2)},
};

#define M68KI_TOP8(w, n) top_bits<uint8_t>(n, w)
#define M68KI_TOP16(w, n) top_bits<uint16_t>(n, w)
#define M68KI_TOP32(w, n) top_bits<uint32_t>(n, w)
const uint8_t m68ki_shift_8_table[65] = {M68KI_E64(M68KI_TOP8, 8, 0), top_bits<uint8_t>(64, 8)};
const uint16_t m68ki_shift_16_table[65] = {M68KI_E64(M68KI_TOP16, 16, 0), top_bits<uint16_t>(64, 16)};
const uint32_t m68ki_shift_32_table[65] = {M68KI_E64(M68KI_TOP32, 32, 0), top_bits<uint32_t>(64, 32)};

// On the 32-bit target the record is the 66 words hosts and saved
// contexts were laid out against.
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(m68ki_cpu_core) == 264);
static_assert(offsetof(m68ki_cpu_core, cpu_type) == 0);
static_assert(offsetof(m68ki_cpu_core, regs) == 4);
static_assert(offsetof(m68ki_cpu_core, prev_pc) == 68);
static_assert(offsetof(m68ki_cpu_core, pc) == 72);
static_assert(offsetof(m68ki_cpu_core, stack_pointers) == 76);
static_assert(offsetof(m68ki_cpu_core, vbr) == 104);
static_assert(offsetof(m68ki_cpu_core, sfc) == 108);
static_assert(offsetof(m68ki_cpu_core, dfc) == 112);
static_assert(offsetof(m68ki_cpu_core, cacr) == 116);
static_assert(offsetof(m68ki_cpu_core, caar) == 120);
static_assert(offsetof(m68ki_cpu_core, ir) == 124);
static_assert(offsetof(m68ki_cpu_core, flag_t1) == 128);
static_assert(offsetof(m68ki_cpu_core, flag_t0) == 132);
static_assert(offsetof(m68ki_cpu_core, flag_s) == 136);
static_assert(offsetof(m68ki_cpu_core, flag_m) == 140);
static_assert(offsetof(m68ki_cpu_core, flag_x) == 144);
static_assert(offsetof(m68ki_cpu_core, flag_n) == 148);
static_assert(offsetof(m68ki_cpu_core, flag_z_clear) == 152);
static_assert(offsetof(m68ki_cpu_core, flag_v) == 156);
static_assert(offsetof(m68ki_cpu_core, flag_c) == 160);
static_assert(offsetof(m68ki_cpu_core, interrupt_mask) == 164);
static_assert(offsetof(m68ki_cpu_core, int_level) == 168);
static_assert(offsetof(m68ki_cpu_core, pending_cycles) == 172);
static_assert(offsetof(m68ki_cpu_core, stopped) == 176);
static_assert(offsetof(m68ki_cpu_core, pref_addr) == 180);
static_assert(offsetof(m68ki_cpu_core, pref_data) == 184);
static_assert(offsetof(m68ki_cpu_core, address_bus_mask) == 188);
static_assert(offsetof(m68ki_cpu_core, sr_implemented_mask) == 192);
static_assert(offsetof(m68ki_cpu_core, opcode_cycle_column) == 196);
static_assert(offsetof(m68ki_cpu_core, exception_cycle_column) == 200);
static_assert(offsetof(m68ki_cpu_core, branch8_untaken_adjust) == 204);
static_assert(offsetof(m68ki_cpu_core, branch16_untaken_adjust) == 208);
static_assert(offsetof(m68ki_cpu_core, dbcc_loop_adjust) == 212);
static_assert(offsetof(m68ki_cpu_core, dbcc_expire_adjust) == 216);
static_assert(offsetof(m68ki_cpu_core, scc_set_adjust) == 220);
static_assert(offsetof(m68ki_cpu_core, movem_word_shift) == 224);
static_assert(offsetof(m68ki_cpu_core, movem_long_shift) == 228);
static_assert(offsetof(m68ki_cpu_core, shift_cycle_shift) == 232);
static_assert(offsetof(m68ki_cpu_core, reset_instr_cycles) == 236);
static_assert(offsetof(m68ki_cpu_core, irq_ack) == 240);
static_assert(offsetof(m68ki_cpu_core, bkpt_ack_callback) == 244);
static_assert(offsetof(m68ki_cpu_core, reset_instr_callback) == 248);
static_assert(offsetof(m68ki_cpu_core, pc_changed_callback) == 252);
static_assert(offsetof(m68ki_cpu_core, set_fc_callback) == 256);
static_assert(offsetof(m68ki_cpu_core, instr_hook_callback) == 260);
#endif

// ---------------------------------------------------------------------------
// File-level state.

namespace {

bool s_initialised;
StateFile *s_state_file;

}  // namespace

int32_t m68ki_parked_cycles;

namespace {

// What the default callbacks last received.
unsigned s_default_int_ack_data;
unsigned s_default_bkpt_ack_data;
unsigned s_default_pc_changed_data;
unsigned s_default_set_fc_data;

// Interrupt requests made from host functions while a slice runs wait here
// for the end of the current instruction.
bool s_in_execute;
enum : unsigned { LATCH_CHECK = 1, LATCH_LEVEL7_EDGE = 2 };
unsigned s_irq_latch;  // non-zero exactly while cycles are parked
// Requests a slice left when its cycles were spent serving the ones that
// its entries raised; the next slice serves them first.
unsigned s_carried_latch;

void latch_request(unsigned what) {
	if (!s_irq_latch) {
		m68ki_parked_cycles = m68ki_cycles_left;
		m68ki_cycles_left = 0;
	}
	s_irq_latch |= what;
}

int default_int_ack_callback(int level) {
	s_default_int_ack_data = static_cast<unsigned>(level);
	m68ki_cpu.int_level = 0;
	return IRQ_VECTOR_AUTO;
}
void default_bkpt_ack_callback(unsigned data) { s_default_bkpt_ack_data = data; }
void default_reset_instr_callback() {}
void default_pc_changed_callback(unsigned new_pc) { s_default_pc_changed_data = new_pc; }
void default_set_fc_callback(unsigned new_fc) { s_default_set_fc_data = new_fc; }
void default_instr_hook_callback() {}

struct TypeValues {
	uint32_t cpu_type, address_bus_mask, sr_implemented_mask, column;
	int32_t b8, b16, dbloop, dbexpire, scc;
	uint32_t movem_w, movem_l, shift, reset;
};
constexpr TypeValues kTypes[4] = {
	{M68K_CPU_000, 0x00FFFFFF, 0xA71F, 0, -2, 2, -2, 2, 2, 2, 3, 1, 132},
	{M68K_CPU_010, 0x00FFFFFF, 0xA71F, 1, -4, 0, 0, 6, 0, 2, 3, 1, 130},
	{M68K_CPU_EC020, 0x00FFFFFF, 0xF71F, 2, -2, 0, 0, 4, 0, 2, 2, 0, 518},
	{M68K_CPU_020, 0xFFFFFFFF, 0xF71F, 2, -2, 0, 0, 4, 0, 2, 2, 0, 518},
};

unsigned type_number(uint32_t cpu_type) {
	switch (cpu_type) {
	case M68K_CPU_000: return 1;
	case M68K_CPU_010: return 2;
	case M68K_CPU_EC020: return 3;
	case M68K_CPU_020: return 4;
	default: return 0;
	}
}

bool has_format_word(uint32_t cpu_type) { return cpu_type & (M68K_CPU_010 | M68K_CPU_EC020 | M68K_CPU_020); }

// Every value a processor type stands for.
void apply_type(const TypeValues &t) {
	m68ki_cpu_core &c = m68ki_cpu;
	c.cpu_type = t.cpu_type;
	c.address_bus_mask = t.address_bus_mask;
	c.sr_implemented_mask = t.sr_implemented_mask;
	c.opcode_cycle_column = m68ki_cycles[t.column];
	c.exception_cycle_column = m68ki_exception_cycle_table[t.column];
	c.branch8_untaken_adjust = t.b8;
	c.branch16_untaken_adjust = t.b16;
	c.dbcc_loop_adjust = t.dbloop;
	c.dbcc_expire_adjust = t.dbexpire;
	c.scc_set_adjust = t.scc;
	c.movem_word_shift = t.movem_w;
	c.movem_long_shift = t.movem_l;
	c.shift_cycle_shift = t.shift;
	c.reset_instr_cycles = t.reset;
}

// A record copied in from the host carries the type's values as well as the
// type; the handlers shift by some of them and charge others, so a foreign
// or damaged copy could make a slice undefined or endless.  They are taken
// from the type again (a copy of a record of an unknown type gets the
// 68000's and keeps its type number).
void sanitise_copied_record() {
	m68ki_cpu_core &c = m68ki_cpu;
	const uint32_t type = c.cpu_type;
	const unsigned n = type_number(type);
	apply_type(kTypes[n ? n - 1 : 0]);
	c.cpu_type = type;
}

// The record is exported and a host may have written it directly; the loop
// indexes the column pointers on every instruction, so reset checks them.
void sanitise_columns() {
	m68ki_cpu_core &c = m68ki_cpu;
	bool ok = false;
	for (int i = 0; i < 3; ++i) ok |= c.opcode_cycle_column == m68ki_cycles[i];
	bool eok = false;
	for (int i = 0; i < 3; ++i) eok |= c.exception_cycle_column == m68ki_exception_cycle_table[i];
	if (ok && eok) return;
	unsigned col = 0;
	const unsigned n = type_number(c.cpu_type);
	if (n) col = kTypes[n - 1].column;
	if (!ok) c.opcode_cycle_column = m68ki_cycles[col];
	if (!eok) c.exception_cycle_column = m68ki_exception_cycle_table[col];
}

}  // namespace

// ---------------------------------------------------------------------------
// Processor type and status register.

void m68k_set_cpu_type(unsigned type) {
	if (type < 1 || type > 4) return;
	const uint32_t old_mask = m68ki_cpu.address_bus_mask;
	apply_type(kTypes[type - 1]);
	// The window was chosen for the PC under the old bus width; a live
	// processor widened to 32 bits (or narrowed back) would otherwise fetch
	// its next word from a window that does not hold the new address.
	if (s_initialised && cur_mrhard && m68ki_cpu.address_bus_mask != old_mask) m68ki_refresh_op_base(m68ki_cpu.pc);
}

namespace {

void service_interrupt(uint32_t level);

void interrupt_if_unmasked() {
	m68ki_cpu_core &c = m68ki_cpu;
	if (c.interrupt_mask < c.int_level) {
		// A level beyond 7 only arrives through a copied-in context.
		const uint32_t level = c.int_level >> 8;
		service_interrupt(level > 7 ? 7 : level);
	}
}

}  // namespace

namespace {

void set_sr_bits(uint32_t value) {
	m68ki_cpu_core &c = m68ki_cpu;
	value &= c.sr_implemented_mask;
	c.flag_t1 = value & 0x8000;
	c.flag_t0 = value & 0x4000;
	c.interrupt_mask = value & 0x700;
	m68ki_set_ccr(value);
	m68ki_set_sm_flag((value >> 11) & 6);
}

}  // namespace

void m68ki_set_sr_noint(uint32_t value) {
	set_sr_bits(value);
	interrupt_if_unmasked();
}

void m68ki_check_interrupts() { interrupt_if_unmasked(); }

void m68ki_set_sr(uint32_t value) {
	m68ki_set_sr_noint(value);
	m68ki_check_interrupts();
}

// ---------------------------------------------------------------------------
// Exceptions.

namespace {

// The SR before the exception; supervisor state with M kept, trace off.
uint32_t init_exception() {
	const uint32_t sr = m68ki_get_sr();
	m68ki_set_s_flag(4);
	m68ki_cpu.flag_t1 = 0;
	m68ki_cpu.flag_t0 = 0;
	return sr;
}

void jump_vector(uint32_t vector) {
	m68ki_cpu_core &c = m68ki_cpu;
	c.pc = c.vbr + (vector << 2);
	m68ki_jump(m68ki_read_32(c.pc));
}

// Format 2: the instruction's address above the ordinary format-0 frame.
void stack_frame_0010(uint32_t sr, uint32_t vector) {
	m68ki_push_32(m68ki_cpu.prev_pc);
	m68ki_push_16(0x2000 | (vector << 2));
	m68ki_push_32(m68ki_cpu.pc);
	m68ki_push_16(sr);
}

// The frame of a trap that stacks the address after the instruction.
void trap_frame(uint32_t sr, uint32_t vector) {
	switch (m68ki_cpu.cpu_type) {
	case M68K_CPU_000:
		m68ki_push_32(m68ki_cpu.pc);
		m68ki_push_16(sr);
		break;
	case M68K_CPU_010:
		m68ki_push_16(vector << 2);
		m68ki_push_32(m68ki_cpu.pc);
		m68ki_push_16(sr);
		break;
	case M68K_CPU_EC020:
	case M68K_CPU_020:
		stack_frame_0010(sr, vector);
		break;
	default:
		break;
	}
}

int call_int_ack(int level) {
	irq_ack_fn ack = m68ki_cpu.irq_ack;
	return ack ? ack(level) : default_int_ack_callback(level);
}

void service_interrupt(uint32_t level) {
	m68ki_cpu_core &c = m68ki_cpu;
	// Before the first reset the record has no cycle columns and no frame
	// to build: the level is only stored, for the SR writes after the reset.
	if (!s_initialised) return;
	c.stopped &= ~static_cast<uint32_t>(RUN_STOPPED);
	if (c.stopped) return;

	const int answer = call_int_ack(static_cast<int>(level));
	uint32_t vector;
	if (static_cast<unsigned>(answer) < 256)
		vector = static_cast<uint32_t>(answer);
	else if (answer == IRQ_VECTOR_SPURIOUS)
		vector = EXCEPTION_SPURIOUS_INTERRUPT;
	else if (answer == IRQ_VECTOR_AUTO)
		vector = EXCEPTION_INTERRUPT_AUTOVECTOR + level;
	else
		return;

	const uint32_t sr = m68ki_get_sr();
	m68ki_set_s_flag(4);
	c.interrupt_mask = level << 8;
	c.flag_t1 = 0;
	c.flag_t0 = 0;

	uint32_t new_pc = m68ki_read_32(c.vbr + (vector << 2));
	if (new_pc == 0) new_pc = m68ki_read_32(c.vbr + (EXCEPTION_UNINITIALIZED_INTERRUPT << 2));

	switch (c.cpu_type) {
	case M68K_CPU_000:
		m68ki_push_32(c.pc);
		m68ki_push_16(sr);
		break;
	case M68K_CPU_010:
		m68ki_push_16(vector << 2);
		m68ki_push_32(c.pc);
		m68ki_push_16(sr);
		break;
	case M68K_CPU_EC020:
	case M68K_CPU_020:
		stack_frame_0010(sr, vector);
		if (c.flag_m) {
			// The throwaway frame on the interrupt stack.
			m68ki_set_sm_flag(c.flag_s);
			m68ki_push_16(0x1000 | (vector << 2));
			m68ki_push_32(c.pc);
			m68ki_push_16(m68ki_get_sr());
		}
		break;
	default:
		break;
	}

	m68ki_jump(new_pc);
	c.pending_cycles += c.exception_cycle_column[vector];
}

// Requests latched while an instruction ran, taken at its end.
void service_latched() {
	const unsigned latch = s_irq_latch;
	s_irq_latch = 0;
	m68ki_cpu_core &c = m68ki_cpu;
	if ((latch & LATCH_LEVEL7_EDGE) && c.int_level == 0x700)
		service_interrupt(7);
	else
		interrupt_if_unmasked();
}

// Serves what was latched before this boundary, then what the entries' own
// host calls raise.  The first is always served; the later ones only while
// the slice has cycles left once the entries are counted, so an acknowledge
// that raises level 7 again every time cannot hold the slice.  What is left
// then waits for the next slice.
void serve_at_boundary() {
	const m68ki_cpu_core &c = m68ki_cpu;
	bool first = true;
	while (s_irq_latch) {
		m68ki_cycles_left = m68ki_wrap_add(m68ki_cycles_left, m68ki_parked_cycles);
		m68ki_parked_cycles = 0;
		if (!first && static_cast<int64_t>(m68ki_cycles_left) <= static_cast<int64_t>(c.pending_cycles)) {
			s_carried_latch |= s_irq_latch;
			s_irq_latch = 0;
			return;
		}
		service_latched();
		first = false;
	}
}

}  // namespace

void m68ki_exception(uint32_t vector) {
	m68ki_cpu_core &c = m68ki_cpu;
	const uint32_t sr = init_exception();
	// Processors with format words stack one here too, so RTE finds the
	// frame it expects.
	if (has_format_word(c.cpu_type)) m68ki_push_16(vector << 2);
	m68ki_push_32(c.prev_pc);
	m68ki_push_16(sr);
	jump_vector(vector);
	m68ki_cycles_left = m68ki_wrap_add(m68ki_cycles_left, c.opcode_cycle_column[c.ir & 0xFFFF]);
	m68ki_use_cycles(c.exception_cycle_column[vector]);
}

void m68ki_trap(uint32_t vector) {
	const uint32_t sr = init_exception();
	trap_frame(sr, vector);
	jump_vector(vector);
	m68ki_use_cycles(m68ki_cpu.exception_cycle_column[vector]);
}

// TRAP #n: the short frame of m68ki_exception, but the address after the
// instruction and the table charge kept.
void m68ki_trap_n_vector(uint32_t vector) {
	m68ki_cpu_core &c = m68ki_cpu;
	const uint32_t sr = init_exception();
	if (has_format_word(c.cpu_type)) m68ki_push_16(vector << 2);
	m68ki_push_32(c.pc);
	m68ki_push_16(sr);
	jump_vector(vector);
	m68ki_use_cycles(c.exception_cycle_column[vector]);
}

// RTE: the 68000 pops SR and PC; processors with format words pop the frame
// their format names, a throwaway frame leading to the one on the master
// stack.
void m68ki_return_from_exception() {
	m68ki_cpu_core &c = m68ki_cpu;
	bool throwaway_seen = false;
	for (;;) {
		const uint32_t sr = m68ki_pull_16();
		const uint32_t pc = m68ki_pull_32();
		if (has_format_word(c.cpu_type)) {
			const uint32_t format = m68ki_pull_16() >> 12;
			if (format == 1 && m68ki_type_is_020() && !throwaway_seen) {
				// Only one throwaway frame per RTE, so a stack full of them
				// cannot keep the instruction from ending.
				throwaway_seen = true;
				m68ki_set_sm_flag(4 | 2);
				continue;
			}
			if (format == 2) m68ki_pull_32();
		}
		m68ki_jump(pc);
		m68ki_set_sr(sr);
		return;
	}
}

// ---------------------------------------------------------------------------
// Execution.

int m68k_execute(int num_cycles) {
	m68ki_cpu_core &c = m68ki_cpu;
	m68ki_initial_cycles = num_cycles;
	if (c.stopped || !s_initialised) {
		m68ki_cycles_left = 0;
		c.pending_cycles = 0;
		return num_cycles;
	}
	// The budget less the owed cycles, taken in 64 bits: near the bottom of
	// the range the difference would wrap to a slice of some 2^31 cycles.
	// A start below the lowest one runs from there instead; both counters
	// move up together, so the cycles run and the value returned are what
	// they would have been.
	constexpr int64_t kLowestStart = -0x40000000;
	const int64_t start = static_cast<int64_t>(num_cycles) - static_cast<int32_t>(c.pending_cycles);
	c.pending_cycles = 0;
	if (start < kLowestStart) {
		m68ki_initial_cycles =
			m68ki_wrap_add(m68ki_initial_cycles, static_cast<int32_t>(static_cast<uint32_t>(kLowestStart - start)));
		m68ki_cycles_left = static_cast<int32_t>(kLowestStart);
	} else {
		// Above the top only a damaged record's owed count gets: it wraps,
		// and the slice is short.
		m68ki_cycles_left = static_cast<int32_t>(static_cast<uint32_t>(start));
	}
	// A slice run from a host function of another keeps what that one's
	// instruction latched (served at this slice's boundaries); the counter
	// is this slice's now.
	const bool outer = s_in_execute;
	s_in_execute = true;
	if (!outer) s_irq_latch = 0;
	m68ki_parked_cycles = 0;
	if (s_carried_latch) {
		s_irq_latch |= s_carried_latch;
		s_carried_latch = 0;
		serve_at_boundary();
	}
	for (;;) {
		do {
			c.prev_pc = c.pc;
			const uint32_t op = m68ki_read_imm_16();
			c.ir = op;
			m68ki_instruction_jump_table[op]();
			m68ki_use_cycles(c.opcode_cycle_column[c.ir & 0xFFFF]);
		} while (m68ki_cycles_left > 0);
		if (!s_irq_latch) break;
		// A request latched during the instruction: the slice goes on with
		// its cycles back once the request is served.
		serve_at_boundary();
		if (m68ki_cycles_left <= 0 || s_carried_latch) break;
	}
	s_in_execute = outer;
	c.prev_pc = c.pc;
	m68ki_use_cycles(static_cast<int32_t>(c.pending_cycles));
	c.pending_cycles = 0;
	return m68ki_wrap_sub(m68ki_initial_cycles, m68ki_cycles_left);
}

int m68k_cycles_remaining(void) { return m68ki_wrap_add(m68ki_cycles_left, m68ki_parked_cycles); }
int m68k_cycles_run(void) { return m68ki_wrap_sub(m68ki_initial_cycles, m68k_cycles_remaining()); }

void m68k_modify_timeslice(int cycles) {
	m68ki_initial_cycles = m68ki_wrap_add(m68ki_initial_cycles, cycles);
	if (s_irq_latch)
		m68ki_parked_cycles = m68ki_wrap_add(m68ki_parked_cycles, cycles);
	else
		m68ki_cycles_left = m68ki_wrap_add(m68ki_cycles_left, cycles);
}

void m68k_end_timeslice(void) {
	m68ki_initial_cycles = m68ki_wrap_sub(m68ki_initial_cycles, m68k_cycles_remaining());
	m68ki_end_slice();
}

void m68k_set_irq(unsigned int_level) {
	if (int_level > 7) return;
	m68ki_cpu_core &c = m68ki_cpu;
	const uint32_t old = c.int_level;
	c.int_level = int_level << 8;
	const bool level7_edge = old != 0x700 && c.int_level == 0x700;
	if (s_in_execute) {
		latch_request(level7_edge ? LATCH_LEVEL7_EDGE : LATCH_CHECK);
		return;
	}
	if (level7_edge)
		service_interrupt(7);
	else
		interrupt_if_unmasked();
}

void m68k_pulse_halt(void) { m68ki_cpu.stopped |= RUN_HALTED; }

void m68k_pulse_reset(void) {
	m68ki_cpu_core &c = m68ki_cpu;
	if (!s_initialised) {
		m68ki_build_opcode_table();
		m68k_set_int_ack_callback(nullptr);
		m68k_set_bkpt_ack_callback(nullptr);
		m68k_set_reset_instr_callback(nullptr);
		m68k_set_pc_changed_callback(nullptr);
		m68k_set_fc_callback(nullptr);
		m68k_set_instr_hook_callback(nullptr);
		s_initialised = true;
	}
	if (c.cpu_type == 0) m68k_set_cpu_type(M68K_CPU_TYPE_68000);
	sanitise_columns();
	m68ki_end_slice();
	s_carried_latch = 0;
	c.interrupt_mask = 0x700;
	c.stopped = 0;
	c.flag_t1 = 0;
	c.flag_t0 = 0;
	c.vbr = 0;
	m68ki_set_sm_flag(4);
	c.pref_addr = 0x1000;
	m68ki_jump(0);
	c.regs[15] = m68ki_read_imm_32();
	const uint32_t pc = m68ki_read_imm_32();
	m68ki_jump(pc);
}

// ---------------------------------------------------------------------------
// Registers.

namespace {

uint32_t bank_slot_value(const m68ki_cpu_core &c, unsigned slot) {
	const unsigned active = (c.flag_s & 4) | ((c.flag_s >> 1) & c.flag_m & 2);
	return active == slot ? c.regs[15] : c.stack_pointers[slot];
}

void set_bank_slot(unsigned slot, uint32_t value) {
	m68ki_cpu_core &c = m68ki_cpu;
	const unsigned active = (c.flag_s & 4) | ((c.flag_s >> 1) & c.flag_m & 2);
	if (active == slot)
		c.regs[15] = value;
	else
		c.stack_pointers[slot] = value;
}

uint32_t sr_of(const m68ki_cpu_core &c) {
	return c.flag_t1 | c.flag_t0 | c.interrupt_mask | (c.flag_s << 11) | (c.flag_m << 11) |
	       ((c.flag_x & 0x100) >> 4) | ((c.flag_n & 0x80) >> 4) | (c.flag_z_clear ? 0u : 4u) |
	       ((c.flag_v & 0x80) >> 6) | ((c.flag_c & 0x100) >> 8);
}

}  // namespace

unsigned m68k_get_reg(void *context, int reg) {
	const m68ki_cpu_core &c = context ? *static_cast<const m68ki_cpu_core *>(context) : m68ki_cpu;
	if (reg >= 0 && reg <= 15) return c.regs[reg];
	switch (reg) {
	case M68K_REG_PC: return c.pc;
	case M68K_REG_SR: return sr_of(c);
	case M68K_REG_SP: return c.regs[15];
	case M68K_REG_USP: return bank_slot_value(c, 0);
	case M68K_REG_ISP: return bank_slot_value(c, 4);
	case M68K_REG_MSP: return bank_slot_value(c, 6);
	case M68K_REG_SFC: return c.sfc;
	case M68K_REG_DFC: return c.dfc;
	case M68K_REG_VBR: return c.vbr;
	case M68K_REG_CACR: return c.cacr;
	case M68K_REG_CAAR: return c.caar;
	case M68K_REG_PREF_ADDR: return c.pref_addr;
	case M68K_REG_PREF_DATA: return c.pref_data;
	case M68K_REG_PPC: return c.prev_pc;
	case M68K_REG_IR: return c.ir;
	case M68K_REG_CPU_TYPE: return type_number(c.cpu_type);
	default: return 0;
	}
}

void m68k_set_reg(int reg, unsigned value) {
	m68ki_cpu_core &c = m68ki_cpu;
	if (reg >= 0 && reg <= 15) {
		c.regs[reg] = value;
		return;
	}
	switch (reg) {
	case M68K_REG_PC: m68ki_jump(value); break;
	case M68K_REG_SR:
		if (s_in_execute) {
			// From a host function inside an instruction: the mask changes
			// now, and a level it unmasks is served at the boundary, as if
			// raised there, not in the middle of the instruction.
			set_sr_bits(value);
			latch_request(LATCH_CHECK);
		} else {
			m68ki_set_sr(value);
		}
		break;
	case M68K_REG_SP: c.regs[15] = value; break;
	case M68K_REG_USP: set_bank_slot(0, value); break;
	case M68K_REG_ISP: set_bank_slot(4, value); break;
	case M68K_REG_MSP: set_bank_slot(6, value); break;
	case M68K_REG_SFC: c.sfc = value & 7; break;
	case M68K_REG_DFC: c.dfc = value & 7; break;
	case M68K_REG_VBR: c.vbr = value; break;
	case M68K_REG_CACR: c.cacr = value; break;
	case M68K_REG_CAAR: c.caar = value; break;
	case M68K_REG_PPC: c.prev_pc = value; break;
	case M68K_REG_IR: c.ir = value & 0xFFFF; break;
	case M68K_REG_CPU_TYPE: m68k_set_cpu_type(value); break;
	default: break;
	}
}

// ---------------------------------------------------------------------------
// Context copies and the named walk.

unsigned m68k_context_size(void) { return sizeof(m68ki_cpu_core); }

unsigned m68k_get_context(void *dst) {
	if (dst) std::memcpy(dst, &m68ki_cpu, sizeof m68ki_cpu);
	return sizeof m68ki_cpu;
}

void m68k_set_context(void *src) {
	if (!src) return;
	std::memcpy(&m68ki_cpu, src, sizeof m68ki_cpu);
	// Requests a slice left over belonged to the record replaced here.
	s_carried_latch = 0;
	sanitise_copied_record();
}

void m68k_save_context(void (*save_value)(const char *, unsigned)) {
	if (!save_value) return;
	m68ki_cpu_core &c = m68ki_cpu;
	save_value("CPU_TYPE", type_number(c.cpu_type));
	static const char *const dnames[8] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};
	static const char *const anames[8] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7"};
	for (int i = 0; i < 8; ++i) save_value(dnames[i], c.regs[i]);
	for (int i = 0; i < 8; ++i) save_value(anames[i], c.regs[8 + i]);
	save_value("PPC", c.prev_pc);
	save_value("PC", c.pc);
	save_value("USP", c.stack_pointers[0]);
	save_value("ISP", c.stack_pointers[4]);
	save_value("MSP", c.stack_pointers[6]);
	save_value("VBR", c.vbr);
	save_value("SFC", c.sfc);
	save_value("DFC", c.dfc);
	save_value("CACR", c.cacr);
	save_value("CAAR", c.caar);
	save_value("SR", m68ki_get_sr());
	save_value("INT_LEVEL", c.int_level);
	save_value("INT_CYCLES", c.pending_cycles);
	save_value("STOPPED", (c.stopped & RUN_STOPPED) ? 1u : 0u);
	save_value("HALTED", (c.stopped & RUN_HALTED) ? 1u : 0u);
	save_value("PREF_ADDR", c.pref_addr);
	save_value("PREF_DATA", c.pref_data);
}

void m68k_load_context(unsigned (*load_value)(const char *)) {
	// Without a source there is nothing to load; the processor stays as it is.
	if (!load_value) return;
	m68ki_cpu_core &c = m68ki_cpu;
	s_carried_latch = 0;
	m68k_set_cpu_type(load_value("CPU_TYPE"));
	c.prev_pc = load_value("PPC");
	c.pc = load_value("PC");
	m68ki_jump(c.pc);
	c.int_level = 0;
	m68ki_set_sr_noint(load_value("SR"));
	static const char *const dnames[8] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};
	static const char *const anames[8] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7"};
	for (int i = 0; i < 8; ++i) c.regs[i] = load_value(dnames[i]);
	for (int i = 0; i < 8; ++i) c.regs[8 + i] = load_value(anames[i]);
	c.stack_pointers[0] = load_value("USP");
	c.stack_pointers[4] = load_value("ISP");
	c.stack_pointers[6] = load_value("MSP");
	c.vbr = load_value("VBR");
	c.sfc = load_value("SFC");
	c.dfc = load_value("DFC");
	c.cacr = load_value("CACR");
	c.caar = load_value("CAAR");
	c.int_level = load_value("INT_LEVEL");
	c.pending_cycles = load_value("INT_CYCLES");
	c.stopped = 0;
	if (load_value("STOPPED")) c.stopped |= RUN_STOPPED;
	if (load_value("HALTED")) c.stopped |= RUN_HALTED;
	c.pref_addr = load_value("PREF_ADDR");
	c.pref_data = load_value("PREF_DATA");
}

// ---------------------------------------------------------------------------
// Callback setters.

void m68k_set_int_ack_callback(irq_ack_fn callback) {
	m68ki_cpu.irq_ack = callback ? callback : default_int_ack_callback;
}
void m68k_set_bkpt_ack_callback(void (*callback)(unsigned)) {
	m68ki_cpu.bkpt_ack_callback = callback ? callback : default_bkpt_ack_callback;
}
void m68k_set_reset_instr_callback(void (*callback)(void)) {
	m68ki_cpu.reset_instr_callback = callback ? callback : default_reset_instr_callback;
}
void m68k_set_pc_changed_callback(void (*callback)(unsigned)) {
	m68ki_cpu.pc_changed_callback = callback ? callback : default_pc_changed_callback;
}
void m68k_set_fc_callback(void (*callback)(unsigned)) {
	m68ki_cpu.set_fc_callback = callback ? callback : default_set_fc_callback;
}
void m68k_set_instr_hook_callback(void (*callback)(void)) {
	m68ki_cpu.instr_hook_callback = callback ? callback : default_instr_hook_callback;
}

// ---------------------------------------------------------------------------
// Upper interface.

void M68KQUOR_ENTRY(reset)(void *) {
	m68k_set_cpu_type(M68K_CPU_TYPE_68000);
	m68k_pulse_reset();
}

void M68KQUOR_ENTRY(exit)(void) {}

int M68KQUOR_ENTRY(execute)(int cycles) { return m68k_execute(cycles); }

unsigned M68KQUOR_ENTRY(get_context)(void *dst) { return m68k_get_context(dst); }

void M68KQUOR_ENTRY(set_context)(void *src) { m68k_set_context(src); }

unsigned M68KQUOR_ENTRY(get_pc)(void) { return m68ki_cpu.pc & 0x00FFFFFF; }

void M68KQUOR_ENTRY(set_pc)(unsigned val) { m68k_set_reg(M68K_REG_PC, val & 0x00FFFFFF); }

unsigned M68KQUOR_ENTRY(get_sp)(void) { return m68ki_cpu.regs[15]; }

void M68KQUOR_ENTRY(set_sp)(unsigned val) { m68ki_cpu.regs[15] = val; }

namespace {

// Stack slot k of the upper interface: the long at A7 + 4k, unmasked.
bool stack_slot_address(int regnum, uint32_t &address) {
	const int64_t k = -2 - static_cast<int64_t>(regnum);
	address = m68ki_cpu.regs[15] + 4u * static_cast<uint32_t>(k);
	return address < 0x00FFFFFD;
}

}  // namespace

unsigned M68KQUOR_ENTRY(get_reg)(int regnum) {
	if (regnum <= -3) {
		uint32_t a;
		return stack_slot_address(regnum, a) ? static_cast<unsigned>(cpu_readmem32_dword(static_cast<int>(a))) : 0;
	}
	switch (regnum) {
	case PSEUDO_REG_PREV_PC: return m68ki_cpu.prev_pc;
	case M68000_R_PC: return m68k_get_reg(nullptr, M68K_REG_PC);
	case M68000_R_SP: return m68k_get_reg(nullptr, M68K_REG_SP);
	case M68000_R_ISP: return m68k_get_reg(nullptr, M68K_REG_ISP);
	case M68000_R_USP: return m68k_get_reg(nullptr, M68K_REG_USP);
	case M68000_R_SR: return m68k_get_reg(nullptr, M68K_REG_SR);
	case M68000_R_PREF_ADDR: return m68ki_cpu.pref_addr;
	case M68000_R_PREF_DATA: return m68ki_cpu.pref_data;
	default:
		if (regnum >= M68000_R_D0 && regnum <= M68000_R_A7) return m68ki_cpu.regs[regnum - M68000_R_D0];
		return 0;
	}
}

void M68KQUOR_ENTRY(set_reg)(int regnum, unsigned val) {
	if (regnum <= -3) {
		uint32_t a;
		if (stack_slot_address(regnum, a)) cpu_writemem32_dword(static_cast<int>(a), static_cast<int>(val));
		return;
	}
	switch (regnum) {
	case M68000_R_PC: m68k_set_reg(M68K_REG_PC, val); break;
	case M68000_R_SP: m68k_set_reg(M68K_REG_SP, val); break;
	case M68000_R_ISP: m68k_set_reg(M68K_REG_ISP, val); break;
	case M68000_R_USP: m68k_set_reg(M68K_REG_USP, val); break;
	case M68000_R_SR: m68k_set_reg(M68K_REG_SR, val); break;
	default:
		if (regnum >= M68000_R_D0 && regnum <= M68000_R_A7) m68ki_cpu.regs[regnum - M68000_R_D0] = val;
		break;
	}
}

void M68KQUOR_ENTRY(set_irq_line)(int irqline, int state) {
	if (state == 0) {
		m68ki_cpu.int_level = 0;
		return;
	}
	m68k_set_irq(static_cast<unsigned>(irqline));
}

void M68KQUOR_ENTRY(set_nmi_line)(int state) { m68k_set_irq(state ? 7 : 0); }

void M68KQUOR_ENTRY(set_irq_callback)(irq_ack_fn callback) { m68k_set_int_ack_callback(callback); }

void M68KQUOR_ENTRY(save_value)(const char *, unsigned) {}

unsigned M68KQUOR_ENTRY(load_value)(const char *) { return 0; }

void M68KQUOR_ENTRY(state_save)(StateFile *file) {
	s_state_file = file;
	m68k_save_context(M68KQUOR_ENTRY(save_value));
}

// Without a state-file service behind it a load would wipe the processor
// to zeros; the file is kept and the processor left as it is.
void M68KQUOR_ENTRY(state_load)(StateFile *file) { s_state_file = file; }

const char *M68KQUOR_ENTRY(info)(void *, int regnum) {
	switch (regnum) {
	case CORE_TEXT_NAME: return "68000";
	case CORE_TEXT_FAMILY: return "Motorola 68K";
	case CORE_TEXT_VERSION: return "3.0";
#ifdef M68KQUOR_TOLN
	case CORE_TEXT_SOURCE: return "src/cpu/toln/m68kquor";
#else
	case CORE_TEXT_SOURCE: return "src/cpu/m68000/m68kquor";
#endif
	case CORE_TEXT_CREDITS: return "Table-driven 68000 emulation, written for this core library.";
	default: return "";
	}
}

int M68KQUOR_ENTRY(dasm)(char *buffer, unsigned pc) {
	// Masked and even, so no address reads outside the window or unaligned.
	const uint32_t a = pc & m68ki_cpu.address_bus_mask & ~1u;
	if (cur_mrhard[a >> 9] != ophw) cpu_setOPbase32(static_cast<int>(a));
	if (buffer) std::sprintf(buffer, "$%04X", static_cast<unsigned>(m68ki_window_read_16(a)));
	// A debugger looks between slices; the next slice fetches sequentially
	// from whatever window is current, so it goes back to the PC's.
	m68ki_refresh_op_base(m68ki_cpu.pc);
	return 2;
}
