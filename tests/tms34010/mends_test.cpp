// Faults of the first design that the core does not have: each case here
// fails (or crashes, or trips a sanitizer) on the design as first written.
#include <cmath>
#include <limits>

#include "tms_fixture.h"

namespace tmstest {
namespace {

using MendTest = TmsTest;

// The context is copied by the record's own size, both ways.
TEST_F(MendTest, ContextCopiesAreTheRecordsSize) {
	std::vector<uint8_t> buffer(sizeof(tms34010_regs) + 64, 0xEE);
	EXPECT_EQ(tms34010_get_context(buffer.data()), sizeof(tms34010_regs));
	for (size_t i = sizeof(tms34010_regs); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
	tms34010_regs r;
	std::memcpy(&r, buffer.data(), sizeof r);
	EXPECT_EQ(r.pc, kCode);
	EXPECT_EQ(r.config, context().config);
}

// Offsets past the 32 registers would reach the record's pointers.
TEST_F(MendTest, IoOffsetsOutsideTheRegistersAreIgnored) {
	const tms34010_regs before = context();
	for (int offset : {0x40, 0x41, 0x48, 0x1000, -1, -2, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
		tms34010_io_register_w(offset, 0xFFFF);
		EXPECT_EQ(tms34010_io_register_r(offset), 0) << offset;
	}
	const tms34010_regs after = context();
	EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
	// The last register is still reached at 0x3E and 0x3F.
	tms34010_io_register_w(0x3F, 0x1234);
	EXPECT_EQ(tms34010_io_register_r(0x3E), 0x1234);
}

// A processor number outside 0-3 arms no timer and indexes nothing; the
// timer arrays of 0-3 still work.
TEST_F(MendTest, ProcessorNumbersOutsideTheFourHaveNoTimers) {
	for (int cpu : {4, 7, -1, 1000}) {
		host::tms().active_cpu = cpu;
		tms34010_io_register_w(TMS34010_DPYINT * 2, 100 + cpu);
		tms34010_io_register_w(TMS34010_VSBLNK * 2, 200 + cpu);
		tms34010_io_register_w(TMS34010_VEBLNK * 2, 20 + cpu);
		EXPECT_EQ(host::tms().armed_timers(), 0) << cpu;
	}
	host::tms().active_cpu = 3;
	tms34010_io_register_w(TMS34010_DPYINT * 2, 99);
	EXPECT_EQ(host::tms().armed_timers(), 2);
	tms34010_exit();
	EXPECT_EQ(host::tms().armed_timers(), 0) << "exit cancels what is armed";
	EXPECT_EQ(host::tms().bad_removes, 0u);
}

// A host-port access from outside any processor has no previous processor:
// nothing is swapped back or re-based for it.
TEST_F(MendTest, HostPortWithoutAPreviousProcessorSkipsTheRebase) {
	static int rebases = 0;
	rebases = 0;
	cpuintf[5].fetch_rebase = [](int) { ++rebases; };
	cpuintf[5].pc_reader = []() -> unsigned { return 0; };
	host::tms().board.cpus[1].processor_type = 5 | 0x0300;  // bits 8-15 masked off
	host::tms().active_cpu = 1;
	tms34010_host_w(0, TMS34010_HOST_ADDRESS_L, lo(kData));
	tms34010_host_w(0, TMS34010_HOST_ADDRESS_H, hi(kData));
	tms34010_host_w(0, TMS34010_HOST_DATA, 0xBEEF);
	EXPECT_EQ(word_at(kData), 0xBEEF);
	EXPECT_EQ(rebases, 1);
	EXPECT_EQ(host::tms().context_swaps, (std::vector<int>{0, 1}));
	host::tms().context_swaps.clear();
	for (int none : {-1, 4, 99}) {
		host::tms().active_cpu = none;
		EXPECT_EQ(tms34010_host_r(0, TMS34010_HOST_DATA), 0xBEEF);
	}
	EXPECT_EQ(rebases, 1);
	EXPECT_EQ(host::tms().context_swaps, (std::vector<int>{0, 0, 0}));
	// A processor type beyond the table is skipped as well.
	host::tms().active_cpu = 1;
	host::tms().board.cpus[1].processor_type = CPU_TYPE_COUNT + 1;
	tms34010_host_r(0, TMS34010_HOST_DATA);
	EXPECT_EQ(rebases, 1);
}

// The illegal-opcode trap halts cleanly when its target cannot run: once,
// with the window on the new PC and the slice ended.
TEST_F(MendTest, TrapsThatCannotRunHaltOnce) {
	struct Target {
		const char *name;
		uint32_t vector_target;
		uint16_t word_there;
		bool mode20;
	};
	const Target targets[] = {
		{"zero vector", 0, 0x0000, false},
		{"unimplemented opcode", kCode + 0x800, 0x0050, false},
		{"34020 opcode in 34010 mode", kCode + 0x800, 0x0040, false},
		{"unimplemented opcode in 34020 mode", kCode + 0x800, 0x0050, true},
	};
	for (const Target &t : targets) {
		SCOPED_TRACE(t.name);
		if (t.mode20)
			tms34020_reset(nullptr);
		else
			tms34010_reset(nullptr);
		host::tms().halt_calls.clear();
		host::bus29().set_mode(host::FetchMode::MultiRegion);
		host::bus29().set_region(0, 0x3FF, 3);
		fill(kCode, 0x100, 0x0050);  // illegal opcodes all the way
		set_long(0xFFFFFC20u, t.vector_target);
		if (t.vector_target) put(t.vector_target, {t.word_there});
		tms34010_regs r = context();
		r.pc = kCode;
		SP(r) = kStack;
		put_context(r);
		host::log_clear();
		host::log_enable(true);
		EXPECT_EQ(tms34010_execute(1000), 1000 + 0) << "the trap zeroes the counter";
		host::log_enable(false);
		EXPECT_EQ(tms34010_get_pc(), t.vector_target);
		EXPECT_EQ(tms34010_get_sp(), kStack - 64) << "one frame only";
		ASSERT_EQ(host::tms().halt_calls.size(), 1u);
		EXPECT_EQ(host::tms().halt_calls[0], std::make_pair(0, 1));
		if (t.vector_target == 0) {
			EXPECT_EQ(ophw, 3) << "the window follows the PC to 0";
		}
		EXPECT_EQ(context().io_regs[TMS34010_HSTCTLH], 0) << "only the host's halt line";
		// A host that runs the processor anyway does not push frames away.
		EXPECT_EQ(tms34010_execute(100), 100);
		EXPECT_EQ(tms34010_get_sp(), kStack - 64);
		EXPECT_EQ(tms34010_get_pc(), t.vector_target);
		host::bus29().clear();
		SetUp();
	}
}

// A PC whose bit 3 is set puts its opcode word at an odd byte address.
TEST_F(MendTest, PcAtAnOddByteAddress) {
	// ADDK 1,A1 then JRUC -1, at byte address 0x2801.
	const uint32_t odd = (0x2801u << 3);
	host::bus29().load(0x2801, {0x21, 0x10, 0xFF, 0xC0});
	tms34010_regs r = context();
	r.pc = odd;
	A(r, 1) = 5;
	put_context(r);
	EXPECT_EQ(tms34010_execute(0), 1 + 2 + 2 + 2);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), 6u);
	EXPECT_EQ(tms34010_get_pc(), odd + 16);
	// Immediates there too: MOVI IL at an odd byte address.
	host::bus29().load(0x2901, {0xE2, 0x09, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xC0});
	r.pc = 0x2901u << 3;
	put_context(r);
	tms34010_execute(0);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 2), 0x12345678u);
}

