// The handlers of the main opcode page and the dispatch table.  Each
// operation is written once as a template and stamped per register,
// operation or form.
#include "nec_internal.h"

namespace nec {
namespace {

// Runs one instruction per call: the table at the end maps an opcode byte to a parameterless
// handler, which finds IP already past the opcode and takes its own operand bytes in stream order.
// Handlers with a mod-r/m byte use the shared operand helpers; a memory read leaves EA behind for
// the write-back and the cycle charge, so read, operate, write, charge is the order to keep. The
// record I, EA, no_interrupt and nec_ICount carry state from one handler to the next. The array
// here turns an opcode's low three bits into a byte index: 4 gives AH, byte 1.
constexpr int byte_reg[8] = {AL, CL, DL, BL, AH, CH, DH, BH};

// ---- arithmetic and logic ----------------------------------------------

template <int OP>
void alu_br8() {
	const unsigned m = fetch();
	const uint32_t r = alu<OP, 8>(read_rm8(m), reg8_of(m));
	// The write goes to the EA that read_rm8 left. Forming the address again here would take the
	// displacement bytes from the instruction stream twice. CMP keeps the flags and drops the
	// result.
	if constexpr (OP != CMP) write_rm8(m, r);
	charge_rm(m, T(2), OP == CMP ? T(11, 10, 6) : T(16, 13, 7));
}
template <int OP>
void alu_wr16() {
	const unsigned m = fetch();
	const uint32_t r = alu<OP, 16>(read_rm16(m), reg16_of(m));
	if constexpr (OP != CMP) write_rm16(m, r);
	// The even and odd charges test EA, so this has to follow the operand access. A
	// read-modify-write at an odd EA costs the V30 24 instead of 16, while the V20 pays 24 either
	// way.
	if constexpr (OP == CMP)
		charge_rm(m, T(2), T(15, 11, 6), T(15, 15, 8));
	else
		charge_rm(m, T(2), T(24, 16, 7), T(24, 24, 11));
}
// The register is the destination here, so memory is read and not written back, and CMP can share
// its charge with the other operations.
template <int OP>
void alu_r8b() {
	const unsigned m = fetch();
	const uint32_t s = read_rm8(m);
	const uint32_t r = alu<OP, 8>(reg8_of(m), s);
	if constexpr (OP != CMP) reg8_of(m) = static_cast<uint8_t>(r);
	charge_rm(m, T(2), T(11, 10, 6));
}
template <int OP>
void alu_r16w() {
	const unsigned m = fetch();
	const uint32_t s = read_rm16(m);
	const uint32_t r = alu<OP, 16>(reg16_of(m), s);
	if constexpr (OP != CMP) reg16_of(m) = static_cast<uint16_t>(r);
	charge_rm(m, T(2), T(15, 11, 6), T(15, 15, 8));
}
template <int OP>
void alu_ald8() {
	const uint32_t r = alu<OP, 8>(breg(AL), fetch());
	if constexpr (OP != CMP) breg(AL) = static_cast<uint8_t>(r);
	charge(T(4, 4, 2));
}
template <int OP>
void alu_axd16() {
	const uint32_t r = alu<OP, 16>(reg(AX), fetch_word());
	if constexpr (OP != CMP) reg(AX) = static_cast<uint16_t>(r);
	charge(T(4, 4, 2));
}

// 0x80-0x83: the memory operand is read before the immediate is taken.
// One handler per operation, chosen by the reg field.
template <int W, bool SIGN_EXTENDED, int OP>
void immediate_op(unsigned m) {
	const uint32_t d = W == 8 ? read_rm8(m) : read_rm16(m);
	uint32_t s;
	// The sign-extended byte is cut back to 16 bits because alu finds the carry in bit 16. Adding
	// 0xFF to 5 becomes 5 + 0xFFFF = 0x10004, which sets CF; with a 32-bit -1 the sum would wrap
	// to 4 and the carry would be lost.
	if constexpr (W == 8)
		s = fetch();
	else if constexpr (SIGN_EXTENDED)
		s = static_cast<uint16_t>(static_cast<int8_t>(fetch()));
	else
		s = fetch_word();
	const uint32_t r = alu<OP, W>(d, s);
	if constexpr (OP != CMP) {
		if constexpr (W == 8)
			write_rm8(m, r);
		else
			write_rm16(m, r);
	}
	if constexpr (W == 8)
		charge_rm(m, T(4, 4, 2), OP == CMP ? T(13, 13, 6) : T(18, 18, 7));
	else if constexpr (OP == CMP)
		charge_rm(m, T(4, 4, 2), T(17, 13, 6), T(17, 17, 8));
	else
		charge_rm(m, T(4, 4, 2), T(26, 18, 7), T(26, 26, 11));
}

// The reg field indexes the array directly, so its order has to stay that of the Alu enumerators.
template <int W, bool SIGN_EXTENDED>
void immediate_group() {
	static constexpr void (*ops[8])(unsigned) = {
		immediate_op<W, SIGN_EXTENDED, ADD>, immediate_op<W, SIGN_EXTENDED, OR>,
		immediate_op<W, SIGN_EXTENDED, ADC>, immediate_op<W, SIGN_EXTENDED, SBB>,
		immediate_op<W, SIGN_EXTENDED, AND>, immediate_op<W, SIGN_EXTENDED, SUB>,
		immediate_op<W, SIGN_EXTENDED, XOR>, immediate_op<W, SIGN_EXTENDED, CMP>};
	const unsigned m = fetch();
	ops[(m >> 3) & 7](m);
}

// The result of the AND is thrown away: alu is called for its effect on the flag sources, which
// leaves CF and OF clear.
void i_test_br8() {
	const unsigned m = fetch();
	alu<AND, 8>(read_rm8(m), reg8_of(m));
	charge_rm(m, T(2), T(10, 10, 6));
}
void i_test_wr16() {
	const unsigned m = fetch();
	alu<AND, 16>(read_rm16(m), reg16_of(m));
	charge_rm(m, T(2), T(14, 10, 6), T(14, 14, 8));
}
void i_test_ald8() {
	alu<AND, 8>(breg(AL), fetch());
	charge(T(4, 4, 2));
}
void i_test_axd16() {
	alu<AND, 16>(reg(AX), fetch_word());
	charge(T(4, 4, 2));
}

// inc and dec do not touch carry_src, so CF survives these, and a multi-word loop can step its
// registers between ADC instructions.
template <int R>
void inc_r16() {
	reg(R) = static_cast<uint16_t>(inc<16>(reg(R)));
	charge(T(2));
}
template <int R>
void dec_r16() {
	reg(R) = static_cast<uint16_t>(dec<16>(reg(R)));
	charge(T(2));
}

// The operand is read before the reg field is looked at, so fields 2-7 still consume the address
// bytes and perform the read, then write nothing and charge nothing.
void i_fepre() {
	const unsigned m = fetch();
	const uint32_t v = read_rm8(m);
	switch ((m >> 3) & 7) {
	case 0: write_rm8(m, inc<8>(v)); break;
	case 1: write_rm8(m, dec<8>(v)); break;
	default: free_instruction(); return;
	}
	charge_rm(m, T(2), T(16, 16, 7));
}

// Selects the width at compile time for code shared by both sizes. For memory it relies on EA from
// the matching read, as the two helpers do.
template <int W>
void write_rm(unsigned m, uint32_t v) {
	if constexpr (W == 8)
		write_rm8(m, v);
	else
		write_rm16(m, v);
}

// Quotients the processor stores (those that fit the signed half); beyond
// them it takes the divide error.
template <int W>
constexpr int32_t quotient_min = W == 8 ? -0x80 : -0x8000;
template <int W>
constexpr int32_t quotient_max = W == 8 ? 0x7F : 0x7FFF;

// Divides AX by a byte or DX:AX by a word, leaving the quotient in the low half and the remainder
// in the high half. The operand bytes are already taken when the divide error is entered, so the
// IP that interrupt pushes is that of the next instruction. The registers are written last, so a
// divide error leaves the dividend as it was.
template <int W>
void divide(unsigned m, uint32_t v, bool is_signed) {
	const uint32_t cycles = m >= 0xC0 ? T(43) : T(53);
	if (v == 0) {
		interrupt(0);
		charge(cycles);
		return;
	}
	const uint32_t dividend = W == 8 ? reg(AX) : (static_cast<uint32_t>(reg(DX)) << 16 | reg(AX));
	uint32_t q, rem;
	if (!is_signed) {
		q = dividend / v;
		rem = dividend % v;
		// The quotient has to fit AL or AX: 0x0200 / 2 is 0x100, too wide for AL, so it takes
		// vector 0.
		if (q > width_mask<W>) {
			interrupt(0);
			return;
		}
	} else {
		// The dividend and divisor are reinterpreted at their own widths, so that a byte divisor
		// of 0xFE counts as -2 and not as 254.
		const int32_t n = W == 8 ? static_cast<int16_t>(dividend) : static_cast<int32_t>(dividend);
		const int32_t d = W == 8 ? static_cast<int8_t>(v) : static_cast<int16_t>(v);
		// The one quotient the host's division cannot form.
		if (n == INT32_MIN && d == -1) {
			interrupt(0);
			return;
		}
		const int32_t sq = n / d;
		// 0x0100 / 2 gives 128, one past the signed byte limit, and takes vector 0, while the
		// unsigned form stores it.
		if (sq < quotient_min<W> || sq > quotient_max<W>) {
			interrupt(0);
			return;
		}
		q = static_cast<uint32_t>(sq);
		// The host's remainder takes the sign of the dividend: -7 / 2 gives a quotient of -3 and a
		// remainder of -1, stored as AL = 0xFD and AH = 0xFF.
		rem = static_cast<uint32_t>(n % d);
	}
	if constexpr (W == 8) {
		breg(AL) = static_cast<uint8_t>(q);
		breg(AH) = static_cast<uint8_t>(rem);
	} else {
		reg(AX) = static_cast<uint16_t>(q);
		reg(DX) = static_cast<uint16_t>(rem);
	}
	charge(cycles);
}

// 0xF6 and 0xF7.
template <int W>
void f6_group() {
	const unsigned m = fetch();
	const uint32_t v = W == 8 ? read_rm8(m) : read_rm16(m);
	switch ((m >> 3) & 7) {
	case 0: {
		const uint32_t imm = W == 8 ? fetch() : fetch_word();
		I.carry_src = 0;
		I.overflow_src = 0;
		set_szp<W>(v & imm);
		charge_rm(m, T(4), T(11));
		break;
	}
	case 1: free_instruction(); break;
	case 2:
		// The complement also sets the bits above the operand width; the write helpers cut them
		// off. No flag source changes.
		write_rm<W>(m, ~v);
		charge_rm(m, T(2), T(16));
		break;
	case 3: {
		const uint32_t r = (0u - v) & width_mask<W>;
		// CF is set for a non-zero operand, as for 0 - v: v = 1 gives 0xFF with CF set, and v = 0
		// gives 0 with CF clear.
		I.carry_src = v != 0;
		set_szp<W>(r);
		write_rm<W>(m, r);
		charge_rm(m, T(2), T(16));
		break;
	}
	case 4: {
		if constexpr (W == 8) {
			reg(AX) = static_cast<uint16_t>(breg(AL) * v);
			// CF and OF tell that the high half is needed: 0x10 * 0x10 = 0x0100 leaves AH = 1 and
			// sets both, while 0x0F * 0x0F = 0xE1 clears both.
			I.carry_src = I.overflow_src = breg(AH) != 0;
		} else {
			// v is unsigned 32-bit, so the product is formed unsigned: the largest, 0xFFFF *
			// 0xFFFF = 0xFFFE0001, fits without overflowing an int.
			const uint32_t p = reg(AX) * v;
			reg(AX) = static_cast<uint16_t>(p);
			reg(DX) = static_cast<uint16_t>(p >> 16);
			I.carry_src = I.overflow_src = reg(DX) != 0;
		}
		charge_rm(m, T(30), T(36));
		break;
	}
	case 5: {
		if constexpr (W == 8) {
			const int32_t p = static_cast<int8_t>(breg(AL)) * static_cast<int8_t>(v);
			reg(AX) = static_cast<uint16_t>(p);
			// For the signed product the test is whether the low half alone, sign-extended, still
			// gives it: -128 needs no second byte, 128 does.
			I.carry_src = I.overflow_src = p < -128 || p > 127;
		} else {
			const int32_t p = static_cast<int16_t>(reg(AX)) * static_cast<int16_t>(v);
			reg(AX) = static_cast<uint16_t>(p);
			reg(DX) = static_cast<uint16_t>(static_cast<uint32_t>(p) >> 16);
			I.carry_src = I.overflow_src = p < -32768 || p > 32767;
		}
		charge_rm(m, T(30), T(36));
		break;
	}
	case 6: divide<W>(m, v, false); break;
	default: divide<W>(m, v, true); break;
	}
}

// The immediate follows the address bytes, so the operand is read first. Just the low 16 bits are
// stored, and CF and OF report the loss: 300 * 120 = 36000 exceeds 32767, so the register gets
// 0x8CA0 and both are set.
template <bool WORD_IMMEDIATE>
void imul_3op() {
	const unsigned m = fetch();
	const uint32_t v = read_rm16(m);
	const int32_t imm = WORD_IMMEDIATE ? static_cast<int16_t>(fetch_word()) : static_cast<int8_t>(fetch());
	const int32_t p = static_cast<int16_t>(v) * imm;
	reg16_of(m) = static_cast<uint16_t>(p);
	I.carry_src = I.overflow_src = p < -32768 || p > 32767;
	if constexpr (WORD_IMMEDIATE)
		charge_rm(m, T(38), T(47));
	else
		charge_rm(m, T(31), T(39));
}

// Copies bit 7 of AL through AH, so 0x80 becomes 0xFF80 and 0x7F becomes 0x007F. The flags stay as
// they were.
void i_cbw() {
	breg(AH) = (breg(AL) & 0x80) ? 0xFF : 0;
	charge(T(2));
}
void i_cwd() {
	reg(DX) = (reg(AX) & 0x8000) ? 0xFFFF : 0;
	charge(T(4));
}

// Corrects AL after adding packed decimals: 15 + 27 leaves 0x3C, whose low digit is above 9, so 6
// is added and AL becomes 0x42 with AF set.
void i_daa() {
	const unsigned a = breg(AL);
	unsigned al = a;
	if (AF() || (a & 0xF) > 9) {
		al = (a + 6) & 0xFF;
		// The carry is ORed in so that a CF left by the preceding addition is not lost.
		I.carry_src |= (a + 6) & 0x100;
		I.aux_src = 1;
	}
	if (CF() || a >= 0xA0) {
		al = (al + 0x60) & 0xFF;
		I.carry_src = 1;
	}
	breg(AL) = static_cast<uint8_t>(al);
	set_szp<8>(al);
	charge(T(3, 3, 2));
}
void i_das() {
	const unsigned a = breg(AL);
	unsigned al = a;
	if (AF() || (a & 0xF) > 9) {
		al = (a - 6) & 0xFF;
		I.carry_src |= ((a - 6) & 0xFFFF) & 0x100;
		I.aux_src = 1;
	}
	if (CF() || a >= 0xA0) {
		al = (al - 0x60) & 0xFF;
		I.carry_src = 1;
	}
	breg(AL) = static_cast<uint8_t>(al);
	set_szp<8>(al);
	charge(T(3, 3, 2));
}
void i_aaa() {
	const unsigned a = breg(AL);
	if (AF() || (a & 0xF) > 9) {
		const unsigned al = (a + 6) & 0xFF;
		breg(AL) = static_cast<uint8_t>(al);
		breg(AH) = static_cast<uint8_t>(breg(AH) + (al >= 0xFA ? 2 : 1));
		I.aux_src = 1;
		I.carry_src = 1;
	} else {
		// aux_src needs no write here: this branch is reached only with AF already clear.
		I.carry_src = 0;
	}
	breg(AL) &= 0x0F;
	charge(T(7, 7, 4));
}
void i_aas() {
	const unsigned a = breg(AL);
	if (AF() || (a & 0xF) > 9) {
		const unsigned al = (a - 6) & 0xFF;
		breg(AL) = static_cast<uint8_t>(al);
		breg(AH) = static_cast<uint8_t>(breg(AH) - (al < 6 ? 2 : 1));
		I.aux_src = 1;
		I.carry_src = 1;
	} else {
		I.carry_src = 0;
	}
	breg(AL) &= 0x0F;
	charge(T(7, 7, 4));
}
// The immediate is skipped: the base is always 10.
void i_aam() {
	++I.ip;
	const unsigned a = breg(AL);
	breg(AH) = static_cast<uint8_t>(a / 10);
	breg(AL) = static_cast<uint8_t>(a % 10);
	set_szp<16>(reg(AX));
	charge(T(15, 15, 12));
}
// Folds two unpacked digits into AL, skipping the immediate as AAM does: AH = 4 and AL = 2 give 4
// * 10 + 2 = 0x2A, and AH is cleared. Larger inputs keep the low 8 bits of the sum.
void i_aad() {
	++I.ip;
	const unsigned al = (breg(AH) * 10u + breg(AL)) & 0xFF;
	breg(AL) = static_cast<uint8_t>(al);
	breg(AH) = 0;
	set_szp<8>(al);
	charge(T(7, 7, 8));
}

// ---- shifts and rotates --------------------------------------------------

enum Shift { ROL, ROR, RCL, RCR, SHL, SHR, NO_SHIFT, SAR };

// Expects v already cut to W bits. The rotates write CF and OF and leave the sign, zero and parity
// sources alone; the shifts set those as well. The default case would also catch NO_SHIFT, but
// rotshft_op returns before calling with it.
template <int W>
[[gnu::always_inline]] inline uint32_t shift_by_one(unsigned op, uint32_t v) {
	constexpr uint32_t sb = sign_bit<W>, mask = width_mask<W>;
	uint32_t r;
	switch (op) {
	case ROL:
		r = ((v << 1) | (v >> (W - 1))) & mask;
		I.carry_src = v & sb;
		// OF reports a changed sign bit. ROL of the byte 0x81 gives 0x03: bit 7 went out into CF
		// and the new bit 7 is 0, so OF is set.
		I.overflow_src = (r ^ v) & sb;
		break;
	case ROR:
		r = (v >> 1) | ((v & 1) << (W - 1));
		I.carry_src = v & 1;
		I.overflow_src = (r ^ v) & sb;
		break;
	case RCL:
		// The old CF enters the result, so r has to be formed before carry_src is overwritten on
		// the next line. RCR has the same order.
		r = ((v << 1) | (CF() ? 1 : 0)) & mask;
		I.carry_src = (v & sb) ? carry_bit<W> : 0;
		I.overflow_src = (r ^ v) & sb;
		break;
	case RCR:
		r = (CF() ? sb : 0) | (v >> 1);
		I.carry_src = v & 1;
		I.overflow_src = (r ^ v) & sb;
		break;
	case SHL:
		r = (v << 1) & mask;
		I.carry_src = (v << 1) & carry_bit<W>;
		I.overflow_src = (r ^ v) & sb;
		set_szp<W>(r);
		break;
	case SHR:
		r = v >> 1;
		I.carry_src = v & 1;
		I.overflow_src = v & sb;
		set_szp<W>(r);
		break;
	default:  // SAR
		r = (v >> 1) | (v & sb);
		I.carry_src = v & 1;
		I.overflow_src = 0;
		set_szp<W>(r);
		break;
	}
	return r;
}

// Counts 1-255.  The rotates are periodic (W bits, or W + 1 through CF);
// the shifts run out of bits, so counts past the operand held in 32 bits
// give what the next smaller counts tend to: zero, or the sign for SAR.
template <int W>
[[gnu::always_inline]] inline uint32_t shift_by_count(unsigned op, uint32_t v, unsigned n) {
	// Unlike the shift by one, no case below writes overflow_src, so OF keeps its earlier value.
	constexpr uint32_t sb = sign_bit<W>, mask = width_mask<W>;
	uint32_t r;
	switch (op) {
	case ROL: {
		const unsigned k = n % W;
		r = k ? ((v << k) | (v >> (W - k))) & mask : v;
		// CF is the bit that came round last, now bit 0. It is taken even when the count is a
		// multiple of W and the value comes back unchanged.
		I.carry_src = (r & 1) ? sb : 0;
		break;
	}
	case ROR: {
		const unsigned k = n % W;
		r = k ? ((v >> k) | (v << (W - k))) & mask : v;
		I.carry_src = (r & sb) ? 1 : 0;
		break;
	}
	case RCL:
	case RCR: {
		constexpr uint32_t wide_mask = (carry_bit<W> << 1) - 1;
		// CF is placed above the operand as bit W, making a ring of W + 1 bits that can be rotated
		// in one step.
		const uint32_t x = v | (CF() ? carry_bit<W> : 0);
		unsigned k = n % (W + 1);
		// A right rotation by k is a left rotation by W + 1 - k. RCR of the byte 0x01 by 1 with CF
		// clear becomes a left rotation by 8 in 9 bits: y = 0x100, so the result is 0 and CF is
		// set.
		if (op == RCR && k) k = W + 1 - k;
		const uint32_t y = k ? ((x << k) | (x >> (W + 1 - k))) & wide_mask : x;
		r = y & mask;
		const bool out = (y & carry_bit<W>) != 0;
		I.carry_src = out ? (op == RCL ? carry_bit<W> : 1) : 0;
		break;
	}
	case SHL: {
		// The last bit shifted out lands in bit W: 0xC0 shifted by 2 is 0x300, so CF is set and
		// the byte is 0. The test on n is needed because C++ leaves a 32-bit shift by 32 or more
		// undefined.
		const uint32_t t = n < 32 ? v << n : 0;
		I.carry_src = t & carry_bit<W>;
		r = t & mask;
		set_szp<W>(r);
		break;
	}
	case SHR: {
		// Shifting by n - 1 first leaves the last bit to go out in bit 0: 0x05 with a count of 3
		// gives t = 1, so CF is set and the result is 0. This relies on n being at least 1.
		const uint32_t t = n - 1 < 32 ? v >> (n - 1) : 0;
		I.carry_src = t & 1;
		r = t >> 1;
		set_szp<W>(r);
		break;
	}
	default: {  // SAR
		const int32_t sv = W == 8 ? static_cast<int8_t>(v) : static_cast<int16_t>(v);
		// The host shift is capped at 31, where just copies of the sign remain. The byte 0x80 with
		// a count of 200 gives t = -1, so CF is set and the result is 0xFF.
		const int32_t t = sv >> (n - 1 < 31 ? n - 1 : 31);
		I.carry_src = static_cast<uint32_t>(t) & 1;
		r = static_cast<uint32_t>(t >> 1) & mask;
		set_szp<W>(r);
		break;
	}
	}
	return r;
}

enum CountForm { BY_ONE, BY_CL, BY_IMMEDIATE };

// One handler per operation, chosen by the reg field.
template <int W, int FORM, int OP>
void rotshft_op(unsigned m) {
	const uint32_t v = W == 8 ? read_rm8(m) : read_rm16(m);
	if constexpr (FORM == BY_ONE) {
		charge_rm(m, T(6, 6, 2), W == 8 ? T(16, 16, 7) : T(24, 16, 7));
		if constexpr (OP == NO_SHIFT) return;
		if constexpr (OP == SHL || OP == SHR || OP == SAR) charge_n(1);
		write_rm<W>(m, shift_by_one<W>(OP, v));
	} else {
		// An immediate count follows the address bytes, so it is fetched after the operand has
		// been read. It is also fetched for NO_SHIFT, which keeps IP in step with the stream.
		const unsigned n = FORM == BY_CL ? breg(CL) : fetch();
		charge_rm(m, T(7, 7, 2), W == 8 ? T(19, 19, 6) : T(27, 19, 6));
		// A zero count writes neither the operand nor the flags. The count is used in full,
		// without masking, and each unit costs one more cycle.
		if (n == 0 || OP == NO_SHIFT) return;
		charge_n(static_cast<int>(n));
		write_rm<W>(m, shift_by_count<W>(OP, v, n));
	}
}

// The array follows the Shift enumerators, which are numbered like the reg field; NO_SHIFT holds
// the place of field 6.
template <int W, int FORM>
void rotshft() {
	static constexpr void (*ops[8])(unsigned) = {
		rotshft_op<W, FORM, ROL>, rotshft_op<W, FORM, ROR>, rotshft_op<W, FORM, RCL>,      rotshft_op<W, FORM, RCR>,
		rotshft_op<W, FORM, SHL>, rotshft_op<W, FORM, SHR>, rotshft_op<W, FORM, NO_SHIFT>, rotshft_op<W, FORM, SAR>};
	const unsigned m = fetch();
	ops[(m >> 3) & 7](m);
}

// ---- data transfer -----------------------------------------------------

void i_mov_br8() {
	const unsigned m = fetch();
	put_rm8(m, reg8_of(m));
	charge_rm(m, T(2), T(9, 9, 3));
}
void i_mov_wr16() {
	const unsigned m = fetch();
	put_rm16(m, reg16_of(m));
	charge_rm(m, T(2), T(13, 9, 3), T(13, 13, 5));
}
void i_mov_r8b() {
	const unsigned m = fetch();
	reg8_of(m) = static_cast<uint8_t>(read_rm8(m));
	charge_rm(m, T(2), T(11, 11, 5));
}
void i_mov_r16w() {
	const unsigned m = fetch();
	reg16_of(m) = static_cast<uint16_t>(read_rm16(m));
	charge_rm(m, T(2), T(15, 11, 5), T(15, 15, 7));
}
// There are four segment registers; reg fields 4-7 name them again.
void i_mov_wsreg() {
	const unsigned m = fetch();
	put_rm16(m, I.sregs[(m >> 3) & 3]);
	charge_rm(m, T(2), T(14, 10, 3), T(14, 14, 5));
}
void i_mov_sregw() {
	const unsigned m = fetch();
	const unsigned v = read_rm16(m);
	const unsigned r = (m >> 3) & 7;
	// Reg fields 4-7 would index past the four segment registers, so the value read is dropped for
	// them.
	if (r < 4) {
		I.sregs[r] = static_cast<uint16_t>(v);
		// Field 1 is CS, and the instruction stream reads through cs_base, so the copy has to be
		// brought up to date.
		sync_cs();
	}
	// The loop finds 1 at the next boundary and puts a pending request off by one instruction, so
	// that a load of SS and the load of SP after it are not split by an interrupt entry.
	no_interrupt = 1;
	charge_rm(m, T(2), T(15, 11, 5), T(15, 15, 7));
}
// A register operand has no offset: the register keeps its value.
void i_lea() {
	const unsigned m = fetch();
	if (m < 0xC0) {
		// Called for its side effect: it leaves the 16-bit offset in EO, without the segment base.
		// The operand itself is not read.
		get_ea(m);
		reg16_of(m) = EO;
	}
	charge(T(4, 4, 2));
}
// LDS and LES.  A register operand gives the offset; the segment word then
// comes from beside the last memory operand, as the decoder left it.
template <int S>
void load_pointer() {
	const unsigned m = fetch();
	const unsigned off = read_rm16(m);
	const unsigned seg = rw(pair_second(EA));
	reg16_of(m) = static_cast<uint16_t>(off);
	// The table uses this for ES and DS alone, so cs_base needs no update.
	I.sregs[S] = static_cast<uint16_t>(seg);
	charge((EA & 1) ? T(26, 26, 14) : T(26, 18, 10));
}

void i_xchg_br8() {
	const unsigned m = fetch();
	const unsigned v = read_rm8(m);
	// The register's old value is saved before it is overwritten; it then goes to the place v came
	// from, for memory through the EA of the read.
	const unsigned old = reg8_of(m);
	reg8_of(m) = static_cast<uint8_t>(v);
	write_rm8(m, old);
	charge_rm(m, T(3, 3, 3), T(16, 18, 8));
}
void i_xchg_wr16() {
	const unsigned m = fetch();
	const unsigned v = read_rm16(m);
	const unsigned old = reg16_of(m);
	reg16_of(m) = static_cast<uint16_t>(v);
	write_rm16(m, old);
	charge_rm(m, T(3), T(24, 16, 8), T(24, 24, 12));
}
template <int R>
void xchg_ax() {
	const uint16_t t = reg(AX);
	reg(AX) = reg(R);
	reg(R) = t;
	charge(T(3));
}

void i_mov_aldisp() {
	const unsigned off = fetch_word();
	breg(AL) = static_cast<uint8_t>(rb(data_base(DS) + off));
	charge(T(10, 10, 5));
}
void i_mov_axdisp() {
	const unsigned off = fetch_word();
	const uint32_t base = data_base(DS);
	const unsigned lo = rb(base + off);
	// The second byte's offset wraps inside the segment: with off = 0xFFFF the high byte comes
	// from offset 0, not from the byte after the 64 KB block.
	reg(AX) = static_cast<uint16_t>(lo | rb(base + ((off + 1) & 0xFFFF)) << 8);
	// A segment base is a multiple of 16, so the offset alone tells whether the address is odd.
	charge((off & 1) ? T(14, 14, 7) : T(14, 10, 5));
}
void i_mov_dispal() {
	const unsigned off = fetch_word();
	wb(data_base(DS) + off, breg(AL));
	charge(T(9, 9, 3));
}
void i_mov_dispax() {
	const unsigned off = fetch_word();
	const uint32_t base = data_base(DS);
	wb(base + off, breg(AL));
	wb(base + ((off + 1) & 0xFFFF), breg(AH));
	charge((off & 1) ? T(13, 13, 5) : T(13, 9, 3));
}
template <int R>
void mov_r8_imm() {
	breg(byte_reg[R]) = static_cast<uint8_t>(fetch());
	charge(T(4, 4, 2));
}
template <int R>
void mov_r16_imm() {
	reg(R) = static_cast<uint16_t>(fetch_word());
	charge(T(4, 4, 2));
}
void i_mov_bd8() {
	const unsigned m = fetch();
	// The address bytes stand before the immediate in the stream. Forming EA first keeps the two
	// fetches in that order, and write_rm8 then stores through that EA. The word form below works
	// the same way.
	if (m < 0xC0) get_ea(m);
	write_rm8(m, fetch());
	charge_rm(m, T(4), T(11));
}
void i_mov_wd16() {
	const unsigned m = fetch();
	if (m < 0xC0) get_ea(m);
	write_rm16(m, fetch_word());
	charge_rm(m, T(4), T(15));
}
void i_trans() {
	// The table index wraps inside the segment: BX = 0xFFF0 with AL = 0x20 reads offset 0x0010. A
	// segment prefix replaces DS.
	breg(AL) = static_cast<uint8_t>(rb(data_base(DS) + ((reg(BX) + breg(AL)) & 0xFFFF)));
	charge(T(9, 9, 5));
}
void i_setalc() {
	breg(AL) = CF() ? 0xFF : 0;
	charge(T(3));
}

// ---- stack ---------------------------------------------------------------

template <int R>
void push_r16() {
	// PUSH SP pushes SP as it is after the decrement.
	push(R == SP ? static_cast<uint16_t>(reg(SP) - 2) : reg(R));
	charge(T(12, 8, 3));
}
template <int R>
void pop_r16() {
	const unsigned v = rw(seg_base(SS) + reg(SP));
	reg(R) = static_cast<uint16_t>(v);
	reg(SP) = static_cast<uint16_t>(reg(SP) + 2);
	charge(T(12, 8, 5));
}
template <int S>
void push_seg() {
	push(I.sregs[S]);
	charge(S == CS ? T(12, 8, 5) : T(12, 8, 3));
}
template <int S>
void pop_seg() {
	// The table stamps this for ES, SS and DS, and not for CS, so writing the register directly
	// does not leave cs_base stale.
	I.sregs[S] = static_cast<uint16_t>(pop());
	// Holds a pending request off for one instruction, so SP can be loaded before an interrupt
	// entry pushes to the new stack.
	if constexpr (S == SS) no_interrupt = 1;
	charge(T(12, 8, 5));
}
void i_push_d16() {
	push(fetch_word());
	charge((reg(SP) & 1) ? T(12, 12, 5) : T(12, 8, 5));
}
void i_push_d8() {
	// The byte is sign-extended to a full word: 0xFF pushes 0xFFFF.
	push(static_cast<uint16_t>(static_cast<int8_t>(fetch())));
	charge((reg(SP) & 1) ? T(11, 11, 5) : T(11, 7, 3));
}
void i_popw() {
	// The pop moves SP before the operand is written, so with SP as the destination the popped
	// value is what stays.
	const unsigned v = pop();
	put_rm16(fetch(), v);
	charge(T(21));
}
void i_pusha() {
	// Saved first because the word pushed for SP is its value before any of these pushes.
	const unsigned old_sp = reg(SP);
	push(reg(AX));
	push(reg(CX));
	push(reg(DX));
	push(reg(BX));
	push(old_sp);
	push(reg(BP));
	push(reg(SI));
	push(reg(DI));
	charge(T(67, 35, 20));
}
void i_popa() {
	reg(DI) = static_cast<uint16_t>(pop());
	reg(SI) = static_cast<uint16_t>(pop());
	reg(BP) = static_cast<uint16_t>(pop());
	// The word PUSHA stored for SP is skipped; loading it would move the stack in the middle of
	// the sequence.
	pop();
	reg(BX) = static_cast<uint16_t>(pop());
	reg(DX) = static_cast<uint16_t>(pop());
	reg(CX) = static_cast<uint16_t>(pop());
	reg(AX) = static_cast<uint16_t>(pop());
	charge(T(75, 43, 22));
}
void i_pushf() {
	push(compose_flags());
	charge(T(12, 8, 3));
}
// Shared by POPF and IRET. With TF in the popped word nec_trap runs the next instruction at once,
// so CS, IP and the opcode window have to be settled before this is called.
void popf_body() {
	const unsigned w = pop();
	load_flags(w);
	charge(T(12, 8, 5));
	if (w & 0x100) nec_trap();
}
void i_popf() { popf_body(); }

// Builds a stack frame: the old BP, then level - 1 frame pointers copied from the outer frame,
// then this frame's own pointer when level is not 0, then nb bytes of locals. With SP = 0x100, nb
// = 4 and level = 3, BP ends as 0xFE and SP as 0xF4.
void i_enter() {
	const unsigned nb = fetch_word();
	const unsigned level = fetch();
	charge(T(23));
	const unsigned bp = reg(BP);
	push(bp);
	const unsigned temp = reg(SP);
	const uint32_t base = data_base(SS);
	for (unsigned i = 1; i < level; ++i) {
		// The offset is masked so that reading downward from a small BP wraps inside the segment.
		push(rw(base + ((bp - 2 * i) & 0xFFFF)));
		charge(T(16));
	}
	if (level) push(temp);
	reg(BP) = static_cast<uint16_t>(temp);
	reg(SP) = static_cast<uint16_t>(reg(SP) - nb);
}
// Undoes ENTER: taking SP back to BP drops the locals and copied pointers at once, leaving the
// saved BP on top.
void i_leave() {
	reg(SP) = reg(BP);
	reg(BP) = static_cast<uint16_t>(pop());
	charge(T(8));
}

void i_sahf() {
	// load_flags replaces the whole set, so the high byte is composed from the current state
	// first; otherwise OF, the direction, interrupt and trap flags would be cleared.
	load_flags((compose_flags() & 0xFF00) | breg(AH));
	charge(T(3, 3, 2));
}
void i_lahf() {
	breg(AH) = static_cast<uint8_t>(compose_flags());
	charge(T(3, 3, 2));
}
void i_clc() { I.carry_src = 0; charge(T(2)); }
void i_stc() { I.carry_src = 1; charge(T(2)); }
void i_cmc() { I.carry_src = I.carry_src ? 0 : 1; charge(T(2)); }
void i_di() { I.int_enable = 0; charge(T(2)); }
void i_ei() { I.int_enable = 1; charge(T(2)); }
void i_cld() { I.dir_flag = 0; charge(T(2)); }
void i_std() { I.dir_flag = 1; charge(T(2)); }

// ---- control transfer ------------------------------------------------

template <int C>
bool condition() {
	// Each odd code is the negation of the even one before it. Codes 2-7 include the unsigned
	// comparisons and C-F are the signed ones: after comparing the bytes 0x80 and 0x01, SF is
	// clear and OF set, so 0xC holds (-128 is less than 1), while CF is clear and 0x2 does not.
	switch (C) {
	case 0x0: return OF();
	case 0x1: return !OF();
	case 0x2: return CF();
	case 0x3: return !CF();
	case 0x4: return ZF();
	case 0x5: return !ZF();
	case 0x6: return CF() || ZF();
	case 0x7: return !CF() && !ZF();
	case 0x8: return SF();
	case 0x9: return !SF();
	case 0xA: return PF();
	case 0xB: return !PF();
	case 0xC: return SF() != OF();
	case 0xD: return SF() == OF();
	case 0xE: return ZF() || SF() != OF();
	default: return !ZF() && SF() == OF();
	}
}

// Taken branches charge from a table ordered V33, V30, V20.
constexpr uint8_t branch_taken[3] = {3, 10, 10};

template <int C>
void jcc() {
	const int8_t disp = static_cast<int8_t>(fetch());
	if (condition<C>()) {
		// The displacement counts from the byte after the instruction, where IP already stands,
		// and the sum wraps at 16 bits.
		I.ip = static_cast<uint16_t>(I.ip + disp);
		// The selectors 0, 8 and 16 shifted right by 3 give the indexes 0, 1 and 2 for V33, V30
		// and V20.
		charge_n(branch_taken[cpu_type >> 3]);
		refresh_op_base();
	} else {
		charge(T(4, 4, 3));
	}
}

// LOOPNE, LOOPE, LOOP, JCXZ.
template <int KIND>
void loop() {
	const int8_t disp = static_cast<int8_t>(fetch());
	bool taken;
	if constexpr (KIND == 3) {
		taken = reg(CX) == 0;
	} else {
		// The decrement comes before the test and changes no flag, so ZF is still that of the loop
		// body. Starting from CX = 0 it wraps to 0xFFFF and the branch is taken.
		reg(CX) = static_cast<uint16_t>(reg(CX) - 1);
		// KIND 2 ignores ZF; KIND 1 goes on while ZF is set and KIND 0 while it is clear.
		taken = reg(CX) != 0 && (KIND == 2 || (KIND == 1) == ZF());
	}
	if (taken) {
		I.ip = static_cast<uint16_t>(I.ip + disp);
		charge(KIND < 2 ? T(14, 14, 6) : T(13, 13, 6));
	} else {
		charge(T(5, 5, 3));
	}
}

void i_jmp_d8() {
	const int8_t disp = static_cast<int8_t>(fetch());
	// Charging first makes the remainder below exact: with 100 cycles left after this pass, 100 %
	// 12 leaves 4, just what running the passes one by one would reach before the last.
	charge(T(12));
	// A jump to itself: cut the slice to what is left of one pass.
	if (disp == -2 && no_interrupt == 0 && nec_ICount > 0) nec_ICount %= 12;
	I.ip = static_cast<uint16_t>(I.ip + disp);
}
void i_jmp_d16() {
	const unsigned disp = fetch_word();
	// The unsigned 16-bit displacement also serves for backward jumps through the wrap: adding
	// 0xFFFD moves IP back by 3.
	I.ip = static_cast<uint16_t>(I.ip + disp);
	refresh_op_base();
	charge(T(15));
}
void i_jmp_far() {
	// Both words are fetched before CS or IP changes, since fetch reads through them.
	const unsigned off = fetch_word();
	const unsigned seg = fetch_word();
	I.ip = static_cast<uint16_t>(off);
	set_cs(seg);
	refresh_op_base();
	charge(T(27));
}
void i_call_d16() {
	const unsigned disp = fetch_word();
	// IP is past the displacement by now, so this pushes the address of the next instruction.
	push(I.ip);
	I.ip = static_cast<uint16_t>(I.ip + disp);
	refresh_op_base();
	charge(T(24));
}
void i_call_far() {
	const unsigned off = fetch_word();
	const unsigned seg = fetch_word();
	// CS goes first and IP ends on top, the order in which RETF takes them off.
	push(I.sregs[CS]);
	push(I.ip);
	I.ip = static_cast<uint16_t>(off);
	set_cs(seg);
	refresh_op_base();
	charge((reg(SP) & 1) ? T(29, 29, 13) : T(29, 21, 9));
}
void i_ret() {
	I.ip = static_cast<uint16_t>(pop());
	refresh_op_base();
	charge(T(19, 19, 10));
}
void i_ret_d16() {
	// The count has to be fetched while IP still points into this instruction; it is added after
	// the pop, to drop the caller's arguments above the return address.
	const unsigned n = fetch_word();
	I.ip = static_cast<uint16_t>(pop());
	reg(SP) = static_cast<uint16_t>(reg(SP) + n);
	refresh_op_base();
	charge(T(24, 24, 10));
}
void i_retf() {
	I.ip = static_cast<uint16_t>(pop());
	set_cs(pop());
	refresh_op_base();
	charge(T(29, 29, 16));
}
void i_retf_d16() {
	const unsigned n = fetch_word();
	I.ip = static_cast<uint16_t>(pop());
	set_cs(pop());
	reg(SP) = static_cast<uint16_t>(reg(SP) + n);
	refresh_op_base();
	charge(T(32, 32, 16));
}

// 0xFF.  The far forms' segment word lies beside the offset word; with a
// register operand it is read beside the last memory operand.
void i_ffpre() {
	const unsigned m = fetch();
	// Read before the switch, so IP is past the address bytes when the call forms push it.
	const unsigned v = read_rm16(m);
	switch ((m >> 3) & 7) {
	case 0:
		write_rm16(m, inc<16>(v));
		charge_rm(m, T(2), T(24, 16, 7));
		break;
	case 1:
		write_rm16(m, dec<16>(v));
		charge_rm(m, T(2), T(24, 16, 7));
		break;
	case 2:
		push(I.ip);
		I.ip = static_cast<uint16_t>(v);
		refresh_op_base();
		charge_rm(m, T(16), T(20));
		break;
	case 3: {
		// The segment word is read before the pushes, which could overwrite the pointer if it lies
		// just below the stack top.
		const unsigned seg = rw(pair_second(EA));
		push(I.sregs[CS]);
		push(I.ip);
		set_cs(seg);
		I.ip = static_cast<uint16_t>(v);
		refresh_op_base();
		charge_rm(m, T(16), T(26));
		break;
	}
	case 4:
		I.ip = static_cast<uint16_t>(v);
		refresh_op_base();
		charge(T(13));
		break;
	case 5:
		I.ip = static_cast<uint16_t>(v);
		set_cs(rw(pair_second(EA)));
		refresh_op_base();
		charge(T(15));
		break;
	case 6:
		push(v);
		charge(T(4));
		break;
	default: free_instruction(); break;
	}
}

// The charge here comes on top of the one interrupt makes for the entry itself; INT n and INTO add
// theirs the same way.
void i_int3() {
	interrupt(3);
	charge(T(50, 50, 24));
}
void i_int() {
	// The vector byte is fetched before the entry starts, so the pushed IP is past it and IRET
	// returns to the next instruction.
	interrupt(fetch());
	charge(T(50, 50, 24));
}
void i_into() {
	if (OF()) {
		interrupt(4);
		charge(T(52, 52, 26));
	} else {
		charge(T(3));
	}
}
void i_iret() {
	I.ip = static_cast<uint16_t>(pop());
	set_cs(pop());
	// The window is moved before the flags are popped, because popf_body may go on to run an
	// instruction at the new CS:IP.
	refresh_op_base();
	popf_body();
	charge(T(39, 39, 19));
}
// Bounds at EA and beside it; a register operand uses the last memory
// operand's place, as LDS does.
void i_chkind() {
	const unsigned m = fetch();
	if (m < 0xC0) get_ea(m);
	const unsigned lo = rw(EA);
	const unsigned hi = rw(pair_second(EA));
	const unsigned index = reg16_of(m);
	// Both bounds belong to the range: with bounds 2 and 5, an index of 5 passes and 6 takes
	// vector 5.
	if (index < lo || index > hi) interrupt(5);
	charge(T(20));
}

// ---- ports -------------------------------------------------------------

void i_inal() {
	breg(AL) = static_cast<uint8_t>(in_b(fetch()));
	charge(T(9, 9, 5));
}
void i_inax() {
	const unsigned p = fetch();
	breg(AL) = static_cast<uint8_t>(in_b(p));
	// The second port is not wrapped to 8 bits: p = 0xFF takes AH from port 0x100.
	breg(AH) = static_cast<uint8_t>(in_b(p + 1));
	charge((p & 1) ? T(13, 13, 7) : T(13, 9, 5));
}
void i_outal() {
	out_b(fetch(), breg(AL));
	charge(T(8, 8, 3));
}
void i_outax() {
	const unsigned p = fetch();
	out_b(p, breg(AL));
	out_b(p + 1, breg(AH));
	charge((p & 1) ? T(12, 12, 5) : T(12, 8, 3));
}
void i_inaldx() {
	breg(AL) = static_cast<uint8_t>(in_b(reg(DX)));
	charge(T(8, 8, 5));
}
// DX + 1 is not wrapped: DX = 0xFFFF reaches port 0x10000.
void i_inaxdx() {
	const unsigned p = reg(DX);
	breg(AL) = static_cast<uint8_t>(in_b(p));
	breg(AH) = static_cast<uint8_t>(in_b(p + 1));
	charge((p & 1) ? T(12, 12, 7) : T(12, 8, 5));
}
void i_outdxal() {
	out_b(reg(DX), breg(AL));
	charge(T(8, 8, 3));
}
void i_outdxax() {
	const unsigned p = reg(DX);
	out_b(p, breg(AL));
	out_b(p + 1, breg(AH));
	charge((p & 1) ? T(12, 12, 5) : T(12, 8, 3));
}

// ---- strings -------------------------------------------------------------

inline uint32_t src_address() { return data_base(DS) + reg(SI); }
// The destination is always in ES: a segment prefix changes the source side of a string
// instruction only.
inline uint32_t dst_address() { return seg_base(ES) + reg(DI); }
// The direction flag picks the sign of the step, and the index wraps at 16 bits without carrying
// into the segment.
template <int SIZE>
inline void advance_si() {
	reg(SI) = static_cast<uint16_t>(reg(SI) + (I.dir_flag ? -SIZE : SIZE));
}
template <int SIZE>
inline void advance_di() {
	reg(DI) = static_cast<uint16_t>(reg(DI) + (I.dir_flag ? -SIZE : SIZE));
}

void i_movsb() {
	wb(dst_address(), rb(src_address()));
	advance_si<1>();
	advance_di<1>();
	charge(T(8, 8, 6));
}
void i_movsw() {
	const unsigned v = rw(src_address());
	ww(dst_address(), v);
	advance_si<2>();
	advance_di<2>();
	charge(T(16, 16, 10));
}
void i_cmpsb() {
	const unsigned d = rb(dst_address());
	const unsigned s = rb(src_address());
	// The flags are those of source minus destination. The result is dropped, and under a repeat
	// prefix the ZF left here decides whether another run follows.
	alu<SUB, 8>(s, d);
	advance_si<1>();
	advance_di<1>();
	charge(T(14));
}
void i_cmpsw() {
	const unsigned d = rw(dst_address());
	const unsigned s = rw(src_address());
	alu<SUB, 16>(s, d);
	advance_si<2>();
	advance_di<2>();
	charge(T(14));
}
void i_stosb() {
	wb(dst_address(), breg(AL));
	advance_di<1>();
	charge(T(4, 4, 3));
}
void i_stosw() {
	const bool odd = reg(DI) & 1;
	ww(dst_address(), reg(AX));
	advance_di<2>();
	charge(odd ? T(8, 8, 5) : T(8, 4, 3));
}
void i_lodsb() {
	breg(AL) = static_cast<uint8_t>(rb(src_address()));
	advance_si<1>();
	charge(T(4, 4, 3));
}
void i_lodsw() {
	const bool odd = reg(SI) & 1;
	reg(AX) = static_cast<uint16_t>(rw(src_address()));
	advance_si<2>();
	charge(odd ? T(8, 8, 5) : T(8, 4, 3));
}
void i_scasb() {
	// Compares as AL minus the memory byte; like CMPS it leaves ZF for the repeat loop and stores
	// no result.
	alu<SUB, 8>(breg(AL), rb(dst_address()));
	advance_di<1>();
	charge(T(4, 4, 3));
}
void i_scasw() {
	const bool odd = reg(DI) & 1;
	alu<SUB, 16>(reg(AX), rw(dst_address()));
	advance_di<2>();
	charge(odd ? T(8, 8, 5) : T(8, 4, 3));
}
// The port's byte goes to memory as the port function returned it.
void i_insb() {
	cpu_writemem20(static_cast<int>(dst_address()), cpu_readport(reg(DX)));
	advance_di<1>();
	charge(T(8));
}
// INSW and OUTSW wrap both the offset and the port inside 16 bits.
void i_insw() {
	const uint32_t es = seg_base(ES);
	const unsigned di = reg(DI), dx = reg(DX);
	cpu_writemem20(static_cast<int>(es + di), cpu_readport(static_cast<int>(dx)));
	cpu_writemem20(static_cast<int>(es + ((di + 1) & 0xFFFF)), cpu_readport(static_cast<int>((dx + 1) & 0xFFFF)));
	advance_di<2>();
	charge(T(18, 10, 8));
}
void i_outsb() {
	out_b(reg(DX), rb(src_address()));
	advance_si<1>();
	charge(T(8));
}
void i_outsw() {
	const uint32_t base = data_base(DS);
	const unsigned si = reg(SI), dx = reg(DX);
	out_b(dx, rb(base + si));
	out_b((dx + 1) & 0xFFFF, rb(base + ((si + 1) & 0xFFFF)));
	advance_si<2>();
	charge(T(18, 10, 8));
}

// ---- loop-level instructions ---------------------------------------------

template <unsigned OP>
void prefix() {
	// Gives the dispatch table a parameterless handler for a prefix byte; the loop behind it also
	// consumes the prefixes that follow and the instruction they apply to.
	run_prefixed(OP);
}

void i_nop() {
	charge(T(3));
	// NOP; JMP $-1 is an idle loop: end the slice within one pass of it.
	if (no_interrupt == 0 && nec_ICount > 0) {
		// IP is already past the NOP, so pc is where the jump would stand; its displacement 0xFD
		// is -3, back to the NOP. One pass costs 3 + 12 = 15: with 100 left, 100 % 15 leaves 10,
		// and the jump then takes the counter to -2.
		const uint32_t pc = pc_linear();
		if (OP_ROM[pc] == 0xEB && OP_RAM[pc + 1] == 0xFD) nec_ICount %= 15;
	}
}
// With the counter at 0 the execution loop's test fails at the next boundary, which ends the
// slice.
void i_hlt() { nec_ICount = 0; }
void i_lock() {
	// Keeps a pending request from being taken between this prefix and the instruction it locks.
	no_interrupt = 1;
	charge(T(2));
}
void i_wait() { free_instruction(); }
void i_fpo() {
	++I.ip;
	charge(T(2));
}
// Takes no operand bytes, so execution goes on at the byte after the opcode. It does charge, so it
// needs no call to free_instruction.
void i_invalid() { charge(T(10)); }

}  // namespace
}  // namespace nec

