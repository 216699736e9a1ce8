#include "cpm.h"

#include "cpu/z80/z80.h"
#include "host.h"

namespace runner {

namespace {
// Ports the stubs write to: the low byte of OUT (n),A's port is n.
constexpr uint32_t BDOS_PORT = 0xFF;
constexpr uint32_t BOOT_PORT = 0xFE;
constexpr uint32_t BDOS_STUB = 0xFE00;
}  // namespace

CpmResult run_cpm(const std::vector<uint8_t> &image, uint64_t max_cycles, const std::function<void(char)> &echo) {
	CpmResult result;
	host::reset();
	host::Space &mem = host::bus16();
	mem.load(0x0100, image);
	// 0x0000: OUT (BOOT_PORT),A; HALT      -- warm boot ends the run
	// 0x0005: JP BDOS_STUB                 -- the word at 6 is also the top of the TPA
	// BDOS_STUB: OUT (BDOS_PORT),A; RET
	mem.load(0x0000, {0xD3, BOOT_PORT, 0x76});
	mem.load(0x0005, {0xC3, BDOS_STUB & 0xFF, BDOS_STUB >> 8});
	mem.load(BDOS_STUB, {0xD3, BDOS_PORT, 0xC9});

	int unused_at_exit = 0;  // cycles left in the slice when the program exited
	auto put = [&](char ch) {
		result.output += ch;
		if (echo) echo(ch);
	};
	host::ports().on_out = [&](uint32_t port, uint32_t) {
		if ((port & 0xFF) == BOOT_PORT) {
			result.exited = true;
			unused_at_exit = z80_ICount;
			z80_ICount = 0;
		} else if ((port & 0xFF) == BDOS_PORT) {
			const unsigned fn = z80_get_reg(Z80_R_BC) & 0xFF;
			const unsigned de = z80_get_reg(Z80_R_DE) & 0xFFFF;
			if (fn == 2) {
				put(static_cast<char>(de & 0xFF));
			} else if (fn == 9) {
				for (unsigned a = de, n = 0; n < 0x10000; ++n, a = (a + 1) & 0xFFFF) {
					const char ch = static_cast<char>(mem.ram[a]);
					if (ch == '$') break;
					put(ch);
				}
			}
		}
	};

	z80_reset(nullptr);
	z80_set_pc(0x0100);
	while (!result.exited && result.cycles < max_cycles) {
		const uint64_t left = max_cycles - result.cycles;
		const int slice = left < 1000000 ? static_cast<int>(left) : 1000000;
		result.cycles += static_cast<uint64_t>(z80_execute(slice));
		if (result.exited) result.cycles -= static_cast<uint64_t>(unused_at_exit);
		if (!result.exited && z80_get_reg(Z80_R_HALT)) {
			result.halted = true;
			break;
		}
	}
	host::ports().on_out = nullptr;
	return result;
}

}  // namespace runner
