// Moves: every field-move mode with both fields, the cases where Rs and Rd
// are one register, byte moves, MMTM and MMFM, SETF and EXGF.
#include "tms_fixture.h"

namespace tmstest {
namespace {

using MoveTest = TmsTest;

constexpr uint32_t kSrc = kData;           // source field area
constexpr uint32_t kDst = kData + 0x1000;  // destination field area

struct FieldMove {
	const char *name;
	uint16_t base0, base1;      // opcode base for F = 0 and F = 1
	std::vector<uint16_t> ext;  // extension words (offsets / addresses)
	// Register values before (A1 = Rs, A2 = Rd), and what is expected.
	uint32_t rs, rd;
	uint32_t rs_after, rd_after;  // rd_after 0xFFFFFFFF: the loaded value
	bool loads;                   // the destination is a register
	uint32_t src_at, dst_at;      // bit addresses read and written (0: none)
	int cycles;
};

TEST_F(MoveTest, FieldMovesEveryModeBothFields) {
	constexpr uint32_t loaded = 0xFFFFFFFFu;
	for (unsigned f : {0u, 1u}) {
		// Field 0: 12 bits zero-extended; field 1: 20 bits sign-extended.
		const unsigned size = f ? 20 : 12;
		const FieldMove cases[] = {
			{"rn", 0x8000, 0x8200, {}, 0x12345, kDst, 0x12345, kDst, false, 0, kDst, 1},
			{"nr", 0x8400, 0x8600, {}, kSrc, 0, kSrc, loaded, true, kSrc, 0, 3},
			{"nn", 0x8800, 0x8A00, {}, kSrc, kDst, kSrc, kDst, false, kSrc, kDst, 3},
			{"r_ni", 0x9000, 0x9200, {}, 0x12345, kDst, 0x12345, kDst + size, false, 0, kDst, 1},
			{"ni_r", 0x9400, 0x9600, {}, kSrc, 0, kSrc + size, loaded, true, kSrc, 0, 3},
			{"ni_ni", 0x9800, 0x9A00, {}, kSrc, kDst, kSrc + size, kDst + size, false, kSrc, kDst, 4},
			{"r_dn", 0xA000, 0xA200, {}, 0x12345, kDst, 0x12345, kDst - size, false, 0, kDst - size, 2},
			{"dn_r", 0xA400, 0xA600, {}, kSrc, 0, kSrc - size, loaded, true, kSrc - size, 0, 4},
			{"dn_dn", 0xA800, 0xAA00, {}, kSrc, kDst, kSrc - size, kDst - size, false, kSrc - size, kDst - size, 4},
			{"r_no", 0xB000, 0xB200, {0x0013}, 0x12345, kDst, 0x12345, kDst, false, 0, kDst + 0x13, 3},
			{"no_r", 0xB400, 0xB600, {0xFFF3}, kSrc, 0, kSrc, loaded, true, kSrc - 13, 0, 5},
			{"no_no", 0xB800, 0xBA00, {0x0005, 0x0007}, kSrc, kDst, kSrc, kDst, false, kSrc + 5, kDst + 7, 5},
			{"no_ni", 0xD000, 0xD200, {0x0005}, kSrc, kDst, kSrc, kDst + size, false, kSrc + 5, kDst, 5},
		};
		for (const FieldMove &c : cases) {
			const std::string what = std::string(c.name) + " F" + std::to_string(f);
			// Source memory: a pattern whose field has its top bit set.
			for (uint32_t a = kData - 0x100; a < kData + 0x1200; a += 32) set_long(a, 0x9ABCDEF1u ^ a);
			const uint32_t src_field = c.src_at ? (f ? rfield_z_20(c.src_at) : rfield_z_12(c.src_at)) : 0;
			const uint32_t value = c.src_at ? src_field : c.rs & ((1u << size) - 1);
			tms34010_regs r = context();
			r.fs0 = 12;
			r.fe0 = 0;
			r.fs1 = 20;
			r.fe1 = 1;
			A(r, 1) = c.rs;
			A(r, 2) = c.rd;
			r.v_flag = 1;
			put_context(r);
			r = context();
			const uint16_t op = rr(f ? c.base1 : c.base0, 1, 2);
			std::vector<uint16_t> code = {op};
			code.insert(code.end(), c.ext.begin(), c.ext.end());
			EXPECT_EQ(run_one(r, code, false), c.cycles) << what;
			const tms34010_regs after = context();
			EXPECT_EQ(after.pc, kCode + 16 * static_cast<uint32_t>(code.size())) << what;
			EXPECT_EQ(after.regs[226], c.rs_after) << what;
			if (c.loads) {
				const uint32_t want = f && (value >> 19) ? value | 0xFFF00000u : value;
				EXPECT_EQ(after.regs[227], want) << what;
				EXPECT_EQ(after.n_flag != 0, (want >> 31) != 0) << what;
				EXPECT_EQ(after.v_flag, 0u) << what;
			} else {
				EXPECT_EQ(after.regs[227], c.rd_after) << what;
				EXPECT_NE(after.v_flag, 0u) << what << ": a move to memory changes no flag";
				EXPECT_EQ(f ? rfield_z_20(c.dst_at) : rfield_z_12(c.dst_at), value) << what;
			}
		}
	}
}

TEST_F(MoveTest, AbsoluteForms) {
	for (unsigned a = 0; a < 0x100; a += 16) set_long(kSrc + a, 0x00008000u);
	tms34010_regs r = context();
	A(r, 2) = 0x77;
	// MOVE A2, DAddr (field 0, 16 bits by default)
	EXPECT_EQ(run_one(r, {0x0582, lo(kDst), hi(kDst)}), 3);
	EXPECT_EQ(word_at(kDst), 0x77);
	// MOVE SAddr, A3: zero-extended 0x8000, N clear
	EXPECT_EQ(run_one(r, {0x05A3, lo(kSrc), hi(kSrc)}), 5);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 3), 0x8000u);
	EXPECT_EQ(context().n_flag, 0u);
	// With FE0 set the same word is 0xFFFF8000, N set.
	tms34010_regs s = r;
	s.fe0 = 1;
	put_context(s);
	s = context();
	run_one(s, {0x05A3, lo(kSrc), hi(kSrc)});
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 3), 0xFFFF8000u);
	EXPECT_NE(context().n_flag, 0u);
	// MOVE SAddr, *A4+ and MOVE SAddr, DAddr
	A(r, 4) = kDst + 0x40;
	EXPECT_EQ(run_one(r, {0xD404, lo(kSrc), hi(kSrc)}), 5);
	EXPECT_EQ(word_at(kDst + 0x40), 0x8000);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 4), kDst + 0x50);
	EXPECT_EQ(run_one(r, {0x05C0, lo(kSrc), hi(kSrc), lo(kDst + 0x80), hi(kDst + 0x80)}), 7);
	EXPECT_EQ(word_at(kDst + 0x80), 0x8000);
	EXPECT_EQ(context().pc, kCode + 80);
	// 0x05D0 is not a move.
	EXPECT_EQ(run_one(r, {0x05D0}), 16);
	EXPECT_EQ(tms34010_get_pc(), kIllegalTarget);
}

