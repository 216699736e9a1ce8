// Maskable interrupts in modes 0, 1 and 2, the NMI, RETN and RETI, and the
// daisy chain protocol.
#include "z80_fixture.h"

namespace z80test {
namespace {

using Interrupts = Z80Test;

// Daisy devices that record their calls.
std::vector<int> g_entries;
std::vector<int> g_retis;
// All devices in the chain return this same value from dev_entry. install() puts it back to 0xFF,
// so a test that needs another vector sets it after install().
int g_entry_vector = 0xFF;
int dev_entry(int param) {
	g_entries.push_back(param);
	return g_entry_vector;
}
void dev_reti(int param) { g_retis.push_back(param); }

class DaisyTest : public Z80Test {
protected:
	void install(int count) {
		std::vector<DaisyDevice> t;
		// Each device gets 100 plus its index as param, so the recorded calls name the device: 102
		// in g_entries or g_retis means device 2.
		for (int k = 0; k < count; ++k) t.push_back({nullptr, dev_entry, dev_reti, 100 + k});
		// The entry with null handlers and -1 ends the chain.
		t.push_back({nullptr, nullptr, nullptr, -1});
		z80_reset(t.data());
		z80_set_irq_callback(&test_ack);
		g_entries.clear();
		g_retis.clear();
		g_entry_vector = 0xFF;
	}
	// Sets the flip-flops straight in the state, so a request that is already waiting is not taken
	// by this call.
	void enable() {
		Z80.iff1 = 1;
		Z80.iff2 = 1;
	}
};

// Pass the stack pointer as it is after the push. The bytes are read from RAM, not from an access
// log, so this also works after z80_execute(). The cast lets the high byte wrap from 0xFFFF to
// address 0.
void expect_pushed(uint16_t sp, uint16_t value) {
	EXPECT_EQ(z80_get_sp(), sp);
	EXPECT_EQ(host::bus16().ram[sp], value & 0xFF) << "low byte at sp";
	EXPECT_EQ(host::bus16().ram[static_cast<uint16_t>(sp + 1)], value >> 8) << "high byte above it";
}

TEST_F(Interrupts, ModeOneEntry) {
	set(Z80_R_IFF1, 1);
	set(Z80_R_IFF2, 1);
	set(Z80_R_IM, 1);
	set(Z80_R_PC, 0x1234);
	set(Z80_R_SP, 0x8000);
	g_ack_result = 0x5A;  // ignored in mode 1
	set(Z80_R_R, 0x42);
	std::vector<Access> log = logged([] { z80_set_irq_line(Z80_INT_IRQ, LINE_ACTIVE); });
	EXPECT_EQ(reg(Z80_R_R), 0x42u) << "entries do not count in R";
	// The whole log is compared: the low byte goes to the lower address first, and the entry reads
	// nothing from memory.
	EXPECT_EQ(log, (std::vector<Access>{wr(0x7FFE, 0x34), wr(0x7FFF, 0x12)})) << host::to_string(log);
	EXPECT_EQ(g_ack_lines, std::vector<int>{0});
	EXPECT_EQ(z80_get_pc(), 0x38u);
	EXPECT_EQ(z80_get_sp(), 0x7FFEu);
	EXPECT_EQ(Z80.iff1, 0);
	EXPECT_EQ(Z80.iff2, 0);
	// The field holds a 32-bit marker that no 16-bit address can equal; read as a register it
	// shows only the low 16 bits.
	EXPECT_EQ(reg(PSEUDO_REG_PREV_PC), 0xFFFFu);
	EXPECT_EQ(Z80.prev_pc, 0xFFFFFFFFu);
	EXPECT_EQ(Z80.pending_cycles, 13);
	// Taking the interrupt does not lower the line; it stays up until the caller sets it to 0.
	EXPECT_EQ(Z80.irq_line, 1);
	// The entry is charged to the next slice.
	EXPECT_EQ(z80_execute(1), 4 + 13);
	EXPECT_EQ(Z80.pending_cycles, 0);
	EXPECT_EQ(z80_get_pc(), 0x39u);
}

struct Mode2Case {
	uint8_t i;
	// Only the low byte counts. With I = 0x20, 0x1234FF13 gives table address 0x2013: the upper
	// bits are dropped and the odd low bit is kept. A result of -1 acts as 0xFF.
	int vector;
	uint16_t table;
};

TEST_F(Interrupts, ModeTwoReadsTheVectorTable) {
	const Mode2Case cases[] = {{0x20, 0x12, 0x2012}, {0x20, 0x1234FF13, 0x2013}, {0x00, 0x00, 0x0000},
	                           {0xFF, 0xFE, 0xFFFE}, {0xFF, 0xFF, 0xFFFF}, {0x80, -1, 0x80FF}};
	for (const Mode2Case &c : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << "I " << int(c.i) << " vector " << c.vector);
		fresh();
		// For I = 0xFF and vector 0xFF the table starts at 0xFFFF, so the high byte is read from
		// address 0x0000.
		uint16_t next = static_cast<uint16_t>(c.table + 1);
		// The handler address is stored low byte first: 0xCD then 0xAB sends the PC to 0xABCD.
		load(c.table, {0xCD});
		load(next, {0xAB});
		set(Z80_R_IFF1, 1);
		set(Z80_R_IM, 2);
		set(Z80_R_I, c.i);
		set(Z80_R_PC, 0x4321);
		set(Z80_R_SP, 0x9000);
		g_ack_result = c.vector;
		std::vector<Access> log = logged([] { z80_set_irq_line(0, 1); });
		// The return address is pushed before the table is read. This order would matter if the
		// stack and the table overlapped.
		EXPECT_EQ(log, (std::vector<Access>{wr(0x8FFE, 0x21), wr(0x8FFF, 0x43), rd(c.table, 0xCD), rd(next, 0xAB)}))
			<< host::to_string(log);
		EXPECT_EQ(z80_get_pc(), 0xABCDu);
		EXPECT_EQ(Z80.pending_cycles, 17);
		EXPECT_EQ(g_ack_lines, std::vector<int>{0});
	}
}

struct Mode0Case {
	// Bits 16 to 23 select the instruction: 0xCD is a call and 0xC3 a jump, both to the low 16
	// bits. Anything else is a restart at the low byte masked with 0x38, so 0xE9 goes to 0x28 and
	// 0x1234CF to 0x08. Bits 24 and up are ignored.
	int vector;
	// Values other than 0, 1 and 2 behave as mode 0, as the rows with 3, 0x80 and 0xFF show.
	uint8_t im;
	uint16_t pc;
	// Calls and restarts push the return address; a jump leaves the stack alone.
	bool push;
	int owed;
};

TEST_F(Interrupts, ModeZeroTakesTheInstructionFromTheBus) {
	const Mode0Case cases[] = {
		{0xCD1234, 0, 0x1234, true, 19},   {0x7FCD1234, 0, 0x1234, true, 19}, {0xC31234, 0, 0x1234, false, 12},
		{int(0xFFC3ABCDu), 0, 0xABCD, false, 12}, {0xFF, 0, 0x38, true, 13},        {0xD7, 0, 0x10, true, 13},
		{0xC7, 0, 0x00, true, 13},         {0x1234CF, 0, 0x08, true, 13},    {0x00, 0, 0x00, true, 13},
		{0xE9, 0, 0x28, true, 13},         {0xCD1234, 3, 0x1234, true, 19},  {0xFF, 0xFF, 0x38, true, 13},
		{0xC31234, 0x80, 0x1234, false, 12},
	};
	for (const Mode0Case &c : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << "vector " << c.vector << " im " << int(c.im));
		fresh();
		set(Z80_R_IFF1, 1);
		set(Z80_R_IFF2, 1);
		Z80.im = c.im;
		set(Z80_R_PC, 0x5678);
		set(Z80_R_SP, 0x9000);
		g_ack_result = c.vector;
		std::vector<Access> log = logged([] { z80_set_irq_line(0, 1); });
		std::vector<Access> want;
		// For a jump the wanted log stays empty, so the entry may not touch memory at all.
		if (c.push) want = {wr(0x8FFE, 0x78), wr(0x8FFF, 0x56)};
		EXPECT_EQ(log, want) << host::to_string(log);
		EXPECT_EQ(z80_get_pc(), c.pc);
		EXPECT_EQ(z80_get_sp(), c.push ? 0x8FFEu : 0x9000u);
		EXPECT_EQ(Z80.pending_cycles, c.owed);
		EXPECT_EQ(Z80.iff1, 0);
		EXPECT_EQ(Z80.iff2, 0);
	}
}

