// Bank tables from the host's region lists, the handlers and zero page of
// unmapped banks, and the word fetch a host asks for.
#include "toln_internal.h"

namespace toln {

namespace {

// Unmapped fetch banks read this; it is never written.
alignas(4) const uint8_t dummy_fetch[4096] = {};

int dummy_read8(unsigned) { return 0xFF; }
int dummy_read16(unsigned) { return 0x00FF; }
void dummy_write8(unsigned, unsigned) {}
void dummy_write16(unsigned, unsigned) {}

// Banks [first, last] of a region; none when first is above last.
template <class F>
void for_banks(uint32_t low, uint32_t high, F &&f) {
	for (uint32_t b = bank_of(low), last = bank_of(high); b <= last; ++b) f(b);
}

void fill_table(memory_region *table, const memory_region *list, void *dummy, uintptr_t *direct) {
	assert(table != nullptr);
	for (int b = 0; b < TOLN68K_BANKS; ++b) {
		table[b].handler = dummy;
		table[b].data = 0;
	}
	// A missing list is an empty one: every bank stays a dummy.
	if (!list) return;
	for (const memory_region *r = list; r->low != TOLN68K_LIST_END; ++r)
		for_banks(r->low, r->high, [&](uint32_t b) {
			table[b].low = r->low;
			table[b].high = r->high;
			table[b].handler = r->handler;
			table[b].data = r->data;
		});
	for (int b = 0; b < TOLN68K_BANKS; ++b) direct[b] = table[b].handler ? 0 : table[b].data;
}

}  // namespace

DispatchTables tables;

void set_banks() {
	uintptr_t *fetch = ctx.fetch_bank_table;
	assert(fetch != nullptr);
	// Integer arithmetic: the base of bank b lies b banks below the block.
	const uintptr_t zero = reinterpret_cast<uintptr_t>(dummy_fetch);
	for (uint32_t b = 0; b < TOLN68K_BANKS; ++b) fetch[b] = zero - static_cast<uintptr_t>(b) * 4096u;
	if (const fetch_region *r = ctx.fetch_region_list)
		for (; r->low != TOLN68K_LIST_END; ++r) for_banks(r->low, r->high, [&](uint32_t b) { fetch[b] = r->offset; });
	fill_table(ctx.read8_bank_table, ctx.read8_region_list, reinterpret_cast<void *>(&dummy_read8),
	           tables.direct[kDirectRead8]);
	fill_table(ctx.read16_bank_table, ctx.read16_region_list, reinterpret_cast<void *>(&dummy_read16),
	           tables.direct[kDirectRead16]);
	fill_table(ctx.write8_bank_table, ctx.write8_region_list, reinterpret_cast<void *>(&dummy_write8),
	           tables.direct[kDirectWrite8]);
	fill_table(ctx.write16_bank_table, ctx.write16_region_list, reinterpret_cast<void *>(&dummy_write16),
	           tables.direct[kDirectWrite16]);
	// A slice that rebuilt the tables from a handler goes on fetching from
	// the bank's new owner.
	if (running()) BasePC = fetch_base(PC);
}

bool in_zero_page(uintptr_t where) {
	const uintptr_t zero = reinterpret_cast<uintptr_t>(dummy_fetch);
	return where - zero < sizeof dummy_fetch;
}

}  // namespace toln

using namespace toln;

extern "C" {

void toln68k_SetBanks(void) { set_banks(); }

int toln68k_fetch(unsigned address, int type) {
	if (type & 1) {
		const memory_region *r = ctx.read16_region_list;
		if (!r) return -1;
		for (; r->low != TOLN68K_LIST_END; ++r) {
			if (r->low <= address && address <= r->high) {
				if (r->handler) return reinterpret_cast<toln68k_read_fn>(r->handler)(address);
				return static_cast<int>(host_load16(r->data + (address & ~1u)));
			}
		}
		return -1;
	}
	// Without fetch regions every bank is the zero page, so is the answer.
	if (!ctx.fetch_region_list) return 0;
	return static_cast<int>(host_load16(ctx.fetch_bank_table[bank_of(address)] + (address & 0xFFFFFE)));
}

}  // extern "C"
