// Every indexed postbyte: effective address, register step, offset bytes,
// indirection and extra cycles, seen through LDA (which reads the operand)
// and the four LEAs (which expose the address itself).
#include "cpu6809_fixture.h"

namespace cpu6809 {
namespace {

// The forms of a postbyte with bit 7 set, by its low nibble.
struct Form {
	// Applied whether or not the form is indirect; 0 leaves the register alone.
	int step;          // register change: +1/+2 after the address, -1/-2 before it
	int offset_bytes;  // bytes read after the postbyte
	// Cycles on top of the instruction's base of 4, which LDA and the LEAs share.
	int extra_plain;
	// Three more than extra_plain in every existing row, for fetching the pointer.
	int extra_indirect;
	// False for nibbles 7, 0xA and 0xE, which decode to address 0 at no extra cost.
	bool exists;
};

// Indexed by the low nibble of the postbyte, so the order of the rows matters.
const Form kForms[16] = {
	{+1, 0, 2, 5, true},  // ,R+
	{+2, 0, 3, 6, true},  // ,R++
	{-1, 0, 2, 5, true},  // ,-R
	{-2, 0, 3, 6, true},  // ,--R
	{0, 0, 0, 3, true},   // ,R
	{0, 0, 1, 4, true},   // B,R
	{0, 0, 1, 4, true},   // A,R
	{0, 0, 0, 0, false},
	{0, 1, 1, 4, true},   // d8,R
	{0, 2, 4, 7, true},   // d16,R
	{0, 0, 0, 0, false},
	{0, 0, 4, 7, true},   // D,R
	{0, 1, 1, 4, true},   // d8,PC
	{0, 2, 5, 8, true},   // d16,PC
	{0, 0, 0, 0, false},
	{0, 2, 5, 8, true},   // addr16
};

// One starting state for a whole sweep over the 256 postbytes.
struct Bases {
	uint16_t r[4];  // X, Y, U, S in postbyte order
	uint8_t a, b;
	// An 8-bit offset uses off_hi alone; a 16-bit one or an absolute address uses both, high byte
	// first.
	uint8_t off_hi, off_lo;  // the two bytes after the postbyte
	uint8_t cc;
};

// The two sets swap signs: A is negative in the first (0x85) and positive in the second, B the
// other way round (0x03, 0xF0), and the offsets go from 0x8542 to 0x1234. Registers at 0, 0xFFFF
// and 0xFFFE make sums wrap. Z starts set in 0x5F and clear in 0x5B.
const Bases kBaseSets[] = {
	{{0x1357, 0x2468, 0x0000, 0xFFFF}, 0x85, 0x03, 0x85, 0x42, 0x5F},
	{{0xFFFE, 0x0001, 0x7FFF, 0x8000}, 0x12, 0xF0, 0x12, 0x34, 0x5B},
};

struct Decoded {
	uint16_t first_ea;  // address of the plain form (the pointer's address when indirect)
	bool indirect;
	int extra;
	int offset_bytes;
	// In the order X, Y, U, S, after any automatic step but before the instruction itself loads a
	// register.
	uint16_t regs_after[4];
};

// Decoding written from the processor's postbyte description; `pc_after_pb`
// is the address right after the postbyte.
Decoded decode(uint8_t pb, const Bases &b, uint16_t pc_after_pb) {
	// Zeroed, so returning early means address 0, no indirection, no offset bytes and no extra
	// cycles.
	Decoded d{};
	for (int i = 0; i < 4; ++i) d.regs_after[i] = b.r[i];
	// Bits 5 and 6 choose the register: 0xE4 gives 3, which is S. The PC-relative and absolute
	// forms ignore the choice.
	const int ri = (pb >> 5) & 3;
	const int reg = b.r[ri];
	if (!(pb & 0x80)) {
		int five = pb & 0x1F;
		// Sign-extends five bits: 0x0F stays 15, 0x10 becomes -16 and 0x1F becomes -1. Bit 4 is
		// the sign here, so this form has no indirect variant.
		if (five >= 16) five -= 32;
		d.first_ea = static_cast<uint16_t>(reg + five);
		d.extra = 1;
		return d;
	}
	const Form &f = kForms[pb & 15];
	// Must come before the indirect bit is read: 0x9E has that bit set, yet it reads address 0
	// directly in 4 cycles.
	if (!f.exists) return d;  // address 0, nothing more
	d.indirect = pb & 0x10;
	d.extra = d.indirect ? f.extra_indirect : f.extra_plain;
	d.offset_bytes = f.offset_bytes;
	const int s8 = static_cast<int8_t>(b.off_hi);
	const int s16 = static_cast<int16_t>(b.off_hi << 8 | b.off_lo);
	// PC-relative offsets count from the end of the instruction. For LEAX 0x7F,PC at 0x1234 the
	// postbyte ends at 0x1236 and the offset at 0x1237, giving 0x12B6.
	const uint16_t pc_after = static_cast<uint16_t>(pc_after_pb + f.offset_bytes);
	int ea = 0;
	switch (pb & 15) {
	// Post-increment uses the register as it was; the step shows only in regs_after.
	case 0x0: case 0x1: ea = reg; break;
	// Pre-decrement steps first, so address and register end up equal.
	case 0x2: case 0x3: ea = reg + f.step; break;
	case 0x4: ea = reg; break;
	case 0x5: ea = reg + static_cast<int8_t>(b.b); break;
	case 0x6: ea = reg + static_cast<int8_t>(b.a); break;
	case 0x8: ea = reg + s8; break;
	case 0x9: ea = reg + s16; break;
	case 0xB: ea = reg + (b.a << 8 | b.b); break;
	case 0xC: ea = pc_after + s8; break;
	case 0xD: ea = pc_after + s16; break;
	case 0xF: ea = b.off_hi << 8 | b.off_lo; break;
	}
	// The sums are made in int and cut to 16 bits only here, so they wrap: 0xFFFE + 0x1234 becomes
	// 0x1232.
	d.first_ea = static_cast<uint16_t>(ea);
	if ((pb & 15) <= 3) d.regs_after[ri] = static_cast<uint16_t>(reg + f.step);
	return d;
}

class Cpu6809Indexed : public Cpu6809Test {
public:
	static constexpr uint16_t kAt = 0xC000;

