// Faults the Konami core repairs: each test here fails on a core built
// exactly as first described.  (NEG of memory, DIVX by zero and the unsigned
// LMUL product are covered with their instructions in alu_test.cpp and
// extras_test.cpp.)
#include <climits>
#include <cstddef>
#include <string>

#include "konami_fixture.h"

namespace konamitest {
namespace {

using host::Access;
using host::Op;

class Mends : public KonamiTest {
protected:
	void SetUp() override {
		KonamiTest::SetUp();
		set_word(0xFFF6, 0x2100);  // FIRQ
		set_word(0xFFF8, 0x2200);  // IRQ
		set_word(0xFFFC, 0x2400);  // NMI
	}
	// Running at 0x1000 with both masks clear, S at 0x8000.
	static konami_Regs running() {
		konami_Regs r = base();
		r.cc = 0;
		return r;
	}
	static bool touches_stack(const Access &a) { return a.op == Op::Write && a.addr >= 0x7FF0 && a.addr < 0x8000; }
};

// Upper bits of the register fields never reach an index or the host.
TEST_F(Mends, UpperRegisterBitsNeverReachTheHost) {
	host::Space &bus = host::bus16();
	bus.set_mode(host::FetchMode::MultiRegion);
	bus.set_region(0x2000, 0x2FFF, 1);
	bus.make_current();
	// LDA ,X  LDB ,Y  LDA ,U  LDB ,S  LDA <$05  LDA D,X  PSHS A  JMP ,X
	const std::vector<uint8_t> code = {0x12, 0x26, 0x13, 0x36, 0x12, 0x56, 0x13, 0x66, 0x12,
	                                   0xC4, 0x05, 0x12, 0xA7, 0x0C, 0x02, 0xA8, 0x26};
	std::copy(code.begin(), code.end(), bus.region_image(1).begin() + 0x2000);

	konami_Regs r = running();
	r.pc = 0xABCD2000;
	r.x = 0x55554000;
	r.y = 0x66664010;
	r.u = 0x77774020;
	r.s = 0x88888000;
	r.dp = 0x99993000;
	host::log_enable(true);
	put_context(r);
	EXPECT_EQ(ophw, 1) << "set_context re-targets the window for PC 0x2000";
	konami_execute(0);
	EXPECT_EQ(context().prev_pc, 0xABCD2000u) << "prev_pc keeps the whole field";
	EXPECT_EQ(konami_get_reg(PSEUDO_REG_PREV_PC), 0x2000u);
	for (int i = 1; i < 8; ++i) konami_execute(0);
	host::log_enable(false);

	EXPECT_EQ(bus.bad_addresses, 0u);
	EXPECT_LE(bus.highest_address, 0xFFFFu);
	// D = 0x0000 after the four loads of zero bytes: D,X is X
	const std::vector<Access> want = {
		{Op::SetOpBase, 0x2000, 0}, {Op::Read, 0x4000, 0}, {Op::Read, 0x4010, 0}, {Op::Read, 0x4020, 0},
		{Op::Read, 0x8000, 0},      {Op::Read, 0x3005, 0}, {Op::Read, 0x4000, 0}, {Op::Write, 0x7FFF, 0},
		{Op::SetOpBase, 0x4000, 0},
	};
	EXPECT_EQ(host::log(), want) << host::to_string(host::log());
	EXPECT_EQ(konami_get_pc(), 0x4000u);
	EXPECT_EQ(konami_get_reg(KONAMI_R_DP), 0x30u);
}

TEST_F(Mends, UnknownIrqLinesAreIgnored) {
	put_context(running());
	host::log_enable(true);
	for (int line : {2, 3, -1, -2, 255, 0x10000, INT_MIN, INT_MAX}) {
		const konami_Regs before = context();
		konami_set_irq_line(line, 1);
		konami_set_irq_line(line, 0x1234);
		const konami_Regs after = context();
		EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "line " << line;
	}
	EXPECT_TRUE(host::log().empty()) << host::to_string(host::log());
	EXPECT_TRUE(ack_calls().empty());
}

TEST_F(Mends, StackSlotArithmeticCannotOverflow) {
	std::fill(host::bus16().ram.begin(), host::bus16().ram.end(), 0xAA);
	konami_Regs r = running();
	r.s = 4;
	put_context(r);
	host::log_enable(true);
	for (int n : {INT_MIN, INT_MIN + 1, INT_MIN + 2, -2 - 0x7FFE, -2 - 0x8000, -2 - 0x40000000}) {
		EXPECT_EQ(konami_get_reg(n), 0u) << n;
		konami_set_reg(n, 0x1234);
	}
	EXPECT_TRUE(host::log().empty()) << host::to_string(host::log());
	// the last reachable slot: S + 2 * 0x7FFD = 0xFFFE
	set_word(0xFFFE, 0xBEEF);
	EXPECT_EQ(konami_get_reg(-2 - 0x7FFD), 0xBEEFu);
	konami_set_reg(-2 - 0x7FFD, 0x1357);
	EXPECT_EQ(word_at(0xFFFE), 0x1357);
}

TEST_F(Mends, DasmMasksItsAddress) {
	mem()[0x2345] = 0x5A;
	char text[16] = {};
	EXPECT_EQ(konami_dasm(text, 0xFFFF2345u), 1);
	EXPECT_EQ(std::string(text), "$5A");
	mem()[0] = 0x3C;
	EXPECT_EQ(konami_dasm(text, 0x10000u), 1);
	EXPECT_EQ(std::string(text), "$3C");
}

// Requests from a host function while an instruction runs are taken at the
// boundary after it.
struct MidInstruction {
	const char *name;
	std::vector<uint8_t> code;  // at 0x1000, touching 0x3000
	int cycles;                 // of the instruction alone
	uint16_t next;              // address after it
};

class MendsLatch : public Mends, public ::testing::WithParamInterface<MidInstruction> {};

TEST_P(MendsLatch, IrqRaisedByAHostReadWaitsForTheBoundary) {
	const MidInstruction &mi = GetParam();
	poke(0x1000, mi.code);
	poke(0x3000, {0xAB, 0xCD});
	konami_Regs r = running();
	r.y = 0x3000;
	r.x = 0x6000;
	r.u = 2;
	r.dp = 0x3000;
	put_context(r);
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) konami_set_irq_line(KONAMI_INT_IRQ, 1);
		return static_cast<int>(host::bus16().ram[addr]);
	};
	host::log_enable(true);
	EXPECT_EQ(konami_execute(1), mi.cycles + 19);
	host::log_enable(false);

