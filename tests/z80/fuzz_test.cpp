// Random memory images, random contexts, random tables and random entry-point
// calls with bad values.  The sanitizer build turns any out-of-bounds access
// or undefined behaviour into a failure; the host counts every address that
// leaves the bus, and every slice has to come back.
#include <climits>
#include <random>

#include "z80_fixture.h"

namespace z80test {
namespace {

std::mt19937 *g_rng = nullptr;
bool g_in_execute = false;
int g_hook_depth = 0;
int g_mid_instruction_entries = 0;
long long g_line_calls_in_hooks = 0;  // how much the sweep exercised
long long g_cycles_run = 0;

unsigned rnd(unsigned n) { return n ? (*g_rng)() % n : 0; }
int rnd_int() {
	switch (rnd(8)) {
	case 0: return INT_MIN;
	case 1: return INT_MAX;
	case 2: return -1;
	case 3: return int(rnd(0x20000)) - 0x10000;
	default: return int((*g_rng)());
	}
}

int fuzz_entry(int) { return int((*g_rng)()); }
void fuzz_reti(int) {}
void fuzz_reset(int) {}
int fuzz_ack(int) {
	// Mostly plausible daisy results and vectors, sometimes anything.
	switch (rnd(4)) {
	case 0: return int((*g_rng)());
	case 1: return int((rnd(6) << 8) | rnd(4));
	default: return int(rnd(0x1000000));
	}
}

// What a host function may do to the core while an instruction runs.
void poke_core() {
	if (!g_in_execute || g_hook_depth > 0 || rnd(8) != 0) return;
	++g_hook_depth;
	uint32_t pc = Z80.pc, sp = Z80.sp;
	uint8_t iff1 = Z80.iff1;
	int32_t pending = Z80.pending_cycles;
	bool line_call = true;
	switch (rnd(7)) {
	case 0: z80_set_irq_line(int(rnd(3)) - 1, rnd_int()); break;
	case 1: z80_set_nmi_line(rnd_int()); break;
	case 2: z80_set_reg(Z80_R_IRQ_LINE, unsigned(rnd_int())); break;
	case 3: z80_set_reg(Z80_R_NMI_LINE, unsigned(rnd_int())); break;
	case 4:
		line_call = false;
		z80_burn(int(rnd(200)) - 50);
		break;
	case 5:
		line_call = false;
		z80_ICount = 0;
		break;
	default:
		line_call = false;
		z80_set_reg(int(rnd(30)) - 3, unsigned(rnd_int()));
		break;
	}
	// An interrupt raised here waits for the end of the instruction.
	if (line_call) ++g_line_calls_in_hooks;
	if (line_call && (Z80.pc != pc || Z80.sp != sp || Z80.iff1 != iff1 || Z80.pending_cycles != pending))
		++g_mid_instruction_entries;
	--g_hook_depth;
}

class Fuzz : public Z80Test {
protected:
	uint8_t tables_[5][256];
	std::vector<DaisyDevice> daisy_;

	void random_image(std::vector<uint8_t> &img) {
		for (size_t i = 0; i + 4 <= img.size(); i += 4) {
			uint32_t v = (*g_rng)();
			std::memcpy(&img[i], &v, 4);
		}
		// Runs of the bytes that drive the long paths.
		static const uint8_t special[] = {0xDD, 0xFD, 0xFB, 0xED, 0xCB, 0x76, 0x18, 0x10, 0xC3, 0x00};
		for (int k = rnd(6); k > 0; --k) {
			unsigned at = rnd(0x10000), len = rnd(400);
			uint8_t b = special[rnd(sizeof special)];
			for (unsigned i = 0; i < len; ++i) img[(at + i) & 0xFFFF] = b;
		}
		// Repeating block instructions with their prefix.
		for (int k = rnd(8); k > 0; --k) {
			unsigned at = rnd(0x10000);
			img[at] = 0xED;
			img[(at + 1) & 0xFFFF] = static_cast<uint8_t>(0xB0 | rnd(4) | (rnd(2) << 3));
		}
	}

