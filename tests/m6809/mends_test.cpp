// Faults that the 6809 core repairs: each test here fails on a core built
// exactly as first described.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <string>

#include "m6809_fixture.h"

namespace m6809test {
namespace {

using host::Access;
using host::Op;

class M6809Mends : public M6809Fixture {
protected:
	// Running at 0x1000 with both masks clear, S at 0x8000, distinct vectors.
	static m6809_Regs running() {
		m6809_Regs r = get_regs();
		r.pc = 0x1000;
		r.s = 0x8000;
		r.cc = 0;
		r.wait_flags = 0;
		r.pending_cycles = 0;
		r.irq_line[0] = r.irq_line[1] = 0;
		r.nmi_line = 0;
		r.irq_ack = &record_ack;
		return r;
	}
	void SetUp() override {
		M6809Fixture::SetUp();
		set_word(0xFFF6, 0x2100);  // FIRQ
		set_word(0xFFF8, 0x2200);  // IRQ
		set_word(0xFFFC, 0x2400);  // NMI
	}
	static bool touches_stack(const Access &a) { return a.op == Op::Write && a.addr >= 0x7FF0 && a.addr < 0x8000; }
};

// 1. Upper bits of the register fields never reach an index or the host.
TEST_F(M6809Mends, UpperRegisterBitsNeverReachTheHost) {
	host::Space &bus = host::bus16();
	bus.set_mode(host::FetchMode::MultiRegion);
	bus.set_region(0x2000, 0x2FFF, 1);
	bus.make_current();
	// Code in region 1: LDA ,X  LDB ,Y  LDA ,U  LDB ,S  LDA <$05  PSHS A  JMP ,X
	const std::vector<uint8_t> code = {0xA6, 0x84, 0xE6, 0xA4, 0xA6, 0xC4, 0xE6, 0xE4,
	                                   0x96, 0x05, 0x34, 0x02, 0x6E, 0x84};
	std::copy(code.begin(), code.end(), bus.region_image(1).begin() + 0x2000);

	m6809_Regs r = running();
	r.pc = 0xABCD2000;
	r.x = 0x55554000;
	r.y = 0x66664010;
	r.u = 0x77774020;
	r.s = 0x88888000;
	r.dp = 0x99993000;
	host::log_enable(true);
	put_regs(r);
	EXPECT_EQ(ophw, 1) << "set_context re-targets the window for PC 0x2000";
	for (int i = 0; i < 7; ++i) m6809_execute(0);
	host::log_enable(false);

	EXPECT_EQ(bus.bad_addresses, 0u);
	EXPECT_LE(bus.highest_address, 0xFFFFu);
	std::vector<Access> want = {
		{Op::SetOpBase, 0x2000, 0}, {Op::Read, 0x4000, 0}, {Op::Read, 0x4010, 0}, {Op::Read, 0x4020, 0},
		{Op::Read, 0x8000, 0},      {Op::Read, 0x3005, 0}, {Op::Write, 0x7FFF, 0}, {Op::SetOpBase, 0x4000, 0},
	};
	EXPECT_EQ(host::log(), want) << host::to_string(host::log());
	EXPECT_EQ(m6809_get_pc(), 0x4000u);
	EXPECT_EQ(m6809_get_reg(M6809_R_DP), 0x30u);
}

// 2. A line number other than IRQ and FIRQ changes nothing.
TEST_F(M6809Mends, UnknownIrqLinesAreIgnored) {
	put_regs(running());
	host::log_enable(true);
	for (int line : {2, 3, -1, -2, 255, 0x10000, INT_MIN, INT_MAX}) {
		const m6809_Regs before = get_regs();
		m6809_set_irq_line(line, 1);
		m6809_set_irq_line(line, 0x1234);
		const m6809_Regs after = get_regs();
		EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "line " << line;
	}
	EXPECT_TRUE(host::log().empty()) << host::to_string(host::log());
	EXPECT_TRUE(acks().empty());
}

// 3. Stack slots: no register number overflows the slot arithmetic, slots at
// or beyond 0xFFFF are not reached; dasm masks its address.
TEST_F(M6809Mends, StackSlotArithmeticCannotOverflow) {
	std::fill(host::bus16().ram.begin(), host::bus16().ram.end(), 0xAA);
	m6809_Regs r = running();
	r.s = 4;
	put_regs(r);
	host::log_enable(true);
	for (int n : {INT_MIN, INT_MIN + 1, INT_MIN + 2, -2 - 0x7FFE, -2 - 0x8000, -2 - 0x40000000}) {
		EXPECT_EQ(m6809_get_reg(n), 0u) << n;
		m6809_set_reg(n, 0x1234);
	}
	EXPECT_TRUE(host::log().empty()) << host::to_string(host::log());
	// The last reachable slot: S + 2 * 0x7FFD = 0xFFFE.
	set_word(0xFFFE, 0xBEEF);
	EXPECT_EQ(m6809_get_reg(-2 - 0x7FFD), 0xBEEFu);
	m6809_set_reg(-2 - 0x7FFD, 0x1357);
	EXPECT_EQ(word_at(0xFFFE), 0x1357);
}

TEST_F(M6809Mends, DasmMasksItsAddress) {
	mem()[0x2345] = 0x5A;
	char text[16] = {};
	EXPECT_EQ(m6809_dasm(text, 0xFFFF2345u), 1);
	EXPECT_EQ(std::string(text), "$5A");
	mem()[0] = 0x3C;
	EXPECT_EQ(m6809_dasm(text, 0x10000u), 1);
	EXPECT_EQ(std::string(text), "$3C");
}

// 4. Memory full of undefined prefix pairs (0 cycles each) cannot hang
// execute; pairs in a program that moves on still cost nothing.
TEST_F(M6809Mends, UndefinedPrefixPairsCannotHangExecute) {
	alarm(60);  // a hang ends the test process instead of the whole run
	struct Pattern {
		const char *name;
		std::vector<uint8_t> unit;
	};
	for (const Pattern &p : {Pattern{"10 10", {0x10}}, Pattern{"11 11", {0x11}}, Pattern{"10 00 11 8E", {0x10, 0x00, 0x11, 0x8E}},
	                         Pattern{"11 10", {0x11, 0x10}}}) {
		auto &ram = host::bus16().ram;
		for (size_t i = 0; i < ram.size(); ++i) ram[i] = p.unit[i % p.unit.size()];
		m6809_Regs r = running();
		r.pc = 0x1000;
		put_regs(r);
		EXPECT_EQ(m6809_execute(100), 100) << p.name;
		EXPECT_EQ(m6809_ICount, 0) << p.name;
		EXPECT_EQ(m6809_get_pc(), 0x1000u) << p.name << ": the run came round to where it began";
		EXPECT_EQ(m6809_execute(-5), 0) << p.name << ": one pair, nothing charged";
		EXPECT_EQ(m6809_get_pc(), 0x1002u) << p.name;
	}
	alarm(0);
}

TEST_F(M6809Mends, UndefinedPrefixPairsInAProgramStillCostNothing) {
	// 10 00, 11 8E, 10 10 (undefined pairs), then NOP, LDA #$42
	load(0x1000, {0x10, 0x00, 0x11, 0x8E, 0x10, 0x10, 0x12, 0x86, 0x42});
	put_regs(running());
	EXPECT_EQ(m6809_execute(1), 2);
	EXPECT_EQ(m6809_get_pc(), 0x1007u);
	EXPECT_EQ(m6809_get_reg(PSEUDO_REG_PREV_PC), 0x1006u);
	EXPECT_EQ(m6809_execute(1), 2);
	EXPECT_EQ(m6809_get_reg(M6809_R_A), 0x42u);
}

// 5. Requests from a host function while an instruction runs are taken at
// the boundary after it.
struct MidInstruction {
	const char *name;
	std::vector<uint8_t> code;  // at 0x1000, touching 0x3000
	int cycles;                 // of the instruction alone
};

class M6809MendsLatch : public M6809Mends, public ::testing::WithParamInterface<MidInstruction> {};

TEST_P(M6809MendsLatch, IrqRaisedByAHostReadWaitsForTheBoundary) {
	const MidInstruction &mi = GetParam();
	load(0x1000, mi.code);
	load(0x3000, {0xAB, 0xCD});
	put_regs(running());
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) m6809_set_irq_line(M6809_INT_IRQ, 1);
		return static_cast<int>(host::bus16().ram[addr]);
	};
	host::log_enable(true);
	EXPECT_EQ(m6809_execute(1), mi.cycles + 19);
	host::log_enable(false);

