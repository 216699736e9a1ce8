/*
 * TMS34010 core: the I/O registers and the display timers.  Every register
 * is stored; host control, interrupt enable and pending, the display timer
 * registers (VEBLNK, VSBLNK, DPYINT), the display address (DPYCTL, DPYSTRT,
 * DPYTAP, DPYADR), CONTROL's transparency and window mode, CONVDP and PSIZE
 * act here, and HCOUNT, VCOUNT and DPYADR read computed values.  Writes
 * of DPYCTL, CONTROL and PSIZE end by choosing the pixel functions again.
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

bool valid_cpu(int cpu) { return cpu >= 0 && cpu < kProcessors; }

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

/* Host line of GSP line g; the host has no lines before its first one. */
int host_line(const tms34010_regs &r, int g) {
	int h = g;
	if (Machine && Machine->screen_first_line == 0) {
		h = g - r.io_regs[TMS34010_VEBLNK];
		if (h < 0) h += r.io_regs[TMS34010_VTOTAL];
	}
	if (h < 0) h = 0;
	if (Machine && h > Machine->screen_last_line) h = 0;
	return h;
}

/* GSP line of the beam now. */
int current_line(const tms34010_regs &r) {
	int l = cpu_getscanline();
	if (Machine && Machine->screen_first_line == 0) l += r.io_regs[TMS34010_VEBLNK];
	if (l > r.io_regs[TMS34010_VTOTAL]) l -= r.io_regs[TMS34010_VTOTAL];
	return l;
}

/* The display address moves on by the lines since its last update; during
 * vertical blank it is the frame's start. */
void update_display_address(tms34010_regs &r, int line) {
	const int f = r.io_regs[TMS34010_DPYCTL] & 0x03FC;
	const int k = (r.io_regs[TMS34010_DPYSTRT] & 3) + 1;
	const int veblnk = r.io_regs[TMS34010_VEBLNK];
	const bool down = r.io_regs[TMS34010_DPYCTL] & 0x0400;
	int reported;
	uint32_t a;
	if (line <= veblnk || line >= r.io_regs[TMS34010_VSBLNK]) {
		r.last_address_line = veblnk;
		reported = veblnk;
		a = r.io_regs[TMS34010_DPYADR] & 0xFFFC;
	} else {
		/* wide: a copied-in record may hold any last line */
		int64_t n = static_cast<int64_t>(line) - r.last_address_line;
		if (n < 0) n += r.io_regs[TMS34010_VTOTAL];
		r.last_address_line = line;
		a = static_cast<uint32_t>((r.io_regs[TMS34010_DPYADR] & 0xFFFC) - n * f / k) & 0xFFFF;
		r.io_regs[TMS34010_DPYADR] = static_cast<uint16_t>(a | (r.io_regs[TMS34010_DPYADR] & 3));
		reported = line;
	}
	if (r.config && r.config->display_address_changed) {
		const uint32_t tap = r.io_regs[TMS34010_DPYTAP] & 0x3FFF;
		const uint32_t address = ((down ? a : a ^ 0xFFFC) << 8 | tap << 4) & 0xFFFFFF;
		r.config->display_address_changed(address, (down ? -f : f) * 256 / k, host_line(r, reported));
	}
}

void dpyint_callback(int cpu) {
	if (!valid_cpu(cpu)) return;
	tms34010_regs &r = *record_for(cpu);
	dpyint_timer[cpu] = timer_set(interval, cpu, dpyint_callback);
	cpu_generate_internal_interrupt(cpu, INT_DI);
	if (r.config && r.config->display_interrupt) r.config->display_interrupt(host_line(r, r.io_regs[TMS34010_DPYINT]));
}

void vsblnk_callback(int cpu) {
	if (!valid_cpu(cpu)) return;
	tms34010_regs &r = *record_for(cpu);
	vsblnk_timer[cpu] = timer_set(interval, cpu, vsblnk_callback);
	r.io_regs[TMS34010_DPYADR] = r.io_regs[TMS34010_DPYSTRT];
	update_display_address(r, r.io_regs[TMS34010_VSBLNK]);
}

/* Both display timers of a processor start again from the record's lines.
 * A number that is none of the four processors has no timers. */
