// A fixed-seed random run of the 6809 core, linked once per build: random
// code and data, interrupts and register writes between slices.  Prints a
// hash of everything the host saw (every bus access and fetch-window
// re-target with its data, each slice's result, the registers after it), so
// the three builds can be compared.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "cpu/m6809/m6809.h"
#include "host.h"
#include "common/rng.h"

namespace {

uint64_t g_hash = 0xCBF29CE484222325ull;

void mix(uint64_t v) {
	for (int i = 0; i < 8; ++i) {
		g_hash ^= (v >> (8 * i)) & 0xFF;
		g_hash *= 0x100000001B3ull;
	}
}

long g_acks = 0;
int trace_ack(int line) {
	mix(0xACu << 8 | static_cast<unsigned>(line));
	++g_acks;
	return 0;
}

}  // namespace

int main() {
	using testutil::Rng;
	Rng rng(0x5EED6809u);
	host::reset();
	host::Space &bus = host::bus16();
	bus.set_mode(host::FetchMode::MultiRegion);
	rng.fill(bus.ram);
	bus.set_region(0xC000, 0xFFFF, 1);  // a "ROM" region with its own image
	rng.fill(bus.region_image(1));
	bus.make_current();

	bus.on_read = [](uint32_t addr) {
		int v = host::bus16().ram[addr];
		mix(0x1000000ull | addr << 8 | static_cast<unsigned>(v));
		return v;
	};
	bus.on_write = [](uint32_t addr, uint32_t data) { mix(0x2000000ull | addr << 8 | (data & 0xFF)); };
	bus.on_setopbase = [](uint32_t pc) { mix(0x3000000ull | pc); };

	m6809_reset(nullptr);
	m6809_set_irq_callback(&trace_ack);

	const long kTargetCycles = 16000000;  // some 3.6 million instructions
	long cycles = 0, slices = 0, running = 0;
	while (cycles < kTargetCycles) {
		int budget = static_cast<int>(rng.below(400));
		m6809_Regs before;
		m6809_get_context(&before);
		int used = m6809_execute(budget);
		// waiting slices pass their budget without running anything
		if (!(before.wait_flags & (M6809_WAIT_FOR_INT | M6809_WAIT_SYNC))) {
			cycles += used;
			++running;
		}
		++slices;

		m6809_Regs r;
		m6809_get_context(&r);
		mix(static_cast<uint32_t>(used));
		mix(r.pc | static_cast<uint64_t>(r.prev_pc) << 32);
		mix(r.d | static_cast<uint64_t>(r.dp) << 32);
		mix(r.u | static_cast<uint64_t>(r.s) << 32);
		mix(r.x | static_cast<uint64_t>(r.y) << 32);
		mix(r.cc | r.opcode << 8 | r.irq_line[0] << 16 | static_cast<uint64_t>(r.irq_line[1]) << 24 |
		    static_cast<uint64_t>(r.wait_flags) << 32 | static_cast<uint64_t>(r.nmi_line) << 40);
		mix(static_cast<uint32_t>(r.pending_cycles) | static_cast<uint64_t>(static_cast<uint32_t>(m6809_ICount)) << 32);

		// Between slices, what a board does: lines up and down, now and then a
		// register write, a jump elsewhere, or a patch of fresh code.
		switch (rng.below(16)) {
		case 0: case 1: case 2: m6809_set_irq_line(M6809_INT_IRQ, static_cast<int>(rng.below(2))); break;
		case 3: case 4: m6809_set_irq_line(M6809_INT_FIRQ, static_cast<int>(rng.below(2))); break;
		case 5: m6809_set_nmi_line(static_cast<int>(rng.below(2))); break;
		case 6: m6809_set_reg(M6809_R_CC, rng.u32() & 0xFF); break;
		case 7:
			if (rng.one_in(8)) m6809_set_pc(rng.u32());
			break;
		case 8:
			if (rng.one_in(16)) {
				uint32_t at = rng.below(0x10000);
				for (int i = 0; i < 256; ++i) bus.ram[(at + i) & 0xFFFF] = static_cast<uint8_t>(rng.u32());
			}
			break;
		case 9:
			if (rng.one_in(64)) m6809_reset(nullptr);
			break;
		default: break;
		}
	}
	std::printf("m6809 trace %016" PRIx64 " cycles %ld slices %ld running %ld acks %ld\n", g_hash, cycles, slices,
	            running, g_acks);
	return 0;
}
