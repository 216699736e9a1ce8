// Program control: the conditional jumps in their three forms under every
// flag combination, DSJ loops, calls and returns, the status and PC
// instructions, and where the fetch window is re-targeted.
#include "tms_fixture.h"

namespace tmstest {
namespace {

// Code near the end of a fetch page (1 KB of bytes): forward jumps land in
// the next page, which the tests give a region of its own.
constexpr uint32_t kJump = (0x23F0u << 3);
constexpr uint8_t kNextRegion = 9;

bool holds(unsigned cc, bool n, bool c, bool z, bool v) {
	switch (cc) {
	case 0: return true;
	case 1: return !n && !z;
	case 2: return c || z;
	case 3: return !c && !z;
	case 4: return n != v;
	case 5: return n == v;
	case 6: return n != v || z;
	case 7: return n == v && !z;
	case 8: return c;
	case 9: return !c;
	case 10: return z;
	case 11: return !z;
	case 12: return v;
	case 13: return !v;
	case 14: return n;
	default: return !n;
	}
}

class ControlTest : public TmsTest {
public:
	void SetUp() override {
		TmsTest::SetUp();
		host::bus29().set_mode(host::FetchMode::MultiRegion);
		host::bus29().set_region(0x2400, 0x27FF, kNextRegion);
		fill(kCode - kFillBits / 2, kFillBits / 16);
	}

