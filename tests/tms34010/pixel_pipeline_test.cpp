// The pixel pipeline: the reader and writer that CONTROL, PSIZE and DPYCTL
// select, against a reference table of the raster operations, with the bus
// calls each writer may make; the shift-register forms.
#include <random>

#include "tms_fixture.h"

namespace tmstest {
namespace {

class PixelTest : public TmsTest {
protected:
	static void select(uint32_t psize, uint32_t control, uint32_t dpyctl = 0) {
		tms34010_io_register_w(TMS34010_PSIZE * 2, static_cast<int>(psize));
		tms34010_io_register_w(TMS34010_CONTROL * 2, static_cast<int>(control));
		tms34010_io_register_w(TMS34010_DPYCTL * 2, static_cast<int>(dpyctl));
	}
};

// Bits of the single pixels PSIZE gives: 2, 4, 8 and 16 as they say, any
// other value one bit.
unsigned pixel_bits(uint32_t psize) { return psize == 2 || psize == 4 || psize == 8 || psize == 16 ? psize : 1; }

// The raster operations on single pixels, written from their table.
uint32_t reference_op(unsigned ppop, uint32_t s, uint32_t d, uint32_t psize) {
	const uint32_t limit = 0xFFFFFFFFu >> ((32 - psize) & 31);
	switch (ppop) {
	case 1: return s & d;
	case 2: return s & ~d;
	case 3: return 0;
	case 4: return s | ~d;
	case 5: return ~(s ^ d);
	case 6: return ~d;
	case 7: return ~(s | d);
	case 8: return s | d;
	case 9: return d;
	case 10: return s ^ d;
	case 11: return ~s & d;
	case 12: return 0xFFFF;
	case 13: return ~s | d;
	case 14: return ~(s & d);
	case 15: return ~s;
	case 16: return s + d;
	case 17: return static_cast<int32_t>(limit) < static_cast<int32_t>(s + d) ? limit : s + d;
	case 18: return d - s;
	case 19: return s < d ? d - s : 0;
	case 20: return s > d ? s : d;
	case 21: return s < d ? s : d;
	default: return s;  // replace
	}
}

struct Outcome {
	uint16_t word;
	size_t reads, writes;
};

// One pixel write from a word `before`, as the writer must do it.
Outcome reference_write(uint32_t psize, unsigned ppop, bool transparent, unsigned pos, uint32_t value, uint16_t before) {
	const unsigned n = pixel_bits(psize);
	const uint32_t m = n == 16 ? 0xFFFF : (1u << n) - 1;
	const uint32_t v = value & m, old = (before >> pos) & m;
	const bool raster = ppop >= 1 && ppop <= 21;
	if (transparent && !raster && v == 0) return {before, 0, 0};
	const uint32_t r = raster ? reference_op(ppop, v, old, psize) & m : v;
	const size_t reads = (n == 16 && !raster) ? 0 : 1;
	if (transparent && raster && r == 0) return {before, reads, 0};
	return {static_cast<uint16_t>((before & ~(m << pos)) | r << pos), reads, 1};
}

// Every pixel size (with PSIZE 0 and 3, which take the one-bit functions
// and their own saturation limits) x plain, raster, transparent and
// raster-transparent writers x PPOP 0-31: exhaustive over source and
// destination up to 4 bits, random for 8 and 16, each at every pixel
// position of a word, with the memory word and the bus calls.
TEST_F(PixelTest, WritersFollowTheReferenceTableWithTheirBusCalls) {
	std::mt19937 rng(34010);
	const uint32_t sizes[] = {0, 1, 2, 3, 4, 8, 16};
	const uint32_t bit = kData + 0x100;
	for (uint32_t psize : sizes) {
		const unsigned n = pixel_bits(psize);
		const uint32_t m = n == 16 ? 0xFFFF : (1u << n) - 1;
		for (unsigned ppop = 0; ppop < 32; ++ppop)
			for (int t = 0; t < 2; ++t) {
				select(psize, ppop << 10 | (t ? 0x20 : 0));
				const tms34010_regs r = context();
				ASSERT_NE(r.pixel_write, nullptr);
				const int cases = n <= 4 ? static_cast<int>((m + 1) * (m + 1)) : 300;
				for (int c = 0; c < cases; ++c) {
					uint32_t s, d;
					if (n <= 4) {
						s = static_cast<uint32_t>(c) % (m + 1);
						d = static_cast<uint32_t>(c) / (m + 1);
					} else {
						s = rng() & m;
						d = rng() & m;
						if (c < 4) s = c & 1 ? 0 : m;  // zero and full sources always
					}
					// bits above the pixel size play no part
					const uint32_t value = s | (rng() & ~m);
					for (unsigned pos = 0; pos < 16; pos += n) {
						const uint16_t background = static_cast<uint16_t>(rng());
						const uint16_t before = static_cast<uint16_t>((background & ~(m << pos)) | d << pos);
						host::bus29().set_word(bit >> 3, before);
						const Outcome want = reference_write(psize, ppop, t, pos, value, before);
						host::log_clear();
						host::log_enable(true);
						// an address with bits below the pixel's alignment set
						r.pixel_write(bit + pos + (rng() % n), value);
						host::log_enable(false);
						size_t reads = 0, writes = 0;
						for (const host::Access &a : host::log()) {
							ASSERT_EQ(a.addr, bit >> 3);
							reads += a.op == host::Op::ReadWord;
							writes += a.op == host::Op::WriteWord;
						}
						ASSERT_EQ(host::log().size(), reads + writes);
						ASSERT_EQ(word_at(bit), want.word)
						    << "PSIZE " << psize << " PPOP " << ppop << " T " << t << " S " << s << " D " << d
						    << " pos " << pos;
						ASSERT_EQ(reads, want.reads) << "PSIZE " << psize << " PPOP " << ppop << " T " << t;
						ASSERT_EQ(writes, want.writes) << "PSIZE " << psize << " PPOP " << ppop << " T " << t;
					}
				}
			}
	}
}

TEST_F(PixelTest, ReadersTakeThePixelAtEveryAddressOfItsWord) {
	host::bus29().set_word(0x200, 0x12A7);
	const struct {
		uint32_t psize;
		uint32_t want[16];
	} cases[] = {
	    {1, {1, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0}},
	    {2, {3, 3, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0, 1, 1, 0, 0}},
	    {4, {7, 7, 7, 7, 0xA, 0xA, 0xA, 0xA, 2, 2, 2, 2, 1, 1, 1, 1}},
	    {8, {0xA7, 0xA7, 0xA7, 0xA7, 0xA7, 0xA7, 0xA7, 0xA7, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12}},
	    {16, {0x12A7, 0x12A7, 0x12A7, 0x12A7, 0x12A7, 0x12A7, 0x12A7, 0x12A7, 0x12A7, 0x12A7, 0x12A7, 0x12A7, 0x12A7,
	          0x12A7, 0x12A7, 0x12A7}},
	};
	for (const auto &c : cases) {
		select(c.psize, 0);
		const tms34010_regs r = context();
		for (uint32_t i = 0; i < 16; ++i) {
			host::log_clear();
			host::log_enable(true);
			EXPECT_EQ(r.pixel_read(0x1000 + i), c.want[i]) << "PSIZE " << c.psize << " bit " << i;
			host::log_enable(false);
			EXPECT_EQ(host::log().size(), 1u);
		}
	}
}

TEST_F(PixelTest, SelectionFollowsEveryRegisterThatChoosesIt) {
	// 16-bit plain writer: no read; the same after PSIZE moves away and back
	select(16, 0);
	context().pixel_write(0x1000, 0xBEEF);
	EXPECT_EQ(word_at(0x1000), 0xBEEF);
	// PSIZE 3: one-bit single pixels
	select(3, 0);
	context().pixel_write(0x1004, 0xFF);
	EXPECT_EQ(word_at(0x1000), 0xBEFF);
	// a transparency switch alone re-selects
	select(8, 0x20);
	context().pixel_write(0x1008, 0x100);
	EXPECT_EQ(word_at(0x1000), 0xBEFF) << "transparent zero pixel";
	// a state copied in with a foreign raster operation gets its own back
	select(8, 10 << 10);
	tms34010_regs r = context();
	r.raster_op = nullptr;
	r.pixel_write = nullptr;
	put_context(r);
	context().pixel_write(0x1000, 0xFF);
	EXPECT_EQ(word_at(0x1000), 0xBE00) << "XOR";
}

struct ShiftCall {
	bool to_memory;
	uint32_t address;
};
std::vector<ShiftCall> &shift_calls() {
	static std::vector<ShiftCall> calls;
	return calls;
}
void memory_to_shift(uint32_t address, uint16_t *buffer) {
	shift_calls().push_back({false, address});
	buffer[0] = static_cast<uint16_t>(0x5A00 | (address & 0xFF));
}
void shift_to_memory(uint32_t address, uint16_t *) { shift_calls().push_back({true, address}); }

TEST_F(PixelTest, ShiftRegisterModeExchangesTheRegisterInsteadOfMemory) {
	static const Tms34010Config config = {0, nullptr, memory_to_shift, shift_to_memory, nullptr, nullptr};
	tms34010_reset(const_cast<Tms34010Config *>(&config));
	shift_calls().clear();
	for (uint32_t control : {0x0000u, 0x0020u, 0x2820u}) {
		select(8, control, 0x0800);
		const tms34010_regs r = context();
		host::log_clear();
		host::log_enable(true);
		r.pixel_write(0x1238, 0);  // value, transparency and raster operation play no part
		EXPECT_EQ(r.pixel_read(0x1235), 0x5A35u) << "the first word of the buffer, not a pixel";
		host::log_enable(false);
		EXPECT_TRUE(data_log().empty());
	}
	ASSERT_EQ(shift_calls().size(), 6u);
	for (size_t i = 0; i < 6; i += 2) {
		EXPECT_TRUE(shift_calls()[i].to_memory);
		EXPECT_EQ(shift_calls()[i].address, 0x1238u);
		EXPECT_FALSE(shift_calls()[i + 1].to_memory);
		EXPECT_EQ(shift_calls()[i + 1].address, 0x1235u);
	}
	// DPYCTL bit 11 clear: memory again
	select(8, 0, 0);
	context().pixel_write(0x1238, 0x77);
	EXPECT_EQ(word_at(0x1230), 0x7700);
}

// A failed buffer allocation and missing callbacks leave nothing to call:
// reads give zeros, writes do nothing.
TEST_F(PixelTest, ShiftRegisterModeWithoutBufferOrCallbacksIsSafe) {
	static const Tms34010Config config = {0, nullptr, memory_to_shift, shift_to_memory, nullptr, nullptr};
	shift_calls().clear();
	tms34010_exit();
	host::alloc_fail_after(0);
	tms34010_reset(const_cast<Tms34010Config *>(&config));
	host::alloc_fail_after(-1);
	ASSERT_EQ(context().shift_buffer, nullptr);
	select(8, 0, 0x0800);
	tms34010_regs r = context();
	r.pixel_write(0x1238, 0x55);
	EXPECT_EQ(r.pixel_read(0x1238), 0u);
	EXPECT_TRUE(shift_calls().empty()) << "no callback gets a null buffer";
	// with a buffer but no callbacks: the buffer's word, untouched
	tms34010_reset(nullptr);
	ASSERT_NE(context().shift_buffer, nullptr);
	context().shift_buffer[0] = 0x1357;
	select(8, 0, 0x0800);
	r = context();
	r.pixel_write(0x1238, 0x55);
	EXPECT_EQ(r.pixel_read(0x1238), 0x1357u);
	EXPECT_TRUE(shift_calls().empty());
}

}  // namespace
}  // namespace tmstest
