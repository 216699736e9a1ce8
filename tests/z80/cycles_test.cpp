// The cycle grids of every page as charged by execution, the R count of each
// kind of instruction, and the calls that read and replace the tables.
#include <climits>

#include "z80_fixture.h"

namespace z80test {
namespace {

class Cycles : public Z80Test {
protected:
	// Runs the bytes at kOrg (memory otherwise zero) for a budget of 1 and
	// returns the cycles used; R's increment goes to *r.
	int one(const std::vector<uint8_t> &code, unsigned f, unsigned bc, int *r) {
		fresh();
		load(kOrg, code);
		set(Z80_R_AF, f);
		set(Z80_R_BC, bc);
		set(Z80_R_SP, kStack);
		z80_set_pc(kOrg);
		uint8_t r0 = Z80.r;
		int used = z80_execute(1);
		*r = static_cast<uint8_t>(Z80.r - r0);
		return used;
	}

	// Extra cycles a conditional main-page instruction adds when it is taken.
	static int taken_extra(int op, unsigned f, unsigned bc) {
		if (op == 0x10) return ((bc >> 8) - 1) & 0xFF ? cc_ex(op) : 0;
		if (op == 0x20 || op == 0x28 || op == 0x30 || op == 0x38) return condition((op >> 3) & 3, f) ? cc_ex(op) : 0;
		if ((op & 0xC7) == 0xC0 || (op & 0xC7) == 0xC4) return condition((op >> 3) & 7, f) ? cc_ex(op) : 0;
		return 0;
	}
};

TEST_F(Cycles, BuiltInTablesHoldTheGrids) {
	const uint8_t *op = static_cast<const uint8_t *>(z80_get_cycle_table(Z80_CYCLES_MAIN));
	const uint8_t *cb = static_cast<const uint8_t *>(z80_get_cycle_table(Z80_CYCLES_CB));
	const uint8_t *ed = static_cast<const uint8_t *>(z80_get_cycle_table(Z80_CYCLES_ED));
	const uint8_t *xy = static_cast<const uint8_t *>(z80_get_cycle_table(Z80_CYCLES_XY));
	const uint8_t *xycb = static_cast<const uint8_t *>(z80_get_cycle_table(Z80_CYCLES_XYCB));
	ASSERT_TRUE(op && cb && ed && xy && xycb);
	EXPECT_EQ(op, cc[0]);
	EXPECT_EQ(cb, cc[1]);
	EXPECT_EQ(ed, cc[2]);
	EXPECT_EQ(xy, cc[3]);
	EXPECT_EQ(xycb, cc[4]);
	ASSERT_NE(cc[5], nullptr);
	for (int i = 0; i < 256; ++i) {
		SCOPED_TRACE(testing::Message() << "opcode 0x" << std::hex << i);
		EXPECT_EQ(op[i], kCcOp[i]);
		EXPECT_EQ(cb[i], cc_cb(i));
		EXPECT_EQ(ed[i], cc_ed(i));
		EXPECT_EQ(xy[i], kCcXy[i]);
		EXPECT_EQ(xycb[i], cc_xycb(i));
		EXPECT_EQ(cc[5][i], cc_ex(i));
	}
}

TEST_F(Cycles, OnlyTablesZeroToFourAreHandedOut) {
	for (int n : {5, 6, -1, 100, INT_MIN, INT_MAX}) EXPECT_EQ(z80_get_cycle_table(n), nullptr) << n;
}

TEST_F(Cycles, MainPageChargesItsGridAndTakenExtras) {
	for (unsigned f : {0x00u, 0xFFu})
		for (unsigned bc : {0x0100u, 0x0200u})
			for (int op = 0; op < 256; ++op) {
				if (op == 0xCB || op == 0xDD || op == 0xED || op == 0xFD) continue;
				SCOPED_TRACE(testing::Message() << std::hex << "opcode 0x" << op << " F 0x" << f << " BC 0x" << bc);
				int r = 0;
				int used = one({static_cast<uint8_t>(op)}, f, bc, &r);
				int want = kCcOp[op] + taken_extra(op, f, bc);
				int want_r = 1;
				if (op == 0xFB) {  // EI with interrupts off runs the NOP after it
					want += kCcOp[0x00];
					want_r = 2;
				}
				EXPECT_EQ(used, want);
				EXPECT_EQ(r, want_r);
			}
}

TEST_F(Cycles, CbPageChargesItsRule) {
	for (int op = 0; op < 256; ++op) {
		SCOPED_TRACE(testing::Message() << std::hex << "CB 0x" << op);
		int r = 0;
		EXPECT_EQ(one({0xCB, static_cast<uint8_t>(op)}, 0, 0, &r), cc_cb(op));
		EXPECT_EQ(r, 2);
		EXPECT_EQ(z80_get_pc(), kOrg + 2u);
	}
}

TEST_F(Cycles, EdPageChargesItsRule) {
	for (int op = 0; op < 256; ++op) {
		SCOPED_TRACE(testing::Message() << std::hex << "ED 0x" << op);
		// Repeating forms end after one pass: BC 1 for the transfers and
		// compares, B 1 for the I/O forms.
		unsigned bc = ((op & 0xF2) == 0xB2) ? 0x0100 : 0x0001;
		int r = 0;
		EXPECT_EQ(one({0xED, static_cast<uint8_t>(op)}, 0, bc, &r), cc_ed(op));
		if (op == 0x4F) {
			EXPECT_EQ(reg(Z80_R_R), 0u) << "LD R,A loads R from A";
		} else {
			EXPECT_EQ(r, 2);
		}
	}
}

TEST_F(Cycles, IndexPagesChargeTheirGrid) {
	for (uint8_t prefix : {0xDD, 0xFD})
		for (unsigned f : {0x00u, 0xFFu})
			for (int b = 0; b < 256; ++b) {
				if (b == 0xCB) continue;
				SCOPED_TRACE(testing::Message() << std::hex << "0x" << int(prefix) << " 0x" << b << " F 0x" << f);
				int r = 0;
				unsigned bc = 0x0100;  // DJNZ falls through
				int used = one({prefix, static_cast<uint8_t>(b)}, f, bc, &r);
				int want = kCcXy[b];
				int want_r = is_index_form(b) ? 3 : 2;
				if (!is_index_form(b)) want += taken_extra(b, f, bc);
				if (b == 0xFB) {  // EI runs the NOP after it
					want += kCcOp[0x00];
					want_r += 1;
				} else if (b == 0xDD || b == 0xFD) {  // a further prefix, then a NOP of that page
					want += kCcXy[0x00];
					want_r += 1;
				} else if (b == 0xED) {  // ED 00
					want += cc_ed(0x00);
					want_r += 1;
				}
				EXPECT_EQ(used, want);
				EXPECT_EQ(r, want_r);
			}
}

TEST_F(Cycles, IndexBitPagesChargeTheirRule) {
	for (uint8_t prefix : {0xDD, 0xFD})
		for (int op = 0; op < 256; ++op) {
			SCOPED_TRACE(testing::Message() << std::hex << "0x" << int(prefix) << " CB 00 0x" << op);
			int r = 0;
			EXPECT_EQ(one({prefix, 0xCB, 0x00, static_cast<uint8_t>(op)}, 0, 0, &r), cc_xycb(op));
			EXPECT_EQ(r, 3);
			EXPECT_EQ(z80_get_pc(), kOrg + 4u);
		}
}

struct PatchCase {
	const char *name;
	int table;
	int index;
	std::vector<uint8_t> code;
};

TEST_F(Cycles, InstalledTablesAreCharged) {
	const PatchCase cases[] = {
		{"main LD B,C", Z80_CYCLES_MAIN, 0x41, {0x41}},
		{"CB RLC B", Z80_CYCLES_CB, 0x00, {0xCB, 0x00}},
		{"ED NEG", Z80_CYCLES_ED, 0x44, {0xED, 0x44}},
		{"DD LD IX,nn", Z80_CYCLES_XY, 0x21, {0xDD, 0x21, 0, 0}},
		{"FD pass-through NOP", Z80_CYCLES_XY, 0x00, {0xFD, 0x00}},
		{"DDCB RLC", Z80_CYCLES_XYCB, 0x06, {0xDD, 0xCB, 0x00, 0x06}},
	};
	for (const PatchCase &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		patch_table(c.table, {{c.index, 37}});
		int r = 0;
		EXPECT_EQ(one(c.code, 0, 0, &r), 37);
		restore_tables();
	}
}

TEST_F(Cycles, TableInstalledDuringASliceCountsFromTheNextInstruction) {
	static uint8_t slow[256];
	std::memcpy(slow, kCcOp, 256);
	slow[0x00] = 9;
	load(kOrg, {0x3A, 0x00, 0x80, 0x00, 0x00, 0x00});  // LD A,(0x8000); NOP; NOP; NOP
	host::bus16().on_read = [](uint32_t a) {
		if (a == 0x8000) z80_set_cycle_table(Z80_CYCLES_MAIN, slow);
		return 0x42;
	};
	z80_set_pc(kOrg);
	// 13 for the load, then one NOP at 9 ends the slice; the old NOP cost
	// would have run three.
	EXPECT_EQ(z80_execute(22), 22);
	EXPECT_EQ(z80_get_pc(), kOrg + 4u);
	EXPECT_EQ(A(), 0x42u);
}

TEST_F(Cycles, ExtraTableAndBadNumbersCannotBeInstalled) {
	static uint8_t junk[256];
	std::memset(junk, 50, sizeof junk);
	const void *before[5];
	for (int i = 0; i < 5; ++i) before[i] = z80_get_cycle_table(i);
	const unsigned char *ex = cc[5];
	for (int n : {5, 6, -1, INT_MIN, INT_MAX}) z80_set_cycle_table(n, junk);
	for (int i = 0; i < 5; ++i) EXPECT_EQ(z80_get_cycle_table(i), before[i]) << i;
	EXPECT_EQ(cc[5], ex);

	// A taken JR NZ still charges the built-in extra of 5.
	load(kOrg, {0x20, 0x00});
	set(Z80_R_AF, 0);
	z80_set_pc(kOrg);
	EXPECT_EQ(z80_execute(1), 12);
}

TEST_F(Cycles, NullTablesAreIgnored) {
	const void *before[5];
	for (int i = 0; i < 5; ++i) before[i] = z80_get_cycle_table(i);
	for (int i = 0; i < 5; ++i) z80_set_cycle_table(i, nullptr);
	for (int i = 0; i < 5; ++i) EXPECT_EQ(z80_get_cycle_table(i), before[i]) << i;
	load(kOrg, {0xDD, 0xCB, 0x00, 0x46, 0xED, 0x44, 0xCB, 0x00, 0x00});
	z80_set_pc(kOrg);
	EXPECT_EQ(z80_execute(20 + 8 + 8 + 4), 40);
	EXPECT_EQ(z80_get_pc(), kOrg + 9u);
}

}  // namespace
}  // namespace z80test