	void random_memory() {
		host::Space &s = host::bus16();
		switch (rnd(3)) {
		case 0:
			s.set_mode(host::FetchMode::Flat);
			random_image(s.ram);
			break;
		case 1:
			s.set_mode(host::FetchMode::MultiRegion);
			for (int k = rnd(6); k > 0; --k) {
				unsigned a = rnd(0x10000), b = a + rnd(0x4000);
				s.set_region(a, b > 0xFFFF ? 0xFFFF : b, static_cast<uint8_t>(rnd(4)));
			}
			for (uint8_t id = 0; id < 4; ++id) random_image(s.region_image(id));
			break;
		default:
			s.set_mode(host::FetchMode::Split);
			random_image(s.ram);
			random_image(s.rom_image);
			random_image(s.operand_image);
			break;
		}
		s.make_current();
		random_image(host::ports().in_values);
		s.on_read = [](uint32_t a) {
			poke_core();
			return int(host::bus16().ram[a]);
		};
		s.on_write = [](uint32_t, uint32_t) { poke_core(); };
		host::ports().on_in = [](uint32_t p) {
			poke_core();
			return int(host::ports().in_values[p]);
		};
		host::ports().on_out = [](uint32_t, uint32_t) { poke_core(); };
	}

	void random_daisy() {
		daisy_.clear();
		for (int k = rnd(7); k > 0; --k)
			daisy_.push_back({rnd(2) ? fuzz_reset : nullptr, rnd(4) ? fuzz_entry : nullptr, rnd(4) ? fuzz_reti : nullptr,
			                  int(rnd(100))});
		daisy_.push_back({nullptr, nullptr, nullptr, -1});
		z80_reset(rnd(3) ? daisy_.data() : nullptr);
		install_callback();
	}

	static void install_callback() {
		switch (rnd(4)) {
		case 0: z80_set_irq_callback(nullptr); break;
		case 1: z80_set_irq_callback(&test_ack); break;
		default: z80_set_irq_callback(&fuzz_ack); break;
		}
	}

	// A record with random bytes but for the host pointers, which must stay
	// pointers the host owns.
	void random_context() {
		Z80_Regs rec;
		auto *p = reinterpret_cast<uint8_t *>(&rec);
		for (size_t i = 0; i < sizeof rec; ++i) p[i] = static_cast<uint8_t>((*g_rng)());
		for (auto &d : rec.daisy)
			d = {rnd(2) ? fuzz_reset : nullptr, rnd(3) ? fuzz_entry : nullptr, rnd(3) ? fuzz_reti : nullptr, int(rnd(9))};
		rec.irq_ack = rnd(4) ? fuzz_ack : nullptr;
		// Owed cycles stay within what a slice can pay in test time.
		rec.pending_cycles = rnd(8) ? int(rnd(4000)) - 2000 : INT_MAX - int(rnd(20));
		z80_set_context(rnd(10) ? &rec : nullptr);
	}

	void random_tables() {
		for (int t = 0; t < 5; ++t) {
			if (rnd(3)) continue;
			// No zero entries: a zero-cost loop would never end the slice.
			for (auto &v : tables_[t]) v = static_cast<uint8_t>(1 + rnd(40));
			z80_set_cycle_table(t, tables_[t]);
		}
	}

