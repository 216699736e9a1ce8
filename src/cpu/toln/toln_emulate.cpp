// The slice: one routine whose handlers are labels reached through a
// table of 65536 code addresses, each handler ending in its own counter
// test and jump to the next.  With TOLNC_SWITCH_DISPATCH the same handlers
// sit in one switch instead, which debuggers and profilers follow more
// easily.
#include "toln_handlers.h"
#include "toln_ops_arith.h"
#include "toln_ops_bits.h"
#include "toln_ops_block.h"
#include "toln_ops_misc.h"
#include "toln_ops_move.h"
#include "toln_ops_system.h"

namespace toln {

namespace {

#define TOLN_ID(op, S, SRC, DST, COND) H_##op##_##S##_##SRC##_##DST##_##COND
#define TOLN_REGISTER_ID(op, S, SRC, DST, high, low) R_##op##_##S##_##SRC##_##DST##_##high##low
#define TOLN_ID_ENTRY(op, S, SRC, DST, COND) TOLN_ID(op, S, SRC, DST, COND),
enum HandlerId : uint16_t { TOLN_HANDLERS(TOLN_ID_ENTRY) H_unbuilt, kHandlerCount };
#undef TOLN_ID_ENTRY

#define TOLN_KEY_ENTRY(op, S, SRC, DST, COND) Decoded{Op::op, Sz::S, Cls::SRC, Cls::DST, COND}.key(),
constexpr uint32_t handler_keys[] = {TOLN_HANDLERS(TOLN_KEY_ENTRY)};
#undef TOLN_KEY_ENTRY
static_assert(sizeof handler_keys / sizeof handler_keys[0] == H_unbuilt);

bool initialised;

// Handler of every opcode, by the form decode() gives it.  Built once.
void fill_handler_ids(uint16_t *ids) {
	// Open addressing over the handler keys; twice as many slots as keys.
	constexpr uint32_t kSlots = 1u << 13;
	static_assert(kSlots >= 2 * H_unbuilt);
	static uint16_t slot_id[kSlots];
	static uint32_t slot_key[kSlots];
	for (uint32_t s = 0; s < kSlots; ++s) slot_id[s] = H_unbuilt;
	auto slot_of = [](uint32_t key) { return (key * 2654435761u) >> (32 - 13); };
	for (uint16_t id = 0; id < H_unbuilt; ++id) {
		uint32_t s = slot_of(handler_keys[id]);
		while (slot_id[s] != H_unbuilt) s = (s + 1) & (kSlots - 1);
		slot_id[s] = id;
		slot_key[s] = handler_keys[id];
	}
	for (uint32_t op = 0; op < 0x10000; ++op) {
		const uint32_t key = decode(op).key();
		uint32_t s = slot_of(key);
		while (slot_id[s] != H_unbuilt && slot_key[s] != key) s = (s + 1) & (kSlots - 1);
		ids[op] = slot_id[s];
	}
}

#ifdef TOLNC_SWITCH_DISPATCH
uint16_t HandlerTable[0x10000];
#endif

void begin_slice(int32_t cycles) {
	if (cycles < kCounterFloor) cycles = kCounterFloor;
	set_pc(ctx.pc);
	set_sr_fields(ctx.sr);
	ctx.run_state = static_cast<uint16_t>(ctx.run_state | TOLN68K_RUNNING);
	cycles_to_do = cycles;
	io_cycle_counter = cycles;
	cycles_needed = 0;
}

void finish_slice(int32_t counted) {
	ctx.sr = static_cast<uint16_t>(compose_sr());
	ctx.pc = PC;
	ctx.run_state = static_cast<uint16_t>(ctx.run_state & ~TOLN68K_RUNNING);
	ctx.cycle_total = wrap_add(ctx.cycle_total, counted);
}

// Every handler, on the live registers of the slice.
struct Slice : BlockOps {
	// A family decoded but not stamped yet: a fault of the build, loud in
	// debug builds, the illegal-instruction exception otherwise.
	TOLN_INLINE int32_t unbuilt() {
#ifndef NDEBUG
		__builtin_trap();
#endif
		exception_at_opcode(4);
		return 0;
	}
};

}  // namespace

}  // namespace toln

using namespace toln;

