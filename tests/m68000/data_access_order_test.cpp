// Bus traffic of the data instructions, from the host's access log: a
// read-modify-write is one read and then one write of the same width at the
// same address, a long is one long call, compares and tests only read,
// clears and stores only write, and MOVEM and MOVEP access in their order.
#include "isa_fixture.h"

namespace {

using host::Access;
using V = std::vector<Access>;

class BusAccess : public isa::Cpu {
protected:
	// The operand at (A0) = 0x2000 holds 0x81 / 0x8001 / 0x80000001 by size.
	V run_at_a0(std::vector<uint16_t> words, int bits) {
		put_long(0x2000, 0x80000001);
		if (bits == 8)
			put_byte(0x2000, 0x81);
		if (bits == 16)
			put_word(0x2000, 0x8001);
		for (size_t i = 0; i < words.size(); i++)
			put_word(isa::kCode + 2 * static_cast<uint32_t>(i), words[i]);
		jump(isa::kCode);
		a(0) = 0x2000;
		d(0) = 3;
		return step_logged();
	}
};

TEST_F(BusAccess, ReadModifyWriteIsOneReadThenOneWriteOfTheSameWidth) {
	struct Case {
		const char *name;
		std::vector<uint16_t> words;
		int bits;
	};
	const Case cases[] = {
		{"add.b d0,(a0)", {0xD110}, 8},      {"add.w d0,(a0)", {0xD150}, 16},
		{"add.l d0,(a0)", {0xD190}, 32},     {"sub.l d0,(a0)", {0x9190}, 32},
		{"addi.l #,(a0)", {0x0690, 0, 1}, 32}, {"subi.w #,(a0)", {0x0450, 1}, 16},
		{"addq.l #1,(a0)", {0x5290}, 32},    {"subq.b #1,(a0)", {0x5310}, 8},
		{"neg.l (a0)", {0x4490}, 32},        {"negx.w (a0)", {0x4050}, 16},
		{"not.l (a0)", {0x4690}, 32},        {"and.l d0,(a0)", {0xC190}, 32},
		{"or.w d0,(a0)", {0x8150}, 16},      {"eor.l d0,(a0)", {0xB190}, 32},
		{"andi.b #,(a0)", {0x0210, 0x0F}, 8}, {"ori.l #,(a0)", {0x0090, 0, 2}, 32},
		{"eori.w #,(a0)", {0x0A50, 0xFF}, 16}, {"bchg d0,(a0)", {0x0150}, 8},
		{"bclr #0,(a0)", {0x0890, 0}, 8},    {"bset d0,(a0)", {0x01D0}, 8},
		{"asl (a0)", {0xE1D0}, 16},          {"roxr (a0)", {0xE4D0}, 16},
		{"tas (a0)", {0x4AD0}, 8},           {"nbcd (a0)", {0x4810}, 8},
		{"addx.l -(a0),-(a0)", {0xD188}, 32},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		const V log = run_at_a0(c.words, c.bits);
		ASSERT_EQ(log.size(), c.words[0] == 0xD188 ? 3u : 2u) << host::to_string(log);
		const Access &rd = log[log.size() - 2], &wr = log.back();
		const host::Op want_rd = c.bits == 8 ? host::Op::Read : c.bits == 16 ? host::Op::ReadWord : host::Op::ReadLong;
		const host::Op want_wr = c.bits == 8 ? host::Op::Write : c.bits == 16 ? host::Op::WriteWord : host::Op::WriteLong;
		EXPECT_EQ(rd.op, want_rd) << host::to_string(log);
		EXPECT_EQ(wr.op, want_wr) << host::to_string(log);
		EXPECT_EQ(rd.addr, wr.addr);
	}
}

TEST_F(BusAccess, ComparesAndTestsOnlyReadClearsAndStoresOnlyWrite) {
	struct Case {
		const char *name;
		std::vector<uint16_t> words;
		int bits;
		V want;
	};
	const Case cases[] = {
		{"cmp.l (a0),d0", {0xB090}, 32, {isa::rd32(0x2000, 0x80000001)}},
		{"cmpi.b #,(a0)", {0x0C10, 1}, 8, {isa::rd8(0x2000, 0x81)}},
		{"tst.w (a0)", {0x4A50}, 16, {isa::rd16(0x2000, 0x8001)}},
		{"btst d0,(a0)", {0x0110}, 8, {isa::rd8(0x2000, 0x81)}},
		{"cmpm.w (a0)+,(a0)+", {0xB148}, 16, {isa::rd16(0x2000, 0x8001), isa::rd16(0x2002, 0x0001)}},
		{"clr.l (a0)", {0x4290}, 32, {isa::wr32(0x2000, 0)}},
		{"clr.b (a0)", {0x4210}, 8, {isa::wr8(0x2000, 0)}},
		{"st (a0)", {0x50D0}, 8, {isa::wr8(0x2000, 0xFF)}},
		{"move sr,(a0)", {0x40D0}, 16, {isa::wr16(0x2000, 0x2700)}},
		{"movep.w d0,(0,a0)", {0x0188, 0}, 8, {isa::wr8(0x2000, 0x00), isa::wr8(0x2002, 0x03)}},
		{"movep.l (2,a0),d0", {0x0148, 2}, 32,
		 {isa::rd8(0x2002, 0x00), isa::rd8(0x2004, 0x00), isa::rd8(0x2006, 0x00), isa::rd8(0x2008, 0x00)}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		set_ccr(0);
		EXPECT_EQ(run_at_a0(c.words, c.bits), c.want);
	}
}

TEST_F(BusAccess, MovemStoresAndLoadsInRegisterOrder) {
	// MOVEM.L D0/A7,-(A7): A7 is written with its value at the start.
	code({0x48E7, 0x8001});
	d(0) = 0xD0D0D0D0;
	a(7) = 0x6000;
	EXPECT_EQ(step_logged(), (V{isa::wr32(0x5FFC, 0x6000), isa::wr32(0x5FF8, 0xD0D0D0D0)}));
	EXPECT_EQ(a(7), 0x5FF8u);

	// MOVEM.W D1/A0/A2,(A1): mask order D0..A7 upwards in memory.
	code({0x4891, 0x0502});
	d(1) = 0x11111111;
	a(0) = 0x22222222;
	a(2) = 0x33333333;
	a(1) = 0x4000;
	EXPECT_EQ(step_logged(), (V{isa::wr16(0x4000, 0x1111), isa::wr16(0x4002, 0x2222), isa::wr16(0x4004, 0x3333)}));

	// MOVEM.W (A0)+,D0/A0: words sign-extended, the final address wins.
	put_word(0x2000, 0x8000);
	put_word(0x2002, 0x1234);
	code({0x4C98, 0x0101});
	a(0) = 0x2000;
	EXPECT_EQ(step_logged(), (V{isa::rd16(0x2000, 0x8000), isa::rd16(0x2002, 0x1234)}));
	EXPECT_EQ(d(0), 0xFFFF8000u);
	EXPECT_EQ(a(0), 0x2004u);

	// MOVEM.L (d16,PC),D0/D1: the displacement word follows the mask and
	// is the base.
	code({0x4CFA, 0x0003, 0x0010});
	put_long(isa::kCode + 4 + 0x10, 0xAAAA5555);
	put_long(isa::kCode + 8 + 0x10, 0x5555AAAA);
	EXPECT_EQ(step_logged(), (V{isa::rd32(isa::kCode + 0x14, 0xAAAA5555), isa::rd32(isa::kCode + 0x18, 0x5555AAAA)}));
	EXPECT_EQ(d(0), 0xAAAA5555u);
	EXPECT_EQ(d(1), 0x5555AAAAu);

	// An empty mask: no access, An stored back unchanged.
	code({0x48E0, 0x0000});
	a(0) = 0x2000;
	EXPECT_EQ(step_logged(), V{});
	EXPECT_EQ(a(0), 0x2000u);
}

// The per-register charge comes after the last transfer: a host function
// that ends the slice during the transfers still sees the charge follow.
TEST_F(BusAccess, MovemChargesItsRegistersAfterTheTransfers) {
	code({0x4CD0, 0x00FF});  // MOVEM.L (A0),D0-D7
	a(0) = 0x2000;
	int seen = 0;
	host::bus32().on_read = [&](uint32_t) {
		if (seen++ == 0)
			m68k_end_timeslice();
		return 0;
	};
	const int used = m68k_execute(1000);
	host::bus32().on_read = nullptr;
	EXPECT_EQ(seen, 8);
	EXPECT_EQ(used, 20 + 8 * 8);
}

}  // namespace