TEST_F(MoveTest, OneRegisterAsSourceAndDestination) {
	tms34010_regs r = context();
	r.fs0 = 8;
	put_context(r);
	r = context();
	// MOVE A1, *A1+ with FS0 8 stores A1's old low byte, leaves A1 + 8.
	A(r, 1) = kDst + 0x10;
	run_one(r, {rr(0x9000, 1, 1)});
	EXPECT_EQ(host::bus29().byte_at((kDst + 0x10) >> 3), ((kDst + 0x10) & 0xFF));
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), kDst + 0x18);
	// MOVE A1, -*A1 with FS0 16 stores the decremented value there.
	r.fs0 = 16;
	put_context(r);
	r = context();
	A(r, 1) = kDst + 0x40;
	run_one(r, {rr(0xA000, 1, 1)});
	EXPECT_EQ(word_at(kDst + 0x30), (kDst + 0x30) & 0xFFFF);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), kDst + 0x30);
	// MOVE *A1+, A1 keeps the loaded field.
	host::bus29().set_word(kSrc >> 3, 0x4321);
	A(r, 1) = kSrc;
	run_one(r, {rr(0x9400, 1, 1)});
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), 0x4321u);
	// MOVE -*A1, A1 too (the decrement still chose the address).
	A(r, 1) = kSrc + 16;
	run_one(r, {rr(0xA400, 1, 1)});
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), 0x4321u);
	// MOVE *A1+, *A1+ copies the word at A1 to A1 + 16 and leaves A1 + 32.
	host::bus29().set_word((kSrc >> 3) + 2, 0);
	A(r, 1) = kSrc;
	run_one(r, {rr(0x9800, 1, 1)});
	EXPECT_EQ(word_at(kSrc + 16), 0x4321);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), kSrc + 32);
	// MOVE -*A1, -*A1 reads one field down and writes the next one down.
	A(r, 1) = kSrc + 32;
	host::bus29().set_word((kSrc >> 3) + 2, 0x5555);
	run_one(r, {rr(0xA800, 1, 1)});
	EXPECT_EQ(word_at(kSrc), 0x5555);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), kSrc);
	// Field size 0 moves 32 bits and steps by 32.
	r.fs0 = 0;
	put_context(r);
	r = context();
	set_long(kSrc, 0xCAFEF00D);
	A(r, 1) = kSrc;
	run_one(r, {rr(0x9400, 1, 2)});
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 2), 0xCAFEF00Du);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), kSrc + 32);
}

