// The entry points, the execution loop, interrupt acceptance and entry, the
// delay marker, single-stepping and the idle-loop skips.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "nec_fixture.h"

namespace nectest {
namespace {

class Entry : public NecTest {};

TEST_F(Entry, ResetStateAndContextCopies) {
	host::log_clear();
	host::log_enable(true);
	v20_reset(nullptr);
	host::log_enable(false);
	EXPECT_EQ(get(NEC_R_CS), 0xFFFFu);
	EXPECT_EQ(get(NEC_R_IP), 0u);
	EXPECT_EQ(flags(), 0x8000u);
	EXPECT_EQ(nec_get_pc(), 0xFFFF0u);
	EXPECT_EQ(context().irq_ack, nullptr);
	EXPECT_EQ(nec_get_context(nullptr), sizeof(nec_Regs));
#if defined(__mips__)
	EXPECT_EQ(v30_get_context(nullptr), 76u);
#endif
	// The reset refreshes the fetch window for FFFF:0000 only when its page
	// lies in another region.
	EXPECT_TRUE(host::log().empty());
	mem().set_region(0xFFF00, 0xFFFFF, 3);
	host::log_clear();
	host::log_enable(true);
	v33_reset(nullptr);
	EXPECT_EQ(host::log(), (std::vector<host::Access>{opbase(0xFFFF0)}));
	EXPECT_EQ(ophw, 3);

	// set_context refreshes for the copied CS:IP; a null source does nothing.
	nec_Regs r = context();
	r.sregs[1] = 0x0FFF;
	r.ip = 0x0010;  // 0x10000, region 0
	host::log_clear();
	v30_set_context(&r);
	EXPECT_EQ(host::log(), (std::vector<host::Access>{opbase(0x10000)}));
	host::log_clear();
	v30_set_context(nullptr);
	EXPECT_TRUE(host::log().empty());
	EXPECT_EQ(nec_get_pc(), 0x10000u);
	nec_Regs copy;
	EXPECT_EQ(v20_get_context(&copy), sizeof copy);
	EXPECT_EQ(std::memcmp(&copy, &r, sizeof r), 0);
}

TEST_F(Entry, SetPcAndSetSpKeepTheSegmentWhenTheyCan) {
	struct Case {
		unsigned seg, a, want_seg, want_off;
	};
	const Case cases[] = {
		{0x1000, 0x1FFFF, 0x1000, 0xFFFF},  // the last offset of the segment
		{0x1000, 0x10000, 0x1000, 0x0000},
		{0x1000, 0x0FFFF, 0x0FFF, 0x000F},  // below the segment
		{0x1000, 0x20000, 0x2000, 0x0000},  // above it
		{0xFFFF, 0x10FFEF, 0xFFFF, 0xFFFF},
		{0x0000, 0xFFFFFFFF, 0xFFFF, 0x000F},
	};
	for (const Case &c : cases) {
		set(NEC_R_CS, c.seg);
		nec_set_pc(c.a);
		EXPECT_EQ(get(NEC_R_CS), c.want_seg) << std::hex << c.a;
		EXPECT_EQ(get(NEC_R_IP), c.want_off) << std::hex << c.a;
		set(NEC_R_SS, c.seg);
		v33_set_sp(c.a);
		EXPECT_EQ(get(NEC_R_SS), c.want_seg) << std::hex << c.a;
		EXPECT_EQ(get(NEC_R_SP), c.want_off) << std::hex << c.a;
		EXPECT_EQ(v20_get_sp(), c.want_seg * 16 + c.want_off);
	}
}

TEST_F(Entry, RegisterNumbers) {
	const int words[] = {NEC_R_IP, NEC_R_AX, NEC_R_CX, NEC_R_DX, NEC_R_BX, NEC_R_SP, NEC_R_BP, NEC_R_SI,
	                     NEC_R_DI, NEC_R_ES, NEC_R_CS, NEC_R_SS, NEC_R_DS};
	unsigned v = 0x1111;
	for (int r : words) {
		v20_set_reg(r, 0xABC0000 | v);
		EXPECT_EQ(v30_get_reg(r), v) << r;
		v += 0x1111;
	}
	// Register order in the record is the mod-r/m order.
	const nec_Regs c = context();
	EXPECT_EQ(c.regs.w[0], 0x2222);  // AX
	EXPECT_EQ(c.regs.b[1], 0x22);    // AH
	EXPECT_EQ(c.sregs[1], 0xBBBB);   // CS
	nec_set_reg(NEC_R_VECTOR, 0xDEADBEEF);
	EXPECT_EQ(nec_get_reg(NEC_R_VECTOR), 0xDEADBEEFu);
	nec_set_reg(NEC_R_PENDING, 0x107);
	EXPECT_EQ(nec_get_reg(NEC_R_PENDING), 0x107u);
	nec_set_reg(NEC_R_PENDING, 0);
	for (int r : {0, -1, 19, 1000, INT_MAX}) {
		nec_set_reg(r, 0x1234);
		EXPECT_EQ(nec_get_reg(r), 0u) << r;
	}
	// A flags word: bits 1, 3, 5 and 12-14 are dropped.
	nec_set_reg(NEC_R_FLAGS, 0xFFFF);
	EXPECT_EQ(flags(), 0x8FD5u);
	nec_set_reg(NEC_R_FLAGS, 0x0000);
	EXPECT_EQ(flags(), 0u);
	// TF set by register number has no effect until a POPF pops it.
	nec_set_reg(NEC_R_FLAGS, F_TF);
	set(NEC_R_CS, 0x1000);
	set(NEC_R_IP, 0x100);
	set(NEC_R_SS, 0x2000);
	code({0x90, 0x90});
	EXPECT_EQ(step(), 3);
	EXPECT_EQ(get(NEC_R_IP), 0x101u);
}

TEST_F(Entry, StackSlotsAreWordsAtSsSpAndStayOnTheBus) {
	set(NEC_R_SP, 0x0FFC);
	poke(linear(0x2000, 0x0FFC), {0x34, 0x12, 0x78, 0x56});
	EXPECT_EQ(nec_get_reg(PSEUDO_REG_STACK_TOP), 0x1234u);
	EXPECT_EQ(nec_get_reg(PSEUDO_REG_STACK_TOP - 1), 0x5678u);
	nec_set_reg(PSEUDO_REG_STACK_TOP - 1, 0xBEEF);
	EXPECT_EQ(peek16(linear(0x2000, 0x0FFE)), 0xBEEFu);
	// SP + 2k is not wrapped: slot 1 of SP = 0xFFFE lies at SS*16 + 0x10000.
	set(NEC_R_SP, 0xFFFE);
	nec_set_reg(PSEUDO_REG_STACK_TOP - 1, 0xCAFE);
	EXPECT_EQ(peek16(linear(0x2000, 0x10000)), 0xCAFEu);
	// Slots past the top of the bus, and register numbers whose slot number
	// overflows an int, read 0 and write nothing (TearDown checks the bus).
	set(NEC_R_SS, 0xFFFF);
	set(NEC_R_SP, 0xFFFE);
	EXPECT_EQ(nec_get_reg(PSEUDO_REG_STACK_TOP), 0u);  // 0x10FFEE, inside
	for (int r : {PSEUDO_REG_STACK_TOP - 1, PSEUDO_REG_STACK_TOP - 0x100000, INT_MIN}) {
		host::log_clear();
		host::log_enable(true);
		EXPECT_EQ(nec_get_reg(r), 0u);
		nec_set_reg(r, 0xFFFF);
		EXPECT_TRUE(host::log().empty()) << r;
	}
}

TEST_F(Entry, DasmShowsTheOpcodeByteInsideTheWindow) {
	poke(0x12345, {0xC3});
	char buf[16];
	EXPECT_EQ(v30_dasm(buf, 0x12345), 1);
	EXPECT_STREQ(buf, "$C3");
	// Beyond the bus the address lines fold: no read outside the window.
	EXPECT_EQ(nec_dasm(buf, 0x112345), 1);
	EXPECT_STREQ(buf, "$C3");
	EXPECT_EQ(nec_dasm(buf, 0xFFFFFFFF), 1);
}

TEST_F(Entry, InfoTexts) {
	struct Case {
		const char *(*info)(void *, int);
		const char *name;
	};
	for (const Case &c : {Case{v20_info, "V20"}, Case{v30_info, "V30"}, Case{v33_info, "V33"}}) {
		EXPECT_STREQ(c.info(nullptr, CORE_TEXT_NAME), c.name);
		EXPECT_STREQ(c.info(nullptr, CORE_TEXT_FAMILY), "NEC V-Series");
		EXPECT_STREQ(c.info(nullptr, CORE_TEXT_VERSION), "1.6");
		EXPECT_STREQ(c.info(nullptr, CORE_TEXT_SOURCE), "src/cpu/nec/nec");
		EXPECT_GT(std::strlen(c.info(nullptr, CORE_TEXT_CREDITS)), 0u);
		EXPECT_STREQ(c.info(nullptr, 0), "");
		EXPECT_STREQ(c.info(nullptr, 0x86), "");
	}
}

TEST_F(Entry, BudgetsAndHlt) {
	code({0x90, 0x90, 0xF4, 0x90});
	set(NEC_R_FLAGS, F_IF);
	nec_set_irq_line(0, 1);
	EXPECT_EQ(v30_execute(0), 0);
	EXPECT_EQ(v30_execute(-5), 0);
	EXPECT_TRUE(acks().empty());
	nec_set_reg(NEC_R_PENDING, 0);
	// One cycle runs one whole instruction and reports its overrun.
	EXPECT_EQ(v20_execute(1), 3);
	// HLT ends the slice: the budget is returned whole, IP is past it.
	EXPECT_EQ(v20_execute(100), 100);
	EXPECT_EQ(get(NEC_R_IP), 0x103u);
	EXPECT_EQ(v20_execute(3), 3);
	EXPECT_EQ(get(NEC_R_IP), 0x104u);
}

// Each model's column for a set of instructions, register and memory forms,
// even and odd addresses.
TEST_F(Entry, CycleColumnsOfTheThreeModels) {
	struct Case {
		const char *what;
		std::vector<uint8_t> bytes;
		unsigned bx;
		int v20, v30, v33;
	};
	const Case cases[] = {
		{"ADD r/m8,r8 register", {0x00, 0xC0}, 0, 2, 2, 2},
		{"ADD r/m8,r8 memory", {0x00, 0x07}, 0x10, 16, 13, 7},
		{"ADD r/m16,r16 even", {0x01, 0x07}, 0x10, 24, 16, 7},
		{"ADD r/m16,r16 odd", {0x01, 0x07}, 0x11, 24, 24, 11},
		{"CMP r/m16,r16 even", {0x39, 0x07}, 0x10, 15, 11, 6},
		{"CMP r/m16,r16 odd", {0x39, 0x07}, 0x11, 15, 15, 8},
		{"MOV r16,r/m16 odd", {0x8B, 0x07}, 0x11, 15, 15, 7},
		{"MOV r/m16,r16 even", {0x89, 0x07}, 0x10, 13, 9, 3},
		{"ADD r/m16,imm8 odd", {0x83, 0x07, 0x01}, 0x11, 26, 26, 11},
		{"CMP r/m8,imm8", {0x80, 0x3F, 0x01}, 0x10, 13, 13, 6},
		{"XCHG r/m8,r8 memory", {0x86, 0x07}, 0x10, 16, 18, 8},
		{"LDS odd", {0xC5, 0x37}, 0x11, 26, 26, 14},
		{"LDS even", {0xC5, 0x37}, 0x10, 26, 18, 10},
		{"PUSH r16", {0x50}, 0, 12, 8, 3},
		{"POP r16", {0x58}, 0, 12, 8, 5},
		{"PUSHA", {0x60}, 0, 67, 35, 20},
		{"POPA", {0x61}, 0, 75, 43, 22},
		{"JZ taken", {0x74, 0x00}, 0, 10, 10, 3},
		{"JNZ not taken", {0x75, 0x00}, 0, 4, 4, 3},
		{"LOOP taken", {0xE2, 0x00}, 0, 13, 13, 6},
		{"RET", {0xC3}, 0, 19, 19, 10},
		{"INT 21", {0xCD, 0x21}, 0, 62, 58, 27},
		{"D1 memory", {0xD1, 0x27}, 0x11, 24 + 1, 16 + 1, 7 + 1},
		{"D3 memory, CL 3", {0xD3, 0x27}, 0x10, 27 + 3, 19 + 3, 6 + 3},
		{"IN AX,DX odd port", {0xED}, 0, 12, 12, 7},
		{"STOSW odd DI", {0xAB}, 0, 8, 8, 5},
		{"LODSW even SI", {0xAD}, 0, 8, 4, 3},
		{"CMPSB", {0xA6}, 0, 14, 14, 14},
		{"MUL r/m8 memory", {0xF6, 0x27}, 0x10, 36, 36, 36},
		{"AAM", {0xD4, 0x0A}, 0, 15, 15, 12},
		{"AAD", {0xD5, 0x0A}, 0, 7, 7, 8},
		{"ES: prefix, NOP", {0x26, 0x90}, 0, 5, 5, 5},
		{"ADD4S CL 3", {0x0F, 0x20}, 0, 19 + 19 + 7, 19 + 19 + 7, 18 + 18 + 2},
		{"CMP4S CL 3", {0x0F, 0x26}, 0, 19 + 19 + 7, 19 + 19 + 7, 14 + 14 + 2},
		{"TEST1 CL", {0x0F, 0x10, 0xC0}, 0, 3, 3, 4},
		{"ROL4 memory", {0x0F, 0x28, 0x07}, 0x10, 28, 28, 15},
		{"ROR4 register", {0x0F, 0x2A, 0xC3}, 0, 17, 17, 13},
	};
	for (const Case &c : cases)
		for (const Model &m : kModels) {
			set(NEC_R_CS, 0x1000);
			set(NEC_R_IP, 0x100);
			set(NEC_R_SP, 0x1000);
			set(NEC_R_BX, c.bx);
			set(NEC_R_DX, 0x0F01);
			set(NEC_R_CX, 3);
			set(NEC_R_DI, 0x11);
			set(NEC_R_SI, 0x10);
			set(NEC_R_FLAGS, F_ZF);
			poke16(0x84, 0);  // vector 0x21
			poke16(0x86, 0);
			mem().load(nec_get_pc(), c.bytes);
			const int want = m.column == 0 ? c.v20 : m.column == 1 ? c.v30 : c.v33;
			EXPECT_EQ(m.execute(1), want) << c.what << " on " << m.name;
		}
}

// ---- interrupts --------------------------------------------------------

class Interrupts : public NecTest {
protected:
	void SetUp() override {
		NecTest::SetUp();
		poke16(0x20 * 4, 0x0200);  // vector 0x20 at 0600:0200
		poke16(0x20 * 4 + 2, 0x0600);
		poke16(2 * 4, 0x0300);  // NMI at 0600:0300
		poke16(2 * 4 + 2, 0x0600);
		poke16(1 * 4, 0x0400);  // single step at 0600:0400
		poke16(1 * 4 + 2, 0x0600);
		mem().load(linear(0x1000, 0x100), std::vector<uint8_t>(64, 0x90));
		mem().load(linear(0x600, 0x200), std::vector<uint8_t>(0x600, 0x90));  // the handlers
	}
	bool in_handler(unsigned ip) { return get(NEC_R_CS) == 0x600 && get(NEC_R_IP) > ip && get(NEC_R_IP) <= ip + 1; }
};

TEST_F(Interrupts, EntryPushesFlagsCsIpInBusOrderAndCharges) {
	set(NEC_R_FLAGS, F_IF | F_CF);
	set(NEC_R_SP, 0);  // wraps: the pushes land at FFFE, FFFC, FFFA
	nec_set_irq_line(0, 1);
	log_on();
	EXPECT_EQ(v30_execute(1), 8 + 3);  // the entry, then the handler's first instruction (a NOP)
	const uint32_t ss = 0x20000;
	const std::vector<host::Access> want = {
		wr(ss + 0xFFFE, 0x01), wr(ss + 0xFFFF, 0x02),                        // flags 0x0201
		rd(0x80, 0x00), rd(0x81, 0x02), rd(0x82, 0x00), rd(0x83, 0x06),      // vector 0x20
		wr(ss + 0xFFFC, 0x00), wr(ss + 0xFFFD, 0x10),                        // CS 1000
		wr(ss + 0xFFFA, 0x00), wr(ss + 0xFFFB, 0x01),                        // IP 0100
	};
	EXPECT_EQ(data_accesses(), want) << host::to_string(host::log());
	ASSERT_EQ(acks(), std::vector<int>{NEC_INT_IRQ});
	EXPECT_EQ(get(NEC_R_IP), 0x201u);
	EXPECT_EQ(flags() & (F_IF | F_TF), 0u);
	EXPECT_EQ(get(NEC_R_PENDING), 0u);
	EXPECT_EQ(get(NEC_R_IRQ_STATE), 0u);
}

// The processor takes 8 bits from the bus whatever the callback returns.
TEST_F(Interrupts, MaskableVectorIsEightBits) {
	poke16(0xFF * 4, 0x0500);
	poke16(0xFF * 4 + 2, 0x0600);
	ack_vector() = 0x7FFFFFFF;
	set(NEC_R_FLAGS, F_IF);
	nec_set_irq_line(0, 1);
	v30_execute(1);
	EXPECT_EQ(get(NEC_R_CS), 0x600u);
	EXPECT_EQ(get(NEC_R_IP), 0x501u);
	// A missing callback gives vector 0 rather than a crash.
	poke16(0, 0x0700);
	poke16(2, 0x0600);
	nec_set_irq_callback(nullptr);
	set(NEC_R_FLAGS, F_IF);
	nec_set_irq_line(0, 1);
	v30_execute(1);
	EXPECT_EQ(get(NEC_R_IP), 0x701u);
}

// A request raised from inside a host function is taken at the next
// instruction boundary, after the instruction that made the access.
TEST_F(Interrupts, RequestFromInsideAHostFunction) {
	set(NEC_R_FLAGS, F_IF);
	poke(linear(0x3000, 0x40), {0x77});
	code({0xA0, 0x40, 0x00, 0x90});  // MOV AL, [40h]; NOP
	mem().on_read = [](uint32_t a) {
		if (a == 0x30040) nec_set_irq_line(0, 1);
		return static_cast<int>(host::bus20().ram[a]);
	};
	v30_execute(1);
	EXPECT_TRUE(acks().empty());
	EXPECT_EQ(get(NEC_R_AX) & 0xFF, 0x77u);
	EXPECT_EQ(get(NEC_R_IP), 0x103u);
	v30_execute(1);
	EXPECT_EQ(acks().size(), 1u);
	EXPECT_EQ(get(NEC_R_CS), 0x600u);
	EXPECT_EQ(peek16(linear(0x2000, get(NEC_R_SP))), 0x103u);  // the boundary after the load
	mem().on_read = nullptr;
}

TEST_F(Interrupts, LatchingFollowsIfWhenTheLineChanges) {
	// Raised while IF is 0: not latched; EI does not look at the line.
	code({0xFB, 0x90, 0x90, 0x90});
	nec_set_irq_line(0, 1);
	EXPECT_EQ(get(NEC_R_PENDING), 0u);
	v30_execute(1);  // EI
	v30_execute(1);
	EXPECT_TRUE(acks().empty());
	// Raised again with IF set: latched; lowering it with IF set keeps it.
	nec_set_irq_line(0, 1);
	nec_set_irq_line(0, 0);
	EXPECT_EQ(get(NEC_R_PENDING), unsigned(NEC_PENDING_IRQ));
	v30_execute(1);
	EXPECT_EQ(acks().size(), 1u);
	// Lowering it with IF clear drops a latched request.
	set(NEC_R_FLAGS, F_IF);
	nec_set_irq_line(0, 1);
	set(NEC_R_FLAGS, 0);
	nec_set_irq_line(0, 0);
	EXPECT_EQ(get(NEC_R_PENDING), 0u);
}

TEST_F(Interrupts, NmiOnEdgesBeforeIrqWhateverIf) {
	set(NEC_R_FLAGS, F_IF);
	nec_set_irq_line(0, 1);
	nec_set_nmi_line(1);
	nec_set_nmi_line(1);
	v30_execute(1);
	EXPECT_EQ(get(NEC_R_IP), 0x301u);
	EXPECT_EQ(get(NEC_R_PENDING), unsigned(NEC_PENDING_IRQ));
	EXPECT_TRUE(acks().empty());
	// Zero to non-zero is the edge; another non-zero value is none.
	nec_set_nmi_line(2);
	EXPECT_EQ(get(NEC_R_NMI_STATE), 2u);
	EXPECT_EQ(get(NEC_R_PENDING), unsigned(NEC_PENDING_IRQ));
	// IF was cleared by the NMI entry: the IRQ waits; no second NMI.
	v30_execute(1);
	EXPECT_EQ(get(NEC_R_IP), 0x302u);
	// A new edge through register number 17.
	nec_set_reg(NEC_R_NMI_STATE, 0);
	nec_set_reg(NEC_R_NMI_STATE, 5);
	v30_execute(1);
	EXPECT_EQ(get(NEC_R_IP), 0x301u);
}

TEST_F(Interrupts, DelayMarkerDefersOneInstruction) {
	struct Case {
		const char *what;
		std::vector<uint8_t> bytes;
	};
	const Case cases[] = {{"LOCK", {0xF0}}, {"POP SS", {0x17}}, {"MOV DS,AX", {0x8E, 0xD8}}, {"MOV sreg 7", {0x8E, 0xF8}}};
	for (const Case &c : cases) {
		SetUp();
		std::vector<uint8_t> bytes = c.bytes;
		bytes.push_back(0x90);
		bytes.push_back(0x90);
		mem().load(nec_get_pc(), bytes);
		set(NEC_R_SS, 0x2000);
		set(NEC_R_FLAGS, F_IF);
		v30_execute(1);  // the arming instruction
		nec_set_irq_line(0, 1);
		v30_execute(1);  // deferred: the next instruction runs
		EXPECT_TRUE(acks().empty()) << c.what;
		EXPECT_EQ(get(NEC_R_IP), 0x100 + c.bytes.size() + 1) << c.what;
		v30_execute(1);
		EXPECT_EQ(acks().size(), 1u) << c.what;
		EXPECT_EQ(get(NEC_R_CS), 0x600u) << c.what;
	}
}

TEST_F(Interrupts, IdleLoopSkips) {
	// JMP $ with 100 cycles: 12 charged, 88 mod 12 = 4 left, one more pass.
	code({0xEB, 0xFE});
	EXPECT_EQ(v30_execute(100), 100 - 4 + 12);
	EXPECT_EQ(get(NEC_R_IP), 0x100u);
	// NOP; JMP to the NOP: the counter falls to its remainder of 15.
	code({0x90, 0xEB, 0xFD});
	EXPECT_EQ(v30_execute(40), 40 - (37 % 15) + 12);
	// An armed marker turns the skip off: every pass costs 12.
	code({0xF0, 0xEB, 0xFE});
	EXPECT_EQ(v30_execute(30), 2 + 12 + 12 + 12);
}

TEST_F(Interrupts, PopfWithTrapStepsOneInstruction) {
	// PUSH 0x0100 (TF); POPF; INC AX; INC AX
	code({0x68, 0x00, 0x01, 0x9D, 0x40, 0x40});
	EXPECT_EQ(v30_execute(1), 8);
	// POPF, the stepped INC AX and the vector-1 entry, in one instruction.
	EXPECT_EQ(v30_execute(1), 8 + 2 + 8);
	EXPECT_EQ(get(NEC_R_AX), 1u);
	EXPECT_EQ(get(NEC_R_CS), 0x600u);
	EXPECT_EQ(get(NEC_R_IP), 0x400u);
	const uint32_t sp = linear(0x2000, get(NEC_R_SP));
	EXPECT_EQ(peek16(sp), 0x105u);          // the address after the stepped instruction
	EXPECT_EQ(peek16(sp + 4) & F_TF, F_TF);  // TF as the POPF loaded it
	EXPECT_EQ(flags() & F_TF, 0u);

	// IRET popping TF steps the instruction at the return address, enters
	// vector 1, then charges its own cycles.
	SetUp();
	poke16(linear(0x2000, 0x1000), 0x0150);  // IP
	poke16(linear(0x2000, 0x1002), 0x1000);  // CS
	poke16(linear(0x2000, 0x1004), F_TF);    // flags
	poke(linear(0x1000, 0x150), {0x40});     // INC AX
	code({0xCF});
	EXPECT_EQ(v30_execute(1), 8 + 2 + 8 + 39);
	EXPECT_EQ(get(NEC_R_AX), 1u);
	EXPECT_EQ(get(NEC_R_IP), 0x400u);
	EXPECT_EQ(peek16(linear(0x2000, get(NEC_R_SP))), 0x151u);
}

// An IRET that is its own single-step handler, over a stack full of frames
// that set TF: every pass steps one IRET and re-enters, never nesting (a
// nesting trap would recurse without end); a prefix on the POPF that sets
// TF does not reach the stepped instruction.
TEST_F(Interrupts, TrapRunsNeverNest) {
	poke(linear(0x600, 0x400), {0xCF});
	std::vector<uint8_t> frames;
	for (int i = 0; i < 0x10000 / 6; ++i) frames.insert(frames.end(), {0x00, 0x04, 0x00, 0x06, 0x00, 0x01});
	mem().load(linear(0x2000, 0), frames);
	set(NEC_R_SP, 0);
	set(NEC_R_CS, 0x600);
	set(NEC_R_IP, 0x400);
	const int used = v30_execute(300000);
	EXPECT_GE(used, 300000);
	EXPECT_LT(used, 300000 + 200);
	EXPECT_EQ(get(NEC_R_CS), 0x600u);
	EXPECT_EQ(get(NEC_R_IP), 0x400u);

	SetUp();
	poke(linear(0x3000, 0), {0x33});
	poke(linear(0x4000, 0), {0x44});
	code({0x68, 0x00, 0x01, 0x26, 0x9D, 0xA0, 0x00, 0x00});
	v30_execute(1);
	v30_execute(1);
	EXPECT_EQ(get(NEC_R_AX) & 0xFF, 0x33u);
	EXPECT_EQ(get(NEC_R_CS), 0x600u);
}

// Instructions that charge nothing, and prefix runs that never reach an
// instruction, still end the slice.
TEST_F(Interrupts, ExecuteAlwaysReturns) {
	for (uint8_t fill : {uint8_t{0x9B}, uint8_t{0x26}, uint8_t{0xF3}, uint8_t{0x64}}) {
		SetUp();
		mem().load(linear(0x1000, 0), std::vector<uint8_t>(0x10000, fill));
		const int used = v30_execute(50000);
		EXPECT_GE(used, 0) << int(fill);
		// A run of segment prefixes charges 2 each up to the one that ends it.
		EXPECT_LE(used, 50000 + 2 * 0x10000 + 10) << int(fill);
	}
}

}  // namespace
}  // namespace nectest
