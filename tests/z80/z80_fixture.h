// Shared fixture of the Z80 suites: a fresh host and core per test, an
// acknowledge callback that records its calls, and a table-driven runner for
// single instructions that checks cycles, R, registers, memory and the exact
// order of the host accesses.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cpu/host_interface.h"
#include "cpu/z80/z80.h"
#include "host.h"
#include "z80_model.h"

namespace z80test {

using host::Access;
using host::Op;

inline Access rd(uint32_t a, uint32_t v) { return {Op::Read, a, v}; }
inline Access wr(uint32_t a, uint32_t v) { return {Op::Write, a, v}; }
inline Access pin(uint32_t p, uint32_t v) { return {Op::PortIn, p, v}; }
inline Access pout(uint32_t p, uint32_t v) { return {Op::PortOut, p, v}; }
inline Access opbase(uint32_t pc) { return {Op::SetOpBase, pc, 0}; }

// Acknowledge callback: records the line numbers it is called with and
// answers ack_result, or what ack_hook answers when one is set.
inline int g_ack_result = 0xFF;
inline std::vector<int> g_ack_lines;
inline std::function<int(int)> g_ack_hook;
inline int test_ack(int line) {
	g_ack_lines.push_back(line);
	return g_ack_hook ? g_ack_hook(line) : g_ack_result;
}

// "text" followed by a number, for case names.
inline std::string named(const char *text, long n) {
	char buf[96];
	std::snprintf(buf, sizeof buf, "%s%ld", text, n);
	return buf;
}

inline const char *reg_name(int n) {
	static const char *names[] = {"?", "PC", "SP", "AF", "BC", "DE", "HL", "IX", "IY", "AF'", "BC'", "DE'", "HL'",
	                              "R", "I", "IM", "IFF1", "IFF2", "HALT", "NMI", "IRQ", "DAISY0", "DAISY1",
	                              "DAISY2", "DAISY3"};
	if (n == PSEUDO_REG_PREV_PC) return "PREV_PC";
	return (n >= 1 && n <= 24) ? names[n] : "?";
}

constexpr uint16_t kOrg = 0x1000;            // where single-instruction cases sit
constexpr uint16_t kStack = 0x8000;          // default stack pointer of those cases
constexpr uint32_t kEaUntouched = 0x5A5A5A5A;  // EA before a case that must not write it

struct RegVal {
	int reg;
	unsigned value;
};
// One instruction placed at `org`, registers set before it, and the pc and
// registers expected after it.
struct PcCase {
	const char *name;
	uint16_t org;
	std::vector<uint8_t> code;
	std::vector<RegVal> set;
	unsigned pc;
	std::vector<RegVal> expect;
};
struct MemBytes {
	uint16_t addr;
	std::vector<uint8_t> bytes;
};
struct PortVal {
	uint16_t port;
	uint8_t value;
};

// One instruction run with a budget of 1 (so exactly one instruction runs).
struct Step {
	std::string name = {};
	std::vector<uint8_t> code = {};      // at kOrg
	std::vector<RegVal> set = {};        // applied with z80_set_reg, after SP := kStack
	std::vector<MemBytes> mem = {};      // data memory before
	std::vector<PortVal> in = {};        // port values read
	std::vector<RegVal> expect = {};     // registers after; every other one must keep its value
	int cycles = 0;                 // z80_execute(1) result
	int r = -1;                     // R increment; -1: by the page of the code
	long pc = -1;                   // pc after; -1: just after the code
	std::vector<Access> log = {};        // every host access, in order
	std::vector<MemBytes> mem_after = {};
	long ea = -1;                   // EA after; -1: EA must be untouched
	long prev_pc = -1;              // PSEUDO_REG_PREV_PC after; -1: the instruction's address
	unsigned variants = ~0u;        // which of the Variant forms apply
};

enum Variant : unsigned {
	kPlain = 1,    // the instruction alone, through the loop
	kAfterEI = 2,  // behind an EI with interrupts off: run by the EI through the handler table
	kAfterDD = 4,  // behind a DD prefix, for bytes that pass through
};

inline const char *variant_name(Variant v) {
	return v == kPlain ? "plain" : v == kAfterEI ? "after EI" : "after DD";
}

// R count of an instruction by its page (chains of prefixes give theirs).
inline int default_r(const std::vector<uint8_t> &code) {
	uint8_t b = code.empty() ? 0 : code[0];
	if (b == 0xCB || b == 0xED) return 2;
	if (b == 0xDD || b == 0xFD) {
		uint8_t b2 = code.size() > 1 ? code[1] : 0;
		return (b2 == 0xCB || is_index_form(b2)) ? 3 : 2;
	}
	return 1;
}

class Z80Test : public ::testing::Test {
protected:
	void SetUp() override {
		host::alloc_fail_after(-1);
		for (int i = 0; i < 6; ++i) saved_cc_[i] = cc[i];
		if (!SZHVC_add || !SZHVC_sub) z80_reset(nullptr);
		fresh();
	}

