// The Z8001 hardware captures, run on the core in the capture rig's memory
// and I/O: code at 0200h followed by JP 00C0h, run until pc reaches 00C0h,
// then registers, FCW, memory words and I/O registers compared with what
// the chip left (fields the capture marks undefined are skipped).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "z8000_fixture.h"

namespace z8ktest {
namespace {

// Reads a text file of recorded cases, replays each on the core and turns any mismatch into text
// that the single test expects to be empty. load_captures builds the Capture records, and
// run_capture loads one into registers, memory and an IoRig, steps the core, then compares the
// "after" fields. The rig is reached only through the host's port hooks, which hold a reference to
// it for the length of one run. The differences() table is shared by small lookup helpers: some
// cases are skipped whole, others have flags, registers or memory words masked out. The test
// finally checks that table against the loaded names.
struct Capture {
	std::string name, mnemonic, source, description;
	std::vector<uint16_t> code;
	uint16_t fcw_before = 0;
	uint16_t regs_before[16] = {};
	std::vector<std::pair<uint16_t, uint16_t>> mem_before;
	std::map<int, uint16_t> io_before;
	std::map<int, std::vector<uint16_t>> io_script;
	std::string ending;
	uint16_t regs_after[16] = {};
	uint16_t fcw_after = 0;
	std::vector<std::pair<uint16_t, uint16_t>> mem_after;
	std::map<int, uint16_t> io_after;
	// Holds names such as "R3" or "flag_C", matched literally by run_capture.
	std::set<std::string> undefined;
};

// A word that does not start with a hex digit makes std::stoul throw; a value above FFFFh is cut
// to 16 bits.
uint16_t hex(const std::string &s) { return static_cast<uint16_t>(std::stoul(s, nullptr, 16)); }

// One tagged line is parsed at a time into c, which persists between lines: T starts a case and K
// stores it. A file that cannot be opened gives an empty list, which the test reports as a skip.
std::vector<Capture> load_captures() {
	std::vector<Capture> out;
	std::ifstream in(Z8000_GOLDEN);
	if (!in) return out;
	std::string line;
	Capture c;
	while (std::getline(in, line)) {
		if (line.empty()) continue;
		std::istringstream f(line);
		std::string tag;
		f >> tag;
		if (tag == "T") {
			// Clears the vectors, maps and sets that the previous case left in c; they are
			// appended to below and would otherwise accumulate.
			c = Capture{};
			f >> c.name >> c.mnemonic >> c.source;
		} else if (tag == "D") {
			std::getline(f, c.description);
		} else if (tag == "C") {
			int n;
			f >> n;
			// The count is tested before the read, so the loop ends at n words or at the end of a
			// short line, whichever comes first.
			for (std::string w; n-- > 0 && f >> w;) c.code.push_back(hex(w));
		} else if (tag == "F") {
			std::string w;
			f >> w;
			c.fcw_before = hex(w);
		} else if (tag == "R" || tag == "G") {
			uint16_t *r = tag == "R" ? c.regs_before : c.regs_after;
			std::string w;
			for (int i = 0; i < 16 && f >> w; ++i) r[i] = hex(w);
		} else if (tag == "M" || tag == "O") {
			auto &m = tag == "M" ? c.mem_before : c.mem_after;
			int n = 0;
			f >> n;
			std::string a, w;
			while (n-- > 0 && f >> a >> w) m.emplace_back(hex(a), hex(w));
		} else if (tag == "P" || tag == "I") {
			auto &m = tag == "P" ? c.io_before : c.io_after;
			int n = 0;
			f >> n;
			// The index is read in hex, so "B" is register 11, while the count before it is
			// decimal.
			int idx;
			std::string w;
			while (n-- > 0 && f >> std::hex >> idx >> w) m[idx] = hex(w);
		} else if (tag == "Q") {
			int n = 0;
			f >> n;
			while (n-- > 0) {
				int idx, k;
				// The base sticks to the stream, so std::dec is needed: without it a count written
				// "10" would be read as 16.
				f >> std::hex >> idx >> std::dec >> k;
				std::vector<uint16_t> &v = c.io_script[idx];
				std::string w;
				while (k-- > 0 && f >> w) v.push_back(hex(w));
			}
		} else if (tag == "X") {
			f >> c.ending;
		} else if (tag == "H") {
			std::string w;
			f >> w;
			c.fcw_after = hex(w);
		} else if (tag == "K") {
			int n = 0;
			f >> n;
			for (std::string k; n-- > 0 && f >> k;) c.undefined.insert(k);
			// Only K stores the case, so it has to be the last line of each record, even with a
			// count of 0.
			out.push_back(c);
		}
	}
	return out;
}

// Where the core defines a behaviour otherwise than the Z8001 shows it:
// whole cases that cannot agree, and FCW bits ignored for instructions
// whose flag rules differ.  Each carries its reason.
struct Difference {
	const char *reason;
	std::set<std::string> cases;      // excluded whole
	std::set<std::string> mnemonics;  // FCW bits ignored for these
	std::set<std::string> names;      // or for these cases
	uint16_t ignored_flags;
	// Bit n stands for Rn: 1u << 2 | 1u << 3 | 1u << 6 leaves R2, R3 and R6 uncompared.
	uint16_t ignored_registers = 0;     // R0-R15 by bit, for `names`
	std::set<uint16_t> ignored_words = {};  // memory words, for `names`
};

const std::vector<Difference> &differences() {
	static const std::vector<Difference> list = {
		{"special I/O: the core's special input reads 0 and special output writes nothing",
		 {"io_normal_special_word_select", "io_byte_lanes_input_normal_special"}, {}, {}, 0},
		{"LDCTLB (8Cx1, 8Cx9) is not in the core's table: an undefined opcode without effect",
		 {"sys_ldctlb_read_flags"}, {}, {}, 0},
		{"parity: the core's byte logic sets P/V for an odd number of one bits, the chip for an even number",
		 {}, {"ANDB", "ORB", "XORB", "COMB", "TESTB"}, {}, V},
		{"logical shifts keep V in the core; the chip sets it when the top bit changes",
		 {}, {"SRL", "SRLB", "SRLL"}, {}, V},
		{"rotates set V when the result's top bit differs from the operand's; the chip also when it changed in the "
		 "first of two steps",
		 {}, {"RL", "RR", "RLC", "RRC", "RLB", "RRB", "RLCB", "RRCB"}, {}, V},
		{"RLDB and RRDB change only Z in the core; the chip also sets S from the link",
		 {}, {"RLDB", "RRDB"}, {}, S},
		{"COMFLG leaves H in the core; the chip sets it", {}, {"COMFLG"}, {}, H},
		{"block transfers change only V in the core; the chip also sets Z", {}, {"LDIR", "LDDR", "LDIRB", "LDDRB"}, {}, Zf},
		{"MULT sets C for the products 32767 and -32768 in the core", {}, {}, {"sys_mult_rr_r_bound_pos"}, C},
		{"DAB of FAh-FFh after an addition with C and H clear: the core adds 66h and sets C as the maker's table and "
		 "decimal arithmetic want (61h + 99h = 160), the chip adds 06h alone; the run ends on FFh, so its last "
		 "result, flags and FCW differ too",
		 {}, {}, {"dab_sweep_add_c0h0"}, 0xFFFF, 1u << 2 | 1u << 3 | 1u << 6, {0x7F4, 0x7F6, 0x7F8, 0x7FA, 0x7FC, 0x7FE}},
	};
	return list;
}

// Masks of all matching entries are ORed, by mnemonic or by case name. A mask of FFFFh, as for
// dab_sweep_add_c0h0, switches the FCW comparison off.
uint16_t ignored_flags(const std::string &name, const std::string &mnemonic) {
	uint16_t m = 0;
	for (const Difference &d : differences())
		if (d.mnemonics.count(mnemonic) || d.names.count(name)) m |= d.ignored_flags;
	return m;
}

// Only case names count here; an entry that lists just mnemonics never hides a register.
uint16_t ignored_registers(const std::string &name) {
	uint16_t m = 0;
	for (const Difference &d : differences())
		if (d.names.count(name)) m |= d.ignored_registers;
	return m;
}

bool ignored_word(const std::string &name, uint16_t address) {
	for (const Difference &d : differences())
		if (d.names.count(name) && d.ignored_words.count(address)) return true;
	return false;
}

bool excluded(const std::string &name) {
	for (const Difference &d : differences())
		if (d.cases.count(name)) return true;
	return false;
}

// The rig's I/O: twelve word registers, six standard at ports 0100h +
// 2 * idx and six special at the same ports, which this core's special I/O
// never reaches.  Byte accesses use the high lane at an even port and the
// low lane at an odd one; a word access (the core's two byte transfers,
// low byte first) moves the whole register.
struct IoRig {
	uint16_t regs[12] = {};
	std::map<int, std::vector<uint16_t>> script;
	std::map<int, size_t> script_pos;
	// Keeps the word fetched at the even port until the odd port asks for its high byte.
	uint16_t held = 0;

