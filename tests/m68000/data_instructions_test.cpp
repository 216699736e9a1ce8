// LEA, PEA, EXG, SWAP, EXT, LINK, UNLK, CLR and TAS; the logical group with
// its CCR and SR forms; the bit instructions; ADDA/SUBA/CMPA against their
// own register; MOVEP.  Each table row is one instruction from a known
// state with the registers, memory and flags it must leave.
#include "isa_fixture.h"

namespace {

class DataInstructions : public isa::Cpu {
protected:
	void load_code(const std::vector<uint16_t> &words) {
		for (size_t i = 0; i < words.size(); i++)
			put_word(isa::kCode + 2 * static_cast<uint32_t>(i), words[i]);
		jump(isa::kCode);
	}
};

TEST_F(DataInstructions, FrameInstructions) {
	// LINK A6,#-8
	load_code({0x4E56, 0xFFF8});
	a(7) = 0x1000 + 0x4000;
	a(6) = 0x2000;
	EXPECT_EQ(step(), 16);
	EXPECT_EQ(long_at(0x4FFC), 0x2000u);
	EXPECT_EQ(a(6), 0x4FFCu);
	EXPECT_EQ(a(7), 0x4FF4u);

	// LINK A7,#-8: the lowered A7 itself is stacked
	load_code({0x4E57, 0xFFF8});
	a(7) = 0x5000;
	step();
	EXPECT_EQ(long_at(0x4FFC), 0x4FFCu);
	EXPECT_EQ(a(7), 0x4FF4u);

	// UNLK A6
	put_long(0x2000, 0x12345678);
	load_code({0x4E5E});
	a(6) = 0x2000;
	EXPECT_EQ(step(), 12);
	EXPECT_EQ(a(6), 0x12345678u);
	EXPECT_EQ(a(7), 0x2004u);

	// UNLK A7 loads A7 and adds nothing
	put_long(0x3000, 0x00ABCDEF);
	load_code({0x4E5F});
	a(7) = 0x3000;
	step();
	EXPECT_EQ(a(7), 0x00ABCDEFu);

	// LINK.L is refused on every type, before any access
	for (unsigned type : {M68K_CPU_TYPE_68000, M68K_CPU_TYPE_68020}) {
		set_type(type);
		put_long(4 * 4, 0x6000);
		load_code({0x4808, 0x0000, 0x0010});
		a(7) = 0x5000;
		a(0) = 0x1111;
		step();
		EXPECT_EQ(cpu().pc, 0x6000u);
		EXPECT_EQ(a(0), 0x1111u);
		EXPECT_EQ(long_at(a(7) + 2), isa::kCode);
	}
}

// CMPI with a PC-relative operand is a 68020 form this core refuses on
// every type: the illegal-instruction frame holds the opcode's address and
// the immediate is never read (PC in the frame, no data read before it).
TEST_F(DataInstructions, PcRelativeCmpiIsRefusedBeforeItsImmediate) {
	for (unsigned type : {M68K_CPU_TYPE_68000, M68K_CPU_TYPE_68020}) {
		SCOPED_TRACE(type);
		set_type(type);
		m68k_set_reg(M68K_REG_SR, 0x2700);
		put_long(4 * 4, 0x6000);
		load_code({0x0C3A, 0x1234, 0x0010});  // CMPI.B #$34,(16,PC)
		a(7) = 0x5000;
		set_ccr(isa::kZ);
		const auto log = step_logged();
		EXPECT_EQ(cpu().pc, 0x6000u);
		EXPECT_EQ(ccr(), isa::kZ);
		ASSERT_FALSE(log.empty());
		// Only the frame and the vector: nothing at the operand's address.
		for (const host::Access &x : log)
			EXPECT_NE(x.addr, isa::kCode + 4 + 0x10) << host::to_string(x);
		EXPECT_EQ(long_at(a(7) + 2), isa::kCode);
	}
}

TEST_F(DataInstructions, AddressAndRegisterInstructions) {
	struct Case {
		const char *name;
		std::vector<uint16_t> words;
		uint32_t d0, d1, a0, a7;
		uint32_t want_d0, want_d1, want_a0, want_a7;
		uint32_t ccr_in, want_ccr;
		int cycles;
	};
	const Case cases[] = {
		{"lea 8(a0),a0", {0x41E8, 0x0008}, 0, 0, 0x2000, 0x5000, 0, 0, 0x2008, 0x5000, isa::kC, isa::kC, 8},
		{"lea (xxx).w,a0 sign-extends", {0x41F8, 0x8000}, 0, 0, 0, 0x5000, 0, 0, 0xFFFF8000, 0x5000, 0, 0, 8},
		{"lea (d8,a0,d1.l),a0", {0x41F0, 0x18FE}, 0, 0x100, 0x2000, 0x5000, 0, 0x100, 0x20FE, 0x5000, 0, 0, 12},
		{"pea (a7)", {0x4857}, 0, 0, 0, 0x5000, 0, 0, 0, 0x4FFC, 0, 0, 10},
		{"exg d0,d1", {0xC141}, 1, 2, 0, 0x5000, 2, 1, 0, 0x5000, isa::kZ, isa::kZ, 6},
		{"exg d0,a0", {0xC188}, 1, 0, 3, 0x5000, 3, 0, 1, 0x5000, 0, 0, 6},
		{"exg a0,a7", {0xC14F}, 0, 0, 3, 0x5000, 0, 0, 0x5000, 3, 0, 0, 6},
		{"swap low 8000", {0x4840}, 0x00008000, 0, 0, 0x5000, 0x80000000, 0, 0, 0x5000, isa::kX | isa::kV | isa::kC, isa::kX | isa::kN, 4},
		{"swap zero", {0x4840}, 0, 0, 0, 0x5000, 0, 0, 0, 0x5000, 0, isa::kZ, 4},
		{"ext.w", {0x4880}, 0x12340080, 0, 0, 0x5000, 0x1234FF80, 0, 0, 0x5000, 0, isa::kN, 4},
		{"ext.l", {0x48C0}, 0x12348000, 0, 0, 0x5000, 0xFFFF8000, 0, 0, 0x5000, 0, isa::kN, 4},
		{"clr.b d0", {0x4200}, 0x12345678, 0, 0, 0x5000, 0x12345600, 0, 0, 0x5000, isa::kX | isa::kN | isa::kV | isa::kC, isa::kX | isa::kZ, 4},
		{"clr.l d0", {0x4280}, 0x12345678, 0, 0, 0x5000, 0, 0, 0, 0x5000, 0, isa::kZ, 6},
		{"tas d0 zero", {0x4AC0}, 0x12345600, 0, 0, 0x5000, 0x12345680, 0, 0, 0x5000, isa::kV | isa::kC, isa::kZ, 4},
		{"adda.w d1,a0", {0xD0C1}, 0, 0xFFFF, 0x2000, 0x5000, 0, 0xFFFF, 0x1FFF, 0x5000, 0, 0, 8},
		{"adda.w #8000,a0", {0xD0FC, 0x8000}, 0, 0, 0x10000, 0x5000, 0, 0, 0x8000, 0x5000, 0, 0, 14},
		{"addq.w #1,a0 whole register", {0x5248}, 0, 0, 0xFFFF, 0x5000, 0, 0, 0x10000, 0x5000, isa::kZ, isa::kZ, 4},
		{"cmpa.w #ffff,a0 sign-extends", {0xB0FC, 0xFFFF}, 0, 0, 0xFFFFFFFF, 0x5000, 0, 0, 0xFFFFFFFF, 0x5000, 0, isa::kZ, 10},
		{"cmpa.w d1,a0 all 32 bits", {0xB0C1}, 0, 5, 0x00010005, 0x5000, 0, 5, 0x00010005, 0x5000, 0, 0, 6},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		load_code(c.words);
		d(0) = c.d0;
		d(1) = c.d1;
		a(0) = c.a0;
		a(7) = c.a7;
		set_ccr(c.ccr_in);
		EXPECT_EQ(step(), c.cycles);
		EXPECT_EQ(d(0), c.want_d0);
		EXPECT_EQ(d(1), c.want_d1);
		EXPECT_EQ(a(0), c.want_a0);
		EXPECT_EQ(a(7), c.want_a7);
		EXPECT_EQ(ccr(), c.want_ccr);
	}
	// PEA (A7) stacked the old A7; PEA (xxx).W pushes the sign-extended word.
	load_code({0x4857});
	a(7) = 0x5000;
	step();
	EXPECT_EQ(long_at(0x4FFC), 0x5000u);
	load_code({0x4878, 0x8000});
	step();
	EXPECT_EQ(long_at(0x4FF8), 0xFFFF8000u);
}

// The step of an address register's own addressing mode: ADDA and SUBA
// compute from the register's value before the instruction; CMPA compares
// against the stepped register.
TEST_F(DataInstructions, AddressArithmeticOnItsOwnRegister) {
	put_long(0x1000 + 0x1000, 0x10);
	load_code({0xD1D8});  // ADDA.L (A0)+,A0
	a(0) = 0x2000;
	step();
	EXPECT_EQ(a(0), 0x2010u);

	put_word(0x1FFE, 0x0100);
	load_code({0x90E0});  // SUBA.W -(A0),A0
	a(0) = 0x2000;
	step();
	EXPECT_EQ(a(0), 0x1F00u);

	put_long(0x2000, 0x2004);
	load_code({0xB1D8});  // CMPA.L (A0)+,A0
	a(0) = 0x2000;
	set_ccr(0);
	step();
	EXPECT_EQ(ccr(), isa::kZ);
}

TEST_F(DataInstructions, TasAndClrInMemory) {
	struct Case {
		uint8_t before;
		uint32_t want_ccr;
	};
	for (const Case &c : {Case{0x00, isa::kZ}, Case{0x80, isa::kN}}) {
		put_byte(0x2000, c.before);
		load_code({0x4AD0});  // TAS (A0)
		a(0) = 0x2000;
		auto log = step_logged();
		EXPECT_EQ(log, (std::vector<host::Access>{isa::rd8(0x2000, c.before), isa::wr8(0x2000, 0x80)}));
		EXPECT_EQ(ccr(), c.want_ccr);
	}
	load_code({0x4227});  // CLR.B -(A7)
	a(7) = 0x5000;
	EXPECT_EQ(step_logged(), (std::vector<host::Access>{isa::wr8(0x4FFE, 0)}));
	EXPECT_EQ(a(7), 0x4FFEu);
	load_code({0x42A8, 0x0010});  // CLR.L (16,A0)
	EXPECT_EQ(step(), 24);
}

TEST_F(DataInstructions, LogicalResultsAndFlags) {
	struct Case {
		const char *name;
		std::vector<uint16_t> words;
		uint32_t d0, d1, ccr_in;
		uint32_t want_d0, want_ccr;
		int cycles;
	};
	const Case cases[] = {
		{"and.b #ff0f,d0", {0xC03C, 0xFF0F}, 0x12345678, 0, isa::kX | isa::kN | isa::kZ | isa::kV | isa::kC, 0x12345608, isa::kX, 10},
		{"and.l d1,d0", {0xC081}, 0xF0F0F0F0, 0x80000000, 0, 0x80000000, isa::kN, 6},
		{"and.l #imm,d0", {0xC0BC, 0x0000, 0x0001}, 0xFFFFFFFF, 0, 0, 1, 0, 16},
		{"or.w d1,d0", {0x8041}, 0xFFFF0000, 0x8000, 0, 0xFFFF8000, isa::kN, 4},
		{"eor.l d0,d0", {0xB180}, 0x12345678, 0, 0, 0, isa::kZ, 8},
		{"eor.w d0,d0 low word only", {0xB140}, 0x12345678, 0, 0, 0x12340000, isa::kZ, 4},
		{"not.w d0", {0x4640}, 0x12340000, 0, 0, 0x1234FFFF, isa::kN, 4},
		{"eori.b #80,d0", {0x0A00, 0x0080}, 0x80, 0, isa::kX, 0, isa::kX | isa::kZ, 8},
		{"ori.l #imm,d0", {0x0080, 0x8000, 0x0000}, 1, 0, 0, 0x80000001, isa::kN, 16},
		{"andi.l #imm,d0", {0x0280, 0x0000, 0x00FF}, 0x1234, 0, 0, 0x34, 0, 14},
		{"eori to ccr ffe0 changes nothing", {0x0A3C, 0xFFE0}, 0, 0, isa::kN | isa::kC, 0, isa::kN | isa::kC, 20},
		{"ori to ccr 1f sets all", {0x003C, 0x001F}, 0, 0, 0, 0, 0x1F, 20},
		{"andi to ccr", {0x023C, 0x0011}, 0, 0, 0x1F, 0, isa::kX | isa::kC, 20},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		load_code(c.words);
		d(0) = c.d0;
		d(1) = c.d1;
		set_ccr(c.ccr_in);
		EXPECT_EQ(step(), c.cycles);
		EXPECT_EQ(d(0), c.want_d0);
		EXPECT_EQ(ccr(), c.want_ccr);
		EXPECT_EQ(sr() & 0xFF00, 0x2700u);
	}
	// ORI.B #80,(A7)+ steps 2; (A0)+ steps 1.
	load_code({0x001F, 0x0080});
	a(7) = 0x5000;
	step();
	EXPECT_EQ(a(7), 0x5002u);
	EXPECT_EQ(byte_at(0x5000), 0x80);
	load_code({0x0018, 0x0080});
	a(0) = 0x2000;
	step();
	EXPECT_EQ(a(0), 0x2001u);
}

int g_acks;
int refusing_ack(int) {
	g_acks++;
	return 0x1000;  // neither a vector nor a code: refused
}

TEST_F(DataInstructions, StatusRegisterForms) {
	// ANDI to SR in user state: privilege violation, immediate not read.
	put_long(8 * 4, 0x6000);
	load_code({0x027C, 0xDFFF});
	m68k_set_reg(M68K_REG_SR, 0x0000);
	a(7) = 0x100;  // user stack
	m68k_set_reg(M68K_REG_ISP, 0x5000);
	step();
	EXPECT_EQ(cpu().pc, 0x6000u);
	EXPECT_EQ(long_at(0x5000 - 4), isa::kCode);
	EXPECT_EQ(a(7), 0x5000u - 6);

	// ANDI to SR with DFFF in supervisor state: user state at once, A7 is
	// the user stack pointer before the next instruction.
	m68k_set_reg(M68K_REG_SR, 0x2700);
	m68k_set_reg(M68K_REG_USP, 0x0200);
	a(7) = 0x5000;
	load_code({0x027C, 0xDFFF});
	EXPECT_EQ(step(), 20);
	EXPECT_EQ(sr(), 0x0700u);
	EXPECT_EQ(a(7), 0x0200u);
	EXPECT_EQ(m68k_get_reg(nullptr, M68K_REG_ISP), 0x5000u);

	// ORI to SR with FFFF on a 68000 keeps only the implemented bits.
	m68k_set_reg(M68K_REG_SR, 0x2700);
	load_code({0x007C, 0xFFFF});
	step();
	EXPECT_EQ(sr(), 0xA71Fu);

	// EORI to SR: toggles S and the mask bits given.
	m68k_set_reg(M68K_REG_SR, 0x2700);
	load_code({0x0A7C, 0x0500});
	step();
	EXPECT_EQ(sr(), 0x2200u);

	// On a 68020 M exists: ORI sets it and A7 becomes the master stack
	// pointer, EORI clears it and A7 is the interrupt stack pointer again.
	set_type(M68K_CPU_TYPE_68020);
	m68k_set_reg(M68K_REG_SR, 0x2700);
	a(7) = 0x5000;
	m68k_set_reg(M68K_REG_MSP, 0x7000);
	load_code({0x007C, 0x1000});
	step();
	EXPECT_EQ(sr(), 0x3700u);
	EXPECT_EQ(a(7), 0x7000u);
	EXPECT_EQ(m68k_get_reg(nullptr, M68K_REG_ISP), 0x5000u);
	a(7) = 0x6FF0;
	load_code({0x0A7C, 0x1000});
	step();
	EXPECT_EQ(sr(), 0x2700u);
	EXPECT_EQ(a(7), 0x5000u);
	EXPECT_EQ(m68k_get_reg(nullptr, M68K_REG_MSP), 0x6FF0u);
	load_code({0x007C, 0xFFFF});
	step();
	EXPECT_EQ(sr(), 0xF71Fu);
}

TEST_F(DataInstructions, LoweringTheMaskServicesAPendingInterruptInsideTheInstruction) {
	put_long((24 + 3) * 4, 0x7000);
	put_word(0x7000, 0x4E71);
	m68k_set_reg(M68K_REG_SR, 0x2700);
	m68k_set_irq(3);
	load_code({0x027C, 0xF8FF});  // ANDI #F8FF,SR
	a(7) = 0x5000;
	step();
	EXPECT_EQ(cpu().pc, 0x7000u);
	EXPECT_EQ(long_at(0x5000 - 4), isa::kCode + 4);
	EXPECT_EQ(sr() & 0x0700, 0x0300u);

	// A refusing callback is asked twice inside the one instruction.
	g_acks = 0;
	m68k_set_int_ack_callback(refusing_ack);
	m68k_set_reg(M68K_REG_SR, 0x2700);
	m68k_set_irq(0);
	m68k_set_irq(3);
	load_code({0x027C, 0xF8FF});
	step();
	EXPECT_EQ(g_acks, 2);
	EXPECT_EQ(cpu().pc, isa::kCode + 4);
}

TEST_F(DataInstructions, BitInstructions) {
	struct Case {
		const char *name;
		std::vector<uint16_t> words;
		uint32_t d0, d1, ccr_in;
		uint32_t want_d0, want_ccr;
		int cycles;
	};
	const Case cases[] = {
		{"btst d1,d0 bit 33 is bit 1", {0x0300}, 0x2, 33, isa::kZ | isa::kN, 0x2, isa::kN, 6},
		{"bset #39,d0 is bit 7", {0x08C0, 39}, 0, 0, isa::kX | isa::kV | isa::kC, 0x80, isa::kX | isa::kZ | isa::kV | isa::kC, 12},
		{"bchg d1,d0 clear bit", {0x0340}, 0, 5, 0, 0x20, isa::kZ, 8},
		{"bchg d1,d0 set bit", {0x0340}, 0x20, 5, isa::kZ, 0, 0, 8},
		{"bclr d1,d0 costs 10", {0x0380}, 0xFFFFFFFF, 31, 0, 0x7FFFFFFF, 0, 10},
		{"bclr #n,d0", {0x0880, 0xFF03}, 0x8, 0, 0, 0, 0, 14},
		{"btst #n,d0 high byte ignored", {0x0800, 0xFF03}, 0x8, 0, isa::kZ, 0x8, 0, 10},
		{"btst d1,#imm", {0x033C, 0xFF01}, 0, 0, 0, 0, 0, 8},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		load_code(c.words);
		d(0) = c.d0;
		d(1) = c.d1;
		set_ccr(c.ccr_in);
		EXPECT_EQ(step(), c.cycles);
		EXPECT_EQ(d(0), c.want_d0);
		EXPECT_EQ(ccr(), c.want_ccr);
	}
	// Memory: bit number modulo 8; BSET writes back even when already set.
	put_byte(0x2000, 0x80);
	load_code({0x01D0});  // BSET D0,(A0)
	d(0) = 39;
	a(0) = 0x2000;
	EXPECT_EQ(step_logged(), (std::vector<host::Access>{isa::rd8(0x2000, 0x80), isa::wr8(0x2000, 0x80)}));
	EXPECT_EQ(ccr() & isa::kZ, 0u);
	load_code({0x0310});  // BTST D1,(A0)
	d(1) = 33;
	put_byte(0x2000, 0x02);
	EXPECT_EQ(step_logged(), (std::vector<host::Access>{isa::rd8(0x2000, 0x02)}));
	EXPECT_EQ(ccr() & isa::kZ, 0u);
}

TEST_F(DataInstructions, MovepKeepsTheHighWordAndWritesEverySecondByte) {
	load_code({0x0188, 0x0000});  // MOVEP.W D0,(0,A0)
	d(0) = 0x1234;
	a(0) = 0x2000;
	put_byte(0x2001, 0xEE);
	set_ccr(isa::kZ | isa::kC);
	EXPECT_EQ(step(), 16);
	EXPECT_EQ(byte_at(0x2000), 0x12);
	EXPECT_EQ(byte_at(0x2001), 0xEE);
	EXPECT_EQ(byte_at(0x2002), 0x34);
	EXPECT_EQ(ccr(), isa::kZ | isa::kC);

	load_code({0x0108, 0x0000});  // MOVEP.W (0,A0),D0
	d(0) = 0xABCD0000;
	step();
	EXPECT_EQ(d(0), 0xABCD1234u);

	load_code({0x01C8, 0xFFFE});  // MOVEP.L D0,(-2,A0)
	d(0) = 0x11223344;
	EXPECT_EQ(step(), 24);
	EXPECT_EQ(byte_at(0x1FFE), 0x11);
	EXPECT_EQ(byte_at(0x2000), 0x22);
	EXPECT_EQ(byte_at(0x2002), 0x33);
	EXPECT_EQ(byte_at(0x2004), 0x44);
}

}  // namespace
