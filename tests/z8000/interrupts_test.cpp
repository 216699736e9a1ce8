// Interrupts, traps and system calls as scenarios: what the host does, what
// the acknowledge callback answers, then the lines it was asked about, the
// frame on the stack, the request and served words and where pc stands.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "z8000_fixture.h"

namespace z8ktest {
namespace {

constexpr uint16_t kPsap = 0x2000;
constexpr uint16_t NOP = 0x8D07;

// Program status area: every slot's new FCW is system mode plus a marker
// bit of its own in the flags, every new PC a NOP of its own.
constexpr uint16_t kTrapPc = 0x3008, kScPc = 0x300C, kSegPc = 0x3010, kNmiPc = 0x3014, kNviPc = 0x3018;
constexpr uint16_t kVectorBase = 0x3100;

void load_status_area() {
	z8000_set_reg(Z8000_R_PSAP, kPsap);
	const uint16_t slots[][3] = {{0x08, SYS | C, kTrapPc}, {0x0C, SYS | Zf, kScPc}, {0x10, SYS | S, kSegPc},
	                             {0x14, SYS | V, kNmiPc},  {0x18, SYS | DA, kNviPc}};
	for (const auto &s : slots) {
		put_word(kPsap + s[0], s[1]);
		put_word(kPsap + s[0] + 2, s[2]);
		put_word(s[2], NOP);
	}
	put_word(kPsap + 0x1C, SYS | H);  // the vectored interrupt's FCW
	for (unsigned v = 0; v < 256; ++v) {
		put_word(kPsap + 0x1E + 2 * v, static_cast<uint16_t>(kVectorBase + 2 * v));
		put_word(kVectorBase + 2 * v, NOP);
	}
}

struct Scenario {
	const char *name;
	uint16_t fcw;
	std::vector<uint16_t> code;  // at kStart
	std::function<void()> before;  // host actions before the first step
	std::vector<int> answers;      // the callback's results in turn
	int steps;                     // execute(0) calls
	// expected
	std::vector<std::vector<int>> asked;  // lines the callback was asked about, per boundary
	uint16_t pc, request, served;
	std::vector<uint16_t> frame;   // from the stack top: request word, FCW, PC
	uint16_t fcw_after;
};

class Interrupts : public Z8000Test {
public:
	void SetUp() override {
		Z8000Test::SetUp();
		load_status_area();
		set_reg(15, 0x8000);
	}
};

TEST_F(Interrupts, scenarios) {
	const Scenario scenarios[] = {
		{"NVI accepted: the result becomes the request word, its low byte stays", SYS | NVIE, {NOP, NOP},
		 [] { z8000_set_irq_line(Z8000_INT_NVI, 1); }, {0x0812}, 1, {{0}}, kNviPc + 2, 0x0012, 0x0812,
		 {0x0812, SYS | NVIE, kStart}, SYS | DA},
		{"VI 05: PC from the vector slot, FCW from the vectored slot", SYS | VIE, {NOP},
		 [] { z8000_set_irq_line(Z8000_INT_VI, 1); }, {0x0405}, 1, {{1}}, kVectorBase + 10 + 2, 0x0005, 0x0405,
		 {0x0405, SYS | VIE, kStart}, SYS | H},
		{"VI answer ignored while a VI is served: entered with the old vector", SYS | VIE, {NOP},
		 [] {
			 z8000_set_reg(Z8000_R_SERVED, 0x0405);
			 z8000_set_reg(Z8000_R_REQUEST, 0x0403);
		 },
		 {0x0407}, 1, {{1}}, kVectorBase + 6 + 2, 0x0003, 0x0403, {0x0403, SYS | VIE, kStart}, SYS | H},
		{"NVI pending while disabled: asked at every boundary, never entered", SYS, {NOP, NOP, NOP},
		 [] { z8000_set_reg(Z8000_R_REQUEST, Z8000_REQ_NVI); }, {}, 3, {{0}, {0}, {0}}, kStart + 6, Z8000_REQ_NVI, 0, {}, SYS},
		{"NMI: replaces the requests, enters through its slot", SYS | NVIE, {NOP},
		 [] {
			 z8000_set_reg(Z8000_R_REQUEST, Z8000_REQ_NVI | Z8000_REQ_HALT);
			 z8000_set_nmi_line(1);
		 },
		 {}, 1, {{}}, kNmiPc + 2, 0, Z8000_REQ_NMI, {Z8000_REQ_NMI, SYS | NVIE, kStart}, SYS | V},
		{"NMI while an NMI is served: nothing", SYS, {NOP},
		 [] {
			 z8000_set_reg(Z8000_R_SERVED, Z8000_REQ_NMI);
			 z8000_set_nmi_line(1);
		 },
		 {}, 1, {{}}, kStart + 2, 0, Z8000_REQ_NMI, {}, SYS},
		{"BPT: the trap goes in at the next boundary through its slot", SYS | Zf, {0x3600, NOP}, [] {}, {}, 2, {{}, {}},
		 kTrapPc + 2, 0, Z8000_REQ_TRAP, {Z8000_REQ_TRAP, SYS | Zf, kStart + 2}, SYS | C},
		{"segment trap posted by the host", SYS, {NOP}, [] { z8000_set_reg(Z8000_R_REQUEST, Z8000_REQ_SEGTRAP); }, {}, 1,
		 {{}}, kSegPc + 2, 0, Z8000_REQ_SEGTRAP, {Z8000_REQ_SEGTRAP, SYS, kStart}, SYS | S},
		{"EI of NVI with the line already active posts the request", SYS, {0x7C06, NOP},
		 [] { z8000_set_irq_line(Z8000_INT_NVI, 1); }, {0x0801}, 2, {{}, {0}}, kNviPc + 2, 0x0001, 0x0801,
		 {0x0801, SYS | NVIE, kStart + 2}, SYS | DA},
		{"an unaccepted kind leaves the request; the enabled NVI is entered as it stood", SYS | NVIE, {NOP},
		 [] { z8000_set_irq_line(Z8000_INT_NVI, 1); }, {0x0107}, 1, {{0}}, kNviPc + 2, 0, Z8000_REQ_NVI,
		 {Z8000_REQ_NVI, SYS | NVIE, kStart}, SYS | DA},
		{"a trap is entered before a callback could replace it", SYS, {0x3600, NOP},
		 [] { z8000_set_reg(Z8000_R_REQUEST, Z8000_REQ_NVI); }, {0x0809, 0x0809}, 2, {{0}, {}}, kTrapPc + 2, 0x0809, 0x4809,
		 {0x4809, SYS, kStart + 2}, SYS | C},
	};
	for (const Scenario &s : scenarios) {
		SCOPED_TRACE(s.name);
		SetUp();
		put_words(kStart, s.code);
		z8000_set_reg(Z8000_R_FCW, s.fcw);
		z8000_set_pc(kStart);
		for (int a : s.answers) ack_script().push_back(a);
		s.before();
		std::vector<std::vector<int>> asked;
		for (int i = 0; i < s.steps; ++i) {
			const size_t before = ack_calls().size();
			z8000_execute(0);
			asked.emplace_back();
			for (size_t k = before; k < ack_calls().size(); ++k) asked.back().push_back(ack_calls()[k].line);
		}
		EXPECT_EQ(asked, s.asked);
		EXPECT_EQ(z8000_get_pc(), s.pc);
		EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), s.request);
		EXPECT_EQ(z8000_get_reg(Z8000_R_SERVED), s.served);
		EXPECT_EQ(fcw(), s.fcw_after);
		std::vector<uint16_t> frame;
		if (!s.frame.empty())
			for (unsigned i = 0; i < 3; ++i) frame.push_back(word_at(reg(15) + 2 * i));
		else
			EXPECT_EQ(reg(15), 0x8000);
		EXPECT_EQ(frame, s.frame);
		TearDown();
	}
}

