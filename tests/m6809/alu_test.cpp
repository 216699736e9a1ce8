// Exhaustive checks of the 8-bit arithmetic, logic, shift and decimal
// operations, and wide samples of the 16-bit ones, against reference
// models that reason about the numbers themselves: overflow from the signed
// range of the exact result, carry from the unsigned range, half carry from
// the sum of the low digits, and decimal adjust from decimal arithmetic.
#include <cstdio>

#include "cpu6809_fixture.h"

namespace cpu6809 {
namespace {

// Collects mismatches of a large sweep and reports a few of them once.
class Mismatches {
public:
	// The count rises on each call, but text is kept for the first eight only, so an instruction
	// that fails in thousands of cases still gives a short report. The format must consume exactly
	// the three ints a, b and c.
	void add(const char *fmt, int a, int b, int c, unsigned got_r, unsigned got_cc, unsigned want_r, unsigned want_cc) {
		if (count_++ < 8) {
			char line[160];
			std::snprintf(line, sizeof line, fmt, a, b, c);
			text_ += line;
			std::snprintf(line, sizeof line, ": got %04X cc %02X, want %04X cc %02X\n", got_r, got_cc, want_r, want_cc);
			text_ += line;
		}
	}
	int count() const { return count_; }
	const std::string &text() const { return text_; }

private:
	int count_ = 0;
	std::string text_;
};

// Both range checks take an int because they must see the exact result before it is narrowed: 127
// + 1 arrives as 128 and fails, whereas the stored byte 0x80 would read as -128 and pass.
bool fits_signed8(int v) { return v >= -128 && v <= 127; }
bool fits_signed16(int v) { return v >= -32768 && v <= 32767; }

// CC with N, Z, V and C (and H when `h` is not null) replaced.
uint8_t with_flags(uint8_t cc, unsigned result_bits, unsigned result, bool v, bool c, const bool *h = nullptr) {
	// The bits not cleared here pass through, so comparing a whole CC with this result also
	// demands that the instruction left them alone. H is one of them unless `h` is given.
	cc &= ~(CC_N | CC_Z | CC_V | CC_C);
	// For 8 bits top is 0x80 and mask 0xFF, for 16 bits 0x8000 and 0xFFFF, so N and Z are judged
	// at the width of the operand.
	const unsigned top = 1u << (result_bits - 1);
	const unsigned mask = (top << 1) - 1;
	if (result & top) cc |= CC_N;
	if ((result & mask) == 0) cc |= CC_Z;
	if (v) cc |= CC_V;
	if (c) cc |= CC_C;
	if (h) cc = static_cast<uint8_t>((cc & ~CC_H) | (*h ? CC_H : 0));
	return cc;
}

// A background CC that varies every bit the instruction must leave alone.
uint8_t background(int a, int b, int carry) {
	// Bit 0 is masked out and taken from carry, which must be 0 or 1; the other seven bits follow
	// from the operands. With a = 1, b = 0 and carry = 1 this gives 0x82 | 1 = 0x83.
	return static_cast<uint8_t>((((a * 131) ^ (b * 37) ^ (a >> 2)) & 0xFE) | carry);
}

enum class Alu { Sub, Cmp, Sbc, And, Bit, Ld, Eor, Adc, Or, Add };

struct AluOp {
	const char *name;
	Alu op;
	int column;  // low nibble of the immediate opcode (row 0x8 for A, 0xC for B)
	bool writes;
	// Makes the sweep run each operand pair with C clear and with C set; the other operations get
	// one pass per pair.
	bool uses_carry;
};

const AluOp kAluOps[] = {
	{"SUB", Alu::Sub, 0x0, true, false}, {"CMP", Alu::Cmp, 0x1, false, false}, {"SBC", Alu::Sbc, 0x2, true, true},
	{"AND", Alu::And, 0x4, true, false}, {"BIT", Alu::Bit, 0x5, false, false}, {"LD", Alu::Ld, 0x6, true, false},
	{"EOR", Alu::Eor, 0x8, true, false}, {"ADC", Alu::Adc, 0x9, true, true},   {"OR", Alu::Or, 0xA, true, false},
	{"ADD", Alu::Add, 0xB, true, false},
};

// Reference result of an 8-bit accumulator operation: {register, CC}.
std::pair<uint8_t, uint8_t> alu8(Alu op, uint8_t r, uint8_t m, uint8_t cc) {
	// Used as a number in the sums below, which works because C is bit 0 of CC.
	const int cin = cc & CC_C;
	switch (op) {
	case Alu::Add:
	case Alu::Adc: {
		const int carry = op == Alu::Adc ? cin : 0;
		// Carry and overflow come from two separate sums of the same bytes. For 0x7F + 0x01 the
		// unsigned sum 128 is no more than 255, so C is clear; the signed sum 128 does not fit, so
		// V is set; the low digits give 15 + 1 = 16, so H is set.
		const int exact = r + m + carry;
		const int exact_signed = int8_t(r) + int8_t(m) + carry;
		const bool h = (r % 16) + (m % 16) + carry >= 16;
		return {uint8_t(exact), with_flags(cc, 8, exact & 0xFF, !fits_signed8(exact_signed), exact > 255, &h)};
	}
	case Alu::Sub:
	case Alu::Cmp:
	case Alu::Sbc: {
		const int borrow = op == Alu::Sbc ? cin : 0;
		const int exact = r - m - borrow;
		const int exact_signed = int8_t(r) - int8_t(m) - borrow;
		// The C++ remainder takes the sign of its left operand, and exact can be as low as 0 - 255
		// - 1 = -256, so 512 is added first. For 0 - 1 this is 511 % 256 = 0xFF.
		const uint8_t res = uint8_t((exact + 512) % 256);
		// A compare gets the flags of the subtraction but hands back the old register. No `h` is
		// passed, so H is expected to stay as it was.
		return {op == Alu::Cmp ? r : res, with_flags(cc, 8, res, !fits_signed8(exact_signed), exact < 0)};
	}
	default: break;
	}
	uint8_t res = 0;
	switch (op) {
	case Alu::And:
	case Alu::Bit: res = r & m; break;
	case Alu::Eor: res = r ^ m; break;
	case Alu::Or: res = r | m; break;
	default: res = m; break;
	}
	// Logic operations and loads clear V and keep C. BIT sets flags from the AND but leaves the
	// accumulator as it was.
	return {op == Alu::Bit ? r : res, with_flags(cc, 8, res, false, cc & CC_C)};
}

class Cpu6809Alu : public Cpu6809Test {
public:
	// Run the bytes at kStart as one instruction with A, B and CC given.
	static int run(std::initializer_list<uint8_t> bytes, uint8_t a, uint8_t b, uint8_t cc) {
		// Only A, B, CC and PC are set here; the direct page and the other registers stay as the
		// fixture or the previous instruction left them. The bytes are written again on each call,
		// so a sweep can change the operand in place.
		uint32_t at = kStart;
		for (uint8_t v : bytes) mem()[at++] = v;
		m6809_set_reg(M6809_R_A, a);
		m6809_set_reg(M6809_R_B, b);
		m6809_set_reg(M6809_R_CC, cc);
		m6809_set_pc(kStart);
		return step();
	}
	static uint8_t A() { return static_cast<uint8_t>(m6809_get_reg(M6809_R_A)); }
	static uint8_t B() { return static_cast<uint8_t>(m6809_get_reg(M6809_R_B)); }
	static uint8_t CC() { return static_cast<uint8_t>(m6809_get_reg(M6809_R_CC)); }
};

TEST_F(Cpu6809Alu, AccumulatorOperationsAllOperandsBothRegisters) {
	for (const AluOp &op : kAluOps) {
		for (int on_b = 0; on_b < 2; ++on_b) {
			Mismatches bad;
			const uint8_t opcode = static_cast<uint8_t>((on_b ? 0xC0 : 0x80) | op.column);
			for (int r = 0; r < 256; ++r) {
				for (int m = 0; m < 256; ++m) {
					for (int cin = 0; cin <= (op.uses_carry ? 1 : 0); ++cin) {
						// For an operation that takes no carry in, C is the parity of r ^ m, so
						// one pass still meets both states of C and shows whether it is kept or
						// replaced as the model says.
						const uint8_t cc = background(r, m, op.uses_carry ? cin : (r ^ m) & 1);
						// The accumulator not under test gets a value derived from r and is
						// compared afterwards, which exposes a result written to the wrong one.
						const uint8_t other = static_cast<uint8_t>(r * 7 + 3);
						run({opcode, static_cast<uint8_t>(m)}, on_b ? other : r, on_b ? r : other, cc);
						auto [want_r, want_cc] = alu8(op.op, static_cast<uint8_t>(r), static_cast<uint8_t>(m), cc);
						const uint8_t got_r = on_b ? B() : A();
						const uint8_t got_other = on_b ? A() : B();
						if (got_r != want_r || CC() != want_cc || got_other != other)
							bad.add("R=%02X M=%02X cc=%02X", r, m, cc, got_r, CC(), want_r, want_cc);
					}
				}
			}
			EXPECT_EQ(bad.count(), 0) << op.name << (on_b ? "B" : "A") << "\n" << bad.text();
		}
	}
}

TEST_F(Cpu6809Alu, StoreFlags) {
	Mismatches bad;
	for (int on_b = 0; on_b < 2; ++on_b) {
		for (int r = 0; r < 256; ++r) {
			for (int c = 0; c < 2; ++c) {
				const uint8_t cc = background(r, on_b, c);
				// The direct page is 0x20, so offset 0x40 puts the byte at 0x2040, where it is
				// read back below.
				run({static_cast<uint8_t>(on_b ? 0xD7 : 0x97), 0x40}, static_cast<uint8_t>(r), static_cast<uint8_t>(r), cc);
				const uint8_t want_cc = with_flags(cc, 8, static_cast<unsigned>(r), false, c);
				if (CC() != want_cc || mem()[0x2040] != r) bad.add("ST%d R=%02X cc=%02X", on_b, r, cc, mem()[0x2040], CC(), r, want_cc);
			}
		}
	}
	EXPECT_EQ(bad.count(), 0) << bad.text();
}

// ---- one-operand operations ----

enum class Rmw { Neg, Com, Lsr, Ror, Asr, Asl, Rol, Dec, Inc, Tst, Clr };

struct RmwOp {
	const char *name;
	Rmw op;
	// Low nibble of the opcode, shared by three forms: 0x40 | column works on A, 0x50 | column on
	// B, and column alone on a direct-page byte. For INC these are 0x4C, 0x5C and 0x0C.
	int column;
};

const RmwOp kRmwOps[] = {
	{"NEG", Rmw::Neg, 0x0}, {"COM", Rmw::Com, 0x3}, {"LSR", Rmw::Lsr, 0x4}, {"ROR", Rmw::Ror, 0x6},
	{"ASR", Rmw::Asr, 0x7}, {"ASL", Rmw::Asl, 0x8}, {"ROL", Rmw::Rol, 0x9}, {"DEC", Rmw::Dec, 0xA},
	{"INC", Rmw::Inc, 0xC}, {"TST", Rmw::Tst, 0xD}, {"CLR", Rmw::Clr, 0xF},
};

struct RmwResult {
	uint8_t r;
	uint8_t cc;
	uint32_t written;  // the value handed to the byte write of the memory form
	// The expected data accesses of the memory form: CLR writes without reading, TST reads without
	// writing.
	bool reads, writes;
};

RmwResult rmw(Rmw op, uint8_t t, uint8_t cc) {
	const int cin = cc & CC_C;
	const int s = int8_t(t);
	const bool keep_v = cc & CC_V, keep_c = cc & CC_C;
	switch (op) {
	case Rmw::Neg: {
		// Only 0x80 overflows, as -(-128) = 128, and any nonzero operand borrows and sets C. The
		// written value keeps 16 bits: t = 1 gives r = 0xFF but 0xFFFF for the byte write.
		const int exact = -t;
		const uint8_t r = uint8_t((exact + 256) % 256);
		return {r, with_flags(cc, 8, r, !fits_signed8(-s), exact < 0), uint32_t((exact + 65536) % 65536), true, true};
	}
	case Rmw::Com: {
		// C is set whatever the operand, and V is cleared.
		const uint8_t r = uint8_t(255 - t);
		return {r, with_flags(cc, 8, r, false, true), r, true, true};
	}
	case Rmw::Lsr: {
		// The bit shifted out becomes C and V keeps its old state; ROR and ASR below follow the
		// same rule.
		const uint8_t r = uint8_t(t / 2);
		return {r, with_flags(cc, 8, r, keep_v, t % 2), r, true, true};
	}
	case Rmw::Ror: {
		// The old C enters at bit 7, hence the weight of 128: operand 0x00 with C set gives 0x80
		// and clears C.
		const uint8_t r = uint8_t(t / 2 + 128 * cin);
		return {r, with_flags(cc, 8, r, keep_v, t % 2), r, true, true};
	}
	case Rmw::Asr: {
		// Plain division would round toward zero. 0x81 is -127; taking off the odd bit gives -128,
		// whose half is -64 = 0xC0, while -127 / 2 would be -63 = 0xC1.
		const int floor_half = (s - (s & 1)) / 2;  // rounds toward minus infinity
		const uint8_t r = uint8_t(floor_half & 0xFF);
		return {r, with_flags(cc, 8, r, keep_v, t % 2), r, true, true};
	}
	case Rmw::Asl:
	case Rmw::Rol: {
		const int in = op == Rmw::Rol ? cin : 0;
		// The ninth bit survives in the written value: ASL of 0x80 gives r = 0 and C set, but
		// hands 0x100 to the write. V asks whether the doubled signed value still fits: 0x40
		// becomes 128, so it is set.
		const int wide = t * 2 + in;
		const uint8_t r = uint8_t(wide % 256);
		return {r, with_flags(cc, 8, r, !fits_signed8(2 * s + in), wide > 255), uint32_t(wide), true, true};
	}
	case Rmw::Dec: {
		// Adding 255 steps down by one without a negative left operand for the remainder. C is
		// kept even when 0x00 wraps to 0xFF; V is set only for 0x80, where -128 - 1 leaves the
		// range.
		const uint8_t r = uint8_t((t + 255) % 256);
		return {r, with_flags(cc, 8, r, !fits_signed8(s - 1), keep_c), r, true, true};
	}
	case Rmw::Inc: {
		const uint8_t r = uint8_t((t + 1) % 256);
		return {r, with_flags(cc, 8, r, !fits_signed8(s + 1), keep_c), r, true, true};
	}
	case Rmw::Tst: return {t, with_flags(cc, 8, t, false, keep_c), 0, true, false};
	default: return {0, with_flags(cc, 8, 0, false, false), 0, false, true};
	}
}

TEST_F(Cpu6809Alu, OneOperandOperationsOnAAndB) {
	for (const RmwOp &op : kRmwOps) {
		for (int on_b = 0; on_b < 2; ++on_b) {
			Mismatches bad;
			const uint8_t opcode = static_cast<uint8_t>((on_b ? 0x50 : 0x40) | op.column);
			for (int t = 0; t < 256; ++t) {
				// The multiples of 37 for bg 0 to 3 are 0x00, 0x25, 0x4A and 0x6F, so the V bit
				// flips between the first two and the last two while bg & 1 drives C. Each operand
				// thus meets all four states of V and C, which the flags that must be kept depend
				// on.
				for (int bg = 0; bg < 4; ++bg) {
					const uint8_t cc = background(t, bg, bg & 1);
					const uint8_t other = static_cast<uint8_t>(t ^ 0xA5);
					run({opcode}, on_b ? other : uint8_t(t), on_b ? uint8_t(t) : other, cc);
					const RmwResult want = rmw(op.op, static_cast<uint8_t>(t), cc);
					const uint8_t got = on_b ? B() : A();
					if (got != want.r || CC() != want.cc || (on_b ? A() : B()) != other)
						bad.add("t=%02X cc=%02X (%d)", t, cc, bg, got, CC(), want.r, want.cc);
				}
			}
			EXPECT_EQ(bad.count(), 0) << op.name << (on_b ? "B" : "A") << "\n" << bad.text();
		}
	}
}

TEST_F(Cpu6809Alu, OneOperandOperationsOnMemory) {
	// Direct form at DP 0x20, offset 0x80: one read and one write at 0x2080.
	for (const RmwOp &op : kRmwOps) {
		Mismatches bad;
		for (int t = 0; t < 256; ++t) {
			for (int bg = 0; bg < 4; ++bg) {
				const uint8_t cc = background(t, bg, bg & 1);
				mem()[0x2080] = static_cast<uint8_t>(t);
				// Logging is on only around the run, and the expected list holds just the
				// operand's own accesses, so the opcode fetch must not show up in it.
				host::log_clear();
				host::log_enable(true);
				run({static_cast<uint8_t>(op.column), 0x80}, 0x11, 0x22, cc);
				host::log_enable(false);
				const RmwResult want = rmw(op.op, static_cast<uint8_t>(t), cc);
				std::vector<host::Access> want_log;
				if (want.reads) want_log.push_back(rd(0x2080, static_cast<uint32_t>(t)));
				// The log is compared with the unnarrowed value and memory with the byte r, so
				// both the argument of the write and its stored effect are checked.
				if (want.writes) want_log.push_back(wr(0x2080, want.written));
				const bool log_ok = accesses() == want_log;
				if (!log_ok || mem()[0x2080] != want.r || CC() != want.cc || A() != 0x11 || B() != 0x22)
					bad.add("t=%02X cc=%02X (%d)", t, cc, bg, mem()[0x2080] | (log_ok ? 0 : 0x8000), CC(), want.r, want.cc);
				// The count is 1 only just after the first mismatch of this operation, so the
				// access lists are printed at most once.
				if (!log_ok && bad.count() == 1) ADD_FAILURE() << op.name << " accesses:\n" << show(accesses()) << "want:\n" << show(want_log);
			}
		}
		EXPECT_EQ(bad.count(), 0) << op.name << " memory (0x8000 in got: wrong host accesses)\n" << bad.text();
	}
}

// ---- DAA, SEX, MUL ----

TEST_F(Cpu6809Alu, DaaEveryAccumulatorAndCarryState) {
	Mismatches bad;
	for (int a = 0; a < 256; ++a) {
		for (int hc = 0; hc < 4; ++hc) {
			for (int bg = 0; bg < 2; ++bg) {
				const bool h = hc & 2, c = hc & 1;
				// H and C of the background are replaced, so the four values of hc give each state
				// of the two flags.
				uint8_t cc = static_cast<uint8_t>((background(a, bg, 0) & ~(CC_H | CC_C)) | (h ? CC_H : 0) | (c ? CC_C : 0));
				run({0x19}, static_cast<uint8_t>(a), 0x5A, cc);
				// The low digit needs +6 once it is no decimal digit or a
				// half carry left it; the high digit needs +6 once A as a whole
				// is past 99 or a carry left it.
				int add = 0;
				if (a % 16 > 9 || h) add += 0x06;
				// Looking at the whole of A catches 0x9A: its high digit is 9, but the +6 on the
				// low digit carries into it. 0x9A + 0x66 = 0x100 leaves A = 0 with C set, while
				// 0x99 needs no correction.
				if (a > 0x99 || c) add += 0x60;
				const int t = a + add;
				const uint8_t want_a = static_cast<uint8_t>(t % 256);
				// A carry already set stays set even if this addition does not pass 255; otherwise
				// a chain of decimal additions would lose it.
				const uint8_t want_cc = with_flags(cc, 8, want_a, false, c || t > 255);
				if (A() != want_a || CC() != want_cc || B() != 0x5A) bad.add("A=%02X H=%d C=%d", a, h, c, A(), CC(), want_a, want_cc);
			}
		}
	}
	EXPECT_EQ(bad.count(), 0) << bad.text();
}

TEST_F(Cpu6809Alu, DaaAfterDecimalAdditions) {
	// Holds for 0 to 99 only, so sums are reduced modulo 100 before they come here; 57 becomes
	// 0x57.
	auto bcd = [](int n) { return static_cast<uint8_t>((n / 10) << 4 | (n % 10)); };
	Mismatches bad;
	for (int x = 0; x < 100; ++x) {
		for (int y = 0; y < 100; ++y) {
			for (int cin = 0; cin < 2; ++cin) {
				// LDA #x ; ADCA #y ; DAA
				const uint8_t prog[] = {0x86, bcd(x), 0x89, bcd(y), 0x19};
				std::memcpy(mem() + kStart, prog, sizeof prog);
				// The carry for ADCA is set before LDA runs, which works because a load leaves C
				// alone.
				m6809_set_reg(M6809_R_CC, static_cast<uint8_t>(CC_F | CC_I | cin));
				m6809_set_pc(kStart);
				// For 58 + 67 + 1 ADCA leaves 0xC0 with H set, since 8 + 7 + 1 = 16. DAA then adds
				// 0x66 and gets 0x126: A = 0x26 and C set, which is 126. Each of the three
				// instructions takes 2 cycles.
				const int cycles = step() + step() + step();
				const int sum = x + y + cin;
				const uint8_t want_a = bcd(sum % 100);
				uint8_t want_cc = static_cast<uint8_t>(CC_F | CC_I | (sum >= 100 ? CC_C : 0));
				if (want_a & 0x80) want_cc |= CC_N;
				if (want_a == 0) want_cc |= CC_Z;
				const uint8_t got_cc = CC() & ~CC_H;  // H is what ADCA left
				if (A() != want_a || got_cc != want_cc || cycles != 6)
					bad.add("%d + %d + %d", x, y, cin, A(), got_cc, want_a, want_cc);
			}
		}
	}
	EXPECT_EQ(bad.count(), 0) << bad.text();
}

TEST_F(Cpu6809Alu, SexEveryB) {
	Mismatches bad;
	for (int b = 0; b < 256; ++b) {
		for (int bg = 0; bg < 4; ++bg) {
			const uint8_t cc = background(b, bg, bg & 1);
			run({0x1D}, 0x5A, static_cast<uint8_t>(b), cc);
			const int d = int8_t(b) & 0xFFFF;  // B as a signed number, 16 bits wide
			const unsigned got = A() << 8 | B();
			// N and Z cover all 16 bits, V is cleared and C is kept.
			const uint8_t want_cc = with_flags(cc, 16, static_cast<unsigned>(d), false, cc & CC_C);
			if (got != static_cast<unsigned>(d) || CC() != want_cc) bad.add("B=%02X cc=%02X (%d)", b, cc, bg, got, CC(), d, want_cc);
		}
	}
	EXPECT_EQ(bad.count(), 0) << bad.text();
}

TEST_F(Cpu6809Alu, MulEveryPair) {
	Mismatches bad;
	for (int a = 0; a < 256; ++a) {
		for (int b = 0; b < 256; ++b) {
			const uint8_t cc = background(a, b, (a + b) & 1);
			const int cycles = run({0x3D}, static_cast<uint8_t>(a), static_cast<uint8_t>(b), cc);
			const unsigned product = static_cast<unsigned>(a * b);
			// N and V must survive the multiplication; Z looks at the full 16-bit product, not at
			// one byte.
			uint8_t want_cc = static_cast<uint8_t>(cc & ~(CC_Z | CC_C));
			if (product == 0) want_cc |= CC_Z;
			// 0x80 * 0x01 = 0x0080 sets C, so ADCA #0 would round the high byte from 0 to 1; 0xFF
			// * 0xFF = 0xFE01 leaves it clear.
			if (product % 256 >= 128) want_cc |= CC_C;  // rounds the low byte for a following ADCA
			const unsigned got = A() << 8 | B();
			if (got != product || CC() != want_cc || cycles != 11) bad.add("%02X * %02X cc=%02X", a, b, cc, got, CC(), product, want_cc);
		}
	}
	EXPECT_EQ(bad.count(), 0) << bad.text();
}

// ---- 16-bit arithmetic ----

enum class Wide { Add, Sub, Cmp };

struct WideOp {
	const char *name;
	std::vector<uint8_t> prefix;  // opcode bytes before the immediate word
	Wide op;
	int reg;  // register number holding the first operand (0 = D)
};

TEST_F(Cpu6809Alu, SixteenBitArithmeticSamples) {
	const WideOp ops[] = {
		{"ADDD", {0xC3}, Wide::Add, 0},       {"SUBD", {0x83}, Wide::Sub, 0},
		{"CMPD", {0x10, 0x83}, Wide::Cmp, 0}, {"CMPX", {0x8C}, Wide::Cmp, M6809_R_X},
		{"CMPY", {0x10, 0x8C}, Wide::Cmp, M6809_R_Y}, {"CMPU", {0x11, 0x83}, Wide::Cmp, M6809_R_U},
		{"CMPS", {0x11, 0x8C}, Wide::Cmp, M6809_R_S},
	};
	// These sit around the byte, sign and wrap borders. Pairing each with each gives 256 pairs,
	// and the random ones below bring the total to 20256 for each instruction.
	std::vector<uint16_t> values = {0x0000, 0x0001, 0x0002, 0x007F, 0x0080, 0x00FF, 0x0100, 0x7FFE,
	                                0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF, 0x1234, 0xEDCB, 0x0F0F};
	std::vector<std::pair<uint16_t, uint16_t>> pairs;
	for (uint16_t a : values)
		for (uint16_t b : values) pairs.push_back({a, b});
	uint32_t seed = 0x6809;
	for (int i = 0; i < 20000; ++i) {
		// The fixed seed makes the pairs the same on each run. Bits 8 to 23 are taken because the
		// lowest bits of such a generator repeat after very short periods.
		seed = seed * 1103515245u + 12345u;
		const uint16_t a = static_cast<uint16_t>(seed >> 8);
		seed = seed * 1103515245u + 12345u;
		pairs.push_back({a, static_cast<uint16_t>(seed >> 8)});
	}
	for (const WideOp &op : ops) {
		Mismatches bad;
		for (size_t i = 0; i < pairs.size(); ++i) {
			const auto [r, m] = pairs[i];
			const uint8_t cc = background(r & 0xFF, m >> 8, static_cast<int>(i & 1));
			uint32_t at = kStart;
			for (uint8_t v : op.prefix) mem()[at++] = v;
			mem()[at++] = static_cast<uint8_t>(m >> 8);
			mem()[at++] = static_cast<uint8_t>(m);
			// For a compare of an index or stack register, A and B get marker values that must
			// still be there afterwards. For D they are the operand itself.
			if (op.reg) {
				m6809_set_reg(op.reg, r);
				m6809_set_reg(M6809_R_A, 0x5A);
				m6809_set_reg(M6809_R_B, 0xA5);
			} else {
				m6809_set_reg(M6809_R_A, r >> 8);
				m6809_set_reg(M6809_R_B, r & 0xFF);
			}
			m6809_set_reg(M6809_R_CC, cc);
			m6809_set_pc(kStart);
			step();
			const int exact = op.op == Wide::Add ? r + m : r - m;
			const int exact_signed = op.op == Wide::Add ? int16_t(r) + int16_t(m) : int16_t(r) - int16_t(m);
			// A difference can be as low as -65535, so 0x20000 keeps the left operand of the
			// remainder positive: 0 - 1 gives 0x1FFFF % 0x10000 = 0xFFFF.
			const unsigned res = static_cast<unsigned>((exact + 0x20000) % 0x10000);
			// One test serves both directions: a sum carries above 0xFFFF, a difference borrows
			// below 0. H is expected to stay as it was.
			const uint8_t want_cc = with_flags(cc, 16, res, !fits_signed16(exact_signed), exact < 0 || exact > 0xFFFF);
			const unsigned want_r = op.op == Wide::Cmp ? r : res;
			const unsigned got_r = op.reg ? m6809_get_reg(op.reg) : (A() << 8 | B());
			const bool d_kept = op.reg == 0 || (A() == 0x5A && B() == 0xA5);
			if (got_r != want_r || CC() != want_cc || !d_kept) bad.add("R=%04X M=%04X cc=%02X", r, m, cc, got_r, CC(), want_r, want_cc);
		}
		EXPECT_EQ(bad.count(), 0) << op.name << "\n" << bad.text();
	}
}

// Worked examples with their results written out.
TEST_F(Cpu6809Alu, WorkedExamples) {
	struct Row {
		const char *what;
		std::vector<uint8_t> bytes;
		uint8_t a, b, cc;
		unsigned want_d;
		uint8_t want_cc;
	} rows[] = {
		{"ADDA 0x7F+0x01", {0x8B, 0x01}, 0x7F, 0, 0x00, 0x8000, CC_N | CC_V | CC_H},
		{"ADDA 0x80+0x80", {0x8B, 0x80}, 0x80, 0, 0x00, 0x0000, CC_Z | CC_V | CC_C},
		{"SUBA 0x00-0x01", {0x80, 0x01}, 0x00, 0, CC_H, 0xFF00, CC_H | CC_N | CC_C},
		{"CMPA 0x00-0x01", {0x81, 0x01}, 0x00, 0, 0x00, 0x0000, CC_N | CC_C},
		{"SBCA 0x10-0x0F-1", {0x82, 0x0F}, 0x10, 0, CC_C, 0x0000, CC_Z},
		{"ADDD 0xFFFF+1", {0xC3, 0x00, 0x01}, 0xFF, 0xFF, CC_H, 0x0000, CC_H | CC_Z | CC_C},
		{"NEGA 0x80", {0x40}, 0x80, 0, 0x00, 0x8000, CC_N | CC_V | CC_C},
		{"NEGA 0x00", {0x40}, 0x00, 0, CC_C, 0x0000, CC_Z},
		{"LSRA 0x01 keeps V", {0x44}, 0x01, 0, CC_V | CC_N, 0x0000, CC_V | CC_Z | CC_C},
		{"ASLA 0x40", {0x48}, 0x40, 0, CC_C, 0x8000, CC_N | CC_V},
		{"RORA 0x00 with C", {0x46}, 0x00, 0, CC_C, 0x8000, CC_N},
		{"DECA 0x80", {0x4A}, 0x80, 0, CC_C, 0x7F00, CC_V | CC_C},
		{"INCA 0x7F", {0x4C}, 0x7F, 0, 0x00, 0x8000, CC_N | CC_V},
		{"INCA 0xFF", {0x4C}, 0xFF, 0, 0x00, 0x0000, CC_Z},
		{"DECA 0x01", {0x4A}, 0x01, 0, 0x00, 0x0000, CC_Z},
		{"DAA 0x41 H", {0x19}, 0x41, 0, CC_H, 0x4700, CC_H},
		{"DAA 0x9A", {0x19}, 0x9A, 0, CC_V, 0x0000, CC_Z | CC_C},
		{"SEX 0x80", {0x1D}, 0x12, 0x80, CC_Z, 0xFF80, CC_N},
		{"SEX 0x00", {0x1D}, 0x12, 0x00, CC_V, 0x0000, CC_Z},
		{"MUL 0xFF*0xFF", {0x3D}, 0xFF, 0xFF, CC_C, 0xFE01, 0x00},
		{"MUL 0x80*0x01", {0x3D}, 0x80, 0x01, 0x00, 0x0080, CC_C},
	};
	for (const Row &row : rows) {
		// Each row goes through the fixture's setup again instead of starting from the registers
		// and memory the row before it left.
		SetUp();
		poke(kStart, row.bytes);
		m6809_Regs r = base();
		// A is the high byte of D and B the low one, so the expected D also shows whether the
		// other accumulator changed.
		r.d = static_cast<uint32_t>(row.a << 8 | row.b);
		r.cc = row.cc;
		start(r);
		SCOPED_TRACE(row.what);
		step();
		EXPECT_EQ(context().d, row.want_d);
		EXPECT_EQ(context().cc, row.want_cc);
	}
}

}  // namespace
}  // namespace cpu6809