	void check_invariants(const char *what) {
		ASSERT_LE(Z80.pc, 0xFFFFu) << what;
		ASSERT_LE(Z80.sp, 0xFFFFu) << what;
		ASSERT_LE(Z80.daisy_count, 4) << what;
		ASSERT_TRUE(Z80.daisy_request == -1 || (Z80.daisy_request >= 0 && Z80.daisy_request < Z80.daisy_count))
			<< what << ": request " << int(Z80.daisy_request);
		ASSERT_TRUE(Z80.daisy_in_service == -1 ||
		            (Z80.daisy_in_service >= 0 && Z80.daisy_in_service < Z80.daisy_count))
			<< what << ": in service " << int(Z80.daisy_in_service);
		ASSERT_EQ(host::bus16().bad_addresses, 0u) << what;
		ASSERT_LE(host::bus16().highest_address, 0xFFFFu) << what;
		ASSERT_EQ(host::ports().bad_ports, 0u) << what;
		ASSERT_EQ(g_mid_instruction_entries, 0) << what << ": an interrupt was entered inside an instruction";
	}

	void random_call() {
		switch (rnd(16)) {
		case 0:
		case 1:
		case 2:
		case 3:
		case 4: {
			int budget = rnd(10) ? int(rnd(3000)) : (rnd(2) ? INT_MIN : -int(rnd(100)));
			bool tables = SZHVC_add && SZHVC_sub;
			int32_t owed = Z80.pending_cycles;
			g_in_execute = true;
			int used = z80_execute(budget);
			g_in_execute = false;
			if (tables && budget >= 0 && owed >= -2000 && owed <= 2000) {
				EXPECT_GE(used, budget) << "a slice reports at least its budget";
			}
			if (tables && budget > 0) g_cycles_run += budget;
			check_invariants("execute");
			break;
		}
		case 5: z80_burn(rnd_int()); break;
		case 6: z80_set_reg(rnd(2) ? int(rnd(40)) - 10 : rnd_int(), unsigned(rnd_int())); break;
		case 7: (void)z80_get_reg(rnd(2) ? int(rnd(40)) - 10 : rnd_int()); break;
		case 8: z80_set_irq_line(rnd_int(), rnd(2) ? int(rnd(2)) : rnd_int()); break;
		case 9: z80_set_nmi_line(rnd(2) ? int(rnd(2)) : rnd_int()); break;
		case 10: random_context(); break;
		case 11: {
			char buf[16];
			EXPECT_EQ(z80_dasm(buf, unsigned(rnd_int())), 1);
			EXPECT_EQ(std::strlen(buf), 3u);
			EXPECT_NE(z80_info(nullptr, rnd_int()), nullptr);
			break;
		}
		case 12:
			if (rnd(2))
				z80_set_pc(unsigned(rnd_int()));
			else
				z80_set_sp(unsigned(rnd_int()));
			break;
		case 13:
			(void)z80_get_cycle_table(rnd_int());
			z80_set_cycle_table(rnd_int(), rnd(2) ? nullptr : tables_[rnd(5)]);
			break;
		case 14:
			if (rnd(4) == 0) {
				z80_exit();
				host::alloc_fail_after(rnd(3) ? -1 : int(rnd(2)));
			}
			random_daisy();
			host::alloc_fail_after(-1);
			break;
		default: {
			// Swap the record out and back, as a host running two processors does.
			Z80_Regs rec;
			EXPECT_EQ(z80_get_context(nullptr), sizeof rec);
			z80_get_context(&rec);
			if (rnd(2)) z80_set_context(&rec);
			break;
		}
		}
		check_invariants("call");
	}
};

TEST_F(Fuzz, RandomProgramsContextsAndCalls) {
	for (uint32_t seed : {1u, 2u, 3u, 20240601u}) {
		std::mt19937 rng(seed);
		g_rng = &rng;
		for (int round = 0; round < 60; ++round) {
			SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);
			host::reset();
			restore_tables();
			random_daisy();
			random_memory();
			random_tables();
			random_context();
			for (int call = 0; call < 25; ++call) {
				random_call();
				if (HasFatalFailure()) return;
			}
		}
	}
	g_rng = nullptr;
	host::reset();
	fresh();
	// The sweep is only worth something if it ran code and raised lines mid-instruction.
	EXPECT_GT(g_cycles_run, 500000);
	EXPECT_GT(g_line_calls_in_hooks, 200);
}

}  // namespace
}  // namespace z80test