	// The hooks see single bytes, so the width is taken from the high byte of the opcode in
	// prefetch[0].
	static bool word_instruction() {
		const unsigned op = context().prefetch[0] >> 8;
		return op == 0x3B || op == 0x3D || op == 0x3F;
	}
	// Two neighbouring ports share a register: 0104h and 0105h both give 2. Results run from 0 to
	// 5, or -1 outside the range, so regs[6] to regs[11] keep their starting values.
	static int index(uint32_t port) { return port >= 0x100 && port < 0x10C ? static_cast<int>((port - 0x100) >> 1) : -1; }

	// Each call uses up one scripted value and the last one repeats: a script of 1, 2 reads as 1,
	// 2, 2. The value is also stored in regs, where the final I/O comparison looks.
	uint16_t fetch(int idx) {
		auto it = script.find(idx);
		if (it != script.end() && !it->second.empty()) {
			size_t &p = script_pos[idx];
			const uint16_t v = it->second[std::min(p, it->second.size() - 1)];
			++p;
			regs[idx] = v;
			return v;
		}
		return regs[idx];
	}

	int in(uint32_t port) {
		const int idx = index(port);
		if (idx < 0) return 0xFF;
		if (word_instruction()) {
			// Fetching only at the even port makes a word read use one scripted value, not two.
			// With 1234h in the register, port 0100h returns 34h and port 0101h then returns 12h.
			if (!(port & 1)) held = fetch(idx);
			return (port & 1) ? held >> 8 : held & 0xFF;
		}
		const uint16_t v = fetch(idx);
		// Byte lanes are the reverse of the word case: 1234h gives 12h at the even port and 34h at
		// the odd one.
		return (port & 1) ? v & 0xFF : v >> 8;
	}

