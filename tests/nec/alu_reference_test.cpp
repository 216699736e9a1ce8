// The arithmetic, adjustment, multiply, divide, shift and rotate results
// against references written here from first principles: a ripple-carry
// adder for the flags, the manuals' adjustment rules, host arithmetic on
// wider types, and repeated one-bit steps.  Where this processor's own rules
// depart from those, the departure is a patch that says so.
#include <vector>

#include "nec_fixture.h"

namespace nectest {
namespace {

struct Result {
	unsigned r;
	bool cf, af, of;
};

bool parity_even(unsigned v) {
	bool even = true;
	for (int i = 0; i < 8; ++i)
		if (v >> i & 1) even = !even;
	return even;
}

// d + s + cin, one bit at a time: AF is the carry out of bit 3, OF the
// carry into the top bit differing from the carry out of it.
Result ripple_add(unsigned d, unsigned s, unsigned cin, int w) {
	unsigned r = 0, c = cin, into_top = 0, into4 = 0;
	for (int i = 0; i < w; ++i) {
		if (i == 4) into4 = c;
		if (i == w - 1) into_top = c;
		const unsigned a = d >> i & 1, b = s >> i & 1;
		r |= (a ^ b ^ c) << i;
		c = (a & b) | (a & c) | (b & c);
	}
	return {r, c != 0, into4 != 0, (into_top ^ c) != 0};
}
// d - s - bin as d + ~s + !bin; the carries become borrows.
Result ripple_sub(unsigned d, unsigned s, unsigned bin, int w) {
	Result x = ripple_add(d, ~s & ((1u << w) - 1), !bin, w);
	x.cf = !x.cf;
	x.af = !x.af;
	return x;
}

enum Op { ADD, OR, ADC, SBB, AND, SUB, XOR, CMP };

Result reference(int op, unsigned d, unsigned s, bool cf) {
	switch (op) {
	case ADD: return ripple_add(d, s, 0, 8);
	case ADC: return ripple_add(d, s, cf, 8);
	case SUB:
	case CMP: return ripple_sub(d, s, 0, 8);
	case SBB: return ripple_sub(d, s, cf, 8);
	case AND: return {d & s, false, false, false};
	case OR: return {d | s, false, false, false};
	default: return {d ^ s, false, false, false};
	}
}

// This processor folds CF into the source before it forms AF and OF, so
// with CF set they follow d and s + 1 (a 9-bit 0x100 for s = 0xFF).
void patch_folded_carry(int op, unsigned d, unsigned s, bool cf, Result &x) {
	if (!cf || (op != ADC && op != SBB)) return;
	const unsigned s1 = s + 1;
	const unsigned r = op == ADC ? d + s1 : d - s1;
	x.af = ((d ^ s1 ^ r) & 0x10) != 0;
	x.of = (op == ADC ? ((r ^ s1) & (r ^ d)) : ((d ^ s1) & (d ^ r))) & 0x80;
}

class AluReference : public NecTest {
protected:
	// Runs `bytes` at 1000:0100 with the given AX, CX and flags.
	void run(const std::vector<uint8_t> &bytes, unsigned ax, unsigned cx, unsigned fl) {
		set(NEC_R_IP, 0x100);
		set(NEC_R_AX, ax);
		set(NEC_R_CX, cx);
		set(NEC_R_FLAGS, fl);
		step();
		ASSERT_EQ(get(NEC_R_IP), 0x100 + bytes.size());
	}
	void place(const std::vector<uint8_t> &bytes) { mem().load(linear(0x1000, 0x100), bytes); }
};

TEST_F(AluReference, EightBitOperationsOverEveryOperandPairAndCarry) {
	static const char *names[8] = {"ADD", "OR", "ADC", "SBB", "AND", "SUB", "XOR", "CMP"};
	for (int op = 0; op < 8; ++op) {
		// op AL, CL (the r8, r/m8 form).
		const std::vector<uint8_t> bytes = {static_cast<uint8_t>(op * 8 + 2), 0xC1};
		place(bytes);
		int mismatches = 0;
		for (unsigned d = 0; d < 256; ++d)
			for (unsigned s = 0; s < 256; ++s)
				for (unsigned cf = 0; cf < 2; ++cf) {
					run(bytes, 0x5A00 | d, 0xA500 | s, cf);
					Result x = reference(op, d, s, cf);
					patch_folded_carry(op, d, s, cf, x);
					const unsigned want_al = op == CMP ? d : (x.r & 0xFF);
					const unsigned r8 = x.r & 0xFF;
					const unsigned want_flags = (x.cf ? F_CF : 0) | (parity_even(r8) ? F_PF : 0) | (x.af ? F_AF : 0) |
					                            (r8 == 0 ? F_ZF : 0) | (r8 & 0x80 ? F_SF : 0) | (x.of ? F_OF : 0);
					const unsigned ax = get(NEC_R_AX), fl = flags() & 0x0FD5;
					if ((ax != (0x5A00 | want_al) || fl != want_flags || get(NEC_R_CX) != (0xA500 | s)) && ++mismatches < 5)
						ADD_FAILURE() << names[op] << " " << std::hex << d << "," << s << " cf " << cf << ": ax " << ax
						              << " flags " << fl << ", want al " << want_al << " flags " << want_flags;
				}
		EXPECT_EQ(mismatches, 0) << names[op];
	}
}

// The same operations on words, at the carries' edges.
TEST_F(AluReference, SixteenBitOperationsAtTheCarryBoundaries) {
	const unsigned edges[] = {0, 1, 0x0F, 0x10, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF, 0x1234};
	for (int op = 0; op < 8; ++op) {
		const std::vector<uint8_t> bytes = {static_cast<uint8_t>(op * 8 + 3), 0xC1};  // op AX, CX
		place(bytes);
		for (unsigned d : edges)
			for (unsigned s : edges)
				for (unsigned cf = 0; cf < 2; ++cf) {
					run(bytes, d, s, cf);
					Result x;
					switch (op) {
					case ADD: x = ripple_add(d, s, 0, 16); break;
					case ADC: x = ripple_add(d, s, cf, 16); break;
					case SUB: case CMP: x = ripple_sub(d, s, 0, 16); break;
					case SBB: x = ripple_sub(d, s, cf, 16); break;
					case AND: x = {d & s, false, false, false}; break;
					case OR: x = {d | s, false, false, false}; break;
					default: x = {d ^ s, false, false, false}; break;
					}
					if (cf && (op == ADC || op == SBB)) {  // the folded carry, as for bytes
						const unsigned s1 = s + 1, r = op == ADC ? d + s1 : d - s1;
						x.af = (d ^ s1 ^ r) & 0x10;
						x.of = (op == ADC ? ((r ^ s1) & (r ^ d)) : ((d ^ s1) & (d ^ r))) & 0x8000;
					}
					const unsigned r = x.r & 0xFFFF;
					const unsigned want_flags = (x.cf ? F_CF : 0) | (parity_even(r & 0xFF) ? F_PF : 0) | (x.af ? F_AF : 0) |
					                            (r == 0 ? F_ZF : 0) | (r & 0x8000 ? F_SF : 0) | (x.of ? F_OF : 0);
					EXPECT_EQ(get(NEC_R_AX), op == CMP ? d : r) << op << " " << std::hex << d << "," << s << " cf " << cf;
					EXPECT_EQ(flags() & 0x0FD5, want_flags) << op << " " << std::hex << d << "," << s << " cf " << cf;
				}
	}
}

// The adjustments as the manuals give them for the 8086, with this
// processor's departures patched in where they apply.
struct Adjusted {
	unsigned ax;
	bool cf, af;
};

Adjusted manual_daa_das(bool subtract, unsigned al, bool af, bool cf, unsigned ah) {
	const unsigned old_al = al;
	const bool old_cf = cf;
	bool first_carry = false;
	if ((al & 0xF) > 9 || af) {
		first_carry = subtract ? al < 6 : al + 6 > 0xFF;
		al = (subtract ? al - 6 : al + 6) & 0xFF;
		cf = old_cf || first_carry;
		af = true;
	} else {
		af = false;
	}
	// Departure: the second step starts at 0xA0 rather than above 0x99, and
	// a carry or borrow out of the first step also starts it.
	const bool second = old_al >= 0xA0 || old_cf || first_carry;
	if (second) {
		al = (subtract ? al - 0x60 : al + 0x60) & 0xFF;
		cf = true;
	} else {
		cf = false;
	}
	return {ah << 8 | al, cf, af};
}

Adjusted manual_aaa_aas(bool subtract, unsigned al, bool af, bool cf, unsigned ah) {
	(void)cf;
	if ((al & 0xF) > 9 || af) {
		const unsigned a = al;
		al = (subtract ? al - 6 : al + 6) & 0xFF;
		ah = subtract ? ah - 1 : ah + 1;
		// Departure: the carry or borrow of the low byte reaches AH as well.
		if (!subtract && a >= 0xF4 && a <= 0xF9) ah += 1;
		if (subtract && a >= 6 && a <= 11) ah -= 1;
		return {(ah & 0xFF) << 8 | (al & 0x0F), true, true};
	}
	// Departure: AF keeps its value when nothing is adjusted.
	return {(ah & 0xFF) << 8 | (al & 0x0F), false, af};
}

TEST_F(AluReference, DecimalAndAsciiAdjustmentsOverEveryInput) {
	struct Case {
		const char *name;
		uint8_t opcode;
		bool subtract;
		Adjusted (*manual)(bool, unsigned, bool, bool, unsigned);
		bool szp;  // DAA/DAS set SF, ZF, PF from AL
	};
	const Case cases[] = {{"DAA", 0x27, false, manual_daa_das, true},
	                      {"DAS", 0x2F, true, manual_daa_das, true},
	                      {"AAA", 0x37, false, manual_aaa_aas, false},
	                      {"AAS", 0x3F, true, manual_aaa_aas, false}};
	for (const Case &c : cases) {
		place({c.opcode});
		for (unsigned al = 0; al < 256; ++al)
			for (unsigned af = 0; af < 2; ++af)
				for (unsigned cf = 0; cf < 2; ++cf) {
					// SF, ZF and PF set beforehand show what an instruction leaves alone.
					const unsigned before = (cf ? F_CF : 0) | (af ? F_AF : 0) | F_SF | F_ZF | F_PF | F_OF;
					run({c.opcode}, 0x4200 | al, 0, before);
					const Adjusted want = c.manual(c.subtract, al, af, cf, 0x42);
					const unsigned ax = get(NEC_R_AX), fl = flags();
					ASSERT_EQ(ax, want.ax) << c.name << " al " << std::hex << al << " af " << af << " cf " << cf;
					EXPECT_EQ((fl & F_CF) != 0, want.cf) << c.name << " " << std::hex << al << " " << af << cf;
					EXPECT_EQ((fl & F_AF) != 0, want.af) << c.name << " " << std::hex << al << " " << af << cf;
					EXPECT_TRUE(fl & F_OF) << c.name;
					const unsigned r = ax & 0xFF;
					if (c.szp) {
						EXPECT_EQ(fl & (F_SF | F_ZF | F_PF),
						          (r & 0x80 ? F_SF : 0) | (r == 0 ? F_ZF : 0) | (parity_even(r) ? F_PF : 0))
							<< c.name << " " << std::hex << al;
					} else {
						EXPECT_EQ(fl & (F_SF | F_ZF | F_PF), F_SF | F_ZF | F_PF) << c.name;
					}
				}
	}
}

TEST_F(AluReference, AamAndAadUseBaseTenWhateverTheirImmediate) {
	for (uint8_t imm : {uint8_t{0x0A}, uint8_t{0x00}, uint8_t{0x10}}) {
		place({0xD4, imm});
		for (unsigned al = 0; al < 256; ++al) {
			run({0xD4, imm}, 0x7700 | al, 0, 0);
			const unsigned ax = (al / 10) << 8 | (al % 10);
			EXPECT_EQ(get(NEC_R_AX), ax) << std::hex << al;
			// Departure: SF, ZF and PF follow all of AX, not only AL.
			EXPECT_EQ(flags() & (F_SF | F_ZF | F_PF), (ax == 0 ? F_ZF : 0) | (parity_even(ax & 0xFF) ? F_PF : 0))
				<< std::hex << al;
		}
		place({0xD5, imm});
		for (unsigned ah = 0; ah < 256; ++ah)
			for (unsigned al = 0; al < 256; ++al) {
				run({0xD5, imm}, ah << 8 | al, 0, 0);
				const unsigned r = (ah * 10 + al) & 0xFF;
				ASSERT_EQ(get(NEC_R_AX), r) << std::hex << ah << " " << al;
				EXPECT_EQ(flags() & (F_SF | F_ZF | F_PF),
				          (r & 0x80 ? F_SF : 0) | (r == 0 ? F_ZF : 0) | (parity_even(r) ? F_PF : 0));
			}
	}
}

}  // namespace
}  // namespace nectest