	EXPECT_EQ(konami_get_pc(), 0x2200u);
	ASSERT_EQ(ack_calls().size(), 1u);
	EXPECT_EQ(ack_calls()[0].line, KONAMI_INT_IRQ);
	// every access of the instruction precedes the first byte of the frame
	const auto &log = host::log();
	size_t first_push = log.size(), last_operand = 0;
	for (size_t i = 0; i < log.size(); ++i) {
		if (touches_stack(log[i]) && first_push == log.size()) first_push = i;
		if (log[i].op != Op::SetOpBase && ((log[i].addr & 0xFFFE) == 0x3000 || (log[i].addr & 0xFFFE) == 0x6000))
			last_operand = i;
	}
	EXPECT_LT(last_operand, first_push) << host::to_string(log);
	EXPECT_EQ(word_at(0x7FFE), mi.next) << "the frame returns after the instruction";
}

INSTANTIATE_TEST_SUITE_P(Instructions, MendsLatch,
                         ::testing::Values(MidInstruction{"LDD", {0x41, 0x07, 0x30, 0x00}, 5, 0x1004},
                                           MidInstruction{"INC", {0x8B, 0x07, 0x30, 0x00}, 4, 0x1004},
                                           MidInstruction{"ADDD", {0x55, 0xC4, 0x00}, 5, 0x1003},
                                           MidInstruction{"BMOVE", {0xB6}, 2 + 4, 0x1001}),
                         [](const ::testing::TestParamInfo<MidInstruction> &info) { return std::string(info.param.name); });

