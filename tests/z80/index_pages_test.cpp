// DD and FD pages (index forms, pass-through, prefix chains) and the DDCB and
// FDCB pages, each case run for IX behind DD and for IY behind FD.
#include "z80_fixture.h"

namespace z80test {
namespace {

class IndexPages : public Z80Test {
protected:
	// Mismatches so far in a sweep. The sweeps compare it with 0 at their end, so failures beyond
	// the ten printed ones are still reported as a number.
	int bad_ = 0;
	// Takes a callable instead of a finished message, so the text is built only for the first ten
	// mismatches. The largest sweep here runs 262144 cases, and formatting a register dump for
	// each failing one would be slow and unreadable.
	template <class Msg>
	void mismatch(Msg msg) {
		if (++bad_ <= 10) ADD_FAILURE() << msg();
	}
};

// A case written for IX behind DD, and the same case for IY behind FD.
std::vector<Step> both(const std::vector<Step> &for_ix) {
	std::vector<Step> out;
	// Takes its vector by value, so the IX case keeps its own registers. An entry that already
	// names IY is left alone, and a case that sets both index registers would therefore end up
	// with IY twice.
	auto swap_reg = [](std::vector<RegVal> v) {
		for (RegVal &rv : v)
			if (rv.reg == Z80_R_IX) rv.reg = Z80_R_IY;
		return v;
	};
	for (const Step &s : for_ix) {
		out.push_back(s);
		Step t = s;
		t.name = s.name + " (IY)";
		// Only the first byte is replaced. A case must start with its DD prefix, and a second
		// prefix further in would not be swapped.
		t.code[0] = 0xFD;
		t.set = swap_reg(s.set);
		t.expect = swap_reg(s.expect);
		out.push_back(t);
	}
	return out;
}

TEST_F(IndexPages, WordForms) {
	// The ADD cases keep S, Z and P/V from the old F and set H from bit 11 and C from bit 15. For
	// ADD IX,BC, 0xFFFF + 2 wraps to 0x0001 and carries out of both, so F goes from 0x34 to 0x04 |
	// 0x10 | 0x01 = 0x15. The cases at 0xFFFF check that the second byte of a word is taken from
	// or put at 0x0000, and the logs fix the order of the two bytes.
	run_steps(both({
		{.name = "LD IX,nn", .code = {0xDD, 0x21, 0x34, 0x12}, .expect = {{Z80_R_IX, 0x1234}}, .cycles = 14},
		{.name = "LD (nn),IX", .code = {0xDD, 0x22, 0x00, 0x50}, .set = {{Z80_R_IX, 0xABCD}}, .cycles = 20,
		 .log = {wr(0x5000, 0xCD), wr(0x5001, 0xAB)}, .ea = 0x5000},
		{.name = "LD (nn),IX across 0xFFFF", .code = {0xDD, 0x22, 0xFF, 0xFF}, .set = {{Z80_R_IX, 0xABCD}},
		 .cycles = 20, .log = {wr(0xFFFF, 0xCD), wr(0x0000, 0xAB)}, .ea = 0xFFFF},
		{.name = "LD IX,(nn) across 0xFFFF", .code = {0xDD, 0x2A, 0xFF, 0xFF}, .mem = {{0xFFFF, {0x11}}, {0x0000, {0x22}}},
		 .expect = {{Z80_R_IX, 0x2211}}, .cycles = 20, .log = {rd(0xFFFF, 0x11), rd(0x0000, 0x22)}, .ea = 0xFFFF},
		{.name = "INC IX wraps", .code = {0xDD, 0x23}, .set = {{Z80_R_IX, 0xFFFF}, {Z80_R_AF, 0x00FF}},
		 .expect = {{Z80_R_IX, 0x0000}}, .cycles = 10},
		{.name = "DEC IX wraps", .code = {0xDD, 0x2B}, .set = {{Z80_R_IX, 0x0000}}, .expect = {{Z80_R_IX, 0xFFFF}},
		 .cycles = 10},
		{.name = "ADD IX,BC", .code = {0xDD, 0x09}, .set = {{Z80_R_IX, 0xFFFF}, {Z80_R_BC, 0x0002}, {Z80_R_AF, 0x0034}},
		 .expect = {{Z80_R_IX, 0x0001}, {Z80_R_AF, 0x0015}}, .cycles = 15},
		{.name = "ADD IX,IX", .code = {0xDD, 0x29}, .set = {{Z80_R_IX, 0x0FFF}, {Z80_R_AF, 0x00FF}, {Z80_R_HL, 0x7777}},
		 .expect = {{Z80_R_IX, 0x1FFE}, {Z80_R_AF, 0x00D4}}, .cycles = 15},
		{.name = "ADD IX,DE", .code = {0xDD, 0x19}, .set = {{Z80_R_IX, 0x8000}, {Z80_R_DE, 0x8000}, {Z80_R_AF, 0x0000}},
		 .expect = {{Z80_R_IX, 0x0000}, {Z80_R_AF, 0x0001}}, .cycles = 15},
		{.name = "ADD IX,SP", .code = {0xDD, 0x39}, .set = {{Z80_R_IX, 0x0800}, {Z80_R_SP, 0x0800}, {Z80_R_AF, 0x0000}},
		 .expect = {{Z80_R_IX, 0x1000}, {Z80_R_AF, 0x0010}}, .cycles = 15},
		{.name = "POP IX", .code = {0xDD, 0xE1}, .mem = {{0x8000, {0x34, 0x12}}},
		 .expect = {{Z80_R_IX, 0x1234}, {Z80_R_SP, 0x8002}}, .cycles = 14, .log = {rd(0x8000, 0x34), rd(0x8001, 0x12)}},
		{.name = "POP IX at SP 0xFFFF", .code = {0xDD, 0xE1}, .set = {{Z80_R_SP, 0xFFFF}},
		 .mem = {{0xFFFF, {0x11}}, {0x0000, {0x22}}}, .expect = {{Z80_R_IX, 0x2211}, {Z80_R_SP, 0x0001}}, .cycles = 14,
		 .log = {rd(0xFFFF, 0x11), rd(0x0000, 0x22)}},
		{.name = "PUSH IX", .code = {0xDD, 0xE5}, .set = {{Z80_R_IX, 0x4000}}, .expect = {{Z80_R_SP, 0x7FFE}},
		 .cycles = 15, .log = {wr(0x7FFE, 0x00), wr(0x7FFF, 0x40)}},
		{.name = "EX (SP),IX", .code = {0xDD, 0xE3}, .set = {{Z80_R_IX, 0xABCD}}, .mem = {{0x8000, {0x34, 0x12}}},
		 .expect = {{Z80_R_IX, 0x1234}}, .cycles = 23,
		 .log = {rd(0x8000, 0x34), rd(0x8001, 0x12), wr(0x8000, 0xCD), wr(0x8001, 0xAB)}},
		{.name = "JP (IX)", .code = {0xDD, 0xE9}, .set = {{Z80_R_IX, 0x4000}, {Z80_R_HL, 0x2000}}, .cycles = 8,
		 .pc = 0x4000},
		{.name = "LD SP,IX", .code = {0xDD, 0xF9}, .set = {{Z80_R_IX, 0x1234}}, .expect = {{Z80_R_SP, 0x1234}},
		 .cycles = 10},
	}));
}

TEST_F(IndexPages, HalfRegisterForms) {
	std::vector<Step> steps;
	// The two halves differ from each other and from the other register bytes in the base set, so
	// a move from the wrong source shows up in the result.
	const unsigned ix = 0xA1B2;
	// Registers B C D E _ _ _ A and their pair numbers.
	const int pair[8] = {Z80_R_BC, Z80_R_BC, Z80_R_DE, Z80_R_DE, 0, 0, 0, Z80_R_AF};
	// Bit position of the register inside its pair: 8 for the high byte, 0 for the low one.
	const int shift[8] = {8, 0, 8, 0, 0, 0, 0, 8};
	const std::vector<RegVal> base = {{Z80_R_IX, ix}, {Z80_R_BC, 0x1122}, {Z80_R_DE, 0x3344},
	                                  {Z80_R_HL, 0x5566}, {Z80_R_AF, 0x77D7}};
	// Must repeat the values in base, because the expected results are computed from this array
	// while the core is loaded from base.
	const unsigned init[8] = {0x1122, 0x1122, 0x3344, 0x3344, 0, 0, 0, 0x77D7};
	// Fields 4 and 5 are left out because behind a prefix they mean the index halves themselves,
	// and 6 is the memory operand. Those forms have their own cases.
	for (int r : {0, 1, 2, 3, 7})
		for (int half = 0; half < 2; ++half) {
			unsigned v = half ? (ix & 0xFF) : (ix >> 8);
			// Replaces one byte of the pair and keeps its neighbour: LD B,IXH turns BC 0x1122 into
			// 0xA122.
			unsigned now = (init[r] & ~(0xFFu << shift[r])) | (v << shift[r]);
			steps.push_back({.name = "LD r" + std::to_string(r) + (half ? ",IXL" : ",IXH"),
			                 .code = {0xDD, static_cast<uint8_t>(0x44 | (r << 3) | half)}, .set = base,
			                 .expect = {{pair[r], now}}, .cycles = 9});
			// The opposite direction: LD IXL,C takes 0x22 out of BC and makes IX 0xA122, while LD
			// IXH,C makes it 0x22B2.
			unsigned src = (init[r] >> shift[r]) & 0xFF;
			unsigned nix = half ? ((ix & 0xFF00) | src) : ((src << 8) | (ix & 0xFF));
			steps.push_back({.name = std::string(half ? "LD IXL," : "LD IXH,") + "r" + std::to_string(r),
			                 .code = {0xDD, static_cast<uint8_t>((half ? 0x68 : 0x60) | r)}, .set = base,
			                 .expect = {{Z80_R_IX, nix}}, .cycles = 9});
		}
	// With both operands in the index register, neither may fall back to H or L: HL holds 0x5566,
	// so a plain L would give 0x66B2 instead of 0xB2B2.
	steps.push_back({.name = "LD IXH,IXL", .code = {0xDD, 0x65}, .set = base, .expect = {{Z80_R_IX, 0xB2B2}}, .cycles = 9});
	steps.push_back({.name = "LD IXL,IXH", .code = {0xDD, 0x6C}, .set = base, .expect = {{Z80_R_IX, 0xA1A1}}, .cycles = 9});
	steps.push_back({.name = "LD IXH,IXH", .code = {0xDD, 0x64}, .set = base, .cycles = 9});
	steps.push_back({.name = "LD IXL,IXL", .code = {0xDD, 0x6D}, .set = base, .cycles = 9});
	steps.push_back({.name = "LD IXH,n", .code = {0xDD, 0x26, 0x5A}, .set = base, .expect = {{Z80_R_IX, 0x5AB2}},
	                 .cycles = 9});
	steps.push_back({.name = "LD IXL,n", .code = {0xDD, 0x2E, 0x5A}, .set = base, .expect = {{Z80_R_IX, 0xA15A}},
	                 .cycles = 9});
	for (int op = 0; op < 8; ++op)
		for (int half = 0; half < 2; ++half) {
			// 0x77 and 0xD7 are A and F from base. The carry in 0xD7 is set, so the operations
			// that take a carry in are tested with it.
			AluOut want = alu8(op, 0x77, half ? 0xB2 : 0xA1, 0xD7);
			steps.push_back({.name = "ALU " + std::to_string(op) + (half ? " IXL" : " IXH"),
			                 .code = {0xDD, static_cast<uint8_t>(0x84 | (op << 3) | half)}, .set = base,
			                 .expect = {{Z80_R_AF, (want.a << 8) | want.f}}, .cycles = 9});
		}
	run_steps(both(steps));
}

TEST_F(IndexPages, HalfRegisterIncrementAndDecrementOnEveryValue) {
	for (uint8_t prefix : {0xDD, 0xFD})
		for (uint8_t op : {0x24, 0x25, 0x2C, 0x2D}) {
			load(0x100, {prefix, op});
			// Bit 0 of these four opcodes tells DEC from INC, and the two from 0x2C up work on the
			// low half.
			bool low = op >= 0x2C, dec = op & 1;
			for (unsigned v = 0; v < 256; ++v)
				for (unsigned f_in : {0x00u, 0xFFu}) {
					// References to the live registers: x is set through one before the run and
					// read back through it afterwards, with no copy in between.
					uint32_t &x = prefix == 0xDD ? Z80.ix : Z80.iy;
					uint32_t &other = prefix == 0xDD ? Z80.iy : Z80.ix;
					// The untouched half holds 0x5A, which shows a carry leaking across: INC of
					// the low half at 0xFF must give 0x5A00, not 0x5B00.
					x = low ? (0x5A00 | v) : ((v << 8) | 0x5A);
					// Marker values in the other index register and in HL reveal an instruction
					// that decoded its prefix wrongly and changed the plain H or L, or the wrong
					// index register.
					other = 0x1234;
					Z80.hl = 0x6789;
					Z80.af = 0x3300 | f_in;
					Z80.pc = 0x100;
					// A budget of 1 is used up by the first instruction, so exactly one runs and
					// its full cost of 9 is returned.
					int used = z80_execute(1);
					AluOut want = dec ? dec8(v, f_in) : inc8(v, f_in);
					unsigned want_x = low ? (0x5A00 | want.a) : ((want.a << 8) | 0x5A);
					if (x != want_x || F() != want.f || A() != 0x33 || used != 9 || other != 0x1234 || Z80.hl != 0x6789)
						mismatch([&] {
							return testing::Message() << std::hex << "0x" << int(prefix) << " 0x" << int(op) << " v 0x"
							                          << v << ": X 0x" << x << " F 0x" << F() << ", want 0x" << want_x
							                          << " F 0x" << want.f;
						});
				}
		}
	EXPECT_EQ(bad_, 0);
}

TEST_F(IndexPages, IndexAdditionOnManyOperands) {
	// A fixed seed repeats the same operands on every run, so a failure can be reproduced.
	uint32_t seed = 7;
	auto next = [&seed] {
		seed = seed * 1103515245u + 12345u;
		// The lowest bits of such a generator repeat after very few steps, so the value is taken
		// from bits 8 to 23.
		return (seed >> 8) & 0xFFFF;
	};
	for (uint8_t prefix : {0xDD, 0xFD})
		for (int p = 0; p < 4; ++p) {
			// Gives 0x09, 0x19, 0x29 and 0x39, which add BC, DE, the index register itself and SP.
			load(0x100, {prefix, static_cast<uint8_t>(0x09 | (p << 4))});
			for (int i = 0; i < 3000; ++i) {
				unsigned x = next(), rr = next(), f_in = next() & 0xFF;
				uint32_t &xr = prefix == 0xDD ? Z80.ix : Z80.iy;
				xr = x;
				Z80.hl = 0x1111;  // never an operand here
				if (p == 0) Z80.bc = rr;
				if (p == 1) Z80.de = rr;
				// The register is added to itself here, so the random second operand is dropped
				// and the expected sum becomes twice x.
				if (p == 2) rr = x;
				if (p == 3) Z80.sp = rr;
				Z80.af = 0x4400 | f_in;
				Z80.pc = 0x100;
				int used = z80_execute(1);
				unsigned sum = x + rr;
				// S, Z and P/V (0xC4) survive from the old F. The sum is kept wider than 16 bits,
				// so a carry shows as a value above 0xFFFF; the half carry comes from adding the
				// low 12 bits alone, as in 0xFFF + 0x001 = 0x1000.
				unsigned want_f = (f_in & 0xC4) | (sum > 0xFFFF ? FC : 0) | ((x & 0xFFF) + (rr & 0xFFF) > 0xFFF ? FH : 0);
				if (xr != (sum & 0xFFFF) || F() != want_f || Z80.hl != 0x1111 || used != 15)
					mismatch([&] {
						return testing::Message() << std::hex << "0x" << int(prefix) << " ADD X," << p << " X 0x" << x
						                          << " rr 0x" << rr << ": X 0x" << xr << " F 0x" << F() << ", want F 0x"
						                          << want_f;
					});
			}
		}
	EXPECT_EQ(bad_, 0);
}

TEST_F(IndexPages, DisplacedMemoryForms) {
	std::vector<Step> steps;
	const std::vector<RegVal> base = {{Z80_R_IX, 0x4000}, {Z80_R_BC, 0x1122}, {Z80_R_DE, 0x3344},
	                                  {Z80_R_HL, 0xABCD}, {Z80_R_AF, 0x77D7}};
	// Unlike the half-register forms, fields 4 and 5 stay plain H and L when the other operand is
	// in memory, so HL belongs in this table.
	const int pair[8] = {Z80_R_BC, Z80_R_BC, Z80_R_DE, Z80_R_DE, Z80_R_HL, Z80_R_HL, 0, Z80_R_AF};
	const int shift[8] = {8, 0, 8, 0, 8, 0, 0, 8};
	const unsigned init[8] = {0x1122, 0x1122, 0x3344, 0x3344, 0xABCD, 0xABCD, 0, 0x77D7};
	for (int r = 0; r < 8; ++r) {
		// Field 6 would make both opcodes 0x76, which is HALT and not a load.
		if (r == 6) continue;
		unsigned now = (init[r] & ~(0xFFu << shift[r])) | (0x99u << shift[r]);
		steps.push_back({.name = "LD r" + std::to_string(r) + ",(IX+5)",
		                 .code = {0xDD, static_cast<uint8_t>(0x46 | (r << 3)), 0x05}, .set = base,
		                 .mem = {{0x4005, {0x99}}}, .expect = {{pair[r], now}}, .cycles = 19, .log = {rd(0x4005, 0x99)},
		                 .ea = 0x4005});
		// The displacement byte 0xFE is signed, -2, so the store lands at 0x4000 - 2 = 0x3FFE.
		unsigned v = (init[r] >> shift[r]) & 0xFF;
		steps.push_back({.name = "LD (IX-2),r" + std::to_string(r),
		                 .code = {0xDD, static_cast<uint8_t>(0x70 | r), 0xFE}, .set = base, .cycles = 19,
		                 .log = {wr(0x3FFE, v)}, .mem_after = {{0x3FFE, {static_cast<uint8_t>(v)}}}, .ea = 0x3FFE});
	}
	// The displacement comes before the immediate: 0x05 selects the address and 0x5A is the data.
	// Swapped, the write would go to 0x405A.
	steps.push_back({.name = "LD (IX+5),n", .code = {0xDD, 0x36, 0x05, 0x5A}, .set = base, .cycles = 19,
	                 .log = {wr(0x4005, 0x5A)}, .ea = 0x4005});
	// Going from 0x00 to 0x01 clears every flag but the carry, which INC leaves alone, so F drops
	// from 0xD7 to 0x01.
	steps.push_back({.name = "INC (IX+0)", .code = {0xDD, 0x34, 0x00}, .set = base, .mem = {{0x4000, {0x00}}},
	                 .expect = {{Z80_R_AF, 0x7701}}, .cycles = 23, .log = {rd(0x4000, 0x00), wr(0x4000, 0x01)},
	                 .ea = 0x4000});
	// 0x7F is the largest displacement, and 0x80 to 0x7F is the one decrement that overflows.
	steps.push_back({.name = "DEC (IX+127)", .code = {0xDD, 0x35, 0x7F}, .set = base, .mem = {{0x407F, {0x80}}},
	                 .expect = {{Z80_R_AF, 0x7700 | dec8(0x80, 0xD7).f}}, .cycles = 23,
	                 .log = {rd(0x407F, 0x80), wr(0x407F, 0x7F)}, .ea = 0x407F});
	for (int op = 0; op < 8; ++op) {
		AluOut want = alu8(op, 0x77, 0x5A, 0xD7);
		steps.push_back({.name = "ALU " + std::to_string(op) + " (IX+16)",
		                 .code = {0xDD, static_cast<uint8_t>(0x86 | (op << 3)), 0x10}, .set = base,
		                 .mem = {{0x4010, {0x5A}}}, .expect = {{Z80_R_AF, (want.a << 8) | want.f}}, .cycles = 19,
		                 .log = {rd(0x4010, 0x5A)}, .ea = 0x4010});
	}
	// 0xFFF0 + 0x7F is 0x1006F, and the address keeps the low 16 bits: 0x006F. The next case goes
	// below zero: 0x0005 - 0x80 gives 0xFF85.
	steps.push_back({.name = "displacement wraps up", .code = {0xDD, 0x7E, 0x7F}, .set = {{Z80_R_IX, 0xFFF0}},
	                 .mem = {{0x006F, {0x42}}}, .expect = {{Z80_R_AF, 0x4240}}, .cycles = 19, .log = {rd(0x006F, 0x42)},
	                 .ea = 0x006F});
	steps.push_back({.name = "displacement wraps down", .code = {0xDD, 0x7E, 0x80}, .set = {{Z80_R_IX, 0x0005}},
	                 .mem = {{0xFF85, {0x24}}}, .expect = {{Z80_R_AF, 0x2440}}, .cycles = 19, .log = {rd(0xFF85, 0x24)},
	                 .ea = 0xFF85});
	run_steps(both(steps));
}

TEST_F(IndexPages, InstructionRunsAcrossTheTopOfMemory) {
	for (uint8_t prefix : {0xDD, 0xFD}) {
		fresh();
		// The prefix and opcode fill the last two bytes of memory, so the displacement and the
		// immediate have to be fetched from 0x0000 and 0x0001.
		load(0xFFFE, {prefix, 0x36});
		load(0x0000, {0x05, 0x99});
		(prefix == 0xDD ? Z80.ix : Z80.iy) = 0x3000;
		z80_set_pc(0xFFFE);
		std::vector<Access> log = logged([] { EXPECT_EQ(z80_execute(1), 19); });
		// The log holds just the data write, as instruction fetches do not show up in it. The
		// target is 0x3000 + 5.
		EXPECT_EQ(log, std::vector<Access>{wr(0x3005, 0x99)}) << host::to_string(log);
		// 0xFFFE plus four bytes wraps to 0x0002; a PC that was not masked would read 0x10002.
		EXPECT_EQ(z80_get_pc(), 0x0002u);
		EXPECT_EQ(EA, 0x3005u);
	}
}

// One chain of prefixes in front of an instruction, with what a single call of the core must
// report for the whole of it.
struct ChainCase {
	const char *name;
	std::vector<uint8_t> code;
	int cycles;
	// Expected rise of the refresh register R, not a register number.
	int r;
	std::vector<RegVal> expect;
};

TEST_F(IndexPages, PrefixChainsCountEachPrefix) {
	// The last index prefix decides: DD FD 21 loads IY and leaves IX at 0xFFFF. Another prefix in
	// front adds 4 cycles and one to R, as the LD chains show with 18 and 4 for two prefixes, 22
	// and 5 for three. ED drops the index prefix, so NEG turns A from 0x01 into 0xFF with F 0xBB.
	const ChainCase cases[] = {
		{"DD FD LD IY,nn", {0xDD, 0xFD, 0x21, 0x34, 0x12}, 18, 4, {{Z80_R_IY, 0x1234}, {Z80_R_IX, 0xFFFF}}},
		{"FD DD LD IX,nn", {0xFD, 0xDD, 0x21, 0x34, 0x12}, 18, 4, {{Z80_R_IX, 0x1234}, {Z80_R_IY, 0xFFFF}}},
		{"DD DD ADD IX,BC", {0xDD, 0xDD, 0x09}, 19, 4, {{Z80_R_IX, 0x0001}}},
		{"DD DD DD LD IX,nn", {0xDD, 0xDD, 0xDD, 0x21, 0x34, 0x12}, 22, 5, {{Z80_R_IX, 0x1234}}},
		{"DD ED NEG", {0xDD, 0xED, 0x44}, 12, 3, {{Z80_R_AF, 0xFFBB}}},
		{"FD CB pass: DD FD CB", {0xDD, 0xFD, 0xCB, 0x02, 0x06}, 27, 4, {{Z80_R_IX, 0xFFFF}}},
		{"DD FD DD NOP", {0xDD, 0xFD, 0xDD, 0x00}, 12, 4, {}},
	};
	for (const ChainCase &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		load(kOrg, c.code);
		z80_set_pc(kOrg);
		set(Z80_R_BC, 0x0002);
		set(Z80_R_AF, 0x0100);
		// Read after the setup, so that the difference covers the chain alone.
		uint8_t r0 = Z80.r;
		EXPECT_EQ(z80_execute(1), c.cycles);
		// The subtraction is done as int, so the cast brings it back to 8 bits in case R wrapped
		// during the run.
		EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), c.r);
		EXPECT_EQ(z80_get_pc(), kOrg + c.code.size());
		EXPECT_EQ(reg(PSEUDO_REG_PREV_PC), kOrg) << "one instruction from the first prefix";
		for (const RegVal &rv : c.expect) EXPECT_EQ(reg(rv.reg), rv.value) << reg_name(rv.reg);
	}
}

