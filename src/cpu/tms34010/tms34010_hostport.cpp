/*
 * TMS34010 core: the host port, through which another processor of the
 * board reaches a GSP's memory and host-control bits.
 *
 * Not built yet: the state file.  Until it is, a state save or load does
 * nothing.
 */
#include "tms34010_internal.h"

namespace {

constexpr int kProcessors = 4;

/* The record of processor cpu: the host's saved copy while it holds one. */
tms34010_regs *record_of(int cpu) {
	if (cpu_is_saving_context(cpu)) {
		if (void *saved = cpu_getcontext(cpu)) return static_cast<tms34010_regs *>(saved);
	}
	return &state;
}

uint32_t host_address(const tms34010_regs &r) {
	return static_cast<uint32_t>(r.io_regs[TMS34010_HSTADRH]) << 16 | r.io_regs[TMS34010_HSTADRL];
}

/* The processor that was running gets its memory map and fetch window back.
 * Outside any processor (a number that is none of the four) there is
 * nothing to give back. */
void restore_previous(int prev) {
	if (prev < 0 || prev >= kProcessors) return;
	memorycontextswap(prev);
	if (!Machine || !Machine->board) return;
	const uint32_t type = static_cast<uint32_t>(Machine->board->cpus[prev].processor_type) & ~0xFF00u;
	if (type >= CPU_TYPE_COUNT) return;
	const ProcessorTypeEntry &entry = cpuintf[type];
	if (entry.fetch_rebase && entry.pc_reader) entry.fetch_rebase(static_cast<int>(entry.pc_reader()));
}

/* One data access: the GSP's memory map is current while it runs, and an
 * access that reaches the GSP's I/O registers works on its record. */
uint32_t data_access(int cpu, tms34010_regs &r, bool write, uint32_t data) {
	const int prev = cpu_getactivecpu();
	memorycontextswap(cpu);
	uint32_t address = host_address(r);
	host_interface_cpu = cpu;
	host_interface_context = &r;
	uint32_t value = 0;
	if (write)
		cpu_writemem29_word(static_cast<int>(address >> 3), static_cast<int>(data & 0xFFFF));
	else
		value = static_cast<uint32_t>(cpu_readmem29_word(static_cast<int>(address >> 3))) & 0xFFFF;
	host_interface_context = nullptr;
	if (r.io_regs[TMS34010_HSTCTLH] & (write ? 0x0800 : 0x1000)) {
		address += 16;
		r.io_regs[TMS34010_HSTADRH] = static_cast<uint16_t>(address >> 16);
		r.io_regs[TMS34010_HSTADRL] = static_cast<uint16_t>(address);
	}
	restore_previous(prev);
	return value;
}

}  // namespace

void tms34010_host_w(int cpu, int reg, int data) {
	tms34010_regs &r = *record_of(cpu);
	const uint32_t v = static_cast<uint32_t>(data);
	switch (reg) {
	case TMS34010_HOST_ADDRESS_L:
		r.io_regs[TMS34010_HSTADRL] = static_cast<uint16_t>(v & 0xFFF0);
		break;
	case TMS34010_HOST_ADDRESS_H:
		r.io_regs[TMS34010_HSTADRH] = static_cast<uint16_t>(v);
		break;
	case TMS34010_HOST_DATA:
		data_access(cpu, r, true, v);
		break;
	case TMS34010_HOST_CONTROL: {
		/* the host side of the register writes: processor cpu, its record */
		tms34010_regs *outer = host_interface_context;
		const int outer_cpu = host_interface_cpu;
		host_interface_context = &r;
		host_interface_cpu = cpu;
		tms34010_io_register_w(TMS34010_HSTCTLH * 2, static_cast<int>(v & 0xFF00));
		tms34010_io_register_w(TMS34010_HSTCTLL * 2, static_cast<int>(v & 0x00FF));
		host_interface_context = outer;
		host_interface_cpu = outer_cpu;
		break;
	}
	default:
		break;
	}
}

int tms34010_host_r(int cpu, int reg) {
	tms34010_regs &r = *record_of(cpu);
	switch (reg) {
	case TMS34010_HOST_ADDRESS_L: return r.io_regs[TMS34010_HSTADRL];
	case TMS34010_HOST_ADDRESS_H: return r.io_regs[TMS34010_HSTADRH];
	case TMS34010_HOST_DATA: return static_cast<int>(data_access(cpu, r, false, 0));
	case TMS34010_HOST_CONTROL:
		return (r.io_regs[TMS34010_HSTCTLH] & 0xFF00) | (r.io_regs[TMS34010_HSTCTLL] & 0x00FF);
	default: return 0;
	}
}

void tms34010_state_save(int, StateFile *) {}

void tms34010_state_load(int, StateFile *) {}