// An interrupt an instruction's memory access lets in (a write that enables
// a pending interrupt) is taken after the whole instruction: it stacks the
// PC after it, and the instruction's post-increment uses its own field step.
TEST_F(MendTest, InterruptInsideAnIntenbWriteStacksTheRightPc) {
	const uint32_t intenb = 0xC0000110u;
	set_long(0xFFFFFFC0u, kCode + 0x800);
	put(kCode + 0x800, {kSelfJump});
	struct Form {
		const char *name;
		std::vector<uint16_t> code;
		uint32_t fs0;
	};
	const Form forms[] = {
		{"MOVE A0,*A1(0)", {rr(0xB000, 0, 1), 0x0000}, 16},
		{"MOVE A0,@INTENB", {0x0580, lo(intenb), hi(intenb)}, 16},
		{"MOVB A0,@INTENB", {0x05E0, lo(intenb), hi(intenb)}, 16},
		{"MOVE A0,*A1+ with 8-bit fields", {rr(0x9000, 0, 1)}, 8},
		{"MOVE *A2,*A1", {rr(0x8800, 2, 1)}, 16},
		{"MMTM A3 into INTENB", {rr(0x0980, 0, 3), 0x8000}, 16},
	};
	for (const Form &f : forms) {
		SCOPED_TRACE(f.name);
		tms34010_regs r = context();
		r.pc = kCode;
		SP(r) = kStack;
		r.ie_flag = 1;
		r.fs0 = f.fs0;
		A(r, 0) = 0x00020002;  // a 32-bit store puts the upper half in INTPEND: X1 stays pending
		A(r, 1) = intenb;
		A(r, 2) = kData;
		A(r, 3) = intenb + 32;  // MMTM stores below the pointer
		host::bus29().set_dword(kData >> 3, 0x0002);
		r.io_regs[TMS34010_INTENB] = 0;
		r.io_regs[TMS34010_INTPEND] = 0x0002;
		put_context(r);
		fill(kCode, 16);
		put(kCode, f.code);
		tms34010_execute(0);
		EXPECT_EQ(tms34010_get_pc(), kCode + 0x800);
		EXPECT_EQ(long_at(kStack - 32), kCode + 16 * static_cast<uint32_t>(f.code.size()));
		if (f.fs0 == 8) {
			EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), intenb + 8);
		}
	}
}

