// How each instruction group reaches its operand in every addressing mode:
// the host accesses it makes (address, order, value), the bytes it consumes,
// and that the memory forms compute exactly what the immediate and register
// forms compute (those are checked exhaustively elsewhere).
#include "cpu6809_fixture.h"

namespace cpu6809 {
namespace {

// Runs single instructions on a freshly prepared machine and checks the host access log,
// registers, flags and PC afterwards. The tables give operand modes and register groups, from
// which each test assembles its opcode bytes. The read and arithmetic tests first run the
// immediate or accumulator form and keep its result as the reference for the memory forms; loads,
// stores and wrap cases carry their expected values in their tables. The tests call SetUp() by
// hand before each run, because the framework calls it only once per test, and a run must not see
// what the one before it left.
struct Mode {
	const char *name;
	// LDA immediate is 0x86, so row 2 gives 0x86 + 0x20 = 0xA6, LDA indexed.
	// OneOperandGroupEveryMemoryMode uses the field differently: there it is the whole high digit
	// of the opcode.
	int row;                      // added to the immediate row (0x8/0xC): 0, 1, 2, 3
	std::vector<uint8_t> operand;  // bytes after the opcode
	// Depends on the registers as well as on the operand bytes: a test that changes DP or X must
	// work out its own address.
	uint16_t ea;
};

// Direct at DP 0x20, indexed ,X with X = 0x3000, extended 0x4050.
const Mode kMemoryModes[] = {
	{"direct", 1, {0x80}, 0x2080},
	{"indexed", 2, {0x84}, 0x3000},
	{"extended", 3, {0x40, 0x50}, 0x4050},
};

class Cpu6809Operands : public Cpu6809Test {
public:
	// The state compared between a reference run and a memory run. DP is not in it, and PC is
	// checked against the program length instead, since the forms differ in size.
	struct Outcome {
		unsigned d, x, y, u, s;
		uint8_t cc;
		uint32_t pc;
	};
	static Outcome outcome() {
		m6809_Regs r = context();
		return {r.d, r.x, r.y, r.u, r.s, r.cc, r.pc};
	}
	// A is the high byte of d and B the low byte; the rest comes from base().
	static m6809_Regs regs(uint16_t d, uint8_t cc) {
		m6809_Regs r = base();
		r.d = d;
		r.cc = cc;
		return r;
	}
};

TEST_F(Cpu6809Operands, AccumulatorGroupEveryMode) {
	// Low opcode digits of the operations that read one byte for A or B. Digit 0x7 is the store,
	// which has its own test; 0x3 and 0xC to 0xF are 16-bit operations and calls.
	const int columns[] = {0x0, 0x1, 0x2, 0x4, 0x5, 0x6, 0x8, 0x9, 0xA, 0xB};
	const struct {
		uint8_t r, m, cc;
	} values[] = {{0x35, 0xC7, 0x01}, {0x80, 0x80, 0x2E}, {0x00, 0x00, 0x50}};
	for (int on_b = 0; on_b < 2; ++on_b) {
		for (int col : columns) {
			for (const auto &v : values) {
				for (const Mode &mode : kMemoryModes) {
					const uint8_t imm = static_cast<uint8_t>((on_b ? 0xC0 : 0x80) | col);
					// The accumulator not under test holds 0x66. With R = 0x35, D is 0x3566 for A
					// and 0x6635 for B, so comparing all of D also catches a result written to the
					// wrong half.
					const uint16_t d = on_b ? static_cast<uint16_t>(0x6600 | v.r) : static_cast<uint16_t>(v.r << 8 | 0x66);
					// Reference: the immediate form.
					SetUp();
					poke(kStart, {imm, v.m});
					start(regs(d, v.cc));
					step();
					const Outcome want = outcome();
					// The memory form.
					SetUp();
					std::vector<uint8_t> prog = {static_cast<uint8_t>(imm + 0x10 * mode.row)};
					append(prog, mode.operand);
					poke(kStart, prog);
					mem()[mode.ea] = v.m;
					start(regs(d, v.cc));
					SCOPED_TRACE(::testing::Message() << "opcode 0x" << std::hex << int(prog[0]) << " R=" << int(v.r)
					                                  << " M=" << int(v.m));
					step();
					const Outcome got = outcome();
					// One entry is the whole log: the operand byte is read once, and the fetches
					// of opcode and operand bytes do not show up as accesses.
					EXPECT_EQ(show(accesses()), show({rd(mode.ea, v.m)}));
					EXPECT_EQ(got.d, want.d);
					EXPECT_EQ(got.cc, want.cc);
					EXPECT_EQ(got.pc, kStart + prog.size());
				}
			}
		}
	}
}

TEST_F(Cpu6809Operands, AccumulatorStoresEveryMode) {
	struct Row {
		// A store sets N and Z from the value, clears V and keeps the rest. Storing 0x80 with CC
		// 0x03 (V, C) gives 0x09 (N, C); storing 0x00 with 0x2A (H, N, V) gives 0x24 (H, Z).
		uint8_t r, cc, want_cc;
	} rows[] = {{0x80, 0x03, 0x09}, {0x00, 0x2A, 0x24}, {0x7F, 0x5F, 0x51}};
	for (int on_b = 0; on_b < 2; ++on_b) {
		for (const Row &row : rows) {
			const uint16_t d = on_b ? static_cast<uint16_t>(0x6600 | row.r) : static_cast<uint16_t>(row.r << 8 | 0x66);
			// Memory modes write one byte at the address.
			for (const Mode &mode : kMemoryModes) {
				SetUp();
				std::vector<uint8_t> prog = {static_cast<uint8_t>((on_b ? 0xC7 : 0x87) + 0x10 * mode.row)};
				append(prog, mode.operand);
				poke(kStart, prog);
				start(regs(d, row.cc));
				SCOPED_TRACE(::testing::Message() << mode.name << (on_b ? " STB " : " STA ") << int(row.r));
				step();
				EXPECT_EQ(show(accesses()), show({wr(mode.ea, row.r)}));
				EXPECT_EQ(context().cc, row.want_cc);
				EXPECT_EQ(context().pc, kStart + prog.size());
			}
			// Store immediate writes over its own operand byte.
			SetUp();
			// 0xEE is a marker that no row stores, so finding the register value there proves the
			// write. The 0x12 after it is outside the instruction, and PC must stop in front of
			// it.
			poke(kStart, {static_cast<uint8_t>(on_b ? 0xC7 : 0x87), 0xEE, 0x12});
			start(regs(d, row.cc));
			SCOPED_TRACE(::testing::Message() << (on_b ? "STB #" : "STA #") << int(row.r));
			EXPECT_EQ(step(), 2);
			EXPECT_EQ(show(accesses()), show({wr(kStart + 1, row.r)}));
			EXPECT_EQ(mem()[kStart + 1], row.r);
			EXPECT_EQ(context().cc, row.want_cc);
			EXPECT_EQ(context().pc, kStart + 2u);
		}
	}
}

TEST_F(Cpu6809Operands, OneOperandGroupEveryMemoryMode) {
	// Row 0x0 direct, 0x6 indexed, 0x7 extended against the A form (row 0x4).
	const struct {
		int column;
		// The accesses expected of the memory form. TST (0xD) reads without writing back, and CLR
		// (0xF) writes without reading first; the others read, then write.
		bool reads, writes;
	} ops[] = {{0x0, true, true}, {0x3, true, true}, {0x4, true, true}, {0x6, true, true},
	           {0x7, true, true}, {0x8, true, true}, {0x9, true, true}, {0xA, true, true},
	           {0xC, true, true}, {0xD, true, false}, {0xF, false, true}};
	const Mode modes[] = {
		{"direct", 0x0, {0x80}, 0x2080},
		{"indexed", 0x6, {0x84}, 0x3000},
		{"extended", 0x7, {0x40, 0x50}, 0x4050},
	};
	for (const auto &op : ops) {
		for (uint8_t t : {uint8_t(0x00), uint8_t(0x01), uint8_t(0x7F), uint8_t(0x80), uint8_t(0xC3), uint8_t(0xFF)}) {
			for (uint8_t cc : {uint8_t(0x00), uint8_t(0x2F)}) {
				SetUp();
				// The A form supplies the expected value and flags. They are copied out before the
				// next SetUp(), which prepares the processor anew.
				poke(kStart, {static_cast<uint8_t>(0x40 | op.column)});
				start(regs(static_cast<uint16_t>(t << 8 | 0x99), cc));
				step();
				const uint8_t want_value = static_cast<uint8_t>(context().d >> 8);
				const uint8_t want_cc = context().cc;
				for (const Mode &mode : modes) {
					SetUp();
					// Here the row is the high digit itself: 0x7 with column 0xC gives 0x7C, INC
					// extended.
					std::vector<uint8_t> prog = {static_cast<uint8_t>(mode.row << 4 | op.column)};
					append(prog, mode.operand);
					poke(kStart, prog);
					mem()[mode.ea] = t;
					// D differs from the reference run on purpose: the memory forms must leave
					// both accumulators at 0x5599.
					start(regs(0x5599, cc));
					SCOPED_TRACE(::testing::Message() << mode.name << " opcode 0x" << std::hex << int(prog[0]) << " t=" << int(t)
					                                  << " cc=" << int(cc));
					step();
					const auto &log = accesses();
					// Must be an ASSERT: it leaves the test on a wrong count, so log[0] and
					// log.back() below always exist. With two entries the read is the first and
					// the write the last.
					ASSERT_EQ(log.size(), size_t(op.reads) + size_t(op.writes)) << show(log);
					if (op.reads) {
						EXPECT_EQ(host::to_string(log[0]), host::to_string(rd(mode.ea, t)));
					}
					if (op.writes) {
						const host::Access &w = log.back();
						EXPECT_EQ(w.op, host::Op::Write);
						EXPECT_EQ(w.addr, mode.ea);
						EXPECT_EQ(w.value & 0xFF, want_value);
					}
					EXPECT_EQ(mem()[mode.ea], op.writes ? want_value : t);
					EXPECT_EQ(context().cc, want_cc);
					EXPECT_EQ(context().d, 0x5599u);
					EXPECT_EQ(context().pc, kStart + prog.size());
				}
			}
		}
	}
}

// ---- 16-bit registers ----

enum class Reg { D, X, Y, U, S };

// Goes through the register entry points rather than the record; D is put together from A and B.
unsigned read_reg(Reg r) {
	switch (r) {
	case Reg::D: return m6809_get_reg(M6809_R_A) << 8 | m6809_get_reg(M6809_R_B);
	case Reg::X: return m6809_get_reg(M6809_R_X);
	case Reg::Y: return m6809_get_reg(M6809_R_Y);
	case Reg::U: return m6809_get_reg(M6809_R_U);
	default: return m6809_get_reg(M6809_R_S);
	}
}

// Edits the caller's record, not the processor, so it has to come before start().
void put_reg(m6809_Regs &regs, Reg r, uint16_t v) {
	switch (r) {
	case Reg::D: regs.d = v; break;
	case Reg::X: regs.x = v; break;
	case Reg::Y: regs.y = v; break;
	case Reg::U: regs.u = v; break;
	default: regs.s = v; break;
	}
}

// One 16-bit instruction in all its modes. The prefix stays in front and only the opcode after it
// moves by 0x10 per mode: LDY is 10 8E immediate and 10 BE extended.
struct WideGroup {
	const char *name;
	std::vector<uint8_t> prefix;  // empty or the page byte
	uint8_t immediate;            // opcode of the immediate form
	Reg reg;
};

const WideGroup kLoads[] = {
	{"LDD", {}, 0xCC, Reg::D},     {"LDX", {}, 0x8E, Reg::X},     {"LDU", {}, 0xCE, Reg::U},
	{"LDY", {0x10}, 0x8E, Reg::Y}, {"LDS", {0x10}, 0xCE, Reg::S},
};

const WideGroup kStores[] = {
	{"STD", {}, 0xCD, Reg::D},     {"STX", {}, 0x8F, Reg::X},     {"STU", {}, 0xCF, Reg::U},
	{"STY", {0x10}, 0x8F, Reg::Y}, {"STS", {0x10}, 0xCF, Reg::S},
};

// The prefix alone tells some of these apart: 0x83 is SUBD without one, CMPD after 0x10 and CMPU
// after 0x11.
const WideGroup kArithmetic[] = {
	{"SUBD", {}, 0x83, Reg::D},     {"ADDD", {}, 0xC3, Reg::D},     {"CMPX", {}, 0x8C, Reg::X},
	{"CMPD", {0x10}, 0x83, Reg::D}, {"CMPY", {0x10}, 0x8C, Reg::Y}, {"CMPU", {0x11}, 0x83, Reg::U},
	{"CMPS", {0x11}, 0x8C, Reg::S},
};

TEST_F(Cpu6809Operands, WideLoadsEveryMode) {
	const struct {
		uint16_t v;
		uint8_t cc, want_cc;
	} values[] = {{0x8001, 0x03, 0x09}, {0x0000, 0x2B, 0x25}, {0x7FFF, 0x0E, 0x00}};
	for (const WideGroup &g : kLoads) {
		for (const auto &v : values) {
			// Mode 0 is the immediate form; modes 1 to 3 are entries 0 to 2 of kMemoryModes.
			for (int mode = 0; mode < 4; ++mode) {
				SetUp();
				std::vector<uint8_t> prog = g.prefix;
				prog.push_back(static_cast<uint8_t>(g.immediate + 0x10 * mode));
				std::vector<host::Access> want;
				if (mode == 0) {
					append(prog, {static_cast<uint8_t>(v.v >> 8), static_cast<uint8_t>(v.v)});
				} else {
					const Mode &m = kMemoryModes[mode - 1];
					append(prog, m.operand);
					set_word(m.ea, v.v);
					// The high byte comes first, from the lower address. LDX ,X must also finish
					// both reads through the old X before replacing it. For the immediate form the
					// list stays empty.
					want = {rd(m.ea, v.v >> 8), rd(m.ea + 1, v.v & 0xFF)};
				}
				poke(kStart, prog);
				// D starts as 0x1111, which is none of the loaded values, so an LDD that does
				// nothing is noticed.
				start(regs(0x1111, v.cc));
				SCOPED_TRACE(::testing::Message() << g.name << " mode " << mode << " value " << std::hex << v.v);
				step();
				EXPECT_EQ(show(accesses()), show(want));
				EXPECT_EQ(read_reg(g.reg), v.v);
				EXPECT_EQ(context().cc, v.want_cc);
				EXPECT_EQ(context().pc, kStart + prog.size());
			}
		}
	}
}

TEST_F(Cpu6809Operands, WideStoresEveryMode) {
	const struct {
		uint16_t v;
		uint8_t cc, want_cc;
	} values[] = {{0x8001, 0x03, 0x09}, {0x0000, 0x2B, 0x25}, {0x7FFF, 0x0E, 0x00}};
	for (const WideGroup &g : kStores) {
		for (const auto &v : values) {
			for (int mode = 0; mode < 4; ++mode) {
				SetUp();
				std::vector<uint8_t> prog = g.prefix;
				prog.push_back(static_cast<uint8_t>(g.immediate + 0x10 * mode));
				uint16_t ea;
				if (mode == 0) {
					// Taken before the operand bytes are appended, so it is the address right
					// after the opcode: kStart + 1, or kStart + 2 with a prefix.
					ea = static_cast<uint16_t>(kStart + prog.size());  // over its own operand
					append(prog, {0xEE, 0xEE});
				} else {
					const Mode &m = kMemoryModes[mode - 1];
					append(prog, m.operand);
					ea = m.ea;
					if (g.reg == Reg::X && m.row == 2) ea = v.v;  // STX ,X stores X at X
				}
				poke(kStart, prog);
				m6809_Regs r = regs(0x1111, v.cc);
				put_reg(r, g.reg, v.v);
				// Keeps the indexed address at 0x3000 for the other registers; for STX, X has to
				// hold the value being stored.
				if (g.reg != Reg::X) r.x = 0x3000;
				start(r);
				SCOPED_TRACE(::testing::Message() << g.name << " mode " << mode << " value " << std::hex << v.v);
				step();
				EXPECT_EQ(show(accesses()), show({wr(ea, v.v >> 8), wr(ea + 1, v.v & 0xFF)}));
				EXPECT_EQ(word_at(ea), v.v);
				EXPECT_EQ(read_reg(g.reg), v.v) << "the register is unchanged";
				EXPECT_EQ(context().cc, v.want_cc);
				EXPECT_EQ(context().pc, kStart + prog.size());
			}
		}
	}
}

TEST_F(Cpu6809Operands, WideStoreImmediateCycles) {
	const struct {
		const char *what;
		std::vector<uint8_t> op;
		int cycles;
	} rows[] = {
		{"STX #", {0x8F}, 2}, {"STD #", {0xCD}, 2}, {"STU #", {0xCF}, 3}, {"STY #", {0x10, 0x8F}, 4}, {"STS #", {0x10, 0xCF}, 4},
	};
	for (const auto &row : rows) {
		SetUp();
		std::vector<uint8_t> prog = row.op;
		append(prog, {0x00, 0x00});
		poke(kStart, prog);
		start(base());
		SCOPED_TRACE(row.what);
		EXPECT_EQ(step(), row.cycles);
		EXPECT_EQ(context().s, 0x8000u) << "S is not loaded";
		// Loading S is what arms NMI on the 6809, so the flag staying clear shows that STS # does
		// not count as a load.
		EXPECT_EQ(context().wait_flags & M6809_NMI_ARMED, 0);
	}
}

TEST_F(Cpu6809Operands, WideArithmeticMemoryFormsMatchImmediate) {
	const struct {
		// Chosen for the flag edges: 0x7FFF - 0x8000 borrows and overflows, equal operands give
		// zero when subtracted, 0xFFFF + 0x0001 carries out to zero, and 0x8000 - 0x0001 overflows
		// without a borrow.
		uint16_t r, m;
		uint8_t cc;
	} values[] = {{0x7FFF, 0x8000, 0x00}, {0x1234, 0x1234, 0x2F}, {0xFFFF, 0x0001, 0x20}, {0x8000, 0x0001, 0x01}};
	for (const WideGroup &g : kArithmetic) {
		for (const auto &v : values) {
			SetUp();
			std::vector<uint8_t> prog = g.prefix;
			append(prog, {g.immediate, static_cast<uint8_t>(v.m >> 8), static_cast<uint8_t>(v.m)});
			poke(kStart, prog);
			m6809_Regs r = regs(0x1111, v.cc);
			// Comes after regs(), so for the D group it replaces the 0x1111; for the others D
			// keeps that value and must not change.
			put_reg(r, g.reg, v.r);
			start(r);
			step();
			const Outcome want = outcome();
			for (const Mode &m : kMemoryModes) {
				SetUp();
				prog = g.prefix;
				prog.push_back(static_cast<uint8_t>(g.immediate + 0x10 * m.row));
				append(prog, m.operand);
				poke(kStart, prog);
				set_word(m.ea, v.m);
				r = regs(0x1111, v.cc);
				put_reg(r, g.reg, v.r);
				if (g.reg == Reg::X && m.row == 2) continue;  // ,X would move with the operand
				start(r);
				SCOPED_TRACE(::testing::Message() << g.name << " " << m.name << std::hex << " R=" << v.r << " M=" << v.m);
				step();
				const Outcome got = outcome();
				EXPECT_EQ(show(accesses()), show({rd(m.ea, v.m >> 8), rd(m.ea + 1, v.m & 0xFF)}));
				EXPECT_EQ(got.d, want.d);
				EXPECT_EQ(got.x, want.x);
				EXPECT_EQ(got.y, want.y);
				EXPECT_EQ(got.u, want.u);
				EXPECT_EQ(got.s, want.s);
				EXPECT_EQ(got.cc, want.cc);
				EXPECT_EQ(got.pc, kStart + prog.size());
			}
		}
	}
}

TEST_F(Cpu6809Operands, WordsWrapAroundTheAddressSpace) {
	struct Row {
		const char *what;
		uint16_t at;
		std::vector<uint8_t> bytes;  // at `at`, wrapping
		// The page already shifted into the high byte: 0x4400 with operand 0xFF gives 0x44FF. The
		// second byte of a word then comes from 0x4500, not from the start of the same page.
		uint16_t dp;
		std::vector<host::Access> want_log;
		unsigned want_d, want_x;
		uint16_t want_pc;
	} rows[] = {
		{"LDX immediate across 0xFFFF", 0xFFFE, {0x8E, 0x12, 0x34}, 0x2000, {}, 0x5566, 0x1234, 0x0001},
		{"LDD direct at DP:FF", kStart, {0xDC, 0xFF}, 0x4400, {rd(0x44FF, 0xAB), rd(0x4500, 0xCD)}, 0xABCD, 0x3000, kStart + 2},
		{"LDD extended 0xFFFF", kStart, {0xFC, 0xFF, 0xFF}, 0x2000, {rd(0xFFFF, 0xEF), rd(0x0000, 0x01)}, 0xEF01, 0x3000,
		 kStart + 3},
		{"STD extended 0xFFFF", kStart, {0xFD, 0xFF, 0xFF}, 0x2000, {wr(0xFFFF, 0x55), wr(0x0000, 0x66)}, 0x5566, 0x3000,
		 kStart + 3},
		{"LDA direct at DP:FF reads one byte", kStart, {0x96, 0xFF}, 0x4400, {rd(0x44FF, 0xAB)}, 0xAB66, 0x3000, kStart + 2},
	};
	for (const Row &row : rows) {
		SetUp();
		mem()[0x44FF] = 0xAB;
		mem()[0x4500] = 0xCD;
		mem()[0xFFFF] = 0xEF;
		mem()[0x0000] = 0x01;
		// Must follow the data bytes above: the first row's program runs over 0xFFFF and 0x0000,
		// and in the other order LDX would load 0xEF01 instead of 0x1234.
		poke(row.at, row.bytes);
		m6809_Regs r = base();
		r.pc = row.at;
		r.dp = row.dp;
		r.d = 0x5566;
		start(r);
		SCOPED_TRACE(row.what);
		step();
		EXPECT_EQ(show(accesses()), show(row.want_log));
		EXPECT_EQ(context().d, row.want_d);
		EXPECT_EQ(context().x, row.want_x);
		EXPECT_EQ(m6809_get_pc(), row.want_pc);
	}
}

TEST_F(Cpu6809Operands, Abx) {
	const struct {
		uint16_t x;
		uint8_t b, cc;
		// B is added unsigned and the sum is cut to 16 bits: 0xFFFF + 0x80 = 0x1007F leaves
		// 0x007F, and 0x1000 + 0xFF is 0x10FF, where a signed B would give 0x0FFF.
		uint16_t want_x;
	} rows[] = {{0xFFFF, 0x80, 0x2F, 0x007F}, {0x1000, 0xFF, 0x00, 0x10FF}, {0xFF01, 0xFF, 0x04, 0x0000}};
	for (const auto &row : rows) {
		SetUp();
		poke(kStart, {0x3A});
		m6809_Regs r = base();
		r.x = row.x;
		// A holds 0x44, so adding all of D instead of B alone would show in the high byte of X.
		r.d = 0x4400 | row.b;
		r.cc = row.cc;
		start(r);
		EXPECT_EQ(step(), 3);
		EXPECT_EQ(context().x, row.want_x);
		EXPECT_EQ(context().cc, row.cc) << "no flag changes";
		EXPECT_EQ(context().d, 0x4400u | row.b);
	}
}

}  // namespace
}  // namespace cpu6809
