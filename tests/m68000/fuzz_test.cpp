// Random memory, registers and processor types, run in short slices with
// interrupts between them.  Under the sanitizers any out-of-range index or
// undefined operation fails the run; here the host also checks that every
// address it was given fits the processor's bus.
#include <random>

#include "m68k_fixture.h"

namespace m68ktest {
namespace {

class RandomRuns : public M68kFixture {};

TEST_F(RandomRuns, StayInsideTheirBus) {
	std::mt19937 rng(0x68000u);
	auto r32 = [&] { return static_cast<uint32_t>(rng()); };
	// The 68020 reaches a 32-bit space: beyond the 16 MB of memory the host
	// fetches zeros from a window only a 64-bit host can reserve.  A branch
	// by displacement does not check the window (only jumps do), so for the
	// 68020 the random code has its relative branches replaced: one from
	// near address 0 would leave the 16 MB window, which no host covers.
	const unsigned types = sizeof(void *) >= 8 ? 4 : 3;
	const int cases = 160;
	for (int n = 0; n < cases; ++n) {
		host::Space &b = bus();
		const unsigned type = 1 + rng() % types;
		for (uint32_t x = 0; x < 0x10000; x += 2) {
			uint32_t w = r32() & 0xFFFF;
			const bool relative_branch = (w & 0xF000) == 0x6000 || (w & 0xF0F8) == 0x50C8;
			if (type == M68K_CPU_TYPE_68020 && relative_branch) w = 0x4E71;
			poke16(x, w);
		}
		m68k_set_cpu_type(type);
		m68ki_cpu_core c = context();
		for (uint32_t &r : c.regs) r = (rng() & 1) ? r32() : r32() & 0xFFFF;
		c.stopped = 0;
		c.pref_addr = 1;
		c.pending_cycles = rng() % 64;
		m68k_set_context(&c);
		// Through the register interface, which moves the fetch window: a
		// copied-in record must come with a window that holds its PC.
		set_reg(M68K_REG_PC, r32() & ((rng() & 1) ? 0xFFFFu : 0xFFFFFFFFu));
		set_sr(r32());
		set_reg(M68K_REG_VBR, (rng() & 3) ? 0 : r32());
		b.bad_addresses = 0;
		b.highest_address = 0;
		acks().answer = static_cast<int>(r32() % 260) - 2;
		for (int slice = 0; slice < 8; ++slice) {
			run(static_cast<int>(rng() % 400) - 50);
			if (rng() % 3 == 0) m68k_set_irq(rng() % 9);
			if (rng() % 7 == 0) forget_prefetch();
		}
		if (type != M68K_CPU_TYPE_68020) {
			EXPECT_EQ(b.bad_addresses, 0u) << "case " << n << " type " << type << " highest 0x" << std::hex
			                               << b.highest_address;
		}
	}
}

}  // namespace
}  // namespace m68ktest
