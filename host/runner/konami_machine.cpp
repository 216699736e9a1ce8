#include <cstdio>

#include "cpu/konami/konami.h"
#include "host.h"
#include "machines.h"

namespace runner {

namespace {

void print_registers() {
	std::printf("PC=%04X S=%04X U=%04X X=%04X Y=%04X A=%02X B=%02X DP=%02X CC=%02X\n", konami_get_reg(KONAMI_R_PC),
	            konami_get_reg(KONAMI_R_S), konami_get_reg(KONAMI_R_U), konami_get_reg(KONAMI_R_X),
	            konami_get_reg(KONAMI_R_Y), konami_get_reg(KONAMI_R_A), konami_get_reg(KONAMI_R_B),
	            konami_get_reg(KONAMI_R_DP), konami_get_reg(KONAMI_R_CC));
}

// The runner raises no interrupt line, so a processor on a BRA or LBRA to
// itself has stopped for good.
bool on_branch_to_itself() {
	const unsigned pc = konami_get_pc();
	const uint8_t *m = host::bus16().ram.data();
	if (m[pc] == 0x60 && m[(pc + 1) & 0xFFFF] == 0xFE) return true;
	return m[pc] == 0x68 && m[(pc + 1) & 0xFFFF] == 0xFF && m[(pc + 2) & 0xFFFF] == 0xFD;
}

int ack(int) { return 0; }

// SETLINE's byte, shown as the machine's output lines would show it.
void show_lines(int value) { std::printf("lines: %02X\n", value); }

// One instruction per call: a budget of 0 runs exactly one and returns its
// cost, also for the branch to itself, which would otherwise count the rest
// of its slice as used.
int run_konami(const Options &opt) {
	host::reset();
	host::bus16().load(opt.load_address, opt.image);
	konami_reset(nullptr);
	konami_set_irq_callback(ack);
	konami_cpu_setlines_callback = show_lines;
	uint64_t cycles = 0;
	const char *ending = "budget used";
	while (cycles < opt.cycles) {
		const bool stopping = on_branch_to_itself();
		cycles += static_cast<uint64_t>(konami_execute(0));
		if (stopping) {
			ending = "stopped on a branch to itself";
			break;
		}
	}
	print_registers();
	std::printf("cycles: %llu (%s)\n", static_cast<unsigned long long>(cycles), ending);
	konami_exit();
	return 0;
}

}  // namespace

const Machine konami_machine = {"konami", "Konami processor; starts at the reset vector (FFFEh) of the image",
                                run_konami, 0x10000};

}  // namespace runner
