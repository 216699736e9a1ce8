// Exception and interrupt entry: frames byte by byte for each processor
// type, vector selection, the acknowledge answers, level 7, STOP release,
// the halted state, and RTE returning with the stack balanced.
#include "m68k_fixture.h"

namespace m68ktest {
namespace {

using host::Access;
using host::Op;

// Puts the core into a known state, causes an exception or interrupt, and compares stack words,
// registers and cycle counts with literal values. An exception is entered by step(), which returns
// its cycles. An interrupt above the mask is entered inside m68k_set_irq(), so its cost is read
// from pending_cycles. SR, the vectors and the acknowledge answer must therefore be set before the
// level is raised. Table-driven tests reuse one core, so each case lowers the level before it sets
// SR.
constexpr uint32_t kIsp = 0x9000;
// Differs from kIsp so that the value of A7 alone shows which stack is active.
constexpr uint32_t kMsp = 0xA000;

// Stack contents below `top` as words, highest address last.
std::vector<uint32_t> stack_words(uint32_t from, uint32_t top) {
	// Stays empty when `from` is not below `top`, so a frame that was never pushed fails the
	// comparison.
	std::vector<uint32_t> w;
	for (uint32_t p = from; p < top; p += 2) w.push_back(peek16(p));
	return w;
}

class Frames : public M68kFixture {
protected:
	// The order matters: the level drops first so nothing is pending when the mask changes, 0x2700
	// holds the mask at 7 while both stack pointers are loaded, and the caller's SR comes last
	// because its M bit selects which of them A7 becomes.
	void on_type(unsigned type, uint32_t sr_value) {
		m68k_set_irq(0);
		m68ki_cpu_core ctx = context();
		ctx.pending_cycles = 0;
		m68k_set_context(&ctx);
		m68k_set_cpu_type(type);
		set_sr(0x2700);
		set_reg(M68K_REG_ISP, kIsp);
		set_reg(M68K_REG_MSP, kMsp);
		set_sr(sr_value);
	}
};

struct FrameCase {
	unsigned type;
	std::vector<uint32_t> isp_words;  // from the new A7 up to kIsp
	int cycles;
};

// ILLEGAL at kCodeStart from supervisor state, SR 0x2704.
TEST_F(Frames, IllegalInstructionFramePerType) {
	// The fourth word holds the frame format in its top four bits and the vector offset below:
	// 0x0010 is format 0, offset 4 * 4. The 68000 frame has no such word.
	const FrameCase cases[] = {
		{1, {0x2704, 0x0000, kCodeStart}, 34},
		{2, {0x2704, 0x0000, kCodeStart, 0x0010}, 38},
		{3, {0x2704, 0x0000, kCodeStart, 0x0010}, 20},
		{4, {0x2704, 0x0000, kCodeStart, 0x0010}, 20},
	};
	for (const FrameCase &c : cases) {
		on_type(c.type, 0x2704);
		code({0x4AFC});
		EXPECT_EQ(step(), c.cycles) << c.type;
		// Three words put A7 at 0x8FFA, four at 0x8FF8.
		EXPECT_EQ(a(7), kIsp - 2 * c.isp_words.size()) << c.type;
		EXPECT_EQ(stack_words(a(7), kIsp), c.isp_words) << c.type;
		EXPECT_EQ(pc(), handler_of(4));
	}
}

// TRAPV taken (V set) at kCodeStart: the trap frame, PC after the instruction.
TEST_F(Frames, TrapFramePerType) {
	const uint32_t next = kCodeStart + 2;
	// 0x201C is format 2 with offset 4 * 7. That format adds a long holding the address of the
	// TRAPV itself, which makes the frame 12 bytes.
	const FrameCase cases[] = {
		{1, {0x2702, 0x0000, next}, 38},
		{2, {0x2702, 0x0000, next, 0x001C}, 38},
		{3, {0x2702, 0x0000, next, 0x201C, 0x0000, kCodeStart}, 24},
		{4, {0x2702, 0x0000, next, 0x201C, 0x0000, kCodeStart}, 24},
	};
	for (const FrameCase &c : cases) {
		on_type(c.type, 0x2702);
		code({0x4E76});
		EXPECT_EQ(step(), c.cycles) << c.type;
		EXPECT_EQ(stack_words(a(7), kIsp), c.isp_words) << c.type;
		EXPECT_EQ(pc(), handler_of(7));
	}
}

// Autovectored level 2 taken between instructions from SR 0x2000 at PC kCodeStart.
TEST_F(Frames, InterruptFramePerType) {
	// Level 2 autovectors to 24 + 2 = 26, and 26 * 4 gives the offset 0x68.
	const FrameCase cases[] = {
		{1, {0x2000, 0x0000, kCodeStart}, 44},
		{2, {0x2000, 0x0000, kCodeStart, 0x0068}, 46},
		{3, {0x2000, 0x0000, kCodeStart, 0x2068, 0x0000, 0x0FFE}, 30},
		{4, {0x2000, 0x0000, kCodeStart, 0x2068, 0x0000, 0x0FFE}, 30},
	};
	for (const FrameCase &c : cases) {
		on_type(c.type, 0x2000);
		code({0x4E71});
		// Seeds the previous PC with a recognisable value, since the last long of the type 3 and 4
		// frames is taken from it.
		set_reg(M68K_REG_PPC, 0x0FFE);
		m68k_set_irq(2);
		EXPECT_EQ(stack_words(a(7), kIsp), c.isp_words) << c.type;
		EXPECT_EQ(pc(), handler_of(26)) << c.type;
		EXPECT_EQ(sr(), 0x2200u) << c.type;
		EXPECT_EQ(context().pending_cycles, static_cast<uint32_t>(c.cycles)) << c.type;
		m68k_set_irq(0);
	}
}

TEST_F(Frames, MasterStackInterruptLeavesAThrowawayFrame) {
	on_type(M68K_CPU_TYPE_68020, 0x3000);  // S and M set
	EXPECT_EQ(a(7), kMsp);
	code({0x4E71});
	set_reg(M68K_REG_PPC, 0x0FFE);
	m68k_set_irq(5);
	// The full frame goes to the master stack with the old SR, M still set; vector 24 + 5 = 29
	// gives offset 0x74.
	EXPECT_EQ(stack_words(kMsp - 12, kMsp),
	          (std::vector<uint32_t>{0x3000, 0x0000, kCodeStart, 0x2074, 0x0000, 0x0FFE}));
	EXPECT_EQ(a(7), kIsp - 8);
	// The second frame is format 1 on the interrupt stack, and its SR word already has M clear and
	// the mask at 5.
	EXPECT_EQ(stack_words(a(7), kIsp), (std::vector<uint32_t>{0x2500, 0x0000, kCodeStart, 0x1074}));
	EXPECT_EQ(reg(M68K_REG_MSP), kMsp - 12);
	EXPECT_EQ(sr(), 0x2500u);
}

// Each type: take an exception or interrupt, run the handler's RTE, and find
// both stacks where they were.
TEST_F(Frames, RteReturnsWithTheStacksBalanced) {
	struct Case {
		const char *what;
		unsigned type;
		uint32_t sr;
		int kind;  // 0 illegal, 1 TRAPV, 2 interrupt, 3 TRAP
	} cases[] = {
		{"68000 illegal", 1, 0x2700, 0}, {"68000 TRAPV", 1, 0x2702, 1}, {"68000 interrupt", 1, 0x2000, 2},
		{"68010 illegal", 2, 0x2700, 0}, {"68010 TRAPV", 2, 0x2702, 1}, {"68010 interrupt", 2, 0x2000, 2},
		{"68010 TRAP", 2, 0x2700, 3},    {"68020 illegal", 4, 0x2700, 0}, {"68020 TRAPV", 4, 0x2702, 1},
		{"68020 interrupt", 4, 0x2000, 2}, {"68020 TRAP", 4, 0x2700, 3},  {"68020 master illegal", 4, 0x3700, 0},
		{"68020 master TRAPV", 4, 0x3702, 1}, {"68020 master interrupt", 4, 0x3000, 2},
		{"68EC020 master interrupt", 3, 0x3000, 2},
	};
	for (const Case &c : cases) {
		on_type(c.type, c.sr);
		const uint32_t isp = reg(M68K_REG_ISP), msp = reg(M68K_REG_MSP);
		// TRAP #1 uses vector 32 + 1 = 33.
		const uint32_t vector = c.kind == 0 ? 4 : c.kind == 1 ? 7 : c.kind == 2 ? 26 : 33;
		words(handler_of(vector), {0x4E73});  // RTE
		// ILLEGAL stacks its own address and the interrupt arrives before the NOP runs, so both
		// resume at kCodeStart; TRAPV and TRAP resume after their single word.
		const uint32_t resume = c.kind == 0 || c.kind == 2 ? kCodeStart : kCodeStart + 2;
		code({static_cast<uint16_t>(c.kind == 0 ? 0x4AFC : c.kind == 1 ? 0x4E76 : c.kind == 2 ? 0x4E71 : 0x4E41)});
		// No step() for an interrupt: entry is already complete, and a step would run the
		// handler's RTE too early.
		if (c.kind == 2)
			m68k_set_irq(2);
		else
			step();
		ASSERT_EQ(pc(), handler_of(vector)) << c.what;
		// Must precede the RTE, which restores mask 0 in the interrupt cases and would let a held
		// level 2 in again.
		m68k_set_irq(0);
		forget_prefetch();
		// For a master-stack interrupt this one step has to unwind both the format 1 frame and the
		// full frame beneath it.
		step();  // RTE
		EXPECT_EQ(pc(), resume) << c.what;
		EXPECT_EQ(sr(), c.sr) << c.what;
		EXPECT_EQ(reg(M68K_REG_ISP), isp) << c.what;
		EXPECT_EQ(reg(M68K_REG_MSP), msp) << c.what;
	}
}

class Interrupts : public M68kFixture {
protected:
	void SetUp() override {
		M68kFixture::SetUp();
		code({0x4E71, 0x4E71});
		set_reg(M68K_REG_ISP, kIsp);
	}
};

// A level must exceed the mask: 3 against mask 3 is not even acknowledged, while 4 is taken
// through vector 24 + 4 = 28.
TEST_F(Interrupts, MaskAndLevels) {
	set_sr(0x2300);
	m68k_set_irq(3);
	EXPECT_TRUE(acks().levels.empty());
	EXPECT_EQ(pc(), kCodeStart);
	m68k_set_irq(4);
	EXPECT_EQ(acks().levels, std::vector<int>{4});
	EXPECT_EQ(pc(), handler_of(28));
	EXPECT_EQ(sr(), 0x2400u);
	// Lowering the level takes nothing.
	m68k_set_irq(1);
	EXPECT_EQ(acks().levels.size(), 1u);
}

TEST_F(Interrupts, LevelSevenIsTakenOnItsEdgeOnly) {
	set_sr(0x2700);
	m68k_set_irq(7);
	EXPECT_EQ(acks().levels, std::vector<int>{7});
	EXPECT_EQ(pc(), handler_of(31));
	m68k_set_irq(7);  // held: mask 7 refuses it
	EXPECT_EQ(acks().levels.size(), 1u);
	// Dropping to 0 and rising again makes a new edge, so level 7 is acknowledged a second time
	// despite mask 7.
	m68k_set_irq(0);
	m68k_set_irq(7);
	EXPECT_EQ(acks().levels.size(), 2u);
}

TEST_F(Interrupts, AcknowledgeAnswers) {
	// Answers from 0 to 255 name a vector directly; 256 and -3 are neither vectors nor special
	// answers, so PC stays put and no cycles are owed.
	struct Case {
		int answer;
		uint32_t pc_after;
		uint32_t pending;
	} cases[] = {
		{IRQ_VECTOR_AUTO, handler_of(29), 44},
		{IRQ_VECTOR_SPURIOUS, handler_of(24), 44},
		{64, handler_of(64), 4},
		{255, handler_of(255), 4},
		{256, kCodeStart, 0},
		{-3, kCodeStart, 0},
	};
	for (const Case &c : cases) {
		m68k_set_irq(0);
		code({0x4E71});
		set_sr(0x2000);
		m68ki_cpu_core ctx = context();
		ctx.pending_cycles = 0;
		m68k_set_context(&ctx);
		acks().answer = c.answer;
		m68k_set_irq(5);
		EXPECT_EQ(pc(), c.pc_after) << c.answer;
		EXPECT_EQ(context().pending_cycles, c.pending) << c.answer;
		// A refused interrupt leaves the mask, so the next check finds it again.
		EXPECT_EQ(sr() & 0x700, c.pending ? 0x500u : 0u) << c.answer;
	}
}

TEST_F(Interrupts, EmptyVectorFallsBackToVectorFifteen) {
	poke32(4 * 29, 0);
	poke32(4 * 15, 0x6000);
	set_sr(0x2000);
	m68k_set_irq(5);
	EXPECT_EQ(pc(), 0x6000u);
	EXPECT_EQ(context().pending_cycles, 44u);  // the autovector's cycles
	// Exceptions do not fall back.
	poke32(4 * 4, 0);
	// Level 5 is still held here, but the mask is now 5, so the step runs ILLEGAL and is not
	// interrupted.
	code({0x4AFC});
	step();
	EXPECT_EQ(pc(), 0u);
}

TEST_F(Interrupts, VectorBaseAppliesToEveryVector) {
	// With this base the entries are read at 0x100068 for level 2 and 0x100010 for ILLEGAL.
	set_reg(M68K_REG_VBR, 0x100000);
	poke32(0x100000 + 4 * 26, 0x7000);
	poke32(0x100000 + 4 * 4, 0x7100);
	set_sr(0x2000);
	m68k_set_irq(2);
	EXPECT_EQ(pc(), 0x7000u);
	code({0x4AFC});
	step();
	EXPECT_EQ(pc(), 0x7100u);
}

TEST_F(Interrupts, StoppedProcessorRefusedByTheCallbackIsReleasedOnly) {
	code({0x4E72, 0x2000});
	step();
	ASSERT_EQ(context().stopped, static_cast<uint32_t>(RUN_STOPPED));
	// Above 255, hence refused: the stop ends, but PC stays just past the two-word STOP and SR
	// keeps the value STOP loaded.
	acks().answer = 0x1000;
	m68k_set_irq(4);
	EXPECT_EQ(context().stopped, 0u);
	EXPECT_EQ(pc(), kCodeStart + 4);
	EXPECT_EQ(sr(), 0x2000u);
}

TEST_F(Interrupts, HaltedProcessorTakesNothing) {
	set_sr(0x2000);
	m68k_pulse_halt();
	m68k_set_irq(6);
	EXPECT_TRUE(acks().levels.empty());
	EXPECT_EQ(pc(), kCodeStart);
	// A halted core uses up the whole budget without executing anything.
	EXPECT_EQ(run(100), 100);
	EXPECT_EQ(pc(), kCodeStart);
}

TEST_F(Interrupts, LoweredMaskTakesThePendingLevelInsideTheInstruction) {
	set_sr(0x2700);
	m68k_set_irq(3);
	code({0x46FC, 0x2000, 0x4E71});  // MOVE #$2000,SR
	// A budget of 1 still completes the MOVE (16 cycles) and the interrupt entry it permits (44).
	EXPECT_EQ(run(1), 16 + 44);
	EXPECT_EQ(acks().levels, std::vector<int>{3});
	// The stacked PC follows the SR word, hence A7 + 2; it points at the NOP, which has not run.
	EXPECT_EQ(peek32(a(7) + 2), kCodeStart + 4);
}

TEST_F(Interrupts, CyclesTakenBetweenSlicesAreChargedToTheNext) {
	set_sr(0x2000);
	m68k_set_irq(2);
	EXPECT_EQ(context().pending_cycles, 44u);
	// The handler is a run of NOPs.
	std::vector<uint16_t> nops(64, 0x4E71);
	words(handler_of(26), nops);
	// The NOPs were written after the interrupt had entered the handler, so words fetched earlier
	// must be dropped.
	forget_prefetch();
	// The 44 owed cycles count towards the 100 returned; 14 NOPs of 4 cycles and 2 bytes each
	// advance PC by 28.
	EXPECT_EQ(run(100), 100);  // 56 left: 14 NOPs
	EXPECT_EQ(pc(), handler_of(26) + 28);
	EXPECT_EQ(context().pending_cycles, 0u);
}

}  // namespace
}  // namespace m68ktest
