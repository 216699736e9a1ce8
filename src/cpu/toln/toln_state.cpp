// The record, the live registers of a slice, and the calls a host makes
// between slices or from inside one: reset, context copy, registers,
// interrupt levels and the cycle counter.
#include <cstddef>

#include "toln_internal.h"

extern "C" {
// Keeps the CPU record and the live variables of a slice, and gives the host C functions to read
// and change them. Data and address registers stay in the record at all times, but PC and SR have
// a live form during a slice, so the functions ask running() which copy to use. Elapsed time is
// cycle_total plus, inside a slice, cycles_to_do minus io_cycle_counter. Functions that move the
// counter must adjust one of the other two if that sum is to stay right.
toln68k_context toln68kcontext;
// Cycles left in the current slice; setting it to 0 ends the slice early.
int io_cycle_counter;
}

namespace toln {

// Holds the program counter only while a slice runs; between slices ctx.pc is the valid one.
uint32_t PC;
// The fetch base belonging to PC. A jump has to go through set_pc so that the two stay matched.
uintptr_t BasePC;
// The budget the slice is measured against, not the cycles still left.
int32_t cycles_to_do;
// Cycles set aside when a slice is cut short to let an interrupt in.
int32_t cycles_needed;

#ifdef __mips__
// The 32-bit target is where hosts depend on the byte layout.
#ifdef TOLNC_HOOKED
static_assert(sizeof(toln68k_context) == 176);
static_assert(offsetof(toln68k_context, prev_pc) == 156);
static_assert(offsetof(toln68k_context, cycle_total) == 160);
static_assert(offsetof(toln68k_context, pending_levels) == 164);
// One byte for each of levels 1 to 7 fills 165 to 171, so sr follows at 172 with no gap.
static_assert(offsetof(toln68k_context, level_vectors) == 165);
static_assert(offsetof(toln68k_context, sr) == 172);
static_assert(offsetof(toln68k_context, run_state) == 174);
#else
// Without prev_pc, the fields from cycle_total on lie four bytes lower than in the hooked layout.
static_assert(sizeof(toln68k_context) == 172);
static_assert(offsetof(toln68k_context, cycle_total) == 156);
static_assert(offsetof(toln68k_context, pending_levels) == 160);
static_assert(offsetof(toln68k_context, level_vectors) == 161);
static_assert(offsetof(toln68k_context, sr) == 168);
static_assert(offsetof(toln68k_context, run_state) == 170);
#endif
static_assert(offsetof(toln68k_context, spare_word) == 20);
static_assert(offsetof(toln68k_context, read8_bank_table) == 24);
static_assert(offsetof(toln68k_context, fetch_bank_table) == 40);
static_assert(offsetof(toln68k_context, carry_word) == 44);
static_assert(offsetof(toln68k_context, mask_level) == 68);
static_assert(offsetof(toln68k_context, reset_callback) == 72);
static_assert(offsetof(toln68k_context, vector_callbacks) == 80);
static_assert(offsetof(toln68k_context, dreg) == 84);
static_assert(offsetof(toln68k_context, areg) == 116);
static_assert(offsetof(toln68k_context, other_sp) == 148);
static_assert(offsetof(toln68k_context, pc) == 152);
static_assert(sizeof(fetch_region) == 12 && sizeof(memory_region) == 16);
#endif

namespace {

// SR as a host reads it mid-slice: the supervisor field as it stands.
uint32_t live_sr() { return compose_sr() | ctx.supervisor_word; }

// Cycles a host takes off the live counter must end the slice, not wrap
// the counter round to the top: below the floor the rest goes into the
// budget.
void move_live_counter(int64_t by) {
	// The sum is taken in 64 bits, so a large request cannot overflow before it is compared with
	// the floor.
	const int64_t left = static_cast<int64_t>(io_cycle_counter) + by;
	if (left >= kCounterFloor) {
		io_cycle_counter = wrap_add(io_cycle_counter, static_cast<int32_t>(static_cast<uint32_t>(by)));
		return;
	}
	// If the sum lands 30 below the floor, the budget grows by 30, so budget minus counter still
	// gives the true time used.
	cycles_to_do = wrap_add(cycles_to_do, static_cast<int32_t>(static_cast<uint32_t>(kCounterFloor - left)));
	io_cycle_counter = kCounterFloor;
}

}  // namespace

// Raises the counter to the floor and the budget by the same amount, leaving the elapsed time
// unchanged. The new counter value is returned for the caller to go on with.
int32_t lift_counter_to_floor() {
	cycles_to_do = wrap_add(cycles_to_do, wrap_sub(kCounterFloor, io_cycle_counter));
	io_cycle_counter = kCounterFloor;
	return kCounterFloor;
}

}  // namespace toln

