// Fixture of the 68000 core's tests: a fresh host with bus family 32, a
// processor reset into supervisor state at kCodeStart with the stack at
// kStackTop, every exception vector pointing at a distinct address, and
// helpers that place code and data and run single instructions.  Each
// suite is built twice, once per build of the core; M68KQUOR_TOLN selects
// the build for the fast core's folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "cpu/host_interface.h"
#include "cpu/m68000/m68k.h"
#include "host.h"

namespace m68ktest {

// The upper interface under this build's prefix: M68K_UPPER(execute)(n).
#define M68K_UPPER(slot) M68KQUOR_ENTRY(slot)

#ifdef M68KQUOR_TOLN
inline int &cycles_left() { return io_cycle_counter; }
#else
inline int &cycles_left() { return m68ki_remaining_cycles; }
#endif

constexpr uint32_t kStackTop = 0x00010000;
constexpr uint32_t kCodeStart = 0x00001000;
// Vector v leads to kHandlerBase + 16 v.
constexpr uint32_t kHandlerBase = 0x00040000;
constexpr uint32_t handler_of(uint32_t vector) { return kHandlerBase + 16 * vector; }

// Status-register bits.
constexpr uint32_t kC = 1, kV = 2, kZ = 4, kN = 8, kX = 16;
constexpr uint32_t kS = 0x2000, kM = 0x1000, kT0 = 0x4000, kT1 = 0x8000;

// Levels the acknowledge callback was called with, in order; what it answers.
struct AckLog {
	std::vector<int> levels;
	int answer = IRQ_VECTOR_AUTO;
};
inline AckLog &acks() {
	static AckLog log;
	return log;
}
inline int record_ack(int level) {
	acks().levels.push_back(level);
	return acks().answer;
}

inline host::Space &bus() { return host::bus32(); }

// Memory in the 68000's byte order.
inline void poke8(uint32_t a, uint32_t v) { bus().set_byte(a, static_cast<uint8_t>(v)); }
inline void poke16(uint32_t a, uint32_t v) {
	poke8(a, v >> 8);
	poke8(a + 1, v);
}
inline void poke32(uint32_t a, uint32_t v) {
	poke16(a, v >> 16);
	poke16(a + 2, v);
}
inline uint32_t peek8(uint32_t a) { return bus().byte_at(a); }
inline uint32_t peek16(uint32_t a) { return peek8(a) << 8 | peek8(a + 1); }
inline uint32_t peek32(uint32_t a) { return peek16(a) << 16 | peek16(a + 2); }
inline void words(uint32_t a, std::initializer_list<uint16_t> ws) {
	for (uint16_t w : ws) {
		poke16(a, w);
		a += 2;
	}
}
inline void words(uint32_t a, const std::vector<uint16_t> &ws) {
	for (uint16_t w : ws) {
		poke16(a, w);
		a += 2;
	}
}

inline uint32_t reg(int r) { return m68k_get_reg(nullptr, r); }
inline void set_reg(int r, uint32_t v) { m68k_set_reg(r, v); }
inline uint32_t d(int n) { return reg(M68K_REG_D0 + n); }
inline uint32_t a(int n) { return reg(M68K_REG_A0 + n); }
inline void set_d(int n, uint32_t v) { set_reg(M68K_REG_D0 + n, v); }
inline void set_a(int n, uint32_t v) { set_reg(M68K_REG_A0 + n, v); }
inline uint32_t pc() { return reg(M68K_REG_PC); }
inline uint32_t sr() { return reg(M68K_REG_SR); }
inline uint32_t ccr() { return sr() & 0x1F; }
inline void set_sr(uint32_t v) { set_reg(M68K_REG_SR, v); }
// Keeps the upper byte of SR.
inline void set_ccr(uint32_t v) { set_sr((sr() & 0xFF00) | (v & 0x1F)); }

inline m68ki_cpu_core context() {
	m68ki_cpu_core c;
	std::memset(&c, 0, sizeof c);
	m68k_get_context(&c);
	return c;
}

class M68kFixture : public ::testing::Test {
protected:
	// The processor type given to m68k_set_cpu_type before the reset.
	virtual unsigned cpu_type() const { return M68K_CPU_TYPE_68000; }

	void SetUp() override {
		host::reset();
		bus().make_current();
		acks() = AckLog{};
		poke32(0, kStackTop);
		poke32(4, kCodeStart);
		for (uint32_t v = 2; v < 256; ++v) poke32(4 * v, handler_of(v));
		m68ki_cpu_core zero;
		std::memset(&zero, 0, sizeof zero);
		m68k_set_context(&zero);
		m68k_set_cpu_type(cpu_type());
		m68k_pulse_reset();
		m68k_set_int_ack_callback(&record_ack);
		cycles_left() = 0;
	}

	void TearDown() override { host::log_enable(false); }

	// Places code at kCodeStart (or at `at`) and points PC at it.  The
	// prefetch is emptied so the new words are seen even where the old
	// ones were already fetched.
	static void code(std::initializer_list<uint16_t> ws, uint32_t at = kCodeStart) {
		code(std::vector<uint16_t>(ws), at);
	}
	static void code(const std::vector<uint16_t> &ws, uint32_t at = kCodeStart) {
		words(at, ws);
		forget_prefetch();
		set_reg(M68K_REG_PC, at);
	}
	static void forget_prefetch() {
		m68ki_cpu_core c = context();
		c.pref_addr = 1;  // no fetch address is odd
		m68k_set_context(&c);
	}

	// Runs exactly one instruction and returns the cycles it was charged.
	static int step() { return m68k_execute(0); }
	static int run(int budget) { return m68k_execute(budget); }
};

// The same for another processor type: class X : public TypedFixture<M68K_CPU_TYPE_68020> {};
template <unsigned Type>
class TypedFixture : public M68kFixture {
protected:
	unsigned cpu_type() const override { return Type; }
};

}  // namespace m68ktest
