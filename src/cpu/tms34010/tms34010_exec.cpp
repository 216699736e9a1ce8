/*
 * TMS34010 core: the execution loop, the status word, interrupts and the
 * traps.
 */
#include <utility>

#include "tms34010_internal.h"

namespace {

/* Set when an illegal-opcode trap asked the host to halt the processor
 * because its target cannot run; the PC it stopped at.  Running that
 * opcode again (the rest of the group, or a host that keeps scheduling the
 * processor) must not push another frame each time. */
bool trap_halted = false;
uint32_t trap_halt_pc = 0;

/* What the loop subtracts from pc for the next word: pc - fetch_step is
 * pc + 16, and the subtraction borrows except where pc comes round the top
 * of the address space.  A request held until the next instruction boundary
 * sets it to 0, which never borrows: both rare cases then leave the loop by
 * the one test it makes anyway. */
constexpr uint32_t kFetchStep = 0u - 16u;
uint32_t fetch_step = kFetchStep;

/* True while a slice runs an instruction (or its own set-up before the
 * first): a request made then waits for the next boundary, since the rest
 * of the instruction would run on top of the entry (a CALL's jump, a POP's
 * step of SP, flags set after a read). */
bool in_instruction = false;

TMS_COLD uint32_t off_the_step(uint32_t word);

TMS_INLINE void step() {
	const uint32_t pc = state.pc;
	uint32_t word = window_word(OP_ROM, pc);
	if (!__builtin_sub_overflow(pc, fetch_step, &state.pc)) [[unlikely]]
		word = off_the_step(word);
	state.opcode = word;
	opcode_table[word >> 4]();
}

/* Entries (and resets) under way, and whether a request was made from one
 * of their host calls.  Such a request waits until the outermost is whole:
 * started at once, its frame would land inside the other's and one of the
 * two PCs would be overwritten. */
int entering = 0;
bool held = false;
bool taking_held = false;

/* A host that raises a new request from every entry's host calls would
 * otherwise keep the processor in entries for ever; what is left stays
 * pending for the next check. */
constexpr int kHeldEntries = 256;

TMS_COLD void take_held() {
	if (taking_held) return;
	taking_held = true;
	for (int n = 0; held && n < kHeldEntries; ++n) {
		held = false;
		check_interrupt();
	}
	held = false;
	taking_held = false;
}

/* Push PC and ST, reset the status and continue at the vector's target;
 * then acknowledge an external line.  The acknowledge belongs to the entry:
 * a request it makes is taken after it. */
void enter(uint32_t vector, bool stack_frame, int line = -1) {
	begin_entry();
	if (stack_frame) {
		PUSH(state.pc);
		PUSH(GET_ST());
	}
	RESET_ST();
	state.pc = RLONG(vector);
	trap_halted = false;
	refresh_op_base();
	/* a host that raised a line before installing its callback is not fatal */
	if (line >= 0 && state.irq_ack) state.irq_ack(line);
	end_entry();
}

/* Requests held while an instruction ran are taken between it and the
 * next: the frame holds the next instruction's PC and the status with the
 * finished instruction's flags. */
void take_at_boundary() {
	fetch_step = kFetchStep;
	const bool was = std::exchange(in_instruction, false);
	check_interrupt();
	in_instruction = was;
}

/* The step that did not borrow: pc came round the top (the window follows
 * it), or a request is held (pc is still on the instruction it was about to
 * run, which the entry replaces). */
uint32_t off_the_step(uint32_t word) {
	if (fetch_step != 0) {
		pc_wrapped();
		return word;
	}
	take_at_boundary();
	const uint32_t pc = state.pc;
	word = window_word(OP_ROM, pc);
	if (__builtin_add_overflow(pc, 16u, &state.pc)) pc_wrapped();
	return word;
}

}  // namespace

void pc_wrapped() { refresh_op_base(); }

void begin_entry() { ++entering; }

void end_entry(bool take) {
	if (--entering == 0 && held) {
		if (take)
			take_held();
		else
			held = false;
	}
}

void forget_trap_halt() { trap_halted = false; }

int executing = 0;

