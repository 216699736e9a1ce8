// The stand-in host: memory, ports, fetch window, allocator and access log
// that tests, the runner and the benchmarks drive the cores through.
//
// One address space per bus family.  Family 16 is the 64 KB byte bus of the
// Z80, 6809 and Konami cores; the other families slot in as further Space
// instances with their own size and fetch-page size.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace host {

enum class FetchMode {
	Flat,         // one image that is data memory and both fetch pointers
	MultiRegion,  // a region id per fetch page, one image per region
	Split,        // OP_ROM and OP_RAM point at two images of their own
};

// Read and Write are byte accesses; the sized kinds are the word and long
// accesses of the bus families that have them.
enum class Op : uint8_t { Read, Write, PortIn, PortOut, SetOpBase, ReadWord, ReadLong, WriteWord, WriteLong };

struct Access {
	Op op;
	uint32_t addr;
	uint32_t value;  // raw value as it crossed the interface
	bool operator==(const Access &o) const { return op == o.op && addr == o.addr && value == o.value; }
};

std::string to_string(const Access &a);
std::string to_string(const std::vector<Access> &log);

// Re-derives every space's fast-path flag; called whenever a hook or the
// log is switched.
void hooks_changed();

// A std::function that tells the host when it is installed or removed, so
// the bus functions can take a fast path while no hook is set.
template <class Sig>
struct Hook : std::function<Sig> {
	Hook() = default;
	Hook(const Hook &) = delete;
	template <class F>
	Hook &operator=(F &&f) {
		std::function<Sig>::operator=(std::forward<F>(f));
		hooks_changed();
		return *this;
	}
};

// One processor address space of a bus family.
class Space {
public:
	// map_pages: entries of the region map when it must cover more than
	// `size` (pages beyond the memory read as region kUnmapped); byte_xor:
	// 1 for a bus whose fetch window holds big-endian 16-bit words in host
	// order, so the processor's byte at A lives at ram[A ^ 1]; window_pad:
	// zero bytes after the memory that the flat fetch window still covers,
	// for processors whose sequential fetches can run past the top.
	Space(uint32_t size, unsigned page_shift, uint32_t map_pages = 0, uint8_t byte_xor = 0,
	      uint32_t window_pad = 0);
	~Space();
	Space(const Space &) = delete;
	Space &operator=(const Space &) = delete;

	static constexpr uint8_t kUnmapped = 0xFF;
	uint8_t byte_xor() const { return byte_xor_; }

	uint32_t size() const { return size_; }
	unsigned page_shift() const { return page_shift_; }

	// Data memory behind the read and write functions.  In flat mode it is
	// also the fetch image, so code the program writes is fetched.
	std::vector<uint8_t> ram;

	// Forget every image, region and hook; memory zero, flat mode.
	void clear();

	void set_mode(FetchMode mode);
	FetchMode mode() const { return mode_; }

	// Multi-region mode: region id of each fetch page, and one full-size
	// image per region id (region 0's image is `ram`).
	std::vector<uint8_t> &region_image(uint8_t id);
	void set_region(uint32_t first_addr, uint32_t last_addr, uint8_t id);
	uint8_t region_of(uint32_t addr) const {
		return (addr >> page_shift_) < region_map_.size() ? region_map_[addr >> page_shift_] : 0;
	}
	size_t region_pages() const { return region_map_.size(); }

	// Split mode: the images OP_ROM and OP_RAM point at.
	std::vector<uint8_t> rom_image;
	std::vector<uint8_t> operand_image;

	// Make the window map the region of pc and set ophw, as the host's
	// setOPbase does (also used to prime the window).
	void retarget(uint32_t pc);

	// Install this space's window and region map as the current ones.
	void make_current();

	// Load bytes into data memory (and, in split mode, both images).
	void load(uint32_t addr, const std::vector<uint8_t> &bytes);
	void load(uint32_t addr, std::initializer_list<uint8_t> bytes) { load(addr, std::vector<uint8_t>(bytes)); }
	// The same into any image of this space (a region image, say), in the
	// space's byte order.
	void load_into(std::vector<uint8_t> &image, uint32_t addr, const std::vector<uint8_t> &bytes) const;
	// The processor's byte at addr in data memory, in the space's byte order.
	uint8_t byte_at(uint32_t addr) const { return ram[(addr % size_) ^ byte_xor_]; }

	// The bus functions' fast path on a space of host-order 16-bit words
	// (byte_xor 1): an even word in memory is one load or store.  The
	// caller has checked the address against fast_limit().
	uint32_t native16(uint32_t addr) const {
		uint16_t w;
		std::memcpy(&w, ram.data() + addr, 2);
		return w;
	}
	void store16(uint32_t addr, uint32_t value) {
		const uint16_t w = static_cast<uint16_t>(value);
		std::memcpy(ram.data() + addr, &w, 2);
	}
	void set_byte(uint32_t addr, uint8_t value) { ram[(addr % size_) ^ byte_xor_] = value; }