void rearm_timers(const tms34010_regs &r, int cpu) {
	if (!valid_cpu(cpu)) return;
	if (dpyint_timer[cpu]) timer_remove(dpyint_timer[cpu]);
	if (vsblnk_timer[cpu]) timer_remove(vsblnk_timer[cpu]);
	dpyint_timer[cpu] = timer_set(cpu_getscanlinetime(host_line(r, r.io_regs[TMS34010_DPYINT])), cpu, dpyint_callback);
	vsblnk_timer[cpu] = timer_set(cpu_getscanlinetime(host_line(r, r.io_regs[TMS34010_VSBLNK])), cpu, vsblnk_callback);
}

bool armed(TimerHandle *timers, int cpu) { return valid_cpu(cpu) && timers[cpu]; }

}  // namespace

void derive_registers(tms34010_regs &r) {
	const uint32_t control = r.io_regs[TMS34010_CONTROL];
	const uint32_t psize = r.io_regs[TMS34010_PSIZE];
	r.transparent = control & 0x20;
	r.window_mode = (control >> 6) & 3;
	r.y_shift = ~static_cast<uint32_t>(r.io_regs[TMS34010_CONVDP]) & 0xF;
	r.x_shift = psize == 2 ? 1 : psize == 4 ? 2 : psize == 8 ? 3 : psize == 16 ? 4 : 0;
}

/* The handles of timers still armed are cancelled first, so no callback of
 * an exited core fires later. */
void io_reset_timers() {
	for (int i = 0; i < kProcessors; ++i) {
		if (dpyint_timer[i]) timer_remove(dpyint_timer[i]);
		if (vsblnk_timer[i]) timer_remove(vsblnk_timer[i]);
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
	case TMS34010_VEBLNK:
		if (value != old) rearm_timers(r, cpu);
		break;
	case TMS34010_VSBLNK:
		if (value != old || !armed(vsblnk_timer, cpu)) rearm_timers(r, cpu);
		break;
	case TMS34010_DPYINT:
		if (value != old || !armed(dpyint_timer, cpu)) rearm_timers(r, cpu);
		break;
	case TMS34010_DPYCTL:
		if ((value ^ old) & 0x03FC) update_display_address(r, current_line(r));
		break;
	case TMS34010_DPYSTRT:
		if (value != old) update_display_address(r, current_line(r));
		break;
	case TMS34010_DPYTAP:
		if ((value ^ old) & 0x3FFF) update_display_address(r, current_line(r));
		break;
	case TMS34010_DPYADR:
		if (value != old) {
			r.last_address_line = current_line(r);
			update_display_address(r, r.last_address_line);
		}
		break;
	case TMS34010_CONTROL:
	case TMS34010_CONVDP:
	case TMS34010_PSIZE:
		derive_registers(r);
		break;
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
	/* the pixel reader and writer follow the registers that choose them */
	if (index == TMS34010_DPYCTL || index == TMS34010_CONTROL || index == TMS34010_PSIZE) set_pixel_function(&r);
}

int tms34010_io_register_r(int offset) {
	if (offset < 0 || offset > kLastOffset) return 0;
	tms34010_regs &r = host_interface_context ? *host_interface_context : state;
	const unsigned index = static_cast<unsigned>(offset) >> 1;
	switch (index) {
	case TMS34010_HCOUNT: {
		const int width = Machine && Machine->board && Machine->board->screen_width ? Machine->board->screen_width : 1;
		const int htotal = r.io_regs[TMS34010_HTOTAL];
		int h = r.io_regs[TMS34010_HEBLNK] + static_cast<int>(static_cast<int64_t>(cpu_gethorzbeampos()) * htotal / width);
		if (h > htotal) h -= htotal;
		return h;
	}
	case TMS34010_VCOUNT:
		return current_line(r);
	case TMS34010_DPYADR:
		update_display_address(r, current_line(r));
		return r.io_regs[TMS34010_DPYADR];
	default:
		return r.io_regs[index];
	}
}

int tms34010_get_DPYSTRT(int cpu) { return record_for(cpu)->io_regs[TMS34010_DPYSTRT]; }

int tms34010_io_display_blanked(int cpu) { return (record_for(cpu)->io_regs[TMS34010_DPYCTL] & 0x8000) ? 0 : 1; }