TEST_F(MoveTest, RegisterImmediateAndConstantMoves) {
	tms34010_regs r = context();
	A(r, 1) = 0x80000000u;
	B(r, 3) = 0;
	r.v_flag = 1;
	EXPECT_EQ(run_one(r, {rr(0x4C00, 1, 2)}), 1);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 2), 0x80000000u);
	EXPECT_NE(context().n_flag, 0u);
	EXPECT_EQ(context().v_flag, 0u);
	// Across the files: bit 4 clear moves A to B, set moves B to A.
	EXPECT_EQ(run_one(r, {rr(0x4E00, 1, 4)}), 1);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_B0 + 4), 0x80000000u);
	EXPECT_EQ(run_one(r, {rr(0x4E00, 3, 5, true)}), 1);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 5), 0u);
	EXPECT_EQ(context().not_z, 0u);
	// MOVI IW sign-extends; MOVI IL; MOVK 0 is 32 and sets no flag.
	EXPECT_EQ(run_one(r, {0x09C6, 0x8000}), 2);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 6), 0xFFFF8000u);
	EXPECT_NE(context().n_flag, 0u);
	EXPECT_EQ(run_one(r, {0x09F6, 0x5678, 0x1234}), 3);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_B0 + 6), 0x12345678u);
	EXPECT_EQ(run_one(r, {kr(0x1800, 0, 7)}), 1);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 7), 32u);
	EXPECT_NE(context().v_flag, 0u);
}

TEST_F(MoveTest, ByteMoves) {
	host::bus29().set_byte(kSrc >> 3, 0x80);
	host::bus29().set_word((kSrc >> 3) + 2, 0x0FF0);
	tms34010_regs r = context();
	A(r, 1) = kSrc;
	r.v_flag = 1;
	// MOVB *A1, A2 sign-extends.
	EXPECT_EQ(run_one(r, {rr(0x8E00, 1, 2)}), 3);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 2), 0xFFFFFF80u);
	EXPECT_NE(context().n_flag, 0u);
	EXPECT_EQ(context().v_flag, 0u);
	// At a bit address that is not a multiple of 8: the 8 bits from there.
	A(r, 1) = kSrc + 16 + 4;
	run_one(r, {rr(0x8E00, 1, 2)});
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 2), 0xFFFFFFFFu);
	// MOVB A3, *A4(o) and MOVB *A1(o1), *A4(o2) and the absolute forms.
	A(r, 3) = 0x1A5;
	A(r, 4) = kDst;
	EXPECT_EQ(run_one(r, {rr(0xAC00, 3, 4), 0x0004}), 3);
	EXPECT_EQ(word_at(kDst), 0x0A50);
	A(r, 1) = kSrc;
	EXPECT_EQ(run_one(r, {rr(0xBC00, 1, 4), 0x0000, 0x0010}), 5);
	EXPECT_EQ(host::bus29().byte_at((kDst >> 3) + 2), 0x80);
	EXPECT_EQ(run_one(r, {0x05E3, lo(kDst + 32), hi(kDst + 32)}), 1);
	EXPECT_EQ(host::bus29().byte_at((kDst + 32) >> 3), 0xA5);
	EXPECT_EQ(run_one(r, {0x07E5, lo(kSrc), hi(kSrc)}), 5);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 5), 0xFFFFFF80u);
	EXPECT_EQ(run_one(r, {0x0340, lo(kSrc), hi(kSrc), lo(kDst + 48), hi(kDst + 48)}), 6);
	EXPECT_EQ(host::bus29().byte_at((kDst + 48) >> 3), 0x80);
	EXPECT_EQ(context().pc, kCode + 80);
}