// Within a long slice the latched request is taken at the very next
// boundary, not when the slice ends.
TEST_F(Mends, LatchedIrqIsTakenBeforeTheNextInstruction) {
	poke(0x1000, {0x41, 0x07, 0x30, 0x00, 0xAE, 0xAE, 0xAE});  // LDD $3000 ; NOPs
	poke(0x2200, {0x60, 0xFE});                                 // BRA *
	put_context(running());
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) konami_set_irq_line(KONAMI_INT_IRQ, 1);
		return static_cast<int>(host::bus16().ram[addr]);
	};
	EXPECT_EQ(konami_execute(100), 100 + 3 + 19);
	EXPECT_EQ(konami_get_pc(), 0x2200u);
	EXPECT_EQ(word_at(0x7FFE), 0x1004) << "no NOP ran before the entry";
}

// A request that an entry's own acknowledge makes at the slice's last
// boundary is still taken, and charged, before execute returns.
TEST_F(Mends, RequestFromTheLastBoundarysEntryIsTakenBeforeReturning) {
	poke(0x1000, {0x41, 0x07, 0x30, 0x00});  // LDD $3000
	put_context(running());
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) konami_set_irq_line(KONAMI_INT_IRQ, 1);
		return static_cast<int>(host::bus16().ram[addr]);
	};
	konami_set_irq_callback([](int line) {
		ack_calls().push_back({line, 0});
		if (line == KONAMI_INT_IRQ) konami_set_irq_line(KONAMI_INT_FIRQ, 1);
		return 0;
	});
	EXPECT_EQ(konami_execute(0), 5 + 19 + 10);
	EXPECT_EQ(konami_get_pc(), 0x2100u);
	EXPECT_EQ(word_at(0x7FF2), 0x2200) << "FIRQ stacked the IRQ handler's address";
	EXPECT_EQ(context().pending_cycles, 0);
	ASSERT_EQ(ack_calls().size(), 2u);
	EXPECT_EQ(ack_calls()[1].line, KONAMI_INT_FIRQ);
}

// A reset from a host function drops what was latched before it: the
// processor starts at its reset vector with no entry taken.
TEST_F(Mends, ResetFromAHostReadDropsLatchedRequests) {
	poke(0x1000, {0x41, 0x07, 0x30, 0x00});  // LDD $3000
	konami_Regs r = running();
	r.wait_flags = KONAMI_NMI_ARMED;
	put_context(r);
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) {
			konami_set_nmi_line(1);
			konami_set_reg(KONAMI_R_CC, 0);
			konami_reset(nullptr);
		}
		return static_cast<int>(host::bus16().ram[addr]);
	};
	EXPECT_EQ(konami_execute(0), 5);
	EXPECT_EQ(konami_get_pc(), kStart) << "the reset vector, no NMI entry";
	EXPECT_EQ(konami_get_sp(), 0x8000u) << "nothing stacked";
	EXPECT_EQ(konami_get_reg(KONAMI_R_CC) & (CC_F | CC_I), CC_F | CC_I) << "the CC written before the reset is gone";
}

TEST_F(Mends, CcWrittenByAHostReadTakesEffectAtTheBoundary) {
	poke(0x1000, {0x41, 0x07, 0x30, 0x00});  // LDD $3000
	poke(0x3000, {0xAB, 0xCD});
	konami_Regs r = running();
	r.cc = CC_F | CC_I;
	put_context(r);
	konami_set_reg(KONAMI_R_IRQ_STATE, 1);  // asserted but masked
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) konami_set_reg(KONAMI_R_CC, 0);
		return static_cast<int>(host::bus16().ram[addr]);
	};
	EXPECT_EQ(konami_execute(0), 5 + 19);
	EXPECT_EQ(konami_get_pc(), 0x2200u);
	// the full frame from 0x7FF4: CC as written (plus E), then the loaded D
	EXPECT_EQ(mem()[0x7FF4], CC_E);
	EXPECT_EQ(mem()[0x7FF5], 0xAB);
	EXPECT_EQ(mem()[0x7FF6], 0xCD);
	EXPECT_EQ(word_at(0x7FFE), 0x1004);
}

