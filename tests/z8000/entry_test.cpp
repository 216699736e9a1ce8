// The entry points: reset, context copies, register numbers, info texts,
// dasm, the table's life cycle and what the loop leaves in prefetch.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "z8000_fixture.h"

namespace z8ktest {
namespace {

constexpr uint16_t NOP = 0x8D07;

TEST_F(Z8000Test, reset_clears_the_record_and_loads_the_reset_words) {
	z8000_Regs r = context();
	std::memset(&r, 0xA5, sizeof r);
	r.irq_ack = &scripted_ack;
	put_context(r);
	put_word(2, 0x5000 | C);
	put_word(4, 0x2346);
	host::log_clear();
	host::log_enable(true);
	z8000_reset(nullptr);
	host::log_enable(false);
	const z8000_Regs after = context();
	EXPECT_EQ(after.pc, 0x2346);
	EXPECT_EQ(after.fcw, 0x5000 | C);
	EXPECT_EQ(after.irq_ack, nullptr);
	z8000_Regs zero;
	std::memset(&zero, 0, sizeof zero);
	zero.pc = after.pc;
	zero.fcw = after.fcw;
	EXPECT_EQ(std::memcmp(&after, &zero, sizeof zero), 0);
	// the reset words are read as words, and the window follows pc
	ASSERT_GE(host::log().size(), 2u);
	EXPECT_EQ(host::log()[0], (host::Access{host::Op::ReadWord, 2, 0x5000 | C}));
	EXPECT_EQ(host::log()[1], (host::Access{host::Op::ReadWord, 4, 0x2346}));
}

TEST_F(Z8000Test, register_numbers) {
	const struct { int number; unsigned value; } regs[] = {
		{Z8000_R_PC, 0x1234}, {Z8000_R_NSP, 0x2345}, {Z8000_R_FCW, 0x4567}, {Z8000_R_PSAP, 0x5678},
		{Z8000_R_REFRESH, 0x6789}, {Z8000_R_REQUEST, 0x0100}, {Z8000_R_SERVED, 0x89AB}, {Z8000_R_VI_FCW_ADDRESS, 0x9ABC},
		{Z8000_R_NMI_LINE, 7}, {Z8000_R_NVI_LINE, 0x12345}, {Z8000_R_VI_LINE, 1},
	};
	for (const auto &r : regs) {
		z8000_set_reg(r.number, r.value | (r.number < Z8000_R_NMI_LINE ? 0xABC0000u : 0));
		EXPECT_EQ(z8000_get_reg(r.number), r.value) << r.number;
	}
	for (unsigned n = 0; n < 16; ++n) z8000_set_reg(Z8000_R_R0 + static_cast<int>(n), 0x10000 | (0x0F0F * n));
	for (unsigned n = 0; n < 16; ++n) EXPECT_EQ(z8000_get_reg(Z8000_R_R0 + static_cast<int>(n)), 0x0F0F * n);
	// the line registers store without acting on the requests
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), 0x0100u);
	// numbers the core does not know
	for (int n : {0, 28, 100, INT_MAX}) {
		z8000_set_reg(n, 0xFFFF);
		EXPECT_EQ(z8000_get_reg(n), 0u) << n;
	}
	// prev_pc: copied with the context, never written by execution
	z8000_Regs r = context();
	r.prev_pc = 0x4321;
	r.pc = kStart;
	put_context(r);
	put_words(kStart, {NOP});
	step();
	EXPECT_EQ(z8000_get_reg(PSEUDO_REG_PREV_PC), 0x4321u);
	z8000_set_reg(PSEUDO_REG_PREV_PC, 0x1111);
	EXPECT_EQ(z8000_get_reg(PSEUDO_REG_PREV_PC), 0x4321u);
	// SP is the other mode's stack pointer
	z8000_set_sp(0x17777);
	EXPECT_EQ(z8000_get_sp(), 0x7777u);
	EXPECT_EQ(z8000_get_reg(Z8000_R_NSP), 0x7777u);
}

// set_pc and set_context re-check the fetch window, set_reg of PC does not.
TEST_F(Z8000Test, window_checks_of_the_entry_points) {
	mem().set_mode(host::FetchMode::MultiRegion);
	mem().set_region(0x6000, 0x6FFF, 2);
	auto rebased = [] {
		for (const host::Access &a : host::log())
			if (a.op == host::Op::SetOpBase) return true;
		return false;
	};
	host::log_enable(true);
	host::log_clear();
	z8000_set_reg(Z8000_R_PC, 0x6000);
	EXPECT_FALSE(rebased());
	z8000_set_pc(0x6000);
	EXPECT_TRUE(rebased());
	EXPECT_EQ(ophw, 2);
	host::log_clear();
	z8000_Regs r = context();
	r.pc = 0x1000;
	put_context(r);
	EXPECT_TRUE(rebased());
	EXPECT_EQ(ophw, 0);
	host::log_clear();
	z8000_set_context(nullptr);
	EXPECT_EQ(z8000_get_context(nullptr), sizeof(z8000_Regs));
	EXPECT_FALSE(rebased());
	host::log_enable(false);
}

TEST_F(Z8000Test, info_and_dasm) {
	EXPECT_STREQ(z8000_info(nullptr, CORE_TEXT_NAME), "Z8002");
	EXPECT_STREQ(z8000_info(nullptr, CORE_TEXT_FAMILY), "Zilog Z8000");
	EXPECT_STREQ(z8000_info(nullptr, CORE_TEXT_VERSION), "1.1");
	EXPECT_STREQ(z8000_info(nullptr, CORE_TEXT_SOURCE), "src/cpu/z8000/z8000");
	EXPECT_STRNE(z8000_info(nullptr, CORE_TEXT_CREDITS), "");
	for (int code : {0, 0x80, 0x86, -1}) EXPECT_STREQ(z8000_info(nullptr, code), "") << code;
	put_word(0x1234, 0xBEEF);
	char text[16];
	EXPECT_EQ(z8000_dasm(text, 0x1234), 2);
	EXPECT_STREQ(text, "$BEEF");
	EXPECT_EQ(z8000_dasm(nullptr, 0x1234), 2);
}

