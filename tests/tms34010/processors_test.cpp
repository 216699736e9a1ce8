// Several GSPs on one host: shift buffers per processor, two processors run
// by swapping contexts, and the host's saved copy reached by the host port,
// the display timers and the state save while another record is live.
#include "tms_fixture.h"

namespace tmstest {
namespace {

using ProcessorsTest = TmsTest;

TEST_F(ProcessorsTest, EachProcessorKeepsItsOwnShiftBuffer) {
	tms34010_exit();
	host::tms().active_cpu = 0;
	tms34010_reset(nullptr);
	uint16_t *first = context().shift_buffer;
	const tms34010_regs gsp0 = context();
	host::tms().active_cpu = 1;
	tms34010_reset(nullptr);
	uint16_t *second = context().shift_buffer;
	EXPECT_NE(first, second);
	EXPECT_NE(first, nullptr);
	put_context(gsp0);
	tms34010_reset(nullptr);  // processor 1 again, with processor 0's record live
	EXPECT_EQ(context().shift_buffer, second);
	const int frees = host::alloc_stats().frees_zeroru;
	// A record from elsewhere brings a pointer the core never frees.
	tms34010_regs odd = context();
	odd.shift_buffer = reinterpret_cast<uint16_t *>(static_cast<uintptr_t>(0x1230));
	put_context(odd);
	tms34010_exit();
	EXPECT_EQ(host::alloc_stats().frees_zeroru, frees + 2);
	EXPECT_EQ(host::alloc_stats().foreign_frees, 0);
	tms34010_exit();
	EXPECT_EQ(host::alloc_stats().frees_zeroru, frees + 2);
}

// Each program writes an increasing count as 32-bit fields from its own
// data address; the loops of the two differ in step and length.
std::vector<uint16_t> writer(uint32_t data, unsigned k) {
	return {0x09E2, lo(data), hi(data),  // movi data,a2
	        rr(0x8200, 5, 2),            // loop: move a5,*a2,1
	        0x0B22, 32, 0,               // addi 32,a2
	        kr(0x1000, k, 5),            // addk k,a5
	        0xC0FA};                     // jruc loop (back 6 words)
}

TEST_F(ProcessorsTest, TwoGspsBySwappingContextsMatchEachAlone) {
	const uint32_t code0 = kCode, code1 = kCode + 0x400;
	const uint32_t data0 = kData, data1 = kData + 0x8000;
	put(code0, writer(data0, 3));
	put(code1, writer(data1, 7));
	const std::vector<int> budgets = {40, 7, 100, 0, 23, 64, 1, 90};
	auto region = [](uint32_t data) {
		std::vector<uint32_t> v;
		for (uint32_t a = data; a < data + 0x2000; a += 32) v.push_back(long_at(a));
		return v;
	};
	auto clear = [&](uint32_t data) {
		for (uint32_t a = data; a < data + 0x2000; a += 32) set_long(a, 0);
	};
	// Each alone.
	std::vector<uint32_t> alone[2];
	for (int cpu = 0; cpu < 2; ++cpu) {
		host::tms().active_cpu = cpu;
		tms34010_reset(nullptr);
		tms34010_set_pc(cpu ? code1 : code0);
		for (int b : budgets) tms34010_execute(b);
		alone[cpu] = region(cpu ? data1 : data0);
		clear(cpu ? data1 : data0);
	}
	EXPECT_NE(alone[0], alone[1]);
	// Interleaved, swapping the records between slices.
	tms34010_regs ctx[2];
	for (int cpu = 0; cpu < 2; ++cpu) {
		host::tms().active_cpu = cpu;
		tms34010_reset(nullptr);
		tms34010_set_pc(cpu ? code1 : code0);
		tms34010_get_context(&ctx[cpu]);
	}
	for (int b : budgets)
		for (int cpu = 0; cpu < 2; ++cpu) {
			host::tms().active_cpu = cpu;
			tms34010_set_context(&ctx[cpu]);
			tms34010_execute(b);
			tms34010_get_context(&ctx[cpu]);
		}
	EXPECT_EQ(region(data0), alone[0]);
	EXPECT_EQ(region(data1), alone[1]);
}

TEST_F(ProcessorsTest, TheSavedCopyIsWhatTheHostPortTimersAndSaveReach) {
	host::TmsServices &s = host::tms();
	// Processor 0's record goes to the host's save area; processor 1's is live.
	s.active_cpu = 0;
	tms34010_reset(nullptr);
	tms34010_regs gsp0 = context();
	gsp0.io_regs[TMS34010_VTOTAL] = 262;
	gsp0.io_regs[TMS34010_VEBLNK] = 20;
	gsp0.io_regs[TMS34010_DPYSTRT] = 0x7770;
	std::memcpy(s.save_area[0], &gsp0, sizeof gsp0);
	s.saving[0] = true;
	s.active_cpu = 1;
	tms34010_reset(nullptr);
	const tms34010_regs live = context();
	auto saved = [&] {
		tms34010_regs r;
		std::memcpy(&r, s.save_area[0], sizeof r);
		return r;
	};
	// The host port: address registers and a data write into the GSP's own
	// VSBLNK register arm processor 0's timers from its saved copy.
	const uint32_t vsblnk = 0xC0000000u + TMS34010_VSBLNK * 16;
	tms34010_host_w(0, TMS34010_HOST_ADDRESS_L, lo(vsblnk));
	tms34010_host_w(0, TMS34010_HOST_ADDRESS_H, hi(vsblnk));
	tms34010_host_w(0, TMS34010_HOST_DATA, 250);
	EXPECT_EQ(saved().io_regs[TMS34010_VSBLNK], 250);
	EXPECT_EQ(saved().io_regs[TMS34010_HSTADRL], lo(vsblnk));
	EXPECT_EQ(s.armed_timers(), 2);
	// The vertical-blank callback reloads DPYADR in the saved copy.
	host::tms_advance(s.frame_ticks());
	EXPECT_EQ(saved().io_regs[TMS34010_DPYADR], 0x7770);
	EXPECT_EQ(s.armed_timers(), 2) << "each callback re-arms itself";
	// The save writes the saved copy.
	StateFile file;
	tms34010_state_save(0, &file);
	ASSERT_EQ(file.bytes.size(), 1164u);
	EXPECT_EQ(file.bytes[0x400 + 2 * TMS34010_VSBLNK], 250);
	// The live record saw none of it.
	const tms34010_regs after = context();
	EXPECT_EQ(std::memcmp(after.io_regs, live.io_regs, sizeof live.io_regs), 0);
	EXPECT_EQ(after.pc, live.pc);
}

}  // namespace
}  // namespace tmstest
