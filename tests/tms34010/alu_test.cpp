// ALU instructions against 64-bit arithmetic: register forms on corner and
// random values, every shift count of every form, multiply and divide in
// both register parities, the immediate and single-register forms.
#include <random>

#include "tms_fixture.h"

namespace tmstest {
namespace {

// Z is held here in its plain sense, while the register record keeps it inverted in not_z. Brace
// lists throughout the tests follow the order N, C, Z, V.
struct Flags {
	bool n, c, z, v;
};

// Runs one instruction on A-file or B-file registers 1 (Rs) and 2 (Rd)
// with the given flags and returns the record after.
class AluTest : public TmsTest {
public:
	// Starts from a copy of the current context, so fields not set here, such as the field sizes,
	// keep the values they have there. Callers adjust the returned record further before running
	// it.
	static tms34010_regs with(uint32_t rd_value, uint32_t rs_value, Flags f, bool bfile, unsigned rdn = 2,
	                          unsigned rsn = 1) {
		tms34010_regs r = context();
		uint32_t &d = bfile ? B(r, rdn) : A(r, rdn);
		uint32_t &s = bfile ? B(r, rsn) : A(r, rsn);
		s = rs_value;
		d = rd_value;
		r.n_flag = f.n;
		r.c_flag = f.c;
		r.not_z = !f.z;
		r.v_flag = f.v;
		return r;
	}
	// B registers lie 16 entries apart and A registers follow one another from 225. A2 is
	// therefore regs[227], and A15 and B15 both land on regs[240], so they are one register.
	static uint32_t reg_of(const tms34010_regs &r, bool bfile, unsigned n) {
		return bfile ? r.regs[16 * n] : r.regs[225 + n];
	}
	// Compares with zero instead of copying, so any nonzero flag value in the record counts as
	// set.
	static Flags flags_of(const tms34010_regs &r) { return {r.n_flag != 0, r.c_flag != 0, r.not_z == 0, r.v_flag != 0}; }
};

void expect_flags(const Flags &got, const Flags &want, const std::string &what) {
	EXPECT_EQ(got.n, want.n) << what << " N";
	EXPECT_EQ(got.c, want.c) << what << " C";
	EXPECT_EQ(got.z, want.z) << what << " Z";
	EXPECT_EQ(got.v, want.v) << what << " V";
}

// Ten corner values around zero, the sign boundary and all ones, then six random ones. The fixed
// seed gives the same operands on each run, so a failure can be repeated.
std::vector<uint32_t> operands() {
	std::vector<uint32_t> v = {0, 1, 2, 0x7FFFFFFF, 0x80000000u, 0x80000001u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0x00010000, 0x12345678};
	std::mt19937 rng(7);
	for (int i = 0; i < 6; ++i) v.push_back(rng());
	return v;
}

// The order of the kinds carries meaning: the test takes kinds up to 4 as arithmetic, up to 1 as
// additions, and 1 and 3 as the forms that use the carry.
struct Binary {
	const char *name;
	uint16_t base;
	bool writes;   // Rd takes the result
	bool arith;    // N, C, V are set (else only Z)
	int kind;      // 0 add, 1 addc, 2 sub, 3 subb, 4 cmp, 5 and, 6 andn, 7 or, 8 xor
};
const Binary kBinary[] = {
	{"ADD", 0x4000, true, true, 0},  {"ADDC", 0x4200, true, true, 1}, {"SUB", 0x4400, true, true, 2},
	{"SUBB", 0x4600, true, true, 3}, {"CMP", 0x4800, false, true, 4}, {"AND", 0x5000, true, false, 5},
	{"ANDN", 0x5200, true, false, 6}, {"OR", 0x5400, true, false, 7}, {"XOR", 0x5600, true, false, 8},
};

// Runs all 16 by 16 operand pairs with carry clear and set for each operation, and works out the
// expected result and flags separately in 64 bits.
TEST_F(AluTest, RegisterFormsAgainst64BitArithmetic) {
	const std::vector<uint32_t> values = operands();
	bool bfile = false;
	for (const Binary &op : kBinary) {
		for (uint32_t d : values)
			for (uint32_t s : values)
				for (bool cin : {false, true}) {
					// Flips on each run to cover both register files. The innermost loop has two
					// passes, so carry clear falls on the B file and carry set on the A file.
					bfile = !bfile;
					// N and V enter set, so a logical operation that wrongly clears them is
					// caught.
					const Flags in{true, cin, false, true};
					tms34010_regs r = with(d, s, in, bfile);
					EXPECT_EQ(run_one(r, {rr(op.base, 1, 2, bfile)}, false), 1);
					const tms34010_regs after = context();
					int64_t sd = static_cast<int32_t>(d), ss = static_cast<int32_t>(s);
					uint64_t ud = d, us = s;
					uint64_t result;
					// Starting from the input flags means that whatever the branches below leave
					// alone is expected to be unchanged.
					Flags want = in;
					if (op.kind <= 4) {
						uint32_t x = s;
						// The carry joins Rs in 32 bits first and may wrap. With Rs = FFFFFFFF and
						// carry set, x is 0, so ADDC leaves Rd as it was and reports no carry.
						if (op.kind == 1 || op.kind == 3) x = s + (cin ? 1 : 0);
						const int64_t sx = static_cast<int32_t>(x);
						if (op.kind <= 1) {
							result = ud + x;
							// The 64-bit sum keeps the carry as bit 32: 1 + FFFFFFFF is 100000000,
							// so C is set and the stored result is 0.
							want.c = result > 0xFFFFFFFFu;
							const int64_t wide = sd + sx;
							// Overflow means the signed sum does not survive narrowing: 7FFFFFFF +
							// 1 is +2^31 in 64 bits but -2^31 in 32.
							want.v = wide != static_cast<int32_t>(wide);
						} else {
							result = ud - x;
							// C is the borrow, found by an unsigned comparison; the wrapped 64-bit
							// difference still has the right low 32 bits.
							want.c = ud < x;
							const int64_t wide = sd - sx;
							want.v = wide != static_cast<int32_t>(wide);
						}
						(void)ss;
						(void)us;
						want.n = (result >> 31) & 1;
					} else {
						result = op.kind == 5 ? (d & s) : op.kind == 6 ? (d & ~s) : op.kind == 7 ? (d | s) : (d ^ s);
					}
					const uint32_t r32 = static_cast<uint32_t>(result);
					want.z = r32 == 0;
					const std::string what = std::string(op.name) + " " + std::to_string(d) + "," + std::to_string(s);
					// CMP sets flags from the difference but must leave Rd holding its old value.
					EXPECT_EQ(reg_of(after, bfile, 2), op.writes ? r32 : d) << what;
					EXPECT_EQ(reg_of(after, bfile, 1), s) << what;
					expect_flags(flags_of(after), want, what);
				}
	}
}

enum class Sh { Sla, Sll, Sra, Srl, Rl };
// The constant and register forms have separate opcodes and cycle counts, since the same shift is
// run both ways.
struct ShiftForm {
	const char *name;
	Sh kind;
	uint16_t k_base, r_base;
	int k_cycles, r_cycles;
};
const ShiftForm kShifts[] = {
	{"SLA", Sh::Sla, 0x2000, 0x6000, 3, 3}, {"SLL", Sh::Sll, 0x2400, 0x6200, 1, 1}, {"SRA", Sh::Sra, 0x2800, 0x6400, 1, 1},
	{"SRL", Sh::Srl, 0x2C00, 0x6600, 1, 1}, {"RL", Sh::Rl, 0x3000, 0x6800, 1, 1},
};

// Covers counts 0 to 31 for both forms of the five shifts. The samples put ones and zeros next to
// the sign bit, where carry and overflow are decided.
TEST_F(AluTest, EveryCountOfEveryShiftForm) {
	const uint32_t samples[] = {0x80000001u, 0x40000000u, 0xC0000000u, 0x7FFFFFFFu, 0x12345678u, 0xFFFFFFFFu, 1};
	for (const ShiftForm &f : kShifts)
		for (unsigned n = 0; n < 32; ++n)
			for (uint32_t d : samples)
				for (bool from_reg : {false, true}) {
					const bool right = f.kind == Sh::Sra || f.kind == Sh::Srl;
					// All flags enter set, so one that a shift should not touch must come back
					// set: N and V for SLL and RL, V for SRA and SRL.
					const Flags in{true, true, true, true};
					uint32_t rs_value = 0;
					uint16_t op;
					// The added 0xA0 * 32 is a multiple of 32 and so leaves the low five bits
					// alone. A right shift by 3 passes 5120 - 3 = 5117, whose low five bits are
					// 29, that is 32 - 3.
					if (from_reg) {
						// Only five bits of Rs count; right shifts hold -n.
						rs_value = (right ? 0u - n : n) + 0xA0u * 32;
						op = rr(f.r_base, 1, 2);
					} else {
						// The constant of a right shift is encoded as 32 - n, so 3 becomes 29; the
						// mask turns the 32 for a zero count back into 0.
						op = kr(f.k_base, right ? (32 - n) & 31 : n, 2);
					}
					tms34010_regs r = with(d, rs_value, in, false);
					EXPECT_EQ(run_one(r, {op}, false), from_reg ? f.r_cycles : f.k_cycles);
					const tms34010_regs after = context();
					uint32_t want = 0;
					Flags wf = in;
					const int64_t sd = static_cast<int32_t>(d);
					switch (f.kind) {
					case Sh::Sla:
						want = n ? d << n : d;
						// C is the last bit shifted out, bit 32 - n. A zero count clears C, and
						// the test for it also avoids shifting a 32-bit value by 32, which C++
						// leaves undefined.
						wf.c = n ? (d >> (32 - n)) & 1 : false;
						// V is set if the exact product differs from the 32-bit result. 40000000
						// shifted by 1 changes sign and sets V; C0000000 becomes 80000000, which
						// is exactly twice as negative, so V is clear. The product is at most 2^62
						// in size and cannot overflow int64_t.
						wf.v = n ? (sd * (int64_t{1} << n)) != static_cast<int32_t>(want) : false;
						wf.n = want >> 31;
						break;
					case Sh::Sll:
						want = n ? d << n : d;
						wf.c = n ? (d >> (32 - n)) & 1 : false;
						break;
					case Sh::Rl:
						// The bits lost at the top come back at the bottom, so the last one
						// rotated out, which goes to C, is also bit 0 of the result.
						want = n ? (d << n | d >> (32 - n)) : d;
						wf.c = n ? (d >> (32 - n)) & 1 : false;
						break;
					case Sh::Sra:
						want = static_cast<uint32_t>(sd >> n);
						// Going right, the last bit out is bit n - 1: for a count of 1 that is bit
						// 0.
						wf.c = n ? (d >> (n - 1)) & 1 : false;
						wf.n = want >> 31;
						break;
					case Sh::Srl:
						want = static_cast<uint32_t>(static_cast<uint64_t>(d) >> n);
						wf.c = n ? (d >> (n - 1)) & 1 : false;
						// Zeros come in from the left, so N can be set here only for a count of 0.
						wf.n = want >> 31;
						break;
					}
					wf.z = want == 0;
					const std::string what = std::string(f.name) + (from_reg ? " Rs " : " K ") + std::to_string(n) + " of " +
					                         std::to_string(d);
					EXPECT_EQ(after.regs[227], want) << what;
					expect_flags(flags_of(after), wf, what);
				}
}

// Rs is cut to the field size in fs1 before multiplying. An even Rd receives 64 bits across a
// register pair, an odd Rd just the low 32.
TEST_F(AluTest, MultiplyBothParitiesAndFieldSizes) {
	std::mt19937 rng(20);
	for (unsigned fs1 : {0u, 1u, 8u, 16u, 31u})
		for (int i = 0; i < 24; ++i)
			for (bool is_signed : {false, true})
				for (unsigned rdn : {2u, 3u, 14u}) {
					// The first four rounds pair the extreme values of both operands; later rounds
					// draw new random ones for each run.
					const uint32_t d = i < 4 ? (i & 1 ? 0xFFFFFFFFu : 0x80000000u) : rng();
					const uint32_t s = i < 4 ? (i & 2 ? 0xFFFFFFFFu : 0x000000FFu) : rng();
					tms34010_regs r = with(d, s, {true, true, true, true}, true, rdn, 5);
					r.fs1 = fs1;
					// With Rd = B14 the low half goes to register 15, the slot shared by both
					// files. The marker makes a missing write show up.
					if (rdn == 14) r.regs[240] = 0x5555;
					EXPECT_EQ(run_one(r, {rr(is_signed ? 0x5C00 : 0x5E00, 5, rdn, true)}, false), is_signed ? 20 : 21);
					const tms34010_regs after = context();
					uint64_t src = s;
					// A field size of 0 means all 32 bits, so Rs is used uncut.
					if (fs1) {
						src &= (1ull << fs1) - 1;
						// Extends the sign of the cut field. With fs1 = 8 and Rs = FF, MPYS
						// multiplies by -1 and MPYU by 255.
						if (is_signed && ((src >> (fs1 - 1)) & 1)) src |= ~((1ull << fs1) - 1);
					}
					const uint64_t product = is_signed ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(src)) *
					                                                           static_cast<int64_t>(static_cast<int32_t>(d)))
					                                   : static_cast<uint64_t>(static_cast<uint32_t>(src)) * d;
					const std::string what = std::string(is_signed ? "MPYS" : "MPYU") + " fs1 " + std::to_string(fs1) + " Rd " +
					                         std::to_string(rdn) + " " + std::to_string(d) + "*" + std::to_string(s);
					if (rdn & 1) {
						EXPECT_EQ(after.regs[16 * rdn], static_cast<uint32_t>(product)) << what;
						// Z follows the 32 bits that are stored, so an odd Rd can report zero
						// although the full product has bits above them.
						EXPECT_EQ(after.not_z == 0, static_cast<uint32_t>(product) == 0) << what;
						// N entered set, and MPYU must leave it so.
						EXPECT_EQ(after.n_flag != 0, is_signed ? ((product >> 31) & 1) != 0 : true) << what;
					} else {
						// The high half goes to Rd and the low half to the register after it.
						EXPECT_EQ(after.regs[16 * rdn], static_cast<uint32_t>(product >> 32)) << what;
						EXPECT_EQ(after.regs[16 * (rdn + 1)], static_cast<uint32_t>(product)) << what;
						EXPECT_EQ(after.not_z == 0, product == 0) << what;
						EXPECT_EQ(after.n_flag != 0, is_signed ? (product >> 63) != 0 : true) << what;
					}
					EXPECT_EQ(after.regs[16 * 5], s) << what;
					// C and V entered set and neither multiply may write them.
					EXPECT_TRUE(after.c_flag && after.v_flag) << what;
				}
}

