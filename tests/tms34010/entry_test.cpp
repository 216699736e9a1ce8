// The record, the entry points of both families, reset and the slice loop.
#include "tms_fixture.h"

namespace tmstest {
namespace {

using EntryTest = TmsTest;

// MOVI IL 10,A0; ADDK 1,A1; DSJS A0,back; JRUC -1 at 0xFF800000, the reset
// vector pointing there.  The loop runs 1 + 20 + 1 instructions before the
// JRUC: 3 + 10 x 1 + 9 x 2 + 3 = 34 cycles; the group of four that holds the
// last DSJS ends with three passes of the JRUC (6 more).
TEST_F(EntryTest, SliceRunsWholeGroupsOfFourAndReturnsTheOverrun) {
	constexpr uint32_t start = 0xFF800000u;
	put(start, {0x09E0, 10, 0, kr(0x1000, 1, 1), 0x3C40, kSelfJump});
	set_long(0xFFFFFFE0u, start);
	tms34010_reset(nullptr);
	EXPECT_EQ(tms34010_get_pc(), start);
	EXPECT_EQ(tms34010_execute(34), 40);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), 10u);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0), 0u);
	EXPECT_EQ(tms34010_get_pc(), start + 0x50);
	EXPECT_EQ(tms34010_ICount, -6);

	// A budget of 0 still runs one group: four instructions.
	tms34010_reset(nullptr);
	EXPECT_EQ(tms34010_execute(0), 3 + 1 + 2 + 1);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), 2u);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0), 9u);
	EXPECT_EQ(tms34010_get_pc(), start + 0x40);
}

TEST_F(EntryTest, BudgetsFarBelowZeroStillReturnTheCyclesUsed) {
	EXPECT_EQ(tms34010_execute(INT32_MIN), 8);
	EXPECT_EQ(tms34010_execute(-5), 8);
}

TEST_F(EntryTest, HaltBitReturnsTheBudgetAndRunsNothing) {
	tms34010_regs r = context();
	r.io_regs[TMS34010_HSTCTLH] = 0x8000;
	r.reset_pending = 1;
	put_context(r);
	tms34010_ICount = 1234;
	host::log_enable(true);
	EXPECT_EQ(tms34010_execute(500), 500);
	EXPECT_EQ(tms34010_ICount, 1234);
	EXPECT_EQ(tms34010_get_pc(), kCode);
	EXPECT_TRUE(host::log().empty());
}

TEST_F(EntryTest, ResetWithHaltAtResetHaltsAndReloadsThePcWhenReleased) {
	Tms34010Config config = {};
	config.halt_at_reset = 1;
	host::tms().active_cpu = 2;
	tms34010_reset(&config);
	EXPECT_EQ(tms34010_io_register_r(0x20), 0x8000);
	ASSERT_FALSE(host::tms().halt_calls.empty());
	EXPECT_EQ(host::tms().halt_calls.back(), std::make_pair(2, 1));
	EXPECT_EQ(tms34010_execute(100), 100);

	// The host places a new program and vector while the GSP is halted.
	put(kCode + 0x1000, {0x1021, kSelfJump});  // ADDK 1,A1
	set_long(0xFFFFFFE0u, kCode + 0x1000);
	tms34010_io_register_w(0x20, 0);
	EXPECT_EQ(host::tms().halt_calls.back(), std::make_pair(2, 0));
	EXPECT_EQ(tms34010_execute(0), 1 + 6);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), 1u);
	EXPECT_EQ(context().reset_pending, 0u);
}

TEST_F(EntryTest, ResetWithoutConfigRunsFromTheVectorWithTheResetStatus) {
	tms34010_regs r = context();
	EXPECT_EQ(r.pc, kCode);
	EXPECT_EQ(r.reset_pending, 0u);
	EXPECT_EQ(r.tms34020_mode, 0u);
	EXPECT_NE(r.config, nullptr);
	EXPECT_NE(r.shift_buffer, nullptr);
	tms34010_reset(nullptr);
	EXPECT_EQ(context().irq_ack, nullptr) << "reset clears the callback";
	// GETST A0
	put(kCode, {0x0180});
	EXPECT_EQ(tms34010_execute(0), 1 + 6);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0), 0x10u);
}

