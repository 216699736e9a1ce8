// Every opcode that is not illegal, from random registers and random
// extension words, over memory that is partly plain, partly handlers and
// partly unmapped: the core stays in bounds (the sanitizers watch), always
// returns, charges something and keeps SR to its implemented bits.
#include <random>

#include "cpu/toln/toln_decode.h"
#include "toln_fixture.h"

namespace toln_test {
namespace {

#ifdef NDEBUG
constexpr int kRounds = 3;
#else
constexpr int kRounds = 1;
#endif

class Fuzz : public Toln {};

TEST_F(Fuzz, EveryOpcodeFromRandomStates) {
	banks.map_ram(0, 0x3FFFFF);
	banks.map_handlers(0x400000, 0x4FFFFF);
	banks.map_ram(0xF00000, 0xFFFFFF);  // 0x500000-0xEFFFFF unmapped
	banks.install();
	boot();
	std::mt19937 rng(68000);
	int ran = 0;
	for (int round = 0; round < kRounds; ++round)
		for (uint32_t op = 0; op < 0x10000; ++op) {
			if (toln::decode(op).op == toln::Op::illegal) continue;
			for (auto &d : core().dreg) d = rng();
			for (auto &a : core().areg) a = rng() % 2 ? rng() : 0x100000 + rng() % 0x600000;
			core().other_sp = rng();
			core().sr = static_cast<uint16_t>(rng());
			core().run_state = 0;
			core().pending_levels = 0;
			const uint32_t pc = rng() % 4 == 0 ? 0x600000 + (rng() & 0xFFFE) : 0x1000;  // also from the zero page
			core().pc = pc;
			put16(0x1000, op);
			for (uint32_t a = 0x1002; a < 0x100C; a += 2) put16(a, rng());
			const int before = toln68k_get_cycles_counter();
			toln68k_emulate(static_cast<int>(rng() % 3) - 1);
			const int counted = toln68k_get_cycles_counter() - before;
			ASSERT_GT(counted, 0) << std::hex << op;
			ASSERT_EQ(core().sr & ~0x271Fu, 0u) << std::hex << op;
			ASSERT_EQ(core().run_state & TOLN68K_RUNNING, 0) << std::hex << op;
			banks.log.clear();
			++ran;
		}
	EXPECT_GT(ran, 50000 * kRounds);
}

}  // namespace
}  // namespace toln_test
