// The fast core against the table-driven core: random instructions of every
// family the fast core has, from the same random state and memory, must
// leave the same registers, SR & 0x271F, PC and memory, except where the two
// cores are documented to differ (the table below).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <map>
#include <string>
#include <vector>

#include "cpu/m68000/m68k.h"
#include "cpu/toln/toln68k.h"
#include "cpu/toln/toln_decode.h"
#include "cpu/toln/toln_handlers.h"
#include "host.h"
#include "toln_banks.h"

namespace {

// The opcodes of each handler the fast core has, so every handler is
// drawn as often as any other.
const std::vector<std::vector<uint16_t>> &built_handlers() {
	static const std::vector<std::vector<uint16_t>> handlers = [] {
		std::map<uint32_t, std::vector<uint16_t>> by_key;
#define KEY(op, S, SRC, DST, COND) by_key[toln::Decoded{toln::Op::op, toln::Sz::S, toln::Cls::SRC, toln::Cls::DST, COND}.key()];
		TOLN_HANDLERS(KEY)
#undef KEY
		for (uint32_t op = 0; op < 0x10000; ++op) {
			auto it = by_key.find(toln::decode(op).key());
			if (it != by_key.end()) it->second.push_back(static_cast<uint16_t>(op));
		}
		std::vector<std::vector<uint16_t>> v;
		for (auto &[key, ops] : by_key)
			if (!ops.empty()) v.push_back(ops);
		return v;
	}();
	return handlers;
}

struct State {
	uint32_t d[8], a[8], other_sp, pc;
	uint16_t sr;
};

// The fast core's first word read through its handlers and the first
// extension word of the case, for the rows that look at operands.
uint32_t g_first_word_read, g_first_byte_read;
bool g_word_read, g_byte_read, g_top_word, g_table_trace, g_wrote_code;
uint32_t g_ext_word;

// The word source operand of an instruction of the case: a data register,
// the immediate word, or the first word read from memory.
uint32_t word_operand(uint16_t op, const State &before) {
	const unsigned mode = (op >> 3) & 7, reg = op & 7;
	return (mode == 0 ? before.d[reg] : (mode == 7 && reg == 4) ? g_ext_word : g_first_word_read) & 0xFFFF;
}
bool is_divide(uint16_t op) { return (op & 0xF0C0) == 0x80C0 && ((op >> 3) & 7) != 1; }

// Where the two cores are meant to differ.  A case that meets a row is
// either not compared (no reconcile) or compared after reconcile has taken
// the documented difference out.
struct Difference {
	const char *behaviour;
	const char *why;
	bool (*applies)(uint16_t op, bool odd_access, const State &before);
	void (*reconcile)(State &fast, State &table);
};
const Difference kDifferences[] = {
	{"word and long accesses at odd addresses",
	 "the fast core reads and writes the word at the even address below; the table-driven core hands the odd "
	 "address to the host, whose bus reads the bytes at A and A + 1",
	 [](uint16_t, bool odd, const State &) { return odd; }, nullptr},
	{"short branches with an odd displacement",
	 "the fast core drops bit 0 of an 8-bit displacement, so the branch lands on the even address; the "
	 "table-driven core adds the displacement as it stands and leaves PC odd",
	 [](uint16_t op, bool, const State &) { return (op >> 12) == 6 && (op & 0xFF) != 0 && (op & 1) != 0; },
	 [](State &, State &table) { table.pc &= ~1u; }},
	{"MOVE.B from an address register",
	 "undefined on the 68000: the fast core charges a cost and changes nothing, not even PC past the "
	 "destination's extension words; the table-driven core raises the illegal-instruction exception",
	 [](uint16_t op, bool, const State &) { return (op >> 12) == 1 && ((op >> 3) & 7) == 1; }, nullptr},
	{"ADD.B, SUB.B and CMP.B from an address register",
	 "undefined on the 68000: the fast core charges 4 cycles and changes nothing; the table-driven core raises "
	 "the illegal-instruction exception",
	 [](uint16_t op, bool, const State &) {
		 const uint16_t line = op >> 12;
		 return (line == 0x9 || line == 0xB || line == 0xD) && (op & 0x1F8) == 0x008;
	 },
	 nullptr},
	{"ADDA, SUBA and CMPA with an (An)+ or -(An) source on their own register",
	 "the fast core steps the register for the source before it reads the register as the destination; the "
	 "table-driven core takes the destination's value from before the step",
	 [](uint16_t op, bool, const State &) {
		 const uint16_t line = op >> 12, opmode = (op >> 6) & 7, mode = (op >> 3) & 7;
		 return (line == 0x9 || line == 0xB || line == 0xD) && (opmode == 3 || opmode == 7) &&
		        (mode == 3 || mode == 4) && (op & 7) == ((op >> 9) & 7);
	 },
	 nullptr},
	{"CHK with a bound that has bit 15 set",
	 "the fast core compares the register with the bound as unsigned words, the table-driven core as signed "
	 "ones (the maker's rule), so they disagree on whether to trap when the bound is negative",
	 [](uint16_t op, bool, const State &before) {
		 return (op & 0xF1C0) == 0x4180 && (word_operand(op, before) & 0x8000) != 0;
	 },
	 nullptr},
	{"DIVU and DIVS by zero",
	 "the fast core clears V and C before it takes the exception, so the stacked SR shows them clear; the "
	 "table-driven core stacks them as they were",
	 [](uint16_t op, bool, const State &before) { return is_divide(op) && word_operand(op, before) == 0; }, nullptr},
	{"DIVU and DIVS that overflow",
	 "the maker leaves N and Z undefined; the fast core sets N and clears Z and C, the table-driven core "
	 "leaves them otherwise",
	 [](uint16_t op, bool, const State &) { return is_divide(op); },
	 [](State &fast, State &table) {
		 if (fast.sr & 2) {
			 fast.sr &= ~0x0Du;
			 table.sr &= ~0x0Du;
		 }
	 }},
	{"NBCD of a byte whose digits are not decimal",
	 "the fast core subtracts in full width, so only an operand of 0 with X clear writes nothing; the "
	 "table-driven core works on the low byte, where 0xFF with X set looks the same",
	 [](uint16_t op, bool, const State &before) {
		 if ((op & 0xFFC0) != 0x4800 || ((op >> 3) & 7) == 1) return false;
		 const uint32_t d = ((op >> 3) & 7) == 0 ? before.d[op & 7] & 0xFF : g_first_byte_read;
		 return (d & 0x0F) > 9 || (d & 0xF0) > 0x90;
	 },
	 nullptr},
	{"the trace bit",
	 "the fast core has none (SR keeps 0x271F); the table-driven core keeps T from an SR write and stacks it "
	 "with the next exception",
	 [](uint16_t, bool, const State &) { return g_table_trace; }, nullptr},
	{"long accesses that cross the top of the address space",
	 "the fast core makes two word accesses and the second wraps to address 0; the table-driven core makes one "
	 "long access at 0xFFFFFE, which the stand-in host's bus cuts at the end of its memory",
	 [](uint16_t, bool, const State &) { return g_top_word; }, nullptr},
	{"execution from an odd PC (after a jump to an odd address)",
	 "the fast core keeps PC odd and fetches from PC & ~1, so it stays odd; the table-driven core's prefetch "
	 "runs on from the even address below",
	 [](uint16_t, bool, const State &before) { return (before.pc & 1) != 0; }, nullptr},
	{"an exception frame written over the vector being read",
	 "the fast core reads the vector before it writes the frame, the table-driven core after; the two differ "
	 "only when the supervisor stack lies in the vector table",
	 [](uint16_t, bool, const State &before) {
		 const uint32_t ssp = (before.sr & 0x2000) ? before.a[7] : before.other_sp;
		 return (ssp & 0xFFFFFF) < 0x406;
	 },
	 nullptr},
	{"branches with the displacement byte 0xFF",
	 "the fast core reads it as -2 with bit 0 dropped; the table-driven core, whose 68020 mode takes a long "
	 "displacement there, raises the illegal-instruction exception on the 68000",
	 [](uint16_t op, bool, const State &) { return (op >> 12) == 6 && (op & 0xFF) == 0xFF; }, nullptr},
};

// The fast core's memory: a copy of the table-driven core's 16 MB, written
// through logging handlers so the words it stores are known.
std::vector<uint8_t> g_fast_ram(0x1000000);
std::vector<uint32_t> g_fast_writes;  // byte addresses
bool g_odd_access;

int fast_read8(unsigned a) {
	if (!g_byte_read) g_first_byte_read = g_fast_ram[a ^ 1];
	g_byte_read = true;
	return g_fast_ram[a ^ 1];
}
int fast_read16(unsigned a) {
	if (a & 1) g_odd_access = true;
	if ((a & 0xFFFFFE) == 0xFFFFFE) g_top_word = true;
	uint16_t w;
	std::memcpy(&w, &g_fast_ram[a & 0xFFFFFE], 2);
	if (!g_word_read) g_first_word_read = w;
	g_word_read = true;
	return w;
}
void fast_write8(unsigned a, unsigned v) {
	g_fast_ram[a ^ 1] = static_cast<uint8_t>(v);
	g_fast_writes.push_back(a);
}
void fast_write16(unsigned a, unsigned v) {
	if (a & 1) g_odd_access = true;
	if ((a & 0xFFFFFE) == 0xFFFFFE) g_top_word = true;
	const uint16_t w = static_cast<uint16_t>(v);
	std::memcpy(&g_fast_ram[a & 0xFFFFFE], &w, 2);
	g_fast_writes.push_back(a & 0xFFFFFE);
	g_fast_writes.push_back((a & 0xFFFFFE) + 1);
}

// Reading and showing both cores' states.
struct SameResultsState {
	static State fast() {
		State s;
		std::memcpy(s.d, toln68kcontext.dreg, sizeof s.d);
		std::memcpy(s.a, toln68kcontext.areg, sizeof s.a);
		s.other_sp = toln68kcontext.other_sp;
		s.pc = toln68kcontext.pc;
		s.sr = toln68kcontext.sr & 0x271F;
		return s;
	}
	static State table() {
		State s;
		for (int n = 0; n < 8; ++n) {
			s.d[n] = m68k_get_reg(nullptr, M68K_REG_D0 + n);
			s.a[n] = m68k_get_reg(nullptr, M68K_REG_A0 + n);
		}
		s.sr = static_cast<uint16_t>(m68k_get_reg(nullptr, M68K_REG_SR) & 0x271F);
		s.other_sp = m68k_get_reg(nullptr, (s.sr & 0x2000) ? M68K_REG_USP : M68K_REG_ISP);
		s.pc = m68k_get_reg(nullptr, M68K_REG_PC);
		return s;
	}
	static std::string show(const State &s) {
		char buf[400];
		std::snprintf(buf, sizeof buf,
		              "D %08X %08X %08X %08X %08X %08X %08X %08X\nA %08X %08X %08X %08X %08X %08X %08X %08X\n"
		              "other %08X PC %08X SR %04X",
		              s.d[0], s.d[1], s.d[2], s.d[3], s.d[4], s.d[5], s.d[6], s.d[7], s.a[0], s.a[1], s.a[2], s.a[3],
		              s.a[4], s.a[5], s.a[6], s.a[7], s.other_sp, s.pc, s.sr);
		return buf;
	}
	static bool same(const State &x, const State &y) {
		return std::memcmp(x.d, y.d, sizeof x.d) == 0 && std::memcmp(x.a, y.a, sizeof x.a) == 0 &&
		       x.other_sp == y.other_sp && x.pc == y.pc && x.sr == y.sr;
	}
};

class SameResults : public ::testing::Test {
protected:
	std::vector<fetch_region> fetch{{0, 0xFFFFFF, 0}, {TOLN68K_LIST_END, 0, 0}};
	std::vector<memory_region> r8{{0, 0xFFFFFF, reinterpret_cast<void *>(&fast_read8), 0}, {TOLN68K_LIST_END, 0, nullptr, 0}};
	std::vector<memory_region> r16{{0, 0xFFFFFF, reinterpret_cast<void *>(&fast_read16), 0}, {TOLN68K_LIST_END, 0, nullptr, 0}};
	std::vector<memory_region> w8{{0, 0xFFFFFF, reinterpret_cast<void *>(&fast_write8), 0}, {TOLN68K_LIST_END, 0, nullptr, 0}};
	std::vector<memory_region> w16{{0, 0xFFFFFF, reinterpret_cast<void *>(&fast_write16), 0}, {TOLN68K_LIST_END, 0, nullptr, 0}};
	host::TolnBanks &tables = host::toln_banks();

