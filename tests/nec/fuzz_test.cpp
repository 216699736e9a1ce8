// Fixed-seed fuzz of the V-series core: random memory, region maps and
// contexts, entry-point calls with bad values between slices and from inside
// host functions.  Every call returns, and no address or port the core hands
// the host lies outside the bus (the fixture's TearDown counts them).
#include <climits>
#include <cstddef>
#include <cstring>
#include <vector>

#include "common/rng.h"
#include "nec_fixture.h"

namespace nectest {
namespace {

using testutil::Rng;

Rng *g_rng = nullptr;
int g_depth = 0;

int fuzz_ack(int) { return static_cast<int>(g_rng->u32()); }

int some_regnum(Rng &rng) {
	static const int nums[] = {0, 1, 2, 5, 10, 12, 15, 16, 17, 18, 19, -1, -2, -3, -0x7FFF, -0x80000, INT_MIN, INT_MAX};
	return rng.one_in(4) ? rng.i32() : nums[rng.below(sizeof nums / sizeof nums[0])];
}

// What a host function may do to the core while it runs, or between slices.
void poke_core(Rng &rng) {
	switch (rng.below(10)) {
	case 0: nec_set_irq_line(rng.i32(), rng.one_in(2) ? rng.i32() : 1); break;
	case 1: nec_set_nmi_line(rng.one_in(2) ? rng.i32() : 0); break;
	case 2: nec_set_reg(some_regnum(rng), rng.u32()); break;
	case 3: (void)nec_get_reg(some_regnum(rng)); break;
	case 4: nec_set_pc(rng.u32()); break;
	case 5: nec_set_sp(rng.u32()); break;
	case 6: {
		char buf[16];
		nec_dasm(buf, rng.u32());
		break;
	}
	case 7: nec_set_irq_callback(fuzz_ack); break;
	case 8: {
		// A foreign record, copied in from inside a host function.
		nec_Regs r;
		std::vector<uint8_t> bytes(sizeof r);
		rng.fill(bytes);
		std::memcpy(&r, bytes.data(), sizeof r);
		r.irq_ack = fuzz_ack;
		nec_set_context(&r);
		break;
	}
	default: (void)nec_get_context(nullptr); break;
	}
}

class Fuzz : public NecTest {};

TEST_F(Fuzz, RandomMemoryContextsAndEntryCalls) {
	Rng rng(0x0A55);
	g_rng = &rng;
#if defined(__mips__) || defined(__SANITIZE_ADDRESS__)
	const int rounds = 40;
#else
	const int rounds = 1000;
#endif
	host::Space &bus = mem();
	bus.on_read = [&](uint32_t a) {
		if (g_depth == 0 && rng.one_in(512)) {
			++g_depth;
			poke_core(rng);
			--g_depth;
		}
		return static_cast<int>(bus.ram[a]);
	};
	host::ports().on_in = [&](uint32_t) {
		if (rng.one_in(16)) poke_core(rng);
		return static_cast<int>(rng.u32());  // wider than a byte: the core keeps 8 bits
	};
	for (int round = 0; round < rounds; ++round) {
		rng.fill(bus.ram);
		// Some rounds with a region map, so setOPbase has work to do.
		if (round % 3 == 0) {
			bus.set_mode(host::FetchMode::MultiRegion);
			for (int i = 0; i < 8; ++i) {
				const uint32_t first = rng.below(host::kBus20Top);
				bus.set_region(first, first + rng.below(0x20000), static_cast<uint8_t>(rng.below(4)));
			}
		} else {
			bus.set_mode(host::FetchMode::Flat);
		}
		bus.make_current();
		nec_Regs r;
		std::vector<uint8_t> bytes(sizeof r);
		rng.fill(bytes);
		std::memcpy(&r, bytes.data(), sizeof r);
		r.irq_ack = fuzz_ack;
		nec_set_context(&r);
		for (int call = 0; call < 20; ++call) {
			poke_core(rng);
			nec_set_irq_callback(fuzz_ack);
			const int budget = rng.one_in(8) ? static_cast<int>(rng.u32() % 3) - 1 : static_cast<int>(rng.below(4000));
			const int used = kModels[rng.below(3)].execute(budget);
			if (budget <= 0) {
				EXPECT_EQ(used, 0);
			} else {
				EXPECT_GE(used, 0);
			}
		}
	}
	bus.on_read = nullptr;
	host::ports().on_in = nullptr;
	g_rng = nullptr;
}

}  // namespace
}  // namespace nectest