TEST_F(Mends, NmiRaisedByAHostReadWaitsForTheBoundary) {
	poke(0x1000, {0x41, 0x07, 0x30, 0x00});  // LDD $3000
	poke(0x3000, {0x12, 0x34});
	konami_Regs r = running();
	r.wait_flags = KONAMI_NMI_ARMED;
	put_context(r);
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) konami_set_nmi_line(1);
		return static_cast<int>(host::bus16().ram[addr]);
	};
	EXPECT_EQ(konami_execute(0), 5 + 19);
	EXPECT_EQ(konami_get_pc(), 0x2400u);
	EXPECT_EQ(mem()[0x7FF5], 0x12);
	EXPECT_EQ(mem()[0x7FF6], 0x34);
	EXPECT_EQ(konami_get_reg(KONAMI_R_CC) & (CC_F | CC_I), CC_F | CC_I);
}

// The slice's last boundary takes an IRQ whose first stack write raises NMI,
// and the NMI's first stack write raises a third request.  Each waits until
// the frame before it is complete: no frame is ever stacked inside another.
TEST_F(Mends, RequestRaisedWhileTheLastEntryStacksWaitsForItsEnd) {
	struct Case {
		const char *name;
		void (*raise)();
		int stack_writes;
		int cycles;
	};
	const Case cases[] = {
		{"NMI again: a third full frame", [] {
			 konami_set_nmi_line(0);
			 konami_set_nmi_line(1);
		 }, 36, 5 + 3 * 19},
		{"FIRQ: masked by the NMI entry once it is complete", [] { konami_set_irq_line(KONAMI_INT_FIRQ, 1); }, 24, 5 + 2 * 19},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		SetUp();
		poke(0x1000, {0x41, 0x07, 0x30, 0x00});  // LDD $3000: its read raises IRQ
		poke(0x3000, {0x12, 0x34});
		konami_Regs r = running();
		r.wait_flags = KONAMI_NMI_ARMED;
		put_context(r);
		int writes = 0;
		host::bus16().on_read = [](uint32_t addr) {
			if (addr == 0x3000) konami_set_irq_line(KONAMI_INT_IRQ, 1);
			return static_cast<int>(host::bus16().ram[addr]);
		};
		host::bus16().on_write = [&](uint32_t addr, uint32_t) {
			if (addr < 0x7F00 || addr >= 0x8000) return;
			if (++writes == 1) konami_set_nmi_line(1);
			if (writes == 13) c.raise();
		};
		EXPECT_EQ(konami_execute(0), c.cycles);
		host::bus16().on_write = nullptr;
		host::bus16().on_read = nullptr;
		EXPECT_EQ(writes, c.stack_writes);
		EXPECT_EQ(konami_get_pc(), 0x2400u);
		// The IRQ frame, intact: CC with E, D as loaded, PC after the LDD;
		// below it the NMI frame, returning to the IRQ handler.
		EXPECT_EQ(mem()[0x7FF4], CC_E);
		EXPECT_EQ(word_at(0x7FF5), 0x1234);
		EXPECT_EQ(word_at(0x7FFE), 0x1004) << "the IRQ frame returns after the instruction";
		EXPECT_EQ(word_at(0x7FF2), 0x2200) << "the NMI frame returns to the IRQ handler";
		if (c.stack_writes == 36) {
			EXPECT_EQ(word_at(0x7FE6), 0x2400) << "the third returns to the NMI handler";
		}
		EXPECT_EQ(context().pending_cycles, 0);
	}
}