// SC from normal mode: the stacks are exchanged, the frame goes on the
// system stack, and IRET brings back the normal stack, flags and pc.
TEST_F(Interrupts, system_call_from_normal_mode_and_iret_back) {
	put_words(kStart, {0x7F42, NOP});
	put_word(kScPc, 0x7B00);  // the handler is a bare IRET
	z8000_set_reg(Z8000_R_FCW, C | S);
	set_reg(15, 0x7000);
	z8000_set_reg(Z8000_R_NSP, 0x9000);
	z8000_set_pc(kStart);
	EXPECT_EQ(step(), 33);  // SC
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), Z8000_REQ_SYSCALL | 0x42);
	EXPECT_EQ(step(), 13);  // entry, then IRET at the handler
	// the frame stays below the restored system stack pointer
	EXPECT_EQ(word_at(0x8FFE), kStart + 2);
	EXPECT_EQ(word_at(0x8FFC), C | S);
	EXPECT_EQ(word_at(0x8FFA), Z8000_REQ_SYSCALL | 0x42);
	EXPECT_EQ(reg(15), 0x7000);
	EXPECT_EQ(z8000_get_reg(Z8000_R_NSP), 0x9000);
	EXPECT_EQ(fcw(), C | S);
	EXPECT_EQ(z8000_get_pc(), kStart + 2);
	EXPECT_EQ(z8000_get_reg(Z8000_R_SERVED), 0);
}

TEST_F(Interrupts, system_call_entry_state) {
	put_words(kStart, {0x7F42, NOP});
	z8000_set_reg(Z8000_R_FCW, 0);
	set_reg(15, 0x7000);
	z8000_set_reg(Z8000_R_NSP, 0x9000);
	z8000_set_pc(kStart);
	step();
	step();  // entry, then the NOP at the handler
	EXPECT_EQ(reg(15), 0x8FFA);
	EXPECT_EQ(z8000_get_reg(Z8000_R_NSP), 0x7000);
	EXPECT_EQ(fcw(), SYS | Zf);
	EXPECT_EQ(z8000_get_pc(), kScPc + 2);
	EXPECT_EQ(z8000_get_reg(Z8000_R_SERVED), Z8000_REQ_SYSCALL | 0x42);
}