	void out(uint32_t port, uint32_t data) {
		const int idx = index(port);
		if (idx < 0) return;
		uint16_t &r = regs[idx];
		if (word_instruction()) {
			// Each half is merged on its own, so no latch is needed: a word 1234h arrives as 34h
			// at the even port, then 12h at the odd one.
			if (port & 1)
				r = static_cast<uint16_t>((r & 0x00FF) | (data & 0xFF) << 8);
			else
				r = static_cast<uint16_t>((r & 0xFF00) | (data & 0xFF));
		} else if (port & 1) {
			r = static_cast<uint16_t>((r & 0xFF00) | (data & 0xFF));
		} else {
			r = static_cast<uint16_t>((r & 0x00FF) | (data & 0xFF) << 8);
		}
	}
};

// Runs one capture; returns the differences, empty when it matches.
std::string run_capture(const Capture &c) {
	host::reset();
	host::bus16bew().make_current();
	IoRig rig;
	// The index is used unchecked, so the capture file must keep it within 0 to 11.
	for (auto &[idx, v] : c.io_before) rig.regs[idx] = v;
	rig.script = c.io_script;
	host::ports().on_in = [&rig](uint32_t p) { return rig.in(p); };
	host::ports().on_out = [&rig](uint32_t p, uint32_t d) { rig.out(p, d); };

	z8000_reset(nullptr);
	// Has to follow z8000_reset, which clears the callback; the FCW, registers and pc are likewise
	// set after it because reset overwrites them.
	z8000_set_irq_callback(&scripted_ack);
	for (auto &[a, w] : c.mem_before) put_word(a, w);
	put_words(0x0200, c.code);
	// The jump sits right behind the code: three words fill 0200h to 0205h and put it at 0206h.
	put_words(static_cast<uint32_t>(0x0200 + 2 * c.code.size()), {0x5E08, 0x00C0});
	z8000_set_reg(Z8000_R_FCW, c.fcw_before);
	for (unsigned i = 0; i < 16; ++i) set_reg(i, c.regs_before[i]);
	z8000_set_pc(0x0200);

	int steps = 0;
	// The pc is tested before each step, so nothing at 00C0h is executed. The step limit ends a
	// run that never gets there; its state is still compared, after a note in the result.
	while (z8000_get_pc() != 0x00C0 && steps < 2000000) {
		z8000_execute(0);
		++steps;
	}
	std::ostringstream diff;
	if (z8000_get_pc() != 0x00C0) diff << " did not reach 00C0h;";
	for (unsigned i = 0; i < 16; ++i) {
		char field[8];
		std::snprintf(field, sizeof field, "R%u", i);
		if (c.undefined.count(field) || (ignored_registers(c.name) >> i & 1)) continue;
		// std::dec keeps the register number decimal, since the hex setting stays on the stream
		// from earlier output.
		if (reg(i) != c.regs_after[i]) diff << std::hex << " R" << std::dec << i << "=" << std::hex << reg(i) << " want " << c.regs_after[i] << ";";
	}
	// Starts with all FCW bits but the listed differences, then drops each flag the capture calls
	// undefined. The control bits are compared too.
	uint16_t mask = static_cast<uint16_t>(~ignored_flags(c.name, c.mnemonic));
	if (c.undefined.count("flag_C")) mask &= static_cast<uint16_t>(~C);
	if (c.undefined.count("flag_Z")) mask &= static_cast<uint16_t>(~Zf);
	if (c.undefined.count("flag_S")) mask &= static_cast<uint16_t>(~S);
	if (c.undefined.count("flag_V")) mask &= static_cast<uint16_t>(~V);
	// The message shows both values unmasked, so they may also differ in bits that were ignored.
	if ((fcw() & mask) != (c.fcw_after & mask)) diff << std::hex << " FCW=" << fcw() << " want " << c.fcw_after << ";";
	for (auto &[a, w] : c.mem_after)
		if (word_at(a) != w && !ignored_word(c.name, a)) diff << std::hex << " [" << a << "]=" << word_at(a) << " want " << w << ";";
	for (auto &[idx, w] : c.io_after)
		if (rig.regs[idx] != w) diff << std::hex << " io" << idx << "=" << rig.regs[idx] << " want " << w << ";";
	// The hooks refer to the local rig and must be gone before it is destroyed.
	host::ports().on_in = nullptr;
	host::ports().on_out = nullptr;
	return diff.str();
}

TEST(z8000_captures, every_case_matches_the_chip_but_the_listed_differences) {
	const std::vector<Capture> cases = load_captures();
	if (cases.empty()) GTEST_SKIP() << "no captures at " << Z8000_GOLDEN;
	EXPECT_EQ(cases.size(), 462u);
	int run = 0, skipped = 0;
	std::set<std::string> names, mnemonics;
	for (const Capture &c : cases) {
		// Names are collected before the exclusion test, so that excluded cases still count as
		// present in the check of the table below.
		names.insert(c.name);
		mnemonics.insert(c.mnemonic);
		if (excluded(c.name)) {
			++skipped;
			continue;
		}
		++run;
		const std::string d = run_capture(c);
		EXPECT_TRUE(d.empty()) << c.name << " (" << c.description << "):" << d;
	}
	// a difference that names nothing in the captures hides nothing and must go
	for (const Difference &d : differences()) {
		for (const std::string &n : d.cases) EXPECT_TRUE(names.count(n)) << n;
		for (const std::string &n : d.names) EXPECT_TRUE(names.count(n)) << n;
		// An entry without mnemonics passes at once. Otherwise one mnemonic found among the
		// captures is enough, whereas every listed case name must exist.
		bool any = d.mnemonics.empty();
		for (const std::string &m : d.mnemonics) any = any || mnemonics.count(m);
		EXPECT_TRUE(any) << d.reason;
	}
	EXPECT_EQ(run + skipped, static_cast<int>(cases.size()));
	EXPECT_EQ(host::bus16bew().bad_addresses, 0u);
}

}  // namespace
}  // namespace z8ktest