int tms34010_execute(int cycles) {
	if (state.io_regs[TMS34010_HSTCTLH] & HSTCTLH_HALT) return cycles;
	++executing;
	/* A host function may run a slice inside an instruction of another. */
	const bool outer = std::exchange(in_instruction, true);
	if (state.reset_pending) {
		state.reset_pending = 0;
		begin_entry();
		state.pc = RLONG(VECTOR_RESET);
		end_entry();
	}
	const int start = cycles < kCounterFloor ? kCounterFloor : cycles;
	tms34010_ICount = start;
	refresh_op_base();
	/* Go on while 0 < counter <= start: a counter above the start has
	 * wrapped. */
	const unsigned limit = start > 0 ? static_cast<unsigned>(start) : 0u;
	do {
		step();
		step();
		step();
		step();
	} while (static_cast<unsigned>(tms34010_ICount) - 1u < limit);
	/* What the last instruction held is taken before the slice returns, as
	 * a request made between slices is taken in its setter. */
	if (fetch_step == 0) take_at_boundary();
	in_instruction = outer;
	--executing;
	const int64_t used = static_cast<int64_t>(start) - tms34010_ICount;
	return used > INT_MAX ? INT_MAX : used < 0 ? 0 : static_cast<int>(used);
}

uint32_t GET_ST() {
	return (state.n_flag ? 0x80000000u : 0) | (state.c_flag ? 0x40000000u : 0) | (state.not_z ? 0 : 0x20000000u) |
	       (state.v_flag ? 0x10000000u : 0) | (state.p_flag ? 0x02000000u : 0) | (state.ie_flag ? 0x00200000u : 0) |
	       (state.fe1 ? 0x800u : 0) | (state.fs1 & 31) << 6 | (state.fe0 ? 0x20u : 0) | (state.fs0 & 31);
}

void load_status(uint32_t st) {
	state.n_flag = st & 0x80000000u;
	state.c_flag = st & 0x40000000u;
	state.not_z = (st & 0x20000000u) ? 0 : 1;
	state.v_flag = st & 0x10000000u;
	state.p_flag = st & 0x02000000u;
	state.ie_flag = st & 0x00200000u;
	state.fe1 = st & 0x800;
	state.fe0 = st & 0x20;
	state.fs0 = st & 0x1F;
	state.fs1 = (st >> 6) & 0x1F;
	SET_FW();
}

void SET_ST(uint32_t st) {
	load_status(st);
	check_interrupt();
}

void RESET_ST() {
	state.n_flag = state.c_flag = state.v_flag = state.p_flag = state.ie_flag = 0;
	state.not_z = 1;
	state.fe0 = state.fe1 = 0;
	state.fs0 = 16;
	state.fs1 = 0;
	SET_FW();
}

void check_interrupt() {
	const uint32_t pending = state.io_regs[TMS34010_INTPEND];
	if (!pending) return;
	if (entering) {
		held = true;
		return;
	}
	if (in_instruction) {
		fetch_step = 0;
		return;
	}
	if (pending & INT_NMI) {
		state.io_regs[TMS34010_INTPEND] = static_cast<uint16_t>(pending & ~INT_NMI);
		enter(VECTOR_NMI, !(state.io_regs[TMS34010_HSTCTLH] & HSTCTLH_NMI_MODE));
		return;
	}
	if (!state.ie_flag) return;
	const uint32_t m = state.io_regs[TMS34010_INTENB] & pending;
	int line = -1;
	uint32_t vector;
	if (m & INT_HI)
		vector = VECTOR_HI;
	else if (m & INT_DI)
		vector = VECTOR_DI;
	else if (m & INT_WV)
		vector = VECTOR_WV;
	else if (m & INT_X1)
		vector = VECTOR_X1, line = TMS34010_INT_X1;
	else if (m & INT_X2)
		vector = VECTOR_X2, line = TMS34010_INT_X2;
	else
		return;
	enter(vector, true, line);
}

void trap_entry(unsigned n) {
	enter(VECTOR_RESET - 32 * (n & 31), n != 0);
	charge(16);
}

void unimpl() {
	if (trap_halted && state.pc - 16 == trap_halt_pc) {
		state.pc = trap_halt_pc;
		refresh_op_base();  /* stepping past the top of the space moved the window to 0 */
		tms34010_ICount = 0;
		return;
	}
	enter(VECTOR_ILLEGAL, true);
	charge(16);
	/* A target that cannot run would trap again at once, pushing a frame per
	 * trap: stop here and let the host halt the processor. */
	if (state.pc == 0 || slot_traps(window_word(OP_ROM, state.pc))) {
		trap_halted = true;
		trap_halt_pc = state.pc;
		tms34010_ICount = 0;
		cpu_set_halt_line(cpu_getactivecpu(), 1);
	}
}