	// Memory with a byte pattern that differs at every address of interest.
	static void fill_pattern() {
		// Multiplying by the odd 37 makes all 256 bytes of a page differ, and mixing in the page
		// number makes the same offset differ between pages. A wrong address byte, high or low,
		// thus changes the value read.
		for (uint32_t a = 0; a < 0x10000; ++a) mem()[a] = static_cast<uint8_t>((a * 37) ^ (a >> 8) ^ 0x5C);
	}

	static m6809_Regs regs_for(const Bases &b) {
		m6809_Regs r = base();
		r.pc = kAt;
		r.x = b.r[0];
		r.y = b.r[1];
		r.u = b.r[2];
		r.s = b.r[3];
		r.d = static_cast<uint32_t>(b.a << 8 | b.b);
		r.cc = b.cc;
		return r;
	}
};

TEST_F(Cpu6809Indexed, EveryPostbyteThroughLda) {
	for (const Bases &b : kBaseSets) {
		for (int pb = 0; pb < 256; ++pb) {
			SetUp();
			fill_pattern();
			// Both offset bytes are placed even for forms that use none; the PC check then proves
			// that such forms leave them unread. Poking after the fill keeps the pattern from
			// overwriting the program.
			poke(kAt, {0xA6, static_cast<uint8_t>(pb), b.off_hi, b.off_lo});
			start(regs_for(b));
			// The opcode is at kAt and the postbyte at kAt + 1, so the address after it is kAt +
			// 2.
			const Decoded d = decode(static_cast<uint8_t>(pb), b, kAt + 2);
			std::vector<host::Access> want;
			uint16_t ea = d.first_ea;
			if (d.indirect) {
				want.push_back(rd(ea, mem()[ea]));
				// The pointer's low byte wraps as well: a pointer at 0xFFFF takes its second byte
				// from address 0.
				want.push_back(rd((ea + 1) & 0xFFFF, mem()[(ea + 1) & 0xFFFF]));
				ea = word_at(ea);
			}
			const uint8_t value = mem()[ea];
			want.push_back(rd(ea, value));

			SCOPED_TRACE(::testing::Message() << "postbyte 0x" << std::hex << pb << " X=" << b.r[0]);
			EXPECT_EQ(step(), 4 + d.extra);
			EXPECT_EQ(show(accesses()), show(want));
			m6809_Regs r = context();
			EXPECT_EQ(r.pc, kAt + 2u + d.offset_bytes);
			EXPECT_EQ(r.x, d.regs_after[0]);
			EXPECT_EQ(r.y, d.regs_after[1]);
			EXPECT_EQ(r.u, d.regs_after[2]);
			EXPECT_EQ(r.s, d.regs_after[3]);
			// Only A changes. The expected address was computed from the old A, so forms A,R and
			// D,R must use it before the load.
			EXPECT_EQ(r.d, static_cast<uint32_t>(value << 8 | b.b));
			// LDA clears V, sets N and Z from the value and leaves the rest, carry included, as it
			// was.
			uint8_t cc = b.cc & ~(CC_N | CC_Z | CC_V);
			if (value & 0x80) cc |= CC_N;
			if (value == 0) cc |= CC_Z;
			EXPECT_EQ(r.cc, cc);
		}
	}
}

TEST_F(Cpu6809Indexed, EveryPostbyteThroughLea) {
	// Opcode -> the register it loads, in postbyte order (X, Y, U, S).
	const struct {
		uint8_t opcode;
		// Not in opcode order: 0x33 loads U (2) and 0x32 loads S (3), because the postbyte numbers
		// U before S.
		int target;
		bool sets_z;
		// Loading S arms the NMI, even when the value does not change.
		bool arms_nmi;
	} leas[] = {{0x30, 0, true, false}, {0x31, 1, true, false}, {0x33, 2, false, false}, {0x32, 3, false, true}};
	for (const auto &lea : leas) {
		for (const Bases &b : kBaseSets) {
			for (int pb = 0; pb < 256; ++pb) {
				SetUp();
				fill_pattern();
				poke(kAt, {lea.opcode, static_cast<uint8_t>(pb), b.off_hi, b.off_lo});
				start(regs_for(b));
				const Decoded d = decode(static_cast<uint8_t>(pb), b, kAt + 2);
				// Stays empty for a plain form, since LEA never reads the operand; an indirect
				// form logs just its two pointer bytes.
				std::vector<host::Access> want;
				uint16_t ea = d.first_ea;
				if (d.indirect) {
					want.push_back(rd(ea, mem()[ea]));
					want.push_back(rd((ea + 1) & 0xFFFF, mem()[(ea + 1) & 0xFFFF]));
					ea = word_at(ea);
				}
				uint16_t regs[4];
				std::memcpy(regs, d.regs_after, sizeof regs);
				regs[lea.target] = ea;  // the load comes after the decoder's step

				SCOPED_TRACE(::testing::Message() << "opcode 0x" << std::hex << int(lea.opcode) << " postbyte 0x" << pb
				                                  << " X=" << b.r[0]);
				EXPECT_EQ(step(), 4 + d.extra);
				EXPECT_EQ(show(accesses()), show(want));
				m6809_Regs r = context();
				EXPECT_EQ(r.pc, kAt + 2u + d.offset_bytes);
				EXPECT_EQ(r.x, regs[0]);
				EXPECT_EQ(r.y, regs[1]);
				EXPECT_EQ(r.u, regs[2]);
				EXPECT_EQ(r.s, regs[3]);
				EXPECT_EQ(r.d, static_cast<uint32_t>(b.a << 8 | b.b));
				uint8_t cc = b.cc;
				// Both directions occur: the first set starts with Z set, and in the second,
				// postbyte 0x02 adds 2 to X = 0xFFFE, which gives 0 and sets Z.
				if (lea.sets_z) cc = static_cast<uint8_t>((cc & ~CC_Z) | (ea == 0 ? CC_Z : 0));
				EXPECT_EQ(r.cc, cc);
				EXPECT_EQ((r.wait_flags & M6809_NMI_ARMED) != 0, lea.arms_nmi);
			}
		}
	}
}

// Worked examples with their results written out.
TEST_F(Cpu6809Indexed, WorkedExamples) {
	struct Row {
		const char *what;
		std::vector<uint8_t> bytes;  // at 0x1234
		uint16_t x;
		uint16_t want_x;
		// Total cycles, base included: LDA [0xFFFF] is 4 + 8 = 12.
		int want_cycles;
		uint16_t want_pc;
		std::vector<host::Access> want_log;
	} rows[] = {
		{"LDA ,-X from 0", {0xA6, 0x82}, 0x0000, 0xFFFF, 6, 0x1236, {rd(0xFFFF, 0x50)}},
		{"LDA ,X++ from 0xFFFF", {0xA6, 0x81}, 0xFFFF, 0x0001, 7, 0x1236, {rd(0xFFFF, 0x50)}},
		{"LDA 0x8000,X from 0x9000", {0xA6, 0x89, 0x80, 0x00}, 0x9000, 0x9000, 8, 0x1238, {rd(0x1000, 0x22)}},
		{"LDA -16,X", {0xA6, 0x10}, 0x5010, 0x5010, 5, 0x1236, {rd(0x5000, 0x33)}},
		{"LDA 15,X", {0xA6, 0x0F}, 0x4FF1, 0x4FF1, 5, 0x1236, {rd(0x5000, 0x33)}},
		{"LDA [0xFFFF]", {0xA6, 0x9F, 0xFF, 0xFF}, 0x0000, 0x0000, 12, 0x1238,
		 {rd(0xFFFF, 0x50), rd(0x0000, 0x00), rd(0x5000, 0x33)}},
		{"LDA 0xFFFF (plain absolute)", {0xA6, 0x8F, 0xFF, 0xFF}, 0x0000, 0x0000, 9, 0x1238, {rd(0xFFFF, 0x50)}},
		{"LDA [,X+] steps by one", {0xA6, 0x90}, 0x0000, 0x0001, 9, 0x1236,
		 {rd(0x0000, 0x00), rd(0x0001, 0x60), rd(0x0060, 0x44)}},
		{"LDA [,-X] steps by one", {0xA6, 0x92}, 0x0001, 0x0000, 9, 0x1236,
		 {rd(0x0000, 0x00), rd(0x0001, 0x60), rd(0x0060, 0x44)}},
		{"LDA [,X++]", {0xA6, 0x91}, 0xFFFF, 0x0001, 10, 0x1236,
		 {rd(0xFFFF, 0x50), rd(0x0000, 0x00), rd(0x5000, 0x33)}},
		{"LDA [,--X]", {0xA6, 0x93}, 0x0001, 0xFFFF, 10, 0x1236,
		 {rd(0xFFFF, 0x50), rd(0x0000, 0x00), rd(0x5000, 0x33)}},
		{"LDA postbyte 0x87 reads address 0", {0xA6, 0x87}, 0x5000, 0x5000, 4, 0x1236, {rd(0x0000, 0x00)}},
		{"LDA postbyte 0x9E reads address 0", {0xA6, 0x9E}, 0x5000, 0x5000, 4, 0x1236, {rd(0x0000, 0x00)}},
		{"LEAX 0x7F,PC", {0x30, 0x8C, 0x7F}, 0x0000, 0x12B6, 5, 0x1237, {}},
		{"LEAX -128,PC", {0x30, 0x8C, 0x80}, 0x0000, 0x11B7, 5, 0x1237, {}},
		{"LEAX 0x1000,PC", {0x30, 0x8D, 0x10, 0x00}, 0x0000, 0x2238, 9, 0x1238, {}},
		{"LEAX ,X+ leaves X", {0x30, 0x80}, 0x4444, 0x4444, 6, 0x1236, {}},
		{"LEAX ,X++ leaves X", {0x30, 0x81}, 0x4444, 0x4444, 7, 0x1236, {}},
		{"LEAX ,-X lowers X", {0x30, 0x82}, 0x4444, 0x4443, 6, 0x1236, {}},
		{"LEAX ,--X lowers X", {0x30, 0x83}, 0x4444, 0x4442, 7, 0x1236, {}},
		{"LEAX 1,X wraps to 0", {0x30, 0x01}, 0xFFFF, 0x0000, 5, 0x1236, {}},
	};
	for (const Row &row : rows) {
		SetUp();
		// These bytes double as pointers: 0xFFFF and 0x0000 together give 0x5000, while 0x0000 and
		// 0x0001 give 0x0060.
		mem()[0xFFFF] = 0x50;
		mem()[0x0000] = 0x00;
		mem()[0x0001] = 0x60;
		mem()[0x0060] = 0x44;
		mem()[0x1000] = 0x22;
		mem()[0x5000] = 0x33;
		poke(0x1234, row.bytes);
		m6809_Regs r = base();
		r.pc = 0x1234;
		r.x = row.x;
		start(r);
		SCOPED_TRACE(row.what);
		EXPECT_EQ(step(), row.want_cycles);
		EXPECT_EQ(m6809_get_reg(M6809_R_X), row.want_x);
		EXPECT_EQ(m6809_get_pc(), row.want_pc);
		EXPECT_EQ(show(accesses()), show(row.want_log));
	}
}

// Covers the registers that WorkedExamples leaves out. In 0x54 and 0x50 only Z differs: LEAY
// updates it, while LEAU and LEAS keep it whatever the result.
TEST_F(Cpu6809Indexed, LeaZeroFlagAndOtherRegisters) {
	struct Row {
		const char *what;
		std::vector<uint8_t> bytes;
		uint16_t y, u, s;
		uint8_t cc;
		uint16_t want_y, want_u, want_s;
		uint8_t want_cc;
	} rows[] = {
		{"LEAY -1,Y from 0 clears Z", {0x31, 0x3F}, 0x0000, 0x7000, 0x8000, 0x54, 0xFFFF, 0x7000, 0x8000, 0x50},
		{"LEAY 0,Y at 0 sets Z", {0x31, 0x20}, 0x0000, 0x7000, 0x8000, 0x50, 0x0000, 0x7000, 0x8000, 0x54},
		{"LEAU ,S++ from 0xFFFF", {0x33, 0xE1}, 0x4000, 0x7000, 0xFFFF, 0x50, 0x4000, 0xFFFF, 0x0001, 0x50},
		{"LEAU of 0 leaves Z clear", {0x33, 0xC4}, 0x4000, 0x0000, 0x8000, 0x50, 0x4000, 0x0000, 0x8000, 0x50},
		{"LEAU of non-zero leaves Z set", {0x33, 0xC4}, 0x4000, 0x1234, 0x8000, 0x54, 0x4000, 0x1234, 0x8000, 0x54},
		{"LEAS ,S keeps S and flags", {0x32, 0xE4}, 0x4000, 0x7000, 0x8000, 0x5F, 0x4000, 0x7000, 0x8000, 0x5F},
		{"LEAS -1,S", {0x32, 0x7F}, 0x4000, 0x7000, 0x0000, 0x54, 0x4000, 0x7000, 0xFFFF, 0x54},
	};
	for (const Row &row : rows) {
		SetUp();
		poke(kStart, row.bytes);
		m6809_Regs r = base();
		r.y = row.y;
		r.u = row.u;
		r.s = row.s;
		r.cc = row.cc;
		start(r);
		SCOPED_TRACE(row.what);
		// In LEAU ,S++ from 0xFFFF one instruction changes two registers: U receives the old S,
		// and S wraps to 0x0001.
		step();
		m6809_Regs after = context();
		EXPECT_EQ(after.y, row.want_y);
		EXPECT_EQ(after.u, row.want_u);
		EXPECT_EQ(after.s, row.want_s);
		EXPECT_EQ(after.cc, row.want_cc);
	}
}

}  // namespace
}  // namespace cpu6809
