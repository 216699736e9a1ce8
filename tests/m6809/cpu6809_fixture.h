// Small fixture shared by the table-driven 6809 tests: a freshly reset host
// and processor, helpers to set and read the state record, the host's access
// log in comparable form, and an acknowledge callback that remembers where in
// the access log it was called.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "cpu/host_interface.h"
#include "cpu/m6809/m6809.h"
#include "host.h"
#include "m6809_fixture.h"

namespace cpu6809 {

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

// The record, through the entry points only (shared with the program and
// mend tests' fixture).
inline m6809_Regs context() { return m6809test::get_regs(); }
inline void put_context(const m6809_Regs &r) { m6809test::put_regs(r); }

inline host::Access rd(uint32_t addr, uint32_t value) { return {host::Op::Read, addr, value}; }
inline host::Access wr(uint32_t addr, uint32_t value) { return {host::Op::Write, addr, value}; }
inline host::Access opbase(uint32_t pc) { return {host::Op::SetOpBase, pc, 0}; }

inline std::string show(const std::vector<host::Access> &log) { return host::to_string(log); }

// Byte by byte: GCC 12 warns falsely about vector::insert of short lists.
inline void append(std::vector<uint8_t> &v, std::initializer_list<uint8_t> bytes) {
	for (uint8_t b : bytes) v.push_back(b);
}
inline void append(std::vector<uint8_t> &v, const std::vector<uint8_t> &bytes) {
	for (uint8_t b : bytes) v.push_back(b);
}

// Branch conditions of the sixteen short and long branch opcodes, indexed by
// the low nibble, as the processor manual states them.
inline bool branch_taken(int cond, uint8_t cc) {
	const bool n = cc & CC_N, z = cc & CC_Z, v = cc & CC_V, c = cc & CC_C;
	switch (cond & 15) {
	case 0x0: return true;
	case 0x1: return false;
	case 0x2: return !c && !z;
	case 0x3: return c || z;
	case 0x4: return !c;
	case 0x5: return c;
	case 0x6: return !z;
	case 0x7: return z;
	case 0x8: return !v;
	case 0x9: return v;
	case 0xA: return !n;
	case 0xB: return n;
	case 0xC: return n == v;
	case 0xD: return n != v;
	case 0xE: return n == v && !z;
	default: return n != v || z;
	}
}

class Cpu6809Test : public ::testing::Test {
public:
	static constexpr uint16_t kStart = 0x1000;

	void SetUp() override {
		// Loops call SetUp again for each case; keep their out-of-range count.
		stray_addresses() += host::bus16().bad_addresses;
		host::reset();
		ack_calls().clear();
		set_word(0xFFFE, kStart);
		m6809_reset(nullptr);
		m6809_set_irq_callback(&record_ack);
		put_context(base());
		host::log_clear();
	}

	void TearDown() override {
		host::log_enable(false);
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
	static m6809_Regs base() {
		m6809_Regs r = context();
		r.pc = kStart;
		r.prev_pc = 0;
		r.d = 0x1234;
		r.dp = 0x2000;
		r.x = 0x3000;
		r.y = 0x4000;
		r.u = 0x7000;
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
	static void start(const m6809_Regs &r, bool logging = true) {
		put_context(r);
		host::log_clear();
		host::log_enable(logging);
	}

	// One instruction: a budget of 0 runs exactly one and returns its cycles.
	static int step() { return m6809_execute(0); }

	static const std::vector<host::Access> &accesses() { return host::log(); }
};

}  // namespace cpu6809