using namespace nec;

// clang-format off
void (*const nec_instruction[256])(void) = {
	/* 00 */ alu_br8<ADD>, alu_wr16<ADD>, alu_r8b<ADD>, alu_r16w<ADD>, alu_ald8<ADD>, alu_axd16<ADD>, push_seg<ES>, pop_seg<ES>,
	/* 08 */ alu_br8<OR>, alu_wr16<OR>, alu_r8b<OR>, alu_r16w<OR>, alu_ald8<OR>, alu_axd16<OR>, push_seg<CS>, i_pre_nec,
	/* 10 */ alu_br8<ADC>, alu_wr16<ADC>, alu_r8b<ADC>, alu_r16w<ADC>, alu_ald8<ADC>, alu_axd16<ADC>, push_seg<SS>, pop_seg<SS>,
	/* 18 */ alu_br8<SBB>, alu_wr16<SBB>, alu_r8b<SBB>, alu_r16w<SBB>, alu_ald8<SBB>, alu_axd16<SBB>, push_seg<DS>, pop_seg<DS>,
	/* 20 */ alu_br8<AND>, alu_wr16<AND>, alu_r8b<AND>, alu_r16w<AND>, alu_ald8<AND>, alu_axd16<AND>, prefix<0x26>, i_daa,
	/* 28 */ alu_br8<SUB>, alu_wr16<SUB>, alu_r8b<SUB>, alu_r16w<SUB>, alu_ald8<SUB>, alu_axd16<SUB>, prefix<0x2E>, i_das,
	/* 30 */ alu_br8<XOR>, alu_wr16<XOR>, alu_r8b<XOR>, alu_r16w<XOR>, alu_ald8<XOR>, alu_axd16<XOR>, prefix<0x36>, i_aaa,
	/* 38 */ alu_br8<CMP>, alu_wr16<CMP>, alu_r8b<CMP>, alu_r16w<CMP>, alu_ald8<CMP>, alu_axd16<CMP>, prefix<0x3E>, i_aas,
	/* 40 */ inc_r16<AX>, inc_r16<CX>, inc_r16<DX>, inc_r16<BX>, inc_r16<SP>, inc_r16<BP>, inc_r16<SI>, inc_r16<DI>,
	/* 48 */ dec_r16<AX>, dec_r16<CX>, dec_r16<DX>, dec_r16<BX>, dec_r16<SP>, dec_r16<BP>, dec_r16<SI>, dec_r16<DI>,
	/* 50 */ push_r16<AX>, push_r16<CX>, push_r16<DX>, push_r16<BX>, push_r16<SP>, push_r16<BP>, push_r16<SI>, push_r16<DI>,
	/* 58 */ pop_r16<AX>, pop_r16<CX>, pop_r16<DX>, pop_r16<BX>, pop_r16<SP>, pop_r16<BP>, pop_r16<SI>, pop_r16<DI>,
	/* 60 */ i_pusha, i_popa, i_chkind, i_invalid, prefix<0x64>, prefix<0x65>, i_invalid, i_invalid,
	/* 68 */ i_push_d16, imul_3op<true>, i_push_d8, imul_3op<false>, i_insb, i_insw, i_outsb, i_outsw,
	/* 70 */ jcc<0x0>, jcc<0x1>, jcc<0x2>, jcc<0x3>, jcc<0x4>, jcc<0x5>, jcc<0x6>, jcc<0x7>,
	/* 78 */ jcc<0x8>, jcc<0x9>, jcc<0xA>, jcc<0xB>, jcc<0xC>, jcc<0xD>, jcc<0xE>, jcc<0xF>,
	/* 80 */ immediate_group<8, false>, immediate_group<16, false>, immediate_group<8, false>, immediate_group<16, true>,
	/* 84 */ i_test_br8, i_test_wr16, i_xchg_br8, i_xchg_wr16,
	/* 88 */ i_mov_br8, i_mov_wr16, i_mov_r8b, i_mov_r16w, i_mov_wsreg, i_lea, i_mov_sregw, i_popw,
	/* 90 */ i_nop, xchg_ax<CX>, xchg_ax<DX>, xchg_ax<BX>, xchg_ax<SP>, xchg_ax<BP>, xchg_ax<SI>, xchg_ax<DI>,
	/* 98 */ i_cbw, i_cwd, i_call_far, i_wait, i_pushf, i_popf, i_sahf, i_lahf,
	/* A0 */ i_mov_aldisp, i_mov_axdisp, i_mov_dispal, i_mov_dispax, i_movsb, i_movsw, i_cmpsb, i_cmpsw,
	/* A8 */ i_test_ald8, i_test_axd16, i_stosb, i_stosw, i_lodsb, i_lodsw, i_scasb, i_scasw,
	/* B0 */ mov_r8_imm<0>, mov_r8_imm<1>, mov_r8_imm<2>, mov_r8_imm<3>, mov_r8_imm<4>, mov_r8_imm<5>, mov_r8_imm<6>, mov_r8_imm<7>,
	/* B8 */ mov_r16_imm<AX>, mov_r16_imm<CX>, mov_r16_imm<DX>, mov_r16_imm<BX>, mov_r16_imm<SP>, mov_r16_imm<BP>, mov_r16_imm<SI>, mov_r16_imm<DI>,
	/* C0 */ rotshft<8, BY_IMMEDIATE>, rotshft<16, BY_IMMEDIATE>, i_ret_d16, i_ret, load_pointer<ES>, load_pointer<DS>, i_mov_bd8, i_mov_wd16,
	/* C8 */ i_enter, i_leave, i_retf_d16, i_retf, i_int3, i_int, i_into, i_iret,
	/* D0 */ rotshft<8, BY_ONE>, rotshft<16, BY_ONE>, rotshft<8, BY_CL>, rotshft<16, BY_CL>, i_aam, i_aad, i_setalc, i_trans,
	/* D8 */ i_fpo, i_fpo, i_fpo, i_fpo, i_fpo, i_fpo, i_fpo, i_fpo,
	/* E0 */ loop<0>, loop<1>, loop<2>, loop<3>, i_inal, i_inax, i_outal, i_outax,
	/* E8 */ i_call_d16, i_jmp_d16, i_jmp_far, i_jmp_d8, i_inaldx, i_inaxdx, i_outdxal, i_outdxax,
	/* F0 */ i_lock, i_invalid, prefix<0xF2>, prefix<0xF3>, i_hlt, i_cmc, f6_group<8>, f6_group<16>,
	/* F8 */ i_clc, i_stc, i_di, i_ei, i_cld, i_std, i_fepre, i_ffpre,
};
// clang-format on
