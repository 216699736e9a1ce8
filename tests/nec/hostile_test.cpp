// The V-series core under the hostile host: entry points of the three model
// sets and the shared ones called back from memory and port functions, the
// window retarget, the acknowledge callback and the stack writes of
// interrupt entries; NMI and IRQ storms through whole slices; budgets at the
// bottom of the int range; counters written from inside host functions;
// foreign records.  Every slice must come back, no line setter may enter an
// interrupt inside an instruction or another entry, no request may leave its
// record, and no host call may leave the bus or the ports.
#include <climits>
#include <cstdio>
#include <functional>

#include "common/hostile_host.h"
#include "nec_fixture.h"

namespace nectest {
namespace {

using hostile::From;

hostile::Host &H() { return *hostile::Host::current(); }

int hostile_ack(int) {
	H().host_call(From::Acknowledge);
	// Vectors, and anything: the core keeps the data bus's 8 bits.
	return H().rng.one_in(3) ? H().rng.i32() : static_cast<int>(H().rng.below(256));
}
irq_ack_fn some_ack() { return H().rng.one_in(8) ? nullptr : hostile_ack; }

// One model's entry set; the shared nec_ set runs as a fourth with the V30
// loop (it has no execute of its own).
struct Family {
	const char *name;
	int (*execute)(int);
	void (*reset)(void *);
	unsigned (*get_context)(void *);
	void (*set_context)(void *);
	unsigned (*get_pc)();
	void (*set_pc)(unsigned);
	unsigned (*get_sp)();
	void (*set_sp)(unsigned);
	unsigned (*get_reg)(int);
	void (*set_reg)(int, unsigned);
	void (*set_nmi_line)(int);
	void (*set_irq_line)(int, int);
	void (*set_irq_callback)(irq_ack_fn);
	int (*dasm)(char *, unsigned);
};
#define NEC_FAMILY(p, run)                                                                                      \
	Family {                                                                                                    \
		#p, run, p##_reset, p##_get_context, p##_set_context, p##_get_pc, p##_set_pc, p##_get_sp, p##_set_sp, \
			p##_get_reg, p##_set_reg, p##_set_nmi_line, p##_set_irq_line, p##_set_irq_callback, p##_dasm        \
	}
const Family kFamilies[4] = {NEC_FAMILY(v20, v20_execute), NEC_FAMILY(v30, v30_execute),
                             NEC_FAMILY(v33, v33_execute), NEC_FAMILY(nec, v30_execute)};
#undef NEC_FAMILY
const Family &any_family(testutil::Rng &r) { return kFamilies[r.below(4)]; }

int any_state(testutil::Rng &r) { return r.one_in(3) ? r.i32() : static_cast<int>(r.below(2)); }
int any_regnum(testutil::Rng &r) {
	if (r.one_in(8)) return r.i32();
	return static_cast<int>(r.below(40)) - 16;  // stack slots, the numbers and beyond
}

// Foreign bytes, but the host's own callback (or none).
nec_Regs foreign_record() {
	nec_Regs rec;
	H().foreign(rec);
	rec.irq_ack = some_ack();
	return rec;
}

// Set when a host function touched the counter or ran a slice of its own:
// the slice's result then says nothing about its budget.
bool g_counter_touched = false;

std::vector<hostile::Action> actions() {
	return {
		{"irq line", 6, true, [](testutil::Rng &r) { any_family(r).set_irq_line(r.one_in(4) ? r.i32() : 0, any_state(r)); }},
		{"nmi line", 6, true, [](testutil::Rng &r) { any_family(r).set_nmi_line(any_state(r)); }},
		{"line registers", 3, true,
		 [](testutil::Rng &r) {
			 static const int nums[] = {NEC_R_NMI_STATE, NEC_R_IRQ_STATE, NEC_R_PENDING, NEC_R_FLAGS};
			 const int n = nums[r.below(4)];
			 any_family(r).set_reg(n, n == NEC_R_PENDING && r.one_in(2) ? r.below(4) : r.u32());
		 }},
		{"line storm", 3, true,
		 [](testutil::Rng &r) {
			 for (unsigned k = r.below(16); k > 0; --k) {
				 nec_set_nmi_line(static_cast<int>(k & 1));
				 nec_set_irq_line(0, static_cast<int>(r.below(2)));
			 }
		 }},
		// The counter cut short, to the bottom of the int range now and
		// then.  Never raised: a host that keeps refilling it keeps the
		// slice going on purpose.
		{"counter", 1, false,
		 [](testutil::Rng &r) {
			 g_counter_touched = true;
			 const int v = r.one_in(2) ? INT_MIN + static_cast<int>(r.below(4)) : static_cast<int>(r.below(5000)) - 2500;
			 if (v < nec_ICount) nec_ICount = v;
		 }},
		{"registers", 4, false, [](testutil::Rng &r) { any_family(r).set_reg(any_regnum(r), r.u32()); }},
		{"read registers", 2, false, [](testutil::Rng &r) { (void)any_family(r).get_reg(any_regnum(r)); }},
		{"pc and sp", 2, false,
		 [](testutil::Rng &r) {
			 const Family &f = any_family(r);
			 if (r.one_in(2))
				 f.set_pc(r.u32());
			 else
				 f.set_sp(r.u32());
			 (void)f.get_pc();
			 (void)f.get_sp();
		 }},
		{"context round trip", 2, false,
		 [](testutil::Rng &r) {
			 nec_Regs rec;
			 const Family &f = any_family(r);
			 f.get_context(&rec);
			 f.set_context(&rec);
		 }},
		{"foreign context", 1, false,
		 [](testutil::Rng &r) {
			 nec_Regs rec = foreign_record();
			 any_family(r).set_context(&rec);
		 }},
		{"callback, dasm and texts", 1, false,
		 [](testutil::Rng &r) {
			 const Family &f = any_family(r);
			 f.set_irq_callback(some_ack());
			 char buf[16];
			 f.dasm(r.one_in(2) ? buf : nullptr, r.u32());
			 (void)v33_info(nullptr, r.one_in(2) ? r.i32() : 0x80 + static_cast<int>(r.below(8)));
			 (void)f.get_context(nullptr);
			 f.set_context(nullptr);
		 }},
		{"trap", 1, false, [](testutil::Rng &) { H().nested([] { nec_trap(); }); }},
		{"nested slice", 1, false,
		 [](testutil::Rng &r) {
			 g_counter_touched = true;
			 H().nested([&] { any_family(r).execute(static_cast<int>(r.below(50))); });
		 }},
		{"reset", 1, false,
		 [](testutil::Rng &r) {
			 const Family &f = any_family(r);
			 f.reset(nullptr);
			 f.set_irq_callback(hostile_ack);
		 }},
	};
}

class Hostile : public NecTest {
protected:
	static constexpr uint32_t kProbeAt = 0x00500;

