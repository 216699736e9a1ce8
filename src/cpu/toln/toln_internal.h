// What the fast core's files share: the live registers of a slice, the
// bank-table accessors, fetch, the status-register fields and exception
// entry.  Internal to the module (hidden visibility).
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "toln68k.h"

#ifdef TOLNC_HOOKED
extern "C" void m68000_change_pc(int pc);
#endif

namespace toln {

// Per file, so no inline variable becomes a merged global of the module.
static constexpr toln68k_context &ctx = toln68kcontext;

// The state of a slice as the entry points see it; the dispatch routine
// runs on a live copy of its own (toln_ea.h).  PC keeps all 32 bits;
// accesses mask it.
extern uint32_t PC;
extern uintptr_t BasePC;
extern int32_t cycles_to_do;
extern int32_t cycles_needed;

// Counter arithmetic wraps instead of overflowing: budgets and charges
// come from the host and may sit anywhere in the int range.
inline int32_t wrap_add(int32_t a, int32_t b) {
	return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrap_sub(int32_t a, int32_t b) {
	return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline void charge(int32_t cycles) { io_cycle_counter = wrap_sub(io_cycle_counter, cycles); }

// The lowest the counter goes while a slice runs, short of the charges of
// the instruction that ends it: budgets below it run as it, and a counter
// that a host takes lower is held at it with the difference moved into the
// slice's budget, so the cycles counted stay the same.  The charges after it
// are a few hundred cycles at most, so they never wrap the counter round.
constexpr int32_t kCounterFloor = INT32_MIN / 2;
// A counter found below the floor after a host call (a host may write the
// exported counter itself): moves it up to the floor as above.
int32_t lift_counter_to_floor();

inline bool running() { return (ctx.run_state & TOLN68K_RUNNING) != 0; }

// ---- memory ---------------------------------------------------------

constexpr uint32_t kAddressMask = 0xFFFFFF;
inline uint32_t bank_of(uint32_t a) { return (a >> 12) & 0xFFF; }

inline uint32_t host_load16(uintptr_t where) {
	uint16_t w;
	std::memcpy(&w, reinterpret_cast<const void *>(where), 2);
	return w;
}
inline void host_store16(uintptr_t where, uint32_t v) {
	const uint16_t w = static_cast<uint16_t>(v);
	std::memcpy(reinterpret_cast<void *>(where), &w, 2);
}

inline uint32_t read8(uint32_t address) {
	const uint32_t a = address & kAddressMask;
	const memory_region &r = ctx.read8_bank_table[a >> 12];
	if (r.handler) return static_cast<uint32_t>(reinterpret_cast<toln68k_read_fn>(r.handler)(a)) & 0xFF;
	return *reinterpret_cast<const uint8_t *>(r.data + (a ^ 1));
}
inline uint32_t read16(uint32_t address) {
	const uint32_t a = address & kAddressMask;
	const memory_region &r = ctx.read16_bank_table[a >> 12];
	if (r.handler) return static_cast<uint32_t>(reinterpret_cast<toln68k_read_fn>(r.handler)(a)) & 0xFFFF;
	return host_load16(r.data + (a & 0xFFFFFE));
}
inline void write8(uint32_t address, uint32_t value) {
	const uint32_t a = address & kAddressMask;
	const memory_region &r = ctx.write8_bank_table[a >> 12];
	if (r.handler) {
		reinterpret_cast<toln68k_write_fn>(r.handler)(a, value & 0xFF);
		return;
	}
	*reinterpret_cast<uint8_t *>(r.data + (a ^ 1)) = static_cast<uint8_t>(value);
}
inline void write16(uint32_t address, uint32_t value) {
	const uint32_t a = address & kAddressMask;
	const memory_region &r = ctx.write16_bank_table[a >> 12];
	if (r.handler) {
		reinterpret_cast<toln68k_write_fn>(r.handler)(a, value & 0xFFFF);
		return;
	}
	host_store16(r.data + (a & 0xFFFFFE), value);
}
// Longs are two word accesses with a bank lookup each; the high word
// first unless the caller says otherwise (the -(An) destinations).  When
// both words sit in one bank without a handler, the second lookup would
// find the same entry (no host call comes between them), so the long moves
// in one host access: the high word is the first in memory, which a
// little-endian host load puts in the low half.
inline bool long_in_one_bank(uint32_t a) { return (a & 0xFFE) != 0xFFE; }
inline uint32_t host_load32_words(uintptr_t where) {
	uint32_t v;
	std::memcpy(&v, reinterpret_cast<const void *>(where), 4);
	return v << 16 | v >> 16;
}
inline void host_store32_words(uintptr_t where, uint32_t v) {
	const uint32_t w = v << 16 | v >> 16;
	std::memcpy(reinterpret_cast<void *>(where), &w, 4);
}
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "words of a long are joined in host order");

// Across a bank boundary or through a handler: two word accesses, out of
// line, so that handlers inline only the direct path.
__attribute__((noinline)) inline uint32_t read32_split(uint32_t address) {
	const uint32_t high = read16(address);
	return high << 16 | read16(address + 2);
}
__attribute__((noinline)) inline void write32_split(uint32_t address, uint32_t value) {
	write16(address, value >> 16);
	write16(address + 2, value);
}
__attribute__((noinline)) inline void write32_split_low_first(uint32_t address, uint32_t value) {
	write16(address + 2, value);
	write16(address, value >> 16);
}
__attribute__((always_inline)) inline uint32_t read32(uint32_t address) {
	const uint32_t a = address & kAddressMask;
	const memory_region &r = ctx.read16_bank_table[a >> 12];
	if (!r.handler && long_in_one_bank(a)) return host_load32_words(r.data + (a & 0xFFFFFE));
	return read32_split(address);
}
__attribute__((always_inline)) inline void write32(uint32_t address, uint32_t value) {
	const uint32_t a = address & kAddressMask;
	const memory_region &r = ctx.write16_bank_table[a >> 12];
	if (!r.handler && long_in_one_bank(a)) return host_store32_words(r.data + (a & 0xFFFFFE), value);
	write32_split(address, value);
}
__attribute__((always_inline)) inline void write32_low_first(uint32_t address, uint32_t value) {
	const uint32_t a = address & kAddressMask;
	const memory_region &r = ctx.write16_bank_table[a >> 12];
	if (!r.handler && long_in_one_bank(a)) return host_store32_words(r.data + (a & 0xFFFFFE), value);
	write32_split_low_first(address, value);
}

// ---- instruction fetch ----------------------------------------------

inline uintptr_t fetch_base(uint32_t pc) { return ctx.fetch_bank_table[bank_of(pc)]; }
inline void set_pc(uint32_t pc) {
	PC = pc;
	BasePC = fetch_base(pc);
}

// ---- status register ------------------------------------------------

inline uint32_t compose_sr() {
	return (ctx.mask_level & 7) << 8 | (ctx.supervisor_word & 0x2000) | ((ctx.extend_word >> 4) & 0x10) |
	       ((ctx.negative_word >> 4) & 8) | (ctx.nonzero_word == 0 ? 4u : 0u) | ((ctx.overflow_word >> 6) & 2) |
	       ((ctx.carry_word >> 8) & 1);
}
inline void set_ccr_fields(uint32_t s) {
	ctx.carry_word = s << 8;
	ctx.overflow_word = s << 6;
	ctx.nonzero_word = ~s & 4;
	ctx.negative_word = s << 4;
	ctx.extend_word = s << 4;
}
inline void set_sr_fields(uint32_t s) {
	set_ccr_fields(s);
	ctx.supervisor_word = s & 0x2000;
	ctx.mask_level = (s >> 8) & 7;
}
inline void swap_stacks() {
	const uint32_t t = ctx.areg[7];
	ctx.areg[7] = ctx.other_sp;
	ctx.other_sp = t;
}

// ---- exceptions and interrupts --------------------------------------

extern const int32_t (&exception_cycle_table_ref)[256];
void execute_exception(uint32_t vector);
// Highest pending level when it can be taken now, else 0.
int acceptable_level();
void accept_interrupt(int level);

// Bank tables from the region lists; also reloads the fetch base of a
// running slice, whose bank may have changed owner.
void set_banks();

// What the dispatch routine reaches through one base register: the handler
// of every opcode and, for each of the four data tables, the host block of
// every bank that has no handler, so a direct access is one load and a
// test.  0 there means "ask the bank table" (a handler bank, or a block
// whose base happens to be 0); set_banks fills it with the bank tables.
enum DirectKind : unsigned { kDirectRead8, kDirectRead16, kDirectWrite8, kDirectWrite16 };
struct DispatchTables {
	const void *jump[0x10000];
	uintptr_t direct[4][TOLN68K_BANKS];
};
extern DispatchTables tables;

}  // namespace toln
