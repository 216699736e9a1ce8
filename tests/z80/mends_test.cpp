// Inputs that must not crash, hang, leave the bus or corrupt the record:
// bad daisy results, register words at the top of memory, prefix and EI
// floods, host functions that raise lines during an instruction, odd line
// states, failed allocations, zero cycle entries, counts at the int limits,
// busy loops inside an EI, and missing callbacks.
#include <unistd.h>

#include <climits>

#include "z80_fixture.h"

namespace z80test {
namespace {

std::vector<int> g_entry_calls;
std::vector<int> g_reti_calls;
int entry_ff(int param) {
	g_entry_calls.push_back(param);
	return 0xFF;
}
void reti_log(int param) { g_reti_calls.push_back(param); }

class Robustness : public Z80Test {
protected:
	void daisy(int count, bool with_entry = true, bool with_reti = true) {
		std::vector<DaisyDevice> t;
		for (int k = 0; k < count; ++k)
			t.push_back({nullptr, with_entry ? entry_ff : nullptr, with_reti ? reti_log : nullptr, 10 + k});
		t.push_back({nullptr, nullptr, nullptr, -1});
		z80_reset(t.data());
		z80_set_irq_callback(&test_ack);
		g_entry_calls.clear();
		g_reti_calls.clear();
		g_ack_lines.clear();
	}
};

// A device number outside the installed devices is ignored.
TEST_F(Robustness, DaisyResultsForUnknownDevicesAreIgnored) {
	for (int result : {0x203, 0x303, 0x403, 0x7F03, 0x10003, int(0xFFFFFF03u), int(0x80000003u), INT_MAX}) {
		SCOPED_TRACE(testing::Message() << std::hex << "result 0x" << result);
		daisy(2);
		set(Z80_R_IFF1, 1);
		set(Z80_R_IFF2, 1);
		set(Z80_R_IM, 1);
		set(Z80_R_SP, 0x9000);
		Z80_Regs before;
		std::memcpy(&before, &Z80, sizeof before);
		before.irq_line = 1;
		g_ack_result = result;
		std::vector<Access> log = logged([] { z80_set_irq_line(0, 1); });
		EXPECT_EQ(std::memcmp(&before, &Z80, sizeof Z80), 0) << "the record is unchanged but for the line";
		EXPECT_TRUE(log.empty()) << host::to_string(log);
		EXPECT_TRUE(g_entry_calls.empty());
	}
}

TEST_F(Robustness, HaltAtTheTopOfMemory) {
	load(0xFFFF, {0x76});
	set(Z80_R_SP, 0x9000);
	z80_set_pc(0xFFFF);
	for (int slice = 0; slice < 3; ++slice) {
		EXPECT_EQ(z80_execute(40), 40);
		EXPECT_EQ(z80_get_pc(), 0xFFFFu);
		EXPECT_EQ(Z80.pc, 0xFFFFu) << "the whole word";
	}
	z80_set_nmi_line(1);
	EXPECT_EQ(z80_get_pc(), 0x66u);
	EXPECT_EQ(mem(0x8FFE), 0x00) << "the address after the HALT is 0x0000";
	EXPECT_EQ(mem(0x8FFF), 0x00);
}

TEST_F(Robustness, BlockInstructionAtTheTopOfMemory) {
	for (uint16_t at : {0xFFFF, 0xFFFE}) {
		SCOPED_TRACE(at);
		fresh();
		load(at, {0xED});
		load(static_cast<uint16_t>(at + 1), {0xB0});
		load(static_cast<uint16_t>(at + 2), {0x76});  // HALT holds pc after the repetition
		z80_set_pc(at);
		set(Z80_R_BC, 3);
		set(Z80_R_HL, 0x4000);
		set(Z80_R_DE, 0x5000);
		z80_execute(30);
		EXPECT_EQ(Z80.pc, at) << "back at the prefix, as a 16-bit address";
		EXPECT_EQ(reg(Z80_R_BC), 2u);
		z80_execute(100);
		EXPECT_EQ(reg(Z80_R_BC), 0u);
		EXPECT_EQ(Z80.halted, 1);
		EXPECT_EQ(Z80.pc, static_cast<uint16_t>(at + 2u));
	}
}

TEST_F(Robustness, AddressesWrapAtSixteenBits) {
	const PcCase cases[] = {
		{"JR forward across 0xFFFF", 0xFFFD, {0x18, 0x05}, {}, 0x0004, {}},
		{"JR backward across 0", 0x0001, {0x18, 0xFB}, {}, 0xFFFE, {}},
		{"JR NZ across 0xFFFF", 0xFFF0, {0x20, 0x7F}, {{Z80_R_AF, 0}}, 0x0071, {}},
		{"DJNZ backward across 0", 0x0000, {0x10, 0xFD}, {{Z80_R_BC, 0x0200}}, 0xFFFF, {}},
		{"POP IX at SP 0xFFFF", 0x1000, {0xDD, 0xE1}, {{Z80_R_SP, 0xFFFF}}, 0x1002, {{Z80_R_SP, 0x0001}}},
		{"POP IY at SP 0xFFFE", 0x1000, {0xFD, 0xE1}, {{Z80_R_SP, 0xFFFE}}, 0x1002, {{Z80_R_SP, 0x0000}}},
		{"RET at SP 0xFFFF", 0x1000, {0xC9}, {{Z80_R_SP, 0xFFFF}}, 0x0000, {{Z80_R_SP, 0x0001}}},
		{"CALL at SP 0", 0x1000, {0xCD, 0x00, 0x20}, {{Z80_R_SP, 0x0000}}, 0x2000, {{Z80_R_SP, 0xFFFE}}},
		{"PUSH IX at SP 1", 0x1000, {0xDD, 0xE5}, {{Z80_R_SP, 0x0001}}, 0x1002, {{Z80_R_SP, 0xFFFF}}},
		{"RETN at SP 0xFFFF", 0x1000, {0xED, 0x45}, {{Z80_R_SP, 0xFFFF}}, 0x0000, {{Z80_R_SP, 0x0001}}},
		{"LD SP,(nn) then pop", 0x1000, {0xED, 0x7B, 0x00, 0x30, 0xE1}, {}, 0x1005, {{Z80_R_SP, 0x0001}}},
		{"NOP at 0xFFFF", 0xFFFF, {0x00}, {}, 0x0000, {}},
		{"operand byte at 0", 0xFFFF, {0x3E, 0x42}, {}, 0x0001, {{Z80_R_AF, 0x4240}}},
	};
	for (const PcCase &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		load(0x3000, {0xFF, 0xFF});
		load(c.org, c.code);
		z80_set_pc(c.org);
		for (const RegVal &rv : c.set) set(rv.reg, rv.value);
		int budget = c.code.size() == 5 ? 21 : 1;
		z80_execute(budget);
		EXPECT_EQ(Z80.pc, c.pc) << "the whole pc word";
		EXPECT_LE(Z80.sp, 0xFFFFu) << "the whole sp word";
		for (const RegVal &rv : c.expect) EXPECT_EQ(reg(rv.reg), rv.value) << reg_name(rv.reg);
	}
}

TEST_F(Robustness, SetContextMasksRegisterWordsAndClampsTheDaisyFields) {
	std::vector<DaisyDevice> t = {{nullptr, entry_ff, reti_log, 10}, {nullptr, entry_ff, reti_log, 11},
	                              {nullptr, entry_ff, reti_log, 12}, {nullptr, entry_ff, reti_log, 13},
	                              {nullptr, nullptr, nullptr, -1}};
	z80_reset(t.data());
	Z80_Regs rec;
	z80_get_context(&rec);
	rec.pc = 0xABCD1234;
	rec.sp = 0xFFFF8000;
	rec.af = 0x12340040;
	rec.bc = 0x80000102;
	rec.de = 0x00010304;
	rec.hl = 0xFFFF0506;
	rec.ix = 0x00020708;
	rec.iy = 0x10000910;
	rec.af2 = 0xF0001112;
	rec.bc2 = 0x00801314;
	rec.de2 = 0x00011516;
	rec.hl2 = 0x7FFF1718;
	rec.daisy_count = 200;
	rec.daisy_request = 100;
	rec.daisy_in_service = 77;
	rec.irq_ack = &test_ack;
	z80_set_context(&rec);
	EXPECT_EQ(Z80.pc, 0x1234u);
	EXPECT_EQ(Z80.sp, 0x8000u);
	EXPECT_EQ(Z80.af, 0x0040u);
	EXPECT_EQ(Z80.bc, 0x0102u);
	EXPECT_EQ(Z80.de, 0x0304u);
	EXPECT_EQ(Z80.hl, 0x0506u);
	EXPECT_EQ(Z80.ix, 0x0708u);
	EXPECT_EQ(Z80.iy, 0x0910u);
	EXPECT_EQ(Z80.af2, 0x1112u);
	EXPECT_EQ(Z80.bc2, 0x1314u);
	EXPECT_EQ(Z80.de2, 0x1516u);
	EXPECT_EQ(Z80.hl2, 0x1718u);
	EXPECT_LE(Z80.daisy_count, 4);
	EXPECT_GE(Z80.daisy_request, -1);
	EXPECT_LT(Z80.daisy_request, int(Z80.daisy_count));
	EXPECT_GE(Z80.daisy_in_service, -1);
	EXPECT_LT(Z80.daisy_in_service, int(Z80.daisy_count));
	EXPECT_EQ(z80_get_pc(), 0x1234u);
	EXPECT_EQ(z80_get_sp(), 0x8000u);

	// Negative numbers below -1 are out of range too.
	rec.daisy_count = 2;
	rec.daisy_request = -100;
	rec.daisy_in_service = -2;
	z80_set_context(&rec);
	EXPECT_EQ(Z80.daisy_count, 2);
	EXPECT_GE(Z80.daisy_request, -1);
	EXPECT_LT(Z80.daisy_request, 2);
	EXPECT_GE(Z80.daisy_in_service, -1);
	EXPECT_LT(Z80.daisy_in_service, 2);

	// A valid record comes back unchanged.
	rec.daisy_count = 3;
	rec.daisy_request = 2;
	rec.daisy_in_service = 0;
	rec.pc = 0x4321;
	rec.sp = 0x7000;
	rec.af = 0x55AA;
	z80_set_context(&rec);
	EXPECT_EQ(Z80.daisy_count, 3);
	EXPECT_EQ(Z80.daisy_request, 2);
	EXPECT_EQ(Z80.daisy_in_service, 0);
	EXPECT_EQ(Z80.pc, 0x4321u);
	EXPECT_EQ(Z80.af, 0x55AAu);
	// And its devices work: RETI reaches the one in service.
	load(0x4321, {0xED, 0x4D});
	g_reti_calls.clear();
	z80_execute(1);
	EXPECT_EQ(g_reti_calls, std::vector<int>{10});
}

struct SlotWrap {
	unsigned sp;
	int regnum;
};

TEST_F(Robustness, StackSlotsNeverWrapAroundTheAddressArithmetic) {
	// Each of these gives sp + 2k beyond 0xFFFF even where a 32-bit sum
	// would wrap back to a low address.
	const SlotWrap cases[] = {{0x0004, INT_MIN},         {0x0010, INT_MIN + 1},  {0x0002, INT_MIN + 1},
	                          {0xFFFE, INT_MIN},         {0x0000, INT_MIN},      {0x8000, -2 - 0x7FFFC000},
	                          {0x0006, -2 - 0x7FFFFFFD}, {0x1234, INT_MIN + 100}, {0x0000, -0x10000}};
	load(0x0000, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE});
	for (const SlotWrap &c : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << "sp " << c.sp << " reg " << std::dec << c.regnum);
		set(Z80_R_SP, c.sp);
		std::vector<Access> log = logged([&] {
			EXPECT_EQ(reg(c.regnum), 0u);
			set(c.regnum, 0xBEEF);
		});
		EXPECT_TRUE(log.empty()) << host::to_string(log);
	}
}