	static int run_at(tms34010_regs r, uint32_t at, const std::vector<uint16_t> &code) {
		fill(at, 32);
		put(at, code);
		r.pc = at;
		put_context(r);
		host::log_clear();
		host::log_enable(true);
		const int used = tms34010_execute(0);
		host::log_enable(false);
		return used - kFillerCycles;
	}
	static int opbase_calls() {
		int n = 0;
		for (const host::Access &a : host::log()) n += a.op == host::Op::SetOpBase;
		return n;
	}
};

TEST_F(ControlTest, ConditionalJumpsEveryConditionFlagsAndForm) {
	const uint32_t absolute = kJump + 0x400;  // in the next page
	for (unsigned cc = 0; cc < 16; ++cc)
		for (unsigned flags = 0; flags < 16; ++flags)
			for (int form = 0; form < 3; ++form) {
				const bool n = flags & 8, c = flags & 4, z = flags & 2, v = flags & 1;
				tms34010_regs r = context();
				r.n_flag = n;
				r.c_flag = c;
				r.not_z = !z;
				r.v_flag = v;
				const uint16_t op = static_cast<uint16_t>(0xC000 | cc << 8);
				std::vector<uint16_t> code;
				uint32_t taken_pc, fall_pc;
				int taken_cycles, fall_cycles;
				if (form == 0) {
					code = {static_cast<uint16_t>(op | 0x10)};
					taken_pc = kJump + 16 + 16 * 16;
					fall_pc = kJump + 16;
					taken_cycles = 2;
					fall_cycles = 1;
				} else if (form == 1) {
					code = {op, 0x0020};
					taken_pc = kJump + 32 + 16 * 0x20;
					fall_pc = kJump + 32;
					taken_cycles = 3;
					fall_cycles = 2;
				} else {
					code = {static_cast<uint16_t>(op | 0x80), lo(absolute), hi(absolute)};
					taken_pc = absolute;
					fall_pc = kJump + 48;
					taken_cycles = 3;
					fall_cycles = 4;
				}
				const bool taken = holds(cc, n, c, z, v);
				const std::string what = "cc " + std::to_string(cc) + " flags " + std::to_string(flags) + " form " +
				                         std::to_string(form);
				EXPECT_EQ(run_at(r, kJump, code), taken ? taken_cycles : fall_cycles) << what;
				EXPECT_EQ(tms34010_get_pc(), taken ? taken_pc : fall_pc) << what;
				EXPECT_EQ(opbase_calls(), taken ? 1 : 0) << what << ": only a taken jump re-targets";
				EXPECT_EQ(ophw, taken ? kNextRegion : 0) << what;
				EXPECT_TRUE(data_log().empty()) << what;
			}
}

TEST_F(ControlTest, ShortOffsetsInTheFormSlots) {
	// 0xC001-0xC00F and 0xC081-0xC08F are short jumps of +1..+15 and
	// -127..-113 words; 0xC0FF jumps to itself.
	for (uint16_t b : {0x01, 0x0F, 0x81, 0x8F, 0x7F, 0x80 + 0x7F, 0xFF}) {
		tms34010_regs r = context();
		EXPECT_EQ(run_at(r, kCode, {static_cast<uint16_t>(0xC000 | b)}), 2) << b;
		EXPECT_EQ(tms34010_get_pc(), kCode + 16 + 16 * static_cast<uint32_t>(static_cast<int8_t>(b))) << b;
	}
	// With the self-jump the counter runs out two cycles a pass, tested
	// after each group of four passes.
	tms34010_regs r = context();
	r.pc = kCode;
	put_context(r);
	EXPECT_EQ(tms34010_execute(9), 16);
	EXPECT_EQ(tms34010_execute(8), 8);
	EXPECT_EQ(tms34010_get_pc(), kCode);
}

struct Loop {
	const char *name;
	uint16_t op;
	std::vector<uint16_t> ext;
	uint32_t count;
	bool z;
	uint32_t count_after;
	int32_t pc_after;  // from kCode
	int cycles;
};

TEST_F(ControlTest, DecrementAndJumpLoops) {
	const Loop cases[] = {
		{"DSJ loops", 0x0D82, {0x0010}, 5, false, 4, 32 + 16 * 16, 3},
		{"DSJ falls through at 1", 0x0D82, {0x0010}, 1, false, 0, 32, 2},
		{"DSJ from 0 wraps and jumps", 0x0D82, {0xFFF0}, 0, false, 0xFFFFFFFFu, 32 - 16 * 16, 3},
		{"DSJEQ with Z clear keeps Rd", 0x0DA2, {0x0010}, 5, false, 5, 32, 2},
		{"DSJEQ with Z set loops", 0x0DA2, {0x0010}, 5, true, 4, 32 + 16 * 16, 3},
		{"DSJNE with Z set keeps Rd", 0x0DC2, {0x0010}, 5, true, 5, 32, 2},
		{"DSJNE with Z clear loops", 0x0DC2, {0x0010}, 5, false, 4, 32 + 16 * 16, 3},
		{"DSJS forward", static_cast<uint16_t>(0x3800 | 3 << 5 | 2), {}, 5, false, 4, 16 + 16 * 3, 2},
		{"DSJS backward", static_cast<uint16_t>(0x3C00 | 3 << 5 | 2), {}, 5, false, 4, 16 - 16 * 3, 2},
		{"DSJS with d 0 stays", static_cast<uint16_t>(0x3800 | 2), {}, 5, false, 4, 16, 2},
		{"DSJS expires", static_cast<uint16_t>(0x3C00 | 3 << 5 | 2), {}, 1, false, 0, 16, 3},
	};
	for (const Loop &c : cases) {
		tms34010_regs r = context();
		A(r, 2) = c.count;
		r.not_z = !c.z;
		std::vector<uint16_t> code = {c.op};
		code.insert(code.end(), c.ext.begin(), c.ext.end());
		EXPECT_EQ(run_at(r, kCode, code), c.cycles) << c.name;
		EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 2), c.count_after) << c.name;
		EXPECT_EQ(tms34010_get_pc(), kCode + static_cast<uint32_t>(c.pc_after)) << c.name;
	}
	// The B file: DSJS B2.
	tms34010_regs r = context();
	B(r, 2) = 2;
	run_at(r, kCode, {static_cast<uint16_t>(0x3800 | 1 << 5 | 0x10 | 2)});
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_B0 + 2), 1u);
}

