// The faults this core mends, each with the case that shows it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>

#include "z8000_fixture.h"

namespace z8ktest {
namespace {

constexpr uint16_t NOP = 0x8D07;

// Opcode and extension fetches (and dasm) read the even word holding pc: an
// odd pc must not turn into an unaligned host load of two half words.
TEST_F(Z8000Test, an_odd_pc_fetches_the_word_that_holds_it) {
	put_words(kStart, {0x2101, 0x1234, NOP});  // LD R1,#1234h
	z8000_set_pc(kStart + 1);
	EXPECT_EQ(step(), 7);
	EXPECT_EQ(reg(1), 0x1234);
	EXPECT_EQ(z8000_get_pc(), kStart + 5u);
	char text[16] = {};
	EXPECT_EQ(z8000_dasm(text, kStart + 1), 2);
	EXPECT_STREQ(text, "$2101");
	// the top of the space: no read past the window
	put_word(0xFFFE, NOP);
	EXPECT_EQ(z8000_dasm(text, 0xFFFF), 2);
	EXPECT_STREQ(text, "$8D07");
}

// Line numbers other than 0 and 1 are ignored (irq_line has two states and
// the callback lies beside them); without a table execute runs nothing.
TEST_F(Z8000Test, other_lines_are_ignored_and_no_table_runs_nothing) {
	for (int line : {2, -1, 1000, INT_MIN}) z8000_set_irq_line(line, 1);
	EXPECT_EQ(context().irq_ack, &scripted_ack);
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), 0);

	z8000_deinit();
	host::alloc_fail_after(0);
	z8000_reset(nullptr);
	host::alloc_fail_after(-1);
	ASSERT_EQ(z8000_exec, nullptr);
	ASSERT_FALSE(host::log_messages().empty());
	EXPECT_EQ(host::log_messages().back(), "cannot allocate Z8000 execution table\n");
	put_words(kStart, {NOP});
	host::log_clear();
	host::log_enable(true);
	EXPECT_EQ(z8000_execute(100), 100);
	EXPECT_TRUE(host::log().empty());
	EXPECT_EQ(z8000_get_pc(), kStart);
	host::log_enable(false);
	z8000_init();
	EXPECT_NE(z8000_exec, nullptr);
}

// DIVW and DIVL in 64-bit arithmetic, the divisor tested first; DIVL's
// flags follow DIVW's at 32 bits.
struct DivCase {
	uint64_t dividend;
	uint32_t divisor;
	uint64_t result;  // remainder high, quotient low
	uint16_t flags;
};

TEST_F(Z8000Test, divide_edges_in_both_widths) {
	const DivCase words[] = {
		{0x80000000, 0xFFFF, 0x00000000, V},          // quotient 2^31 does not fit
		{0x80000000, 0x0001, 0x00000000, V},          // -2^31, far out of range
		{0xFFFFFFF9, 0x0002, 0xFFFFFFFD, S},          // -7 / 2 = -3 rem -1
		{0x00010000, 0x0001, 0x00000000, V},          // 65536: V alone, low bits stored
		{0x0000FFFF, 0x0001, 0x00000000, V | C | Zf},
		{0xFFFF0000, 0x0001, 0x0000FFFF, V | C | S},
		{0x00000064, 0x0000, 0x00000064, Zf | V},     // zero divisor: unchanged
		{0x00000000, 0x0005, 0x00000000, Zf},
		{0xFFFF8000, 0x0001, 0x00008000, S},          // -32768 fits
	};
	for (const DivCase &d : words) {
		set_reg(2, static_cast<unsigned>(d.dividend >> 16));
		set_reg(3, static_cast<unsigned>(d.dividend & 0xFFFF));
		set_reg(4, d.divisor);
		set_fcw(SYS | C | DA | H);
		run({0x9B42});  // DIV RR2,R4
		EXPECT_EQ(static_cast<uint32_t>(reg(2)) << 16 | reg(3), d.result) << std::hex << d.dividend << "/" << d.divisor;
		EXPECT_EQ(fcw(), SYS | DA | H | d.flags) << std::hex << d.dividend << "/" << d.divisor;
	}
	const DivCase longs[] = {
		{0x8000000000000000ull, 0xFFFFFFFF, 0x0000000000000000ull, V},  // most negative / -1
		{0x0000000080000000ull, 0xFFFFFFFF, 0x0000000080000000ull, S},  // 2^31 / -1 = -2^31 fits
		{0x0000000000000064ull, 0x00000007, 0x000000020000000Eull, 0},  // 100 / 7
		{0xFFFFFFFFFFFFFF9Cull, 0x00000007, 0xFFFFFFFEFFFFFFF2ull, S},  // -100 / 7
		{0x0000000000000000ull, 0x00000009, 0x0000000000000000ull, Zf},
		{0x00000000FFFFFFFFull, 0x00000001, 0x0000000000000000ull, V | C | Zf},
		{0x0000000100000000ull, 0x00000001, 0x0000000000000000ull, V},
		{0x1234567812345678ull, 0x00000000, 0x1234567812345678ull, Zf | V},
	};
	for (const DivCase &d : longs) {
		for (unsigned i = 0; i < 4; ++i) set_reg(4 + i, static_cast<unsigned>(d.dividend >> (48 - 16 * i)));
		set_reg(2, d.divisor >> 16);
		set_reg(3, d.divisor & 0xFFFF);
		set_fcw(SYS | C | DA | H);
		run({0x9A24});  // DIVL RQ4,RR2
		uint64_t q = 0;
		for (unsigned i = 0; i < 4; ++i) q = q << 16 | reg(4 + i);
		EXPECT_EQ(q, d.result) << std::hex << d.dividend << "/" << d.divisor;
		EXPECT_EQ(fcw(), SYS | DA | H | d.flags) << std::hex << d.dividend << "/" << d.divisor;
	}
}

