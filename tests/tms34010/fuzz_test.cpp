// Random programs, registers, records and entry-point calls: the core never
// leaves the bus or the window, never trips a sanitizer, and every execute
// returns with the budget accounted for.
#include <random>

#include "tms_fixture.h"

namespace tmstest {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__mips__)
constexpr int kRounds = 300;
#else
constexpr int kRounds = 3000;
#endif

using FuzzTest = TmsTest;

TEST_F(FuzzTest, RandomProgramsRegistersAndEntryCalls) {
	std::mt19937 rng(0x34010);
	auto word = [&] { return static_cast<uint16_t>(rng()); };
	for (int round = 0; round < kRounds; ++round) {
		if (round % 50 == 0) {
			if (rng() & 1)
				tms34020_reset(nullptr);
			else
				tms34010_reset(nullptr);
			tms34010_set_irq_callback(record_ack);
			// Random code around the start and random vectors at the top.
			std::vector<uint16_t> code(2048);
			for (auto &w : code) w = word();
			put(kCode, code);
			std::vector<uint16_t> vectors(64);
			for (auto &w : vectors) w = word();
			put(0xFFFFF800u, vectors);
		}
		switch (rng() % 10) {
		case 0: {
			// A random record whose own function pointers are garbage; the
			// host's pointers stay the host's.
			tms34010_regs r;
			auto *bytes = reinterpret_cast<uint8_t *>(&r);
			for (size_t i = 0; i < sizeof r; ++i) bytes[i] = static_cast<uint8_t>(rng());
			const tms34010_regs live = context();
			r.irq_ack = record_ack;
			r.config = live.config;
			r.shift_buffer = live.shift_buffer;
			r.io_regs[TMS34010_HSTCTLH] &= 0x7FFF;
			put_context(r);
			break;
		}
		case 1: tms34010_set_irq_line(static_cast<int>(rng() % 4) - 1, static_cast<int>(rng() % 3)); break;
		case 2: tms34010_internal_interrupt(static_cast<int>(rng() & 0x0F06)); break;
		case 3: tms34010_set_reg(static_cast<int>(rng() % 40) - 4, rng()); break;
		case 4: tms34010_io_register_w(static_cast<int>(rng() % 0x48), static_cast<int>(rng() & 0x7FFF)); break;
		case 5: tms34010_host_w(static_cast<int>(rng() % 5), static_cast<int>(rng() % 5), static_cast<int>(rng())); break;
		case 6: (void)tms34010_host_r(static_cast<int>(rng() % 5), static_cast<int>(rng() % 5)); break;
		case 7: tms34010_set_pc(rng()); break;
		default: break;
		}
		if (context().io_regs[TMS34010_HSTCTLH] & 0x8000) tms34010_io_register_w(0x20, 0);
		const int budget = static_cast<int>(rng() % 400) - 50;
		const int used = tms34010_execute(budget);
		ASSERT_GE(used, std::min(budget, 0));
		ASSERT_LE(used, std::max(budget, 0) + 4 * 400 + 100) << "round " << round;
		host::tms_advance(static_cast<int64_t>(rng() % 0x100000));
		host::tms_deliver_interrupts();
	}
	EXPECT_EQ(host::bus29().bad_addresses, 0u);
	host::bus29().bad_addresses = 0;
}

}  // namespace
}  // namespace tmstest
