// Fixed-seed fuzz of the 6809 family's cores (a Core traits type names each
// one's entry points, see tests/m6809/m6809_core.h): random memory and fetch
// windows, random contexts, entry-point calls with bad values between slices
// and from inside host functions.  Every call returns, and nothing the core
// hands the host lies outside the 16-bit bus.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/rng.h"
#include "host.h"

namespace family6809 {

template <class Core>
class Fuzz {
public:
	using Regs = typename Core::Regs;
	using Rng = testutil::Rng;

	static void run(uint32_t seed, int rounds) {
		alarm(300);  // a hang ends this process instead of the whole run
		Rng rng(seed);
		g_rng = &rng;
		host::Space &bus = host::bus16();
		long slices = 0, running_slices = 0, running_cycles = 0;

		for (int round = 0; round < rounds; ++round) {
			host::reset();
			random_images(rng);
			bus.on_read = [&rng](uint32_t addr) {
				on_host_call(rng);
				// a sloppy host now and then returns more than a byte
				return rng.one_in(16) ? static_cast<int>(rng.below(0x400)) : static_cast<int>(host::bus16().ram[addr]);
			};
			bus.on_write = [&rng](uint32_t, uint32_t) { on_host_call(rng); };
			bus.on_setopbase = [&rng](uint32_t) {
				++g_setopbase;
				on_host_call(rng);
			};

			Regs ctx = random_context(rng);
			Core::set_context(rng.one_in(8) ? nullptr : &ctx);
			expect_bus_clean("set_context", round, -1);

			for (int call = 0; call < 80; ++call) {
				const char *what = "";
				switch (rng.below(12)) {
				case 0:
				case 1:
				case 2:
				case 3: {
					what = "execute";
					g_accesses = 0;
					int budget = some_budget(rng);
					bool waiting = current().wait_flags & Core::kWaits;
					// The whole budget is only safe to hand over while waiting.
					if (rng.one_in(10)) budget = waiting ? INT_MAX : budget;
					int used = Core::execute(budget);
					++slices;
					if (!waiting) {
						++running_slices;
						if (used > 0 && used < 100000) running_cycles += used;
					}
					break;
				}
				case 4:
					what = "set_irq_line";
					Core::set_irq_line(rng.one_in(3) ? rng.i32() : static_cast<int>(rng.below(2)), some_state(rng));
					break;
				case 5: what = "set_nmi_line"; Core::set_nmi_line(some_state(rng)); break;
				case 6: what = "register calls"; poke_core(rng); break;
				case 7: {
					what = "set_context";
					Regs c = random_context(rng);
					Core::set_context(&c);
					break;
				}
				case 8: {
					what = "context round trip";
					Regs c = current();
					c.pc ^= rng.u32() & 0xFFFF0000u;
					c.s ^= rng.u32();
					c.dp ^= rng.u32();
					Core::set_context(&c);
					break;
				}
				case 9: what = "reset"; Core::reset(nullptr); break;
				case 10: {
					what = "info";
					const char *t = Core::info(nullptr, rng.one_in(2) ? 0x81 + static_cast<int>(rng.below(5)) : rng.i32());
					ASSERT_NE(t, nullptr);
					break;
				}
				default: {
					what = "irq callback";
					Core::set_irq_callback(rng.one_in(3) ? nullptr : &fuzz_ack);
					break;
				}
				}
				expect_bus_clean(what, round, call);
				if (::testing::Test::HasFatalFailure()) return;
			}
		}
		alarm(0);
		g_rng = nullptr;
		Core::set_line_output(nullptr);
		std::printf("fuzz: %ld slices, %ld running, %ld cycles run, %ld window re-targets, %ld line outputs\n", slices,
		            running_slices, running_cycles, g_setopbase, g_lines);
		EXPECT_GT(running_slices, 500);
		EXPECT_GT(g_setopbase, 0);
		if constexpr (Core::kHasLineOutput) {
			EXPECT_GT(g_lines, 0);
		}
	}

private:
	static inline Rng *g_rng = nullptr;
	static inline int g_depth = 0;       // host functions calling back into the core
	static inline long g_accesses = 0;   // bus accesses in the running slice
	static inline long g_setopbase = 0;
	static inline long g_lines = 0;

	static Regs current() {
		Regs r;
		Core::get_context(&r);
		return r;
	}

	static int fuzz_ack(int) { return static_cast<int>(g_rng->u32()); }