// DAB after ADDB, ADCB, SUBB and SBCB of every pair of decimal bytes gives
// the decimal result and its carry.
TEST_F(Z8000Test, dab_gives_decimal_results_for_every_valid_pair) {
	auto bcd = [](unsigned v) { return (v / 10) << 4 | (v % 10); };
	int bad = 0;
	// ADDB RH1,RL1 / ADCB / SUBB / SBCB, then DAB RH1
	const struct { uint16_t op; bool sub, carry_in; } ops[] = {
		{0x8091, false, false}, {0xB491, false, true}, {0x8291, true, false}, {0xB691, true, true}};
	for (const auto &o : ops) {
		put_words(kStart, {o.op, 0xB010});
		for (unsigned a = 0; a < 100; ++a)
			for (unsigned b = 0; b < 100; ++b) {
				set_reg(1, bcd(a) << 8 | bcd(b));
				set_fcw(SYS | (o.carry_in ? C : 0));
				z8000_set_pc(kStart);
				step();
				step();
				const int ci = o.carry_in ? 1 : 0;
				const int v = o.sub ? static_cast<int>(a) - static_cast<int>(b) - ci : static_cast<int>(a + b) + ci;
				const unsigned want = bcd(static_cast<unsigned>((v + 100) % 100));
				const bool carry = o.sub ? v < 0 : v > 99;
				if (((reg(1) >> 8) != want || ((fcw() & C) != 0) != carry) && ++bad < 10)
					ADD_FAILURE() << std::hex << o.op << ": " << bcd(a) << ", " << bcd(b) << " gave " << (reg(1) >> 8) << " C "
					              << (fcw() & C) << ", want " << want << " C " << carry;
			}
	}
	EXPECT_EQ(bad, 0);
	// the two cases the decimal table gets wrong when it adds 66h for H
	set_reg(1, 0x0909);
	set_fcw(SYS);
	run({0x8091, 0xB010}, 2);
	EXPECT_EQ(reg(1) >> 8, 0x18);
	EXPECT_FALSE(fcw() & C);
	set_reg(1, 0x9090);
	set_fcw(SYS);
	run({0x8091, 0xB010}, 2);
	EXPECT_EQ(reg(1) >> 8, 0x80);
	EXPECT_TRUE(fcw() & C);
}

constexpr uint16_t kPsap = 0x2000;

void status_area() {
	z8000_set_reg(Z8000_R_PSAP, kPsap);
	// trap, system call, segment trap, NMI, NVI: FCW then PC
	const uint16_t slots[][3] = {{0x08, SYS | C, 0x3008}, {0x0C, SYS | Zf, 0x300C}, {0x10, SYS | S, 0x3010},
	                             {0x14, SYS | V, 0x3014}, {0x18, SYS | DA, 0x3018}, {0x1C, SYS | H, 0}};
	for (const auto &s : slots) {
		put_word(kPsap + s[0], s[1]);
		put_word(kPsap + s[0] + 2, s[2]);
		if (s[2]) put_word(s[2], NOP);
	}
	put_word(kPsap + 0x1E + 2 * 3, 0x3100);
	put_word(0x3100, NOP);
	put_word(0x0000, 0xFFFF);  // what a VI would take as its FCW from address 0
}

