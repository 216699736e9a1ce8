// ED-page instructions: register I/O, 16-bit ADC/SBC, absolute 16-bit loads,
// NEG, IM, the I and R loads, RRD/RLD, the block instructions with their
// flags and repetition, and the opcodes without an instruction.
#include "z80_fixture.h"

namespace z80test {
namespace {

// Runs the ED-prefixed instructions and compares registers, flags, cycles and bus accesses with
// values worked out in the tests. Small groups are built as lists of Step and handed to run_steps.
// The larger sweeps write the Z80 state directly, put pc back to 0x100 and call z80_execute(1) for
// a single instruction, passing any disagreement to mismatch and requiring its count to be zero at
// the end. Repeating block instructions run in one long slice, which a read hook cuts short as
// soon as the repetition is over.
class EdPage : public Z80Test {
protected:
	// Total of failed passes in a sweep; it keeps counting after the printing has stopped.
	int bad_ = 0;
	template <class Msg>
	void mismatch(Msg msg) {
		// Only the first ten failures call msg, so a broken instruction does not flood the output
		// with tens of thousands of lines.
		if (++bad_ <= 10) ADD_FAILURE() << msg();
	}
};

// Register field of bits 3-5 as a pair register number and a byte position.
struct RegField {
	int pair;
	int shift;  // 8 for the high byte of the pair, 0 for the low byte
};
// Entry 6 is a filler, because that encoding names no register; callers must handle field 6 before
// using the table.
constexpr RegField kField[8] = {{Z80_R_BC, 8}, {Z80_R_BC, 0}, {Z80_R_DE, 8}, {Z80_R_DE, 0},
                                {Z80_R_HL, 8}, {Z80_R_HL, 0}, {0, 0},        {Z80_R_AF, 8}};

// Covers the eight IN r,(C) encodings. The port address is the whole of BC, 0x1234, not just C,
// and the flags describe the byte read whatever the target is.
TEST_F(EdPage, InputThroughCSetsTheRegisterAndFlags) {
	std::vector<Step> steps;
	for (int r = 0; r < 8; ++r)
		for (unsigned v : {0x00u, 0x80u, 0x7Fu, 0x28u, 0xFFu, 0x81u})
			for (unsigned f_in : {0x00u, 0xFFu}) {
				unsigned bc = 0x1234, de = 0x5678, hl = 0x9ABC, a = 0x55;
				// The carry is the only flag taken from the old F: reading 0x80 with carry set
				// gives 0x81.
				unsigned f = sz53p(v) | (f_in & FC);
				// Only slots 0, 2 and 4 are looked up below; they hold the starting values of BC,
				// DE and HL.
				unsigned regs[8] = {bc, 0, de, 0, hl, 0, 0, (a << 8) | f_in};
				Step s{.name = "IN r" + std::to_string(r) + ",(C) v " + std::to_string(v) + " F " + std::to_string(f_in),
				       .code = {0xED, static_cast<uint8_t>(0x40 | (r << 3))},
				       .set = {{Z80_R_BC, bc}, {Z80_R_DE, de}, {Z80_R_HL, hl}, {Z80_R_AF, (a << 8) | f_in}},
				       .in = {{0x1234, static_cast<uint8_t>(v)}},
				       .cycles = 12,
				       .log = {pin(0x1234, v)}};
				// This default, A unchanged with new flags, is the full expectation for field 6.
				// For field 7 the input byte replaces A as well.
				unsigned af = (a << 8) | f;
				if (r == 7) {
					af = (v << 8) | f;
				} else if (r != 6) {
					const RegField &rf = kField[r];
					unsigned old = regs[rf.pair == Z80_R_BC ? 0 : rf.pair == Z80_R_DE ? 2 : 4];
					// Replaces one byte of the pair and keeps the other: for r = 1 and v = 0x80,
					// BC goes from 0x1234 to 0x1280.
					unsigned now = (old & ~(0xFFu << rf.shift)) | (v << rf.shift);
					s.expect.push_back({rf.pair, now});
				}
				s.expect.push_back({Z80_R_AF, af});
				steps.push_back(s);
			}
	run_steps(steps);
}

TEST_F(EdPage, OutputThroughC) {
	std::vector<Step> steps;
	// The bytes of BC, DE and HL in field order, then 0x00 for field 6, which has no register to
	// send, and A.
	const unsigned values[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x00, 0xDE};
	for (int r = 0; r < 8; ++r)
		steps.push_back({.name = named("OUT (C),r", r),
		                 .code = {0xED, static_cast<uint8_t>(0x41 | (r << 3))},
		                 .set = {{Z80_R_BC, 0x1234}, {Z80_R_DE, 0x5678}, {Z80_R_HL, 0x9ABC}, {Z80_R_AF, 0xDEFF}},
		                 .cycles = 12,
		                 .log = {pout(0x1234, values[r])}});
	run_steps(steps);
}

// Field 6 drops the byte and keeps A at 0x11. F becomes 0x81: the sign of 0x80 plus the carry that
// was already set.
TEST_F(EdPage, InputWithoutATargetOnlySetsFlags) {
	run_steps({{.name = "IN (C)", .code = {0xED, 0x70}, .set = {{Z80_R_BC, 0x1234}, {Z80_R_AF, 0x1101}},
	            .in = {{0x1234, 0x80}}, .expect = {{Z80_R_AF, 0x1181}}, .cycles = 12, .log = {pin(0x1234, 0x80)}}});
}

// 16-bit SBC and ADC against exact sums in a wider int.
TEST_F(EdPage, SixteenBitCarryArithmetic) {
	// A fixed seed gives the same operands on each run, so a reported failure can be reproduced.
	uint32_t seed = 99;
	auto next = [&seed] {
		seed = seed * 1664525u + 1013904223u;
		// The upper half is used because the low bits of such a generator repeat after very short
		// periods, and the carry is taken from bit 0 of this result.
		return seed >> 16;
	};
	const int pairs[4] = {Z80_R_BC, Z80_R_DE, Z80_R_HL, Z80_R_SP};
	// Pairs at the borders of zero, sign, half carry and full carry, which random operands would
	// seldom hit.
	const unsigned edges[][2] = {{0x0000, 0x0000}, {0x0000, 0x0001}, {0x8000, 0x0001}, {0x7FFF, 0x0000},
	                             {0x7FFF, 0xFFFF}, {0xFFFF, 0xFFFF}, {0x1000, 0x0001}, {0x0FFF, 0x0001},
	                             {0x3828, 0x0000}, {0x8000, 0x8000}, {0x0002, 0x0001}, {0x0001, 0x0000},
	                             {0x0000, 0xFFFF}, {0xFFFF, 0x0002}};
	for (int adc = 0; adc < 2; ++adc)
		for (int p = 0; p < 4; ++p) {
			// Bits 4-5 select the pair and bit 3 selects ADC: p = 1 without adc gives 0x52, SBC
			// HL,DE.
			load(0x100, {0xED, static_cast<uint8_t>((adc ? 0x4A : 0x42) | (p << 4))});
			for (int i = 0; i < 4000; ++i) {
				unsigned hl = next() & 0xFFFF, rr = next() & 0xFFFF, c = next() & 1;
				// The first 28 passes use the 14 edge pairs, each with carry clear and then set;
				// the rest keep the random values.
				if (i < int(std::size(edges)) * 2) {
					hl = edges[i / 2][0];
					rr = edges[i / 2][1];
					c = i & 1;
				}
				// With HL as the second operand too, both sides are the same register, so the
				// model has to use one value for both.
				if (p == 2) rr = hl;
				set(Z80_R_HL, hl);
				if (p != 2) set(pairs[p], rr);
				// All flags but the carry start set, so one that the instruction fails to
				// recompute is seen. A holds 0x77 to show that it is untouched.
				Z80.af = 0x7700 | (c ? 0xFF : 0xFE);
				Z80.pc = 0x100;
				int used = z80_execute(1);
				// The unsigned sum decides the carry and the signed one below decides overflow.
				// ADC of 0x7FFF, 0 and carry gives 0x8000: no carry, but 32768 is above 32767, so
				// V is set.
				int exact = adc ? int(hl) + int(rr) + int(c) : int(hl) - int(rr) - int(c);
				int sexact = adc ? int(int16_t(hl)) + int(int16_t(rr)) + int(c) : int(int16_t(hl)) - int(int16_t(rr)) - int(c);
				unsigned res = unsigned(exact) & 0xFFFF;
				// The half carry is taken out of bit 11, the low 12 bits being summed apart. 0xFFF
				// + 0 + 1 exceeds 0xFFF, so H is set.
				int half = adc ? int(hl & 0xFFF) + int(rr & 0xFFF) + int(c) : int(hl & 0xFFF) - int(rr & 0xFFF) - int(c);
				// Bits 5 and 3 are expected clear whatever the result holds, and N is set for SBC
				// only.
				unsigned f = (res & 0x8000 ? FS : 0) | (res == 0 ? FZ : 0) | (adc ? 0 : FN);
				if (adc ? half > 0xFFF : half < 0) f |= FH;
				if (sexact < -32768 || sexact > 32767) f |= FV;
				if (adc ? exact > 0xFFFF : exact < 0) f |= FC;
				if (reg(Z80_R_HL) != res || F() != f || A() != 0x77 || used != 15)
					mismatch([&] {
						return testing::Message() << std::hex << (adc ? "ADC" : "SBC") << " HL," << p << " HL 0x" << hl
						                          << " rr 0x" << rr << " c " << c << ": HL 0x" << reg(Z80_R_HL)
						                          << " F 0x" << F() << ", want HL 0x" << res << " F 0x" << f;
					});
			}
		}
	EXPECT_EQ(bad_, 0);
}

// SBC of 0x3828, 0 and carry gives 0x3827, whose high byte has bits 5 and 3 set, yet F is just N,
// 0x02. SBC HL,HL depends on the carry alone: 0xFFFF when it is set, 0 when it is clear.
TEST_F(EdPage, WorkedSixteenBitExamples) {
	run_steps({
		{.name = "SBC HL,DE keeps bits 5 and 3 clear", .code = {0xED, 0x52},
		 .set = {{Z80_R_HL, 0x3828}, {Z80_R_DE, 0}, {Z80_R_AF, 0x0001}},
		 .expect = {{Z80_R_HL, 0x3827}, {Z80_R_AF, 0x0002}}, .cycles = 15},
		{.name = "ADC HL,BC overflow", .code = {0xED, 0x4A}, .set = {{Z80_R_HL, 0x7FFF}, {Z80_R_BC, 0}, {Z80_R_AF, 0x0001}},
		 .expect = {{Z80_R_HL, 0x8000}, {Z80_R_AF, 0x0094}}, .cycles = 15},
		{.name = "SBC HL,HL with carry", .code = {0xED, 0x62}, .set = {{Z80_R_HL, 0x1234}, {Z80_R_AF, 0x0001}},
		 .expect = {{Z80_R_HL, 0xFFFF}, {Z80_R_AF, 0x0093}}, .cycles = 15},
		{.name = "SBC HL,HL without carry", .code = {0xED, 0x62}, .set = {{Z80_R_HL, 0x1234}, {Z80_R_AF, 0x0000}},
		 .expect = {{Z80_R_HL, 0x0000}, {Z80_R_AF, 0x0042}}, .cycles = 15},
	});
}

TEST_F(EdPage, AbsoluteSixteenBitLoads) {
	std::vector<Step> steps;
	const int pairs[4] = {Z80_R_BC, Z80_R_DE, Z80_R_HL, Z80_R_SP};
	for (int p = 0; p < 4; ++p) {
		// The low byte goes to the lower address first. Adding p gives each pair its own value, so
		// storing the wrong register is noticed.
		steps.push_back({.name = "LD (nn),rr " + std::to_string(p),
		                 .code = {0xED, static_cast<uint8_t>(0x43 | (p << 4)), 0x00, 0x50},
		                 .set = {{pairs[p], 0xA1B2u + p}}, .cycles = 20,
		                 .log = {wr(0x5000, 0xB2u + p), wr(0x5001, 0xA1)}, .ea = 0x5000});
		// The operand address is 0xFFFF, so the high byte has to come from 0x0000. EA is expected
		// to hold the address of the first byte, not the second.
		steps.push_back({.name = "LD rr,(nn) " + std::to_string(p) + " across 0xFFFF",
		                 .code = {0xED, static_cast<uint8_t>(0x4B | (p << 4)), 0xFF, 0xFF},
		                 .mem = {{0xFFFF, {static_cast<uint8_t>(0x10 + p)}}, {0x0000, {0xC3}}},
		                 .expect = {{pairs[p], 0xC310u + p}}, .cycles = 20,
		                 .log = {rd(0xFFFF, 0x10u + p), rd(0x0000, 0xC3)}, .ea = 0xFFFF});
	}
	steps.push_back({.name = "LD (nn),SP across 0xFFFF", .code = {0xED, 0x73, 0xFF, 0xFF},
	                 .set = {{Z80_R_SP, 0x8765}}, .cycles = 20, .log = {wr(0xFFFF, 0x65), wr(0x0000, 0x87)},
	                 .ea = 0xFFFF});
	run_steps(steps);
}

// All eight encodings must behave alike. NEG is checked as 0 - A through sub8, and the old flags
// must have no influence, which is why both 0x00 and 0xFF are tried.
TEST_F(EdPage, NegateEveryValueWithEveryOpcode) {
	for (uint8_t op : {0x44, 0x4C, 0x54, 0x5C, 0x64, 0x6C, 0x74, 0x7C}) {
		load(0x100, {0xED, op});
		for (unsigned a = 0; a < 256; ++a)
			for (unsigned f_in : {0x00u, 0xFFu}) {
				AluOut want = sub8(0, a, 0);
				set_af(a, f_in);
				Z80.pc = 0x100;
				int used = z80_execute(1);
				if (A() != want.a || F() != want.f || used != 8)
					mismatch([&] {
						return testing::Message() << std::hex << "NEG 0x" << int(op) << " A 0x" << a << ": A 0x" << A()
						                          << " F 0x" << F() << ", want A 0x" << want.a << " F 0x" << want.f;
					});
			}
	}
	EXPECT_EQ(bad_, 0);
	// Two worked values.
	set_af(0x80, 0);
	// The last opcode of the loop is still loaded at 0x100, so only pc has to be put back.
	Z80.pc = 0x100;
	z80_execute(1);
	// 0x80 is its own negative: the result sets S, overflow, N and carry, which add up to 0x87.
	EXPECT_EQ(reg(Z80_R_AF), 0x8087u);
	set_af(0x00, 0);
	Z80.pc = 0x100;
	z80_execute(1);
	// Zero is the one value that leaves the carry clear; Z and N give 0x42.
	EXPECT_EQ(reg(Z80_R_AF), 0x0042u);
}

TEST_F(EdPage, InterruptModes) {
	std::vector<Step> steps;
	const std::pair<uint8_t, unsigned> modes[] = {{0x46, 0}, {0x4E, 0}, {0x66, 0}, {0x6E, 0},
	                                              {0x56, 1}, {0x76, 1}, {0x5E, 2}, {0x7E, 2}};
	// IM starts at 7, which none of these opcodes selects, so an opcode that does nothing cannot
	// pass by luck.
	for (auto [op, im] : modes)
		steps.push_back({.name = "IM opcode " + std::to_string(op), .code = {0xED, op}, .set = {{Z80_R_IM, 7}},
		                 .expect = {{Z80_R_IM, im}}, .cycles = 8});
	run_steps(steps);
}

TEST_F(EdPage, LoadsWithIAndR) {
	// For LD R,A the r field is the new R minus the old one modulo 256, not a fetch count: 0x7F -
	// 0x80 gives 0xFF. LD I,A changes no flags.
	run_steps({
		{.name = "LD I,A", .code = {0xED, 0x47}, .set = {{Z80_R_AF, 0xA5FF}}, .expect = {{Z80_R_I, 0xA5}}, .cycles = 9},
		{.name = "LD A,I zero, IFF2 set, carry kept", .code = {0xED, 0x57},
		 .set = {{Z80_R_I, 0x00}, {Z80_R_IFF2, 1}, {Z80_R_AF, 0x77FF}}, .expect = {{Z80_R_AF, 0x0045}}, .cycles = 9,
		 .variants = kPlain | kAfterDD},
		{.name = "LD A,I negative, IFF2 clear", .code = {0xED, 0x57}, .set = {{Z80_R_I, 0xA8}, {Z80_R_AF, 0x7700}},
		 .expect = {{Z80_R_AF, 0xA8A8}}, .cycles = 9, .variants = kPlain | kAfterDD},
		{.name = "LD R,A", .code = {0xED, 0x4F}, .set = {{Z80_R_R, 0}, {Z80_R_AF, 0x8500}},
		 .expect = {{Z80_R_R, 0x85}}, .cycles = 9, .r = 0x85, .variants = kPlain},
		{.name = "LD R,A clears the written bit 7", .code = {0xED, 0x4F}, .set = {{Z80_R_R, 0x80}, {Z80_R_AF, 0x7F00}},
		 .expect = {{Z80_R_R, 0x7F}}, .cycles = 9, .r = 0xFF, .variants = kPlain},
		// R has counted both fetches when it is read: 0x7E + 2 reads as 0x80 with bit 7 as written.
		{.name = "LD A,R", .code = {0xED, 0x5F}, .set = {{Z80_R_R, 0xFE}, {Z80_R_IFF2, 1}, {Z80_R_AF, 0x0001}},
		 .expect = {{Z80_R_AF, 0x8085}}, .cycles = 9, .variants = kPlain},
		{.name = "LD A,R without bit 7", .code = {0xED, 0x5F}, .set = {{Z80_R_R, 0x10}, {Z80_R_AF, 0x00FE}},
		 .expect = {{Z80_R_AF, 0x1200}}, .cycles = 9, .variants = kPlain},
	});
}

// The bus write carries more than eight bits and memory keeps the low byte. RRD with A = 0x12 and
// 0x5A in memory passes 0x120 + 0x5 = 0x125 and stores 0x25, while A takes the low digit and
// becomes 0x1A. RLD passes 0x5A0 + 0x2 = 0x5A2 and stores 0xA2.
TEST_F(EdPage, DigitRotatesPassTheUnmaskedValue) {
	run_steps({
		{.name = "RRD", .code = {0xED, 0x67}, .set = {{Z80_R_HL, 0x5000}, {Z80_R_AF, 0x1200}},
		 .mem = {{0x5000, {0x5A}}}, .expect = {{Z80_R_AF, 0x1A08}}, .cycles = 18,
		 .log = {rd(0x5000, 0x5A), wr(0x5000, 0x125)}, .mem_after = {{0x5000, {0x25}}}},
		{.name = "RLD", .code = {0xED, 0x6F}, .set = {{Z80_R_HL, 0x5000}, {Z80_R_AF, 0x1200}},
		 .mem = {{0x5000, {0x5A}}}, .expect = {{Z80_R_AF, 0x1500}}, .cycles = 18,
		 .log = {rd(0x5000, 0x5A), wr(0x5000, 0x5A2)}, .mem_after = {{0x5000, {0xA2}}}},
		{.name = "RRD keeps the carry", .code = {0xED, 0x67}, .set = {{Z80_R_HL, 0x5000}, {Z80_R_AF, 0x80FF}},
		 .mem = {{0x5000, {0x00}}}, .expect = {{Z80_R_AF, 0x8081}}, .cycles = 18,
		 .log = {rd(0x5000, 0x00), wr(0x5000, 0x800)}, .mem_after = {{0x5000, {0x00}}}},
	});
}

// LDI and LDD on all 65536 pairs of A and byte. A matters although it is not transferred, because
// two flags depend on its sum with the byte.
TEST_F(EdPage, TransferFlagsOnEveryAccumulatorAndByte) {
	for (uint8_t op : {0xA0, 0xA8}) {
		load(0x100, {0xED, op});
		for (unsigned a = 0; a < 256; ++a)
			for (unsigned v = 0; v < 256; ++v) {
				unsigned bc = 1 + ((a ^ v) & 1);  // P/V both ways
				// Varies the incoming flags from pass to pass, so that the kept bits S, Z and C
				// are seen both set and clear.
				unsigned f_in = (a * 7 + v) & 0xFF;
				host::bus16().ram[0x4000] = static_cast<uint8_t>(v);
				set_af(a, f_in);
				Z80.bc = bc;
				Z80.hl = 0x4000;
				Z80.de = 0x6000;
				Z80.pc = 0x100;
				int used = z80_execute(1);
				// Bit 1 of A + v becomes F5 and bit 3 becomes F3. With A = 0x12 and v = 0x10 the
				// sum is 0x22, which sets F5 but not F3.
				unsigned n = (a + v) & 0xFF;
				unsigned f = (f_in & 0xC1) | (n & 0x02 ? F5 : 0) | (n & 0x08 ? F3 : 0) | (bc - 1 ? FP : 0);
				// 0xFFFF acts as -1 once the sum is masked to 16 bits: 0x4000 + 0xFFFF becomes
				// 0x3FFF.
				unsigned step = op == 0xA0 ? 1 : 0xFFFF;
				bool ok = F() == f && A() == a && used == 16 && Z80.bc == bc - 1 && mem(0x6000) == v &&
				          Z80.hl == ((0x4000 + step) & 0xFFFF) && Z80.de == ((0x6000 + step) & 0xFFFF);
				if (!ok)
					mismatch([&] {
						return testing::Message() << std::hex << "opcode 0x" << int(op) << " A 0x" << a << " v 0x" << v
						                          << " BC " << bc << ": F 0x" << F() << ", want 0x" << f;
					});
			}
	}
	EXPECT_EQ(bad_, 0);
}

// CPI and CPD on the same pairs. They touch neither DE nor A, and the carry is kept although a
// comparison takes place.
TEST_F(EdPage, CompareFlagsOnEveryAccumulatorAndByte) {
	for (uint8_t op : {0xA1, 0xA9}) {
		load(0x100, {0xED, op});
		for (unsigned a = 0; a < 256; ++a)
			for (unsigned v = 0; v < 256; ++v) {
				// BC is 1 or 2, so after the decrement P/V is seen both clear and set.
				unsigned bc = 1 + ((a + v) & 1);
				unsigned f_in = (a ^ (v * 3)) & 0xFF;
				host::bus16().ram[0x4000] = static_cast<uint8_t>(v);
				set_af(a, f_in);
				Z80.bc = bc;
				Z80.hl = 0x4000;
				Z80.pc = 0x100;
				int used = z80_execute(1);
				unsigned d = (a - v) & 0xFF;
				bool half = (a & 0xF) < (v & 0xF);
				// Bits 5 and 3 come from the difference less the half borrow. A = 0x10 and v =
				// 0x08 give d = 0x08 with a borrow, so k = 0x07 sets F5, where d itself would have
				// set F3.
				unsigned k = (d - (half ? 1 : 0)) & 0xFF;
				unsigned f = (d & FS) | (d == 0 ? FZ : 0) | (half ? FH : 0) | FN | (f_in & FC) | (k & 0x02 ? F5 : 0) |
				             (k & 0x08 ? F3 : 0) | (bc - 1 ? FP : 0);
				unsigned step = op == 0xA1 ? 1 : 0xFFFF;
				bool ok = F() == f && A() == a && used == 16 && Z80.bc == bc - 1 &&
				          Z80.hl == ((0x4000 + step) & 0xFFFF);
				if (!ok)
					mismatch([&] {
						return testing::Message() << std::hex << "opcode 0x" << int(op) << " A 0x" << a << " v 0x" << v
						                          << ": F 0x" << F() << ", want 0x" << f;
					});
			}
	}
	EXPECT_EQ(bad_, 0);
}

// LDD with BC, HL and DE all 0 wraps the three of them to 0xFFFF. Since BC is then not zero, P/V
// is set, and a repeat count of 0 therefore stands for 65536.
TEST_F(EdPage, WorkedBlockExamples) {
	run_steps({
		{.name = "CPI", .code = {0xED, 0xA1}, .set = {{Z80_R_AF, 0x2001}, {Z80_R_BC, 1}, {Z80_R_HL, 0x4000}},
		 .mem = {{0x4000, {0x10}}}, .expect = {{Z80_R_AF, 0x2003}, {Z80_R_BC, 0}, {Z80_R_HL, 0x4001}}, .cycles = 16,
		 .log = {rd(0x4000, 0x10)}},
		{.name = "LDI", .code = {0xED, 0xA0},
		 .set = {{Z80_R_AF, 0x12FF}, {Z80_R_BC, 2}, {Z80_R_HL, 0x4000}, {Z80_R_DE, 0x6000}}, .mem = {{0x4000, {0x10}}},
		 .expect = {{Z80_R_AF, 0x12E5}, {Z80_R_BC, 1}, {Z80_R_HL, 0x4001}, {Z80_R_DE, 0x6001}}, .cycles = 16,
		 .log = {rd(0x4000, 0x10), wr(0x6000, 0x10)}},
		{.name = "LDD across 0", .code = {0xED, 0xA8},
		 .set = {{Z80_R_AF, 0x0000}, {Z80_R_BC, 0}, {Z80_R_HL, 0x0000}, {Z80_R_DE, 0x0000}}, .mem = {{0x0000, {0x10}}},
		 .expect = {{Z80_R_AF, 0x0004}, {Z80_R_BC, 0xFFFF}, {Z80_R_HL, 0xFFFF}, {Z80_R_DE, 0xFFFF}}, .cycles = 16,
		 .log = {rd(0x0000, 0x10), wr(0x0000, 0x10)}},
	});
}

// One pass of INI/IND/OUTI/OUTD on every byte and every C, with B varying.
TEST_F(EdPage, BlockIOFlagsOnEveryByteAndC) {
	for (uint8_t op : {0xA2, 0xAA, 0xA3, 0xAB}) {
		// Bit 0 of the opcode tells output from input, and the codes from 0xA8 up step HL
		// downwards.
		bool input = (op & 1) == 0;
		bool inc = op < 0xA8;
		load(0x100, {0xED, op});
		for (unsigned v = 0; v < 256; ++v)
			for (unsigned c = 0; c < 256; ++c) {
				// B is derived from v and C to vary without a third loop. It also reaches 0, for
				// example with v = 0 and C = 85, where the decrement must wrap to 0xFF.
				unsigned b = (v * 5 + c * 3 + 1) & 0xFF;
				unsigned b_after = (b - 1) & 0xFF;
				// The byte is placed both at the port and in memory, so one setup serves both
				// directions.
				host::ports().in_values[(b << 8) | c] = static_cast<uint8_t>(v);
				host::bus16().ram[0x4000] = static_cast<uint8_t>(v);
				Z80.bc = (b << 8) | c;
				Z80.hl = 0x4000;
				Z80.af = 0x5500;
				Z80.pc = 0x100;
				// Clearing the log first leaves only the accesses of this one instruction to
				// compare.
				host::log_clear();
				host::log_enable(true);
				int used = z80_execute(1);
				host::log_enable(false);
				// The flags are worked out from B after the decrement, for input and output alike.
				unsigned f = block_io_flags(inc, v, c, b_after);
				std::vector<Access> want;
				// Input reads its port before B is decremented and output writes after it, so the
				// port address has the old B in one case and the new B in the other.
				if (input)
					want = {pin((b << 8) | c, v), wr(0x4000, v)};
				else
					want = {rd(0x4000, v), pout((b_after << 8) | c, v)};
				bool ok = F() == f && A() == 0x55 && used == 16 && Z80.bc == ((b_after << 8) | c) &&
				          Z80.hl == (inc ? 0x4001u : 0x3FFFu) && host::log() == want;
				if (!ok)
					mismatch([&] {
						return testing::Message() << std::hex << "opcode 0x" << int(op) << " v 0x" << v << " C 0x" << c
						                          << " B 0x" << b << ": F 0x" << F() << ", want 0x" << f << "\n"
						                          << host::to_string(host::log());
					});
			}
	}
	EXPECT_EQ(bad_, 0);
}

// With B = 1 the two port rules are plain to see: INI reads port 0x0110, while OUTI writes port
// 0x0010. IND and OUTD on zero bytes both expect the literal 0x11, H and carry.
TEST_F(EdPage, WorkedBlockIOExamples) {
	run_steps({
		{.name = "IND with v = 0 and C = 0", .code = {0xED, 0xAA}, .set = {{Z80_R_BC, 0x0500}, {Z80_R_HL, 0x4000}},
		 .in = {{0x0500, 0x00}}, .expect = {{Z80_R_BC, 0x0400}, {Z80_R_HL, 0x3FFF}, {Z80_R_AF, 0x0011}}, .cycles = 16,
		 .log = {pin(0x0500, 0x00), wr(0x4000, 0x00)}},
		{.name = "OUTD with v = 0 and C = 0", .code = {0xED, 0xAB}, .set = {{Z80_R_BC, 0x0500}, {Z80_R_HL, 0x4000}},
		 .mem = {{0x4000, {0x00}}}, .expect = {{Z80_R_BC, 0x0400}, {Z80_R_HL, 0x3FFF}, {Z80_R_AF, 0x0011}},
		 .cycles = 16, .log = {rd(0x4000, 0x00), pout(0x0400, 0x00)}},
		{.name = "INI reads the port with the old B", .code = {0xED, 0xA2},
		 .set = {{Z80_R_BC, 0x0110}, {Z80_R_HL, 0x4000}}, .in = {{0x0110, 0x80}},
		 .expect = {{Z80_R_BC, 0x0010}, {Z80_R_HL, 0x4001}, {Z80_R_AF, block_io_flags(true, 0x80, 0x10, 0)}},
		 .cycles = 16, .log = {pin(0x0110, 0x80), wr(0x4000, 0x80)}},
		{.name = "OUTI writes the port with the new B", .code = {0xED, 0xA3},
		 .set = {{Z80_R_BC, 0x0110}, {Z80_R_HL, 0x4000}}, .mem = {{0x4000, {0xF0}}},
		 .expect = {{Z80_R_BC, 0x0010}, {Z80_R_HL, 0x4001}, {Z80_R_AF, block_io_flags(true, 0xF0, 0x10, 0)}},
		 .cycles = 16, .log = {rd(0x4000, 0xF0), pout(0x0010, 0xF0)}},
	});
}

// One repeating instruction with its starting state, the registers expected at the end and the
// full order of bus accesses.
struct RepeatCase {
	const char *name;
	uint8_t op;
	std::vector<RegVal> set;
	std::vector<MemBytes> mem;
	std::vector<PortVal> in;
	// How often the body runs; the expected cycles and the R count are both derived from it.
	int passes;
	std::vector<RegVal> expect;
	std::vector<Access> log;
};

// Lets each repetition run to its end inside one slice and measures it from the cycles left over.
TEST_F(EdPage, RepeatingFormsRunEveryPass) {
	// The compares end on a match or when BC reaches 0. CPIR from BC = 10 stops after three passes
	// with BC = 7, so Z and P/V are set and the second 0x58 is not read. Without a match both are
	// clear.
	const RepeatCase cases[] = {
		{"LDIR", 0xB0, {{Z80_R_BC, 3}, {Z80_R_HL, 0x4000}, {Z80_R_DE, 0x6000}, {Z80_R_AF, 0x00FF}},
		 {{0x4000, {1, 2, 3}}}, {}, 3,
		 {{Z80_R_BC, 0}, {Z80_R_HL, 0x4003}, {Z80_R_DE, 0x6003}, {Z80_R_AF, 0x00E1}},
		 {rd(0x4000, 1), wr(0x6000, 1), rd(0x4001, 2), wr(0x6001, 2), rd(0x4002, 3), wr(0x6002, 3)}},
		{"LDDR", 0xB8, {{Z80_R_BC, 2}, {Z80_R_HL, 0x4001}, {Z80_R_DE, 0x6001}, {Z80_R_AF, 0x0800}},
		 {{0x4000, {0x20, 0x10}}}, {}, 2,
		 {{Z80_R_BC, 0}, {Z80_R_HL, 0x3FFF}, {Z80_R_DE, 0x5FFF}, {Z80_R_AF, 0x0808}},
		 {rd(0x4001, 0x10), wr(0x6001, 0x10), rd(0x4000, 0x20), wr(0x6000, 0x20)}},
		{"CPIR stops at the first match", 0xB1, {{Z80_R_BC, 10}, {Z80_R_HL, 0x4000}, {Z80_R_AF, 0x5801}},
		 {{0x4000, {0x10, 0x20, 0x58, 0x58}}}, {}, 3,
		 {{Z80_R_BC, 7}, {Z80_R_HL, 0x4003}, {Z80_R_AF, 0x5800 | FZ | FN | FP | FC}},
		 {rd(0x4000, 0x10), rd(0x4001, 0x20), rd(0x4002, 0x58)}},
		{"CPIR without a match runs BC down", 0xB1, {{Z80_R_BC, 3}, {Z80_R_HL, 0x4000}, {Z80_R_AF, 0x5800}},
		 {{0x4000, {0x10, 0x20, 0x30}}}, {}, 3,
		 {{Z80_R_BC, 0}, {Z80_R_HL, 0x4003}, {Z80_R_AF, 0x5800 | FN | F3}},  // 0x58 - 0x30 = 0x28
		 {rd(0x4000, 0x10), rd(0x4001, 0x20), rd(0x4002, 0x30)}},
		{"CPDR stops at the first match", 0xB9, {{Z80_R_BC, 4}, {Z80_R_HL, 0x4003}, {Z80_R_AF, 0x2000}},
		 {{0x4000, {0x20, 0x20, 0x11, 0x12}}}, {}, 3,
		 {{Z80_R_BC, 1}, {Z80_R_HL, 0x4000}, {Z80_R_AF, 0x2000 | FZ | FN | FP}},
		 {rd(0x4003, 0x12), rd(0x4002, 0x11), rd(0x4001, 0x20)}},
		{"INIR", 0xB2, {{Z80_R_BC, 0x0310}, {Z80_R_HL, 0x4000}}, {}, {{0x0310, 0xA1}, {0x0210, 0xA2}, {0x0110, 0xA3}},
		 3, {{Z80_R_BC, 0x0010}, {Z80_R_HL, 0x4003}, {Z80_R_AF, block_io_flags(true, 0xA3, 0x10, 0)}},
		 {pin(0x0310, 0xA1), wr(0x4000, 0xA1), pin(0x0210, 0xA2), wr(0x4001, 0xA2), pin(0x0110, 0xA3),
		  wr(0x4002, 0xA3)}},
		{"INDR", 0xBA, {{Z80_R_BC, 0x0210}, {Z80_R_HL, 0x4001}}, {}, {{0x0210, 0x01}, {0x0110, 0x02}}, 2,
		 {{Z80_R_BC, 0x0010}, {Z80_R_HL, 0x3FFF}, {Z80_R_AF, block_io_flags(false, 0x02, 0x10, 0)}},
		 {pin(0x0210, 0x01), wr(0x4001, 0x01), pin(0x0110, 0x02), wr(0x4000, 0x02)}},
		{"OTIR", 0xB3, {{Z80_R_BC, 0x0310}, {Z80_R_HL, 0x4000}}, {{0x4000, {0x0A, 0x0B, 0x0C}}}, {}, 3,
		 {{Z80_R_BC, 0x0010}, {Z80_R_HL, 0x4003}, {Z80_R_AF, block_io_flags(true, 0x0C, 0x10, 0)}},
		 {rd(0x4000, 0x0A), pout(0x0210, 0x0A), rd(0x4001, 0x0B), pout(0x0110, 0x0B), rd(0x4002, 0x0C),
		  pout(0x0010, 0x0C)}},
		{"OTDR", 0xBB, {{Z80_R_BC, 0x0210}, {Z80_R_HL, 0x4001}}, {{0x4000, {0xC0, 0xC1}}}, {}, 2,
		 {{Z80_R_BC, 0x0010}, {Z80_R_HL, 0x3FFF}, {Z80_R_AF, block_io_flags(false, 0xC0, 0x10, 0)}},
		 {rd(0x4001, 0xC1), pout(0x0110, 0xC1), rd(0x4000, 0xC0), pout(0x0010, 0xC0)}},
	};
	for (const RepeatCase &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		for (const MemBytes &m : c.mem) load(m.addr, m.bytes);
		for (const PortVal &p : c.in) host::ports().in_values[p.port] = p.value;
		load(kOrg, {0xED, c.op});
		load(kOrg + 2, {0x3A, 0x00, 0x90});  // LD A,(0x9000) ends the slice and reports what is left
		int left = 0;
		// The hook answers all data reads. At 0x9000 it notes the remaining cycles and then zeroes
		// the counter, so that the slice stops after the load instead of running on through
		// memory.
		host::bus16().on_read = [&](uint32_t a) {
			if (a == 0x9000) {
				left = z80_ICount;
				z80_ICount = 0;
				// The load puts this value into A, so returning A itself keeps the AF left by the
				// repetition intact for the final comparison.
				return int(A());  // keep A
			}
			return int(host::bus16().ram[a]);
		};
		z80_set_pc(kOrg);
		for (const RegVal &rv : c.set) set(rv.reg, rv.value);
		uint8_t r0 = Z80.r;
		// The budget is far larger than any case needs, so the slice cannot run out in the middle
		// of a repetition.
		std::vector<Access> log = logged([] { z80_execute(10000); });
		// Calling pop_back on an empty vector is undefined, so the test has to stop here if
		// nothing was logged.
		ASSERT_FALSE(log.empty());
		log.pop_back();  // the read of the LD A,(0x9000)
		EXPECT_EQ(log, c.log) << host::to_string(log);
		// The last pass costs 16 cycles and each earlier one 21; the 13 are those of the load,
		// already charged when the hook runs. LDIR with three passes uses 16 + 42 = 58, leaving
		// 9929.
		EXPECT_EQ(10000 - 13 - left, 16 + 21 * (c.passes - 1)) << "cycles of the repetition";
		// The instruction is fetched again for each pass, two counts of R at a time. The 1 taken
		// off is the opcode fetch of the load, so LDIR counts 6 here.
		EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0 - 1), 2 * c.passes) << "R count";
		// Two bytes of the repeating instruction and three of the load have been passed.
		EXPECT_EQ(z80_get_pc(), kOrg + 5u);
		for (const RegVal &rv : c.expect) EXPECT_EQ(reg(rv.reg), rv.value) << reg_name(rv.reg);
	}
}

// Each of these opcodes must act as a two-byte no-operation of 8 cycles. The registers get
// distinct values, so that an accidental load or exchange would change something visible.
TEST_F(EdPage, OpcodesWithoutAnInstructionDoNothing) {
	int count = 0;
	for (int op = 0; op < 256; ++op) {
		if (!is_ed_undefined(op)) continue;
		++count;
		run_step({.name = "ED " + std::to_string(op), .code = {0xED, static_cast<uint8_t>(op)},
		          .set = {{Z80_R_AF, 0x1234}, {Z80_R_BC, 0x5678}, {Z80_R_DE, 0x9ABC}, {Z80_R_HL, 0xDEF0},
		                  {Z80_R_IFF1, 1}, {Z80_R_I, 0x42}, {Z80_R_IM, 1}},
		          .cycles = 8},
		         kPlain);
	}
	// Pins the number of opcodes tried, since a predicate that skipped too many would otherwise
	// let the loop pass without testing them.
	EXPECT_EQ(count, 178);
}

}  // namespace
}  // namespace z80test
