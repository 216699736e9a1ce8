// Fixture of the Z8000 tests: a fresh host with the 16bew space current, a
// reset processor, helpers to place words, set and read registers through
// the entry points, and an acknowledge callback that records its calls and
// answers from a script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "bus16bew.h"
#include "cpu/host_interface.h"
#include "cpu/z8000/z8000.h"
#include "host.h"

namespace z8ktest {

enum : uint16_t {
	C = Z8000_FCW_CARRY,
	Zf = Z8000_FCW_ZERO,
	S = Z8000_FCW_SIGN,
	V = Z8000_FCW_PARITY_OVERFLOW,
	DA = Z8000_FCW_DECIMAL_ADJUST,
	H = Z8000_FCW_HALF_CARRY,
	VIE = Z8000_FCW_VI_ENABLE,
	NVIE = Z8000_FCW_NVI_ENABLE,
	SYS = Z8000_FCW_SYSTEM_MODE,
};

struct AckCall {
	int line;
	uint16_t pc;  // where the processor stood
};

inline std::vector<AckCall> &ack_calls() {
	static std::vector<AckCall> calls;
	return calls;
}
// Results the callback hands out in turn; 0 once they run out.
inline std::deque<int> &ack_script() {
	static std::deque<int> script;
	return script;
}
inline int scripted_ack(int line) {
	ack_calls().push_back({line, static_cast<uint16_t>(z8000_get_pc())});
	if (ack_script().empty()) return 0;
	const int v = ack_script().front();
	ack_script().pop_front();
	return v;
}

inline z8000_Regs context() {
	z8000_Regs r;
	std::memset(&r, 0, sizeof r);
	z8000_get_context(&r);
	return r;
}
inline void put_context(const z8000_Regs &r) {
	z8000_Regs copy = r;
	z8000_set_context(&copy);
}

inline uint16_t reg(unsigned n) { return static_cast<uint16_t>(z8000_get_reg(Z8000_R_R0 + static_cast<int>(n))); }
inline void set_reg(unsigned n, unsigned v) { z8000_set_reg(Z8000_R_R0 + static_cast<int>(n), v); }
inline uint16_t fcw() { return static_cast<uint16_t>(z8000_get_reg(Z8000_R_FCW)); }
inline uint16_t flags() { return fcw() & 0xFC; }

inline host::Space &mem() { return host::bus16bew(); }
inline void put_word(uint32_t addr, uint16_t v) {
	mem().set_byte(addr & 0xFFFE, static_cast<uint8_t>(v >> 8));
	mem().set_byte((addr & 0xFFFE) + 1, static_cast<uint8_t>(v));
}
inline uint16_t word_at(uint32_t addr) {
	return static_cast<uint16_t>(mem().byte_at(addr & 0xFFFE) << 8 | mem().byte_at((addr & 0xFFFE) + 1));
}
inline void put_words(uint32_t addr, std::initializer_list<uint16_t> words) {
	for (uint16_t w : words) {
		put_word(addr, w);
		addr = (addr + 2) & 0xFFFF;
	}
}
inline void put_words(uint32_t addr, const std::vector<uint16_t> &words) {
	for (uint16_t w : words) {
		put_word(addr, w);
		addr = (addr + 2) & 0xFFFF;
	}
}

class Z8000Test : public ::testing::Test {
public:
	static constexpr uint16_t kStart = 0x1000;

	void SetUp() override {
		host::reset();
		host::bus16bew().make_current();
		ack_calls().clear();
		ack_script().clear();
		put_word(2, SYS);     // reset FCW
		put_word(4, kStart);  // reset PC
		z8000_reset(nullptr);
		z8000_set_irq_callback(&scripted_ack);
		ASSERT_NE(z8000_exec, nullptr);
	}

	void TearDown() override {
		host::log_enable(false);
		EXPECT_EQ(host::bus16bew().bad_addresses, 0u) << "a host call went outside the bus";
	}

	// Place code at kStart, run `n` instructions one call each; returns the
	// cycles of all of them.
	static int run(std::initializer_list<uint16_t> code, int n = 1) {
		put_words(kStart, code);
		z8000_set_pc(kStart);
		int used = 0;
		for (int i = 0; i < n; ++i) used += z8000_execute(0);
		return used;
	}
	static int step() { return z8000_execute(0); }
	static void set_fcw(uint16_t v) { z8000_set_reg(Z8000_R_FCW, v); }
};

}  // namespace z8ktest