// No request is lost: SC and BPT join the pending requests, a posted trap
// or system call goes in before a callback result or the NMI line could
// replace it, and every entry clears a pending halt.
TEST_F(Z8000Test, no_request_is_lost) {
	status_area();
	set_reg(15, 0x8000);
	// BPT and SC keep a pending NVI
	z8000_set_reg(Z8000_R_REQUEST, Z8000_REQ_NVI);
	z8000_set_reg(Z8000_R_FCW, SYS);
	run({0x3600});
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), Z8000_REQ_NVI | Z8000_REQ_TRAP);
	z8000_set_reg(Z8000_R_REQUEST, Z8000_REQ_NVI);
	run({0x7F21});
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), Z8000_REQ_NVI | Z8000_REQ_SYSCALL | 0x21);

	// SC, then the NMI line between slices: the system call goes in first,
	// the NMI at the boundary after it
	SetUp();
	status_area();
	set_reg(15, 0x8000);
	run({0x7F21});
	z8000_set_nmi_line(1);
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), Z8000_REQ_SYSCALL | Z8000_REQ_NMI | 0x21);
	step();  // system call entry, NOP at 300Ch
	EXPECT_EQ(z8000_get_reg(Z8000_R_SERVED), Z8000_REQ_SYSCALL | Z8000_REQ_NMI | 0x21);
	EXPECT_EQ(z8000_get_pc(), 0x300E);
	step();  // NMI entry, NOP at 3014h
	EXPECT_EQ(z8000_get_pc(), 0x3016);
	EXPECT_EQ(word_at(reg(15) + 4), 0x300E);

	// an entry clears a pending halt: the interrupt routine runs at once
	SetUp();
	status_area();
	set_reg(15, 0x8000);
	z8000_set_reg(Z8000_R_FCW, SYS | NVIE);
	z8000_set_reg(Z8000_R_REQUEST, Z8000_REQ_HALT | Z8000_REQ_NVI);
	ack_script().push_back(0);  // not accepted: entered as the word stood
	EXPECT_EQ(z8000_execute(0), 7);
	EXPECT_EQ(z8000_get_pc(), 0x301A);
	EXPECT_FALSE(z8000_get_reg(Z8000_R_REQUEST) & Z8000_REQ_HALT);
}

// Traps, system calls and the segment trap load FCW and PC from their
// slots; the vectored interrupt takes its FCW from psap + 1Ch; every entry
// re-checks the fetch window.
TEST_F(Z8000Test, entries_load_program_status_and_check_the_window) {
	host::Space &m = mem();
	m.set_mode(host::FetchMode::MultiRegion);
	m.set_region(0x3000, 0x31FF, 1);
	status_area();
	// the routines live in region 1's image, which the window must reach
	for (uint32_t a : {0x3008u, 0x300Cu, 0x3010u, 0x3014u, 0x3018u, 0x3100u}) {
		m.load_into(m.region_image(1), a, {0x8D, 0x07});
		m.load_into(m.region_image(1), a + 2, {0x7A, 0x00});  // HALT after the NOP
	}
	struct Entry {
		const char *name;
		std::function<void()> post;
		uint16_t fcw, pc;
	} entries[] = {
		{"trap", [] { z8000_set_reg(Z8000_R_REQUEST, Z8000_REQ_TRAP); }, SYS | C, 0x300A},
		{"system call", [] { z8000_set_reg(Z8000_R_REQUEST, Z8000_REQ_SYSCALL | 7); }, SYS | Zf, 0x300E},
		{"segment trap", [] { z8000_set_reg(Z8000_R_REQUEST, Z8000_REQ_SEGTRAP); }, SYS | S, 0x3012},
		{"NMI", [] { z8000_set_nmi_line(1); }, SYS | V, 0x3016},
		{"NVI", [] { z8000_set_irq_line(Z8000_INT_NVI, 1); }, SYS | DA, 0x301A},
		{"VI", [] { z8000_set_irq_line(Z8000_INT_VI, 1); }, SYS | H, 0x3102},
	};
	for (const Entry &e : entries) {
		SCOPED_TRACE(e.name);
		ack_script().clear();
		put_words(kStart, {NOP});
		z8000_set_reg(Z8000_R_REQUEST, 0);
		z8000_set_reg(Z8000_R_SERVED, 0);
		z8000_set_nmi_line(0);
		z8000_set_irq_line(Z8000_INT_NVI, 0);
		z8000_set_irq_line(Z8000_INT_VI, 0);
		z8000_set_reg(Z8000_R_FCW, SYS | NVIE | VIE);
		z8000_set_reg(Z8000_R_REQUEST, 0);
		z8000_set_pc(kStart);
		set_reg(15, 0x8000);
		ack_script().push_back(e.name[0] == 'V' ? 0x0403 : 0x0800);
		e.post();
		host::log_clear();
		host::log_enable(true);
		step();
		host::log_enable(false);
		EXPECT_EQ(z8000_get_pc(), e.pc);
		EXPECT_EQ(fcw(), e.fcw);
		bool rebased = false;
		for (const host::Access &a : host::log()) rebased = rebased || (a.op == host::Op::SetOpBase && (a.addr & 0xFF00) == 0x3000) ||
		                                                 (a.op == host::Op::SetOpBase && (a.addr & 0xFF00) == 0x3100);
		EXPECT_TRUE(rebased) << host::to_string(host::log());
		z8000_set_pc(kStart);  // back to region 0 for the next one
	}
}