	// Random memory with runs of the bytes behind the long paths: HLT,
	// POPF, IRET, the prefixes, LOCK, WAIT, NOP and JMP short (the idle
	// skips), INT3, INT, INTO, the 0x0F page, EI, MOV sreg and POP SS, LOOP,
	// string instructions.
	static void random_memory(testutil::Rng &r) {
		hostile::random_space(mem(), r, 3,
		                      {0xF4, 0x9D, 0xCF, 0x26, 0x2E, 0xF2, 0xF3, 0x64, 0x65, 0xF0, 0x9B, 0x90, 0xEB, 0xCC,
		                       0xCD, 0xCE, 0x0F, 0xFB, 0x8E, 0x17, 0xE2, 0xA4, 0xA7, 0x6C});
		r.fill(host::ports().in_values);
		// Now and then every vector leads to an IRET, so handlers come back
		// and entries follow one another quickly.
		if (r.one_in(2))
			for (uint8_t id = 0; id < 3; ++id) {
				std::vector<uint8_t> &img = id == 0 ? mem().ram : mem().region_image(id);
				for (uint32_t v = 0; v < 256; ++v) {
					img[4 * v] = 0x00;
					img[4 * v + 1] = 0x06;  // 0060:0600, linear 0x00C00
					img[4 * v + 2] = 0x60;
					img[4 * v + 3] = 0x00;
				}
				img[0xC00] = 0xCF;
			}
	}

