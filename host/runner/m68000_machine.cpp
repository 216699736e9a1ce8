/*
 * Runs a raw image on the 68000 core over the 32-bit bus, then prints the registers and the cycle
 * total. The Machine entry at the end hands run_m68000 to the command line, and its loop polls
 * stopped() after each instruction to tell a STOP from a spent budget.
 */
#include <cstdio>

#include "cpu/m68000/m68k.h"
#include "host.h"
#include "machines.h"

namespace runner {

namespace {

void print_registers() {
	for (int n = 0; n < 8; ++n) std::printf("D%d=%08X%s", n, m68k_get_reg(nullptr, M68K_REG_D0 + n), n == 7 ? "\n" : " ");
	for (int n = 0; n < 8; ++n) std::printf("A%d=%08X%s", n, m68k_get_reg(nullptr, M68K_REG_A0 + n), n == 7 ? "\n" : " ");
	std::printf("PC=%08X SR=%04X USP=%08X\n", m68k_get_reg(nullptr, M68K_REG_PC), m68k_get_reg(nullptr, M68K_REG_SR),
	            m68k_get_reg(nullptr, M68K_REG_USP));
}

bool stopped() {
	m68ki_cpu_core c;
	m68000_get_context(&c);
	return c.stopped != 0;
}

int run_m68000(const Options &opt) {
	host::reset();
	host::Space &bus = host::bus32();
	// host::reset() leaves the 16-bit bus as the fetch window, so this bus has to be selected
	// afterwards. The image must be in place before the core's reset, which takes the stack
	// pointer and start address from it.
	bus.make_current();
	bus.load(opt.load_address, opt.image);
	m68000_reset(nullptr);
	m68000_set_irq_callback(nullptr);
	// One instruction per call, so the count ends exactly at a STOP: the
	// runner raises no interrupt, so a stopped processor has finished.
	uint64_t cycles = 0;
	const char *ending = "budget used";
	while (cycles < opt.cycles) {
		cycles += static_cast<uint64_t>(m68000_execute(0));
		if (stopped()) {
			ending = "stopped";
			break;
		}
	}
	print_registers();
	std::printf("cycles: %llu (%s)\n", static_cast<unsigned long long>(cycles), ending);
	m68000_exit();
	return 0;
}

}  // namespace

const Machine m68000_machine = {"m68000",
                                "Motorola 68000; vectors at 0 (stack pointer, then start address), image at 0 "
                                "unless --at; stops at STOP",
                                run_m68000, 0x1000000};

}  // namespace runner
