// The opcode table: the pattern rows' grouping, the class every one of the
// 65536 opcodes ends up in (checked against a decoder of the 68000 encoding
// written here from the instruction set), and cycle values.
#include <array>
#include <map>
#include <string>

#include "m68k_fixture.h"

namespace m68ktest {
namespace {

enum class Class { M68000, Later, LineA, LineF, Illegal };

const char *name_of(Class c) {
	switch (c) {
	case Class::M68000: return "68000";
	case Class::Later: return "68010/68020";
	case Class::LineA: return "line A";
	case Class::LineF: return "line F";
	default: return "illegal";
	}
}

// Effective-address categories of the 68000.
struct Ea {
	unsigned mode, reg;
	bool valid() const { return mode < 7 || reg <= 4; }
	bool dn() const { return mode == 0; }
	bool an() const { return mode == 1; }
	bool imm() const { return mode == 7 && reg == 4; }
	bool pcrel() const { return mode == 7 && (reg == 2 || reg == 3); }
	bool data() const { return valid() && !an(); }
	bool memory() const { return valid() && mode >= 2; }
	bool alterable() const { return valid() && !imm() && !pcrel(); }
	bool data_alterable() const { return data() && alterable(); }
	bool memory_alterable() const { return memory() && alterable(); }
	bool control() const { return valid() && (mode == 2 || mode == 5 || mode == 6 || (mode == 7 && reg <= 3)); }
	bool control_alterable() const { return control() && alterable(); }
};

Ea ea_of(unsigned op) { return {(op >> 3) & 7, op & 7}; }
// The destination field of MOVE: register in bits 9-11, mode in 6-8.
Ea move_dst(unsigned op) { return {(op >> 6) & 7, (op >> 9) & 7}; }

// The class an opcode has by the instruction set: what the 68000 runs, what
// only the 68010/68020 define (which this core refuses), line A and F.
Class decode(unsigned op) {
	const Ea ea = ea_of(op);
	const unsigned size = (op >> 6) & 3;
	const unsigned line = op >> 12;
	auto c = [](bool ok) { return ok ? Class::M68000 : Class::Illegal; };
	switch (line) {
	case 0x0: {
		if (op & 0x100) {  // dynamic bit operations or MOVEP
			if (ea.an()) return Class::M68000;  // MOVEP
			return c(size == 0 ? ea.data() : ea.data_alterable());
		}
		const unsigned kind = (op >> 9) & 7;
		if (kind == 4) {  // static bit operations
			if (size == 0) return c(ea.data() && !ea.imm());
			return c(ea.data_alterable());
		}
		if (op == 0x003C || op == 0x007C || op == 0x023C || op == 0x027C || op == 0x0A3C || op == 0x0A7C)
			return Class::M68000;
		if (kind == 7 && size != 3) return ea.memory_alterable() ? Class::Later : Class::Illegal;  // MOVES
		if (size == 3) {
			// CHK2/CMP2 (kinds 0-2), CALLM/RTM (kind 3), CAS (kinds 5-7).
			if (kind <= 2) return ea.control() ? Class::Later : Class::Illegal;
			if (kind == 3) {
				if (ea.dn() || ea.an()) return Class::Later;  // RTM
				return ea.control() ? Class::Later : Class::Illegal;
			}
			if (kind == 6 || kind == 7) {
				if (op == 0x0CFC || op == 0x0EFC) return Class::Later;  // CAS2
			}
			if (kind >= 5) return ea.memory_alterable() ? Class::Later : Class::Illegal;
			return Class::Illegal;
		}
		if (kind == 6 && ea.pcrel()) return Class::Later;  // CMPI with PC-relative operands
		return c(ea.data_alterable());  // ORI ANDI SUBI ADDI EORI CMPI
	}
	case 0x1:
	case 0x2:
	case 0x3: {
		const unsigned sz = line;  // 1 byte, 3 word, 2 long
		const Ea dst = move_dst(op);
		if (!ea.valid()) return Class::Illegal;
		if (sz == 1 && ea.an()) return Class::Illegal;
		if (dst.an()) return c(sz != 1);  // MOVEA
		return c(dst.data_alterable());
	}
	case 0x4: {
		if (op & 0x100) {
			if (size == 3 && ((op >> 9) & 7) == 4 && ea.dn()) return Class::Later;  // EXTB.L
			if (size == 3) return c(ea.control());                               // LEA
			if (size == 2) return c(ea.data());                                  // CHK.W
			if (size == 0) return ea.data() ? Class::Later : Class::Illegal;     // CHK.L
			return Class::Illegal;
		}
		const unsigned sub = (op >> 8) & 0xF;
		switch (sub) {
		case 0x0: return c(ea.data_alterable());                              // NEGX, MOVE from SR
		case 0x2:
			if (size == 3) return ea.data_alterable() ? Class::Later : Class::Illegal;  // MOVE from CCR
			return c(ea.data_alterable());                                    // CLR
		case 0x4:
			if (size == 3) return c(ea.data());                               // MOVE to CCR
			return c(ea.data_alterable());                                    // NEG
		case 0x6:
			if (size == 3) return c(ea.data());                               // MOVE to SR
			return c(ea.data_alterable());                                    // NOT
		case 0x8:
			if (size == 0) return ea.an() ? Class::Later : c(ea.data_alterable());  // LINK.L, NBCD
			if (size == 1) {
				if (ea.dn()) return Class::M68000;                            // SWAP
				if (ea.an()) return Class::Later;                             // BKPT
				return c(ea.control());                                       // PEA
			}
			if (ea.dn()) return Class::M68000;                                // EXT
			return c(ea.control_alterable() || ea.mode == 4);                 // MOVEM to memory
		case 0xA:
			if (op == 0x4AFC) return Class::Illegal;                          // ILLEGAL
			if (size == 3) return c(ea.data_alterable());                     // TAS
			if (ea.data_alterable()) return Class::M68000;                    // TST
			if (ea.an()) return size == 0 ? Class::Illegal : Class::Later;
			return ea.valid() ? Class::Later : Class::Illegal;                // TST PC-relative, immediate
		case 0xC:
			if (size <= 1) return ea.data() ? Class::Later : Class::Illegal;  // MULL, DIVL
			return c(ea.control() || ea.mode == 3);                           // MOVEM to registers
		case 0xE: {
			if (size == 2 || size == 3) return c(ea.control());               // JSR, JMP
			if (size == 0) return Class::Illegal;
			const unsigned low = op & 0x3F;
			if (low < 0x10) return Class::M68000;                             // TRAP
			if (low < 0x20) return Class::M68000;                             // LINK, UNLK
			if (low < 0x30) return Class::M68000;                             // MOVE USP
			switch (op) {
			case 0x4E70: case 0x4E71: case 0x4E72: case 0x4E73: case 0x4E75: case 0x4E76: case 0x4E77:
				return Class::M68000;
			case 0x4E74: case 0x4E7A: case 0x4E7B:
				return Class::Later;                                          // RTD, MOVEC
			default:
				return Class::Illegal;
			}
		}
		default:
			return Class::Illegal;
		}
	}
	case 0x5:
		if (size == 3) {
			if (ea.an()) return Class::M68000;                                // DBcc
			if (ea.mode == 7 && ea.reg >= 2 && ea.reg <= 4) return Class::Later;  // TRAPcc
			return c(ea.data_alterable());                                    // Scc
		}
		if (size == 0 && ea.an()) return Class::Illegal;
		return c(ea.alterable());                                             // ADDQ, SUBQ
	case 0x6:
		return (op & 0xFF) == 0xFF ? Class::Later : Class::M68000;
	case 0x7:
		return c(!(op & 0x100));
	case 0x8:
	case 0xC: {
		const bool is_and = line == 0xC;
		if (size == 3) return c(ea.data());                                   // DIVU/DIVS, MULU/MULS
		if (!(op & 0x100)) return c(ea.data());                               // OR/AND ea,Dn
		if (ea.mode <= 1) {
			if (size == 0) return Class::M68000;                              // SBCD, ABCD
			if (!is_and) return Class::Later;                                 // PACK, UNPK
			if (size == 1) return Class::M68000;                              // EXG Dn,Dn / An,An
			return c(ea.an());                                                // EXG Dn,An
		}
		return c(ea.memory_alterable());                                      // OR/AND Dn,ea
	}
	case 0x9:
	case 0xD:
		if (size == 3) return c(ea.valid());                                  // SUBA/ADDA
		if (!(op & 0x100)) return c(ea.valid() && !(size == 0 && ea.an())); // SUB/ADD ea,Dn
		if (ea.mode <= 1) return Class::M68000;                               // SUBX/ADDX
		return c(ea.memory_alterable());                                      // SUB/ADD Dn,ea
	case 0xB:
		if (size == 3) return c(ea.valid());                                  // CMPA
		if (!(op & 0x100)) return c(ea.valid() && !(size == 0 && ea.an())); // CMP
		if (ea.an()) return Class::M68000;                                    // CMPM
		return c(ea.data_alterable());                                        // EOR
	case 0xE:
		if (size != 3) return Class::M68000;                                  // register shifts
		if (op & 0x800) {                                                     // bit fields
			const unsigned kind = (op >> 8) & 7;
			const bool reads = kind == 0 || kind == 1 || kind == 3 || kind == 5;
			if (ea.dn()) return Class::Later;
			return (reads ? ea.control() : ea.control_alterable()) ? Class::Later : Class::Illegal;
		}
		return c(ea.memory_alterable());                                      // memory shifts
	case 0xA:
		return Class::LineA;
	default:
		return Class::LineF;
	}
}

class OpcodeTable : public M68kFixture {};

TEST_F(OpcodeTable, RowsAreGroupedByMaskInExpansionOrder) {
	ASSERT_EQ(m68k_opcode_handler_rows, 1962u);
	const m68k_opcode_handler_struct *t = m68k_opcode_handler_table;
	const std::array<std::pair<uint32_t, unsigned>, 7> groups = {{
		{0, 6}, {0xFF00, 16}, {0xF1F8, 533}, {0xFFF0, 2}, {0xF1FF, 343}, {0xFFF8, 592}, {0xFFFF, 470}}};
	unsigned i = 0;
	for (const auto &[mask, count] : groups) {
		for (unsigned n = 0; n < count; ++n, ++i) {
			if (mask == 0) {
				EXPECT_NE(t[i].mask, 0xFF00u) << "row " << i;
			} else {
				EXPECT_EQ(t[i].mask, mask) << "row " << i;
			}
			EXPECT_EQ(t[i].match & ~t[i].mask, 0u) << "row " << i;
		}
	}
	EXPECT_EQ(i, 1962u);
	EXPECT_EQ(t[1962].opcode_handler, nullptr);
	EXPECT_EQ(t[1962].mask, 0u);
	EXPECT_EQ(t[1962].match, 0u);
	// The general rows in their order: line A, line F, MOVEQ, then the
	// coprocessor rows that take their opcodes from line F.
	const uint32_t general[6][2] = {{0xF000, 0xA000}, {0xF000, 0xF000}, {0xF100, 0x7000},
	                                {0xF180, 0xF080}, {0xF1C0, 0xF000}, {0xF1C0, 0xF040}};
	for (int r = 0; r < 6; ++r) {
		EXPECT_EQ(t[r].mask, general[r][0]) << r;
		EXPECT_EQ(t[r].match, general[r][1]) << r;
	}
}

// Runs one opcode (extension words 0x0101) from a fixed state and tells
// which exception, if any, it raised in place of executing.
class OpcodeClasses : public M68kFixture {
protected:
	void SetUp() override {
		M68kFixture::SetUp();
		for (int n = 0; n < 8; ++n) set_d(n, 1);
		for (int n = 0; n < 7; ++n) set_a(n, 0x20000 + 0x1000 * n);
		set_sr(0x2700);
		snapshot_ = context();
		snapshot_.pref_addr = 1;
	}
	Class run_class(unsigned op) {
		m68k_set_context(&snapshot_);
		words(kCodeStart, {static_cast<uint16_t>(op), 0x0101, 0x0101, 0x0101, 0x0101, 0x0101});
		step();
		const uint32_t sp = a(7);
		const bool at_opcode = peek32(sp + 2) == kCodeStart;
		if (pc() == handler_of(10) && at_opcode) return Class::LineA;
		if (pc() == handler_of(11) && at_opcode) return Class::LineF;
		if (pc() == handler_of(4) && at_opcode) return Class::Later;
		return Class::M68000;
	}
	m68ki_cpu_core snapshot_{};
};

TEST_F(OpcodeClasses, EveryOpcodeReachesTheClassOfItsEncoding) {
	void (*const illegal)(void) = m68ki_instruction_jump_table[0x4AFC];
	void (*const line_a)(void) = m68ki_instruction_jump_table[0xA000];
	std::map<Class, unsigned> counts;
	unsigned line_f_handler = 0, coprocessor = 0, mismatches = 0;
	void (*const line_f)(void) = m68ki_instruction_jump_table[0xF100];  // no coprocessor row
	for (unsigned op = 0; op < 0x10000; ++op) {
		Class got;
		if (m68ki_instruction_jump_table[op] == illegal)
			got = Class::Illegal;
		else if (m68ki_instruction_jump_table[op] == line_a)
			got = Class::LineA;
		else
			got = run_class(op);
		if (got == Class::LineF) (m68ki_instruction_jump_table[op] == line_f ? line_f_handler : coprocessor)++;
		const Class want = decode(op);
		++counts[got];
		if (got != want && ++mismatches <= 20)
			ADD_FAILURE() << std::hex << "opcode 0x" << op << ": table gives " << name_of(got) << ", encoding "
			              << name_of(want);
	}
	EXPECT_EQ(mismatches, 0u);
	EXPECT_EQ(counts[Class::M68000], 45799u);
	EXPECT_EQ(counts[Class::LineA], 4096u);
	EXPECT_EQ(line_f_handler, 2048u);
	EXPECT_EQ(coprocessor, 2048u);
	EXPECT_EQ(counts[Class::Later], 1620u);
	EXPECT_EQ(counts[Class::Illegal], 9925u);
}

TEST_F(OpcodeTable, SpecialisedFormsWinOverGeneralOnes) {
	struct Case {
		uint16_t op;
		uint16_t same_handler_as;  // an opcode of the same row
		bool same;
	} cases[] = {
		{0xF080, 0xF0BF, true},   // cpBcc, not line F
		{0xF080, 0xF000, false},
		{0xF048, 0xF04F, true},   // cpDBcc takes its opcodes from cpScc
		{0xF048, 0xF040, false},
		{0x1F1F, 0x1F1F, true},   // MOVE.B (A7)+,-(A7): the A7 byte form
		{0x1F1F, 0x1D1E, false},  // not MOVE.B (A6)+,-(A6)
		{0x60FF, 0x61FF, false},  // BRA.L and BSR.L are separate rows
		{0x6001, 0x60FE, true},   // one 8-bit BRA row
		{0x6000, 0x6001, false},  // the 16-bit BRA
	};
	for (const Case &c : cases) {
		EXPECT_EQ(m68ki_instruction_jump_table[c.op] == m68ki_instruction_jump_table[c.same_handler_as], c.same)
			<< std::hex << c.op << " vs " << c.same_handler_as;
	}
}

}  // namespace
}  // namespace m68ktest
