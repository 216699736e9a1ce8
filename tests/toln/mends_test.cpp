// Faults a host could otherwise hit: the seven places where the core
// departs from the letter of its description to stay in bounds and defined.
#include <climits>
#include <vector>

#include "toln_fixture.h"

namespace toln_test {
namespace {

// Level 7's vector lives in the seventh byte of level_vectors, not in sr.
TEST_F(Toln, LevelVectorsAreIndexedByLevelMinusOne) {
	core().sr = 0x2700;
	const toln68k_context before = core();
	ASSERT_EQ(toln68k_raise_irq(7, IRQ_VECTOR_AUTO), 0);
	toln68k_context expect = before;
	expect.pending_levels = 0x80;
	expect.level_vectors[6] = 31;
	EXPECT_EQ(std::memcmp(&expect, &core(), sizeof expect), 0);
	EXPECT_EQ(core().sr, 0x2700);
	// Each level is taken through its own vector.
	map_all();
	boot();
	for (int level = 1; level <= 7; ++level) ASSERT_EQ(toln68k_raise_irq(level, 0x40 + level), 0);
	core().sr = 0x2000;
	std::vector<uint32_t> taken;
	for (int i = 0; i < 7; ++i) {
		core().sr = 0x2000;
		run(1);
		taken.push_back(toln68k_get_pc());
	}
	std::vector<uint32_t> want;
	for (int level = 7; level >= 1; --level) want.push_back(vector_handler(0x40 + level));
	EXPECT_EQ(taken, want);
}

// A null list is an empty list, wherever the tables are rebuilt.
TEST_F(Toln, NullListsInACopiedInRecord) {
	banks.map_ram(0, 0xFFFFFF);
	banks.install();
	toln68k_context c = core();
	c.fetch_region_list = nullptr;
	c.read16_region_list = nullptr;
	c.write8_region_list = nullptr;
	toln68k_set_context(&c);
	EXPECT_NE(core().read16_bank_table[0].handler, nullptr);
	EXPECT_NE(core().write8_bank_table[0x800].handler, nullptr);
	EXPECT_EQ(core().read8_bank_table[0].handler, nullptr);  // that list was kept
	EXPECT_EQ(toln68k_fetch(0x400, 0), 0);
	EXPECT_EQ(toln68k_reset(), 0);
	EXPECT_EQ(core().pc, 0x00FF00FFu);
}

// Host addresses are as wide as host pointers, and a region's offset may
// lie outside every object: it is only ever added to an address inside.
TEST_F(Toln, RegionsAnywhereInTheHostAddressSpace) {
	static_assert(sizeof(((fetch_region *)nullptr)->offset) == sizeof(void *));
	static_assert(sizeof(((memory_region *)nullptr)->data) == sizeof(void *));
	static_assert(sizeof(*((toln68k_context *)nullptr)->fetch_bank_table) == sizeof(void *));
	std::vector<uint16_t> block(0x800);  // one 4 KB bank at 0xFFF000
	const uintptr_t offset = reinterpret_cast<uintptr_t>(block.data()) - 0xFFF000u;
	banks.map_ram(0, 0xFFEFFF);
	banks.fetch.push_back({0xFFF000, 0xFFFFFF, offset});
	for (auto *l : {&banks.read8, &banks.read16, &banks.write8, &banks.write16}) l->push_back({0xFFF000, 0xFFFFFF, nullptr, offset});
	banks.install();
	boot(0x8000, 0xFFF100);
	block[0x100 / 2] = 0x0079;  // ORI.W #$1234,$FFF800
	block[0x102 / 2] = 0x1234;
	block[0x104 / 2] = 0x00FF;
	block[0x106 / 2] = 0xF800;
	block[0x800 / 2] = 0x4000;
	run(1);
	EXPECT_EQ(block[0x800 / 2], 0x5234);
	EXPECT_EQ(toln68k_get_pc(), 0xFFF108u);
	EXPECT_EQ(toln68k_fetch(0xFFF102, 0), 0x1234);
}

class InsideContext : public Inside {};

// A copy taken mid-slice stands on its own: live PC and SR, not running.
TEST_F(InsideContext, GetContextComposesTheLiveState) {
	toln68k_context copy;
	arm(1, [&] { toln68k_get_context(&copy); });
	core().sr = 0x2711;
	run(4 + 24);
	ASSERT_TRUE(fired);
	EXPECT_EQ(copy.pc, 0x100Au);
	EXPECT_EQ(copy.sr, 0x2711);
	EXPECT_EQ(copy.run_state & TOLN68K_RUNNING, 0);
	// Loading it later works like any record.
	toln68k_set_context(&copy);
	run(4);
	EXPECT_EQ(toln68k_get_pc(), 0x100Cu);
}

TEST_F(InsideContext, SetContextIsRefusedWhileRunning) {
	toln68k_context other = core();
	other.pc = 0x5000;
	other.dreg[0] = 0xDEAD;
	other.fetch_region_list = nullptr;
	arm(0, [&] { toln68k_set_context(&other); });
	run(24 + 4);
	EXPECT_EQ(core().dreg[0], 0u);
	EXPECT_EQ(toln68k_get_pc(), 0x100Au);
	EXPECT_EQ(toln68k_fetch(0x1000, 0), 0x0039);  // the tables were left alone
}

// Rebuilding the banks mid-slice moves fetching to the bank's new owner.
TEST_F(InsideContext, SetBanksWhileRunningReloadsTheFetchBase) {
	std::vector<uint16_t> other(0x800, 0x4E71);
	other[0x008 / 2] = 0x46FC;  // MOVE #$2015,SR at 0x1008 in the new owner
	other[0x00A / 2] = 0x2015;
	arm(0, [&] {
		banks.fetch.pop_back();
		banks.fetch.push_back({0x1000, 0x1FFF, reinterpret_cast<uintptr_t>(other.data()) - 0x1000});
		banks.install();  // the lists may have moved: point the record again, then rebuild
	});
	run(24 + 16);
	EXPECT_EQ(core().sr, 0x2015);
	EXPECT_EQ(toln68k_get_pc(), 0x100Cu);
}

// Word writes reach a handler as 16 bits, reads become unsigned values
// whatever bits a handler returns above them.
int g_noisy_word = 0;
std::vector<unsigned> g_written;
int noisy_read16(unsigned) { return g_noisy_word; }
int noisy_read8(unsigned) { return static_cast<int>(0xABCDEF80u); }
void keep_write16(unsigned, unsigned value) { g_written.push_back(value); }
void keep_write8(unsigned, unsigned value) { g_written.push_back(value); }

TEST_F(Toln, HandlerValuesAreCutToTheirSize) {
	banks.map_ram(0, 0xFFFFFF);
	banks.read16.insert(banks.read16.begin() + 1, {0x2000, 0x2FFF, reinterpret_cast<void *>(&noisy_read16), 0});
	banks.read8.insert(banks.read8.begin() + 1, {0x2000, 0x2FFF, reinterpret_cast<void *>(&noisy_read8), 0});
	banks.write16.insert(banks.write16.begin() + 1, {0x2000, 0x2FFF, reinterpret_cast<void *>(&keep_write16), 0});
	banks.write8.insert(banks.write8.begin() + 1, {0x2000, 0x2FFF, reinterpret_cast<void *>(&keep_write8), 0});
	banks.install();
	boot();
	program(0x1000, {0x00B9, 0x1234, 0x5678, 0x0000, 0x2000,   // ORI.L #$12345678,$2000
	                 0x00B9, 0x0000, 0x0000, 0x0000, 0x2000,   // ORI.L #0,$2000
	                 0x0079, 0x0000, 0x0000, 0x2000,           // ORI.W #0,$2000
	                 0x0039, 0x0001, 0x0000, 0x2001});         // ORI.B #1,$2001
	struct Step {
		int word_read;
		std::vector<unsigned> written;
		uint16_t nzvc;
	};
	const Step steps[] = {
		{0, {0x1234, 0x5678}, 0x0},                         // the low word alone reaches the handler
		{static_cast<int>(0x80000001u), {0x0001, 0x0001}, 0x0},  // 0x00010001: bit 31 clear
		{-1, {0xFFFF}, 0x8},                                // 0xFFFF: N
		{0, {0x81}, 0x8},                                   // the byte handler's 0x80 OR 1
	};
	for (const Step &step : steps) {
		g_noisy_word = step.word_read;
		g_written.clear();
		run(1);
		EXPECT_EQ(g_written, step.written);
		EXPECT_EQ(core().sr & 0x0F, step.nzvc);
	}
}

// Code running off an unmapped bank executes the zero page's 0x0000 words
// (ORI.B #0,D0, 8 cycles, 4 bytes) and never fetches outside it, across
// banks and around the top of the address space.
struct ZeroRun {
	uint32_t start;
	int instructions;
};

TEST_F(Toln, RunningOffTheZeroPageStaysInside) {
	for (const ZeroRun &z : {ZeroRun{0x400000, 3000}, ZeroRun{0x400FFE, 2000}, ZeroRun{0xFFEFF0, 2000},
	                         ZeroRun{0xFFFFFE, 100}, ZeroRun{0x01FFFFFA, 100}, ZeroRun{0x5001, 1030}}) {
		SCOPED_TRACE(z.start);
		SetUp();
		// Data below 0x4000 for the vectors; no fetch region at all.
		for (auto *l : {&banks.read8, &banks.read16, &banks.write8, &banks.write16})
			l->push_back({0, 0x3FFF, nullptr, host::TolnBanks::ram_offset()});
		banks.install();
		boot(0x3000, z.start);
		core().dreg[0] = 0x12345600;
		EXPECT_EQ(run(8 * z.instructions), 8 * z.instructions);
		EXPECT_EQ(toln68k_get_pc(), z.start + 4 * z.instructions);
		EXPECT_EQ(core().dreg[0], 0x12345600u);
		EXPECT_EQ(core().sr, 0x2704);
	}
}

// Counter arithmetic wraps where a host's figures would overflow an int.
TEST_F(Toln, CycleTotalsWrapInsteadOfOverflowing) {
	map_all();
	boot();
	program(0x1000, {0x4E71, 0x4E71, 0x4E71});
	core().cycle_total = INT_MAX - 1;
	toln68k_add_cycles(10);
	EXPECT_EQ(toln68k_get_cycles_counter(), INT_MIN + 8);
	toln68k_release_cycles(20);
	EXPECT_EQ(toln68k_get_cycles_counter(), INT_MAX - 11);
	// A budget at the bottom of the range runs one instruction, counted 4,
	// and the counter stays below zero.
	core().cycle_total = INT_MAX;
	toln68k_emulate(INT_MIN);
	EXPECT_LT(io_cycle_counter, 0);
	EXPECT_EQ(core().cycle_total, INT_MIN + 3);
	EXPECT_EQ(toln68k_get_pc(), 0x1002u);
	core().cycle_total = INT_MAX - 5;
	toln68k_emulate(8);
	EXPECT_EQ(core().cycle_total, INT_MIN + 2);
}

}  // namespace
}  // namespace toln_test