// Endless prefix chains: one instruction may cover at most one lap of
// memory, and every prefix is counted.
TEST_F(Robustness, MemoryFullOfIndexPrefixesStillEndsEachSlice) {
	for (uint8_t fill : {0xDD, 0xFD}) {
		for (int budget : {1, 400, 1000000}) {
			SCOPED_TRACE(testing::Message() << std::hex << "fill 0x" << int(fill) << std::dec << " budget " << budget);
			fresh();
			std::fill(host::bus16().ram.begin(), host::bus16().ram.end(), fill);
			const uint16_t start = budget == 400 ? 0x101 : 0x100;
			z80_set_pc(start);
			uint8_t r0 = Z80.r;
			int used = z80_execute(budget);
			EXPECT_GE(used, budget);
			EXPECT_LE(used, budget + 4 * 0x10000 + 8);
			EXPECT_EQ(used % 4, 0) << "each prefix after the first costs 4";
			// One R count per prefix byte: the first is free of cycles.
			EXPECT_LE(static_cast<uint8_t>(Z80.r - r0 - used / 4), 1);
			EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), static_cast<uint8_t>(z80_get_pc() - start))
				<< "every byte fetched is counted once";
		}
	}
	// Alternating prefixes.
	fresh();
	for (unsigned a = 0; a < 0x10000; ++a) host::bus16().ram[a] = (a & 1) ? 0xDD : 0xFD;
	z80_set_pc(0);
	int used = z80_execute(100000);
	EXPECT_GE(used, 100000);
	EXPECT_LE(used, 100000 + 4 * 0x10000 + 8);
}

