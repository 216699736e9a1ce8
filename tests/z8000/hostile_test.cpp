// The Z8002 under the hostile host: entry points called back from memory
// and port functions, the window retarget, the acknowledge callback and the
// stack writes of entries; NMI and interrupt-line storms through whole
// slices; budgets at the bottom of the int range and a counter the host
// sets anywhere; foreign records; tables released and rebuilt mid-slice.
// Every slice must come back, no line setter may enter anything, no request
// may outlive its record, and no host call may leave the bus or the ports.
#include <climits>
#include <cstdio>
#include <functional>
#include <iterator>

#include "common/hostile_host.h"
#include "z8000_fixture.h"

namespace z8ktest {
namespace {

using hostile::From;

hostile::Host &H() { return *hostile::Host::current(); }

int hostile_ack(int) {
	H().host_call(From::Acknowledge);
	static const int kinds[] = {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x00, 0x81};
	const uint32_t v = H().rng.u32();
	return H().rng.one_in(8) ? static_cast<int>(v) : (kinds[v % 8] << 8 | static_cast<int>((v >> 8) & 0xFF));
}

irq_ack_fn some_ack() { return H().rng.one_in(8) ? nullptr : hostile_ack; }

z8000_Regs foreign_record() {
	z8000_Regs r;
	H().foreign(r);
	r.irq_ack = some_ack();
	return r;
}

// The host moves the counter as emulators do (end the slice, steal or give
// back a few cycles), and now and then to the bottom of the int range.
void move_counter(testutil::Rng &r) {
	switch (r.below(8)) {
	case 0: z8000_ICount = 0; break;
	case 1: z8000_ICount = INT_MIN + static_cast<int>(r.below(8)); break;
	default: {
		const int64_t n = static_cast<int64_t>(z8000_ICount) + static_cast<int>(r.below(401)) - 200;
		z8000_ICount = static_cast<int>(n < INT_MIN ? INT_MIN : n > 100000 ? 100000 : n);
		break;
	}
	}
}

std::vector<hostile::Action> actions() {
	return {
		{"irq line", 6, true,
		 [](testutil::Rng &r) {
			 z8000_set_irq_line(r.one_in(8) ? r.i32() : static_cast<int>(r.below(2)), static_cast<int>(r.below(3)));
		 }},
		{"nmi line", 4, true, [](testutil::Rng &r) { z8000_set_nmi_line(static_cast<int>(r.below(3))); }},
		{"nmi storm", 2, true,
		 [](testutil::Rng &r) {
			 for (unsigned k = r.below(16); k > 0; --k) z8000_set_nmi_line(k & 1);
		 }},
		{"fcw and requests", 3, true,
		 [](testutil::Rng &r) {
			 static const int regs[] = {Z8000_R_FCW,      Z8000_R_REQUEST,  Z8000_R_VI_FCW_ADDRESS,
			                            Z8000_R_NMI_LINE, Z8000_R_NVI_LINE, Z8000_R_VI_LINE};
			 z8000_set_reg(regs[r.below(std::size(regs))], r.u32());
		 }},
		{"counter", 3, false, move_counter},
		{"registers", 4, false,
		 [](testutil::Rng &r) {
			 const int n = static_cast<int>(r.below(36)) - 6;  // stack slots, 0, every register
			 if (n == Z8000_R_FCW || n == Z8000_R_REQUEST) return;
			 if (r.one_in(2))
				 (void)z8000_get_reg(r.one_in(8) ? r.i32() : n);
			 else
				 z8000_set_reg(r.one_in(8) ? r.i32() : n, r.u32());
		 }},
		{"pc and sp", 3, false,
		 [](testutil::Rng &r) {
			 if (r.one_in(2))
				 z8000_set_pc(r.u32());
			 else
				 z8000_set_sp(r.u32());
		 }},
		{"context round trip", 2, false,
		 [](testutil::Rng &) {
			 z8000_Regs c = context();
			 z8000_set_context(&c);
		 }},
		{"foreign context", 1, false,
		 [](testutil::Rng &) {
			 z8000_Regs c = foreign_record();
			 z8000_set_context(&c);
		 }},
		{"callback", 1, false, [](testutil::Rng &) { z8000_set_irq_callback(some_ack()); }},
		{"nested slice", 1, false,
		 [](testutil::Rng &r) { H().nested([&] { z8000_execute(static_cast<int>(r.below(60)) - 10); }); }},
		{"disassembler", 1, false,
		 [](testutil::Rng &r) {
			 char text[32];
			 z8000_dasm(r.one_in(2) ? text : nullptr, r.below(0x10000));
		 }},
		{"reset", 1, false,
		 [](testutil::Rng &) {
			 z8000_reset(nullptr);
			 z8000_set_irq_callback(some_ack());
		 }},
		// Rare: each rebuild is a 64K-entry table.
		{"table released", 1, false,
		 [](testutil::Rng &r) {
			 if (!r.one_in(16)) return;
			 z8000_deinit();
			 if (r.one_in(4)) z8000_execute(10);
			 z8000_init();
		 }},
	};
}

class Hostile : public Z8000Test {
protected:
	static constexpr uint16_t kProbeAt = 0x0200;

