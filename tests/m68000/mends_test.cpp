// Faults this core repairs: each test fails on a core built exactly as the
// interfaces were first described.
#include <climits>

#include "m68k_fixture.h"

namespace m68ktest {
namespace {

using host::Access;
using host::Op;

class Mends : public M68kFixture {
protected:
	// A device at 0xF00000 that runs `action` when read; everything else
	// the instructions here read is a long (the vector) from memory.
	template <class F>
	static void device(F action) {
		bus().on_read = [action](uint32_t addr) -> int {
			if (addr != 0x00F00000) return static_cast<int>(peek32(addr));
			action();
			return 0xBEEF;
		};
	}
};

// An interrupt raised by a device while an instruction reads it waits for
// the instruction to end: the write and the extension word still belong to
// the interrupted instruction, and the frame holds the next address.
TEST_F(Mends, InterruptFromAMemoryFunctionWaitsForTheInstructionBoundary) {
	code({0x31D0, 0x2000, 0x4E71});  // MOVE.W (A0),$2000.W; NOP
	set_a(0, 0x00F00000);
	set_sr(0x2000);
	device([] { m68k_set_irq(5); });
	const int used = run(1);
	bus().on_read = nullptr;
	EXPECT_EQ(peek16(0x2000), 0xBEEFu);
	EXPECT_EQ(acks().levels, std::vector<int>{5});
	EXPECT_EQ(pc(), handler_of(29));
	EXPECT_EQ(peek32(a(7) + 2), kCodeStart + 4);
	EXPECT_EQ(used, 16 + 44);  // the interrupt's cycles go to this slice
	EXPECT_EQ(context().pending_cycles, 0u);
}

// While the request waits, the timeslice calls see and move the slice as
// if nothing were pending.
TEST_F(Mends, TimesliceCallsAfterALatchedRequest) {
	std::vector<uint16_t> prog;
	for (int i = 0; i < 20; ++i) prog.insert(prog.end(), {0x3010});  // MOVE.W (A0),D0: 8 cycles
	code(prog);
	words(handler_of(29), std::vector<uint16_t>(40, 0x4E71));
	set_a(0, 0x00F00000);
	set_sr(0x2000);
	int seen_remaining = 0, seen_run = 0;
	device([&] {
		m68k_set_irq(5);
		seen_remaining = m68k_cycles_remaining();
		seen_run = m68k_cycles_run();
		m68k_modify_timeslice(20);
	});
	const int used = run(100);
	bus().on_read = nullptr;
	EXPECT_EQ(seen_remaining, 100);
	EXPECT_EQ(seen_run, 0);
	// 120 cycles: the MOVE (8), the interrupt's 44 charged at the end, and
	// NOPs of the handler for the rest: 8 + 28 * 4 = 120.
	EXPECT_EQ(used, 120 + 44);
	EXPECT_EQ(pc(), handler_of(29) + 2 * 28);
}

TEST_F(Mends, LevelSevenFromAMemoryFunctionIsTakenOnceAtTheBoundary) {
	code({0x3010, 0x4E71});  // MOVE.W (A0),D0
	set_a(0, 0x00F00000);
	set_sr(0x2700);
	device([] { m68k_set_irq(7); });
	run(0);
	bus().on_read = nullptr;
	EXPECT_EQ(acks().levels, std::vector<int>{7});
	EXPECT_EQ(pc(), handler_of(31));
	EXPECT_EQ(peek32(a(7) + 2), kCodeStart + 2);
}

TEST_F(Mends, LevelDroppedBeforeTheBoundaryIsNotTaken) {
	code({0x3010, 0x4E71});
	set_a(0, 0x00F00000);
	set_sr(0x2000);
	device([] {
		m68k_set_irq(4);
		m68k_set_irq(0);
	});
	run(0);
	bus().on_read = nullptr;
	EXPECT_TRUE(acks().levels.empty());
	EXPECT_EQ(pc(), kCodeStart + 2);
}

TEST_F(Mends, StateEntriesLeaveTheProcessorAsItIs) {
	code({0x4E71});
	set_d(0, 0x1234);
	set_sr(0x2715);
	m68k_set_irq(3);
	const m68ki_cpu_core before = context();
	M68K_UPPER(state_save)(nullptr);
	M68K_UPPER(state_load)(nullptr);
	const m68ki_cpu_core after = context();
	EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(Mends, LevelsOutsideZeroToSevenAreIgnored) {
	set_sr(0x2000);
	m68k_set_irq(3);
	acks().levels.clear();
	const uint32_t level = context().int_level;
	const uint32_t pc_now = pc();
	for (unsigned bad : {8u, 9u, 255u, 0x80000000u, 0xFFFFFFFFu}) m68k_set_irq(bad);
	for (int bad : {8, 100, -1, INT_MIN}) M68K_UPPER(set_irq_line)(bad, LINE_ACTIVE);
	EXPECT_EQ(context().int_level, level);
	EXPECT_TRUE(acks().levels.empty());
	EXPECT_EQ(pc(), pc_now);
}

TEST_F(Mends, MissingAcknowledgeCallbackMeansTheDefault) {
	m68ki_cpu_core c = context();
	c.irq_ack = nullptr;
	c.int_level = 0;
	m68k_set_context(&c);
	set_sr(0x2000);
	m68k_set_irq(6);
	EXPECT_EQ(pc(), handler_of(30));
	EXPECT_EQ(context().int_level, 0u);  // the default clears the input
}

TEST_F(Mends, DisassemblyReadsTheMaskedEvenAddress) {
	words(0x00FFFFFE, {0x4E75});
	words(0x2000, {0x7001});
	char text[16];
	EXPECT_EQ(M68K_UPPER(dasm)(text, 0xFFFFFFFF), 2);
	EXPECT_STREQ(text, "$4E75");
	EXPECT_EQ(M68K_UPPER(dasm)(text, 0x2001), 2);
	EXPECT_STREQ(text, "$7001");
}

// Disassembling another region moves the window there to read the word;
// the next slice must still fetch its own code, not that region's.
TEST_F(Mends, DisassemblyLeavesTheWindowOnThePc) {
	host::Space &b = bus();
	b.set_mode(host::FetchMode::MultiRegion);
	b.set_region(0x3000, 0x3FFF, 1);
	b.make_current();
	b.load_into(b.region_image(1), 0x3000, {0x4E, 0x75});
	code({0x7005});  // MOVEQ #5,D0
	char text[16];
	EXPECT_EQ(M68K_UPPER(dasm)(text, 0x3000), 2);
	EXPECT_STREQ(text, "$4E75");
	EXPECT_EQ(ophw, 0);
	// A caller that only wants the length passes no buffer.
	EXPECT_EQ(M68K_UPPER(dasm)(nullptr, 0x3000), 2);
	EXPECT_EQ(ophw, 0);
	step();
	EXPECT_EQ(d(0), 5u);
	EXPECT_EQ(pc(), kCodeStart + 2);
}

TEST_F(Mends, CounterArithmeticWrapsInsteadOfOverflowing) {
	code({0x60FE});  // BRA.B *
	m68ki_cpu_core c = context();
	c.pending_cycles = 100;
	m68k_set_context(&c);
	// The budget less the owed cycles would wrap; the slice starts at the
	// lowest start instead, with both counters raised by the same amount.
	// BRA * ends the slice by setting the counter to 0, which counts that
	// lowest start too: one instruction runs.
	constexpr int kRun = -0x40000000 + 100 + 10;
	EXPECT_EQ(run(INT_MIN), kRun);
	// Growing the slice keeps the cycles run, and so does ending it, even
	// when both counters wrap on the way.
	m68k_modify_timeslice(INT_MAX);
	m68k_modify_timeslice(INT_MAX);
	EXPECT_EQ(m68k_cycles_run(), kRun);
	m68k_end_timeslice();
	EXPECT_EQ(m68k_cycles_run(), kRun);
	EXPECT_EQ(m68k_cycles_remaining(), 0);
	code({0x60FE});
	EXPECT_EQ(run(INT_MAX), static_cast<int>(static_cast<unsigned>(INT_MAX) + 10u));
}

TEST_F(Mends, StoppedSliceReportsItsCyclesAsRun) {
	code({0x4E71});
	run(1000);
	m68k_pulse_halt();
	EXPECT_EQ(run(250), 250);
	EXPECT_EQ(m68k_cycles_run(), 250);
	EXPECT_EQ(m68k_cycles_remaining(), 0);
}

// Records copied in from a host may carry foreign column pointers and flag
// words; the loop and the stack bank must stay inside their tables.
TEST_F(Mends, CopiedInRecordsCannotSendIndexesOutOfTheirTables) {
	code({0x4E71, 0x46FC, 0x2000});
	m68ki_cpu_core c = context();
	c.opcode_cycle_column = nullptr;
	c.exception_cycle_column = reinterpret_cast<const uint8_t *>(&c);
	c.flag_s = 0xFFFFFFFF;
	c.flag_m = 0xFFFFFFFF;
	c.int_level = 0xFFFFFFFF;
	c.interrupt_mask = 0;
	m68k_set_context(&c);
	EXPECT_EQ(step(), 4);
	step();  // MOVE to SR: stack-bank step and an interrupt check
	EXPECT_EQ(context().exception_cycle_column, m68ki_exception_cycle_table[0]);
}

// The per-type values a copied-in record carries are the type's again: a
// damaged copy would otherwise shift by 99 (undefined) or make an untaken
// branch give cycles back to the slice.
TEST_F(Mends, CopiedInRecordsCarryTheValuesOfTheirType) {
	m68ki_cpu_core c = context();
	c.branch8_untaken_adjust = -1000000;
	c.dbcc_loop_adjust = 1000000;
	c.movem_long_shift = 40;
	c.shift_cycle_shift = 99;
	c.reset_instr_cycles = 0;
	c.address_bus_mask = 0xFFFFFFFF;
	c.sr_implemented_mask = 0xFFFF;
	m68k_set_context(&c);
	const m68ki_cpu_core k = context();
	EXPECT_EQ(k.branch8_untaken_adjust, -2);
	EXPECT_EQ(k.dbcc_loop_adjust, -2);
	EXPECT_EQ(k.movem_long_shift, 3u);
	EXPECT_EQ(k.shift_cycle_shift, 1u);
	EXPECT_EQ(k.reset_instr_cycles, 132u);
	EXPECT_EQ(k.address_bus_mask, 0x00FFFFFFu);
	EXPECT_EQ(k.sr_implemented_mask, 0xA71Fu);

	code({0xE3A8});  // LSL.L D1,D0: 8 + 2 per bit on the 68000
	set_d(1, 3);
	EXPECT_EQ(step(), 14);
	code({0x6702, 0x60FC});  // BEQ.B (not taken, 6); BRA.B back (10)
	set_ccr(0);
	EXPECT_EQ(run(1000), 62 * 16 + 16);

	// A record of no known type gets the 68000's values and keeps its number.
	c = context();
	c.cpu_type = 0x40;
	c.shift_cycle_shift = 99;
	m68k_set_context(&c);
	EXPECT_EQ(context().shift_cycle_shift, 1u);
	EXPECT_EQ(context().cpu_type, 0x40u);
	EXPECT_EQ(reg(M68K_REG_CPU_TYPE), 0u);
}

// A budget at the bottom of the range is still a budget below zero: one
// instruction runs, instead of the counter wrapping at its first charge
// into a slice of some 2^31 cycles.
TEST_F(Mends, LowestBudgetsRunOneInstruction) {
	for (const int budget : {INT_MIN, INT_MIN + 3, -0x40000001, -1}) {
		code({0x4E71, 0x4E71, 0x4E71});  // NOP x 3
		EXPECT_EQ(run(budget), 4) << budget;
		EXPECT_EQ(pc(), kCodeStart + 2) << budget;
		EXPECT_EQ(m68k_cycles_run(), 4) << budget;
	}
}

// With cycles owed, the budget less them lies below the bottom of the
// range: still one instruction, and the owed cycles with it.
TEST_F(Mends, LowestBudgetsWithOwedCyclesRunOneInstruction) {
	for (const int budget : {INT_MIN, INT_MIN + 1, INT_MIN + 43, INT_MIN + 44, INT_MIN + 100}) {
		code({0x4E71, 0x4E71, 0x4E71});  // NOP x 3
		m68ki_cpu_core c = context();
		c.pending_cycles = 44;
		m68k_set_context(&c);
		EXPECT_EQ(run(budget), 44 + 4) << budget;
		EXPECT_EQ(pc(), kCodeStart + 2) << budget;
		EXPECT_EQ(m68k_cycles_run(), 44 + 4) << budget;
	}
}

// An acknowledge that lowers and raises level 7 again every time asks for
// entries without end.  The slice serves them while its budget lasts and
// returns; the one still pending is served first by the next slice, and a
// record copied in forgets it.
TEST_F(Mends, AcknowledgeRaisingLevelSevenAgainCannotHoldTheSlice) {
	code({0x3010, 0x4E71});  // MOVE.W (A0),D0: its read raises level 7
	set_a(0, 0x00F00000);
	set_sr(0x2700);
	device([] { m68k_set_irq(7); });
	static long acks_seen;
	static bool storm;
	acks_seen = 0;
	storm = true;
	m68k_set_int_ack_callback([](int) -> int {
		// Watchdog: a slice that never returns fails instead of hanging.
		if (++acks_seen < 1000000 && storm) {
			m68k_set_irq(0);
			m68k_set_irq(7);
		}
		return IRQ_VECTOR_AUTO;
	});
	const int used = run(200);
	bus().on_read = nullptr;
	EXPECT_LT(acks_seen, 1000000) << "the slice did not return";
	// The MOVE (8), then entries of 44 while the 192 cycles left exceed the
	// entries served so far (0, 44, 88, 132, 176): five.
	EXPECT_EQ(acks_seen, 5);
	EXPECT_EQ(used, 8 + 5 * 44);
	EXPECT_EQ(context().pending_cycles, 0u);

	storm = false;
	const uint32_t sp = a(7);
	EXPECT_EQ(run(0), 44 + 8) << "the next slice serves the pending edge, then runs";
	EXPECT_EQ(a(7), sp - 6);
	EXPECT_EQ(acks_seen, 6);

	storm = true;
	code({0x3010, 0x4E71});
	set_sr(0x2700);
	m68k_set_irq(0);
	device([] { m68k_set_irq(7); });
	run(200);
	bus().on_read = nullptr;
	storm = false;
	const long before = acks_seen;
	m68ki_cpu_core c = context();
	m68k_set_context(&c);
	run(0);
	EXPECT_EQ(acks_seen, before) << "a record copied in takes none of the last one's requests";
}

// SR written by a host function inside an instruction, unmasking a pending
// level: the level is served at the boundary, not inside the instruction.
TEST_F(Mends, SrWrittenByAMemoryFunctionUnmasksAtTheBoundary) {
	struct Case {
		const char *name;
		void (*write_sr)();
	};
	const Case cases[] = {
		{"m68k_set_reg", [] { m68k_set_reg(M68K_REG_SR, 0x2000); }},
		{"upper set_reg", [] { M68K_UPPER(set_reg)(M68000_R_SR, 0x2000); }},
	};
	for (const Case &cs : cases) {
		SCOPED_TRACE(cs.name);
		SetUp();
		code({0x31D0, 0x2000, 0x4E71});  // MOVE.W (A0),$2000.W; NOP
		set_a(0, 0x00F00000);
		set_sr(0x2700);
		m68k_set_irq(3);  // pending, masked
		ASSERT_TRUE(acks().levels.empty());
		device([&] {
			cs.write_sr();
			EXPECT_TRUE(acks().levels.empty()) << "nothing taken inside the instruction";
			EXPECT_EQ(sr() & 0x0700, 0u) << "the mask changes at once";
		});
		const int used = run(1);
		bus().on_read = nullptr;
		EXPECT_EQ(peek16(0x2000), 0xBEEFu) << "the instruction completed";
		EXPECT_EQ(acks().levels, std::vector<int>{3});
		EXPECT_EQ(pc(), handler_of(27));
		EXPECT_EQ(peek32(a(7) + 2), kCodeStart + 4) << "the frame holds the next instruction";
		EXPECT_EQ(used, 16 + 44);
	}
}

// A memory function that runs a slice of its own and then raises a level:
// the outer instruction is still running, so the level waits for its
// boundary.
TEST_F(Mends, LevelRaisedAfterANestedSliceWaitsForTheOuterBoundary) {
	code({0x3010, 0x4E71, 0x4E71});  // MOVE.W (A0),D0; NOPs
	set_a(0, 0x00F00000);
	set_sr(0x2000);
	bool checked = false;
	device([&] {
		if (checked) return;
		checked = true;
		m68k_execute(0);
		m68k_set_irq(5);
		EXPECT_TRUE(acks().levels.empty()) << "nothing served inside the outer instruction";
	});
	run(0);
	bus().on_read = nullptr;
	EXPECT_TRUE(checked);
	EXPECT_EQ(acks().levels, std::vector<int>{5});
	EXPECT_EQ(pc(), handler_of(29));
}

// Widening a live processor to the 32-bit bus (or narrowing it back) makes
// the PC stand for another address; the window must follow, or the next
// fetch reads the old window at an offset far beyond it.
class TypeChangeWindow : public TypedFixture<M68K_CPU_TYPE_68EC020> {};

TEST_F(TypeChangeWindow, FollowsThePcWhenTheBusWidthChanges) {
	constexpr uint32_t kHigh = 0x02001000;  // kCodeStart on the 24-bit bus
	code({0x4E71}, kCodeStart);
	set_reg(M68K_REG_PC, kHigh);
	ASSERT_EQ(ophw, 0);
	host::log_enable(true);
	host::log_clear();
	m68k_set_cpu_type(M68K_CPU_TYPE_68020);
	EXPECT_EQ(ophw, host::Space::kUnmapped);
	m68k_set_reg(M68K_REG_CPU_TYPE, M68K_CPU_TYPE_68EC020);
	EXPECT_EQ(ophw, 0);
	// A type of the same width keeps the window as it is.
	m68k_set_cpu_type(M68K_CPU_TYPE_68000);
	EXPECT_EQ(host::log(), (std::vector<Access>{{Op::SetOpBase, kHigh, 0}, {Op::SetOpBase, kCodeStart, 0}}));
	host::log_enable(false);
	EXPECT_EQ(step(), 4);
	EXPECT_EQ(pc(), kHigh + 2);
}

}  // namespace
}  // namespace m68ktest