TEST_F(Robustness, LongPrefixChainCountsEveryPrefix) {
	const int n = 1000;
	std::vector<uint8_t> code(n, 0xDD);
	code[n - 1] = 0xFD;  // the last prefix decides: IY
	code.push_back(0x21);
	code.push_back(0x34);
	code.push_back(0x12);
	load(0x100, code);
	z80_set_pc(0x100);
	uint8_t r0 = Z80.r;
	int cost = 4 * (n - 1) + 14;
	EXPECT_EQ(z80_execute(cost), cost);
	EXPECT_EQ(reg(Z80_R_IY), 0x1234u);
	EXPECT_EQ(reg(Z80_R_IX), 0xFFFFu);
	EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), static_cast<uint8_t>(n + 2));
	EXPECT_EQ(z80_get_pc(), 0x100u + n + 3);
}

TEST_F(Robustness, MemoryFullOfEIEndsEachSlice) {
	std::fill(host::bus16().ram.begin(), host::bus16().ram.end(), 0xFB);
	z80_set_pc(0);
	uint8_t r0 = Z80.r;
	// The first EI runs the following EIs while cycles remain (24999 of
	// them), then the next EI as its instruction.
	EXPECT_EQ(z80_execute(100000), 100004);
	EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), static_cast<uint8_t>(25001));
	EXPECT_EQ(Z80.pc, 0x61A9u);
	EXPECT_EQ(reg(PSEUDO_REG_PREV_PC), 0x61A7u);
	EXPECT_EQ(Z80.iff1, 1);
	// With interrupts on, each EI is a plain 4-cycle instruction.
	EXPECT_EQ(z80_execute(100), 100);
	EXPECT_EQ(Z80.pc, 0x61A9u + 25);

	// Budgets of more than a lap of memory end too.
	fresh();
	std::fill(host::bus16().ram.begin(), host::bus16().ram.end(), 0xFB);
	z80_set_pc(0);
	int used = z80_execute(1000000);
	EXPECT_GE(used, 1000000);
	EXPECT_LE(used, 1000004);
}

