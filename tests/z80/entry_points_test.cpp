// Context record, reset, register numbers, stack slots, texts, dasm and the
// flag-table allocations of the Z80 entry points.
#include <climits>
#include <cstddef>

#include "z80_fixture.h"

namespace z80test {
namespace {

using EntryPoints = Z80Test;

TEST_F(EntryPoints, ContextSizeIsTheRecordSize) {
	// A null buffer turns the call into a size query, so a host can learn how much room the copy
	// needs.
	EXPECT_EQ(z80_get_context(nullptr), sizeof(Z80_Regs));
	if (sizeof(void *) == 4) {
		// The layout a 32-bit host relies on when it stores contexts.
		EXPECT_EQ(sizeof(Z80_Regs), 140u);
		EXPECT_EQ(offsetof(Z80_Regs, r), 52u);
		EXPECT_EQ(offsetof(Z80_Regs, daisy_state), 64u);
		// The four state bytes take 64 to 67. The four daisy entries then fill 68 to 131: three
		// pointers and an int make 16 bytes each, and 68 + 4 * 16 = 132, where irq_ack starts.
		EXPECT_EQ(offsetof(Z80_Regs, daisy), 68u);
		EXPECT_EQ(offsetof(Z80_Regs, irq_ack), 132u);
		EXPECT_EQ(offsetof(Z80_Regs, pending_cycles), 136u);
	}
}

TEST_F(EntryPoints, GetContextCopiesTheWholeRecordAndOnlyIt) {
	set(Z80_R_BC, 0x1234);
	set(Z80_R_HL2, 0xBEEF);
	set(Z80_R_I, 0x55);
	std::vector<uint8_t> buf(sizeof(Z80_Regs) + 16, 0xCC);
	EXPECT_EQ(z80_get_context(buf.data()), sizeof(Z80_Regs));
	EXPECT_EQ(std::memcmp(buf.data(), &Z80, sizeof(Z80_Regs)), 0);
	for (size_t i = sizeof(Z80_Regs); i < buf.size(); ++i) EXPECT_EQ(buf[i], 0xCC) << "byte " << i;
}

TEST_F(EntryPoints, SetContextInstallsARecordAndRetargetsTheWindow) {
	host::Space &s = host::bus16();
	s.set_mode(host::FetchMode::MultiRegion);
	s.set_region(0x4000, 0x4FFF, 3);
	s.make_current();

	// Starting from the live record keeps irq_ack and the daisy fields valid; a record built from
	// zeros would install null host pointers.
	Z80_Regs rec;
	z80_get_context(&rec);
	rec.pc = 0x4321;
	rec.sp = 0x7FF0;
	rec.af = 0x12D7;
	rec.ix = 0x1111;
	rec.iy = 0x2222;
	rec.r = 0x33;
	rec.im = 2;
	rec.pending_cycles = 7;
	// The copy has to come before the window check: the logged address is the record's pc, 0x4321,
	// not the one the core had before.
	std::vector<Access> log = logged([&] { z80_set_context(&rec); });
	EXPECT_EQ(log, std::vector<Access>{opbase(0x4321)}) << host::to_string(log);
	EXPECT_EQ(ophw, 3);
	EXPECT_EQ(z80_get_pc(), 0x4321u);
	EXPECT_EQ(z80_get_sp(), 0x7FF0u);
	EXPECT_EQ(reg(Z80_R_AF), 0x12D7u);
	EXPECT_EQ(reg(Z80_R_IX), 0x1111u);
	EXPECT_EQ(reg(Z80_R_IY), 0x2222u);
	EXPECT_EQ(Z80.r, 0x33);
	EXPECT_EQ(Z80.im, 2);
	EXPECT_EQ(Z80.pending_cycles, 7);
	EXPECT_EQ(Z80.irq_ack, &test_ack) << "host pointers travel with the record";
}

TEST_F(EntryPoints, SetContextWithNullCopiesNothingButStillRetargets) {
	host::Space &s = host::bus16();
	s.set_mode(host::FetchMode::MultiRegion);
	s.set_region(0x1230, 0x123F, 1);
	s.make_current();
	// Written straight into the record, since z80_set_pc would already move the window and leave
	// nothing for the null call to do.
	Z80.pc = 0x1234;
	Z80.bc = 0x4567;
	Z80_Regs before;
	std::memcpy(&before, &Z80, sizeof before);

	std::vector<Access> log = logged([] { z80_set_context(nullptr); });
	EXPECT_EQ(log, std::vector<Access>{opbase(0x1234)}) << host::to_string(log);
	EXPECT_EQ(std::memcmp(&before, &Z80, sizeof Z80), 0);

	// The window now maps pc's region: no second call.
	log = logged([] { z80_set_context(nullptr); });
	EXPECT_TRUE(log.empty()) << host::to_string(log);
}

TEST_F(EntryPoints, ResetClearsTheRecordToItsPowerOnState) {
	// With a dirty pattern, a field that reset skips shows up as 0x5A instead of passing by chance
	// as zero.
	std::memset(&Z80, 0x5A, sizeof Z80);
	Z80.irq_ack = &test_ack;
	Z80.pc = 0x1234;  // keep the fetch page of the dirty record in range
	z80_reset(nullptr);

	EXPECT_EQ(Z80.prev_pc, 0u);
	EXPECT_EQ(Z80.pc, 0u);
	EXPECT_EQ(Z80.sp, 0u);
	EXPECT_EQ(Z80.af, 0x0040u);
	EXPECT_EQ(Z80.bc, 0u);
	EXPECT_EQ(Z80.de, 0u);
	EXPECT_EQ(Z80.hl, 0u);
	EXPECT_EQ(Z80.ix, 0xFFFFu);
	EXPECT_EQ(Z80.iy, 0xFFFFu);
	EXPECT_EQ(Z80.af2, 0u);
	EXPECT_EQ(Z80.bc2, 0u);
	EXPECT_EQ(Z80.de2, 0u);
	EXPECT_EQ(Z80.hl2, 0u);
	EXPECT_EQ(Z80.r, 0);
	EXPECT_EQ(Z80.r_bit7, 0);
	EXPECT_EQ(Z80.iff1, 0);
	EXPECT_EQ(Z80.iff2, 0);
	EXPECT_EQ(Z80.halted, 0);
	EXPECT_EQ(Z80.im, 0);
	EXPECT_EQ(Z80.i, 0);
	EXPECT_EQ(Z80.daisy_count, 0);
	EXPECT_EQ(Z80.daisy_request, -1);
	EXPECT_EQ(Z80.daisy_in_service, -1);
	EXPECT_EQ(Z80.nmi_line, 0);
	EXPECT_EQ(Z80.irq_line, 0);
	for (int k = 0; k < 4; ++k) {
		EXPECT_EQ(Z80.daisy_state[k], 0) << k;
		EXPECT_EQ(Z80.daisy[k].reset, nullptr) << k;
		EXPECT_EQ(Z80.daisy[k].entry, nullptr) << k;
		EXPECT_EQ(Z80.daisy[k].reti, nullptr) << k;
		EXPECT_EQ(Z80.daisy[k].param, 0) << k;
	}
	EXPECT_EQ(Z80.irq_ack, nullptr) << "reset forgets the acknowledge callback";
	EXPECT_EQ(Z80.pending_cycles, 0);
}

TEST_F(EntryPoints, ResetLeavesCounterTablesAfterEIAndEA) {
	// Static storage, because the core keeps the pointer it is given and may still hold it when
	// this test body returns.
	static uint8_t table[256];
	std::memset(table, 3, sizeof table);
	z80_set_cycle_table(Z80_CYCLES_MAIN, table);
	z80_ICount = 1234;
	EA = 0x4321;
	z80_reset(nullptr);
	EXPECT_EQ(z80_ICount, 1234);
	EXPECT_EQ(EA, 0x4321u);
	EXPECT_EQ(after_EI, 0);
	EXPECT_EQ(z80_get_cycle_table(Z80_CYCLES_MAIN), table);
}

TEST_F(EntryPoints, ResetRetargetsTheWindowForAddressZeroOnlyWhenNeeded) {
	host::Space &s = host::bus16();
	s.set_mode(host::FetchMode::MultiRegion);
	s.set_region(0x0000, 0x000F, 2);
	s.make_current();  // maps region 2 for pc 0
	ophw = 0;          // pretend the window maps another region
	std::vector<Access> log = logged([] { z80_reset(nullptr); });
	EXPECT_EQ(log, std::vector<Access>{opbase(0)}) << host::to_string(log);
	// The first reset left ophw at 2, which is the region of address 0, so the second finds
	// nothing to change.
	log = logged([] { z80_reset(nullptr); });
	EXPECT_TRUE(log.empty()) << host::to_string(log);
}

// One row per register number. Exactly one of word and byte is set, and the loop picks the field
// by testing word. The written value carries bits above the field's width to show that they are
// dropped.
struct RegCase {
	int reg;
	unsigned written;
	unsigned Z80_Regs::*word;  // or null for byte fields
	uint8_t Z80_Regs::*byte;
	unsigned stored;
	unsigned read;
};

TEST_F(EntryPoints, RegisterNumbersReadAndWriteTheirFields) {
	// Word fields keep the low 16 bits, so 0xABCD9235 is stored as 0x9235; byte fields keep the
	// low 8, so 0x1AB becomes 0xAB. IM stores 0x83 as it comes, without being limited to the modes
	// 0 to 2.
	const RegCase cases[] = {
		{Z80_R_PC, 0xABCD9235, &Z80_Regs::pc, nullptr, 0x9235, 0x9235},
		{Z80_R_SP, 0xFFFF8765, &Z80_Regs::sp, nullptr, 0x8765, 0x8765},
		{Z80_R_AF, 0x0001A5C3, &Z80_Regs::af, nullptr, 0xA5C3, 0xA5C3},
		{Z80_R_BC, 0x80008183, &Z80_Regs::bc, nullptr, 0x8183, 0x8183},
		{Z80_R_DE, 0x00038385, &Z80_Regs::de, nullptr, 0x8385, 0x8385},
		{Z80_R_HL, 0xFFFF8587, &Z80_Regs::hl, nullptr, 0x8587, 0x8587},
		{Z80_R_IX, 0x12348789, &Z80_Regs::ix, nullptr, 0x8789, 0x8789},
		{Z80_R_IY, 0x0010898B, &Z80_Regs::iy, nullptr, 0x898B, 0x898B},
		{Z80_R_AF2, 0x7FFF8B8D, &Z80_Regs::af2, nullptr, 0x8B8D, 0x8B8D},
		{Z80_R_BC2, 0x00018D8F, &Z80_Regs::bc2, nullptr, 0x8D8F, 0x8D8F},
		{Z80_R_DE2, 0x00018F91, &Z80_Regs::de2, nullptr, 0x8F91, 0x8F91},
		{Z80_R_HL2, 0x00019193, &Z80_Regs::hl2, nullptr, 0x9193, 0x9193},
		{Z80_R_I, 0x1AB, nullptr, &Z80_Regs::i, 0xAB, 0xAB},
		{Z80_R_IM, 0x183, nullptr, &Z80_Regs::im, 0x83, 0x83},
		{Z80_R_IFF1, 0x101, nullptr, &Z80_Regs::iff1, 0x01, 0x01},
		{Z80_R_IFF2, 0x201, nullptr, &Z80_Regs::iff2, 0x01, 0x01},
		{Z80_R_HALT, 0x301, nullptr, &Z80_Regs::halted, 0x01, 0x01},
	};
	for (const RegCase &c : cases) {
		SCOPED_TRACE(reg_name(c.reg));
		fresh();
		set(c.reg, c.written);
		if (c.word)
			EXPECT_EQ(Z80.*c.word, c.stored);
		else
			EXPECT_EQ(Z80.*c.byte, c.stored);
		EXPECT_EQ(reg(c.reg), c.read);
	}
	// The daisy state bytes.
	for (int k = 0; k < 4; ++k) {
		fresh();
		set(Z80_R_DAISY0 + k, 0x1F1 + 2 * k);
		// For k = 2 the write is 0x1F5 and the stored byte 0xF5; the other three have to stay 0,
		// so a write cannot spill into a neighbour unnoticed.
		for (int j = 0; j < 4; ++j) EXPECT_EQ(Z80.daisy_state[j], j == k ? 0xF1 + 2 * k : 0) << k << " " << j;
		EXPECT_EQ(reg(Z80_R_DAISY0 + k), 0xF1u + 2 * k);
	}
}

// R is kept in two parts: Z80.r is a full 8-bit counter, and r_bit7 remembers bit 7 of the last
// written value. A read joins them as r_bit7 | (r & 0x7F), so counting cannot change bit 7 as the
// program sees it.
TEST_F(EntryPoints, RegisterRJoinsTheWrittenBit7WithTheCount) {
	load(0, {0, 0, 0, 0});
	set(Z80_R_R, 0x85);
	EXPECT_EQ(Z80.r, 0x85);
	EXPECT_EQ(Z80.r_bit7, 0x80);
	EXPECT_EQ(reg(Z80_R_R), 0x85u);
	// At 4 cycles per NOP the budget of 12 runs three of them: 0x85 + 3 = 0x88, read as 0x80 |
	// 0x08.
	z80_execute(12);  // three NOPs
	EXPECT_EQ(reg(Z80_R_R), 0x88u);

	fresh();
	set(Z80_R_R, 0x7F);
	EXPECT_EQ(Z80.r_bit7, 0);
	z80_execute(1);
	EXPECT_EQ(reg(Z80_R_R), 0x00u) << "the count wraps inside bits 0-6 as read";
	EXPECT_EQ(Z80.r, 0x80) << "while the counter itself counts through all 8 bits";

	fresh();
	set(Z80_R_R, 0xFF);
	// The counter overflows from 0xFF to 0x00, yet bit 7 of the written value survives in r_bit7,
	// giving 0x80 | 0x00.
	z80_execute(1);
	EXPECT_EQ(reg(Z80_R_R), 0x80u);
	EXPECT_EQ(Z80.r, 0x00);
}

TEST_F(EntryPoints, PrevPcIsReadOnly) {
	load(0x200, {0x00});
	z80_set_pc(0x200);
	z80_execute(1);
	EXPECT_EQ(reg(PSEUDO_REG_PREV_PC), 0x200u);
	Z80_Regs before;
	std::memcpy(&before, &Z80, sizeof before);
	set(PSEUDO_REG_PREV_PC, 0x1234);
	EXPECT_EQ(std::memcmp(&before, &Z80, sizeof Z80), 0);
	EXPECT_EQ(reg(PSEUDO_REG_PREV_PC), 0x200u);
}

TEST_F(EntryPoints, UnknownRegisterNumbersReadZeroAndIgnoreWrites) {
	set(Z80_R_BC, 0x1234);
	set(Z80_R_SP, 0x8000);
	// These non-negative numbers name no register. Numbers from -2 downwards are stack slots and
	// have their own table below.
	for (int n : {0, 25, 26, 100, 0x10000, INT_MAX}) {
		SCOPED_TRACE(n);
		Z80_Regs before;
		std::memcpy(&before, &Z80, sizeof before);
		std::vector<Access> log = logged([n] { z80_set_reg(n, 0xFFFF); });
		EXPECT_EQ(std::memcmp(&before, &Z80, sizeof Z80), 0);
		EXPECT_TRUE(log.empty());
		EXPECT_EQ(reg(n), 0u);
	}
}

// Register number n names the stack word at sp + 2 * (-2 - n), so -2 is the top of the stack and
// -3 the word above it. A slot is served when both of its bytes lie at or below 0xFFFF; there is
// no wrap to address 0.
struct SlotCase {
	unsigned sp;
	int regnum;
	bool served;
	uint16_t addr;  // first byte of the slot when served
};

TEST_F(EntryPoints, StackSlotsReadAndWriteWordsLowByteFirst) {
	// Reg -10 is slot 8: 0x8000 + 16 = 0x8010. With sp 0, slot 0x7FFF reaches 0xFFFE, the last
	// word, while the next would start at 0x10000. From sp 0xFFFF even slot 0 has its second byte
	// out of range.
	const SlotCase cases[] = {
		{0x8000, PSEUDO_REG_STACK_TOP, true, 0x8000},
		{0x8000, -3, true, 0x8002},
		{0x8000, -10, true, 0x8010},
		{0xFFFC, -3, true, 0xFFFE},
		{0xFFFE, -2, true, 0xFFFE},
		{0xFFFE, -3, false, 0},  // 0x10000
		{0xFFFF, -2, false, 0},  // would wrap
		{0x0000, -2, true, 0x0000},
		{0x0000, -0x8000, true, 0xFFFC},   // slot 0x7FFE
		{0x0000, -0x8001, true, 0xFFFE},   // slot 0x7FFF
		{0x0000, -0x8002, false, 0},       // 0x10000
		{0x0002, -0x8001, false, 0},       // 0x10000
	};
	for (const SlotCase &c : cases) {
		SCOPED_TRACE(testing::Message() << "sp " << std::hex << c.sp << " reg " << std::dec << c.regnum);
		fresh();
		set(Z80_R_SP, c.sp);
		// Word number w = a / 2 is filled with 0x8000 | w, low byte first, so no two slots hold
		// the same value and a read from the wrong one is noticed. Address 0x8010 is word 0x4008
		// and holds 0x08, 0xC0.
		for (unsigned a = 0; a < 0x10000; a += 2) {
			host::bus16().ram[a] = static_cast<uint8_t>(a >> 1);
			host::bus16().ram[a + 1] = static_cast<uint8_t>(0x80 | (a >> 9));
		}
		unsigned got = 0;
		std::vector<Access> log = logged([&] { got = reg(c.regnum); });
		if (c.served) {
			uint8_t lo = mem(c.addr), hi = mem(static_cast<uint16_t>(c.addr + 1));
			EXPECT_EQ(got, (unsigned(hi) << 8) | lo);
			EXPECT_EQ(log, (std::vector<Access>{rd(c.addr, lo), rd(c.addr + 1u, hi)})) << host::to_string(log);
		} else {
			// An out-of-range slot reads as 0 without a bus access. The fill sets bit 15 in each
			// word, so this 0 cannot come from memory.
			EXPECT_EQ(got, 0u);
			EXPECT_TRUE(log.empty()) << host::to_string(log);
		}
		log = logged([&] { set(c.regnum, 0xDEADBEEF); });
		if (c.served) {
			EXPECT_EQ(log, (std::vector<Access>{wr(c.addr, 0xEF), wr(c.addr + 1u, 0xBE)})) << host::to_string(log);
			EXPECT_EQ(mem(c.addr), 0xEF);
			EXPECT_EQ(mem(static_cast<uint16_t>(c.addr + 1)), 0xBE);
		} else {
			EXPECT_TRUE(log.empty()) << host::to_string(log);
		}
	}
}

TEST_F(EntryPoints, InfoTexts) {
	EXPECT_STREQ(z80_info(nullptr, CORE_TEXT_NAME), "Z80");
	EXPECT_STREQ(z80_info(&Z80, CORE_TEXT_FAMILY), "Zilog Z80");
	EXPECT_STREQ(z80_info(nullptr, CORE_TEXT_VERSION), "3.0");
	EXPECT_STREQ(z80_info(nullptr, CORE_TEXT_SOURCE), "src/cpu/z80/z80");
	const char *credits = z80_info(nullptr, CORE_TEXT_CREDITS);
	ASSERT_NE(credits, nullptr);
	EXPECT_GT(std::strlen(credits), 0u);
	// Codes that name no text, including negative ones and the limits of int, must not give null,
	// so a caller can print the result unchecked.
	for (int code : {0, 1, 0x80, 0x86, 0xFF, -1, INT_MIN, INT_MAX}) {
		const char *t = z80_info(nullptr, code);
		ASSERT_NE(t, nullptr) << code;
		EXPECT_STREQ(t, "") << code;
	}
}

struct DasmCase {
	unsigned addr;
	uint16_t where;
	uint8_t byte;
	const char *text;
};

TEST_F(EntryPoints, DasmShowsTheOpcodeByteOfTheFetchImage) {
	host::Space &s = host::bus16();
	// Split mode keeps opcodes, operands and data memory in three separate images, so the test can
	// tell which of them dasm reads.
	s.set_mode(host::FetchMode::Split);
	s.make_current();
	const DasmCase cases[] = {
		{0x0000, 0x0000, 0x00, "$00"},
		{0x1234, 0x1234, 0xAB, "$AB"},
		{0xFFFF, 0xFFFF, 0x0F, "$0F"},
		{0x11234, 0x1234, 0xCD, "$CD"},      // only the low 16 bits address the image
		{0xFFFFFFFFu, 0xFFFF, 0xE9, "$E9"},
		{0x80000010u, 0x0010, 0x7A, "$7A"},
	};
	for (const DasmCase &c : cases) {
		// For 0xAB the operand image gets 0x54 and RAM 0xAC, so just one of the three can produce
		// the text $AB.
		s.rom_image[c.where] = c.byte;
		s.operand_image[c.where] = static_cast<uint8_t>(~c.byte);  // dasm shows the opcode image
		s.ram[c.where] = static_cast<uint8_t>(c.byte + 1);
		char buf[16];
		std::memset(buf, 'x', sizeof buf);
		// The return value is 1 whatever the opcode: 0xCD begins a three-byte CALL nn but is still
		// shown as one byte.
		EXPECT_EQ(z80_dasm(buf, c.addr), 1) << std::hex << c.addr;
		EXPECT_STREQ(buf, c.text) << std::hex << c.addr;
	}
}

TEST_F(EntryPoints, StateSaveAndLoadDoNothing) {
	set(Z80_R_HL, 0x4242);
	Z80_Regs before;
	std::memcpy(&before, &Z80, sizeof before);
	std::vector<Access> log = logged([] {
		z80_state_save(0, nullptr);
		// The file pointer is made up and points at nothing usable, so the call must not read
		// through it.
		z80_state_load(3, reinterpret_cast<StateFile *>(0x1234));
	});
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(std::memcmp(&before, &Z80, sizeof Z80), 0);
}

TEST_F(EntryPoints, PcAndSpAccessors) {
	host::Space &s = host::bus16();
	s.set_mode(host::FetchMode::MultiRegion);
	s.set_region(0x2000, 0x2FFF, 1);
	s.make_current();

	// The address is cut to 16 bits before the region check, so 0x12345 is looked up as 0x2345 in
	// region 1.
	std::vector<Access> log = logged([] { z80_set_pc(0x12345); });
	EXPECT_EQ(z80_get_pc(), 0x2345u);
	EXPECT_EQ(log, std::vector<Access>{opbase(0x2345)}) << host::to_string(log);
	log = logged([] { z80_set_pc(0x2FFF); });  // same region
	EXPECT_TRUE(log.empty()) << host::to_string(log);
	log = logged([] { z80_set_reg(Z80_R_PC, 0x0100); });  // register writes never retarget
	EXPECT_TRUE(log.empty()) << host::to_string(log);
	EXPECT_EQ(z80_get_pc(), 0x0100u);
	EXPECT_EQ(ophw, 1) << "the window still maps the old region";

	log = logged([] { z80_set_sp(0xFFFF0123u); });
	EXPECT_EQ(z80_get_sp(), 0x0123u);
	EXPECT_TRUE(log.empty());
}

TEST_F(EntryPoints, SetIrqCallbackStoresIt) {
	z80_set_irq_callback(nullptr);
	EXPECT_EQ(Z80.irq_ack, nullptr);
	z80_set_irq_callback(&test_ack);
	EXPECT_EQ(Z80.irq_ack, &test_ack);
}

// Daisy devices that record when their reset runs.
struct ResetCall {
	int param;
	// Z80.daisy_count as the callback sees it, which is the index of the device being installed
	// because the count goes up after the call.
	int count_at_call;
	bool copied;
};
std::vector<ResetCall> g_resets;
void record_reset(int param) {
	bool copied = false;
	int k = Z80.daisy_count;
	// The record has four daisy slots, so the bound keeps the callback from indexing past them if
	// it runs with a count of 4.
	if (k < 4) copied = Z80.daisy[k].param == param && Z80.daisy[k].reset == &record_reset;
	g_resets.push_back({param, k, copied});
}
int entry_stub(int param) { return param; }
void reti_stub(int) {}

TEST_F(EntryPoints, ResetInstallsAtMostFourDaisyDevices) {
	// Six devices come before the terminator, so the limit of four slots is what stops the
	// installation. Devices 14 and 15 are neither copied nor reset.
	DaisyDevice table[] = {
		{record_reset, entry_stub, reti_stub, 10}, {record_reset, entry_stub, reti_stub, 11},
		{record_reset, entry_stub, reti_stub, 12}, {record_reset, entry_stub, reti_stub, 13},
		{record_reset, entry_stub, reti_stub, 14}, {record_reset, entry_stub, reti_stub, 15},
		{nullptr, nullptr, nullptr, -1},
	};
	g_resets.clear();
	z80_reset(table);
	ASSERT_EQ(g_resets.size(), 4u);
	for (int k = 0; k < 4; ++k) {
		EXPECT_EQ(g_resets[k].param, 10 + k);
		EXPECT_EQ(g_resets[k].count_at_call, k) << "each reset runs before the device is counted";
		EXPECT_TRUE(g_resets[k].copied) << "and after its own copy";
		EXPECT_EQ(Z80.daisy[k].param, 10 + k);
		EXPECT_EQ(Z80.daisy[k].entry, &entry_stub);
		EXPECT_EQ(Z80.daisy[k].reti, &reti_stub);
	}
	EXPECT_EQ(Z80.daisy_count, 4);
	// Installing devices does not bring the callback back; a host has to call z80_set_irq_callback
	// after the reset.
	EXPECT_EQ(Z80.irq_ack, nullptr);
}

TEST_F(EntryPoints, DaisyTableEndsAtTheFirstMinusOne) {
	// The parameter alone marks the end: the first entry has valid callbacks, yet its -1 stops the
	// walk before the second one.
	DaisyDevice none[] = {{record_reset, entry_stub, reti_stub, -1}, {record_reset, entry_stub, reti_stub, 1}};
	g_resets.clear();
	z80_reset(none);
	EXPECT_EQ(Z80.daisy_count, 0);
	EXPECT_TRUE(g_resets.empty());

	// Device 7 lacks a reset callback and is still installed, 8 has one, and the -1 hides 9. That
	// makes two devices and one recorded call.
	DaisyDevice two[] = {{nullptr, entry_stub, reti_stub, 7},
	                     {record_reset, entry_stub, reti_stub, 8},
	                     {record_reset, entry_stub, reti_stub, -1},
	                     {record_reset, entry_stub, reti_stub, 9}};
	z80_reset(two);
	EXPECT_EQ(Z80.daisy_count, 2);
	ASSERT_EQ(g_resets.size(), 1u) << "a device without reset is installed without a call";
	EXPECT_EQ(g_resets[0].param, 8);
	EXPECT_EQ(Z80.daisy[0].param, 7);
	EXPECT_EQ(Z80.daisy[0].reset, nullptr);
	EXPECT_EQ(Z80.daisy[1].param, 8);
	EXPECT_EQ(Z80.daisy_request, -1);
	EXPECT_EQ(Z80.daisy_in_service, -1);
}

// The two builds differ only in how they release the big flag tables.
TEST_F(EntryPoints, FlagTablesAreAllocatedOncePerExit) {
	// Tables left from the set-up are released before the counters are cleared, so that their
	// frees are not counted below.
	z80_exit();
	host::alloc_reset();
	EXPECT_EQ(SZHVC_add, nullptr);
	EXPECT_EQ(SZHVC_sub, nullptr);

	z80_reset(nullptr);
	host::AllocStats &st = host::alloc_stats();
	EXPECT_EQ(st.allocations, 2);
	// One byte for each combination of carry, old value and result: 2 * 256 * 256 = 131072.
	EXPECT_EQ(st.sizes, (std::vector<int>{131072, 131072}));
	EXPECT_EQ(st.live_blocks, 2);
	ASSERT_NE(SZHVC_add, nullptr);
	ASSERT_NE(SZHVC_sub, nullptr);
	EXPECT_NE(SZHVC_add, SZHVC_sub);

	z80_reset(nullptr);
	z80_reset(nullptr);
	EXPECT_EQ(st.allocations, 2) << "later resets keep the tables";

	z80_exit();
	EXPECT_EQ(SZHVC_add, nullptr);
	EXPECT_EQ(SZHVC_sub, nullptr);
	EXPECT_EQ(st.live_blocks, 0);
#if Z80_TEST_RELEASES_WITH_ZERORU
	EXPECT_EQ(st.frees_zeroru, 2);
	EXPECT_EQ(st.frees_free, 0);
#else
	EXPECT_EQ(st.frees_free, 2);
	EXPECT_EQ(st.frees_zeroru, 0);
#endif
	EXPECT_EQ(st.double_frees, 0);
	EXPECT_EQ(st.foreign_frees, 0);
	EXPECT_EQ(st.null_frees, 0);

	z80_exit();  // nothing left to release
	EXPECT_EQ(st.frees_zeroru + st.frees_free, 2);
	// With null table pointers the second exit skips the release instead of passing null on, so
	// null_frees stays 0 too.
	EXPECT_EQ(st.null_frees + st.double_frees, 0);

	z80_reset(nullptr);
	EXPECT_EQ(st.allocations, 4) << "reset after exit allocates again";
	EXPECT_EQ(st.live_blocks, 2);
	// The index is carry << 16 | old value << 8 | result. 0x7F + 1 = 0x80 sets sign (0x80), half
	// carry (0x10) and overflow (0x04), together 0x94.
	EXPECT_EQ(SZHVC_add[(0 << 16) | (0x7F << 8) | 0x80], 0x94) << "and fills the new tables";
	fresh();
}

}  // namespace
}  // namespace z80test
