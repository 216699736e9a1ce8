/*
 * Implements the emulated memory and ports behind the C functions the cores call. Plain accesses
 * to the 16-bit bus take a fast path; a hook, the log or an address outside memory sends them
 * through Space::read and Space::write. Instruction fetches bypass both and use the global window
 * pointers, which retarget() moves as the program counter changes region. reset() returns this
 * shared state to its defaults between runs.
 */
#include "host.h"

#include <cstdio>
#include <cstring>

#include "cpu/host_interface.h"

// The fetch window the cores read.  Pointers start at a zeroed image so a
// core that runs before any test set-up still reads inside an allocation.
unsigned char *OP_ROM;
unsigned char *OP_RAM;
unsigned char ophw;
unsigned char *cur_mrhard;

namespace host {

bool g_logging = false;
namespace {
std::vector<Access> g_log;
}  // namespace

// The fast paths do not look at the flag, so each space must recompute its limit when it changes.
void log_enable(bool on) {
	g_logging = on;
	hooks_changed();
}
bool log_enabled() { return g_logging; }
std::vector<Access> &log() { return g_log; }
void log_clear() { g_log.clear(); }
// Appends without testing g_logging, unlike log_push, so that test is up to the caller.
void g_log_push_sized(Op op, uint32_t addr, uint32_t value) { g_log.push_back({op, addr, value}); }
void log_push(Op op, uint32_t addr, uint32_t value) {
	if (g_logging) g_log.push_back({op, addr, value});
}

std::string to_string(const Access &a) {
	// Indexed by the value of Op, so the order must follow its enumerators. A write of AB to 1234
	// prints as "write 1234 AB".
	static const char *names[] = {"read", "write", "in", "out", "setopbase", "read16", "read32", "write16", "write32"};
	char buf[64];
	std::snprintf(buf, sizeof buf, "%s %04X %X", names[static_cast<int>(a.op)], a.addr, a.value);
	return buf;
}

std::string to_string(const std::vector<Access> &log) {
	std::string s;
	for (const Access &a : log) {
		s += to_string(a);
		s += '\n';
	}
	return s;
}

void Space::update_watched() {
	watched_ = g_logging || on_read || on_write;
	// A limit of 0 fails the unsigned comparison for every address, which closes the fast path
	// with no second test there.
	fast_limit_ = watched_ ? 0 : size_;
}

namespace {
// Every space, so a hook or log switch reaches the families defined in
// files of their own.
std::vector<Space *> &all_spaces() {
	static std::vector<Space *> spaces;
	return spaces;
}
}  // namespace

// Without map_pages the map just covers the memory: 0x10000 bytes with a shift of 4 give 4096
// pages. Pages of a larger map beyond the memory stay kUnmapped. window_pad adds bytes past size_
// that check() does not admit as addresses.
Space::Space(uint32_t size, unsigned page_shift, uint32_t map_pages, uint8_t byte_xor, uint32_t window_pad)
	: ram(size + window_pad), size_(size), page_shift_(page_shift), byte_xor_(byte_xor), fast_limit_(size),
	  region_map_(map_pages ? map_pages : ((size - 1) >> page_shift) + 1, kUnmapped) {
	std::fill(region_map_.begin(), region_map_.begin() + memory_pages(), 0);
	all_spaces().push_back(this);
}

// Otherwise hooks_changed() would call into a destroyed space.
Space::~Space() { std::erase(all_spaces(), this); }

size_t Space::memory_pages() const {
	return std::min(region_map_.size(), static_cast<size_t>(((size_ - 1) >> page_shift_) + 1));
}

void Space::load_into(std::vector<uint8_t> &image, uint32_t addr, const std::vector<uint8_t> &bytes) const {
	for (size_t i = 0; i < bytes.size(); ++i) {
		// Addresses wrap before the XOR: two bytes loaded at FFFF in a 64 KB space go to FFFF and
		// 0000 when the XOR is 0. Bytes past the end of a shorter image are dropped.
		const uint32_t a = static_cast<uint32_t>((addr + i) % size_) ^ byte_xor_;
		if (a < image.size()) image[a] = bytes[i];
	}
}

// The fetch pointers are not touched and may still refer to a region image dropped here, so a
// make_current() has to follow, as in reset().
void Space::clear() {
	std::fill(ram.begin(), ram.end(), 0);
	std::fill(region_map_.begin(), region_map_.begin() + memory_pages(), 0);
	region_images_.clear();
	rom_image.clear();
	operand_image.clear();
	on_read = nullptr;
	on_write = nullptr;
	on_setopbase = nullptr;
	bad_addresses = 0;
	highest_address = 0;
	mode_ = FetchMode::Flat;
}

// Choose Split before loading: load() fills the two images only in that mode, and bytes already in
// ram are not copied over. The fetch window itself moves at the next retarget().
void Space::set_mode(FetchMode mode) {
	mode_ = mode;
	if (mode == FetchMode::Split) {
		rom_image.resize(size_);
		operand_image.resize(size_);
	}
}

// Id 0 is ram itself; other images are created zeroed on first use. Growing the list invalidates
// references returned earlier.
std::vector<uint8_t> &Space::region_image(uint8_t id) {
	if (id == 0) return ram;
	if (region_images_.size() <= id) region_images_.resize(id + 1u);
	std::vector<uint8_t> &img = region_images_[id];
	if (img.size() != size_) img.assign(size_, 0);
	return img;
}

// Both ends are inclusive and widen to whole pages: 1000-1FFF with a shift of 4 marks pages
// 100-1FF. Pages beyond the memory are ignored.
void Space::set_region(uint32_t first_addr, uint32_t last_addr, uint8_t id) {
	for (uint32_t page = first_addr >> page_shift_; page <= (last_addr >> page_shift_) && page < memory_pages(); ++page)
		region_map_[page] = id;
	region_image(id);
}

void Space::retarget(uint32_t pc) {
	uint8_t id = region_of(pc);
	if (pc >= size_) {
		// Beyond the memory: a window of zeros as large as the address space.
		OP_ROM = OP_RAM = unmapped_window();
		ophw = id;
		return;
	}
	switch (mode_) {
	case FetchMode::Flat:
		OP_ROM = OP_RAM = ram.data();
		break;
	case FetchMode::MultiRegion:
		OP_ROM = OP_RAM = region_image(id).data();
		break;
	case FetchMode::Split:
		OP_ROM = rom_image.data();
		OP_RAM = operand_image.data();
		break;
	}
	ophw = id;
}

void Space::make_current() {
	cur_mrhard = region_map_.data();
	retarget(0);
}

void Space::load(uint32_t addr, const std::vector<uint8_t> &bytes) {
	for (size_t i = 0; i < bytes.size(); ++i) {
		uint32_t a = static_cast<uint32_t>((addr + i) % size_) ^ byte_xor_;
		ram[a] = bytes[i];
		if (mode_ == FetchMode::Split) {
			rom_image[a] = bytes[i];
			operand_image[a] = bytes[i];
		}
	}
}

bool Space::check(uint32_t addr) {
	if (addr < size_) return true;
	if (addr > highest_address) highest_address = addr;
	++bad_addresses;
	return false;
}

// The hook replaces RAM and sees the address before the XOR. Logging comes last so that the entry
// holds the value returned, including the 0 for an address outside memory.
int Space::read(int address) {
	uint32_t a = static_cast<uint32_t>(address);
	int v;
	if (!check(a))
		v = 0;
	else if (on_read)
		v = on_read(a);
	else
		v = ram[a ^ byte_xor_];
	if (g_logging) g_log.push_back({Op::Read, a, static_cast<uint32_t>(v)});
	return v;
}

// Logged first, so a rejected write is still recorded and the entry precedes any the hook adds.
// RAM is updated before the hook runs; it keeps the low 8 bits while the hook gets the full value.
void Space::write(int address, int data) {
	uint32_t a = static_cast<uint32_t>(address);
	if (g_logging) g_log.push_back({Op::Write, a, static_cast<uint32_t>(data)});
	if (!check(a)) return;
	ram[a ^ byte_xor_] = static_cast<uint8_t>(data);
	if (on_write) on_write(a, static_cast<uint32_t>(data));
}

void Space::setopbase(int pc) {
	uint32_t a = static_cast<uint32_t>(pc);
	if (g_logging) g_log.push_back({Op::SetOpBase, a, 0});
	if (!check(a)) {
		// Still inside the region map (a 32-bit space beyond its memory):
		// the window must follow, or sequential fetches would leave it.
		if ((a >> page_shift_) < region_map_.size()) retarget(a);
		return;
	}
	retarget(a);
	// Called after the window has moved, so the hook can change the pointers without being
	// overwritten.
	if (on_setopbase) on_setopbase(a);
}

// Namespace-scope objects rather than function-local statics: the bus
// functions run once per emulated memory access and must not pay for a
// guard check.
Space g_bus16(0x10000, 4);
Ports g_ports;

Space &bus16() { return g_bus16; }

namespace {
// A function-local static, so hooks registered by static objects in other source files find the
// list built whatever the initialization order.
std::vector<void (*)()> &watch_actions() {
	static std::vector<void (*)()> actions;
	return actions;
}
}  // namespace

WatchHook::WatchHook(void (*action)()) { watch_actions().push_back(action); }

void hooks_changed() {
	for (Space *s : all_spaces()) s->update_watched();
	for (void (*action)() : watch_actions()) action();
}
Ports &ports() { return g_ports; }

namespace {
std::vector<void (*)()> &reset_actions() {
	static std::vector<void (*)()> actions;
	return actions;
}
}  // namespace

ResetHook::ResetHook(void (*action)()) { reset_actions().push_back(action); }

// The order matters: clearing drops the hooks and images, make_current() renews the window, and
// log_enable(false) then refreshes the fast limit of every space. Registered actions run last and
// see the defaults in place.
void reset() {
	if (g_bus32_touched) {
		g_bus32.clear();
		g_bus32_touched = false;
	}
	bus16().clear();
	bus16().make_current();
	Ports &p = ports();
	std::fill(p.in_values.begin(), p.in_values.end(), 0xFF);
	p.on_in = nullptr;
	p.on_out = nullptr;
	p.bad_ports = 0;
	g_log.clear();
	log_enable(false);
	for (void (*action)() : reset_actions()) action();
}

namespace {
// The window must be valid before the first test touches it.
struct InitWindow {
	InitWindow() { bus16().make_current(); }
} init_window;
}  // namespace

}  // namespace host