	// Random memory with runs of the words behind the long paths: HALT,
	// IRET, EI, DI, SC, BPT, LDCTL to the FCW, LDPS, JR to itself, a
	// repeating block move.
	static void random_memory(testutil::Rng &r) {
		host::Space &m = mem();
		hostile::random_space(m, r, 4, {0x7A, 0x7B, 0x7C, 0x7F, 0xE8, 0x36});
		static const uint16_t special[] = {0x7A00, 0x7B00, 0x7C07, 0x7C04, 0x7F33, 0x3600,
		                                   0x7D2A, 0x3910, 0xE8FF, 0xBA10};
		for (unsigned k = r.below(8); k > 0; --k) {
			const uint32_t at = 2 * r.below(0x8000), len = r.below(200);
			const uint16_t w = special[r.below(std::size(special))];
			for (uint32_t i = 0; i < len; ++i) put_word((at + 2 * i) & 0xFFFF, w);
		}
	}

	static void route_everything() {
		host::Space &m = mem();
		// Word reads answer the big-endian word at the address; byte reads
		// keep its low half, which random code cannot tell apart.
		m.on_read = [&m](uint32_t a) {
			H().host_call(From::Read);
			return static_cast<int>(m.byte_at(a) << 8 | m.byte_at(a + 1));
		};
		m.on_write = [](uint32_t, uint32_t) { H().host_call(From::Write); };
		m.on_setopbase = [](uint32_t) { H().host_call(From::Window); };
		hostile::route_ports();
	}

	// Between slices: lines, a foreign record now and then, a storm.
	static int prepare_slice(testutil::Rng &r) {
		hostile::Host &h = H();
		if (r.one_in(16)) {
			z8000_Regs c = foreign_record();
			z8000_set_context(&c);
		}
		if (r.one_in(4)) z8000_set_irq_line(static_cast<int>(r.below(2)), static_cast<int>(r.below(2)));
		if (r.one_in(8)) z8000_set_nmi_line(static_cast<int>(r.below(2)));
		switch (r.below(16)) {
		case 0:
			h.storm = [] {
				z8000_set_nmi_line(0);
				z8000_set_nmi_line(1);
			};
			break;
		case 1:
			h.storm = [] {
				z8000_set_irq_line(Z8000_INT_NVI, 1);
				z8000_set_irq_line(Z8000_INT_VI, 1);
			};
			break;
		default: h.storm = nullptr; break;
		}
		return h.budget();
	}

	// `w` at the even address `a` of data memory and of every fetch image
	// while `run` runs (the images hold words in host order).
	template <class Run>
	static void with_word(uint16_t a, uint16_t w, Run run) {
		hostile::with_byte(mem(), a, static_cast<uint8_t>(w), 4,
		                   [&] { hostile::with_byte(mem(), a + 1u, static_cast<uint8_t>(w >> 8), 4, run); });
	}