extern "C" void toln68k_emulate(int cycles) {
	if (running()) return;  // a slice does not nest

#ifdef TOLNC_SWITCH_DISPATCH
	if (!initialised) {
		fill_handler_ids(HandlerTable);
		initialised = true;
	}
#define TOLN_HANDLER(id) case id:
#define TOLN_DISPATCH goto dispatch
#else
	if (!initialised) {
		static const void *const labels[] = {
#define TOLN_LABEL_ADDRESS(op, S, SRC, DST, COND) &&TOLN_ID(op, S, SRC, DST, COND),
			TOLN_HANDLERS(TOLN_LABEL_ADDRESS) && H_unbuilt};
#undef TOLN_LABEL_ADDRESS
		static uint16_t ids[0x10000];
		fill_handler_ids(ids);
		for (uint32_t op = 0; op < 0x10000; ++op) tables.jump[op] = labels[ids[op]];
		// The per-register copies replace the generic handler of their
		// opcodes.
		struct Stamped {
			uint32_t opcode, key;
			const void *label;
		};
		static const Stamped stamped[] = {
#define TOLN_STAMPED_ENTRY(op, S, SRC, DST, COND, first, high, low)                               \
	{(first) | (high) << 9 | (low), Decoded{Op::op, Sz::S, Cls::SRC, Cls::DST, COND}.key(), \
	 &&TOLN_REGISTER_ID(op, S, SRC, DST, high, low)},
			TOLN_REGISTER_HANDLERS(TOLN_STAMPED_ENTRY)
#undef TOLN_STAMPED_ENTRY
		};
		for (const Stamped &s : stamped) {
			const Decoded d = decode(s.opcode);
			if (d.key() == s.key) {
				tables.jump[s.opcode] = s.label;
				continue;
			}
			// Only A7, which has classes of its own, may take a form elsewhere.
			assert(d.src == Cls::A7PI || d.src == Cls::A7PD || d.dst == Cls::A7PI || d.dst == Cls::A7PD);
		}
		initialised = true;
	}
#define TOLN_HANDLER(id) id:
#ifdef TOLNC_HOOKED
#define TOLN_DISPATCH                               \
	do {                                            \
		live.Opcode = live.fetch_word_at(live.PC);  \
		ctx.prev_pc = live.PC;                      \
		live.PC += 2;                               \
		goto *live.T->jump[live.Opcode];                   \
	} while (0)
#else
#define TOLN_DISPATCH                               \
	do {                                            \
		live.Opcode = live.fetch_word_at(live.PC);  \
		live.PC += 2;                               \
		goto *live.T->jump[live.Opcode];                   \
	} while (0)
#endif
#endif

#define TOLN_NEXT                    \
	do {                             \
		if (live.cycles_left()) TOLN_DISPATCH; \
		goto slice_end;              \
	} while (0)
// A handler's charge, then the test: the empty statement keeps the
// subtraction from being hoisted into the handler's body, so it stays next
// to the branch, which then tests its result with no compare of its own.
#define TOLN_CHARGE_AND_NEXT(cost)                        \
	do {                                                  \
		const int32_t cost_ = (cost);                     \
		asm volatile("");                                 \
		live.charge(cost_);                               \
		TOLN_NEXT;                                        \
	} while (0)

	// Entry and slice end work on the globals; the handlers on this copy,
	// which never has its address taken, so it lives in host registers.
	Slice live;
	// The tables' address stays in a register instead of being formed
	// again at every dispatch and access.
	live.T = &tables;
	asm("" : "+r"(live.T));
	live.R = &ctx;
	asm("" : "+r"(live.R));
	begin_slice(cycles);
	if (const int level = acceptable_level()) {
		accept_interrupt(level);
		if (io_cycle_counter <= 0) goto finish;
	}
	if (ctx.run_state & TOLN68K_STOPPED) {
		// A stopped processor sleeps through the whole budget.
		finish_slice(cycles_to_do);
		return;
	}
	live.load();
	TOLN_DISPATCH;

#ifdef TOLNC_SWITCH_DISPATCH
dispatch : {
	const uint32_t op_ = live.fetch_word_at(live.PC);
#ifdef TOLNC_HOOKED
	ctx.prev_pc = live.PC;
#endif
	live.Opcode = op_;
	live.PC += 2;
	switch (HandlerTable[op_]) {
#endif

#define TOLN_STAMP(op, S, SRC, DST, COND)                                \
	TOLN_HANDLER(TOLN_ID(op, S, SRC, DST, COND)) {                       \
		TOLN_CHARGE_AND_NEXT((live.op_##op<Sz::S, Cls::SRC, Cls::DST, COND>())); \
	}
	TOLN_HANDLERS(TOLN_STAMP)
#undef TOLN_STAMP

#ifndef TOLNC_SWITCH_DISPATCH
	// The same operations with the opcode a constant: the compiler folds
	// the register fields into the register file's offsets.
#define TOLN_STAMP_REGISTERS(op, S, SRC, DST, COND, first, high, low)               \
	TOLN_REGISTER_ID(op, S, SRC, DST, high, low) : {                                \
		live.Opcode = (first) | (high) << 9 | (low);                                \
		TOLN_CHARGE_AND_NEXT((live.op_##op<Sz::S, Cls::SRC, Cls::DST, COND>()));    \
	}
	TOLN_REGISTER_HANDLERS(TOLN_STAMP_REGISTERS)
#undef TOLN_STAMP_REGISTERS
#endif

	TOLN_HANDLER(H_unbuilt) {
		TOLN_CHARGE_AND_NEXT(live.unbuilt());
	}

#ifdef TOLNC_SWITCH_DISPATCH
	default: goto slice_end;
	}
}
#endif

slice_end:
	live.store();
	if (cycles_needed > 0) {
		// An SR write cut the slice short to let an interrupt in.
		io_cycle_counter = cycles_needed;
		cycles_needed = 0;
		if (const int level = acceptable_level()) accept_interrupt(level);
		if (io_cycle_counter > 0) {
			live.load();
			TOLN_DISPATCH;
		}
	}
finish:
	finish_slice(wrap_sub(cycles_to_do, io_cycle_counter));
}