	void TearDown() override {
		restore_tables();
		host::alloc_fail_after(-1);
		if (!SZHVC_add || !SZHVC_sub) z80_reset(nullptr);
		host::log_enable(false);
		g_ack_hook = nullptr;
		// No host call may leave the 16-bit bus or port range, whatever a test did.
		EXPECT_EQ(host::bus16().bad_addresses, 0u);
		EXPECT_LE(host::bus16().highest_address, 0xFFFFu);
		EXPECT_EQ(host::ports().bad_ports, 0u);
	}

	// Host and core as after power-on, our callback installed.
	void fresh() {
		host::reset();
		z80_reset(nullptr);
		g_ack_result = 0xFF;
		g_ack_lines.clear();
		g_ack_hook = nullptr;
		z80_set_irq_callback(&test_ack);
		after_EI = 0;
	}

	static void load(uint16_t addr, const std::vector<uint8_t> &bytes) { host::bus16().load(addr, bytes); }
	static uint8_t mem(uint16_t addr) { return host::bus16().ram[addr]; }
	static unsigned reg(int n) { return z80_get_reg(n); }
	static void set(int n, unsigned v) { z80_set_reg(n, v); }
	static unsigned A() { return (Z80.af >> 8) & 0xFF; }
	static unsigned F() { return Z80.af & 0xFF; }
	static void set_af(unsigned a, unsigned f) { Z80.af = ((a & 0xFF) << 8) | (f & 0xFF); }

	// Log every host access of fn.
	template <class Fn>
	static std::vector<Access> logged(Fn fn) {
		host::log_clear();
		host::log_enable(true);
		fn();
		host::log_enable(false);
		return host::log();
	}

	// The tables that were installed when the test began.
	void restore_tables() {
		for (int i = 0; i < 5; ++i) z80_set_cycle_table(i, const_cast<unsigned char *>(saved_cc_[i]));
	}

	// Install a copy of a built-in table with some entries changed.
	void patch_table(int which, std::initializer_list<std::pair<int, int>> changes) {
		uint8_t *t = patched_[which];
		std::memcpy(t, z80_get_cycle_table(which), 256);
		for (auto [i, v] : changes) t[i] = static_cast<uint8_t>(v);
		z80_set_cycle_table(which, t);
	}

