// Bus family 29: the TMS34010's byte-addressed bus over 16 MB of mirrored
// little-endian memory, the GSP's I/O window and the fetch window.
#include "bus29.h"

#include <cstring>

#include "cpu/host_interface.h"

namespace host {

// Routes the TMS34010's bus calls to a direct load or store of the memory image, or to slow_read
// and slow_write when the address or a watcher needs more. The slow path logs and splits the
// access, then picks I/O callback, hook or memory. Fetches go another way: setOPbase and
// make_current call retarget, which points OP_ROM and OP_RAM at the image of the page's region. A
// new mode or region therefore reaches the fetch window only at the next such call.
Bus29 g_bus29;

namespace {
// Clearing 16 MB on every reset would dominate the other cores' tests, which
// never reach this bus; whatever changes it (tests, the runner) reaches it
// through bus29() first, as the core's own calls follow their set-up.
bool g_bus29_touched = true;

ResetHook reset_bus29([] {
	if (!g_bus29_touched) return;
	g_bus29.clear();
	// clear() keeps the I/O functions, so a full reset has to drop them itself.
	g_bus29.io_read = nullptr;
	g_bus29.io_write = nullptr;
	g_bus29_touched = false;
});
}  // namespace

Bus29 &bus29() {
	g_bus29_touched = true;
	return g_bus29;
}

namespace {
WatchHook watch_bus29([] { g_bus29.update_watched(); });

// Below the window the unsigned subtraction wraps to a huge value, so one compare tests both ends.
inline bool in_io(uint32_t a) { return a - Bus29::kIoBase < Bus29::kIoBytes; }
}  // namespace

Bus29::Bus29() : ram(kMemoryBytes + kPad), region_map_(kPages) { default_regions(); }

void Bus29::default_regions() {
	// The id is the mirror number: page 0x4000 starts at byte 0x1000000 and gets 1, the last page
	// gets 31.
	for (uint32_t p = 0; p < kPages; ++p) region_map_[p] = static_cast<uint8_t>((p << kPageShift) >> 24);
}

void Bus29::update_watched() {
	// The I/O functions need no test here, since the fast limit stays below their window even when
	// nothing watches.
	watched_ = g_logging || on_read || on_write;
	fast_limit_ = watched_ ? 0 : kFastTop;
}

void Bus29::clear() {
	std::fill(ram.begin(), ram.end(), 0);
	images_.clear();
	default_regions();
	mode_ = FetchMode::Flat;
	// Assigning a hook runs hooks_changed(), which calls update_watched(), so removing the hooks
	// also brings the fast limit back unless the log is on.
	on_read = nullptr;
	on_write = nullptr;
	on_setopbase = nullptr;
	bad_addresses = 0;
	odd_addresses = 0;
	highest_call = 0;
}

void Bus29::set_mode(FetchMode mode) { mode_ = mode == FetchMode::Split ? FetchMode::MultiRegion : mode; }

void Bus29::set_region(uint32_t first_byte, uint32_t last_byte, uint8_t id) {
	// Both ends are inclusive and widen to whole pages: 0x401 to 0x401 marks all of 0x400 to
	// 0x7FF.
	for (uint32_t p = (first_byte & (kBusBytes - 1)) >> kPageShift; p <= ((last_byte & (kBusBytes - 1)) >> kPageShift);
	     ++p)
		region_map_[p] = id;
	region_image(id);
}

std::vector<uint8_t> &Bus29::region_image(uint8_t id) {
	// Growing the outer vector can move its elements, so a reference returned earlier may dangle
	// after a call with a higher id. Skipped ids stay empty and use no image memory.
	if (images_.size() <= id) images_.resize(id + 1u);
	std::vector<uint8_t> &img = images_[id];
	if (img.size() != ram.size()) img.assign(ram.size(), 0);
	return img;
}

void Bus29::retarget(uint32_t bit_pc) {
	const uint32_t byte = bit_pc >> 3;
	const uint8_t id = region_of(byte);
	unsigned char *image = ram.data();
	// Pages whose id has no image, such as the default mirror ids, fall back to ram.
	if (mode_ == FetchMode::MultiRegion && id < images_.size() && !images_[id].empty()) image = images_[id].data();
	// OP_ROM + byte must land on image[byte % 16 MB] for every byte of this
	// page's mirror; the offset pointer is formed in integer arithmetic.
	const uintptr_t base = reinterpret_cast<uintptr_t>(image) - (byte & ~kMemoryMask);
	// For bit PC 0xFFFFFFE0 the byte is 0x1FFFFFFC and the base is image - 0x1F000000, so the
	// fetch lands on image[0xFFFFFC].
	OP_ROM = OP_RAM = reinterpret_cast<unsigned char *>(base);
	ophw = id;
}

void Bus29::make_current() {
	cur_mrhard = region_map_.data();
	retarget(0);
}

void Bus29::load(uint32_t a, const std::vector<uint8_t> &bytes) {
	for (size_t i = 0; i < bytes.size(); ++i) {
		const uint32_t m = static_cast<uint32_t>(a + i) & kMemoryMask;
		ram[m] = bytes[i];
		// Only images that already exist get the bytes; a region created later starts as zeros, so
		// set regions up before loading.
		for (std::vector<uint8_t> &img : images_)
			if (!img.empty()) img[m] = bytes[i];
	}
}

void Bus29::load_words(uint32_t a, const std::vector<uint16_t> &words) {
	std::vector<uint8_t> bytes;
	bytes.reserve(words.size() * 2);
	for (uint16_t w : words) {
		bytes.push_back(static_cast<uint8_t>(w));
		bytes.push_back(static_cast<uint8_t>(w >> 8));
	}
	load(a, bytes);
}

uint32_t Bus29::read_byte(uint32_t a) {
	if (a >= kBusBytes) {
		++bad_addresses;
		return 0;
	}
	if (in_io(a)) {
		const uint32_t w = io_read ? static_cast<uint32_t>(io_read(static_cast<int>((a - kIoBase) & ~1u))) : 0;
		return (a & 1) ? (w >> 8) & 0xFF : w & 0xFF;
	}
	return ram[a & kMemoryMask];
}

void Bus29::write_byte(uint32_t a, uint32_t v) {
	if (a >= kBusBytes) {
		++bad_addresses;
		return;
	}
	if (in_io(a)) {
		const int offset = static_cast<int>((a - kIoBase) & ~1u);
		uint32_t w = io_read ? static_cast<uint32_t>(io_read(offset)) : 0;
		// The other half comes from the read-back: 0xAB written to the odd byte of 0x1234 gives
		// 0xAB34. Without io_read it is zero.
		w = (a & 1) ? (w & 0x00FF) | (v & 0xFF) << 8 : (w & 0xFF00) | (v & 0xFF);
		if (io_write) io_write(offset, static_cast<int>(w));
		return;
	}
	ram[a & kMemoryMask] = static_cast<uint8_t>(v);
	if (on_write) on_write(a, v & 0xFF);
}

uint32_t Bus29::read_word(uint32_t a) {
	if (a & 1) {
		++odd_addresses;
		// Going bytewise lets each half find its own target: at 0x1FFFFFFF the low byte is memory
		// and the high byte lies off the bus and reads 0.
		return read_byte(a) | read_byte(a + 1) << 8;
	}
	if (a >= kBusBytes) {
		++bad_addresses;
		return 0;
	}
	if (in_io(a)) return io_read ? static_cast<uint32_t>(io_read(static_cast<int>(a - kIoBase))) & 0xFFFF : 0;
	if (on_read) return static_cast<uint32_t>(on_read(a)) & 0xFFFF;
	return word_at(a);
}

void Bus29::write_word(uint32_t a, uint32_t v) {
	if (a & 1) {
		++odd_addresses;
		write_byte(a, v);
		// on_write, if set, runs for each byte that lands in memory, low byte first.
		write_byte(a + 1, v >> 8);
		return;
	}
	if (a >= kBusBytes) {
		++bad_addresses;
		return;
	}
	if (in_io(a)) {
		if (io_write) io_write(static_cast<int>(a - kIoBase), static_cast<int>(v & 0xFFFF));
		return;
	}
	set_word(a, static_cast<uint16_t>(v));
	if (on_write) on_write(a, v & 0xFFFF);
}

uint32_t Bus29::read(uint32_t a, unsigned bytes) {
	if (a > highest_call) highest_call = a;
	uint32_t v;
	Op op;
	if (bytes == 1) {
		v = read_byte(a);
		// read_byte does not consult on_read, so a byte call applies the hook here, and only for
		// memory addresses.
		if (a < kBusBytes && !in_io(a) && on_read) v = static_cast<uint32_t>(on_read(a)) & 0xFF;
		op = Op::Read;
	} else if (bytes == 2) {
		v = read_word(a);
		op = Op::ReadWord;
	} else {
		// An odd dword adds three to odd_addresses: one here and one in each read_word.
		if (a & 1) ++odd_addresses;
		v = read_word(a) | read_word(a + 2) << 16;
		op = Op::ReadLong;
	}
	if (g_logging) g_log_push_sized(op, a, v);
	return v;
}

void Bus29::write(uint32_t a, uint32_t data, unsigned bytes) {
	if (a > highest_call) highest_call = a;
	// Logged before the store, so accesses made by a write hook follow this entry; read() logs
	// last because it needs the value.
	if (g_logging) g_log_push_sized(bytes == 1 ? Op::Write : bytes == 2 ? Op::WriteWord : Op::WriteLong, a, data);
	if (bytes == 1) {
		write_byte(a, data);
	} else if (bytes == 2) {
		write_word(a, data);
	} else {
		if (a & 1) ++odd_addresses;
		write_word(a, data & 0xFFFF);
		write_word(a + 2, data >> 16);
	}
}

}  // namespace host