struct OwedCase {
	uint8_t im;
	int vector;
	int owed;
};

TEST_F(Interrupts, EntriesOweCyclesFromTheInstalledTable) {
	// Mode 2 owes the table cost of 0xCD as it stands. Mode 1 owes the cost of 0xFF plus 2, and
	// mode 0 the cost of its own instruction plus 2, so 0xD7 patched to 9 owes 11.
	const OwedCase cases[] = {{2, 0x00, 30}, {1, 0x00, 14 + 2}, {0, 0xCD0000, 30 + 2}, {0, 0xC30000, 21 + 2},
	                          {0, 0xD7, 9 + 2}, {0, 0xFF, 14 + 2}};
	for (const OwedCase &c : cases) {
		SCOPED_TRACE(testing::Message() << "im " << int(c.im) << std::hex << " vector " << c.vector);
		fresh();
		// The four patched costs all differ, so a lookup of the wrong opcode changes the result.
		patch_table(Z80_CYCLES_MAIN, {{0xCD, 30}, {0xC3, 21}, {0xFF, 14}, {0xD7, 9}});
		set(Z80_R_IFF1, 1);
		set(Z80_R_IM, c.im);
		set(Z80_R_SP, 0x9000);
		g_ack_result = c.vector;
		z80_set_irq_line(0, 1);
		EXPECT_EQ(Z80.pending_cycles, c.owed);
		// Put the tables back on every pass, or the patched costs would leak into later tests.
		restore_tables();
	}
}

