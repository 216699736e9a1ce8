// FIRQ, IRQ and NMI entry, the places that check the lines, CWAI and SYNC
// waits, software interrupts, RTI, reset, and how owed entry cycles reach
// the slices.
#include "cpu6809_fixture.h"

namespace cpu6809 {
namespace {

// Each vector gets its own target address, so the PC after an entry is enough to tell which vector
// was used.
constexpr uint16_t kSwi3Target = 0x4300, kSwi2Target = 0x4200, kFirqTarget = 0x4600, kIrqTarget = 0x4800,
                   kSwiTarget = 0x4A00, kNmiTarget = 0x4C00;

class Cpu6809Interrupts : public Cpu6809Test {
public:
	// Tests built on a table of rows call this again before each row, so one row's memory and log
	// do not reach the next. The reset vector at 0xFFFE is not in this list; the reset test that
	// needs a known one writes it itself.
	void SetUp() override {
		Cpu6809Test::SetUp();
		const struct {
			uint16_t vector, target;
		} vectors[] = {{0xFFF2, kSwi3Target}, {0xFFF4, kSwi2Target}, {0xFFF6, kFirqTarget},
		               {0xFFF8, kIrqTarget},  {0xFFFA, kSwiTarget},  {0xFFFC, kNmiTarget}};
		for (const auto &v : vectors) {
			set_word(v.vector, v.target);
			// An entry can be followed by one step() that runs a plain two-cycle instruction,
			// which keeps the owed entry cycles easy to separate from the instruction's own.
			mem()[v.target] = 0x12;  // NOP
			mem()[v.target + 1] = 0x12;
		}
	}

	// Distinct values in every register the full frame holds.
	static m6809_Regs frame_regs(uint8_t cc) {
		m6809_Regs r = base();
		r.pc = 0x1234;
		r.s = 0x8000;
		r.u = 0xA1A2;
		r.y = 0xB1B2;
		r.x = 0xC1C2;
		// The direct page sits in the high byte of dp, so 0xD100 means page 0xD1, and that is the
		// byte full_frame() expects on the stack.
		r.dp = 0xD100;
		r.d = 0xE1E2;
		r.cc = cc;
		return r;
	}

	// The twelve writes of a full frame pushed at `sp`.
	static std::vector<host::Access> full_frame(uint16_t sp, uint16_t pc, const m6809_Regs &r, uint8_t cc_pushed) {
		// The PC and CC come in as their own arguments because the stacked values often differ
		// from those in `r`: the return address lies past the instruction, and CC may have been
		// changed before the push.
		std::vector<host::Access> w;
		auto push = [&](uint8_t v) {
			// The stack pointer drops before the write, so a frame pushed at 0x8000 fills 0x7FFF
			// down to 0x7FF4. The cast keeps the address within 16 bits if it passes zero.
			sp = static_cast<uint16_t>(sp - 1);
			w.push_back(wr(sp, v));
		};
		// The low byte goes first and so lands at the higher address, leaving the word high byte
		// first in memory: 0x1234 pushed at 0x8000 puts 0x34 at 0x7FFF and 0x12 at 0x7FFE.
		auto push16 = [&](uint32_t v) {
			push(v & 0xFF);
			push((v >> 8) & 0xFF);
		};
		push16(pc);
		push16(r.u);
		push16(r.y);
		push16(r.x);
		push(static_cast<uint8_t>(r.dp >> 8));
		// D is pushed as its two halves, B (low) before A (high), so a pull going upward meets CC,
		// A, B, DP in that order.
		push(r.d & 0xFF);
		push((r.d >> 8) & 0xFF);
		push(cc_pushed);
		return w;
	}

	static std::vector<host::Access> vector_reads(uint16_t vector) {
		// The expected bytes are taken from memory when this is called, so a test that changes a
		// vector must do so before building its list.
		return {rd(vector, mem()[vector]), rd(vector + 1, mem()[vector + 1])};
	}

