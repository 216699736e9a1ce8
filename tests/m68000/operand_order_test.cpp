// Operand order of the memory-to-memory and immediate-to-memory forms, and
// the byte forms on A7: which register steps first and by how much, that an
// immediate comes before the destination's extension words, and that each
// operand is exactly one host call.  Every row is one instruction with the
// bus log, the address registers and the cycles it must leave.
#include "isa_fixture.h"

namespace {

using host::Access;
using V = std::vector<Access>;
using isa::rd16;
using isa::rd32;
using isa::rd8;
using isa::wr16;
using isa::wr32;
using isa::wr8;

// Runs single instructions and compares the complete, ordered log of host accesses with an
// expected one, so an extra, missing or swapped access fails even when the result is right. The
// first test takes its expectations from a handwritten table; the second generates them for MOVEM
// by computing addresses, values and final registers alongside the core. Both follow the same
// order: fill memory, write the opcode words, jump, set registers, then clear and enable the log
// just before step(), so that none of the setup is recorded.
class OperandOrder : public isa::Cpu {};

// One memory cell to fill before the instruction runs; a width other than 8 or 16 is written as a
// long.
struct Poke {
	int bits;
	uint32_t addr, value;
};

// Starting state and expected outcome of one instruction. D0 is not a column because it is 1 for
// every row, and the flags start clear.
struct Case {
	const char *name;
	// The opcode followed by its extension words. The program counter must end just past the last
	// one, so a row with a surplus or missing word fails.
	std::vector<uint16_t> words;
	uint32_t a0, a1, a7;
	// Memory is not cleared between rows, so a row has to list each cell that its instruction
	// reads.
	std::vector<Poke> memory;
	V want_log;
	uint32_t want_a0, want_a1, want_a7;
	int cycles;
};

// In the first row A7 goes from 0x4000 to 0x3FFE for the source and to 0x3FFC for the destination,
// where 1 + 2 = 3 is written. A byte step of one would read 0x3FFF instead and leave A7 odd.
TEST_F(OperandOrder, SourceBeforeDestinationAndA7StepsByTwoForBytes) {
	const Case cases[] = {
		// -(Ay),-(Ax): the source register is lowered and read first.
		{"addx.b -(a7),-(a7)", {0xDF0F}, 0, 0, 0x4000, {{8, 0x3FFE, 0x01}, {8, 0x3FFC, 0x02}},
		 {rd8(0x3FFE, 0x01), rd8(0x3FFC, 0x02), wr8(0x3FFC, 0x03)}, 0, 0, 0x3FFC, 18},
		{"addx.b -(a7),-(a1)", {0xD30F}, 0, 0x3000, 0x4000, {{8, 0x3FFE, 0x11}, {8, 0x2FFF, 0x22}},
		 {rd8(0x3FFE, 0x11), rd8(0x2FFF, 0x22), wr8(0x2FFF, 0x33)}, 0, 0x2FFF, 0x3FFE, 18},
		{"subx.b -(a1),-(a7)", {0x9F09}, 0, 0x3000, 0x4000, {{8, 0x2FFF, 0x01}, {8, 0x3FFE, 0x10}},
		 {rd8(0x2FFF, 0x01), rd8(0x3FFE, 0x10), wr8(0x3FFE, 0x0F)}, 0, 0x2FFF, 0x3FFE, 18},
		{"subx.w -(a0),-(a1)", {0x9348}, 0x2000, 0x3000, 0x4000, {{16, 0x1FFE, 0x0001}, {16, 0x2FFE, 0x1000}},
		 {rd16(0x1FFE, 0x0001), rd16(0x2FFE, 0x1000), wr16(0x2FFE, 0x0FFF)}, 0x1FFE, 0x2FFE, 0x4000, 18},
		{"addx.l -(a0),-(a0)", {0xD188}, 0x2008, 0, 0x4000, {{32, 0x2004, 1}, {32, 0x2000, 0x7FFFFFFF}},
		 {rd32(0x2004, 1), rd32(0x2000, 0x7FFFFFFF), wr32(0x2000, 0x80000000)}, 0x2000, 0, 0x4000, 30},
		{"sbcd -(a7),-(a1)", {0x830F}, 0, 0x3000, 0x4000, {{8, 0x3FFE, 0x01}, {8, 0x2FFF, 0x10}},
		 {rd8(0x3FFE, 0x01), rd8(0x2FFF, 0x10), wr8(0x2FFF, 0x09)}, 0, 0x2FFF, 0x3FFE, 18},
		{"abcd -(a1),-(a7)", {0xCF09}, 0, 0x3000, 0x4000, {{8, 0x2FFF, 0x19}, {8, 0x3FFE, 0x01}},
		 {rd8(0x2FFF, 0x19), rd8(0x3FFE, 0x01), wr8(0x3FFE, 0x20)}, 0, 0x2FFF, 0x3FFE, 18},

		// (Ay)+,(Ax)+: read the source, step it, then the destination.
		{"cmpm.b (a7)+,(a7)+", {0xBF0F}, 0, 0, 0x2000, {{8, 0x2000, 5}, {8, 0x2002, 6}},
		 {rd8(0x2000, 5), rd8(0x2002, 6)}, 0, 0, 0x2004, 12},
		{"cmpm.b (a0)+,(a7)+", {0xBF08}, 0x2000, 0, 0x3000, {{8, 0x2000, 1}, {8, 0x3000, 2}},
		 {rd8(0x2000, 1), rd8(0x3000, 2)}, 0x2001, 0, 0x3002, 12},
		{"cmpm.b (a7)+,(a0)+", {0xB10F}, 0x2000, 0, 0x3000, {{8, 0x3000, 1}, {8, 0x2000, 2}},
		 {rd8(0x3000, 1), rd8(0x2000, 2)}, 0x2001, 0, 0x3002, 12},
		{"cmpm.w (a0)+,(a0)+", {0xB148}, 0x2000, 0, 0x4000, {{16, 0x2000, 0x1234}, {16, 0x2002, 0x5678}},
		 {rd16(0x2000, 0x1234), rd16(0x2002, 0x5678)}, 0x2004, 0, 0x4000, 12},
		{"cmpm.l (a0)+,(a1)+", {0xB388}, 0x2000, 0x3000, 0x4000, {{32, 0x2000, 1}, {32, 0x3000, 2}},
		 {rd32(0x2000, 1), rd32(0x3000, 2)}, 0x2004, 0x3004, 0x4000, 20},

		// #imm,<ea>: the immediate words come before the address words.
		{"cmpi.l #,(xxx).l", {0x0CB9, 0x1234, 0x5678, 0x0000, 0x2000}, 0, 0, 0x4000, {{32, 0x2000, 0x12345678}},
		 {rd32(0x2000, 0x12345678)}, 0, 0, 0x4000, 28},
		{"addi.l #,(xxx).l", {0x06B9, 0x0000, 0x0001, 0x0000, 0x2000}, 0, 0, 0x4000, {{32, 0x2000, 0xFFFFFFFF}},
		 {rd32(0x2000, 0xFFFFFFFF), wr32(0x2000, 0)}, 0, 0, 0x4000, 36},
		{"andi.l #,(xxx).l", {0x02B9, 0x0F0F, 0x0F0F, 0x0000, 0x2000}, 0, 0, 0x4000, {{32, 0x2000, 0xFFFF0000}},
		 {rd32(0x2000, 0xFFFF0000), wr32(0x2000, 0x0F0F0000)}, 0, 0, 0x4000, 36},
		{"subi.w #,(d16,a0)", {0x0468, 0x0001, 0x0010}, 0x2000, 0, 0x4000, {{16, 0x2010, 0}},
		 {rd16(0x2010, 0), wr16(0x2010, 0xFFFF)}, 0x2000, 0, 0x4000, 20},
		{"eori.b #,(xxx).w", {0x0A38, 0x00FF, 0x2000}, 0, 0, 0x4000, {{8, 0x2000, 0x0F}},
		 {rd8(0x2000, 0x0F), wr8(0x2000, 0xF0)}, 0, 0, 0x4000, 20},
		{"btst #3,(xxx).l", {0x0839, 0x0003, 0x0000, 0x2000}, 0, 0, 0x4000, {{8, 0x2000, 0x08}},
		 {rd8(0x2000, 0x08)}, 0, 0, 0x4000, 20},
		{"bchg #1,(d16,a0)", {0x0868, 0x0001, 0x0010}, 0x2000, 0, 0x4000, {{8, 0x2010, 0}},
		 {rd8(0x2010, 0), wr8(0x2010, 0x02)}, 0x2000, 0, 0x4000, 20},

		// Byte operands on (A7)+ and -(A7).
		{"neg.b -(a7)", {0x4427}, 0, 0, 0x4000, {{8, 0x3FFE, 1}}, {rd8(0x3FFE, 1), wr8(0x3FFE, 0xFF)}, 0, 0, 0x3FFE, 14},
		{"negx.b (a7)+", {0x401F}, 0, 0, 0x4000, {{8, 0x4000, 1}}, {rd8(0x4000, 1), wr8(0x4000, 0xFF)}, 0, 0, 0x4002, 12},
		{"tas -(a7)", {0x4AE7}, 0, 0, 0x4000, {{8, 0x3FFE, 1}}, {rd8(0x3FFE, 1), wr8(0x3FFE, 0x81)}, 0, 0, 0x3FFE, 20},
		{"nbcd (a7)+", {0x481F}, 0, 0, 0x4000, {{8, 0x4000, 1}}, {rd8(0x4000, 1), wr8(0x4000, 0x99)}, 0, 0, 0x4002, 12},
		{"add.b (a7)+,d0", {0xD01F}, 0, 0, 0x4000, {{8, 0x4000, 1}}, {rd8(0x4000, 1)}, 0, 0, 0x4002, 8},
		{"sub.b d0,-(a7)", {0x9127}, 0, 0, 0x4000, {{8, 0x3FFE, 3}}, {rd8(0x3FFE, 3), wr8(0x3FFE, 2)}, 0, 0, 0x3FFE, 14},
		{"addq.b #1,(a7)+", {0x521F}, 0, 0, 0x4000, {{8, 0x4000, 0x7F}}, {rd8(0x4000, 0x7F), wr8(0x4000, 0x80)}, 0, 0, 0x4002, 12},
		{"and.b d0,-(a7)", {0xC127}, 0, 0, 0x4000, {{8, 0x3FFE, 0xFF}}, {rd8(0x3FFE, 0xFF), wr8(0x3FFE, 0x01)}, 0, 0, 0x3FFE, 14},
		{"bset d0,(a7)+", {0x01DF}, 0, 0, 0x4000, {{8, 0x4000, 0}}, {rd8(0x4000, 0), wr8(0x4000, 0x02)}, 0, 0, 0x4002, 12},
		{"clr.b (a7)+", {0x421F}, 0, 0, 0x4000, {}, {wr8(0x4000, 0)}, 0, 0, 0x4002, 12},

		// MOVEM to -(An) with An listed stores An's starting value.
		{"movem.l d0/a0,-(a0)", {0x48E0, 0x8080}, 0x3000, 0, 0x4000, {}, {wr32(0x2FFC, 0x3000), wr32(0x2FF8, 1)},
		 0x2FF8, 0, 0x4000, 24},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		for (const Poke &p : c.memory) {
			if (p.bits == 8)
				put_byte(p.addr, static_cast<uint8_t>(p.value));
			else if (p.bits == 16)
				put_word(p.addr, static_cast<uint16_t>(p.value));
			else
				put_long(p.addr, p.value);
		}
		for (size_t i = 0; i < c.words.size(); i++)
			put_word(isa::kCode + 2 * static_cast<uint32_t>(i), c.words[i]);
		jump(isa::kCode);
		// Operand of the rows that use D0: 3 - 1 = 2 for SUB, 0xFF & 1 = 1 for AND, bit 1 (0x02)
		// for BSET, and the long 1 stored by MOVEM.
		d(0) = 1;
		a(0) = c.a0;
		a(1) = c.a1;
		a(7) = c.a7;
		// X must be clear because the extended and decimal rows add or subtract it: with X set,
		// ABCD of 19 and 01 would give 21, not 20.
		set_ccr(0);
		host::log_clear();
		host::log_enable(true);
		const int cycles = step();
		// Stops recording before the next row's setup writes.
		host::log_enable(false);
		EXPECT_EQ(host::log(), c.want_log) << host::to_string(host::log());
		EXPECT_EQ(a(0), c.want_a0);
		EXPECT_EQ(a(1), c.want_a1);
		EXPECT_EQ(a(7), c.want_a7);
		EXPECT_EQ(cycles, c.cycles);
		EXPECT_EQ(cpu().pc, isa::kCode + 2 * c.words.size());
	}
}

// MOVEM in every mode and both sizes with the base register in the list:
// one access per register at ascending addresses from the mode's address
// (descending from An for -(An)), words sign-extended on loading, the base
// register stored with its starting value and, for (An)+, replaced by the
// final address; the charge is the row's value plus 4 or 8 per register.
TEST_F(OperandOrder, MovemEveryModeAndSize) {
	// The trace prints the enumerator's number, so "store.w 2" in a failure message means M::PD;
	// reordering the list changes those messages.
	enum class M { AI, PI, PD, DI, IX, AW, AL, PCDI, PCIX };
	struct Mode {
		M m;
		// Mode and register bits ORed into the opcode. The modes based on an address register have
		// register number 0 here, which makes A0 the base.
		uint16_t field;
		int t;  // effective-address time of a word operand
	};
	const Mode modes[] = {{M::AI, 0x10, 4}, {M::PI, 0x18, 0}, {M::PD, 0x20, 0}, {M::DI, 0x28, 8}, {M::IX, 0x30, 10},
			      {M::AW, 0x38, 8}, {M::AL, 0x39, 12}, {M::PCDI, 0x3A, 8}, {M::PCIX, 0x3B, 10}};
	const int listed[] = {1, 3, 8, 13};  // D1, D3, A0 (the base), A5
	for (bool load : {false, true})
		for (bool is_long : {false, true})
			for (const Mode &mode : modes) {
				const bool pc_relative = mode.m == M::PCDI || mode.m == M::PCIX;
				// Stores have no (An)+ or PC-relative form and loads have no -(An) form. That
				// leaves 6 store and 8 load modes, or 28 combinations over both sizes.
				if ((!load && (mode.m == M::PI || pc_relative)) || (load && mode.m == M::PD))
					continue;
				SCOPED_TRACE(std::string(load ? "load" : "store") + (is_long ? ".l " : ".w ") +
					     std::to_string(static_cast<int>(mode.m)));
				const uint32_t size = is_long ? 4 : 2, base = 0x3000;
				// A long load from (A0)+, for example, is 0x4C80 | 0x40 | 0x18 = 0x4CD8.
				const uint16_t opcode = static_cast<uint16_t>((load ? 0x4C80 : 0x4880) | (is_long ? 0x40 : 0) | mode.field);
				// Both masks name the registers in listed[]. Normally bit r stands for register r,
				// so 1, 3, 8 and 13 give 0x210A; for -(An) the mask is reversed, and bits 14, 12,
				// 7 and 2 give 0x5084. A change to listed[] needs both masks changed.
				const uint16_t list = mode.m == M::PD ? 0x5084 : 0x210A;
				std::vector<uint16_t> words{opcode, list};
				uint32_t at = base;
				// PC-relative addresses count from the extension word, which sits behind the
				// opcode and the register list, hence 4 bytes in.
				const uint32_t ext_at = isa::kCode + 4;
				switch (mode.m) {
				case M::AI: case M::PI: case M::PD: break;
				case M::DI: words.push_back(0x0100); at = base + 0x100; break;
				// The extension word selects D2 as a word index with displacement 0x10; D2's low
				// word is 0x40, so the address is 0x3050.
				case M::IX: words.push_back(0x2010); at = base + 0x10 + 0x40; break;
				case M::AW: words.push_back(0x3200); at = 0x3200; break;
				case M::AL: words.push_back(0x0000); words.push_back(0x3300); at = 0x3300; break;
				case M::PCDI: words.push_back(static_cast<uint16_t>(0x3400 - ext_at)); at = 0x3400; break;
				case M::PCIX: words.push_back(0x207E); at = ext_at + 0x7E + 0x40; break;
				}
				// The upper halves alternate between negative and positive words, so word loads
				// show both extensions: 0x8001 becomes 0xFFFF8001 and 0x0002 stays 0x00000002.
				const uint32_t values[4] = {0x80011111, 0x00023333, 0x80035555, 0x00047777};
				for (int i = 0; i < 4; i++) {
					if (is_long)
						put_long(at + 4 * i, values[i]);
					else
						put_word(at + 2 * i, static_cast<uint16_t>(values[i] >> 16));
				}
				for (size_t i = 0; i < words.size(); i++)
					put_word(isa::kCode + 2 * static_cast<uint32_t>(i), words[i]);
				jump(isa::kCode);
				// Gives each register its own pattern, so a wrong register shows up in the log.
				// The special values below have to come after this fill.
				for (int r = 0; r < 16; r++)
					cpu().regs[r] = 0x01010101u * static_cast<uint32_t>(r);
				// The set upper half must be ignored; a long index would land far from the planted
				// data.
				d(2) = 0xFFFF0040;  // word index +0x40
				a(0) = base;
				a(7) = isa::kStack;

				V want;
				uint32_t want_regs[16];
				// Snapshot before the step: registers the instruction should not touch, A7 among
				// them, are later compared with these values.
				for (int r = 0; r < 16; r++)
					want_regs[r] = cpu().regs[r];
				if (!load && mode.m == M::PD) {
					// Highest register at the highest address; A0 as it was.
					for (int i = 0; i < 4; i++) {
						// For longs this gives A5 at 0x2FFC, A0 at 0x2FF8, D3 at 0x2FF4 and D1 at
						// 0x2FF0.
						const uint32_t addr = base - size * static_cast<uint32_t>(i + 1), v = want_regs[listed[3 - i]];
						want.push_back(is_long ? wr32(addr, v) : wr16(addr, v & 0xFFFF));
					}
					// Set only after the loop, because the loop takes A0's stored value from
					// want_regs and needs the starting 0x3000 there.
					want_regs[8] = base - 4 * size;
				} else if (!load) {
					for (int i = 0; i < 4; i++) {
						const uint32_t addr = at + size * static_cast<uint32_t>(i), v = want_regs[listed[i]];
						want.push_back(is_long ? wr32(addr, v) : wr16(addr, v & 0xFFFF));
					}
				} else {
					for (int i = 0; i < 4; i++) {
						const uint32_t addr = at + size * static_cast<uint32_t>(i);
						const uint32_t v = is_long ? values[i] : values[i] >> 16;
						want.push_back(is_long ? rd32(addr, v) : rd16(addr, v));
						// Data registers are extended to 32 bits as well as address registers, so
						// a word load replaces the whole of D1 and D3.
						want_regs[listed[i]] = is_long ? v : static_cast<uint32_t>(static_cast<int16_t>(v));
					}
					// Overrides the third loaded value, which the loop has just put in A0: the
					// base ends at 0x3010 for longs and 0x3008 for words. In the other load modes
					// A0 keeps the loaded value.
					if (mode.m == M::PI)
						want_regs[8] = base + 4 * size;
				}
				host::log_clear();
				host::log_enable(true);
				const int cycles = step();
				host::log_enable(false);
				EXPECT_EQ(host::log(), want) << host::to_string(host::log());
				for (int r = 0; r < 16; r++)
					EXPECT_EQ(cpu().regs[r], want_regs[r]) << "register " << r;
				// A long adds 4 to the address time, except for the two modes whose time is 0.
				const int t = mode.t + (is_long && mode.t ? 4 : 0);
				// Four registers cost 16 cycles as words and 32 as longs. A long load through
				// M::DI is 12 + 12 + 32 = 56, and a word store through M::PD is 8 + 0 + 16 = 24.
				EXPECT_EQ(cycles, (load ? 12 : 8) + t + 4 * (is_long ? 8 : 4));
				EXPECT_EQ(cpu().pc, isa::kCode + 2 * words.size());
			}
}

}  // namespace