using namespace toln;

extern "C" {

void toln68k_init(void) {}

int toln68k_reset(void) {
	// A reset from inside a slice is refused with 1 and changes nothing. Otherwise the memory
	// tables, callbacks and cycle_total keep their values.
	if (running()) return 1;
	std::memset(ctx.dreg, 0, sizeof ctx.dreg);
	std::memset(ctx.areg, 0, sizeof ctx.areg);
	ctx.pending_levels = 0;
	std::memset(ctx.level_vectors, 0, sizeof ctx.level_vectors);
	ctx.other_sp = 0;
	// Supervisor mode with the interrupt mask at 7.
	ctx.sr = 0x2700;
	ctx.run_state = 0;
	// The stack pointer comes from address 0 and the PC from address 4. Each high word is read in
	// its own statement because C++ does not fix the order of two reads joined by an operator.
	const uint32_t sp_high = read16(0);
	ctx.areg[7] = sp_high << 16 | read16(2);
	const uint32_t pc_high = read16(4);
	ctx.pc = pc_high << 16 | read16(6);
	return 0;
}

int toln68k_get_context_size(void) { return static_cast<int>(sizeof(toln68k_context)); }

void toln68k_get_context(void *dst) {
	// The destination must have room for toln68k_get_context_size() bytes.
	std::memcpy(dst, &ctx, sizeof ctx);
	if (!running()) return;
	// A copy taken mid-slice must stand on its own: the live PC and SR, and
	// no claim to be inside a slice, which would lock out whoever loads it.
	toln68k_context *copy = static_cast<toln68k_context *>(dst);
	copy->sr = static_cast<uint16_t>(compose_sr());
	copy->pc = PC;
	copy->run_state = static_cast<uint16_t>(copy->run_state & ~TOLN68K_RUNNING);
}

void toln68k_set_context(const void *src) {
	// Replacing the record under a running slice would tear its live state.
	if (running()) return;
	std::memcpy(&ctx, src, sizeof ctx);
	// Only the stopped bit is kept from the loaded state, so a stale running bit cannot block
	// later calls.
	ctx.run_state = static_cast<uint16_t>(ctx.run_state & TOLN68K_STOPPED);
	// Level 0 is no interrupt, so its bit is dropped.
	ctx.pending_levels &= 0xFE;
	// The loaded record brings its own table pointers, so the banks have to be set up again from
	// them.
	set_banks();
}

unsigned toln68k_get_register(int regnum) {
	if (regnum >= TOLN68K_R_D0 && regnum <= TOLN68K_R_D7) return ctx.dreg[regnum];
	if (regnum >= TOLN68K_R_A0 && regnum <= TOLN68K_R_A7) return ctx.areg[regnum - TOLN68K_R_A0];
	switch (regnum) {
#ifdef TOLNC_HOOKED
	case PSEUDO_REG_PREV_PC: return ctx.prev_pc;
#endif
	case TOLN68K_R_OTHER_SP: return ctx.other_sp;
	case TOLN68K_R_PC: return running() ? PC : ctx.pc;
	case TOLN68K_R_SR: return running() ? live_sr() : ctx.sr;
	default: return 0xFFFFFFFFu;
	}
}

int toln68k_set_register(int regnum, unsigned value) {
	if (regnum >= TOLN68K_R_D0 && regnum <= TOLN68K_R_D7) {
		ctx.dreg[regnum] = value;
		return 0;
	}
	if (regnum >= TOLN68K_R_A0 && regnum <= TOLN68K_R_A7) {
		ctx.areg[regnum - TOLN68K_R_A0] = value;
		return 0;
	}
	switch (regnum) {
	case TOLN68K_R_OTHER_SP: ctx.other_sp = value; return 0;
	case TOLN68K_R_PC:
		// During a slice set_pc is needed to bring the fetch base along; writing ctx.pc would not
		// move the live PC.
		if (running())
			set_pc(value);
		else
			ctx.pc = value;
		return 0;
	case TOLN68K_R_SR:
		// This sets the fields only. A change of the supervisor bit does not exchange areg[7] and
		// other_sp here, as write_sr does.
		if (running())
			set_sr_fields(value);
		else
			ctx.sr = static_cast<uint16_t>(value);
		return 0;
	default: return -1;
	}
}

unsigned toln68k_get_pc(void) { return running() ? PC : ctx.pc; }

int toln68k_get_cpu_state(void) { return ctx.run_state; }

int toln68k_raise_irq(int level, int vector) {
	// Only the low three bits count, so 9 means level 1, and 8 is refused as level 0.
	level &= 7;
	if (level == 0) return -2;
	// A level already pending keeps its first vector; the second request gets -1.
	if (ctx.pending_levels & (1u << level)) return -1;
	if (vector < IRQ_VECTOR_SPURIOUS || vector > 255) return -2;
	ctx.pending_levels = static_cast<uint8_t>(ctx.pending_levels | 1u << level);
	// An autovector request at level 4 gives 28, a spurious one gives 24, and any other value is
	// used as the vector number itself.
	const int number = vector == IRQ_VECTOR_SPURIOUS ? 24 : vector == IRQ_VECTOR_AUTO ? 24 + level : vector;
	ctx.level_vectors[level - 1] = static_cast<uint8_t>(number);
	// A stopped CPU wakes only for a level above the mask, or for level 7. With a mask of 3, level
	// 4 wakes it, while level 3 stays pending and leaves it stopped.
	if ((ctx.run_state & TOLN68K_STOPPED) && (level == 7 || level > ((ctx.sr >> 8) & 7)))
		ctx.run_state = static_cast<uint16_t>(ctx.run_state & ~TOLN68K_STOPPED);
	return 0;
}

int toln68k_lower_irq(int level) {
	level &= 7;
	// Level 7 cannot be withdrawn once raised.
	if (level == 0 || level == 7) return -2;
	if (!(ctx.pending_levels & (1u << level))) return -1;
	ctx.pending_levels = static_cast<uint8_t>(ctx.pending_levels & ~(1u << level));
	return 0;
}

int toln68k_get_cycles_counter(void) {
	// With a budget of 1000, 400 left and a total of 5000, the result is 5600.
	if (running()) return wrap_add(wrap_sub(cycles_to_do, io_cycle_counter), ctx.cycle_total);
	return ctx.cycle_total;
}

int toln68k_trip_cycles_counter(void) {
	const int32_t total = ctx.cycle_total;
	// The budget shrinks by what was left, so zeroing the counter below does not count those
	// cycles as run.
	if (running()) cycles_to_do = wrap_sub(cycles_to_do, io_cycle_counter);
	ctx.cycle_total = 0;
	io_cycle_counter = 0;
	return total;
}

int toln68k_control_cycles_counter(int reset) {
	return reset ? toln68k_trip_cycles_counter() : toln68k_get_cycles_counter();
}

void toln68k_release_timeslice(void) {
	// The budget stays as it was, so the cycles given up count as used.
	if (running()) io_cycle_counter = 0;
}

void toln68k_stop_emulating(void) {
	if (!running()) return;
	// Unlike a released slice, the cycles left are taken off the total: with 400 of 1000 left,
	// only 600 count.
	ctx.cycle_total = wrap_sub(ctx.cycle_total, io_cycle_counter);
	io_cycle_counter = 0;
}

void toln68k_add_cycles(int cycles) {
	if (running())
		move_live_counter(-static_cast<int64_t>(cycles));
	else
		ctx.cycle_total = wrap_add(ctx.cycle_total, cycles);
}

void toln68k_release_cycles(int cycles) {
	if (running())
		move_live_counter(cycles);
	else
		ctx.cycle_total = wrap_sub(ctx.cycle_total, cycles);
}

}  // extern "C"