	void SetUp() override {
		host::reset();
		host::bus32().make_current();
		std::fill(g_fast_ram.begin(), g_fast_ram.end(), 0);
		std::memset(&toln68kcontext, 0, sizeof toln68kcontext);
		fetch[0].offset = reinterpret_cast<uintptr_t>(g_fast_ram.data());
		toln68kcontext.fetch_region_list = fetch.data();
		toln68kcontext.read8_region_list = r8.data();
		toln68kcontext.read16_region_list = r16.data();
		toln68kcontext.write8_region_list = w8.data();
		toln68kcontext.write16_region_list = w16.data();
		toln68kcontext.read8_bank_table = tables.table_read8;
		toln68kcontext.read16_bank_table = tables.table_read16;
		toln68kcontext.write8_bank_table = tables.table_write8;
		toln68kcontext.write16_bank_table = tables.table_write16;
		toln68kcontext.fetch_bank_table = tables.table_fetch;
		toln68k_SetBanks();
		// Vectors: stack and start for the reset, every other vector at
		// 0x3000 + 16 * n.
		put32(0, 0x8000);
		put32(4, 0x1000);
		for (uint32_t n = 2; n < 256; ++n) put32(4 * n, 0x3000 + 16 * n);
		toln_m68kv_reset(nullptr);
		toln68k_reset();
	}
	// Both memories alike.
	static void put8(uint32_t a, uint32_t v) {
		host::bus32().set_byte(a, static_cast<uint8_t>(v));
		g_fast_ram[a ^ 1] = static_cast<uint8_t>(v);
	}
	static void put16(uint32_t a, uint32_t v) {
		put8(a, v >> 8);
		put8(a + 1, v);
	}
	static void put32(uint32_t a, uint32_t v) {
		put16(a, v >> 16);
		put16(a + 2, v);
	}

