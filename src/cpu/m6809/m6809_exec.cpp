/*
 * Motorola 6809 core: the execution loop, the dispatch of the three opcode
 * pages, interrupt entry (FIRQ, IRQ, NMI) and the requests that host
 * functions make while an instruction runs.
 */
#include <climits>

#include "m6809_ops.h"
#include "m6809_opmap.h"

namespace {

/* Set while m6809_execute runs instructions. */
bool in_execute = false;

/* Requests latched during an instruction, taken at the boundary after it. */
enum : uint8_t { LATCH_CC = 0x01, LATCH_NMI = 0x02, LATCH_CHECK = 0x04 };
uint8_t latched = 0;
uint8_t latched_cc = 0;

/* The table the loop dispatches the next opcode through: the opcodes' own,
 * or, while a request is latched, one whose every entry is the boundary's
 * work.  The loop's boundary test is then the dispatch itself.  run() fills
 * in the two tables before any request can be latched. */
using Dispatch = const void *const *;
Dispatch dispatch = nullptr;
Dispatch opcode_table = nullptr;
Dispatch latched_table = nullptr;

void latch(uint8_t what) {
	latched |= what;
	dispatch = latched_table;
}

void clear_latched() {
	latched = 0;
	dispatch = opcode_table;
}

M6809_INLINE void acknowledge(int line) {
	/* a host that raised a line without installing a callback is not fatal */
	if (irq_ack_fn ack = m6809.irq_ack) ack(line);
}

/* Stacking of an NMI or IRQ entry: CWAI has already stacked the full frame
 * and only its wait ends, otherwise the whole register set goes on S. */
void stack_full_entry() {
	if (m6809.wait_flags & WAIT_FOR_INT) {
		m6809.wait_flags &= static_cast<uint8_t>(~WAIT_FOR_INT);
		owe(7);
	} else {
		m6809.cc |= CC_E;
		push_full_frame();
		owe(19);
	}
}

void take_nmi() {
	m6809.wait_flags &= static_cast<uint8_t>(~WAIT_SYNC);
	stack_full_entry();
	m6809.cc |= CC_F | CC_I;
	jump_to(RM16_6809(0xFFFC));
}

/* Take what was latched before this boundary; requests that the entries'
 * own host calls make now wait for the next boundary. */
M6809_COLD void take_latched() {
	uint8_t what = latched;
	clear_latched();
	if (what & LATCH_CC) m6809.cc = latched_cc;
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

M6809_COLD void finish_latched() {
	for (unsigned n = 0; latched && n < kMaxChainedEntries; ++n) take_latched();
	if (latched & LATCH_CC) m6809.cc = latched_cc;
	clear_latched();
}

/* Boundaries in a row whose instruction cost nothing after which the slice is
 * spent.  Only undefined pairs cost nothing, and a boundary needs a request:
 * a host that raises one from every entry, over memory full of pairs, would
 * otherwise keep the slice going for ever, since the counter never moves. */
constexpr unsigned kMaxZeroCostSteps = 4096;
int boundary_count = 0;
unsigned zero_cost_steps = 0;

/* Undefined page-2/page-3 pair: two bytes, no cycles.  A run of them costs
 * nothing, so the loop's counter cannot end it; this handler goes on through
 * such a run as the loop would.  32768 pairs in a row bring PC back to where
 * the run began without a host call in between, and from there the run can
 * only repeat: the slice is spent. */
void prefix_undefined() {
	if (m6809_ICount <= 0 || latched) return;
	for (unsigned run = 1; run < 0x8000; ++run) {
		unsigned pc = r16(m6809.pc);
		unsigned prefix = OP_ROM[pc];
		if (prefix != 0x10 && prefix != 0x11) return;
		unsigned second = OP_ROM[(pc + 1) & 0xFFFF];
		if ((prefix == 0x10 ? page2_defined : page3_defined)[second]) return;
		m6809.prev_pc = pc;
		m6809.opcode = static_cast<uint8_t>(prefix);
		m6809.pc = (pc + 2) & 0xFFFF;
	}
	m6809_ICount = 0;
}

#define M6809_CASE(code, name, cycles)        \
	case code:                                \
		charge(cycles + run_handler<name>()); \
		return;

void prefix_page2() {
	unsigned pc = r16(m6809.pc);
	unsigned op = OP_ROM[pc];
	m6809.pc = (pc + 1) & 0xFFFF;
	switch (op) {
		M6809_PAGE2(M6809_CASE)
	default: prefix_undefined(); return;
	}
}

void prefix_page3() {
	unsigned pc = r16(m6809.pc);
	unsigned op = OP_ROM[pc];
	m6809.pc = (pc + 1) & 0xFFFF;
	switch (op) {
		M6809_PAGE3(M6809_CASE)
	default: prefix_undefined(); return;
	}
}

#undef M6809_CASE

int64_t clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void push_full_frame() {
	constexpr StackField S = &m6809_Regs::s;
	push16<S>(m6809.pc);
	push16<S>(m6809.u);
	push16<S>(m6809.y);
	push16<S>(m6809.x);
	push8<S>(regDP());
	push8<S>(regB());
	push8<S>(regA());
	push8<S>(m6809.cc);
}

void service_irq_lines() {
	if (m6809.irq_line[0] | m6809.irq_line[1]) m6809.wait_flags &= static_cast<uint8_t>(~WAIT_SYNC);

	if (m6809.irq_line[1] && !(m6809.cc & CC_F)) {
		if (m6809.wait_flags & WAIT_FOR_INT) {
			/* CWAI stacked the full frame already */
			m6809.wait_flags &= static_cast<uint8_t>(~WAIT_FOR_INT);
			owe(7);
		} else {
			m6809.cc &= static_cast<uint8_t>(~CC_E);
			push16<&m6809_Regs::s>(m6809.pc);
			push8<&m6809_Regs::s>(m6809.cc);
			owe(10);
		}
		m6809.cc |= CC_F | CC_I;
		jump_to(RM16_6809(0xFFF6));
		acknowledge(M6809_INT_FIRQ);
	} else if (m6809.irq_line[0] && !(m6809.cc & CC_I)) {
		stack_full_entry();
		m6809.cc |= CC_I;
		jump_to(RM16_6809(0xFFF8));
		acknowledge(M6809_INT_IRQ);
	}
}

void request_irq_check() {
	if (in_execute)
		latch(LATCH_CHECK);
	else
		service_irq_lines();
}

void request_nmi() {
	if (in_execute)
		latch(LATCH_NMI);
	else
		take_nmi();
}

void request_cc(unsigned value) {
	if (in_execute) {
		latch(LATCH_CC | LATCH_CHECK);
		latched_cc = static_cast<uint8_t>(value);
	} else {
		m6809.cc = static_cast<uint8_t>(value);
		service_irq_lines();
	}
}

void forget_requests() { clear_latched(); }

namespace {

/* The loop is threaded: every opcode's body ends in its own copy of the
 * charge, the counter test and the next dispatch, so each opcode has its own
 * branch history and no jump back to a shared head.  The dispatch only reads
 * the opcode; the body's first act is the fetch's own record update (PC,
 * prev_pc, opcode), which the boundary's entry of the latched table never
 * makes.  Kept out of line: the caller then reads the counter from memory
 * after the loop, whatever the compiler assumes about it on the counter
 * test's exit edge. */
__attribute__((noinline)) void run() {
#define M6809_LABEL(code, name, cycles) &&L_##code,
	static const void *const labels[256] = {M6809_PAGE1(M6809_LABEL)};
#undef M6809_LABEL
#define M6809_LABEL(code, name, cycles) &&boundary,
	static const void *const boundary_labels[256] = {M6809_PAGE1(M6809_LABEL)};
#undef M6809_LABEL
	opcode_table = labels;
	latched_table = boundary_labels;
	dispatch = latched ? latched_table : opcode_table;
	boundary_count = m6809_ICount;
	zero_cost_steps = 0;

	uint32_t fetch_pc;
	unsigned op;
#define M6809_DISPATCH(table)                  \
	do {                                       \
		fetch_pc = m6809.pc;                   \
		op = OP_ROM[fetch_pc & 0xFFFF];        \
		goto *(table)[op];                     \
	} while (0)
#if defined(__x86_64__)
	/* one read-modify-write of the counter whose flags end the slice; the
	 * compiler reloads and retests it otherwise.  A charge that overflows
	 * also ends it (the signed "less or equal" holds on overflow), and the
	 * exit saturates what it finds wrapped. */
#define M6809_CHARGE_AND_TEST(cycles) \
	asm goto("subl %1, %0\n\tjle %l[out]" : "+m"(m6809_ICount) : "ri"(cycles) : "cc" : out)
#else
#define M6809_CHARGE_AND_TEST(cycles) \
	do {                              \
		charge(cycles);               \
		if (m6809_ICount <= 0) goto out; \
	} while (0)
#endif
	/* PC and the table are read before the charge: the compiler takes the
	 * counter's asm for a write to any memory and would reload them after it
	 * otherwise, and nothing but the counter changes in between */
#define M6809_NEXT(cycles)                       \
	do {                                         \
		unsigned charged = (cycles);             \
		fetch_pc = m6809.pc;                     \
		Dispatch table = dispatch;               \
		M6809_CHARGE_AND_TEST(charged);          \
		op = OP_ROM[fetch_pc & 0xFFFF];          \
		goto *table[op];                         \
	} while (0)

	/* The first instruction of a slice, and the one after a boundary's work,
	 * go through the opcodes' own table: what was latched before them waits
	 * for the boundary after them. */
	M6809_DISPATCH(labels);
#define M6809_BODY(code, name, cycles)         \
	L_##code:                                  \
	assume_instruction_start();                \
	m6809.prev_pc = fetch_pc;                  \
	m6809.opcode = static_cast<uint8_t>(op);   \
	m6809.pc = (fetch_pc + 1) & 0xFFFF;        \
	M6809_NEXT(cycles + run_handler<name>());
	M6809_PAGE1(M6809_BODY)
#undef M6809_BODY

boundary:
	take_latched();
	if (m6809_ICount > 0) {
		if (m6809_ICount != boundary_count) {
			boundary_count = m6809_ICount;
			zero_cost_steps = 0;
		} else if (++zero_cost_steps >= kMaxZeroCostSteps) {
			m6809_ICount = 0;
			finish_latched();
			return;
		}
		M6809_DISPATCH(labels);
	}
	finish_latched();
	return;
out:
#if defined(__x86_64__)
	/* only a charge that wrapped leaves the counter positive here */
	if (m6809_ICount > 0) m6809_ICount = INT_MIN;
#endif
	if (latched) finish_latched();
#undef M6809_NEXT
#undef M6809_CHARGE_AND_TEST
#undef M6809_DISPATCH
}

}  // namespace

int m6809_execute(int cycles) {
	int64_t start = static_cast<int64_t>(cycles) - m6809.pending_cycles;
	m6809.pending_cycles = 0;
	int64_t first = clamp64(start, kCounterFloor, INT_MAX);
	int64_t set_aside = start - first;
	m6809_ICount = static_cast<int>(first);

	if (m6809.wait_flags & (WAIT_FOR_INT | WAIT_SYNC)) {
		/* waiting: the slice passes, what was owed is dropped */
		m6809_ICount = 0;
		return cycles;
	}

	bool outer = in_execute;
	in_execute = true;
	run();
	in_execute = outer;

	int64_t left = static_cast<int64_t>(m6809_ICount) + set_aside - m6809.pending_cycles;
	m6809.pending_cycles = 0;
	m6809_ICount = static_cast<int>(clamp64(left, INT_MIN, INT_MAX));
	return static_cast<int>(clamp64(static_cast<int64_t>(cycles) - left, INT_MIN, INT_MAX));
}
