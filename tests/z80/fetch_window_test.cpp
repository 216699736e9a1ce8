// The fetch window: where the core re-targets it in multi-region mode and
// where it must not, opcodes from OP_ROM and operands from OP_RAM in split
// mode, and fresh reads of the window pointers at every use.
#include "z80_fixture.h"

namespace z80test {
namespace {

// ophw holds the number of the region the window maps. A jump looks up the region of its target
// and calls the host to move the window when the numbers differ, so these tests search the access
// log for opbase entries.
class FetchWindow : public Z80Test {
protected:
	// Region 1 holds 0x1000-0x1FFF, region 2 0x2000-0x2FFF, region 0 the rest.
	void regions() {
		host::Space &s = host::bus16();
		s.set_mode(host::FetchMode::MultiRegion);
		s.set_region(0x1000, 0x1FFF, 1);
		s.set_region(0x2000, 0x2FFF, 2);
		s.make_current();
	}
	// Writes one region's image alone. Images are indexed by the full 16-bit address, not from the
	// region's start, so two regions can hold different bytes for the same address.
	static void code_in(uint8_t region, uint16_t addr, const std::vector<uint8_t> &bytes) {
		std::vector<uint8_t> &img = host::bus16().region_image(region);
		for (size_t i = 0; i < bytes.size(); ++i) img[static_cast<uint16_t>(addr + i)] = bytes[i];
	}
};

struct RefreshCase {
	const char *name;
	uint16_t org;
	std::vector<uint8_t> code;
	std::vector<RegVal> set;
	std::vector<MemBytes> mem;
	std::vector<Access> log;  // with the re-targeting call where one is due
	unsigned pc;
};

TEST_F(FetchWindow, RetargetsAfterTheListedJumpsOnly) {
	const std::vector<RegVal> nz = {{Z80_R_AF, 0x0000}};
	const std::vector<RegVal> z = {{Z80_R_AF, 0x0040}};
	const std::vector<MemBytes> stack = {{0x8000, {0x00, 0x20}}};
	// The code runs from region 1. JR at 0x1FF0 with 0x20 lands on 0x1FF0 + 2 + 0x20 = 0x2012 in
	// region 2. DJNZ with B = 2 counts to 1 and jumps; with B = 1 it reaches 0 and falls through.
	// CALL writes its return address, 0x1003, low byte first and before the window moves.
	const RefreshCase cases[] = {
		{"JP nn to another region", 0x1000, {0xC3, 0x00, 0x20}, {}, {}, {opbase(0x2000)}, 0x2000},
		{"JP nn inside the region", 0x1000, {0xC3, 0x00, 0x18}, {}, {}, {}, 0x1800},
		{"JP NZ taken", 0x1000, {0xC2, 0x00, 0x20}, nz, {}, {opbase(0x2000)}, 0x2000},
		{"JP NZ not taken", 0x1000, {0xC2, 0x00, 0x20}, z, {}, {}, 0x1003},
		{"JP (HL)", 0x1000, {0xE9}, {{Z80_R_HL, 0x2345}}, {}, {opbase(0x2345)}, 0x2345},
		{"JP (IX)", 0x1000, {0xDD, 0xE9}, {{Z80_R_IX, 0x0345}}, {}, {opbase(0x0345)}, 0x0345},
		{"JP (IY)", 0x1000, {0xFD, 0xE9}, {{Z80_R_IY, 0x2FFF}}, {}, {opbase(0x2FFF)}, 0x2FFF},
		{"JP (IX) inside the region", 0x1000, {0xDD, 0xE9}, {{Z80_R_IX, 0x1FFF}}, {}, {}, 0x1FFF},
		{"JR across the border", 0x1FF0, {0x18, 0x20}, {}, {}, {opbase(0x2012)}, 0x2012},
		{"JR inside the region", 0x1FF0, {0x18, 0x02}, {}, {}, {}, 0x1FF4},
		{"JR NZ taken", 0x1FF0, {0x20, 0x20}, nz, {}, {opbase(0x2012)}, 0x2012},
		{"JR NZ not taken", 0x1FF0, {0x20, 0x20}, z, {}, {}, 0x1FF2},
		{"DJNZ taken", 0x1FF0, {0x10, 0x20}, {{Z80_R_BC, 0x0200}}, {}, {opbase(0x2012)}, 0x2012},
		{"DJNZ not taken", 0x1FF0, {0x10, 0x20}, {{Z80_R_BC, 0x0100}}, {}, {}, 0x1FF2},
		{"CALL nn", 0x1000, {0xCD, 0x00, 0x20}, {}, {}, {wr(0x7FFE, 0x03), wr(0x7FFF, 0x10), opbase(0x2000)}, 0x2000},
		{"CALL NZ taken", 0x1000, {0xC4, 0x00, 0x20}, nz, {}, {wr(0x7FFE, 0x03), wr(0x7FFF, 0x10), opbase(0x2000)},
		 0x2000},
		{"CALL NZ not taken", 0x1000, {0xC4, 0x00, 0x20}, z, {}, {}, 0x1003},
		{"RST 38h", 0x1000, {0xFF}, {}, {}, {wr(0x7FFE, 0x01), wr(0x7FFF, 0x10), opbase(0x38)}, 0x38},
		{"RET", 0x1000, {0xC9}, {}, stack, {rd(0x8000, 0x00), rd(0x8001, 0x20), opbase(0x2000)}, 0x2000},
		{"RET NZ taken", 0x1000, {0xC0}, nz, stack, {rd(0x8000, 0x00), rd(0x8001, 0x20), opbase(0x2000)}, 0x2000},
		{"RET NZ not taken", 0x1000, {0xC0}, z, stack, {}, 0x1001},
		{"RETN", 0x1000, {0xED, 0x45}, {}, stack, {rd(0x8000, 0x00), rd(0x8001, 0x20), opbase(0x2000)}, 0x2000},
		{"RETI", 0x1000, {0xED, 0x4D}, {}, stack, {rd(0x8000, 0x00), rd(0x8001, 0x20), opbase(0x2000)}, 0x2000},
		{"JP nn behind DD", 0x1000, {0xDD, 0xC3, 0x00, 0x20}, {}, {}, {opbase(0x2000)}, 0x2000},
		{"EX (SP),HL does not jump", 0x1000, {0xE3}, {}, stack,
		 {rd(0x8000, 0x00), rd(0x8001, 0x20), wr(0x8000, 0x00), wr(0x8001, 0x00)}, 0x1001},
		{"HALT steps back without a check", 0x1000, {0x76}, {}, {}, {}, 0x1000},
		{"LD SP,HL is no jump", 0x1000, {0xF9}, {{Z80_R_HL, 0x2000}}, {}, {}, 0x1001},
	};
	for (const RefreshCase &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		regions();
		code_in(1, c.org, c.code);
		for (const MemBytes &m : c.mem) load(m.addr, m.bytes);
		set(Z80_R_SP, 0x8000);
		for (const RegVal &rv : c.set) set(rv.reg, rv.value);
		// Moves the window to region 1 outside the logged part, so that this call does not show up
		// in the log.
		z80_set_pc(c.org);
		ASSERT_EQ(ophw, 1);
		std::vector<Access> log = logged([] { z80_execute(1); });
		EXPECT_EQ(log, c.log) << host::to_string(log);
		EXPECT_EQ(z80_get_pc(), c.pc);
		// A log that ends in opbase means the window followed pc; otherwise it still maps the
		// region of org, even where pc has moved on.
		EXPECT_EQ(ophw, host::bus16().region_of(c.log.empty() || c.log.back().op != Op::SetOpBase ? c.org : c.pc));
	}
}

TEST_F(FetchWindow, RestartChecksTheRegionOfItsFixedTarget) {
	regions();
	host::bus16().set_region(0x0030, 0x003F, 1);  // page 3 shares region 1
	host::bus16().make_current();
	code_in(1, 0x1000, {0xFF});
	set(Z80_R_SP, 0x8000);
	z80_set_pc(0x1000);
	// RST 38h leads to 0x0038, which now has region 1 like the running code, so the two bytes of
	// the return address 0x1001 are the whole log.
	std::vector<Access> log = logged([] { z80_execute(1); });
	EXPECT_EQ(log, (std::vector<Access>{wr(0x7FFE, 0x01), wr(0x7FFF, 0x10)})) << host::to_string(log);
	EXPECT_EQ(z80_get_pc(), 0x38u);
}

TEST_F(FetchWindow, SequentialFetchesNeverRecheck) {
	regions();
	// Region 1's image holds LD A,0x11 at 0x2000; region 2's image LD A,0x22.
	code_in(1, 0x1FFF, {0x00, 0x3E, 0x11});
	// If the core looked up the region at 0x2000 it would load 0x22 from here; 0x11 shows that
	// straight-line code runs on in region 1's image.
	code_in(2, 0x2000, {0x3E, 0x22});
	z80_set_pc(0x1FFF);
	std::vector<Access> log = logged([] { z80_execute(11); });
	EXPECT_TRUE(log.empty()) << host::to_string(log);
	EXPECT_EQ(A(), 0x11u);
	EXPECT_EQ(z80_get_pc(), 0x2002u);
}

TEST_F(FetchWindow, BlockRepeatSteppingBackNeverRechecks) {
	regions();
	// LDIR straddles the border: ED at 0x1FFF and B0 at 0x2000. Repeating sets pc back by two, to
	// 0x1FFF, without a region check.
	code_in(1, 0x1FFF, {0xED, 0xB0});
	set(Z80_R_BC, 3);
	set(Z80_R_HL, 0x4000);
	set(Z80_R_DE, 0x5000);
	z80_set_pc(0x1FFF);
	std::vector<Access> log = logged([] { z80_execute(1); });
	EXPECT_EQ(log, (std::vector<Access>{rd(0x4000, 0), wr(0x5000, 0)})) << host::to_string(log);
	EXPECT_EQ(z80_get_pc(), 0x1FFFu);
	log = logged([] { z80_execute(100); });
	for (const Access &a : log) EXPECT_NE(a.op, Op::SetOpBase) << host::to_string(log);
	EXPECT_EQ(reg(Z80_R_BC), 0u);
}

TEST_F(FetchWindow, MaskableEntriesRetargetAndTheNmiDoesNot) {
	regions();
	set(Z80_R_SP, 0x8000);
	z80_set_pc(0x1234);
	set(Z80_R_IFF1, 1);
	set(Z80_R_IM, 1);
	// The entry happens inside the line call, with no z80_execute. The old pc is pushed first,
	// then the window follows to 0x38 in region 0.
	std::vector<Access> log = logged([] { z80_set_irq_line(0, 1); });
	EXPECT_EQ(log, (std::vector<Access>{wr(0x7FFE, 0x34), wr(0x7FFF, 0x12), opbase(0x38)})) << host::to_string(log);

	fresh();
	regions();
	load(0x2210, {0x34, 0x25});
	set(Z80_R_SP, 0x8000);
	z80_set_pc(0x1234);
	set(Z80_R_IFF1, 1);
	set(Z80_R_IM, 2);
	set(Z80_R_I, 0x22);
	g_ack_result = 0x10;
	log = logged([] { z80_set_irq_line(0, 1); });
	EXPECT_EQ(log, (std::vector<Access>{wr(0x7FFE, 0x34), wr(0x7FFF, 0x12), rd(0x2210, 0x34), rd(0x2211, 0x25),
	                                    opbase(0x2534)}))
		<< host::to_string(log);

	fresh();
	regions();
	set(Z80_R_SP, 0x8000);
	z80_set_pc(0x1234);
	// The NMI handler at 0x66 is in region 0, yet the entry just pushes pc: no opbase is logged
	// and ophw stays 1.
	log = logged([] { z80_set_nmi_line(1); });
	EXPECT_EQ(log, (std::vector<Access>{wr(0x7FFE, 0x34), wr(0x7FFF, 0x12)})) << host::to_string(log);
	EXPECT_EQ(ophw, 1);
}

TEST_F(FetchWindow, WindowPointersAreReadAtEveryUse) {
	// A host function moves the window; the next opcode comes from the new image.
	static std::vector<uint8_t> other(0x10000, 0x00);
	other[0x103] = 0x3E;  // LD A,0x77
	other[0x104] = 0x77;
	load(0x100, {0x3A, 0x00, 0x80, 0x3E, 0x11});
	// LD A,(0x8000) triggers this read in mid-instruction. A core that kept its own copy of the
	// pointers would go on with the LD A,0x11 at 0x103 of the old image.
	host::bus16().on_read = [](uint32_t) {
		OP_ROM = OP_RAM = other.data();
		return 0x55;
	};
	z80_set_pc(0x100);
	EXPECT_EQ(z80_execute(13 + 7), 20);
	EXPECT_EQ(A(), 0x77u);

	// ophw is read afresh too: changed by a host function, a jump within the region re-targets.
	fresh();
	regions();
	code_in(1, 0x1000, {0x3A, 0x00, 0x80, 0xC3, 0x00, 0x18});
	host::bus16().on_read = [](uint32_t) {
		// No region here has the number 7, so the jump to 0x1800 compares 1 with 7 and calls the
		// host although the code stays in region 1.
		ophw = 7;
		return 0;
	};
	z80_set_pc(0x1000);
	std::vector<Access> log = logged([] { z80_execute(13 + 10); });
	EXPECT_EQ(log, (std::vector<Access>{rd(0x8000, 0), opbase(0x1800)})) << host::to_string(log);
}

struct SplitCase {
	const char *name;
	uint16_t org;
	std::vector<uint8_t> rom;      // opcode image at org
	std::vector<uint8_t> operand;  // operand image at org
	std::vector<RegVal> set;
	int budget;
	// The cycles z80_execute returns. It finishes the instruction it has begun, so a budget of 1
	// gives 7 for LD A,n.
	int used;
	unsigned pc;
	std::vector<RegVal> expect;
	std::vector<Access> log;
};

TEST_F(FetchWindow, OpcodesFromOpRomOperandsFromOpRam) {
	// Where the images differ, the wrong source gives another result. CB 00 is RLC B and turns
	// 0x80 into 0x01 with carry; the operand image's 08 would be RRC B. After DD, 21 loads IX,
	// while 01 would load BC. In the DDCB row the displacement 05 and the last byte 06 give RLC
	// (IX+5); the opcode image's 46 would be a BIT test, which writes nothing back.
	const SplitCase cases[] = {
		{"LD A,n", 0x100, {0x3E, 0xAA}, {0x00, 0x55}, {}, 1, 7, 0x102, {{Z80_R_AF, 0x5540}}, {}},
		{"LD BC,nn", 0x100, {0x01, 0x11, 0x22}, {0x00, 0x33, 0x44}, {}, 1, 10, 0x103, {{Z80_R_BC, 0x4433}}, {}},
		{"JP nn", 0x100, {0xC3, 0x00, 0x30}, {0x00, 0x00, 0x20}, {}, 1, 10, 0x2000, {}, {}},
		{"JR e", 0x100, {0x18, 0x10}, {0x00, 0x20}, {}, 1, 12, 0x122, {}, {}},
		{"DJNZ e", 0x100, {0x10, 0x10}, {0x00, 0x20}, {{Z80_R_BC, 0x0200}}, 1, 13, 0x122, {}, {}},
		{"IN A,(n)", 0x100, {0xDB, 0x10}, {0x00, 0x20}, {{Z80_R_AF, 0x1200}}, 1, 11, 0x102, {{Z80_R_AF, 0xFF00}},
		 {pin(0x1220, 0xFF)}},
		{"CB page byte is an opcode", 0x100, {0xCB, 0x00}, {0x00, 0x08}, {{Z80_R_BC, 0x8000}, {Z80_R_AF, 0}}, 1, 8,
		 0x102, {{Z80_R_BC, 0x0100}, {Z80_R_AF, 0x0001}}, {}},
		{"ED page byte is an opcode", 0x100, {0xED, 0x44}, {0x00, 0x00}, {{Z80_R_AF, 0x0100}}, 1, 8, 0x102,
		 {{Z80_R_AF, 0xFFBB}}, {}},
		{"DD page byte is an opcode", 0x100, {0xDD, 0x21, 0x00, 0x00}, {0x00, 0x01, 0x34, 0x12}, {}, 1, 14, 0x104,
		 {{Z80_R_IX, 0x1234}, {Z80_R_BC, 0x0000}}, {}},
		{"DDCB displacement and last byte from OP_RAM", 0x100, {0xDD, 0xCB, 0x00, 0x46}, {0x00, 0x00, 0x05, 0x06},
		 {{Z80_R_IX, 0x4000}, {Z80_R_AF, 0}}, 1, 23, 0x104, {{Z80_R_AF, 0x0001}},
		 {rd(0x4005, 0x80), wr(0x4005, 0x01)}},
		{"operand word across 0xFFFF", 0xFFFE, {0x01, 0x99}, {0x00, 0x34}, {}, 1, 10, 0x0001, {{Z80_R_BC, 0x1234}}, {}},
		{"EI run reads OP_ROM", 0x100, {0xFB, 0xFB, 0x00}, {0x00, 0x00, 0xFB}, {}, 12, 12, 0x103,
		 {{Z80_R_IFF1, 1}}, {}},
		{"data memory is neither image", 0x100, {0x7E}, {0x00}, {{Z80_R_HL, 0x0100}}, 1, 7, 0x101,
		 {{Z80_R_AF, 0x6640}}, {rd(0x0100, 0x66)}},
	};
	for (const SplitCase &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		host::Space &s = host::bus16();
		s.set_mode(host::FetchMode::Split);
		s.make_current();
		for (size_t i = 0; i < c.rom.size(); ++i) s.rom_image[static_cast<uint16_t>(c.org + i)] = c.rom[i];
		for (size_t i = 0; i < c.operand.size(); ++i) s.operand_image[static_cast<uint16_t>(c.org + i)] = c.operand[i];
		// Differs from the 0x7E and 0x00 the images hold at 0x100, so the last row shows that LD
		// A,(HL) reads data memory.
		s.ram[0x0100] = 0x66;
		s.ram[0x4005] = 0x80;
		s.rom_image[0x0000] = 0x77;  // the high operand byte at 0 must come from the operand image
		if (c.org == 0xFFFE) s.operand_image[0x0000] = 0x12;
		for (const RegVal &rv : c.set) set(rv.reg, rv.value);
		z80_set_pc(c.org);
		std::vector<Access> log = logged([&] { EXPECT_EQ(z80_execute(c.budget), c.used); });
		EXPECT_EQ(z80_get_pc(), c.pc);
		EXPECT_EQ(log, c.log) << host::to_string(log);
		for (const RegVal &rv : c.expect) EXPECT_EQ(reg(rv.reg), rv.value) << reg_name(rv.reg);
	}
}

TEST_F(FetchWindow, BusyLoopsAreRecognisedInTheOpcodeImage) {
	host::Space &s = host::bus16();
	s.set_mode(host::FetchMode::Split);
	s.make_current();
	// EI; JR -3 with a slower EI: recognised, the passes are priced with the
	// NOP's cost, so skipping shows in the total.  The operand image holds no
	// EI or NOP at the target.
	patch_table(Z80_CYCLES_MAIN, {{0xFB, 8}});
	s.rom_image[0x100] = 0xFB;
	s.rom_image[0x101] = 0x18;
	s.operand_image[0x100] = 0x3E;
	// The displacement 0xFD is -3, counted from the address after the JR: 0x103 - 3 = 0x100, the
	// EI itself.
	s.operand_image[0x102] = 0xFD;
	set(Z80_R_IFF1, 1);
	set(Z80_R_IFF2, 1);
	z80_set_pc(0x100);
	uint8_t r0 = Z80.r;
	// A stepped pass costs 8 + 12 = 20 and a skipped one 4 + 12 = 16. Two of the first kind and
	// four of the second make 104, and six passes of two opcodes raise R by 12. Stepping
	// throughout would give five passes, 100 cycles and R up by 10.
	EXPECT_EQ(z80_execute(100), 104);
	EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), 12);
	EXPECT_EQ(z80_get_pc(), 0x100u);
	restore_tables();

	// Countdown with JP NZ: the pattern from OP_ROM, the jump target from OP_RAM.
	fresh();
	s.set_mode(host::FetchMode::Split);
	s.make_current();
	const uint8_t rom[] = {0x0B, 0x78, 0xB1, 0xC2, 0xEE, 0xEE};
	const uint8_t opr[] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
	// The opcode image holds DEC BC; LD A,B; OR C; JP NZ with 0xEEEE as a decoy target, and the
	// operand image holds the real one, 0x0100.
	for (int i = 0; i < 6; ++i) {
		s.rom_image[0x100 + i] = rom[i];
		s.operand_image[0x100 + i] = opr[i];
	}
	set(Z80_R_BC, 0x100);
	z80_set_pc(0x100);
	r0 = Z80.r;
	EXPECT_EQ(z80_execute(100), 100);
	// Six DEC BC give 0x100 - 6 = 0xFA. R counts four opcodes per pass, so 22 is five passes plus
	// two opcodes of the sixth.
	EXPECT_EQ(reg(Z80_R_BC), 0xFAu);
	EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), 22);
}

}  // namespace
}  // namespace z80test
