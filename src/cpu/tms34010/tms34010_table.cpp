/*
 * TMS34010 core: the dispatch table, 4096 handlers indexed by opcode >> 4,
 * built at compile time from the opcode ranges.  Bit 4 of the opcode (bit 0
 * of the index) picks the A-file (even) or B-file (odd) handler of a pair.
 */
#include <array>

#include "tms34010_34020.h"
#include "tms34010_alu.h"
#include "tms34010_control.h"
#include "tms34010_graphics.h"
#include "tms34010_moves.h"

namespace {

using namespace tms_alu;
using namespace tms_control;
using namespace tms_moves;
using tms_34020::Op;

/* Traps: bit 0 set where the slot traps in 34010 mode, bit 1 in 34020 mode. */
enum : uint8_t { TRAPS_34010 = 1, TRAPS_34020 = 2 };

// Two parallel arrays under one index. The range functions write both, so a slot's handler and its
// trap bits stay in step. Later calls overwrite earlier ones without complaint, which makes the
// order of calls matter.
struct Tables {
	std::array<Handler, 4096> handlers{};
	std::array<uint8_t, 4096> traps{};

	// Both bounds are opcodes and inclusive. The choice follows the absolute parity of the index,
	// not the distance from first: 0x0020 to 0x003F gives index 2 to a and index 3 to b, and a
	// range of 0x200 gives sixteen slots to each.
	constexpr void pair(unsigned first, unsigned last, Handler a, Handler b) {
		for (unsigned i = first >> 4; i <= last >> 4; ++i) handlers[i] = (i & 1) ? b : a;
		// Clears the two trap bits that build set on every slot at the start.
		mark(first, last, 0);
	}
	// For opcodes where bit 4 does not choose a register file: all slots of the range get the same
	// handler whatever their parity.
	constexpr void one(unsigned first, unsigned last, Handler h) {
		for (unsigned i = first >> 4; i <= last >> 4; ++i) handlers[i] = h;
		mark(first, last, 0);
	}
	/* A 34020 range: the handlers trap in 34010 mode only. */
	constexpr void pair20(unsigned first, unsigned last, Handler a, Handler b) {
		// The handlers go in first because pair marks the range with 0; marking before it would
		// lose the 34010 trap bit.
		pair(first, last, a, b);
		mark(first, last, TRAPS_34010);
	}
	constexpr void one20(unsigned first, unsigned last, Handler h) {
		one(first, last, h);
		mark(first, last, TRAPS_34010);
	}
	// Assigns rather than adds bits, so the last mark over a slot decides.
	constexpr void mark(unsigned first, unsigned last, uint8_t bits) {
		for (unsigned i = first >> 4; i <= last >> 4; ++i) traps[i] = bits;
	}
};

// Fills the sixteen slots of one condition. k is opcode bits 4 to 7: 0 and 8 have their own forms,
// the other fourteen share FORM_X. Opcode 0xC380 has index 0xC38, thus CC 3, k 8 and jump<3,
// FORM_8>.
template <unsigned CC>
constexpr void conditional(Tables &t) {
	for (unsigned k = 0; k < 16; ++k) {
		const unsigned index = 0xC00 + CC * 16 + k;
		// The low four opcode bits are not part of the index, so 0xC300 and 0xC305 reach the same
		// FORM_0 instance.
		t.handlers[index] = k == 0 ? &jump<CC, FORM_0> : k == 8 ? &jump<CC, FORM_8> : &jump<CC, FORM_X>;
		t.traps[index] = 0;
	}
}

// The comma fold expands to one call per condition; with the sequence 0 to 15 that covers 0xC000
// to 0xCFFF, 256 slots.
template <unsigned... CC>
constexpr void conditionals(Tables &t, std::integer_sequence<unsigned, CC...>) {
	(conditional<CC>(t), ...);
}

// Only for handler templates whose single parameter is the register file. Those with more
// arguments are spelled out through t.pair with the file as the last argument, since the commas of
// a template argument list would split a macro argument.
#define PAIR(first, last, name) t.pair(first, last, &name<false>, &name<true>)

// Runs in constant evaluation: defaults first, then the ranges over them. Nothing here reports an
// overlap directly; the slot and handler counts asserted further down are what would show one.
constexpr Tables build() {
	Tables t;
	// Must come before the ranges. A slot that no range claims keeps unimpl and traps in both
	// modes.
	for (unsigned i = 0; i < 4096; ++i) {
		t.handlers[i] = &unimpl;
		t.traps[i] = TRAPS_34010 | TRAPS_34020;
	}
	PAIR(0x0020, 0x003F, rev);
	// The Op argument makes a separate instance for each operation, so these handlers count as
	// distinct although they share one template.
	t.one20(0x0040, 0x004F, &tms_34020::nothing<Op::idle>);
	t.one20(0x0080, 0x008F, &tms_34020::nothing<Op::mwait>);
	t.one20(0x00F0, 0x00FF, &tms_34020::nothing<Op::blmove>);
	t.one(0x0100, 0x010F, &emu);
	PAIR(0x0120, 0x013F, exgpc);
	PAIR(0x0140, 0x015F, getpc);
	PAIR(0x0160, 0x017F, jump_rs);
	PAIR(0x0180, 0x019F, getst);
	PAIR(0x01A0, 0x01BF, putst);
	t.one(0x01C0, 0x01CF, &popst);
	t.one(0x01E0, 0x01EF, &pushst);
	t.one20(0x0250, 0x025F, &tms_34020::nothing<Op::setcsp>);
	t.one20(0x0270, 0x027F, &tms_34020::nothing<Op::setcdp>);
	t.pair20(0x0280, 0x029F, &tms_34020::nothing<Op::rpix_a>, &tms_34020::nothing<Op::rpix_b>);
	t.pair20(0x02A0, 0x02BF, &tms_34020::nothing<Op::exgps_a>, &tms_34020::nothing<Op::exgps_b>);
	t.pair20(0x02C0, 0x02DF, &tms_34020::nothing<Op::getps_a>, &tms_34020::nothing<Op::getps_b>);
	t.one20(0x02F0, 0x02FF, &tms_34020::nothing<Op::setcmp>);
	t.one(0x0300, 0x030F, &nop);
	t.one(0x0320, 0x032F, &clrc);
	// With both addresses absolute no register is accessed, so the A-file instance serves alone.
	// The same holds for the two field forms of Mode::AA below.
	t.one(0x0340, 0x034F, &move_byte<Mode::AA, false>);
	t.one(0x0360, 0x036F, &dint);
	PAIR(0x0380, 0x039F, abs_);
	PAIR(0x03A0, 0x03BF, neg);
	PAIR(0x03C0, 0x03DF, negb);
	PAIR(0x03E0, 0x03FF, not_);
	t.pair(0x0500, 0x051F, &extend<true, 0, false>, &extend<true, 0, true>);
	t.pair(0x0520, 0x053F, &extend<false, 0, false>, &extend<false, 0, true>);
	// Four slots for one handler, because bits 4 and 5 belong to the field settings here. Opcode
	// 0x0550 lands at index 0x55 and gives FS 16 with FE clear.
	t.one(0x0540, 0x057F, &setf<0>);
	t.pair(0x0580, 0x059F, &move_field<Mode::RA, 0, false>, &move_field<Mode::RA, 0, true>);
	t.pair(0x05A0, 0x05BF, &move_field<Mode::AR, 0, false>, &move_field<Mode::AR, 0, true>);
	t.one(0x05C0, 0x05CF, &move_field<Mode::AA, 0, false>);
	t.pair(0x05E0, 0x05FF, &move_byte<Mode::RA, false>, &move_byte<Mode::RA, true>);
	t.one20(0x0600, 0x060F, &tms_34020::nothing<Op::cexec_l>);
	t.pair20(0x0620, 0x063F, &tms_34020::nothing<Op::cmovgc_a>, &tms_34020::nothing<Op::cmovgc_b>);
	t.pair20(0x0640, 0x065F, &tms_34020::nothing<Op::cmovgc_a_s>, &tms_34020::nothing<Op::cmovgc_b_s>);
	t.pair20(0x0660, 0x067F, &tms_34020::nothing<Op::cmovcg_a>, &tms_34020::nothing<Op::cmovcg_b>);
	// Two slots with one handler: bit 4 is not a register-file bit in this range.
	t.one20(0x0680, 0x069F, &tms_34020::nothing<Op::cmovmc_f>);
	t.one20(0x06A0, 0x06BF, &tms_34020::nothing<Op::cmovcm_f>);
	t.one20(0x06C0, 0x06DF, &tms_34020::nothing<Op::cmovcm_b>);
	t.pair20(0x06E0, 0x06FF, &tms_34020::nothing<Op::cmovmc_f_va>, &tms_34020::nothing<Op::cmovmc_f_vb>);
	// From here to 0x07CF the layout repeats that of 0x0500 to 0x05CF with opcode bit 9 set and
	// field 1 in place of field 0. The last pair breaks the pattern: 0x05E0 stores a byte to an
	// absolute address, 0x07E0 loads one.
	t.pair(0x0700, 0x071F, &extend<true, 1, false>, &extend<true, 1, true>);
	t.pair(0x0720, 0x073F, &extend<false, 1, false>, &extend<false, 1, true>);
	t.one(0x0740, 0x077F, &setf<1>);
	t.pair(0x0780, 0x079F, &move_field<Mode::RA, 1, false>, &move_field<Mode::RA, 1, true>);
	t.pair(0x07A0, 0x07BF, &move_field<Mode::AR, 1, false>, &move_field<Mode::AR, 1, true>);
	t.one(0x07C0, 0x07CF, &move_field<Mode::AA, 1, false>);
	t.pair(0x07E0, 0x07FF, &move_byte<Mode::AR, false>, &move_byte<Mode::AR, true>);
	t.one20(0x0800, 0x080F, &tms_34020::nothing<Op::trapl>);
	t.one20(0x0820, 0x083F, &tms_34020::nothing<Op::cmovmc_b>);
	t.one20(0x0850, 0x085F, &tms_34020::nothing<Op::vblt_b_l>);
	t.one20(0x0860, 0x086F, &tms_34020::nothing<Op::retm>);
	t.one20(0x08F0, 0x08FF, &tms_34020::nothing<Op::clip>);
	// trap and rets each span two slots with a single handler, so bit 4 does not select a file for
	// them.
	t.one(0x0900, 0x091F, &trap);
	PAIR(0x0920, 0x093F, call);
	t.one(0x0940, 0x094F, &reti);
	t.one(0x0960, 0x097F, &rets);
	PAIR(0x0980, 0x099F, mmtm);
	PAIR(0x09A0, 0x09BF, mmfm);
	t.pair(0x09C0, 0x09DF, &movi<false, false>, &movi<false, true>);
	t.pair(0x09E0, 0x09FF, &movi<true, false>, &movi<true, true>);
	t.one20(0x0A00, 0x0A0F, &tms_34020::nothing<Op::vlcol>);
	t.one20(0x0A30, 0x0A3F, &tms_34020::nothing<Op::pfill_xy>);
	t.one20(0x0A50, 0x0A5F, &tms_34020::nothing<Op::vfill_l>);
	t.pair20(0x0A60, 0x0A7F, &tms_34020::nothing<Op::cvmxyl_a>, &tms_34020::nothing<Op::cvmxyl_b>);
	t.pair20(0x0A80, 0x0A9F, &tms_34020::nothing<Op::cvdxyl_a>, &tms_34020::nothing<Op::cvdxyl_b>);
	t.one20(0x0AB0, 0x0ABF, &tms_34020::nothing<Op::fpixeq>);
	t.one20(0x0AD0, 0x0ADF, &tms_34020::nothing<Op::fpixne>);
	t.pair(0x0B00, 0x0B1F, &immediate<Imm::AddW, false>, &immediate<Imm::AddW, true>);
	t.pair(0x0B20, 0x0B3F, &immediate<Imm::AddL, false>, &immediate<Imm::AddL, true>);
	t.pair(0x0B40, 0x0B5F, &immediate<Imm::CmpW, false>, &immediate<Imm::CmpW, true>);
	t.pair(0x0B60, 0x0B7F, &immediate<Imm::CmpL, false>, &immediate<Imm::CmpL, true>);
	t.pair(0x0B80, 0x0B9F, &immediate<Imm::And, false>, &immediate<Imm::And, true>);
	t.pair(0x0BA0, 0x0BBF, &immediate<Imm::Or, false>, &immediate<Imm::Or, true>);
	t.pair(0x0BC0, 0x0BDF, &immediate<Imm::Xor, false>, &immediate<Imm::Xor, true>);
	t.pair(0x0BE0, 0x0BFF, &immediate<Imm::SubW, false>, &immediate<Imm::SubW, true>);
	// The one 34020 range here with a handler template of its own instead of an instance of
	// nothing.
	t.pair20(0x0C00, 0x0C1F, &tms_34020::addxyi<false>, &tms_34020::addxyi<true>);
	t.one20(0x0C50, 0x0C5F, &tms_34020::nothing<Op::linit>);
	t.pair(0x0D00, 0x0D1F, &immediate<Imm::SubL, false>, &immediate<Imm::SubL, true>);
	// A single slot at an odd index, 0xD3. one ignores parity, and the neighbours 0xD2 and 0xD4
	// keep unimpl.
	t.one(0x0D30, 0x0D3F, &callr);
	t.one(0x0D50, 0x0D5F, &calla);
	t.one(0x0D60, 0x0D6F, &eint);
	t.pair(0x0D80, 0x0D9F, &dsj<Dsj::Always, false>, &dsj<Dsj::Always, true>);
	t.pair(0x0DA0, 0x0DBF, &dsj<Dsj::Eq, false>, &dsj<Dsj::Eq, true>);
	t.pair(0x0DC0, 0x0DDF, &dsj<Dsj::Ne, false>, &dsj<Dsj::Ne, true>);
	t.one(0x0DE0, 0x0DEF, &setc);
	t.one20(0x0E10, 0x0E1F, &tms_34020::nothing<Op::pixblt_l_m_l>);
	t.one20(0x0EF0, 0x0EFF, &tms_34020::nothing<Op::tfill_xy>);
	// Opcode bit 6 clears the first template argument and bit 5 the second, so 0x0F20 is pixblt<1,
	// 0>. In pixblt_b and fill, bit 5 clears the only argument.
	t.one(0x0F00, 0x0F0F, &tms_graphics::pixblt<1, 1>);
	t.one(0x0F20, 0x0F2F, &tms_graphics::pixblt<1, 0>);
	t.one(0x0F40, 0x0F4F, &tms_graphics::pixblt<0, 1>);
	t.one(0x0F60, 0x0F6F, &tms_graphics::pixblt<0, 0>);
	t.one(0x0F80, 0x0F8F, &tms_graphics::pixblt_b<1>);
	t.one(0x0FA0, 0x0FAF, &tms_graphics::pixblt_b<0>);
	t.one(0x0FC0, 0x0FCF, &tms_graphics::fill<1>);
	t.one(0x0FE0, 0x0FEF, &tms_graphics::fill<0>);

	/* Constant forms, ranges of 0x400. */
	PAIR(0x1000, 0x13FF, addk);
	PAIR(0x1400, 0x17FF, subk);
	// The constant occupies bits 5 to 9 and the file bit 4, which gives 64 slots: 0x1830 has index
	// 0x183, so it takes the B-file instance with constant 1.
	PAIR(0x1800, 0x1BFF, movk);
	PAIR(0x1C00, 0x1FFF, btst_k);
	// The middle argument is false for these constant shifts and true for the register forms from
	// 0x6000 on.
	t.pair(0x2000, 0x23FF, &shift<Shift::Sla, false, false>, &shift<Shift::Sla, false, true>);
	t.pair(0x2400, 0x27FF, &shift<Shift::Sll, false, false>, &shift<Shift::Sll, false, true>);
	t.pair(0x2800, 0x2BFF, &shift<Shift::Sra, false, false>, &shift<Shift::Sra, false, true>);
	t.pair(0x2C00, 0x2FFF, &shift<Shift::Srl, false, false>, &shift<Shift::Srl, false, true>);
	t.pair(0x3000, 0x33FF, &shift<Shift::Rl, false, false>, &shift<Shift::Rl, false, true>);
	t.pair20(0x3400, 0x37FF, &tms_34020::nothing<Op::cmp_k_a>, &tms_34020::nothing<Op::cmp_k_b>);
	// Twice the size of the other ranges in this group: 0x800 opcodes, 64 slots for each file.
	PAIR(0x3800, 0x3FFF, dsjs);

	/* Register-to-register forms, ranges of 0x200. */
	t.pair(0x4000, 0x41FF, &binary<Bin::Add, false>, &binary<Bin::Add, true>);
	t.pair(0x4200, 0x43FF, &binary<Bin::Addc, false>, &binary<Bin::Addc, true>);
	t.pair(0x4400, 0x45FF, &binary<Bin::Sub, false>, &binary<Bin::Sub, true>);
	t.pair(0x4600, 0x47FF, &binary<Bin::Subb, false>, &binary<Bin::Subb, true>);
	t.pair(0x4800, 0x49FF, &binary<Bin::Cmp, false>, &binary<Bin::Cmp, true>);
	PAIR(0x4A00, 0x4BFF, btst_r);
	PAIR(0x4C00, 0x4DFF, move_rr);
	// Here bit 4 names the file of the source, and the destination is in the other one: an even
	// index moves from A to B, an odd one from B to A.
	t.pair(0x4E00, 0x4FFF, &move_rr_x<false>, &move_rr_x<true>);
	t.pair(0x5000, 0x51FF, &binary<Bin::And, false>, &binary<Bin::And, true>);
	t.pair(0x5200, 0x53FF, &binary<Bin::Andn, false>, &binary<Bin::Andn, true>);
	t.pair(0x5400, 0x55FF, &binary<Bin::Or, false>, &binary<Bin::Or, true>);
	t.pair(0x5600, 0x57FF, &binary<Bin::Xor, false>, &binary<Bin::Xor, true>);
	t.pair(0x5800, 0x59FF, &divide<true, false>, &divide<true, true>);
	t.pair(0x5A00, 0x5BFF, &divide<false, false>, &divide<false, true>);
	t.pair(0x5C00, 0x5DFF, &multiply<true, false>, &multiply<true, true>);
	t.pair(0x5E00, 0x5FFF, &multiply<false, false>, &multiply<false, true>);
	t.pair(0x6000, 0x61FF, &shift<Shift::Sla, true, false>, &shift<Shift::Sla, true, true>);
	t.pair(0x6200, 0x63FF, &shift<Shift::Sll, true, false>, &shift<Shift::Sll, true, true>);
	t.pair(0x6400, 0x65FF, &shift<Shift::Sra, true, false>, &shift<Shift::Sra, true, true>);
	t.pair(0x6600, 0x67FF, &shift<Shift::Srl, true, false>, &shift<Shift::Srl, true, true>);
	t.pair(0x6800, 0x69FF, &shift<Shift::Rl, true, false>, &shift<Shift::Rl, true, true>);
	PAIR(0x6A00, 0x6BFF, lmo);
	t.pair(0x6C00, 0x6DFF, &modulo<true, false>, &modulo<true, true>);
	t.pair(0x6E00, 0x6FFF, &modulo<false, false>, &modulo<false, true>);
	// The gaps around these two ranges, 0x7000 to 0x79FF and 0x7C00 to 0x7DFF, stay unimpl.
	t.pair20(0x7A00, 0x7BFF, &tms_34020::nothing<Op::rmo_a>, &tms_34020::nothing<Op::rmo_b>);
	t.pair20(0x7E00, 0x7FFF, &tms_34020::nothing<Op::swapf_a>, &tms_34020::nothing<Op::swapf_b>);

	/* Field and byte moves. */
#define FIELD_PAIR(first0, first1, mode)                                                                     \
	t.pair(first0, first0 + 0x1FF, &move_field<Mode::mode, 0, false>, &move_field<Mode::mode, 0, true>); \
	t.pair(first1, first1 + 0x1FF, &move_field<Mode::mode, 1, false>, &move_field<Mode::mode, 1, true>)
// Takes one base where FIELD_PAIR takes two: bytes have no field number, so bit 9 is free to tell
// modes apart, as with RN at 0x8C00 and NR at 0x8E00.
#define BYTE_PAIR(first, mode) t.pair(first, first + 0x1FF, &move_byte<Mode::mode, false>, &move_byte<Mode::mode, true>)
	// The second base is the first plus 0x200, so bit 9 selects the field. Opcode 0x8612 has index
	// 0x861, which is odd, and reaches move_field<Mode::NR, 1, true>.
	FIELD_PAIR(0x8000, 0x8200, RN);
	FIELD_PAIR(0x8400, 0x8600, NR);
	FIELD_PAIR(0x8800, 0x8A00, NN);
	BYTE_PAIR(0x8C00, RN);
	BYTE_PAIR(0x8E00, NR);
	FIELD_PAIR(0x9000, 0x9200, R_NI);
	FIELD_PAIR(0x9400, 0x9600, NI_R);
	FIELD_PAIR(0x9800, 0x9A00, NI_NI);
	BYTE_PAIR(0x9C00, NN);
	FIELD_PAIR(0xA000, 0xA200, R_DN);
	FIELD_PAIR(0xA400, 0xA600, DN_R);
	FIELD_PAIR(0xA800, 0xAA00, DN_DN);
	BYTE_PAIR(0xAC00, R_NO);
	BYTE_PAIR(0xAE00, NO_R);
	FIELD_PAIR(0xB000, 0xB200, R_NO);
	FIELD_PAIR(0xB400, 0xB600, NO_R);
	FIELD_PAIR(0xB800, 0xBA00, NO_NO);
	BYTE_PAIR(0xBC00, NO_NO);
	FIELD_PAIR(0xD000, 0xD200, NO_NI);
	// An absolute source leaves one register to encode, so two slots are enough. Bit 9 still
	// selects the field, here and in exgf: 0xD400 and 0xD500 use field 0, 0xD600 and 0xD700 field
	// 1.
	t.pair(0xD400, 0xD41F, &move_field<Mode::A_NI, 0, false>, &move_field<Mode::A_NI, 0, true>);
	t.pair(0xD500, 0xD51F, &exgf<0, false>, &exgf<0, true>);
	t.pair(0xD600, 0xD61F, &move_field<Mode::A_NI, 1, false>, &move_field<Mode::A_NI, 1, true>);
	t.pair(0xD700, 0xD71F, &exgf<1, false>, &exgf<1, true>);
	t.one20(0xD800, 0xD87F, &tms_34020::nothing<Op::cexec_s>);
	// The two fline slots differ in opcode bit 7 and share one handler, so the table does not
	// distinguish them; line below is laid out the same way.
	t.one20(0xDE10, 0xDE1F, &tms_34020::nothing<Op::fline>);
	t.one20(0xDE90, 0xDE9F, &tms_34020::nothing<Op::fline>);
	t.one(0xDF10, 0xDF1F, &tms_graphics::line);
	t.one(0xDF90, 0xDF9F, &tms_graphics::line);
#undef FIELD_PAIR
#undef BYTE_PAIR

	/* The conditional jumps. */
	conditionals(t, std::make_integer_sequence<unsigned, 16>{});

	/* Graphics, ranges of 0x200. */
	PAIR(0xE000, 0xE1FF, tms_graphics::add_xy);
	PAIR(0xE200, 0xE3FF, tms_graphics::sub_xy);
	PAIR(0xE400, 0xE5FF, tms_graphics::cmp_xy);
	PAIR(0xE600, 0xE7FF, tms_graphics::cpw);
	PAIR(0xE800, 0xE9FF, tms_graphics::cvxyl);
	t.pair20(0xEA00, 0xEBFF, &tms_34020::nothing<Op::cvsxyl_a>, &tms_34020::nothing<Op::cvsxyl_b>);
	PAIR(0xEC00, 0xEDFF, tms_graphics::movx);
	PAIR(0xEE00, 0xEFFF, tms_graphics::movy);
	PAIR(0xF000, 0xF1FF, tms_graphics::pixt_rixy);
	PAIR(0xF200, 0xF3FF, tms_graphics::pixt_ixyr);
	PAIR(0xF400, 0xF5FF, tms_graphics::pixt_ixyixy);
	PAIR(0xF600, 0xF7FF, tms_graphics::drav);
	PAIR(0xF800, 0xF9FF, tms_graphics::pixt_ri);
	PAIR(0xFA00, 0xFBFF, tms_graphics::pixt_ir);
	// The last range; the 32 slots from 0xFE00 to 0xFFFF keep unimpl.
	PAIR(0xFC00, 0xFDFF, tms_graphics::pixt_ii);
	return t;
}
#undef PAIR

// Being constexpr, the table is complete before any run-time initialisation, and the assertions
// below can examine it.
constexpr Tables kTables = build();

// Counts different function addresses by a linear search through those already seen. The count
// stops at 512, so an expected total near that needs a larger array, or the result would no longer
// be exact.
constexpr unsigned distinct_handlers(const std::array<Handler, 4096> &h) {
	Handler seen[512] = {};
	unsigned n = 0;
	for (Handler x : h) {
		bool found = false;
		for (unsigned j = 0; j < n && !found; ++j) found = seen[j] == x;
		if (!found && n < 512) seen[n++] = x;
	}
	return n;
}

// The comparison adds 0 or 1 for each slot.
constexpr unsigned slots_of(const std::array<Handler, 4096> &h, Handler x) {
	unsigned n = 0;
	for (Handler y : h) n += y == x;
	return n;
}

/* Every named handler, unimpl included, fills its slots; the rest trap.
 * The instrumented build cannot compare function addresses at compile
 * time; the plain builds check it. */
#if !defined(__SANITIZE_ADDRESS__)
static_assert(distinct_handlers(kTables.handlers) == 371);
// The ranges therefore claim 3535 of the 4096 slots. A new range over free slots lowers this
// number by its slot count; a smaller drop means that it overlaps an existing range. New handlers
// also raise the distinct count above.
static_assert(slots_of(kTables.handlers, &unimpl) == 561);
#endif

}  // namespace

// One table serves both modes, so a 34020 slot holds its handler in 34010 mode too. The trap bits
// are not exported and are read through slot_traps.
const std::array<Handler, 4096> opcode_table = kTables.handlers;

// Takes a whole opcode word and tests the bit of the mode in force at the call. 0x0C05 has index
// 0xC0, a 34020 range, so it traps in 34010 mode only; 0x7000 is unclaimed and traps in both.
bool slot_traps(uint32_t opcode_word) {
	// The mask keeps the index within 0 to 4095 even if the argument has bits set above bit 15.
	const uint8_t bits = kTables.traps[(opcode_word >> 4) & 0xFFF];
	return (bits & (state.tms34020_mode ? TRAPS_34020 : TRAPS_34010)) != 0;
}