	EXPECT_EQ(m6809_get_pc(), 0x2200u);
	EXPECT_EQ(acks(), std::vector<int>{M6809_INT_IRQ});
	// Every access of the instruction precedes the first byte of the frame.
	const auto &log = host::log();
	size_t first_push = log.size(), last_operand = 0;
	for (size_t i = 0; i < log.size(); ++i) {
		if (touches_stack(log[i]) && first_push == log.size()) first_push = i;
		if ((log[i].addr & 0xFFFE) == 0x3000) last_operand = i;
	}
	EXPECT_LT(last_operand, first_push) << host::to_string(log);
	EXPECT_EQ(word_at(0x7FFE), 0x1003) << "the frame returns after the instruction";
}

INSTANTIATE_TEST_SUITE_P(Instructions, M6809MendsLatch,
                         ::testing::Values(MidInstruction{"LDD", {0xFC, 0x30, 0x00}, 6},
                                           MidInstruction{"INC", {0x7C, 0x30, 0x00}, 7},
                                           MidInstruction{"ADDD", {0xF3, 0x30, 0x00}, 7}),
                         [](const ::testing::TestParamInfo<MidInstruction> &info) { return std::string(info.param.name); });

TEST_F(M6809Mends, IrqFrameHoldsTheResultOfTheInterruptedInstruction) {
	load(0x1000, {0xFC, 0x30, 0x00});  // LDD $3000
	load(0x3000, {0xAB, 0xCD});
	put_regs(running());
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) m6809_set_irq_line(M6809_INT_FIRQ, 1);
		return static_cast<int>(host::bus16().ram[addr]);
	};
	m6809_execute(0);
	// FIRQ frame: CC (N from the loaded D, E clear), PC.
	EXPECT_EQ(m6809_get_pc(), 0x2100u);
	EXPECT_EQ(mem()[0x7FFD], kN);
	EXPECT_EQ(word_at(0x7FFE), 0x1003);
	EXPECT_EQ(m6809_get_reg(M6809_R_A), 0xABu);
}