// A host that lowers and raises NMI from every stack write asks for entries
// without end; the slice still comes back, and the C stack holds.
TEST_F(Mends, NmiRaisedFromEveryStackWriteStillEndsTheSlice) {
	poke(0x1000, {0x41, 0x07, 0x30, 0x00});  // LDD $3000: its read raises NMI
	konami_Regs r = running();
	r.wait_flags = KONAMI_NMI_ARMED;
	put_context(r);
	long writes = 0;
	bool runaway = false;
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) konami_set_nmi_line(1);
		return static_cast<int>(host::bus16().ram[addr]);
	};
	host::bus16().on_write = [&](uint32_t, uint32_t) {
		if (++writes > 4000000) {  // watchdog
			runaway = true;
			return;
		}
		konami_set_nmi_line(0);
		konami_set_nmi_line(1);
	};
	const int used = konami_execute(0);
	host::bus16().on_write = nullptr;
	host::bus16().on_read = nullptr;
	EXPECT_FALSE(runaway) << "the slice did not return";
	EXPECT_GT(used, 5);
	EXPECT_EQ((used - 5) % 19, 0) << "the LDD and NMI entries";
}

TEST_F(Mends, SetContextFromAHostReadChecksAtTheBoundary) {
	poke(0x1000, {0x41, 0x07, 0x30, 0x00});  // LDD $3000
	poke(0x3000, {0xAB, 0xCD});
	konami_Regs r = running();
	r.cc = CC_I | CC_F;
	put_context(r);
	konami_set_reg(KONAMI_R_IRQ_STATE, 1);
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) {
			konami_Regs c = context();
			c.cc = 0;
			konami_set_context(&c);
		}
		return static_cast<int>(host::bus16().ram[addr]);
	};
	EXPECT_EQ(konami_execute(0), 5 + 19);
	EXPECT_EQ(konami_get_pc(), 0x2200u);
	EXPECT_EQ(mem()[0x7FF5], 0xAB) << "the frame holds the loaded D";
	EXPECT_EQ(mem()[0x7FF6], 0xCD);
	EXPECT_EQ(word_at(0x7FFE), 0x1004);
}

TEST_F(Mends, RequestsFromTheLineCallbackWaitForTheBoundary) {
	poke(0x1000, {0x38, 0x01, 0xAE});  // SETLINE #1 ; NOP
	put_context(running());
	konami_cpu_setlines_callback = [](int) { konami_set_irq_line(KONAMI_INT_FIRQ, 1); };
	EXPECT_EQ(konami_execute(0), 2 + 10);
	EXPECT_EQ(konami_get_pc(), 0x2100u);
	EXPECT_EQ(word_at(0x7FFE), 0x1002);
}

TEST_F(Mends, LineSetterOutsideExecuteStillActsAtOnce) {
	put_context(running());
	konami_set_irq_line(KONAMI_INT_IRQ, 1);
	EXPECT_EQ(konami_get_pc(), 0x2200u);
	EXPECT_EQ(context().pending_cycles, 19);
	ASSERT_EQ(ack_calls().size(), 1u);
}

// NMI acts on a change between zero and non-zero only.
TEST_F(Mends, NmiNeedsAChangeOfLevel) {
	konami_Regs r = running();
	r.wait_flags = KONAMI_NMI_ARMED;
	put_context(r);
	int entries = 0;
	auto nmi = [&](int state) {
		konami_set_pc(0x1000);
		konami_set_nmi_line(state);
		if (konami_get_pc() == 0x2400) ++entries;
	};
	nmi(1);
	EXPECT_EQ(entries, 1);
	nmi(0x100);  // still asserted: its low byte is zero, but it is not zero
	EXPECT_EQ(entries, 1);
	EXPECT_EQ(konami_get_reg(KONAMI_R_NMI_STATE), 1u);
	nmi(0);
	EXPECT_EQ(konami_get_reg(KONAMI_R_NMI_STATE), 0u);
	nmi(0x100);  // a rising edge
	EXPECT_EQ(entries, 2);
	nmi(-1);
	EXPECT_EQ(entries, 2);
}

