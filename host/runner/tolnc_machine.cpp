/*
 * Runs a 68000 image on the second 68000 core, which reaches memory through a bank table rather
 * than through the bus alone. Memory and banks are set up first, then the core is reset and
 * stepped until it stops or the budget is used, and the registers are printed.
 */
#include <cstdio>

#include "cpu/toln/toln68k.h"
#include "host.h"
#include "machines.h"
#include "toln_banks.h"

namespace runner {

namespace {

void print_registers() {
	for (int n = 0; n < 8; ++n)
		std::printf("D%d=%08X%s", n, toln68k_get_register(TOLN68K_R_D0 + n), n == 7 ? "\n" : " ");
	for (int n = 0; n < 8; ++n)
		std::printf("A%d=%08X%s", n, toln68k_get_register(TOLN68K_R_A0 + n), n == 7 ? "\n" : " ");
	// SR bit 0x2000 is the supervisor flag. While it is set A7 is the supervisor stack pointer and
	// the user one is in the other slot; otherwise A7 is itself the user stack pointer.
	std::printf("PC=%08X SR=%04X USP=%08X\n", toln68k_get_register(TOLN68K_R_PC), toln68k_get_register(TOLN68K_R_SR),
	            (toln68k_get_register(TOLN68K_R_SR) & 0x2000) ? toln68k_get_register(TOLN68K_R_OTHER_SP)
	                                                           : toln68k_get_register(TOLN68K_R_A7));
}

int run_tolnc(const Options &opt) {
	host::reset();
	host::Space &bus = host::bus32();
	bus.load(opt.load_address, opt.image);
	host::TolnBanks &banks = host::toln_banks();
	// The last address is inclusive, so this spans the 0x1000000 bytes the Machine entry declares.
	banks.map_ram(0, 0xFFFFFF);
	banks.install();
	toln68k_init();
	toln68k_reset();
	// One instruction per slice, so the count ends exactly at a STOP: the
	// runner raises no interrupt, so a stopped processor has finished.
	uint64_t cycles = 0;
	const char *ending = "budget used";
	while (cycles < opt.cycles) {
		toln68k_emulate(0);
		// Added on each pass, so the counter is taken as the cost of this slice alone.
		cycles += static_cast<unsigned>(toln68k_trip_cycles_counter());
		if (toln68k_get_cpu_state() & TOLN68K_STOPPED) {
			ending = "stopped";
			break;
		}
	}
	print_registers();
	std::printf("cycles: %llu (%s)\n", static_cast<unsigned long long>(cycles), ending);
	return 0;
}

}  // namespace

const Machine tolnc_machine = {"tolnc",
                               "Motorola 68000 on the fast core; vectors at 0 (stack pointer, then start address), "
                               "image at 0 unless --at; stops at STOP",
                               run_tolnc, 0x1000000};

}  // namespace runner
