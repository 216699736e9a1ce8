#include <cstdio>

#include "bus16bew.h"
#include "cpu/z8000/z8000.h"
#include "host.h"
#include "machines.h"

namespace runner {

namespace {

void print_registers() {
	for (int i = 0; i < 16; ++i)
		std::printf("R%d=%04X%s", i, z8000_get_reg(Z8000_R_R0 + i), i == 7 || i == 15 ? "\n" : " ");
	std::printf("PC=%04X FCW=%04X NSP=%04X PSAP=%04X\n", z8000_get_reg(Z8000_R_PC), z8000_get_reg(Z8000_R_FCW),
	            z8000_get_reg(Z8000_R_NSP), z8000_get_reg(Z8000_R_PSAP));
}

int ack(int) { return 0; }

// One instruction per call: a budget of 0 runs exactly one and returns its
// cost, so the total is exact; HALT ends the run (no line is ever raised).
int run_z8000(const Options &opt) {
	host::reset();
	host::bus16bew().make_current();
	host::bus16bew().load(opt.load_address, opt.image);
	z8000_reset(nullptr);
	z8000_set_irq_callback(ack);
	if (!z8000_exec) {
		std::fprintf(stderr, "corerun: the Z8000 execution table could not be allocated\n");
		return 1;
	}
	uint64_t cycles = 0;
	const char *ending = "budget used";
	while (cycles < opt.cycles) {
		cycles += static_cast<uint64_t>(z8000_execute(0));
		if (z8000_get_reg(Z8000_R_REQUEST) & Z8000_REQ_HALT) {
			ending = "halted";
			break;
		}
	}
	print_registers();
	std::printf("cycles: %llu (%s)\n", static_cast<unsigned long long>(cycles), ending);
	z8000_exit();
	return 0;
}

}  // namespace

const Machine z8000_machine = {"z8000", "Zilog Z8002; FCW and PC from the reset words at 0002h and 0004h; stops at HALT",
                               run_z8000, 0x10000};

}  // namespace runner
