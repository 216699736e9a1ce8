// The fast 68000 core's memory as the stand-in host describes it: region
// lists and bank tables over the family-32 memory (same byte order: the
// 68000's byte at A is ram[A ^ 1]), with plain regions the core reads
// directly and handler regions that log every access and may call into
// the core from inside a slice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cpu/toln/toln68k.h"

namespace host {

struct TolnAccess {
	enum Kind : uint8_t { Read, Write };
	// Tests spell the accesses they expect without the counter, which
	// equality ignores.
	TolnAccess(Kind k, uint8_t s, uint32_t a, uint32_t v, int c = 0) : kind(k), size(s), addr(a), value(v), counter(c) {}
	Kind kind;
	uint8_t size;  // 1 or 2: the core makes no wider access
	uint32_t addr;
	uint32_t value;
	int counter;  // io_cycle_counter at the access
	bool operator==(const TolnAccess &o) const {
		return kind == o.kind && size == o.size && addr == o.addr && value == o.value;
	}
};
std::string to_string(const TolnAccess &a);
std::string to_string(const std::vector<TolnAccess> &log);

class TolnBanks {
public:
	TolnBanks();

	// No regions, empty log, no hook; the tables are rebuilt by install().
	void clear();

	// Plain memory of the family-32 space over [low, high] in the fetch
	// list and all four data lists.
	void map_ram(uint32_t low, uint32_t high);
	// Handler regions over the same memory in the four data lists: each
	// access is logged, then on_access runs, then the memory is accessed.
	void map_handlers(uint32_t low, uint32_t high);
	// Fetch from the family-32 memory only.
	void map_fetch(uint32_t low, uint32_t high);

	// Raw entries, for lists the helpers do not make.
	std::vector<fetch_region> fetch;
	std::vector<memory_region> read8, read16, write8, write16;

	// Terminates the lists, points the core's record at them and at the
	// tables, and has the core build its banks.
	void install();
	// The same pointers without building (for set_context scenarios).
	void point_context(toln68k_context &c);

	memory_region table_read8[TOLN68K_BANKS], table_read16[TOLN68K_BANKS];
	memory_region table_write8[TOLN68K_BANKS], table_write16[TOLN68K_BANKS];
	uintptr_t table_fetch[TOLN68K_BANKS];

	std::vector<TolnAccess> log;
	// Runs inside the handler, before the access; may call core entries.
	std::function<void(const TolnAccess &)> on_access;

	// Every m68000_change_pc call of the hooked build.
	std::vector<uint32_t> change_pc_calls;
	// Runs inside m68000_change_pc after the call is noted; may call core
	// entries.
	std::function<void(uint32_t)> on_change_pc;

	// Host address of the family-32 memory minus 68000 address 0.
	static uintptr_t ram_offset();
};

TolnBanks &toln_banks();

}  // namespace host
