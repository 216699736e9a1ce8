// Fixture of the TMS34010 tests: a fresh host with bus 29 current and the
// I/O window on the core's registers, a processor reset with its reset
// vector at the test code, helpers for the record, memory and opcodes.
//
// Code runs at kCode inside a region filled with JRUC to itself (0xC0FF,
// 2 cycles a pass): the loop always runs a group of four, so one
// instruction under test is followed by three self-jumps wherever it lands,
// costing 6 cycles, and PC ends on the jump it reached.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bus29.h"
#include "cpu/host_interface.h"
#include "cpu/tms34010/tms34010.h"
#include "host.h"
#include "tms_services.h"

namespace tmstest {

constexpr uint32_t kCode = 0x00010000;    // bit address of the code under test
constexpr uint32_t kFillBits = 0x8000;    // JRUC-to-itself filler: 4 KB from kCode - 2 KB
constexpr uint32_t kStack = 0x00200000;   // bit address of the stack top
constexpr uint32_t kData = 0x00400000;    // bit address of a data area
constexpr uint16_t kSelfJump = 0xC0FF;
constexpr int kFillerCycles = 6;          // three self-jumps after the instruction
constexpr uint32_t kIllegalTarget = 0x00080000;

struct AckCall {
	int line;
};
inline std::vector<AckCall> &ack_calls() {
	static std::vector<AckCall> calls;
	return calls;
}
inline int record_ack(int line) {
	ack_calls().push_back({line});
	return 0x5A;
}

inline tms34010_regs context() {
	tms34010_regs r;
	std::memset(&r, 0, sizeof r);
	tms34010_get_context(&r);
	return r;
}
inline void put_context(const tms34010_regs &r) {
	tms34010_regs copy = r;
	tms34010_set_context(&copy);
}

// Register words of the record.
inline uint32_t &A(tms34010_regs &r, unsigned n) { return r.regs[225 + n]; }
inline uint32_t &B(tms34010_regs &r, unsigned n) { return r.regs[16 * n]; }
inline uint32_t &SP(tms34010_regs &r) { return r.regs[240]; }

// Opcode forms: base + Rs << 5 + file << 4 + Rd.
inline uint16_t rr(uint16_t base, unsigned rs, unsigned rd, bool bfile = false) {
	return static_cast<uint16_t>(base | (rs & 15) << 5 | (bfile ? 0x10 : 0) | (rd & 15));
}
inline uint16_t kr(uint16_t base, unsigned k, unsigned rd, bool bfile = false) {
	return static_cast<uint16_t>(base | (k & 31) << 5 | (bfile ? 0x10 : 0) | (rd & 15));
}
inline uint16_t lo(uint32_t v) { return static_cast<uint16_t>(v); }
inline uint16_t hi(uint32_t v) { return static_cast<uint16_t>(v >> 16); }

inline host::Access rd16(uint32_t a, uint32_t v) { return {host::Op::ReadWord, a, v}; }
inline host::Access rd32(uint32_t a, uint32_t v) { return {host::Op::ReadLong, a, v}; }
inline host::Access rd8(uint32_t a, uint32_t v) { return {host::Op::Read, a, v}; }
inline host::Access wr16(uint32_t a, uint32_t v) { return {host::Op::WriteWord, a, v}; }
inline host::Access wr32(uint32_t a, uint32_t v) { return {host::Op::WriteLong, a, v}; }
inline host::Access wr8(uint32_t a, uint32_t v) { return {host::Op::Write, a, v}; }
inline host::Access opbase(uint32_t bit_pc) { return {host::Op::SetOpBase, bit_pc, 0}; }

// Only the data accesses of the log.
inline std::vector<host::Access> data_log() {
	std::vector<host::Access> out;
	for (const host::Access &a : host::log())
		if (a.op != host::Op::SetOpBase) out.push_back(a);
	return out;
}

// ST bits.
enum : uint32_t { ST_N = 0x80000000u, ST_C = 0x40000000u, ST_Z = 0x20000000u, ST_V = 0x10000000u, ST_IE = 0x00200000u };

class TmsTest : public ::testing::Test {
public:
	void SetUp() override {
		// Timers armed by the last test belong to the host being replaced.
		tms34010_exit();
		host::reset();
		host::Bus29 &bus = host::bus29();
		bus.make_current();
		bus.io_read = tms34010_io_register_r;
		bus.io_write = tms34010_io_register_w;
		host::tms().deliver = [](int, int bits) { tms34010_internal_interrupt(bits); };
		ack_calls().clear();
		fill(kCode - kFillBits / 2, kFillBits / 16);
		set_long(0xFFFFFFE0u, kCode);
		set_long(0xFFFFFC20u, kIllegalTarget);
		put(kIllegalTarget, {kSelfJump});
		tms34010_reset(nullptr);
		tms34010_set_irq_callback(record_ack);
		tms34010_ICount = 0;
		SP_set(kStack);
		host::log_clear();
	}

	void TearDown() override {
		host::log_enable(false);
		EXPECT_EQ(host::bus29().bad_addresses, 0u) << "a bus call went outside the bus";
	}

	static void SP_set(uint32_t v) { tms34010_set_sp(v); }

	// Words at a bit address (a multiple of 16).
	static void put(uint32_t bit, const std::vector<uint16_t> &words) { host::bus29().load_words(bit >> 3, words); }
	static void fill(uint32_t bit, uint32_t count, uint16_t word = kSelfJump) {
		put(bit, std::vector<uint16_t>(count, word));
	}
	static void set_long(uint32_t bit, uint32_t v) { host::bus29().set_dword(bit >> 3, v); }
	static uint32_t long_at(uint32_t bit) { return host::bus29().dword_at(bit >> 3); }
	static uint16_t word_at(uint32_t bit) { return host::bus29().word_at(bit >> 3); }

	// Run `code` at kCode from the state `r` (pc set to kCode): one
	// instruction and three self-jumps.  Returns the instruction's cycles.
	static int run_one(tms34010_regs r, const std::vector<uint16_t> &code, bool logging = true) {
		return run_slice(r, code, 0, logging) - kFillerCycles;
	}

	// The same with a budget: the slice's result.
	static int run_slice(tms34010_regs r, const std::vector<uint16_t> &code, int budget, bool logging = true) {
		fill(kCode, 32);
		put(kCode, code);
		r.pc = kCode;
		put_context(r);
		host::log_clear();
		host::log_enable(logging);
		const int used = tms34010_execute(budget);
		host::log_enable(false);
		return used;
	}
};

}  // namespace tmstest
