#include <cstdio>

#include "bus20.h"
#include "cpu/host_interface.h"
#include "cpu/nec/nec.h"
#include "host.h"
#include "machines.h"

namespace runner {

namespace {

constexpr uint32_t kMemory = 0x100000;

void print_registers() {
	std::printf("CS=%04X IP=%04X AX=%04X BX=%04X CX=%04X DX=%04X SP=%04X BP=%04X SI=%04X DI=%04X DS=%04X ES=%04X SS=%04X "
	            "F=%04X\n",
	            nec_get_reg(NEC_R_CS), nec_get_reg(NEC_R_IP), nec_get_reg(NEC_R_AX), nec_get_reg(NEC_R_BX),
	            nec_get_reg(NEC_R_CX), nec_get_reg(NEC_R_DX), nec_get_reg(NEC_R_SP), nec_get_reg(NEC_R_BP),
	            nec_get_reg(NEC_R_SI), nec_get_reg(NEC_R_DI), nec_get_reg(NEC_R_DS), nec_get_reg(NEC_R_ES),
	            nec_get_reg(NEC_R_SS), nec_get_reg(NEC_R_FLAGS));
}

int ack(int) { return 0; }

// The machine is a processor with its 20 address lines on 1 MB of RAM, so
// addresses wrap at the top as on the chip.  The image ends at the top of
// memory and runs from FFFF:0000, or lies at --at and runs from there.
// Port writes are shown as they happen.  The run stops after a HLT.
int run_nec(const Options &opt, int (*execute)(int)) {
	host::reset();
	host::bus20().make_current();
	host::bus20_set_wrap(true);
	const uint32_t at = opt.address_given ? opt.load_address : kMemory - static_cast<uint32_t>(opt.image.size());
	host::bus20().load(at, opt.image);
	host::bus20_mirror_low();
	host::ports().on_out = [](uint32_t port, uint32_t data) { std::printf("out %04X: %02X\n", port, data & 0xFF); };
	nec_reset(nullptr);
	nec_set_irq_callback(ack);
	if (opt.address_given) {
		nec_set_reg(NEC_R_CS, at >> 4);
		nec_set_reg(NEC_R_IP, at & 0xF);
	}
	uint64_t cycles = 0;
	const char *ending = "budget used";
	while (cycles < opt.cycles) {
		const bool halting = OP_ROM[nec_get_pc()] == 0xF4;
		cycles += static_cast<uint64_t>(execute(1));
		if (halting) {
			ending = "stopped at HLT";
			break;
		}
	}
	print_registers();
	std::printf("cycles: %llu (%s)\n", static_cast<unsigned long long>(cycles), ending);
	nec_exit();
	return 0;
}

int run_v20(const Options &opt) { return run_nec(opt, v20_execute); }
int run_v30(const Options &opt) { return run_nec(opt, v30_execute); }
int run_v33(const Options &opt) { return run_nec(opt, v33_execute); }

}  // namespace

const Machine v20_machine = {"v20", "NEC V20; the image ends at 1 MB and starts at FFFF:0000 (or at --at), stops at HLT",
                             run_v20, kMemory};
const Machine v30_machine = {"v30", "NEC V30, as v20 with the V30's cycles", run_v30, kMemory};
const Machine v33_machine = {"v33", "NEC V33, as v20 with the V33's cycles", run_v33, kMemory};

}  // namespace runner