TEST_F(Interrupts, LineRaisedWhileDisabledWaitsForEI) {
	load(0x100, {0x00, 0xFB, 0x00, 0x00});
	z80_set_pc(0x100);
	set(Z80_R_IM, 1);
	set(Z80_R_SP, 0x9000);
	// A copy of the whole state, taken before the line rises. Only irq_line is then changed in the
	// copy, so a write to any other field makes the memcmp fail.
	Z80_Regs before;
	std::memcpy(&before, &Z80, sizeof before);
	std::vector<Access> log = logged([] { z80_set_irq_line(0, 1); });
	EXPECT_TRUE(log.empty());
	EXPECT_TRUE(g_ack_lines.empty());
	EXPECT_EQ(Z80.irq_line, 1);
	before.irq_line = 1;
	EXPECT_EQ(std::memcmp(&before, &Z80, sizeof Z80), 0) << "only the line state is stored";

	// The loop never polls: the NOP runs and nothing is taken.
	EXPECT_EQ(z80_execute(1), 4);
	EXPECT_EQ(z80_get_pc(), 0x101u);
	// EI, then the NOP after it, then the entry with the address after that NOP.
	EXPECT_EQ(z80_execute(1), 8 + 13);
	EXPECT_EQ(g_ack_lines, std::vector<int>{0});
	EXPECT_EQ(z80_get_pc(), 0x38u);
	// EI sits at 0x101 and the NOP it protects at 0x102, so the return address is 0x103.
	expect_pushed(0x8FFE, 0x103);
}

