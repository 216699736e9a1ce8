// A hostile host for the cores' campaigns: host functions that call entry
// points back from inside every kind of callback (memory, ports, the window
// retarget, the acknowledge callback, the stack writes of interrupt
// entries), line storms, budgets at the ends of the int range with owed
// cycles, foreign records, and a watchdog that fails a slice that does not
// come back.
//
// A campaign describes its core with a table of Actions (entry-point calls a
// host function may make) and a Snapshot of what an interrupt entry changes;
// it routes every host function it installs through Host::host_call(), and
// runs each slice through Host::slice().  Nothing here knows a core.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/rng.h"
#include "host.h"

namespace hostile {

// Campaign sizes: the sanitizers and qemu run the same campaign shorter.
inline constexpr unsigned scaled(unsigned native) {
#if defined(__SANITIZE_ADDRESS__) || defined(__mips__)
	return native / 4 ? native / 4 : 1;
#else
	return native;
#endif
}

// Where a host function was called from, as the campaign tells host_call().
enum class From : uint8_t { Read, Write, Port, Window, Acknowledge, LineOutput, Other };

// What an interrupt entry leaves behind (program counter, stack pointer,
// owed cycles): the campaign fills it from the live record.  A line setter
// called from a host function during a slice must leave it unchanged; the
// request waits for the instruction boundary.
struct Snapshot {
	uint64_t pc = 0, sp = 0;
	int64_t owed = 0;
	bool operator==(const Snapshot &o) const { return pc == o.pc && sp == o.sp && owed == o.owed; }
};

// One entry-point call a host function may make.  `requests` marks the
// calls that may only latch a request while a slice runs (line setters and
// writes of the interrupt mask): across them the Snapshot must not move.
struct Action {
	const char *name;
	unsigned weight;
	bool requests;
	std::function<void(testutil::Rng &)> call;
};

struct Limits {
	// Host calls one slice may make before the watchdog calls it a runaway:
	// it stops provoking, so a core that can end the slice does, and the
	// test fails naming the slice.
	uint64_t host_calls_per_slice = 4000000;
	// Wall time of one slice after which the process fails outright (a
	// slice that loops without a host call).  Generous: the sanitizers and
	// qemu are slow.
	unsigned seconds_per_slice = 60;
};

namespace detail {
inline char g_alarm_text[256];
inline void on_alarm(int) {
	(void)!write(2, g_alarm_text, std::strlen(g_alarm_text));
	_exit(3);
}
}  // namespace detail

class Host {
public:
	Host(uint64_t seed, std::vector<Action> actions, std::function<Snapshot()> snapshot, Limits limits = {})
		: rng(seed), seed_(seed), actions_(std::move(actions)), snapshot_(std::move(snapshot)), limits_(limits) {
		for (const Action &a : actions_) total_weight_ += a.weight;
		current() = this;
	}
	~Host() {
		alarm(0);
		if (current() == this) current() = nullptr;
	}
	Host(const Host &) = delete;
	Host &operator=(const Host &) = delete;

	// The Host whose campaign runs; plain C callbacks reach it here.
	static Host *&current() {
		static Host *h = nullptr;
		return h;
	}

	testutil::Rng rng;

	// How often a host function provokes (1 in n calls), and how deep host
	// functions may nest through the entry points they call.
	unsigned provoke_one_in = 6;
	unsigned max_depth = 2;
	// While set, every host call made during a slice lowers and raises the
	// storm line once more (an NMI or level-7 edge from every write, say).
	std::function<void()> storm;

	// Every host function the campaign installs calls this first.
	void host_call(From from) {
		if (!in_slice_) return;
		if (++calls_ > limits_.host_calls_per_slice) {
			runaway_ = true;
			return;
		}
		++counts_[static_cast<unsigned>(from)];
		if (depth_ >= max_depth) return;
		++depth_;
		if (storm) storm();
		if (rng.one_in(provoke_one_in)) provoke(from);
		--depth_;
	}

	// A slice run from inside a host function of the running one (an
	// action calls this around the core's execute): its host calls are its
	// own, not the outer slice's, and provoke nothing more.  At most a few
	// per slice, since each one can be as long as a slice.
	template <class Run>
	void nested(Run run) {
		if (nested_ >= 8) return;
		++nested_;
		const uint64_t calls = calls_;
		const unsigned depth = depth_;
		depth_ = max_depth;
		run();
		depth_ = depth;
		calls_ = calls;
	}