	void run_step(const Step &s, Variant v) {
		SCOPED_TRACE(s.name + " (" + variant_name(v) + ")");
		fresh();
		for (const MemBytes &m : s.mem) load(m.addr, m.bytes);
		load(kOrg, s.code);
		uint16_t start = kOrg;
		if (v != kPlain) {
			start = kOrg - 1;
			load(start, {static_cast<uint8_t>(v == kAfterEI ? 0xFB : 0xDD)});
		}
		for (const PortVal &p : s.in) host::ports().in_values[p.port] = p.value;
		set(Z80_R_SP, kStack);
		for (const RegVal &rv : s.set) set(rv.reg, rv.value);
		if (v == kAfterEI) {
			set(Z80_R_IFF1, 0);
			set(Z80_R_IFF2, 0);
		}
		z80_set_pc(start);
		EA = kEaUntouched;

		unsigned before[25] = {};
		for (int n = 1; n <= 24; ++n) before[n] = reg(n);
		uint8_t r0 = Z80.r;

		int cycles = s.cycles;
		int rcount = s.r >= 0 ? s.r : default_r(s.code);
		if (v == kAfterEI) {
			cycles += kCcOp[0xFB];
			rcount += 1;
		} else if (v == kAfterDD) {
			cycles += kCcXy[s.code[0]] - kCcOp[s.code[0]];
			rcount += 1;
		}

		int used = 0;
		std::vector<Access> log = logged([&] { used = z80_execute(1); });
		EXPECT_EQ(used, cycles) << "cycles";
		EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), static_cast<uint8_t>(rcount)) << "R count";
		EXPECT_EQ(z80_get_pc(), s.pc >= 0 ? static_cast<unsigned>(s.pc) : kOrg + static_cast<unsigned>(s.code.size()))
			<< "pc";
		EXPECT_EQ(log, s.log) << "host accesses:\n" << host::to_string(log) << "expected:\n" << host::to_string(s.log);
		EXPECT_EQ(reg(PSEUDO_REG_PREV_PC), s.prev_pc >= 0 ? static_cast<unsigned>(s.prev_pc) : (v == kAfterEI ? kOrg : start))
			<< "prev_pc";
		if (s.ea >= 0)
			EXPECT_EQ(EA, static_cast<uint32_t>(s.ea)) << "EA";
		else
			EXPECT_EQ(EA, kEaUntouched) << "EA written";

		bool named[25] = {};
		named[Z80_R_PC] = named[Z80_R_R] = true;
		if (v == kAfterEI) named[Z80_R_IFF1] = named[Z80_R_IFF2] = true;
		for (const RegVal &rv : s.expect) {
			if (rv.reg >= 1 && rv.reg <= 24) named[rv.reg] = true;
			EXPECT_EQ(reg(rv.reg), rv.value) << "register " << reg_name(rv.reg);
		}
		if (v == kAfterEI) {
			bool iff_named = false;
			for (const RegVal &rv : s.expect) iff_named |= rv.reg == Z80_R_IFF1 || rv.reg == Z80_R_IFF2;
			if (!iff_named) {
				EXPECT_EQ(reg(Z80_R_IFF1), 1u);
				EXPECT_EQ(reg(Z80_R_IFF2), 1u);
			}
		}
		for (int n = 2; n <= 24; ++n)
			if (!named[n]) {
				EXPECT_EQ(reg(n), before[n]) << "register " << reg_name(n) << " changed";
			}
		for (const MemBytes &m : s.mem_after)
			for (size_t i = 0; i < m.bytes.size(); ++i)
				EXPECT_EQ(mem(static_cast<uint16_t>(m.addr + i)), m.bytes[i]) << "memory at " << std::hex << (m.addr + i);
	}

	// Runs every applicable variant of each step.
	void run_steps(const std::vector<Step> &steps) {
		for (const Step &s : steps) {
			uint8_t b0 = s.code.empty() ? 0 : s.code[0];
			bool dd_ok = b0 != 0xCB && b0 != 0xDD && b0 != 0xFD && !is_index_form(b0);
			if (s.variants & kPlain) run_step(s, kPlain);
			if (s.variants & kAfterEI) run_step(s, kAfterEI);
			if ((s.variants & kAfterDD) && dd_ok) run_step(s, kAfterDD);
		}
	}

private:
	const unsigned char *saved_cc_[6] = {};
	uint8_t patched_[5][256] = {};
};

}  // namespace z80test
