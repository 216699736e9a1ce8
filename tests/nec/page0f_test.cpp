// The 0x0F page: bit operations over every bit number, packed-BCD strings
// against decimal arithmetic, the nibble rotations, the skipping
// sub-opcodes, and the assembler listing's encodings.
#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/rng.h"
#include "nec_fixture.h"

namespace nectest {
namespace {

class Page0F : public NecTest {};

TEST_F(Page0F, BitOperationsOnEveryBitNumber) {
	// sub-opcode bits: 0 word, 1-2 operation (test, clear, set, complement), 3 immediate.
	for (unsigned sub = 0x10; sub <= 0x1F; ++sub) {
		const bool word = sub & 1, immediate = sub & 8;
		const unsigned op = (sub >> 1) & 3, w = word ? 16 : 8;
		for (bool memory : {false, true})
			for (unsigned n = 0; n < 2 * w; ++n) {  // numbers past the width wrap
				SetUp();
				const unsigned value = word ? 0xA55A : 0x5A;
				std::vector<uint8_t> bytes = {0x0F, static_cast<uint8_t>(sub), static_cast<uint8_t>(memory ? 0x07 : 0xC3)};
				if (immediate) bytes.push_back(static_cast<uint8_t>(n));
				set(NEC_R_CX, immediate ? 0x77 : n);
				set(NEC_R_BX, memory ? 0x40 : value);
				poke16(linear(0x3000, 0x40), value);
				set(NEC_R_FLAGS, F_CF | F_OF | F_SF);
				mem().load(nec_get_pc(), bytes);
				step();
				const unsigned bit = 1u << (n % w);
				const unsigned got = memory ? (word ? peek16(linear(0x3000, 0x40)) : peek(linear(0x3000, 0x40)))
				                            : (word ? get(NEC_R_BX) : get(NEC_R_BX) & 0xFF);
				const unsigned want = op == 0 ? value : op == 1 ? value & ~bit : op == 2 ? value | bit : value ^ bit;
				SCOPED_TRACE(::testing::Message() << std::hex << "sub " << sub << (memory ? " memory" : " register") << " n " << n);
				EXPECT_EQ(got, want & (word ? 0xFFFF : 0xFF));
				EXPECT_EQ(get(NEC_R_IP), 0x100 + bytes.size());
				if (op == 0) {
					EXPECT_EQ((flags() & F_ZF) != 0, (value & bit) == 0);
					EXPECT_EQ(flags() & (F_CF | F_OF | F_SF), F_SF);
				} else {
					EXPECT_EQ(flags() & (F_CF | F_OF | F_SF | F_ZF), F_CF | F_OF | F_SF);
				}
			}
	}
}

// Packed BCD numbers of `bytes` bytes, lowest byte first.
std::vector<uint8_t> to_bcd(uint64_t v, unsigned bytes) {
	std::vector<uint8_t> out;
	for (unsigned i = 0; i < bytes; ++i) {
		const unsigned two = static_cast<unsigned>(v % 100);
		out.push_back(static_cast<uint8_t>((two / 10) << 4 | (two % 10)));
		v /= 100;
	}
	return out;
}

TEST_F(Page0F, BcdStringsAgainstDecimalArithmetic) {
	testutil::Rng rng(0x0F20);
	for (int i = 0; i < 300; ++i) {
		const unsigned cl = rng.below(17);  // digits; bytes = (cl + 1) / 2
		const unsigned bytes = (cl + 1) / 2;
		uint64_t limit = 1;
		for (unsigned b = 0; b < bytes; ++b) limit *= 100;
		const uint64_t src = rng.next() % limit, dst = rng.next() % limit;
		for (unsigned sub : {0x20u, 0x22u, 0x26u}) {
			SetUp();
			set(NEC_R_CX, cl);
			set(NEC_R_SI, 0x100);
			set(NEC_R_DI, 0x200);
			mem().load(linear(0x3000, 0x100), to_bcd(src, bytes));
			mem().load(linear(0x4000, 0x200), to_bcd(dst, bytes));
			code({0x0F, static_cast<uint8_t>(sub)});
			const int cycles = v30_execute(1);
			uint64_t result;
			bool carry;
			if (sub == 0x20) {
				result = (dst + src) % limit;
				carry = dst + src >= limit;
			} else {
				carry = dst < src;
				result = carry ? dst + limit - src : dst - src;
			}
			SCOPED_TRACE(::testing::Message() << "sub " << std::hex << sub << std::dec << " cl " << cl << " " << dst
			                                  << " op " << src);
			const std::vector<uint8_t> want = to_bcd(sub == 0x26 ? dst : result, bytes);
			for (unsigned b = 0; b < bytes; ++b) EXPECT_EQ(peek(linear(0x4000, 0x200 + b)), want[b]);
			EXPECT_EQ((flags() & F_CF) != 0, carry);
			EXPECT_EQ((flags() & F_ZF) != 0, result == 0);
			EXPECT_EQ(cycles, 19 * static_cast<int>(bytes) + 7);
			EXPECT_EQ(get(NEC_R_CX), cl);
			EXPECT_EQ(get(NEC_R_SI), 0x100u);
			EXPECT_EQ(get(NEC_R_DI), 0x200u);
		}
	}
}

// A 128-byte string at DS = FFFF, SI = FFFF would pass the top of the bus:
// the address lines fold there (TearDown checks every address).
TEST_F(Page0F, BcdStringsAtTheTopOfTheBus) {
	set(NEC_R_DS, 0xFFFF);
	set(NEC_R_SI, 0xFFFF);
	set(NEC_R_ES, 0xFFFF);
	set(NEC_R_DI, 0xFFF0);
	set(NEC_R_CX, 255);
	for (uint8_t sub : {uint8_t{0x20}, uint8_t{0x22}, uint8_t{0x26}}) {
		set(NEC_R_IP, 0x100);
		code({0x0F, sub});
		log_on();
		EXPECT_EQ(v20_execute(1), 128 * 19 + 7);
		uint32_t highest = 0;
		for (const host::Access &a : host::log()) highest = std::max(highest, a.addr);
		EXPECT_LE(highest, host::kBus20Top);
		// ADD4S reads the source first, the others the destination.
		EXPECT_EQ(data_accesses().front().addr, sub == 0x20 ? 0x10FFEFu : 0x10FFE0u);
	}
}

TEST_F(Page0F, NibbleRotations) {
	struct Case {
		const char *what;
		std::vector<uint8_t> bytes;
		unsigned al, bl, mem, want_al, want_bl, want_mem;
	};
	const Case cases[] = {
		{"ROL4 BL", {0x0F, 0x28, 0xC3}, 0x5A, 0x3C, 0, 0x53, 0xCA, 0},
		{"ROR4 BL", {0x0F, 0x2A, 0xC3}, 0x5A, 0x3C, 0, 0x5C, 0xA3, 0},
		{"ROL4 [BX+SI]", {0x0F, 0x28, 0x00}, 0x5A, 0x40, 0x3C, 0x53, 0x40, 0xCA},
		{"ROR4 [BX+SI]", {0x0F, 0x2A, 0x00}, 0x5A, 0x40, 0x3C, 0x5C, 0x40, 0xA3},
		{"ROL4 AL: AL ends as the rotated byte", {0x0F, 0x28, 0xC0}, 0x5A, 0, 0, 0xAA, 0, 0},
	};
	for (const Case &c : cases) {
		SetUp();
		set(NEC_R_AX, c.al);
		set(NEC_R_BX, c.bl);
		set(NEC_R_SI, 0);
		poke(linear(0x3000, 0x40), {static_cast<uint8_t>(c.mem)});
		mem().load(nec_get_pc(), c.bytes);
		step();
		EXPECT_EQ(get(NEC_R_AX) & 0xFF, c.want_al) << c.what;
		EXPECT_EQ(get(NEC_R_BX), c.want_bl) << c.what;
		EXPECT_EQ(peek(linear(0x3000, 0x40)), c.want_mem) << c.what;
	}
}

TEST_F(Page0F, SubOpcodesWithoutOperations) {
	struct Case {
		uint8_t sub;
		unsigned length;
		int cycles;
	};
	const Case cases[] = {{0x31, 3, 0}, {0x33, 3, 0}, {0xE0, 3, 0}, {0xF0, 3, 0}, {0xFF, 3, 0},
	                      {0x92, 2, 2}, {0x00, 2, 0}, {0x39, 2, 0}, {0x80, 2, 0}};
	for (const Case &c : cases) {
		set(NEC_R_IP, 0x100);
		set(NEC_R_AX, 0x1234);
		code({0x0F, c.sub, 0x90, 0x90});
		// A NOP after the sub-opcode shows what the slice ran.
		EXPECT_EQ(v30_execute(1), c.cycles == 0 ? 3 : c.cycles) << std::hex << int(c.sub);
		EXPECT_EQ(get(NEC_R_IP), 0x100 + c.length + (c.cycles == 0 ? 1 : 0)) << std::hex << int(c.sub);
		EXPECT_EQ(get(NEC_R_AX), 0x1234u);
	}
}

// Each 0x0F-page line of the assembler's V30 listing decodes to the listed
// length, and the bit and nibble operations act on the listed operand.
TEST_F(Page0F, AssemblerListingEncodings) {
	std::ifstream in(std::string(CORES_TESTDATA_DIR) + "/nec/asl-encodings/t_v30.lst");
	if (!in) GTEST_SKIP() << "listing not present";
	const std::regex line_re(R"(^\s*\d+/\s*[0-9A-F]+ : ((?:[0-9A-F]{2} )+)\s*\t(\w+)\s*(.*)$)");
	std::string line;
	int checked = 0, other_length = 0;
	while (std::getline(in, line)) {
		std::smatch m;
		if (!std::regex_match(line, m, line_re)) continue;
		std::vector<uint8_t> bytes;
		std::istringstream hex(m[1].str());
		unsigned b;
		while (hex >> std::hex >> b) bytes.push_back(static_cast<uint8_t>(b));
		if (bytes.size() < 2 || bytes[0] != 0x0F) continue;
		const std::string mnemonic = m[2].str(), operands = m[3].str();
		// INS and EXT with an immediate field width: the page consumes only
		// their sub-opcode byte (0x39, 0x3B).
		if (bytes[1] == 0x39 || bytes[1] == 0x3B) {
			++other_length;
			continue;
		}
		SetUp();
		// Registers that tell the operands apart: CH = 0x81, CL = 1, CX = 0x0181 ...
		set(NEC_R_AX, 0x4400);
		set(NEC_R_CX, 0x8101);
		set(NEC_R_BX, 0x0300);
		set(NEC_R_SI, 0x0010);
		set(NEC_R_DI, 0x0020);
		poke16(linear(0x3000, 0x10), 0xF00F);
		poke16(linear(0x3000, 0x20), 0x0FF0);
		poke16(linear(0x3000, 0x1234), 0x3CC3);
		poke16(linear(0x3000, 0x312), 0x6996);
		mem().load(nec_get_pc(), bytes);
		poke(nec_get_pc() + bytes.size(), {0xF4});
		log_on();
		// A sub-opcode that charges nothing lets the slice go on to the HLT,
		// which ends it having used the whole budget of 1; no operation of
		// the page costs 1 itself.
		const bool free = step() == 1;
		SCOPED_TRACE(line);
		EXPECT_EQ(get(NEC_R_IP), 0x100 + bytes.size() + (free ? 1 : 0));
		++checked;
		// Which byte or word the operation touched.
		const bool is_bit = mnemonic == "test1" || mnemonic == "not1" || mnemonic == "clr1" || mnemonic == "set1";
		const bool is_rot = mnemonic == "rol4" || mnemonic == "ror4";
		if (!is_bit && !is_rot) continue;
		uint32_t addr = 0;
		if (operands.find("[iy]") != std::string::npos) addr = linear(0x3000, 0x20);
		if (operands.find("[ix]") != std::string::npos) addr = linear(0x3000, 0x10);
		if (operands.find("[1234h]") != std::string::npos) addr = linear(0x3000, 0x1234);
		if (operands.find("[bw+12h]") != std::string::npos) addr = linear(0x3000, 0x312);
		if (addr) {
			const std::vector<host::Access> acc = data_accesses();
			ASSERT_FALSE(acc.empty());
			EXPECT_EQ(acc.front().addr, addr);
		} else if (is_rot) {
			// AH = 0x44, AL = 0: AL takes a nibble of AH, AH the other and AL's.
			EXPECT_EQ(get(NEC_R_AX), mnemonic == "rol4" ? 0x4004u : 0x0404u);
		} else {
			// Register operand: CH or CX.  Bit: CL (1) or the immediate.
			const bool by_cl = operands.find(",cl") != std::string::npos;
			const unsigned n = by_cl ? 1 : std::stoul(operands.substr(operands.find(',') + 1));
			const bool word = operands.rfind("cw", 0) == 0;
			const unsigned before = word ? 0x8101 : 0x81, bit = 1u << (n % (word ? 16 : 8));
			const unsigned now = word ? get(NEC_R_CX) : get(NEC_R_CX) >> 8;
			if (mnemonic == "test1") {
				EXPECT_EQ((flags() & F_ZF) != 0, (before & bit) == 0);
			} else {
				const unsigned want = mnemonic == "not1" ? before ^ bit : mnemonic == "clr1" ? before & ~bit : before | bit;
				EXPECT_EQ(now, want & (word ? 0xFFFF : 0xFF));
			}
		}
	}
	EXPECT_EQ(checked, 54);
	EXPECT_EQ(other_length, 2);
}

}  // namespace
}  // namespace nectest