TEST_F(Interrupts, RefusedInterruptIsNotRetriedByTheLoop) {
	load(0x100, {0x00, 0x00, 0x00, 0x00});
	z80_set_pc(0x100);
	set(Z80_R_IM, 1);
	// The line rises while IFF1 is still off, so the request is refused here. Setting IFF1
	// afterwards does not bring it back.
	z80_set_irq_line(0, 1);
	set(Z80_R_IFF1, 1);  // enabling by register write takes nothing either
	set(Z80_R_IFF2, 1);
	// Sixteen cycles are four NOPs, which end at 0x104 with no entry although the line is up and
	// IFF1 is set.
	EXPECT_EQ(z80_execute(16), 16);
	EXPECT_EQ(z80_get_pc(), 0x104u);
	EXPECT_TRUE(g_ack_lines.empty());
}

TEST_F(Interrupts, AnyLineNumberRaisesTheOneLineAndTheCallbackGetsZero) {
	for (int line : {0, 1, 5, -1}) {
		fresh();
		set(Z80_R_IFF1, 1);
		set(Z80_R_IM, 1);
		// Without a daisy chain the line number is dropped. With a chain the callback receives it,
		// as CallbackGetsTheLineNumberAndZeroStatesAreNotReported checks.
		z80_set_irq_line(line, 1);
		EXPECT_EQ(g_ack_lines, std::vector<int>{0}) << line;
		EXPECT_EQ(z80_get_pc(), 0x38u) << line;
	}
}

TEST_F(Interrupts, LineStateZeroNeverCallsTheCallback) {
	set(Z80_R_IFF1, 1);
	set(Z80_R_IM, 1);
	z80_set_irq_line(0, 0);
	EXPECT_TRUE(g_ack_lines.empty());
	EXPECT_EQ(z80_get_pc(), 0u);
	EXPECT_EQ(Z80.irq_line, 0);
}

TEST_F(Interrupts, EntryWhileHaltedPushesTheAddressAfterTheHalt) {
	load(0x100, {0x76});
	z80_set_pc(0x100);
	set(Z80_R_IM, 1);
	set(Z80_R_SP, 0x9000);
	z80_execute(20);
	ASSERT_EQ(Z80.halted, 1);
	// While halted the PC stays on the HALT opcode. The entry has to step over it before pushing,
	// otherwise the return would halt again.
	ASSERT_EQ(z80_get_pc(), 0x100u);
	set(Z80_R_IFF1, 1);
	z80_set_irq_line(0, 1);
	EXPECT_EQ(Z80.halted, 0);
	EXPECT_EQ(z80_get_pc(), 0x38u);
	expect_pushed(0x8FFE, 0x101);
}

TEST_F(Interrupts, RegisterNumbersReachTheLineSetters) {
	set(Z80_R_IFF1, 1);
	set(Z80_R_IM, 1);
	set(Z80_R_PC, 0x200);
	set(Z80_R_SP, 0x9000);
	set(Z80_R_IRQ_LINE, 1);
	EXPECT_EQ(g_ack_lines, std::vector<int>{0});
	EXPECT_EQ(z80_get_pc(), 0x38u);
	EXPECT_EQ(reg(Z80_R_IRQ_LINE), 1u);

	set(Z80_R_NMI_LINE, 1);
	// The interrupt entry has just cleared IFF1, yet the NMI is taken: it does not depend on the
	// enable.
	EXPECT_EQ(z80_get_pc(), 0x66u);
	EXPECT_EQ(reg(Z80_R_NMI_LINE), 1u);
	EXPECT_EQ(Z80.pending_cycles, 13 + 11);
	expect_pushed(0x8FFC, 0x38);
}