// EI and DI set and clear their bits (twice is once); the NMI line acts on
// a change between zero and non-zero; stack slots of any register number.
TEST_F(Z8000Test, enables_nmi_edges_and_stack_slots) {
	z8000_set_reg(Z8000_R_FCW, SYS);
	run({0x7C05, 0x7C05}, 2);  // EI VI twice
	EXPECT_EQ(fcw(), SYS | VIE);
	run({0x7C01, 0x7C01}, 2);  // DI VI twice
	EXPECT_EQ(fcw(), SYS);
	run({0x7C04, 0x7C02}, 2);  // EI both, DI NVI
	EXPECT_EQ(fcw(), SYS | VIE);

	z8000_set_reg(Z8000_R_PSAP, 0x2000);
	z8000_set_nmi_line(1);
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), Z8000_REQ_NMI);
	z8000_set_reg(Z8000_R_REQUEST, 0);
	z8000_set_nmi_line(2);  // still asserted: no new edge
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), 0);
	z8000_set_nmi_line(0);
	z8000_set_nmi_line(-1);
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), Z8000_REQ_NMI);

	z8000_set_sp(0x0100);
	put_word(0x0100, 0xAAAA);
	put_word(0x0104, 0xBBBB);
	EXPECT_EQ(z8000_get_reg(PSEUDO_REG_STACK_TOP), 0xAAAA);
	EXPECT_EQ(z8000_get_reg(PSEUDO_REG_STACK_TOP - 2), 0xBBBB);
	EXPECT_EQ(z8000_get_reg(INT_MIN), 0u);
	z8000_set_reg(INT_MIN, 0x1234);
	z8000_set_reg(INT_MIN + 1, 0x1234);
	z8000_set_reg(PSEUDO_REG_STACK_TOP - 1, 0xCCCC);
	EXPECT_EQ(word_at(0x0102), 0xCCCC);
	z8000_set_sp(0xFFFC);
	z8000_set_reg(-3, 0x5555);
	EXPECT_EQ(word_at(0xFFFE), 0x5555);
	z8000_set_sp(0xFFFE);
	z8000_set_reg(-3, 0x6666);  // would be 10000h: nothing
	EXPECT_EQ(word_at(0xFFFE), 0x5555);
	EXPECT_EQ(word_at(0x0000), 0);
}

// EI and DI name in their two low bits the interrupts they leave alone (bit
// 1 VI, bit 0 NVI), as the assembler's listing encodes them: `ei vi,nvi` is
// 7C04 and enables both, 7C07 enables nothing.  Each form starts from both
// enables clear (EI) or set (DI), with the other FCW bits set to see that
// they stay.
TEST_F(Z8000Test, ei_and_di_affect_the_interrupts_their_low_bits_leave_clear) {
	const uint16_t others = SYS | C | Zf | S | V | DA | H;
	const struct {
		uint16_t op;
		const char *listing;
		uint16_t changed;
	} cases[] = {
		{0x7C04, "ei vi,nvi", VIE | NVIE}, {0x7C05, "ei vi", VIE}, {0x7C06, "ei nvi", NVIE}, {0x7C07, "ei (none)", 0},
		{0x7C00, "di vi,nvi", VIE | NVIE}, {0x7C01, "di vi", VIE}, {0x7C02, "di nvi", NVIE}, {0x7C03, "di (none)", 0},
	};
	for (const auto &c : cases) {
		const bool enable = c.op & 4;
		const uint16_t before = static_cast<uint16_t>(others | (enable ? 0 : VIE | NVIE));
		set_fcw(before);
		EXPECT_EQ(run({c.op}), 7) << c.listing;
		const uint16_t want = static_cast<uint16_t>(enable ? before | c.changed : before & ~c.changed);
		EXPECT_EQ(fcw(), want) << c.listing << std::hex << " got " << fcw() << " want " << want;
	}
}