TEST_F(Robustness, MemoryFullOfEIWithTheLineRaised) {
	std::fill(host::bus16().ram.begin(), host::bus16().ram.end(), 0xFB);
	set(Z80_R_IM, 1);
	set(Z80_R_SP, 0x9000);
	z80_set_irq_line(0, 1);
	z80_set_pc(0);
	// The run ends when the slice is spent; the EI after it is the
	// instruction after which the interrupt is taken.
	EXPECT_EQ(z80_execute(1000), 1000 + 4 + 13);
	EXPECT_EQ(z80_get_pc(), 0x38u);
	EXPECT_EQ(Z80.iff1, 0);
}

// A host function that raises a line while an instruction runs.
struct LatchCase {
	const char *name;
	std::function<void()> raise;
	uint16_t target;
	int owed;
};

TEST_F(Robustness, LinesRaisedDuringAnInstructionAreTakenAtItsEnd) {
	const LatchCase cases[] = {
		{"IRQ line", [] { z80_set_irq_line(0, 1); }, 0x38, 13},
		{"IRQ line through set_reg", [] { z80_set_reg(Z80_R_IRQ_LINE, 1); }, 0x38, 13},
		{"NMI line", [] { z80_set_nmi_line(1); }, 0x66, 11},
		{"NMI line through set_reg", [] { z80_set_reg(Z80_R_NMI_LINE, 1); }, 0x66, 11},
	};
	for (const LatchCase &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		// EX (SP),HL: a read, a read, a write, a write at the stack.
		load(0x100, {0xE3, 0x00, 0x00});
		load(0x9000, {0x34, 0x12});
		z80_set_pc(0x100);
		set(Z80_R_SP, 0x9000);
		set(Z80_R_HL, 0xABCD);
		set(Z80_R_IFF1, 1);
		set(Z80_R_IFF2, 1);
		set(Z80_R_IM, 1);
		int reads = 0;
		bool checked = false;
		host::bus16().on_read = [&](uint32_t a) {
			if (++reads == 1) {
				c.raise();
				// Nothing of the entry may happen inside the instruction.
				EXPECT_EQ(z80_get_sp(), 0x9000u);
				EXPECT_EQ(Z80.iff1, 1);
				EXPECT_EQ(Z80.pending_cycles, 0);
				EXPECT_TRUE(g_ack_lines.empty());
				checked = true;
			}
			return int(host::bus16().ram[a]);
		};
		int used = 0;
		std::vector<Access> log = logged([&] { used = z80_execute(19 + 4); });
		EXPECT_EQ(used, 19 + 4 + c.owed) << "the entry is charged to this slice";
		EXPECT_TRUE(checked);
		// The exchange completed at the old stack, then the entry pushed the
		// address after it.
		EXPECT_EQ(reg(Z80_R_HL), 0x1234u);
		std::vector<Access> want = {rd(0x9000, 0x34), rd(0x9001, 0x12), wr(0x9000, 0xCD), wr(0x9001, 0xAB),
		                            wr(0x8FFE, 0x01), wr(0x8FFF, 0x01)};
		EXPECT_EQ(log, want) << host::to_string(log);
		EXPECT_EQ(z80_get_pc(), c.target + 1u) << "one NOP ran at the entry";
		EXPECT_EQ(z80_get_sp(), 0x8FFEu);
		EXPECT_EQ(Z80.pending_cycles, 0) << "charged to this slice";
		EXPECT_EQ(Z80.iff1, 0);
	}
}

TEST_F(Robustness, LineRaisedInsideTheInstructionAfterEI) {
	load(0x100, {0xFB, 0x3A, 0x00, 0x80, 0x00});
	z80_set_pc(0x100);
	set(Z80_R_SP, 0x9000);
	set(Z80_R_IM, 1);
	host::bus16().on_read = [](uint32_t) {
		z80_set_irq_line(0, 1);
		EXPECT_EQ(z80_get_sp(), 0x9000u);
		return 0x42;
	};
	z80_execute(1);
	EXPECT_EQ(A(), 0x42u);
	EXPECT_EQ(z80_get_sp(), 0x8FFEu);
	EXPECT_EQ(mem(0x8FFE), 0x04) << "the address after the load";
	EXPECT_EQ(mem(0x8FFF), 0x01);
	EXPECT_EQ(z80_get_pc(), 0x38u);
}

TEST_F(Robustness, LineStatesCountOnlyAsZeroOrNonZero) {
	set(Z80_R_SP, 0x9000);
	z80_set_nmi_line(0x100);
	EXPECT_EQ(z80_get_pc(), 0x66u) << "0x100 is a raised line";
	EXPECT_NE(Z80.nmi_line, 0);
	EXPECT_EQ(Z80.pending_cycles, 11);
	for (int same : {1, 0x100, 2, -1, 0x200}) {
		z80_set_nmi_line(same);
		EXPECT_EQ(Z80.pending_cycles, 11) << "still raised: " << same;
	}
	z80_set_nmi_line(0);
	EXPECT_EQ(Z80.nmi_line, 0);
	z80_set_nmi_line(0x300);
	EXPECT_EQ(Z80.pending_cycles, 22);

	fresh();
	set(Z80_R_SP, 0x9000);
	set(Z80_R_IM, 1);
	z80_set_irq_line(0, 0x100);  // interrupts off: stored
	EXPECT_NE(Z80.irq_line, 0);
	EXPECT_NE(reg(Z80_R_IRQ_LINE), 0u);
	load(0x0000, {0xFB, 0x00});
	z80_execute(1);
	EXPECT_EQ(z80_get_pc(), 0x38u) << "EI sees the stored line";
	EXPECT_EQ(g_ack_lines, std::vector<int>{0});

	fresh();
	set(Z80_R_IFF1, 1);
	set(Z80_R_IM, 1);
	z80_set_irq_line(0, 0x1000);
	EXPECT_EQ(z80_get_pc(), 0x38u) << "taken at once";

	daisy(1);
	g_ack_result = 0x001;
	z80_set_irq_line(0, 0x100);
	EXPECT_EQ(g_ack_lines, std::vector<int>{0}) << "the chain is asked for a raised line";
	EXPECT_EQ(Z80.daisy_state[0], 1);
}