extern "C" {

namespace {
using host::Bus29;
// Plain memory below the I/O window, with nothing watching: one load or
// store of the mirrored image.  One compare decides it, the limit leaving
// room for a dword's four bytes; the few mirrored addresses above the
// window take the slow path, which handles every case.  An even word never
// crosses the end of the image; a dword at its last word does.
inline bool plain(uint32_t a) { return a < host::g_bus29.fast_limit(); }
inline unsigned char *image(uint32_t a) { return host::g_bus29.ram.data() + (a & Bus29::kMemoryMask); }

__attribute__((noinline)) int slow_read(uint32_t a, unsigned bytes) { return static_cast<int>(host::g_bus29.read(a, bytes)); }
__attribute__((noinline)) void slow_write(uint32_t a, uint32_t data, unsigned bytes) { host::g_bus29.write(a, data, bytes); }
}  // namespace

int cpu_readmem29(int address) {
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(plain(a), 1)) return *image(a);
	return slow_read(a, 1);
}

int cpu_readmem29_word(int address) {
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(!(a & 1) && plain(a), 1)) {
		uint16_t w;
		std::memcpy(&w, image(a), 2);
		return w;
	}
	return slow_read(a, 2);
}

int cpu_readmem29_dword(int address) {
	const uint32_t a = static_cast<uint32_t>(address);
	// At image offset 0xFFFFFE the upper half must wrap to offset 0, while a plain 4-byte load
	// would take it from the padding.
	if (__builtin_expect(!(a & 1) && plain(a) && (a & Bus29::kMemoryMask) != Bus29::kMemoryMask - 1, 1)) {
		uint32_t v;
		std::memcpy(&v, image(a), 4);
		return static_cast<int>(v);
	}
	return slow_read(a, 4);
}

