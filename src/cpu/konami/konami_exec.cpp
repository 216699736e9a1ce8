/*
 * Konami core: the execution loop, the handler tables, the postbyte form
 * dispatcher, interrupt entry (FIRQ, IRQ, NMI) and the requests that host
 * functions make while an instruction runs.
 */
#include "konami_ops.h"
#include "konami_opmap.h"

namespace {

/* Set while konami_execute runs instructions. */
bool in_execute = false;

/* Requests latched during an instruction, taken at the boundary after it. */
enum : uint8_t { LATCH_CC = 0x01, LATCH_NMI = 0x02, LATCH_CHECK = 0x04 };
uint8_t latched = 0;
uint8_t latched_cc = 0;

KONAMI_INLINE void acknowledge(int line) {
	/* a host that raised a line without installing a callback is not fatal */
	if (irq_ack_fn ack = konami.irq_ack) ack(line);
}

void push_full_frame() {
	constexpr RegField S = &konami_Regs::s;
	push16<S>(konami.pc);
	push16<S>(konami.u);
	push16<S>(konami.y);
	push16<S>(konami.x);
	push8<S>(regDP());
	push8<S>(regB());
	push8<S>(regA());
	push8<S>(konami.cc);
}

/* Stacking of an NMI or IRQ entry.  A context installed while waiting has
 * its frame stacked already and only the wait ends. */
void stack_full_entry() {
	if (konami.wait_flags & WAIT_FOR_INT) {
		konami.wait_flags &= static_cast<uint8_t>(~WAIT_FOR_INT);
		owe(7);
	} else {
		konami.cc |= CC_E;
		push_full_frame();
		owe(19);
	}
}

void take_nmi() {
	konami.wait_flags &= static_cast<uint8_t>(~WAIT_SYNC);
	stack_full_entry();
	konami.cc |= CC_F | CC_I;
	jump_to(RM16KON(0xFFFC));
}

/* Take what was latched before this boundary; requests that the entries'
 * own host calls make wait for the next boundary. */
KONAMI_COLD void take_latched() {
	uint8_t what = latched;
	latched = 0;
	if (what & LATCH_CC) konami.cc = latched_cc;
	if (what & LATCH_NMI) take_nmi();
	if (what & LATCH_CHECK) service_irq_lines();
}

/* The slice is over: what the last boundary's own entries raised is taken
 * now, one request after another, each entry at the boundary that the one
 * before it left, so no entry is ever stacked inside another's stacking.  A
 * host that raises a new request from every entry would keep this going for
 * ever; past kMaxChainedEntries what is left is dropped but for a CC value,
 * which is no entry. */
constexpr unsigned kMaxChainedEntries = 256;

KONAMI_COLD void finish_latched() {
	for (unsigned n = 0; latched && n < kMaxChainedEntries; ++n) take_latched();
	if (latched & LATCH_CC) konami.cc = latched_cc;
	latched = 0;
}

/* ---- postbyte forms -------------------------------------------------------- */

/* Base register of the register and accumulator rows, by bits 4-6 of the
 * postbyte; rows 0, 1 and 4 name none. */
constexpr RegField row_register(unsigned row) {
	switch (row) {
	case 2: return &konami_Regs::x;
	case 3: return &konami_Regs::y;
	case 5: return &konami_Regs::u;
	case 6: return &konami_Regs::s;
	case 7: return &konami_Regs::pc;
	default: return nullptr;
	}
}

constexpr uint8_t kRegisterFormExtra[16] = {2, 3, 2, 3, 2, 4, 0, 0, 5, 6, 5, 6, 4, 7, 3, 0};

/* Forms ea for one postbyte (other than the extended and direct ones) and
 * returns the form's extra cycles.  Postbytes that name no form work on
 * address 0. */
template <unsigned PB>
KONAMI_INLINE unsigned form() {
	constexpr unsigned row = (PB >> 4) & 7;
	constexpr unsigned low = PB & 0x0F;
	constexpr RegField R = row_register(row);
	if constexpr (PB == 0x0F) {
		ea = RM16KON(IMMWORD());
		return 4;
	} else if constexpr (PB == 0xCC) {
		ea = RM16KON(DIRECT());
		return 4;
	} else if constexpr (PB >= 0x20 && PB < 0x80 && R != nullptr && (low & 7) != 7) {
		/* PC is read here, just past the postbyte: the offset forms add to the
		 * address of their own offset field */
		unsigned r = r16(konami.*R);
		unsigned a;
		if constexpr ((low & 7) == 0) {
			a = r;
			konami.*R = (r + 1) & 0xFFFF;
		} else if constexpr ((low & 7) == 1) {
			a = r;
			konami.*R = (r + 2) & 0xFFFF;
		} else if constexpr ((low & 7) == 2) {
			konami.*R = a = (r - 1) & 0xFFFF;
		} else if constexpr ((low & 7) == 3) {
			konami.*R = a = (r - 2) & 0xFFFF;
		} else if constexpr ((low & 7) == 4) {
			a = (r + sext8(IMMBYTE())) & 0xFFFF;
		} else if constexpr ((low & 7) == 5) {
			a = (r + IMMWORD()) & 0xFFFF;
		} else {
			a = r;
		}
		ea = (low & 8) ? RM16KON(a) : a;
		return kRegisterFormExtra[low];
	} else if constexpr (PB >= 0xA0 && R != nullptr &&
	                     (low == 0x0 || low == 0x1 || low == 0x7 || low == 0x8 || low == 0x9 || low == 0xF)) {
		unsigned r = r16(konami.*R);
		unsigned off;
		if constexpr ((low & 7) == 0)
			off = sext8(regA());
		else if constexpr ((low & 7) == 1)
			off = sext8(regB());
		else
			off = r16(konami.d);
		unsigned a = (r + off) & 0xFFFF;
		if constexpr (low & 8) {
			ea = RM16KON(a);
			return low == 0xF ? 7 : 4;
		} else {
			ea = a;
			return low == 0x7 ? 4 : 1;
		}
	} else {
		ea = 0;
		return 0;
	}
}

#define KONAMI_PB4(n) KONAMI_PB1(n##0) KONAMI_PB1(n##1) KONAMI_PB1(n##2) KONAMI_PB1(n##3) \
	KONAMI_PB1(n##4) KONAMI_PB1(n##5) KONAMI_PB1(n##6) KONAMI_PB1(n##7) KONAMI_PB1(n##8) KONAMI_PB1(n##9) \
	KONAMI_PB1(n##A) KONAMI_PB1(n##B) KONAMI_PB1(n##C) KONAMI_PB1(n##D) KONAMI_PB1(n##E) KONAMI_PB1(n##F)
#define KONAMI_PB256                                                      \
	KONAMI_PB4(0x0) KONAMI_PB4(0x1) KONAMI_PB4(0x2) KONAMI_PB4(0x3)       \
	KONAMI_PB4(0x4) KONAMI_PB4(0x5) KONAMI_PB4(0x6) KONAMI_PB4(0x7)       \
	KONAMI_PB4(0x8) KONAMI_PB4(0x9) KONAMI_PB4(0xA) KONAMI_PB4(0xB)       \
	KONAMI_PB4(0xC) KONAMI_PB4(0xD) KONAMI_PB4(0xE) KONAMI_PB4(0xF)

/* The main-table entry of every postbyte opcode: one switch on the
 * postbyte, then the opcode's handler of the matching table. */
void kon_opcode2() {
	const unsigned op = konami.opcode;
	const unsigned postbyte = IMMBYTE();
	switch (postbyte) {
#define KONAMI_PB1(n)                              \
	case n:                                        \
		if constexpr (n == 0x07) {                 \
			ea = 0;                                \
			konami_extended[op]();                 \
			charge(2);                             \
			return;                                \
		} else if constexpr (n == 0xC4) {          \
			ea = 0;                                \
			konami_direct[op]();                   \
			charge(1);                             \
			return;                                \
		} else {                                   \
			charge(form<n>());                     \
			break;                                 \
		}
		KONAMI_PB256
#undef KONAMI_PB1
	}
	konami_indexed[op]();
}

#undef KONAMI_PB4
#undef KONAMI_PB256

}  // namespace

/* ---- tables ------------------------------------------------------------------ */

#define KONAMI_MAIN_ENTRY(code, name, cycles) &name,
constinit const HandlerTable konami_main = {KONAMI_MAIN(KONAMI_MAIN_ENTRY)};
#undef KONAMI_MAIN_ENTRY

#define KONAMI_CYCLES_ENTRY(code, name, cycles) cycles,
constinit const std::array<uint8_t, 256> cycles1 = {KONAMI_MAIN(KONAMI_CYCLES_ENTRY)};
#undef KONAMI_CYCLES_ENTRY

/* The three postbyte tables: kon_illegal except for the postbyte opcodes;
 * an LEA has an indexed handler only. */
static constexpr HandlerTable empty_table() {
	HandlerTable t{};
	for (auto &h : t) h = &kon_illegal;
	return t;
}

#define KONAMI_P(code, stem) t[code] = &stem##_ix;
#define KONAMI_L(code, stem) t[code] = &stem##_ix;
constinit const HandlerTable konami_indexed = [] {
	HandlerTable t = empty_table();
	KONAMI_POSTBYTE(KONAMI_P, KONAMI_L)
	return t;
}();
#undef KONAMI_P
#undef KONAMI_L

#define KONAMI_L(code, stem)
#define KONAMI_P(code, stem) t[code] = &stem##_di;
constinit const HandlerTable konami_direct = [] {
	HandlerTable t = empty_table();
	KONAMI_POSTBYTE(KONAMI_P, KONAMI_L)
	return t;
}();
#undef KONAMI_P

#define KONAMI_P(code, stem) t[code] = &stem##_ex;
constinit const HandlerTable konami_extended = [] {
	HandlerTable t = empty_table();
	KONAMI_POSTBYTE(KONAMI_P, KONAMI_L)
	return t;
}();
#undef KONAMI_P
#undef KONAMI_L

namespace {

/* The postbyte list and the map must agree: kon_opcode2 exactly where a
 * postbyte operation is listed, and the map names every opcode once. */
#define KONAMI_COUNT(code, name, cycles) t[code] += 1;
#define KONAMI_IS_PB(code, name, cycles) t[code] = (&name == &kon_opcode2);
#define KONAMI_P(code, stem) t[code] = !t[code];
#define KONAMI_L(code, stem) t[code] = !t[code];
constexpr bool map_consistent = [] {
	std::array<int, 256> n{};
	{
		auto &t = n;
		KONAMI_MAIN(KONAMI_COUNT)
	}
	for (int c : n)
		if (c != 1) return false;
	std::array<bool, 256> t{};
	KONAMI_MAIN(KONAMI_IS_PB)
	KONAMI_POSTBYTE(KONAMI_P, KONAMI_L)
	for (bool left : t)
		if (left) return false;
	return true;
}();
#undef KONAMI_COUNT
#undef KONAMI_IS_PB
#undef KONAMI_P
#undef KONAMI_L
static_assert(map_consistent, "opcode map and postbyte list disagree");

}  // namespace

/* ---- interrupts -------------------------------------------------------------- */

void service_irq_lines() {
	if (konami.irq_line[0] | konami.irq_line[1]) konami.wait_flags &= static_cast<uint8_t>(~WAIT_SYNC);

	if (konami.irq_line[1] && !(konami.cc & CC_F)) {
		if (konami.wait_flags & WAIT_FOR_INT) {
			konami.wait_flags &= static_cast<uint8_t>(~WAIT_FOR_INT);
			owe(7);
		} else {
			konami.cc &= static_cast<uint8_t>(~CC_E);
			push16<&konami_Regs::s>(konami.pc);
			push8<&konami_Regs::s>(konami.cc);
			owe(10);
		}
		konami.cc |= CC_F | CC_I;
		jump_to(RM16KON(0xFFF6));
		acknowledge(KONAMI_INT_FIRQ);
	} else if (konami.irq_line[0] && !(konami.cc & CC_I)) {
		stack_full_entry();
		konami.cc |= CC_I;
		jump_to(RM16KON(0xFFF8));
		acknowledge(KONAMI_INT_IRQ);
	}
}

void request_irq_check() {
	if (in_execute)
		latched |= LATCH_CHECK;
	else
		service_irq_lines();
}

void request_nmi() {
	if (in_execute)
		latched |= LATCH_NMI;
	else
		take_nmi();
}

void request_cc(unsigned value) {
	if (in_execute) {
		latched |= LATCH_CC | LATCH_CHECK;
		latched_cc = static_cast<uint8_t>(value);
	} else {
		konami.cc = static_cast<uint8_t>(value);
		service_irq_lines();
	}
}

void forget_requests() { latched = 0; }

/* ---- the loop ------------------------------------------------------------------ */

namespace {

int64_t clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

void run() {
	do {
		uint32_t pc = konami.pc;
		konami.prev_pc = pc;
		unsigned op = OP_ROM[pc & 0xFFFF];
		konami.opcode = static_cast<uint8_t>(op);
		konami.pc = (pc + 1) & 0xFFFF;
		konami_main[op]();
		charge(cycles1[konami.opcode]);
		if (latched) [[unlikely]]
			take_latched();
	} while (konami_ICount > 0);
	if (latched) finish_latched();
}

}  // namespace

int konami_execute(int cycles) {
	int64_t start = static_cast<int64_t>(cycles) - konami.pending_cycles;
	konami.pending_cycles = 0;
	int64_t first = clamp64(start, kCounterFloor, INT_MAX);
	int64_t set_aside = start - first;
	konami_ICount = static_cast<int>(first);

	if (konami.wait_flags & (WAIT_FOR_INT | WAIT_SYNC)) {
		/* waiting: the slice passes, what was owed is dropped */
		konami_ICount = 0;
		return cycles;
	}

	bool outer = in_execute;
	in_execute = true;
	run();
	in_execute = outer;

	int64_t left = static_cast<int64_t>(konami_ICount) + set_aside - konami.pending_cycles;
	konami.pending_cycles = 0;
	konami_ICount = static_cast<int>(clamp64(left, INT_MIN, INT_MAX));
	return static_cast<int>(clamp64(static_cast<int64_t>(cycles) - left, INT_MIN, INT_MAX));
}