TEST_F(M6809Mends, CcWrittenByAHostReadTakesEffectAtTheBoundary) {
	load(0x1000, {0xFC, 0x30, 0x00});  // LDD $3000
	load(0x3000, {0xAB, 0xCD});
	m6809_Regs r = running();
	r.cc = kF | kI;
	r.irq_line[M6809_INT_IRQ] = 1;  // asserted but masked
	put_regs(r);
	EXPECT_EQ(m6809_get_pc(), 0x1000u);
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) m6809_set_reg(M6809_R_CC, 0);
		return static_cast<int>(host::bus16().ram[addr]);
	};
	EXPECT_EQ(m6809_execute(0), 6 + 19);
	EXPECT_EQ(m6809_get_pc(), 0x2200u);
	// The full frame from 0x7FF4: CC as written (plus E), then the loaded D.
	EXPECT_EQ(mem()[0x7FF4], kE);
	EXPECT_EQ(mem()[0x7FF5], 0xAB);
	EXPECT_EQ(mem()[0x7FF6], 0xCD);
	EXPECT_EQ(word_at(0x7FFE), 0x1003);
}

TEST_F(M6809Mends, NmiRaisedByAHostReadWaitsForTheBoundary) {
	load(0x1000, {0xFC, 0x30, 0x00});  // LDD $3000
	load(0x3000, {0x12, 0x34});
	m6809_Regs r = running();
	r.wait_flags = M6809_NMI_ARMED;
	put_regs(r);
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) m6809_set_nmi_line(1);
		return static_cast<int>(host::bus16().ram[addr]);
	};
	EXPECT_EQ(m6809_execute(0), 6 + 19);
	EXPECT_EQ(m6809_get_pc(), 0x2400u);
	EXPECT_EQ(mem()[0x7FF5], 0x12);
	EXPECT_EQ(mem()[0x7FF6], 0x34);
	EXPECT_EQ(m6809_get_reg(M6809_R_CC) & (kF | kI), kF | kI);
}

