// String instructions, the repeat prefixes and the word-wrap cases.
#include <vector>

#include "nec_fixture.h"

namespace nectest {
namespace {

// The three source areas share offset 0x10 but hold different bytes (A0.., C0.., E0..), so a
// copied byte shows which segment the instruction read from.
class Strings : public NecTest {
protected:
	// The table tests also call this by hand at the top of their loops, so each row starts from
	// the same registers and memory.
	void SetUp() override {
		NecTest::SetUp();
		set(NEC_R_SI, 0x10);
		set(NEC_R_DI, 0x20);
		for (unsigned i = 0; i < 8; ++i) {
			poke(linear(0x3000, 0x10 + i), {static_cast<uint8_t>(0xA0 + i)});  // DS:SI
			poke(linear(0x1000, 0x10 + i), {static_cast<uint8_t>(0xC0 + i)});  // CS:SI
			poke(linear(0x4000, 0x10 + i), {static_cast<uint8_t>(0xE0 + i)});  // ES:SI
		}
	}
};

// One table drives every case: CX and the flags go in, one execute call runs, and CX, IP, cycles
// and destination bytes are checked after.
TEST_F(Strings, RepeatScenarios) {
	struct Case {
		const char *what;
		std::vector<uint8_t> bytes;
		unsigned cx, fl;
		unsigned want_cx;
		// Written as a sum: 2 for a charged prefix, then 8 for a byte moved or 4 for a byte
		// stored, so 2 + 3 * 8 is a REP MOVSB with CX 3.
		int v20_cycles;
		// The closing 0 proves that the copy stopped in time: with CX 3 the fourth byte must still
		// be clear.
		std::vector<uint8_t> want_dst;  // ES:0020 onwards
		unsigned want_flags_mask, want_flags;
	};
	const Case cases[] = {
		{"REP MOVSB copies CX bytes", {0xF3, 0xA4}, 3, 0, 0, 2 + 3 * 8, {0xA0, 0xA1, 0xA2, 0}, 0, 0},
		{"REP MOVSB with CX 0 charges the prefix", {0xF3, 0xA4}, 0, 0, 0, 2, {0}, 0, 0},
		{"REPNE SCASB with CX 0", {0xF2, 0xAE}, 0, 0, 0, 2, {0}, 0, 0},
		{"F3 26 A4 takes the source from ES", {0xF3, 0x26, 0xA4}, 2, 0, 0, 2 + 2 + 2 * 8, {0xE0, 0xE1, 0}, 0, 0},
		{"26 F3 A4: the outer prefix stays for every repetition", {0x26, 0xF3, 0xA4}, 2, 0, 0, 2 + 2 + 2 * 8, {0xE0, 0xE1, 0}, 0, 0},
		{"F3 26 2E A4: a second prefix ends the repeat", {0xF3, 0x26, 0x2E, 0xA4}, 2, 0, 2, 2 + 2 + 8, {0xC0, 0}, 0, 0},
		{"F2 F3 A4: the last repeat prefix decides", {0xF2, 0xF3, 0xA4}, 2, 0, 0, 2 + 2 * 8, {0xA0, 0xA1, 0}, 0, 0},
		{"REPC MOVSB with CF clear runs once", {0x65, 0xA4}, 3, 0, 2, 2 + 8, {0xA0, 0}, 0, 0},
		{"REPC MOVSB with CF set runs CX times", {0x65, 0xA4}, 3, F_CF, 0, 2 + 3 * 8, {0xA0, 0xA1, 0xA2, 0}, 0, 0},
		{"REPNC MOVSB with CF clear runs CX times", {0x64, 0xA4}, 2, 0, 0, 2 + 2 * 8, {0xA0, 0xA1, 0}, 0, 0},
		{"REP before NOP: one NOP, no prefix charge", {0xF3, 0x90}, 5, 0, 5, 3, {0}, 0, 0},
		{"REP STOSB stores AL", {0xF3, 0xAA}, 2, 0, 0, 2 + 2 * 4, {0x5A, 0x5A, 0}, 0, 0},
	};
	for (const Case &c : cases) {
		// The second row expects 0 where the first left A0, so this rerun must also clear the
		// destination.
		SetUp();
		set(NEC_R_CX, c.cx);
		set(NEC_R_AX, 0x5A);
		set(NEC_R_FLAGS, c.fl);
		mem().load(nec_get_pc(), c.bytes);
		// A budget of 1 is less than any row costs, so the call returns after one instruction with
		// its repetitions.
		EXPECT_EQ(v20_execute(1), c.v20_cycles) << c.what;
		EXPECT_EQ(get(NEC_R_CX), c.want_cx) << c.what;
		EXPECT_EQ(get(NEC_R_IP), 0x100 + c.bytes.size()) << c.what;
		for (size_t i = 0; i < c.want_dst.size(); ++i)
			EXPECT_EQ(peek(linear(0x4000, 0x20 + i)), c.want_dst[i]) << c.what << " byte " << i;
		// An override left set here would redirect the data accesses of the next instruction.
		EXPECT_EQ(seg_prefix, 0) << c.what;
	}
}

// Each row traces to a fixed stop. REPE CMPSB from CX 5 passes A0 and A1, then meets A2 against 00
// and leaves CX 2 with ZF clear. REPC CMPSB stops on its first pair, as A0 - A0 gives no borrow,
// leaving CX 4 with ZF set.
TEST_F(Strings, ComparingRepeatsStopOnTheirCondition) {
	// Destination ES:0020 = A0 A1 00 A3 ...; source DS:0010 = A0 A1 A2 A3.
	struct Case {
		const char *what;
		std::vector<uint8_t> bytes;
		unsigned cx, al, want_cx;
		bool want_zf;
	};
	const Case cases[] = {
		{"REPE CMPSB stops at the first difference", {0xF3, 0xA6}, 5, 0, 2, false},
		{"REPNE CMPSB stops at the first equal pair", {0xF2, 0xA6}, 5, 0, 4, true},
		{"REPNE SCASB finds AL", {0xF2, 0xAE}, 5, 0x00, 2, true},
		{"REPE SCASB runs while equal", {0xF3, 0xAE}, 5, 0xA0, 3, false},
		{"REPC CMPSB: A2 - 00 borrows nothing, stops", {0x65, 0xA6}, 5, 0, 4, true},
	};
	for (const Case &c : cases) {
		SetUp();
		// This has to follow SetUp, which resets the destination bytes.
		poke(linear(0x4000, 0x20), {0xA0, 0xA1, 0x00, 0xA3});
		set(NEC_R_CX, c.cx);
		set(NEC_R_AX, c.al);
		mem().load(nec_get_pc(), c.bytes);
		step();
		EXPECT_EQ(get(NEC_R_CX), c.want_cx) << c.what;
		EXPECT_EQ((flags() & F_ZF) != 0, c.want_zf) << c.what;
	}
}

TEST_F(Strings, WordsAtTheEndOfASegment) {
	// STOSW at DI = FFFF: the high byte goes past the segment; odd charge.
	set(NEC_R_DI, 0xFFFF);
	set(NEC_R_AX, 0x1234);
	code({0xAB});
	log_on();
	EXPECT_EQ(v20_execute(1), 8);
	EXPECT_EQ(data_accesses(), (std::vector<host::Access>{wr(0x4FFFF, 0x34), wr(0x50000, 0x12)}));
	// FFFF + 2 wraps to 1 in 16 bits.
	EXPECT_EQ(get(NEC_R_DI), 1u);

	// INSW at DI = FFFF and DX = FFFF wraps both inside 16 bits.
	set(NEC_R_IP, 0x100);
	set(NEC_R_DI, 0xFFFF);
	set(NEC_R_DX, 0xFFFF);
	code({0x6D});
	log_on();
	step();
	// Each byte is read from its port and stored before the next port is read, so the order of the
	// log matters too.
	EXPECT_EQ(data_accesses(), (std::vector<host::Access>{in(0xFFFF, 0xFF), wr(0x4FFFF, 0xFF), in(0, 0xFF), wr(0x40000, 0xFF)}));

	// OUTSW at SI = FFFF likewise; LODSW there does not wrap.
	set(NEC_R_IP, 0x100);
	set(NEC_R_SI, 0xFFFF);
	code({0x6F});
	log_on();
	step();
	EXPECT_EQ(data_accesses(), (std::vector<host::Access>{rd(0x3FFFF, 0), out(0xFFFF, 0), rd(0x30000, 0), out(0, 0)}));
	set(NEC_R_IP, 0x100);
	set(NEC_R_SI, 0xFFFF);
	code({0xAD});
	log_on();
	step();
	EXPECT_EQ(data_accesses(), (std::vector<host::Access>{rd(0x3FFFF, 0), rd(0x40000, 0xFF)}));  // INSW left FF there

	// DF set: backwards by the operand size.
	set(NEC_R_IP, 0x100);
	set(NEC_R_SI, 0x12);
	set(NEC_R_FLAGS, F_DF);
	code({0xAD});
	step();
	EXPECT_EQ(get(NEC_R_SI), 0x10u);
	// The low byte A2 comes from SI = 12 and the high byte A3 from 13; DF changes the step of SI,
	// not the byte order within the word.
	EXPECT_EQ(get(NEC_R_AX), 0xA3A2u);
}

TEST_F(Strings, LongRepeatRunsInOneInstruction) {
	set(NEC_R_CX, 0xFFFF);
	set(NEC_R_DI, 0);
	set(NEC_R_AX, 0x77);
	code({0xF3, 0xAA});
	// The small budget does not cut the repeat short: all 65535 stores are charged in this one
	// call.
	EXPECT_EQ(v30_execute(1), 2 + 0xFFFF * 4);
	EXPECT_EQ(get(NEC_R_CX), 0u);
	EXPECT_EQ(get(NEC_R_DI), 0xFFFFu);
	EXPECT_EQ(peek(linear(0x4000, 0xFFFE)), 0x77u);
	// DI started at 0, so the last store went to FFFE and this byte stays untouched.
	EXPECT_EQ(peek(linear(0x4000, 0xFFFF)), 0u);
}

}  // namespace
}  // namespace nectest
