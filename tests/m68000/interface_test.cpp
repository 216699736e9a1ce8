// The lower and upper interfaces: processor types, status register and stack
// bank, register numbers, context copies and the named walk, reset, the
// execution loop's budget, the prefetch and the fetch-window checks.
#include <map>
#include <string>

#include "m68k_fixture.h"

namespace m68ktest {
namespace {

using host::Access;
using host::Op;

// Each test puts the processor into a known state through the fixture, changes it through one of
// the two interfaces and then reads the result back by another path: the other interface, a copy
// of the record, memory or the host's access log. The live processor record is the state the
// interfaces share, so a write through one must show in the other. Tests that place code by hand
// set the PC and then drop the prefetch before stepping. Tests of the fetch window clear the log
// just before the step under test, since setting the PC can itself log an entry.
class Interface : public M68kFixture {};

// Each row pairs a type number with the values that selecting it must store. The type numbers 1 to
// 4 are stored as the single bits 1, 2, 4 and 8, so the two must not be mixed.
TEST_F(Interface, ProcessorTypesStoreTheirValues) {
	struct Case {
		unsigned type;
		// With 0xFFFF written, sr_read_back shows which status bits a type has: 0xA71F lacks bits
		// 14 and 12 (T0 and M), which 0xF71F keeps.
		uint32_t cpu_type, bus_mask, sr_read_back;
		int32_t b8, b16, dbloop, dbexpire;
		uint32_t movem_l, shift, reset;
	} cases[] = {
		{1, 1, 0x00FFFFFF, 0xA71F, -2, 2, -2, 2, 3, 1, 132},
		{2, 2, 0x00FFFFFF, 0xA71F, -4, 0, 0, 6, 3, 1, 130},
		{3, 4, 0x00FFFFFF, 0xF71F, -2, 0, 0, 4, 2, 0, 518},
		{4, 8, 0xFFFFFFFF, 0xF71F, -2, 0, 0, 4, 2, 0, 518},
	};
	for (const Case &c : cases) {
		m68k_set_cpu_type(c.type);
		set_sr(0xFFFF);
		const m68ki_cpu_core k = context();
		EXPECT_EQ(k.cpu_type, c.cpu_type);
		EXPECT_EQ(k.address_bus_mask, c.bus_mask);
		EXPECT_EQ(sr(), c.sr_read_back) << c.type;
		EXPECT_EQ(k.branch8_untaken_adjust, c.b8);
		EXPECT_EQ(k.branch16_untaken_adjust, c.b16);
		EXPECT_EQ(k.dbcc_loop_adjust, c.dbloop);
		EXPECT_EQ(k.dbcc_expire_adjust, c.dbexpire);
		EXPECT_EQ(k.movem_word_shift, 2u);
		EXPECT_EQ(k.movem_long_shift, c.movem_l);
		EXPECT_EQ(k.shift_cycle_shift, c.shift);
		EXPECT_EQ(k.reset_instr_cycles, c.reset);
		// Types 3 and 4 share the third cycle column, hence index 2 for both.
		EXPECT_EQ(k.opcode_cycle_column, m68ki_cycles[c.type == 4 ? 2 : c.type - 1]);
		EXPECT_EQ(reg(M68K_REG_CPU_TYPE), c.type);
		// Clears trace and M again, so that the next type starts in plain supervisor state on the
		// interrupt stack.
		set_sr(0x2700);
	}
	const m68ki_cpu_core before = context();
	// A type number outside 1 to 4 must leave the whole record alone, through either entry.
	// Comparing all bytes also catches a partial change, such as a new bus mask under the old
	// type.
	for (unsigned bad : {0u, 5u, 0xFFFFFFFFu}) {
		m68k_set_cpu_type(bad);
		m68k_set_reg(M68K_REG_CPU_TYPE, bad);
		const m68ki_cpu_core after = context();
		EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << bad;
	}
}

// A7 is the active stack pointer and the bank holds the others. A status write that changes S or M
// must first save A7 in the slot of the old state and then load that of the new one. Slot 0 is the
// user stack and slot 4 the interrupt stack.
TEST_F(Interface, StatusRegisterWritesMoveTheStackBank) {
	set_a(7, 0x9000);  // ISP
	set_reg(M68K_REG_USP, 0x7000);
	set_sr(0x0000);
	EXPECT_EQ(a(7), 0x7000u);
	EXPECT_EQ(context().stack_pointers[4], 0x9000u);
	set_a(7, 0x7100);
	set_sr(0x2000);
	EXPECT_EQ(a(7), 0x9000u);
	EXPECT_EQ(context().stack_pointers[0], 0x7100u);
	// The master stack on the 68020.
	m68k_set_cpu_type(M68K_CPU_TYPE_68020);
	// The interrupt stack is active here, so this only fills the bank; A7 becomes 0xA000 once S
	// and M are both set.
	set_reg(M68K_REG_MSP, 0xA000);
	set_sr(0x3000);
	EXPECT_EQ(a(7), 0xA000u);
	EXPECT_EQ(reg(M68K_REG_ISP), 0x9000u);
	set_sr(0x2000);
	EXPECT_EQ(a(7), 0x9000u);
	EXPECT_EQ(reg(M68K_REG_MSP), 0xA000u);
	// No master stack on the 68000: M cannot be set.
	m68k_set_cpu_type(M68K_CPU_TYPE_68000);
	set_sr(0x3000);
	EXPECT_EQ(sr(), 0x2000u);
	EXPECT_EQ(a(7), 0x9000u);
}

// The flags are read from the record because sr() would hide how they are stored. X and C sit in
// bit 8, N and V in bit 7, and Z is kept as a value that is zero when the flag is set.
TEST_F(Interface, ConditionCodeBitsAndZeroStoredInverted) {
	set_ccr(kZ);
	EXPECT_EQ(context().flag_z_clear, 0u);
	set_ccr(0);
	EXPECT_EQ(context().flag_z_clear, 1u);
	set_ccr(kX | kN | kV | kC);
	const m68ki_cpu_core k = context();
	EXPECT_EQ(k.flag_x, 0x100u);
	EXPECT_EQ(k.flag_n, 0x80u);
	EXPECT_EQ(k.flag_v, 0x80u);
	EXPECT_EQ(k.flag_c, 0x100u);
}

TEST_F(Interface, LowerRegisterNumbers) {
	// Numbers 0 to 7 are the data registers and 8 to 15 the address registers. A different value
	// in each shows up any two that are swapped.
	for (int r = 0; r < 16; ++r) {
		set_reg(r, 0x1000 + r);
		EXPECT_EQ(reg(r), 0x1000u + r);
	}
	// The function code registers keep three bits, so 0xFF reads back as 7 and 0x0A as 2. IR keeps
	// the low word, and a write to PREF_ADDR does not take.
	set_reg(M68K_REG_SFC, 0xFF);
	set_reg(M68K_REG_DFC, 0x0A);
	set_reg(M68K_REG_VBR, 0x12345);
	set_reg(M68K_REG_CACR, 0xCAC);
	set_reg(M68K_REG_CAAR, 0xCAA);
	set_reg(M68K_REG_PPC, 0x4444);
	set_reg(M68K_REG_IR, 0x12345678);
	set_reg(M68K_REG_PREF_ADDR, 0x777);
	EXPECT_EQ(reg(M68K_REG_SFC), 7u);
	EXPECT_EQ(reg(M68K_REG_DFC), 2u);
	EXPECT_EQ(reg(M68K_REG_VBR), 0x12345u);
	EXPECT_EQ(reg(M68K_REG_CACR), 0xCACu);
	EXPECT_EQ(reg(M68K_REG_CAAR), 0xCAAu);
	EXPECT_EQ(reg(M68K_REG_PPC), 0x4444u);
	EXPECT_EQ(reg(M68K_REG_IR), 0x5678u);
	EXPECT_NE(reg(M68K_REG_PREF_ADDR), 0x777u);
	// Numbers outside the register list read as zero on both sides of the range.
	EXPECT_EQ(reg(32), 0u);
	EXPECT_EQ(reg(-1), 0u);
	// A copy answers from the copy.
	m68ki_cpu_core copy = context();
	copy.regs[3] = 0xC0FFEE;
	EXPECT_EQ(m68k_get_reg(&copy, 3), 0xC0FFEEu);
	EXPECT_EQ(reg(3), 0x1003u);
}

TEST_F(Interface, UpperRegisterNumbers) {
	for (int n = 0; n < 8; ++n) {
		M68K_UPPER(set_reg)(M68000_R_D0 + n, 0x100 + n);
		M68K_UPPER(set_reg)(M68000_R_A0 + n, 0x200 + 2 * n);
		EXPECT_EQ(d(n), 0x100u + n);
		EXPECT_EQ(a(n), 0x200u + 2 * n);
		EXPECT_EQ(M68K_UPPER(get_reg)(M68000_R_D0 + n), 0x100u + n);
	}
	// The fixture's supervisor state makes SP the interrupt stack pointer, which is why ISP reads
	// 0x9000 next.
	M68K_UPPER(set_reg)(M68000_R_SP, 0x9000);
	M68K_UPPER(set_reg)(M68000_R_USP, 0x7000);
	EXPECT_EQ(M68K_UPPER(get_reg)(M68000_R_ISP), 0x9000u);
	EXPECT_EQ(M68K_UPPER(get_reg)(M68000_R_USP), 0x7000u);
	// The value 0x0004 sets Z and clears S, so the active stack pointer changes to the user one,
	// 0x7000.
	M68K_UPPER(set_reg)(M68000_R_SR, 0x0004);
	EXPECT_EQ(M68K_UPPER(get_sp)(), 0x7000u);
	EXPECT_EQ(M68K_UPPER(get_reg)(M68000_R_SR), 0x0004u);
	M68K_UPPER(set_reg)(M68000_R_PC, 0x2000);
	EXPECT_EQ(M68K_UPPER(get_reg)(M68000_R_PC), 0x2000u);
	EXPECT_EQ(M68K_UPPER(get_reg)(M68000_R_PREF_ADDR), context().pref_addr);
	EXPECT_EQ(M68K_UPPER(get_reg)(M68000_R_PREF_DATA), context().pref_data);
	// Most of these numbers name no register and read as zero. The exception is -2, the stack slot
	// at A7 itself: it reads the long word at 0x7000, which this test never writes.
	for (int n : {0, 5, 7, 8, 9, 10, 11, 30, 1000, -2}) EXPECT_EQ(M68K_UPPER(get_reg)(n), 0u) << n;
	set_reg(M68K_REG_PPC, 0x1232);
	EXPECT_EQ(M68K_UPPER(get_reg)(PSEUDO_REG_PREV_PC), 0x1232u);
}

// A number n of -2 or below addresses the long word at A7 + 4 * (-2 - n). With A7 at 0x5000, -3
// gives 0x5004 and -4 gives 0x5008.
TEST_F(Interface, StackSlotsOfTheUpperInterface) {
	set_a(7, 0x5000);
	poke32(0x5004, 0xAABBCCDD);
	EXPECT_EQ(M68K_UPPER(get_reg)(-3), 0xAABBCCDDu);
	M68K_UPPER(set_reg)(-4, 0x12345678);
	EXPECT_EQ(peek32(0x5008), 0x12345678u);
	EXPECT_EQ(M68K_UPPER(get_reg)(-4), 0x12345678u);
	// At and beyond 0x00FFFFFD nothing is read or written.
	set_a(7, 0x00FFFFF9);
	// Slot -3 now lies at 0x00FFFFF9 + 4 = 0x00FFFFFD, the first refused address, where a long
	// word would run past the 24-bit space. The empty log proves that the host was not called at
	// all, which the returned zero alone would not.
	host::log_enable(true);
	host::log_clear();
	EXPECT_EQ(M68K_UPPER(get_reg)(-3), 0u);
	M68K_UPPER(set_reg)(-3, 1);
	EXPECT_TRUE(host::log().empty());
	// Far slots wrap modulo 2^32 without overflow: slot 2^31 - 2 lies at
	// A7 + 4 * (2^31 - 2) = A7 - 8.
	host::log_enable(false);
	set_a(7, 0x1000);
	poke32(0x0FF8, 0x0BADF00D);
	EXPECT_EQ(M68K_UPPER(get_reg)(INT32_MIN), 0x0BADF00Du);
	M68K_UPPER(set_reg)(INT32_MIN, 5);
	EXPECT_EQ(peek32(0x0FF8), 5u);
}

// Only the get_pc and set_pc pair cuts to 24 bits, and it does so even on the 68020. The numbered
// register still returns all 32 bits, so the two getters can differ for the same PC.
TEST_F(Interface, PcOfTheUpperInterfaceIs24Bits) {
	m68k_set_cpu_type(M68K_CPU_TYPE_68020);
	set_reg(M68K_REG_PC, 0x12345678);
	EXPECT_EQ(M68K_UPPER(get_pc)(), 0x00345678u);
	EXPECT_EQ(M68K_UPPER(get_reg)(M68000_R_PC), 0x12345678u);
	M68K_UPPER(set_pc)(0xFF001000);
	EXPECT_EQ(pc(), 0x00001000u);
}

TEST_F(Interface, ContextCopiesAreWholeRecords) {
	// A null destination asks for the size alone, so a caller can learn how much room to provide.
	EXPECT_EQ(M68K_UPPER(get_context)(nullptr), sizeof(m68ki_cpu_core));
	EXPECT_EQ(m68k_context_size(), sizeof(m68ki_cpu_core));
	if (sizeof(void *) == 4) {
		EXPECT_EQ(sizeof(m68ki_cpu_core), 264u);
	}
	m68ki_cpu_core saved = context();
	set_d(0, 0xDEAD);
	// A null source is ignored: D0 keeps the value written after the copy was taken.
	M68K_UPPER(set_context)(nullptr);
	EXPECT_EQ(d(0), 0xDEADu);
	M68K_UPPER(set_context)(&saved);
	EXPECT_EQ(std::memcmp(&saved, &m68ki_cpu, sizeof saved), 0);
}

// The list that joins sink and source. It outlives a single walk, so it must be cleared before
// each save; otherwise source would find the older entry for a key first.
std::vector<std::pair<std::string, unsigned>> &walked() {
	static std::vector<std::pair<std::string, unsigned>> w;
	return w;
}
void sink(const char *key, unsigned value) { walked().emplace_back(key, value); }
// Answers a load from the saved list. An unknown key fails the test but still returns zero, so the
// walk runs to its end and reports every missing key.
unsigned source(const char *key) {
	for (const auto &[k, v] : walked())
		if (k == key) return v;
	ADD_FAILURE() << "key not saved: " << key;
	return 0;
}

TEST_F(Interface, NamedContextWalkRoundTrip) {
	m68k_set_cpu_type(M68K_CPU_TYPE_68020);
	// Stops at A6 because A7 depends on the status register: it is set after the SR write below,
	// so that 0x9000 lands in the interrupt stack.
	for (int r = 0; r < 15; ++r) set_reg(r, 0x01010101u * (r + 1));
	set_reg(M68K_REG_USP, 0x7000);
	set_reg(M68K_REG_MSP, 0xA000);
	set_sr(0x2715);
	set_a(7, 0x9000);
	set_reg(M68K_REG_VBR, 0x400);
	set_reg(M68K_REG_SFC, 5);
	set_reg(M68K_REG_DFC, 6);
	set_reg(M68K_REG_CACR, 3);
	set_reg(M68K_REG_CAAR, 4);
	set_reg(M68K_REG_PPC, 0x1FFE);
	// The mask is 7, so level 2 stays pending and is saved as 0x200, the level shifted left by
	// eight.
	m68k_set_irq(2);  // masked
	m68k_pulse_halt();
	walked().clear();
	m68k_save_context(sink);
	// The exact order is checked as well as the names, so adding, dropping or moving a key in the
	// walk fails here.
	const char *order[] = {"CPU_TYPE", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "A0", "A1",
	                       "A2", "A3", "A4", "A5", "A6", "A7", "PPC", "PC", "USP", "ISP", "MSP",
	                       "VBR", "SFC", "DFC", "CACR", "CAAR", "SR", "INT_LEVEL", "INT_CYCLES", "STOPPED",
	                       "HALTED", "PREF_ADDR", "PREF_DATA"};
	ASSERT_EQ(walked().size(), std::size(order));
	for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(walked()[i].first, order[i]);
	EXPECT_EQ(source("CPU_TYPE"), 4u);
	EXPECT_EQ(source("INT_LEVEL"), 0x200u);
	EXPECT_EQ(source("SR"), 0x2715u);

	const m68ki_cpu_core before = context();
	// Wiping the record and choosing another type ensures that the values checked after the load
	// came from the walk and were not left over.
	m68ki_cpu_core zero{};
	m68k_set_context(&zero);
	m68k_set_cpu_type(M68K_CPU_TYPE_68000);
	m68k_load_context(source);
	const m68ki_cpu_core after = context();
	EXPECT_EQ(after.cpu_type, before.cpu_type);
	EXPECT_EQ(std::memcmp(after.regs, before.regs, sizeof after.regs), 0);
	EXPECT_EQ(after.pc, before.pc);
	EXPECT_EQ(after.prev_pc, before.prev_pc);
	EXPECT_EQ(m68k_get_reg(nullptr, M68K_REG_SR), 0x2715u);
	EXPECT_EQ(reg(M68K_REG_USP), 0x7000u);
	EXPECT_EQ(reg(M68K_REG_MSP), 0xA000u);
	EXPECT_EQ(reg(M68K_REG_ISP), 0x9000u);
	EXPECT_EQ(after.vbr, 0x400u);
	EXPECT_EQ(after.sfc, 5u);
	EXPECT_EQ(after.dfc, 6u);
	EXPECT_EQ(after.int_level, 0x200u);
	// The walk splits the run state into two flags, STOPPED and HALTED, and the load must join
	// them again in the one field.
	EXPECT_EQ(after.stopped, static_cast<uint32_t>(RUN_HALTED));
	EXPECT_EQ(source("HALTED"), 1u);
	EXPECT_EQ(source("STOPPED"), 0u);
	EXPECT_EQ(after.pref_addr, before.pref_addr);
	EXPECT_EQ(after.pref_data, before.pref_data);
	// Neither walk without its function changes anything or crashes.
	m68k_save_context(nullptr);
	m68k_load_context(nullptr);
	const m68ki_cpu_core untouched = context();
	EXPECT_EQ(std::memcmp(&after, &untouched, sizeof after), 0);
}

// The new stack pointer and PC must come from addresses 0 and 4 although VBR holds 0x5000
// beforehand, and VBR itself ends as zero. The SR goes from 0x0011 to 0x2711: S and mask 7 are set
// while X and C survive.
TEST_F(Interface, ResetKeepsDataRegistersAndLoadsVectors) {
	set_d(3, 0x33);
	set_a(2, 0x22);
	set_reg(M68K_REG_VBR, 0x5000);
	m68k_set_irq(0);
	poke32(0, 0x8000);
	poke32(4, 0x2000);
	m68k_set_cpu_type(M68K_CPU_TYPE_68010);
	set_sr(0x0011);  // user state, X and C: reset saves A7 as the USP
	set_a(7, 0x6000);
	m68k_pulse_reset();
	EXPECT_EQ(d(3), 0x33u);
	EXPECT_EQ(a(2), 0x22u);
	EXPECT_EQ(sr(), 0x2711u);
	EXPECT_EQ(a(7), 0x8000u);
	EXPECT_EQ(pc(), 0x2000u);
	EXPECT_EQ(reg(M68K_REG_USP), 0x6000u);
	EXPECT_EQ(reg(M68K_REG_VBR), 0u);
	EXPECT_EQ(reg(M68K_REG_CPU_TYPE), 2u);
	// The upper reset selects the 68000 and keeps the installed callback.
	M68K_UPPER(reset)(nullptr);
	EXPECT_EQ(reg(M68K_REG_CPU_TYPE), 1u);
	EXPECT_EQ(context().irq_ack, &record_ack);
}

TEST_F(Interface, ResetReadsItsVectorsThroughTheFetchWindow) {
	// Split fetch: the vectors come from the operand image, not data memory.
	host::Space &b = bus();
	b.set_mode(host::FetchMode::Split);
	b.make_current();
	b.load_into(b.operand_image, 0, {0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x30, 0x00});
	// Decoys: a reset that read data memory would load 0x1111 and 0x2222 instead of 0x5000 and
	// 0x3000.
	poke32(0, 0x1111);
	poke32(4, 0x2222);
	host::log_enable(true);
	host::log_clear();
	m68k_pulse_reset();
	EXPECT_EQ(a(7), 0x5000u);
	EXPECT_EQ(pc(), 0x3000u);
	// The only host calls allowed are window changes; a vector fetched through a memory function
	// would appear as another operation.
	for (const Access &x : host::log()) EXPECT_EQ(x.op, Op::SetOpBase) << host::to_string(x);
}

TEST_F(Interface, InfoTexts) {
	EXPECT_STREQ(M68K_UPPER(info)(nullptr, CORE_TEXT_NAME), "68000");
	EXPECT_STREQ(M68K_UPPER(info)(nullptr, CORE_TEXT_FAMILY), "Motorola 68K");
	EXPECT_STREQ(M68K_UPPER(info)(nullptr, CORE_TEXT_VERSION), "3.0");
#ifdef M68KQUOR_TOLN
	EXPECT_STREQ(M68K_UPPER(info)(nullptr, CORE_TEXT_SOURCE), "src/cpu/toln/m68kquor");
#else
	EXPECT_STREQ(M68K_UPPER(info)(nullptr, CORE_TEXT_SOURCE), "src/cpu/m68000/m68kquor");
#endif
	EXPECT_STRNE(M68K_UPPER(info)(nullptr, CORE_TEXT_CREDITS), "");
	// Unknown selectors return an empty string rather than null, so the result can be printed
	// unchecked.
	EXPECT_STREQ(M68K_UPPER(info)(nullptr, 0x80), "");
	EXPECT_STREQ(M68K_UPPER(info)(nullptr, -1), "");
}

// The text is the raw opcode word, not a mnemonic, and the return value is the length in bytes.
TEST_F(Interface, DisassemblyShowsTheOpcodeWord) {
	words(0x2000, {0x4E75});
	char text[16];
	EXPECT_EQ(M68K_UPPER(dasm)(text, 0x2000), 2);
	EXPECT_STREQ(text, "$4E75");
}

TEST_F(Interface, CallbackSettersInstallDefaultsForNull) {
	M68K_UPPER(set_irq_callback)(nullptr);
	// Mask 0 lets level 4 in, and it is taken inside m68k_set_irq itself, with no step. The
	// autovector is 24 + 4 = 28.
	set_sr(0x2000);
	m68k_set_irq(4);
	// The default answers the autovector and clears the input.
	EXPECT_EQ(pc(), handler_of(28));
	EXPECT_EQ(context().int_level, 0u);
	m68k_set_bkpt_ack_callback(nullptr);
	m68k_set_reset_instr_callback(nullptr);
	m68k_set_pc_changed_callback(nullptr);
	m68k_set_fc_callback(nullptr);
	m68k_set_instr_hook_callback(nullptr);
	const m68ki_cpu_core k = context();
	EXPECT_NE(k.bkpt_ack_callback, nullptr);
	EXPECT_NE(k.reset_instr_callback, nullptr);
	EXPECT_NE(k.pc_changed_callback, nullptr);
	EXPECT_NE(k.set_fc_callback, nullptr);
	EXPECT_NE(k.instr_hook_callback, nullptr);
}

TEST_F(Interface, IrqLineAndNmiLine) {
	set_sr(0x2700);
	M68K_UPPER(set_irq_line)(5, LINE_ACTIVE);
	// Level 5 is held back by mask 7 but stays recorded as 0x500.
	EXPECT_EQ(context().int_level, 0x500u);
	M68K_UPPER(set_irq_line)(3, LINE_INACTIVE);  // any line clears the input
	EXPECT_EQ(context().int_level, 0u);
	M68K_UPPER(set_nmi_line)(LINE_ACTIVE);
	// Level 7 gets through although the mask is 7. The list also shows that the level 5 request,
	// cleared above, was never acknowledged.
	EXPECT_EQ(acks().levels, std::vector<int>{7});
	M68K_UPPER(set_nmi_line)(LINE_INACTIVE);
	EXPECT_EQ(context().int_level, 0u);
}

// Execution loop.

TEST_F(Interface, BudgetZeroRunsOneInstruction) {
	code({0x4E71, 0x4E71});
	// The budget is tested after an instruction, so even zero runs one NOP of 4 cycles.
	EXPECT_EQ(run(0), 4);
	EXPECT_EQ(pc(), kCodeStart + 2);
	EXPECT_EQ(m68k_cycles_run(), 4);
	// At the end of a slice PPC equals the PC, not the address of the instruction that just ran.
	EXPECT_EQ(reg(M68K_REG_PPC), kCodeStart + 2);
	code({0x4E71, 0x4E71, 0x4E71});
	// After the first NOP one cycle is left, so a second runs whole: 8 cycles used and 5 - 8 = -3
	// remaining.
	EXPECT_EQ(run(5), 8);
	EXPECT_EQ(m68k_cycles_remaining(), -3);
}

TEST_F(Interface, PrefetchReadsEachLongWordOnce) {
	code({0x4E71, 0x4E71, 0x4E71, 0x4E71});
	host::Space &b = bus();
	int setopbase = 0;
	b.on_setopbase = [&](uint32_t) { ++setopbase; };
	// Change the second NOP's word after the first long word was fetched:
	// the prefetched copy runs.
	step();
	words(kCodeStart + 2, {0x4AFC});
	step();
	EXPECT_EQ(pc(), kCodeStart + 4);
	// The next long word is read afresh.
	words(kCodeStart + 4, {0x4AFC});
	step();
	EXPECT_EQ(pc(), handler_of(4));
	// Running on in sequence and entering the handler both stay within the current window, so the
	// host is never asked to move it.
	EXPECT_EQ(setopbase, 0);
}

TEST_F(Interface, OddPcFetchesTheWordBeforeIt) {
	words(0x2000, {0x4E71, 0x7001});  // NOP; MOVEQ #1,D0
	set_reg(M68K_REG_PC, 0x2003);
	// Without this, a long word kept from earlier code could run in place of the words just
	// written.
	forget_prefetch();
	step();
	EXPECT_EQ(d(0), 1u);
	// The fetch ignores bit 0 and takes the word at 0x2002, but the PC keeps the bit: 0x2003 + 2 =
	// 0x2005.
	EXPECT_EQ(pc(), 0x2005u);
}

TEST_F(Interface, LongImmediatesAcrossLongWords) {
	// MOVE.L #$12345678,D0 at an address that is 2 mod 4.
	code({0x4E71, 0x203C, 0x1234, 0x5678});
	// The NOP puts the MOVE opcode in the second half of the first long word, so its immediate at
	// offset 4 needs another fetch. The PC ends at 2 + 6 = 8 bytes.
	step();
	step();
	EXPECT_EQ(d(0), 0x12345678u);
	EXPECT_EQ(pc(), kCodeStart + 8);
}

TEST_F(Interface, JumpsBeyondTheBusFetchMasked) {
	words(0x000100, {0x7005});  // MOVEQ #5,D0
	code({0x4EF9, 0x0100, 0x0100});  // JMP $01000100
	step();
	// The PC keeps all 32 bits of the target. Only the fetch applies the 24-bit mask, which turns
	// 0x01000100 into 0x000100.
	EXPECT_EQ(pc(), 0x01000100u);
	step();
	EXPECT_EQ(d(0), 5u);
}

// The 68020 fetches with its whole 32-bit address: beyond the 16 MB of
// memory the host's window holds zeros (ORI.B #0,D0), not the memory the
// 24-bit types would see there.
TEST_F(Interface, The68020FetchesWithTheWholeAddress) {
	if (sizeof(void *) < 8) GTEST_SKIP() << "the host has a window over the whole space only on 64-bit hosts";
	m68k_set_cpu_type(M68K_CPU_TYPE_68020);
	// A decoy at the target's low 24 bits: a masked fetch would run it and leave 7 in D0.
	words(0x345678, {0x7007});  // MOVEQ #7,D0
	code({0x4ED0});            // JMP (A0)
	set_a(0, 0x12345678);
	set_d(0, 0);
	step();
	step();
	EXPECT_EQ(d(0), 0u);
	// The zero instruction is two words long, hence 0x12345678 + 4.
	EXPECT_EQ(pc(), 0x1234567Cu);
}

// Two regions: code in region 1, the jump target in region 2.
TEST_F(Interface, FetchWindowFollowsNonSequentialJumps) {
	host::Space &b = bus();
	b.set_mode(host::FetchMode::MultiRegion);
	b.set_region(0x2000, 0x2FFF, 1);
	b.set_region(0x3000, 0x3FFF, 2);
	b.make_current();
	const std::vector<uint8_t> code1 = {0x4E, 0xF9, 0x00, 0x00, 0x30, 0x00};  // JMP $3000
	const std::vector<uint8_t> code2 = {0x70, 0x09, 0x60, 0x10};              // MOVEQ #9,D0; BRA.B +16
	b.load_into(b.region_image(1), 0x2000, code1);
	b.load_into(b.region_image(2), 0x3000, code2);
	host::log_enable(true);
	host::log_clear();
	set_reg(M68K_REG_PC, 0x2000);
	forget_prefetch();
	step();
	step();
	step();
	EXPECT_EQ(d(0), 9u);
	EXPECT_EQ(pc(), 0x3014u);
	// The first entry comes from setting the PC and the second from the JMP. The BRA adds none;
	// its target is 0x3004 + 16 = 0x3014.
	EXPECT_EQ(host::log(), (std::vector<Access>{{Op::SetOpBase, 0x2000, 0}, {Op::SetOpBase, 0x3000, 0}}));
	EXPECT_EQ(ophw, 2);
}

// Which ways of reaching the other region check the window.
TEST_F(Interface, FetchWindowChecksAfterNonSequentialChanges) {
	// Every row goes from 0x2000 to 0x3000 in one step. The displacement 0x0FFE counts from the
	// extension word at 0x2002, and the RTR and RTE frames hold a status word ahead of the return
	// address.
	struct Case {
		const char *what;
		std::vector<uint16_t> code;   // at 0x2000 in region 1
		std::vector<uint16_t> stack;  // at A7 = 0x8000
		bool checks;
	} cases[] = {
		{"JMP abs.L", {0x4EF9, 0x0000, 0x3000}, {}, true},
		{"JSR abs.W", {0x4EB8, 0x3000}, {}, true},
		{"RTS", {0x4E75}, {0x0000, 0x3000}, true},
		{"RTR", {0x4E77}, {0x0000, 0x0000, 0x3000}, true},
		{"RTE", {0x4E73}, {0x2700, 0x0000, 0x3000}, true},
		{"TRAP", {0x4E40}, {}, true},
		{"illegal instruction", {0x4AFC}, {}, true},
		{"BRA.W", {0x6000, 0x0FFE}, {}, false},
		{"BSR.W", {0x6100, 0x0FFE}, {}, false},
		{"DBF", {0x51C8, 0x0FFE}, {}, false},
	};
	host::Space &b = bus();
	b.set_mode(host::FetchMode::MultiRegion);
	b.set_region(0x2000, 0x2FFF, 1);
	b.set_region(0x3000, 0x3FFF, 2);
	b.set_region(0x8000, 0x8FFF, 3);  // the stack
	b.make_current();
	for (const Case &c : cases) {
		std::vector<uint8_t> bytes;
		for (uint16_t w : c.code) {
			bytes.push_back(static_cast<uint8_t>(w >> 8));
			bytes.push_back(static_cast<uint8_t>(w));
		}
		b.load_into(b.region_image(1), 0x2000, bytes);
		// Return frames and the TRAP and illegal vectors lead to 0x3000.
		poke32(4 * 32, 0x3000);
		poke32(4 * 4, 0x3000);
		set_a(7, 0x8000);
		words(0x8000, c.stack);
		// This also brings the window back to region 1 after a row that moved it. It must come
		// before the log is cleared, or its own check would be counted.
		set_reg(M68K_REG_PC, 0x2000);
		forget_prefetch();
		// DBF counts D0 down from 1 to 0 and so branches; starting from 0 it would fall through.
		set_d(0, 1);
		set_sr(0x2700);
		host::log_enable(true);
		host::log_clear();
		step();
		host::log_enable(false);
		EXPECT_EQ(pc(), 0x3000u) << c.what;
		bool seen = false;
		for (const Access &x : host::log()) seen |= x.op == Op::SetOpBase && x.addr == 0x3000;
		EXPECT_EQ(seen, c.checks) << c.what << "\n" << host::to_string(host::log());
	}
	// The register interface and the interrupt entry check; set_context does not.
	host::log_enable(true);
	host::log_clear();
	set_reg(M68K_REG_PC, 0x3000);  // the window is still region 1's after DBF
	EXPECT_EQ(host::log(), (std::vector<Access>{{Op::SetOpBase, 0x3000, 0}}));
	m68ki_cpu_core c = context();
	// The window now stands on region 2, so a check for 0x2000 would have to log an entry. Copying
	// a record leaves the window as it was.
	c.pc = 0x2000;
	host::log_clear();
	m68k_set_context(&c);
	EXPECT_TRUE(host::log().empty());
}

TEST_F(Interface, TimesliceCallsFromAMemoryFunction) {
	// Each NOP's neighbour reads from a device address; the device hook
	// shortens, lengthens or ends the slice.
	std::vector<uint16_t> prog;
	for (int i = 0; i < 40; ++i) {
		prog.push_back(0x1039);  // MOVE.B $00F00000,D0  (16 cycles)
		prog.push_back(0x00F0);
		prog.push_back(0x0000);
	}
	code(prog);
	int calls = 0;
	bus().on_read = [&](uint32_t addr) {
		if (addr == 0xF00000 && ++calls == 3) m68k_end_timeslice();
		return 0;
	};
	// Two instructions ran, the third ended the slice inside itself.
	EXPECT_EQ(run(1000), 48);
	calls = 0;
	bus().on_read = [&](uint32_t) {
		if (++calls == 1) m68k_modify_timeslice(-100);
		return 0;
	};
	// 100 cycles left after the first read: seven instructions.
	EXPECT_EQ(run(200), 112);
	EXPECT_EQ(m68k_cycles_remaining(), -12);
	calls = 0;
	bus().on_read = [&](uint32_t) {
		if (++calls == 1) m68k_modify_timeslice(40);
		return 0;
	};
	// The budget grows to 20 + 40 = 60, which takes four instructions of 16 cycles.
	EXPECT_EQ(run(20), 64);
	// The hook refers to the local counter, so it must not outlive this test.
	bus().on_read = nullptr;
}

TEST_F(Interface, StoppedOrHaltedExecutesNothing) {
	code({0x4E72, 0x2700});
	step();
	// STOP has put the processor to sleep with mask 7, so the slice uses up its budget exactly
	// instead of overrunning by part of an instruction.
	EXPECT_EQ(run(500), 500);
	EXPECT_EQ(m68k_cycles_remaining(), 0);
	EXPECT_EQ(m68k_cycles_run(), 500);
	// Reset clears the halt too.
	m68k_pulse_halt();
	m68k_pulse_reset();
	EXPECT_EQ(context().stopped, 0u);
}

}  // namespace
}  // namespace m68ktest
