// Multiply and divide against wide host arithmetic, with the divide error;
// shifts and rotates against repeated one-bit steps.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/rng.h"
#include "nec_fixture.h"

namespace nectest {
namespace {

// Each case loads registers and flags, places one instruction, steps the core and compares what is
// left with a result worked out in plain C++. The multiply and divide tests compute in 64 bits and
// detect a divide error by where the interrupt entry left CS, IP and the stack. The shift tests
// take their expected value and carry from one_bit_steps, which applies the count one bit at a
// time. Every case sets the registers it depends on, since the one before may have changed them.
class MulDiv : public NecTest {
protected:
	void SetUp() override {
		NecTest::SetUp();
		poke16(0, 0x0010);  // vector 0 at 5000:0010
		poke16(2, 0x5000);
	}
	// F6/F7 with reg field `reg` on BL or BX; returns the cycles.
	int run(bool word, unsigned reg, unsigned ax, unsigned dx, unsigned bx) {
		set(NEC_R_CS, 0x1000);
		set(NEC_R_IP, 0x100);
		set(NEC_R_SP, 0x1000);
		set(NEC_R_AX, ax);
		set(NEC_R_DX, dx);
		set(NEC_R_BX, bx);
		set(NEC_R_FLAGS, 0);
		// The ModRM byte is register mode with rm 3 and the operation in bits 3 to 5: reg 4 gives
		// 0xE3, reg 6 gives 0xF3.
		code({static_cast<uint8_t>(word ? 0xF7 : 0xF6), static_cast<uint8_t>(0xC3 | reg << 3)});
		return step();
	}
	// An entry pushes flags, CS and IP, six bytes in all, so the saved IP is the word at the new
	// SP. It must be 0x102, the address after the two-byte instruction at 0x100, not that of the
	// divide itself.
	bool divide_error_taken() {
		return get(NEC_R_CS) == 0x5000 && get(NEC_R_IP) == 0x10 && get(NEC_R_SP) == 0x1000 - 6 &&
		       peek16(linear(0x2000, 0x1000 - 6)) == 0x102;
	}
};

TEST_F(MulDiv, ProductsAndQuotientsMatchWideArithmetic) {
	// The constant seed gives the same operands on each run, so a failing case can be repeated.
	testutil::Rng rng(12);
	for (int i = 0; i < 3000; ++i) {
		const unsigned ax = rng.u32() & 0xFFFF, dx = rng.u32() & 0xFFFF;
		unsigned bx = rng.u32() & 0xFFFF;
		if (i % 7 == 0) bx &= 0xF;  // small divisors give quotients that fit
		for (bool word : {false, true})
			for (unsigned reg = 4; reg < 8; ++reg) {
				const int cycles = run(word, reg, ax, dx, bx);
				const unsigned got_ax = get(NEC_R_AX), got_dx = get(NEC_R_DX);
				const bool flag = flags() & F_CF;
				// The narrowing cast gives the sign and the 64-bit type gives room: DX:AX of
				// 8000:0000 becomes -2^31, and dividing that by -1 yields 2^31 here instead of
				// overflowing the host's int. The byte forms divide AX alone and ignore DX.
				const int64_t sdividend = word ? static_cast<int32_t>(dx << 16 | ax) : static_cast<int16_t>(ax);
				const uint64_t udividend = word ? (dx << 16 | ax) : ax;
				const unsigned v = word ? bx : (bx & 0xFF);
				const int64_t sv = word ? static_cast<int16_t>(bx) : static_cast<int8_t>(bx);
				SCOPED_TRACE(::testing::Message() << (word ? "word" : "byte") << " reg " << reg << std::hex << " ax "
				                                  << ax << " dx " << dx << " bx " << bx);
				switch (reg) {
				case 4: {
					const uint64_t p = (word ? ax : (ax & 0xFF)) * static_cast<uint64_t>(v);
					EXPECT_EQ(got_ax, p & 0xFFFF);
					if (word) { EXPECT_EQ(got_dx, p >> 16); }
					// CF tells that the upper half of the product matters: 0x10 * 0x10 = 0x100
					// sets it in the byte form, 0x0F * 0x11 = 0xFF does not.
					EXPECT_EQ(flag, word ? (p >> 16) != 0 : (p >> 8) != 0);
					EXPECT_EQ(cycles, 30);
					break;
				}
				case 5: {
					const int64_t p = (word ? static_cast<int16_t>(ax) : static_cast<int8_t>(ax)) * sv;
					EXPECT_EQ(got_ax, static_cast<uint64_t>(p) & 0xFFFF);
					if (word) { EXPECT_EQ(got_dx, (static_cast<uint64_t>(p) >> 16) & 0xFFFF); }
					// The signed form sets CF when the product does not fit the lower half as a
					// signed number, so -1 * 1 leaves it clear although AH is 0xFF.
					EXPECT_EQ(flag, word ? (p < -32768 || p > 32767) : (p < -128 || p > 127));
					break;
				}
				case 6: {
					// The zero test must come first, as it keeps the host from dividing by zero.
					const bool error = v == 0 || udividend / v > (word ? 0xFFFFu : 0xFFu);
					EXPECT_EQ(divide_error_taken(), error);
					if (!error) {
						const uint64_t q = udividend / v, r = udividend % v;
						// The byte form packs the remainder in AH and the quotient in AL: 100 / 7
						// gives 14 remainder 2, so AX is 0x020E.
						EXPECT_EQ(got_ax, word ? q : (r << 8 | q));
						if (word) { EXPECT_EQ(got_dx, r); }
						EXPECT_EQ(cycles, 43);
					} else {
						// The two causes of the error cost differently: 51 cycles for a zero
						// divisor, 8 for a quotient that is too large.
						EXPECT_EQ(cycles, v == 0 ? 8 + 43 : 8);
						EXPECT_EQ(got_ax, ax);
					}
					break;
				}
				default: {
					const int64_t lim = word ? 0x7FFF : 0x7F;
					// The range is not symmetric: a byte quotient of -128 is accepted and 128 is
					// an error.
					const bool error = sv == 0 || sdividend / sv > lim || sdividend / sv < -lim - 1;
					EXPECT_EQ(divide_error_taken(), error);
					if (!error) {
						// C++ division truncates toward zero and the remainder takes the
						// dividend's sign, which is what the core must do: -7 / 2 is -3 remainder
						// -1, so the byte form leaves AX at 0xFFFD.
						const int64_t q = sdividend / sv, r = sdividend % sv;
						if (word) {
							EXPECT_EQ(got_ax, static_cast<uint64_t>(q) & 0xFFFF);
							EXPECT_EQ(got_dx, static_cast<uint64_t>(r) & 0xFFFF);
						} else {
							EXPECT_EQ(got_ax, (static_cast<uint64_t>(r) & 0xFF) << 8 | (static_cast<uint64_t>(q) & 0xFF));
						}
					} else {
						EXPECT_EQ(got_ax, ax);
						EXPECT_EQ(got_dx, dx);
					}
					break;
				}
				}
			}
	}
}

// The dividends at the edge of the host's own division.
TEST_F(MulDiv, DivideErrorsAtTheEdges) {
	struct Case {
		bool word;
		// A reg of 6 is the unsigned divide and 7 the signed one. In the word rows dx is the upper
		// half of the dividend.
		unsigned reg, ax, dx, bx;
		bool error;
	};
	const Case cases[] = {
		{true, 7, 0x0000, 0x8000, 0xFFFF, true},   // -2^31 / -1
		{false, 7, 0x8000, 0, 0xFF, true},         // -32768 / -1
		{true, 7, 0x0001, 0x8000, 0xFFFF, true},   // 2^31 - 1 quotient
		{false, 7, 0xFF80, 0, 0x01, false},        // -128 fits
		{false, 7, 0xFF7F, 0, 0x01, true},         // -129 does not
		{false, 7, 0x0080, 0, 0xFF, false},        // 128 / -1 = -128 fits
		{false, 7, 0x0080, 0, 0x01, true},         // 128 does not
		{true, 7, 0x8000, 0xFFFF, 0x0001, false},  // -32768 fits
		{true, 7, 0x7FFF, 0xFFFF, 0x0001, true},   // -32769 does not
		{true, 6, 0xFFFF, 0xFFFF, 0xFFFF, true},   // quotient 0x10001
		{true, 6, 0xFFFE, 0xFFFE, 0xFFFF, false},  // quotient 0xFFFF
		{false, 6, 0x1000, 0, 0x10, true},         // quotient 0x100
		{false, 6, 0x0FFF, 0, 0x10, false},
	};
	for (const Case &c : cases) {
		run(c.word, c.reg, c.ax, c.dx, c.bx);
		EXPECT_EQ(divide_error_taken(), c.error) << std::hex << c.ax << " " << c.dx << " / " << c.bx;
	}
}

// ---- shifts and rotates ----------------------------------------------------

struct Shifted {
	unsigned r;
	// The last bit moved out, or the carry passed in when the count is 0.
	bool cf;
};

// n one-bit steps of the operation, each as the manuals give it.
Shifted one_bit_steps(unsigned op, unsigned v, unsigned n, bool cf, int w) {
	const unsigned top = 1u << (w - 1), mask = (1u << w) - 1;
	// The count is used in full, without masking it to five bits: SHL by 32 clears the value
	// instead of leaving it alone.
	for (unsigned i = 0; i < n; ++i) {
		// Both end bits are read before v changes, because the new carry comes from the old value.
		const bool msb = v & top, lsb = v & 1;
		switch (op) {
		case 0: v = ((v << 1) | msb) & mask; cf = msb; break;                 // ROL
		case 1: v = (v >> 1) | (lsb ? top : 0); cf = lsb; break;              // ROR
		// The old carry enters at the bottom before it is replaced, so the rotation runs through w
		// + 1 bits: 0x80 with carry set becomes 0x01 with carry set, and nine steps restore a
		// byte.
		case 2: v = ((v << 1) | cf) & mask; cf = msb; break;                  // RCL
		case 3: v = (v >> 1) | (cf ? top : 0); cf = lsb; break;               // RCR
		case 4: v = (v << 1) & mask; cf = msb; break;                         // SHL
		case 5: v >>= 1; cf = lsb; break;                                     // SHR
		default: v = (v >> 1) | (msb ? top : 0); cf = lsb; break;             // SAR
		}
	}
	return {v, cf};
}

// Parity covers the low byte only, for word results too: 0x8001 counts as odd because its low byte
// has a single one.
bool parity_even(unsigned v) { return __builtin_popcount(v & 0xFF) % 2 == 0; }

class Shifts : public NecTest {};

TEST_F(Shifts, EveryOperationAndCountAgainstOneBitSteps) {
	// The counts lie around both operand widths and around the w + 1 period of the rotates through
	// carry. 32, 33 and 255 would expose a core that masks the count.
	const unsigned counts[] = {0, 1, 7, 8, 9, 16, 17, 31, 32, 33, 255};
	const unsigned values[] = {0x0000, 0x0001, 0x0080, 0x00FF, 0x8000, 0x8001, 0x5A3C, 0xFFFF, 0x7F7F};
	for (int w : {8, 16})
		for (unsigned op = 0; op < 8; ++op) {
			// Slot 6 changes nothing and has its own test below.
			if (op == 6) continue;
			for (bool immediate : {false, true})
				for (unsigned n : counts)
					for (unsigned v0 : values)
						for (bool cf : {false, true}) {
							const unsigned v = v0 & ((1u << w) - 1);
							const uint8_t m = static_cast<uint8_t>(0xC0 | op << 3);  // AL or AX
							set(NEC_R_IP, 0x100);
							if (immediate)
								code({static_cast<uint8_t>(w == 8 ? 0xC0 : 0xC1), m, static_cast<uint8_t>(n)});
							else
								code({static_cast<uint8_t>(w == 8 ? 0xD2 : 0xD3), m});
							// SF/ZF/PF/OF/AF all set beforehand: what the operation leaves shows.
							const unsigned before = (cf ? F_CF : 0) | F_SF | F_ZF | F_PF | F_OF | F_AF;
							set(NEC_R_AX, w == 8 ? (0xA500 | v) : v);
							set(NEC_R_CX, immediate ? 0x3300 : (0x3300 | n));
							set(NEC_R_FLAGS, before);
							// The other register halves act as markers: AH holds 0xA5 in the byte
							// forms, CH holds 0x33, and CL is 0 for the immediate forms, so one
							// that took its count from CL would not move anything.
							const int cycles = step();
							SCOPED_TRACE(::testing::Message() << "w " << w << " op " << op << " n " << n << std::hex
							                                  << " v " << v << " cf " << cf << (immediate ? " imm" : " cl"));
							const Shifted want = one_bit_steps(op, v, n, cf, w);
							const unsigned ax = get(NEC_R_AX), fl = flags();
							EXPECT_EQ(w == 8 ? ax & 0xFF : ax, want.r);
							if (w == 8) {
								EXPECT_EQ(ax >> 8, 0xA5u);
							}
							EXPECT_EQ((fl & F_CF) != 0, n ? want.cf : cf);
							// Departure: the count forms keep OF whatever the count.
							EXPECT_TRUE(fl & F_OF);
							EXPECT_TRUE(fl & F_AF);
							// Only shifts with a nonzero count recompute SF, ZF and PF; rotates
							// and zero counts must leave all three set as they were. SHL of AL
							// 0x80 by 1 gives 0, hence ZF and PF set and SF clear.
							if (op >= 4 && n) {
								const unsigned r = want.r;
								EXPECT_EQ(fl & (F_SF | F_ZF | F_PF), (r & (1u << (w - 1)) ? F_SF : 0) | (r == 0 ? F_ZF : 0) |
								                                      (parity_even(r) ? F_PF : 0));
							} else {
								EXPECT_EQ(fl & (F_SF | F_ZF | F_PF), F_SF | F_ZF | F_PF);
							}
							// Each counted bit costs a cycle, even past the operand width: a count
							// of 255 takes 262.
							EXPECT_EQ(cycles, 7 + static_cast<int>(n));
						}
		}
}

TEST_F(Shifts, ByOneFormsSetOverflowFromTheirOwnStep) {
	const unsigned values[] = {0x00, 0x01, 0x40, 0x7F, 0x80, 0x81, 0xC0, 0xFF};
	for (unsigned op = 0; op < 8; ++op) {
		if (op == 6) continue;
		for (unsigned v : values)
			for (bool cf : {false, true}) {
				set(NEC_R_IP, 0x100);
				code({0xD0, static_cast<uint8_t>(0xC0 | op << 3)});
				set(NEC_R_AX, v);
				set(NEC_R_FLAGS, cf ? F_CF : 0);
				const int cycles = step();
				const Shifted want = one_bit_steps(op, v, 1, cf, 8);
				const unsigned fl = flags();
				SCOPED_TRACE(::testing::Message() << "op " << op << std::hex << " v " << v << " cf " << cf);
				// AH was loaded as 0, so comparing the whole of AX also shows that the byte form
				// left it alone.
				EXPECT_EQ(get(NEC_R_AX), want.r);
				EXPECT_EQ((fl & F_CF) != 0, want.cf);
				// OF: the top bit changed (SHR: the top bit it shifted out; SAR never).
				const bool of = op == 5 ? (v & 0x80) != 0 : op == 7 ? false : ((want.r ^ v) & 0x80) != 0;
				// SHL of 0x40 gives 0x80 and sets OF, while 0xC0 also gives 0x80 but keeps its top
				// bit, so OF stays clear.
				EXPECT_EQ((fl & F_OF) != 0, of);
				EXPECT_EQ(cycles, op >= 4 ? 7 : 6);
			}
	}
}

// The reg field 6 slot and the counts that change nothing.
TEST_F(Shifts, EmptyFormsChargeTheBaseOnly) {
	struct Case {
		std::vector<uint8_t> bytes;
		int cycles;
	};
	const Case cases[] = {
		{{0xD2, 0xC0}, 7},        // ROL AL, CL with CL = 0
		{{0xC1, 0xF0, 5}, 7},     // C1 /6, count 5
		{{0xD0, 0xF0}, 6},        // D0 /6
		{{0xD3, 0xF0}, 7},        // D3 /6 with CL = 0
	};
	for (const Case &c : cases) {
		set(NEC_R_IP, 0x100);
		mem().load(nec_get_pc(), c.bytes);
		set(NEC_R_AX, 0x1234);
		set(NEC_R_CX, 0);
		set(NEC_R_FLAGS, F_CF | F_OF);
		// The count of 5 in the C1 /6 row must not be charged: 7 cycles, not 12.
		EXPECT_EQ(step(), c.cycles);
		EXPECT_EQ(get(NEC_R_AX), 0x1234u);
		// The mask keeps the defined flag bits, from CF at bit 0 to OF at bit 11, and drops the
		// reserved ones.
		EXPECT_EQ(flags() & 0x0FD5, F_CF | F_OF);
	}
}

}  // namespace
}  // namespace nectest