	static std::vector<host::Access> concat(std::vector<host::Access> a, const std::vector<host::Access> &b) {
		a.insert(a.end(), b.begin(), b.end());
		return a;
	}
};

TEST_F(Cpu6809Interrupts, IrqEntryPushesTheFullFrame) {
	const m6809_Regs r = frame_regs(0x00);
	start(r);
	m6809_ICount = 1234;
	m6809_set_irq_line(M6809_INT_IRQ, LINE_ACTIVE);
	const auto want = concat(full_frame(0x8000, 0x1234, r, CC_E), vector_reads(0xFFF8));
	EXPECT_EQ(show(accesses()), show(want));
	ASSERT_EQ(ack_calls().size(), 1u);
	EXPECT_EQ(ack_calls()[0].line, M6809_INT_IRQ);
	// log_pos is the length of the access log when the callback ran. Twelve pushes and two vector
	// reads make 14, so a callback placed earlier in the entry would show a smaller number.
	EXPECT_EQ(ack_calls()[0].log_pos, want.size()) << "acknowledge comes after the vector is read";
	m6809_Regs after = context();
	EXPECT_EQ(after.s, 0x7FF4u);
	EXPECT_EQ(after.pc, kIrqTarget);
	EXPECT_EQ(after.cc, CC_E | CC_I);
	EXPECT_EQ(after.pending_cycles, 19);
	EXPECT_EQ(after.irq_line[0], 1);
	EXPECT_EQ(m6809_ICount, 1234) << "entry cycles are owed, not taken from the counter";
	// The next slice pays them.
	EXPECT_EQ(step(), 19 + 2);
	EXPECT_EQ(context().pending_cycles, 0);
	EXPECT_EQ(m6809_get_pc(), kIrqTarget + 1u);
}

TEST_F(Cpu6809Interrupts, FirqEntryPushesPcAndCcWithEClear) {
	// CC starts with E set, 0x8F, so the test can see the entry clear it: the stacked byte has to
	// be 0x0F. RTI reads that bit to choose between the short and the long frame.
	const m6809_Regs r = frame_regs(CC_E | 0x0F);
	start(r);
	m6809_set_irq_line(M6809_INT_FIRQ, LINE_ACTIVE);
	const std::vector<host::Access> want = {wr(0x7FFF, 0x34), wr(0x7FFE, 0x12), wr(0x7FFD, 0x0F), rd(0xFFF6, 0x46),
	                                        rd(0xFFF7, 0x00)};
	EXPECT_EQ(show(accesses()), show(want));
	ASSERT_EQ(ack_calls().size(), 1u);
	EXPECT_EQ(ack_calls()[0].line, M6809_INT_FIRQ);
	EXPECT_EQ(ack_calls()[0].log_pos, want.size());
	m6809_Regs after = context();
	EXPECT_EQ(after.s, 0x7FFDu);
	EXPECT_EQ(after.pc, kFirqTarget);
	EXPECT_EQ(after.cc, CC_F | CC_I | 0x0F);
	EXPECT_EQ(after.pending_cycles, 10);
}

// Line changes between slices: which entry each one takes.
TEST_F(Cpu6809Interrupts, LineSettersAndMasks) {
	enum Taken { None, Irq, Firq };
	// The rows fix the order of the check: FIRQ is looked at before IRQ whichever line the call
	// named, and a masked FIRQ falls through to IRQ. A call with state 0 stores and stops there,
	// so even an unmasked IRQ that is pending stays pending.
	struct Row {
		const char *what;
		uint8_t cc;
		uint8_t irq_stored, firq_stored;  // line states placed without a check
		int line, state;
		Taken want;
		uint8_t want_irq_line, want_firq_line;
	} rows[] = {
		{"IRQ with I set", CC_I, 0, 0, M6809_INT_IRQ, 1, None, 1, 0},
		{"FIRQ with F set", CC_F, 0, 0, M6809_INT_FIRQ, 1, None, 0, 1},
		{"IRQ state 0 only stores", 0x00, 0, 0, M6809_INT_IRQ, 0, None, 0, 0},
		{"FIRQ state 0 only stores, IRQ pending", 0x00, 1, 1, M6809_INT_FIRQ, 0, None, 1, 0},
		{"IRQ with I clear", CC_F, 0, 0, M6809_INT_IRQ, 1, Irq, 1, 0},
		{"IRQ state other than 1", CC_F, 0, 0, M6809_INT_IRQ, 0x55, Irq, 0x55, 0},
		{"FIRQ with F clear", CC_I, 0, 0, M6809_INT_FIRQ, 1, Firq, 0, 1},
		{"masked FIRQ does not hide an unmasked IRQ", CC_F, 1, 0, M6809_INT_FIRQ, 1, Irq, 1, 1},
		{"FIRQ wins over IRQ", 0x00, 1, 0, M6809_INT_FIRQ, 1, Firq, 1, 1},
		{"IRQ call takes a waiting FIRQ first", 0x00, 0, 1, M6809_INT_IRQ, 1, Firq, 1, 1},
		{"unknown line 2 is ignored", 0x00, 0, 0, 2, 1, None, 0, 0},
		{"unknown line -1 is ignored", 0x00, 0, 0, -1, 1, None, 0, 0},
	};
	for (const Row &row : rows) {
		SetUp();
		m6809_Regs r = frame_regs(row.cc);
		start(r);
		// Writing the line states as registers makes no check, which lets a row begin with an
		// asserted, unmasked line. Raising it through m6809_set_irq_line would take the interrupt
		// before the call being tested.
		m6809_set_reg(M6809_R_IRQ_STATE, row.irq_stored);
		m6809_set_reg(M6809_R_FIRQ_STATE, row.firq_stored);
		const m6809_Regs before = context();
		host::log_clear();
		SCOPED_TRACE(row.what);
		m6809_set_irq_line(row.line, row.state);
		m6809_Regs after = context();
		EXPECT_EQ(after.irq_line[0], row.want_irq_line);
		EXPECT_EQ(after.irq_line[1], row.want_firq_line);
		switch (row.want) {
		case None:
			EXPECT_TRUE(accesses().empty()) << show(accesses());
			EXPECT_TRUE(ack_calls().empty());
			// The two line states were compared above and may rightly differ, so they are put back
			// to the old values. The byte comparison then covers the rest of the context.
			after.irq_line[0] = before.irq_line[0];
			after.irq_line[1] = before.irq_line[1];
			EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "nothing else changes";
			break;
		case Irq:
			EXPECT_EQ(show(accesses()), show(concat(full_frame(0x8000, 0x1234, r, row.cc | CC_E), vector_reads(0xFFF8))));
			ASSERT_EQ(ack_calls().size(), 1u);
			EXPECT_EQ(ack_calls()[0].line, M6809_INT_IRQ);
			EXPECT_EQ(after.pc, kIrqTarget);
			EXPECT_EQ(after.cc, row.cc | CC_E | CC_I);
			EXPECT_EQ(after.pending_cycles, 19);
			break;
		case Firq:
			EXPECT_EQ(show(accesses()), show(concat({wr(0x7FFF, 0x34), wr(0x7FFE, 0x12), wr(0x7FFD, row.cc & ~CC_E)},
			                                        vector_reads(0xFFF6))));
			ASSERT_EQ(ack_calls().size(), 1u);
			EXPECT_EQ(ack_calls()[0].line, M6809_INT_FIRQ);
			EXPECT_EQ(after.pc, kFirqTarget);
			EXPECT_EQ(after.cc, (row.cc & ~CC_E) | CC_F | CC_I);
			EXPECT_EQ(after.pending_cycles, 10);
			break;
		}
	}
}

TEST_F(Cpu6809Interrupts, MissingAcknowledgeCallbackIsHarmless) {
	m6809_Regs r = frame_regs(0x00);
	r.irq_ack = nullptr;
	start(r);
	m6809_set_irq_line(M6809_INT_FIRQ, 1);
	EXPECT_EQ(m6809_get_pc(), kFirqTarget);
	// The FIRQ line must fall before CC is cleared, since the write of CC checks the lines and
	// would enter FIRQ a second time.
	m6809_set_irq_line(M6809_INT_FIRQ, 0);
	m6809_set_reg(M6809_R_CC, 0x00);
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	EXPECT_EQ(m6809_get_pc(), kIrqTarget);
	// No slice runs between the two entries, so what they owe adds up: 10 for FIRQ and 19 for IRQ.
	EXPECT_EQ(context().pending_cycles, 29);
}

// An IRQ raised while masked waits for one of the places that check the lines.
TEST_F(Cpu6809Interrupts, PlacesThatCheckTheLines) {
	struct Row {
		const char *what;
		std::vector<uint8_t> program;  // at kStart
		int instructions;              // run one by one after the line is raised
		bool via_set_reg_cc, via_set_context;
		bool want_taken;
		uint16_t want_frame_pc;  // PC in the IRQ frame
		int want_cycles;         // of the instructions plus owed entry cycles
	} rows[] = {
		{"ANDCC clears I", {0x1C, 0xEF}, 1, false, false, true, 0x1002, 3 + 19},
		{"ORCC #0 after TFR cleared I", {0x86, 0x00, 0x1F, 0x8A, 0x1A, 0x00}, 3, false, false, true, 0x1006, 2 + 6 + 3 + 19},
		{"TFR A,CC clearing I does not check", {0x86, 0x00, 0x1F, 0x8A, 0x12, 0x12}, 4, false, false, false, 0, 2 + 6 + 2 + 2},
		{"EXG A,CC clearing I does not check", {0x86, 0x00, 0x1E, 0x8A, 0x12}, 3, false, false, false, 0, 2 + 8 + 2},
		{"set_reg of CC", {}, 0, true, false, true, 0x1000, 19},
		{"set_context of null", {0x86, 0x00, 0x1F, 0x8A}, 2, false, true, true, 0x1004, 2 + 6 + 19},
		{"PULS CC", {0x35, 0x01}, 1, false, false, true, 0x1002, 6 + 19},
		{"PULS CC,PC frames the pulled PC", {0x35, 0x81}, 1, false, false, true, 0x2345, 8 + 19},
		{"PULU CC", {0x37, 0x01}, 1, false, false, true, 0x1002, 6 + 19},
		{"PULS A does not check", {0x86, 0x00, 0x1F, 0x8A, 0x35, 0x02, 0x12}, 4, false, false, false, 0, 2 + 6 + 6 + 2},
		{"RTI to I clear frames the pulled PC", {0x3B}, 1, false, false, true, 0x2345, 6 + 19},
	};
	for (const Row &row : rows) {
		SetUp();
		poke(kStart, row.program);
		// Stacks for the pulls: CC with I clear, then PC 0x2345.
		poke(0x8000, {0x00, 0x23, 0x45});
		poke(0x7000, {0x00, 0x23, 0x45});
		m6809_Regs r = base();
		r.cc = CC_F | CC_I;
		start(r);
		m6809_set_irq_line(M6809_INT_IRQ, 1);
		ASSERT_TRUE(ack_calls().empty());
		SCOPED_TRACE(row.what);
		int cycles = 0;
		// Each step is a slice of its own, so the rows with no entry also show that a new slice
		// does not look at the lines.
		for (int i = 0; i < row.instructions; ++i) cycles += step();
		if (row.via_set_reg_cc) m6809_set_reg(M6809_R_CC, CC_F);
		if (row.via_set_context) m6809_set_context(nullptr);
		// An entry made by a host call leaves its 19 cycles owed, whereas one made by an
		// instruction is already in that step's return value. This extra step returns 19 + 2, and
		// the NOP's 2 are taken off again below so that both kinds of row compare the same way.
		if (row.via_set_reg_cc || row.via_set_context) cycles += step();  // the NOP at the vector pays the entry
		if (row.via_set_reg_cc || row.via_set_context) cycles -= 2;
		EXPECT_EQ(cycles, row.want_cycles);
		if (row.want_taken) {
			ASSERT_EQ(ack_calls().size(), 1u);
			EXPECT_EQ(ack_calls()[0].line, M6809_INT_IRQ);
			const uint16_t s = static_cast<uint16_t>(m6809_get_sp());
			// The PC is the last word of the twelve-byte frame, at offsets 10 and 11 above S. For
			// the rows that pull 0x2345 it proves that the whole instruction finished before the
			// entry.
			EXPECT_EQ(word_at(s + 10), row.want_frame_pc);
			EXPECT_TRUE(mem()[s] & CC_E);
		} else {
			EXPECT_TRUE(ack_calls().empty());
			EXPECT_FALSE(m6809_get_reg(M6809_R_CC) & CC_I);
			EXPECT_EQ(context().pending_cycles, 0);
		}
	}
}

TEST_F(Cpu6809Interrupts, LineStatesWrittenAsRegistersDoNotCheck) {
	m6809_Regs r = base();
	// Both masks are clear, so a check made by the register writes or by the slice would take an
	// interrupt at once.
	r.cc = 0x00;
	start(r);
	m6809_set_reg(M6809_R_IRQ_STATE, 1);
	m6809_set_reg(M6809_R_FIRQ_STATE, 1);
	m6809_set_reg(M6809_R_NMI_STATE, 1);
	EXPECT_TRUE(accesses().empty());
	EXPECT_TRUE(ack_calls().empty());
	// Nor does the start of a slice: the lines are never polled.
	poke(kStart, {0x12, 0x12, 0x12});
	// The loop goes on while the counter is above zero: 5, 3, 1, then -1. The third NOP therefore
	// still runs and the slice reports 6 cycles for a budget of 5.
	EXPECT_EQ(m6809_execute(5), 6);
	EXPECT_TRUE(ack_calls().empty());
	EXPECT_EQ(m6809_get_pc(), kStart + 3u);
}

// ---- NMI ----

TEST_F(Cpu6809Interrupts, NmiEntry) {
	m6809_Regs r = frame_regs(0x0F);
	// An edge has no effect until NMI is armed, and base() does not arm it, so the flag is placed
	// by hand.
	r.wait_flags = M6809_NMI_ARMED;
	start(r);
	m6809_set_nmi_line(1);
	EXPECT_EQ(show(accesses()), show(concat(full_frame(0x8000, 0x1234, r, 0x8F), vector_reads(0xFFFC))));
	EXPECT_TRUE(ack_calls().empty()) << "NMI has no acknowledge";
	m6809_Regs after = context();
	EXPECT_EQ(after.pc, kNmiTarget);
	// Like FIRQ, NMI sets both masks, but it stacks the full frame. The pushed CC is 0x8F and the
	// live one becomes 0xDF.
	EXPECT_EQ(after.cc, 0x8F | CC_F | CC_I);
	EXPECT_EQ(after.s, 0x7FF4u);
	EXPECT_EQ(after.pending_cycles, 19);
	EXPECT_EQ(after.nmi_line, 1);
	EXPECT_EQ(after.wait_flags, M6809_NMI_ARMED) << "NMI stays armed";
}

TEST_F(Cpu6809Interrupts, NmiEdgesAndArming) {
	// Each step: the state given, whether NMI is armed by then, and whether an
	// entry is taken.
	struct Step {
		// A step is an int because the tests pass 0x100, a state whose low byte is zero. It has to
		// count as raised, so a plain cut to eight bits before the test for zero would fail the
		// rows that use it.
		int state;
		bool arm_first;
		bool want_entry;
	};
	struct Row {
		const char *what;
		std::vector<Step> steps;
	} rows[] = {
		{"unarmed edge is lost", {{1, false, false}, {0, false, false}}},
		{"raising again after arming without a fall does nothing", {{1, false, false}, {1, true, false}}},
		{"fall then rise once armed", {{1, false, false}, {0, true, false}, {1, true, true}}},
		{"each rise after a fall enters", {{1, true, true}, {0, true, false}, {1, true, true}, {1, true, false}}},
		{"a change between non-zero states is no edge", {{1, true, true}, {2, true, false}, {0x100, true, false}}},
		{"0x100 from 0 is a rise", {{0x100, true, true}}},
		{"fall alone enters nothing", {{0, true, false}}},
	};
	for (const Row &row : rows) {
		SetUp();
		// Both masks are set in every row, so each entry seen here also shows that CC does not
		// hold NMI back.
		start(frame_regs(CC_F | CC_I));
		SCOPED_TRACE(row.what);
		int entries = 0;
		for (size_t i = 0; i < row.steps.size(); ++i) {
			const Step &st = row.steps[i];
			// Arming goes through a copy of the live context, which carries nmi_line along. The
			// line's last level is thus kept, and a line that was already high gives no edge
			// merely because NMI is now armed.
			if (st.arm_first && !(context().wait_flags & M6809_NMI_ARMED)) {
				m6809_Regs r = context();
				r.wait_flags |= M6809_NMI_ARMED;
				start(r);
			}
			const uint16_t pc_before = static_cast<uint16_t>(m6809_get_pc());
			m6809_set_nmi_line(st.state);
			// An entry is recognised by the PC arriving at the target. That works only if the PC
			// was elsewhere before, which is why it is moved back to 0x1234 after each entry.
			const bool entered = m6809_get_pc() == kNmiTarget && pc_before != kNmiTarget;
			EXPECT_EQ(entered, st.want_entry) << "step " << i;
			if (entered) {
				++entries;
				m6809_set_pc(0x1234);
			}
			EXPECT_EQ(context().nmi_line != 0, st.state != 0) << "step " << i;
		}
		// The owed cycles pile up while no slice runs: the row with two accepted edges must end
		// with 38.
		EXPECT_EQ(context().pending_cycles, 19 * entries);
	}
}

TEST_F(Cpu6809Interrupts, WhatArmsNmi) {
	// Only the LDS and LEAS rows arm NMI, and LEAS 0,S does so even though S keeps its value. TFR,
	// EXG and PULU also write S but leave NMI unarmed, so arming belongs to those instructions and
	// not to any change of S.
	struct Row {
		const char *what;
		std::vector<uint8_t> program;
		int instructions;
		bool want_armed;
	} rows[] = {
		{"LDS immediate", {0x10, 0xCE, 0x90, 0x00}, 1, true},
		{"LDS direct", {0x10, 0xDE, 0x10}, 1, true},
		{"LDS indexed", {0x10, 0xEE, 0x84}, 1, true},
		{"LDS extended", {0x10, 0xFE, 0x30, 0x00}, 1, true},
		{"LEAS", {0x32, 0x84}, 1, true},
		{"LEAS 0,S", {0x32, 0xE4}, 1, true},
		{"STS immediate", {0x10, 0xCF, 0x00, 0x00}, 1, false},
		{"STS direct", {0x10, 0xDF, 0x10}, 1, false},
		{"TFR X,S", {0x1F, 0x14}, 1, false},
		{"EXG X,S", {0x1E, 0x14}, 1, false},
		{"PULU S", {0x37, 0x40}, 1, false},
		{"PULS U", {0x35, 0x40}, 1, false},
		{"LDU immediate", {0xCE, 0x12, 0x34}, 1, false},
		{"LDY immediate", {0x10, 0x8E, 0x12, 0x34}, 1, false},
		{"LEAU", {0x33, 0x84}, 1, false},
		{"CMPS immediate", {0x11, 0x8C, 0x12, 0x34}, 1, false},
	};
	for (const Row &row : rows) {
		SetUp();
		poke(kStart, row.program);
		// The word 0x6600 becomes S in these rows, so the NMI frame that follows goes to 0x65FF
		// and below, clear of the program and the vectors.
		mem()[0x2010] = 0x66;  // word for the direct and extended LDS
		mem()[0x2011] = 0x00;
		mem()[0x3000] = 0x66;
		mem()[0x3001] = 0x00;
		start(base());
		for (int i = 0; i < row.instructions; ++i) step();
		SCOPED_TRACE(row.what);
		EXPECT_EQ((context().wait_flags & M6809_NMI_ARMED) != 0, row.want_armed);
		const uint16_t pc = static_cast<uint16_t>(m6809_get_pc());
		// The flag alone could be set and yet not used, so a rising edge is sent as well: it must
		// enter where the row arms NMI and be dropped where it does not.
		m6809_set_nmi_line(1);
		EXPECT_EQ(m6809_get_pc() == kNmiTarget, row.want_armed) << "pc was " << pc;
	}
	// The host's own writes of S never arm it.
	SetUp();
	start(base());
	m6809_set_sp(0x9000);
	m6809_set_reg(M6809_R_S, 0x9100);
	EXPECT_EQ(context().wait_flags & M6809_NMI_ARMED, 0);
	m6809_set_nmi_line(1);
	EXPECT_NE(m6809_get_pc(), kNmiTarget);
}

// ---- CWAI ----

TEST_F(Cpu6809Interrupts, CwaiStacksWaitsAndReturnsTheBudget) {
	poke(kStart, {0x3C, 0xEF, 0x12});
	m6809_Regs r = frame_regs(CC_F | CC_I | 0x0F);
	r.pc = kStart;
	start(r);
	// Going into the wait throws away what is left of the budget, and the 20 cycles of CWAI are
	// charged on top. The counter goes to 0 and then to -20, so the slice returns 100 + 20.
	EXPECT_EQ(m6809_execute(100), 120);
	EXPECT_EQ(m6809_ICount, -20);
	// CC = CC AND 0xEF, E set, then the full frame with the next address.
	EXPECT_EQ(show(accesses()), show(full_frame(0x8000, kStart + 2, r, CC_E | CC_F | 0x0F)));
	m6809_Regs after = context();
	EXPECT_EQ(after.wait_flags & (M6809_WAIT_FOR_INT | M6809_WAIT_SYNC), M6809_WAIT_FOR_INT);
	EXPECT_EQ(after.cc, CC_E | CC_F | 0x0F);
	EXPECT_EQ(after.s, 0x7FF4u);
	EXPECT_EQ(after.pc, kStart + 2u);
	// Waiting slices run nothing and return the whole budget.
	host::log_clear();
	EXPECT_EQ(m6809_execute(500), 500);
	EXPECT_EQ(m6809_ICount, 0);
	// A negative budget comes back unchanged as well; the wait path does not clamp it.
	EXPECT_EQ(m6809_execute(-3), -3);
	EXPECT_TRUE(accesses().empty());
	EXPECT_EQ(m6809_get_pc(), kStart + 2u);
	// IRQ ends it: no push, 7 owed, vector through the memory functions.
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	// The frame was already stacked when CWAI ran, so only the vector is read now. A second push
	// would leave S twelve bytes too low for the handler's RTI.
	EXPECT_EQ(show(accesses()), show(vector_reads(0xFFF8)));
	after = context();
	EXPECT_EQ(after.wait_flags & (M6809_WAIT_FOR_INT | M6809_WAIT_SYNC), 0);
	EXPECT_EQ(after.pending_cycles, 7);
	EXPECT_EQ(after.pc, kIrqTarget);
	EXPECT_EQ(after.cc, CC_E | CC_F | CC_I | 0x0F);
	EXPECT_EQ(after.s, 0x7FF4u);
	ASSERT_EQ(ack_calls().size(), 1u);
	EXPECT_EQ(ack_calls()[0].line, M6809_INT_IRQ);
	// The shorter entry owes 7 where a normal IRQ owes 19, and the NOP at the target adds its 2.
	EXPECT_EQ(step(), 7 + 2);
}

TEST_F(Cpu6809Interrupts, CwaiEndedByEachSource) {
	struct Row {
		const char *what;
		// The operand is ANDed into CC and so decides which source may end the wait: 0xEF opens
		// IRQ, 0xBF opens FIRQ, and 0xFF opens neither, which still lets NMI through.
		uint8_t mask;
		int source;  // 0 IRQ, 1 FIRQ, 2 NMI
		uint16_t want_pc;
		uint8_t want_cc;  // from the frame's CC 0x80 | (0x5F AND mask)
		size_t want_acks;
	} rows[] = {
		{"IRQ", 0xEF, 0, kIrqTarget, 0x80 | 0x4F | CC_I, 1},
		{"FIRQ", 0xBF, 1, kFirqTarget, 0x80 | 0x1F | CC_F | CC_I, 1},
		{"NMI", 0xFF, 2, kNmiTarget, 0x80 | 0x5F | CC_F | CC_I, 0},
		{"NMI with both masks clear", 0xAF, 2, kNmiTarget, 0x80 | 0x0F | CC_F | CC_I, 0},
	};
	for (const Row &row : rows) {
		SetUp();
		poke(kStart, {0x3C, row.mask});
		m6809_Regs r = base();
		r.cc = 0x5F;
		r.wait_flags = M6809_NMI_ARMED;
		start(r);
		SCOPED_TRACE(row.what);
		EXPECT_EQ(m6809_execute(10), 30);
		ASSERT_TRUE(context().wait_flags & M6809_WAIT_FOR_INT);
		host::log_clear();
		if (row.source == 2)
			m6809_set_nmi_line(1);
		else
			m6809_set_irq_line(row.source == 0 ? M6809_INT_IRQ : M6809_INT_FIRQ, 1);
		const uint16_t vec = row.source == 0 ? 0xFFF8 : row.source == 1 ? 0xFFF6 : 0xFFFC;
		EXPECT_EQ(show(accesses()), show(vector_reads(vec))) << "nothing pushed";
		m6809_Regs after = context();
		EXPECT_EQ(after.pc, row.want_pc);
		// E stays set even for FIRQ, unlike its normal entry, because the stack holds the full
		// frame. For the FIRQ row 0x5F AND 0xBF is 0x1F, E makes it 0x9F, and the masks make it
		// 0xDF.
		EXPECT_EQ(after.cc, row.want_cc);
		EXPECT_EQ(after.pending_cycles, 7);
		// The comparison is exact: the wait bits must be gone while the arming bit in the same
		// field survives.
		EXPECT_EQ(after.wait_flags, M6809_NMI_ARMED);
		EXPECT_EQ(after.s, 0x8000u - 12);
		EXPECT_EQ(ack_calls().size(), row.want_acks);
	}
}

TEST_F(Cpu6809Interrupts, CwaiTakesAnAssertedLineAtOnce) {
	poke(kStart, {0x3C, 0xEF});
	m6809_Regs r = frame_regs(CC_F | CC_I);
	r.pc = kStart;
	start(r);
	m6809_set_irq_line(M6809_INT_IRQ, 1);  // masked for now
	ASSERT_TRUE(ack_calls().empty());
	// The wait is never entered, so the counter is not emptied first. It runs from 1 to -26, and
	// the 7 cycles of the entry are charged to this slice, which leaves nothing owed afterwards.
	EXPECT_EQ(m6809_execute(1), 1 + 19 + 7);  // ICount 1 - 20 - 7
	EXPECT_EQ(show(accesses()), show(concat(full_frame(0x8000, kStart + 2, r, CC_E | CC_F), vector_reads(0xFFF8))));
	ASSERT_EQ(ack_calls().size(), 1u);
	m6809_Regs after = context();
	EXPECT_EQ(after.pc, kIrqTarget);
	EXPECT_EQ(after.wait_flags & (M6809_WAIT_FOR_INT | M6809_WAIT_SYNC), 0);
	EXPECT_EQ(after.pending_cycles, 0);
}

TEST_F(Cpu6809Interrupts, CwaiWithTheLineStillMaskedWaits) {
	// An operand of 0xFF clears no mask, so the asserted IRQ cannot end the wait. The result is 50
	// + 20, the same sum as with no line raised.
	poke(kStart, {0x3C, 0xFF});
	start(frame_regs(CC_F | CC_I));
	m6809_Regs r = context();
	r.pc = kStart;
	start(r);
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	EXPECT_EQ(m6809_execute(50), 70);
	EXPECT_TRUE(context().wait_flags & M6809_WAIT_FOR_INT);
	EXPECT_TRUE(ack_calls().empty());
}

TEST_F(Cpu6809Interrupts, SliceStartingInAWaitDropsOwedCycles) {
	for (uint8_t wait : {uint8_t(M6809_WAIT_FOR_INT), uint8_t(M6809_WAIT_SYNC)}) {
		SetUp();
		m6809_Regs r = base();
		r.wait_flags = wait;
		// These 50 cycles are lost, not paid later: the slice returns exactly its budget of 100
		// and pending_cycles reads 0 afterwards. Owed cycles survive only if the next slice starts
		// outside a wait.
		r.pending_cycles = 50;
		start(r);
		SCOPED_TRACE(int(wait));
		EXPECT_EQ(m6809_execute(100), 100);
		EXPECT_EQ(m6809_ICount, 0);
		EXPECT_EQ(context().pending_cycles, 0);
		EXPECT_EQ(m6809_get_pc(), kStart);
	}
}

// ---- SYNC ----

TEST_F(Cpu6809Interrupts, SyncWaitsUntilAnyLineIsRaised) {
	poke(kStart, {0x13, 0x12, 0x12});
	start(base());
	// As with CWAI, the rest of the budget is dropped and the instruction's own 4 cycles are
	// charged afterwards, so the counter ends at -4.
	EXPECT_EQ(m6809_execute(100), 104);
	EXPECT_EQ(m6809_ICount, -4);
	EXPECT_EQ(context().wait_flags & (M6809_WAIT_FOR_INT | M6809_WAIT_SYNC), M6809_WAIT_SYNC);
	EXPECT_EQ(m6809_execute(30), 30);
	EXPECT_EQ(m6809_get_pc(), kStart + 1u);
	// A masked IRQ ends the wait without an entry.
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	EXPECT_TRUE(accesses().empty());
	EXPECT_TRUE(ack_calls().empty());
	m6809_Regs after = context();
	EXPECT_EQ(after.wait_flags, 0);
	EXPECT_EQ(after.cc, CC_F | CC_I);
	EXPECT_EQ(after.pending_cycles, 0);
	// Execution resumes at the instruction after SYNC: two NOPs use the budget of 4 exactly.
	EXPECT_EQ(m6809_execute(4), 4);
	EXPECT_EQ(m6809_get_pc(), kStart + 3u);
}

TEST_F(Cpu6809Interrupts, SyncEndings) {
	// The ways that end the wait are those that check the lines, whether or not the masks allow an
	// entry, plus an armed NMI edge. A line state merely stored as a register leaves the CPU
	// waiting.
	enum How { IrqLine, FirqLine, SetRegCc, SetContextNull, Nmi, StoredStateOnly };
	struct Row {
		const char *what;
		uint8_t cc;
		How how;
		bool want_wait_over;
		uint16_t want_pc;
		int want_owed;
	} rows[] = {
		{"masked FIRQ line", CC_F | CC_I, FirqLine, true, kStart + 1, 0},
		{"unmasked FIRQ line takes it", CC_I, FirqLine, true, kFirqTarget, 10},
		{"unmasked IRQ line takes it", CC_F, IrqLine, true, kIrqTarget, 19},
		{"set_reg of CC with a line stored", CC_F | CC_I, SetRegCc, true, kStart + 1, 0},
		{"set_context of null with a line stored", CC_F | CC_I, SetContextNull, true, kStart + 1, 0},
		{"armed NMI", CC_F | CC_I, Nmi, true, kNmiTarget, 19},
		{"line state stored as a register only", CC_F | CC_I, StoredStateOnly, false, kStart + 1, 0},
		{"line state 0", CC_F | CC_I, IrqLine, false, kStart + 1, 0},
	};
	for (const Row &row : rows) {
		SetUp();
		poke(kStart, {0x13, 0x12});
		m6809_Regs r = base();
		r.cc = row.cc;
		r.wait_flags = M6809_NMI_ARMED;
		start(r);
		EXPECT_EQ(m6809_execute(10), 14);
		SCOPED_TRACE(row.what);
		// This row shares IrqLine with another and is told apart only by its description, so
		// changing that text also changes which state is sent.
		const bool zero_state = std::string(row.what) == "line state 0";
		switch (row.how) {
		case IrqLine: m6809_set_irq_line(M6809_INT_IRQ, zero_state ? 0 : 1); break;
		case FirqLine: m6809_set_irq_line(M6809_INT_FIRQ, 1); break;
		case SetRegCc:
			// Storing the state alone does not end the wait; the CC write that follows makes the
			// check. CC gets its old value, so the line is still masked and no entry is made.
			m6809_set_reg(M6809_R_FIRQ_STATE, 1);
			m6809_set_reg(M6809_R_CC, row.cc);
			break;
		case SetContextNull:
			m6809_set_reg(M6809_R_IRQ_STATE, 1);
			m6809_set_context(nullptr);
			break;
		case Nmi: m6809_set_nmi_line(1); break;
		case StoredStateOnly: m6809_set_reg(M6809_R_IRQ_STATE, 1); break;
		}
		m6809_Regs after = context();
		EXPECT_EQ((after.wait_flags & M6809_WAIT_SYNC) == 0, row.want_wait_over);
		EXPECT_EQ(after.pc, row.want_pc);
		EXPECT_EQ(after.pending_cycles, row.want_owed);
		if (row.want_owed) {
			// The cycles owed reveal which frame was pushed. A short FIRQ frame has its PC right
			// after CC, at S + 1, and a full frame has it at S + 10. SYNC stacks nothing itself,
			// so these entries push and owe as usual, unlike those that end CWAI.
			EXPECT_EQ(word_at(static_cast<uint16_t>(after.s) + (row.want_owed == 10 ? 1 : 10)), kStart + 1)
				<< "the frame returns after the SYNC";
		}
	}
}

TEST_F(Cpu6809Interrupts, SyncFallsThroughWhenALineIsAlreadyUp) {
	struct Row {
		const char *what;
		uint8_t cc;
		int line;
		int want_return;
		uint16_t want_pc;
	} rows[] = {
		// SYNC 4 then the NOP after it: 6 of a budget of 6.
		{"masked IRQ", CC_F | CC_I, M6809_INT_IRQ, 6, kStart + 2},
		{"masked FIRQ", CC_F | CC_I, M6809_INT_FIRQ, 6, kStart + 2},
		// SYNC takes the FIRQ at once; its 10 are charged to the slice.
		{"unmasked FIRQ", CC_I, M6809_INT_FIRQ, 4 + 10, kFirqTarget},
	};
	for (const Row &row : rows) {
		SetUp();
		poke(kStart, {0x13, 0x12});
		m6809_Regs r = base();
		r.cc = row.cc;
		start(r);
		// The line is set without a check so that SYNC is the first to see it. With an unmasked
		// FIRQ, the normal setter would enter before SYNC had run.
		m6809_set_reg(row.line == M6809_INT_IRQ ? M6809_R_IRQ_STATE : M6809_R_FIRQ_STATE, 1);
		SCOPED_TRACE(row.what);
		// For the unmasked FIRQ the counter goes 4, 0, -10, which returns 14. The slice is then
		// over, so the PC still stands on the target itself.
		EXPECT_EQ(m6809_execute(row.line == M6809_INT_FIRQ && !(row.cc & CC_F) ? 4 : 6), row.want_return);
		EXPECT_EQ(context().wait_flags, 0);
		EXPECT_EQ(m6809_get_pc(), row.want_pc);
	}
}

// ---- software interrupts and RTI ----

TEST_F(Cpu6809Interrupts, SoftwareInterrupts) {
	struct Row {
		const char *what;
		std::vector<uint8_t> bytes;
		int cycles;
		uint16_t vector, target;
		uint8_t cc_after;  // from CC 0x0F
	} rows[] = {
		{"SWI", {0x3F}, 19, 0xFFFA, kSwiTarget, 0x8F | CC_F | CC_I},
		{"SWI2", {0x10, 0x3F}, 20, 0xFFF4, kSwi2Target, 0x8F},
		{"SWI3", {0x11, 0x3F}, 20, 0xFFF2, kSwi3Target, 0x8F},
	};
	for (const Row &row : rows) {
		SetUp();
		poke(kStart, row.bytes);
		m6809_Regs r = frame_regs(0x0F);
		r.pc = kStart;
		r.wait_flags = M6809_NMI_ARMED;
		start(r);
		SCOPED_TRACE(row.what);
		EXPECT_EQ(step(), row.cycles);
		// The return address lies past the whole opcode, prefix included: one byte on for SWI and
		// two for SWI2 and SWI3.
		const uint16_t next = static_cast<uint16_t>(kStart + row.bytes.size());
		EXPECT_EQ(show(accesses()), show(concat(full_frame(0x8000, next, r, 0x8F), vector_reads(row.vector))));
		m6809_Regs after = context();
		EXPECT_EQ(after.pc, row.target);
		EXPECT_EQ(after.cc, row.cc_after);
		EXPECT_EQ(after.s, 0x7FF4u);
		EXPECT_EQ(after.wait_flags, M6809_NMI_ARMED);
		// A software interrupt is an instruction, so its cycles are charged as it runs and none
		// are carried over to the next slice.
		EXPECT_EQ(after.pending_cycles, 0);
		EXPECT_TRUE(ack_calls().empty());
	}
}

TEST_F(Cpu6809Interrupts, RtiShortAndLongFrames) {
	// Short frame: CC (E clear), PC.
	poke(kStart, {0x3B});
	poke(0x8000, {0x4F, 0x23, 0x45});
	m6809_Regs r = frame_regs(CC_F | CC_I);
	r.pc = kStart;
	start(r);
	// With E clear in the pulled CC, RTI stops after three bytes. The registers that a long frame
	// would hold must keep their values.
	EXPECT_EQ(step(), 6);
	EXPECT_EQ(show(accesses()), show({rd(0x8000, 0x4F), rd(0x8001, 0x23), rd(0x8002, 0x45)}));
	m6809_Regs after = context();
	EXPECT_EQ(after.cc, 0x4F);
	EXPECT_EQ(after.pc, 0x2345u);
	EXPECT_EQ(after.s, 0x8003u);
	EXPECT_EQ(after.d, r.d);
	EXPECT_EQ(after.x, r.x);

	// Long frame: CC (E set), A, B, DP, X, Y, U, PC.
	SetUp();
	poke(kStart, {0x3B});
	// These bytes differ from what frame_regs() puts in the registers, so a register that is not
	// pulled, or is pulled out of order, shows up below.
	const std::vector<uint8_t> frame = {0xD0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x23, 0x45};
	poke(0x8000, frame);
	start(r);
	EXPECT_EQ(step(), 15);
	std::vector<host::Access> want;
	for (int i = 0; i < 12; ++i) want.push_back(rd(0x8000 + i, frame[i]));
	EXPECT_EQ(show(accesses()), show(want));
	after = context();
	EXPECT_EQ(after.cc, 0xD0);
	EXPECT_EQ(after.d, 0x1122u);
	// The pulled page byte 0x33 returns to the high half of dp, the reverse of the shift used when
	// pushing.
	EXPECT_EQ(after.dp, 0x3300u);
	EXPECT_EQ(after.x, 0x4455u);
	EXPECT_EQ(after.y, 0x6677u);
	EXPECT_EQ(after.u, 0x8899u);
	EXPECT_EQ(after.pc, 0x2345u);
	EXPECT_EQ(after.s, 0x800Cu);
}

TEST_F(Cpu6809Interrupts, IrqThenRtiRoundTrip) {
	// IRQ entry at 0x1234, then RTI at the vector target restores everything.
	mem()[kIrqTarget] = 0x3B;
	const m6809_Regs r = frame_regs(CC_F | 0x0F);
	start(r);
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	m6809_set_irq_line(M6809_INT_IRQ, 0);
	EXPECT_EQ(step(), 19 + 15);
	m6809_Regs after = context();
	EXPECT_EQ(after.pc, r.pc);
	EXPECT_EQ(after.s, r.s);
	EXPECT_EQ(after.u, r.u);
	EXPECT_EQ(after.x, r.x);
	EXPECT_EQ(after.y, r.y);
	EXPECT_EQ(after.d, r.d);
	EXPECT_EQ(after.dp, r.dp);
	// E is the one difference left by the round trip, because the entry set it before stacking CC:
	// 0x4F goes in and 0xCF comes back.
	EXPECT_EQ(after.cc, r.cc | CC_E);
}

// ---- reset ----

TEST_F(Cpu6809Interrupts, ResetClearsAndKeeps) {
	// Reset only adds the two mask bits to CC: 0x2F becomes 0x7F, while 0xD0 already has both and
	// stays as it is.
	struct Row {
		const char *what;
		uint8_t cc;
		uint8_t irq, firq, nmi;
		uint8_t wait;
		uint8_t want_cc;
	} rows[] = {
		{"masks set, other bits kept", 0x2F, 0, 0, 0, 0, 0x7F},
		{"lines and waits cleared", 0xD0, 1, 1, 1, M6809_WAIT_FOR_INT | M6809_WAIT_SYNC | M6809_NMI_ARMED, 0xD0},
	};
	for (const Row &row : rows) {
		SetUp();
		set_word(0xFFFE, 0xC123);
		m6809_Regs r = frame_regs(row.cc);
		r.irq_line[0] = row.irq;
		r.irq_line[1] = row.firq;
		r.nmi_line = row.nmi;
		r.wait_flags = row.wait;
		r.pending_cycles = 33;
		start(r);
		SCOPED_TRACE(row.what);
		m6809_reset(nullptr);
		EXPECT_EQ(show(accesses()), show({rd(0xFFFE, 0xC1), rd(0xFFFF, 0x23)}));
		m6809_Regs after = context();
		EXPECT_EQ(after.pc, 0xC123u);
		EXPECT_EQ(after.cc, row.want_cc);
		EXPECT_EQ(after.dp, 0u);
		EXPECT_EQ(after.wait_flags, 0);
		EXPECT_EQ(after.nmi_line, 0);
		EXPECT_EQ(after.irq_line[0], 0);
		EXPECT_EQ(after.irq_line[1], 0);
		// Owed cycles are not part of what reset clears, so they still count against the next
		// slice.
		EXPECT_EQ(after.pending_cycles, 33);
		EXPECT_EQ(after.irq_ack, &record_ack);
		EXPECT_EQ(after.d, r.d);
		EXPECT_EQ(after.x, r.x);
		EXPECT_EQ(after.y, r.y);
		EXPECT_EQ(after.u, r.u);
		EXPECT_EQ(after.s, r.s);
		EXPECT_TRUE(ack_calls().empty());
	}
}

TEST_F(Cpu6809Interrupts, ResetEndsWaitsAndDisarmsNmi) {
	poke(kStart, {0x13});
	m6809_Regs r = base();
	r.wait_flags = M6809_NMI_ARMED;
	start(r);
	m6809_execute(10);
	ASSERT_TRUE(context().wait_flags & M6809_WAIT_SYNC);
	m6809_reset(nullptr);  // vector still kStart
	// The edge comes after the reset and is lost, though the raised level is stored. SYNC below
	// still waits, so an unarmed NMI line that is already up does not make it fall through.
	m6809_set_nmi_line(1);
	EXPECT_EQ(m6809_get_pc(), kStart) << "NMI is disarmed by reset";
	EXPECT_EQ(m6809_execute(3), 3 + 4) << "SYNC runs again: the wait was cleared";
	EXPECT_TRUE(context().wait_flags & M6809_WAIT_SYNC);
}

// ---- an interrupt raised by the host inside an instruction ----

TEST_F(Cpu6809Interrupts, LineRaisedDuringAnInstructionWaitsForItsEnd) {
	// PSHS #0xFF; the host raises FIRQ on the first byte pushed.
	poke(kStart, {0x34, 0xFF});
	m6809_Regs r = frame_regs(CC_I);
	r.pc = kStart;
	start(r);
	bool raised = false;
	host::bus16().on_write = [&](uint32_t, uint32_t) {
		// The guard is needed because the remaining pushes and the FIRQ entry itself also write to
		// the bus, and each write calls this handler again.
		if (!raised) {
			raised = true;
			m6809_set_irq_line(M6809_INT_FIRQ, 1);
		}
	};
	// 17 for PSHS leaves 1 of 18, so the loop reaches the next boundary,
	// where FIRQ is entered before the NOP at its vector.
	EXPECT_EQ(m6809_execute(18), 17 + 10 + 2);
	// PSHS with every register selected stacks them in the same order as an interrupt frame, so
	// full_frame() serves here too. The CC is pushed as it stands, without E. All twelve writes
	// come first even though the line rose on the first of them.
	std::vector<host::Access> want = full_frame(0x8000, kStart + 2, r, CC_I);
	// The short frame begins below the twelve bytes of PSHS, where S is 0x7FF4, and its PC is the
	// address after PSHS.
	const std::vector<host::Access> firq = {wr(0x7FF3, (kStart + 2) & 0xFF), wr(0x7FF2, (kStart + 2) >> 8),
	                                        wr(0x7FF1, CC_I)};
	want = concat(concat(want, firq), vector_reads(0xFFF6));
	EXPECT_EQ(show(accesses()), show(want));
	EXPECT_EQ(m6809_get_pc(), kFirqTarget + 1u);
	ASSERT_EQ(ack_calls().size(), 1u);
	EXPECT_EQ(ack_calls()[0].line, M6809_INT_FIRQ);
}

}  // namespace
}  // namespace cpu6809
