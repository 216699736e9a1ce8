// Entry points, the execution loop's accounting, and interrupt entry: FIRQ,
// IRQ and NMI, the places the interrupt check runs, waits in an installed
// context, and the owed cycles.
#include <string>

#include "konami_fixture.h"

namespace konamitest {
namespace {

using host::Access;

// Drives the processor core through its host interface and compares what it leaves behind: the
// register record, the cycles a slice returns, the logged bus accesses and the logged acknowledge
// calls. A typical test installs a record, pokes instruction bytes, then steps, runs a slice or
// raises a line. SetUp gives the three interrupt vectors different targets, so the final PC tells
// which entry was taken. Storing a line through konami_set_reg runs no interrupt check, while
// konami_set_irq_line with a nonzero state does; several tests use the first to have a line
// waiting before the action under test.
class Entry : public KonamiTest {
protected:
	// The table-driven tests call this again for each row, so an acknowledge logged by one row is
	// not counted in the next. The vectors are written after the base set-up has run.
	void SetUp() override {
		KonamiTest::SetUp();
		set_word(0xFFF6, 0x2100);  // FIRQ
		set_word(0xFFF8, 0x2200);  // IRQ
		set_word(0xFFFC, 0x2400);  // NMI
	}
	// Masks clear, S at 0x4000.
	static konami_Regs open() {
		konami_Regs r = base();
		r.cc = 0;
		// A push lowers S before it writes, so the first stacked byte lands at 0x3FFF and a full
		// 12-byte frame ends with S at 0x3FF4.
		r.s = 0x4000;
		return r;
	}
};

TEST_F(Entry, ResetLoadsTheVectorAndKeepsTheRest) {
	konami_Regs r = base();
	r.cc = CC_E | CC_N;
	r.dp = 0x7700;
	r.pending_cycles = 9;
	r.wait_flags = KONAMI_NMI_ARMED | KONAMI_WAIT_SYNC;
	r.nmi_line = 1;
	put_context(r);
	// asserted lines with both masks open, stored without a check
	konami_set_reg(KONAMI_R_IRQ_STATE, 1);
	konami_set_reg(KONAMI_R_FIRQ_STATE, 1);
	set_word(0xFFFE, 0xABCD);
	konami_reset(nullptr);
	const konami_Regs a = context();
	EXPECT_EQ(a.pc, 0xABCDu);
	EXPECT_EQ(a.cc, CC_E | CC_N | CC_I | CC_F);
	EXPECT_EQ(a.dp, 0u);
	EXPECT_EQ(a.wait_flags, 0);
	EXPECT_EQ(a.nmi_line, 0);
	EXPECT_EQ(a.irq_line[0] | a.irq_line[1], 0);
	// Cycles owed from before the reset are still owed after it, although the wait flags and line
	// states are cleared.
	EXPECT_EQ(a.pending_cycles, 9);
	EXPECT_EQ(a.d, r.d);
	EXPECT_EQ(a.s, r.s);
	EXPECT_EQ(a.irq_ack, &record_ack);
}

TEST_F(Entry, ExecuteRunsAtLeastOneInstructionAndReturnsTheCyclesUsed) {
	poke(kStart, {0x10, 0x05, 0x10, 0x06});  // LDA #5 ; LDA #6
	start(base(), false);
	EXPECT_EQ(konami_execute(1), 2);
	// A budget of 0 still runs one instruction, the second LDA, which is why A ends as 6.
	EXPECT_EQ(konami_execute(0), 2);
	EXPECT_EQ(context().d >> 8, 6u);
	// budget 5 with 7 owed: one LDA, 9 used, the counter at -4
	SetUp();
	poke(kStart, {0x10, 0x05});
	konami_Regs r = base();
	r.pending_cycles = 7;
	start(r, false);
	// The counter starts at 5 - 7 = -2, the LDA takes it to -4, and the return value is the budget
	// less the counter: 5 - (-4) = 9.
	EXPECT_EQ(konami_execute(5), 9);
	EXPECT_EQ(konami_ICount, -4);
	EXPECT_EQ(context().pending_cycles, 0);
}

TEST_F(Entry, IrqStacksTheFullFrame) {
	konami_Regs r = open();
	r.pc = 0x1234;
	r.dp = 0x5600;
	konami_set_irq_callback(&record_ack);
	start(r);
	konami_set_irq_line(KONAMI_INT_IRQ, 1);
	host::log_enable(false);
	const std::vector<Access> want = {
		wr(0x3FFF, 0x34), wr(0x3FFE, 0x12), wr(0x3FFD, 0x00), wr(0x3FFC, 0x50), wr(0x3FFB, 0x00), wr(0x3FFA, 0x40),
		wr(0x3FF9, 0x00), wr(0x3FF8, 0x30), wr(0x3FF7, 0x56), wr(0x3FF6, 0x34), wr(0x3FF5, 0x12), wr(0x3FF4, CC_E),
		rd(0xFFF8, 0x22), rd(0xFFF9, 0x00)};
	EXPECT_EQ(data_accesses(accesses()), want) << show(accesses());
	const konami_Regs a = context();
	EXPECT_EQ(a.s, 0x3FF4u);
	// F stays clear, so a FIRQ can still interrupt the IRQ handler.
	EXPECT_EQ(a.cc, CC_E | CC_I);
	// The entry happened outside konami_execute, so its 19 cycles are parked here for the next
	// slice to pay.
	EXPECT_EQ(a.pending_cycles, 19);
	EXPECT_EQ(a.pc, 0x2200u);
	ASSERT_EQ(ack_calls().size(), 1u);
	EXPECT_EQ(ack_calls()[0].line, KONAMI_INT_IRQ);
	// log_pos is compared with the full length of the log: equality means no bus access followed
	// the acknowledge.
	EXPECT_EQ(ack_calls()[0].log_pos, accesses().size()) << "acknowledged after the vector was read";
}

TEST_F(Entry, FirqStacksPcAndCc) {
	konami_Regs r = open();
	// E starts set so that the entry has something to clear. The stacked CC is N alone, which
	// marks the frame as the short one of three bytes.
	r.cc = CC_E | CC_N;
	start(r);
	konami_set_irq_line(KONAMI_INT_FIRQ, 1);
	host::log_enable(false);
	EXPECT_EQ(data_accesses(accesses()),
	          (std::vector<Access>{wr(0x3FFF, 0x00), wr(0x3FFE, 0x10), wr(0x3FFD, CC_N), rd(0xFFF6, 0x21), rd(0xFFF7, 0x00)}))
		<< show(accesses());
	// Unlike the IRQ entry, this one closes both masks.
	EXPECT_EQ(context().cc, CC_N | CC_F | CC_I);
	EXPECT_EQ(context().pending_cycles, 10);
	EXPECT_EQ(context().pc, 0x2100u);
	ASSERT_EQ(ack_calls().size(), 1u);
	EXPECT_EQ(ack_calls()[0].line, KONAMI_INT_FIRQ);
}

TEST_F(Entry, MaskedFirqDoesNotHideAnUnmaskedIrq) {
	konami_Regs r = open();
	r.cc = CC_F;
	put_context(r);
	// The IRQ is left pending with its mask open. It has to go in after put_context, because
	// installing a record with an open, asserted line would take the interrupt at once.
	konami_set_reg(KONAMI_R_IRQ_STATE, 1);
	EXPECT_TRUE(ack_calls().empty()) << "the line-state register runs no check";
	// Raising the masked FIRQ is what runs the check. The check passes over the FIRQ and goes on
	// to the waiting IRQ.
	konami_set_irq_line(KONAMI_INT_FIRQ, 1);
	ASSERT_EQ(ack_calls().size(), 1u);
	EXPECT_EQ(ack_calls()[0].line, KONAMI_INT_IRQ);
	EXPECT_EQ(context().pc, 0x2200u);
}

TEST_F(Entry, LineStatesAreBytesAndZeroOnlyStores) {
	start(open());
	// The state is cut to its low byte, so 0x100 becomes 0 and counts as releasing the line.
	konami_set_irq_line(KONAMI_INT_IRQ, 0x100);
	EXPECT_EQ(context().irq_line[0], 0);
	EXPECT_TRUE(ack_calls().empty());
	konami_set_reg(KONAMI_R_FIRQ_STATE, 1);
	// An unmasked FIRQ is waiting at this point, so a check would take it. Storing 0 leaves it
	// waiting.
	konami_set_irq_line(KONAMI_INT_IRQ, 0);
	EXPECT_TRUE(ack_calls().empty()) << "a state of 0 never takes an interrupt";
	EXPECT_EQ(context().s, 0x4000u);
	// 0x201 is stored as 1 and runs the check with both lines asserted. FIRQ is served first, and
	// its entry sets I, so the IRQ stays asserted without being taken.
	konami_set_irq_line(KONAMI_INT_IRQ, 0x201);
	EXPECT_EQ(konami_get_reg(KONAMI_R_IRQ_STATE), 1u);
	ASSERT_EQ(ack_calls().size(), 1u);
	EXPECT_EQ(ack_calls()[0].line, KONAMI_INT_FIRQ);
}

TEST_F(Entry, EntryBetweenSlicesIsChargedToTheNext) {
	set_word(0x2200, 0x1226);  // LDA ,X at the IRQ vector
	konami_Regs r = open();
	start(r, false);
	konami_set_irq_line(KONAMI_INT_IRQ, 1);
	int seen = 0;
	// The hook samples the counter in the middle of the LDA's data read, before that instruction's
	// own 2 cycles are charged, and then returns the byte from memory.
	host::bus16().on_read = [&seen](uint32_t addr) {
		seen = konami_ICount;
		return static_cast<int>(host::bus16().ram[addr]);
	};
	// LDA ,X (2) leaves 9, then 1-cycle undefined opcodes run the counter to 0
	const int used = konami_execute(30);
	EXPECT_EQ(seen, 11) << "30 less the 19 owed";
	EXPECT_EQ(konami_ICount, 0);
	// The slice returns its whole budget: 19 owed, 2 for the LDA and 9 one-cycle opcodes make 30.
	EXPECT_EQ(used, 30);
}

TEST_F(Entry, NmiNeedsArmingAndAnEdge) {
	start(open());
	konami_set_nmi_line(1);
	EXPECT_EQ(context().nmi_line, 1);
	EXPECT_TRUE(accesses().empty()) << "not armed: the edge is lost";
	EXPECT_EQ(context().pc, kStart);
	// The line must go back to 0, or raising it below would not be an edge.
	konami_set_nmi_line(0);

	poke(kStart, {0x48, 0x40, 0x00});  // LDS #$4000 arms
	step();
	host::log_clear();
	konami_set_nmi_line(1);
	// Twelve pushed bytes and two vector reads. The level was recorded while unarmed, so only the
	// fresh edge after LDS leads here.
	EXPECT_EQ(data_accesses(accesses()).size(), 14u) << show(accesses());
	EXPECT_EQ(context().pc, 0x2400u);
	EXPECT_EQ(context().cc, CC_E | CC_F | CC_I);
	EXPECT_EQ(context().pending_cycles, 19);
	EXPECT_TRUE(ack_calls().empty()) << "NMI has no acknowledge";
	host::log_clear();
	konami_set_nmi_line(1);
	// The line is already 1, so setting it to 1 again is ignored although NMI is armed.
	EXPECT_TRUE(accesses().empty()) << "no new edge";
}

TEST_F(Entry, WaitingContextRunsNothingAndTheEntrySkipsThePush) {
	konami_Regs r = open();
	r.cc = CC_I | CC_F;
	r.wait_flags = KONAMI_WAIT_FOR_INT | KONAMI_WAIT_SYNC;
	r.pending_cycles = 5;
	start(r);
	// The waiting slice reports its full budget as used without fetching anything.
	EXPECT_EQ(konami_execute(100), 100);
	EXPECT_EQ(konami_ICount, 0);
	EXPECT_EQ(context().pending_cycles, 0) << "owed cycles of a waiting slice are dropped";
	EXPECT_TRUE(accesses().empty());
	// Writing CC runs the check, but no line is asserted, so opening the masks alone does not end
	// the wait.
	konami_set_reg(KONAMI_R_CC, 0);
	EXPECT_EQ(context().wait_flags, KONAMI_WAIT_FOR_INT | KONAMI_WAIT_SYNC);
	konami_set_irq_line(KONAMI_INT_IRQ, 1);
	EXPECT_EQ(context().wait_flags, 0);
	// With WAIT_FOR_INT set the registers count as stacked already. The entry just reads its
	// vector, S does not move, and the cost is 7 instead of 19.
	EXPECT_EQ(context().pending_cycles, 7);
	EXPECT_EQ(context().pc, 0x2200u);
	EXPECT_EQ(context().s, 0x4000u);
	EXPECT_EQ(data_accesses(accesses()), (std::vector<Access>{rd(0xFFF8, 0x22), rd(0xFFF9, 0x00)})) << show(accesses());
}

// Every entry ends an installed wait: with WAIT_FOR_INT the frame counts as
// stacked (nothing pushed, 7 owed); WAIT_SYNC alone leaves the entry's own
// push and cost.
TEST_F(Entry, EveryEntryEndsAWaitingContext) {
	enum Entry_ { Firq, Irq, Nmi };
	struct Case {
		const char *what;
		Entry_ entry;
		uint8_t wait;
		uint16_t vector_target;
		// CC starts at 0, so this is the whole CC afterwards. E appears just in the row where the
		// entry itself pushes the full frame; with WAIT_FOR_INT the push is skipped and E is left
		// alone.
		uint8_t cc_gained;
		int owed;
		unsigned pushed;
	};
	const Case cases[] = {
		{"FIRQ in WAIT_FOR_INT", Firq, KONAMI_WAIT_FOR_INT, 0x2100, CC_F | CC_I, 7, 0},
		{"IRQ in WAIT_FOR_INT", Irq, KONAMI_WAIT_FOR_INT, 0x2200, CC_I, 7, 0},
		{"NMI in WAIT_FOR_INT", Nmi, KONAMI_WAIT_FOR_INT, 0x2400, CC_F | CC_I, 7, 0},
		{"NMI in both waits", Nmi, KONAMI_WAIT_FOR_INT | KONAMI_WAIT_SYNC, 0x2400, CC_F | CC_I, 7, 0},
		{"FIRQ in WAIT_SYNC", Firq, KONAMI_WAIT_SYNC, 0x2100, CC_F | CC_I, 10, 3},
		{"NMI in WAIT_SYNC", Nmi, KONAMI_WAIT_SYNC, 0x2400, CC_E | CC_F | CC_I, 19, 12},
	};
	for (const Case &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = open();
		// NMI is armed in the FIRQ and IRQ rows too, so that the later comparison proves the entry
		// clears the wait bits and leaves the arming bit.
		r.wait_flags = static_cast<uint8_t>(c.wait | KONAMI_NMI_ARMED);
		start(r);
		if (c.entry == Nmi)
			konami_set_nmi_line(1);
		else
			konami_set_irq_line(c.entry == Firq ? KONAMI_INT_FIRQ : KONAMI_INT_IRQ, 1);
		host::log_enable(false);
		const konami_Regs a = context();
		EXPECT_EQ(a.wait_flags, KONAMI_NMI_ARMED);
		EXPECT_EQ(a.pending_cycles, c.owed);
		EXPECT_EQ(a.pc, c.vector_target);
		EXPECT_EQ(a.cc, c.cc_gained);
		EXPECT_EQ(a.s, 0x4000u - c.pushed);
		// The 2 are the vector bytes, read whether or not a frame was pushed.
		EXPECT_EQ(data_accesses(accesses()).size(), c.pushed + 2) << show(accesses());
		EXPECT_EQ(ack_calls().size(), c.entry == Nmi ? 0u : 1u);
		// the wait is over: the next slice runs
		poke(c.vector_target, {0xAE});
		// The next slice pays for the entry: a two-cycle instruction after the NMI in WAIT_SYNC,
		// for example, returns 2 + 19 = 21.
		EXPECT_EQ(konami_execute(0), 2 + c.owed);
		EXPECT_EQ(konami_get_pc(), c.vector_target + 1u);
	}
}

TEST_F(Entry, SyncWaitEndsOnAMaskedLine) {
	konami_Regs r = open();
	r.cc = CC_I | CC_F;
	r.wait_flags = KONAMI_WAIT_SYNC;
	start(r);
	konami_set_irq_line(KONAMI_INT_IRQ, 1);
	EXPECT_EQ(context().wait_flags, 0);
	EXPECT_TRUE(accesses().empty()) << "masked: nothing stacked";
	EXPECT_EQ(context().cc, CC_I | CC_F);
}

TEST_F(Entry, ResetDropsAssertedLines) {
	konami_Regs r = open();
	r.cc = CC_F | CC_I;
	put_context(r);
	konami_set_irq_line(KONAMI_INT_FIRQ, 1);
	konami_reset(nullptr);
	konami_Regs after = context();
	// Reset took PC from its own vector, so PC is put back to where the ANDCC is poked.
	after.pc = kStart;
	put_context(after);
	poke(kStart, {0x3C, 0x00});  // ANDCC #0
	// ANDCC #0 opens both masks and runs the check, which would take the FIRQ if reset had left it
	// asserted.
	step();
	EXPECT_TRUE(ack_calls().empty());
}

TEST_F(Entry, InstructionsThatRunTheCheck) {
	struct Case {
		const char *what;
		std::vector<uint8_t> code;
		uint8_t cc;
		int line;       // asserted through set_reg, so no check ran yet
		int want;       // cycles of the slice
		int want_line;  // -1: nothing taken
	};
	const Case cases[] = {
		{"ANDCC clearing I", {0x3C, 0xEF}, CC_I | CC_F, KONAMI_INT_IRQ, 3 + 19, KONAMI_INT_IRQ},
		{"ORCC of an open line", {0x3D, 0x01}, 0, KONAMI_INT_FIRQ, 3 + 10, KONAMI_INT_FIRQ},
		{"PULS CC clearing F", {0x0E, 0x01}, CC_I | CC_F, KONAMI_INT_FIRQ, 6 + 10, KONAMI_INT_FIRQ},
		{"PULU CC", {0x0F, 0x01}, CC_I | CC_F, KONAMI_INT_FIRQ, 6 + 10, KONAMI_INT_FIRQ},
		{"PULS without CC", {0x0E, 0x02}, 0, KONAMI_INT_IRQ, 6, -1},
		{"RTI", {0x9F}, CC_I | CC_F, KONAMI_INT_IRQ, 6 + 19, KONAMI_INT_IRQ},
		{"LDA runs no check", {0x10, 0x00}, 0, KONAMI_INT_IRQ, 2, -1},
		{"EXG runs no check", {0x3E, 0x01}, 0, KONAMI_INT_IRQ, 7, -1},
	};
	for (const Case &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = open();
		r.cc = c.cc;
		put_context(r);
		konami_set_reg(c.line == KONAMI_INT_IRQ ? KONAMI_R_IRQ_STATE : KONAMI_R_FIRQ_STATE, 1);
		poke(kStart, c.code);
		// S is 0x4000 and U is 0x5000 here, so these are the CC bytes that PULS or RTI and PULU
		// pull.
		mem()[0x4000] = 0x00;  // the pulled CC opens both masks
		mem()[0x5000] = 0x00;
		// An entry taken inside an instruction is charged to the same slice, so ANDCC returns 3 +
		// 19 = 22. In the rows that run no check the open line stays waiting and just the
		// instruction's own cost is returned.
		EXPECT_EQ(konami_execute(0), c.want);
		if (c.want_line < 0) {
			EXPECT_TRUE(ack_calls().empty());
		} else {
			ASSERT_EQ(ack_calls().size(), 1u);
			EXPECT_EQ(ack_calls()[0].line, c.want_line);
		}
	}
}

// The check after a pull of CC runs once PC is pulled too, so the entry
// stacks the pulled PC and not the address after the pull.
TEST_F(Entry, CheckAfterAPullStacksThePulledPc) {
	struct Case {
		const char *what;
		std::vector<uint8_t> code;
		uint16_t frame;     // where CC, PC high, PC low are pulled from
		// PULS and RTI raise S from 0x4000 to 0x4003, so the entry writes PC low at 0x4002 and PC
		// high at 0x4001. PULU moves U instead, so the push starts from S = 0x4000 and the word
		// lies at 0x3FFE.
		uint16_t pushed_pc; // where the FIRQ entry leaves the pulled PC
	};
	const Case cases[] = {
		{"PULS CC,PC", {0x0E, 0x81}, 0x4000, 0x4001},
		{"PULU CC,PC", {0x0F, 0x81}, 0x5000, 0x3FFE},
		{"RTI", {0x9F}, 0x4000, 0x4001},
	};
	for (const Case &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = open();
		r.cc = CC_I | CC_F;
		put_context(r);
		konami_set_reg(KONAMI_R_FIRQ_STATE, 1);
		poke(kStart, c.code);
		poke(c.frame, {0x00, 0x23, 0x45});
		// A pull costs 5 plus 1 per byte, here 3 bytes, and RTI with a short frame costs 6. The
		// FIRQ entry adds 10.
		EXPECT_EQ(konami_execute(0), (c.code[0] == 0x9F ? 6 : 5 + 3) + 10);
		EXPECT_EQ(konami_get_pc(), 0x2100u);
		EXPECT_EQ(word_at(c.pushed_pc), 0x2345);
		ASSERT_EQ(ack_calls().size(), 1u);
		EXPECT_EQ(ack_calls()[0].line, KONAMI_INT_FIRQ);
	}
}

TEST_F(Entry, SetContextAndSetRegOfCcRunTheCheck) {
	konami_Regs r = open();
	r.irq_line[0] = 1;
	put_context(r);
	EXPECT_EQ(ack_calls().size(), 1u) << "set_context of an open, asserted line";
	ack_calls().clear();

	// The first entry changed the installed record, not r, so installing r again restores the open
	// mask and PC with the line released.
	r.irq_line[0] = 0;
	put_context(r);
	konami_set_reg(KONAMI_R_IRQ_STATE, 1);
	EXPECT_TRUE(ack_calls().empty());
	konami_set_context(nullptr);
	EXPECT_EQ(ack_calls().size(), 1u) << "null keeps the record and still checks";
	ack_calls().clear();

	r.cc = CC_I;
	put_context(r);
	konami_set_reg(KONAMI_R_IRQ_STATE, 1);
	konami_set_reg(KONAMI_R_CC, 0);
	EXPECT_EQ(ack_calls().size(), 1u) << "set_reg of CC";
}

TEST_F(Entry, RegistersByNumber) {
	konami_Regs r = base();
	// DP is held in the high byte of its field but is read and written by number as a plain byte,
	// so 0x4200 reads back as 0x42.
	r.dp = 0x4200;
	r.cc = 0xD5;
	put_context(r);
	struct Reg {
		int n;
		unsigned want;
	};
	// The last three numbers name no register and read as 0.
	for (const Reg g : {Reg{KONAMI_R_PC, kStart}, Reg{KONAMI_R_S, 0x8000}, Reg{KONAMI_R_CC, 0xD5}, Reg{KONAMI_R_A, 0x12},
	                    Reg{KONAMI_R_B, 0x34}, Reg{KONAMI_R_U, 0x5000}, Reg{KONAMI_R_X, 0x3000}, Reg{KONAMI_R_Y, 0x4000},
	                    Reg{KONAMI_R_DP, 0x42}, Reg{0, 0}, Reg{13, 0}, Reg{1000, 0}})
		EXPECT_EQ(konami_get_reg(g.n), g.want) << "register " << g.n;
	EXPECT_EQ(konami_get_pc(), kStart);
	EXPECT_EQ(konami_get_sp(), 0x8000u);

	// Values wider than the register are cut: 0x1FF becomes 0xFF in A, 0x2EE becomes 0xEE in B,
	// and X keeps 0x2345 of 0x12345.
	konami_set_reg(KONAMI_R_A, 0x1FF);
	konami_set_reg(KONAMI_R_B, 0x2EE);
	konami_set_reg(KONAMI_R_X, 0x12345);
	konami_set_reg(KONAMI_R_Y, 0x6789A);
	konami_set_reg(KONAMI_R_U, 0xBCDEF);
	konami_set_reg(KONAMI_R_DP, 0x177);
	konami_set_reg(KONAMI_R_NMI_STATE, 0x101);
	konami_set_reg(KONAMI_R_S, 0x1FFFF);
	konami_set_sp(0x13579);
	konami_set_pc(0x24680);
	const konami_Regs a = context();
	EXPECT_EQ(a.d, 0xFFEEu);
	EXPECT_EQ(a.x, 0x2345u);
	EXPECT_EQ(a.y, 0x789Au);
	EXPECT_EQ(a.u, 0xCDEFu);
	EXPECT_EQ(a.dp, 0x7700u);
	EXPECT_EQ(a.nmi_line, 1);
	EXPECT_EQ(a.s, 0x3579u);
	EXPECT_EQ(a.pc, 0x4680u);
	// Setting S from the host does not arm NMI, whereas the LDS instruction does.
	EXPECT_EQ(a.wait_flags & KONAMI_NMI_ARMED, 0);

	// prev_pc after an instruction
	poke(0x4680, {0xAE});
	step();
	EXPECT_EQ(konami_get_reg(PSEUDO_REG_PREV_PC), 0x4680u);
}

TEST_F(Entry, StackSlots) {
	konami_Regs r = base();
	r.s = 0xFFFE;
	set_word(0xFFFE, 0xBEEF);
	start(r);
	// Numbers from -2 downwards address words on the stack: -2 is the word at S, -3 the one at S +
	// 2, -4 the one at S + 4.
	EXPECT_EQ(konami_get_reg(-2), 0xBEEFu);
	EXPECT_EQ(accesses(), (std::vector<Access>{rd(0xFFFE, 0xBE), rd(0xFFFF, 0xEF)})) << show(accesses());
	host::log_clear();
	// S + 2 would be 0x10000, past the end of the address space. The slot reads as 0 and ignores
	// writes, without wrapping or touching the bus.
	EXPECT_EQ(konami_get_reg(-3), 0u);
	konami_set_reg(-3, 0x1234);
	EXPECT_TRUE(accesses().empty()) << show(accesses());
	// At S = 0xFFFF the second byte of the word would fall outside, so this slot is refused as
	// well.
	r.s = 0xFFFF;
	start(r);
	EXPECT_EQ(konami_get_reg(-2), 0u);
	EXPECT_TRUE(accesses().empty()) << show(accesses());
	r.s = 0x3000;
	start(r);
	konami_set_reg(-4, 0xA1B2);
	EXPECT_EQ(accesses(), (std::vector<Access>{wr(0x3004, 0xA1), wr(0x3005, 0xB2)})) << show(accesses());
}

TEST_F(Entry, ContextRoundTripAndTexts) {
	konami_Regs r = base();
	r.pending_cycles = -3;
	r.opcode = 0x77;
	put_context(r);
	konami_Regs out;
	// The filler makes any byte that konami_get_context leaves unwritten show up in the memcmp
	// below.
	std::memset(&out, 0xEE, sizeof out);
	EXPECT_EQ(konami_get_context(&out), sizeof(konami_Regs));
	// A null buffer is allowed and just asks for the size.
	EXPECT_EQ(konami_get_context(nullptr), sizeof(konami_Regs));
	EXPECT_EQ(std::memcmp(&out, &r, sizeof r), 0);
	// The record holds a callback pointer, so its size is pinned for 4-byte pointers alone.
	if (sizeof(void *) == 4) {
		EXPECT_EQ(sizeof(konami_Regs), 48u);
	}

	EXPECT_EQ(std::string(konami_info(nullptr, CORE_TEXT_NAME)), "KONAMI");
	EXPECT_EQ(std::string(konami_info(nullptr, CORE_TEXT_FAMILY)), "KONAMI 5000x");
	EXPECT_EQ(std::string(konami_info(nullptr, CORE_TEXT_VERSION)), "1.0");
	EXPECT_EQ(std::string(konami_info(nullptr, CORE_TEXT_SOURCE)), "src/cpu/konami/konami");
	EXPECT_FALSE(std::string(konami_info(nullptr, CORE_TEXT_CREDITS)).empty());
	EXPECT_EQ(std::string(konami_info(nullptr, 0)), "");
	EXPECT_EQ(std::string(konami_info(nullptr, 0x86)), "");

	mem()[0x1234] = 0xC6;
	char text[8] = {};
	EXPECT_EQ(konami_dasm(text, 0x1234), 1);
	EXPECT_EQ(std::string(text), "$C6");
}

TEST_F(Entry, ResetAndSetPcRefreshTheWindow) {
	host::Space &bus = host::bus16();
	bus.set_mode(host::FetchMode::MultiRegion);
	bus.set_region(0x8000, 0x8FFF, 2);
	bus.make_current();
	host::log_clear();
	host::log_enable(true);
	konami_set_pc(0x8123);
	set_word(0xFFFE, 0x1000);
	konami_reset(nullptr);
	konami_set_reg(KONAMI_R_PC, 0x8010);
	host::log_enable(false);
	// Reset reads its vector before it refreshes the fetch window, since the new PC comes from
	// there. Both host ways of setting PC refresh it too.
	EXPECT_EQ(accesses(), (std::vector<Access>{opbase(0x8123), rd(0xFFFE, 0x10), rd(0xFFFF, 0x00), opbase(0x1000),
	                                           opbase(0x8010)}))
		<< show(accesses());
}

}  // namespace
}  // namespace konamitest