	// Runs one slice under the watchdog; false (with a failure recorded)
	// when it did not come back by itself.
	template <class Execute>
	bool slice(Execute execute, int budget, int *used = nullptr) {
		std::snprintf(detail::g_alarm_text, sizeof detail::g_alarm_text,
		              "hostile host: slice %llu of seed %llu (budget %d) did not return in %u s\n",
		              static_cast<unsigned long long>(slices_), static_cast<unsigned long long>(seed_), budget,
		              limits_.seconds_per_slice);
		signal(SIGALRM, detail::on_alarm);
		alarm(limits_.seconds_per_slice);
		calls_ = 0;
		nested_ = 0;
		runaway_ = false;
		in_slice_ = true;
		const int u = execute(budget);
		in_slice_ = false;
		alarm(0);
		++slices_;
		if (used) *used = u;
		EXPECT_FALSE(runaway_) << "slice " << slices_ - 1 << " of seed " << seed_ << " (budget " << budget
		                       << ") made " << limits_.host_calls_per_slice << " host calls without returning";
		return !runaway_;
	}

	// A budget for the next slice: mostly ordinary, often at the bottom of
	// the int range, where owed cycles push the start past it.  (A budget
	// at the top runs 2^31 cycles; campaigns pair it with owed cycles that
	// bring it down, through owed().)
	int budget() {
		switch (rng.below(10)) {
		case 0:
		case 1: return INT_MIN + static_cast<int>(rng.below(64));
		case 2: return -static_cast<int>(rng.below(100));
		case 3: return 0;
		default: return static_cast<int>(rng.below(3000));
		}
	}
	// Owed cycles for a record: mostly a few entries' worth, sometimes
	// nearly the whole int range (then the slice's budget is INT_MAX less a
	// little, see top_budget()).
	int owed(bool &top) {
		top = rng.one_in(8);
		if (top) return INT_MAX - static_cast<int>(rng.below(3000));
		return rng.one_in(3) ? static_cast<int>(rng.below(200)) : 0;
	}
	int top_budget() { return INT_MAX - static_cast<int>(rng.below(64)); }

	// A record of random bytes, for set_context; the campaign then puts
	// back the host pointers it holds, which must stay the host's own.
	template <class Record>
	void foreign(Record &rec) {
		auto *p = reinterpret_cast<uint8_t *>(&rec);
		for (size_t i = 0; i < sizeof rec; ++i) {
			// Mostly small values and all-ones, the shapes that reach limits.
			switch (rng.below(4)) {
			case 0: p[i] = 0; break;
			case 1: p[i] = 0xFF; break;
			default: p[i] = static_cast<uint8_t>(rng.next()); break;
			}
		}
	}

	bool in_slice() const { return in_slice_; }
	uint64_t slices() const { return slices_; }
	uint64_t provoked() const { return provoked_; }
	uint64_t calls_from(From f) const { return counts_[static_cast<unsigned>(f)]; }
	// Entry-point calls that should only have latched, yet moved the
	// Snapshot: each is an interrupt entered inside an instruction or
	// inside another entry.
	uint64_t entries_inside() const { return entries_inside_; }
	const std::string &first_inside() const { return first_inside_; }

private:
	void provoke(From from) {
		unsigned pick = rng.below(total_weight_);
		for (const Action &a : actions_) {
			if (pick >= a.weight) {
				pick -= a.weight;
				continue;
			}
			++provoked_;
			if (!a.requests) {
				a.call(rng);
				return;
			}
			// Host calls the request makes (a daisy chain's acknowledge, say)
			// provoke nothing, so only the request itself can move the
			// snapshot.
			const Snapshot before = snapshot_();
			const unsigned depth = depth_;
			depth_ = max_depth;
			a.call(rng);
			depth_ = depth;
			if (!(snapshot_() == before)) {
				if (entries_inside_++ == 0)
					first_inside_ = std::string(a.name) + " from host function kind " +
					                std::to_string(static_cast<unsigned>(from)) + " in slice " +
					                std::to_string(slices_) + " of seed " + std::to_string(seed_);
			}
			return;
		}
	}