void cpu_writemem29(int address, int data) {
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(plain(a), 1)) {
		*image(a) = static_cast<uint8_t>(data);
		return;
	}
	slow_write(a, static_cast<uint32_t>(data), 1);
}

void cpu_writemem29_word(int address, int data) {
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(!(a & 1) && plain(a), 1)) {
		const uint16_t w = static_cast<uint16_t>(data);
		std::memcpy(image(a), &w, 2);
		return;
	}
	// Cut to 16 bits because the slow path logs the data as given.
	slow_write(a, static_cast<uint32_t>(data) & 0xFFFF, 2);
}

void cpu_writemem29_dword(int address, int data) {
	const uint32_t a = static_cast<uint32_t>(address);
	// A direct store at the image's last word would put the upper half in the padding, which
	// fetches expect to be zero.
	if (__builtin_expect(!(a & 1) && plain(a) && (a & Bus29::kMemoryMask) != Bus29::kMemoryMask - 1, 1)) {
		const uint32_t v = static_cast<uint32_t>(data);
		std::memcpy(image(a), &v, 4);
		return;
	}
	slow_write(a, static_cast<uint32_t>(data), 4);
}

void cpu_setOPbase29(int pc) {
	const uint32_t bit_pc = static_cast<uint32_t>(pc);
	if (host::g_logging) host::g_log_push_sized(host::Op::SetOpBase, bit_pc, 0);
	// The window moves before the hook runs, so the hook sees the new one and may replace it.
	host::g_bus29.retarget(bit_pc);
	if (host::g_bus29.on_setopbase) host::g_bus29.on_setopbase(bit_pc);
}

}