TEST_F(Interrupts, NmiEntersOnEachRiseOfTheLine) {
	host::Space &s = host::bus16();
	s.set_mode(host::FetchMode::MultiRegion);
	s.set_region(0x1000, 0x1FFF, 1);
	s.make_current();
	z80_set_pc(0x1234);  // the window now maps region 1
	set(Z80_R_SP, 0x9000);
	set(Z80_R_IFF1, 1);
	set(Z80_R_IFF2, 1);
	set(Z80_R_R, 0x17);
	std::vector<Access> log = logged([] { z80_set_nmi_line(1); });
	EXPECT_EQ(reg(Z80_R_R), 0x17u) << "entries do not count in R";
	// No retargeting: the NMI entry keeps the window of the interrupted code.
	EXPECT_EQ(log, (std::vector<Access>{wr(0x8FFE, 0x34), wr(0x8FFF, 0x12)})) << host::to_string(log);
	// The window still belongs to region 1, though the PC is now 0x66, outside 0x1000 to 0x1FFF.
	EXPECT_EQ(ophw, 1);
	EXPECT_EQ(z80_get_pc(), 0x66u);
	EXPECT_EQ(Z80.iff1, 0);
	EXPECT_EQ(Z80.iff2, 1) << "kept for RETN";
	EXPECT_EQ(Z80.prev_pc, 0xFFFFFFFFu);
	EXPECT_EQ(Z80.pending_cycles, 11);
	EXPECT_TRUE(g_ack_lines.empty());

	log = logged([] { z80_set_nmi_line(1); });
	EXPECT_TRUE(log.empty()) << "same state: nothing";
	EXPECT_EQ(Z80.pending_cycles, 11);
	// Lowering the line enters nothing, but it is needed before the next rise can count.
	z80_set_nmi_line(0);
	EXPECT_EQ(z80_get_pc(), 0x66u);
	EXPECT_EQ(Z80.nmi_line, 0);
	z80_set_nmi_line(1);
	EXPECT_EQ(Z80.pending_cycles, 22);
	// The second entry interrupts the first at 0x66, so 0x66 is pushed two bytes below the first
	// return address.
	expect_pushed(0x8FFC, 0x66);
}

TEST_F(Interrupts, NmiWhileHalted) {
	load(0x100, {0x76});
	z80_set_pc(0x100);
	set(Z80_R_SP, 0x9000);
	set(Z80_R_IFF2, 1);
	z80_execute(8);
	ASSERT_EQ(Z80.halted, 1);
	z80_set_nmi_line(1);
	EXPECT_EQ(Z80.halted, 0);
	expect_pushed(0x8FFE, 0x101);
	EXPECT_EQ(Z80.iff2, 1);
	EXPECT_EQ(Z80.pending_cycles, 11);
	EXPECT_EQ(z80_execute(1), 4 + 11);
	EXPECT_EQ(z80_get_pc(), 0x67u);
}

TEST_F(Interrupts, EntriesBeforeASliceAreChargedTogether) {
	set(Z80_R_SP, 0x9000);
	set(Z80_R_IM, 1);
	// The NMI clears IFF1, so the enable has to be set after it for the maskable interrupt to be
	// taken as well. The two entries owe 11 + 13 = 24 cycles.
	z80_set_nmi_line(1);
	set(Z80_R_IFF1, 1);
	z80_set_irq_line(0, 1);
	EXPECT_EQ(Z80.pending_cycles, 24);
	EXPECT_EQ(z80_execute(1), 4 + 24);
}

struct RetnCase {
	uint8_t op;
	uint8_t iff1, iff2, line;
	uint8_t iff1_after;
	bool taken;
};