// An odd Rd is divided as a 32-bit value. An even Rd and the next register form a 64-bit dividend,
// high half first, and receive the quotient and the remainder.
TEST_F(AluTest, DivideBothParitiesAndTheFaultingCorners) {
	struct Div {
		bool is_signed;
		unsigned rdn;  // A file
		uint32_t high, low, divisor;  // low: Rd for odd Rd
		bool v;
		// Compared only when v is false, and the remainder only for an even Rd. Signed division
		// rounds toward zero: -100 / 7 gives -14 and remainder -2.
		uint32_t q, r;
	};
	const Div cases[] = {
		{true, 1, 0, 7, 2, false, 3, 0},
		{true, 1, 0, static_cast<uint32_t>(-7), 2, false, static_cast<uint32_t>(-3), 0},
		{true, 1, 0, 0x80000000u, 0xFFFFFFFFu, true, 0x80000000u, 0},  // would trap the host
		{true, 1, 0, 5, 0, true, 5, 0},
		{false, 1, 0, 0xFFFFFFFFu, 2, false, 0x7FFFFFFF, 0},
		{false, 1, 0, 9, 0, true, 9, 0},
		{true, 2, 0, 100, 7, false, 14, 2},
		{true, 2, 0xFFFFFFFFu, static_cast<uint32_t>(-100), 7, false, static_cast<uint32_t>(-14), static_cast<uint32_t>(-2)},
		{true, 2, 1, 0, 1, true, 1, 0},                                 // does not fit
		{true, 2, 0x80000000u, 0, 0xFFFFFFFFu, true, 0x80000000u, 0},  // would trap the host
		{true, 2, 0, 0, 0, true, 0, 0},
		{true, 2, 0xFFFFFFFFu, 0x80000000u, 1, false, 0x80000000u, 0},  // INT32_MIN fits
		{false, 2, 1, 0, 2, false, 0x80000000u, 0},
		{false, 2, 1, 0, 1, true, 1, 0},
		{false, 2, 0, 10, 0, true, 0, 10},
	};
	for (const Div &c : cases) {
		// The 0 for Rd is a placeholder that the dividend replaces below. N, C and Z enter set and
		// V clear, so each change made by a fault is visible.
		tms34010_regs r = with(0, c.divisor, {true, true, true, false}, false, c.rdn, 7);
		if (c.rdn & 1) {
			A(r, c.rdn) = c.low;
		} else {
			A(r, c.rdn) = c.high;
			A(r, c.rdn + 1) = c.low;
		}
		// The cost depends on the form alone; a zero divisor or an overflow is charged the same as
		// a normal division.
		const int cycles = c.is_signed ? ((c.rdn & 1) ? 39 : 40) : 37;
		EXPECT_EQ(run_one(r, {rr(c.is_signed ? 0x5800 : 0x5A00, 7, c.rdn)}, false), cycles);
		tms34010_regs after = context();
		const std::string what = std::to_string(c.high) + ":" + std::to_string(c.low) + "/" + std::to_string(c.divisor);
		EXPECT_EQ(after.v_flag != 0, c.v) << what;
		EXPECT_TRUE(after.c_flag) << what << " C is never written";
		if (c.v) {
			// Z entered set, so a faulting division has to clear it, not just skip it.
			EXPECT_NE(after.not_z, 0u) << what << " Z clear";
			if (c.is_signed) {
				EXPECT_EQ(after.n_flag, 0u) << what;
			}
			// A fault leaves the dividend intact, both halves of it for an even Rd.
			EXPECT_EQ(A(after, c.rdn), (c.rdn & 1) ? c.low : c.high) << what;
			if (!(c.rdn & 1)) {
				EXPECT_EQ(A(after, c.rdn + 1), c.low) << what;
			}
		} else {
			EXPECT_EQ(A(after, c.rdn), c.q) << what;
			if (!(c.rdn & 1)) {
				EXPECT_EQ(A(after, c.rdn + 1), c.r) << what;
			}
			// Z reflects the quotient alone; a nonzero remainder does not affect it.
			EXPECT_EQ(after.not_z == 0, c.q == 0) << what;
			if (c.is_signed) {
				EXPECT_EQ(after.n_flag != 0, (c.q >> 31) != 0) << what;
			}
		}
	}
	// DIVS A1, A0: the divisor is the pair's low half, read before writing.
	tms34010_regs r = with(0, 0, {}, false);
	// The dividend is 0:7 and the divisor is the same 7 in A1, giving quotient 1 and remainder 0.
	// Writing the remainder to A1 before reading the divisor would spoil the result.
	A(r, 0) = 0;
	A(r, 1) = 7;
	run_one(r, {rr(0x5800, 1, 0)}, false);
	EXPECT_EQ(context().regs[225], 1u);
	EXPECT_EQ(context().regs[226], 0u);
	// MPYU A1, A0 likewise.
	A(r, 0) = 3;
	A(r, 1) = 0xFFFFFFFFu;
	// Size 0 makes all 32 bits of A1 count: 3 * FFFFFFFF is 2:FFFFFFFD, the two words expected
	// below.
	r.fs1 = 0;
	run_one(r, {rr(0x5E00, 1, 0)}, false);
	EXPECT_EQ(context().regs[225], 2u);
	EXPECT_EQ(context().regs[226], 0xFFFFFFFDu);
}