TEST_F(IndexPages, PassThroughJumpToItselfSkipsPlainPasses) {
	// The JR sits at kOrg + 1 and its offset of -2 leads back to itself, not to the prefix.
	load(kOrg, {0xDD, 0x18, 0xFE});
	z80_set_pc(kOrg);
	uint8_t r0 = Z80.r;
	// The first pass costs 4 + 12 = 16 and the remaining 84 are exactly seven plain passes of 12,
	// so the slice ends with nothing overspent. Charging the prefix on each pass would not come to
	// 100.
	EXPECT_EQ(z80_execute(100), 100);
	// However the core gets through the repeated passes, R has to end 10 higher.
	EXPECT_EQ(static_cast<uint8_t>(Z80.r - r0), 10);
	EXPECT_EQ(z80_get_pc(), kOrg + 1u);
}

TEST_F(IndexPages, PassThroughBlockRestartsAtTheEdByte) {
	load(kOrg, {0xDD, 0xED, 0xB0});
	z80_set_pc(kOrg);
	set(Z80_R_BC, 3);
	set(Z80_R_HL, 0x4000);
	set(Z80_R_DE, 0x5000);
	// One transfer, 4 for the prefix and 21 for a repeating LDIR, already exceeds the budget of
	// 10, so the slice stops with the block unfinished.
	EXPECT_EQ(z80_execute(10), 4 + 21);
	// The repeat steps back over ED B0 only. Going back to the DD byte would charge 4 more cycles
	// for every further transfer.
	EXPECT_EQ(z80_get_pc(), kOrg + 1u);
	EXPECT_EQ(reg(Z80_R_BC), 2u);
	// The next slice runs the LDIR without the prefix.
	EXPECT_EQ(z80_execute(10), 21);
	EXPECT_EQ(reg(Z80_R_BC), 1u);
}