TEST_F(Interrupts, RetnRestoresTheEnableAndMayTakeAnInterrupt) {
	// An interrupt is taken only when RETN turns IFF1 from 0 to 1 while the line is up. With IFF1
	// already 1 nothing is taken, even with the line raised.
	const RetnCase cases[] = {
		{0x45, 0, 1, 1, 0, true}, {0x55, 0, 1, 1, 0, true}, {0x65, 0, 1, 1, 0, true}, {0x75, 0, 1, 1, 0, true},
		{0x45, 0, 1, 0, 1, false}, {0x45, 1, 0, 1, 0, false}, {0x45, 1, 1, 1, 1, false}, {0x45, 0, 0, 1, 0, false},
	};
	for (const RetnCase &c : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << "ED " << int(c.op) << " iff1 " << int(c.iff1) << " iff2 "
		                                << int(c.iff2) << " line " << int(c.line));
		fresh();
		load(0x100, {0xED, c.op});
		load(0x8000, {0x34, 0x12});
		z80_set_pc(0x100);
		set(Z80_R_SP, 0x8000);
		set(Z80_R_IM, 1);
		z80_set_irq_line(0, c.line);  // interrupts are off here
		// Written after the line is raised, so that RETN is the first point where the request can
		// be taken.
		Z80.iff1 = c.iff1;
		Z80.iff2 = c.iff2;
		int used = z80_execute(1);
		if (c.taken) {
			EXPECT_EQ(used, 8 + 13) << "the entry is charged to the slice that took it";
			EXPECT_EQ(z80_get_pc(), 0x38u);
			// RETN pops 0x1234 and moves SP to 0x8002; the entry then pushes the same address back
			// to 0x8000.
			expect_pushed(0x8000, 0x1234);
			EXPECT_EQ(Z80.iff1, 0);
			EXPECT_EQ(Z80.iff2, 0);
			EXPECT_EQ(reg(PSEUDO_REG_PREV_PC), 0xFFFFu);
			EXPECT_EQ(g_ack_lines, std::vector<int>{0});
		} else {
			EXPECT_EQ(used, 8);
			EXPECT_EQ(z80_get_pc(), 0x1234u);
			EXPECT_EQ(z80_get_sp(), 0x8002u);
			EXPECT_EQ(Z80.iff1, c.iff1_after);
			EXPECT_EQ(Z80.iff2, c.iff2);
			EXPECT_TRUE(g_ack_lines.empty());
		}
	}
}

TEST_F(DaisyTest, RetnTakesARequestOfTheChain) {
	install(2);
	load(0x100, {0xED, 0x45});
	load(0x8000, {0x34, 0x12});
	z80_set_pc(0x100);
	set(Z80_R_SP, 0x8000);
	set(Z80_R_IM, 1);
	g_ack_result = 0x001;
	z80_set_irq_line(0, 1);  // device 0 requests, interrupts are off
	z80_set_irq_line(0, 0);  // the line drops, the request stays
	ASSERT_EQ(Z80.daisy_request, 0);
	ASSERT_EQ(Z80.irq_line, 0);
	// IFF1 is still off; RETN turns it on from this. The line is down by now, so the stored
	// daisy_request alone causes the entry.
	Z80.iff2 = 1;
	EXPECT_EQ(z80_execute(1), 8 + 13);
	EXPECT_EQ(g_entries, std::vector<int>{100});
	EXPECT_EQ(z80_get_pc(), 0x38u);
	EXPECT_EQ(Z80.daisy_request, -1);
}

TEST_F(DaisyTest, RetiCallsTheDeviceInService) {
	for (uint8_t op : {0x4D, 0x5D, 0x6D, 0x7D}) {
		SCOPED_TRACE(int(op));
		install(4);
		load(0x100, {0xED, op});
		load(0x8000, {0x34, 0x12});
		z80_set_pc(0x100);
		set(Z80_R_SP, 0x8000);
		g_ack_result = 0x202;  // device 2 in service
		z80_set_irq_line(0, 1);
		ASSERT_EQ(Z80.daisy_in_service, 2);
		// The two flip-flops differ on purpose: if RETI copied IFF2 to IFF1 as RETN does, the
		// check below would see 0.
		Z80.iff1 = 1;
		Z80.iff2 = 0;
		EXPECT_EQ(z80_execute(1), 8);
		EXPECT_EQ(g_retis, std::vector<int>{102});
		EXPECT_EQ(z80_get_pc(), 0x1234u);
		EXPECT_EQ(z80_get_sp(), 0x8002u);
		EXPECT_EQ(Z80.iff1, 1);
		EXPECT_EQ(Z80.iff2, 0);
		// RETI only calls the device's handler. The chain state stays as it was until the callback
		// reports a new state for that device.
		EXPECT_EQ(Z80.daisy_in_service, 2);
		EXPECT_EQ(Z80.daisy_state[2], 2);
	}
}

