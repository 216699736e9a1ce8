#include <cstdio>

#include "bus29.h"
#include "cpu/tms34010/tms34010.h"
#include "machines.h"
#include "tms_services.h"

namespace runner {

namespace {

void print_registers() {
	tms34010_regs r;
	tms34010_get_context(&r);
	for (int n = 0; n < 15; ++n)
		std::printf("A%d=%08X%s", n, tms34010_get_reg(TMS34010_R_A0 + n), n == 7 || n == 14 ? "\n" : " ");
	for (int n = 0; n < 15; ++n)
		std::printf("B%d=%08X%s", n, tms34010_get_reg(TMS34010_R_B0 + n), n == 7 || n == 14 ? "\n" : " ");
	std::printf("PC=%08X SP=%08X N=%d C=%d Z=%d V=%d IE=%d\n", tms34010_get_pc(), tms34010_get_sp(), r.n_flag != 0,
	            r.c_flag != 0, r.not_z == 0, r.v_flag != 0, r.ie_flag != 0);
}

int ack(int) { return 0; }

// The runner raises no interrupt, so a processor on a JRUC to itself has
// stopped for good; one halted by its own HSTCTLH write or by the
// illegal-opcode trap has too.
int run_tms34010(const Options &opt) {
	host::reset();
	host::Bus29 &bus = host::bus29();
	bus.make_current();
	bus.io_read = tms34010_io_register_r;
	bus.io_write = tms34010_io_register_w;
	host::tms().deliver = [](int, int bits) { tms34010_internal_interrupt(bits); };
	// Without --at the image ends at the top of memory, so its last bytes
	// are the vectors.
	const uint32_t at =
		opt.address_given ? opt.load_address : host::Bus29::kBusBytes - static_cast<uint32_t>(opt.image.size());
	bus.load(at, opt.image);
	tms34010_reset(nullptr);
	tms34010_set_irq_callback(ack);
	uint64_t cycles = 0;
	const char *ending = "budget used";
	while (cycles < opt.cycles) {
		const uint32_t pc = tms34010_get_pc();
		if (bus.word_at(pc >> 3) == 0xC0FF && !(pc & 15)) {
			ending = "stopped on a jump to itself";
			break;
		}
		tms34010_regs r;
		tms34010_get_context(&r);
		if (r.io_regs[TMS34010_HSTCTLH] & 0x8000) {
			ending = "halted";
			break;
		}
		if (host::tms().halt_line[host::tms().active_cpu]) {
			ending = "halted by the host's halt line";
			break;
		}
		cycles += static_cast<uint64_t>(tms34010_execute(0));
		host::tms_deliver_interrupts();
	}
	print_registers();
	std::printf("cycles: %llu (%s)\n", static_cast<unsigned long long>(cycles), ending);
	tms34010_exit();
	return 0;
}

}  // namespace

const Machine tms34010_machine = {"tms34010",
                                  "TMS34010; byte addresses, the image ends at the top of memory (its last bytes are "
                                  "the vectors) unless --at; stops at a JRUC to itself or a halt",
                                  run_tms34010, host::Bus29::kBusBytes};

}  // namespace runner
