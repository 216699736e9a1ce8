// The flag tables built at reset, every entry against independent
// arithmetic, and the constant parity tables of the block I/O instructions.
#include "z80_fixture.h"

namespace z80test {
namespace {

using FlagTables = Z80Test;

TEST_F(FlagTables, SmallTablesFollowTheirRules) {
	for (unsigned r = 0; r < 256; ++r) {
		SCOPED_TRACE(testing::Message() << "r 0x" << std::hex << r);
		// S and Z come from the result, and bits 5 and 3 are copied from it, so 0x28 maps to 0x28
		// while 0 maps to Z alone, 0x40.
		unsigned sz = (r & 0x80) | (r == 0 ? 0x40 : 0) | (r & 0x28);
		EXPECT_EQ(SZ[r], sz);
		EXPECT_EQ(SZ_BIT[r], r == 0 ? 0x44u : sz);
		EXPECT_EQ(SZP[r], sz | (even_parity(r) ? 0x04u : 0u));
		// The index is the value after the step: 0x80 can only come from 0x7F, so it means
		// overflow, and a low nibble of 0 means a carry out of bit 3. The decrement mirrors this
		// with 0x7F and 0xF, and adds N.
		EXPECT_EQ(SZHV_inc[r], sz | (r == 0x80 ? 0x04u : 0u) | ((r & 0x0F) == 0 ? 0x10u : 0u));
		EXPECT_EQ(SZHV_dec[r], sz | 0x02u | (r == 0x7F ? 0x04u : 0u) | ((r & 0x0F) == 0x0F ? 0x10u : 0u));
	}
}

TEST_F(FlagTables, WorkedValues) {
	EXPECT_EQ(SZ[0], 0x40);
	EXPECT_EQ(SZ[0x80], 0x80);
	EXPECT_EQ(SZ[0x28], 0x28);
	EXPECT_EQ(SZ_BIT[0], 0x44);
	EXPECT_EQ(SZP[0], 0x44);
	EXPECT_EQ(SZP[1], 0x00);
	EXPECT_EQ(SZP[3], 0x04);
	EXPECT_EQ(SZHV_inc[0x80], 0x94);
	EXPECT_EQ(SZHV_inc[0], 0x50);
	EXPECT_EQ(SZHV_dec[0x7F], 0x3E);
	EXPECT_EQ(SZHV_dec[0xFF], 0xBA);
	// No carry, 0x7F before and 0x80 after imply an operand of 1, so S, H and V are set: 0x94.
	EXPECT_EQ(SZHVC_add[(0 << 16) | (0x7F << 8) | 0x80], 0x94);
	EXPECT_EQ(SZHVC_add[(1 << 16) | (0xFF << 8) | 0xFF], 0xB9);
	EXPECT_EQ(SZHVC_add[(0 << 16) | (0x01 << 8) | 0x00], 0x51);
	EXPECT_EQ(SZHVC_sub[(0 << 16) | (0x80 << 8) | 0x7F], 0x3E);
	EXPECT_EQ(SZHVC_sub[(0 << 16) | (0x00 << 8) | 0xFF], 0xBB);
	EXPECT_EQ(SZHVC_sub[(0 << 16) | (0x42 << 8) | 0x00], 0x42);
}

// Each entry is indexed by carry in, the accumulator before and the result;
// the operand follows from them, and the flags from the exact sum.
TEST_F(FlagTables, AddTableMatchesExactAddition) {
	ASSERT_NE(SZHVC_add, nullptr);
	int bad = 0;
	for (unsigned c = 0; c < 2; ++c)
		for (unsigned old = 0; old < 256; ++old)
			for (unsigned now = 0; now < 256; ++now) {
				// The mask undoes the wrap: no carry, 0x01 before and 0x00 after give the operand
				// 0xFF.
				unsigned x = (now - old - c) & 0xFF;
				AluOut want = add8(old, x, c);
				// A wrongly derived operand stops here, before the table can be blamed for it.
				ASSERT_EQ(want.a, now);
				unsigned got = SZHVC_add[(c << 16) | (old << 8) | now];
				// Mismatches past the tenth are still counted but no longer printed, as a broken
				// table could fail 131072 times.
				if (got != want.f && ++bad <= 10)
					ADD_FAILURE() << std::hex << "c " << c << " old 0x" << old << " new 0x" << now << ": 0x" << got
					              << ", want 0x" << want.f;
			}
	EXPECT_EQ(bad, 0);
}

TEST_F(FlagTables, SubTableMatchesExactSubtraction) {
	ASSERT_NE(SZHVC_sub, nullptr);
	int bad = 0;
	for (unsigned c = 0; c < 2; ++c)
		for (unsigned old = 0; old < 256; ++old)
			for (unsigned now = 0; now < 256; ++now) {
				unsigned x = (old - now - c) & 0xFF;
				AluOut want = sub8(old, x, c);
				ASSERT_EQ(want.a, now);
				unsigned got = SZHVC_sub[(c << 16) | (old << 8) | now];
				if (got != want.f && ++bad <= 10)
					ADD_FAILURE() << std::hex << "c " << c << " old 0x" << old << " new 0x" << now << ": 0x" << got
					              << ", want 0x" << want.f;
			}
	EXPECT_EQ(bad, 0);
}

TEST_F(FlagTables, ParityTablesOfBlockIO) {
	for (int i = 0; i < 16; ++i) {
		EXPECT_EQ(irep_tmp1[i], kIrep[i]) << i;
		EXPECT_EQ(drep_tmp1[i], kDrep[i]) << i;
	}
	for (int i = 0; i < 256; ++i) EXPECT_EQ(breg_tmp2[i], kBreg[i]) << i;
}

TEST_F(FlagTables, SmallTablesAreRebuiltByReset) {
	// Entry 0 is non-zero in all five tables, so a zero left after the reset shows a table that
	// was not rebuilt.
	SZ[0] = 0;
	SZ_BIT[0] = 0;
	SZP[0] = 0;
	SZHV_inc[0] = 0;
	SZHV_dec[0] = 0;
	z80_reset(nullptr);
	EXPECT_EQ(SZ[0], 0x40);
	EXPECT_EQ(SZ_BIT[0], 0x44);
	EXPECT_EQ(SZP[0], 0x44);
	EXPECT_EQ(SZHV_inc[0], 0x50);
	EXPECT_EQ(SZHV_dec[0], 0x42);
	z80_set_irq_callback(&test_ack);
}

}  // namespace
}  // namespace z80test
