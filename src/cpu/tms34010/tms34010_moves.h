/*
 * TMS34010 core: move handlers: register, immediate and constant moves,
 * field moves in every addressing mode through the record's field
 * accessors, byte moves, MMTM/MMFM, SETF and EXGF.
 *
 * Every handler reads its extension words (advancing pc) and takes its
 * field step before its first memory access, so a host function called from
 * the access finds pc past the whole instruction.
 */
#ifndef CPU_TMS34010_TMS34010_MOVES_H
#define CPU_TMS34010_TMS34010_MOVES_H

#include "tms34010_internal.h"

namespace tms_moves {

// Flags for moves whose result lands in a register: set_nz takes the value and V is cleared. The
// modes that write to memory skip this call, so earlier flags survive them.
TMS_INLINE void set_move_flags(uint32_t v) {
	set_nz(v);
	state.v_flag = 0;
}

template <bool B>
void move_rr() {
	const uint32_t v = reg<B>(rs());
	reg<B>(rd()) = v;
	set_move_flags(v);
	charge(1);
}
/* Across the files: SB names the source's file. */
template <bool SB>
void move_rr_x() {
	const uint32_t v = reg<SB>(rs());
	reg<!SB>(rd()) = v;
	set_move_flags(v);
	charge(1);
}
/* MOVI: a sign-extended word or a long. */
template <bool LONG, bool B>
void movi() {
	// The conditional evaluates one arm, so pc advances only past the extension words of the form
	// in use. A word of 0xFFFE loads 0xFFFFFFFE.
	const uint32_t v = LONG ? imm32() : static_cast<uint32_t>(imm16s());
	reg<B>(rd()) = v;
	set_move_flags(v);
	charge(LONG ? 3 : 2);
}
// The constant sits in opcode bits 5 to 9 and 0 encodes 32, so the range is 1 to 32: 0x1800 loads
// 32, 0x1820 loads 1. Unlike movi, it leaves the flags alone.
template <bool B>
void movk() {
	const uint32_t k = (state.opcode >> 5) & 31;
	reg<B>(rd()) = k ? k : 32;
	charge(1);
}

// The pointer already carries field size and extension, both fixed by derive_fields, so nothing is
// tested here except the template's field number.
template <unsigned F>
TMS_INLINE uint32_t fread(uint32_t a) {
	return (F ? state.field_read1 : state.field_read0)(a);
}
template <unsigned F>
TMS_INLINE void fwrite(uint32_t a, uint32_t v) {
	(F ? state.field_write1 : state.field_write0)(a, v);
}
// Pointer step in bits. It is the field size with 0 already turned into 32, so a 32-bit field does
// not leave its pointer standing still.
template <unsigned F>
TMS_INLINE uint32_t fstep() {
	return F ? state.field_step1 : state.field_step0;
}

/* Field-move modes, named as the handlers are. */
enum class Mode { RN, NR, NN, R_NI, NI_R, NI_NI, R_DN, DN_R, DN_DN, R_NO, NO_R, NO_NO, NO_NI, RA, AR, A_NI, AA };

// The mode decides when an address register changes: the NI operand steps after its address is
// taken, the DN operand before. NO adds a signed bit offset without changing the register, and A
// takes a 32-bit address from the instruction.
template <Mode M, unsigned F, bool B>
void move_field() {
	const unsigned s = rs(), d = rd();
	// Held in a local so that both pointers of a two-pointer mode move by the same amount, even if
	// the read between them reaches a host function that changes the field settings.
	const uint32_t step = fstep<F>();
	if constexpr (M == Mode::RN) {
		fwrite<F>(reg<B>(d), reg<B>(s));
		charge(1);
	} else if constexpr (M == Mode::NR) {
		const uint32_t v = fread<F>(reg<B>(s));
		reg<B>(d) = v;
		set_move_flags(v);
		charge(3);
	} else if constexpr (M == Mode::NN) {
		fwrite<F>(reg<B>(d), fread<F>(reg<B>(s)));
		charge(3);
	} else if constexpr (M == Mode::R_NI) {
		// Address and value are both taken before the step. With s equal to d, 0x1000 and a step
		// of 16, the value 0x1000 is stored at 0x1000 and the register ends at 0x1010.
		const uint32_t a = reg<B>(d), v = reg<B>(s);
		reg<B>(d) = a + step;
		fwrite<F>(a, v);
		charge(1);
	} else if constexpr (M == Mode::NI_R) {
		const uint32_t a = reg<B>(s);
		// The step comes before the load, so when s and d are the same register the loaded value
		// is what remains.
		reg<B>(s) = a + step;
		const uint32_t v = fread<F>(a);
		reg<B>(d) = v;
		set_move_flags(v);
		charge(3);
	} else if constexpr (M == Mode::NI_NI) {
		const uint32_t a = reg<B>(s);
		reg<B>(s) = a + step;
		const uint32_t v = fread<F>(a);
		// Read after the source has stepped: with s equal to d, 0x1000 and a step of 16, the field
		// goes from 0x1000 to 0x1010 and the register ends at 0x1020.
		const uint32_t b = reg<B>(d);
		reg<B>(d) = b + step;
		fwrite<F>(b, v);
		charge(4);
	} else if constexpr (M == Mode::R_DN) {
		const uint32_t a = reg<B>(d) - step;
		reg<B>(d) = a;
		// The source is read after the decrement, so with s equal to d the stored value is the
		// lowered pointer, the reverse of R_NI.
		fwrite<F>(a, reg<B>(s));
		charge(2);
	} else if constexpr (M == Mode::DN_R) {
		const uint32_t a = reg<B>(s) - step;
		reg<B>(s) = a;
		const uint32_t v = fread<F>(a);
		reg<B>(d) = v;
		set_move_flags(v);
		charge(4);
	} else if constexpr (M == Mode::DN_DN) {
		const uint32_t a = reg<B>(s) - step;
		reg<B>(s) = a;
		const uint32_t v = fread<F>(a);
		const uint32_t b = reg<B>(d) - step;
		reg<B>(d) = b;
		fwrite<F>(b, v);
		charge(4);
	} else if constexpr (M == Mode::R_NO) {
		// The offset counts bits and is not scaled by the field size; 0xFFF0 reaches 16 bits below
		// the register.
		const uint32_t a = reg<B>(d) + static_cast<uint32_t>(imm16s());
		fwrite<F>(a, reg<B>(s));
		charge(3);
	} else if constexpr (M == Mode::NO_R) {
		const uint32_t a = reg<B>(s) + static_cast<uint32_t>(imm16s());
		const uint32_t v = fread<F>(a);
		reg<B>(d) = v;
		set_move_flags(v);
		charge(5);
	} else if constexpr (M == Mode::NO_NO) {
		// Separate statements fix the order of the extension words: source offset first,
		// destination offset second.
		const uint32_t o1 = static_cast<uint32_t>(imm16s());
		const uint32_t o2 = static_cast<uint32_t>(imm16s());
		const uint32_t v = fread<F>(reg<B>(s) + o1);
		fwrite<F>(reg<B>(d) + o2, v);
		charge(5);
	} else if constexpr (M == Mode::NO_NI) {
		const uint32_t a = reg<B>(s) + static_cast<uint32_t>(imm16s());
		const uint32_t v = fread<F>(a);
		const uint32_t b = reg<B>(d);
		reg<B>(d) = b + step;
		fwrite<F>(b, v);
		charge(5);
	} else if constexpr (M == Mode::RA) {
		const uint32_t a = imm32();
		// Only one register is named in the absolute modes, and it comes from rd() even when it is
		// the source.
		fwrite<F>(a, reg<B>(d));
		charge(3);
	} else if constexpr (M == Mode::AR) {
		const uint32_t a = imm32();
		const uint32_t v = fread<F>(a);
		reg<B>(d) = v;
		set_move_flags(v);
		charge(5);
	} else if constexpr (M == Mode::A_NI) {
		const uint32_t a = imm32();
		const uint32_t v = fread<F>(a);
		const uint32_t b = reg<B>(d);
		reg<B>(d) = b + step;
		fwrite<F>(b, v);
		charge(5);
	} else {
		const uint32_t a = imm32();
		const uint32_t b = imm32();
		fwrite<F>(b, fread<F>(a));
		charge(7);
	}
}

/* Byte moves: a byte loaded into a register is sign-extended. */
TMS_INLINE uint32_t byte_to_reg(uint32_t a) { return static_cast<uint32_t>(static_cast<int8_t>(RBYTE(a))); }

// The size is fixed at eight bits, so fields 0 and 1 play no part, though addresses still count
// bits. A mode without a branch of its own falls into the last one and compiles as absolute to
// absolute.
template <Mode M, bool B>
void move_byte() {
	const unsigned s = rs(), d = rd();
	if constexpr (M == Mode::RN) {
		WBYTE(reg<B>(d), reg<B>(s));
		charge(1);
	} else if constexpr (M == Mode::NR) {
		const uint32_t v = byte_to_reg(reg<B>(s));
		reg<B>(d) = v;
		set_move_flags(v);
		charge(3);
	} else if constexpr (M == Mode::NN) {
		WBYTE(reg<B>(d), RBYTE(reg<B>(s)));
		charge(3);
	} else if constexpr (M == Mode::R_NO) {
		const uint32_t a = reg<B>(d) + static_cast<uint32_t>(imm16s());
		WBYTE(a, reg<B>(s));
		charge(3);
	} else if constexpr (M == Mode::NO_R) {
		const uint32_t a = reg<B>(s) + static_cast<uint32_t>(imm16s());
		const uint32_t v = byte_to_reg(a);
		reg<B>(d) = v;
		set_move_flags(v);
		charge(5);
	} else if constexpr (M == Mode::NO_NO) {
		const uint32_t o1 = static_cast<uint32_t>(imm16s());
		const uint32_t o2 = static_cast<uint32_t>(imm16s());
		const uint32_t v = RBYTE(reg<B>(s) + o1);
		WBYTE(reg<B>(d) + o2, v);
		charge(5);
	} else if constexpr (M == Mode::RA) {
		const uint32_t a = imm32();
		WBYTE(a, reg<B>(d));
		charge(1);
	} else if constexpr (M == Mode::AR) {
		const uint32_t a = imm32();
		const uint32_t v = byte_to_reg(a);
		reg<B>(d) = v;
		set_move_flags(v);
		charge(5);
	} else {
		const uint32_t a = imm32();
		const uint32_t b = imm32();
		WBYTE(b, RBYTE(a));
		charge(6);
	}
}

/* MMTM: mask bit 15 - i stores register i, downwards from Rp. */
template <bool B>
void mmtm() {
	const uint32_t mask = imm16();
	const unsigned p = rd();
	// N is the inverse of bit 31 of Rp as it stood before the stores: 0x00001000 gives 1,
	// 0x80000000 gives 0.
	state.n_flag = (reg<B>(p) & 0x80000000u) ? 0 : 1;
	int cycles = 2;
	for (unsigned i = 0; i < 16; ++i) {
		if (!(mask & (0x8000u >> i))) continue;
		// Mask 0x8001 puts register 0 at Rp - 32 and register 15 at Rp - 64, for 10 cycles.
		const uint32_t a = reg<B>(p) -= 32;
		wfield_32(a, reg<B>(i));
		cycles += 4;
	}
	charge(cycles);
}

/* MMFM: mask bit i loads register i, upwards from Rp, register 15 first. */
template <bool B>
void mmfm() {
	const uint32_t mask = imm16();
	const unsigned p = rd();
	int cycles = 3;
	// Counting down from 15 undoes the order of mmtm. The masks are mirrored: registers 0 and 1
	// are stored with 0xC000 and loaded with 0x0003.
	for (int i = 15; i >= 0; --i) {
		if (!(mask & (1u << i))) continue;
		const uint32_t a = reg<B>(p);
		reg<B>(i) = rfield_32(a);
		reg<B>(p) += 32;
		cycles += 4;
	}
	charge(cycles);
}

/* SETF takes FS and FE from the opcode's low six bits, so it fills the
 * slots of both register files. */
template <unsigned F>
void setf() {
	const uint32_t op = state.opcode;
	if constexpr (F == 0) {
		state.fs0 = op & 0x1F;
		// Holds 0 or 0x20, not 0 or 1; derive_fields and exgf test it for nonzero.
		state.fe0 = op & 0x20;
	} else {
		state.fs1 = op & 0x1F;
		state.fe1 = op & 0x20;
	}
	// Rebuilds steps and accessor pointers; without it the field moves would keep the previous
	// size and extension.
	SET_FW();
	charge(F == 0 ? 1 : 2);
}

// Swaps the register with the field's settings, packed as FS in bits 0 to 4 and FE in bit 5. With
// FS 16 and FE clear, a register holding 0x28 becomes 0x10 and the field becomes 8 bits,
// sign-extended.
template <unsigned F, bool B>
void exgf() {
	uint32_t &d = reg<B>(rd());
	uint32_t &fe = F ? state.fe1 : state.fe0;
	uint32_t &fs = F ? state.fs1 : state.fs0;
	// Masked to five bits so that an oversized FS cannot spill into the FE bit.
	const uint32_t old = (fe ? 0x20u : 0) | (fs & 31);
	const uint32_t v = d;
	fe = v & 0x20;
	fs = v & 0x1F;
	d = old;
	SET_FW();
	charge(1);
}

}  // namespace tms_moves

#endif
