/*
 * TMS34010 core: the I/O registers.  Every register is stored; the host
 * control, interrupt enable and interrupt pending registers act here.
 *
 * Not built yet: the display timers (VEBLNK, VSBLNK, DPYINT), the display
 * address and its report (DPYSTRT, DPYTAP, DPYADR), the computed HCOUNT and
 * VCOUNT reads and the pixel-selection effects of DPYCTL, CONTROL, CONVDP
 * and PSIZE.  Until then those registers are only stored and read back.
 */
#include "tms34010_internal.h"

tms34010_regs *host_interface_context = nullptr;
int host_interface_cpu = 0;
int interval = HOST_TICKS_PER_SECOND;

namespace {

constexpr int kProcessors = 4;
TimerHandle dpyint_timer[kProcessors];
TimerHandle vsblnk_timer[kProcessors];

constexpr int kLastOffset = 0x3F;

tms34010_regs *record_for(int cpu) {
	if (cpu_is_saving_context(cpu)) {
		if (void *saved = cpu_getcontext(cpu)) return static_cast<tms34010_regs *>(saved);
	}
	return &state;
}

/* HSTCTLL by writer: the GSP sets but cannot clear its interrupt to the
 * host (bit 7) and clears but cannot set the host's interrupt to it (bit 3);
 * the host processor the other way round. */
void write_hstctll(tms34010_regs &r, int cpu, uint32_t old, uint32_t v) {
	uint32_t value;
	if (cpu == cpu_getactivecpu()) {
		value = (v & 0x00F0) | (old & 0xFF8F);
		if (!(v & 0x0008)) value &= ~0x0008u;
	} else {
		value = (old & 0xFFF8) | (v & 0x0007);
		if (!(v & 0x0080)) value &= ~0x0080u;
		if (v & 0x0008) value |= 0x0008;
	}
	r.io_regs[TMS34010_HSTCTLL] = static_cast<uint16_t>(value);
	const uint32_t changed = old ^ value;
	if ((changed & 0x0080) && r.config && r.config->host_interrupt_out)
		r.config->host_interrupt_out((value & 0x0080) ? 1 : 0);
	if (changed & 0x0008) {
		if (value & 0x0008)
			cpu_generate_internal_interrupt(cpu, INT_HI);
		else
			r.io_regs[TMS34010_INTPEND] &= static_cast<uint16_t>(~INT_HI);
	}
}

}  // namespace

void io_reset_timers() {
	for (int i = 0; i < kProcessors; ++i) {
		dpyint_timer[i] = nullptr;
		vsblnk_timer[i] = nullptr;
	}
}

void tms34010_io_register_w(int offset, int data) {
	/* only the 32 registers exist; other offsets would index past them */
	if (offset < 0 || offset > kLastOffset) return;
	tms34010_regs &r = host_interface_context ? *host_interface_context : state;
	const int cpu = host_interface_context ? host_interface_cpu : cpu_getactivecpu();
	const unsigned index = static_cast<unsigned>(offset) >> 1;
	const uint32_t old = r.io_regs[index];
	const uint32_t value = static_cast<uint32_t>(data) & 0xFFFF;
	r.io_regs[index] = static_cast<uint16_t>(value);
	switch (index) {
	case TMS34010_HSTCTLL:
		write_hstctll(r, cpu, old, value);
		break;
	case TMS34010_HSTCTLH:
		if ((value & HSTCTLH_HALT) && &r == &state) tms34010_ICount = 0;
		cpu_set_halt_line(cpu, (value & HSTCTLH_HALT) ? 1 : 0);
		if (value & HSTCTLH_NMI) cpu_generate_internal_interrupt(cpu, INT_NMI);
		break;
	case TMS34010_INTENB:
		if (&r == &state && (r.io_regs[TMS34010_INTPEND] & value)) check_interrupt();
		break;
	default:
		break;
	}
}

int tms34010_io_register_r(int offset) {
	if (offset < 0 || offset > kLastOffset) return 0;
	const tms34010_regs &r = host_interface_context ? *host_interface_context : state;
	return r.io_regs[static_cast<unsigned>(offset) >> 1];
}

int tms34010_get_DPYSTRT(int cpu) { return record_for(cpu)->io_regs[TMS34010_DPYSTRT]; }

int tms34010_io_display_blanked(int cpu) { return (record_for(cpu)->io_regs[TMS34010_DPYCTL] & 0x8000) ? 0 : 1; }
