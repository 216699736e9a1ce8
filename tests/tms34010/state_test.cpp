// Saved state: the file's layout, a round trip that resumes exactly, the
// host's saved copy, and files that are short or random.
#include <random>

#include "state_files.h"

#include "tms_fixture.h"

namespace tmstest {
namespace {

using StateTest = TmsTest;

uint32_t le32(const std::vector<uint8_t> &b, size_t at) {
	return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

TEST_F(StateTest, FileLayout) {
	tms34010_regs r = context();
	r.opcode = 0x1234;
	r.pc = 0xCAFEBAB0;
	r.st_copy = 0x5A5A5A5A;
	for (unsigned i = 0; i < 15; ++i) {
		B(r, i) = 0xB0000000u | i;
		A(r, i) = 0xA0000000u | i;
	}
	SP(r) = 0x00123450;
	r.regs[1] = 0x77777777;  // an unused word, kept as held
	r.n_flag = 0x80000000u;
	r.not_z = 0;
	r.fs0 = 7;
	r.fs1 = 20;
	r.io_regs[TMS34010_DPYINT] = 0x0042;
	r.io_regs[TMS34010_REFCNT] = 0xBEEF;
	r.tms34020_mode = 1;
	r.last_address_line = -3;
	put_context(r);
	context().shift_buffer[0] = 0x2211;
	context().shift_buffer[1] = 0x4433;
	tms34010_ICount = -77;
	StateFile file;
	tms34010_state_save(0, &file);
	const std::vector<uint8_t> &b = file.bytes;
	ASSERT_EQ(b.size(), 1164u);
	EXPECT_EQ(le32(b, 0x000), 0x1234u);
	EXPECT_EQ(le32(b, 0x004), 0xCAFEBAB0u);
	EXPECT_EQ(le32(b, 0x008), 0x5A5A5A5Au);
	for (unsigned i = 0; i < 15; ++i) {
		EXPECT_EQ(le32(b, 0x00C + 0x40 * i), 0xB0000000u | i);
		EXPECT_EQ(le32(b, 0x390 + 4 * i), 0xA0000000u | i);
	}
	EXPECT_EQ(le32(b, 0x3CC), 0x00123450u);
	EXPECT_EQ(le32(b, 0x010), 0x77777777u);
	EXPECT_EQ(le32(b, 0x3D0), 0x80000000u);
	EXPECT_EQ(le32(b, 0x3D8), 0u) << "not_z";
	EXPECT_EQ(le32(b, 0x3F0), 7u);
	EXPECT_EQ(le32(b, 0x3F4), 20u);
	EXPECT_EQ(le32(b, 0x3F8), 7u) << "field_step0";
	EXPECT_EQ(b[0x400 + 2 * TMS34010_DPYINT], 0x42);
	EXPECT_EQ(b[0x400 + 2 * TMS34010_REFCNT + 1], 0xBE);
	EXPECT_EQ(le32(b, 0x444), 1u);
	EXPECT_EQ(le32(b, 0x47C), static_cast<uint32_t>(-3));
	EXPECT_EQ(le32(b, 0x484), static_cast<uint32_t>(-77));
	EXPECT_EQ(le32(b, 0x488), 0x44332211u);
	// Pointer slots are written as zeros.
	for (size_t at : {0x448, 0x44C, 0x450, 0x454, 0x458, 0x45C, 0x468, 0x474, 0x478, 0x480})
		EXPECT_EQ(le32(b, at), 0u) << std::hex << at;
}

// Save after k slices and run m more; a fresh core that loads the file over
// the same memory runs the same m slices with the same bus traffic.
TEST_F(StateTest, RoundTripResumesExactly) {
	// A loop that reads, adds and writes fields and calls a subroutine.
	const std::vector<uint16_t> program = {
		0x09E2, lo(kData), hi(kData),  // movi kData,a2
		0x09C3, 0x0010,                // movi 16,a3
		0x9444,                        // loop: move *a2+,a4
		0x4085,                        // add a4,a5
		0xB0A2, 0xFFF0,                // move a5,*a2(-16)
		0x0D5F, lo(kCode + 0x400), hi(kCode + 0x400),  // calla sub
		0x3D03,                        // dsjs a3,loop (back 8 words)
		0xC0F2,                        // jruc start (back 14 words)
	};
	put(kCode, program);
	put(kCode + 0x400, {0x1026, 0x0960});  // sub: addk 1,a6; rets
	for (unsigned i = 0; i < 32; ++i) host::bus29().set_word((kData >> 3) + 2 * i, static_cast<uint16_t>(i * 3));
	tms34010_regs r = context();
	r.pc = kCode;
	SP(r) = kStack;
	put_context(r);
	for (int k = 0; k < 7; ++k) tms34010_execute(13);
	StateFile file;
	tms34010_state_save(0, &file);
	std::vector<uint8_t> memory(host::bus29().ram.begin() + (kData >> 3) - 0x100, host::bus29().ram.begin() + (kData >> 3) + 0x400);
	std::vector<uint8_t> stack(host::bus29().ram.begin() + (kStack >> 3) - 0x100, host::bus29().ram.begin() + (kStack >> 3));
	auto run = [] {
		host::log_clear();
		host::log_enable(true);
		std::vector<int> used;
		for (int m = 0; m < 9; ++m) used.push_back(tms34010_execute(11));
		host::log_enable(false);
		return std::make_pair(used, host::log());
	};
	const auto first = run();
	const tms34010_regs end1 = context();

	tms34010_exit();
	std::copy(memory.begin(), memory.end(), host::bus29().ram.begin() + (kData >> 3) - 0x100);
	std::copy(stack.begin(), stack.end(), host::bus29().ram.begin() + (kStack >> 3) - 0x100);
	tms34010_reset(nullptr);
	tms34010_set_irq_callback(record_ack);
	tms34010_state_load(0, &file);
	EXPECT_EQ(file.short_reads, 0u);
	const auto second = run();
	const tms34010_regs end2 = context();
	EXPECT_EQ(first.first, second.first);
	EXPECT_EQ(first.second, second.second);
	EXPECT_EQ(std::memcmp(end1.regs, end2.regs, sizeof end1.regs), 0);
	EXPECT_EQ(end1.pc, end2.pc);
	EXPECT_EQ(end1.n_flag, end2.n_flag);
	EXPECT_EQ(end1.not_z, end2.not_z);
	EXPECT_EQ(end2.irq_ack, &record_ack) << "the load keeps the installed callback";
	EXPECT_EQ(end2.field_read0, &rfield_z_16);
}

// The host keeps its files compressed; a file that went through zlib loads
// as the plain one does.
TEST_F(StateTest, CompressedHostFileRoundTrip) {
#ifdef HOST_HAS_ZLIB
	tms34010_regs r = context();
	A(r, 7) = 0x13572468;
	r.io_regs[TMS34010_CONTROL] = 0x00C0;
	put_context(r);
	StateFile file;
	tms34010_state_save(0, &file);
	const int live_blocks = host::alloc_stats().live_blocks;
	const int allocations = host::alloc_stats().allocations;
	const std::vector<uint8_t> stored = host::compress_state(file);
	ASSERT_FALSE(stored.empty());
	EXPECT_LT(stored.size(), file.bytes.size());
	EXPECT_GT(host::alloc_stats().allocations, allocations) << "zlib allocates through _malloc";
	EXPECT_EQ(host::alloc_stats().live_blocks, live_blocks) << "and releases through _free";
	StateFile back;
	ASSERT_TRUE(host::decompress_state(stored, back));
	EXPECT_EQ(back.bytes, file.bytes);
	tms34010_reset(nullptr);
	tms34010_set_irq_callback(record_ack);
	tms34010_state_load(0, &back);
	EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0 + 7), 0x13572468u);
	EXPECT_EQ(context().window_mode, 3u);
	std::vector<uint8_t> corrupt = stored;
	corrupt[corrupt.size() / 2] ^= 0xFF;
	StateFile bad;
	host::decompress_state(corrupt, bad);
	tms34010_state_load(0, &bad);  // whatever it inflated to, short or wrong
	EXPECT_EQ(host::alloc_stats().live_blocks, live_blocks);
#else
	GTEST_SKIP() << "no zlib in this build";
#endif
}

TEST_F(StateTest, TheHostsSavedCopyIsWhatIsSavedAndLoaded) {
	tms34010_regs held = context();
	held.pc = 0x1110;
	held.shift_buffer = nullptr;
	std::memcpy(host::tms().save_area[1], &held, sizeof held);
	host::tms().saving[1] = true;
	StateFile file;
	tms34010_state_save(1, &file);
	ASSERT_EQ(file.bytes.size(), 1164u);
	EXPECT_EQ(le32(file.bytes, 4), 0x1110u);
	EXPECT_EQ(le32(file.bytes, 0x488), 0u) << "no buffer, zeros";
	// Loading processor 1 changes its copy, not the live record.
	file.bytes[4] = 0x20;
	const tms34010_regs live = context();
	tms34010_state_load(1, &file);
	tms34010_regs copy;
	std::memcpy(&copy, host::tms().save_area[1], sizeof copy);
	EXPECT_EQ(copy.pc, 0x1120u);
	EXPECT_EQ(context().pc, live.pc);
	EXPECT_EQ(host::tms().armed_timers(), 2) << "the load arms processor 1's display timers";
	// A second load does not start a second chain.
	file.read_pos = 0;
	tms34010_state_load(1, &file);
	EXPECT_EQ(host::tms().armed_timers(), 2);
}

TEST_F(StateTest, ShortAndRandomFilesLoadSafely) {
#if defined(__SANITIZE_ADDRESS__) || defined(__mips__)
	constexpr int kFiles = 1000;
#else
	constexpr int kFiles = 10000;
#endif
	std::mt19937 rng(1164);
	const Tms34010Config *config = context().config;
	for (int i = 0; i < kFiles; ++i) {
		StateFile file;
		file.bytes.resize(rng() % 1300);
		for (uint8_t &byte : file.bytes) byte = static_cast<uint8_t>(rng());
		tms34010_state_load(0, &file);
		tms34010_regs r = context();
		ASSERT_EQ(r.config, config);
		ASSERT_EQ(r.irq_ack, &record_ack);
		ASSERT_LT(r.fs0, 32u);
		ASSERT_LT(r.fs1, 32u);
		ASSERT_EQ(r.field_step0, r.fs0 ? r.fs0 : 32u);
		ASSERT_LT(r.y_shift, 16u);
		ASSERT_LE(r.x_shift, 4u);
		ASSERT_EQ(r.window_mode, (r.io_regs[TMS34010_CONTROL] >> 6) & 3u);
		// Run what was loaded, unless it halted itself.
		if (!(r.io_regs[TMS34010_HSTCTLH] & 0x8000) && i % 10 == 0) {
			r.io_regs[TMS34010_INTPEND] = 0;
			put_context(r);
			tms34010_execute(50);
		}
	}
	EXPECT_EQ(host::bus29().bad_addresses, 0u);
	host::bus29().bad_addresses = 0;
}

}  // namespace
}  // namespace tmstest