// The signed remainder takes the sign of the dividend: -7 by 2 leaves -1, while 7 by -2 leaves 1.
// A zero divisor sets V and keeps Rd.
TEST_F(AluTest, Remainders) {
	struct Mod {
		bool is_signed;
		uint32_t d, s;
		bool v;
		uint32_t r;
	};
	const Mod cases[] = {
		{true, static_cast<uint32_t>(-7), 2, false, static_cast<uint32_t>(-1)},
		{true, 7, static_cast<uint32_t>(-2), false, 1},
		{true, 0x80000000u, 0xFFFFFFFFu, false, 0},  // would trap the host
		{true, 9, 0, true, 9},
		{false, 0xFFFFFFFFu, 10, false, 5},
		{false, 12, 4, false, 0},
		{false, 12, 0, true, 12},
	};
	for (const Mod &c : cases) {
		// V enters as the opposite of what is expected, so the instruction must write it in both
		// directions.
		tms34010_regs r = with(c.d, c.s, {true, true, false, !c.v}, false);
		EXPECT_EQ(run_one(r, {rr(c.is_signed ? 0x6C00 : 0x6E00, 1, 2)}, false), c.is_signed ? 40 : 35);
		tms34010_regs after = context();
		EXPECT_EQ(A(after, 2), c.r);
		EXPECT_EQ(after.v_flag != 0, c.v);
		EXPECT_EQ(after.not_z == 0, c.v ? false : c.r == 0) << "Z unchanged after a zero divisor";
		EXPECT_TRUE(after.n_flag && after.c_flag);
	}
}

