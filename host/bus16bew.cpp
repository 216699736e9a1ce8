// Bus family 16bew: the Z8002's memory as host-order 16-bit words.
#include <cstring>

#include "bus16bew.h"
#include "cpu/host_interface.h"

namespace host {

// Answers the Z8002's byte and word accesses from one 64 KB Space. Unwatched accesses inside
// memory touch the array directly; odd words, out-of-range addresses and watched accesses go
// through the Space's slow functions.
Space g_bus16bew(0x10000, 4, 0, 1);

Space &bus16bew() { return g_bus16bew; }

namespace {
ResetHook clear_space([] { g_bus16bew.clear(); });
}  // namespace

}  // namespace host

extern "C" {

int cpu_readmem16bew(int address) {
	host::Space &s = host::g_bus16bew;
	const uint32_t a = static_cast<uint32_t>(address);
	// The unsigned compare also turns away negative addresses: -1 becomes 0xFFFFFFFF.
	if (__builtin_expect(a < s.fast_limit(), 1)) return s.ram.data()[a ^ 1];
	return s.read(address);
}

void cpu_writemem16bew(int address, int data) {
	host::Space &s = host::g_bus16bew;
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(a < s.fast_limit(), 1)) {
		s.ram.data()[a ^ 1] = static_cast<uint8_t>(data);
		return;
	}
	s.write(address, data);
}

int cpu_readmem16bew_word(int address) {
	host::Space &s = host::g_bus16bew;
	const uint32_t a = static_cast<uint32_t>(address);
	// An odd word straddles two host words, so read_sized builds it bytewise: at address 1, ram[0]
	// is the high byte and ram[3] the low.
	if (__builtin_expect(!(a & 1) && a < s.fast_limit(), 1)) return static_cast<int>(s.native16(a));
	return static_cast<int>(s.read_sized(a, 2));
}

void cpu_writemem16bew_word(int address, int data) {
	host::Space &s = host::g_bus16bew;
	const uint32_t a = static_cast<uint32_t>(address);
	if (__builtin_expect(!(a & 1) && a < s.fast_limit(), 1)) {
		s.store16(a, static_cast<uint32_t>(data));
		return;
	}
	s.write_sized(a, static_cast<uint32_t>(data), 2);
}

void cpu_setOPbase16bew(int pc) { host::g_bus16bew.setopbase(pc); }

}