// The acknowledge callback may be missing; the frame rate may be anything;
// the shift buffer survives resets and may be missing; a null config is
// the default one.
TEST_F(MendTest, NullCallbackFrameRatesShiftBufferAndConfig) {
	tms34010_set_irq_callback(nullptr);
	tms34010_regs r = context();
	r.ie_flag = 1;
	r.io_regs[TMS34010_INTENB] = 0x0002;
	put_context(r);
	tms34010_set_irq_line(TMS34010_INT_X1, 1);

	for (float fps : {0.0f, 0.5f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
	                  -std::numeric_limits<float>::infinity(), 1e30f}) {
		host::tms().board.frames_per_second = fps;
		tms34010_reset(nullptr);
	}
	host::tms().board.frames_per_second = 60.0f;
	Machine = nullptr;
	tms34010_reset(nullptr);
	Machine = &host::tms().machine;

	const int allocations = host::alloc_stats().allocations;
	const int live = host::alloc_stats().live_blocks;
	uint16_t *buffer = context().shift_buffer;
	for (int i = 0; i < 5; ++i) tms34010_reset(nullptr);
	tms34020_reset(nullptr);
	EXPECT_EQ(host::alloc_stats().allocations, allocations) << "reset keeps the buffer";
	EXPECT_EQ(host::alloc_stats().live_blocks, live);
	EXPECT_EQ(context().shift_buffer, buffer);

	// Without a buffer (the allocation failed) the core runs and exits.
	tms34010_exit();
	host::alloc_fail_after(0);
	tms34010_reset(nullptr);
	host::alloc_fail_after(-1);
	EXPECT_EQ(context().shift_buffer, nullptr);
	tms34010_exit();
	EXPECT_EQ(host::alloc_stats().null_frees, 0);

	// A null config is the default: every member null, not halted.
	tms34010_reset(nullptr);
	ASSERT_NE(context().config, nullptr);
	EXPECT_EQ(context().config->halt_at_reset, 0);
	EXPECT_EQ(context().config->host_interrupt_out, nullptr);
	tms34010_host_w(0, TMS34010_HOST_CONTROL, 0x0080);  // callbacks of a null config are skipped
	tms34010_io_register_w(TMS34010_HSTCTLL * 2, 0x0080);
}