TEST_F(MoveTest, MmtmThenMmfmRoundTrip) {
	tms34010_regs r = context();
	for (unsigned i = 0; i < 15; ++i) B(r, i) = 0x1000u * (i + 1) + i;
	B(r, 0) = kStack;  // the pointer, outside the list
	// MMTM B0 with registers 1..15 (mask bits 14..0), then clear, MMFM back
	// with the mask bit-reversed.
	const uint16_t mask = 0x7FFF;
	EXPECT_EQ(run_one(r, {rr(0x0980, 0, 0, true), mask}), 2 + 4 * 15);
	const tms34010_regs stored = context();
	EXPECT_EQ(stored.regs[0], kStack - 15 * 32);
	EXPECT_EQ(long_at(kStack - 32), B(r, 1)) << "register 1 at the highest address";
	EXPECT_EQ(long_at(kStack - 15 * 32), r.regs[240]) << "SP, register 15, at the lowest";
	EXPECT_NE(stored.n_flag, 0u) << "Rp was not negative";
	tms34010_regs cleared = stored;
	for (unsigned i = 1; i < 16; ++i) cleared.regs[16 * i] = 0;
	uint16_t reversed = 0;
	for (unsigned i = 0; i < 16; ++i)
		if (mask & (1u << i)) reversed = static_cast<uint16_t>(reversed | (0x8000u >> i));
	EXPECT_EQ(run_one(cleared, {rr(0x09A0, 0, 0, true), reversed}), 3 + 4 * 15);
	const tms34010_regs loaded = context();
	for (unsigned i = 1; i < 16; ++i) EXPECT_EQ(loaded.regs[16 * i], r.regs[16 * i]) << i;
	EXPECT_EQ(loaded.regs[0], kStack);
	// Mask 0: only the mask word is read.
	EXPECT_EQ(run_one(r, {rr(0x09A0, 0, 0), 0}), 3);
	EXPECT_EQ(run_one(r, {rr(0x0980, 0, 0), 0}), 2);
}

TEST_F(MoveTest, MmtmOfTheStackPointerAndMmfmIntoThePointer) {
	// MMTM SP with mask 0x8001: register 0 at S - 32, then SP itself, already
	// decremented, at S - 64.
	tms34010_regs r = context();
	SP(r) = kStack;
	A(r, 0) = 0xA0A0A0A0u;
	EXPECT_EQ(run_one(r, {rr(0x0980, 0, 15), 0x8001}), 10);
	EXPECT_EQ(long_at(kStack - 32), 0xA0A0A0A0u);
	EXPECT_EQ(long_at(kStack - 64), kStack - 64);
	EXPECT_EQ(tms34010_get_sp(), kStack - 64);
	EXPECT_NE(context().n_flag, 0u);
	// N is clear when Rp is negative.
	tms34010_regs neg = r;
	A(neg, 3) = 0x80001000u;
	run_one(neg, {rr(0x0980, 0, 3), 0});
	EXPECT_EQ(context().n_flag, 0u);
	// MMFM A1 with A1 and A0 in the list: A1 gets the loaded value + 32 + 32.
	set_long(kData, 0x500);        // loaded into A1 (register 1 comes first)
	tms34010_regs m = context();
	A(m, 1) = kData;
	host::bus29().set_dword(0x520 >> 3, 0x600DF00D);
	run_one(m, {rr(0x09A0, 0, 1), 0x0003});
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 1), 0x500u + 32 + 32);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0), 0x600DF00Du) << "A0 comes from the loaded pointer";
}

TEST_F(MoveTest, SetfAndExgf) {
	tms34010_regs r = context();
	// SETF 10, 1, 1 (FS1 10, FE1 set): 2 cycles, the accessors follow.
	EXPECT_EQ(run_one(r, {0x076A}), 2);
	tms34010_regs after = context();
	EXPECT_EQ(after.fs1, 10u);
	EXPECT_NE(after.fe1, 0u);
	EXPECT_EQ(after.field_step1, 10u);
	EXPECT_EQ(after.field_write1, &wfield_10);
	EXPECT_EQ(run_one(after, {0x0545}), 1);
	EXPECT_EQ(context().fs0, 5u);
	EXPECT_EQ(context().field_read0, &rfield_z_05);
	// EXGF A3, 1 with A3 = 0xFFFFFF2A: FE1 set, FS1 10; A3 gets the old pair.
	tms34010_regs e = context();
	e.fs1 = 7;
	e.fe1 = 0;
	put_context(e);
	e = context();
	A(e, 3) = 0xFFFFFF2Au;
	e.n_flag = 1;
	EXPECT_EQ(run_one(e, {0xD703}), 1);
	after = context();
	EXPECT_EQ(after.fs1, 10u);
	EXPECT_NE(after.fe1, 0u);
	EXPECT_EQ(after.field_step1, 10u);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 3), 7u);
	EXPECT_NE(after.n_flag, 0u) << "no flag changes";
	// EXGF B2, 0 returns FE in bit 5.
	tms34010_regs g = context();
	g.fe0 = 1;
	B(g, 2) = 0;
	run_one(g, {0xD512});
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_B0 + 2), 0x25u);
	EXPECT_EQ(context().fs0, 0u);
	EXPECT_EQ(context().field_step0, 32u);
}

}  // namespace
}  // namespace tmstest