// The rows the table gains: word rotates by 2 (cycles as the byte forms')
// and MULTL immediate; LDCTL's code 2 is the FCW, code 0 does nothing.
TEST_F(Z8000Test, added_rows_and_the_fcw_control_code) {
	struct Rot { uint16_t op; uint16_t in; bool c_in; uint16_t out; int cycles; } rots[] = {
		{0xB322, 0x8001, false, 0x0006, 6},  // RL R2,#2
		{0xB326, 0x8001, false, 0x6000, 6},  // RR R2,#2
		{0xB32A, 0x8001, true, 0x0007, 9},   // RLC R2,#2: C in, then bit 15 out
		{0xB32E, 0x8001, true, 0xE000, 9},   // RRC R2,#2
	};
	for (const Rot &r : rots) {
		set_reg(2, r.in);
		set_fcw(SYS | (r.c_in ? C : 0));
		EXPECT_EQ(run({r.op}), r.cycles) << std::hex << r.op;
		EXPECT_EQ(reg(2), r.out) << std::hex << r.op;
	}
	// MULTL RQ4,#100: three words, the low long RR6 times the immediate
	set_reg(6, 0x0001);
	set_reg(7, 0x0002);  // 65538
	EXPECT_EQ(run({0x1804, 0x0000, 0x0064, NOP}), 282 + 7 * 2);  // 7 more per one bit of 65538
	EXPECT_EQ(z8000_get_pc(), kStart + 6);
	EXPECT_EQ(reg(4), 0);
	EXPECT_EQ(reg(5), 0);
	EXPECT_EQ(reg(6), 0x0064);
	EXPECT_EQ(reg(7), 0x00C8);  // 6553800 = 0064_00C8h

	set_fcw(SYS | C);
	set_reg(1, 0x1234);
	run({0x7D12});  // LDCTL R1,FCW
	EXPECT_EQ(reg(1), SYS | C);
	set_reg(1, 0x1234);
	run({0x7D10});  // code 0: nothing
	EXPECT_EQ(reg(1), 0x1234);
	set_reg(1, SYS | Zf);
	run({0x7D18});  // code 0 written: nothing
	EXPECT_EQ(fcw(), SYS | C);
	run({0x7D1A});  // FCW from R1
	EXPECT_EQ(fcw(), SYS | Zf);
}

// The record's size as the host copies it: 80 bytes on the 32-bit target.
TEST_F(Z8000Test, context_size) {
	EXPECT_EQ(z8000_get_context(nullptr), sizeof(z8000_Regs));
	if (sizeof(void *) == 4) {
		EXPECT_EQ(z8000_get_context(nullptr), 80u);
	}
}

// Found by the hardware captures: byte shifts by a constant carry their
// count in the low byte (SRLB #1 is 00FFh), and translate-and-test leaves
// its byte in RH1 after stepping the pointer.
TEST_F(Z8000Test, byte_shift_counts_and_the_translate_result_register) {
	set_reg(0, 0x8000);
	set_fcw(SYS);
	run({0xB201, 0x00FF});  // SRLB RH0,#1
	EXPECT_EQ(reg(0), 0x4000);
	set_reg(0, 0x8000);
	run({0xB209, 0x00FC});  // SRAB RH0,#4
	EXPECT_EQ(reg(0), 0xF800);
	set_reg(0, 0x8100);
	run({0xB209, 0xFFF8});  // SRAB RH0,#8 with a sign-extended count
	EXPECT_EQ(reg(0), 0xFF00);
	EXPECT_TRUE(fcw() & C);

	put_word(0x0400, 0x0500);  // byte 0400h = 05h
	put_word(0x0604, 0x0077);  // table byte 0605h = 77h
	set_reg(1, 0x0400);
	set_reg(2, 0x0003);
	set_reg(3, 0x0600);
	run({0xB812, 0x0230});  // TRTIB @R1,@R3,R2
	EXPECT_EQ(reg(1), 0x7701);
	EXPECT_EQ(reg(2), 0x0002);
	EXPECT_FALSE(fcw() & Zf);
}

}  // namespace
}  // namespace z8ktest