	// Hooks; a read hook replaces the memory read, write hooks run after the
	// byte is stored.  All are optional.  On a bus with word and long
	// accesses each hook runs once per access with the access's address;
	// a read hook's result is cut to the access's size.
	Hook<int(uint32_t addr)> on_read;
	Hook<void(uint32_t addr, uint32_t data)> on_write;
	Hook<void(uint32_t pc)> on_setopbase;

	// True while a read or write must take the slow path (hooks or log).
	bool watched() const { return watched_; }
	void update_watched();
	// Addresses below this take the bus functions' fast path: the whole
	// space while nothing watches it, none while something does.  One
	// compare then answers both questions.
	uint32_t fast_limit() const { return fast_limit_; }

	// Addresses outside the bus seen by the read/write/setOPbase functions:
	// how many, and the highest of them (0 while there was none).
	uint64_t bad_addresses = 0;
	uint32_t highest_address = 0;

	// Implementation of the bus functions, shared by every family.
	int read(int address);
	void write(int address, int data);
	void setopbase(int pc);
	// Word (2) and long (4) accesses, big-endian, at any address.
	uint32_t read_sized(uint32_t address, unsigned bytes);
	void write_sized(uint32_t address, uint32_t data, unsigned bytes);

private:
	uint32_t size_;
	unsigned page_shift_;
	uint8_t byte_xor_ = 0;
	bool watched_ = false;
	uint32_t fast_limit_;
	FetchMode mode_ = FetchMode::Flat;
	std::vector<uint8_t> region_map_;
	std::vector<std::vector<uint8_t>> region_images_;
	bool check(uint32_t addr);
	size_t memory_pages() const;
	static unsigned char *unmapped_window();
	static unsigned char *ram_fallback();
};

// Family 16 (cpu_readmem16/cpu_writemem16/cpu_setOPbase16).
Space &bus16();
extern Space g_bus16;
extern bool g_logging;

// Family 32 (cpu_readmem32*, cpu_writemem32*, cpu_setOPbase32): 16 MB of
// memory holding 68000 words natively (the byte at A is ram[A ^ 1]), a
// region map of 512-byte pages over the whole 32-bit space.  Fetch pages at
// or above 16 MB are region kUnmapped and fetch zeros on a 64-bit host,
// which reserves a window over the whole space.  A 32-bit host cannot: its
// window there is the memory itself, so a 68020 program must keep its code
// below 16 MB (plus the padding past the top).
Space &bus32();
extern Space g_bus32;
// Set by bus32(); reset() clears the space only when it is set.
extern bool g_bus32_touched;

// Ports (cpu_readport/cpu_writeport), 16-bit numbers, and 0x10000: the
// V-series word transfers with DX = 0xFFFF reach one port beyond.
constexpr uint32_t kHighestPort = 0x10000;
struct Ports {
	std::vector<uint8_t> in_values = std::vector<uint8_t>(kHighestPort + 1, 0xFF);
	std::function<int(uint32_t port)> on_in;
	std::function<void(uint32_t port, uint32_t data)> on_out;
	uint64_t bad_ports = 0;
};
Ports &ports();

// Access log of every bus, port and setOPbase call, in order.  Off by
// default so the benchmarks pay only a branch.
void log_enable(bool on);
bool log_enabled();
std::vector<Access> &log();
void log_clear();
void log_push(Op op, uint32_t addr, uint32_t value);
void g_log_push_sized(Op op, uint32_t addr, uint32_t value);  // unconditional

// Platform allocator with bookkeeping.
struct AllocStats {
	int live_blocks = 0;
	int allocations = 0;      // successful _malloc calls
	int failed_allocations = 0;
	int frees_free = 0;       // releases through _free
	int frees_zeroru = 0;     // releases through zeroru_free
	int double_frees = 0;
	int foreign_frees = 0;    // blocks that _malloc never returned
	int null_frees = 0;
	std::vector<int> sizes;   // sizes requested, in order
};
AllocStats &alloc_stats();
// Let the next `n` allocations succeed and fail every one after; -1 never fails.
void alloc_fail_after(int n);
// Release every live block and forget the bookkeeping.
void alloc_reset();

// Lines the cores wrote through logerror, in order; reset() clears them.
std::vector<std::string> &log_messages();

// A service of the stand-in host defined in its own file registers what
// reset() must do for it; the hooks run in registration order after the
// built-in families are cleared.
struct ResetHook {
	explicit ResetHook(void (*action)());
};

// A bus family that is not a Space registers how it re-derives its
// fast-path flag; hooks_changed() runs it after the spaces' own.
struct WatchHook {
	explicit WatchHook(void (*action)());
};

// Everything back to a fresh host: memories, hooks, log, ports.  Allocator
// bookkeeping is kept (cores may still own blocks); use alloc_reset for it.
void reset();

}  // namespace host
