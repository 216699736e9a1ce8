// Random memory, contexts and entry-point calls: the core must stay inside
// the 64 KB bus and the port range, return from every slice, and never
// trip the sanitizers, whatever it is given.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "common/rng.h"
#include "z8000_fixture.h"

namespace z8ktest {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__mips__)
constexpr int kRounds = 300;
#else
constexpr int kRounds = 3000;
#endif

testutil::Rng *g_rng = nullptr;
int random_ack(int) {
	// mostly request words of the known kinds, sometimes anything
	const uint32_t v = g_rng->u32();
	static const int kinds[] = {0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x00, 0x81};
	return g_rng->one_in(8) ? static_cast<int>(v) : (kinds[v % 8] << 8 | static_cast<int>((v >> 8) & 0xFF));
}

TEST_F(Z8000Test, fuzz_random_programs_contexts_and_calls) {
	testutil::Rng rng(0x8002);
	g_rng = &rng;
	host::Space &m = mem();
	uint64_t ports_out_of_range = 0;
	for (int round = 0; round < kRounds; ++round) {
		SetUp();
		if (rng.one_in(3)) {
			m.set_mode(host::FetchMode::MultiRegion);
			for (int i = 0; i < 4; ++i) {
				const uint32_t a = rng.below(0x10000), b = std::min<uint32_t>(0xFFFF, a + rng.below(0x4000));
				m.set_region(a, b, static_cast<uint8_t>(rng.below(4)));
			}
			for (uint8_t id = 1; id < 4; ++id) {
				std::vector<uint8_t> &img = m.region_image(id);
				rng.fill(img);
			}
		}
		rng.fill(m.ram);
		// a random record, with a callback that is ours or none
		z8000_Regs r;
		std::vector<uint8_t> bytes(sizeof r);
		rng.fill(bytes);
		std::memcpy(&r, bytes.data(), sizeof r);
		r.irq_ack = rng.one_in(4) ? nullptr : &random_ack;
		put_context(r);
		for (int call = 0; call < 200; ++call) {
			switch (rng.below(12)) {
			case 0: z8000_set_reg(static_cast<int>(rng.u32()) % 40 - 8, rng.u32()); break;
			case 1: z8000_get_reg(rng.one_in(2) ? static_cast<int>(rng.u32()) : static_cast<int>(rng.below(40)) - 10); break;
			case 2: z8000_set_irq_line(static_cast<int>(rng.below(4)) - 1, static_cast<int>(rng.below(3))); break;
			case 3: z8000_set_nmi_line(static_cast<int>(rng.below(3))); break;
			case 4: z8000_set_pc(rng.u32()); break;
			case 5: {
				char text[16];
				z8000_dasm(text, rng.u32());
				break;
			}
			case 6: z8000_set_sp(rng.u32()); break;
			case 7: {
				z8000_Regs c = context();
				c.register_file.q[rng.below(4)] = rng.next();
				c.fcw = static_cast<uint16_t>(rng.u32());
				c.request_word = static_cast<uint16_t>(rng.u32());
				put_context(c);
				break;
			}
			case 8:
				if (rng.one_in(20)) {
					z8000_deinit();
					z8000_execute(100);
					z8000_init();
				}
				break;
			default: {
				static const int budgets[] = {0, 1, -5, 100, 1000, 3000, INT_MIN, -100000};
				const int b = budgets[rng.below(8)];
				const int used = z8000_execute(b);
				// a slice costs what it ran: at least one instruction
				// unless halted, never more than the budget plus an
				// instruction's worth
				EXPECT_LE(used, std::max(b, 0) + 1000);
				break;
			}
			}
		}
		EXPECT_EQ(m.bad_addresses, 0u) << "round " << round;
		ports_out_of_range += host::ports().bad_ports;
	}
	EXPECT_EQ(ports_out_of_range, 0u);
	g_rng = nullptr;
}

}  // namespace
}  // namespace z8ktest
