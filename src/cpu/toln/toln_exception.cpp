// Exception processing and interrupt acceptance.
#include "toln_internal.h"

namespace toln {

namespace {

constexpr auto make_exception_cycles() {
	struct Table {
		int32_t v[256];
	} t{};
	for (int n = 0; n < 256; ++n) {
		int32_t c = 4;
		if (n == 2 || n == 3) c = 50;
		else if (n == 4 || (n >= 7 && n <= 9)) c = 34;
		else if (n == 5) c = 38;
		else if (n == 6) c = 40;
		else if (n == 15 || (n >= 24 && n <= 31)) c = 44;
		else if (n >= 32 && n <= 47) c = 34;
		t.v[n] = c;
	}
	return t;
}
constexpr auto exception_cycles = make_exception_cycles();

// Maps a mask of pending levels to its highest set bit by scanning from bit 7 down: 0x14 (levels 4
// and 2) gives 4. Masks 0 and 1 both give 0, which acceptable_level() takes as nothing pending.
constexpr auto make_level_lookup() {
	struct Table {
		uint8_t v[256];
	} t{};
	for (int m = 1; m < 256; ++m)
		for (int b = 7; b >= 0; --b)
			if (m & (1 << b)) {
				t.v[m] = static_cast<uint8_t>(b);
				break;
			}
	return t;
}
constexpr auto irq_level_lookup = make_level_lookup();

}  // namespace

const int32_t (&exception_cycle_table_ref)[256] = exception_cycles.v;

void execute_exception(uint32_t vector) {
	vector &= 0xFF;
	if (ctx.vector_callbacks) {
		if (toln68k_vector_fn callback = ctx.vector_callbacks[vector]) {
			// The callback stands in for the stack frame and the vector fetch, so SR and PC are
			// put in the record before it runs.
			ctx.sr = static_cast<uint16_t>(compose_sr());
			ctx.pc = PC;
			callback(static_cast<int>(vector));
			charge(exception_cycles.v[vector]);
			return;
		}
	}
	// Composed before supervisor_word changes, so the stacked word keeps the interrupted mode.
	const uint32_t sr = compose_sr();
	const uint32_t new_pc = read32(vector * 4);
	if (ctx.supervisor_word == 0) swap_stacks();
#ifdef TOLNC_HOOKED
	ctx.prev_pc = PC;
#endif
	ctx.areg[7] -= 4;
	write32(ctx.areg[7], PC);
	ctx.areg[7] -= 2;
	write16(ctx.areg[7], sr);
	ctx.supervisor_word = 0x2000;
	set_pc(new_pc);
	charge(exception_cycles.v[vector]);
}

int acceptable_level() {
	if (ctx.pending_levels == 0) return 0;
	const int level = irq_level_lookup.v[ctx.pending_levels];
	if (level == 0) return 0;
	// Level 7 passes whatever the mask is; a lower level must exceed it, so level 4 waits under
	// mask 4.
	return level == 7 || static_cast<uint32_t>(level) > ctx.mask_level ? level : 0;
}

void accept_interrupt(int level) {
	ctx.pending_levels = static_cast<uint8_t>(ctx.pending_levels & ~(1u << level));
	ctx.run_state = static_cast<uint16_t>(ctx.run_state & ~TOLN68K_STOPPED);
	execute_exception(ctx.level_vectors[level - 1]);
	if (ctx.irq_ack) ctx.irq_ack(level);
	// Raised only after execute_exception() has composed SR, so the stacked word carries the old
	// mask for RTE to restore.
	ctx.mask_level = static_cast<uint32_t>(level);
}

}  // namespace toln