	static void random_start(testutil::Rng &r) {
		const Family &f = any_family(r);
		f.reset(nullptr);
		f.set_irq_callback(some_ack());
		nec_Regs rec;
		f.get_context(&rec);
		H().foreign(rec);
		// A record the reset made, with random registers and flags.
		rec.trap_flag &= 1;
		rec.int_enable &= 1;
		rec.dir_flag &= 1;
		rec.mode_flag &= 1;
		rec.nmi_line = any_state(r);
		rec.irq_line = any_state(r);
		rec.pending_ints &= 3;
		rec.irq_ack = some_ack();
		f.set_context(&rec);
	}

	// Between slices: lines, a foreign record now and then, storms.
	static int prepare_slice(testutil::Rng &r) {
		hostile::Host &h = H();
		if (r.one_in(16)) {
			nec_Regs rec = foreign_record();
			any_family(r).set_context(&rec);
		}
		if (r.one_in(4)) nec_set_irq_line(0, any_state(r));
		if (r.one_in(6)) nec_set_nmi_line(any_state(r));
		switch (r.below(16)) {
		case 0:
			h.storm = [] {
				nec_set_nmi_line(0);
				nec_set_nmi_line(1);
			};
			break;
		case 1:
			h.storm = [] {
				nec_set_irq_line(0, 0);
				nec_set_irq_line(0, 1);
			};
			break;
		default: h.storm = nullptr; break;
		}
		g_counter_touched = false;
		return h.budget();
	}

	// A request raised in a slice belongs to its record: a quiet record
	// copied in right after it runs one NOP and takes nothing.
	static void probe_other_record(uint64_t slice) {
		const nec_Regs mine = context();
		nec_Regs quiet = mine;
		quiet.sregs[1] = kProbeAt >> 4;  // CS
		quiet.ip = 0;
		quiet.sregs[2] = 0x2000;  // SS
		quiet.regs.w[4] = 0x1000;  // SP
		quiet.int_enable = 0;
		quiet.trap_flag = 0;
		quiet.pending_ints = 0;
		hostile::with_byte(mem(), kProbeAt, 0x90, 3, [&] {
			nec_set_context(&quiet);
			v30_execute(1);
		});
		EXPECT_EQ(nec_get_pc(), kProbeAt + 1u) << "slice " << slice << ": the next record took a request of the last";
		EXPECT_EQ(nec_get_reg(NEC_R_SP), 0x1000u) << "slice " << slice;
		nec_Regs back = mine;
		nec_set_context(&back);
	}