TEST_F(EntryTest, ProgramWritingTheHaltBitFinishesItsGroup) {
	// MOVI 0x8000,A0; MOVI HSTCTLH,A1; MOVE A0,*A1,0; ADDK 1,A2; ADDK 1,A2 ...
	put(kCode, {0x09C0, 0x8000, 0x09E1, lo(0xC0000100u), hi(0xC0000100u), rr(0x8000, 0, 1), 0x1022, 0x1022, 0x1022,
	            0x1022});
	tms34010_regs r = context();
	r.pc = kCode;
	put_context(r);
	// group 1: MOVI, MOVI, MOVE (its write zeroes the counter, then the
	// MOVE's own cycle is charged), ADDK
	EXPECT_EQ(tms34010_execute(1000), 1000 + 1 + 1);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 2), 1u);
	EXPECT_EQ(tms34010_ICount, -2);
	EXPECT_EQ(host::tms().halt_calls.back(), std::make_pair(0, 1));
	EXPECT_EQ(tms34010_execute(1000), 1000);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 2), 1u);
}

TEST_F(EntryTest, RegisterNumbersAndStackSlots) {
	tms34010_regs r = context();
	for (unsigned i = 0; i < 15; ++i) {
		A(r, i) = 0xA0000000u + i;
		B(r, i) = 0xB0000000u + i;
	}
	SP(r) = kStack;
	r.pc = kCode + 0x40;
	put_context(r);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_PC), kCode + 0x40);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_SP), kStack);
	for (unsigned i = 0; i < 15; ++i) {
		EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + static_cast<int>(i)), 0xA0000000u + i);
		EXPECT_EQ(tms34010_get_reg(TMS34010_R_B0 + static_cast<int>(i)), 0xB0000000u + i);
	}
	for (int n : {-1, 0, 34, 1000, INT32_MAX}) {
		EXPECT_EQ(tms34010_get_reg(n), 0u) << n;
		tms34010_set_reg(n, 0x12345678);
	}
	tms34010_regs after = context();
	EXPECT_EQ(std::memcmp(after.regs, r.regs, sizeof r.regs), 0);
	EXPECT_EQ(after.pc, r.pc);

	// ST: the copy, never the live flags.
	tms34010_set_reg(TMS34010_R_ST, 0xFFFFFFFF);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_ST), 0xFFFFFFFFu);
	EXPECT_EQ(context().not_z, r.not_z);

	// Slot -2 is the long at SP, -3 the one at SP + 32; writes store 16 bits.
	set_long(kStack, 0x11112222);
	set_long(kStack + 32, 0x33334444);
	EXPECT_EQ(tms34010_get_reg(-2), 0x11112222u);
	EXPECT_EQ(tms34010_get_reg(-3), 0x33334444u);
	tms34010_set_reg(-3, 0xABCDEF01);
	EXPECT_EQ(long_at(kStack + 32), 0x3333EF01u);
	// Far slots wrap in the bit-address space, no overflow.
	EXPECT_EQ(tms34010_get_reg(INT32_MIN), long_at(kStack + static_cast<uint32_t>((-2ll - INT32_MIN) * 32)));

	// PC written as a register is stored without re-targeting the window.
	host::log_enable(true);
	tms34010_set_reg(TMS34010_R_PC, 0x1234);
	EXPECT_EQ(tms34010_get_pc(), 0x1234u);
	EXPECT_TRUE(host::log().empty());
}