// init builds once; deinit and exit release with zeroru_free; reset builds
// the table again.
TEST_F(Z8000Test, table_life_cycle) {
	exec_entry *t = z8000_exec;
	const int allocations = host::alloc_stats().allocations;
	z8000_init();
	EXPECT_EQ(z8000_exec, t);
	EXPECT_EQ(host::alloc_stats().allocations, allocations);
	const int zeroru = host::alloc_stats().frees_zeroru;
	z8000_exit();
	EXPECT_EQ(z8000_exec, nullptr);
	EXPECT_EQ(host::alloc_stats().frees_zeroru, zeroru + 1);
	z8000_deinit();  // nothing left to release
	EXPECT_EQ(host::alloc_stats().frees_zeroru, zeroru + 1);
	EXPECT_EQ(host::alloc_stats().double_frees, 0);
	z8000_reset(nullptr);
	ASSERT_NE(z8000_exec, nullptr);
	EXPECT_EQ(host::alloc_stats().sizes.back(), static_cast<int>(65536 * sizeof(exec_entry)));
}

// A host function may release the table while a slice runs: the slice
// ends on the table it started with, which is freed when it returns.
TEST_F(Z8000Test, table_released_from_a_host_function_during_a_slice) {
	put_words(kStart, {0x6F01, 0x0500, 0x8D07, 0x8D07, 0xE8FF});  // LD 0500h,R1; NOP; NOP; JR to itself
	z8000_set_pc(kStart);
	const int zeroru = host::alloc_stats().frees_zeroru;
	int frees_seen_in_hook = -1;
	mem().on_write = [&](uint32_t, uint32_t) {
		z8000_deinit();
		frees_seen_in_hook = host::alloc_stats().frees_zeroru;
		z8000_ICount = 30;  // and the host keeps the slice going
	};
	// the host set the counter to 30: two NOPs and three JRs take it to -2
	EXPECT_EQ(z8000_execute(0), 2);
	mem().on_write = nullptr;
	EXPECT_EQ(z8000_exec, nullptr);
	EXPECT_EQ(frees_seen_in_hook, zeroru);
	EXPECT_EQ(host::alloc_stats().frees_zeroru, zeroru + 1);
	EXPECT_EQ(host::alloc_stats().double_frees, 0);
	EXPECT_EQ(z8000_execute(10), 10);  // no table: nothing runs
	z8000_init();
}

// Hosts may patch the exported table: the loop runs the entry's handler,
// charges its cycles and fetches its words, also for the opcodes whose
// handlers the core stamps per opcode.
TEST_F(Z8000Test, a_patched_table_entry_is_what_runs) {
	static int calls;
	static uint16_t pc_seen, second_word_seen;
	static int count_seen;
	calls = 0;
	const auto patched = [] {
		++calls;
		pc_seen = static_cast<uint16_t>(z8000_get_pc());
		second_word_seen = context().prefetch[1];
		count_seen = z8000_ICount;
	};
	for (const uint16_t op : {uint16_t{0xA911}, uint16_t{0x8166}, uint16_t{0xEE01}, uint16_t{0x8D07}}) {
		SCOPED_TRACE(op);
		exec_entry &e = z8000_exec[op];
		const exec_entry saved = e;
		e.handler = patched;
		e.cycles = 17;
		e.words = 2;
		set_reg(1, 0x1234);
		set_reg(6, 0x0101);
		calls = 0;
		const int used = run({op, 0xBEEF});
		e = saved;
		EXPECT_EQ(calls, 1);
		EXPECT_EQ(used, 17);
		EXPECT_EQ(count_seen, -17);
		EXPECT_EQ(pc_seen, kStart + 4);
		EXPECT_EQ(second_word_seen, 0xBEEF);
		EXPECT_EQ(reg(1), 0x1234);  // the core's own handler did not run
		EXPECT_EQ(reg(6), 0x0101);
		EXPECT_EQ(z8000_get_pc(), kStart + 4u);
	}
}

// Later words of an instruction straddling FFFFh come from 0000h on; a
// one-word instruction leaves the extension words as they were.
TEST_F(Z8000Test, prefetch_and_wrap) {
	put_words(0xFFFE, {0x1400});  // LDL RR0,#...
	put_words(0x0000, {0x1234, 0x5678});
	z8000_set_pc(0xFFFE);
	EXPECT_EQ(step(), 11);
	EXPECT_EQ(reg(0), 0x1234);
	EXPECT_EQ(reg(1), 0x5678);
	EXPECT_EQ(z8000_get_pc(), 0x0004u);
	put_words(0x0004, {NOP});
	step();
	const z8000_Regs r = context();
	EXPECT_EQ(r.prefetch[0], NOP);
	EXPECT_EQ(r.prefetch[1], 0x1234);
	EXPECT_EQ(r.prefetch[2], 0x5678);
}

// Budgets far below zero: one instruction runs and the result is its cost;
// nothing wraps.
TEST_F(Z8000Test, extreme_budgets) {
	put_words(kStart, {0xE8FF});  // JR to itself, 6 cycles a pass
	z8000_set_pc(kStart);
	EXPECT_EQ(z8000_execute(INT_MIN), 6);
	EXPECT_EQ(z8000_execute(-1), 6);
	EXPECT_EQ(z8000_execute(11), 12);
}

}  // namespace
}  // namespace z8ktest