extern "C" {

// Fast paths for the common case of plain memory without hooks or log.
int cpu_readmem16(int address) {
	host::Space &s = host::g_bus16;
	// A negative address becomes a large unsigned one and takes the slow path, where check()
	// counts it.
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(a < s.fast_limit(), 1)) return s.ram.data()[a];
	return s.read(address);
}

void cpu_writemem16(int address, int data) {
	host::Space &s = host::g_bus16;
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(a < s.fast_limit(), 1)) {
		s.ram.data()[a] = static_cast<uint8_t>(data);
		return;
	}
	s.write(address, data);
}
void cpu_setOPbase16(int pc) { host::bus16().setopbase(pc); }

int cpu_readport(int port) {
	host::Ports &p = host::ports();
	uint32_t a = static_cast<uint32_t>(port);
	int v;
	if (a > host::kHighestPort) {
		++p.bad_ports;
		v = 0xFF;
	} else {
		v = p.on_in ? p.on_in(a) : p.in_values[a];
	}
	host::log_push(host::Op::PortIn, a, static_cast<uint32_t>(v));
	return v;
}

// Unlike a read, a write to a port above the highest one still reaches the hook after being
// counted.
void cpu_writeport(int port, int data) {
	host::Ports &p = host::ports();
	uint32_t a = static_cast<uint32_t>(port);
	host::log_push(host::Op::PortOut, a, static_cast<uint32_t>(data));
	if (a > host::kHighestPort) ++p.bad_ports;
	if (p.on_out) p.on_out(a, static_cast<uint32_t>(data));
}

}