	static void load_both(const State &s) {
		std::memcpy(toln68kcontext.dreg, s.d, sizeof s.d);
		std::memcpy(toln68kcontext.areg, s.a, sizeof s.a);
		toln68kcontext.other_sp = s.other_sp;
		toln68kcontext.pc = s.pc;
		toln68kcontext.sr = s.sr;
		toln68kcontext.run_state = 0;
		toln68kcontext.pending_levels = 0;
		m68k_set_reg(M68K_REG_SR, s.sr);
		for (int n = 0; n < 8; ++n) {
			m68k_set_reg(M68K_REG_D0 + n, s.d[n]);
			m68k_set_reg(M68K_REG_A0 + n, s.a[n]);
		}
		m68k_set_reg((s.sr & 0x2000) ? M68K_REG_USP : M68K_REG_ISP, s.other_sp);
		// The table-driven core keeps the words it prefetched; the code at
		// PC is new.
		m68ki_cpu.pref_addr = 1;
		m68ki_cpu.stopped = 0;  // a STOP of the last case
		m68k_set_reg(M68K_REG_PC, s.pc);
	}
};

#ifdef TOLNC_SHORT_CAMPAIGNS
constexpr int kInstructions = 20000;
#else
constexpr int kInstructions = 2000000;
#endif

// Registers random, but address registers mostly near the data, so that
// memory operands meet memory the program wrote before.
uint32_t random_address(std::mt19937 &rng) {
	switch (rng() % 4) {
	case 0: return rng();
	case 1: return 0x10000 + (rng() % 0x10000);
	default: return 0x20000 + (rng() % 0x100) * 2;
	}
}

// Runs one instruction on each core from their present states and
// compares them.  Returns Same, Skipped (a documented difference applies)
// Reconciled (the same once a documented difference is taken out, so the
// cores' states now differ there), or Differs, with the report in `report`.
enum class Outcome { Same, Skipped, Reconciled, Differs };

Outcome step_both(const State &s, std::string &report) {
	const uint32_t pc = s.pc & 0xFFFFFE;
	const uint16_t op = static_cast<uint16_t>(host::bus32().byte_at(pc) << 8 | host::bus32().byte_at(pc + 1));
	g_ext_word = host::bus32().byte_at(pc + 2) << 8 | host::bus32().byte_at(pc + 3);
	g_fast_writes.clear();
	g_odd_access = false;
	g_word_read = false;
	g_byte_read = false;
	g_top_word = false;
	host::log_clear();
	host::log_enable(true);
	toln68k_emulate(1);
	toln_m68kv_execute(1);
	host::log_enable(false);
	g_table_trace = (m68k_get_reg(nullptr, M68K_REG_SR) & 0x8000) != 0;

	bool odd = g_odd_access;
	std::vector<uint32_t> written = g_fast_writes;
	for (const host::Access &a : host::log()) {
		const unsigned bytes =
			a.op == host::Op::Write ? 1 : a.op == host::Op::WriteWord ? 2 : a.op == host::Op::WriteLong ? 4 : 0;
		if ((a.op == host::Op::ReadWord || a.op == host::Op::ReadLong || bytes > 1) && (a.addr & 1)) odd = true;
		for (unsigned b = 0; b < bytes; ++b) written.push_back((a.addr + b) & 0xFFFFFF);
	}
	bool memory_same = true;
	std::string differing;
	for (uint32_t a : written)
		if (host::bus32().byte_at(a) != g_fast_ram[a ^ 1]) {
			memory_same = false;
			char buf[48];
			std::snprintf(buf, sizeof buf, " %06X: fast %02X, table-driven %02X", a, g_fast_ram[a ^ 1], host::bus32().byte_at(a));
			differing += buf;
		}
	// Bring the memories back together for the next instruction.
	g_wrote_code = false;
	for (uint32_t a : written) {
		g_fast_ram[a ^ 1] = host::bus32().byte_at(a);
		if (a >= 0x1000 && a < 0x1110) g_wrote_code = true;
	}

	State fast = SameResultsState::fast(), table = SameResultsState::table();
	bool skip = false, reconciled = false;
	for (const Difference &d : kDifferences) {
		if (!d.applies(op, odd, s)) continue;
		if (d.reconcile) {
			d.reconcile(fast, table);
			reconciled = true;
		} else {
			skip = true;
		}
	}
	if (skip) return Outcome::Skipped;
	if (SameResultsState::same(fast, table) && memory_same) return reconciled ? Outcome::Reconciled : Outcome::Same;
	char head[64];
	std::snprintf(head, sizeof head, "opcode %04X ext %04X at %06X from\n", op, g_ext_word, pc);
	report = head + SameResultsState::show(s) + "\nfast\n" + SameResultsState::show(fast) + "\ntable-driven\n" +
	         SameResultsState::show(table) + (memory_same ? "" : "\nmemory differs:" + differing);
	return Outcome::Differs;
}

State random_state(std::mt19937 &rng) {
	State s;
	for (auto &d : s.d) d = rng() % 3 == 0 ? rng() % 64 : rng();
	for (auto &a : s.a) a = random_address(rng);
	s.other_sp = random_address(rng);
	s.sr = static_cast<uint16_t>(rng() & 0x271F);
	s.pc = 0x1000;
	return s;
}

TEST_F(SameResults, RandomInstructionsOfEveryBuiltFamily) {
	const auto &handlers = built_handlers();
	ASSERT_FALSE(handlers.empty());
	std::mt19937 rng(6800);
	int compared = 0, skipped = 0, failures = 0;
	for (int i = 0; i < kInstructions && failures < 10; ++i) {
		const std::vector<uint16_t> &ops = handlers[rng() % handlers.size()];
		const uint16_t op = ops[rng() % ops.size()];
		const State s = random_state(rng);
		put16(0x1000, op);
		for (uint32_t a = 0x1002; a < 0x100C; a += 2) put16(a, rng() % 4 == 0 ? rng() & 0xFFFF : (rng() % 0x200) * 2);
		load_both(s);
		std::string report;
		switch (step_both(s, report)) {
		case Outcome::Same:
		case Outcome::Reconciled: ++compared; break;
		case Outcome::Skipped: ++skipped; break;
		case Outcome::Differs:
			++compared;
			++failures;
			ADD_FAILURE() << report;
			break;
		}
	}
	EXPECT_EQ(failures, 0);
	EXPECT_GT(compared, kInstructions / 2) << skipped << " skipped";
}

// Straight-line blocks of random instructions with forward branches among
// them, compared after every instruction: a fetch base or a flag left
// wrong by one instruction shows in the next.
TEST_F(SameResults, RandomBlocksInstructionByInstruction) {
	const auto &handlers = built_handlers();
	std::mt19937 rng(6809);
	int steps = 0, failures = 0;
	for (int block = 0; block < kInstructions / 10 && failures < 5; ++block) {
		for (uint32_t a = 0x1000; a < 0x1100; a += 2) {
			uint16_t w;
			switch (rng() % 8) {
			case 0: w = static_cast<uint16_t>(0x6000 | (rng() % 16) << 8 | ((rng() % 24) * 2 + 2)); break;  // Bcc.B ahead
			case 1:
			case 2: w = static_cast<uint16_t>(rng() % 4 == 0 ? rng() : (rng() % 0x200) * 2); break;
			default: {
				const std::vector<uint16_t> &ops = handlers[rng() % handlers.size()];
				w = ops[rng() % ops.size()];
			}
			}
			put16(a, w);
		}
		State s = random_state(rng);
		load_both(s);
		for (int i = 0; i < 40; ++i) {
			std::string report;
			const Outcome o = step_both(s, report);
			if (o == Outcome::Skipped) break;
			++steps;
			if (o == Outcome::Differs) {
				++failures;
				ADD_FAILURE() << "step " << i << " of block " << block << ": " << report;
				break;
			}
			if (o == Outcome::Reconciled) break;  // the two states part there
			// The table-driven core has prefetched words that the program
			// has just overwritten; the fast core fetches them afresh.
			if (g_wrote_code) break;
			s = SameResultsState::fast();
			// Leaving the block (an exception, a jump away) ends it.
			if (s.pc < 0x1000 || s.pc >= 0x10F0) break;
		}
	}
	EXPECT_EQ(failures, 0);
	EXPECT_GT(steps, kInstructions / 4);
}

}  // namespace
