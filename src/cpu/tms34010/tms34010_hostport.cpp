/*
 * TMS34010 core: the host port, through which another processor of the
 * board reaches a GSP's memory and host-control bits, and the state file.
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

/* The port addresses whole words: a GSP write of HSTADRL may have left low
 * bits that the host's own write would have cleared. */
uint32_t host_address(const tms34010_regs &r) {
	return (static_cast<uint32_t>(r.io_regs[TMS34010_HSTADRH]) << 16 | r.io_regs[TMS34010_HSTADRL]) & ~15u;
}

/* The processor that was running gets its memory map and fetch window back.
 * Outside any processor (a number that is none of the four) there is
 * nothing to give back. */
bool rebase_through_table(int prev) {
	if (!Machine || !Machine->board) return false;
	const uint32_t type = static_cast<uint32_t>(Machine->board->cpus[prev].processor_type) & ~0xFF00u;
	if (type >= CPU_TYPE_COUNT) return false;
	const ProcessorTypeEntry &entry = cpuintf[type];
	if (!entry.fetch_rebase || !entry.pc_reader) return false;
	entry.fetch_rebase(static_cast<int>(entry.pc_reader()));
	return true;
}

void restore_previous(int prev) {
	if (prev < 0 || prev >= kProcessors) return;
	memorycontextswap(prev);
	/* Reached from a host function while this core runs, the previous
	 * processor is the running GSP, and its next fetch goes through the
	 * window the swap may have moved: without the host's rebase, the core
	 * puts it back on its own PC. */
	if (!rebase_through_table(prev) && executing) refresh_op_base();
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

namespace {

/* The state file: the record in its 32-bit layout with its pointer slots
 * zero, then the counter and the first four bytes of the shift buffer, all
 * little-endian.  Written and read field by field, whatever this build's
 * record looks like. */
constexpr size_t kRecordBytes = 1156;
constexpr size_t kFileBytes = 1164;

struct Cursor {
	uint8_t *bytes;
	size_t at;
	void u32(uint32_t &v, bool load) {
		if (load)
			v = uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 | uint32_t{bytes[at + 3]} << 24;
		else
			for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
		at += 4;
	}
	void u16(uint16_t &v, bool load) {
		if (load)
			v = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
		else
			bytes[at] = static_cast<uint8_t>(v), bytes[at + 1] = static_cast<uint8_t>(v >> 8);
		at += 2;
	}
	void pointer() { at += 4; }  // zero when saved, ignored when loaded
};

/* One walk over the layout serves both directions. */
void walk(tms34010_regs &r, uint8_t *bytes, bool load) {
	Cursor c{bytes, 0};
	c.u32(r.opcode, load);
	c.u32(r.pc, load);
	c.u32(r.st_copy, load);
	for (uint32_t &w : r.regs) c.u32(w, load);
	for (uint32_t *f : {&r.n_flag, &r.c_flag, &r.not_z, &r.v_flag, &r.p_flag, &r.ie_flag, &r.fe0, &r.fe1, &r.fs0,
	                    &r.fs1, &r.field_step0, &r.field_step1})
		c.u32(*f, load);
	for (uint16_t &io : r.io_regs) c.u16(io, load);
	c.u32(r.reset_pending, load);
	c.u32(r.tms34020_mode, load);
	for (int i = 0; i < 6; ++i) c.pointer();
	c.u32(r.transparent, load);
	c.u32(r.window_mode, load);
	c.pointer();
	c.u32(r.y_shift, load);
	c.u32(r.x_shift, load);
	c.pointer();
	c.pointer();
	uint32_t line = static_cast<uint32_t>(r.last_address_line);
	c.u32(line, load);
	r.last_address_line = static_cast<int32_t>(line);
	c.pointer();
}

}  // namespace

void tms34010_state_save(int cpu, StateFile *file) {
	tms34010_regs &r = *record_of(cpu);
	uint8_t bytes[kFileBytes] = {};
	walk(r, bytes, false);
	uint32_t count = static_cast<uint32_t>(tms34010_ICount);
	Cursor tail{bytes, kRecordBytes};
	tail.u32(count, false);
	if (r.shift_buffer) std::memcpy(bytes + kRecordBytes + 4, r.shift_buffer, 4);
	osd_fwrite(file, bytes, static_cast<int>(kRecordBytes));
	osd_fwrite(file, bytes + kRecordBytes, 4);
	osd_fwrite(file, bytes + kRecordBytes + 4, 4);
}

void tms34010_state_load(int cpu, StateFile *file) {
	tms34010_regs &r = *record_of(cpu);
	/* a short file leaves zeros where it ends */
	uint8_t bytes[kFileBytes] = {};
	osd_fread(file, bytes, static_cast<int>(kRecordBytes));
	osd_fread(file, bytes + kRecordBytes, 4);
	osd_fread(file, bytes + kRecordBytes + 4, 4);
	walk(r, bytes, true);
	Cursor tail{bytes, kRecordBytes};
	uint32_t count = 0;
	tail.u32(count, true);
	tms34010_ICount = static_cast<int>(count);
	if (&r == &state) refresh_op_base();
	derive_fields(r);
	derive_registers(r);
	/* the display timers start again when none is armed for the processor */
	tms34010_regs *outer = host_interface_context;
	const int outer_cpu = host_interface_cpu;
	host_interface_context = &r;
	host_interface_cpu = cpu;
	tms34010_io_register_w(TMS34010_DPYINT * 2, r.io_regs[TMS34010_DPYINT]);
	host_interface_context = outer;
	host_interface_cpu = outer_cpu;
	set_pixel_function(&r);
	if (r.shift_buffer) std::memcpy(r.shift_buffer, bytes + kRecordBytes + 4, 4);
}