// The slice's last boundary takes an IRQ whose first stack write raises NMI,
// and the NMI's first stack write raises a third request.  Each waits until
// the frame before it is complete: no frame is ever stacked inside another.
TEST_F(M6809Mends, RequestRaisedWhileTheLastEntryStacksWaitsForItsEnd) {
	struct Case {
		const char *name;
		void (*raise)();
		int stack_writes;
		int cycles;
	};
	const Case cases[] = {
		{"NMI again: a third full frame", [] {
			 m6809_set_nmi_line(0);
			 m6809_set_nmi_line(1);
		 }, 36, 6 + 3 * 19},
		{"FIRQ: masked by the NMI entry once it is complete", [] { m6809_set_irq_line(M6809_INT_FIRQ, 1); }, 24, 6 + 2 * 19},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		SetUp();
		load(0x1000, {0xFC, 0x30, 0x00});  // LDD $3000: its read raises IRQ
		load(0x3000, {0x12, 0x34});
		m6809_Regs r = running();
		r.wait_flags = M6809_NMI_ARMED;
		put_regs(r);
		int writes = 0;
		host::bus16().on_read = [](uint32_t addr) {
			if (addr == 0x3000) m6809_set_irq_line(M6809_INT_IRQ, 1);
			return static_cast<int>(host::bus16().ram[addr]);
		};
		host::bus16().on_write = [&](uint32_t addr, uint32_t) {
			if (addr < 0x7F00 || addr >= 0x8000) return;
			if (++writes == 1) m6809_set_nmi_line(1);
			if (writes == 13) c.raise();
		};
		EXPECT_EQ(m6809_execute(0), c.cycles);
		host::bus16().on_write = nullptr;
		host::bus16().on_read = nullptr;
		EXPECT_EQ(writes, c.stack_writes);
		EXPECT_EQ(m6809_get_pc(), 0x2400u);
		// The IRQ frame, intact: CC with E, D as loaded, PC after the LDD;
		// below it the NMI frame, returning to the IRQ handler.
		EXPECT_EQ(mem()[0x7FF4], kE);
		EXPECT_EQ(word_at(0x7FF5), 0x1234);
		EXPECT_EQ(word_at(0x7FFE), 0x1003) << "the IRQ frame returns after the instruction";
		EXPECT_EQ(word_at(0x7FF2), 0x2200) << "the NMI frame returns to the IRQ handler";
		if (c.stack_writes == 36) {
			EXPECT_EQ(word_at(0x7FE6), 0x2400) << "the third returns to the NMI handler";
		}
		EXPECT_EQ(get_regs().pending_cycles, 0);
	}
}

