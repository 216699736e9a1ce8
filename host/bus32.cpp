// Bus family 32: the 68000's 16 MB of memory as native 16-bit words, a
// region map of 512-byte pages over the whole 32-bit address space.
#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "cpu/host_interface.h"
#include "host.h"

namespace host {

namespace {
constexpr uint32_t kBus32Size = 0x1000000;
constexpr unsigned kBus32PageShift = 9;
constexpr uint32_t kBus32MapPages = 1u << (32 - kBus32PageShift);
}  // namespace

// 64 KB past the top: a 68020 running off the end of memory without a jump
// keeps fetching zeros instead of leaving the window.
Space g_bus32(kBus32Size, kBus32PageShift, kBus32MapPages, 1, 0x10000);

// Clearing 16 MB on every reset would dominate the tests of the byte-wide
// cores, which never reach this space; everything that can change it (tests,
// the runner, a core's setOPbase) reaches it through bus32() first.
bool g_bus32_touched = true;

Space &bus32() {
	g_bus32_touched = true;
	return g_bus32;
}

unsigned char *Space::unmapped_window() {
	static unsigned char *window = [] {
		unsigned char *w = nullptr;
#if UINTPTR_MAX > 0xFFFFFFFFu
		// Reserved, never backed: reads of it see zero pages.  A little more
		// than 4 GB so a long fetch at the top stays inside.
		void *p = mmap(nullptr, (static_cast<size_t>(1) << 32) + 0x10000, PROT_READ,
		               MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
		if (p != MAP_FAILED) w = static_cast<unsigned char *>(p);
#endif
		return w;
	}();
	return window ? window : ram_fallback();
}

unsigned char *Space::ram_fallback() { return g_bus32.ram.data(); }

uint32_t Space::read_sized(uint32_t address, unsigned bytes) {
	uint32_t v = 0;
	if (!check(address)) {
		v = 0;
	} else if (on_read) {
		v = static_cast<uint32_t>(on_read(address));
		if (bytes == 2) v &= 0xFFFF;
	} else {
		for (unsigned i = 0; i < bytes; ++i) {
			const uint32_t a = address + i;
			v = v << 8 | (a < size_ ? ram[a ^ byte_xor_] : 0u);
		}
	}
	if (g_logging) g_log_push_sized(bytes == 2 ? Op::ReadWord : Op::ReadLong, address, v);
	return v;
}

void Space::write_sized(uint32_t address, uint32_t data, unsigned bytes) {
	if (g_logging) g_log_push_sized(bytes == 2 ? Op::WriteWord : Op::WriteLong, address, data);
	if (!check(address)) return;
	for (unsigned i = 0; i < bytes; ++i) {
		const uint32_t a = address + i;
		if (a < size_) ram[a ^ byte_xor_] = static_cast<uint8_t>(data >> (8 * (bytes - 1 - i)));
	}
	if (on_write) on_write(address, bytes == 2 ? (data & 0xFFFF) : data);
}

}  // namespace host

extern "C" {

// Fast paths for plain memory without hooks or log; the words of memory are
// host-order 16-bit values, so an even word is one load.
int cpu_readmem32(int address) {
	host::Space &s = host::g_bus32;
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(a < s.fast_limit(), 1)) return s.ram.data()[a ^ 1];
	return s.read(address);
}

int cpu_readmem32_word(int address) {
	host::Space &s = host::g_bus32;
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(!(a & 1) && a < s.fast_limit(), 1)) return static_cast<int>(s.native16(a));
	return static_cast<int>(s.read_sized(a, 2));
}

int cpu_readmem32_dword(int address) {
	host::Space &s = host::g_bus32;
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(!(a & 1) && a < s.fast_limit() && s.fast_limit() - a > 3, 1))
		return static_cast<int>(s.native16(a) << 16 | s.native16(a + 2));
	return static_cast<int>(s.read_sized(a, 4));
}

void cpu_writemem32(int address, int data) {
	host::Space &s = host::g_bus32;
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(a < s.fast_limit(), 1)) {
		s.ram.data()[a ^ 1] = static_cast<uint8_t>(data);
		return;
	}
	s.write(address, data);
}

void cpu_writemem32_word(int address, int data) {
	host::Space &s = host::g_bus32;
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(!(a & 1) && a < s.fast_limit(), 1)) {
		s.store16(a, static_cast<uint32_t>(data));
		return;
	}
	s.write_sized(a, static_cast<uint32_t>(data), 2);
}

void cpu_writemem32_dword(int address, int data) {
	host::Space &s = host::g_bus32;
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(!(a & 1) && a < s.fast_limit() && s.fast_limit() - a > 3, 1)) {
		s.store16(a, static_cast<uint32_t>(data) >> 16);
		s.store16(a + 2, static_cast<uint32_t>(data));
		return;
	}
	s.write_sized(a, static_cast<uint32_t>(data), 4);
}

void cpu_setOPbase32(int pc) { host::bus32().setopbase(pc); }

}
