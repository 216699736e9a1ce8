// The fetch window: opcodes come from OP_ROM, every other instruction byte
// from OP_RAM, data and vectors through the memory functions; and the exact
// places where the core re-checks the window (every cpu_setOPbase16 call).
#include "cpu6809_fixture.h"

namespace cpu6809 {
namespace {

// ---- split window ----

class Cpu6809SplitWindow : public Cpu6809Test {
public:
	void SetUp() override {
		Cpu6809Test::SetUp();
		host::Space &bus = host::bus16();
		bus.set_mode(host::FetchMode::Split);
		bus.make_current();
		// Three different worlds: NOPs in the opcode image, 0x01 in the
		// operand image, 0x5A as data.
		std::fill(bus.rom_image.begin(), bus.rom_image.end(), 0x12);
		std::fill(bus.operand_image.begin(), bus.operand_image.end(), 0x01);
		std::fill(bus.ram.begin(), bus.ram.end(), 0x5A);
	}
	static host::Space &bus() { return host::bus16(); }
	static void opcodes(uint32_t at, std::initializer_list<uint8_t> v) {
		for (uint8_t b : v) bus().rom_image[at++ & 0xFFFF] = b;
	}
	static void operands(uint32_t at, std::initializer_list<uint8_t> v) {
		for (uint8_t b : v) bus().operand_image[at++ & 0xFFFF] = b;
	}
};

TEST_F(Cpu6809SplitWindow, OpcodesFromRomOperandsFromRamData) {
	struct Row {
		const char *what;
		std::vector<uint8_t> rom;       // at kStart in OP_ROM
		std::vector<uint8_t> operand;   // at kStart in OP_RAM
		std::vector<host::Access> want_log;
		unsigned want_a, want_x, want_y;
		uint16_t want_pc;
	} rows[] = {
		{"LDA immediate", {0x86, 0x12}, {0x01, 0x42}, {}, 0x42, 0x3000, 0x4000, kStart + 2},
		{"page-2 second byte from the opcode image", {0x10, 0x8E, 0x12, 0x12}, {0x01, 0x3F, 0x12, 0x34}, {}, 0x12, 0x3000,
		 0x1234, kStart + 4},
		{"indexed postbyte and offset", {0xA6, 0x84, 0x00, 0x00}, {0x01, 0x89, 0x00, 0x10}, {rd(0x3010, 0x5A)}, 0x5A, 0x3000,
		 0x4000, kStart + 4},
		{"extended address", {0xB6, 0x12, 0x12}, {0x01, 0x77, 0x00}, {rd(0x7700, 0x5A)}, 0x5A, 0x3000, 0x4000, kStart + 3},
		{"direct offset", {0x96, 0x12}, {0x01, 0x44}, {rd(0x2044, 0x5A)}, 0x5A, 0x3000, 0x4000, kStart + 2},
		{"branch offset", {0x20, 0x00}, {0x01, 0x20}, {}, 0x12, 0x3000, 0x4000, kStart + 0x22},
		{"transfer postbyte", {0x1F, 0x00}, {0x01, 0x12}, {}, 0x12, 0x3000, 0x3000, kStart + 2},
		{"push mask", {0x34, 0x00}, {0x01, 0x02}, {wr(0x7FFF, 0x12)}, 0x12, 0x3000, 0x4000, kStart + 2},
		{"store immediate writes through the memory functions", {0x87, 0x12}, {0x01, 0x01}, {wr(kStart + 1, 0x12)}, 0x12,
		 0x3000, 0x4000, kStart + 2},
	};
	for (const Row &row : rows) {
		SetUp();
		for (size_t i = 0; i < row.rom.size(); ++i) bus().rom_image[kStart + i] = row.rom[i];
		for (size_t i = 0; i < row.operand.size(); ++i) bus().operand_image[kStart + i] = row.operand[i];
		start(base());
		SCOPED_TRACE(row.what);
		step();
		EXPECT_EQ(show(accesses()), show(row.want_log));
		EXPECT_EQ(m6809_get_reg(M6809_R_A), row.want_a);
		EXPECT_EQ(m6809_get_reg(M6809_R_X), row.want_x);
		EXPECT_EQ(m6809_get_reg(M6809_R_Y), row.want_y);
		EXPECT_EQ(m6809_get_pc(), row.want_pc);
	}
	// The store went to data memory only.
	EXPECT_EQ(bus().ram[kStart + 1], 0x12);
	EXPECT_EQ(bus().operand_image[kStart + 1], 0x01);
}

TEST_F(Cpu6809SplitWindow, VectorsAndStackThroughTheMemoryFunctions) {
	bus().ram[0xFFFE] = 0x23;
	bus().ram[0xFFFF] = 0x45;
	m6809_reset(nullptr);
	EXPECT_EQ(m6809_get_pc(), 0x2345u);
	// SWI at 0x2345 takes its vector from data memory.
	opcodes(0x2345, {0x3F});
	bus().ram[0xFFFA] = 0x34;
	bus().ram[0xFFFB] = 0x56;
	m6809_Regs r = context();
	r.s = 0x8000;
	start(r);
	EXPECT_EQ(step(), 19);
	EXPECT_EQ(m6809_get_pc(), 0x3456u);
	// RTI at 0x3456 pulls the frame back from data memory.
	opcodes(0x3456, {0x3B});
	EXPECT_EQ(step(), 15);
	EXPECT_EQ(m6809_get_pc(), 0x2346u);
	// IRQ vector.
	bus().ram[0xFFF8] = 0x67;
	bus().ram[0xFFF9] = 0x89;
	m6809_set_reg(M6809_R_CC, 0x00);
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	EXPECT_EQ(m6809_get_pc(), 0x6789u);
}

TEST_F(Cpu6809SplitWindow, DasmShowsTheOpcodeImage) {
	opcodes(0x1234, {0xBD});
	bus().ram[0x1234] = 0x11;
	operands(0x1234, {0x22});
	host::log_enable(true);
	char text[32] = "untouched";
	EXPECT_EQ(m6809_dasm(text, 0x1234), 1);
	EXPECT_STREQ(text, "$BD");
	EXPECT_TRUE(accesses().empty());
}

// The host may move the window inside any of its functions; the core reads
// the pointers, ophw and the region map afresh at every use.
TEST_F(Cpu6809SplitWindow, WindowMovedByTheHostIsUsedAtOnce) {
	// STA 0x4000 ; then at 0x1003 a NOP in the first window and LDA #0x77 in
	// the window the host switches to during the store.
	opcodes(kStart, {0xB7, 0x12, 0x12, 0x12});
	operands(kStart, {0x01, 0x40, 0x00});
	std::vector<uint8_t> rom2(0x10000, 0x12), operand2(0x10000, 0x01);
	rom2[kStart + 3] = 0x86;
	operand2[kStart + 4] = 0x77;
	bus().on_write = [&](uint32_t addr, uint32_t) {
		if (addr == 0x4000) {
			OP_ROM = rom2.data();
			OP_RAM = operand2.data();
		}
	};
	start(base());
	step();
	step();
	EXPECT_EQ(m6809_get_reg(M6809_R_A), 0x77u);
	EXPECT_EQ(m6809_get_pc(), kStart + 5u);
}

TEST_F(Cpu6809SplitWindow, RegionMapReplacedByTheHostIsUsedAtOnce) {
	// STA 0x4000 ; JMP 0x5000.  The store makes the host install a map in
	// which 0x5000 lies in region 3, so the jump must call setOPbase.
	opcodes(kStart, {0xB7, 0x12, 0x12, 0x7E});
	operands(kStart, {0x01, 0x40, 0x00, 0x01, 0x50, 0x00});
	std::vector<uint8_t> map(0x1000, 0);
	map[0x5000 >> 4] = 3;
	bus().on_write = [&](uint32_t addr, uint32_t) {
		if (addr == 0x4000) cur_mrhard = map.data();
	};
	start(base());
	step();
	step();
	EXPECT_EQ(show(accesses()), show({wr(0x4000, 0x12), opbase(0x5000)}));
	host::bus16().make_current();
}

// ---- refresh points ----

// Multi-region fetch, every page in region 0, and a host whose setOPbase
// leaves ophw at an identifier no page has: every refresh the core runs then
// becomes one logged cpu_setOPbase16 call.
class Cpu6809Refresh : public Cpu6809Test {
public:
	static constexpr uint8_t kNoRegion = 0xEE;