// A host that lowers and raises NMI from every stack write asks for entries
// without end, and undefined pairs between them cost nothing, so the
// counter alone never ends the slice.  The slice still comes back.
TEST_F(M6809Mends, NmiRaisedFromEveryStackWriteBetweenFreePairsStillEndsTheSlice) {
	auto &ram = host::bus16().ram;
	for (size_t i = 0; i < ram.size(); i += 2) {
		ram[i] = 0x10;  // undefined pair 10 00
		ram[i + 1] = 0x00;
	}
	load(0x1000, {0xB6, 0x30, 0x00});  // LDA $3000: its read raises NMI
	set_word(0xFFFC, 0x9000);          // the handler is more pairs
	const std::vector<uint8_t> image = ram;
	m6809_Regs r = running();
	r.wait_flags = M6809_NMI_ARMED;
	put_regs(r);
	long writes = 0;
	bool runaway = false;
	host::bus16().on_read = [](uint32_t addr) {
		if (addr == 0x3000) m6809_set_nmi_line(1);
		return static_cast<int>(host::bus16().ram[addr]);
	};
	host::bus16().on_write = [&](uint32_t addr, uint32_t) {
		// The frames must not turn the pairs into code that costs cycles.
		host::bus16().ram[addr] = image[addr];
		// Watchdog: a slice that never returns fails instead of hanging.
		if (++writes > 4000000) {
			runaway = true;
			return;
		}
		m6809_set_nmi_line(0);
		m6809_set_nmi_line(1);
	};
	const int used = m6809_execute(100);
	host::bus16().on_write = nullptr;
	host::bus16().on_read = nullptr;
	EXPECT_FALSE(runaway) << "the slice did not return";
	EXPECT_GT(used, 100);
	EXPECT_EQ((used - 100) % 19, 0) << "the budget, spent, and NMI entries";
	EXPECT_EQ(writes, (used - 100) / 19 * 12);
}

TEST_F(M6809Mends, LineSetterOutsideExecuteStillActsAtOnce) {
	put_regs(running());
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	EXPECT_EQ(m6809_get_pc(), 0x2200u);
	EXPECT_EQ(get_regs().pending_cycles, 19);
	EXPECT_EQ(acks(), std::vector<int>{M6809_INT_IRQ});
}

// 6. NMI acts on a change between zero and non-zero only.
TEST_F(M6809Mends, NmiNeedsAChangeOfLevel) {
	m6809_Regs r = running();
	r.wait_flags = M6809_NMI_ARMED;
	put_regs(r);
	int entries = 0;
	auto nmi = [&](int state) {
		m6809_set_pc(0x1000);
		m6809_set_nmi_line(state);
		if (m6809_get_pc() == 0x2400) ++entries;
	};
	nmi(1);
	EXPECT_EQ(entries, 1);
	nmi(0x100);  // still asserted: its low byte is zero, but it is not zero
	EXPECT_EQ(entries, 1);
	nmi(0x100);
	EXPECT_EQ(entries, 1);
	EXPECT_EQ(m6809_get_reg(M6809_R_NMI_STATE), 1u);
	nmi(0);
	EXPECT_EQ(m6809_get_reg(M6809_R_NMI_STATE), 0u);
	nmi(0x100);  // a rising edge
	EXPECT_EQ(entries, 2);
	nmi(-1);
	EXPECT_EQ(entries, 2);
}

// 7. A missing acknowledge callback is skipped.
TEST_F(M6809Mends, MissingAcknowledgeCallbackIsSkipped) {
	m6809_Regs r = running();
	r.irq_ack = nullptr;
	put_regs(r);
	m6809_set_irq_line(M6809_INT_FIRQ, 1);
	EXPECT_EQ(m6809_get_pc(), 0x2100u);
	m6809_set_irq_line(M6809_INT_FIRQ, 0);
	m6809_set_reg(M6809_R_CC, 0);
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	EXPECT_EQ(m6809_get_pc(), 0x2200u);
	EXPECT_EQ(get_regs().pending_cycles, 10 + 19);
}

