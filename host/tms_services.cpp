// Processor services, video timing, timers and state files of the stand-in
// host, as the TMS34010 core reaches them.
#include "tms_services.h"

#include <algorithm>
#include <cstring>

#include "bus29.h"
#include "host.h"

// Plays the host for the core from one heap object that holds a clock in ticks, a timer list, an
// interrupt queue and call logs. The processor, video and timer entries run the on_service hook
// first, then read or change that object through tms(). Time stands still until tms_advance moves
// it and fires the timers that fall due; queued interrupts wait for tms_deliver_interrupts. A
// reset replaces the object and repoints Machine.
ProcessorTypeEntry cpuintf[CPU_TYPE_COUNT];
MachineRecord *Machine;

namespace host {

namespace {
TmsServices *g_tms = nullptr;

void fresh_services() {
	// This frees the old timers too, so a TimerHandle or tms() reference from before a reset must
	// not be used after it.
	delete g_tms;
	g_tms = new TmsServices;
	g_tms->board.frames_per_second = 60.0f;
	g_tms->board.screen_width = 512;
	g_tms->machine.screen_first_line = 0;
	g_tms->machine.screen_last_line = 239;
	g_tms->machine.board = &g_tms->board;
	Machine = &g_tms->machine;
	std::memset(cpuintf, 0, sizeof cpuintf);
}

ResetHook reset_services(fresh_services);

bool valid_cpu(int cpu) { return cpu >= 0 && cpu < TmsServices::kProcessors; }

void service_called() {
	if (g_tms && g_tms->on_service) g_tms->on_service();
}
}  // namespace

TmsServices &tms() {
	if (!g_tms) fresh_services();
	return *g_tms;
}

int TmsServices::armed_timers() const {
	return static_cast<int>(std::count_if(timers.begin(), timers.end(), [](const auto &t) { return t->armed; }));
}

int64_t TmsServices::frame_ticks() const {
	// A rate below 1 counts as 1, so the division cannot hit zero. The rate is cut to a whole
	// number: at 60 a frame is 1073741824 / 60 = 17895697 ticks.
	const float fps = board.frames_per_second >= 1.0f ? board.frames_per_second : 1.0f;
	return HOST_TICKS_PER_SECOND / static_cast<int64_t>(fps);
}

int64_t TmsServices::line_ticks() const {
	const int64_t l = frame_ticks() / (lines_per_frame > 0 ? lines_per_frame : 1);
	return l > 0 ? l : 1;
}

void tms_deliver_interrupts() {
	TmsServices &s = tms();
	std::vector<std::pair<int, int>> queue;
	// Swapping the queue out first lets deliver raise new requests without disturbing the loop;
	// they wait for the next call.
	queue.swap(s.internal_requests);
	for (auto [cpu, bits] : queue)
		if (s.deliver) s.deliver(cpu, bits);
}

void tms_advance(int64_t ticks) {
	TmsServices &s = tms();
	const int64_t target = s.now + ticks;
	// The search starts afresh after each callback, since a callback may set or remove timers; one
	// it sets to fall due by target still fires in this call.
	for (;;) {
		HostTimer *next = nullptr;
		for (const auto &t : s.timers)
			if (t->armed && t->when <= target &&
			    (!next || t->when < next->when || (t->when == next->when && t->order < next->order)))
				next = t.get();
		if (!next) break;
		next->armed = false;
		if (next->when > s.now) s.now = next->when;
		next->callback(next->param);
	}
	s.now = target;
}

}  // namespace host