// A record copied in with any non-zero NMI byte holds a raised line: raising
// it again is no edge.
TEST_F(Robustness, StoredNmiStateOfACopiedRecordCountsAsRaised) {
	for (uint8_t stored : {uint8_t{2}, uint8_t{0x80}, uint8_t{0xFF}}) {
		SCOPED_TRACE(int(stored));
		fresh();
		set(Z80_R_SP, 0x9000);
		z80_set_pc(0x1234);
		Z80_Regs rec;
		z80_get_context(&rec);
		rec.nmi_line = stored;
		z80_set_context(&rec);
		z80_set_nmi_line(1);
		EXPECT_EQ(z80_get_pc(), 0x1234u) << "no NMI entered";
		EXPECT_EQ(Z80.pending_cycles, 0);
		z80_set_nmi_line(0);
		z80_set_nmi_line(1);
		EXPECT_EQ(z80_get_pc(), 0x66u) << "a fall and a rise is an edge";
		EXPECT_EQ(Z80.pending_cycles, 11);
	}
}

// The slice's last boundary takes an IRQ whose entry raises NMI (from the
// acknowledge callback or from one of the entry's stack writes).  The NMI
// belongs to this record and this slice: it is entered before execute
// returns, and a record swapped in afterwards runs undisturbed.
TEST_F(Robustness, RequestsRaisedByTheLastEntryOfASliceAreTakenBeforeItReturns) {
	enum Where { kAck, kStackWrite };
	for (Where where : {kAck, kStackWrite}) {
		SCOPED_TRACE(where == kAck ? "from the acknowledge callback" : "from a stack write");
		fresh();
		load(0x100, {0x32, 0x00, 0x91});  // LD (0x9100),A: its write raises IRQ
		z80_set_pc(0x100);
		set(Z80_R_SP, 0x9000);
		set(Z80_R_IFF1, 1);
		set(Z80_R_IFF2, 1);
		set(Z80_R_IM, 1);
		Z80_Regs other;
		z80_get_context(&other);
		other.pc = 0x200;  // NOPs
		host::bus16().on_write = [where](uint32_t a, uint32_t) {
			if (a == 0x9100) z80_set_irq_line(0, 1);
			if (where == kStackWrite && a == 0x8FFF) z80_set_nmi_line(1);
		};
		if (where == kAck)
			g_ack_hook = [](int) {
				z80_set_nmi_line(1);
				return 0xFF;
			};
		EXPECT_EQ(z80_execute(13), 13 + 13 + 11) << "both entries are charged to this slice";
		EXPECT_EQ(z80_get_pc(), 0x66u) << "the NMI was entered before the return";
		EXPECT_EQ(z80_get_sp(), 0x8FFCu);
		EXPECT_EQ(mem(0x8FFC), 0x38) << "the NMI frame holds the IRQ handler's address";
		EXPECT_EQ(mem(0x8FFD), 0x00);
		EXPECT_EQ(mem(0x8FFE), 0x03) << "the IRQ frame holds the address after the load";
		EXPECT_EQ(mem(0x8FFF), 0x01);
		EXPECT_EQ(Z80.pending_cycles, 0);

		host::bus16().on_write = nullptr;
		g_ack_hook = nullptr;
		Z80_Regs mine;
		z80_get_context(&mine);
		z80_set_context(&other);
		EXPECT_EQ(z80_execute(8), 8);
		EXPECT_EQ(z80_get_pc(), 0x202u) << "the other record takes no NMI of the first";
		EXPECT_EQ(z80_get_sp(), 0x9000u);
		z80_set_context(&mine);
		EXPECT_EQ(z80_execute(4), 4);
		EXPECT_EQ(z80_get_pc(), 0x67u) << "nor does the first take it twice";
	}
}

// A host that lowers and raises NMI from every stack write of every entry
// asks for entries without end; the slice still comes back.
TEST_F(Robustness, NmiRaisedFromEveryStackWriteStillEndsTheSlice) {
	load(0x100, {0x32, 0x00, 0x91});
	z80_set_pc(0x100);
	set(Z80_R_SP, 0x9000);
	long writes = 0;
	bool runaway = false;
	host::bus16().on_write = [&](uint32_t a, uint32_t) {
		// Watchdog: a slice that never returns fails instead of hanging.
		if (++writes > 1000000) {
			runaway = true;
			return;
		}
		if (a == 0x9100 || (a & 1) == 0) {
			z80_set_nmi_line(0);
			z80_set_nmi_line(1);
		}
	};
	const int used = z80_execute(13);
	EXPECT_FALSE(runaway) << "the slice did not return";
	EXPECT_GE(used, 13 + 11);
	EXPECT_EQ((used - 13) % 11, 0) << "only NMI entries were added";
	EXPECT_EQ(z80_get_pc(), 0x66u);
}

