// Fixture of the V-series tests: a fresh host with bus family 20 current,
// a reset processor, and helpers to place code, set and read registers and
// compare the host's access log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "bus20.h"
#include "cpu/host_interface.h"
#include "cpu/nec/nec.h"
#include "host.h"

namespace nectest {

constexpr unsigned F_CF = 0x001, F_PF = 0x004, F_AF = 0x010, F_ZF = 0x040, F_SF = 0x080, F_TF = 0x100, F_IF = 0x200,
                   F_DF = 0x400, F_OF = 0x800, F_MF = 0x8000;

// The three models through their own entry sets.
struct Model {
	const char *name;
	int (*execute)(int);
	int column;  // 0 V20, 1 V30, 2 V33
};
inline const Model kModels[3] = {{"V20", v20_execute, 0}, {"V30", v30_execute, 1}, {"V33", v33_execute, 2}};

inline std::vector<int> &acks() {
	static std::vector<int> calls;
	return calls;
}
inline int &ack_vector() {
	static int v = 0x20;
	return v;
}
inline int record_ack(int line) {
	acks().push_back(line);
	return ack_vector();
}

inline nec_Regs context() {
	nec_Regs r;
	std::memset(&r, 0, sizeof r);
	nec_get_context(&r);
	return r;
}

inline host::Access rd(uint32_t a, uint32_t v) { return {host::Op::Read, a, v}; }
inline host::Access wr(uint32_t a, uint32_t v) { return {host::Op::Write, a, v}; }
inline host::Access in(uint32_t p, uint32_t v) { return {host::Op::PortIn, p, v}; }
inline host::Access out(uint32_t p, uint32_t v) { return {host::Op::PortOut, p, v}; }
inline host::Access opbase(uint32_t pc) { return {host::Op::SetOpBase, pc, 0}; }

inline std::vector<host::Access> data_accesses() {
	std::vector<host::Access> out;
	for (const host::Access &a : host::log())
		if (a.op != host::Op::SetOpBase) out.push_back(a);
	return out;
}

class NecTest : public ::testing::Test {
protected:
	void SetUp() override {
		host::reset();
		host::bus20().make_current();
		v30_reset(nullptr);
		v30_set_irq_callback(record_ack);
		acks().clear();
		ack_vector() = 0x20;
		// Code runs at 1000:0100 with a stack at 2000:1000, data at 3000:0.
		set(NEC_R_CS, 0x1000);
		set(NEC_R_IP, 0x0100);
		set(NEC_R_SS, 0x2000);
		set(NEC_R_SP, 0x1000);
		set(NEC_R_DS, 0x3000);
		set(NEC_R_ES, 0x4000);
	}
	void TearDown() override {
		EXPECT_EQ(host::bus20().bad_addresses, 0u) << "highest " << std::hex << host::bus20().highest_address;
		EXPECT_EQ(host::ports().bad_ports, 0u);
	}

	static void set(int r, unsigned v) { nec_set_reg(r, v); }
	static unsigned get(int r) { return nec_get_reg(r); }
	static unsigned flags() { return get(NEC_R_FLAGS); }
	static host::Space &mem() { return host::bus20(); }
	static uint32_t linear(unsigned seg, unsigned off) { return seg * 16u + off; }
	// Code at CS:IP.
	static void code(std::initializer_list<uint8_t> bytes) { mem().load(nec_get_pc(), std::vector<uint8_t>(bytes)); }
	static void poke(uint32_t a, std::initializer_list<uint8_t> bytes) { mem().load(a, std::vector<uint8_t>(bytes)); }
	static void poke16(uint32_t a, unsigned v) { poke(a, {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); }
	static unsigned peek(uint32_t a) { return mem().byte_at(a); }
	static unsigned peek16(uint32_t a) { return peek(a) | peek(a + 1) << 8; }
	// One instruction (with its prefixes); returns its cycles.
	static int step(const Model &m = kModels[1]) { return m.execute(1); }
	static void log_on() {
		host::log_clear();
		host::log_enable(true);
	}
};

}  // namespace nectest
