// The hostile host's own checks, against stand-in "cores" that misbehave on
// purpose: a slice that never stops calling the host is failed and given
// back its end; a line setter that enters at once is counted; a slice that
// loops without any host call ends the process with its seed named.
#include <gtest/gtest-spi.h>

#include "common/hostile_host.h"

namespace {

using hostile::From;
using hostile::Host;

// A stand-in core's state: what the snapshot reads.
struct Stand {
	uint64_t pc = 0x100, sp = 0x8000;
	int64_t owed = 0;
	bool latch_only = true;  // a sound core latches; a faulty one enters at once
	bool latched = false;
};
Stand g;

std::vector<hostile::Action> line_setter() {
	return {{"line", 1, true, [](testutil::Rng &) {
		         if (g.latch_only) {
			         g.latched = true;
		         } else {
			         g.sp -= 2;
			         g.pc = 0x38;
			         g.owed += 13;
		         }
	         }}};
}
hostile::Snapshot snap() { return {g.pc, g.sp, g.owed}; }

TEST(HostileHost, ASliceThatKeepsCallingTheHostIsFailedAndLetGo) {
	g = Stand{};
	Host h(1, line_setter(), snap, hostile::Limits{1000, 60});
	h.storm = [] { g.latched = true; };
	uint64_t calls = 0;
	// A core that stops only once the host stops provoking it.
	auto stubborn = [&](int) {
		for (;;) {
			g.latched = false;
			h.host_call(From::Read);
			++calls;
			if (!g.latched) return 0;
		}
	};
	bool returned = true;
	EXPECT_NONFATAL_FAILURE(returned = h.slice(stubborn, 100), "host calls without returning");
	EXPECT_FALSE(returned);
	EXPECT_EQ(calls, 1001u) << "the watchdog stopped provoking after its bound";
	// The next slice starts with a fresh count.
	h.storm = nullptr;
	EXPECT_TRUE(h.slice(stubborn, 100));
}

TEST(HostileHost, RequestsThatEnterAtOnceAreCounted) {
	for (bool sound : {true, false}) {
		g = Stand{};
		g.latch_only = sound;
		Host h(2, line_setter(), snap);
		h.provoke_one_in = 1;
		EXPECT_TRUE(h.slice(
			[&](int) {
				for (int i = 0; i < 10; ++i) h.host_call(From::Write);
				return 0;
			},
			0));
		EXPECT_EQ(h.provoked(), 10u);
		EXPECT_EQ(h.entries_inside(), sound ? 0u : 10u);
		if (!sound) {
			EXPECT_NE(h.first_inside().find("line"), std::string::npos) << h.first_inside();
		}
	}
}

TEST(HostileHost, HostCallsOutsideASliceProvokeNothing) {
	g = Stand{};
	Host h(3, line_setter(), snap);
	h.provoke_one_in = 1;
	for (int i = 0; i < 10; ++i) h.host_call(From::Acknowledge);
	EXPECT_EQ(h.provoked(), 0u);
	EXPECT_EQ(h.calls_from(From::Acknowledge), 0u);
}

using HostileHostDeathTest = ::testing::Test;

TEST_F(HostileHostDeathTest, ASliceThatLoopsWithoutHostCallsEndsTheProcess) {
	// The default style forks without an exec, which qemu-user also runs.
	GTEST_FLAG_SET(death_test_style, "fast");
	EXPECT_EXIT(
		{
			Host h(77, {}, snap, hostile::Limits{1000, 1});
			volatile bool forever = true;
			h.slice(
				[&](int) {
					while (forever) {
					}
					return 0;
				},
				5);
		},
		::testing::ExitedWithCode(3), "slice 0 of seed 77 \\(budget 5\\) did not return in 1 s");
}

}  // namespace
