// Field readers and writers of every size at every bit offset against a
// bit-array model of memory, and the exact bus calls each makes.
#include <random>

#include "tms_fixture.h"

namespace tmstest {
namespace {

using Reader = uint32_t (*)(uint32_t);
using SReader = int32_t (*)(uint32_t);
using Writer = void (*)(uint32_t, uint32_t);

// Index N = 1..32.
const Reader kReadZ[33] = {nullptr,     rfield_z_01, rfield_z_02, rfield_z_03, rfield_z_04, rfield_z_05, rfield_z_06,
                           rfield_z_07, rfield_z_08, rfield_z_09, rfield_z_10, rfield_z_11, rfield_z_12, rfield_z_13,
                           rfield_z_14, rfield_z_15, rfield_z_16, rfield_z_17, rfield_z_18, rfield_z_19, rfield_z_20,
                           rfield_z_21, rfield_z_22, rfield_z_23, rfield_z_24, rfield_z_25, rfield_z_26, rfield_z_27,
                           rfield_z_28, rfield_z_29, rfield_z_30, rfield_z_31, rfield_32};
// One entry shorter than the other two tables: a 32-bit field has no bits left to extend, so index
// 32 doesn't exist here and callers must keep N below 32.
const SReader kReadS[32] = {nullptr,     rfield_s_01, rfield_s_02, rfield_s_03, rfield_s_04, rfield_s_05, rfield_s_06,
                            rfield_s_07, rfield_s_08, rfield_s_09, rfield_s_10, rfield_s_11, rfield_s_12, rfield_s_13,
                            rfield_s_14, rfield_s_15, rfield_s_16, rfield_s_17, rfield_s_18, rfield_s_19, rfield_s_20,
                            rfield_s_21, rfield_s_22, rfield_s_23, rfield_s_24, rfield_s_25, rfield_s_26, rfield_s_27,
                            rfield_s_28, rfield_s_29, rfield_s_30, rfield_s_31};
const Writer kWrite[33] = {nullptr,   wfield_01, wfield_02, wfield_03, wfield_04, wfield_05, wfield_06, wfield_07, wfield_08,
                           wfield_09, wfield_10, wfield_11, wfield_12, wfield_13, wfield_14, wfield_15, wfield_16, wfield_17,
                           wfield_18, wfield_19, wfield_20, wfield_21, wfield_22, wfield_23, wfield_24, wfield_25, wfield_26,
                           wfield_27, wfield_28, wfield_29, wfield_30, wfield_31, wfield_32};

// Memory bit n is bit n & 7 of byte n >> 3.
bool bit_at(uint32_t bit) { return (host::bus29().byte_at(bit >> 3) >> (bit & 7)) & 1; }

class FieldTest : public TmsTest {};

// For each size and offset the expected result is built one bit at a time through bit_at, so the
// word, long and split paths of the field functions are all held to the same simple rule.
TEST_F(FieldTest, EverySizeAndOffsetAgainstABitModel) {
	// The fixed seed makes the sequence of values repeatable, so a failing N and s fail again on
	// the next run.
	std::mt19937 rng(34010);
	constexpr uint32_t base = kData;  // a multiple of 64
	for (unsigned n = 1; n <= 32; ++n) {
		for (unsigned s = 0; s < 16; ++s) {
			// Four words around the field, random; words before and after too.
			std::vector<uint8_t> before(16);
			for (auto &b : before) b = static_cast<uint8_t>(rng());
			// Loads 16 bytes from 4 bytes below base, which is bits base - 32 to base + 95. The
			// widest reach, 32 bits at s = 15, ends at base + 46, so there are random bits on both
			// sides of every field.
			host::bus29().load((base >> 3) - 4, before);
			const uint32_t at = base + s;
			uint32_t model = 0;
			// The field's lowest address holds its least significant bit.
			for (unsigned i = 0; i < n; ++i) model |= static_cast<uint32_t>(bit_at(at + i)) << i;
			EXPECT_EQ(kReadZ[n](at), model) << "N " << n << " s " << s;
			// Besides the missing table entry, N = 32 would make the shift by n below undefined.
			if (n < 32) {
				const bool top = (model >> (n - 1)) & 1;
				// With N = 4 and a model of 0xA, bit 3 is set, so the result is 0xA | 0xFFFFFFF0 =
				// 0xFFFFFFFA; a model of 0x5 stays 0x5.
				const uint32_t ext = top ? model | ~((1u << n) - 1) : model;
				EXPECT_EQ(static_cast<uint32_t>(kReadS[n](at)), ext) << "N " << n << " s " << s;
			}
			// Write a value with bits above N set: only the field changes.
			const uint32_t value = rng() | 0x80000000u;
			// Has to be filled before the write, since bit_at reads live memory and the bits
			// outside the field must keep their old values.
			std::vector<bool> expect;
			for (uint32_t b = base - 32; b < base + 96; ++b) {
				const bool inside = b >= at && b < at + n;
				// At s = 3 and N = 4, bits base + 3 to base + 6 take value bits 0 to 3. The inside
				// test also keeps the shift count below 32.
				expect.push_back(inside ? ((value >> (b - at)) & 1) : bit_at(b));
			}
			kWrite[n](at, value);
			for (uint32_t b = base - 32, i = 0; b < base + 96; ++b, ++i)
				ASSERT_EQ(bit_at(b), expect[i]) << "N " << n << " s " << s << " bit " << b - base;
		}
	}
}

// The bus calls of each case, as kinds and byte addresses from the field's
// word address a.
struct Pattern {
	unsigned n, s;
	std::vector<std::pair<host::Op, uint32_t>> reads;   // read pattern
	std::vector<std::pair<host::Op, uint32_t>> writes;  // write pattern
};

using host::Op;
// The span s + N picks the access: up to 16 bits fit a word (10 + 6), up to 32 a long (10 + 7 =
// 17), and beyond that a second access at byte 4 follows (24 + 12 = 36). Writes that cover whole
// bytes, a whole word or a whole long skip the read; the others must read first to keep the
// neighbouring bits. Order counts too: a split 24- or 31-bit write finishes its long before
// touching the word, while a split 32-bit write reads both longs before writing either.
const Pattern kPatterns[] = {
	{1, 15, {{Op::ReadWord, 0}}, {{Op::ReadWord, 0}, {Op::WriteWord, 0}}},
	{10, 6, {{Op::ReadWord, 0}}, {{Op::ReadWord, 0}, {Op::WriteWord, 0}}},
	{10, 7, {{Op::ReadLong, 0}}, {{Op::ReadLong, 0}, {Op::WriteLong, 0}}},
	{8, 0, {{Op::Read, 0}}, {{Op::Write, 0}}},
	{8, 8, {{Op::Read, 1}}, {{Op::Write, 1}}},
	{8, 3, {{Op::ReadWord, 0}}, {{Op::ReadWord, 0}, {Op::WriteWord, 0}}},
	{8, 9, {{Op::ReadLong, 0}}, {{Op::ReadLong, 0}, {Op::WriteLong, 0}}},
	{16, 0, {{Op::ReadWord, 0}}, {{Op::WriteWord, 0}}},
	{16, 1, {{Op::ReadLong, 0}}, {{Op::ReadLong, 0}, {Op::WriteLong, 0}}},
	{17, 0, {{Op::ReadLong, 0}}, {{Op::ReadLong, 0}, {Op::WriteLong, 0}}},
	{24, 8, {{Op::ReadLong, 0}}, {{Op::ReadLong, 0}, {Op::WriteLong, 0}}},
	{24, 12, {{Op::ReadLong, 0}, {Op::ReadWord, 4}},
	 {{Op::ReadLong, 0}, {Op::WriteLong, 0}, {Op::ReadWord, 4}, {Op::WriteWord, 4}}},
	{31, 15, {{Op::ReadLong, 0}, {Op::ReadWord, 4}},
	 {{Op::ReadLong, 0}, {Op::WriteLong, 0}, {Op::ReadWord, 4}, {Op::WriteWord, 4}}},
	{32, 0, {{Op::ReadLong, 0}}, {{Op::WriteLong, 0}}},
	{32, 5, {{Op::ReadLong, 0}, {Op::ReadLong, 4}},
	 {{Op::ReadLong, 0}, {Op::ReadLong, 4}, {Op::WriteLong, 0}, {Op::WriteLong, 4}}},
};

// Keeps the kind and relative address of each logged access and drops its value, so comparing with
// a Pattern checks number, order and place only.
std::vector<std::pair<Op, uint32_t>> calls_from(uint32_t a) {
	std::vector<std::pair<Op, uint32_t>> out;
	for (const host::Access &x : host::log()) out.emplace_back(x.op, x.addr - a);
	return out;
}

TEST_F(FieldTest, BusCallsOfEachCase) {
	// Word address 2 mod 4: the dword accesses are only 2-byte aligned.
	const uint32_t word_bit = kData + 16;
	for (const Pattern &p : kPatterns) {
		const uint32_t a = word_bit >> 3;
		host::log_clear();
		host::log_enable(true);
		kReadZ[p.n](word_bit + p.s);
		host::log_enable(false);
		EXPECT_EQ(calls_from(a), p.reads) << "read N " << p.n << " s " << p.s;
		// Without this second clear the read's calls would be counted with the write's.
		host::log_clear();
		host::log_enable(true);
		kWrite[p.n](word_bit + p.s, 0xFFFFFFFF);
		host::log_enable(false);
		EXPECT_EQ(calls_from(a), p.writes) << "write N " << p.n << " s " << p.s;
	}
}

TEST_F(FieldTest, AlignedByteAndWordWritesLeaveTheMaskingToTheBus) {
	host::log_clear();
	host::log_enable(true);
	wfield_08(kData + 8, 0x1234);
	wfield_16(kData, 0xABCDEF);
	host::log_enable(false);
	ASSERT_EQ(host::log().size(), 2u);
	// The byte entry shows the whole 0x1234 as passed, so the writer did not cut it to 8 bits.
	EXPECT_EQ(host::log()[0], wr8((kData >> 3) + 1, 0x1234));
	EXPECT_EQ(host::log()[1], wr16(kData >> 3, 0xCDEF)) << "the host logs what it keeps of a word";
	// The word write came second and covers this byte too, so its upper half 0xCD has replaced the
	// 0x34 stored first.
	EXPECT_EQ(host::bus29().byte_at((kData >> 3) + 1), 0xCD);
}

TEST_F(FieldTest, TheTopOfTheAddressSpace) {
	// A 32-bit field at s > 0 in the last long reads its second half at
	// byte address 0; the 18-31 forms take the next word at a + 4 unwrapped.
	host::bus29().set_dword(0x1FFFFFFC, 0x87654321);
	// Only the low four bits are set because the field at s = 4 takes 28 bits from the last long
	// and 4 from here: 0x08765432 | 0xF0000000 = 0xF8765432.
	host::bus29().set_dword(0, 0x0000000F);
	host::log_clear();
	host::log_enable(true);
	EXPECT_EQ(rfield_32(0xFFFFFFE4u), 0x87654321u >> 4 | 0xF0000000u);
	host::log_enable(false);
	ASSERT_EQ(host::log().size(), 2u);
	EXPECT_EQ(host::log()[0].addr, 0x1FFFFFFCu);
	EXPECT_EQ(host::log()[1].addr, 0u);

	host::log_clear();
	host::log_enable(true);
	// Here s is 12, so 12 + 24 = 36 bits need a word after the long at 0x1FFFFFFC, and adding 4
	// gives 0x20000000.
	rfield_z_24(0xFFFFFFECu);
	host::log_enable(false);
	ASSERT_EQ(host::log().size(), 2u);
	EXPECT_EQ(host::log()[1], rd16(0x20000000u, 0)) << "outside the bus: read as 0";
	EXPECT_EQ(host::bus29().bad_addresses, 1u);
	host::bus29().bad_addresses = 0;
}

// A one-bit signed field can only be 0 or -1, as its single bit is also its sign.
TEST_F(FieldTest, SignExtendingOneBitAndTheDerivation) {
	host::bus29().set_word(kData >> 3, 0x0001);
	EXPECT_EQ(rfield_s_01(kData), -1);
	EXPECT_EQ(rfield_z_01(kData), 1u);
	EXPECT_EQ(rfield_s_01(kData + 1), 0);

	// SETF 0, 1, 0 (FS 0 = 32 bits, FE set) reads 32 bits, steps 32.
	put(kCode, {0x0560});
	tms34010_regs r = context();
	r.pc = kCode;
	put_context(r);
	// Even a budget of 0 runs one instruction, which is enough for SETF.
	tms34010_execute(0);
	tms34010_regs after = context();
	// The size field keeps its encoded 0, while the step derived from it holds the real 32.
	EXPECT_EQ(after.fs0, 0u);
	EXPECT_NE(after.fe0, 0u);
	EXPECT_EQ(after.field_step0, 32u);
	// FE makes no difference at this size: the one 32-bit reader serves both the signed and
	// unsigned cases.
	EXPECT_EQ(after.field_read0, &rfield_32);
	EXPECT_EQ(after.field_write0, &wfield_32);
}

}  // namespace
}  // namespace tmstest
