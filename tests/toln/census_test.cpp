// The opcode table against the maker's opcode map, read here as bit
// patterns with the addressing categories of each instruction: every
// opcode's operation, size, condition and operand classes, and the counts
// of the four kinds (handler opcodes of the 68000, the byte forms from an
// address register that get handlers too, illegal opcodes, line A and F).
#include <cstring>
#include <string>
#include <vector>

#include "cpu/toln/toln_decode.h"
#include "toln_fixture.h"

namespace toln_test {
namespace {

using toln::Cls;
using toln::Sz;

// Addressing categories, as sets of (mode, register) pairs.
enum Cat : uint8_t { kAll, kData, kMemory, kControl, kAlterable, kDataAlt, kMemAlt, kCtrlAlt, kCtrlOrPostinc,
                     // These two exist for single rows of the map: kCtrlAltOrPredec for MOVEM
                     // storing registers and kDataNoImm for BTST with an immediate bit number.
                     kCtrlAltOrPredec, kDataNoImm };

// Derives a few predicates from the mode and register fields and combines them for each category.
// Mode 7 is not a register mode: there the register field picks the form, 0 and 1 absolute, 2 and
// 3 PC relative, 4 immediate.
bool in_category(uint32_t mode, uint32_t reg, Cat cat) {
	const bool special = mode == 7;
	// Mode 7 with register 5 to 7 names no operand, so it is refused before any category is looked
	// at, kAll included. class_of relies on this, as its mode 7 table has five entries.
	if (special && reg > 4) return false;
	const bool dn = mode == 0, an = mode == 1, postinc = mode == 3, predec = mode == 4;
	const bool pcrel = special && (reg == 2 || reg == 3), imm = special && reg == 4;
	// What is left after the exclusions is (An), d16(An), the indexed form, both absolute forms
	// and both PC relative forms.
	const bool control = !dn && !an && !postinc && !predec && !imm;
	const bool alterable = !pcrel && !imm;
	switch (cat) {
	case kAll: return true;
	case kData: return !an;
	case kMemory: return !an && !dn;
	case kControl: return control;
	case kAlterable: return alterable;
	case kDataAlt: return alterable && !an;
	case kMemAlt: return alterable && !an && !dn;
	case kCtrlAlt: return control && alterable;
	case kCtrlOrPostinc: return control || postinc;
	// The parentheses matter: predecrement is not a control mode, so it has to be let in beside
	// the intersection. 0x48E0, MOVEM.L to -(A0), has mode 4 and passes by the second half only.
	case kCtrlAltOrPredec: return (control && alterable) || predec;
	case kDataNoImm: return !an && !imm;
	}
	return false;
}

// Call it only for a pair in_category has accepted, since neither table is bounds checked. A7 gets
// a class of its own only for postincrement and predecrement; plain mode 1 with register 7 stays
// An.
Cls class_of(uint32_t mode, uint32_t reg) {
	static const Cls special[5] = {Cls::AbsW, Cls::AbsL, Cls::PcD16, Cls::PcX, Cls::Imm};
	static const Cls plain[7] = {Cls::Dn, Cls::An, Cls::AnI, Cls::AnPI, Cls::AnPD, Cls::AnD16, Cls::AnX};
	if (mode == 7) return special[reg];
	if (mode == 3 && reg == 7) return Cls::A7PI;
	if (mode == 4 && reg == 7) return Cls::A7PD;
	return plain[mode];
}

// What an operand slot of a row holds.
enum Opd : uint8_t { None, Ea, MoveDst, Dn, An, AnLow, Imm, PreLow, PreHigh, PostLow, PostHigh, D16 };
// How a row gives its size.
enum SizeRule : uint8_t { SNone, SB, SW, SL, S76, SMove, SBit8, SBit6, SBit };

// One line of the map. read_map takes an opcode for a row only when the fixed bits, the size field
// and both operand slots all agree, so a pattern may be wider than the instruction it stands for.
struct Row {
	// Letters such as s, x, r and c accept either bit value and only show a reader where the
	// fields lie; the code takes the fields from fixed bit positions.
	const char *pattern;  // 16 characters, bit 15 first; 0 and 1 are fixed
	const char *op;
	SizeRule size;
	Opd src, dst;
	// Consulted for the Ea and MoveDst slots alone; operand() ignores the category for the others.
	Cat src_cat = kAll, dst_cat = kAll;
	bool extra = false;  // a byte form from An, not in the maker's map
	bool cond = false;   // bits 11-8 are a condition
};

// The maker's map of the 68000, with the extra byte forms at the end.
const Row kMap[] = {
	{"0000000000111100", "ori_ccr", SB, Imm, None},
	{"0000000001111100", "ori_sr", SW, Imm, None},
	{"0000001000111100", "andi_ccr", SB, Imm, None},
	{"0000001001111100", "andi_sr", SW, Imm, None},
	{"0000101000111100", "eori_ccr", SB, Imm, None},
	{"0000101001111100", "eori_sr", SW, Imm, None},
	{"00000000ssxxxxxx", "ori", S76, Imm, Ea, kAll, kDataAlt},
	{"00000010ssxxxxxx", "andi", S76, Imm, Ea, kAll, kDataAlt},
	{"00000100ssxxxxxx", "subi", S76, Imm, Ea, kAll, kDataAlt},
	{"00000110ssxxxxxx", "addi", S76, Imm, Ea, kAll, kDataAlt},
	{"00001010ssxxxxxx", "eori", S76, Imm, Ea, kAll, kDataAlt},
	{"00001100ssxxxxxx", "cmpi", S76, Imm, Ea, kAll, kDataAlt},
	{"0000rrr100xxxxxx", "btst_r", SBit, Dn, Ea, kAll, kData},
	{"0000rrr101xxxxxx", "bchg_r", SBit, Dn, Ea, kAll, kDataAlt},
	{"0000rrr110xxxxxx", "bclr_r", SBit, Dn, Ea, kAll, kDataAlt},
	{"0000rrr111xxxxxx", "bset_r", SBit, Dn, Ea, kAll, kDataAlt},
	{"0000100000xxxxxx", "btst_i", SBit, Imm, Ea, kAll, kDataNoImm},
	{"0000100001xxxxxx", "bchg_i", SBit, Imm, Ea, kAll, kDataAlt},
	{"0000100010xxxxxx", "bclr_i", SBit, Imm, Ea, kAll, kDataAlt},
	{"0000100011xxxxxx", "bset_i", SBit, Imm, Ea, kAll, kDataAlt},
	{"0000rrr10s001rrr", "movep_rm", SBit6, D16, Dn},
	{"0000rrr11s001rrr", "movep_mr", SBit6, Dn, D16},
	{"0001xxxxxxxxxxxx", "move", SMove, Ea, MoveDst, kData, kDataAlt},
	{"0011xxxxxxxxxxxx", "move", SMove, Ea, MoveDst, kAll, kDataAlt},
	{"0010xxxxxxxxxxxx", "move", SMove, Ea, MoveDst, kAll, kDataAlt},
	{"0011rrr001xxxxxx", "movea", SMove, Ea, An, kAll},
	{"0010rrr001xxxxxx", "movea", SMove, Ea, An, kAll},
	{"01000000ssxxxxxx", "negx", S76, None, Ea, kAll, kDataAlt},
	{"0100000011xxxxxx", "move_from_sr", SW, None, Ea, kAll, kDataAlt},
	{"0100rrr110xxxxxx", "chk", SW, Ea, Dn, kData},
	{"0100rrr111xxxxxx", "lea", SL, Ea, An, kControl},
	{"01000010ssxxxxxx", "clr", S76, None, Ea, kAll, kDataAlt},
	{"01000100ssxxxxxx", "neg", S76, None, Ea, kAll, kDataAlt},
	{"0100010011xxxxxx", "move_to_ccr", SW, Ea, None, kData},
	{"01000110ssxxxxxx", "not_", S76, None, Ea, kAll, kDataAlt},
	{"0100011011xxxxxx", "move_to_sr", SW, Ea, None, kData},
	{"0100100000xxxxxx", "nbcd", SB, None, Ea, kAll, kDataAlt},
	{"0100100001000rrr", "swap", SL, None, Dn},
	{"0100100001xxxxxx", "pea", SL, Ea, None, kControl},
	{"0100100010000rrr", "ext", SW, None, Dn},
	{"0100100011000rrr", "ext", SL, None, Dn},
	{"010010001sxxxxxx", "movem_mr", SBit6, None, Ea, kAll, kCtrlAltOrPredec},
	{"01001010ssxxxxxx", "tst", S76, Ea, None, kDataAlt},
	{"0100101011xxxxxx", "tas", SB, None, Ea, kAll, kDataAlt},
	{"010011001sxxxxxx", "movem_rm", SBit6, Ea, None, kCtrlOrPostinc},
	{"010011100100xxxx", "trap", SNone, None, None},
	{"0100111001010rrr", "link", SW, Imm, AnLow},
	{"0100111001011rrr", "unlk", SL, None, AnLow},
	{"0100111001100rrr", "move_to_usp", SL, An, None},
	{"0100111001101rrr", "move_from_usp", SL, None, An},
	{"0100111001110000", "reset", SNone, None, None},
	{"0100111001110001", "nop", SNone, None, None},
	{"0100111001110010", "stop", SW, Imm, None},
	{"0100111001110011", "rte", SNone, None, None},
	{"0100111001110101", "rts", SNone, None, None},
	{"0100111001110110", "trapv", SNone, None, None},
	{"0100111001110111", "rtr", SNone, None, None},
	{"0100111010xxxxxx", "jsr", SNone, Ea, None, kControl},
	{"0100111011xxxxxx", "jmp", SNone, Ea, None, kControl},
	{"0101rrr0ssxxxxxx", "addq", S76, None, Ea, kAll, kAlterable},
	{"0101rrr1ssxxxxxx", "subq", S76, None, Ea, kAll, kAlterable},
	{"0101cccc11xxxxxx", "scc", SB, None, Ea, kAll, kDataAlt, false, true},
	{"0101cccc11001rrr", "dbcc", SW, None, Dn, kAll, kAll, false, true},
	{"01100000xxxxxxxx", "bra", SBit, None, None},
	{"01100001xxxxxxxx", "bsr", SBit, None, None},
	{"0110ccccxxxxxxxx", "bcc", SBit, None, None, kAll, kAll, false, true},
	{"0111rrr0xxxxxxxx", "moveq", SL, Imm, Dn},
	{"1000rrr0ssxxxxxx", "or_to_dn", S76, Ea, Dn, kData},
	{"1000rrr1ssxxxxxx", "or_to_ea", S76, Dn, Ea, kAll, kMemAlt},
	{"1000rrr011xxxxxx", "divu", SW, Ea, Dn, kData},
	{"1000rrr111xxxxxx", "divs", SW, Ea, Dn, kData},
	{"1000rrr100000rrr", "sbcd", SB, Dn, Dn},
	{"1000rrr100001rrr", "sbcd", SB, PreLow, PreHigh},
	{"1001rrr0ssxxxxxx", "sub_to_dn", S76, Ea, Dn, kAll},
	{"1001rrr1ssxxxxxx", "sub_to_ea", S76, Dn, Ea, kAll, kMemAlt},
	{"1001rrrs11xxxxxx", "suba", SBit8, Ea, An, kAll},
	{"1001rrr1ss000rrr", "subx", S76, Dn, Dn},
	{"1001rrr1ss001rrr", "subx", S76, PreLow, PreHigh},
	{"1011rrr0ssxxxxxx", "cmp", S76, Ea, Dn, kAll},
	{"1011rrrs11xxxxxx", "cmpa", SBit8, Ea, An, kAll},
	{"1011rrr1ssxxxxxx", "eor", S76, Dn, Ea, kAll, kDataAlt},
	{"1011rrr1ss001rrr", "cmpm", S76, PostLow, PostHigh},
	{"1100rrr0ssxxxxxx", "and_to_dn", S76, Ea, Dn, kData},
	{"1100rrr1ssxxxxxx", "and_to_ea", S76, Dn, Ea, kAll, kMemAlt},
	{"1100rrr011xxxxxx", "mulu", SW, Ea, Dn, kData},
	{"1100rrr111xxxxxx", "muls", SW, Ea, Dn, kData},
	{"1100rrr100000rrr", "abcd", SB, Dn, Dn},
	{"1100rrr100001rrr", "abcd", SB, PreLow, PreHigh},
	{"1100rrr101000rrr", "exg", SL, Dn, Dn},
	{"1100rrr101001rrr", "exg", SL, An, An},
	{"1100rrr110001rrr", "exg", SL, Dn, An},
	{"1101rrr0ssxxxxxx", "add_to_dn", S76, Ea, Dn, kAll},
	{"1101rrr1ssxxxxxx", "add_to_ea", S76, Dn, Ea, kAll, kMemAlt},
	{"1101rrrs11xxxxxx", "adda", SBit8, Ea, An, kAll},
	{"1101rrr1ss000rrr", "addx", S76, Dn, Dn},
	{"1101rrr1ss001rrr", "addx", S76, PreLow, PreHigh},
	// Shifts and rotates: register forms by count (i = 0) or register.
	{"1110ccc0ss000rrr", "asr", S76, Imm, Dn}, {"1110ccc1ss000rrr", "asl", S76, Imm, Dn},
	{"1110ccc0ss001rrr", "lsr", S76, Imm, Dn}, {"1110ccc1ss001rrr", "lsl", S76, Imm, Dn},
	{"1110ccc0ss010rrr", "roxr", S76, Imm, Dn}, {"1110ccc1ss010rrr", "roxl", S76, Imm, Dn},
	{"1110ccc0ss011rrr", "ror", S76, Imm, Dn}, {"1110ccc1ss011rrr", "rol", S76, Imm, Dn},
	{"1110rrr0ss100rrr", "asr", S76, Dn, Dn}, {"1110rrr1ss100rrr", "asl", S76, Dn, Dn},
	{"1110rrr0ss101rrr", "lsr", S76, Dn, Dn}, {"1110rrr1ss101rrr", "lsl", S76, Dn, Dn},
	{"1110rrr0ss110rrr", "roxr", S76, Dn, Dn}, {"1110rrr1ss110rrr", "roxl", S76, Dn, Dn},
	{"1110rrr0ss111rrr", "ror", S76, Dn, Dn}, {"1110rrr1ss111rrr", "rol", S76, Dn, Dn},
	{"1110000011xxxxxx", "asr", SW, None, Ea, kAll, kMemAlt}, {"1110000111xxxxxx", "asl", SW, None, Ea, kAll, kMemAlt},
	{"1110001011xxxxxx", "lsr", SW, None, Ea, kAll, kMemAlt}, {"1110001111xxxxxx", "lsl", SW, None, Ea, kAll, kMemAlt},
	{"1110010011xxxxxx", "roxr", SW, None, Ea, kAll, kMemAlt},
	{"1110010111xxxxxx", "roxl", SW, None, Ea, kAll, kMemAlt},
	{"1110011011xxxxxx", "ror", SW, None, Ea, kAll, kMemAlt}, {"1110011111xxxxxx", "rol", SW, None, Ea, kAll, kMemAlt},
	// Not the 68000's, but given handlers: byte operands from An.
	{"0001xxxxxx001xxx", "move", SMove, Ea, MoveDst, kAll, kDataAlt, true},
	{"1101rrr000001rrr", "add_to_dn", SB, An, Dn, kAll, kAll, true},
	{"1001rrr000001rrr", "sub_to_dn", SB, An, Dn, kAll, kAll, true},
	{"1011rrr000001rrr", "cmp", SB, An, Dn, kAll, kAll, true},
};

// Index 0 of the pattern is bit 15, hence the shift by 15 - i. The pattern 0101cccc11001rrr
// accepts 0x51C8, for example, whatever its condition and register bits are.
bool fixed_bits_match(const char *pattern, uint32_t op) {
	for (int i = 0; i < 16; ++i) {
		const uint32_t b = (op >> (15 - i)) & 1;
		if ((pattern[i] == '0' && b) || (pattern[i] == '1' && !b)) return false;
	}
	return true;
}

// Bits 7-6 equal to 3 are no size but mark another instruction. 0xD0C0 fits the fixed bits of
// add_to_dn, is refused here for its size field of 3, and is left to the adda row, which fixes
// those two bits to 1.
bool size_valid(SizeRule r, uint32_t op) {
	if (r == S76) return ((op >> 6) & 3) != 3;
	if (r == SMove) return ((op >> 12) & 3) != 0;
	return true;
}

// Expects an opcode that size_valid has passed: under S76 a field of 3 would come out as long. The
// destination class is needed only by SBit, so the operands have to be worked out before the size.
Sz size_of(SizeRule r, uint32_t op, Cls dst) {
	switch (r) {
	case SNone: return Sz::None;
	case SB: return Sz::B;
	case SW: return Sz::W;
	case SL: return Sz::L;
	case S76: return ((op >> 6) & 3) == 0 ? Sz::B : ((op >> 6) & 3) == 1 ? Sz::W : Sz::L;
	// MOVE codes its size unlike the other instructions: 1 is byte, 3 is word and 2 is long, so
	// 0x3200 is a word move.
	case SMove: return ((op >> 12) & 3) == 1 ? Sz::B : ((op >> 12) & 3) == 3 ? Sz::W : Sz::L;
	case SBit8: return (op & 0x100) ? Sz::L : Sz::W;
	case SBit6: return (op & 0x40) ? Sz::L : Sz::W;
	case SBit:  // bit operations on Dn are long; branches by displacement
		// A zero displacement byte means that a 16-bit displacement follows: 0x6000 is a word
		// branch, while 0x60FE holds its displacement in the opcode and counts as byte.
		if ((op >> 12) == 6) return (op & 0xFF) == 0 ? Sz::W : Sz::B;
		return dst == Cls::Dn ? Sz::L : Sz::B;
	}
	return Sz::None;
}

// The operand a slot names, or false when the opcode's fields rule it out.
bool operand(Opd o, Cat cat, uint32_t op, Cls &out) {
	// The two register fields: bits 2-0 and bits 11-9.
	const uint32_t low = op & 7, high = (op >> 9) & 7;
	switch (o) {
	case None: out = Cls::None; return true;
	// Ea and MoveDst are the slots that can fail. They leave out unset when they do, so a caller
	// may read it only after a true result.
	case Ea:
		if (!in_category((op >> 3) & 7, low, cat)) return false;
		out = class_of((op >> 3) & 7, low);
		return true;
	// MOVE's destination has its fields the other way round from a source, register in bits 11-9
	// and mode in bits 8-6. For 0x23C0 that gives register 1 and mode 7, an absolute long
	// destination.
	case MoveDst:
		if (!in_category((op >> 6) & 7, high, cat)) return false;
		out = class_of((op >> 6) & 7, high);
		return true;
	case Dn: out = Cls::Dn; return true;
	// Here A7 is not told apart from the other address registers, whereas the AnLow slot of LINK
	// and UNLK does report it as a class of its own.
	case An: out = Cls::An; return true;
	case AnLow: out = low == 7 ? Cls::A7 : Cls::An; return true;
	case Imm: out = Cls::Imm; return true;
	// The two-operand memory forms (ABCD, SBCD, ADDX, SUBX, CMPM) take their source from the low
	// field and their destination from the high one, and each side is checked for A7 separately.
	case PreLow: out = low == 7 ? Cls::A7PD : Cls::AnPD; return true;
	case PreHigh: out = high == 7 ? Cls::A7PD : Cls::AnPD; return true;
	case PostLow: out = low == 7 ? Cls::A7PI : Cls::AnPI; return true;
	case PostHigh: out = high == 7 ? Cls::A7PI : Cls::AnPI; return true;
	case D16: out = Cls::AnD16; return true;
	}
	return false;
}

// The defaults are what an illegal or line A or F opcode reports: no size, no operands, condition
// 0 and no matching row.
struct Reading {
	std::string op;  // "illegal", "line_a", "line_f" or the row's operation
	Sz size = Sz::None;
	Cls src = Cls::None, dst = Cls::None;
	unsigned cond = 0;
	bool extra = false;
	int matches = 0;
};

// Tries every row without stopping at the first hit, so that matches reveals two rows claiming the
// same opcode. An opcode that no row takes keeps the name illegal.
Reading read_map(uint32_t op) {
	Reading r;
	if ((op >> 12) == 0xA || (op >> 12) == 0xF) {
		r.op = (op >> 12) == 0xA ? "line_a" : "line_f";
		return r;
	}
	r.op = "illegal";
	for (const Row &row : kMap) {
		if (!fixed_bits_match(row.pattern, op) || !size_valid(row.size, op)) continue;
		Cls src, dst;
		if (!operand(row.src, row.src_cat, op, src) || !operand(row.dst, row.dst_cat, op, dst)) continue;
		// MOVEA and the extra byte forms share MOVE's pattern: a row owns
		// only the destinations or sources its own category leaves.
		if (std::strcmp(row.op, "move") == 0 && dst == Cls::An) continue;
		// Byte MOVE from An, such as 0x1009, belongs to the extra row alone. The test of row.extra
		// keeps that row from being dropped here, so the opcode still has exactly one match.
		if (std::strcmp(row.op, "move") == 0 && !row.extra && src == Cls::An && size_of(row.size, op, dst) == Sz::B)
			continue;
		// Branch rows: BRA and BSR take conditions 0 and 1.
		if (std::strcmp(row.op, "bcc") == 0 && ((op >> 8) & 0xF) < 2) continue;
		// DBcc's An mode and the data registers' mode 1 are not Scc.
		if (std::strcmp(row.op, "scc") == 0 && ((op >> 3) & 7) == 1) continue;
		// ADDQ/SUBQ to An move words and longs only.
		if ((std::strcmp(row.op, "addq") == 0 || std::strcmp(row.op, "subq") == 0) && ((op >> 3) & 7) == 1 &&
		    ((op >> 6) & 3) == 0)
			continue;
		// Byte operands from An are extras where the maker has none.
		if (!row.extra && row.src == Ea && src == Cls::An && size_of(row.size, op, dst) == Sz::B) continue;
		// A second match would overwrite the fields of the first, which is why the count is kept
		// for the test to check.
		++r.matches;
		r.op = row.op;
		r.size = size_of(row.size, op, dst);
		r.src = src;
		r.dst = dst;
		// Only rows marked cond report these bits. BSR has 1 in bits 11-8 but reports 0.
		r.cond = row.cond ? (op >> 8) & 0xF : 0;
		r.extra = row.extra;
	}
	// The 68000's ILLEGAL instruction. It lies inside TAS's pattern as mode 7, register 4, an
	// immediate operand that kDataAlt refuses as well.
	if (op == 0x4AFC) r.op = "illegal";
	return r;
}

// Puts all compared fields in one string, so a single comparison covers them and a failure prints
// them together. The size indexes the table by its enum value, so Sz must keep the order None, B,
// W, L. Whether a row is an extra form is not part of the text.
std::string describe(const std::string &op, Sz s, Cls src, Cls dst, unsigned cond) {
	static const char *sizes[] = {"-", "B", "W", "L"};
	return op + "." + sizes[static_cast<int>(s)] + " " + toln::class_name(src) + "," + toln::class_name(dst) +
	       " cc" + std::to_string(cond);
}

// Compares the map with the decoder over all 65536 opcodes. The names are compared as text, so the
// op strings of the map must be spelled as toln::op_name gives them, not_ with its underscore
// included.
TEST(Census, EveryOpcodeDecodesAsTheMapReadsIt) {
	int mismatches = 0;
	for (uint32_t op = 0; op < 0x10000; ++op) {
		const Reading want = read_map(op);
		// Stops the test at the first overlap, because with two matching rows the expected reading
		// would depend on their order in the map.
		ASSERT_LE(want.matches, 1) << "the map's rows overlap at " << std::hex << op;
		const toln::Decoded got = toln::decode(op);
		const std::string w = describe(want.op, want.size, want.src, want.dst, want.cond);
		const std::string g = describe(toln::op_name(got.op), got.size, got.src, got.dst, got.cond);
		if (w != g && ++mismatches <= 20) ADD_FAILURE() << std::hex << op << ": map " << w << ", core " << g;
	}
	EXPECT_EQ(mismatches, 0);
}

// Counts the map's own readings without asking the decoder, which guards the map against a lost or
// widened row.
TEST(Census, CountsOfTheFourKinds) {
	int handlers = 0, extras = 0, illegal = 0, line_af = 0;
	for (uint32_t op = 0; op < 0x10000; ++op) {
		const Reading r = read_map(op);
		if (r.op == "illegal") ++illegal;
		else if (r.op == "line_a" || r.op == "line_f") ++line_af;
		else if (r.extra) ++extras;
		else ++handlers;
	}
	// The four kinds partition the opcode space: 54007 + 592 + 10937 = 65536, with the 8192 line
	// opcodes inside the first number, so 45815 are handlers of the 68000.
	EXPECT_EQ(handlers + line_af, 54007);
	EXPECT_EQ(line_af, 8192);
	// MOVE.B gives 8 address registers times 50 data alterable destinations, 400 in all; ADD, SUB
	// and CMP give 8 times 8 each, 192 together.
	EXPECT_EQ(extras, 592);
	EXPECT_EQ(illegal, 10937);
}

// The table in the module: every illegal opcode, line A and line F enters
// its exception with the opcode's address stacked.
class CensusRun : public Toln {};

// Executes each opcode that the map calls illegal, line A or line F. Vectors 4, 10 and 11 point at
// three different addresses, so the PC afterwards tells which exception was taken.
TEST_F(CensusRun, IllegalAndLineOpcodesReachTheirExceptions) {
	map_all();
	put32(4 * 4, 0x4000);
	put32(10 * 4, 0x5000);
	put32(11 * 4, 0x6000);
	int wrong = 0;
	for (uint32_t op = 0; op < 0x10000; ++op) {
		const Reading r = read_map(op);
		uint32_t target;
		if (r.op == "illegal") target = 0x4000;
		else if (r.op == "line_a") target = 0x5000;
		else if (r.op == "line_f") target = 0x6000;
		else continue;
		// Set again for each opcode, because the exception before it moved both the PC and the
		// stack pointer. 0x2700 is supervisor mode with interrupts masked, so the frame goes onto
		// the stack set here.
		core().sr = 0x2700;
		core().pc = 0x1000;
		core().areg[7] = 0x8000;
		put16(0x1000, op);
		toln68k_emulate(1);
		// The long PC is pushed first, from 0x8000 down to 0x7FFC, with the status register below
		// it. It must be 0x1000, the opcode itself and not the word after it.
		if ((toln68k_get_pc() != target || get32(0x7FFC) != 0x1000) && ++wrong <= 10)
			ADD_FAILURE() << std::hex << op << " went to " << toln68k_get_pc();
	}
	EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace toln_test