// HALT ends the slice; while halted every slice returns its whole budget
// without a fetch, until an accepted interrupt ends the halt.
TEST_F(Interrupts, halt_and_wake_up) {
	put_words(kStart, {0x7A00, NOP});
	z8000_set_reg(Z8000_R_FCW, SYS | NVIE);
	z8000_set_pc(kStart);
	EXPECT_EQ(z8000_execute(100), 100);
	EXPECT_EQ(z8000_ICount, 0);
	EXPECT_EQ(z8000_get_pc(), kStart + 2);
	host::log_clear();
	host::log_enable(true);
	EXPECT_EQ(z8000_execute(500), 500);
	EXPECT_EQ(z8000_execute(-5), -5);
	EXPECT_TRUE(host::log().empty()) << host::to_string(host::log());
	host::log_enable(false);
	z8000_set_irq_line(Z8000_INT_NVI, 1);
	ack_script().push_back(0x0803);
	EXPECT_EQ(z8000_execute(0), 7);  // entry, then the NOP at the handler
	EXPECT_EQ(z8000_get_pc(), kNviPc + 2);
	EXPECT_EQ(word_at(reg(15) + 4), kStart + 2);  // the frame returns after HALT
	EXPECT_FALSE(z8000_get_reg(Z8000_R_REQUEST) & Z8000_REQ_HALT);
}

// A budget of 0 runs one instruction and returns its cycles; a slice that
// is not halted keeps going while the counter is above zero.
TEST_F(Interrupts, budgets_and_the_halt_instruction_cost) {
	put_words(kStart, {NOP, NOP, NOP, 0x7A00});
	z8000_set_pc(kStart);
	EXPECT_EQ(z8000_execute(0), 7);
	z8000_set_pc(kStart);
	EXPECT_EQ(z8000_execute(8), 14);  // two NOPs: the second overruns
	z8000_set_pc(kStart);
	EXPECT_EQ(z8000_execute(1000), 1000);  // three NOPs, then HALT ends the slice
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), Z8000_REQ_HALT);
}

// LDPS and LDCTL load the FCW through the same path as the entries: a
// change of mode exchanges the stacks, a new enable posts an active line.
TEST_F(Interrupts, ldps_and_ldctl_change_mode_and_enables) {
	put_words(0x0500, {SYS | NVIE, 0x4000});
	put_word(0x4000, NOP);
	put_words(kStart, {0x7900, 0x0500});  // LDPS 0500h
	z8000_set_reg(Z8000_R_FCW, 0);
	set_reg(15, 0x7000);
	z8000_set_reg(Z8000_R_NSP, 0x9000);
	z8000_set_irq_line(Z8000_INT_NVI, 1);
	z8000_set_pc(kStart);
	EXPECT_EQ(step(), 16);
	EXPECT_EQ(z8000_get_pc(), 0x4000);
	EXPECT_EQ(fcw(), SYS | NVIE);
	EXPECT_EQ(reg(15), 0x9000);
	EXPECT_EQ(z8000_get_reg(Z8000_R_NSP), 0x7000);
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), Z8000_REQ_NVI);

	// LDCTL FCW,R3 (code 2) back to normal mode; reading code 2 gives it
	set_reg(3, C);
	z8000_set_reg(Z8000_R_REQUEST, 0);
	put_words(kStart, {0x7D3A, 0x7D42});
	z8000_set_pc(kStart);
	step();
	step();
	EXPECT_EQ(fcw(), C);
	EXPECT_EQ(reg(4), C);
	EXPECT_EQ(reg(15), 0x7000);
	EXPECT_EQ(z8000_get_reg(Z8000_R_NSP), 0x9000);
}

// The line setters: state 0 withdraws a request only while it is disabled.
TEST_F(Interrupts, line_setters_post_and_withdraw) {
	z8000_set_reg(Z8000_R_FCW, SYS | NVIE);
	z8000_set_irq_line(Z8000_INT_NVI, 1);
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), Z8000_REQ_NVI);
	z8000_set_irq_line(Z8000_INT_NVI, 0);
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), Z8000_REQ_NVI);
	z8000_set_reg(Z8000_R_FCW, SYS);
	z8000_set_irq_line(Z8000_INT_NVI, 0);
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), 0);
	z8000_set_irq_line(Z8000_INT_VI, 5);
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), 0);
	EXPECT_EQ(z8000_get_reg(Z8000_R_VI_LINE), 5u);
	z8000_set_reg(Z8000_R_FCW, SYS | VIE);
	z8000_set_irq_line(Z8000_INT_VI, 1);
	EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST), Z8000_REQ_VI);
}

}  // namespace
}  // namespace z8ktest
