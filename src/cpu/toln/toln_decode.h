// What an opcode word is: its operation, size, condition and the classes
// of its operands.  The opcode table is filled from this, one handler per
// distinct answer, so handlers never decode a mode at run time.
#pragma once

#include <cstdint>

// The tests compile this decoder beside the module that holds it: their
// copy lives in a namespace of its own, so no inline function of one is
// merged with the other's.
#ifdef TOLNC_MODULE
#define TOLN_DECODER_SPACE in_module
#else
#define TOLN_DECODER_SPACE in_tests
#endif

namespace toln {
inline namespace TOLN_DECODER_SPACE {

// Operand classes.  (A7)+ and -(A7) are classes of their own because
// byte operands step A7 by 2; A7 serves LINK and UNLK on the stack pointer.
#define TOLN_CLASSES(X) \
	X(None) X(Dn) X(An) X(A7) X(AnI) X(AnPI) X(A7PI) X(AnPD) X(A7PD) X(AnD16) X(AnX) X(AbsW) X(AbsL) X(PcD16) \
	X(PcX) X(Imm)

enum class Cls : uint8_t {
#define TOLN_ENUM(name) name,
	TOLN_CLASSES(TOLN_ENUM)
#undef TOLN_ENUM
};

enum class Sz : uint8_t { None, B, W, L };

// Every operation the 68000 encodes, plus the three catch-alls.
#define TOLN_OPERATIONS(X)                                                                                        \
	X(illegal) X(line_a) X(line_f)                                                                               \
	X(ori) X(andi) X(subi) X(addi) X(eori) X(cmpi) X(ori_ccr) X(andi_ccr) X(eori_ccr) X(ori_sr) X(andi_sr)       \
	X(eori_sr) X(btst_r) X(bchg_r) X(bclr_r) X(bset_r) X(btst_i) X(bchg_i) X(bclr_i) X(bset_i) X(movep_rm)      \
	X(movep_mr) X(move) X(movea) X(negx) X(clr) X(neg) X(not_) X(move_from_sr) X(move_to_ccr) X(move_to_sr)    \
	X(chk) X(lea) X(nbcd) X(swap) X(pea) X(ext) X(movem_rm) X(movem_mr) X(tst) X(tas) X(trap) X(link) X(unlk)   \
	X(move_to_usp) X(move_from_usp) X(reset) X(nop) X(stop) X(rte) X(rts) X(trapv) X(rtr) X(jsr) X(jmp)        \
	X(addq) X(subq) X(scc) X(dbcc) X(bra) X(bsr) X(bcc) X(moveq) X(or_to_dn) X(or_to_ea) X(divu) X(divs)       \
	X(sbcd) X(sub_to_dn) X(sub_to_ea) X(suba) X(subx) X(cmp) X(cmpa) X(eor) X(cmpm) X(and_to_dn) X(and_to_ea)  \
	X(mulu) X(muls) X(abcd) X(exg) X(add_to_dn) X(add_to_ea) X(adda) X(addx) X(asr) X(asl) X(lsr) X(lsl)       \
	X(roxr) X(roxl) X(ror) X(rol)

enum class Op : uint8_t {
#define TOLN_ENUM(name) name,
	TOLN_OPERATIONS(TOLN_ENUM)
#undef TOLN_ENUM
	count
};

struct Decoded {
	Op op;
	Sz size;
	Cls src;
	Cls dst;
	uint8_t cond;  // Bcc, DBcc, Scc: the condition; 0 elsewhere

	bool operator==(const Decoded &) const = default;
	// One number per handler.
	constexpr uint32_t key() const {
		return static_cast<uint32_t>(op) << 16 | static_cast<uint32_t>(size) << 12 | static_cast<uint32_t>(src) << 8 |
		       static_cast<uint32_t>(dst) << 4 | cond;
	}
};

Decoded decode(uint32_t opcode);

const char *op_name(Op op);
const char *class_name(Cls c);

}  // namespace TOLN_DECODER_SPACE
}  // namespace toln
