// Random memory, registers and processor types, run in short slices with
// interrupts between them.  Under the sanitizers any out-of-range index or
// undefined operation fails the run; here the host also checks that every
// address it was given fits the processor's bus.
#include <cstring>
#include <iterator>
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

// Whole records of random words copied in, as a host with a damaged or
// foreign saved context would: only the callbacks are kept, since the core
// has to call them, and the owed interrupt cycles stay below 4096 (the slice
// charges them, so a count near 2^32 would stand for a slice that long).
// Every other field, the type included, is random.
TEST_F(RandomRuns, DamagedRecordsCopiedIn) {
	std::mt19937 rng(0x68010u);
	auto r32 = [&] { return static_cast<uint32_t>(rng()); };
	for (uint32_t x = 0; x < 0x10000; x += 2) {
		const uint32_t w = r32() & 0xFFFF;
		const bool relative_branch = (w & 0xF000) == 0x6000 || (w & 0xF0F8) == 0x50C8;
		poke16(x, relative_branch ? 0x4E71 : w);
	}
	const m68ki_cpu_core good = context();
	const uint32_t types[] = {M68K_CPU_000, M68K_CPU_010, M68K_CPU_EC020, M68K_CPU_020, 0, 3, 0x80000001u};
	for (int n = 0; n < 120; ++n) {
		m68ki_cpu_core c;
		uint32_t raw[sizeof c / sizeof(uint32_t)];
		for (uint32_t &w : raw) w = r32();
		std::memcpy(&c, raw, sizeof c);
		c.cpu_type = types[rng() % std::size(types)];
		// A 32-bit bus only where the host has a window over it.
		if (c.cpu_type == M68K_CPU_020 && sizeof(void *) < 8) c.cpu_type = M68K_CPU_EC020;
		c.irq_ack = good.irq_ack;
		c.bkpt_ack_callback = good.bkpt_ack_callback;
		c.reset_instr_callback = good.reset_instr_callback;
		c.pc_changed_callback = good.pc_changed_callback;
		c.set_fc_callback = good.set_fc_callback;
		c.instr_hook_callback = good.instr_hook_callback;
		c.stopped &= (rng() & 1) ? 0u : ~0u;
		c.pending_cycles %= 4096;
		m68k_set_context(&c);
		set_reg(M68K_REG_PC, r32() & 0xFFFF);
		host::Space &b = bus();
		b.bad_addresses = 0;
		acks().answer = static_cast<int>(r32() % 260) - 2;
		for (int slice = 0; slice < 6; ++slice) {
			const int budget = static_cast<int>(rng() % 300);
			const int owed = static_cast<int>(context().pending_cycles);
			const int used = run(budget);
			// The slice ends: beyond the budget and what was owed, only the
			// last instruction and the interrupts taken meanwhile.
			EXPECT_LT(used - owed, budget + 1000) << "case " << n;
			if (rng() % 3 == 0) m68k_set_irq(rng() % 8);
		}
		if (context().address_bus_mask == 0x00FFFFFFu) {
			EXPECT_EQ(b.bad_addresses, 0u) << "case " << n;
		}
	}
}

}  // namespace
}  // namespace m68ktest
