// Branches, jumps and subroutines, the self-branch that ends a slice, and
// the stack, condition-code and transfer instructions.
#include "konami_fixture.h"

namespace konamitest {
namespace {

using host::Access;

class Flow : public KonamiTest {};

// Every short and long branch under every NZVC combination: taken when the
// processor's condition holds, 3 cycles short, 5 long (+1 taken conditional).
TEST_F(Flow, EveryBranchUnderEveryCondition) {
	auto holds = [](unsigned op, uint8_t cc) {
		const bool n = cc & CC_N, z = cc & CC_Z, v = cc & CC_V, c = cc & CC_C;
		const bool tests[8] = {true, !c && !z, !c, !z, !v, !n, n == v, !z && n == v};
		return (op & 0x10) ? !tests[op & 7] : tests[op & 7];
	};
	for (unsigned op = 0x60; op <= 0x7F; ++op) {
		if (op == 0x68 || op == 0x60) continue;  // the self-branch rule below
		const bool is_long = op & 0x08;
		for (unsigned flags = 0; flags < 16; ++flags) {
			SetUp();
			SCOPED_TRACE(testing::Message() << std::hex << "opcode 0x" << op << " flags 0x" << flags);
			konami_Regs r = base();
			r.cc = static_cast<uint8_t>(flags);
			const bool taken = holds(op, r.cc);
			int used;
			if (is_long)
				used = run_one(r, {static_cast<uint8_t>(op), 0x12, 0x34});
			else
				used = run_one(r, {static_cast<uint8_t>(op), 0x80});
			const uint32_t after = kStart + (is_long ? 3u : 2u);
			const uint32_t target = is_long ? (after + 0x1234) & 0xFFFF : (after - 0x80) & 0xFFFF;
			EXPECT_EQ(context().pc, taken ? target : after);
			EXPECT_EQ(used, is_long ? (5 + (taken && op != 0x78 ? 1 : 0)) : 3);
			EXPECT_EQ(context().cc, r.cc) << "branches change no flag";
		}
	}
}

TEST_F(Flow, BranchTargetsWrap) {
	konami_Regs r = base();
	poke(0x0001, {0x60, 0x80});
	r.pc = 0x0001;
	start(r, false);
	step();
	EXPECT_EQ(context().pc, 0xFF83u);
	SetUp();
	poke(0xFFF0, {0x68, 0x00, 0x20});
	r.pc = 0xFFF0;
	start(r, false);
	EXPECT_EQ(step(), 5);
	EXPECT_EQ(context().pc, 0x0013u);
}

TEST_F(Flow, BranchToItselfEndsTheSlice) {
	struct Case {
		const char *what;
		std::vector<uint8_t> code;
		int budget;
		int want;
	};
	const Case cases[] = {
		{"BRA *", {0x60, 0xFE}, 100, 103},
		{"LBRA *", {0x68, 0xFF, 0xFD}, 100, 105},
		{"BNE * runs on", {0x63, 0xFE}, 10, 12},
		{"BRN runs on into the next opcodes", {0x70, 0xFE}, 10, 10},
		{"LBRN runs on into the NOPs", {0x78, 0xFF, 0xFD}, 7, 7},
		{"LBNE * runs on", {0x6B, 0xFF, 0xFD}, 10, 12},
		// only the branch onto itself ends the slice: BRA +0 and LBRA +0
		// continue into the NOPs after them (3 + 2 + 2 + 2 + 2, 5 + 2 + 2 + 2)
		{"BRA elsewhere runs on", {0x60, 0x00, 0xAE, 0xAE, 0xAE, 0xAE}, 10, 11},
		{"LBRA elsewhere runs on", {0x68, 0x00, 0x00, 0xAE, 0xAE, 0xAE}, 10, 11},
	};
	for (const Case &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		poke(kStart, c.code);
		// a run of NOPs after the LBRN so it has somewhere to go
		if (c.code[0] == 0x78) poke(kStart + 3, {0xAE, 0xAE, 0xAE});
		start(base(), false);
		EXPECT_EQ(konami_execute(c.budget), c.want);
	}
	// the slice that ends on BRA * also pays an interrupt entry taken while
	// it ran: ANDCC opens I on an asserted line, the handler is BRA *
	SetUp();
	poke(kStart, {0x3C, 0xEF});
	poke(0x2200, {0x60, 0xFE});
	set_word(0xFFF8, 0x2200);
	start(base(), false);
	konami_set_reg(KONAMI_R_IRQ_STATE, 1);
	EXPECT_EQ(konami_execute(100), 100 + 3 + 19);
	EXPECT_EQ(konami_ICount, -3 - 19);
	EXPECT_EQ(konami_get_pc(), 0x2200u);
	ASSERT_EQ(ack_calls().size(), 1u);
}

TEST_F(Flow, TakenBranchesRefreshTheWindow) {
	host::Space &bus = host::bus16();
	bus.set_mode(host::FetchMode::MultiRegion);
	bus.set_region(0x2000, 0x2FFF, 1);
	bus.make_current();
	poke(kStart, {0x73, 0x10});  // BEQ, not taken
	start(base());
	step();
	EXPECT_TRUE(accesses().empty()) << show(accesses());
	SetUp();
	bus.set_mode(host::FetchMode::MultiRegion);
	bus.set_region(0x2000, 0x2FFF, 1);
	bus.make_current();
	poke(kStart, {0x68, 0x10, 0x00});  // LBRA to 0x2003
	start(base());
	step();
	EXPECT_EQ(accesses(), (std::vector<Access>{opbase(0x2003)})) << show(accesses());
}

// Every way PC is loaded other than by stepping re-targets the window when
// the new PC lies in another region; stepping into one never does.
TEST_F(Flow, EveryPcLoadRefreshesTheWindow) {
	struct Case {
		const char *what;
		std::vector<uint8_t> code;
		uint16_t target;
	};
	// S = 0x8000 holds 0x2345, U = 0x5000 holds 0x6789
	const Case cases[] = {
		{"JMP extended", {0xA8, 0x07, 0x23, 0x45}, 0x2345},
		{"JMP ,X", {0xA8, 0x26}, 0x3000},
		{"JSR direct", {0xA9, 0xC4, 0x45}, 0x2045},
		{"BSR", {0xAA, 0x40}, 0x1042},
		{"LBSR", {0xAB, 0x20, 0x00}, 0x3003},
		{"RTS", {0x8F}, 0x2345},
		{"PULS PC", {0x0E, 0x80}, 0x2345},
		{"PULU PC", {0x0F, 0x80}, 0x6789},
		{"RTI (CC 23h, E clear)", {0x9F}, 0x4500},
		{"DECXJNZ", {0xAD, 0x40}, 0x1042},
	};
	for (const Case &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		host::Space &bus = host::bus16();
		bus.set_mode(host::FetchMode::MultiRegion);
		bus.set_region(0x1010, 0xFFFF, 1);
		bus.make_current();
		poke(kStart, c.code);
		poke(0x8000, {0x23, 0x45});
		poke(0x5000, {0x67, 0x89});
		start(base());
		step();
		host::log_enable(false);
		EXPECT_EQ(context().pc, c.target);
		std::vector<Access> opbases;
		for (const Access &a : accesses())
			if (a.op == host::Op::SetOpBase) opbases.push_back(a);
		EXPECT_EQ(opbases, (std::vector<Access>{opbase(c.target)})) << show(accesses());
	}
	// stepping over the region boundary at 0x1010: no re-target
	SetUp();
	host::Space &bus = host::bus16();
	bus.set_mode(host::FetchMode::MultiRegion);
	bus.set_region(0x1010, 0xFFFF, 1);
	bus.make_current();
	konami_Regs r = base();
	r.pc = 0x100E;
	poke(0x100E, {0x42, 0x12, 0x34});
	start(r);
	step();
	EXPECT_TRUE(accesses().empty()) << show(accesses());
}

TEST_F(Flow, SubroutineCallsAndReturn) {
	// BSR at 0x1000 with offset 0x10 and S = 0x4444
	konami_Regs r = base();
	r.s = 0x4444;
	EXPECT_EQ(run_one(r, {0xAA, 0x10}), 2);
	EXPECT_EQ(accesses(), (std::vector<Access>{wr(0x4443, 0x02), wr(0x4442, 0x10)})) << show(accesses());
	EXPECT_EQ(context().s, 0x4442u);
	EXPECT_EQ(context().pc, 0x1012u);

	SetUp();
	EXPECT_EQ(run_one(base(), {0xAB, 0x80, 0x00}), 2);  // LBSR
	EXPECT_EQ(context().pc, (0x1003u + 0x8000) & 0xFFFF);
	EXPECT_EQ(word_at(0x7FFE), 0x1003);

	struct Jsr {
		const char *what;
		std::vector<uint8_t> code;
		uint16_t ret, target;
		int cycles;
	};
	const Jsr jsrs[] = {
		{"extended", {0xA9, 0x07, 0x56, 0x78}, 0x1004, 0x5678, 4},
		{"direct", {0xA9, 0xC4, 0x78}, 0x1003, 0x5578, 3},
		{",X", {0xA9, 0x26}, 0x1002, 0x3000, 2},
		{"[,X]", {0xA9, 0x2E}, 0x1002, 0xCAFE, 5},
	};
	for (const Jsr &j : jsrs) {
		SetUp();
		SCOPED_TRACE(j.what);
		konami_Regs rr = base();
		rr.dp = 0x5500;
		set_word(0x3000, 0xCAFE);
		EXPECT_EQ(run_one(rr, j.code), j.cycles);
		EXPECT_EQ(context().pc, j.target);
		EXPECT_EQ(word_at(0x7FFE), j.ret);
		EXPECT_EQ(context().s, 0x7FFEu);
	}

	// RTS with S = 0xFFFF reads 0xFFFF and 0x0000
	SetUp();
	r = base();
	r.s = 0xFFFF;
	mem()[0xFFFF] = 0x24;
	mem()[0x0000] = 0x68;
	EXPECT_EQ(run_one(r, {0x8F}), 5);
	EXPECT_EQ(accesses(), (std::vector<Access>{rd(0xFFFF, 0x24), rd(0x0000, 0x68)})) << show(accesses());
	EXPECT_EQ(context().pc, 0x2468u);
	EXPECT_EQ(context().s, 0x0001u);
}

TEST_F(Flow, PushesAndPulls) {
	// PSHS everything: 5 + 12
	konami_Regs r = base();
	r.s = 0x4000;
	r.cc = 0xC5;
	r.dp = 0x9900;
	EXPECT_EQ(run_one(r, {0x0C, 0xFF}), 17);
	EXPECT_EQ(accesses(), (std::vector<Access>{wr(0x3FFF, 0x02), wr(0x3FFE, 0x10), wr(0x3FFD, 0x00), wr(0x3FFC, 0x50),
	                                           wr(0x3FFB, 0x00), wr(0x3FFA, 0x40), wr(0x3FF9, 0x00), wr(0x3FF8, 0x30),
	                                           wr(0x3FF7, 0x99), wr(0x3FF6, 0x34), wr(0x3FF5, 0x12), wr(0x3FF4, 0xC5)}))
		<< show(accesses());
	EXPECT_EQ(context().s, 0x3FF4u);

	// PSHU of S
	SetUp();
	EXPECT_EQ(run_one(base(), {0x0D, 0x40}), 7);
	EXPECT_EQ(accesses(), (std::vector<Access>{wr(0x4FFF, 0x00), wr(0x4FFE, 0x80)})) << show(accesses());

	// PULS nothing: 5, no access
	SetUp();
	EXPECT_EQ(run_one(base(), {0x0E, 0x00}), 5);
	EXPECT_TRUE(accesses().empty());

	// PULS everything: registers back in order, PC last
	SetUp();
	poke(0x6000, {0x0F, 0xAB, 0xCD, 0x22, 0x11, 0x11, 0x33, 0x33, 0x44, 0x44, 0x20, 0x00});
	r = base();
	r.s = 0x6000;
	EXPECT_EQ(run_one(r, {0x0E, 0xFF}), 17);
	konami_Regs a = context();
	EXPECT_EQ(a.cc, 0x0F);
	EXPECT_EQ(a.d, 0xABCDu);
	EXPECT_EQ(a.dp, 0x2200u);
	EXPECT_EQ(a.x, 0x1111u);
	EXPECT_EQ(a.y, 0x3333u);
	EXPECT_EQ(a.u, 0x4444u);
	EXPECT_EQ(a.pc, 0x2000u);
	EXPECT_EQ(a.s, 0x600Cu);

	// PULU of S loads it plainly
	SetUp();
	poke(0x5000, {0x12, 0x34});
	EXPECT_EQ(run_one(base(), {0x0F, 0x40}), 7);
	EXPECT_EQ(context().s, 0x1234u);
	EXPECT_EQ(context().u, 0x5002u);
}

TEST_F(Flow, RtiShortAndLongFrames) {
	set_word(0xFFF8, 0x7000);
	// E clear: CC, PC
	poke(0x6000, {0x00, 0x23, 0x45});
	konami_Regs r = base();
	r.s = 0x6000;
	EXPECT_EQ(run_one(r, {0x9F}), 6);
	EXPECT_EQ(data_accesses(accesses()).size(), 3u);
	EXPECT_EQ(context().pc, 0x2345u);
	EXPECT_EQ(context().s, 0x6003u);
	// E set: the whole frame
	SetUp();
	poke(0x6000, {0x80 | CC_I | CC_F, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x23, 0x45});
	r = base();
	r.s = 0x6000;
	EXPECT_EQ(run_one(r, {0x9F}), 15);
	EXPECT_EQ(data_accesses(accesses()).size(), 12u);
	konami_Regs a = context();
	EXPECT_EQ(a.d, 0x0102u);
	EXPECT_EQ(a.dp, 0x0300u);
	EXPECT_EQ(a.x, 0x0405u);
	EXPECT_EQ(a.y, 0x0607u);
	EXPECT_EQ(a.u, 0x0809u);
	EXPECT_EQ(a.pc, 0x2345u);
}

TEST_F(Flow, ExchangeAndTransferCodes) {
	struct Case {
		const char *what;
		std::vector<uint8_t> code;
		uint16_t d, x;
		uint16_t want_d, want_x;
		uint16_t want_s, want_u;
	};
	// base: S 0x8000, U 0x5000, Y 0x4000
	const Case cases[] = {
		{"EXG A,B", {0x3E, 0x01}, 0x1234, 0x3000, 0x3412, 0x3000, 0x8000, 0x5000},
		{"EXG A,X", {0x3E, 0x02}, 0x8100, 0x3344, 0x4400, 0x0081, 0x8000, 0x5000},
		{"EXG A,none", {0x3E, 0x06}, 0x8100, 0x3000, 0xFF00, 0x3000, 0x8000, 0x5000},
		{"EXG none,B", {0x3E, 0x81}, 0x1234, 0x3000, 0x12FF, 0x3000, 0x8000, 0x5000},
		{"EXG S,U", {0x3E, 0x45}, 0x1234, 0x3000, 0x1234, 0x3000, 0x5000, 0x8000},
		{"EXG X,none", {0x3E, 0x2F}, 0x1234, 0x3000, 0x1234, 0x00FF, 0x8000, 0x5000},
		{"TFR A,B", {0x3F, 0x10}, 0x1234, 0x3000, 0x1212, 0x3000, 0x8000, 0x5000},
		{"TFR A,X", {0x3F, 0x20}, 0x8100, 0x3000, 0x8100, 0x0081, 0x8000, 0x5000},
		{"TFR X,A", {0x3F, 0x02}, 0x1234, 0x3344, 0x4434, 0x3344, 0x8000, 0x5000},
		{"TFR none,X", {0x3F, 0x26}, 0x1234, 0x3000, 0x1234, 0x00FF, 0x8000, 0x5000},
		{"TFR X,none", {0x3F, 0x62}, 0x1234, 0x3000, 0x1234, 0x3000, 0x8000, 0x5000},
		{"TFR ignores bit 7 of the destination", {0x3F, 0x81}, 0x1234, 0x3000, 0x3434, 0x3000, 0x8000, 0x5000},
		{"TFR Y,U", {0x3F, 0x53}, 0x1234, 0x3000, 0x1234, 0x3000, 0x8000, 0x4000},
	};
	for (const Case &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = base();
		r.d = c.d;
		r.x = c.x;
		r.cc = 0x55;
		const int used = run_one(r, c.code);
		EXPECT_EQ(used, c.code[0] == 0x3E ? 7 : 6);
		const konami_Regs a = context();
		EXPECT_EQ(a.d, c.want_d);
		EXPECT_EQ(a.x, c.want_x);
		EXPECT_EQ(a.s, c.want_s);
		EXPECT_EQ(a.u, c.want_u);
		EXPECT_EQ(a.cc, 0x55);
		EXPECT_EQ(a.pc, kStart + 2u);
	}
}

}  // namespace
}  // namespace konamitest