// Holds the whole encoding, immediate words included, because the test derives the expected
// program counter from its length.
struct Single {
	const char *name;
	std::vector<uint16_t> code;  // A2 is Rd
	uint32_t d;
	bool cin;
	uint32_t want;
	Flags in, out;
	int cycles;
};

TEST_F(AluTest, SingleRegisterImmediateAndConstantForms) {
	// Starting from all or none lets a row show that a flag is kept: ANDI from all must still have
	// N, C and V set, with Z alone recomputed.
	const Flags all{true, true, true, true}, none{false, false, false, false};
	// Long immediates come low word first, and word immediates are sign-extended: 8000 acts as
	// FFFF8000, so adding it to 8000 gives 0 with a carry. CMPI, SUBI and ANDI hold the complement
	// of their operand, hence the ~ in those rows. ABS takes N from the negated value, so ABS 5
	// sets it.
	const Single cases[] = {
		{"ABS 5", {0x0382}, 5, false, 5, none, {true, false, false, false}, 1},
		{"ABS -5", {0x0382}, static_cast<uint32_t>(-5), false, 5, none, {false, false, false, false}, 1},
		{"ABS min", {0x0382}, 0x80000000u, false, 0x80000000u, none, {true, false, false, true}, 1},
		{"ABS 0", {0x0382}, 0, false, 0, all, {false, true, true, false}, 1},
		{"NEG 0", {0x03A2}, 0, false, 0, all, {false, false, true, false}, 1},
		{"NEG min", {0x03A2}, 0x80000000u, false, 0x80000000u, none, {true, true, false, true}, 1},
		{"NEGB -1 with C", {0x03C2}, 0xFFFFFFFFu, true, 0, none, {false, false, true, false}, 1},
		{"NEGB 1 with C", {0x03C2}, 1, true, 0xFFFFFFFEu, none, {true, true, false, false}, 1},
		{"NOT", {0x03E2}, 0xFFFFFFFFu, false, 0, none, {false, false, true, false}, 1},
		{"ADDK 0 is 32", {kr(0x1000, 0, 2)}, 1, false, 33, none, {false, false, false, false}, 1},
		{"SUBK 1", {kr(0x1400, 1, 2)}, 0, false, 0xFFFFFFFFu, none, {true, true, false, false}, 1},
		{"BTST 0 tests bit 31", {kr(0x1C00, 0, 2)}, 0x80000000u, false, 0x80000000u, all, {true, true, false, true}, 1},
		{"BTST 31 tests bit 0", {kr(0x1C00, 31, 2)}, 0xFFFFFFFEu, false, 0xFFFFFFFEu, none, {false, false, true, false}, 1},
		{"ADDI IW", {0x0B02, 0x8000}, 0x8000, false, 0, none, {false, true, true, false}, 2},
		{"ADDI IL", {0x0B22, 0x0001, 0x7FFF}, 0xFFFF, false, 0x80000000u, none, {true, false, false, true}, 3},
		{"CMPI IW ~0 compares with 0", {0x0B42, 0xFFFF}, 0, false, 0, none, {false, false, true, false}, 2},
		{"CMPI IL", {0x0B62, lo(~5u), hi(~5u)}, 3, false, 3, none, {true, true, false, false}, 3},
		{"ANDI", {0x0B82, lo(~0xFFu), hi(~0xFFu)}, 0x1234, false, 0x34, all, {true, true, false, true}, 3},
		{"ORI", {0x0BA2, 0x0000, 0x8000}, 1, false, 0x80000001u, all, {true, true, false, true}, 3},
		{"XORI", {0x0BC2, 0x0001, 0x0000}, 1, false, 0, none, {false, false, true, false}, 3},
		{"SUBI IW", {0x0BE2, lo(~1u)}, 1, false, 0, none, {false, false, true, false}, 2},
		{"SUBI IL", {0x0D02, lo(~2u), hi(~2u)}, 1, false, 0xFFFFFFFFu, none, {true, true, false, false}, 3},
		{"LMO 1", {rr(0x6A00, 2, 3)}, 1, false, 1, all, {true, true, false, true}, 1},
		{"CLRC", {0x0320}, 7, false, 7, all, {true, false, true, true}, 1},
		{"SETC", {0x0DE0}, 7, false, 7, none, {false, true, false, false}, 1},
	};
	for (const Single &c : cases) {
		tms34010_regs r = with(c.d, 0, c.in, false);
		// Carry can come from either field, so a row can ask for it with cin and still start from
		// none.
		r.c_flag = c.cin || c.in.c;
		EXPECT_EQ(run_one(r, c.code, false), c.cycles) << c.name;
		const tms34010_regs after = context();
		// In the LMO row A2 is the source, so this checks that it is unchanged; the count itself
		// is tested in the loop below.
		EXPECT_EQ(after.regs[227], c.want) << c.name;
		expect_flags(flags_of(after), c.out, c.name);
		// The program counter counts bits, so each 16-bit word moves it by 16.
		EXPECT_EQ(after.pc, kCode + 16 * static_cast<uint32_t>(c.code.size())) << c.name;
	}
	// LMO counts the zeros above the leftmost 1: 31 for 1, 0 for the top bit.
	for (auto [s, want] : {std::pair{1u, 31u}, {0x80000000u, 0u}, {0u, 0u}, {0x00010000u, 15u}}) {
		// A2 is the source and A3 the target; its 0x55 must be replaced even when the count is 0.
		// Zero and 80000000 both give 0, and Z tells them apart.
		tms34010_regs r = with(0x55, s, {}, false, 3, 2);
		run_one(r, {rr(0x6A00, 2, 3)}, false);
		EXPECT_EQ(context().regs[228], want);
		EXPECT_EQ(context().not_z == 0, s == 0);
	}
}

