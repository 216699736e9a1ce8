// Emulated cycles of the TMS34010 core on graphics programs of our own:
// PIXBLT L,L and FILL L of 256 x 256 blocks at 8 and 16 bits per pixel,
// each block instruction in a loop that sets its registers again.
#include <benchmark/benchmark.h>

#include <vector>

#include "tms34010_bench_host.h"

namespace {

constexpr uint32_t kStart = 0x00010000;   // bit addresses
constexpr uint32_t kSource = 0x00100000;
constexpr uint32_t kDest = 0x00400000;
constexpr uint32_t kPsizeRegister = 0xC0000150;
constexpr uint32_t kControlRegister = 0xC00000B0;

enum Block : uint16_t { PIXBLT_L_L = 0x0F00, PIXBLT_B_L = 0x0F80, FILL_L = 0x0FC0 };

void movi_b(std::vector<uint16_t> &p, unsigned n, uint32_t v) {
	p.insert(p.end(), {static_cast<uint16_t>(0x09F0 | n), static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16)});
}
void movi_a(std::vector<uint16_t> &p, unsigned n, uint32_t v) {
	p.insert(p.end(), {static_cast<uint16_t>(0x09E0 | n), static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16)});
}

// PSIZE and CONTROL written once, then: SADDR, SPTCH, DADDR, DPTCH, DYDX,
// COLOR1 set, the blocks, and a jump back to the register setup.
std::vector<uint16_t> program(unsigned bits, uint32_t control, const std::vector<Block> &blocks) {
	std::vector<uint16_t> p;
	movi_a(p, 1, kPsizeRegister);
	movi_a(p, 0, bits);
	p.push_back(0x8001);  // move a0,*a1,0
	movi_a(p, 1, kControlRegister);
	movi_a(p, 0, control);
	p.push_back(0x8001);
	const size_t loop = p.size();
	for (Block b : blocks) {
		movi_b(p, 0, kSource);
		movi_b(p, 1, 256 * bits);
		movi_b(p, 2, kDest);
		movi_b(p, 3, 256 * bits);
		movi_b(p, 7, 256u << 16 | 256u);
		movi_b(p, 9, 0x5A5A5A5A);
		p.push_back(b);
	}
	const int back = static_cast<int>(loop) - static_cast<int>(p.size()) - 1;
	p.push_back(static_cast<uint16_t>(0xC000 | (back & 0xFF)));  // jruc loop
	return p;
}

template <unsigned Bits, uint32_t Control, Block... Blocks>
void load_program() {
	host::Bus29 &bus = bench::tms34010_host(kStart, program(Bits, Control, {Blocks...}));
	for (uint32_t i = 0; i < 256 * 256 * Bits / 16; ++i) bus.set_word((kSource >> 3) + 2 * i, static_cast<uint16_t>(i * 0x9E37));
	bench::tms34010_start();
}

// The block instructions hold their cost as a debt paid over slices, so
// the per-instruction rate of the other benchmarks means little here: the
// rates are emulated cycles and pixels drawn.
template <unsigned Bits, uint32_t Control, Block... Blocks>
void BM_TMS34010_Graphics(benchmark::State &state) {
	load_program<Bits, Control, Blocks...>();
	uint64_t cycles = 0;
	for (auto _ : state) cycles += static_cast<uint64_t>(tms34010_execute(1000000));
	// cycles of one pass of the loop, all blocks drawn
	constexpr uint64_t words = 256 * 256 * Bits / 16;
	uint64_t pass = 0;
	const uint64_t ppop = Control >> 10 & 31, word_cost = (ppop ? (ppop == 10 ? 4 : 2) : 2) + (Control & 0x20 ? 4 : 2);
	for (Block b : {Blocks...})
		pass += b == FILL_L ? words * word_cost : b == PIXBLT_B_L ? words * word_cost + 2 * (words * Bits / 16) : words * (word_cost + 2);
	state.counters["emulated_cycles/s"] = benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate);
	state.counters["pixels/s"] = benchmark::Counter(
	    static_cast<double>(cycles) / static_cast<double>(pass) * sizeof...(Blocks) * 65536.0, benchmark::Counter::kIsRate);
}

// The mixed workload, then each block alone; the fixed iteration counts are
// for instruction counts under callgrind (the difference of two is the cost
// of 50 slices of a million cycles).
BENCHMARK(BM_TMS34010_Graphics<8, 0, PIXBLT_L_L, FILL_L>)->Name("BM_TMS34010_Graphics8")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TMS34010_Graphics<16, 0, PIXBLT_L_L, FILL_L>)->Name("BM_TMS34010_Graphics16")->Unit(benchmark::kMillisecond);
// Each engine class: opaque and transparent replace, XOR opaque and
// transparent.
#define EACH_BLOCK(name, bits, control, block)                                                                       \
	BENCHMARK(BM_TMS34010_Graphics<bits, control, block>)->Name(name)->Unit(benchmark::kMillisecond)->Iterations(10); \
	BENCHMARK(BM_TMS34010_Graphics<bits, control, block>)->Name(name)->Unit(benchmark::kMillisecond)->Iterations(60);
EACH_BLOCK("BM_TMS34010_Pixblt8", 8, 0, PIXBLT_L_L)
EACH_BLOCK("BM_TMS34010_Pixblt16", 16, 0, PIXBLT_L_L)
EACH_BLOCK("BM_TMS34010_Fill8", 8, 0, FILL_L)
EACH_BLOCK("BM_TMS34010_Fill16", 16, 0, FILL_L)
EACH_BLOCK("BM_TMS34010_Pixblt8_trans", 8, 0x20, PIXBLT_L_L)
EACH_BLOCK("BM_TMS34010_Pixblt8_xor", 8, 10 << 10, PIXBLT_L_L)
EACH_BLOCK("BM_TMS34010_Pixblt8_xor_trans", 8, 10 << 10 | 0x20, PIXBLT_L_L)
EACH_BLOCK("BM_TMS34010_Fill8_trans", 8, 0x20, FILL_L)
EACH_BLOCK("BM_TMS34010_Fill8_xor", 8, 10 << 10, FILL_L)
EACH_BLOCK("BM_TMS34010_Fill8_xor_trans", 8, 10 << 10 | 0x20, FILL_L)
EACH_BLOCK("BM_TMS34010_Pixblt8_reverse", 8, 0x100, PIXBLT_L_L)
EACH_BLOCK("BM_TMS34010_Expand8", 8, 0, PIXBLT_B_L)
EACH_BLOCK("BM_TMS34010_Expand16", 16, 0, PIXBLT_B_L)
#undef EACH_BLOCK

}  // namespace