// A host function that runs a slice of its own and then raises a line: the
// outer instruction is still running, so the line waits for its boundary.
TEST_F(Robustness, LineRaisedAfterANestedSliceWaitsForTheOuterBoundary) {
	load(0x100, {0x3A, 0x00, 0x90, 0x00, 0x00});  // LD A,(0x9000); NOPs
	z80_set_pc(0x100);
	set(Z80_R_SP, 0x9000);
	set(Z80_R_IFF1, 1);
	set(Z80_R_IFF2, 1);
	set(Z80_R_IM, 1);
	bool checked = false;
	host::bus16().on_read = [&](uint32_t a) {
		if (a == 0x9000 && !checked) {
			checked = true;
			EXPECT_EQ(z80_execute(0), 4) << "one NOP of the nested slice";
			z80_set_irq_line(0, 1);
			EXPECT_EQ(z80_get_sp(), 0x9000u) << "nothing entered inside the outer instruction";
			EXPECT_EQ(Z80.iff1, 1);
			EXPECT_EQ(Z80.pending_cycles, 0);
		}
		return 0x42;
	};
	z80_execute(1);
	EXPECT_TRUE(checked);
	EXPECT_EQ(A(), 0x42u);
	EXPECT_EQ(z80_get_pc(), 0x38u) << "taken at the outer boundary";
	EXPECT_EQ(z80_get_sp(), 0x8FFEu);
}

TEST_F(Robustness, FailedAllocationsRunNothingUntilResetSucceeds) {
	z80_exit();
	host::alloc_reset();
	host::alloc_fail_after(0);
	z80_reset(nullptr);
	host::AllocStats &st = host::alloc_stats();
	EXPECT_EQ(st.allocations, 0);
	load(0x100, {0x3E, 0x12, 0x32, 0x00, 0x80, 0xC6, 0x01});
	z80_set_pc(0x100);
	uint8_t r0 = Z80.r;
	std::vector<Access> log = logged([] { z80_execute(100); });
	EXPECT_TRUE(log.empty()) << host::to_string(log);
	EXPECT_EQ(z80_get_pc(), 0x100u);
	EXPECT_EQ(Z80.r, r0);

	// One of the two tables comes through.
	host::alloc_fail_after(1);
	z80_reset(nullptr);
	EXPECT_EQ(st.allocations, 1);
	EXPECT_TRUE((SZHVC_add == nullptr) != (SZHVC_sub == nullptr));
	z80_set_pc(0x100);
	log = logged([] { z80_execute(100); });
	EXPECT_TRUE(log.empty()) << host::to_string(log);
	EXPECT_EQ(z80_get_pc(), 0x100u);

	// Now only the missing one is allocated.
	host::alloc_fail_after(-1);
	z80_reset(nullptr);
	z80_set_irq_callback(&test_ack);
	EXPECT_EQ(st.allocations, 2);
	EXPECT_EQ(st.live_blocks, 2);
	ASSERT_NE(SZHVC_add, nullptr);
	ASSERT_NE(SZHVC_sub, nullptr);
	EXPECT_EQ(SZHVC_add[(1 << 16) | (0xFF << 8) | 0xFF], 0xB9);
	EXPECT_EQ(SZHVC_sub[(0 << 16) | (0x00 << 8) | 0xFF], 0xBB);
	z80_set_pc(0x100);
	EXPECT_EQ(z80_execute(7 + 13 + 7), 27);
	EXPECT_EQ(A(), 0x13u);
	EXPECT_EQ(mem(0x8000), 0x12);

	z80_exit();
	EXPECT_EQ(st.live_blocks, 0);
	EXPECT_EQ(st.double_frees + st.foreign_frees + st.null_frees, 0);
	z80_reset(nullptr);
}

TEST_F(Robustness, ExitWithOneTableMissingReleasesOnlyTheOther) {
	z80_exit();
	host::alloc_reset();
	host::alloc_fail_after(1);
	z80_reset(nullptr);
	z80_exit();
	host::AllocStats &st = host::alloc_stats();
	EXPECT_EQ(st.live_blocks, 0);
	EXPECT_EQ(st.frees_free + st.frees_zeroru, 1);
	EXPECT_EQ(st.null_frees + st.double_frees + st.foreign_frees, 0);
	host::alloc_fail_after(-1);
	z80_reset(nullptr);
}

// Zero cycle entries make the busy-loop divisions divide by zero if done;
// the re-targeting hook ends the otherwise endless zero-cost slice.
struct ZeroCase {
	const char *name;
	std::vector<uint8_t> code;
	std::vector<std::pair<int, int>> zeros;
};