// Goes through all 32 sizes of both field settings, each with sign and zero extension.
TEST_F(AluTest, SignAndZeroExtensionFromBothFieldSizes) {
	for (unsigned f : {0u, 1u})
		for (unsigned size = 0; size < 32; ++size)
			for (bool is_signed : {false, true}) {
				// Mixing the size into the pattern varies the bits, so the sign bit of the field
				// is sometimes 0 and sometimes 1.
				const uint32_t d = 0xA5A5A5A5u ^ (size * 0x01010101u);
				tms34010_regs r = with(d, 0, {false, false, false, true}, false);
				(f ? r.fs1 : r.fs0) = size;
				// Bit 0x20 of the opcode selects zero extension, the base selects which field size
				// is used, and the 2 names A2.
				const uint16_t op = static_cast<uint16_t>((f ? 0x0700 : 0x0500) | (is_signed ? 0 : 0x20) | 2);
				EXPECT_EQ(run_one(r, {op}, false), is_signed ? 3 : 1);
				const tms34010_regs after = context();
				const unsigned bits = size ? size : 32;
				// Full width is handled apart because shifting 1u by 32 is undefined. For size 8,
				// d is ADADADAD: zero extension gives AD and sign extension, on the next line,
				// FFFFFFAD.
				uint32_t want = bits == 32 ? d : d & ((1u << bits) - 1);
				if (is_signed && bits < 32 && ((d >> (bits - 1)) & 1)) want |= ~((1u << bits) - 1);
				EXPECT_EQ(after.regs[227], want) << f << " " << size;
				EXPECT_EQ(after.not_z == 0, want == 0);
				EXPECT_EQ(after.n_flag != 0, is_signed ? (want >> 31) != 0 : false);
				// V entered set and must survive both extensions.
				EXPECT_NE(after.v_flag, 0u);
			}
}

}  // namespace
}  // namespace tmstest
