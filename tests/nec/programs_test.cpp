// Whole programs: the 80186 test collection with its result dumps, and
// programs of our own assembled with nasm, with exact memory and registers.
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "nec_fixture.h"

namespace nectest {
namespace {

std::vector<uint8_t> read_file(const std::string &path) {
	std::ifstream in(path, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Programs : public NecTest {
protected:
	// Runs until the instruction just run was a HLT; false when the budget
	// ran out first.
	bool run_to_hlt(long budget) {
		while (budget > 0) {
			const uint8_t op = OP_ROM[nec_get_pc()];
			in_pushf = op == 0x9C;
			budget -= v30_execute(1);
			if (op == 0xF4) return true;
		}
		return false;
	}
	// Addresses a PUSHF wrote.
	bool in_pushf = false;
	std::set<uint32_t> flag_bytes;
	void track_pushf() {
		flag_bytes.clear();
		mem().on_write = [this](uint32_t a, uint32_t) {
			if (in_pushf) flag_bytes.insert(a);
		};
	}
};

// How one program's dump is compared: the flag bits of the words PUSHF
// stored, beyond 0x0FD5, that this processor defines apart (undefined on
// the processors the dumps come from, or set by its own rules), and data
// words compared under a mask (0: not compared), each with its reason.
struct WordMask {
	unsigned offset, mask;
	const char *why;
};
struct Expectation {
	const char *name;
	unsigned flag_bits_apart;
	std::vector<WordMask> words;
};

TEST_F(Programs, Artlav186CollectionLeavesItsDumps) {
	const std::string dir = std::string(CORES_TESTDATA_DIR) + "/nec/artlav186/";
	if (read_file(dir + "add.bin").empty()) GTEST_SKIP() << "test programs not present";
	const unsigned szp = F_SF | F_ZF | F_PF;
	const Expectation expectations[] = {
		{"add", F_AF, {}},      // ADC folds CF into the source before AF
		{"sub", F_AF, {}},      // SBB likewise
		{"bitwise", 0, {}},
		{"cmpneg", F_AF | F_OF, {}},  // NEG leaves AF and OF
		{"control", 0, {{0x0, 0x0FD5, "a flags image popped to a register"}, {0x2, 0x0FD5, "likewise"}}},
		{"datatrnf", 0,
		 {{0x0, 0xFFD5, "LAHF: bits 1, 3 and 5 of the flags word read 0"},
		  {0x20, 0xD5FF, "LAHF likewise"},
		  {0xE, 0x0FD5, "a flags image (bit 15 is MF) moved to DI"},
		  {0x16, 0, "XLAT through an address formed from that image"},
		  {0x18, 0, "likewise"}}},
		{"jmpmov", 0, {}},
		{"jump1", 0, {}},
		{"jump2", 0, {}},
		{"mul", szp | F_AF,  // MUL and IMUL leave SF, ZF, PF and AF as they were
		 {{0x78, 0, "AAD with a base other than 10"}, {0x7C, 0, "likewise"},
		  {0x88, 0, "flags after AAD with another base"}, {0x8A, 0, "likewise"}, {0x8C, 0, "likewise"},
		  {0x8E, 0, "likewise"}}},
		{"rep", 0, {}},
		{"rotate", F_OF,  // rotates by a count keep OF
		 {{0x24, 0, "a count of 32 or more is not cut to 5 bits"}, {0x26, 0, "likewise"}, {0x30, 0, "likewise"},
		  {0x32, 0, "likewise"}, {0x84, 0x0FD5 & ~(F_OF | F_CF), "CF after such a count"},
		  {0x98, 0x0FD5 & ~(F_OF | F_CF), "likewise"}}},
		{"shifts", F_OF, {}},  // shifts by a count keep OF
		{"bcdcnv", szp | F_OF,  // AAA and AAS keep SF, ZF, PF; DAA and DAS keep OF
		 {{0x2, 0, "AAA: AH rises by 2 past AL 0xFA"}, {0xA, 0, "AAS: AH falls by 2 below AL 6"},
		  {0x2C, 0, "DAS: the second step starts at AL 0xA0"}, {0x62, 0, "flags after that DAS"}}},
	};
	for (const Expectation &e : expectations) {
		SCOPED_TRACE(e.name);
		SetUp();
		host::bus20_set_wrap(true);
		const std::vector<uint8_t> image = read_file(dir + e.name + ".bin");
		ASSERT_EQ(image.size(), 0x10000u);
		mem().load(0xF0000, image);
		host::bus20_mirror_low();
		nec_reset(nullptr);
		nec_set_irq_callback(record_ack);
		set(NEC_R_CS, 0xF000);
		set(NEC_R_IP, 0xFFF0);
		track_pushf();
		EXPECT_TRUE(run_to_hlt(50000000));
		const std::vector<uint8_t> want = read_file(dir + "res_" + e.name + ".bin");
		for (size_t i = 0; i + 1 < want.size(); i += 2) {
			unsigned mask = flag_bytes.count(i) ? 0x0FD5 & ~e.flag_bits_apart : 0xFFFF;
			for (const WordMask &w : e.words)
				if (w.offset == i) mask = w.mask;
			const unsigned expect = want[i] | want[i + 1] << 8;
			EXPECT_EQ(peek16(i) & mask, expect & mask) << "word at " << std::hex << i;
		}
		host::bus20_set_wrap(false);
	}
}

// Programs whose control flow turns on what this processor defines apart:
// their dumps are not compared; what they do instead is.
TEST_F(Programs, Artlav186ProgramsThatTakeAnotherPath) {
	const std::string dir = std::string(CORES_TESTDATA_DIR) + "/nec/artlav186/";
	if (read_file(dir + "add.bin").empty()) GTEST_SKIP() << "test programs not present";
	struct Case {
		const char *name;
		bool reaches_hlt;
		const char *why;
	};
	const Case cases[] = {
		{"div", true, "the divide error pushes the next instruction's address, not the DIV's"},
		{"interrupt", true, "the pushed flags word has MF in bit 15"},
		{"segpr", false, "its divide-error handler returns to the address pushed, the next instruction"},
		{"strings", false, "it returns through a pushed flags word whose bit 15 (MF) is set"},
	};
	for (const Case &c : cases) {
		SetUp();
		host::bus20_set_wrap(true);
		mem().load(0xF0000, read_file(dir + c.name + ".bin"));
		host::bus20_mirror_low();
		nec_reset(nullptr);
		nec_set_irq_callback(record_ack);
		set(NEC_R_CS, 0xF000);
		set(NEC_R_IP, 0xFFF0);
		EXPECT_EQ(run_to_hlt(2000000), c.reaches_hlt) << c.name << ": " << c.why;
		host::bus20_set_wrap(false);
	}
}

// ---- programs of our own ------------------------------------------------

class OwnPrograms : public Programs {
protected:
	bool load(const char *name) {
		const std::string dir = NEC_ASM_DIR;
		if (dir.empty()) return false;
		const std::vector<uint8_t> bin = read_file(dir + "/" + name + ".bin");
		if (bin.empty()) return false;
		nec_reset(nullptr);
		nec_set_irq_callback(record_ack);
		mem().load(0x100, bin);
		set(NEC_R_CS, 0);
		set(NEC_R_IP, 0x100);
		set(NEC_R_SS, 0);
		set(NEC_R_SP, 0x8000);
		return true;
	}
};

TEST_F(OwnPrograms, ArithmeticStringsFramesAndTheNecInstructions) {
	if (!load("arith")) GTEST_SKIP() << "nasm not found";
	ASSERT_TRUE(run_to_hlt(100000));
	const unsigned fib[16] = {0, 1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610};
	for (unsigned i = 0; i < 16; ++i) {
		EXPECT_EQ(peek16(0x1000 + 2 * i), fib[i]) << i;
		EXPECT_EQ(peek16(0x1100 + 2 * i), fib[i]) << i;
	}
	EXPECT_EQ(peek16(0x1200), 0u);       // REPE CMPSW ran to the end
	EXPECT_EQ(peek16(0x1202), 0x1234u);  // the local of the frame
	EXPECT_EQ(peek16(0x1204), 0x7777u);  // BP after LEAVE
	EXPECT_EQ(peek16(0x1206), 0xFFFFu);  // SET1 of every bit
	EXPECT_EQ(peek16(0x1208), 1596u);    // F(0) + ... + F(15) = F(17) - 1
	// 12345678 + 87654321 = 99999999, less 1: 99999998, low digits first.
	EXPECT_EQ(peek16(0x1210), 0x9998u);
	EXPECT_EQ(peek16(0x1212), 0x9999u);
	EXPECT_EQ(peek(0x1220), 0xCAu);  // ROL4: the byte's low nibble up, AL's in
	EXPECT_EQ(peek(0x1222), 0x53u);  // AL took the byte's high nibble
	EXPECT_EQ(get(NEC_R_AX), 0x1253u);
	EXPECT_EQ(get(NEC_R_BX), 1597u);
	EXPECT_EQ(get(NEC_R_CX), 8u);
	EXPECT_EQ(get(NEC_R_DX), 0u);
	EXPECT_EQ(get(NEC_R_BP), 0x7777u);
	EXPECT_EQ(get(NEC_R_SP), 0x8000u);
	EXPECT_EQ(get(NEC_R_DI), 0x1210u);
	// CMP CX, 16 equal (PF), then SUB4S: CF and ZF clear; MF from reset.
	EXPECT_EQ(flags(), 0x8004u);
}

TEST_F(OwnPrograms, SoftwareAndHardwareInterrupts) {
	if (!load("interrupts")) GTEST_SKIP() << "nasm not found";
	ack_vector() = 0x40;
	ASSERT_TRUE(run_to_hlt(100000));  // the first HLT, with IF set
	EXPECT_EQ(peek16(0x1000), 43u);
	EXPECT_EQ(peek16(0x1002), 2u);
	EXPECT_EQ(peek(0x1004), 0x4Fu);
	EXPECT_EQ(peek(0x1005), 0x42u);
	EXPECT_EQ(peek(0x1006), 0u);
	nec_set_irq_line(0, 1);
	ASSERT_TRUE(run_to_hlt(100000));  // the handler, then the last HLT
	EXPECT_EQ(acks().size(), 1u);
	EXPECT_EQ(peek(0x1006), 0x99u);
	EXPECT_EQ(get(NEC_R_AX), 0x0080u);
	EXPECT_EQ(get(NEC_R_BX), 10u);
	EXPECT_EQ(get(NEC_R_SP), 0x8000u);
	EXPECT_EQ(OP_ROM[nec_get_pc() - 1], 0xF4);
}

}  // namespace
}  // namespace nectest
