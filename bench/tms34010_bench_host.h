// The stand-in host of the TMS34010 benchmarks: bus 29 current with the
// I/O window on the core, a program at a bit address, the processor reset
// to it with its stack.
#pragma once

#include <cstdint>
#include <vector>

#include "bus29.h"
#include "cpu/tms34010/tms34010.h"
#include "host.h"

namespace bench {

inline int tms34010_ack(int) { return 0; }

inline host::Bus29 &tms34010_host(uint32_t start, const std::vector<uint16_t> &program) {
	host::reset();
	host::Bus29 &bus = host::bus29();
	bus.make_current();
	bus.io_read = tms34010_io_register_r;
	bus.io_write = tms34010_io_register_w;
	bus.load_words(start >> 3, program);
	bus.set_dword(0x1FFFFFFC, start);
	return bus;
}

inline void tms34010_start() {
	tms34010_reset(nullptr);
	tms34010_set_irq_callback(tms34010_ack);
	tms34010_set_sp(0x00200000);
}

}  // namespace bench