TEST_F(IndexPages, PassThroughHaltStopsAtItsOwnByte) {
	load(kOrg, {0xFD, 0x76});
	z80_set_pc(kOrg);
	// The halted core spends the rest of the budget, so the call returns all 40 cycles and not
	// just the cost of the two bytes.
	EXPECT_EQ(z80_execute(40), 40);
	// PC stays on the HALT byte behind the prefix, which is where the next slice continues.
	EXPECT_EQ(z80_get_pc(), kOrg + 1u);
	EXPECT_EQ(Z80.halted, 1);
	EXPECT_EQ(z80_execute(40), 40) << "later slices fetch the plain HALT";
	EXPECT_EQ(z80_get_pc(), kOrg + 1u);
}

// DDCB/FDCB: every last opcode on every byte, at addresses whose high byte
// gives BIT's bits 5 and 3 every combination.
TEST_F(IndexPages, BitPagesOnEveryOpcodeAndValue) {
	// The high bytes 0x28, 0x20, 0x08 and 0xD7 have both of bits 5 and 3, only bit 5, only bit 3,
	// and neither. 0xD7 sets all the other bits, so a wrong mask shows.
	const uint16_t addrs[4] = {0x2800, 0x2000, 0x0805, 0xD7FF};
	// Zero, both ends of the signed range and a small positive value.
	const int8_t disps[4] = {0, 127, -128, 5};
	const int pair[8] = {Z80_R_BC, Z80_R_BC, Z80_R_DE, Z80_R_DE, Z80_R_HL, Z80_R_HL, 0, Z80_R_AF};
	const int shift[8] = {8, 0, 8, 0, 8, 0, 0, 8};
	unsigned at_write_f = 0, at_write_copy = 0;
	// Register field of the current opcode, shared with the write hook by reference, so one hook
	// serves all cases. 6 means no copy.
	int copy_field = 6;
	// Runs in the middle of the instruction and records F and the copy register as they stand when
	// memory is written. This shows whether both were updated before the write, which the final
	// state cannot tell.
	host::bus16().on_write = [&](uint32_t, uint32_t) {
		at_write_f = Z80.af & 0xFF;
		at_write_copy = copy_field == 6 ? 0 : (z80_get_reg(pair[copy_field]) >> shift[copy_field]) & 0xFF;
	};
	for (uint8_t prefix : {0xDD, 0xFD})
		for (int op = 0; op < 256; ++op)
			for (unsigned v = 0; v < 256; ++v)
				for (unsigned f_in : {0x00u, 0xFFu}) {
					// The address follows the low two bits of v and the displacement the next two,
					// so sixteen consecutive values take every opcode through all sixteen
					// pairings.
					uint16_t ea = addrs[(v + op) & 3];
					int8_t d = disps[(v >> 2) & 3];
					// Works back from the wanted address to the index value: 0xD7FF with -128
					// needs 0xD87F. The displacement byte sits before the last opcode in the code.
					uint16_t x = static_cast<uint16_t>(ea - d);
					load(0x100, {prefix, 0xCB, static_cast<uint8_t>(d), static_cast<uint8_t>(op)});
					host::bus16().ram[ea] = static_cast<uint8_t>(v);
					// The index register that is not selected gets a marker, which must survive
					// and must not supply the address.
					Z80.ix = prefix == 0xDD ? x : 0x1357;
					Z80.iy = prefix == 0xFD ? x : 0x1357;
					Z80.bc = 0x1122;
					Z80.de = 0x3344;
					Z80.hl = 0x5566;
					Z80.af = 0x7700 | f_in;
					Z80.pc = 0x100;
					copy_field = op & 7;
					uint8_t r0 = Z80.r;
					int used = 0;
					std::vector<Access> log = logged([&] { used = z80_execute(1); });

					// The top two bits pick shift, BIT, RES or SET, and the middle three the bit
					// number or kind of shift. 0x7E is group 1, bit 7.
					int n = (op >> 3) & 7, group = op >> 6;
					unsigned result = v, f = f_in;
					bool writes = group != 1;
					if (group == 0) {
						// Only the carry is handed to the shift, since the rest of the old F has
						// no influence on the result.
						AluOut o = cb_shift(op, v, f_in & FC);
						result = o.a;
						f = o.f;
					} else if (group == 1) {
						bool bit = (v >> n) & 1;
						// Carry is kept and H set; a clear bit sets Z and P/V, and S needs bit 7
						// tested and set. Bits 5 and 3 come from the high byte of the address, not
						// from the value: at 0x2800 a clear bit 0 with F 0 gives 0x10 | 0x44 |
						// 0x28 = 0x7C.
						f = (f_in & FC) | FH | (bit ? 0 : FZ | FP) | (bit && n == 7 ? FS : 0) | ((ea >> 8) & 0x28);
					} else if (group == 2) {
						// RES and SET leave f at the incoming flags.
						result = v & ~(1u << n);
					} else {
						result = v | (1u << n);
					}
					// Registers after: the copy register takes the result, except for BIT.
					unsigned regs[4] = {0x1122, 0x3344, 0x5566, 0x7700u | f};
					if (writes && copy_field != 6) {
						int idx = pair[copy_field] == Z80_R_BC ? 0 : pair[copy_field] == Z80_R_DE ? 1 : pair[copy_field] == Z80_R_HL ? 2 : 3;
						// Changes one byte of the pair. For A that is the high byte of AF, so the
						// expected flags below it stay. Fields 4 and 5 mean plain H and L here,
						// not the index halves.
						regs[idx] = (regs[idx] & ~(0xFFu << shift[copy_field])) | (result << shift[copy_field]);
					}
					std::vector<Access> want_log = {rd(ea, v)};
					// The whole log is compared, so BIT must not write at all and the others must
					// write once, to the address they read.
					if (writes) want_log.push_back(wr(ea, result));
					bool ok = log == want_log && used == (group == 1 ? 20 : 23) && static_cast<uint8_t>(Z80.r - r0) == 3 &&
					          EA == ea && z80_get_pc() == 0x104 && Z80.bc == regs[0] && Z80.de == regs[1] &&
					          Z80.hl == regs[2] && Z80.af == regs[3] && Z80.ix == (prefix == 0xDD ? x : 0x1357u) &&
					          Z80.iy == (prefix == 0xFD ? x : 0x1357u);
					// BIT never reaches the hook, so the recorded values would still be those of
					// an earlier opcode.
					if (writes) {
						ok = ok && at_write_f == f;
						if (copy_field != 6) ok = ok && at_write_copy == result;
					}
					if (!ok)
						mismatch([&] {
							return testing::Message()
							       << std::hex << "0x" << int(prefix) << " CB d 0x" << op << " at 0x" << ea << " v 0x" << v
							       << " F 0x" << f_in << ": F 0x" << F() << " (want 0x" << f << ") BC " << Z80.bc << " DE "
							       << Z80.de << " HL " << Z80.hl << " cycles " << std::dec << used << "\n"
							       << host::to_string(log);
						});
				}
	// The hook refers to local variables of this test and must not outlive them.
	host::bus16().on_write = nullptr;
	EXPECT_EQ(bad_, 0);
}

