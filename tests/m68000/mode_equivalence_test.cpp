// Every memory and immediate addressing mode of the data instructions gives
// what the data-register form gives for the same operand: the result, the
// condition codes and the register step.  The register forms are checked
// against the reference models elsewhere; this ties each of the hundreds of
// mode-specialised rows to them, so a row that reads the wrong size, steps
// the wrong amount, takes the wrong extension word or writes back somewhere
// else shows up here.
#include <random>

#include "isa_fixture.h"

namespace {

enum class Mode { AI, PI, PD, DI, IX, AW, AL, PCDI, PCIX, IMM, AN };
constexpr Mode kSourceModes[] = {Mode::AI, Mode::PI, Mode::PD, Mode::DI, Mode::IX,
				 Mode::AW, Mode::AL, Mode::PCDI, Mode::PCIX, Mode::IMM, Mode::AN};
constexpr uint16_t kModeField[] = {0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x0A};
const char *const kModeName[] = {"(a0)", "(a0)+", "-(a0)", "(d16,a0)", "(d8,a0,d2.w)",
				 "(xxx).w", "(xxx).l", "(d16,pc)", "(d8,pc,d2.w)", "#imm", "a2"};

// Where the register form keeps what the memory form leaves in memory.
enum class Result { D0, A1, Memory, None };

struct Family {
	const char *name;
	int bits;            // operand size of the effective address
	uint16_t mem;        // opcode with the effective-address field 0
	uint16_t reg;        // the same operation with D1 in place of the operand
	Result result;
	bool source_modes;   // PC-relative modes allowed (a source operand)
	bool immediate;      // #imm allowed as the operand
	int prefix = 0;      // extension words before the operand's: 1 or 2
	bool bit_number = false;  // the prefix is a bit number (kept below 8)
	bool address_source = false;  // An allowed as the operand
};

constexpr uint16_t sz(int bits) { return bits == 8 ? 0 : bits == 16 ? 0x40 : 0x80; }

std::vector<Family> families() {
	std::vector<Family> f;
	for (int b : {8, 16, 32}) {
		const int imm_words = b == 32 ? 2 : 1;
		const uint16_t s = sz(b);
		// Operand to D0.
		f.push_back({"add er", b, uint16_t(0xD000 | s), uint16_t(0xD001 | s), Result::D0, true, true, 0, false, b != 8});
		f.push_back({"sub er", b, uint16_t(0x9000 | s), uint16_t(0x9001 | s), Result::D0, true, true, 0, false, b != 8});
		f.push_back({"and er", b, uint16_t(0xC000 | s), uint16_t(0xC001 | s), Result::D0, true, true});
		f.push_back({"or er", b, uint16_t(0x8000 | s), uint16_t(0x8001 | s), Result::D0, true, true});
		f.push_back({"cmp", b, uint16_t(0xB000 | s), uint16_t(0xB001 | s), Result::None, true, true, 0, false, b != 8});
		// D0 into the operand; the register form is the Dx form onto D1.
		f.push_back({"add re", b, uint16_t(0xD100 | s), uint16_t(0xD200 | s), Result::Memory, false, false});
		f.push_back({"sub re", b, uint16_t(0x9100 | s), uint16_t(0x9200 | s), Result::Memory, false, false});
		f.push_back({"and re", b, uint16_t(0xC100 | s), uint16_t(0xC200 | s), Result::Memory, false, false});
		f.push_back({"or re", b, uint16_t(0x8100 | s), uint16_t(0x8200 | s), Result::Memory, false, false});
		f.push_back({"eor", b, uint16_t(0xB100 | s), uint16_t(0xB101 | s), Result::Memory, false, false});
		// One operand.
		for (const auto &[name, base] : {std::pair{"neg", 0x4400}, {"negx", 0x4000}, {"not", 0x4600}, {"clr", 0x4200}})
			f.push_back({name, b, uint16_t(base | s), uint16_t(base | s | 1), Result::Memory, false, false});
		f.push_back({"tst", b, uint16_t(0x4A00 | s), uint16_t(0x4A01 | s), Result::None, false, false});
		// Immediate and quick to the operand.
		for (const auto &[name, base] : {std::pair{"addi", 0x0600}, {"subi", 0x0400}, {"andi", 0x0200},
						 {"ori", 0x0000}, {"eori", 0x0A00}})
			f.push_back({name, b, uint16_t(base | s), uint16_t(base | s | 1), Result::Memory, false, false, imm_words});
		f.push_back({"cmpi", b, uint16_t(0x0C00 | s), uint16_t(0x0C01 | s), Result::None, false, false, imm_words});
		f.push_back({"addq #3", b, uint16_t(0x5600 | s), uint16_t(0x5601 | s), Result::Memory, false, false});
		f.push_back({"subq #8", b, uint16_t(0x5100 | s), uint16_t(0x5101 | s), Result::Memory, false, false});
	}
	for (int b : {16, 32}) {
		const uint16_t l = b == 32 ? 0x100 : 0;
		f.push_back({"adda", b, uint16_t(0xD2C0 | l), uint16_t(0xD2C1 | l), Result::A1, true, true, 0, false, true});
		f.push_back({"suba", b, uint16_t(0x92C0 | l), uint16_t(0x92C1 | l), Result::A1, true, true, 0, false, true});
		f.push_back({"cmpa", b, uint16_t(0xB2C0 | l), uint16_t(0xB2C1 | l), Result::None, true, true, 0, false, true});
	}
	// Byte operations.
	f.push_back({"nbcd", 8, 0x4800, 0x4801, Result::Memory, false, false});
	f.push_back({"tas", 8, 0x4AC0, 0x4AC1, Result::Memory, false, false});
	f.push_back({"btst d0", 8, 0x0100, 0x0101, Result::None, true, true});
	f.push_back({"bchg d0", 8, 0x0140, 0x0141, Result::Memory, false, false});
	f.push_back({"bclr d0", 8, 0x0180, 0x0181, Result::Memory, false, false});
	f.push_back({"bset d0", 8, 0x01C0, 0x01C1, Result::Memory, false, false});
	f.push_back({"btst #", 8, 0x0800, 0x0801, Result::None, true, false, 1, true});
	f.push_back({"bchg #", 8, 0x0840, 0x0841, Result::Memory, false, false, 1, true});
	f.push_back({"bclr #", 8, 0x0880, 0x0881, Result::Memory, false, false, 1, true});
	f.push_back({"bset #", 8, 0x08C0, 0x08C1, Result::Memory, false, false, 1, true});
	// Word sources into D0.
	for (const auto &[name, base] : {std::pair{"mulu", 0xC0C0}, {"muls", 0xC1C0}, {"divu", 0x80C0},
					 {"divs", 0x81C0}, {"chk", 0x4180}})
		f.push_back({name, 16, uint16_t(base), uint16_t(base | 1), Result::D0, true, true});
	// Memory shifts by one place against the register form by #1.
	const char *const shifts[] = {"asr", "asl", "lsr", "lsl", "roxr", "roxl", "ror", "rol"};
	for (uint16_t kind = 0; kind < 4; kind++)
		for (uint16_t left = 0; left < 2; left++)
			f.push_back({shifts[kind * 2 + left], 16, uint16_t(0xE0C0 | kind << 9 | left << 8),
				     uint16_t(0xE241 | left << 8 | kind << 3), Result::Memory, false, false});
	return f;
}

uint32_t r32(std::mt19937 &rng) { return static_cast<uint32_t>(rng()); }

class ModeEquivalence : public isa::Cpu {
protected:
	static constexpr uint32_t kA0 = 0x3000, kTrap = 0x6000;