	// An NMI a slice leaves pending (raised from a host function, a storm
	// included) is the first thing the next slice enters: its slot pointed
	// at a NOP, a slice of 0 cycles enters it and runs that NOP.  Only
	// when nothing else is pending (an accepted acknowledge result would
	// replace it) and the frame does not land on the slot or the NOP.
	static bool next_slice_enters_nmi(uint64_t slice) {
		const z8000_Regs c = context();
		if ((c.request_word & 0x7E00) != Z8000_REQ_NMI) return false;
		const uint16_t slot = static_cast<uint16_t>((c.psap + 0x16) & 0xFFFE);
		const uint16_t sp = (c.fcw & SYS) ? reg(15) : c.nsp;
		for (unsigned k = 1; k <= 3; ++k) {
			const uint16_t at = static_cast<uint16_t>((sp - 2 * k) & 0xFFFE);
			if (at == slot || at == kProbeAt) return false;
		}
		if (slot == kProbeAt) return false;
		with_word(slot, kProbeAt, [] { with_word(kProbeAt, 0x8D07, [] { z8000_execute(0); }); });
		EXPECT_EQ(z8000_get_pc(), kProbeAt + 2u) << "slice " << slice << ": the pending NMI was not entered first";
		EXPECT_NE(z8000_get_reg(Z8000_R_SERVED) & Z8000_REQ_NMI, 0u) << "slice " << slice;
		EXPECT_EQ(z8000_get_reg(Z8000_R_REQUEST) & Z8000_REQ_NMI, 0u) << "slice " << slice;
		return true;
	}

