/*
 * Tests the host the CPU cores run against: its 16-bit and 32-bit memory, ports, fetch windows,
 * access log and allocator. The tests act through the C entry points or the Space objects and read
 * the result back through the other side, so both views must agree. This state is global, so the
 * fixture resets the host before each of its tests, while the allocator test resets its own
 * counters at both ends.
 */
#include <gtest/gtest.h>

#include "cpu/host_interface.h"
#include "host.h"

namespace {

class HostTest : public ::testing::Test {
protected:
	void SetUp() override { host::reset(); }
};

TEST_F(HostTest, FlatModeWindowIsDataMemory) {
	host::bus16().load(0x1234, {0xAB});
	EXPECT_EQ(OP_ROM, OP_RAM);
	EXPECT_EQ(OP_ROM[0x1234], 0xAB);
	cpu_writemem16(0x1234, 0x1CD);  // only the low byte is kept
	EXPECT_EQ(OP_ROM[0x1234], 0xCD);
	EXPECT_EQ(cpu_readmem16(0x1234), 0xCD);
}

TEST_F(HostTest, LogKeepsOrderAndRawValues) {
	host::log_enable(true);
	cpu_writemem16(0x10, 0x345);
	cpu_readmem16(0x10);
	cpu_writeport(0x1234, 7);
	host::ports().in_values[0x55] = 0x42;
	cpu_readport(0x55);
	cpu_setOPbase16(0x200);
	// The log holds the full 0x345 passed to the write, while the read gives the 0x45 that memory
	// kept.
	std::vector<host::Access> want = {
		{host::Op::Write, 0x10, 0x345},
		{host::Op::Read, 0x10, 0x45},
		{host::Op::PortOut, 0x1234, 7},
		{host::Op::PortIn, 0x55, 0x42},
		{host::Op::SetOpBase, 0x200, 0},
	};
	EXPECT_EQ(host::log(), want) << host::to_string(host::log());
}

TEST_F(HostTest, OutOfRangeAddressesAreCountedNotFollowed) {
	EXPECT_EQ(cpu_readmem16(0x10000), 0);
	cpu_writemem16(-1, 5);
	// One bad read plus one bad write; -1 as an unsigned address is 0xFFFFFFFF, hence the highest
	// address.
	EXPECT_EQ(host::bus16().bad_addresses, 2u);
	EXPECT_EQ(host::bus16().highest_address, 0xFFFFFFFFu);
}

TEST_F(HostTest, MultiRegionRetargetsPerPage) {
	host::Space &s = host::bus16();
	s.set_mode(host::FetchMode::MultiRegion);
	s.set_region(0x8000, 0xFFFF, 2);
	s.region_image(2)[0x8000] = 0x99;
	s.make_current();
	// Mapping 0x8000 to region 2 does not move the window by itself; it stays on region 0 until
	// the setOPbase call. The map has one entry per 16 bytes, so 0x8000 is entry 0x800.
	EXPECT_EQ(ophw, 0);
	EXPECT_EQ(cur_mrhard[0x8000 >> 4], 2);
	cpu_setOPbase16(0x8000);
	EXPECT_EQ(ophw, 2);
	EXPECT_EQ(OP_ROM[0x8000], 0x99);
	EXPECT_EQ(OP_ROM, s.region_image(2).data());
}

TEST_F(HostTest, SplitModeHasTwoImages) {
	host::Space &s = host::bus16();
	s.set_mode(host::FetchMode::Split);
	s.make_current();
	s.rom_image[5] = 1;
	s.operand_image[5] = 2;
	EXPECT_NE(OP_ROM, OP_RAM);
	EXPECT_EQ(OP_ROM[5], 1);
	EXPECT_EQ(OP_RAM[5], 2);
}

// A reset must leave no memory of the previous test, however it was
// written: through the bus functions, the fast path or the image itself.
TEST_F(HostTest, ResetForgetsEveryWriteOfBothFamilies) {
	cpu_writemem16(0x0100, 0x11);
	// This store passes through no host function, so a reset that cleared only what the bus
	// functions wrote would miss it.
	host::bus16().ram[0x0200] = 0x22;
	host::bus16().set_region(0x0000, 0x00FF, 1);
	host::bus32().set_byte(0x123456, 0x33);
	cpu_writemem32_dword(0xFFF000, 0x44556677);
	host::bus32().make_current();
	host::bus16().make_current();
	host::reset();
	EXPECT_EQ(cpu_readmem16(0x0100), 0);
	EXPECT_EQ(host::bus16().ram[0x0200], 0);
	EXPECT_EQ(host::bus16().region_of(0x0000), 0);
	EXPECT_EQ(host::bus32().byte_at(0x123456), 0);
	EXPECT_EQ(cpu_readmem32_dword(0xFFF000), 0);
	// A second reset with nothing written in between still leaves zeros.
	host::bus32().set_byte(0x10, 0x55);
	host::reset();
	host::reset();
	EXPECT_EQ(host::bus32().byte_at(0x10), 0);
}

TEST(HostAllocTest, CountsAndDetectsBadFrees) {
	host::alloc_reset();
	void *a = _malloc(16);
	void *b = _malloc(32);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(host::alloc_stats().live_blocks, 2);
	_free(a);
	zeroru_free(b);
	// Neither bad free may count as a normal one or push live_blocks below 0.
	_free(a);
	int local;
	_free(&local);
	const host::AllocStats &st = host::alloc_stats();
	EXPECT_EQ(st.live_blocks, 0);
	EXPECT_EQ(st.frees_free, 1);
	EXPECT_EQ(st.frees_zeroru, 1);
	EXPECT_EQ(st.double_frees, 1);
	EXPECT_EQ(st.foreign_frees, 1);
	host::alloc_fail_after(1);
	void *c = _malloc(8);
	EXPECT_NE(c, nullptr);
	EXPECT_EQ(_malloc(8), nullptr);
	EXPECT_EQ(host::alloc_stats().failed_allocations, 1);
	_free(c);
	host::alloc_reset();
}

}  // namespace