TEST_F(DaisyTest, RetiWithoutADeviceInServiceCallsNothing) {
	install(2);
	load(0x100, {0xED, 0x4D});
	z80_set_pc(0x100);
	set(Z80_R_SP, 0x8000);
	EXPECT_EQ(z80_execute(1), 8);
	EXPECT_TRUE(g_retis.empty());
}

struct DaisyStep {
	// The high byte is the device index and the low byte its new state: bit 0 requests, bit 1 is
	// in service. So 0x303 sets both for device 3.
	int result;
	uint8_t iff1;
	uint8_t state[4];
	// Expected values after the step. An entry sets the request back to -1 but leaves the device's
	// state byte alone, while a refused request keeps its device index.
	int8_t request, service;
	int entry;  // param of the device whose entry runs, or -1
};

TEST_F(DaisyTest, ChainStatesDecideWhoIsServed) {
	install(4);
	set(Z80_R_IM, 1);
	set(Z80_R_SP, 0x9000);
	// The steps build on each other, as the chain is installed only once. Request and service are
	// worked out again only when a reported state differs from the stored one. That is why the
	// repeated 0x101 enters nothing, while 0x000, which changes only device 0, makes device 2
	// enter again.
	const DaisyStep steps[] = {
		{0x101, 1, {0, 1, 0, 0}, -1, -1, 101},
		{0x101, 1, {0, 1, 0, 0}, -1, -1, -1},  // no change, nothing happens
		{0x201, 1, {0, 1, 1, 0}, -1, -1, 102},  // the last pending device wins
		{0x102, 0, {0, 2, 1, 0}, 2, 1, -1},     // device 1 in service, device 2 still requests
		{0x303, 1, {0, 2, 1, 3}, -1, 3, 103},   // device 3 both in service and requesting
		{0x002, 0, {2, 2, 1, 3}, 3, 3, -1},     // recomputed: 3 still requests, interrupts are off
		{0x300, 1, {2, 2, 1, 0}, -1, 1, 102},   // 3 done: 1 in service, 2 after it may interrupt
		{0x000, 1, {0, 2, 1, 0}, -1, 1, 102},
		{0x100, 1, {0, 0, 1, 0}, -1, -1, 102},
	};
	for (size_t i = 0; i < std::size(steps); ++i) {
		const DaisyStep &s = steps[i];
		SCOPED_TRACE(testing::Message() << "step " << i << std::hex << " result 0x" << s.result);
		// Each entry clears both flip-flops, so every step has to set them anew.
		Z80.iff1 = Z80.iff2 = s.iff1;
		g_entries.clear();
		g_ack_lines.clear();
		g_ack_result = s.result;
		// Every step gets its own PC, so a return address left by an earlier step cannot pass for
		// this one.
		uint16_t pc_before = static_cast<uint16_t>(0x200 + i);
		set(Z80_R_PC, pc_before);
		// SP is read, not assumed, because it drops by two with each entry and is not reset
		// between steps.
		unsigned sp_before = z80_get_sp();
		z80_set_irq_line(0, 1);
		EXPECT_EQ(g_ack_lines, std::vector<int>{0}) << "called for every raised state";
		for (int k = 0; k < 4; ++k) EXPECT_EQ(Z80.daisy_state[k], s.state[k]) << "device " << k;
		EXPECT_EQ(Z80.daisy_request, s.request);
		EXPECT_EQ(Z80.daisy_in_service, s.service);
		if (s.entry >= 0) {
			EXPECT_EQ(g_entries, std::vector<int>{s.entry});
			EXPECT_EQ(z80_get_pc(), 0x38u);
			expect_pushed(static_cast<uint16_t>(sp_before - 2), pc_before);
			EXPECT_EQ(Z80.iff1, 0);
			EXPECT_EQ(Z80.iff2, 0);
		} else {
			EXPECT_TRUE(g_entries.empty());
			EXPECT_EQ(z80_get_pc(), pc_before);
			EXPECT_EQ(z80_get_sp(), sp_before);
		}
	}
}

