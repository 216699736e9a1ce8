// Region lists and bank tables of the fast 68000 core over the family-32
// memory, with logging and active handler regions.
#include "toln_banks.h"

#include <cstdio>
#include <cstring>

#include "host.h"

// Describes one block of memory to the 68000 core in two ways: as plain regions carrying a host
// offset, and as handler regions whose functions log the access, run a hook and then touch the
// memory. A caller maps regions and then calls install, which ends the lists, points the core's
// context at them and has the banks built. Lists, log and hooks live in a single object that a
// host reset empties.
extern "C" int io_cycle_counter;

namespace host {

namespace {

TolnBanks *g_banks;

// Words are kept in host order, so on a little-endian host the high byte of the word at 0x1000 is
// ram[0x1001], which is the 68000's byte at 0x1000.
uint32_t ram_byte(uint32_t a) { return g_bus32.ram[(a & 0xFFFFFF) ^ 1]; }
uint32_t ram_word(uint32_t a) {
	uint16_t w;
	std::memcpy(&w, g_bus32.ram.data() + (a & 0xFFFFFE), 2);
	return w;
}

void note(TolnAccess::Kind kind, uint8_t size, unsigned addr, unsigned value) {
	TolnBanks &b = toln_banks();
	const TolnAccess a{kind, size, addr, value, io_cycle_counter};
	b.log.push_back(a);
	// The hook gets the local copy, so it may grow or clear the log without invalidating its
	// argument.
	if (b.on_access) b.on_access(a);
}

int handler_read8(unsigned addr) {
	note(TolnAccess::Read, 1, addr, ram_byte(addr));
	// Read again after note: on_access may have changed the memory, and the core then gets the new
	// value while the log holds the earlier one.
	return static_cast<int>(ram_byte(addr));
}
int handler_read16(unsigned addr) {
	note(TolnAccess::Read, 2, addr, ram_word(addr));
	return static_cast<int>(ram_word(addr));
}
void handler_write8(unsigned addr, unsigned value) {
	note(TolnAccess::Write, 1, addr, value);
	g_bus32.ram[(addr & 0xFFFFFF) ^ 1] = static_cast<uint8_t>(value);
}
void handler_write16(unsigned addr, unsigned value) {
	note(TolnAccess::Write, 2, addr, value);
	const uint16_t w = static_cast<uint16_t>(value);
	std::memcpy(g_bus32.ram.data() + (addr & 0xFFFFFE), &w, 2);
}

template <class F>
void *as_handler(F *f) {
	return reinterpret_cast<void *>(f);
}

void terminate(std::vector<memory_region> &list) {
	// The check keeps a second install from adding another end entry. Regions mapped later land
	// behind the end entry, so clear the lists before remapping.
	if (list.empty() || list.back().low != TOLN68K_LIST_END) list.push_back({TOLN68K_LIST_END, 0, nullptr, 0});
}

ResetHook clear_banks([] {
	if (g_banks) g_banks->clear();
});

}  // namespace

std::string to_string(const TolnAccess &a) {
	char buf[64];
	// Two digits per byte: a word write of 0x1234 to 0x1000 at counter 40 prints W16 001000=1234
	// @40.
	std::snprintf(buf, sizeof buf, "%s%u %06X=%0*X @%d", a.kind == TolnAccess::Read ? "R" : "W", a.size * 8u, a.addr,
	              a.size * 2, a.value, a.counter);
	return buf;
}
std::string to_string(const std::vector<TolnAccess> &log) {
	std::string s;
	for (const TolnAccess &a : log) s += to_string(a) + "\n";
	return s;
}

TolnBanks::TolnBanks() { clear(); }

TolnBanks &toln_banks() {
	static TolnBanks *banks = [] {
		g_banks = new TolnBanks;
		return g_banks;
	}();
	return *banks;
}

uintptr_t TolnBanks::ram_offset() { return reinterpret_cast<uintptr_t>(bus32().ram.data()); }

void TolnBanks::clear() {
	fetch.clear();
	read8.clear();
	read16.clear();
	write8.clear();
	write16.clear();
	log.clear();
	on_access = nullptr;
	change_pc_calls.clear();
	on_change_pc = nullptr;
}

void TolnBanks::map_fetch(uint32_t low, uint32_t high) { fetch.push_back({low, high, ram_offset()}); }

void TolnBanks::map_ram(uint32_t low, uint32_t high) {
	map_fetch(low, high);
	for (auto *list : {&read8, &read16, &write8, &write16}) list->push_back({low, high, nullptr, ram_offset()});
}

void TolnBanks::map_handlers(uint32_t low, uint32_t high) {
	read8.push_back({low, high, as_handler(&handler_read8), 0});
	read16.push_back({low, high, as_handler(&handler_read16), 0});
	write8.push_back({low, high, as_handler(&handler_write8), 0});
	write16.push_back({low, high, as_handler(&handler_write16), 0});
}

void TolnBanks::point_context(toln68k_context &c) {
	if (fetch.empty() || fetch.back().low != TOLN68K_LIST_END) fetch.push_back({TOLN68K_LIST_END, 0, 0});
	for (auto *list : {&read8, &read16, &write8, &write16}) terminate(*list);
	// These point into the vectors, whose storage a later push_back may move, so point the context
	// again after changing a list.
	c.fetch_region_list = fetch.data();
	c.read8_region_list = read8.data();
	c.read16_region_list = read16.data();
	c.write8_region_list = write8.data();
	c.write16_region_list = write16.data();
	c.read8_bank_table = table_read8;
	c.read16_bank_table = table_read16;
	c.write8_bank_table = table_write8;
	c.write16_bank_table = table_write16;
	c.fetch_bank_table = table_fetch;
}

void TolnBanks::install() {
	point_context(toln68kcontext);
	toln68k_SetBanks();
}

}  // namespace host

// The hooked build's program-counter notification.
extern "C" void m68000_change_pc(int pc) {
	host::TolnBanks &b = host::toln_banks();
	b.change_pc_calls.push_back(static_cast<uint32_t>(pc));
	if (b.on_change_pc) b.on_change_pc(static_cast<uint32_t>(pc));
}