// An instruction that writes to 0x4000, with F as the write hook sees it and F once the
// instruction is done. The two differ only for RRD.
struct WriteOrderCase {
	const char *name;
	std::vector<uint8_t> code;
	unsigned f_at_write;
	unsigned f_after;
};

// A host write function that looks at the context sees the new flags of a
// read-modify-write, but RRD writes memory before it sets A and F.
TEST_F(IndexPages, FlagsAreStoredBeforeTheWrite) {
	// The expected flags start from the memory byte 0x7F and an F of 0x01 set below. RRD moves the
	// low nibble of 0x7F into A, which becomes 0x0F; its write still sees the old 0x01, and the
	// new flags follow with the carry kept.
	const WriteOrderCase cases[] = {
		{"INC (HL)", {0x34}, inc8(0x7F, 0x01).f, inc8(0x7F, 0x01).f},
		{"DEC (HL)", {0x35}, dec8(0x7F, 0x01).f, dec8(0x7F, 0x01).f},
		{"INC (IX+0)", {0xDD, 0x34, 0x00}, inc8(0x7F, 0x01).f, inc8(0x7F, 0x01).f},
		{"DEC (IY+0)", {0xFD, 0x35, 0x00}, dec8(0x7F, 0x01).f, dec8(0x7F, 0x01).f},
		{"RLC (HL)", {0xCB, 0x06}, cb_shift(0x06, 0x7F, 1).f, cb_shift(0x06, 0x7F, 1).f},
		{"SRL (HL)", {0xCB, 0x3E}, cb_shift(0x3E, 0x7F, 1).f, cb_shift(0x3E, 0x7F, 1).f},
		{"SET 7,(HL) keeps F", {0xCB, 0xFE}, 0x01, 0x01},
		{"RLC (IX+0)", {0xDD, 0xCB, 0x00, 0x06}, cb_shift(0x06, 0x7F, 1).f, cb_shift(0x06, 0x7F, 1).f},
		{"RR (IY+0) copied to E", {0xFD, 0xCB, 0x00, 0x1B}, cb_shift(0x1B, 0x7F, 1).f, cb_shift(0x1B, 0x7F, 1).f},
		{"RRD", {0xED, 0x67}, 0x01, sz53p(0x0F) | FC},
	};
	for (const WriteOrderCase &c : cases) {
		SCOPED_TRACE(c.name);
		fresh();
		load(kOrg, c.code);
		// HL, IX and IY all point here, so the plain and indexed forms work on the same byte.
		load(0x4000, {0x7F});
		z80_set_pc(kOrg);
		set(Z80_R_HL, 0x4000);
		set(Z80_R_IX, 0x4000);
		set(Z80_R_IY, 0x4000);
		set(Z80_R_AF, 0x0001);
		std::vector<unsigned> seen;
		host::bus16().on_write = [&](uint32_t, uint32_t) { seen.push_back(F()); };
		z80_execute(1);
		// Comparing with a list of one value also requires exactly one write.
		EXPECT_EQ(seen, std::vector<unsigned>{c.f_at_write});
		EXPECT_EQ(F(), c.f_after);
	}
}

