// A fast 68000 core over the stand-in host's family-32 memory: all 16 MB
// mapped as plain regions unless a test maps its own, a program loader and
// helpers to run slices and read the record.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "cpu/toln/toln68k.h"
#include "host.h"
#include "toln_banks.h"

namespace toln_test {

#ifdef TOLNC_HOOKED
constexpr bool kHooked = true;
#else
constexpr bool kHooked = false;
#endif

inline toln68k_context &core() { return toln68kcontext; }

class Toln : public ::testing::Test {
protected:
	host::TolnBanks &banks = host::toln_banks();

	void SetUp() override {
		host::reset();
		std::memset(&toln68kcontext, 0, sizeof toln68kcontext);
		io_cycle_counter = 0;
	}
	// Plain memory everywhere, then the record pointed at it.
	void map_all() {
		banks.map_ram(0, 0xFFFFFF);
		banks.install();
	}

	static void put8(uint32_t a, uint32_t v) { host::bus32().set_byte(a, static_cast<uint8_t>(v)); }
	static void put16(uint32_t a, uint32_t v) {
		put8(a, v >> 8);
		put8(a + 1, v);
	}
	static void put32(uint32_t a, uint32_t v) {
		put16(a, v >> 16);
		put16(a + 2, v);
	}
	static uint32_t get8(uint32_t a) { return host::bus32().byte_at(a); }
	static uint32_t get16(uint32_t a) { return get8(a) << 8 | get8(a + 1); }
	static uint32_t get32(uint32_t a) { return get16(a) << 16 | get16(a + 2); }
	static void program(uint32_t at, std::initializer_list<uint16_t> words) {
		for (uint16_t w : words) {
			put16(at, w);
			at += 2;
		}
	}

	// Reset vectors, every other vector at 0x3000 + 16 * n, and reset.
	void boot(uint32_t sp = 0x8000, uint32_t pc = 0x1000) {
		put32(0, sp);
		put32(4, pc);
		for (uint32_t n = 2; n < 256; ++n) put32(n * 4, vector_handler(n));
		ASSERT_EQ(toln68k_reset(), 0);
	}
	static uint32_t vector_handler(uint32_t n) { return 0x3000 + 16 * n; }

	// Runs one slice; returns the cycles it counted.
	static int run(int budget) {
		const int before = toln68k_get_cycles_counter();
		toln68k_emulate(budget);
		return static_cast<int>(static_cast<unsigned>(toln68k_get_cycles_counter()) - static_cast<unsigned>(before));
	}
};

}  // namespace toln_test

namespace toln_test {

// Calls into the core from inside a slice: the instruction at 0x1000 +
// 2 * nops is ORI.B #0,$2000, whose read reaches a handler region that
// runs `inside` once, 4 * nops cycles into the slice.
class Inside : public Toln {
protected:
	static constexpr uint32_t kAccessAt = 0x2000;
	static constexpr int kOriCycles = 24;  // ORI.B #imm,abs.L

	void SetUp() override {
		Toln::SetUp();
		banks.map_ram(0, 0xFFFFFF);
		banks.map_handlers(kAccessAt, kAccessAt + 0xFFF);
		banks.install();
		boot();
	}
	// Lays out the NOPs, the ORI and NOPs after it, and arms the hook.
	template <class F>
	void arm(int nops, F &&inside) {
		uint32_t a = 0x1000;
		for (int i = 0; i < nops; ++i, a += 2) put16(a, 0x4E71);
		program(a, {0x0039, 0x0000, 0x0000, static_cast<uint16_t>(kAccessAt)});
		for (a += 8; a < 0x1100; a += 2) put16(a, 0x4E71);
		fired = false;
		banks.on_access = [this, f = std::forward<F>(inside)](const host::TolnAccess &) {
			if (fired) return;
			fired = true;
			f();
		};
	}
	bool fired = false;
};

}  // namespace toln_test