TEST_F(Mends, MissingAcknowledgeCallbackIsSkipped) {
	konami_Regs r = running();
	r.irq_ack = nullptr;
	put_context(r);
	konami_set_irq_line(KONAMI_INT_FIRQ, 1);
	EXPECT_EQ(konami_get_pc(), 0x2100u);
	konami_set_irq_line(KONAMI_INT_FIRQ, 0);
	konami_set_reg(KONAMI_R_CC, 0);
	konami_set_irq_line(KONAMI_INT_IRQ, 1);
	EXPECT_EQ(konami_get_pc(), 0x2200u);
	EXPECT_EQ(context().pending_cycles, 10 + 19);
}

TEST_F(Mends, ContextSizeIsTheRecordSize) {
	EXPECT_EQ(konami_get_context(nullptr), sizeof(konami_Regs));
	if (sizeof(void *) == 4) {
		EXPECT_EQ(sizeof(konami_Regs), 48u);
		EXPECT_EQ(offsetof(konami_Regs, cc), 32u);
		EXPECT_EQ(offsetof(konami_Regs, pending_cycles), 36u);
		EXPECT_EQ(offsetof(konami_Regs, irq_ack), 40u);
		EXPECT_EQ(offsetof(konami_Regs, nmi_line), 45u);
	}
}

TEST_F(Mends, BudgetArithmeticAtTheEndsOfTheRange) {
	poke(0x1000, std::vector<uint8_t>(64, 0xAE));  // NOPs
	struct Case {
		int budget;
		int32_t owed;
		int returns;
		uint16_t pc_after;
	};
	for (const Case &c : {Case{INT_MIN, 0, 2, 0x1001}, Case{INT_MIN, INT_MAX, INT_MAX, 0x1001},
	                      Case{INT_MAX, INT_MAX - 10, INT_MAX, 0x1005}, Case{INT_MIN + 3, -7, -5, 0x1001}}) {
		konami_Regs r = running();
		r.pending_cycles = c.owed;
		put_context(r);
		EXPECT_EQ(konami_execute(c.budget), c.returns) << c.budget << " owed " << c.owed;
		EXPECT_EQ(konami_get_pc(), c.pc_after) << c.budget << " owed " << c.owed;
		EXPECT_EQ(context().pending_cycles, 0);
	}
	// owed cycles saturate instead of wrapping into a huge next budget
	konami_Regs r = running();
	r.pending_cycles = INT_MAX - 5;
	put_context(r);
	konami_set_irq_line(KONAMI_INT_IRQ, 1);
	EXPECT_EQ(context().pending_cycles, INT_MAX);
	konami_set_irq_line(KONAMI_INT_IRQ, 0);
	poke(0x2200, {0xAE});
	EXPECT_EQ(konami_execute(0), INT_MAX);
	EXPECT_EQ(konami_get_pc(), 0x2201u);
}

// A counter the host drives to the bottom of the int range from inside an
// instruction stays spent, also under a block instruction's charges.
TEST_F(Mends, CounterSetByTheHostNearIntMinStaysSpent) {
	struct Case {
		const char *what;
		std::vector<uint8_t> code;
		uint16_t pc_after;
	};
	const Case cases[] = {
		{"LDA", {0x12, 0x07, 0x80, 0x00, 0xA8, 0x07, 0x10, 0x00}, 0x1004},  // LDA $8000; JMP $1000
		{"BMOVE", {0xB6, 0x60, 0xFD}, 0x1001},                               // BMOVE; BRA back
	};
	for (const Case &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		poke(0x1000, c.code);
		int reads = 0;
		host::bus16().on_read = [&](uint32_t) {
			if (++reads == 1) konami_ICount = INT_MIN + 1;
			return 0;
		};
		konami_Regs r = running();
		r.u = 100;
		r.y = 0x8000;
		put_context(r);
		konami_execute(1000);
		host::bus16().on_read = nullptr;
		EXPECT_EQ(konami_get_pc(), c.pc_after) << "the slice went on after the counter was spent";
		EXPECT_EQ(konami_ICount, INT_MIN);
	}
}

}  // namespace
}  // namespace konamitest