TEST_F(ControlTest, CallsAndReturns) {
	const uint32_t target = kCode + 0x800;
	tms34010_regs r = context();
	SP(r) = kStack;
	A(r, 3) = target;
	// CALL A3 pushes the address after the opcode.
	EXPECT_EQ(run_at(r, kCode, {rr(0x0920, 0, 3)}), 3);
	EXPECT_EQ(tms34010_get_pc(), target);
	EXPECT_EQ(tms34010_get_sp(), kStack - 32);
	EXPECT_EQ(long_at(kStack - 32), kCode + 16);
	// CALLR pushes the address after its displacement word.
	EXPECT_EQ(run_at(r, kCode, {0x0D3F, 0x0040}), 3);
	EXPECT_EQ(tms34010_get_pc(), kCode + 32 + 16 * 0x40);
	EXPECT_EQ(long_at(kStack - 32), kCode + 32);
	// CALLA pushes the address after its two address words.
	EXPECT_EQ(run_at(r, kCode, {0x0D5F, lo(target), hi(target)}), 4);
	EXPECT_EQ(tms34010_get_pc(), target);
	EXPECT_EQ(long_at(kStack - 32), kCode + 48);
	// RETS n pops PC and drops n words more: RETS 0 adds 32, RETS 3 80.
	set_long(kStack, target + 0x100);
	EXPECT_EQ(run_at(r, kCode, {0x0960}), 7);
	EXPECT_EQ(tms34010_get_pc(), target + 0x100);
	EXPECT_EQ(tms34010_get_sp(), kStack + 32);
	EXPECT_EQ(run_at(r, kCode, {0x0963}), 7);
	EXPECT_EQ(tms34010_get_sp(), kStack + 80);
	// JUMP, EXGPC and GETPC; a PC from a register keeps its low bits, and the
	// fetch at such a PC still reads the word there.
	put(target + 8, {kSelfJump});
	A(r, 4) = target + 8;
	EXPECT_EQ(run_at(r, kCode, {rr(0x0160, 0, 4)}), 2);
	EXPECT_EQ(tms34010_get_pc(), target + 8);
	EXPECT_EQ(run_at(r, kCode, {rr(0x0120, 0, 4)}), 2);
	EXPECT_EQ(tms34010_get_pc(), target + 8);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 4), kCode + 16);
	EXPECT_EQ(run_at(r, kCode, {rr(0x0140, 0, 5, true)}), 1);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_B0 + 5), kCode + 16);
	// REV always gives 8; EMU and NOP only cost.
	EXPECT_EQ(run_at(r, kCode, {rr(0x0020, 0, 6)}), 1);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 6), 8u);
	EXPECT_EQ(run_at(r, kCode, {0x0100}), 6);
	EXPECT_EQ(run_at(r, kCode, {0x0300}), 1);
}

TEST_F(ControlTest, StatusInstructions) {
	tms34010_regs r = context();
	SP(r) = kStack;
	// PUTST 0xFFFFFFFF, then GETST: the bits that exist.
	A(r, 1) = 0xFFFFFFFFu;
	EXPECT_EQ(run_at(r, kCode, {rr(0x01A0, 0, 1), rr(0x0180, 0, 2)}), 3 + 1 - 2);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 2), 0xF2200FFFu);
	// PUTST with FS0 0 selects the 32-bit accessors.
	A(r, 1) = 0;
	run_at(r, kCode, {rr(0x01A0, 0, 1)});
	EXPECT_EQ(context().field_step0, 32u);
	EXPECT_EQ(context().field_read0, &rfield_32);
	// PUSHST then POPST restores every field.
	A(r, 1) = 0xD0000FAB & 0xF2200FFF;
	run_at(r, kCode, {rr(0x01A0, 0, 1)});
	const tms34010_regs set = context();
	EXPECT_EQ(run_at(set, kCode, {0x01E0}), 2);
	EXPECT_EQ(long_at(kStack - 32), A(r, 1));
	tms34010_regs cleared = context();
	cleared.n_flag = cleared.c_flag = cleared.v_flag = 0;
	cleared.not_z = 1;
	cleared.fs0 = cleared.fs1 = 3;
	EXPECT_EQ(run_at(cleared, kCode, {0x01C0}), 8);
	const tms34010_regs back = context();
	EXPECT_EQ(back.n_flag != 0, true);
	EXPECT_EQ(back.fs0, set.fs0);
	EXPECT_EQ(back.fs1, set.fs1);
	EXPECT_EQ(back.field_read1, set.field_read1);
	EXPECT_EQ(tms34010_get_sp(), kStack);
	// DINT clears IE without a check; EINT sets it.
	tms34010_regs ie = context();
	ie.ie_flag = 1;
	EXPECT_EQ(run_at(ie, kCode, {0x0360}), 3);
	EXPECT_EQ(context().ie_flag, 0u);
	EXPECT_EQ(run_at(context(), kCode, {0x0D60}), 3);
	EXPECT_NE(context().ie_flag, 0u);
}

}  // namespace
}  // namespace tmstest
