// CB page: every opcode on every operand value, with flags from bit
// arithmetic, the single read and write of the (HL) forms, cycles and R.
#include "z80_fixture.h"

namespace z80test {
namespace {

// Checks the CB page by running each opcode on the emulated core and comparing the outcome with a
// small model, cb_expect. Each pass seeds the registers through set_operand, rewinds pc, executes
// one slice and reads the result back with get_operand. A disagreement goes through mismatch,
// which counts it in bad_ and prints only the first ten, and a sweep ends by requiring that count
// to be zero. Hand-written examples follow, so that an error shared by model and core can still be
// noticed.
class CbPage : public Z80Test {
protected:
	// Counts all mismatches, printed or not, so the final comparison with 0 fails with the true
	// total.
	int bad_ = 0;
	template <class Msg>
	void mismatch(Msg msg) {
		// The message arrives as a callable and is built only for the first ten failures, so the
		// passing cases and the later failures cost no formatting.
		if (++bad_ <= 10) ADD_FAILURE() << msg();
	}
};

struct CbOut {
	unsigned value;  // the operand after the instruction
	unsigned f;
	bool writes;
};

// The expected result of CB op on value v with flags f_in.
CbOut cb_expect(int op, unsigned v, unsigned f_in) {
	// Bits 3-5 give the bit number for BIT, RES and SET. In group 0 the same bits choose the
	// shift, so cb_shift gets the whole opcode.
	int n = (op >> 3) & 7;
	switch (op >> 6) {
	case 0: {
		AluOut r = cb_shift(op, v, f_in & FC);
		return {r.a, r.f, true};
	}
	case 1: {
		bool set = (v >> n) & 1;
		// BIT keeps the carry, sets H and clears N. BIT 7 of 0x7F with carry set gives FC, FH, FZ
		// and FP, which is 0x55.
		unsigned f = (f_in & FC) | FH;
		if (!set) f |= FZ | FP;
		if (set && n == 7) f |= FS;
		// Bits 5 and 3 of F follow the tested bit alone, not the operand, so BIT 5 of 0xFF gives
		// the same 0x30 as BIT 5 of 0x20.
		if (set && n == 5) f |= F5;
		if (set && n == 3) f |= F3;
		return {v, f, false};
	}
	// RES and SET leave the flags alone and count as writing even when the byte does not change,
	// as with RES 0 on 0xFE.
	case 2: return {v & ~(1u << n) & 0xFF, f_in, true};
	default: return {(v | (1u << n)) & 0xFF, f_in, true};
	}
}

// Where each operand field lives: pair register number and shift, (HL) at 0x5066.
constexpr int kPair[8] = {Z80_R_BC, Z80_R_BC, Z80_R_DE, Z80_R_DE, Z80_R_HL, Z80_R_HL, 0, Z80_R_AF};
constexpr int kShift[8] = {8, 0, 8, 0, 8, 0, 0, 8};

// Set Z80.af before calling this: field 7 replaces just the high byte of AF and keeps F. The other
// registers and the memory byte get fixed, distinct values, so a write to the wrong place shows.
void set_operand(int field, unsigned v) {
	Z80.bc = 0x1122;
	Z80.de = 0x3344;
	Z80.hl = 0x5066;
	host::bus16().ram[0x5066] = 0x99;
	if (field == 6) {
		host::bus16().ram[0x5066] = static_cast<uint8_t>(v);
		return;
	}
	uint32_t *w = kPair[field] == Z80_R_BC ? &Z80.bc : kPair[field] == Z80_R_DE ? &Z80.de : kPair[field] == Z80_R_HL ? &Z80.hl : &Z80.af;
	*w = (*w & ~(0xFFu << kShift[field])) | (v << kShift[field]);
}

// Field 6 is read at the fixed address 0x5066, not through HL, so it stays valid when the operand
// is H or L and HL has changed.
unsigned get_operand(int field) {
	if (field == 6) return host::bus16().ram[0x5066];
	return (z80_get_reg(kPair[field]) >> kShift[field]) & 0xFF;
}

TEST_F(CbPage, EveryOpcodeOnEveryValue) {
	for (int op = 0; op < 256; ++op) {
		load(0x100, {0xCB, static_cast<uint8_t>(op)});
		int field = op & 7;
		// Register forms take 8 cycles. On (HL), BIT takes 12 because it only reads, and the forms
		// that write back take 15.
		int cycles = field != 6 ? 8 : (op >= 0x40 && op < 0x80) ? 12 : 15;
		for (unsigned v = 0; v < 256; ++v)
			for (unsigned f_in : {0x00u, 0xFFu, 0x01u, 0xFEu}) {
				Z80.af = (0x77 << 8) | f_in;
				set_operand(field, v);
				unsigned before[8];
				// The snapshot follows set_operand so that it includes the seeded values; the
				// seven other fields must still match it after the instruction.
				for (int k = 0; k < 8; ++k) before[k] = get_operand(k);
				Z80.pc = 0x100;
				EA = kEaUntouched;
				uint8_t r0 = Z80.r;
				int used = 0;
				std::vector<Access> log = logged([&] { used = z80_execute(1); });
				CbOut want = cb_expect(op, v, f_in);
				std::vector<Access> want_log;
				if (field == 6) {
					want_log.push_back(rd(0x5066, v));
					if (want.writes) want_log.push_back(wr(0x5066, want.value));
				}
				// R counts the prefix and the opcode fetch, hence 2, and the cast keeps the
				// difference right when R wraps. EA must keep its marker, since no CB form here
				// sets it.
				bool ok = get_operand(field) == want.value && F() == want.f && used == cycles && log == want_log &&
				          static_cast<uint8_t>(Z80.r - r0) == 2 && EA == kEaUntouched && z80_get_pc() == 0x102;
				for (int k = 0; k < 8; ++k)
					if (k != field && !(field == 7 && k == 7)) ok = ok && get_operand(k) == before[k];
				if (!ok)
					mismatch([&] {
						return testing::Message() << std::hex << "CB 0x" << op << " v 0x" << v << " F 0x" << f_in
						                          << ": value 0x" << get_operand(field) << " F 0x" << F() << " cycles "
						                          << std::dec << used << std::hex << ", want value 0x" << want.value
						                          << " F 0x" << want.f << "\n"
						                          << host::to_string(log);
					});
			}
	}
	EXPECT_EQ(bad_, 0);
}

// The same page reached through the main-page handler table (after EI).
TEST_F(CbPage, EveryOpcodeAfterEI) {
	for (int op = 0; op < 256; ++op) {
		load(0x100, {0xFB, 0xCB, static_cast<uint8_t>(op)});
		int field = op & 7;
		for (unsigned v : {0x00u, 0x01u, 0x80u, 0xA5u, 0x5Au, 0xFFu}) {
			unsigned f_in = v & 1 ? 0xFF : 0x00;
			Z80.af = (0x77 << 8) | f_in;
			set_operand(field, v);
			Z80.pc = 0x100;
			// The EI of the previous pass leaves interrupts enabled, so they are turned off again.
			// EI then runs the following instruction within the same slice, even on a budget of 1.
			Z80.iff1 = Z80.iff2 = 0;
			uint8_t r0 = Z80.r;
			int used = z80_execute(1);
			CbOut want = cb_expect(op, v, f_in);
			// EI adds 4 cycles to the CB cost and one more count of R, which makes 3.
			int cycles = 4 + (field != 6 ? 8 : (op >= 0x40 && op < 0x80) ? 12 : 15);
			if (get_operand(field) != want.value || F() != want.f || used != cycles ||
			    static_cast<uint8_t>(Z80.r - r0) != 3)
				mismatch([&] {
					return testing::Message() << std::hex << "EI; CB 0x" << op << " v 0x" << v << ": value 0x"
					                          << get_operand(field) << " F 0x" << F() << ", want 0x" << want.value
					                          << " F 0x" << want.f;
				});
		}
	}
	EXPECT_EQ(bad_, 0);
}

// Expected values are literals, independent of cb_expect. SLL shifts a 1 into bit 0, so 0x80
// becomes 0x01 with carry and 0 becomes 1; SRA of 0x81 keeps the sign and gives 0xC0 with F 0x85.
TEST_F(CbPage, WorkedExamples) {
	run_steps({
		{.name = "RLC B", .code = {0xCB, 0x00}, .set = {{Z80_R_BC, 0x8000}, {Z80_R_AF, 0x0000}},
		 .expect = {{Z80_R_BC, 0x0100}, {Z80_R_AF, 0x0001}}, .cycles = 8},
		{.name = "SLL A of 0x80", .code = {0xCB, 0x37}, .set = {{Z80_R_AF, 0x8000}}, .expect = {{Z80_R_AF, 0x0101}},
		 .cycles = 8},
		{.name = "SLL A of 0", .code = {0xCB, 0x37}, .set = {{Z80_R_AF, 0x0000}}, .expect = {{Z80_R_AF, 0x0100}},
		 .cycles = 8},
		{.name = "SRA A", .code = {0xCB, 0x2F}, .set = {{Z80_R_AF, 0x8100}}, .expect = {{Z80_R_AF, 0xC085}}, .cycles = 8},
		{.name = "RR C", .code = {0xCB, 0x19}, .set = {{Z80_R_BC, 0x0001}, {Z80_R_AF, 0x0000}},
		 .expect = {{Z80_R_BC, 0x0000}, {Z80_R_AF, 0x0045}}, .cycles = 8},
		{.name = "RL C", .code = {0xCB, 0x11}, .set = {{Z80_R_BC, 0x0080}, {Z80_R_AF, 0x0001}},
		 .expect = {{Z80_R_BC, 0x0001}, {Z80_R_AF, 0x0001}}, .cycles = 8},
		{.name = "BIT 7,A set", .code = {0xCB, 0x7F}, .set = {{Z80_R_AF, 0x8000}}, .expect = {{Z80_R_AF, 0x8090}},
		 .cycles = 8},
		{.name = "BIT 7,A clear", .code = {0xCB, 0x7F}, .set = {{Z80_R_AF, 0x7F01}}, .expect = {{Z80_R_AF, 0x7F55}},
		 .cycles = 8},
		{.name = "BIT 5,B of 0x20", .code = {0xCB, 0x68}, .set = {{Z80_R_BC, 0x2000}, {Z80_R_AF, 0x0000}},
		 .expect = {{Z80_R_AF, 0x0030}}, .cycles = 8},
		{.name = "BIT 5,B of 0xFF", .code = {0xCB, 0x68}, .set = {{Z80_R_BC, 0xFF00}, {Z80_R_AF, 0x0000}},
		 .expect = {{Z80_R_AF, 0x0030}}, .cycles = 8},
		{.name = "BIT 0,B", .code = {0xCB, 0x40}, .set = {{Z80_R_BC, 0xFE00}, {Z80_R_AF, 0x0001}},
		 .expect = {{Z80_R_AF, 0x0055}}, .cycles = 8},
		{.name = "BIT 3,(HL)", .code = {0xCB, 0x5E}, .set = {{Z80_R_HL, 0x4000}, {Z80_R_AF, 0x0000}},
		 .mem = {{0x4000, {0x00}}}, .expect = {{Z80_R_AF, 0x0054}}, .cycles = 12, .log = {rd(0x4000, 0x00)}},
		{.name = "RL (HL)", .code = {0xCB, 0x16}, .set = {{Z80_R_HL, 0x4000}, {Z80_R_AF, 0x0001}},
		 .mem = {{0x4000, {0x00}}}, .expect = {{Z80_R_AF, 0x0000}}, .cycles = 15,
		 .log = {rd(0x4000, 0x00), wr(0x4000, 0x01)}},
		{.name = "RES 0,(HL) writes back an unchanged byte", .code = {0xCB, 0x86}, .set = {{Z80_R_HL, 0xFFFF}},
		 .mem = {{0xFFFF, {0xFE}}}, .cycles = 15, .log = {rd(0xFFFF, 0xFE), wr(0xFFFF, 0xFE)}},
		{.name = "SET 7,(HL)", .code = {0xCB, 0xFE}, .set = {{Z80_R_HL, 0x0000}, {Z80_R_AF, 0x00D7}},
		 .mem = {{0x0000, {0x01}}}, .cycles = 15, .log = {rd(0x0000, 0x01), wr(0x0000, 0x81)}},
	});
}

}  // namespace
}  // namespace z80test
