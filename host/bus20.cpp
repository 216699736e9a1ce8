// Bus family 20: bytes at 20-bit-plus linear addresses, a region map of
// 256-byte fetch pages.
#include "bus20.h"

#include <algorithm>
#include <cstring>

#include "cpu/host_interface.h"

namespace host {

namespace {
constexpr unsigned kBus20PageShift = 8;
bool g_bus20_touched = true;
bool g_wrap = false;

void reset_bus20() {
	g_wrap = false;
	if (!g_bus20_touched) return;
	g_bus20.clear();
	g_bus20_touched = false;
}
ResetHook reset_hook(reset_bus20);
}  // namespace

Space g_bus20(kBus20Top + 1, kBus20PageShift);

// Clearing 1.1 MB on every reset would slow the other cores' tests, which
// never reach this space; everything that can change it goes through bus20().
Space &bus20() {
	g_bus20_touched = true;
	return g_bus20;
}

// The fold happens on the slow path; a read hook that reads memory as it
// is keeps every access there while the mode is on.
void bus20_set_wrap(bool on) {
	g_bus20_touched = true;
	g_wrap = on;
	if (on)
		g_bus20.on_read = [](uint32_t a) { return static_cast<int>(g_bus20.ram[a]); };
	else
		g_bus20.on_read = nullptr;
}
bool bus20_wrap() { return g_wrap; }

void bus20_mirror_low() {
	std::copy_n(g_bus20.ram.begin(), kBus20Top + 1 - 0x100000, g_bus20.ram.begin() + 0x100000);
}

}  // namespace host

extern "C" {

// Wrap mode keeps the space watched (see bus20_set_wrap), so the fast paths
// never see an address that must fold.
int cpu_readmem20(int address) {
	host::Space &s = host::g_bus20;
	uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(a < s.fast_limit(), 1)) return s.ram.data()[a];
	if (host::g_wrap) a &= 0xFFFFF;
	return s.read(static_cast<int>(a));
}

void cpu_writemem20(int address, int data) {
	host::Space &s = host::g_bus20;
	uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(a < s.fast_limit(), 1)) {
		s.ram.data()[a] = static_cast<uint8_t>(data);
		return;
	}
	if (host::g_wrap) {
		a &= 0xFFFFF;
		if (a <= host::kBus20Top - 0x100000) s.ram[a + 0x100000] = static_cast<uint8_t>(data);
	}
	s.write(static_cast<int>(a), data);
}

void cpu_setOPbase20(int pc) { host::bus20().setopbase(pc); }

}