	void SetUp() override {
		Cpu6809Test::SetUp();
		host::Space &bus = host::bus16();
		bus.set_mode(host::FetchMode::MultiRegion);
		bus.make_current();
		bus.on_setopbase = [](uint32_t) { ophw = kNoRegion; };
		ophw = kNoRegion;
		set_word(0xFFF2, 0x4300);
		set_word(0xFFF4, 0x4200);
		set_word(0xFFF6, 0x4600);
		set_word(0xFFF8, 0x4800);
		set_word(0xFFFA, 0x4A00);
		set_word(0xFFFC, 0x4C00);
	}

	static std::vector<uint32_t> refreshes() {
		std::vector<uint32_t> pcs;
		for (const host::Access &a : accesses())
			if (a.op == host::Op::SetOpBase) pcs.push_back(a.addr);
		return pcs;
	}
};

TEST_F(Cpu6809Refresh, InstructionsThatRefreshAndThoseThatDoNot) {
	struct Row {
		const char *what;
		std::vector<uint8_t> program;
		uint8_t cc;
		std::vector<uint32_t> want;  // PCs given to cpu_setOPbase16, in order
	} rows[] = {
		{"NOP", {0x12}, 0x50, {}},
		{"undefined", {0x01}, 0x50, {}},
		{"undefined pair", {0x10, 0x00}, 0x50, {}},
		{"LDA immediate", {0x86, 0x00}, 0x50, {}},
		{"BRA", {0x20, 0x10}, 0x50, {0x1012}},
		{"BRA to itself", {0x20, 0xFE}, 0x50, {0x1000}},
		{"BNE taken", {0x26, 0x10}, 0x50, {0x1012}},
		{"BNE not taken", {0x26, 0x10}, 0x54, {}},
		{"BRN", {0x21, 0x10}, 0x50, {}},
		{"LBRA", {0x16, 0x01, 0x00}, 0x50, {0x1103}},
		{"LBEQ taken", {0x10, 0x27, 0x01, 0x00}, 0x54, {0x1104}},
		{"LBEQ not taken", {0x10, 0x27, 0x01, 0x00}, 0x50, {}},
		{"LBRN", {0x10, 0x21, 0x01, 0x00}, 0x50, {}},
		{"BSR", {0x8D, 0x10}, 0x50, {0x1012}},
		{"LBSR", {0x17, 0x01, 0x00}, 0x50, {0x1103}},
		{"JMP direct", {0x0E, 0x80}, 0x50, {0x2080}},
		{"JMP indexed", {0x6E, 0x84}, 0x50, {0x3000}},
		{"JMP extended", {0x7E, 0x56, 0x78}, 0x50, {0x5678}},
		{"JSR direct", {0x9D, 0x80}, 0x50, {0x2080}},
		{"JSR indexed", {0xAD, 0x84}, 0x50, {0x3000}},
		{"JSR extended", {0xBD, 0x56, 0x78}, 0x50, {0x5678}},
		{"RTS", {0x39}, 0x50, {0x2345}},
		{"RTI", {0x3B}, 0x50, {0x2345}},
		{"SWI", {0x3F}, 0x50, {0x4A00}},
		{"SWI2", {0x10, 0x3F}, 0x50, {0x4200}},
		{"SWI3", {0x11, 0x3F}, 0x50, {0x4300}},
		{"PULS PC", {0x35, 0x80}, 0x50, {0x00FF}},
		{"PULS CC,PC", {0x35, 0x81}, 0x50, {0x2345}},
		{"PULS CC", {0x35, 0x01}, 0x50, {}},
		{"PULU PC", {0x37, 0x80}, 0x50, {0xABCD}},
		{"PSHS PC", {0x34, 0x80}, 0x50, {}},
		{"TFR X,PC", {0x1F, 0x15}, 0x50, {0x3000}},
		{"TFR X,Y", {0x1F, 0x12}, 0x50, {}},
		{"EXG X,PC", {0x1E, 0x15}, 0x50, {0x3000}},
		{"EXG PC,X", {0x1E, 0x51}, 0x50, {0x3000}},
		{"EXG PC,PC refreshes twice", {0x1E, 0x55}, 0x50, {0x1002, 0x1002}},
		{"ANDCC", {0x1C, 0xFF}, 0x50, {}},
		{"ORCC", {0x1A, 0x00}, 0x50, {}},
		{"CWAI", {0x3C, 0xFF}, 0x50, {}},
		{"SYNC", {0x13}, 0x50, {}},
		{"LDS", {0x10, 0xCE, 0x90, 0x00}, 0x50, {}},
		{"LEAX", {0x30, 0x84}, 0x50, {}},
	};
	for (const Row &row : rows) {
		SetUp();
		poke(kStart, row.program);
		// S stack: a short RTI frame (CC with E clear, PC 0x2345); RTS and
		// PULS PC find their PC at S itself.  U stack: PC 0xABCD.
		poke(0x8000, {0x00, 0x23, 0x45});
		if (row.program == std::vector<uint8_t>{0x35, 0x80}) poke(0x8000, {0x00, 0xFF});
		if (row.program[0] == 0x39) poke(0x8000, {0x23, 0x45});
		poke(0x7000, {0xAB, 0xCD});
		m6809_Regs r = base();
		r.cc = row.cc;
		start(r);
		SCOPED_TRACE(row.what);
		step();
		EXPECT_EQ(refreshes(), row.want);
	}
}

TEST_F(Cpu6809Refresh, EntryPointsAndInterrupts) {
	start(base());
	struct Row {
		const char *what;
		void (*act)();
		std::vector<uint32_t> want;
	} rows[] = {
		{"reset", [] { m6809_reset(nullptr); }, {kStart}},
		{"set_pc", [] { m6809_set_pc(0x1357); }, {0x1357}},
		{"set_reg PC", [] { m6809_set_reg(M6809_R_PC, 0x2468); }, {0x2468}},
		{"set_context", [] { put_context(base()); }, {kStart}},
		{"set_context null", [] { m6809_set_context(nullptr); }, {kStart}},
		{"set_sp", [] { m6809_set_sp(0x9000); }, {}},
		{"set_reg S", [] { m6809_set_reg(M6809_R_S, 0x9000); }, {}},
		{"set_reg CC without a line", [] { m6809_set_reg(M6809_R_CC, 0x00); }, {}},
		{"IRQ", [] {
			 m6809_set_reg(M6809_R_CC, 0x00);
			 m6809_set_irq_line(M6809_INT_IRQ, 1);
		 }, {0x4800}},
		{"FIRQ", [] {
			 m6809_set_reg(M6809_R_CC, 0x00);
			 m6809_set_irq_line(M6809_INT_FIRQ, 1);
		 }, {0x4600}},
		{"masked IRQ", [] { m6809_set_irq_line(M6809_INT_IRQ, 1); }, {}},
		{"NMI", [] {
			 m6809_Regs r = base();
			 r.wait_flags = M6809_NMI_ARMED;
			 put_context(r);
			 host::log_clear();
			 m6809_set_nmi_line(1);
		 }, {0x4C00}},
		{"unarmed NMI", [] { m6809_set_nmi_line(1); }, {}},
		{"get_reg and dasm", [] {
			 char buf[8];
			 m6809_get_reg(M6809_R_PC);
			 m6809_get_reg(PSEUDO_REG_STACK_TOP);
			 m6809_dasm(buf, 0x1000);
		 }, {}},
	};
	for (const Row &row : rows) {
		SetUp();
		start(base());
		host::log_clear();
		SCOPED_TRACE(row.what);
		row.act();
		EXPECT_EQ(refreshes(), row.want);
	}
}

TEST_F(Cpu6809Refresh, RefreshComesAfterTheNewPcAndBeforeTheAcknowledge) {
	// IRQ entry: frame, vector, refresh with the new PC, then the callback.
	m6809_Regs r = base();
	r.cc = 0x00;
	start(r);
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	const auto &log = accesses();
	ASSERT_EQ(log.size(), 12u + 2 + 1) << show(log);
	EXPECT_EQ(host::to_string(log[14]), host::to_string(opbase(0x4800)));
	ASSERT_EQ(ack_calls().size(), 1u);
	EXPECT_EQ(ack_calls()[0].log_pos, 15u);
	// JSR: the return address is pushed before the refresh.
	SetUp();
	poke(kStart, {0xBD, 0x56, 0x78});
	start(base());
	step();
	EXPECT_EQ(show(accesses()), show({wr(0x7FFF, 0x03), wr(0x7FFE, 0x10), opbase(0x5678)}));
	// RTI with an IRQ waiting: refresh to the pulled PC, then the entry's.
	SetUp();
	poke(kStart, {0x3B});
	poke(0x8000, {0x00, 0x23, 0x45});
	start(base());
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	host::log_clear();
	step();
	EXPECT_EQ(refreshes(), (std::vector<uint32_t>{0x2345, 0x4800}));
	// set_context refreshes for the new PC before it checks the lines.
	SetUp();
	r = base();
	r.cc = 0x00;
	r.irq_line[0] = 1;
	host::log_enable(true);
	put_context(r);
	ASSERT_EQ(accesses().size(), 1u + 12 + 2 + 1) << show(accesses());
	EXPECT_EQ(host::to_string(accesses().front()), host::to_string(opbase(kStart)));
	EXPECT_EQ(host::to_string(accesses().back()), host::to_string(opbase(0x4800)));
	// CWAI ended by FIRQ.
	SetUp();
	poke(kStart, {0x3C, 0xAF});
	start(base());
	m6809_execute(10);
	host::log_clear();
	m6809_set_irq_line(M6809_INT_FIRQ, 1);
	EXPECT_EQ(show(accesses()), show({rd(0xFFF6, 0x46), rd(0xFFF7, 0x00), opbase(0x4600)}));
}

TEST_F(Cpu6809Refresh, SequentialFetchNeverRefreshes) {
	// Twenty NOPs run across a fetch page boundary without a refresh.
	std::vector<uint8_t> nops(20, 0x12);
	poke(0x1008, nops);
	m6809_Regs r = base();
	r.pc = 0x1008;
	start(r);
	host::log_clear();
	EXPECT_EQ(m6809_execute(40), 40);
	EXPECT_TRUE(refreshes().empty());
	EXPECT_EQ(m6809_get_pc(), 0x1008u + 20);
}

// ---- a real second region ----

class Cpu6809Regions : public Cpu6809Test {
public:
	void SetUp() override {
		Cpu6809Test::SetUp();
		host::Space &bus = host::bus16();
		bus.set_mode(host::FetchMode::MultiRegion);
		bus.set_region(0x8000, 0xFFFF, 1);
		bus.make_current();
		// LDA #0xAA in region 0's image, LDA #0x55 in region 1's, at 0x8000.
		poke(0x8000, {0x86, 0xAA});
		bus.region_image(1)[0x8000] = 0x86;
		bus.region_image(1)[0x8001] = 0x55;
	}
};

TEST_F(Cpu6809Regions, JumpIntoAnotherRegionMovesTheWindow) {
	poke(kStart, {0x7E, 0x80, 0x00});
	start(base());
	host::log_clear();
	EXPECT_EQ(step(), 4);
	EXPECT_EQ(show(accesses()), show({opbase(0x8000)}));
	EXPECT_EQ(ophw, 1);
	step();
	EXPECT_EQ(m6809_get_reg(M6809_R_A), 0x55u);
}

TEST_F(Cpu6809Regions, JumpWithinTheRegionCallsNothing) {
	poke(kStart, {0x7E, 0x20, 0x00});
	start(base());
	host::log_clear();
	step();
	EXPECT_TRUE(accesses().empty()) << show(accesses());
}

TEST_F(Cpu6809Regions, RunningOffTheRegionKeepsTheOldWindow) {
	poke(0x7FFE, {0x12, 0x12});
	m6809_Regs r = base();
	r.pc = 0x7FFE;
	start(r);
	host::log_clear();
	EXPECT_EQ(m6809_execute(5), 6);
	EXPECT_TRUE(accesses().empty()) << show(accesses());
	EXPECT_EQ(m6809_get_reg(M6809_R_A), 0xAAu) << "the window was never moved";
}

}  // namespace
}  // namespace cpu6809
