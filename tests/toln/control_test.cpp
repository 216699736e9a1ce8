// Program control and the stack: the hook of the hooked build, the order
// of the accesses the host sees, SR re-checks, decimal arithmetic, and
// multiply and divide with their zero-divide frames.
#include <random>
#include <string>
#include <vector>

#include "toln_fixture.h"

namespace toln_test {
namespace {

using L = host::TolnAccess;

class Control : public Toln {
protected:
	void SetUp() override {
		Toln::SetUp();
		// Code and vectors plain, data and stack through logging handlers.
		banks.map_ram(0, 0x1FFF);
		banks.map_ram(0x3000, 0xFFFFFF);
		banks.map_handlers(0x2000, 0x2FFF);
		banks.install();
		boot(0x2800, 0x1000);
		banks.log.clear();
	}
	int step(std::initializer_list<uint16_t> code, uint16_t sr = 0x2700) {
		program(0x1000, code);
		core().pc = 0x1000;
		core().sr = sr;
		core().run_state = 0;
		banks.log.clear();
		banks.change_pc_calls.clear();
		return run(1);
	}
};

// Only RTS and JSR with an absolute long address tell the host.
TEST_F(Control, TheHookFollowsRtsAndJsrAbsLongOnly) {
	struct Row {
		std::vector<uint16_t> code;
		std::vector<uint32_t> calls;
	};
	put32(0x2800, 0xFF004000);  // the return address RTS pops
	const Row rows[] = {
		{{0x4EB9, 0xFF12, 0x3456}, {0xFF123456}},  // JSR abs.L, unmasked
		{{0x4E75}, {0xFF004000}},                  // RTS
		{{0x4EB8, 0x4000}, {}},                    // JSR abs.W
		{{0x4EF9, 0x0000, 0x4000}, {}},            // JMP abs.L
		{{0x4E90}, {}},                            // JSR (A0)
		{{0x6100, 0x0100}, {}},                    // BSR.W
		{{0x4E77}, {}},                            // RTR
		{{0x4E73}, {}},                            // RTE
	};
	for (const Row &r : rows) {
		core().areg[7] = 0x2800;
		core().areg[0] = 0x5000;
		program(0x1000, std::initializer_list<uint16_t>{});
		uint32_t a = 0x1000;
		for (uint16_t w : r.code) put16(a, w), a += 2;
		core().pc = 0x1000;
		core().sr = 0x2700;
		banks.change_pc_calls.clear();
		run(1);
		EXPECT_EQ(banks.change_pc_calls, kHooked ? r.calls : std::vector<uint32_t>{}) << std::hex << r.code[0];
	}
}

struct OrderCase {
	const char *name;
	std::vector<uint16_t> code;
	std::vector<L> accesses;  // at 0x2000-0x2FFF, in order
};

class AccessOrder : public Control, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(AccessOrder, IsTheOneTheHostSees) {
	const OrderCase &c = GetParam();
	core().dreg[0] = 0x11112222;
	core().dreg[1] = 0x33334444;
	core().areg[0] = 0x2100;
	core().areg[1] = 0x2200;
	put32(0x2100, 0x0000ABCD);
	put32(0x2800, 0x2015FFFF);  // for the returns: SR or CCR word, then a PC at 0xFFFF????
	put32(0x2804, 0x00000000);
	put16(0x2800, 0x2015);
	put32(0x2802, 0x00004000);
	put16(0x2200, 0x0080);
	step(std::initializer_list<uint16_t>{});
	program(0x1000, {});
	uint32_t a = 0x1000;
	for (uint16_t w : c.code) put16(a, w), a += 2;
	core().pc = 0x1000;
	core().sr = 0x2700;
	core().areg[7] = 0x2800;
	banks.log.clear();
	run(1);
	EXPECT_EQ(banks.log, c.accesses) << host::to_string(banks.log);
}

INSTANTIATE_TEST_SUITE_P(
	Table, AccessOrder,
	::testing::Values(
		OrderCase{"move_long_to_predecrement_writes_low_first", {0x2300},  // MOVE.L D0,-(A1)
		          {{L::Write, 2, 0x21FE, 0x2222}, {L::Write, 2, 0x21FC, 0x1111}}},
		OrderCase{"movem_to_predecrement", {0x48E1, 0x8040},  // MOVEM.L D0/A1,-(A1)
		          {{L::Write, 2, 0x21FE, 0x2200}, {L::Write, 2, 0x21FC, 0x0000},
		           {L::Write, 2, 0x21FA, 0x2222}, {L::Write, 2, 0x21F8, 0x1111}}},
		OrderCase{"pea_high_word_first", {0x4868, 0x0008},  // PEA 8(A0)
		          {{L::Write, 2, 0x27FC, 0x0000}, {L::Write, 2, 0x27FE, 0x2108}}},
		OrderCase{"bsr_pushes_high_then_low", {0x6100, 0x0010},
		          {{L::Write, 2, 0x27FC, 0x0000}, {L::Write, 2, 0x27FE, 0x1004}}},
		OrderCase{"jsr_pushes_high_then_low", {0x4E90},
		          {{L::Write, 2, 0x27FC, 0x0000}, {L::Write, 2, 0x27FE, 0x1002}}},
		OrderCase{"trap_stacks_pc_high_low_then_sr", {0x4E41},
		          {{L::Write, 2, 0x27FC, 0x0000}, {L::Write, 2, 0x27FE, 0x1002}, {L::Write, 2, 0x27FA, 0x2700}}},
		OrderCase{"rte_reads_sr_then_pc", {0x4E73},
		          {{L::Read, 2, 0x2800, 0x2015}, {L::Read, 2, 0x2802, 0x0000}, {L::Read, 2, 0x2804, 0x4000}}},
		OrderCase{"rtr_reads_ccr_then_pc", {0x4E77},
		          {{L::Read, 2, 0x2800, 0x2015}, {L::Read, 2, 0x2802, 0x0000}, {L::Read, 2, 0x2804, 0x4000}}},
		OrderCase{"rts_reads_high_then_low", {0x4E75}, {{L::Read, 2, 0x2800, 0x2015}, {L::Read, 2, 0x2802, 0x0000}}},
		OrderCase{"link_a7_writes_low_first", {0x4E57, 0xFFF0},
		          {{L::Write, 2, 0x27FE, 0x27FC}, {L::Write, 2, 0x27FC, 0x0000}}},
		OrderCase{"unlk_a7_reads_high_then_low", {0x4E5F}, {{L::Read, 2, 0x2800, 0x2015}, {L::Read, 2, 0x2802, 0x0000}}},
		OrderCase{"clr_writes_without_reading", {0x4290 | 0x0000 | 0x0001 * 0, 0x0000},  // CLR.L (A0)
		          {{L::Write, 2, 0x2100, 0x0000}, {L::Write, 2, 0x2102, 0x0000}}},
		OrderCase{"scc_writes_one_byte", {0x56D0},  // SNE (A0)
		          {{L::Write, 1, 0x2100, 0xFF}}},
		OrderCase{"tas_reads_then_writes_the_byte", {0x4AD1},  // TAS (A1)
		          {{L::Read, 1, 0x2200, 0x00}, {L::Write, 1, 0x2200, 0x80}}},
		OrderCase{"movep_word_to_memory", {0x0189, 0x0004},  // MOVEP.W D0,4(A1)
		          {{L::Write, 1, 0x2204, 0x22}, {L::Write, 1, 0x2206, 0x22}}},
		OrderCase{"long_read_modify_write", {0x0690, 0x0001, 0x0002},  // ADDI.L #$10002,(A0)
		          {{L::Read, 2, 0x2100, 0x0000}, {L::Read, 2, 0x2102, 0xABCD},
		           {L::Write, 2, 0x2100, 0x0001}, {L::Write, 2, 0x2102, 0xABCF}}}),
	[](const ::testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

// RTE into user mode with a level pending that the new mask lets in: the
// interrupt comes right after it, on the supervisor stack again.
TEST_F(Control, RteLeavingSupervisorModeLetsAPendingLevelIn) {
	put16(0x2800, 0x0000);  // user mode, mask 0
	put32(0x2802, 0x00004000);
	core().other_sp = 0x6000;
	ASSERT_EQ(toln68k_raise_irq(3, IRQ_VECTOR_AUTO), 0);
	program(0x4000, {0x4E71});
	program(0x1000, {0x4E73});
	core().pc = 0x1000;
	core().sr = 0x2700;
	// 30 cycles: 10 left after the RTE's 20, room enough to take the level.
	EXPECT_EQ(run(30), 30 + 34);
	EXPECT_EQ(toln68k_get_pc(), vector_handler(27));
	EXPECT_EQ(core().sr, 0x2300);
	EXPECT_EQ(core().other_sp, 0x6000u);      // the user stack, kept aside again
	EXPECT_EQ(core().areg[7], 0x2806u - 6);   // the frame on the supervisor stack
	EXPECT_EQ(get32(0x2802), 0x4000u);        // stacked PC: where RTE went
}

// ---- decimal arithmetic ----------------------------------------------------

uint32_t to_bcd(unsigned v) { return (v / 10) << 4 | (v % 10); }

TEST_F(Control, DecimalArithmeticOfEveryValidPair) {
	int wrong = 0;
	for (unsigned a = 0; a < 100; ++a)
		for (unsigned b = 0; b < 100; ++b)
			for (unsigned x = 0; x < 2; ++x) {
				// ABCD D1,D0 and SBCD D1,D0: D0 = a, D1 = b; Z set beforehand.
				for (const bool add : {true, false}) {
					core().dreg[0] = 0xFFFFFF00 | to_bcd(a);
					core().dreg[1] = to_bcd(b);
					const int sum = add ? int(a + b + x) : int(a) - int(b) - int(x);
					const bool carry = add ? sum > 99 : sum < 0;
					const uint32_t want = to_bcd(unsigned((sum + 200) % 100));
					step({static_cast<uint16_t>(add ? 0xC101 : 0x8101)}, static_cast<uint16_t>(0x2704 | x << 4 | 0x2));
					const uint32_t ccr = core().sr & 0x1F;
					const uint32_t want_ccr = (carry ? 0x11u : 0u) | (want & 0x80 ? 8u : 0u) | (want == 0 ? 4u : 0u) | 2u;
					if ((core().dreg[0] != (0xFFFFFF00 | want) || ccr != want_ccr) && ++wrong <= 10)
						ADD_FAILURE() << (add ? "ABCD " : "SBCD ") << a << "," << b << " x" << x << std::hex << ": "
						              << core().dreg[0] << "/" << ccr << " want " << want << "/" << want_ccr;
				}
			}
	// NBCD D0: 0 - a - X.
	for (unsigned a = 0; a < 100; ++a)
		for (unsigned x = 0; x < 2; ++x) {
			core().dreg[0] = to_bcd(a);
			step({0x4800}, static_cast<uint16_t>(0x2704 | x << 4));
			const int diff = -int(a) - int(x);
			const uint32_t want = to_bcd(unsigned((diff + 200) % 100));
			const bool borrow = diff < 0;
			const uint32_t want_ccr = (borrow ? 0x11u : 0u) | (want == 0 ? 4u : 0u) | (want & 0x80 || !borrow ? 8u : 0u);
			if ((core().dreg[0] != want || (core().sr & 0x1Fu) != want_ccr) && ++wrong <= 10)
				ADD_FAILURE() << "NBCD " << a << " x" << x << std::hex << ": " << core().dreg[0] << "/"
				              << (core().sr & 0x1F) << " want " << want << "/" << want_ccr;
		}
	EXPECT_EQ(wrong, 0);
}

TEST_F(Control, DecimalArithmeticOfInvalidDigits) {
	struct Row {
		uint16_t op;
		uint32_t d0, d1, x;
		uint32_t result, cx;
	};
	const Row rows[] = {
		{0xC101, 0x0A, 0x00, 0, 0x10, 0},  // ABCD: a low digit of 10 carries into the tens
		{0xC101, 0x9A, 0x00, 0, 0x00, 1},  // 0x9A corrects past 0x99
		{0xC101, 0xFF, 0xFF, 1, 0x65, 1},
		{0x8101, 0x00, 0x0A, 0, 0x90, 1},  // SBCD
		{0x8101, 0x1F, 0x00, 0, 0x19, 0},
		{0x4800, 0xFF, 0x00, 1, 0xA0, 1},  // NBCD of 0xFF with X: 0x9A - 0x100 ends in A, corrected
	};
	for (const Row &r : rows) {
		core().dreg[0] = r.d0;
		core().dreg[1] = r.d1;
		step({r.op}, static_cast<uint16_t>(0x2700 | r.x << 4));
		EXPECT_EQ(core().dreg[0] & 0xFF, r.result) << std::hex << r.op << " " << r.d0 << " " << r.d1;
		EXPECT_EQ(core().sr & 1u, r.cx) << std::hex << r.op << " " << r.d0 << " " << r.d1;
	}
}

// ---- multiply and divide ---------------------------------------------------

TEST_F(Control, MultiplyAndDivideAgainstWideArithmetic) {
	std::mt19937 rng(5);
	int wrong = 0;
	for (int i = 0; i < 3000; ++i) {
		const uint32_t d = i < 8 ? (i & 1 ? 0x80000000u : 0xFFFFFFFFu) : rng();
		uint32_t s = rng() & 0xFFFF;
		if (i % 7 == 0) s = 0xFFFF;
		if (s == 0) s = 1;
		// MULU, MULS, DIVU, DIVS D1,D0.
		for (uint16_t op : {uint16_t(0xC0C1), uint16_t(0xC1C1), uint16_t(0x80C1), uint16_t(0x81C1)}) {
			core().dreg[0] = d;
			core().dreg[1] = s;
			const int cycles = step({op}, 0x2710);
			uint32_t want = d, nzvc;
			int want_cycles;
			if (op == 0xC0C1) {
				want = (d & 0xFFFF) * s;
				nzvc = (want >> 28 & 8) | (want ? 0 : 4);
				want_cycles = 54;
			} else if (op == 0xC1C1) {
				want = static_cast<uint32_t>(int64_t(int16_t(d)) * int16_t(s));
				nzvc = (want >> 28 & 8) | (want ? 0 : 4);
				want_cycles = 46;
			} else if (op == 0x80C1) {
				const uint64_t q = d / s;
				if (q > 0xFFFF) {
					nzvc = 0xA;
					want_cycles = 10;
				} else {
					want = uint32_t(d % s) << 16 | uint32_t(q);
					nzvc = (q & 0x8000 ? 8 : 0) | (q ? 0 : 4);
					want_cycles = 106;
				}
			} else {
				const int64_t n = int32_t(d), v = int16_t(s);
				const int64_t q = n / v;
				if (d == 0x80000000u && s == 0xFFFF) {
					want = 0;
					nzvc = 4;
					want_cycles = 50;
				} else if (q < -32768 || q > 32767) {
					nzvc = 0xA;
					want_cycles = 17;
				} else {
					want = uint32_t(n - q * v) << 16 | (uint32_t(q) & 0xFFFF);
					nzvc = (q & 0x8000 ? 8 : 0) | ((q & 0xFFFF) ? 0 : 4);
					want_cycles = 139;
				}
			}
			if ((core().dreg[0] != want || (core().sr & 0x1Fu) != (0x10 | nzvc) || cycles != want_cycles) && ++wrong <= 10)
				ADD_FAILURE() << std::hex << op << " " << d << " by " << s << ": " << core().dreg[0] << "/"
				              << (core().sr & 0x1F) << " in " << std::dec << cycles;
		}
	}
	EXPECT_EQ(wrong, 0);
}

TEST_F(Control, DivideByZeroStacksTheNextInstructionWithVAndCClear) {
	struct Row {
		std::vector<uint16_t> code;
		int cycles;
		uint32_t next;
	};
	const Row rows[] = {
		{{0x80C1}, 38, 0x1002},                  // DIVU D1,D0
		{{0x80FC, 0x0000}, 42, 0x1004},          // DIVU #0,D0
		{{0x81E8, 0x0010}, 46, 0x1004},          // DIVS 16(A0),D0
	};
	for (const Row &r : rows) {
		core().dreg[0] = 0x12345678;
		core().dreg[1] = 0;
		core().areg[0] = 0x3000;
		put16(0x3010, 0);
		core().areg[7] = 0x2800;
		program(0x1000, {});
		uint32_t a = 0x1000;
		for (uint16_t w : r.code) put16(a, w), a += 2;
		core().pc = 0x1000;
		core().sr = 0x271F;
		EXPECT_EQ(run(1), r.cycles);
		EXPECT_EQ(toln68k_get_pc(), vector_handler(5));
		EXPECT_EQ(get16(0x27FA), 0x271Cu);  // V and C clear, X N Z kept
		EXPECT_EQ(get32(0x27FC), r.next);
		EXPECT_EQ(core().dreg[0], 0x12345678u);
	}
}

}  // namespace
}  // namespace toln_test