// 8. get_context reports the record's real size; 48 bytes on the handheld.
TEST_F(M6809Mends, ContextSizeIsTheRecordSize) {
	EXPECT_EQ(m6809_get_context(nullptr), sizeof(m6809_Regs));
	if (sizeof(void *) == 4) {
		EXPECT_EQ(sizeof(m6809_Regs), 48u);
		EXPECT_EQ(offsetof(m6809_Regs, cc), 32u);
		EXPECT_EQ(offsetof(m6809_Regs, pending_cycles), 36u);
		EXPECT_EQ(offsetof(m6809_Regs, irq_ack), 40u);
		EXPECT_EQ(offsetof(m6809_Regs, nmi_line), 45u);
	}
	// The whole record travels: a copy out equals what was copied in.
	m6809_Regs r = running();
	r.prev_pc = 0x12345678;
	r.d = 0xFFFF0001;
	r.opcode = 0x3C;
	r.pending_cycles = -77;
	r.wait_flags = 0x3F;
	r.nmi_line = 9;
	put_regs(r);
	m6809_Regs out = get_regs();
	EXPECT_EQ(std::memcmp(&r, &out, offsetof(m6809_Regs, nmi_line) + 1), 0);
}

// Budgets and owed cycles at the ends of the int range: no overflow, exact
// results, and a budget far below zero still runs exactly one instruction.
TEST_F(M6809Mends, BudgetArithmeticAtTheEndsOfTheRange) {
	load(0x1000, std::vector<uint8_t>(64, 0x12));  // NOPs
	struct Case {
		int budget;
		int32_t owed;
		int returns;
		uint16_t pc_after;
	};
	for (const Case &c : {Case{INT_MIN, 0, 2, 0x1001}, Case{INT_MIN, INT_MAX, INT_MAX, 0x1001},
	                      Case{INT_MAX, INT_MAX - 10, INT_MAX, 0x1005}, Case{INT_MIN + 3, -7, -5, 0x1001}}) {
		m6809_Regs r = running();
		r.pending_cycles = c.owed;
		put_regs(r);
		EXPECT_EQ(m6809_execute(c.budget), c.returns) << c.budget << " owed " << c.owed;
		EXPECT_EQ(m6809_get_pc(), c.pc_after) << c.budget << " owed " << c.owed;
		EXPECT_EQ(get_regs().pending_cycles, 0);
	}
	// Owed cycles saturate instead of wrapping into a huge next budget.
	m6809_Regs r = running();
	r.pending_cycles = INT_MAX - 5;
	put_regs(r);
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	EXPECT_EQ(get_regs().pending_cycles, INT_MAX);
	m6809_set_irq_line(M6809_INT_IRQ, 0);
	load(0x2200, {0x12});
	EXPECT_EQ(m6809_execute(0), INT_MAX);
	EXPECT_EQ(m6809_get_pc(), 0x2201u);
}

// A counter the host drives to the bottom of the int range from inside an
// instruction stays spent: further charges saturate instead of wrapping it
// into a fresh budget, so the slice ends after that instruction.
TEST_F(M6809Mends, CounterSetByTheHostNearIntMinStaysSpent) {
	load(0x1000, {0xB6, 0x80, 0x00, 0x7E, 0x10, 0x00});  // LDA $8000; JMP $1000
	int reads = 0;
	host::bus16().on_read = [&](uint32_t) {
		if (++reads == 1) m6809_ICount = INT_MIN + 1;
		if (reads >= 50) m6809_ICount = 0;  // stop a runaway slice quickly
		return 0;
	};
	put_regs(running());
	m6809_execute(1000);
	host::bus16().on_read = nullptr;
	EXPECT_EQ(reads, 1) << "the slice went on after the counter was spent";
	EXPECT_EQ(m6809_get_pc(), 0x1003u);
	EXPECT_EQ(m6809_ICount, INT_MIN);
}

}  // namespace
}  // namespace m6809test
