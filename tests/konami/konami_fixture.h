// Fixture of the Konami tests: a fresh host and a running processor with
// distinct register values, helpers to set and read the state record through
// the entry points, the host's access log in comparable form, and an
// acknowledge callback that remembers where in the access log it was called.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "cpu/host_interface.h"
#include "cpu/konami/konami.h"
#include "host.h"

namespace konamitest {

enum : uint8_t {
	CC_E = 0x80,
	CC_F = 0x40,
	CC_H = 0x20,
	CC_I = 0x10,
	CC_N = 0x08,
	CC_Z = 0x04,
	CC_V = 0x02,
	CC_C = 0x01,
};

struct AckCall {
	int line;
	size_t log_pos;  // accesses logged before the call
};

inline std::vector<AckCall> &ack_calls() {
	static std::vector<AckCall> calls;
	return calls;
}

inline int record_ack(int line) {
	ack_calls().push_back({line, host::log().size()});
	return 0x5A;  // the core must ignore it
}

// Bytes the line-output callback received.
inline std::vector<int> &lines_out() {
	static std::vector<int> v;
	return v;
}
inline void record_lines(int value) { lines_out().push_back(value); }

inline konami_Regs context() {
	konami_Regs r;
	std::memset(&r, 0, sizeof r);
	konami_get_context(&r);
	return r;
}

inline void put_context(const konami_Regs &r) {
	konami_Regs copy = r;
	konami_set_context(&copy);
}

inline host::Access rd(uint32_t addr, uint32_t value) { return {host::Op::Read, addr, value}; }
inline host::Access wr(uint32_t addr, uint32_t value) { return {host::Op::Write, addr, value}; }
inline host::Access opbase(uint32_t pc) { return {host::Op::SetOpBase, pc, 0}; }

inline std::string show(const std::vector<host::Access> &log) { return host::to_string(log); }

// Only the data accesses of a log (reads and writes).
inline std::vector<host::Access> data_accesses(const std::vector<host::Access> &log) {
	std::vector<host::Access> out;
	for (const host::Access &a : log)
		if (a.op == host::Op::Read || a.op == host::Op::Write) out.push_back(a);
	return out;
}

class KonamiTest : public ::testing::Test {
public:
	static constexpr uint16_t kStart = 0x1000;

	void SetUp() override {
		// Loops call SetUp again for each case; keep their out-of-range count.
		stray_addresses() += host::bus16().bad_addresses;
		host::reset();
		// Tests write memory through `ram` directly too, which the host does
		// not see; start from zeros whatever the last test left.
		std::fill(host::bus16().ram.begin(), host::bus16().ram.end(), 0);
		ack_calls().clear();
		lines_out().clear();
		konami_cpu_setlines_callback = nullptr;
		set_word(0xFFFE, kStart);
		konami_reset(nullptr);
		konami_set_irq_callback(&record_ack);
		put_context(base());
		konami_ICount = 0;
		host::log_clear();
	}

	void TearDown() override {
		host::log_enable(false);
		konami_cpu_setlines_callback = nullptr;
		EXPECT_EQ(stray_addresses() + host::bus16().bad_addresses, 0u) << "a host call went outside the bus";
		stray_addresses() = 0;
		host::bus16().bad_addresses = 0;
	}

	static uint64_t &stray_addresses() {
		static uint64_t n = 0;
		return n;
	}

	static uint8_t *mem() { return host::bus16().ram.data(); }
	static void poke(uint32_t addr, std::initializer_list<uint8_t> bytes) { host::bus16().load(addr, bytes); }
	static void poke(uint32_t addr, const std::vector<uint8_t> &bytes) { host::bus16().load(addr, bytes); }
	static void set_word(uint32_t addr, uint16_t value) {
		mem()[addr & 0xFFFF] = static_cast<uint8_t>(value >> 8);
		mem()[(addr + 1) & 0xFFFF] = static_cast<uint8_t>(value);
	}
	static uint16_t word_at(uint32_t addr) {
		return static_cast<uint16_t>(mem()[addr & 0xFFFF] << 8 | mem()[(addr + 1) & 0xFFFF]);
	}

	// A running processor at kStart with both interrupt masks set, distinct
	// register values, nothing owed and no wait in force.
	static konami_Regs base() {
		konami_Regs r = context();
		r.pc = kStart;
		r.prev_pc = 0;
		r.d = 0x1234;
		r.dp = 0x2000;
		r.x = 0x3000;
		r.y = 0x4000;
		r.u = 0x5000;
		r.s = 0x8000;
		r.cc = CC_F | CC_I;
		r.irq_line[0] = r.irq_line[1] = 0;
		r.nmi_line = 0;
		r.wait_flags = 0;
		r.pending_cycles = 0;
		r.irq_ack = &record_ack;
		return r;
	}

	// Install a state and start a fresh access log.
	static void start(const konami_Regs &r, bool logging = true) {
		put_context(r);
		host::log_clear();
		host::log_enable(logging);
	}

	// One instruction: a budget of 0 runs exactly one and returns its cycles.
	static int step() { return konami_execute(0); }

	// Load `code` at kStart, install `r` (PC = kStart) and run one instruction.
	static int run_one(konami_Regs r, const std::vector<uint8_t> &code, bool logging = true) {
		poke(kStart, code);
		r.pc = kStart;
		start(r, logging);
		int used = step();
		host::log_enable(false);
		return used;
	}

	static const std::vector<host::Access> &accesses() { return host::log(); }
};

}  // namespace konamitest