TEST_F(IndexPages, WorkedBitPageExamples) {
	// Flags worked out by hand, independent of the formulas in the sweep. BIT 7 at 0x30FE + 2 =
	// 0x3100 gives S, H, bit 5 of 0x31 and the kept carry: 0x80 | 0x10 | 0x20 | 0x01 = 0xB1. BIT 5
	// on 0x20 at address 0 leaves bit 5 of F clear, since it follows the address. SLL shifts a 1
	// in at the bottom, so 0x80 becomes 0x01 with carry, and A receives the same byte that memory
	// does.
	run_steps(both({
		{.name = "BIT 0,(IX+0) set", .code = {0xDD, 0xCB, 0x00, 0x46}, .set = {{Z80_R_IX, 0x2800}, {Z80_R_AF, 0}},
		 .mem = {{0x2800, {0x01}}}, .expect = {{Z80_R_AF, 0x0038}}, .cycles = 20, .log = {rd(0x2800, 0x01)}, .ea = 0x2800},
		{.name = "BIT 0,(IX+0) clear", .code = {0xDD, 0xCB, 0x00, 0x46}, .set = {{Z80_R_IX, 0x2800}, {Z80_R_AF, 0}},
		 .mem = {{0x2800, {0x00}}}, .expect = {{Z80_R_AF, 0x007C}}, .cycles = 20, .log = {rd(0x2800, 0x00)}, .ea = 0x2800},
		{.name = "BIT 5 takes bit 5 from the address", .code = {0xDD, 0xCB, 0x00, 0x6E},
		 .set = {{Z80_R_IX, 0x0000}, {Z80_R_AF, 0}}, .mem = {{0x0000, {0x20}}}, .expect = {{Z80_R_AF, 0x0010}},
		 .cycles = 20, .log = {rd(0x0000, 0x20)}, .ea = 0x0000},
		{.name = "BIT 7,(IX+2)", .code = {0xDD, 0xCB, 0x02, 0x7E}, .set = {{Z80_R_IX, 0x30FE}, {Z80_R_AF, 0x0001}},
		 .mem = {{0x3100, {0x80}}}, .expect = {{Z80_R_AF, 0x00B1}}, .cycles = 20, .log = {rd(0x3100, 0x80)}, .ea = 0x3100},
		{.name = "RLC (IX+5) copied to B", .code = {0xDD, 0xCB, 0x05, 0x00}, .set = {{Z80_R_IX, 0x4000}, {Z80_R_AF, 0}},
		 .mem = {{0x4005, {0x80}}}, .expect = {{Z80_R_AF, 0x0001}, {Z80_R_BC, 0x0100}}, .cycles = 23,
		 .log = {rd(0x4005, 0x80), wr(0x4005, 0x01)}, .ea = 0x4005},
		{.name = "RLC (IX+5)", .code = {0xDD, 0xCB, 0x05, 0x06}, .set = {{Z80_R_IX, 0x4000}, {Z80_R_AF, 0}},
		 .mem = {{0x4005, {0x80}}}, .expect = {{Z80_R_AF, 0x0001}}, .cycles = 23,
		 .log = {rd(0x4005, 0x80), wr(0x4005, 0x01)}, .ea = 0x4005},
		{.name = "SLL (IX+d) copied to A", .code = {0xDD, 0xCB, 0x00, 0x37}, .set = {{Z80_R_IX, 0x4000}, {Z80_R_AF, 0}},
		 .mem = {{0x4000, {0x80}}}, .expect = {{Z80_R_AF, 0x0101}}, .cycles = 23,
		 .log = {rd(0x4000, 0x80), wr(0x4000, 0x01)}, .ea = 0x4000},
		{.name = "SET 7,(IX-1) copied to A", .code = {0xDD, 0xCB, 0xFF, 0xFF}, .set = {{Z80_R_IX, 0x4001}, {Z80_R_AF, 0}},
		 .mem = {{0x4000, {0x01}}}, .expect = {{Z80_R_AF, 0x8100}}, .cycles = 23,
		 .log = {rd(0x4000, 0x01), wr(0x4000, 0x81)}, .ea = 0x4000},
		{.name = "RES 4,(IX+5) copied to H", .code = {0xDD, 0xCB, 0x05, 0xA4},
		 .set = {{Z80_R_IX, 0x4000}, {Z80_R_HL, 0xFFFF}}, .mem = {{0x4005, {0xFF}}}, .expect = {{Z80_R_HL, 0xEFFF}},
		 .cycles = 23, .log = {rd(0x4005, 0xFF), wr(0x4005, 0xEF)}, .ea = 0x4005},
		{.name = "BIT with copy bits touches no register", .code = {0xDD, 0xCB, 0x00, 0x45},
		 .set = {{Z80_R_IX, 0x4000}, {Z80_R_AF, 0}, {Z80_R_HL, 0x1234}}, .mem = {{0x4000, {0x00}}},
		 .expect = {{Z80_R_AF, 0x0054}}, .cycles = 20, .log = {rd(0x4000, 0x00)}, .ea = 0x4000},
	}));
}

}  // namespace
}  // namespace z80test
