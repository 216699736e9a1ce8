// Mod-r/m operands under every segment prefix, word accesses at segment
// ends, the fetch window (region changes and the split opcode/operand
// images), ports, and the bus order of the instructions whose order is fixed.
#include <vector>

#include "nec_fixture.h"

namespace nectest {
namespace {

class Operands : public NecTest {};

TEST_F(Operands, EveryModRmFormUnderEverySegmentPrefix) {
	const unsigned bx = 0x1000, bp = 0x2000, si = 0x0300, di = 0x0040;
	// Offsets of r/m 0-7 before the displacement, and whether SS is the default.
	const unsigned base_off[8] = {bx + si, bx + di, bp + si, bp + di, si, di, bp, bx};
	const bool ss_default[8] = {false, false, true, true, false, false, true, false};
	struct Prefix {
		uint8_t byte;
		int reg;  // segment register number, -1 none
	};
	const Prefix prefixes[] = {{0, -1}, {0x26, NEC_R_ES}, {0x2E, NEC_R_CS}, {0x36, NEC_R_SS}, {0x3E, NEC_R_DS}};
	const int8_t disp8 = -3;
	const unsigned disp16 = 0xF123;
	for (const Prefix &p : prefixes)
		for (unsigned mod = 0; mod < 3; ++mod)
			for (unsigned rm = 0; rm < 8; ++rm)
				for (unsigned reg = 0; reg < 8; reg += 7) {
					SetUp();
					set(NEC_R_BX, bx);
					set(NEC_R_BP, bp);
					set(NEC_R_SI, si);
					set(NEC_R_DI, di);
					const uint8_t m = static_cast<uint8_t>(mod << 6 | reg << 3 | rm);
					std::vector<uint8_t> bytes;
					bytes.reserve(8);  // GCC 12 for MIPS warns wrongly on growing an empty vector here
					if (p.byte) bytes.push_back(p.byte);
					bytes.insert(bytes.end(), {0x8A, m});  // MOV r8, r/m8
					unsigned off;
					bool ss;
					if (mod == 0 && rm == 6) {
						bytes.insert(bytes.end(), {0x23, 0xF1});
						off = disp16;
						ss = false;
					} else {
						off = base_off[rm];
						ss = ss_default[rm];
						if (mod == 1) {
							bytes.push_back(static_cast<uint8_t>(disp8));
							off += static_cast<unsigned>(disp8);
						}
						if (mod == 2) {
							bytes.insert(bytes.end(), {0x23, 0xF1});
							off += disp16;
						}
					}
					off &= 0xFFFF;
					const unsigned seg = p.reg >= 0 ? get(p.reg) : ss ? get(NEC_R_SS) : get(NEC_R_DS);
					mem().load(nec_get_pc(), bytes);
					poke(seg * 16 + off, {0xA7});
					log_on();
					const int cycles = step();
					SCOPED_TRACE(::testing::Message() << std::hex << "prefix " << unsigned(p.byte) << " modrm " << unsigned(m));
					EXPECT_EQ(data_accesses(), (std::vector<host::Access>{rd(seg * 16 + off, 0xA7)}));
					EXPECT_EQ(cycles, 11 + (p.byte ? 2 : 0));
					EXPECT_EQ(get(NEC_R_IP), 0x100 + bytes.size());
					const unsigned r = reg == 0 ? get(NEC_R_AX) & 0xFF : get(NEC_R_BX) >> 8;
					EXPECT_EQ(r, 0xA7u);
				}
}

TEST_F(Operands, AddressesAndWordsAtTheEnds) {
	// BX + SI wraps at 16 bits; DS:FFFF + the next byte leaves the segment.
	set(NEC_R_BX, 0xFFFF);
	set(NEC_R_SI, 2);
	code({0x8B, 0x00});  // MOV AX, [BX+SI]
	poke(linear(0x3000, 1), {0x11, 0x22});
	step();
	EXPECT_EQ(get(NEC_R_AX), 0x2211u);

	set(NEC_R_IP, 0x100);
	set(NEC_R_DS, 0xFFFF);
	code({0x8B, 0x07});  // MOV AX, [BX]: 0x10FFEF and 0x10FFF0
	poke(0x10FFEF, {0x33, 0x44});
	log_on();
	step();
	EXPECT_EQ(get(NEC_R_AX), 0x4433u);
	EXPECT_EQ(data_accesses(), (std::vector<host::Access>{rd(0x10FFEF, 0x33), rd(0x10FFF0, 0x44)}));

	// The direct-address word moves wrap their second byte inside DS.
	set(NEC_R_IP, 0x100);
	set(NEC_R_DS, 0x3000);
	code({0xA1, 0xFF, 0xFF});
	poke(linear(0x3000, 0xFFFF), {0x55});
	poke(linear(0x3000, 0), {0x66});
	log_on();
	EXPECT_EQ(step(), 14);
	EXPECT_EQ(get(NEC_R_AX), 0x6655u);
	set(NEC_R_IP, 0x100);
	code({0xA3, 0xFF, 0xFF});
	set(NEC_R_AX, 0xBEEF);
	log_on();
	step();
	EXPECT_EQ(data_accesses(), (std::vector<host::Access>{wr(0x3FFFF, 0xEF), wr(0x30000, 0xBE)}));
}

TEST_F(Operands, PortsUpToOneBeyondSixteenBits) {
	host::ports().in_values[0xFFFF] = 0x12;
	host::ports().in_values[0x10000] = 0x34;
	set(NEC_R_DX, 0xFFFF);
	code({0xED, 0xEF, 0xE5, 0xFF, 0xE7, 0x10});
	log_on();
	EXPECT_EQ(step(), 12);  // IN AX, DX at an odd port
	EXPECT_EQ(get(NEC_R_AX), 0x3412u);
	step();  // OUT DX, AX
	step();  // IN AX, FFh: ports FF and 100
	step();  // OUT 10h, AX
	EXPECT_EQ(data_accesses(), (std::vector<host::Access>{in(0xFFFF, 0x12), in(0x10000, 0x34), out(0xFFFF, 0x12),
	                                                       out(0x10000, 0x34), in(0xFF, 0xFF), in(0x100, 0xFF),
	                                                       out(0x10, 0xFF), out(0x11, 0xFF)}));
}

// 0x8C names four segment registers; reg fields 4-7 read them again.
TEST_F(Operands, SegmentRegisterStoreWithRegFieldsFourToSeven) {
	const unsigned segs[4] = {0x4000, 0x1000, 0x2000, 0x3000};  // ES CS SS DS
	for (unsigned reg = 0; reg < 8; ++reg) {
		set(NEC_R_IP, 0x100);
		set(NEC_R_AX, 0xAAAA);
		code({0x8C, static_cast<uint8_t>(0xC0 | reg << 3)});
		EXPECT_EQ(step(), 2);
		EXPECT_EQ(get(NEC_R_AX), segs[reg & 3]) << reg;
	}
}

// Register forms of the instructions that want a memory operand.
TEST_F(Operands, RegisterFormsOfMemoryOnlyInstructions) {
	// A memory operand first leaves EA at DS:0010.
	poke(linear(0x3000, 0x10), {0x00, 0x10, 0x34, 0x12});
	set(NEC_R_BX, 0x10);
	code({0x8A, 0x07});  // MOV AL, [BX]
	step();
	struct Case {
		const char *what;
		std::vector<uint8_t> bytes;
		int cycles;
		unsigned ax, cs, ip, es;
	};
	// AX = 0x0077 and SI = 0x9999 before each.
	const Case cases[] = {
		{"LEA AX, SI leaves AX", {0x8D, 0xC6}, 4, 0x0077, 0x1000, 0x102, 0x4000},
		{"LES AX, SI: offset from SI, segment beside the last EA", {0xC4, 0xC6}, 18, 0x9999, 0x1000, 0x102, 0x1234},
		{"JMP far SI", {0xFF, 0xEE}, 15, 0x0077, 0x1234, 0x9999, 0x4000},
	};
	for (const Case &c : cases) {
		set(NEC_R_CS, 0x1000);
		set(NEC_R_IP, 0x100);
		set(NEC_R_AX, 0x0077);
		set(NEC_R_SI, 0x9999);
		set(NEC_R_ES, 0x4000);
		mem().load(nec_get_pc(), c.bytes);
		const int cycles = step();
		EXPECT_EQ(cycles, c.cycles) << c.what;
		EXPECT_EQ(get(NEC_R_AX), c.ax) << c.what;
		EXPECT_EQ(get(NEC_R_CS), c.cs) << c.what;
		EXPECT_EQ(get(NEC_R_IP), c.ip) << c.what;
		EXPECT_EQ(get(NEC_R_ES), c.es) << c.what;
	}
	// CALL far SI pushes CS:IP and takes the segment beside the last EA;
	// CHKIND AX, SI checks AX against the words at the last EA.
	set(NEC_R_CS, 0x1000);
	set(NEC_R_IP, 0x100);
	code({0xFF, 0xDE});
	EXPECT_EQ(step(), 16);
	EXPECT_EQ(get(NEC_R_CS), 0x1234u);
	EXPECT_EQ(get(NEC_R_IP), 0x9999u);
	EXPECT_EQ(peek16(linear(0x2000, get(NEC_R_SP))), 0x102u);
	poke16(5 * 4, 0x0100);
	poke16(5 * 4 + 2, 0x0800);
	set(NEC_R_CS, 0x1000);
	set(NEC_R_IP, 0x100);
	set(NEC_R_AX, 0x1235);  // above the upper bound 0x1234 (lower 0x1000)
	code({0x62, 0xC6});
	EXPECT_EQ(step(), 8 + 20);
	EXPECT_EQ(get(NEC_R_CS), 0x800u);
}

// ---- fetch window --------------------------------------------------------

TEST_F(Operands, RefreshRunsOnlyWhereTheRegionChanges) {
	// Region 1 holds 2000:0000-2000:FFFF; the program starts in region 0.
	host::Space &bus = mem();
	bus.set_mode(host::FetchMode::MultiRegion);
	bus.set_region(0x20000, 0x2FFFF, 1);
	auto load_in = [&](uint32_t a, std::vector<uint8_t> bytes) {
		bus.load(a, bytes);
		bus.load_into(bus.region_image(bus.region_of(a)), a, bytes);
	};
	set(NEC_R_SS, 0x5000);
	// 1000:0100 JMP 2000:0010; there CALL +3 ... within region 1; RET;
	// JZ back-and-forth inside; RETF to region 0 after a PUSH of CS:IP.
	load_in(linear(0x1000, 0x100), {0xEA, 0x10, 0x00, 0x00, 0x20});
	load_in(linear(0x2000, 0x10), {0xE8, 0x01, 0x00,  // CALL 0x14
	                               0xCB,              // 0x13: RETF (to 1000:0200)
	                               0xC3});            // 0x14: RET
	poke16(linear(0x5000, 0x0FFC), 0x0200);
	poke16(linear(0x5000, 0x0FFE), 0x1000);
	set(NEC_R_SP, 0x0FFC);
	load_in(linear(0x1000, 0x200), {0x74, 0x00, 0x90});  // JZ +0 taken
	set(NEC_R_FLAGS, F_ZF);
	log_on();
	for (int i = 0; i < 5; ++i) step();
	std::vector<host::Access> calls;
	for (const host::Access &a : host::log())
		if (a.op == host::Op::SetOpBase) calls.push_back(a);
	// JMP far into region 1, RETF back; CALL, RET and JZ stay in their region.
	EXPECT_EQ(calls, (std::vector<host::Access>{opbase(0x20010), opbase(0x10200)}));
	EXPECT_EQ(nec_get_pc(), 0x10202u);
	EXPECT_EQ(ophw, 0);
	// An interrupt entry into region 1 and the IRET back refresh; so does
	// a context copied in whose CS:IP lies in the other region.
	poke16(0x20 * 4, 0x0100);
	poke16(0x20 * 4 + 2, 0x2000);
	load_in(linear(0x2000, 0x100), {0xCF});  // IRET
	host::log_clear();
	set(NEC_R_FLAGS, F_IF);
	nec_set_irq_line(0, 1);
	step();  // the entry and the IRET
	nec_Regs r = context();
	r.sregs[1] = 0x2000;
	r.ip = 0x100;
	nec_set_context(&r);
	calls.clear();
	for (const host::Access &a : host::log())
		if (a.op == host::Op::SetOpBase) calls.push_back(a);
	EXPECT_EQ(calls, (std::vector<host::Access>{opbase(0x20100), opbase(0x10202), opbase(0x20100)}));
	r.sregs[1] = 0x1000;
	r.ip = 0x202;
	nec_set_context(&r);
	// MOV CS and set_reg of CS do not refresh: fetching goes on in the old
	// window until a transfer does.
	host::log_clear();
	set(NEC_R_AX, 0x2000);
	load_in(linear(0x1000, 0x202), {0x8E, 0xC8});  // MOV CS, AX
	step();
	EXPECT_TRUE(host::log().empty());
	EXPECT_EQ(ophw, 0);
}

// Opcodes come from OP_ROM and every other byte of an instruction from OP_RAM.
TEST_F(Operands, SplitWindowOpcodesFromRomOperandsFromRam) {
	host::Space &bus = mem();
	bus.set_mode(host::FetchMode::Split);
	bus.make_current();
	bus.retarget(nec_get_pc());
	const uint32_t pc = nec_get_pc();
	auto put = [&](std::vector<uint8_t> &image, uint32_t a, std::vector<uint8_t> bytes) {
		for (size_t i = 0; i < bytes.size(); ++i) image[a + i] = bytes[i];
	};
	// ROM: MOV AX, imm16; ADD AL, imm8; segment prefix + MOV AL, [disp]; REP STOSB.
	// RAM: the operands in their places, other opcodes elsewhere.
	put(bus.rom_image, pc, {0xB8, 0x00, 0x00, 0x04, 0x00, 0x26, 0xA0, 0x00, 0x00, 0xF3, 0xAA});
	put(bus.operand_image, pc, {0x90, 0x34, 0x12, 0x90, 0x01, 0x90, 0x90, 0x08, 0x00, 0x90, 0x90});
	poke(linear(0x4000, 8), {0x5C});
	set(NEC_R_CX, 2);
	step();
	EXPECT_EQ(get(NEC_R_AX), 0x1234u);
	step();
	EXPECT_EQ(get(NEC_R_AX), 0x1235u);
	step();
	EXPECT_EQ(get(NEC_R_AX) & 0xFF, 0x5Cu);
	step();
	EXPECT_EQ(get(NEC_R_CX), 0u);
	EXPECT_EQ(peek(linear(0x4000, 0)), 0x5Cu);
	EXPECT_EQ(get(NEC_R_IP), 0x100u + 11);
}

// ---- bus order -------------------------------------------------------------

TEST_F(Operands, BusOrderOfTheFixedSequences) {
	struct Case {
		const char *what;
		std::vector<uint8_t> bytes;
		std::vector<host::Access> want;
	};
	const uint32_t ss = 0x20000, ds = 0x30000, es = 0x40000;
	const Case cases[] = {
		{"XCHG [BX], AL: read, then write", {0x86, 0x07}, {rd(ds + 0x10, 0), wr(ds + 0x10, 0x11)}},
		{"CMPSW: destination, then source", {0xA7}, {rd(es + 0x20, 0), rd(es + 0x21, 0), rd(ds + 0x30, 0), rd(ds + 0x31, 0)}},
		{"PUSHA", {0x60}, {wr(ss + 0xFFE, 0x11), wr(ss + 0xFFF, 0), wr(ss + 0xFFC, 0x02), wr(ss + 0xFFD, 0),
		                   wr(ss + 0xFFA, 0x34), wr(ss + 0xFFB, 0x12), wr(ss + 0xFF8, 0x10), wr(ss + 0xFF9, 0),
		                   wr(ss + 0xFF6, 0x00), wr(ss + 0xFF7, 0x10), wr(ss + 0xFF4, 0x40), wr(ss + 0xFF5, 0),
		                   wr(ss + 0xFF2, 0x30), wr(ss + 0xFF3, 0), wr(ss + 0xFF0, 0x20), wr(ss + 0xFF1, 0)}},
		{"POPA: DI SI BP, the SP image, BX DX CX AX", {0x61}, {rd(ss + 0x1000, 0), rd(ss + 0x1001, 0), rd(ss + 0x1002, 0),
		                   rd(ss + 0x1003, 0), rd(ss + 0x1004, 0), rd(ss + 0x1005, 0), rd(ss + 0x1006, 0), rd(ss + 0x1007, 0),
		                   rd(ss + 0x1008, 0), rd(ss + 0x1009, 0), rd(ss + 0x100A, 0), rd(ss + 0x100B, 0), rd(ss + 0x100C, 0),
		                   rd(ss + 0x100D, 0), rd(ss + 0x100E, 0), rd(ss + 0x100F, 0)}},
		{"ENTER 4, 2", {0xC8, 0x04, 0x00, 0x02}, {wr(ss + 0xFFE, 0x40), wr(ss + 0xFFF, 0), rd(ss + 0x3E, 0), rd(ss + 0x3F, 0),
		                   wr(ss + 0xFFC, 0), wr(ss + 0xFFD, 0), wr(ss + 0xFFA, 0xFE), wr(ss + 0xFFB, 0x0F)}},
		{"INSW: port, memory, port + 1, memory + 1", {0x6D}, {in(0x1234, 0xFF), wr(es + 0x20, 0xFF), in(0x1235, 0xFF), wr(es + 0x21, 0xFF)}},
		{"INSB", {0x6C}, {in(0x1234, 0xFF), wr(es + 0x20, 0xFF)}},
	};
	for (const Case &c : cases) {
		SetUp();
		set(NEC_R_AX, 0x11);
		set(NEC_R_CX, 0x02);
		set(NEC_R_DX, 0x1234);
		set(NEC_R_BX, 0x10);
		set(NEC_R_BP, 0x40);
		set(NEC_R_SI, 0x30);
		set(NEC_R_DI, 0x20);
		mem().load(nec_get_pc(), c.bytes);
		log_on();
		step();
		const std::vector<host::Access> got = data_accesses();
		EXPECT_EQ(got, c.want) << c.what << "\n" << host::to_string(got);
	}
}

}  // namespace
}  // namespace nectest
