// Fixture of the 6809 program, mend and fuzz tests: a fresh host and a
// processor reset from a known record, byte loading, the reset vector, and
// helpers that run and inspect the processor through its entry points only
// (the state record itself is internal to the core).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "cpu/host_interface.h"
#include "cpu/m6809/m6809.h"
#include "host.h"

namespace m6809test {

enum : uint8_t {
	kE = 0x80,
	kF = 0x40,
	kH = 0x20,
	kI = 0x10,
	kN = 0x08,
	kZ = 0x04,
	kV = 0x02,
	kC = 0x01,
};

// Lines the acknowledge callback was called with, in order.
inline std::vector<int> &acks() {
	static std::vector<int> lines;
	return lines;
}

inline int record_ack(int line) {
	acks().push_back(line);
	return 0;
}

inline m6809_Regs get_regs() {
	m6809_Regs r;
	std::memset(&r, 0, sizeof r);
	m6809_get_context(&r);
	return r;
}

inline void put_regs(const m6809_Regs &r) {
	m6809_Regs copy = r;
	m6809_set_context(&copy);
}

class M6809Fixture : public ::testing::Test {
protected:
	void SetUp() override {
		host::reset();
		acks().clear();
		m6809_Regs zero;
		std::memset(&zero, 0, sizeof zero);
		put_regs(zero);
		m6809_set_irq_callback(&record_ack);
		m6809_ICount = 0;
	}

	void TearDown() override {
		host::log_enable(false);
		host::bus16().clear();
		host::bus16().make_current();
	}

	static uint8_t *mem() { return host::bus16().ram.data(); }
	static void load(uint32_t addr, std::initializer_list<uint8_t> bytes) { host::bus16().load(addr, bytes); }
	static void load(uint32_t addr, const std::vector<uint8_t> &bytes) { host::bus16().load(addr, bytes); }
	static void set_word(uint32_t addr, uint16_t value) {
		load(addr, {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
	}
	static uint16_t word_at(uint32_t addr) {
		return static_cast<uint16_t>(mem()[addr & 0xFFFF] << 8 | mem()[(addr + 1) & 0xFFFF]);
	}

	// Point the reset vector at `start` and reset: PC = start, I and F set.
	static void boot(uint16_t start) {
		set_word(0xFFFE, start);
		m6809_reset(nullptr);
	}

	// Run one instruction at a time until PC reaches `stop`; returns the
	// cycles the instructions cost (a budget of 1 runs exactly one
	// instruction that costs at least one cycle).
	static int run_until(uint16_t stop, int max_instructions = 100000) {
		int total = 0;
		for (int i = 0; i < max_instructions && m6809_get_pc() != stop; ++i) total += m6809_execute(1);
		EXPECT_EQ(m6809_get_pc(), stop) << "did not reach the stop address";
		return total;
	}
};

}  // namespace m6809test
