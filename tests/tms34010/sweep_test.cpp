// Every one of the 65536 opcodes once from a fixed state, in both modes:
// which trap, and what the TMS34020 opcodes do in 34020 mode.
#include "tms_fixture.h"

namespace tmstest {
namespace {

class SweepTest : public TmsTest {
public:
	// A state whose registers all point into the data area, so whatever an
	// opcode does with them stays on plain memory.
	static tms34010_regs fixed_state() {
		tms34010_regs r = context();
		for (unsigned i = 0; i < 15; ++i) {
			A(r, i) = kData + 0x200 * i + 0x30;
			B(r, i) = kData + 0x4000 + 0x200 * i + 0x10;
		}
		SP(r) = kStack;
		r.pc = kCode;
		return r;
	}

	// Runs opcode `op` with self-jump words after it (read as extension
	// words they are plain data) and reports whether it took the illegal
	// trap: the frame it pushed holds the PC after the opcode.
	static bool traps(const tms34010_regs &base, uint16_t op, tms34010_regs *after = nullptr, int *cycles = nullptr) {
		put(kCode, {op, kSelfJump, kSelfJump, kSelfJump, kSelfJump, kSelfJump});
		set_long(kStack - 32, 0);
		put_context(base);
		const int used = tms34010_execute(0);
		const tms34010_regs r = context();
		if (after) *after = r;
		if (cycles) *cycles = used;
		return r.pc == kIllegalTarget && r.regs[240] == kStack - 64 && long_at(kStack - 32) == kCode + 16 && used == 16 + 6;
	}
};

// TRAP 30 goes through the illegal-opcode vector by its own right.
constexpr uint16_t kTrap30 = 0x091E;

bool in(uint16_t op, uint16_t first, uint16_t last) { return op >= first && op <= last; }

TEST_F(SweepTest, EveryOpcodeInBothModes) {
	std::vector<bool> traps10(65536), traps20(65536);
	int count10 = 0, count20 = 0;
	for (int mode = 0; mode < 2; ++mode) {
		if (mode)
			tms34020_reset(nullptr);
		else
			tms34010_reset(nullptr);
		tms34010_set_irq_callback(record_ack);
		const tms34010_regs base = fixed_state();
		for (uint32_t op = 0; op < 65536; ++op) {
			if (op == kTrap30) continue;
			const bool t = traps(base, static_cast<uint16_t>(op));
			(mode ? traps20 : traps10)[op] = t;
			(mode ? count20 : count10) += t;
		}
	}
	// 561 unimplemented slots and, in 34010 mode, the 217 slots of the
	// 34020 opcodes.
	EXPECT_EQ(count20, 561 * 16);
	EXPECT_EQ(count10, (561 + 217) * 16);
	for (uint32_t op = 0; op < 65536; ++op)
		if (traps20[op]) {
			EXPECT_TRUE(traps10[op]) << std::hex << op;
		}
	// Spot checks: unimplemented, 34020 and built opcodes.
	for (uint16_t op : {0x0000, 0x0050, 0x05D0, 0x7000, 0x9E00, 0xBE00, 0xFE00, 0x0F10}) {
		EXPECT_TRUE(traps10[op]) << std::hex << op;
		EXPECT_TRUE(traps20[op]) << std::hex << op;
	}
	for (uint16_t op : {0x0040, 0x0C00, 0x3400, 0x7A00, 0x7E1F, 0xEA00, 0xD87F, 0xDE9F}) {
		EXPECT_TRUE(traps10[op]) << std::hex << op;
		EXPECT_FALSE(traps20[op]) << std::hex << op;
	}
	for (uint16_t op : {0x0020, 0x0100, 0x4000, 0x8000, 0xC000, 0xCFFF, 0xD000, 0xE000, 0xEFFF}) {
		EXPECT_FALSE(traps10[op]) << std::hex << op;
		EXPECT_FALSE(traps20[op]) << std::hex << op;
	}

	// In 34020 mode every 34020 opcode but ADDXYI does nothing at all: no
	// cycles, no register or flag, no extension word.
	tms34020_reset(nullptr);
	const tms34010_regs base = fixed_state();
	for (uint32_t op = 0; op < 65536; ++op) {
		if (!traps10[op] || traps20[op] || in(static_cast<uint16_t>(op), 0x0C00, 0x0C1F)) continue;
		tms34010_regs after;
		int cycles = 0;
		traps(base, static_cast<uint16_t>(op), &after, &cycles);
		ASSERT_EQ(cycles, 6) << std::hex << op;
		ASSERT_EQ(after.pc, kCode + 16) << std::hex << op;
		ASSERT_EQ(std::memcmp(after.regs, base.regs, sizeof base.regs), 0) << std::hex << op;
		ASSERT_EQ(after.n_flag | after.c_flag | after.v_flag, base.n_flag | base.c_flag | base.v_flag) << std::hex << op;
	}
}

TEST_F(SweepTest, AddxyiIn34020Mode) {
	tms34020_reset(nullptr);
	tms34010_regs r = context();
	A(r, 3) = 0x00007FFF;
	r.c_flag = 1;
	r.n_flag = 1;
	EXPECT_EQ(run_one(r, {0x0C03, 0x0001, 0x0000}), 1);
	const tms34010_regs after = context();
	EXPECT_EQ(after.regs[228], 0x00008000u);
	EXPECT_NE(after.v_flag, 0u);
	EXPECT_EQ(after.not_z, 0u) << "Z: the new Y is 0";
	EXPECT_EQ(after.n_flag, 0u);
	EXPECT_EQ(after.c_flag, 0u);
	EXPECT_EQ(after.pc, kCode + 48);
	// Halves without a carry between them, B file.
	B(r, 2) = 0x0001FFFF;
	run_one(r, {0x0C12, 0x0001, 0xFFFF});
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_B0 + 2), 0x00000000u);
	EXPECT_NE(context().n_flag, 0u);
	// In 34010 mode only the trap: no register changes.
	tms34010_reset(nullptr);
	tms34010_regs t = context();
	A(t, 3) = 0x1234;
	EXPECT_EQ(run_one(t, {0x0C03, 0x0001, 0x0000}), 16);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 3), 0x1234u);
	EXPECT_EQ(tms34010_get_pc(), kIllegalTarget);
}

}  // namespace
}  // namespace tmstest
