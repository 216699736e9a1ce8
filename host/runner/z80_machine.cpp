/*
 * Runs a Z80 image either bare or inside the CP/M console, then prints registers and cycles the
 * same way for both. The console path leaves set-up and the run loop to run_cpm; the bare path
 * does its own and stops on HALT.
 */
#include <cstdio>

#include "cpm.h"
#include "cpu/z80/z80.h"
#include "host.h"
#include "machines.h"

namespace runner {

namespace {

void print_registers() {
	std::printf("PC=%04X SP=%04X AF=%04X BC=%04X DE=%04X HL=%04X IX=%04X IY=%04X\n", z80_get_reg(Z80_R_PC),
	            z80_get_reg(Z80_R_SP), z80_get_reg(Z80_R_AF), z80_get_reg(Z80_R_BC), z80_get_reg(Z80_R_DE),
	            z80_get_reg(Z80_R_HL), z80_get_reg(Z80_R_IX), z80_get_reg(Z80_R_IY));
	std::printf("AF'=%04X BC'=%04X DE'=%04X HL'=%04X I=%02X R=%02X IM=%u IFF1=%u IFF2=%u HALT=%u\n",
	            z80_get_reg(Z80_R_AF2), z80_get_reg(Z80_R_BC2), z80_get_reg(Z80_R_DE2), z80_get_reg(Z80_R_HL2),
	            z80_get_reg(Z80_R_I), z80_get_reg(Z80_R_R), z80_get_reg(Z80_R_IM), z80_get_reg(Z80_R_IFF1),
	            z80_get_reg(Z80_R_IFF2), z80_get_reg(Z80_R_HALT));
}

int run_z80(const Options &opt) {
	uint64_t cycles = 0;
	const char *ending;
	if (opt.cpm) {
		// Flushing each character shows output while the program is still running. run_cpm resets
		// the host and loads the image itself, so nothing is prepared here.
		CpmResult r = run_cpm(opt.image, opt.cycles, [](char ch) {
			std::putchar(ch);
			std::fflush(stdout);
		});
		// Keeps the register dump from starting in the middle of the program's last line; no
		// output adds no blank line.
		if (!r.output.empty() && r.output.back() != '\n') std::putchar('\n');
		cycles = r.cycles;
		ending = r.exited ? "exited" : r.halted ? "halted" : "budget used";
	} else {
		host::reset();
		host::bus16().load(opt.load_address, opt.image);
		z80_reset(nullptr);
		// Has to follow the reset, which sets the program counter itself; a bare image starts at
		// its load address.
		z80_set_pc(opt.load_address);
		ending = "budget used";
		while (cycles < opt.cycles) {
			const uint64_t left = opt.cycles - cycles;
			cycles += static_cast<uint64_t>(z80_execute(left < 10000 ? static_cast<int>(left) : 10000));
			if (z80_get_reg(Z80_R_HALT)) {
				ending = "halted";
				break;
			}
		}
	}
	print_registers();
	std::printf("cycles: %llu (%s)\n", static_cast<unsigned long long>(cycles), ending);
	z80_exit();
	return 0;
}

}  // namespace

const Machine z80_machine = {"z80", "Zilog Z80; --cpm gives a CP/M console (image at 0100h)", run_z80, 0x10000};

}  // namespace runner
