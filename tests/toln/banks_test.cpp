// Bank tables from region lists against a model of which region owns each
// bank, the data accessors as instructions use them, and the host's fetch.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "toln_fixture.h"

namespace toln_test {
namespace {

struct Region {
	uint32_t low, high;
};

// Owner of every bank by the rules of the lists: an entry claims every
// bank its first and last addresses fall in (bits 12-23, first above last
// claiming none), later entries win, the list stops at the terminator.
std::array<int, 4096> model_owners(const std::vector<Region> &list) {
	std::array<int, 4096> owner;
	owner.fill(-1);
	for (size_t i = 0; i < list.size(); ++i) {
		if (list[i].low == TOLN68K_LIST_END) break;
		const uint32_t first = (list[i].low & 0xFFFFFF) / 4096, last = (list[i].high & 0xFFFFFF) / 4096;
		for (uint32_t b = 0; b < 4096; ++b)
			if (b >= first && b <= last) owner[b] = static_cast<int>(i);
	}
	return owner;
}

struct BankCase {
	const char *name;
	std::vector<Region> list;
};

class BankTables : public Toln, public ::testing::WithParamInterface<BankCase> {};

// Each entry gets a block of its own, so the table shows who owns a bank.
TEST_P(BankTables, EveryTableFollowsTheModel) {
	const BankCase &c = GetParam();
	std::vector<std::vector<uint16_t>> blocks(c.list.size(), std::vector<uint16_t>(8));
	std::vector<uintptr_t> bases;
	for (size_t i = 0; i < c.list.size(); ++i) {
		// Block i reads as words i + 1 wherever the core looks in it.
		for (auto &w : blocks[i]) w = static_cast<uint16_t>(0x1100 * (i + 1));
		bases.push_back(reinterpret_cast<uintptr_t>(blocks[i].data()));
		banks.fetch.push_back({c.list[i].low, c.list[i].high, bases[i]});
		for (auto *l : {&banks.read8, &banks.read16, &banks.write8, &banks.write16})
			l->push_back({c.list[i].low, c.list[i].high, nullptr, bases[i]});
	}
	banks.install();
	const auto owner = model_owners(c.list);
	int wrong = 0;
	for (uint32_t b = 0; b < 4096; ++b) {
		for (const memory_region *t : {core().read8_bank_table, core().read16_bank_table, core().write8_bank_table,
		                               core().write16_bank_table}) {
			const bool ok = owner[b] < 0 ? (t[b].handler != nullptr && t[b].data == 0)
			                             : (t[b].handler == nullptr && t[b].data == bases[owner[b]]);
			if (!ok && ++wrong < 10) ADD_FAILURE() << c.name << ": data bank " << b << " owner " << owner[b];
		}
		const bool fetch_ok = owner[b] < 0 ? toln68k_fetch(b << 12 | 0x0FF0, 0) == 0
		                                   : core().fetch_bank_table[b] == bases[owner[b]];
		if (!fetch_ok && ++wrong < 10) ADD_FAILURE() << c.name << ": fetch bank " << b << " owner " << owner[b];
	}
	EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
	Lists, BankTables,
	::testing::Values(BankCase{"later_entries_win", {{0x0000, 0x3FFF}, {0x2000, 0x2FFF}, {0x2800, 0x5000}}},
	                  BankCase{"partial_banks_claim_the_whole_bank", {{0x000000, 0x0007FF}, {0x7FF800, 0x800001}}},
	                  BankCase{"first_above_last_claims_nothing", {{0x5000, 0x4FFF}, {0x00FFF000, 0x01000FFF}}},
	                  BankCase{"bits_above_24_are_dropped", {{0x01123456, 0x01124000}, {0xFF000000, 0xFF000FFF}}},
	                  BankCase{"the_terminator_ends_the_list", {{0x1000, 0x1FFF}, {TOLN68K_LIST_END, 0}, {0, 0xFFFFFF}}},
	                  BankCase{"whole_space", {{0, 0xFFFFFF}, {0x10000, 0x10000}}},
	                  BankCase{"empty_list", {}}),
	[](const ::testing::TestParamInfo<BankCase> &info) { return std::string(info.param.name); });

TEST_F(Toln, NullListsLeaveEveryBankADummy) {
	banks.map_ram(0, 0xFFFFFF);
	banks.install();
	core().fetch_region_list = nullptr;
	core().read8_region_list = nullptr;
	core().read16_region_list = nullptr;
	core().write8_region_list = nullptr;
	core().write16_region_list = nullptr;
	toln68k_SetBanks();
	for (uint32_t b = 0; b < 4096; b += 0x111) {
		EXPECT_NE(core().read16_bank_table[b].handler, nullptr);
		EXPECT_EQ(core().write8_bank_table[b].data, 0u);
	}
	EXPECT_EQ(toln68k_fetch(0x1234, 0), 0);
	EXPECT_EQ(toln68k_fetch(0x1234, 1), -1);
	// The reset vector reads as dummy words.
	EXPECT_EQ(toln68k_reset(), 0);
	EXPECT_EQ(core().areg[7], 0x00FF00FFu);
	EXPECT_EQ(core().pc, 0x00FF00FFu);
}

// ---- accessors, through instructions ------------------------------------

class Access : public Toln {
protected:
	void SetUp() override {
		Toln::SetUp();
		// Code and vectors plain; 0x2000-0x5FFF through logging handlers;
		// 0x100000 up plain; everything else unmapped.
		banks.map_ram(0, 0x1FFF);
		banks.map_handlers(0x2000, 0x5FFF);
		banks.map_ram(0x100000, 0x1FFFFF);
		banks.map_fetch(0x2000, 0x5FFF);
		banks.install();
		boot(0x1800, 0x1000);
		banks.log.clear();
	}
	// Runs one instruction at 0x1000 and returns the SR after it.
	uint16_t run_one(std::initializer_list<uint16_t> code) {
		program(0x1000, code);
		core().pc = 0x1000;
		core().sr = 0x2700;
		toln68k_emulate(1);
		return core().sr;
	}
	using L = host::TolnAccess;
};

TEST_F(Access, ByteAtAddressXorOne) {
	put16(0x100100, 0x1234);
	run_one({0x0039, 0x0040, 0x0010, 0x0101});  // ORI.B #$40,$100101
	EXPECT_EQ(get16(0x100100), 0x1274u);
	run_one({0x0039, 0x0001, 0x0010, 0x0100});  // ORI.B #$01,$100100
	EXPECT_EQ(get16(0x100100), 0x1374u);
	// Through a handler the byte's own address arrives.
	put16(0x2000, 0xAB00);
	run_one({0x0039, 0x0005, 0x0000, 0x2001});
	EXPECT_EQ(banks.log, (std::vector<L>{{L::Read, 1, 0x2001, 0x00}, {L::Write, 1, 0x2001, 0x05}}));
	EXPECT_EQ(get16(0x2000), 0xAB05u);
}

TEST_F(Access, OddWordAddresses) {
	put16(0x100200, 0x8000);
	// Directly the odd address reads and writes the word below it.
	const uint16_t sr = run_one({0x0079, 0x0001, 0x0010, 0x0201});  // ORI.W #1,$100201
	EXPECT_EQ(get16(0x100200), 0x8001u);
	EXPECT_EQ(sr & 0x0F, 0x08);  // N from the word read
	// A handler receives the odd address unchanged.
	run_one({0x0079, 0x0001, 0x0000, 0x2003});
	EXPECT_EQ(banks.log, (std::vector<L>{{L::Read, 2, 0x2003, 0x0000}, {L::Write, 2, 0x2003, 0x0001}}));
}

TEST_F(Access, AddressesWrapAt24Bits) {
	run_one({0x0039, 0x0077, 0x0110, 0x0123});  // ORI.B #$77,$01100123
	EXPECT_EQ(get8(0x100123), 0x77u);
	run_one({0x0039, 0x0001, 0xFF00, 0x2005});  // through the handler
	ASSERT_EQ(banks.log.size(), 2u);
	EXPECT_EQ(banks.log[0].addr, 0x2005u);
}

TEST_F(Access, LongAcrossABankBoundaryIsTwoWordsHighFirst) {
	put32(0x2FFE, 0x11112222);
	run_one({0x00B9, 0x0000, 0x0001, 0x0000, 0x2FFE});  // ORI.L #1,$2FFE
	EXPECT_EQ(banks.log, (std::vector<L>{{L::Read, 2, 0x2FFE, 0x1111},
	                                     {L::Read, 2, 0x3000, 0x2222},
	                                     {L::Write, 2, 0x2FFE, 0x1111},
	                                     {L::Write, 2, 0x3000, 0x2223}}));
	// The long reaches the bank above directly as well.
	put32(0x100FFE, 0x0000FFFF);
	run_one({0x00B9, 0x4000, 0x0000, 0x0010, 0x0FFE});
	EXPECT_EQ(get32(0x100FFE), 0x4000FFFFu);
}

// A long whose first word ends a direct bank: only that word is direct,
// the second goes through the handler of the bank above, in the order of
// the instruction, and an odd address reaches the handler unchanged.
TEST_F(Access, LongFromADirectBankIntoAHandlerBank) {
	struct Case {
		const char *what;
		std::vector<uint16_t> code;
		uint32_t a0;
		std::vector<L> log;
		uint32_t d1;       // D1 after the instruction
		uint16_t at_1ffe;  // the direct word after it
	};
	const std::vector<Case> cases = {
	    {"MOVE.L $1FFE,D1", {0x2239, 0x0000, 0x1FFE}, 0, {{L::Read, 2, 0x2000, 0x5566}}, 0x33445566, 0x3344},
	    {"MOVE.L $1FFF,D1", {0x2239, 0x0000, 0x1FFF}, 0, {{L::Read, 2, 0x2001, 0x5566}}, 0x33445566, 0x3344},
	    {"MOVE.L D0,$1FFE", {0x23C0, 0x0000, 0x1FFE}, 0, {{L::Write, 2, 0x2000, 0xBBCC}}, 0, 0xAABB},
	    {"MOVE.L D0,-(A0)", {0x2100}, 0x2002, {{L::Write, 2, 0x2000, 0xBBCC}}, 0, 0xAABB},
	    {"ADDQ.L #1,$1FFE", {0x52B9, 0x0000, 0x1FFE}, 0,
	     {{L::Read, 2, 0x2000, 0x5566}, {L::Write, 2, 0x2000, 0x5567}}, 0, 0x3344},
	    // A register list across the boundary reaches the handler for its
	    // part of the list only.
	    {"MOVEM.L D0-D1,-(A0)", {0x48E0, 0xC000}, 0x2004, {{L::Write, 2, 0x2002, 0}, {L::Write, 2, 0x2000, 0}}, 0,
	     0xBBCC},
	    {"MOVEM.W (A0),D1-D2", {0x4C90, 0x0006}, 0x1FFE, {{L::Read, 2, 0x2000, 0x5566}}, 0x3344, 0x3344},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		put16(0x1FFE, 0x3344);
		put16(0x2000, 0x5566);
		core().dreg[0] = 0xAABBBBCC;
		core().dreg[1] = 0;
		core().areg[0] = c.a0;
		banks.log.clear();
		for (size_t i = 0; i < c.code.size(); ++i) put16(0x1000 + 2 * static_cast<uint32_t>(i), c.code[i]);
		run_one({});
		EXPECT_EQ(banks.log, c.log);
		EXPECT_EQ(core().dreg[1], c.d1);
		EXPECT_EQ(get16(0x1FFE), c.at_1ffe);
	}
}

TEST_F(Access, UnmappedBanksReadDummiesAndIgnoreWrites) {
	// ORI with 0 leaves the value and shows it in N and Z.
	EXPECT_EQ(run_one({0x0039, 0x0000, 0x0080, 0x0001}) & 0x0C, 0x08);  // byte 0xFF: N
	EXPECT_EQ(run_one({0x0079, 0x0000, 0x0080, 0x0000}) & 0x0C, 0x00);  // word 0x00FF: neither
	EXPECT_EQ(run_one({0x00B9, 0x0000, 0x0000, 0x0080, 0x0000}) & 0x0C, 0x00);  // long 0x00FF00FF
	// A write there changes no memory the host has, past the program.
	const std::vector<uint8_t> &ram = host::bus32().ram;
	const std::vector<uint8_t> before(ram.begin() + 0x1010, ram.end());
	run_one({0x0079, 0x1234, 0x0080, 0x0000});
	run_one({0x0039, 0x0012, 0x0080, 0x0001});
	EXPECT_TRUE(std::equal(before.begin(), before.end(), ram.begin() + 0x1010));
}

TEST_F(Access, HostFetchByType) {
	put16(0x2100, 0xBEEF);
	put16(0x100400, 0xCAFE);
	banks.log.clear();
	// Bit 0: the read16 list, with its handler at the exact address.
	EXPECT_EQ(toln68k_fetch(0x2101, 1), 0xBEEF);
	EXPECT_EQ(banks.log, (std::vector<L>{{L::Read, 2, 0x2101, 0xBEEF}}));
	EXPECT_EQ(toln68k_fetch(0x100401, 3), 0xCAFE);
	EXPECT_EQ(toln68k_fetch(0x800000, 1), -1);  // no region holds it
	// The list is searched unmasked: 0x01100400 is in no region.
	EXPECT_EQ(toln68k_fetch(0x01100400, 1), -1);
	// Bit 0 clear: the fetch table, by bank, masked to 24 bits.
	EXPECT_EQ(toln68k_fetch(0x100400, 0), 0xCAFE);
	EXPECT_EQ(toln68k_fetch(0x01100400, 2), 0xCAFE);
	EXPECT_EQ(toln68k_fetch(0x2100, 0), 0xBEEF);
	EXPECT_EQ(toln68k_fetch(0x900000, 0), 0);  // the zero page
	// A fetch region that ends inside a bank still serves the whole bank.
	banks.fetch.pop_back();
	banks.fetch.back() = {0x100000, 0x100001, host::TolnBanks::ram_offset()};
	banks.install();
	EXPECT_EQ(toln68k_fetch(0x100400, 0), 0xCAFE);
}

}  // namespace
}  // namespace toln_test
