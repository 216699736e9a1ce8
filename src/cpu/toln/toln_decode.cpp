// The opcode map of the 68000, read field by field.
#include "toln_decode.h"

namespace toln {
// Turns one 68000 opcode word into an operation, a size, source and destination operand classes
// and a condition number. The top four bits pick a line function, which tests narrower fields,
// checks the operand class against a set of permitted classes and returns a filled record, or the
// shared illegal one. Register numbers, quick counts and displacements are not in the result, so a
// user must take them from the instruction itself. Nothing here reads memory or keeps state, so
// calls may come in any order and the same word gives the same answer.
inline namespace TOLN_DECODER_SPACE {

namespace {

// Each operand class is one bit of a 32-bit set, so a class number must stay below 32.
constexpr uint32_t bit(Cls c) { return 1u << static_cast<unsigned>(c); }

// Addressing categories of the maker's tables.
constexpr uint32_t kControl = bit(Cls::AnI) | bit(Cls::AnD16) | bit(Cls::AnX) | bit(Cls::AbsW) | bit(Cls::AbsL) |
                              bit(Cls::PcD16) | bit(Cls::PcX);
constexpr uint32_t kControlAlterable = kControl & ~(bit(Cls::PcD16) | bit(Cls::PcX));
// The A7 step forms are classes of their own, so they must be listed beside the An ones or stack
// operands would decode as illegal.
constexpr uint32_t kMemoryAlterable =
	kControlAlterable | bit(Cls::AnPI) | bit(Cls::A7PI) | bit(Cls::AnPD) | bit(Cls::A7PD);
constexpr uint32_t kDataAlterable = kMemoryAlterable | bit(Cls::Dn);
constexpr uint32_t kAlterable = kDataAlterable | bit(Cls::An);
constexpr uint32_t kMemory = kMemoryAlterable | bit(Cls::PcD16) | bit(Cls::PcX) | bit(Cls::Imm);
constexpr uint32_t kData = kMemory | bit(Cls::Dn);
constexpr uint32_t kAll = kData | bit(Cls::An);

// Class of a mode and register field pair; None for the unused ones.
Cls class_of(uint32_t mode, uint32_t reg) {
	// Masking here lets callers pass an opcode merely shifted, with higher fields still attached.
	reg &= 7;
	switch (mode & 7) {
	case 0: return Cls::Dn;
	case 1: return Cls::An;
	case 2: return Cls::AnI;
	case 3: return reg == 7 ? Cls::A7PI : Cls::AnPI;
	case 4: return reg == 7 ? Cls::A7PD : Cls::AnPD;
	case 5: return Cls::AnD16;
	case 6: return Cls::AnX;
	default:
		switch (reg & 7) {
		case 0: return Cls::AbsW;
		case 1: return Cls::AbsL;
		case 2: return Cls::PcD16;
		case 3: return Cls::PcX;
		case 4: return Cls::Imm;
		default: return Cls::None;
		}
	}
}

// The source (or only) operand in bits 0 to 5.
Cls ea_of(uint32_t op) { return class_of(op >> 3, op); }
// None is tested first because it belongs to no set, whatever bit its number would give.
bool in(Cls c, uint32_t set) { return c != Cls::None && (bit(c) & set) != 0; }
// Size code 3 yields None. In most lines that code marks a different instruction, so callers
// either branch on it beforehand or reject None.
Sz size_00(uint32_t op) {  // bits 6-7: 0 byte, 1 word, 2 long
	switch ((op >> 6) & 3) {
	case 0: return Sz::B;
	case 1: return Sz::W;
	case 2: return Sz::L;
	default: return Sz::None;
	}
}

constexpr Decoded kIllegal{Op::illegal, Sz::None, Cls::None, Cls::None, 0};

Decoded make(Op op, Sz size = Sz::None, Cls src = Cls::None, Cls dst = Cls::None, uint32_t cond = 0) {
	return Decoded{op, size, src, dst, static_cast<uint8_t>(cond)};
}
// A one-operand form whose operand must lie in `set`.
Decoded one(Op op, Sz size, Cls ea, uint32_t set, bool as_source) {
	// Testing the size here lets callers pass size_00(op) unchecked.
	if (!in(ea, set) || size == Sz::None) return kIllegal;
	// An operand that is only read goes in the source field; one that is written goes in the
	// destination field.
	return as_source ? make(op, size, ea) : make(op, size, Cls::None, ea);
}
Cls pd_or_dn(uint32_t op, uint32_t reg) {  // bit 3 selects -(An) over Dn
	return (op & 8) ? (reg == 7 ? Cls::A7PD : Cls::AnPD) : Cls::Dn;
}

Decoded line0(uint32_t op) {
	const Cls ea = ea_of(op);
	if (op & 0x100) {
		// Mode 1 with bit 8 set is MOVEP, not a bit operation on An. Bit 7 gives the direction and
		// bit 6 the size: 0x01C8 has both set, so it is a long move from Dn to d16(An).
		if (((op >> 3) & 7) == 1) return make(((op >> 7) & 1) ? Op::movep_mr : Op::movep_rm, (op & 0x40) ? Sz::L : Sz::W,
		                                     ((op >> 7) & 1) ? Cls::Dn : Cls::AnD16,
		                                     ((op >> 7) & 1) ? Cls::AnD16 : Cls::Dn);
		static constexpr Op dynamic[4] = {Op::btst_r, Op::bchg_r, Op::bclr_r, Op::bset_r};
		const Op o = dynamic[(op >> 6) & 3];
		// BTST only reads, so it also takes PC-relative and immediate operands; the other three
		// write the operand back.
		if (!in(ea, o == Op::btst_r ? kData : kDataAlterable)) return kIllegal;
		// Bit operations work on all 32 bits of a data register but on a single byte of memory.
		return make(o, ea == Cls::Dn ? Sz::L : Sz::B, Cls::Dn, ea);
	}
	switch ((op >> 9) & 7) {
	case 4: {  // static bit number
		static constexpr Op fixed[4] = {Op::btst_i, Op::bchg_i, Op::bclr_i, Op::bset_i};
		const Op o = fixed[(op >> 6) & 3];
		if (!in(ea, o == Op::btst_i ? (kData & ~bit(Cls::Imm)) : kDataAlterable)) return kIllegal;
		return make(o, ea == Cls::Dn ? Sz::L : Sz::B, Cls::Imm, ea);
	}
	case 7: return kIllegal;
	default: break;
	}
	// Entries 4 and 7 only fill the table, since the switch above has already returned for both.
	static constexpr Op imm_ops[8] = {Op::ori, Op::andi, Op::subi, Op::addi, Op::illegal, Op::eori, Op::cmpi, Op::illegal};
	const Op o = imm_ops[(op >> 9) & 7];
	// For these three, the immediate operand code means the status register. 0x007C has size bits
	// 01 and becomes ori_sr, 0x003C has 00 and becomes ori_ccr, and a long size is illegal. For
	// the other operations the same code fails the alterable test below.
	if (ea == Cls::Imm && (o == Op::ori || o == Op::andi || o == Op::eori)) {
		const bool word = (op & 0xC0) == 0x40;
		if ((op & 0xC0) != 0 && !word) return kIllegal;
		if (o == Op::ori) return make(word ? Op::ori_sr : Op::ori_ccr, word ? Sz::W : Sz::B, Cls::Imm);
		if (o == Op::andi) return make(word ? Op::andi_sr : Op::andi_ccr, word ? Sz::W : Sz::B, Cls::Imm);
		return make(word ? Op::eori_sr : Op::eori_ccr, word ? Sz::W : Sz::B, Cls::Imm);
	}
	if (!in(ea, kDataAlterable) || size_00(op) == Sz::None) return kIllegal;
	return make(o, size_00(op), Cls::Imm, ea);
}

Decoded line_move(uint32_t op) {
	// MOVE has its own size code: 1 byte, 3 word, 2 long, unlike size_00.
	const Sz size = (op >> 12) == 1 ? Sz::B : (op >> 12) == 3 ? Sz::W : Sz::L;
	const Cls src = ea_of(op);
	// The destination fields are swapped, with the mode in bits 6-8 and the register in bits 9-11.
	// In 0x2F00 they are 4 and 7, giving A7PD, while the source is Dn: a long push of D0.
	const Cls dst = class_of(op >> 6, op >> 9);
	if (src == Cls::None) return kIllegal;
	// The byte forms from an address register have handlers too.
	if (dst == Cls::An) return size == Sz::B ? kIllegal : make(Op::movea, size, src, Cls::An);
	if (!in(dst, kDataAlterable)) return kIllegal;
	return make(Op::move, size, src, dst);
}

Decoded line4(uint32_t op) {
	const Cls ea = ea_of(op);
	if (op & 0x100) {
		// With bit 8 set, only bits 6-8 equal to 6 (CHK) or 7 (LEA) are instructions.
		if ((op & 0x1C0) == 0x180) return in(ea, kData) ? make(Op::chk, Sz::W, ea, Cls::Dn) : kIllegal;
		if ((op & 0x1C0) == 0x1C0) return in(ea, kControl) ? make(Op::lea, Sz::L, ea, Cls::An) : kIllegal;
		return kIllegal;
	}
	// Bit 8 is clear from here on, so only even values arrive.
	switch ((op >> 8) & 0xF) {
	case 0x0: return (op & 0xC0) == 0xC0 ? one(Op::move_from_sr, Sz::W, ea, kDataAlterable, false)
		                                  : one(Op::negx, size_00(op), ea, kDataAlterable, false);
	case 0x2: return (op & 0xC0) == 0xC0 ? kIllegal : one(Op::clr, size_00(op), ea, kDataAlterable, false);
	case 0x4: return (op & 0xC0) == 0xC0 ? one(Op::move_to_ccr, Sz::W, ea, kData, true)
		                                  : one(Op::neg, size_00(op), ea, kDataAlterable, false);
	case 0x6: return (op & 0xC0) == 0xC0 ? one(Op::move_to_sr, Sz::W, ea, kData, true)
		                                  : one(Op::not_, size_00(op), ea, kDataAlterable, false);
	case 0x8:
		switch ((op >> 6) & 3) {
		case 0: return one(Op::nbcd, Sz::B, ea, kDataAlterable, false);
		case 1:
			// SWAP uses the register mode that PEA cannot address, so it must be picked out before
			// the control test.
			if (ea == Cls::Dn) return make(Op::swap, Sz::L, Cls::None, Cls::Dn);
			return one(Op::pea, Sz::L, ea, kControl, true);
		default: {
			const Sz size = (op & 0x40) ? Sz::L : Sz::W;
			// EXT likewise takes the Dn mode of the MOVEM store pattern.
			if (ea == Cls::Dn) return make(Op::ext, size, Cls::None, Cls::Dn);
			// Storing registers permits predecrement but not postincrement; the load form under
			// 0xC permits the reverse.
			return one(Op::movem_mr, size, ea, kControlAlterable | bit(Cls::AnPD) | bit(Cls::A7PD), false);
		}
		}
	case 0xA:
		if (op == 0x4AFC) return kIllegal;
		if ((op & 0xC0) == 0xC0) return one(Op::tas, Sz::B, ea, kDataAlterable, false);
		return one(Op::tst, size_00(op), ea, kDataAlterable, true);
	case 0xC:
		if ((op & 0x80) == 0) return kIllegal;
		return one(Op::movem_rm, (op & 0x40) ? Sz::L : Sz::W, ea, kControl | bit(Cls::AnPI) | bit(Cls::A7PI), true);
	case 0xE: break;
	default: return kIllegal;
	}
	// 0x4E00 to 0x4EFF.
	if ((op & 0x80) == 0x80) return in(ea, kControl) ? make((op & 0x40) ? Op::jmp : Op::jsr, Sz::None, ea) : kIllegal;
	// A7 as the frame register gets its own class, because LINK and UNLK also change the stack
	// pointer themselves.
	const Cls an = (op & 7) == 7 ? Cls::A7 : Cls::An;
	// Bit 7 is clear here, so this five-bit field is at most 0x0F; values below 8 are illegal.
	switch ((op >> 3) & 0x1F) {
	case 0x08:
	case 0x09: return make(Op::trap);
	case 0x0A: return make(Op::link, Sz::W, Cls::Imm, an);
	case 0x0B: return make(Op::unlk, Sz::L, Cls::None, an);
	case 0x0C: return make(Op::move_to_usp, Sz::L, Cls::An);
	case 0x0D: return make(Op::move_from_usp, Sz::L, Cls::None, Cls::An);
	case 0x0E:
		switch (op & 7) {
		case 0: return make(Op::reset);
		case 1: return make(Op::nop);
		case 2: return make(Op::stop, Sz::W, Cls::Imm);
		case 3: return make(Op::rte);
		case 5: return make(Op::rts);
		case 6: return make(Op::trapv);
		case 7: return make(Op::rtr);
		default: return kIllegal;
		}
	default: return kIllegal;
	}
}

Decoded line5(uint32_t op) {
	const Cls ea = ea_of(op);
	if ((op & 0xC0) == 0xC0) {
		const uint32_t cond = (op >> 8) & 0xF;
		// Mode 1 is no address register here: DBcc counts in the data register named by bits 0-2,
		// hence the Dn class. 0x51C8 gives condition 1.
		if (ea == Cls::An) return make(Op::dbcc, Sz::W, Cls::None, Cls::Dn, cond);
		if (!in(ea, kDataAlterable)) return kIllegal;
		return make(Op::scc, Sz::B, Cls::None, ea, cond);
	}
	const Sz size = size_00(op);
	// Address registers take word and long quick arithmetic, never byte.
	if (!in(ea, kAlterable) || (ea == Cls::An && size == Sz::B)) return kIllegal;
	return make((op & 0x100) ? Op::subq : Op::addq, size, Cls::None, ea);
}

Decoded line6(uint32_t op) {
	const uint32_t cond = (op >> 8) & 0xF;
	// A zero displacement byte means that a 16-bit displacement follows. 0xFF is an ordinary byte
	// displacement of -1.
	const Sz size = (op & 0xFF) == 0 ? Sz::W : Sz::B;
	if (cond == 0) return make(Op::bra, size);
	if (cond == 1) return make(Op::bsr, size);
	return make(Op::bcc, size, Cls::None, Cls::None, cond);
}

// OR/AND (8, C), SUB/ADD (9, D) and CMP/EOR (B) share one layout: bits
// 6-8 give the direction and size, bits 9-11 the data register.
Decoded line_arith(uint32_t op) {
	const uint32_t line = op >> 12;
	const uint32_t opmode = (op >> 6) & 7;
	const Cls ea = ea_of(op);
	const Sz size = size_00(op);
	const bool to_ea = (opmode & 4) != 0;
	const uint32_t ry = op & 7;

	// Size code 3 is taken out first, so size is not None in the code after this block.
	if (opmode == 3 || opmode == 7) {  // word and long address forms, multiply and divide
		const bool l = opmode == 7;
		switch (line) {
		case 0x8: return in(ea, kData) ? make(l ? Op::divs : Op::divu, Sz::W, ea, Cls::Dn) : kIllegal;
		case 0xC: return in(ea, kData) ? make(l ? Op::muls : Op::mulu, Sz::W, ea, Cls::Dn) : kIllegal;
		case 0x9: return in(ea, kAll) ? make(Op::suba, l ? Sz::L : Sz::W, ea, Cls::An) : kIllegal;
		case 0xD: return in(ea, kAll) ? make(Op::adda, l ? Sz::L : Sz::W, ea, Cls::An) : kIllegal;
		default: return in(ea, kAll) ? make(Op::cmpa, l ? Sz::L : Sz::W, ea, Cls::An) : kIllegal;
		}
	}
	if (!to_ea) {
		switch (line) {
		case 0x8: return in(ea, kData) ? make(Op::or_to_dn, size, ea, Cls::Dn) : kIllegal;
		case 0xC: return in(ea, kData) ? make(Op::and_to_dn, size, ea, Cls::Dn) : kIllegal;
		default: {
			// SUB.B, ADD.B and CMP.B from an address register have handlers too.
			const Op o = line == 0x9 ? Op::sub_to_dn : line == 0xD ? Op::add_to_dn : Op::cmp;
			return in(ea, kAll) ? make(o, size, ea, Cls::Dn) : kIllegal;
		}
		}
	}
	// Register or -(An) pairs where a memory destination cannot be.
	if (ea == Cls::Dn || ea == Cls::An) {
		// Bit 3 tells the two modes apart, so mode 1 here selects address register pairs or
		// stepped memory operands, depending on the operation.
		const bool pd = ea == Cls::An;
		switch (line) {
		case 0x8:
		case 0xC:
			if (opmode == 4) {
				// The source is the register in bits 0-2 and the destination the one in bits 9-11;
				// each is checked for A7 separately, as one pair may mix both classes.
				const Cls c = pd_or_dn(op, ry);
				const Cls x = pd ? (((op >> 9) & 7) == 7 ? Cls::A7PD : Cls::AnPD) : Cls::Dn;
				return make(line == 0x8 ? Op::sbcd : Op::abcd, Sz::B, c, x);
			}
			// EXG is long although its opmode would read as word or long size. Opmode 5 swaps two
			// registers of one kind, and opmode 6 swaps Dn with An: 0xC188 is the mixed form.
			if (line == 0xC && opmode == 5) return make(Op::exg, Sz::L, pd ? Cls::An : Cls::Dn, pd ? Cls::An : Cls::Dn);
			if (line == 0xC && opmode == 6 && pd) return make(Op::exg, Sz::L, Cls::Dn, Cls::An);
			return kIllegal;
		case 0xB:
			if (!pd) return make(Op::eor, size, Cls::Dn, Cls::Dn);
			return make(Op::cmpm, size, ry == 7 ? Cls::A7PI : Cls::AnPI,
			            ((op >> 9) & 7) == 7 ? Cls::A7PI : Cls::AnPI);
		default: {
			const Cls c = pd_or_dn(op, ry);
			const Cls x = pd ? (((op >> 9) & 7) == 7 ? Cls::A7PD : Cls::AnPD) : Cls::Dn;
			return make(line == 0x9 ? Op::subx : Op::addx, size, c, x);
		}
		}
	}
	switch (line) {
	case 0x8: return in(ea, kMemoryAlterable) ? make(Op::or_to_ea, size, Cls::Dn, ea) : kIllegal;
	case 0xC: return in(ea, kMemoryAlterable) ? make(Op::and_to_ea, size, Cls::Dn, ea) : kIllegal;
	case 0x9: return in(ea, kMemoryAlterable) ? make(Op::sub_to_ea, size, Cls::Dn, ea) : kIllegal;
	case 0xD: return in(ea, kMemoryAlterable) ? make(Op::add_to_ea, size, Cls::Dn, ea) : kIllegal;
	// EOR to a data register was returned above, so only memory operands succeed here.
	default: return in(ea, kDataAlterable) ? make(Op::eor, size, Cls::Dn, ea) : kIllegal;
	}
}

Decoded lineE(uint32_t op) {
	static constexpr Op right[4] = {Op::asr, Op::lsr, Op::roxr, Op::ror};
	static constexpr Op left[4] = {Op::asl, Op::lsl, Op::roxl, Op::rol};
	const bool to_left = (op & 0x100) != 0;
	if ((op & 0xC0) == 0xC0) {
		// The memory forms have just four kinds, in bits 9-10, so bit 11 must be clear. 0xE2D0 has
		// kind 1 and direction right: lsr on (A0), word size.
		if (op & 0x800) return kIllegal;
		const Cls ea = ea_of(op);
		if (!in(ea, kMemoryAlterable)) return kIllegal;
		const uint32_t kind = (op >> 9) & 3;
		return make(to_left ? left[kind] : right[kind], Sz::W, Cls::None, ea);
	}
	const uint32_t kind = (op >> 3) & 3;
	// Register forms keep the kind in bits 3-4, and bit 5 says whether the count is in a data
	// register or in the opcode. 0xE388 is a long lsl with an immediate count.
	return make(to_left ? left[kind] : right[kind], size_00(op), (op & 0x20) ? Cls::Dn : Cls::Imm, Cls::Dn);
}

}  // namespace

Decoded decode(uint32_t opcode) {
	const uint32_t op = opcode & 0xFFFF;
	switch (op >> 12) {
	case 0x0: return line0(op);
	case 0x1:
	case 0x2:
	case 0x3: return line_move(op);
	case 0x4: return line4(op);
	case 0x5: return line5(op);
	case 0x6: return line6(op);
	case 0x7: return (op & 0x100) ? kIllegal : make(Op::moveq, Sz::L, Cls::Imm, Cls::Dn);
	case 0xA: return make(Op::line_a);
	case 0xE: return lineE(op);
	case 0xF: return make(Op::line_f);
	default: return line_arith(op);
	}
}

const char *op_name(Op op) {
	static const char *const names[] = {
#define TOLN_NAME(name) #name,
		TOLN_OPERATIONS(TOLN_NAME)
#undef TOLN_NAME
	};
	// Names are looked up by position, so the list order must match the enumeration; a value past
	// the end gives "?".
	return static_cast<unsigned>(op) < static_cast<unsigned>(Op::count) ? names[static_cast<unsigned>(op)] : "?";
}

const char *class_name(Cls c) {
	static const char *const names[] = {
#define TOLN_NAME(name) #name,
		TOLN_CLASSES(TOLN_NAME)
#undef TOLN_NAME
	};
	return static_cast<unsigned>(c) < sizeof names / sizeof names[0] ? names[static_cast<unsigned>(c)] : "?";
}

}  // namespace TOLN_DECODER_SPACE
}  // namespace toln