TEST_F(DaisyTest, CallbackGetsTheLineNumberAndZeroStatesAreNotReported) {
	install(1);
	g_ack_result = 0x000;
	z80_set_irq_line(5, 1);
	// Any state other than zero counts as raised, so 2 calls the callback just as 1 does.
	z80_set_irq_line(-3, 2);
	z80_set_irq_line(0, 0);
	EXPECT_EQ(g_ack_lines, (std::vector<int>{5, -3}));
	EXPECT_EQ(Z80.irq_line, 0);
}

TEST_F(DaisyTest, ModeTwoVectorComesFromTheDevice) {
	install(2);
	set(Z80_R_IM, 2);
	set(Z80_R_I, 0x30);
	set(Z80_R_PC, 0x4444);
	set(Z80_R_SP, 0x9000);
	load(0x3056, {0x78, 0x56});
	enable();
	// Only the low byte is used: I = 0x30 and 0x56 give table address 0x3056.
	g_entry_vector = 0xAB56;
	g_ack_result = 0x101;
	std::vector<Access> log = logged([] { z80_set_irq_line(0, 1); });
	EXPECT_EQ(g_entries, std::vector<int>{101});
	EXPECT_EQ(g_ack_lines, std::vector<int>{0}) << "the callback reports states, the device gives the vector";
	EXPECT_EQ(log, (std::vector<Access>{wr(0x8FFE, 0x44), wr(0x8FFF, 0x44), rd(0x3056, 0x78), rd(0x3057, 0x56)}))
		<< host::to_string(log);
	EXPECT_EQ(z80_get_pc(), 0x5678u);
	EXPECT_EQ(Z80.pending_cycles, 17);
}

TEST_F(DaisyTest, HaltIsLeftWithoutAnEntryWhenNothingIsRequested) {
	install(2);
	// The line is raised for a state without a request: only in service.
	g_ack_result = 0x002;
	z80_set_irq_line(0, 1);
	ASSERT_EQ(Z80.irq_line, 1);
	ASSERT_EQ(Z80.daisy_request, -1);
	load(0x100, {0xFB, 0x76, 0x00});
	z80_set_pc(0x100);
	set(Z80_R_SP, 0x9000);
	set(Z80_R_IM, 1);
	// EI and HALT take 4 cycles each and no entry cost is added. The check after EI is made
	// because the line is up, but it finds no request in the chain.
	std::vector<Access> log = logged([] { EXPECT_EQ(z80_execute(8), 8); });
	EXPECT_TRUE(log.empty()) << host::to_string(log);
	EXPECT_EQ(Z80.halted, 0);
	EXPECT_EQ(z80_get_pc(), 0x102u) << "the check steps past the HALT";
	EXPECT_EQ(Z80.prev_pc, 0xFFFFFFFFu);
	EXPECT_EQ(Z80.iff1, 1) << "nothing was taken";
	EXPECT_TRUE(g_entries.empty());
	EXPECT_EQ(Z80.pending_cycles, 0);
}

}  // namespace
}  // namespace z80test