	static void check_slice(uint64_t slice, int budget, int used) {
		ASSERT_EQ(nec_get_context(nullptr), sizeof(nec_Regs));
		ASSERT_EQ(mem().bad_addresses, 0u) << "slice " << slice << ", highest " << mem().highest_address;
		ASSERT_EQ(host::ports().bad_ports, 0u) << "slice " << slice;
		if (budget <= 0) {
			ASSERT_EQ(used, 0) << "slice " << slice << ": a budget of " << budget << " runs nothing";
		} else if (!g_counter_touched) {
			// Every instruction charges what it costs: at most a whole
			// repeated string instruction (and a stepped one) past the budget.
			ASSERT_GE(used, budget) << "slice " << slice;
			ASSERT_LE(used, budget + 4000000) << "slice " << slice;
		}
	}
};

TEST_F(Hostile, CampaignEverySliceReturnsAndNoEntryNests) {
	hostile::Tally tally;
	for (uint64_t seed = 1; seed <= hostile::scaled(300); ++seed) {
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		hostile::Host h(seed * 0x3033, actions(), [] {
			return hostile::Snapshot{static_cast<uint64_t>(nec_get_reg(NEC_R_CS)) << 16 | nec_get_reg(NEC_R_IP),
			                         static_cast<uint64_t>(nec_get_reg(NEC_R_SS)) << 16 | nec_get_reg(NEC_R_SP),
			                         nec_ICount};
		});
		testutil::Rng &r = h.rng;
		host::reset();
		random_memory(r);
		hostile::route(mem(), false);
		hostile::route_ports();
		random_start(r);
		for (unsigned n = 0; n < 200; ++n) {
			const int budget = prepare_slice(r);
			int used = 0;
			ASSERT_TRUE(h.slice(kFamilies[r.below(3)].execute, budget, &used));
			h.storm = nullptr;
			check_slice(h.slices(), budget, used);
			if (HasFatalFailure()) return;
			if (r.one_in(2)) probe_other_record(h.slices());
		}
		tally.add(h);
	}
	tally.check();
	// The fixture's own checks run on a quiet host.
	host::reset();
}

// ---- faults the campaign found -------------------------------------------

class HostileFaults : public NecTest {
protected:
	void SetUp() override {
		NecTest::SetUp();
		poke16(0x20 * 4, 0x0200);  // vector 0x20 at 0600:0200: IRET
		poke16(0x20 * 4 + 2, 0x0600);
		poke16(2 * 4, 0x0300);  // NMI at 0600:0300: NOPs
		poke16(2 * 4 + 2, 0x0600);
		mem().load(linear(0x600, 0x300), std::vector<uint8_t>(0x100, 0x90));
		poke(linear(0x600, 0x200), {0xCF});
		mem().load(linear(0x1000, 0x100), std::vector<uint8_t>(64, 0x90));
	}
	void TearDown() override {
		quiet();
		host::ports().on_in = nullptr;
		NecTest::TearDown();
	}
	static void quiet() {
		mem().on_read = nullptr;
		mem().on_write = nullptr;
		mem().on_setopbase = nullptr;
	}
	// Calls `raise` from the n-th host call (0 first) of what runs next:
	// memory reads and writes and the window retarget, in bus order.
	static void raise_at(unsigned n, std::function<void()> raise) {
		static unsigned calls, at;
		static std::function<void()> action;
		calls = 0;
		at = n;
		action = std::move(raise);
		const auto tick = [] {
			if (calls++ == at) action();
		};
		mem().on_read = [tick](uint32_t a) {
			tick();
			return static_cast<int>(host::bus20().ram[a]);
		};
		mem().on_write = [tick](uint32_t, uint32_t) { tick(); };
		mem().on_setopbase = [tick](uint32_t) { tick(); };
	}
};

// An NMI edge raised during the NMI entry, from any of its host calls
// (flags written, vector read, CS and IP written, the window retargeted to
// the handler's region), is an NMI of its own: the entry must not wipe it.
// It is taken at the boundary after the handler's first instruction.  The
// same for an IRQ raised while the entry writes the flags (IF still set):
// it waits for the handler's IRET.
TEST_F(HostileFaults, RequestsRaisedDuringAnEntryOutliveIt) {
	struct Case {
		bool nmi;
		unsigned call;
		const char *what;
	};
	const Case cases[] = {
		{true, 0, "flags low byte"}, {true, 1, "flags high byte"}, {true, 2, "vector IP low"},
		{true, 5, "vector CS high"}, {true, 6, "CS pushed"},       {true, 9, "IP pushed"},
		{true, 10, "window retarget"}, {false, 0, "flags low byte"}, {false, 1, "flags high byte"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << (c.nmi ? "NMI" : "IRQ") << " raised from the " << c.what);
		SetUp();
		// The handlers in a region of their own, so the entry retargets.
		mem().set_mode(host::FetchMode::MultiRegion);
		mem().set_region(0x6000, 0x6FFF, 1);
		mem().load_into(mem().region_image(1), linear(0x600, 0x200), {0xCF});
		mem().load_into(mem().region_image(1), linear(0x600, 0x300), std::vector<uint8_t>(0x100, 0x90));
		mem().make_current();
		set(NEC_R_FLAGS, F_IF);
		if (c.nmi) {
			nec_set_nmi_line(1);
			raise_at(c.call, [] {
				nec_set_nmi_line(0);
				nec_set_nmi_line(1);
			});
		} else {
			nec_set_irq_line(0, 1);
			raise_at(c.call, [] {
				nec_set_irq_line(0, 0);
				nec_set_irq_line(0, 1);
			});
		}
		v30_execute(1);  // the entry and the handler's first instruction
		// The IRQ's handler is its IRET: it has come back.
		ASSERT_EQ(get(NEC_R_CS), c.nmi ? 0x600u : 0x1000u);
		EXPECT_EQ(get(NEC_R_PENDING), c.nmi ? unsigned(NEC_PENDING_NMI) : unsigned(NEC_PENDING_IRQ));
		quiet();
		const unsigned sp = get(NEC_R_SP);
		v30_execute(1);
		if (c.nmi) {
			// The second entry, over the first one's frame.
			EXPECT_EQ(get(NEC_R_IP), 0x301u);
			EXPECT_EQ(get(NEC_R_SP), sp - 6);
			EXPECT_EQ(peek16(linear(0x2000, sp - 6)), 0x301u);
		} else {
			// The IRET came back with IF set: the second request's entry
			// (and its IRET).
			EXPECT_EQ(acks().size(), 2u);
			EXPECT_EQ(get(NEC_R_PENDING), 0u);
			EXPECT_EQ(get(NEC_R_SP), sp);
		}
	}
}

// A host function that cuts the counter to the bottom of the int range in
// the middle of an instruction ends the slice after it: the charges that
// follow must not wrap the counter into a slice of 2^31 cycles.  The slice
// reports what it ran, as far as an int holds it.
TEST_F(HostileFaults, CounterCutToTheBottomFromAHostFunctionEndsTheSlice) {
	struct Case {
		const char *what;
		std::vector<uint8_t> code;
		int cut_to;
		uint16_t ip_after;
	};
	const Case cases[] = {
		{"MOV AL,[40h]", {0xA0, 0x40, 0x00}, INT_MIN, 0x103},
		{"ADD [40h],AL", {0x00, 0x06, 0x40, 0x00}, INT_MIN + 3, 0x104},
		{"IN AL,10h", {0xE4, 0x10}, INT_MIN + 1, 0x102},
		{"REP LODSB", {0xF3, 0xAC}, INT_MIN, 0x102},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		SetUp();
		std::vector<uint8_t> bytes = c.code;
		bytes.insert(bytes.end(), {0x90, 0x90, 0xF4});  // NOP, NOP, HLT
		mem().load(nec_get_pc(), bytes);
		set(NEC_R_CX, 500);
		static int cut;
		static bool done;
		cut = c.cut_to;
		done = false;
		mem().on_read = [](uint32_t a) {
			if (!done) nec_ICount = cut;
			done = true;
			return static_cast<int>(host::bus20().ram[a]);
		};
		host::ports().on_in = [](uint32_t) {
			nec_ICount = cut;
			return 0;
		};
		EXPECT_EQ(v30_execute(100), INT_MAX);
		EXPECT_EQ(get(NEC_R_IP), c.ip_after);
		EXPECT_EQ(nec_ICount, INT_MIN);
	}
	// A budget at the top of the range is no wrap: it runs down from there.
	SetUp();
	code({0x40, 0x40, 0xF4});
	EXPECT_EQ(v30_execute(INT_MAX), INT_MAX);
	EXPECT_EQ(get(NEC_R_AX), 2u);
	EXPECT_EQ(get(NEC_R_IP), 0x103u);
}


// A host with two V-series processors that runs the second one from inside a
// memory function of the first (swapping records around the slice): the
// first one's instruction goes on with its own operand address, segment
// prefix and cycle column, and the second one's slice starts without the
// first one's prefix.
TEST_F(HostileFaults, ASliceRunFromAHostFunctionHandsTheInstructionBackItsDecoding) {
	struct Case {
		const char *what;
		std::vector<uint8_t> code;
	};
	const Case cases[] = {
		{"ADD [0040h],AL", {0x00, 0x06, 0x40, 0x00}},
		{"ES: ADD [0040h],AL", {0x26, 0x00, 0x06, 0x40, 0x00}},
		{"REP ES: MOVSB", {0xF3, 0x26, 0xA4}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		SetUp();
		// The second processor at 7000:0000 with DS 5000: MOV AL,[BX+SI]
		// (BX 0080h), DS: NOP, HLT.
		poke(linear(0x7000, 0), {0x8A, 0x00, 0x3E, 0x90, 0xF4});
		poke(linear(0x5000, 0x80), {0x5B});
		poke(linear(0x4000, 0x80), {0x4B});
		static nec_Regs other;
		other = context();
		other.sregs[1] = 0x7000;
		other.ip = 0;
		other.sregs[3] = 0x5000;
		other.regs.w[0] = 0;
		other.regs.w[3] = 0x80;  // BX
		other.regs.w[6] = 0;     // SI
		// The first: AL 0x10, operands at 3000:0040 and 4000:0040 (ES),
		// a copy from ES:0040 to ES:0060.
		mem().load(nec_get_pc(), c.code);
		set(NEC_R_AX, 0x10);
		poke(linear(0x3000, 0x40), {0x30});
		poke(linear(0x4000, 0x40), {0x40, 0x41});
		set(NEC_R_SI, 0x40);
		set(NEC_R_DI, 0x60);
		set(NEC_R_CX, 2);
		static bool ran;
		static int left_after;
		ran = false;
		mem().on_read = [](uint32_t a) {
			if (!ran && (a == 0x30040 || a == 0x40040)) {
				ran = true;
				nec_Regs mine;
				nec_get_context(&mine);
				nec_set_context(&other);
				v20_execute(30);
				left_after = nec_ICount;
				nec_get_context(&other);
				nec_set_context(&mine);
			}
			return static_cast<int>(host::bus20().ram[a]);
		};
		const int used = v30_execute(1);
		ASSERT_TRUE(ran);
		EXPECT_EQ(other.regs.b[0], 0x5B) << "the second processor read under the first one's prefix";
		EXPECT_EQ(peek(linear(0x5000, 0x80)), 0x5Bu) << "the first processor wrote to the second one's operand";
		EXPECT_EQ(peek(linear(0x4000, 0x80)), 0x4Bu);
		if (c.code[0] == 0xF3) {
			EXPECT_EQ(peek(linear(0x4000, 0x60)), 0x40u);
			EXPECT_EQ(peek(linear(0x4000, 0x61)), 0x41u) << "the second byte came from the default segment";
		} else if (c.code[0] == 0x26) {
			EXPECT_EQ(peek(linear(0x4000, 0x40)), 0x50u);
		} else {
			EXPECT_EQ(peek(linear(0x3000, 0x40)), 0x40u);
		}
		// The counter is the inner slice's now; what the first instruction
		// charges after it is the V30's 13, not the V20's 16.
		if (c.code[0] != 0xF3) {
			EXPECT_EQ(used - 1 + left_after, 13);
		}
	}
}

}  // namespace
}  // namespace nectest
