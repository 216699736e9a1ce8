// The execution table against the rows written down again in their
// documented notation: every opcode's length and cycles, which opcodes are
// defined, and what an undefined one costs.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "table_rows.h"
#include "z8000_fixture.h"

namespace z8ktest {
namespace {

constexpr const char *kUndefined = ".word   %#w0";

struct Expected {
	int words, cycles;
};

std::map<uint16_t, Expected> expected_entries() {
	std::map<uint16_t, Expected> e;
	for (const PartRow &r : part_rows())
		for (uint16_t op : expand(r.pattern).opcodes) {
			EXPECT_FALSE(e.count(op)) << "two rows define " << std::hex << op;
			e[op] = {r.words, r.cycles};
		}
	return e;
}

TEST_F(Z8000Test, table_counts_after_the_added_rows) {
	const auto e = expected_entries();
	int rows = 0;
	for (const PartRow &r : part_rows()) rows += expand(r.pattern).rows();
	// 510 documented rows, the four word rotates by 2 and MULTL immediate
	EXPECT_EQ(rows, 515);
	EXPECT_EQ(e.size(), 59848u);
	int undefined = 0;
	for (unsigned op = 0; op < 65536; ++op) undefined += std::strcmp(z8000_exec[op].dasm, kUndefined) == 0;
	EXPECT_EQ(undefined, 65536 - 59848);
}

TEST_F(Z8000Test, every_opcode_has_the_rows_length_and_cycles) {
	const auto e = expected_entries();
	int wrong = 0;
	for (unsigned op = 0; op < 65536; ++op) {
		const exec_entry &x = z8000_exec[op];
		auto it = e.find(static_cast<uint16_t>(op));
		if (it == e.end()) {
			const bool ok = std::strcmp(x.dasm, kUndefined) == 0 && x.words == 1 && x.cycles == 4;
			if (!ok && ++wrong < 20) ADD_FAILURE() << std::hex << op << " should be undefined: " << x.dasm;
		} else {
			const bool ok = std::strcmp(x.dasm, kUndefined) != 0 && x.words == it->second.words && x.cycles == it->second.cycles;
			if (!ok && ++wrong < 20)
				ADD_FAILURE() << std::hex << op << ": " << x.dasm << std::dec << " words " << x.words << " cycles " << x.cycles
				              << ", want " << it->second.words << "/" << it->second.cycles;
		}
	}
	EXPECT_EQ(wrong, 0);
}

// Undefined opcodes beside defined neighbours: one word, four cycles,
// nothing changed but pc.
TEST_F(Z8000Test, undefined_opcodes_cost_four_cycles_and_change_nothing) {
	for (uint16_t op : {0x8D17, 0x8DF7, 0xB901, 0x4EF1, 0x4E01, 0x1110, 0x1100, 0x110F, 0x7C08, 0x8C01, 0x3A0C}) {
		if (std::strcmp(z8000_exec[op].dasm, kUndefined) != 0) {
			ADD_FAILURE() << std::hex << op << " is defined";
			continue;
		}
		for (unsigned i = 0; i < 16; ++i) set_reg(i, 0x1111 * i);
		set_fcw(SYS | 0xFC);
		const z8000_Regs before = context();
		EXPECT_EQ(run({op, 0xFFFF, 0xFFFF}), 4) << std::hex << op;
		z8000_Regs after = context();
		EXPECT_EQ(after.pc, kStart + 2) << std::hex << op;
		after.pc = before.pc;
		after.prefetch[0] = before.prefetch[0];
		EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << std::hex << op;
	}
}

// The assembler listings: every instruction the assembler emitted for the
// Z8002 decodes as defined with the length the listing shows.
TEST_F(Z8000Test, assembler_listing_lengths_match_the_table) {
	const std::string path = std::string(CORES_TESTDATA_DIR) + "/z8000/asl-encodings/t_z8000.lst";
	FILE *f = std::fopen(path.c_str(), "r");
	if (!f) GTEST_SKIP() << "no listing at " << path;
	char line[512];
	int checked = 0, bad = 0;
	while (std::fgets(line, sizeof line, f)) {
		// the Z8001 part follows the Z8002 one
		if (std::strstr(line, "cpu") && std::strstr(line, "z8001")) break;
		unsigned lineno, addr;
		int consumed = 0;
		if (std::sscanf(line, " %u/ %x : %n", &lineno, &addr, &consumed) != 2 || consumed == 0) continue;
		std::vector<uint16_t> words;
		const char *p = line + consumed;
		while (true) {
			unsigned w;
			int n = 0;
			if (std::sscanf(p, "%4x%n", &w, &n) != 1 || n != 4 || (p[4] != ' ' && p[4] != '\t')) break;
			words.push_back(static_cast<uint16_t>(w));
			p += 5;
		}
		if (words.empty()) continue;
		const exec_entry &e = z8000_exec[words[0]];
		// a listing line with more words than one instruction continues data
		// (DC directives) or a second instruction on the next line; only
		// lines of one instruction count
		if (std::strstr(p, "dc") || std::strstr(p, "db") || std::strstr(p, "dw")) continue;
		++checked;
		if (std::strcmp(e.dasm, kUndefined) == 0 || e.words != static_cast<int>(words.size())) {
			if (++bad < 30)
				ADD_FAILURE() << "line " << lineno << ": " << std::hex << words[0] << " has " << e.words << " words (" << e.dasm
				              << "), listed " << words.size() << ": " << line;
		}
	}
	std::fclose(f);
	EXPECT_GT(checked, 500);
	EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace z8ktest