extern "C" {

int cpu_getactivecpu(void) {
	host::service_called();
	return host::tms().active_cpu;
}

int cpu_is_saving_context(int cpu) {
	host::service_called();
	return host::valid_cpu(cpu) && host::tms().saving[cpu] ? 1 : 0;
}

void *cpu_getcontext(int cpu) {
	host::service_called();
	return host::valid_cpu(cpu) ? host::tms().save_area[cpu] : nullptr;
}

void cpu_set_halt_line(int cpu, int state) {
	host::service_called();
	host::TmsServices &s = host::tms();
	s.halt_calls.emplace_back(cpu, state);
	if (host::valid_cpu(cpu)) s.halt_line[cpu] = state;
}

void cpu_generate_internal_interrupt(int cpu, int bits) {
	host::service_called();
	host::TmsServices &s = host::tms();
	s.internal_requests.emplace_back(cpu, bits);
	s.all_internal_requests.emplace_back(cpu, bits);
}

void memorycontextswap(int cpu) {
	host::service_called();
	host::TmsServices &s = host::tms();
	s.context_swaps.push_back(cpu);
	if (s.swap_memory)
		s.swap_memory(cpu);
	else if (cpu == 0)
		host::bus29().make_current();
}

int cpu_getscanline(void) {
	host::service_called();
	const host::TmsServices &s = host::tms();
	const int64_t in_frame = s.now % s.frame_ticks();
	const int64_t line = in_frame / s.line_ticks();
	return static_cast<int>(std::min<int64_t>(line, s.lines_per_frame - 1));
}

int cpu_getscanlinetime(int line) {
	host::service_called();
	host::TmsServices &s = host::tms();
	s.scanline_queries.push_back(line);
	const int64_t frame = s.frame_ticks();
	const int64_t l = line < 0 ? 0 : line % (s.lines_per_frame > 0 ? s.lines_per_frame : 1);
	int64_t d = l * s.line_ticks() - s.now % frame;
	if (d <= 0) d += frame;
	return static_cast<int>(d);
}

int cpu_gethorzbeampos(void) {
	host::service_called();
	const host::TmsServices &s = host::tms();
	const int64_t lt = s.line_ticks();
	return static_cast<int>((s.now % lt) * s.board.screen_width / lt);
}

TimerHandle timer_set(int duration, int param, TimerCallback callback) {
	host::service_called();
	host::TmsServices &s = host::tms();
	auto t = std::make_unique<HostTimer>();
	t->when = s.now + (duration > 0 ? duration : 0);
	t->param = param;
	t->callback = callback;
	t->order = s.timers_set++;
	t->armed = callback != nullptr;
	s.timers.push_back(std::move(t));
	return s.timers.back().get();
}

void timer_remove(TimerHandle handle) {
	host::service_called();
	host::TmsServices &s = host::tms();
	// Looked up by address without dereferencing the handle, so a null or unknown one just raises
	// bad_removes.
	auto it = std::find_if(s.timers.begin(), s.timers.end(), [&](const auto &t) { return t.get() == handle; });
	if (it == s.timers.end() || !(*it)->armed) {
		++s.bad_removes;
		return;
	}
	(*it)->armed = false;
	++s.timers_removed;
}

int osd_fwrite(StateFile *file, const void *buffer, int length) {
	if (!file || !buffer || length <= 0) return 0;
	const uint8_t *p = static_cast<const uint8_t *>(buffer);
	file->bytes.insert(file->bytes.end(), p, p + length);
	return length;
}

int osd_fread(StateFile *file, void *buffer, int length) {
	if (!file || !buffer || length <= 0) return 0;
	// The min keeps the subtraction from wrapping if read_pos lies past the end. With 4 bytes
	// left, a read of 10 copies and returns 4, adds 6 to short_reads and leaves the rest of buffer
	// untouched.
	const size_t left = file->bytes.size() - std::min(file->read_pos, file->bytes.size());
	const size_t n = std::min(left, static_cast<size_t>(length));
	if (n) std::memcpy(buffer, file->bytes.data() + file->read_pos, n);
	file->read_pos += n;
	if (n < static_cast<size_t>(length)) file->short_reads += static_cast<size_t>(length) - n;
	return static_cast<int>(n);
}

}