TEST_F(Robustness, BusyLoopsWithZeroCostsNeverDivide) {
	const ZeroCase cases[] = {
		{"JR to itself", {0x18, 0xFE}, {{0x18, 0}}},
		{"JP to itself", {0xC3, 0x00, 0x10}, {{0xC3, 0}}},
		{"NOP; JR -3", {0x00, 0x18, 0xFD}, {{0x00, 0}, {0x18, 0}}},
		{"EI; JP to the EI", {0xFB, 0xC3, 0x00, 0x10}, {{0x00, 0}, {0xC3, 0}, {0xFB, 0}}},
		{"LD SP,nn; JR -5", {0x31, 0x00, 0x90, 0x18, 0xFB}, {{0x31, 0}, {0x18, 0}}},
	};
	for (const ZeroCase &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		host::Space &s = host::bus16();
		s.set_mode(host::FetchMode::MultiRegion);
		s.set_region(0x1000, 0x1FFF, 1);
		s.make_current();
		std::vector<uint8_t> &img = s.region_image(1);
		for (size_t i = 0; i < c.code.size(); ++i) img[0x1000 + i] = c.code[i];
		patch_table(Z80_CYCLES_MAIN, {});
		for (auto [op, v] : c.zeros) const_cast<unsigned char *>(cc[0])[op] = static_cast<unsigned char>(v);
		set(Z80_R_IFF1, 1);
		z80_set_pc(0x1000);
		int calls = 0;
		s.on_setopbase = [&](uint32_t) {
			ophw = 0xEE;  // every jump finds another region and calls again
			if (++calls >= 4) z80_ICount = 0;
		};
		ophw = 0xEE;
		z80_execute(100);
		EXPECT_GE(calls, 4);
		restore_tables();
	}
}

// A host function may install a table in the middle of a slice that began
// on the built-in tables; its zero counts must not stall that slice either.
TEST_F(Robustness, ZeroCostTableInstalledDuringASliceStillEndsIt) {
	alarm(20);  // a stalled slice ends the process instead of the whole run
	struct Installer {
		const char *name;
		std::function<void(uint8_t *)> arm;  // makes a host function install the table
	};
	const Installer installers[] = {
		{"memory write", [](uint8_t *t) { host::bus16().on_write = [t](uint32_t, uint32_t) { z80_set_cycle_table(Z80_CYCLES_MAIN, t); }; }},
		{"port output", [](uint8_t *t) { host::ports().on_out = [t](uint32_t, uint32_t) { z80_set_cycle_table(Z80_CYCLES_MAIN, t); }; }},
	};
	for (const Installer &in : installers) {
		SCOPED_TRACE(in.name);
		fresh();
		// LD (8000),A; OUT (10),A; JR to itself
		load(0x1000, {0x32, 0x00, 0x80, 0xD3, 0x10, 0x18, 0xFE});
		z80_set_pc(0x1000);
		uint8_t zeros[256];
		std::memcpy(zeros, z80_get_cycle_table(Z80_CYCLES_MAIN), 256);
		zeros[0x18] = 0;
		const void *builtin = z80_get_cycle_table(Z80_CYCLES_MAIN);
		in.arm(zeros);
		z80_execute(100);
		EXPECT_EQ(z80_get_pc(), 0x1005u);
		EXPECT_EQ(z80_get_cycle_table(Z80_CYCLES_MAIN), zeros);
		z80_set_cycle_table(Z80_CYCLES_MAIN, const_cast<void *>(builtin));
	}
	alarm(0);
}

TEST_F(Robustness, CountsAtTheIntLimits) {
	// z80_burn near INT_MAX.
	z80_ICount = 0;
	uint8_t r0 = Z80.r;
	z80_burn(INT_MAX);
	EXPECT_LE(z80_ICount, 0);
	EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), 0) << "0x20000000 passes of 4";
	z80_ICount = 100;
	z80_burn(INT_MAX);
	EXPECT_LE(z80_ICount, 0);
	z80_ICount = INT_MIN + 3;
	z80_burn(1000);
	EXPECT_LE(z80_ICount, 0);

	// A host function burning cycles in a slice begun with the lowest budget:
	// the counter stays spent, so the slice ends after that instruction.
	fresh();
	load(0x100, {0x3A, 0x00, 0x80, 0xC3, 0x00, 0x01});  // LD A,(0x8000); JP 0x100
	int reads = 0;
	host::bus16().on_read = [&](uint32_t) {
		if (++reads == 1) z80_burn(1000);
		if (reads >= 50) z80_ICount = 0;  // stop a runaway slice quickly
		return 0;
	};
	z80_set_pc(0x100);
	z80_execute(INT_MIN);
	EXPECT_EQ(reads, 1) << "the slice went on after its budget was spent";
	host::bus16().on_read = nullptr;
	fresh();

	// Budgets at the limits with cycles owed.
	load(0x100, {0x00, 0x00});
	z80_set_pc(0x100);
	Z80.pending_cycles = 13;
	z80_execute(INT_MIN);
	EXPECT_EQ(z80_get_pc(), 0x101u) << "one instruction";
	Z80.pending_cycles = INT_MAX;
	z80_execute(-100);
	EXPECT_EQ(z80_get_pc(), 0x102u);
	Z80.pending_cycles = INT_MIN;
	load(0x102, {0x76});
	int used = z80_execute(100);
	(void)used;
	EXPECT_EQ(Z80.halted, 1);

	// A HALT burning a budget of INT_MAX.
	fresh();
	load(0x100, {0x76});
	z80_set_pc(0x100);
	used = z80_execute(INT_MAX);
	EXPECT_GT(used, 0) << "cycles used are never negative";
	EXPECT_EQ(Z80.halted, 1);

	// A jump to itself skipping almost INT_MAX cycles.
	fresh();
	load(0x100, {0xC3, 0x00, 0x01});
	z80_set_pc(0x100);
	used = z80_execute(INT_MAX);
	EXPECT_GT(used, 0);
	EXPECT_EQ(z80_get_pc(), 0x100u);

	// Owed cycles piling up near INT_MAX.
	fresh();
	Z80.pending_cycles = INT_MAX - 5;
	set(Z80_R_SP, 0x9000);
	z80_set_nmi_line(1);
	EXPECT_GT(Z80.pending_cycles, 0) << "owed cycles do not wrap negative";
	z80_execute(0);
}