	// A request raised in a slice lives in its record: a quiet record
	// copied in right after it (no requests, nothing enabled, the NMI line
	// as it was, so no edge) runs one NOP and enters nothing.
	static void probe_other_record(uint64_t slice) {
		const z8000_Regs mine = context();
		z8000_Regs quiet = mine;
		quiet.pc = kProbeAt;
		quiet.fcw = SYS;
		quiet.request_word = 0;
		quiet.irq_line[0] = quiet.irq_line[1] = 0;
		with_word(kProbeAt, 0x8D07, [&] {
			put_context(quiet);
			z8000_execute(0);
		});
		EXPECT_EQ(z8000_get_pc(), kProbeAt + 2u) << "slice " << slice << ": the next record took a request of the last";
		EXPECT_EQ(z8000_get_reg(Z8000_R_SERVED), mine.served_word) << "slice " << slice;
		put_context(mine);
	}
};

TEST_F(Hostile, campaign_every_slice_returns_and_no_setter_enters) {
	hostile::Tally tally;
	uint64_t bad_ports = 0, nmis_handed_on = 0;
	for (uint64_t seed = 1; seed <= hostile::scaled(1600); ++seed) {
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		SetUp();
		hostile::Host h(seed * 0x8002, actions(), [] {
			const z8000_Regs c = context();
			return hostile::Snapshot{c.pc, reg(15), c.served_word};
		}, hostile::Limits{200000, 60});
		testutil::Rng &r = h.rng;
		random_memory(r);
		z8000_set_irq_callback(some_ack());
		if (r.one_in(2)) z8000_set_reg(Z8000_R_PSAP, r.u32());
		route_everything();
		for (unsigned n = 0; n < 100; ++n) {
			const int budget = prepare_slice(r);
			ASSERT_TRUE(h.slice(z8000_execute, budget));
			h.storm = nullptr;
			ASSERT_EQ(mem().bad_addresses, 0u) << "slice " << h.slices();
			if (next_slice_enters_nmi(h.slices()))
				++nmis_handed_on;
			else if (r.one_in(2))
				probe_other_record(h.slices());
		}
		bad_ports += host::ports().bad_ports;
		tally.add(h);
	}
	EXPECT_EQ(bad_ports, 0u);
	EXPECT_GT(nmis_handed_on, 0u);
	std::printf("hostile: %llu NMIs left pending by a slice, entered first by the next\n",
	            static_cast<unsigned long long>(nmis_handed_on));
	tally.check();
	host::reset();
}

// ---- requests and counters moved from inside an entry, each on a fixture --

constexpr uint16_t kPsap = 0x2000;
constexpr uint16_t NOP = 0x8D07;
constexpr uint16_t IRET = 0x7B00;
constexpr uint16_t kNmiPc = 0x3014, kNviPc = 0x3018, kScPc = 0x300C, kVectorBase = 0x3100;

class RaisedInside : public Z8000Test {
public:
	void SetUp() override {
		Z8000Test::SetUp();
		z8000_set_reg(Z8000_R_PSAP, kPsap);
		const uint16_t slots[][3] = {{0x0C, SYS, kScPc}, {0x14, SYS, kNmiPc}, {0x18, SYS, kNviPc}};
		for (const auto &s : slots) {
			put_word(kPsap + s[0], s[1]);
			put_word(kPsap + s[0] + 2, s[2]);
		}
		put_word(kNmiPc, NOP);
		put_word(kNviPc, NOP);
		put_word(kScPc, IRET);
		put_word(kPsap + 0x1C, SYS);
		for (unsigned v = 0; v < 256; ++v) {
			put_word(kPsap + 0x1E + 2 * v, static_cast<uint16_t>(kVectorBase + 2 * v));
			put_word(kVectorBase + 2 * v, NOP);
		}
		set_reg(15, 0x8000);
		armed_at() = 0;
		mem().on_write = [](uint32_t a, uint32_t) {
			if (a != armed_at()) return;
			armed_at() = 0;
			raise()();
		};
	}
	void TearDown() override {
		mem().on_write = nullptr;
		Z8000Test::TearDown();
	}
	static uint32_t &armed_at() {
		static uint32_t a = 0;
		return a;
	}
	static std::function<void()> &raise() {
		static std::function<void()> f;
		return f;
	}
};

// A request the host raises from a stack write of an entry is not part of
// that entry: the frame, the served word and the vector stay the entry's
// own, and the new request is entered at a later boundary with its own.
TEST_F(RaisedInside, a_request_raised_from_an_entry_stack_write_waits_and_changes_nothing_of_the_entry) {
	struct Row {
		const char *name;
		std::vector<uint16_t> code;  // at kStart
		uint16_t fcw;
		int line;            // raised before the first step (-1: none)
		uint32_t write_at;   // the stack write that raises
		std::function<void()> raise;
		std::vector<int> answers;
		// after each step (execute(0)): pc, and a frame's request word (at
		// 0: none to check)
		struct Step {
			uint16_t pc, frame_at, request;
		};
		std::vector<Step> steps;
	};
	const Row rows[] = {
		{"NMI from the first write of a vectored entry", {NOP}, SYS | VIE, Z8000_INT_VI, 0x7FFE,
		 [] { z8000_set_nmi_line(1); }, {0x0405},
		 {{kVectorBase + 10 + 2, 0x7FFA, 0x0405}, {kNmiPc + 2, 0x7FF4, Z8000_REQ_NMI}}},
		{"the vectored line from the request-word write of a system call", {0x7F33, NOP}, SYS | VIE, -1, 0x7FFA,
		 [] { z8000_set_irq_line(Z8000_INT_VI, 1); }, {0x0405, 0x0405, 0x0405},
		 {{kStart + 2, 0, 0}, {kStart + 2, 0x7FFA, 0x0233}, {kVectorBase + 10 + 2, 0x7FFA, 0x0405}}},
	};
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		SetUp();
		put_words(kStart, row.code);
		z8000_set_reg(Z8000_R_FCW, row.fcw);
		z8000_set_pc(kStart);
		for (int a : row.answers) ack_script().push_back(a);
		if (row.line >= 0) z8000_set_irq_line(row.line, 1);
		raise() = row.raise;
		armed_at() = row.write_at;
		for (size_t i = 0; i < row.steps.size(); ++i) {
			SCOPED_TRACE(testing::Message() << "step " << i);
			z8000_execute(0);
			EXPECT_EQ(z8000_get_pc(), row.steps[i].pc);
			if (row.steps[i].frame_at) {
				EXPECT_EQ(word_at(row.steps[i].frame_at), row.steps[i].request);
			}
		}
		EXPECT_EQ(armed_at(), 0u) << "the stack write never came";
		TearDown();
	}
}

// An NMI the acknowledge callback raises comes after the result it
// returns: the result must not replace it.  (An NMI already pending when
// the callback is asked is replaced by an accepted result, as before.)
TEST_F(RaisedInside, an_nmi_raised_by_the_acknowledge_callback_survives_its_result) {
	struct Row {
		const char *name;
		uint16_t fcw;
		int line;
		bool nmi_before, nmi_inside;
		int answer;
		uint16_t pc, request;  // after one step: pc, the frame's request word
	};
	const Row rows[] = {
		{"non-vectored", SYS | NVIE, Z8000_INT_NVI, false, true, 0x0812, kNmiPc + 2, Z8000_REQ_NMI},
		{"vectored", SYS | VIE, Z8000_INT_VI, false, true, 0x0405, kNmiPc + 2, Z8000_REQ_NMI},
		{"NMI pending before the callback", SYS | NVIE, Z8000_INT_NVI, true, false, 0x0812, kNviPc + 2, 0x0812},
	};
	static bool nmi_inside;
	for (const Row &row : rows) {
		SCOPED_TRACE(row.name);
		SetUp();
		put_words(kStart, {NOP});
		z8000_set_reg(Z8000_R_FCW, row.fcw);
		z8000_set_pc(kStart);
		ack_script().push_back(row.answer);
		nmi_inside = row.nmi_inside;
		z8000_set_irq_callback([](int line) {
			if (nmi_inside) z8000_set_nmi_line(1);
			nmi_inside = false;
			return scripted_ack(line);
		});
		if (row.nmi_before) z8000_set_nmi_line(1);
		z8000_set_irq_line(row.line, 1);
		z8000_execute(0);
		EXPECT_EQ(ack_calls().size(), 1u);
		EXPECT_EQ(z8000_get_pc(), row.pc);
		EXPECT_EQ(word_at(0x7FFA), row.request);
		TearDown();
	}
}

// The acknowledge callback may set the counter anywhere, the bottom of the
// int range included: the slice ends after the one instruction that
// follows, without the counter wrapping round to 2^31 cycles.
TEST_F(RaisedInside, an_acknowledge_that_drops_the_counter_to_the_bottom_ends_the_slice) {
	for (uint32_t a = 0; a < 0x10000; a += 2)
		if (a < kPsap || a >= kVectorBase + 0x200) put_word(a, NOP);
	z8000_set_reg(Z8000_R_FCW, SYS | NVIE);
	z8000_set_pc(kStart);
	z8000_set_irq_callback([](int) {
		z8000_ICount = INT_MIN;
		return 0;
	});
	z8000_set_irq_line(Z8000_INT_NVI, 1);
	z8000_set_irq_line(Z8000_INT_NVI, 0);
	z8000_set_reg(Z8000_R_FCW, SYS);  // pending, asked about, never entered
	hostile::Host h(1, {}, [] { return hostile::Snapshot{}; }, hostile::Limits{4000000, 30});
	ASSERT_TRUE(h.slice(z8000_execute, 1000));
	EXPECT_EQ(z8000_get_pc(), kStart + 2u);
	EXPECT_LE(z8000_ICount, 0);
}

}  // namespace
}  // namespace z8ktest

namespace z8ktest {
namespace {

// A slice the host runs from inside a memory function of the running one
// shares the record, pc included, but the running instruction finishes
// with its own words: the inner slice's last instruction must not choose
// the register the outer one loads.
TEST_F(Z8000Test, a_slice_run_from_a_read_hands_the_running_instruction_its_words_back) {
	put_words(kStart, {0x2123, 0x8D07, 0x8D07});  // LD R3,@R2; NOP; NOP
	put_word(0x4000, 0xBEEF);
	set_reg(2, 0x4000);
	z8000_set_pc(kStart);
	static bool inside;
	inside = false;
	mem().on_read = [](uint32_t a) {
		if (a == 0x4000 && !inside) {
			inside = true;
			z8000_execute(0);  // the NOP after the load
		}
		return static_cast<int>(mem().byte_at(a) << 8 | mem().byte_at(a + 1));
	};
	z8000_execute(0);
	mem().on_read = nullptr;
	EXPECT_TRUE(inside);
	EXPECT_EQ(reg(3), 0xBEEF);
	EXPECT_EQ(reg(7), 0);
	EXPECT_EQ(z8000_get_pc(), kStart + 4u);
}

}  // namespace
}  // namespace z8ktest
