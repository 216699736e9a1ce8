// Main-page instructions: exhaustive accumulator arithmetic against exact
// arithmetic, loads, stack, jumps, calls, returns and I/O with their cycles
// and host accesses.
#include "z80_fixture.h"

namespace z80test {
namespace {

// Fixture for sweeps over very many inputs. A sweep ends by expecting bad_ to be 0, so it fails
// even when its later mismatches were not printed. googletest builds a new fixture for each test,
// which starts the count afresh.
class MainPage : public Z80Test {
protected:
	// Counts mismatches and reports only the first few of an exhaustive sweep.
	int bad_ = 0;
	// Msg is a callable, not a finished text. It is invoked only for mismatches that get printed,
	// so passing inputs and suppressed failures build no strings.
	template <class Msg>
	void mismatch(Msg msg) {
		if (++bad_ <= 10) ADD_FAILURE() << msg();
	}
};

// The register-operand form runs inline in the loop; the immediate form is
// run by an EI through the handler table, so both implementations are swept.
TEST_F(MainPage, AccumulatorOperationsOnEveryOperand) {
	// The operation number sits in bits 3 to 5 of the opcode: op 7 gives 0xB8 for CP B and 0xFE
	// for CP n. Both programs stay in memory during the inner loops, and only registers and the
	// operand byte change.
	for (int op = 0; op < 8; ++op) {
		load(0x0000, {static_cast<uint8_t>(0x80 | (op << 3))});                   // op A,B
		load(0x0010, {0xFB, static_cast<uint8_t>(0xC6 | (op << 3)), 0x00});       // EI; op A,n
		for (unsigned a = 0; a < 256; ++a)
			for (unsigned x = 0; x < 256; ++x)
				for (unsigned c = 0; c < 2; ++c) {
					// Carry is the one flag these operations take as input. Setting or clearing
					// the other bits along with it shows whether one of them leaks into the
					// result.
					unsigned f_in = c ? 0xFF : 0x00;
					AluOut want = alu8(op, a, x, f_in);
					set_af(a, f_in);
					Z80.bc = x << 8;
					Z80.pc = 0;
					int used = z80_execute(1);
					if (A() != want.a || F() != want.f || used != 4)
						mismatch([&] {
							return testing::Message() << std::hex << "op " << op << " A 0x" << a << " B 0x" << x
							                          << " F 0x" << f_in << ": A 0x" << A() << " F 0x" << F()
							                          << " cycles " << std::dec << used << ", want A 0x" << std::hex
							                          << want.a << " F 0x" << want.f;
						});
					// Address 0x12 is the operand byte, behind the EI at 0x10 and the opcode at
					// 0x11.
					host::bus16().ram[0x12] = static_cast<uint8_t>(x);
					set_af(a, f_in);
					// EI runs the next instruction itself only when interrupts were off. The
					// previous pass left them on, so without this reset the one-cycle slice would
					// stop after the EI with 4 cycles used and the operation not run.
					Z80.iff1 = Z80.iff2 = 0;
					Z80.pc = 0x10;
					used = z80_execute(1);
					if (A() != want.a || F() != want.f || used != 4 + 7)
						mismatch([&] {
							return testing::Message() << std::hex << "immediate op " << op << " A 0x" << a << " n 0x"
							                          << x << " F 0x" << f_in << ": A 0x" << A() << " F 0x" << F()
							                          << ", want A 0x" << want.a << " F 0x" << want.f;
						});
				}
	}
	EXPECT_EQ(bad_, 0);
}

// Which register each source field names, with (HL) at 0x5066.
struct Regs8 {
	// Indexed by the three-bit register field of the opcodes; entry 6 is the byte in memory at HL.
	unsigned v[8];
};
// H and L together must form the 0x5066 that the tests fill and expect in their logs, so changing
// either value means changing that address as well.
constexpr Regs8 kRegs = {{0x11, 0x22, 0x33, 0x44, 0x50, 0x66, 0x99, 0x77}};  // B C D E H L (HL) A
// The pair that holds each register, so two neighbouring fields share one number. Entry 6 is a
// filler for (HL); the load tests branch away before they would look it up.
constexpr int kRegNum[8] = {Z80_R_BC, Z80_R_BC, Z80_R_DE, Z80_R_DE, Z80_R_HL, Z80_R_HL, 0, Z80_R_AF};

// Builds the four register pairs from kRegs with F set to f. With dst given, that one register
// holds value instead, so the same function produces both the starting state and the state
// expected after a load: regs_with(0xD7, 1, 0x99) has BC at 0x1199. A dst of 6 has no effect,
// since entry 6 belongs to no pair.
std::vector<RegVal> regs_with(unsigned f, int dst = -1, unsigned value = 0) {
	unsigned v[8];
	for (int i = 0; i < 8; ++i) v[i] = kRegs.v[i];
	if (dst >= 0) v[dst] = value;
	return {{Z80_R_BC, (v[0] << 8) | v[1]},
	        {Z80_R_DE, (v[2] << 8) | v[3]},
	        {Z80_R_HL, (v[4] << 8) | v[5]},
	        {Z80_R_AF, (v[7] << 8) | f}};
}

TEST_F(MainPage, AccumulatorOperationsTakeEachSource) {
	std::vector<Step> steps;
	for (int op = 0; op < 8; ++op)
		for (int src = 0; src < 8; ++src) {
			// For src 6 this is 0x99, the byte the step places at 0x5066, so registers and memory
			// share one calculation of the expected result.
			unsigned x = kRegs.v[src];
			// Carry is set on entry, so the forms that add or subtract it differ from the plain
			// ones.
			AluOut want = alu8(op, kRegs.v[7], x, FC);
			Step s{.name = "ALU op " + std::to_string(op) + " src " + std::to_string(src),
			       .code = {static_cast<uint8_t>(0x80 | (op << 3) | src)},
			       .set = regs_with(FC),
			       .mem = {{0x5066, {0x99}}},
			       .expect = {{Z80_R_AF, (want.a << 8) | want.f}},
			       .cycles = src == 6 ? 7 : 4};
			// The memory form must show exactly one read and takes 7 cycles instead of 4.
			if (src == 6) s.log = {rd(0x5066, 0x99)};
			steps.push_back(s);
		}
	for (int op = 0; op < 8; ++op) {
		AluOut want = alu8(op, 0x77, 0x9C, 0);
		steps.push_back({.name = "immediate ALU op " + std::to_string(op),
		                 .code = {static_cast<uint8_t>(0xC6 | (op << 3)), 0x9C},
		                 .set = regs_with(0),
		                 .expect = {{Z80_R_AF, (want.a << 8) | want.f}},
		                 .cycles = 7});
	}
	run_steps(steps);
}

// CP B computes 0x00 - 0x28 = 0xD8, which sets S, bit 3, H, N and C: 0x80 + 0x08 + 0x10 + 0x02 +
// 0x01 = 0x9B. Bit 5 is clear because it is clear in 0xD8, although the operand 0x28 has it set.
// XOR A leaves Z and even parity, 0x44, and SUB A leaves Z and N, 0x42.
TEST_F(MainPage, WorkedAccumulatorExamples) {
	run_steps({
		{.name = "CP B: bits 5 and 3 from the difference", .code = {0xB8}, .set = {{Z80_R_AF, 0x0000}, {Z80_R_BC, 0x2800}},
		 .expect = {{Z80_R_AF, 0x009B}}, .cycles = 4},
		{.name = "XOR A", .code = {0xAF}, .set = {{Z80_R_AF, 0x5AFF}}, .expect = {{Z80_R_AF, 0x0044}}, .cycles = 4},
		{.name = "SUB A", .code = {0x97}, .set = {{Z80_R_AF, 0x5A01}}, .expect = {{Z80_R_AF, 0x0042}}, .cycles = 4},
	});
}

TEST_F(MainPage, LoadsBetweenRegisters) {
	std::vector<Step> steps;
	for (int dst = 0; dst < 8; ++dst)
		for (int src = 0; src < 8; ++src) {
			if (dst == 6 && src == 6) continue;  // HALT
			unsigned v = kRegs.v[src];
			Step s{.name = "LD " + std::to_string(dst) + "," + std::to_string(src),
			       .code = {static_cast<uint8_t>(0x40 | (dst << 3) | src)},
			       .set = regs_with(0xD7),
			       .mem = {{0x5066, {0x99}}},
			       .cycles = (src == 6 || dst == 6) ? 7 : 4};
			if (src == 6) s.log = {rd(0x5066, 0x99)};
			// The byte stored may be part of the address: LD (HL),H writes 0x50 to 0x5066.
			if (dst == 6) {
				s.log = {wr(0x5066, v)};
				s.mem_after = {{0x5066, {static_cast<uint8_t>(v)}}};
			} else {
				// Expects the whole pair rather than the loaded half, so a load that spoils its
				// neighbour is caught. LD B,C must give BC = 0x2222, and LD H,(HL) must give HL =
				// 0x9966 after reading from the old address.
				std::vector<RegVal> r = regs_with(0xD7, dst, v);
				for (const RegVal &rv : r)
					if (rv.reg == kRegNum[dst]) s.expect.push_back(rv);
			}
			steps.push_back(s);
		}
	for (int dst = 0; dst < 8; ++dst) {
		if (dst == 6) continue;
		// A different value for each register, so a load that lands in the wrong one cannot match
		// by chance.
		uint8_t n = static_cast<uint8_t>(0xA0 + dst);
		Step s{.name = "LD r,n " + std::to_string(dst), .code = {static_cast<uint8_t>(0x06 | (dst << 3)), n},
		       .set = regs_with(0xD7), .cycles = 7};
		for (const RegVal &rv : regs_with(0xD7, dst, n))
			if (rv.reg == kRegNum[dst]) s.expect.push_back(rv);
		steps.push_back(s);
	}
	run_steps(steps);
}

// Cases that do not set AF start with F at 0x40, which is why LD A,(BC) expects 0x5A40: the load
// leaves the flags alone. Sixteen-bit transfers handle the low byte first, and the address wraps,
// so LD HL,(0xFFFF) takes L from 0xFFFF and H from 0x0000. The ea values are given for the forms
// that carry a 16-bit address in the instruction.
TEST_F(MainPage, MemoryLoadsAndStores) {
	run_steps({
		{.name = "LD A,(BC)", .code = {0x0A}, .set = {{Z80_R_BC, 0x4000}}, .mem = {{0x4000, {0x5A}}},
		 .expect = {{Z80_R_AF, 0x5A40}}, .cycles = 7, .log = {rd(0x4000, 0x5A)}},
		{.name = "LD A,(DE)", .code = {0x1A}, .set = {{Z80_R_DE, 0xFFFF}}, .mem = {{0xFFFF, {0xA5}}},
		 .expect = {{Z80_R_AF, 0xA540}}, .cycles = 7, .log = {rd(0xFFFF, 0xA5)}},
		{.name = "LD (BC),A", .code = {0x02}, .set = {{Z80_R_BC, 0x4002}, {Z80_R_AF, 0x3300}}, .cycles = 7,
		 .log = {wr(0x4002, 0x33)}, .mem_after = {{0x4002, {0x33}}}},
		{.name = "LD (DE),A", .code = {0x12}, .set = {{Z80_R_DE, 0x0000}, {Z80_R_AF, 0x4400}}, .cycles = 7,
		 .log = {wr(0x0000, 0x44)}},
		{.name = "LD A,(nn)", .code = {0x3A, 0x34, 0x12}, .mem = {{0x1234, {0x77}}}, .expect = {{Z80_R_AF, 0x7740}},
		 .cycles = 13, .log = {rd(0x1234, 0x77)}, .ea = 0x1234},
		{.name = "LD (nn),A", .code = {0x32, 0xFF, 0xFF}, .set = {{Z80_R_AF, 0x9900}}, .cycles = 13,
		 .log = {wr(0xFFFF, 0x99)}, .ea = 0xFFFF},
		{.name = "LD (HL),n", .code = {0x36, 0xAB}, .set = {{Z80_R_HL, 0x5000}}, .cycles = 10,
		 .log = {wr(0x5000, 0xAB)}},
		{.name = "LD BC,nn", .code = {0x01, 0x34, 0x12}, .expect = {{Z80_R_BC, 0x1234}}, .cycles = 10},
		{.name = "LD DE,nn", .code = {0x11, 0x78, 0x56}, .expect = {{Z80_R_DE, 0x5678}}, .cycles = 10},
		{.name = "LD HL,nn", .code = {0x21, 0xBC, 0x9A}, .expect = {{Z80_R_HL, 0x9ABC}}, .cycles = 10},
		{.name = "LD SP,nn", .code = {0x31, 0xF0, 0xDE}, .expect = {{Z80_R_SP, 0xDEF0}}, .cycles = 10},
		{.name = "LD HL,(nn) across 0xFFFF", .code = {0x2A, 0xFF, 0xFF}, .mem = {{0xFFFF, {0x11}}, {0x0000, {0x22}}},
		 .expect = {{Z80_R_HL, 0x2211}}, .cycles = 16, .log = {rd(0xFFFF, 0x11), rd(0x0000, 0x22)}, .ea = 0xFFFF},
		{.name = "LD (nn),HL", .code = {0x22, 0x00, 0x50}, .set = {{Z80_R_HL, 0xABCD}}, .cycles = 16,
		 .log = {wr(0x5000, 0xCD), wr(0x5001, 0xAB)}, .ea = 0x5000},
		{.name = "LD (nn),HL across 0xFFFF", .code = {0x22, 0xFF, 0xFF}, .set = {{Z80_R_HL, 0xABCD}}, .cycles = 16,
		 .log = {wr(0xFFFF, 0xCD), wr(0x0000, 0xAB)}, .ea = 0xFFFF},
		{.name = "LD SP,HL", .code = {0xF9}, .set = {{Z80_R_HL, 0x1234}}, .expect = {{Z80_R_SP, 0x1234}}, .cycles = 6},
	});
}

// Steps that do not set SP start with it at 0x8000. The logs fix the order of accesses, low byte
// before high, for pushes as well as pops. The cases near 0 and 0xFFFF check that SP wraps at 16
// bits: PUSH with SP 0x0001 writes to 0xFFFF and then to 0x0000.
TEST_F(MainPage, StackAndExchanges) {
	std::vector<Step> steps = {
		{.name = "PUSH AF", .code = {0xF5}, .set = {{Z80_R_AF, 0x12D7}}, .expect = {{Z80_R_SP, 0x7FFE}}, .cycles = 11,
		 .log = {wr(0x7FFE, 0xD7), wr(0x7FFF, 0x12)}},
		{.name = "POP AF loads F whole", .code = {0xF1}, .mem = {{0x8000, {0xFF, 0x00}}},
		 .expect = {{Z80_R_AF, 0x00FF}, {Z80_R_SP, 0x8002}}, .cycles = 10, .log = {rd(0x8000, 0xFF), rd(0x8001, 0x00)}},
		{.name = "PUSH BC with SP 0x0001", .code = {0xC5}, .set = {{Z80_R_SP, 0x0001}, {Z80_R_BC, 0x1234}},
		 .expect = {{Z80_R_SP, 0xFFFF}}, .cycles = 11, .log = {wr(0xFFFF, 0x34), wr(0x0000, 0x12)}},
		{.name = "PUSH DE with SP 0", .code = {0xD5}, .set = {{Z80_R_SP, 0x0000}, {Z80_R_DE, 0x1234}},
		 .expect = {{Z80_R_SP, 0xFFFE}}, .cycles = 11, .log = {wr(0xFFFE, 0x34), wr(0xFFFF, 0x12)}},
		{.name = "POP HL with SP 0xFFFF", .code = {0xE1}, .set = {{Z80_R_SP, 0xFFFF}},
		 .mem = {{0xFFFF, {0x11}}, {0x0000, {0x22}}}, .expect = {{Z80_R_HL, 0x2211}, {Z80_R_SP, 0x0001}},
		 .cycles = 10, .log = {rd(0xFFFF, 0x11), rd(0x0000, 0x22)}},
		{.name = "EX AF,AF'", .code = {0x08}, .set = {{Z80_R_AF, 0x1234}, {Z80_R_AF2, 0x5678}},
		 .expect = {{Z80_R_AF, 0x5678}, {Z80_R_AF2, 0x1234}}, .cycles = 4},
		{.name = "EXX", .code = {0xD9},
		 .set = {{Z80_R_BC, 0x1111}, {Z80_R_DE, 0x2222}, {Z80_R_HL, 0x3333}, {Z80_R_BC2, 0x4444}, {Z80_R_DE2, 0x5555},
		         {Z80_R_HL2, 0x6666}, {Z80_R_AF, 0x7777}, {Z80_R_AF2, 0x8888}},
		 .expect = {{Z80_R_BC, 0x4444}, {Z80_R_DE, 0x5555}, {Z80_R_HL, 0x6666}, {Z80_R_BC2, 0x1111},
		            {Z80_R_DE2, 0x2222}, {Z80_R_HL2, 0x3333}},
		 .cycles = 4},
		{.name = "EX DE,HL", .code = {0xEB}, .set = {{Z80_R_DE, 0x1234}, {Z80_R_HL, 0xABCD}},
		 .expect = {{Z80_R_DE, 0xABCD}, {Z80_R_HL, 0x1234}}, .cycles = 4},
		{.name = "EX (SP),HL with SP 0xFFFF", .code = {0xE3}, .set = {{Z80_R_SP, 0xFFFF}, {Z80_R_HL, 0xABCD}},
		 .mem = {{0xFFFF, {0x11}}, {0x0000, {0x22}}}, .expect = {{Z80_R_HL, 0x2211}}, .cycles = 19,
		 .log = {rd(0xFFFF, 0x11), rd(0x0000, 0x22), wr(0xFFFF, 0xCD), wr(0x0000, 0xAB)}},
	};
	// Pair 3 is AF for PUSH and POP, while the 16-bit arithmetic tests have SP in that place.
	const int pairs[4] = {Z80_R_BC, Z80_R_DE, Z80_R_HL, Z80_R_AF};
	for (int p = 0; p < 4; ++p) {
		// Adding p makes the low byte differ from pair to pair, so pushing the wrong pair shows up
		// in the log.
		steps.push_back({.name = "PUSH pair " + std::to_string(p), .code = {static_cast<uint8_t>(0xC5 | (p << 4))},
		                 .set = {{pairs[p], 0xA1B2u + p}}, .expect = {{Z80_R_SP, 0x7FFE}}, .cycles = 11,
		                 .log = {wr(0x7FFE, 0xB2u + p), wr(0x7FFF, 0xA1)}});
		steps.push_back({.name = "POP pair " + std::to_string(p), .code = {static_cast<uint8_t>(0xC1 | (p << 4))},
		                 .mem = {{0x8000, {static_cast<uint8_t>(0x10 + p), 0xC3}}},
		                 .expect = {{pairs[p], 0xC310u + p}, {Z80_R_SP, 0x8002}}, .cycles = 10,
		                 .log = {rd(0x8000, 0x10u + p), rd(0x8001, 0xC3)}});
	}
	run_steps(steps);
}

// Each value runs with the flags clear and then set, which checks the flags the operation keeps as
// well as those it computes. Going through inc8 and dec8 gives the expected value and flags
// together.
TEST_F(MainPage, IncrementAndDecrementOnEveryValue) {
	// Registers inline, and (HL) with its read-then-write order.
	for (int r = 0; r < 8; ++r)
		for (int dec = 0; dec < 2; ++dec)
			for (unsigned v = 0; v < 256; ++v)
				for (unsigned f_in : {0x00u, 0xFFu}) {
					uint8_t op = static_cast<uint8_t>((dec ? 0x05 : 0x04) | (r << 3));
					load(0x100, {op});
					Z80.pc = 0x100;
					// For (HL) no register is replaced, so HL still points at 0x5066 and the value
					// goes to memory below. For H and L the replaced byte makes HL point
					// elsewhere, which does no harm because those forms do not use the address.
					std::vector<RegVal> init = regs_with(f_in, r == 6 ? -1 : r, v);
					for (const RegVal &rv : init) set(rv.reg, rv.value);
					load(0x5066, {static_cast<uint8_t>(v)});
					AluOut want = dec ? dec8(v, f_in) : inc8(v, f_in);
					std::vector<Access> log;
					int used = 0;
					log = logged([&] { used = z80_execute(1); });
					unsigned got = 0;
					switch (r) {
					case 0: got = reg(Z80_R_BC) >> 8; break;
					case 1: got = reg(Z80_R_BC) & 0xFF; break;
					case 2: got = reg(Z80_R_DE) >> 8; break;
					case 3: got = reg(Z80_R_DE) & 0xFF; break;
					case 4: got = reg(Z80_R_HL) >> 8; break;
					case 5: got = reg(Z80_R_HL) & 0xFF; break;
					case 6: got = mem(0x5066); break;
					default: got = A(); break;
					}
					bool ok = got == want.a && F() == want.f && used == (r == 6 ? 11 : 4);
					// A write before the read, a second write or a stray access fails here even if
					// the final byte is right. The register forms are not held to a log.
					if (r == 6) ok = ok && log == std::vector<Access>{rd(0x5066, v), wr(0x5066, want.a)};
					if (!ok)
						mismatch([&] {
							return testing::Message() << std::hex << (dec ? "DEC" : "INC") << " r" << r << " v 0x" << v
							                          << " F 0x" << f_in << ": 0x" << got << " F 0x" << F()
							                          << ", want 0x" << want.a << " F 0x" << want.f << "\n"
							                          << host::to_string(log);
						});
				}
	EXPECT_EQ(bad_, 0);
}

// The three low bits of the loop counter choose C, H and N, the flags that steer the adjustment.
// Together with A and the two settings of the remaining flags this makes 4096 inputs.
TEST_F(MainPage, DecimalAdjustOnEveryInput) {
	load(0x100, {0x27});
	for (unsigned a = 0; a < 256; ++a)
		for (unsigned flags = 0; flags < 8; ++flags)
			for (unsigned other : {0x00u, 0xEDu}) {  // S, Z, 5, 3, P/V before do not matter
				unsigned f_in = (flags & 1 ? FC : 0) | (flags & 2 ? FH : 0) | (flags & 4 ? FN : 0) | (other & 0xEC);
				AluOut want = daa(a, f_in);
				set_af(a, f_in);
				Z80.pc = 0x100;
				int used = z80_execute(1);
				if (A() != want.a || F() != want.f || used != 4)
					mismatch([&] {
						return testing::Message() << std::hex << "DAA A 0x" << a << " F 0x" << f_in << ": A 0x" << A()
						                          << " F 0x" << F() << ", want A 0x" << want.a << " F 0x" << want.f;
					});
			}
	EXPECT_EQ(bad_, 0);
}

TEST_F(MainPage, DecimalAdjustAfterAdditionAndSubtraction) {
	// 0x15 + 0x27 = 0x3C, adjusted to 42.
	load(0x100, {0x3E, 0x15, 0xC6, 0x27, 0x27});
	z80_set_pc(0x100);
	// The budget is the exact sum of the three instructions, so nothing after the DAA runs. The
	// low digit of 0x3C is above 9, so 6 is added; 0xC + 6 carries out of bit 3, hence FH in the
	// result.
	z80_execute(7 + 7 + 4);
	EXPECT_EQ(A(), 0x42u);
	EXPECT_EQ(F(), sz53p(0x42) | FH);
	// After a subtraction with A = 0x9A and no carry, 0x66 comes off and C is set.
	fresh();
	load(0x100, {0x27});
	z80_set_pc(0x100);
	// No H or C is set here, so the correction must come from the value alone: the low digit is
	// above 9 and the value is above 0x99, which calls for both 0x06 and 0x60. 0x9A - 0x66 = 0x34.
	set_af(0x9A, FN);
	z80_execute(1);
	EXPECT_EQ(A(), 0x34u);
	EXPECT_EQ(F() & (FC | FN), FC | FN);
}

TEST_F(MainPage, AccumulatorRotatesOnEveryValue) {
	for (int k = 0; k < 4; ++k) {
		const uint8_t op = static_cast<uint8_t>(0x07 | (k << 3));  // RLCA RRCA RLA RRA
		load(0x100, {op});
		for (unsigned a = 0; a < 256; ++a)
			for (unsigned f_in : {0x00u, 0xFFu, 0xC4u, 0x3Bu, 0x01u, 0xFEu}) {
				unsigned c = f_in & 1, r, co;
				// r is the rotated value and co the bit that leaves A. The first two cases feed
				// that bit back in at the other end, while the last two bring in the old carry:
				// with A = 0x80 and carry clear, RLCA gives 0x01 and RLA gives 0x00, both setting
				// carry.
				switch (k) {
				case 0: r = ((a << 1) | (a >> 7)) & 0xFF; co = a >> 7; break;
				case 1: r = ((a >> 1) | (a << 7)) & 0xFF; co = a & 1; break;
				case 2: r = ((a << 1) | c) & 0xFF; co = a >> 7; break;
				default: r = ((a >> 1) | (c << 7)) & 0xFF; co = a & 1; break;
				}
				// RRCA takes bits 5 and 3 from A before it rotates, the others after.
				unsigned b53 = (k == 1 ? a : r) & 0x28;
				// The mask 0xC4 keeps S, Z and P/V from before. H and N are in neither term, so
				// they must come out clear.
				unsigned want_f = (f_in & 0xC4) | b53 | co;
				set_af(a, f_in);
				Z80.pc = 0x100;
				int used = z80_execute(1);
				if (A() != r || F() != want_f || used != 4)
					mismatch([&] {
						return testing::Message() << std::hex << "opcode 0x" << int(op) << " A 0x" << a << " F 0x"
						                          << f_in << ": A 0x" << A() << " F 0x" << F() << ", want A 0x" << r
						                          << " F 0x" << want_f;
					});
			}
	}
	EXPECT_EQ(bad_, 0);
}

// RRCA turns 0x20 into 0x10 but leaves F at 0x20, since bit 5 is taken from the old value. With
// 0x50 the result 0x28 has both bits and the old value neither, so F stays 0. RLCA turns 0x94 into
// 0x29, and F is also 0x29: bits 5 and 3 of the result plus the carry.
TEST_F(MainPage, WorkedRotateExamples) {
	run_steps({
		{.name = "RRCA 0x20", .code = {0x0F}, .set = {{Z80_R_AF, 0x2000}}, .expect = {{Z80_R_AF, 0x1020}}, .cycles = 4},
		{.name = "RRCA 0x50", .code = {0x0F}, .set = {{Z80_R_AF, 0x5000}}, .expect = {{Z80_R_AF, 0x2800}}, .cycles = 4},
		{.name = "RLCA 0x94", .code = {0x07}, .set = {{Z80_R_AF, 0x9400}}, .expect = {{Z80_R_AF, 0x2929}}, .cycles = 4},
	});
}

TEST_F(MainPage, ComplementAndCarryFlagOnEveryInput) {
	for (uint8_t op : {0x2F, 0x37, 0x3F}) {
		load(0x100, {op});
		for (unsigned a = 0; a < 256; ++a)
			for (unsigned f_in = 0; f_in < 256; ++f_in) {
				unsigned want_a = a, want_f;
				// CPL keeps the carry, which is why its mask is 0xC5 where the other two use 0xC4.
				// Bits 5 and 3 come from the complemented A.
				if (op == 0x2F) {
					want_a = ~a & 0xFF;
					want_f = (f_in & 0xC5) | FH | FN | (want_a & 0x28);
				} else if (op == 0x37) {
					want_f = (f_in & 0xC4) | (a & 0x28) | FC;
				} else {
					// The old carry moves into H while C is inverted, so exactly one of the two is
					// set afterwards.
					unsigned c = f_in & FC;
					want_f = (f_in & 0xC4) | (c ? FH : FC) | (a & 0x28);
				}
				set_af(a, f_in);
				Z80.pc = 0x100;
				// Cycles are not compared in this sweep; the worked examples below state the 4
				// cycles of each opcode.
				z80_execute(1);
				if (A() != want_a || F() != want_f)
					mismatch([&] {
						return testing::Message() << std::hex << "opcode 0x" << int(op) << " A 0x" << a << " F 0x"
						                          << f_in << ": A 0x" << A() << " F 0x" << F() << ", want F 0x" << want_f;
					});
			}
	}
	EXPECT_EQ(bad_, 0);
}

// SCF keeps 0xC4 and adds 0x28 from A and the carry: 0xED. CCF with carry set gives H plus 0x28,
// or 0x38. In ADD HL,BC the low 12 bits 0xFFF + 0x801 carry, so H is set and F becomes 0xC4 + 0x10
// = 0xD4; bits 5 and 3 come out clear although the high byte of the result, 0x38, has both.
TEST_F(MainPage, WorkedFlagExamples) {
	run_steps({
		{.name = "SCF", .code = {0x37}, .set = {{Z80_R_AF, 0x28C4}}, .expect = {{Z80_R_AF, 0x28ED}}, .cycles = 4},
		{.name = "CCF", .code = {0x3F}, .set = {{Z80_R_AF, 0x2801}}, .expect = {{Z80_R_AF, 0x2838}}, .cycles = 4},
		{.name = "CPL", .code = {0x2F}, .set = {{Z80_R_AF, 0xD700}}, .expect = {{Z80_R_AF, 0x283A}}, .cycles = 4},
		{.name = "ADD HL,BC", .code = {0x09}, .set = {{Z80_R_HL, 0x0FFF}, {Z80_R_BC, 0x2801}, {Z80_R_AF, 0x00FF}},
		 .expect = {{Z80_R_HL, 0x3800}, {Z80_R_AF, 0x00D4}}, .cycles = 11},
	});
}

TEST_F(MainPage, SixteenBitAdditionOnManyOperands) {
	// A fixed seed gives the same operands in each run, so a reported mismatch can be reproduced.
	// The generator works modulo 2^32, and its lowest eight bits are dropped.
	uint32_t seed = 12345;
	auto next = [&seed] {
		seed = seed * 1103515245u + 12345u;
		return (seed >> 8) & 0xFFFF;
	};
	const int pairs[4] = {Z80_R_BC, Z80_R_DE, Z80_R_HL, Z80_R_SP};
	for (int p = 0; p < 4; ++p) {
		load(0x100, {static_cast<uint8_t>(0x09 | (p << 4))});
		for (int i = 0; i < 6000; ++i) {
			unsigned hl = next(), rr = next(), f_in = next() & 0xFF;
			if (i < 8) {  // the edges: carries out of bits 11 and 15
				const unsigned e[8][2] = {{0xFFFF, 1}, {0x0FFF, 1}, {0x8000, 0x8000}, {0, 0},
				                          {0xF000, 0x1000}, {0x0800, 0x0800}, {0x7FFF, 0x7FFF}, {0xFFFF, 0xFFFF}};
				hl = e[i][0];
				rr = e[i][1];
			}
			// ADD HL,HL has a single operand, so the second value must follow the first; setting
			// it separately would overwrite HL.
			if (p == 2) rr = hl;
			set(Z80_R_HL, hl);
			if (p != 2) set(pairs[p], rr);
			// A holds a marker value that has to survive, because the addition touches only the
			// flag half of AF.
			Z80.af = 0x5500 | f_in;
			Z80.pc = 0x100;
			int used = z80_execute(1);
			unsigned sum = hl + rr;
			// H is the carry out of bit 11 and is found by adding the low 12 bits separately.
			// 0x0FFF + 1 sets H but not C, 0xF000 + 0x1000 sets C but not H, and 0xFFFF + 1 sets
			// both.
			unsigned want_f = (f_in & 0xC4) | (sum > 0xFFFF ? FC : 0) | ((hl & 0xFFF) + (rr & 0xFFF) > 0xFFF ? FH : 0);
			if (reg(Z80_R_HL) != (sum & 0xFFFF) || F() != want_f || A() != 0x55 || used != 11)
				mismatch([&] {
					return testing::Message() << std::hex << "ADD HL," << p << " HL 0x" << hl << " rr 0x" << rr
					                          << " F 0x" << f_in << ": HL 0x" << reg(Z80_R_HL) << " F 0x" << F()
					                          << ", want F 0x" << want_f;
				});
		}
	}
	EXPECT_EQ(bad_, 0);
}

// Each pair is stepped across the 16-bit boundary, from 0xFFFF to 0 and from 0 to 0xFFFF, at a
// cost of 6 cycles. The pair number sits in bits 4 and 5 of the opcode.
TEST_F(MainPage, SixteenBitIncrementAndDecrementWrap) {
	const int pairs[4] = {Z80_R_BC, Z80_R_DE, Z80_R_HL, Z80_R_SP};
	std::vector<Step> steps;
	for (int p = 0; p < 4; ++p) {
		steps.push_back({.name = "INC pair " + std::to_string(p), .code = {static_cast<uint8_t>(0x03 | (p << 4))},
		                 .set = {{pairs[p], 0xFFFF}, {Z80_R_AF, 0x00FF}}, .expect = {{pairs[p], 0x0000}}, .cycles = 6});
		steps.push_back({.name = "DEC pair " + std::to_string(p), .code = {static_cast<uint8_t>(0x0B | (p << 4))},
		                 .set = {{pairs[p], 0x0000}, {Z80_R_AF, 0x0000}}, .expect = {{pairs[p], 0xFFFF}}, .cycles = 6});
	}
	run_steps(steps);
}

// Sixteen-bit results that end odd: pc steps and pair arithmetic keep bit 0.
TEST_F(MainPage, OddAddressesAndValues) {
	// The values are, in order, the name, load address, code, starting registers, expected pc and
	// expected registers. Block instructions start with a count of 1, so they finish in one pass
	// and step past themselves: the LDIR at 0x1001 ends at 0x1003.
	const PcCase cases[] = {
		{"JR NZ not taken", 0x1001, {0x20, 0x10}, {{Z80_R_AF, 0x0040}}, 0x1003, {}},
		{"JR C not taken", 0x1002, {0x38, 0x10}, {{Z80_R_AF, 0x0000}}, 0x1004, {}},
		{"DJNZ not taken", 0x1001, {0x10, 0x10}, {{Z80_R_BC, 0x0100}}, 0x1003, {{Z80_R_BC, 0x0000}}},
		{"JP Z not taken", 0x1001, {0xCA, 0x00, 0x20}, {{Z80_R_AF, 0x0000}}, 0x1004, {}},
		{"CALL Z not taken", 0x1002, {0xCC, 0x00, 0x20}, {{Z80_R_AF, 0x0000}}, 0x1005, {}},
		{"RET Z not taken", 0x1002, {0xC8}, {{Z80_R_AF, 0x0000}}, 0x1003, {}},
		{"LDIR ending at an odd address", 0x1001, {0xED, 0xB0}, {{Z80_R_BC, 1}, {Z80_R_HL, 0x4001}, {Z80_R_DE, 0x5001}},
		 0x1003, {{Z80_R_BC, 0}, {Z80_R_HL, 0x4002}, {Z80_R_DE, 0x5002}}},
		{"CPIR ending at an odd address", 0x1001, {0xED, 0xB1}, {{Z80_R_BC, 1}, {Z80_R_HL, 0x4000}}, 0x1003,
		 {{Z80_R_BC, 0}, {Z80_R_HL, 0x4001}}},
		{"OTIR ending at an odd address", 0x1001, {0xED, 0xB3}, {{Z80_R_BC, 0x0100}, {Z80_R_HL, 0x4000}}, 0x1003,
		 {{Z80_R_BC, 0x0000}, {Z80_R_HL, 0x4001}}},
		{"INC BC to odd", 0x1000, {0x03}, {{Z80_R_BC, 0x1234}}, 0x1001, {{Z80_R_BC, 0x1235}}},
		{"INC SP to odd", 0x1000, {0x33}, {{Z80_R_SP, 0x8000}}, 0x1001, {{Z80_R_SP, 0x8001}}},
		{"DEC DE to odd", 0x1000, {0x1B}, {{Z80_R_DE, 0x1236}}, 0x1001, {{Z80_R_DE, 0x1235}}},
		{"DEC HL to even", 0x1000, {0x2B}, {{Z80_R_HL, 0x1235}}, 0x1001, {{Z80_R_HL, 0x1234}}},
		{"INC IX to odd", 0x1000, {0xDD, 0x23}, {{Z80_R_IX, 0x1234}}, 0x1002, {{Z80_R_IX, 0x1235}}},
		{"DEC IY to odd", 0x1000, {0xFD, 0x2B}, {{Z80_R_IY, 0x1236}}, 0x1002, {{Z80_R_IY, 0x1235}}},
		{"POP to an odd SP", 0x1000, {0xC1}, {{Z80_R_SP, 0x8001}}, 0x1001, {{Z80_R_SP, 0x8003}}},
		{"PUSH from an odd SP", 0x1000, {0xC5}, {{Z80_R_SP, 0x8001}}, 0x1001, {{Z80_R_SP, 0x7FFF}}},
		{"JR to an odd address", 0x1000, {0x18, 0x03}, {}, 0x1005, {}},
		{"JP to an odd address", 0x1000, {0xC3, 0x35, 0x12}, {}, 0x1235, {}},
		{"RET to an odd address", 0x1000, {0xC9}, {}, 0x2345, {{Z80_R_SP, 0x8002}}},
		{"RETN to an odd address", 0x1000, {0xED, 0x45}, {}, 0x2345, {{Z80_R_SP, 0x8002}}},
	};
	for (const PcCase &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		load(c.org, c.code);
		// The word 0x2345 lies where SP points by default, so RET and RETN come back to an odd
		// address.
		load(0x8000, {0x45, 0x23});
		z80_set_pc(c.org);
		set(Z80_R_SP, 0x8000);
		// Comes after the default SP, so the odd-stack cases can replace it with 0x8001.
		for (const RegVal &rv : c.set) set(rv.reg, rv.value);
		// One cycle is enough to start an instruction, which is then run whole, so each case
		// executes a single one.
		z80_execute(1);
		EXPECT_EQ(Z80.pc, c.pc);
		for (const RegVal &rv : c.expect) EXPECT_EQ(reg(rv.reg), rv.value) << reg_name(rv.reg);
	}
}

// Code starts at kOrg, 0x1000, and relative jumps count from the byte after the instruction: JR
// with 0x80 goes to 0x1002 - 128 = 0x0F82. DJNZ from 0 wraps B to 0xFF, leaves C alone and jumps.
// IN A,(n) and OUT (n),A put A in the upper half of the port, so A = 0x34 with n = 0x12 addresses
// 0x3412. EI with interrupts off takes 8 cycles because the instruction behind it is included;
// with interrupts on it takes 4.
TEST_F(MainPage, JumpsCallsAndReturns) {
	std::vector<Step> steps = {
		{.name = "JP nn", .code = {0xC3, 0x34, 0x12}, .cycles = 10, .pc = 0x1234},
		{.name = "JP (HL)", .code = {0xE9}, .set = {{Z80_R_HL, 0x4000}}, .cycles = 4, .pc = 0x4000},
		{.name = "JR forward", .code = {0x18, 0x10}, .cycles = 12, .pc = 0x1012},
		{.name = "JR backward", .code = {0x18, 0x80}, .cycles = 12, .pc = 0x0F82},
		{.name = "DJNZ taken", .code = {0x10, 0x05}, .set = {{Z80_R_BC, 0x0234}}, .expect = {{Z80_R_BC, 0x0134}},
		 .cycles = 13, .pc = 0x1007},
		{.name = "DJNZ falls through", .code = {0x10, 0x05}, .set = {{Z80_R_BC, 0x0134}}, .expect = {{Z80_R_BC, 0x0034}},
		 .cycles = 8},
		{.name = "DJNZ from 0", .code = {0x10, 0xFE}, .set = {{Z80_R_BC, 0x0000}}, .expect = {{Z80_R_BC, 0xFF00}},
		 .cycles = 13, .pc = 0x1000},
		{.name = "CALL nn", .code = {0xCD, 0x34, 0x12}, .expect = {{Z80_R_SP, 0x7FFE}}, .cycles = 17, .pc = 0x1234,
		 .log = {wr(0x7FFE, 0x03), wr(0x7FFF, 0x10)}, .ea = 0x1234},
		{.name = "CALL NZ not taken", .code = {0xC4, 0x34, 0x12}, .set = {{Z80_R_AF, 0x0040}}, .cycles = 10},
		{.name = "RET", .code = {0xC9}, .mem = {{0x8000, {0x34, 0x12}}}, .expect = {{Z80_R_SP, 0x8002}}, .cycles = 10,
		 .pc = 0x1234, .log = {rd(0x8000, 0x34), rd(0x8001, 0x12)}},
		{.name = "RET with SP 0xFFFF", .code = {0xC9}, .set = {{Z80_R_SP, 0xFFFF}},
		 .mem = {{0xFFFF, {0x34}}, {0x0000, {0x12}}}, .expect = {{Z80_R_SP, 0x0001}}, .cycles = 10, .pc = 0x1234,
		 .log = {rd(0xFFFF, 0x34), rd(0x0000, 0x12)}},
		{.name = "NOP", .code = {0x00}, .cycles = 4},
		{.name = "DI", .code = {0xF3}, .set = {{Z80_R_IFF1, 1}, {Z80_R_IFF2, 1}},
		 .expect = {{Z80_R_IFF1, 0}, {Z80_R_IFF2, 0}}, .cycles = 4},
		{.name = "HALT", .code = {0x76}, .expect = {{Z80_R_HALT, 1}}, .cycles = 4, .pc = kOrg},
		{.name = "EI with interrupts off runs the next instruction", .code = {0xFB},
		 .expect = {{Z80_R_IFF1, 1}, {Z80_R_IFF2, 1}}, .cycles = 8, .r = 2, .pc = kOrg + 2, .prev_pc = kOrg + 1,
		 .variants = kPlain | kAfterDD},
		{.name = "EI with interrupts on", .code = {0xFB}, .set = {{Z80_R_IFF1, 1}, {Z80_R_IFF2, 0}},
		 .expect = {{Z80_R_IFF1, 1}, {Z80_R_IFF2, 1}}, .cycles = 4, .variants = kPlain | kAfterDD},
		{.name = "IN A,(n)", .code = {0xDB, 0x12}, .set = {{Z80_R_AF, 0x3400}}, .in = {{0x3412, 0x99}},
		 .expect = {{Z80_R_AF, 0x9900}}, .cycles = 11, .log = {pin(0x3412, 0x99)}},
		{.name = "IN A,(n) keeps F", .code = {0xDB, 0xFF}, .set = {{Z80_R_AF, 0x00D7}}, .in = {{0x00FF, 0x00}},
		 .expect = {{Z80_R_AF, 0x00D7}}, .cycles = 11, .log = {pin(0x00FF, 0x00)}},
		{.name = "OUT (n),A", .code = {0xD3, 0x12}, .set = {{Z80_R_AF, 0x34FF}}, .cycles = 11, .log = {pout(0x3412, 0x34)}},
	};
	// The restart number sits in bits 3 to 5 of the opcode, and the target is eight times that
	// number: RST 7 is 0xFF and goes to 0x38. The instruction is one byte long, so 0x1001 is
	// pushed.
	for (int p = 0; p < 8; ++p)
		steps.push_back({.name = "RST " + std::to_string(p), .code = {static_cast<uint8_t>(0xC7 | (p << 3))},
		                 .expect = {{Z80_R_SP, 0x7FFE}}, .cycles = 11, .pc = p * 8,
		                 .log = {wr(0x7FFE, 0x01), wr(0x7FFF, 0x10)}});
	run_steps(steps);
}

// Each condition is tried with no flag, with single flags and with all of them set. A condition
// that looks at the wrong flag then disagrees with condition() for at least one value.
TEST_F(MainPage, ConditionsOfEveryConditionalInstruction) {
	std::vector<Step> steps;
	for (unsigned f : {0x00u, FZ, FC, FP, FS, 0xFFu})
		for (int cc = 0; cc < 8; ++cc) {
			bool t = condition(cc, f);
			std::string tag = " cc " + std::to_string(cc) + " F " + std::to_string(f);
			uint8_t o = static_cast<uint8_t>(cc << 3);
			steps.push_back({.name = "JP cc" + tag, .code = {static_cast<uint8_t>(0xC2 | o), 0x45, 0x23},
			                 .set = {{Z80_R_AF, f}}, .cycles = 10, .pc = t ? 0x2345 : kOrg + 3});
			Step call{.name = "CALL cc" + tag, .code = {static_cast<uint8_t>(0xC4 | o), 0x45, 0x23},
			          .set = {{Z80_R_AF, f}}, .cycles = t ? 17 : 10, .pc = t ? 0x2345 : kOrg + 3};
			// A call that is not taken must leave SP and memory alone and costs 10 cycles instead
			// of 17, so these expectations are added only when it jumps.
			if (t) {
				call.expect = {{Z80_R_SP, 0x7FFE}};
				call.log = {wr(0x7FFE, 0x03), wr(0x7FFF, 0x10)};
				call.ea = 0x2345;
			}
			steps.push_back(call);
			// The return address is placed in memory in both cases, but it may be read only when
			// the condition holds. A taken conditional return costs 11, one more than the plain
			// RET.
			Step ret{.name = "RET cc" + tag, .code = {static_cast<uint8_t>(0xC0 | o)}, .set = {{Z80_R_AF, f}},
			         .mem = {{0x8000, {0x45, 0x23}}}, .cycles = t ? 11 : 5, .pc = t ? 0x2345 : kOrg + 1};
			if (t) {
				ret.expect = {{Z80_R_SP, 0x8002}};
				ret.log = {rd(0x8000, 0x45), rd(0x8001, 0x23)};
			}
			steps.push_back(ret);
			// JR exists for the first four conditions only. For cc 4 and above, 0x20 | o would
			// repeat the opcodes of cc 0 to 3 and not name a new condition.
			if (cc < 4)
				steps.push_back({.name = "JR cc" + tag, .code = {static_cast<uint8_t>(0x20 | o), 0x10},
				                 .set = {{Z80_R_AF, f}}, .cycles = t ? 12 : 7, .pc = t ? kOrg + 0x12 : kOrg + 2});
		}
	run_steps(steps);
}

}  // namespace
}  // namespace z80test