struct EIBusyCase {
	const char *name;
	uint16_t org;    // where the bytes go
	uint16_t start;  // where execution starts (the EI)
	std::vector<uint8_t> code;
	std::vector<RegVal> set;
	int used;
	unsigned pc;
	std::vector<RegVal> expect;
};

// With an interrupt about to be taken after the instruction that follows EI,
// no busy-loop form may spend the slice first: the entry follows at once and
// the rest of the slice runs at 0x38.
TEST_F(Robustness, NoBusyLoopSkippingInsideEI) {
	const EIBusyCase cases[] = {
		{"JR to itself", 0x100, 0x100, {0xFB, 0x18, 0xFE}, {}, 113, 0x38 + 21, {}},
		{"JR to the EI", 0x100, 0x100, {0xFB, 0x18, 0xFD}, {}, 113, 0x38 + 21, {}},
		{"JP to itself", 0x100, 0x100, {0xFB, 0xC3, 0x01, 0x01}, {}, 115, 0x38 + 22, {}},
		{"JP to the EI", 0x100, 0x100, {0xFB, 0xC3, 0x00, 0x01}, {}, 115, 0x38 + 22, {}},
		{"JR to LD SP,nn", 0x100, 0x102, {0x31, 0x00, 0xFB, 0x18, 0xFB}, {}, 113, 0x38 + 21,
		 {{Z80_R_SP, 0x8FFE}}},
		{"countdown", 0x100, 0x100, {0xFB, 0x0B, 0x78, 0xB1, 0x20, 0xFB}, {{Z80_R_BC, 0x100}}, 115, 0x38 + 23,
		 {{Z80_R_BC, 0x00FF}}},
	};
	for (const EIBusyCase &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		load(c.org, c.code);
		set(Z80_R_SP, 0x9000);
		set(Z80_R_IM, 1);
		for (const RegVal &rv : c.set) set(rv.reg, rv.value);
		z80_set_irq_line(0, 1);
		z80_set_pc(c.start);
		EXPECT_EQ(z80_execute(100), c.used);
		EXPECT_EQ(z80_get_pc(), c.pc);
		EXPECT_EQ(g_ack_lines, std::vector<int>{0});
		for (const RegVal &rv : c.expect) EXPECT_EQ(reg(rv.reg), rv.value) << reg_name(rv.reg);
	}
}

TEST_F(Robustness, MissingAcknowledgeCallbackReadsAsFF) {
	const std::pair<uint8_t, unsigned> modes[] = {{0, 0x38}, {1, 0x38}, {2, 0x3412}};
	for (auto [im, pc] : modes) {
		SCOPED_TRACE(int(im));
		host::reset();
		z80_reset(nullptr);  // forgets the callback
		load(0x20FF, {0x12, 0x34});
		set(Z80_R_IFF1, 1);
		set(Z80_R_IM, im);
		set(Z80_R_I, 0x20);
		set(Z80_R_SP, 0x9000);
		z80_set_irq_line(0, 1);
		EXPECT_EQ(z80_get_pc(), pc);
		z80_set_irq_callback(nullptr);
		set(Z80_R_IFF1, 1);
		z80_set_irq_line(0, 1);
		EXPECT_EQ(z80_get_pc(), pc);
	}
	z80_set_irq_callback(&test_ack);
}

TEST_F(Robustness, DaisyWithoutCallbackTakesFFAsTheResult) {
	daisy(2);
	z80_set_irq_callback(nullptr);
	set(Z80_R_IFF1, 1);
	set(Z80_R_IM, 1);
	set(Z80_R_SP, 0x9000);
	z80_set_irq_line(0, 1);
	EXPECT_EQ(Z80.daisy_state[0], 0xFF);
	EXPECT_EQ(Z80.daisy_in_service, 0);
	EXPECT_EQ(g_entry_calls, std::vector<int>{10});
	EXPECT_EQ(z80_get_pc(), 0x38u);
	z80_set_irq_callback(&test_ack);
}

TEST_F(Robustness, DaisyDevicesWithoutEntryOrReti) {
	daisy(2, false, false);
	set(Z80_R_IFF1, 1);
	set(Z80_R_IM, 2);
	set(Z80_R_I, 0x20);
	set(Z80_R_SP, 0x9000);
	load(0x20FF, {0x12, 0x34});
	g_ack_result = 0x103;  // device 1 in service and requesting
	z80_set_irq_line(0, 1);
	EXPECT_EQ(z80_get_pc(), 0x3412u) << "a missing entry gives vector 0xFF";
	load(0x3412, {0xED, 0x4D});  // RETI with device 1 in service
	z80_execute(1);
	EXPECT_EQ(z80_get_pc(), 0x0000u) << "popped the pushed pc";
	EXPECT_TRUE(g_reti_calls.empty());
}

}  // namespace
}  // namespace z80test
