// Cycle counts and instruction lengths of every opcode of the three pages,
// from the processor's opcode grids.  Each instruction is set up so that it
// continues at the byte after itself (jumps and branches target it, returns
// find it on the stack), so one check of PC proves the length as well.
#include <sstream>

#include "cpu6809_fixture.h"

namespace cpu6809 {
namespace {

// Page 1, row by row: "mnemonic cycles"; "-" is undefined.  Indexed counts
// are those of the ,R form; PSH/PUL are "5+n", RTI "E clear / E set".
const char *const kPage1Grid[16] = {
	"NEG 6|- 2|- 2|COM 6|LSR 6|- 2|ROR 6|ASR 6|ASL 6|ROL 6|DEC 6|- 2|INC 6|TST 6|JMP 3|CLR 6",
	"page2 0|page3 0|NOP 2|SYNC 4|- 2|- 2|LBRA 5|LBSR 9|- 2|DAA 2|ORCC 3|- 2|ANDCC 3|SEX 2|EXG 8|TFR 6",
	"BRA 3|BRN 3|BHI 3|BLS 3|BCC 3|BCS 3|BNE 3|BEQ 3|BVC 3|BVS 3|BPL 3|BMI 3|BGE 3|BLT 3|BGT 3|BLE 3",
	"LEAX 4|LEAY 4|LEAS 4|LEAU 4|PSHS 5+n|PULS 5+n|PSHU 5+n|PULU 5+n|- 2|RTS 5|ABX 3|RTI 6/15|CWAI 20|MUL 11|- 2|SWI 19",
	"NEGA 2|- 2|- 2|COMA 2|LSRA 2|- 2|RORA 2|ASRA 2|ASLA 2|ROLA 2|DECA 2|- 2|INCA 2|TSTA 2|- 2|CLRA 2",
	"NEGB 2|- 2|- 2|COMB 2|LSRB 2|- 2|RORB 2|ASRB 2|ASLB 2|ROLB 2|DECB 2|- 2|INCB 2|TSTB 2|- 2|CLRB 2",
	"NEG 6|- 2|- 2|COM 6|LSR 6|- 2|ROR 6|ASR 6|ASL 6|ROL 6|DEC 6|- 2|INC 6|TST 6|JMP 3|CLR 6",
	"NEG 7|- 2|- 2|COM 7|LSR 7|- 2|ROR 7|ASR 7|ASL 7|ROL 7|DEC 7|- 2|INC 7|TST 7|JMP 4|CLR 7",
	"SUBA 2|CMPA 2|SBCA 2|SUBD 4|ANDA 2|BITA 2|LDA 2|STA 2|EORA 2|ADCA 2|ORA 2|ADDA 2|CMPX 4|BSR 7|LDX 3|STX 2",
	"SUBA 4|CMPA 4|SBCA 4|SUBD 6|ANDA 4|BITA 4|LDA 4|STA 4|EORA 4|ADCA 4|ORA 4|ADDA 4|CMPX 6|JSR 7|LDX 5|STX 5",
	"SUBA 4|CMPA 4|SBCA 4|SUBD 6|ANDA 4|BITA 4|LDA 4|STA 4|EORA 4|ADCA 4|ORA 4|ADDA 4|CMPX 6|JSR 7|LDX 5|STX 5",
	"SUBA 5|CMPA 5|SBCA 5|SUBD 7|ANDA 5|BITA 5|LDA 5|STA 5|EORA 5|ADCA 5|ORA 5|ADDA 5|CMPX 7|JSR 8|LDX 6|STX 6",
	"SUBB 2|CMPB 2|SBCB 2|ADDD 4|ANDB 2|BITB 2|LDB 2|STB 2|EORB 2|ADCB 2|ORB 2|ADDB 2|LDD 3|STD 2|LDU 3|STU 3",
	"SUBB 4|CMPB 4|SBCB 4|ADDD 6|ANDB 4|BITB 4|LDB 4|STB 4|EORB 4|ADCB 4|ORB 4|ADDB 4|LDD 5|STD 5|LDU 5|STU 5",
	"SUBB 4|CMPB 4|SBCB 4|ADDD 6|ANDB 4|BITB 4|LDB 4|STB 4|EORB 4|ADCB 4|ORB 4|ADDB 4|LDD 5|STD 5|LDU 5|STU 5",
	"SUBB 5|CMPB 5|SBCB 5|ADDD 7|ANDB 5|BITB 5|LDB 5|STB 5|EORB 5|ADCB 5|ORB 5|ADDB 5|LDD 6|STD 6|LDU 6|STU 6",
};

struct GridCell {
	std::string name;
	int cycles;
};

GridCell cell(int opcode) {
	std::stringstream row(kPage1Grid[opcode >> 4]);
	std::string item;
	for (int col = 0; col <= (opcode & 15); ++col) std::getline(row, item, '|');
	GridCell c;
	size_t sp = item.find(' ');
	c.name = item.substr(0, sp);
	c.cycles = std::stoi(item.substr(sp + 1));  // "5+n" and "6/15" read their first number
	return c;
}

bool is_word_immediate(const std::string &n) {
	return n == "SUBD" || n == "ADDD" || n == "CMPX" || n == "LDX" || n == "STX" || n == "LDD" || n == "STD" ||
	       n == "LDU" || n == "STU";
}

// Program bytes (opcode first) and state for one page-1 opcode, built so that
// the instruction continues at the byte after itself.
struct Prog {
	std::vector<uint8_t> bytes;
	m6809_Regs regs;
};

Prog page1_setup(int op, const std::string &name, m6809_Regs r, uint16_t at) {
	Prog s{{static_cast<uint8_t>(op)}, r};
	const int row = op >> 4;
	auto next = [&](int operand_bytes) { return static_cast<uint16_t>(at + 1 + operand_bytes); };
	if (name == "-") return s;
	if (name == "JMP" || name == "JSR") {
		if (row == 0x0 || row == 0x9) {
			uint16_t t = next(1);
			s.regs.dp = t & 0xFF00;
			s.bytes.push_back(t & 0xFF);
		} else if (row == 0x6 || row == 0xA) {
			s.regs.x = next(1);
			s.bytes.push_back(0x84);
		} else {
			uint16_t t = next(2);
			s.bytes.push_back(t >> 8);
			s.bytes.push_back(t & 0xFF);
		}
		return s;
	}
	if (row == 0x0 || row == 0x9 || row == 0xD) {
		s.bytes.push_back(0x80);
	} else if (row == 0x6 || row == 0xA || row == 0xE) {
		s.bytes.push_back(0x84);
	} else if (row == 0x7 || row == 0xB || row == 0xF) {
		append(s.bytes, {0x40, 0x00});
	} else if (row == 0x8 || row == 0xC) {
		if (is_word_immediate(name))
			append(s.bytes, {0x55, 0xAA});
		else
			s.bytes.push_back(name == "BSR" ? 0x00 : 0x5A);
	} else if (row == 0x2) {
		s.bytes.push_back(0x00);
	} else if (name == "LBRA" || name == "LBSR") {
		append(s.bytes, {0x00, 0x00});
	} else if (name == "ORCC") {
		s.bytes.push_back(0x00);
	} else if (name == "ANDCC" || name == "CWAI") {
		s.bytes.push_back(0xFF);
	} else if (name == "TFR" || name == "EXG") {
		s.bytes.push_back(0x12);
	} else if (name.rfind("LEA", 0) == 0) {
		s.bytes.push_back(0x84);
	} else if (name.rfind("PSH", 0) == 0 || name.rfind("PUL", 0) == 0) {
		s.bytes.push_back(0x00);
	} else if (name == "RTS") {
		s.regs.s = 0x8000;
		Cpu6809Test::set_word(0x8000, next(0));
	} else if (name == "RTI") {
		s.regs.s = 0x8000;
		Cpu6809Test::mem()[0x8000] = CC_F | CC_I;  // E clear: the short frame
		Cpu6809Test::set_word(0x8001, next(0));
	} else if (name == "SWI") {
		Cpu6809Test::set_word(0xFFFA, next(0));
	}
	return s;
}

class Cpu6809Cycles : public Cpu6809Test {};

TEST_F(Cpu6809Cycles, Page1GridCountsAndLengths) {
	for (int op = 0; op < 256; ++op) {
		GridCell c = cell(op);
		if (c.name == "page2" || c.name == "page3") continue;
		SetUp();
		Prog s = page1_setup(op, c.name, base(), kStart);
		poke(kStart, s.bytes);
		start(s.regs);
		m6809_Regs before = context();
		int used = step();
		m6809_Regs after = context();
		SCOPED_TRACE(::testing::Message() << "opcode 0x" << std::hex << op << " " << c.name);
		EXPECT_EQ(used, c.cycles);
		EXPECT_EQ(m6809_ICount, -c.cycles);
		EXPECT_EQ(after.pc, kStart + s.bytes.size());
		EXPECT_EQ(m6809_get_reg(PSEUDO_REG_PREV_PC), kStart);
		EXPECT_EQ(after.opcode, op);
		if (c.name == "-") {
			// Undefined: one byte consumed, nothing else done.
			EXPECT_TRUE(accesses().empty()) << show(accesses());
			after.pc = before.pc;
			after.prev_pc = before.prev_pc;
			after.opcode = before.opcode;
			EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
		}
	}
}

// Page 2 and page 3: second byte -> {cycles, operand bytes}.  Long branches
// give not-taken / taken.  Everything not listed is an undefined pair.
struct PrefixedOp {
	int second;
	int cycles;
	int taken_cycles;  // long conditional branches only
	int operand_bytes;
};

std::vector<PrefixedOp> page2_table() {
	std::vector<PrefixedOp> t = {{0x21, 5, 5, 2}, {0x3F, 20, 0, 0}};
	for (int b = 0x22; b <= 0x2F; ++b) t.push_back({b, 5, 6, 2});
	const struct {
		int base;
		int cyc[4];
	} groups[] = {
		{0x83, {5, 7, 7, 8}},  // CMPD
		{0x8C, {5, 7, 7, 8}},  // CMPY
		{0x8E, {4, 6, 6, 7}},  // LDY
		{0x8F, {4, 6, 6, 7}},  // STY
		{0xCE, {4, 4, 6, 7}},  // LDS
		{0xCF, {4, 4, 6, 7}},  // STS
	};
	for (const auto &g : groups)
		for (int m = 0; m < 4; ++m) t.push_back({g.base + 0x10 * m, g.cyc[m], 0, m == 0 || m == 3 ? 2 : 1});
	return t;
}

std::vector<PrefixedOp> page3_table() {
	std::vector<PrefixedOp> t = {{0x3F, 20, 0, 0}};
	const int bases[] = {0x83, 0x8C};  // CMPU, CMPS
	const int cyc[4] = {5, 7, 7, 8};
	for (int b : bases)
		for (int m = 0; m < 4; ++m) t.push_back({b + 0x10 * m, cyc[m], 0, m == 0 || m == 3 ? 2 : 1});
	return t;
}

class Cpu6809PrefixCycles : public Cpu6809Test, public ::testing::WithParamInterface<int> {};

TEST_P(Cpu6809PrefixCycles, EverySecondByte) {
	const int prefix = GetParam();
	const std::vector<PrefixedOp> table = prefix == 0x10 ? page2_table() : page3_table();
	const uint16_t swi_vector = prefix == 0x10 ? 0xFFF4 : 0xFFF2;
	for (int second = 0; second < 256; ++second) {
		const PrefixedOp *known = nullptr;
		for (const PrefixedOp &p : table)
			if (p.second == second) known = &p;
		for (uint8_t cc : {uint8_t(CC_F | CC_I), uint8_t(CC_F | CC_I | 0x0F)}) {
			SetUp();
			m6809_Regs r = base();
			r.cc = cc;
			std::vector<uint8_t> bytes = {static_cast<uint8_t>(prefix), static_cast<uint8_t>(second)};
			int len = 2, cycles = 0;
			if (known) {
				const int mode = second >> 4;
				if (second == 0x3F) {
					set_word(swi_vector, kStart + 2);
				} else if (mode == 0x2) {
					append(bytes, {0x00, 0x00});
				} else if (mode == 0x8 || mode == 0xC) {
					append(bytes, {0x55, 0xAA});
				} else if (mode == 0x9 || mode == 0xD) {
					bytes.push_back(0x80);
				} else if (mode == 0xA || mode == 0xE) {
					bytes.push_back(0x84);
				} else {
					append(bytes, {0x40, 0x00});
				}
				len = 2 + known->operand_bytes;
				cycles = known->cycles;
				if ((second >> 4) == 0x2 && second != 0x21 && branch_taken(second, cc)) cycles = known->taken_cycles;
			}
			ASSERT_EQ(static_cast<int>(bytes.size()), len);
			poke(kStart, bytes);
			start(r);
			m6809_Regs before = context();
			int used = step();
			m6809_Regs after = context();
			SCOPED_TRACE(::testing::Message() << "bytes 0x" << std::hex << prefix << " 0x" << second << " cc 0x" << int(cc));
			EXPECT_EQ(used, cycles);
			EXPECT_EQ(after.pc, kStart + len);
			EXPECT_EQ(after.opcode, prefix);
			EXPECT_EQ(m6809_get_reg(PSEUDO_REG_PREV_PC), kStart);
			if (!known) {
				EXPECT_TRUE(accesses().empty()) << show(accesses());
				after.pc = before.pc;
				after.prev_pc = before.prev_pc;
				after.opcode = before.opcode;
				EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
			}
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Pages, Cpu6809PrefixCycles, ::testing::Values(0x10, 0x11),
                         [](const ::testing::TestParamInfo<int> &i) { return i.param == 0x10 ? "Page2" : "Page3"; });

TEST_F(Cpu6809Cycles, UndefinedPairGoesOnInTheSameSlice) {
	// 0x10 0x10 is an undefined pair; the LDX after it is page 1.
	poke(kStart, {0x10, 0x10, 0x8E, 0x12, 0x34, 0x12});
	start(base());
	EXPECT_EQ(m6809_execute(1), 3);
	EXPECT_EQ(m6809_get_reg(M6809_R_X), 0x1234u);
	EXPECT_EQ(m6809_get_pc(), kStart + 5u);
	EXPECT_EQ(m6809_ICount, -2);
}

TEST_F(Cpu6809Cycles, BudgetOfZeroRunsOnePairOnly) {
	poke(kStart, {0x10, 0x00, 0x11, 0x01, 0x10, 0x20, 0x12, 0x20, 0xFE});
	start(base());
	EXPECT_EQ(m6809_execute(0), 0);
	EXPECT_EQ(m6809_get_pc(), kStart + 2u);
	EXPECT_EQ(m6809_execute(0), 0);
	EXPECT_EQ(m6809_get_pc(), kStart + 4u);
	// With a budget left the pairs cost nothing and the slice goes on.
	EXPECT_EQ(m6809_execute(1), 2);
	EXPECT_EQ(m6809_get_pc(), kStart + 7u);
	EXPECT_EQ(m6809_get_reg(PSEUDO_REG_PREV_PC), kStart + 6u);
}

TEST_F(Cpu6809Cycles, PrefixNeverChains) {
	// 0x11 0x10 is undefined on page 3, so 0x8C after it is page-1 CMPX.
	poke(kStart, {0x11, 0x10, 0x8C, 0x30, 0x00});
	start(base());
	EXPECT_EQ(step(), 0);
	EXPECT_EQ(m6809_get_pc(), kStart + 2u);
	EXPECT_EQ(step(), 4);
	EXPECT_EQ(m6809_get_pc(), kStart + 5u);
	EXPECT_TRUE(m6809_get_reg(M6809_R_CC) & CC_Z);  // X was 0x3000
}

// Whole-slice accounting of the loop: owed cycles, overrun, budgets of 0 and
// below, and a counter cleared by the program's own host access.
TEST_F(Cpu6809Cycles, SliceAccounting) {
	struct Row {
		const char *what;
		int budget;
		int owed;
		int nops;  // NOPs before a BRA * loop
		int want_return;
		int want_icount;
	} rows[] = {
		{"budget 0 runs one NOP", 0, 0, 8, 2, -2},
		{"negative budget runs one NOP", -10, 0, 8, 2, -12},
		{"owed cycles and overrun", 1, 5, 8, 7, -6},
		{"exact budget", 8, 0, 8, 8, 0},
		{"overrun of the last instruction", 7, 0, 8, 8, -1},
		{"loop: NOPs then BRA *", 20, 0, 2, 22, -2},
		{"owed cycles larger than the budget", 4, 10, 8, 12, -8},
	};
	for (const Row &row : rows) {
		SetUp();
		std::vector<uint8_t> prog(row.nops, 0x12);
		append(prog, {0x20, 0xFE});
		poke(kStart, prog);
		m6809_Regs r = base();
		r.pending_cycles = row.owed;
		start(r);
		SCOPED_TRACE(row.what);
		EXPECT_EQ(m6809_execute(row.budget), row.want_return);
		EXPECT_EQ(m6809_ICount, row.want_icount);
		EXPECT_EQ(context().pending_cycles, 0);
	}
}

TEST_F(Cpu6809Cycles, CounterClearedDuringASliceEndsIt) {
	// STA extended to 0x4000 whose host write clears the counter.
	poke(kStart, {0xB7, 0x40, 0x00, 0x12, 0x12, 0x12});
	host::bus16().on_write = [](uint32_t addr, uint32_t) {
		if (addr == 0x4000) m6809_ICount = 0;
	};
	start(base());
	EXPECT_EQ(m6809_execute(1000), 1000 + 5);
	EXPECT_EQ(m6809_get_pc(), kStart + 3u);
}

// The loop charges an instruction's count after its handler has run, and
// the indexed decoder its extra cycles once the address is complete, so a
// host function sees the counter as it stood before those charges.
TEST_F(Cpu6809Cycles, CounterSeenByTheHostDuringAnInstruction) {
	struct Row {
		const char *what;
		std::vector<uint8_t> bytes;  // followed by BRA *, which reads nothing
		std::vector<int> want_seen;  // m6809_ICount at each host read, budget 100
	} rows[] = {
		{"LDA extended", {0xB6, 0x30, 0x00}, {100}},
		{"LDA [,X]: pointer reads, then the operand after the extra 3", {0xA6, 0x94}, {100, 100, 97}},
		{"LDA ,X++: the operand after the extra 3", {0xA6, 0x81}, {97}},
		{"LDD d16,X: both bytes after the extra 4", {0xEC, 0x89, 0x00, 0x10}, {96, 96}},
		{"NOP then LDA extended", {0x12, 0xB6, 0x30, 0x00}, {98}},
	};
	for (const Row &row : rows) {
		SetUp();
		std::vector<uint8_t> prog = row.bytes;
		append(prog, {0x20, 0xFE});
		poke(kStart, prog);
		set_word(0x3000, 0x3000);
		std::vector<int> seen;
		host::bus16().on_read = [&seen](uint32_t addr) {
			seen.push_back(m6809_ICount);
			return static_cast<int>(host::bus16().ram[addr]);
		};
		start(base());
		SCOPED_TRACE(row.what);
		m6809_execute(100);
		EXPECT_EQ(seen, row.want_seen);
	}
}

}  // namespace
}  // namespace cpu6809