TEST_F(EntryTest, ContextRoundTripCarriesTheModeAndSizeIsTheRecord) {
	EXPECT_EQ(tms34010_get_context(nullptr), sizeof(tms34010_regs));
	EXPECT_EQ(tms34020_get_context(nullptr), sizeof(tms34010_regs));
#if UINTPTR_MAX == 0xFFFFFFFFu
	EXPECT_EQ(tms34010_get_context(nullptr), 1156u);
#endif
	tms34020_reset(nullptr);
	EXPECT_EQ(context().tms34020_mode, 1u);
	tms34010_regs saved = context();
	tms34010_reset(nullptr);
	EXPECT_EQ(context().tms34020_mode, 0u);
	put_context(saved);
	EXPECT_EQ(context().tms34020_mode, 1u);
	// In 34020 mode opcode 0x0040 costs nothing and is not a trap.
	put(kCode, {0x0040});
	tms34010_regs r = context();
	r.pc = kCode;
	put_context(r);
	EXPECT_EQ(tms34010_execute(0), 6);
	EXPECT_EQ(tms34010_get_pc(), kCode + 16);

	// A byte-for-byte copy: nothing outside the record is needed to resume.
	tms34010_regs a = context();
	tms34010_reset(nullptr);
	put_context(a);
	tms34010_regs b = context();
	EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST_F(EntryTest, SetContextTakesAPendingInterruptAlsoWithNull) {
	set_long(0xFFFFFFC0u, kCode + 0x200);
	tms34010_regs r = context();
	r.io_regs[TMS34010_INTPEND] = 0x0002;
	r.io_regs[TMS34010_INTENB] = 0x0002;
	r.ie_flag = 1;
	put_context(r);
	EXPECT_EQ(tms34010_get_pc(), kCode + 0x200);
	ASSERT_EQ(ack_calls().size(), 1u);
	EXPECT_EQ(ack_calls()[0].line, 0);

	// An INTPEND write makes the interrupt pending without a check; a null
	// set_context then takes it.
	r.io_regs[TMS34010_INTPEND] = 0;
	put_context(r);
	EXPECT_EQ(tms34010_get_pc(), kCode);
	tms34010_io_register_w(0x24, 0x0002);
	EXPECT_EQ(tms34010_get_pc(), kCode);
	tms34010_set_context(nullptr);
	EXPECT_EQ(tms34010_get_pc(), kCode + 0x200);
	EXPECT_EQ(ack_calls().size(), 2u);
}

TEST_F(EntryTest, SetContextRetargetsTheWindow) {
	host::Bus29 &bus = host::bus29();
	bus.set_mode(host::FetchMode::MultiRegion);
	bus.set_region(0x100000, 0x1003FF, 7);
	bus.region_image(7)[0x100000] = 0x00;
	tms34010_regs r = context();
	r.pc = 0x100000u << 3;
	host::log_enable(true);
	put_context(r);
	EXPECT_EQ(ophw, 7);
	EXPECT_EQ(data_log().size(), 0u);
	ASSERT_EQ(host::log().size(), 1u);
	EXPECT_EQ(host::log()[0], opbase(0x100000u << 3));
	host::log_clear();
	tms34010_set_context(nullptr);
	EXPECT_TRUE(host::log().empty()) << "the window already maps the PC";
}

TEST_F(EntryTest, InfoTextsDasmAndTheNmiLine) {
	EXPECT_STREQ(tms34010_info(nullptr, CORE_TEXT_NAME), "TMS34010");
	EXPECT_STREQ(tms34020_info(nullptr, CORE_TEXT_NAME), "TMS34020");
	EXPECT_STREQ(tms34010_info(nullptr, CORE_TEXT_FAMILY), "Texas Instruments 34010");
	EXPECT_STREQ(tms34020_info(nullptr, CORE_TEXT_FAMILY), "Texas Instruments 34020");
	EXPECT_STREQ(tms34010_info(nullptr, CORE_TEXT_VERSION), "1.0");
	EXPECT_STREQ(tms34020_info(nullptr, CORE_TEXT_SOURCE), "src/cpu/tms34010/tms34010");
	EXPECT_STRNE(tms34010_info(nullptr, CORE_TEXT_CREDITS), "");
	EXPECT_STREQ(tms34010_info(nullptr, 0x86), "");
	EXPECT_STREQ(tms34020_info(nullptr, -1), "");

	put(kCode, {0xABCD});
	char text[16];
	EXPECT_EQ(tms34010_dasm(text, kCode), 2);
	EXPECT_STREQ(text, "$ABCD");
	EXPECT_EQ(tms34020_dasm(nullptr, kCode + 8), 2);

	tms34010_regs before = context();
	for (int s : {1, 0, 1, -7}) tms34010_set_nmi_line(s);
	tms34010_regs after = context();
	EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(EntryTest, ExitReleasesTheBufferOnce) {
	const int live = host::alloc_stats().live_blocks;
	const int frees = host::alloc_stats().frees_zeroru;
	tms34010_exit();
	EXPECT_EQ(host::alloc_stats().live_blocks, live - 1);
	EXPECT_EQ(host::alloc_stats().frees_zeroru, frees + 1);
	EXPECT_EQ(context().shift_buffer, nullptr);
	tms34010_exit();
	EXPECT_EQ(host::alloc_stats().frees_zeroru, frees + 1);
	EXPECT_EQ(host::alloc_stats().null_frees, 0);
}

}  // namespace
}  // namespace tmstest