// Reset during a host-port access (from the access's own memory hook) halts
// the live record, not the one the access was reaching.
TEST_F(MendTest, ResetClearsTheHostPortRecordBeforeItsHaltWrite) {
	static Tms34010Config halt_config = {};
	halt_config.halt_at_reset = 1;
	tms34010_regs saved = context();
	saved.io_regs[TMS34010_HSTCTLH] = 0x0000;
	std::memcpy(host::tms().save_area[2], &saved, sizeof saved);
	host::tms().saving[2] = true;
	host::tms().active_cpu = 0;
	host::bus29().on_write = [](uint32_t, uint32_t) { tms34010_reset(&halt_config); };
	tms34010_host_w(2, TMS34010_HOST_ADDRESS_L, lo(kData));
	tms34010_host_w(2, TMS34010_HOST_ADDRESS_H, hi(kData));
	tms34010_host_w(2, TMS34010_HOST_DATA, 0x1234);
	host::bus29().on_write = nullptr;
	tms34010_regs held;
	std::memcpy(&held, host::tms().save_area[2], sizeof held);
	EXPECT_EQ(held.io_regs[TMS34010_HSTCTLH], 0) << "the saved copy is not the one being reset";
	EXPECT_EQ(context().io_regs[TMS34010_HSTCTLH], 0x8000);
	EXPECT_EQ(host::tms().halt_calls.back(), std::make_pair(0, 1));
}

// pc comes round from the last word of the address space to 0, also in the
// middle of an instruction's words.  The window set for the top region does
// not reach address 0: it must follow pc there before the next word is read.
TEST_F(MendTest, PcComesRoundFromTheTopOfTheAddressSpace) {
	struct Case {
		const char *what;
		uint32_t start;
		std::vector<uint16_t> top, low;  // words from start, and from 0
		uint32_t a3, end_pc;
	};
	// MOVI IW / IL to A3, then MOVI IW 0x2222,A4 and a jump to itself.
	const Case cases[] = {
		{"the next opcode at 0", 0xFFFFFFE0u, {0x09C3, 0x1111}, {0x09C4, 0x2222, kSelfJump}, 0x1111, 32},
		{"the immediate at 0", 0xFFFFFFF0u, {0x09C3}, {0x1111, 0x09C4, 0x2222, kSelfJump}, 0x1111, 48},
		{"a long's upper half at 0", 0xFFFFFFE0u, {0x09E3, 0x5678}, {0x1234, 0x09C4, 0x2222, kSelfJump}, 0x12345678,
		 48},
		{"the long ends at the top", 0xFFFFFFD0u, {0x09E3, 0x5678, 0x1234}, {0x09C4, 0x2222, kSelfJump}, 0x12345678,
		 32},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		put(c.start, c.top);
		put(0, c.low);
		tms34010_regs r = context();
		r.pc = c.start;
		put_context(r);
		host::log_clear();
		host::log_enable(true);
		tms34010_execute(0);
		host::log_enable(false);
		EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 3), c.a3);
		EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 4), 0x2222u);
		EXPECT_EQ(tms34010_get_pc(), c.end_pc);
		EXPECT_EQ(ophw, cur_mrhard[0]) << "the window is on the region of 0";
	}
}

// The disassembler reads a word of any region and leaves the window on the
// processor's pc.
TEST_F(MendTest, DasmOfAnotherRegionLeavesTheWindowOnThePc) {
	put(0xFFFFFF00u, {0xABCD});
	put(kCode, {0x1357});
	tms34010_set_pc(kCode);
	const unsigned char region = ophw;
	ASSERT_NE(cur_mrhard[0xFFFFFF00u >> 13], region);
	char text[16];
	tms34010_dasm(text, 0xFFFFFF00u);
	EXPECT_STREQ(text, "$ABCD");
	EXPECT_EQ(ophw, region);
	tms34010_dasm(text, kCode);
	EXPECT_STREQ(text, "$1357");
}

}  // namespace
}  // namespace tmstest
