// Postbyte addressing: every form of every postbyte row, with its effective
// address, register change, PC advance, extra cycles and pointer reads; the
// extended and direct postbytes, and the LEA opcodes that have neither.
#include "konami_fixture.h"

namespace konamitest {
namespace {

using host::Access;

class Addressing : public KonamiTest {};

enum Base { X, Y, U, S, PC };
constexpr const char *kBaseName[] = {"X", "Y", "U", "S", "PC"};

// One register-row form: ea = R + ea_delta (after the register change for
// the pre-decrements), R += r_delta, `bytes` offset bytes follow.
struct RegisterForm {
	unsigned low;
	int ea_delta;
	int r_delta;
	unsigned bytes;
	unsigned extra;
	bool indirect;
	bool names_form;
};

// The offset bytes after the postbyte are 0x12 0x34: d8 = +0x12, d16 = +0x1234.
const RegisterForm kRegisterForms[] = {
	{0x0, 0, +1, 0, 2, false, true},      {0x1, 0, +2, 0, 3, false, true},
	{0x2, -1, -1, 0, 2, false, true},     {0x3, -2, -2, 0, 3, false, true},
	{0x4, 0x12, 0, 1, 2, false, true},    {0x5, 0x1234, 0, 2, 4, false, true},
	{0x6, 0, 0, 0, 0, false, true},       {0x7, 0, 0, 0, 0, false, false},
	{0x8, 0, +1, 0, 5, true, true},       {0x9, 0, +2, 0, 6, true, true},
	{0xA, -1, -1, 0, 5, true, true},      {0xB, -2, -2, 0, 6, true, true},
	{0xC, 0x12, 0, 1, 4, true, true},     {0xD, 0x1234, 0, 2, 7, true, true},
	{0xE, 0, 0, 0, 3, true, true},        {0xF, 0, 0, 0, 0, false, false},
};

// Accumulator rows with A = 0x81 (-127), B = 0x05, D = 0x8105.
struct AccumulatorForm {
	unsigned low;
	int ea_delta;
	unsigned extra;
	bool indirect;
	bool names_form;
};
const AccumulatorForm kAccumulatorForms[] = {
	{0x0, -127, 1, false, true},  {0x1, 5, 1, false, true},      {0x2, 0, 0, false, false},
	{0x3, 0, 0, false, false},    {0x4, 0, 0, false, false},     {0x5, 0, 0, false, false},
	{0x6, 0, 0, false, false},    {0x7, 0x8105, 4, false, true}, {0x8, -127, 4, true, true},
	{0x9, 5, 4, true, true},      {0xA, 0, 0, false, false},     {0xB, 0, 0, false, false},
	{0xC, 0, 0, false, false},    {0xD, 0, 0, false, false},     {0xE, 0, 0, false, false},
	{0xF, 0x8105, 7, true, true},
};

// Register rows by high nibble; 0x4 names no register.
constexpr unsigned kRegisterRowBase[8] = {0, 0, X, Y, 0, U, S, PC};

konami_Regs addressing_state() {
	konami_Regs r = KonamiTest::base();
	r.d = 0x8105;
	r.x = 0x3000;
	r.y = 0x4400;
	r.u = 0x5800;
	r.s = 0x6C00;
	return r;
}

uint32_t base_value(const konami_Regs &r, Base b) {
	switch (b) {
	case X: return r.x;
	case Y: return r.y;
	case U: return r.u;
	case S: return r.s;
	default: return r.pc;
	}
}

// Memory where every word differs from its neighbours, so each pointer read
// shows where it was taken.
void fill_pattern() {
	for (uint32_t a = 0; a < 0x10000; ++a) KonamiTest::mem()[a] = static_cast<uint8_t>((a * 7) ^ (a >> 8) ^ 0x5A);
}

struct Observed {
	unsigned ea;
	konami_Regs after;
	int cycles;
	std::vector<Access> log;
};

// LEAX (LEAY when the base is X) with the postbyte at 0x1001 and the bytes
// 0x12 0x34 after it.
Observed run_lea(unsigned postbyte, Base base) {
	const uint8_t lea = base == X ? 0x09 : 0x08;
	KonamiTest::poke(KonamiTest::kStart, {lea, static_cast<uint8_t>(postbyte), 0x12, 0x34});
	KonamiTest::start(addressing_state());
	int cycles = KonamiTest::step();
	host::log_enable(false);
	konami_Regs after = context();
	return {base == X ? after.y : after.x, after, cycles, host::log()};
}

TEST_F(Addressing, RegisterRowsEveryForm) {
	for (unsigned row = 0x2; row <= 0x7; ++row) {
		if (row == 0x4) continue;
		const Base base = static_cast<Base>(kRegisterRowBase[row]);
		for (const RegisterForm &f : kRegisterForms) {
			SetUp();
			fill_pattern();
			const unsigned pb = row << 4 | f.low;
			SCOPED_TRACE(testing::Message() << "postbyte 0x" << std::hex << pb << " base " << kBaseName[base]);
			const konami_Regs before = addressing_state();
			// PC as the form sees it: just past the postbyte.
			const uint32_t r0 = base == PC ? kStart + 2 : base_value(before, base);
			const Observed o = run_lea(pb, base);
			if (!f.names_form) {
				EXPECT_EQ(o.ea, 0u);
				EXPECT_EQ(o.cycles, 4);
				EXPECT_EQ(o.after.pc, kStart + 2u);
				EXPECT_TRUE(o.log.empty()) << show(o.log);
				continue;
			}
			const uint32_t plain = (r0 + f.ea_delta) & 0xFFFF;
			const uint32_t want_ea = f.indirect ? word_at(plain) : plain;
			EXPECT_EQ(o.ea, want_ea);
			EXPECT_EQ(o.cycles, static_cast<int>(4 + f.extra));
			const uint32_t r_after = (r0 + f.r_delta) & 0xFFFF;
			if (base == PC) {
				// the auto-increment forms move PC itself; offsets are skipped
				EXPECT_EQ(o.after.pc, (r_after + f.bytes) & 0xFFFF);
			} else {
				EXPECT_EQ(base_value(o.after, base), r_after);
				EXPECT_EQ(o.after.pc, kStart + 2 + f.bytes);
			}
			if (f.indirect) {
				const std::vector<Access> want = {rd(plain, mem()[plain]), rd((plain + 1) & 0xFFFF, mem()[(plain + 1) & 0xFFFF])};
				EXPECT_EQ(o.log, want) << show(o.log);
			} else {
				EXPECT_TRUE(o.log.empty()) << show(o.log);
			}
		}
	}
}

TEST_F(Addressing, AccumulatorRowsEveryForm) {
	for (unsigned row : {0xAu, 0xBu, 0xDu, 0xEu, 0xFu}) {
		const Base base = static_cast<Base>(kRegisterRowBase[row & 7]);
		for (const AccumulatorForm &f : kAccumulatorForms) {
			SetUp();
			fill_pattern();
			const unsigned pb = row << 4 | f.low;
			SCOPED_TRACE(testing::Message() << "postbyte 0x" << std::hex << pb << " base " << kBaseName[base]);
			const konami_Regs before = addressing_state();
			const uint32_t r0 = base == PC ? kStart + 2 : base_value(before, base);
			const Observed o = run_lea(pb, base);
			EXPECT_EQ(o.after.pc, kStart + 2u) << "no bytes follow an accumulator postbyte";
			EXPECT_EQ(o.cycles, static_cast<int>(4 + f.extra));
			if (base != PC) {
				EXPECT_EQ(base_value(o.after, base), base_value(before, base));
			}
			if (!f.names_form) {
				EXPECT_EQ(o.ea, 0u);
				EXPECT_TRUE(o.log.empty()) << show(o.log);
				continue;
			}
			const uint32_t plain = (r0 + f.ea_delta) & 0xFFFF;
			EXPECT_EQ(o.ea, f.indirect ? word_at(plain) : plain);
			EXPECT_EQ(o.log.size(), f.indirect ? 2u : 0u) << show(o.log);
		}
	}
}

// Everything outside the register and accumulator rows but the two
// absolute-indirect postbytes (and 0x07/0xC4, which LEA does not have).
TEST_F(Addressing, PostbytesThatNameNothingWorkOnAddressZero) {
	std::vector<unsigned> none;
	for (unsigned pb = 0x00; pb <= 0x1F; ++pb)
		if (pb != 0x07 && pb != 0x0F) none.push_back(pb);
	for (unsigned pb = 0x40; pb <= 0x4F; ++pb) none.push_back(pb);
	for (unsigned pb = 0x80; pb <= 0x9F; ++pb) none.push_back(pb);
	for (unsigned pb = 0xC0; pb <= 0xCF; ++pb)
		if (pb != 0xC4 && pb != 0xCC) none.push_back(pb);
	for (unsigned pb : none) {
		SetUp();
		SCOPED_TRACE(testing::Message() << "postbyte 0x" << std::hex << pb);
		// LDA reads address 0: one read there and nothing else
		mem()[0] = 0x77;
		EXPECT_EQ(run_one(base(), {0x12, static_cast<uint8_t>(pb), 0xAA, 0xBB}), 2);
		const konami_Regs after = context();
		EXPECT_EQ(after.d >> 8, 0x77u);
		EXPECT_EQ(after.pc, kStart + 2u);
		EXPECT_EQ(accesses(), (std::vector<Access>{rd(0, 0x77)})) << show(accesses());
		EXPECT_EQ(after.x, base().x);
		EXPECT_EQ(after.s, base().s);
	}
}

TEST_F(Addressing, AbsoluteAndDirectIndirect) {
	// [addr16]: pointer at 0x3456 -> 0xBEEF, 2 + 4 cycles for LDA
	set_word(0x3456, 0xBEEF);
	mem()[0xBEEF] = 0x42;
	EXPECT_EQ(run_one(base(), {0x12, 0x0F, 0x34, 0x56}), 6);
	EXPECT_EQ(context().d >> 8, 0x42u);
	EXPECT_EQ(context().pc, kStart + 4u);
	EXPECT_EQ(accesses(), (std::vector<Access>{rd(0x3456, 0xBE), rd(0x3457, 0xEF), rd(0xBEEF, 0x42)})) << show(accesses());

	// [direct] with DP = 0xFF and byte 0xFF: the pointer wraps to 0x0000
	SetUp();
	konami_Regs r = base();
	r.dp = 0xFF00;
	mem()[0xFFFF] = 0x20;
	mem()[0x0000] = 0x10;
	mem()[0x2010] = 0x99;
	EXPECT_EQ(run_one(r, {0x12, 0xCC, 0xFF}), 6);
	EXPECT_EQ(context().d >> 8, 0x99u);
	EXPECT_EQ(context().pc, kStart + 3u);
	EXPECT_EQ(accesses(), (std::vector<Access>{rd(0xFFFF, 0x20), rd(0x0000, 0x10), rd(0x2010, 0x99)})) << show(accesses());
}

TEST_F(Addressing, ExtendedAndDirectPostbytes) {
	// STD extended: 3 + 2 cycles, the address read after the postbyte
	EXPECT_EQ(run_one(base(), {0x58, 0x07, 0x45, 0x67}), 5);
	EXPECT_EQ(accesses(), (std::vector<Access>{wr(0x4567, 0x12), wr(0x4568, 0x34)})) << show(accesses());
	EXPECT_EQ(context().pc, kStart + 4u);

	// STD direct at DP:FF: the second byte goes to the next page
	SetUp();
	konami_Regs r = base();
	r.dp = 0x3000;
	EXPECT_EQ(run_one(r, {0x58, 0xC4, 0xFF}), 4);
	EXPECT_EQ(accesses(), (std::vector<Access>{wr(0x30FF, 0x12), wr(0x3100, 0x34)})) << show(accesses());
	EXPECT_EQ(context().pc, kStart + 3u);
}

// LEA has no extended or direct form: the postbyte alone is consumed and the
// "address" bytes run as the next opcodes.
TEST_F(Addressing, LeaWithExtendedOrDirectPostbyteChangesNothing) {
	struct Case {
		uint8_t postbyte;
		int cycles;
	};
	for (const Case c : {Case{0x07, 6}, Case{0xC4, 5}}) {
		for (uint8_t lea : {0x08, 0x09, 0x0A, 0x0B}) {
			SetUp();
			SCOPED_TRACE(testing::Message() << std::hex << "lea 0x" << int(lea) << " postbyte 0x" << int(c.postbyte));
			const konami_Regs before = base();
			EXPECT_EQ(run_one(before, {lea, c.postbyte, 0x12, 0x34}), c.cycles);
			konami_Regs after = context();
			EXPECT_EQ(after.pc, kStart + 2u);
			EXPECT_EQ(after.x, before.x);
			EXPECT_EQ(after.y, before.y);
			EXPECT_EQ(after.u, before.u);
			EXPECT_EQ(after.s, before.s);
			EXPECT_EQ(after.cc, before.cc);
			EXPECT_EQ(after.wait_flags & KONAMI_NMI_ARMED, 0) << "LEAS that did nothing arms nothing";
			EXPECT_TRUE(accesses().empty()) << show(accesses());
		}
	}
}

TEST_F(Addressing, SumsWrapAndSignExtend) {
	struct Case {
		const char *what;
		uint32_t x;
		uint32_t d;
		std::vector<uint8_t> code;  // LEAY with its postbyte and offsets
		uint32_t want_y;
		uint32_t want_x;
	};
	const Case cases[] = {
		{",X+ at 0xFFFF", 0xFFFF, 0, {0x09, 0x20}, 0xFFFF, 0x0000},
		{",-X at 0", 0x0000, 0, {0x09, 0x22}, 0xFFFF, 0xFFFF},
		{"d16,X wraps", 0xFFF0, 0, {0x09, 0x25, 0x00, 0x20}, 0x0010, 0xFFF0},
		{"d8,X negative", 0x1000, 0, {0x09, 0x24, 0x80}, 0x0F80, 0x1000},
		{"D,X wraps", 0xFFF0, 0x7F7F, {0x09, 0xA7}, 0x7F6F, 0xFFF0},
		{"D,X is unsigned", 0x1111, 0x8190, {0x09, 0xA7}, 0x92A1, 0x1111},
		{"A,X is signed", 0x1111, 0x8100, {0x09, 0xA0}, 0x1092, 0x1111},
		{"B,X is signed", 0x1111, 0x00FF, {0x09, 0xA1}, 0x1110, 0x1111},
	};
	for (const Case &c : cases) {
		SetUp();
		SCOPED_TRACE(c.what);
		konami_Regs r = base();
		r.x = c.x;
		r.d = c.d;
		run_one(r, c.code);
		EXPECT_EQ(context().y, c.want_y);
		EXPECT_EQ(context().x, c.want_x);
	}
}

TEST_F(Addressing, PcRelativeFormsAddToTheirOwnOffsetField) {
	// LEAX d8,PC at 0x1000, offset 0x80: 0x1002 - 0x80
	run_one(base(), {0x08, 0x74, 0x80});
	EXPECT_EQ(context().x, 0x0F82u);
	EXPECT_EQ(context().pc, 0x1003u);
	// LEAX d16,PC with 0x8005: 0x1002 + 0x8005
	SetUp();
	run_one(base(), {0x08, 0x75, 0x80, 0x05});
	EXPECT_EQ(context().x, 0x9007u);
	EXPECT_EQ(context().pc, 0x1004u);
	// LEAX [,--PC]: PC back at the opcode, X = the opcode and postbyte
	SetUp();
	EXPECT_EQ(run_one(base(), {0x08, 0x7B}), 4 + 6);
	EXPECT_EQ(context().pc, 0x1000u);
	EXPECT_EQ(context().x, 0x087Bu);
}

TEST_F(Addressing, IndirectPointerAtTheTopWraps) {
	konami_Regs r = base();
	r.x = 0xFFFF;
	mem()[0xFFFF] = 0x12;
	mem()[0x0000] = 0x34;
	run_one(r, {0x09, 0x2E});  // LEAY [,X]
	EXPECT_EQ(context().y, 0x1234u);
	EXPECT_EQ(accesses(), (std::vector<Access>{rd(0xFFFF, 0x12), rd(0x0000, 0x34)})) << show(accesses());
}

TEST_F(Addressing, JmpAbsoluteIndirect) {
	set_word(0x3000, 0x4567);
	EXPECT_EQ(run_one(base(), {0xA8, 0x0F, 0x30, 0x00}), 6);
	EXPECT_EQ(context().pc, 0x4567u);
}

}  // namespace
}  // namespace konamitest