	static void fuzz_lines(int value) {
		EXPECT_GE(value, 0);
		EXPECT_LE(value, 0xFF);
		++g_lines;
		on_host_call(*g_rng);
	}

	static int some_state(Rng &rng) {
		static const int states[] = {0, 1, 0x100, 0x101, -1, INT_MIN, 2, 0xFF};
		return rng.one_in(3) ? rng.i32() : states[rng.below(8)];
	}

	static int some_regnum(Rng &rng) {
		static const int nums[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -1, -2, -3, -0x7FFF, -0x8001, INT_MIN, INT_MAX, 1000};
		return rng.one_in(4) ? rng.i32() : nums[rng.below(sizeof nums / sizeof nums[0])];
	}

	// What a host function may do to the core while it runs, or between slices.
	static void poke_core(Rng &rng) {
		switch (rng.below(Core::kHasLineOutput ? 10 : 9)) {
		case 0: Core::set_irq_line(rng.one_in(4) ? rng.i32() : static_cast<int>(rng.below(2)), some_state(rng)); break;
		case 1: Core::set_nmi_line(some_state(rng)); break;
		case 2: Core::set_reg(Core::kRegCC, rng.u32()); break;
		case 3: Core::set_reg(some_regnum(rng), rng.u32()); break;
		case 4: (void)Core::get_reg(some_regnum(rng)); break;
		case 5: Core::set_pc(rng.u32()); break;
		case 6: Core::set_sp(rng.u32()); break;
		case 7: (void)Core::get_pc(); break;
		case 9: Core::set_line_output(rng.one_in(2) ? nullptr : &fuzz_lines); break;
		default: {
			char text[16];
			Core::dasm(text, rng.u32());
			break;
		}
		}
	}

	static void on_host_call(Rng &rng) {
		if (++g_accesses > 20000) {
			// The host ends long slices, and a block instruction by leaving
			// one item in U (the instruction counts it off after the access).
			Core::icount() = 0;
			if constexpr (Core::kHasBlockMoves) Core::set_reg(Core::kRegU, 1);
		}
		if (g_depth == 0 && rng.one_in(48)) {
			++g_depth;
			poke_core(rng);
			--g_depth;
		}
	}

	static void random_images(Rng &rng) {
		host::Space &bus = host::bus16();
		switch (rng.below(3)) {
		case 0:
			bus.set_mode(host::FetchMode::Flat);
			rng.fill(bus.ram);
			break;
		case 1:
			bus.set_mode(host::FetchMode::Split);
			rng.fill(bus.ram);
			rng.fill(bus.rom_image);
			rng.fill(bus.operand_image);
			break;
		default:
			bus.set_mode(host::FetchMode::MultiRegion);
			rng.fill(bus.ram);
			for (uint32_t page = 0; page < 0x10000; page += 0x1000) {
				uint8_t id = static_cast<uint8_t>(rng.below(4));
				bus.set_region(page, page + 0xFFF, id);
				if (id) rng.fill(bus.region_image(id));
			}
			break;
		}
		bus.make_current();
	}

	static Regs random_context(Rng &rng) {
		Regs r;
		std::vector<uint8_t> bytes(sizeof r);
		rng.fill(bytes);
		std::memcpy(&r, bytes.data(), sizeof r);
		r.irq_ack = rng.one_in(3) ? nullptr : &fuzz_ack;
		// Owed cycles far below zero would make any budget run for minutes.
		if (r.pending_cycles < -1000 || (r.pending_cycles > 1000 && !rng.one_in(8))) r.pending_cycles %= 1000;
		if (rng.one_in(2)) r.wait_flags &= static_cast<uint8_t>(~Core::kWaits);
		return r;
	}

	static int some_budget(Rng &rng) {
		switch (rng.below(8)) {
		case 0: return 0;
		case 1: return -static_cast<int>(rng.below(1000));
		case 2: return INT_MIN;
		case 3: return INT_MIN + static_cast<int>(rng.below(100));
		default: return static_cast<int>(rng.below(600));
		}
	}

	static void expect_bus_clean(const char *after, int round, int call) {
		const host::Space &bus = host::bus16();
		ASSERT_EQ(bus.bad_addresses, 0u) << after << ", round " << round << " call " << call;
		ASSERT_LE(bus.highest_address, 0xFFFFu) << after << ", round " << round << " call " << call;
	}
};

}  // namespace family6809