	uint64_t seed_;
	std::vector<Action> actions_;
	std::function<Snapshot()> snapshot_;
	Limits limits_;
	unsigned total_weight_ = 0;
	bool in_slice_ = false;
	bool runaway_ = false;
	unsigned depth_ = 0;
	unsigned nested_ = 0;
	uint64_t calls_ = 0;
	uint64_t slices_ = 0;
	uint64_t provoked_ = 0;
	uint64_t entries_inside_ = 0;
	std::string first_inside_;
	uint64_t counts_[7] = {};
};

// Routes every host function of an address space (and, for the cores with
// ports, the ports) through Host::current()->host_call().  `sized`: the
// space serves word and long accesses, whose read hook answers the
// big-endian long at the address (a word read keeps its low half; random
// code reads random data either way, and vectors are longs).
inline void route(host::Space &s, bool sized) {
	if (sized)
		s.on_read = [&s](uint32_t a) {
			Host::current()->host_call(From::Read);
			uint32_t v = 0;
			for (uint32_t i = 0; i < 4; ++i) v = v << 8 | s.byte_at(a + i);
			return static_cast<int>(v);
		};
	else
		s.on_read = [&s](uint32_t a) {
			Host::current()->host_call(From::Read);
			return static_cast<int>(s.byte_at(a));
		};
	s.on_write = [](uint32_t, uint32_t) { Host::current()->host_call(From::Write); };
	s.on_setopbase = [](uint32_t) { Host::current()->host_call(From::Window); };
}
inline void route_ports() {
	host::ports().on_in = [](uint32_t p) {
		Host::current()->host_call(From::Port);
		return static_cast<int>(host::ports().in_values[p]);
	};
	host::ports().on_out = [](uint32_t, uint32_t) { Host::current()->host_call(From::Port); };
}

// Random memory for a byte-wide space: flat, or up to `regions` fetch
// regions over random pages, each image random with runs of the bytes in
// `special` (the ones behind a core's long paths).
inline void random_space(host::Space &s, testutil::Rng &r, uint8_t regions, const std::vector<uint8_t> &special) {
	s.set_mode(r.one_in(2) ? host::FetchMode::Flat : host::FetchMode::MultiRegion);
	if (s.mode() == host::FetchMode::MultiRegion)
		for (unsigned k = r.below(6); k > 0; --k) {
			const uint32_t a = r.below(s.size()), b = a + r.below(s.size() / 4);
			s.set_region(a, b >= s.size() ? s.size() - 1 : b, static_cast<uint8_t>(r.below(regions)));
		}
	for (uint8_t id = 0; id < regions; ++id) {
		std::vector<uint8_t> &img = id == 0 ? s.ram : s.region_image(id);
		r.fill(img);
		for (unsigned k = r.below(5); k > 0; --k) {
			const uint32_t at = r.below(s.size()), len = r.below(300);
			const uint8_t b = special[r.below(static_cast<uint32_t>(special.size()))];
			for (uint32_t i = 0; i < len; ++i) img[(at + i) % s.size()] = b;
		}
	}
	s.make_current();
}

// Runs `run` with `byte` at `addr` of data memory and of the first
// `regions` fetch images, putting back what the slices had written there:
// the probes between slices need one known instruction.
template <class Run>
void with_byte(host::Space &s, uint32_t addr, uint8_t byte, uint8_t regions, Run run) {
	std::vector<uint8_t> kept(regions);
	for (uint8_t id = 0; id < regions; ++id) {
		std::vector<uint8_t> &img = id == 0 ? s.ram : s.region_image(id);
		kept[id] = img[addr];
		img[addr] = byte;
	}
	run();
	for (uint8_t id = 0; id < regions; ++id) (id == 0 ? s.ram : s.region_image(id))[addr] = kept[id];
}

// What a whole campaign did, summed over its seeds: it must have called
// entry points back from host functions, from acknowledges among them.
struct Tally {
	uint64_t slices = 0, provoked = 0, acks = 0;
	void add(const Host &h) {
		EXPECT_EQ(h.entries_inside(), 0u) << h.first_inside();
		slices += h.slices();
		provoked += h.provoked();
		acks += h.calls_from(From::Acknowledge);
	}
	void check() const {
		EXPECT_GT(provoked, slices);
		EXPECT_GT(acks, 0u);
		std::printf("hostile: %llu slices, %llu entry-point calls from host functions, %llu acknowledges\n",
		            static_cast<unsigned long long>(slices), static_cast<unsigned long long>(provoked),
		            static_cast<unsigned long long>(acks));
	}
};

}  // namespace hostile
