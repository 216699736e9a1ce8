// Fixture of the instruction-set tests: a 68000 reset into supervisor state
// with code at 0x1000, helpers that place opcode words, set registers and
// flags, and run one instruction at a time.  It drives the core through its
// exported record and entry points, as a host does, and keeps each case
// cheap enough for exhaustive tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "cpu/m68000/m68k.h"
#include "host.h"

namespace isa {

constexpr uint32_t kCode = 0x1000;
constexpr uint32_t kStack = 0x8000;

constexpr uint32_t kX = 0x10, kN = 0x08, kZ = 0x04, kV = 0x02, kC = 0x01;

class Cpu : public ::testing::Test {
protected:
	void SetUp() override {
		host::reset();
		host::bus32().make_current();
		put_long(0, kStack);
		put_long(4, kCode);
		m68k_set_cpu_type(M68K_CPU_TYPE_68000);
		m68k_pulse_reset();
		m68k_set_int_ack_callback(nullptr);
	}
	void TearDown() override {
		host::log_enable(false);
		host::bus32().clear();
		host::bus32().make_current();
	}

	static m68ki_cpu_core &cpu() { return m68ki_cpu; }
	static uint32_t &d(int n) { return m68ki_cpu.regs[n]; }
	static uint32_t &a(int n) { return m68ki_cpu.regs[8 + n]; }

	static void set_type(unsigned type) { m68k_set_cpu_type(type); }

	// Memory in the processor's byte order.
	static void put_byte(uint32_t addr, uint8_t v) { host::bus32().set_byte(addr, v); }
	static void put_word(uint32_t addr, uint16_t v) {
		put_byte(addr, static_cast<uint8_t>(v >> 8));
		put_byte(addr + 1, static_cast<uint8_t>(v));
	}
	static void put_long(uint32_t addr, uint32_t v) {
		put_word(addr, static_cast<uint16_t>(v >> 16));
		put_word(addr + 2, static_cast<uint16_t>(v));
	}
	static uint8_t byte_at(uint32_t addr) { return host::bus32().byte_at(addr); }
	static uint16_t word_at(uint32_t addr) { return static_cast<uint16_t>(byte_at(addr) << 8 | byte_at(addr + 1)); }
	static uint32_t long_at(uint32_t addr) { return static_cast<uint32_t>(word_at(addr)) << 16 | word_at(addr + 2); }

	// Opcode and extension words at `at`, PC there, prefetch forgotten so
	// the new words are fetched.
	static void code(std::initializer_list<uint16_t> words, uint32_t at = kCode) {
		uint32_t addr = at;
		for (uint16_t w : words) {
			put_word(addr, w);
			addr += 2;
		}
		jump(at);
	}
	static void jump(uint32_t at) {
		m68ki_cpu.pc = at;
		m68ki_cpu.pref_addr = 0xFFFFFFFFu;
	}

	// X N Z V C as one CCR byte; the system byte is kept.
	static uint32_t ccr() { return m68k_get_reg(nullptr, M68K_REG_SR) & 0x1F; }
	static uint32_t sr() { return m68k_get_reg(nullptr, M68K_REG_SR); }
	static void set_ccr(uint32_t v) {
		m68ki_cpu_core &c = m68ki_cpu;
		c.flag_x = (v & kX) << 4;
		c.flag_n = (v & kN) << 4;
		c.flag_z_clear = (v & kZ) ? 0 : 1;
		c.flag_v = (v & kV) << 6;
		c.flag_c = (v & kC) << 8;
	}

	// Runs exactly one instruction; returns its cycles.
	static int step() { return m68k_execute(0); }

	// Runs the instruction at PC with the log on; returns the accesses of
	// memory it made (fetches do not go through the bus).
	static std::vector<host::Access> step_logged() {
		host::log_clear();
		host::log_enable(true);
		step();
		host::log_enable(false);
		return host::log();
	}
};

inline host::Access rd8(uint32_t a, uint32_t v) { return {host::Op::Read, a, v}; }
inline host::Access rd16(uint32_t a, uint32_t v) { return {host::Op::ReadWord, a, v}; }
inline host::Access rd32(uint32_t a, uint32_t v) { return {host::Op::ReadLong, a, v}; }
inline host::Access wr8(uint32_t a, uint32_t v) { return {host::Op::Write, a, v}; }
inline host::Access wr16(uint32_t a, uint32_t v) { return {host::Op::WriteWord, a, v}; }
inline host::Access wr32(uint32_t a, uint32_t v) { return {host::Op::WriteLong, a, v}; }

inline std::string hex(uint32_t v) {
	char b[16];
	snprintf(b, sizeof b, "%X", v);
	return b;
}

}  // namespace isa
