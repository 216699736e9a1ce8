// The stand-in host's processor services for the TMS34010 core: processor
// numbers, save areas, halt lines, the internal-interrupt queue, memory maps
// per processor, the processor-type table, the machine record, a simulated
// clock with the video-timing queries, timers and state files.
//
// The host records are plain C structs (cpu/host_interface.h):
// - MachineRecord { screen_first_line, screen_last_line, board }, board a
//   BoardDescription { cpus[4] (BoardCpu { processor_type }),
//   frames_per_second (float), screen_width }.
// - ProcessorTypeEntry { fetch_rebase(pc), pc_reader() }, cpuintf[] of
//   CPU_TYPE_COUNT entries.
// - TimerHandle points at a HostTimer of this file; StateFile is an
//   in-memory byte stream of this file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "cpu/host_interface.h"

struct HostTimer {
	int64_t when;
	int param;
	TimerCallback callback;
	uint64_t order;  // set order, for timers due at the same tick
	bool armed;
};

// A state file: bytes written in order, read back from the start.
struct StateFile {
	std::vector<uint8_t> bytes;
	size_t read_pos = 0;
	// Reads past the end give this many bytes (0 for a short file).
	uint64_t short_reads = 0;
};

namespace host {

struct TmsServices {
	static constexpr int kProcessors = 4;
	// Large enough for any build's record.
	static constexpr size_t kSaveAreaBytes = 4096;

	int active_cpu = 0;

	// Called first by every processor, video-timing and timer service the
	// core calls (a test's hostile host calls entry points back from it).
	std::function<void()> on_service;

	// Save areas: while saving[cpu], cpu_getcontext(cpu) is save_area[cpu].
	bool saving[kProcessors] = {};
	alignas(16) unsigned char save_area[kProcessors][kSaveAreaBytes] = {};

	// Halt lines and every cpu_set_halt_line call, in order.
	int halt_line[kProcessors] = {};
	std::vector<std::pair<int, int>> halt_calls;

	// cpu_generate_internal_interrupt requests not yet delivered.
	std::vector<std::pair<int, int>> internal_requests;
	std::vector<std::pair<int, int>> all_internal_requests;
	// What delivers a request between slices: the core's internal_interrupt
	// with the processor's record current (the test or runner installs it).
	std::function<void(int cpu, int bits)> deliver;

	// memorycontextswap: every call in order, and what makes a processor's
	// memory map current (processor 0: bus 29, when nothing is installed).
	std::vector<int> context_swaps;
	std::function<void(int cpu)> swap_memory;

	// Machine record and board.
	BoardDescription board = {};
	MachineRecord machine = {};

	// Simulated clock in host ticks; the beam runs lines_per_frame lines a
	// frame of HOST_TICKS_PER_SECOND / frames_per_second ticks.
	int64_t now = 0;
	int lines_per_frame = 262;
	// Every line cpu_getscanlinetime was asked for, in order.
	std::vector<int> scanline_queries;

	// Timers: every one ever set (handles stay valid), and the misuse seen.
	std::vector<std::unique_ptr<HostTimer>> timers;
	uint64_t timers_set = 0;
	uint64_t timers_removed = 0;
	uint64_t bad_removes = 0;  // null, fired or already removed handles

	int armed_timers() const;
	int64_t frame_ticks() const;
	int64_t line_ticks() const;
};

TmsServices &tms();

// Between slices: deliver every queued internal interrupt in order.
void tms_deliver_interrupts();
// Move the clock on by ticks, firing the timers due on the way in time
// order, each with the clock at its own time.
void tms_advance(int64_t ticks);

}  // namespace host