	struct State {
		uint32_t d0, d1, a1, ccr, a2 = 0;
	};
	struct After {
		uint32_t d0, d1, a0, a1, ccr, pc, value;
	};

	After run(const std::vector<uint16_t> &words, const State &s) {
		for (size_t i = 0; i < words.size(); i++)
			put_word(isa::kCode + 2 * static_cast<uint32_t>(i), words[i]);
		jump(isa::kCode);
		d(0) = s.d0;
		d(1) = s.d1;
		d(2) = 0xFFFF0040;  // word index +0x40
		a(0) = kA0;
		a(1) = s.a1;
		a(2) = s.a2;
		a(7) = isa::kStack;
		set_ccr(s.ccr);
		step();
		return {d(0), d(1), a(0), a(1), ccr(), cpu().pc, 0};
	}
};

TEST_F(ModeEquivalence, EveryModeActsAsTheRegisterFormDoes) {
	std::mt19937 rng(0xEA);
	put_long(5 * 4, kTrap);  // zero divide
	put_long(6 * 4, kTrap);  // CHK
	int checked = 0;
	for (const Family &fam : families()) {
		const uint32_t mask = fam.bits == 8 ? 0xFF : fam.bits == 16 ? 0xFFFF : 0xFFFFFFFF;
		const uint32_t bytes = static_cast<uint32_t>(fam.bits / 8);
		for (Mode mode : kSourceModes) {
			const bool pc_relative = mode == Mode::PCDI || mode == Mode::PCIX;
			if ((pc_relative && !fam.source_modes) || (mode == Mode::IMM && !fam.immediate) ||
			    (mode == Mode::AN && !fam.address_source))
				continue;
			for (int trial = 0; trial < 12; trial++) {
				SCOPED_TRACE(std::string(fam.name) + "." + std::to_string(fam.bits) + " " +
					     kModeName[static_cast<int>(mode)] + " trial " + std::to_string(trial));
				State s{r32(rng), r32(rng), r32(rng), r32(rng) & 0x1F};
				if (trial < 4)  // small values meet the carries, zeros and signs
					s.d1 = (trial & 1 ? 0 : 0xFFFFFFFF) ^ (rng() & 3);
				std::vector<uint16_t> prefix;
				if (fam.bit_number)
					prefix.push_back(static_cast<uint16_t>(rng() & 0xFFE7));  // bit below 8 either way
				else
					for (int i = 0; i < fam.prefix; i++)
						prefix.push_back(static_cast<uint16_t>(rng()));
				if ((fam.mem & 0xFF3F) == 0x0100)  // the bit number in D0, below 8 too
					s.d0 &= ~0x18u;

				std::vector<uint16_t> reg_words{fam.reg};
				reg_words.insert(reg_words.end(), prefix.begin(), prefix.end());
				const After want = run(reg_words, s);

				// The operand's place and the memory form's words.
				const uint32_t base = isa::kCode + 2 + 2 * static_cast<uint32_t>(prefix.size());
				std::vector<uint16_t> words{static_cast<uint16_t>(fam.mem | kModeField[static_cast<int>(mode)])};
				words.insert(words.end(), prefix.begin(), prefix.end());
				uint32_t at = kA0, a0_after = kA0;
				switch (mode) {
				case Mode::AI: break;
				case Mode::PI: a0_after = kA0 + bytes; break;
				case Mode::PD: at = a0_after = kA0 - bytes; break;
				case Mode::DI: words.push_back(0x0100); at = kA0 + 0x100; break;
				case Mode::IX: words.push_back(0x2010); at = kA0 + 0x10 + 0x40; break;
				case Mode::AW: words.push_back(0x3200); at = 0x3200; break;
				case Mode::AL: words.push_back(0x0000); words.push_back(0x3300); at = 0x3300; break;
				case Mode::PCDI: at = 0x3400; words.push_back(static_cast<uint16_t>(at - base)); break;
				case Mode::PCIX: words.push_back(0x207E); at = base + 0x7E + 0x40; break;
				case Mode::AN: break;
				case Mode::IMM:
					if (fam.bits == 32)
						words.push_back(static_cast<uint16_t>(s.d1 >> 16));
					// A byte immediate's high byte is ignored.
					words.push_back(static_cast<uint16_t>(fam.bits == 8 ? (rng() & 0xFF00) | (s.d1 & 0xFF) : s.d1));
					break;
				}
				if (mode != Mode::IMM && mode != Mode::AN) {
					if (fam.bits == 8)
						put_byte(at, static_cast<uint8_t>(s.d1));
					else if (fam.bits == 16)
						put_word(at, static_cast<uint16_t>(s.d1));
					else
						put_long(at, s.d1);
				}
				// The register form's operand is D1; here D1 holds something else.
				State ms = s;
				ms.d1 = ~s.d1;
				if (mode == Mode::AN)
					ms.a2 = s.d1;
				After got = run(words, ms);
				got.value = fam.bits == 8 ? byte_at(at) : fam.bits == 16 ? word_at(at) : long_at(at);

				EXPECT_EQ(got.ccr, want.ccr);
				EXPECT_EQ(got.d1, ms.d1);
				if (want.pc == kTrap) {
					EXPECT_EQ(got.pc, kTrap);
				} else {
					EXPECT_EQ(got.pc, isa::kCode + 2 * words.size());
					EXPECT_EQ(got.a0, a0_after);
				}
				switch (fam.result) {
				case Result::D0: EXPECT_EQ(got.d0, want.d0); break;
				case Result::A1: EXPECT_EQ(got.a1, want.a1); break;
				case Result::Memory: EXPECT_EQ(got.value, want.d1 & mask); break;
				case Result::None: break;
				}
				if (fam.result != Result::Memory && mode != Mode::IMM && mode != Mode::AN) {
					EXPECT_EQ(got.value, s.d1 & mask) << "a source operand was written";
				}
				if (fam.result != Result::D0) {
					EXPECT_EQ(got.d0, s.d0);
				}
				if (::testing::Test::HasFailure())
					return;
				checked++;
			}
		}
	}
	EXPECT_GT(checked, 6000);
}

}  // namespace
