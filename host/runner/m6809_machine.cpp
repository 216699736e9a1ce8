/*
 * Runs an image on the 6809 core in slices of at most 10000 cycles and reports the final
 * registers. After each slice waiting() looks at a copy of the core's context, and the run ends
 * early once the processor waits for an interrupt.
 */
#include <cstdio>

#include "cpu/m6809/m6809.h"
#include "host.h"
#include "machines.h"

namespace runner {

namespace {

void print_registers() {
	std::printf("PC=%04X S=%04X U=%04X X=%04X Y=%04X A=%02X B=%02X DP=%02X CC=%02X\n", m6809_get_reg(M6809_R_PC),
	            m6809_get_reg(M6809_R_S), m6809_get_reg(M6809_R_U), m6809_get_reg(M6809_R_X), m6809_get_reg(M6809_R_Y),
	            m6809_get_reg(M6809_R_A), m6809_get_reg(M6809_R_B), m6809_get_reg(M6809_R_DP),
	            m6809_get_reg(M6809_R_CC));
}

// The runner raises no interrupt line, so a processor waiting in SYNC or
// CWAI has stopped for good.
bool waiting() {
	m6809_Regs regs;
	m6809_get_context(&regs);
	return regs.wait_flags & (M6809_WAIT_FOR_INT | M6809_WAIT_SYNC);
}

int ack(int) { return 0; }

int run_m6809(const Options &opt) {
	host::reset();
	// Loading comes after host::reset(), which zeroes the RAM, and before the core's reset, which
	// fetches the start address from FFFEh.
	host::bus16().load(opt.load_address, opt.image);
	m6809_reset(nullptr);
	m6809_set_irq_callback(ack);
	uint64_t cycles = 0;
	const char *ending = "budget used";
	while (cycles < opt.cycles) {
		const uint64_t left = opt.cycles - cycles;
		// The last slice shrinks to what is left: if each slice used exactly its budget, 25000
		// cycles would run as 10000, 10000 and 5000.
		cycles += static_cast<uint64_t>(m6809_execute(left < 10000 ? static_cast<int>(left) : 10000));
		if (waiting()) {
			ending = "waiting for an interrupt";
			break;
		}
	}
	print_registers();
	std::printf("cycles: %llu (%s)\n", static_cast<unsigned long long>(cycles), ending);
	m6809_exit();
	return 0;
}

}  // namespace

const Machine m6809_machine = {"m6809", "Motorola 6809; starts at the reset vector (FFFEh) of the image", run_m6809,
                               0x10000};

}  // namespace runner
