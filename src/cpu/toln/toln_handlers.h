// Every handler of the opcode table as X(operation, size, source class,
// destination class, condition).  The dispatch routine stamps one label
// per entry from the operation's template; an opcode whose decoded form
// has no entry here reaches the unbuilt handler.
#pragma once

// Class lists: M(args..., class) for each class of a category.
#define TOLN_EACH_DATA(M, ...)                                                                                  \
	M(__VA_ARGS__, Dn) M(__VA_ARGS__, AnI) M(__VA_ARGS__, AnPI) M(__VA_ARGS__, A7PI) M(__VA_ARGS__, AnPD)      \
	M(__VA_ARGS__, A7PD) M(__VA_ARGS__, AnD16) M(__VA_ARGS__, AnX) M(__VA_ARGS__, AbsW) M(__VA_ARGS__, AbsL)   \
	M(__VA_ARGS__, PcD16) M(__VA_ARGS__, PcX) M(__VA_ARGS__, Imm)
// The ten classes an instruction can write as data: the list above without the PC-relative modes
// and the immediate. tst uses it as well, although it only reads its operand.
#define TOLN_EACH_DATA_ALTERABLE(M, ...)                                                                        \
	M(__VA_ARGS__, Dn) M(__VA_ARGS__, AnI) M(__VA_ARGS__, AnPI) M(__VA_ARGS__, A7PI) M(__VA_ARGS__, AnPD)      \
	M(__VA_ARGS__, A7PD) M(__VA_ARGS__, AnD16) M(__VA_ARGS__, AnX) M(__VA_ARGS__, AbsW) M(__VA_ARGS__, AbsL)
// The data classes plus An, fourteen in all. Register-direct A7 needs no entry of its own here:
// read_ea() indexes areg with the opcode's register field, and 7 works there like any other
// number. Only the stepping modes need the A7 variants.
#define TOLN_EACH_SOURCE(M, ...)                                                                                \
	M(__VA_ARGS__, Dn) M(__VA_ARGS__, An) M(__VA_ARGS__, AnI) M(__VA_ARGS__, AnPI) M(__VA_ARGS__, A7PI)         \
	M(__VA_ARGS__, AnPD) M(__VA_ARGS__, A7PD) M(__VA_ARGS__, AnD16) M(__VA_ARGS__, AnX) M(__VA_ARGS__, AbsW)   \
	M(__VA_ARGS__, AbsL) M(__VA_ARGS__, PcD16) M(__VA_ARGS__, PcX) M(__VA_ARGS__, Imm)
// The inner list of a two-class family (a list macro cannot nest in itself).
#define TOLN_EACH_DATA_ALTERABLE_2(M, ...)                                                                      \
	M(__VA_ARGS__, Dn) M(__VA_ARGS__, AnI) M(__VA_ARGS__, AnPI) M(__VA_ARGS__, A7PI) M(__VA_ARGS__, AnPD)      \
	M(__VA_ARGS__, A7PD) M(__VA_ARGS__, AnD16) M(__VA_ARGS__, AnX) M(__VA_ARGS__, AbsW) M(__VA_ARGS__, AbsL)
// The data-alterable list without Dn. The Dn-to-memory forms of ADD, SUB, AND and OR use it
// because their encodings with a register destination belong to other instructions, such as ADDX,
// SUBX, ABCD, SBCD and EXG.
#define TOLN_EACH_MEMORY_ALTERABLE(M, ...)                                                                      \
	M(__VA_ARGS__, AnI) M(__VA_ARGS__, AnPI) M(__VA_ARGS__, A7PI) M(__VA_ARGS__, AnPD) M(__VA_ARGS__, A7PD)    \
	M(__VA_ARGS__, AnD16) M(__VA_ARGS__, AnX) M(__VA_ARGS__, AbsW) M(__VA_ARGS__, AbsL)
// Modes that name an address without stepping a register, so no operand size is needed to form it.
// jmp and jsr are therefore listed with size None. Size<> is specialised for B, W and L only, so
// their templates cannot pass that None on to ea_address(), which reads Size<S>::bytes for every
// class.
#define TOLN_EACH_CONTROL(M, ...)                                                                               \
	M(__VA_ARGS__, AnI) M(__VA_ARGS__, AnD16) M(__VA_ARGS__, AnX) M(__VA_ARGS__, AbsW) M(__VA_ARGS__, AbsL)    \
	M(__VA_ARGS__, PcD16) M(__VA_ARGS__, PcX)
// Conditions 0 and 1 are left out because those two encodings of the branch group are BRA and BSR,
// which have operations of their own. Condition 7 (equal), for example, is the opcode range
// 0x67xx.
#define TOLN_EACH_BCC_CONDITION(M, ...)                                                                         \
	M(__VA_ARGS__, 2) M(__VA_ARGS__, 3) M(__VA_ARGS__, 4) M(__VA_ARGS__, 5) M(__VA_ARGS__, 6) M(__VA_ARGS__, 7) \
	M(__VA_ARGS__, 8) M(__VA_ARGS__, 9) M(__VA_ARGS__, 10) M(__VA_ARGS__, 11) M(__VA_ARGS__, 12)               \
	M(__VA_ARGS__, 13) M(__VA_ARGS__, 14) M(__VA_ARGS__, 15)

// Where the listed class goes.
#define TOLN_AS_SOURCE(X, op, size, cls) X(op, size, cls, None, 0)
// The list macros append the class as the last argument, and these adapters move it to its place
// in X. TOLN_EACH_DATA_ALTERABLE(TOLN_AS_DESTINATION, X, move_from_sr, W) first yields
// TOLN_AS_DESTINATION(X, move_from_sr, W, Dn), and that becomes X(move_from_sr, W, None, Dn, 0).
#define TOLN_AS_DESTINATION(X, op, size, cls) X(op, size, None, cls, 0)
// The immediate words stand before the destination's extension words in the instruction stream,
// and both are fetched through the advancing PC. A template for these entries has to read its
// source before it forms the destination address.
#define TOLN_FROM_IMMEDIATE(X, op, size, cls) X(op, size, Imm, cls, 0)
// The item appended here is a condition number, not a class. Both classes stay None, so size and
// condition alone tell the Bcc handlers apart.
#define TOLN_AS_CONDITION(X, op, size, cond) X(op, size, None, None, cond)
#define TOLN_PAIR(X, op, size, src, dst) X(op, size, src, dst, 0)
// Builds the product of two lists: the outer one supplies src, the inner one appends dst, and
// TOLN_PAIR adds condition 0. For move B with source An, the last step is TOLN_PAIR(X, move, B,
// An, AbsL), giving X(move, B, An, AbsL, 0). Fourteen sources by ten destinations make 140 entries
// for each size.
#define TOLN_TO_EVERY_DESTINATION(X, op, size, src) TOLN_EACH_DATA_ALTERABLE_2(TOLN_PAIR, X, op, size, src)
// The destination class is An for all eight address registers, A7 included, since a
// register-direct write steps nothing. The template takes the number from the opcode.
#define TOLN_TO_AN(X, op, size, src) X(op, size, src, An, 0)

// The five fields of an entry must match what decode() returns exactly, because fill_handler_ids()
// compares whole keys; a differing size or class sends the opcode to H_unbuilt. trap has a single
// entry for its sixteen vectors, as no class carries the vector number. move_to_ccr is W although
// the CCR is a byte: the operand is a word in memory, and with B ea_address() would step (An)+ by
// 1 instead of 2.
#define TOLN_HANDLERS_SYSTEM(X)                                                                                   \
	X(illegal, None, None, None, 0)                                                                              \
	X(line_a, None, None, None, 0)                                                                               \
	X(line_f, None, None, None, 0)                                                                               \
	X(nop, None, None, None, 0)                                                                                  \
	X(trap, None, None, None, 0)                                                                                 \
	X(stop, W, Imm, None, 0)                                                                                     \
	X(rte, None, None, None, 0)                                                                                  \
	X(rts, None, None, None, 0)                                                                                  \
	X(andi_ccr, B, Imm, None, 0) X(ori_ccr, B, Imm, None, 0) X(eori_ccr, B, Imm, None, 0)                        \
	X(andi_sr, W, Imm, None, 0) X(ori_sr, W, Imm, None, 0) X(eori_sr, W, Imm, None, 0)                           \
	TOLN_EACH_DATA(TOLN_AS_SOURCE, X, move_to_sr, W)                                                             \
	TOLN_EACH_DATA(TOLN_AS_SOURCE, X, move_to_ccr, W)                                                            \
	TOLN_EACH_DATA_ALTERABLE(TOLN_AS_DESTINATION, X, move_from_sr, W)                                            \
	TOLN_EACH_CONTROL(TOLN_AS_SOURCE, X, jmp, None)                                                              \
	TOLN_EACH_CONTROL(TOLN_AS_SOURCE, X, jsr, None)                                                              \
	X(bra, B, None, None, 0) X(bra, W, None, None, 0) X(bsr, B, None, None, 0) X(bsr, W, None, None, 0)          \
	TOLN_EACH_BCC_CONDITION(TOLN_AS_CONDITION, X, bcc, B)                                                        \
	TOLN_EACH_BCC_CONDITION(TOLN_AS_CONDITION, X, bcc, W)

// Immediate logic on ordinary operands, 90 entries. Imm is not among the destinations: in these
// instructions that mode encodes the CCR and SR forms, which are separate operations in the system
// group.
#define TOLN_HANDLERS_LOGIC(X)                                                                                    \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_IMMEDIATE, X, ori, B)                                                     \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_IMMEDIATE, X, ori, W)                                                     \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_IMMEDIATE, X, ori, L)                                                     \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_IMMEDIATE, X, andi, B)                                                    \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_IMMEDIATE, X, andi, W)                                                    \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_IMMEDIATE, X, andi, L)                                                    \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_IMMEDIATE, X, eori, B)                                                    \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_IMMEDIATE, X, eori, W)                                                    \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_IMMEDIATE, X, eori, L)

// Address registers are not in the destination list of move, because writing one is movea, which
// leaves the flags alone and has no byte size. The Imm of moveq is the low byte of the opcode
// itself, so it must not go through read_ea<Imm, L>, which would consume two extension words.
#define TOLN_HANDLERS_MOVE(X)                                                                                     \
	TOLN_EACH_SOURCE(TOLN_TO_EVERY_DESTINATION, X, move, B)                                                      \
	TOLN_EACH_SOURCE(TOLN_TO_EVERY_DESTINATION, X, move, W)                                                      \
	TOLN_EACH_SOURCE(TOLN_TO_EVERY_DESTINATION, X, move, L)                                                      \
	TOLN_EACH_SOURCE(TOLN_TO_AN, X, movea, W)                                                                    \
	TOLN_EACH_SOURCE(TOLN_TO_AN, X, movea, L)                                                                    \
	X(moveq, L, Imm, Dn, 0)

// One size of the arithmetic group; the destination register of the
// forms into Dn and An comes from the opcode.
#define TOLN_TO_DN(X, op, size, src) X(op, size, src, Dn, 0)
// In both this form and TOLN_TO_DN, the Dn operand is numbered by bits 9-11 and the other operand
// by bits 0-2. The register field thus depends on the operation and not on whether the operand is
// src or dst, so the template picks the Shift.
#define TOLN_FROM_DN(X, op, size, dst) X(op, size, Dn, dst, 0)
// Everything that exists alike in all three sizes, 154 entries for each. The two-memory forms of
// addx, subx and cmpm need four entries apiece, because either operand may be A7, and a byte step
// there is 2 while any other register moves by 1. tst lists its operand as source since it is
// never written.
#define TOLN_ARITH_SIZE(X, size)                                                                                  \
	TOLN_EACH_SOURCE(TOLN_TO_DN, X, add_to_dn, size)                                                             \
	TOLN_EACH_SOURCE(TOLN_TO_DN, X, sub_to_dn, size)                                                             \
	TOLN_EACH_SOURCE(TOLN_TO_DN, X, cmp, size)                                                                   \
	TOLN_EACH_MEMORY_ALTERABLE(TOLN_FROM_DN, X, add_to_ea, size)                                                 \
	TOLN_EACH_MEMORY_ALTERABLE(TOLN_FROM_DN, X, sub_to_ea, size)                                                 \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_IMMEDIATE, X, addi, size)                                                 \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_IMMEDIATE, X, subi, size)                                                 \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_IMMEDIATE, X, cmpi, size)                                                 \
	TOLN_EACH_DATA_ALTERABLE(TOLN_AS_DESTINATION, X, addq, size)                                                 \
	TOLN_EACH_DATA_ALTERABLE(TOLN_AS_DESTINATION, X, subq, size)                                                 \
	TOLN_EACH_DATA_ALTERABLE(TOLN_AS_DESTINATION, X, neg, size)                                                  \
	TOLN_EACH_DATA_ALTERABLE(TOLN_AS_DESTINATION, X, negx, size)                                                 \
	TOLN_EACH_DATA_ALTERABLE(TOLN_AS_SOURCE, X, tst, size)                                                       \
	X(addx, size, Dn, Dn, 0) X(subx, size, Dn, Dn, 0)                                                            \
	X(addx, size, AnPD, AnPD, 0) X(addx, size, AnPD, A7PD, 0) X(addx, size, A7PD, AnPD, 0)                      \
	X(addx, size, A7PD, A7PD, 0) X(subx, size, AnPD, AnPD, 0) X(subx, size, AnPD, A7PD, 0)                      \
	X(subx, size, A7PD, AnPD, 0) X(subx, size, A7PD, A7PD, 0)                                                    \
	X(cmpm, size, AnPI, AnPI, 0) X(cmpm, size, AnPI, A7PI, 0) X(cmpm, size, A7PI, AnPI, 0)                      \
	X(cmpm, size, A7PI, A7PI, 0)

// addq and subq on an address register stand outside TOLN_ARITH_SIZE because they have no byte
// size; they also change the whole register and no flags, unlike the data forms. The same goes for
// adda and suba, whose word source is sign-extended to 32 bits first.
#define TOLN_HANDLERS_ARITH(X)                                                                                    \
	TOLN_ARITH_SIZE(X, B) TOLN_ARITH_SIZE(X, W) TOLN_ARITH_SIZE(X, L)                                           \
	X(addq, W, None, An, 0) X(addq, L, None, An, 0) X(subq, W, None, An, 0) X(subq, L, None, An, 0)              \
	TOLN_EACH_SOURCE(TOLN_TO_AN, X, adda, W) TOLN_EACH_SOURCE(TOLN_TO_AN, X, adda, L)                           \
	TOLN_EACH_SOURCE(TOLN_TO_AN, X, suba, W) TOLN_EACH_SOURCE(TOLN_TO_AN, X, suba, L)                           \
	TOLN_EACH_SOURCE(TOLN_TO_AN, X, cmpa, W) TOLN_EACH_SOURCE(TOLN_TO_AN, X, cmpa, L)

// All sixteen conditions. Scc and DBcc do encode 0 (true) and 1 (false), which the branch list
// leaves out.
#define TOLN_EACH_CONDITION(M, ...) M(__VA_ARGS__, 0) M(__VA_ARGS__, 1) TOLN_EACH_BCC_CONDITION(M, __VA_ARGS__)
// The condition comes from the outer list and the class from the inner one, so TOLN_SCC_ONE
// receives them in that order and swaps them for X. Condition 7 with AnPD arrives as
// TOLN_SCC_ONE(X, scc, B, 7, AnPD) and leaves as X(scc, B, None, AnPD, 7). The result is 160
// entries.
#define TOLN_SCC_CONDITION(X, op, size, cond) TOLN_EACH_DATA_ALTERABLE_2(TOLN_SCC_ONE, X, op, size, cond)
#define TOLN_SCC_ONE(X, op, size, cond, dst) X(op, size, None, dst, cond)
#define TOLN_DBCC_ONE(X, op, size, cond) X(op, size, None, Dn, cond)
// These operations take no An operand, hence the data lists where the arithmetic group uses
// TOLN_EACH_SOURCE. eor has one operation for both register and memory destinations, because the
// 68000 has no EOR from memory into Dn. The underscore in not_ is needed: plain not is an operator
// token in C++ and could not be an enumerator.
#define TOLN_LOGIC_SIZE(X, size)                                                                                  \
	TOLN_EACH_DATA(TOLN_TO_DN, X, and_to_dn, size)                                                               \
	TOLN_EACH_DATA(TOLN_TO_DN, X, or_to_dn, size)                                                                \
	TOLN_EACH_MEMORY_ALTERABLE(TOLN_FROM_DN, X, and_to_ea, size)                                                 \
	TOLN_EACH_MEMORY_ALTERABLE(TOLN_FROM_DN, X, or_to_ea, size)                                                  \
	TOLN_EACH_DATA_ALTERABLE(TOLN_FROM_DN, X, eor, size)                                                         \
	TOLN_EACH_DATA_ALTERABLE(TOLN_AS_DESTINATION, X, not_, size)                                                 \
	TOLN_EACH_DATA_ALTERABLE(TOLN_AS_DESTINATION, X, clr, size)

// exg has an entry for each pairing of register files, since the template must know which array
// each field indexes. The size of ext names its result: W extends a byte to a word, L a word to a
// long. link and unlk have separate A7 entries because the register they save or restore is then
// the stack pointer they are moving.
#define TOLN_HANDLERS_MISC(X)                                                                                     \
	TOLN_LOGIC_SIZE(X, B) TOLN_LOGIC_SIZE(X, W) TOLN_LOGIC_SIZE(X, L)                                           \
	X(ext, W, None, Dn, 0) X(ext, L, None, Dn, 0) X(swap, L, None, Dn, 0)                                        \
	X(exg, L, Dn, Dn, 0) X(exg, L, An, An, 0) X(exg, L, Dn, An, 0)                                               \
	TOLN_EACH_CONTROL(TOLN_TO_AN, X, lea, L)                                                                     \
	TOLN_EACH_CONTROL(TOLN_AS_SOURCE, X, pea, L)                                                                 \
	TOLN_EACH_DATA_ALTERABLE(TOLN_AS_DESTINATION, X, tas, B)                                                     \
	TOLN_EACH_CONDITION(TOLN_SCC_CONDITION, X, scc, B)                                                           \
	TOLN_EACH_CONDITION(TOLN_DBCC_ONE, X, dbcc, W)                                                               \
	X(link, W, Imm, An, 0) X(link, W, Imm, A7, 0) X(unlk, L, None, An, 0) X(unlk, L, None, A7, 0)                \
	X(move_to_usp, L, An, None, 0) X(move_from_usp, L, None, An, 0)                                              \
	X(reset, None, None, None, 0) X(trapv, None, None, None, 0) X(rtr, None, None, None, 0)                     \
	TOLN_EACH_DATA(TOLN_TO_DN, X, chk, W)

// Fifteen entries for each shift. With Imm the count sits in bits 9-11 of the opcode, where 0
// stands for 8: 0xE141 is ASL.W #8,D1. No extension word is fetched for it. With Dn as source
// those bits name the count register instead. The memory forms carry no count, as they shift a
// word by one bit.
#define TOLN_SHIFT_KIND(X, op)                                                                                    \
	X(op, B, Imm, Dn, 0) X(op, W, Imm, Dn, 0) X(op, L, Imm, Dn, 0)                                              \
	X(op, B, Dn, Dn, 0) X(op, W, Dn, Dn, 0) X(op, L, Dn, Dn, 0)                                                 \
	TOLN_EACH_MEMORY_ALTERABLE(TOLN_AS_DESTINATION, X, op, W)
// Only src is fixed by the caller, Dn for a bit number in a register or Imm for one in an
// extension word; the size follows from each destination class.
#define TOLN_BIT_DESTINATIONS(X, op, src) TOLN_EACH_DATA_ALTERABLE(TOLN_BIT_ONE, X, op, src)
// Pasting dst forms the name of one of the macros below, which then expands to L or B. An X that
// pastes its size argument directly would receive the unexpanded name, such as TOLN_BIT_SIZE_AnI.
// The users of this table avoid that by handing the size to TOLN_ID, which does the pasting one
// level further down.
#define TOLN_BIT_ONE(X, op, src, dst) X(op, TOLN_BIT_SIZE_##dst, src, dst, 0)
// Bit operations on a data register are long, in memory byte.
#define TOLN_BIT_SIZE_Dn L
// Every class in TOLN_EACH_DATA_ALTERABLE needs a line here. Without one the pasted name stays as
// it is, and Sz:: followed by it does not compile.
#define TOLN_BIT_SIZE_AnI B
#define TOLN_BIT_SIZE_AnPI B
#define TOLN_BIT_SIZE_A7PI B
#define TOLN_BIT_SIZE_AnPD B
#define TOLN_BIT_SIZE_A7PD B
#define TOLN_BIT_SIZE_AnD16 B
#define TOLN_BIT_SIZE_AnX B
#define TOLN_BIT_SIZE_AbsW B
#define TOLN_BIT_SIZE_AbsL B

// btst alone gets PC-relative destinations, and in its register form an immediate one, because it
// only reads. For btst_i the word with the bit number precedes the displacement, and ea_address()
// takes the PC at the moment of the call as its base, so the bit number has to be fetched first or
// the address comes out wrong.
#define TOLN_HANDLERS_BITS(X)                                                                                     \
	TOLN_SHIFT_KIND(X, asl) TOLN_SHIFT_KIND(X, asr) TOLN_SHIFT_KIND(X, lsl) TOLN_SHIFT_KIND(X, lsr)             \
	TOLN_SHIFT_KIND(X, rol) TOLN_SHIFT_KIND(X, ror) TOLN_SHIFT_KIND(X, roxl) TOLN_SHIFT_KIND(X, roxr)           \
	TOLN_EACH_DATA(TOLN_TO_DN, X, mulu, W) TOLN_EACH_DATA(TOLN_TO_DN, X, muls, W)                               \
	TOLN_EACH_DATA(TOLN_TO_DN, X, divu, W) TOLN_EACH_DATA(TOLN_TO_DN, X, divs, W)                               \
	TOLN_BIT_DESTINATIONS(X, btst_r, Dn) X(btst_r, B, Dn, PcD16, 0) X(btst_r, B, Dn, PcX, 0)                    \
	X(btst_r, B, Dn, Imm, 0)                                                                                     \
	TOLN_BIT_DESTINATIONS(X, bchg_r, Dn) TOLN_BIT_DESTINATIONS(X, bclr_r, Dn) TOLN_BIT_DESTINATIONS(X, bset_r, Dn) \
	TOLN_BIT_DESTINATIONS(X, btst_i, Imm) X(btst_i, B, Imm, PcD16, 0) X(btst_i, B, Imm, PcX, 0)                 \
	TOLN_BIT_DESTINATIONS(X, bchg_i, Imm) TOLN_BIT_DESTINATIONS(X, bclr_i, Imm)                                 \
	TOLN_BIT_DESTINATIONS(X, bset_i, Imm)

// movem_rm loads registers and movem_mr stores them, with the memory operand as the listed class.
// Postincrement exists only for loads and predecrement only for stores. The predecrement form also
// reads its register mask in reverse, with bit 0 meaning A7. The mask word has no class; it comes
// before any extension words of the address, which matters for the PC-relative loads.
#define TOLN_MOVEM_SIZE(X, size)                                                                                  \
	TOLN_EACH_CONTROL(TOLN_AS_SOURCE, X, movem_rm, size) X(movem_rm, size, AnPI, None, 0)                       \
	X(movem_rm, size, A7PI, None, 0)                                                                             \
	X(movem_mr, size, None, AnI, 0) X(movem_mr, size, None, AnD16, 0) X(movem_mr, size, None, AnX, 0)            \
	X(movem_mr, size, None, AbsW, 0) X(movem_mr, size, None, AbsL, 0) X(movem_mr, size, None, AnPD, 0)           \
	X(movem_mr, size, None, A7PD, 0)

// movep has one memory mode, a displacement from An. The BCD operations are byte only, so their
// A7PD variants are the ones that step the stack pointer by 2.
#define TOLN_HANDLERS_BLOCK(X)                                                                                    \
	TOLN_MOVEM_SIZE(X, W) TOLN_MOVEM_SIZE(X, L)                                                                 \
	X(movep_rm, W, AnD16, Dn, 0) X(movep_rm, L, AnD16, Dn, 0) X(movep_mr, W, Dn, AnD16, 0)                      \
	X(movep_mr, L, Dn, AnD16, 0)                                                                                 \
	X(abcd, B, Dn, Dn, 0) X(abcd, B, AnPD, AnPD, 0) X(abcd, B, AnPD, A7PD, 0) X(abcd, B, A7PD, AnPD, 0)          \
	X(abcd, B, A7PD, A7PD, 0)                                                                                    \
	X(sbcd, B, Dn, Dn, 0) X(sbcd, B, AnPD, AnPD, 0) X(sbcd, B, AnPD, A7PD, 0) X(sbcd, B, A7PD, AnPD, 0)          \
	X(sbcd, B, A7PD, A7PD, 0)                                                                                    \
	TOLN_EACH_DATA_ALTERABLE(TOLN_AS_DESTINATION, X, nbcd, B)

// The order here sets the handler numbers: the HandlerId enum and handler_keys both expand this
// list, so an entry's position is its id in each. Listing the same form twice fails to compile as
// a repeated enumerator. The static_assert in fill_handler_ids() allows at most 4096 entries
// before its hash table must grow.
#define TOLN_HANDLERS(X)                                                                                          \
	TOLN_HANDLERS_SYSTEM(X) TOLN_HANDLERS_LOGIC(X) TOLN_HANDLERS_MOVE(X) TOLN_HANDLERS_ARITH(X)                 \
	TOLN_HANDLERS_MISC(X) TOLN_HANDLERS_BITS(X) TOLN_HANDLERS_BLOCK(X)

// The register forms compiled code runs most (in our compiled C programs,
// sorting, checksums, arithmetic, recursion and decimal work alike, each
// above about 0.65% of the instructions run), stamped once more per
// register number with the opcode a constant, so that their register fields
// cost nothing at run time: X(F, operation, size, source class, destination
// class, condition, opcode with its register fields 0).  TOLN_PAIR_FORMS
// vary bits 9-11 and 0-2 (64 opcodes each, those that reach the A7 classes
// excepted), TOLN_LOW_FORMS bits 0-2 (8 each).  The generic handlers serve
// every other opcode.
#define TOLN_PAIR_FORMS(X, F)                                                                                     \
	X(F, move, L, Dn, Dn, 0, 0x2000) X(F, move, L, AnD16, Dn, 0, 0x2028) X(F, move, L, Dn, AnPD, 0, 0x2100)      \
	X(F, move, L, An, Dn, 0, 0x2008) X(F, movea, L, An, An, 0, 0x2048) X(F, movea, L, Dn, An, 0, 0x2040)         \
	X(F, move, W, AnI, Dn, 0, 0x3010) X(F, move, W, Dn, AnI, 0, 0x3080) X(F, add_to_dn, L, Dn, Dn, 0, 0xD080)    \
	X(F, sub_to_dn, L, Dn, Dn, 0, 0x9080) X(F, cmp, L, Dn, Dn, 0, 0xB080) X(F, cmp, W, Dn, Dn, 0, 0xB040)        \
	X(F, and_to_dn, L, Dn, Dn, 0, 0xC080) X(F, eor, L, Dn, Dn, 0, 0xB180) X(F, suba, L, Dn, An, 0, 0x91C0)       \
	X(F, addq, L, None, Dn, 0, 0x5080) X(F, subq, L, None, Dn, 0, 0x5180) X(F, addq, L, None, An, 0, 0x5088)
// Only bits 0-2 vary here, because bits 9-11 belong to the operation in these opcodes. 0x4A80
// (tst) already has some of them set, and a register number put there would select another
// instruction. dbcc is listed for condition 1 alone, the one that never ends the loop early.
#define TOLN_LOW_FORMS(X, F)                                                                                      \
	X(F, tst, L, Dn, None, 0, 0x4A80) X(F, clr, L, None, Dn, 0, 0x4280) X(F, clr, W, None, Dn, 0, 0x4240)        \
	X(F, swap, L, None, Dn, 0, 0x4840) X(F, ext, L, None, Dn, 0, 0x48C0) X(F, neg, L, None, Dn, 0, 0x4480)       \
	X(F, dbcc, W, None, Dn, 1, 0x51C8)

// M(args..., high, low) for every register number in the fields a form varies.
#define TOLN_EACH_LOW(M, ...)                                                                                     \
	M(__VA_ARGS__, 0) M(__VA_ARGS__, 1) M(__VA_ARGS__, 2) M(__VA_ARGS__, 3) M(__VA_ARGS__, 4) M(__VA_ARGS__, 5) \
	M(__VA_ARGS__, 6) M(__VA_ARGS__, 7)
// high becomes bits 9-11 and low bits 0-2. For add_to_dn at 0xD080, high 2 and low 3 give 0xD080 |
// 2 << 9 | 3 = 0xD483, which is ADD.L D3,D2. For addq and subq the high field is the quick value
// and not a register: 0x5080 with 3 and 1 gives 0x5681, ADDQ.L #3,D1.
#define TOLN_EACH_HIGH_LOW(M, ...)                                                                                \
	TOLN_EACH_LOW(M, __VA_ARGS__, 0) TOLN_EACH_LOW(M, __VA_ARGS__, 1) TOLN_EACH_LOW(M, __VA_ARGS__, 2)          \
	TOLN_EACH_LOW(M, __VA_ARGS__, 3) TOLN_EACH_LOW(M, __VA_ARGS__, 4) TOLN_EACH_LOW(M, __VA_ARGS__, 5)          \
	TOLN_EACH_LOW(M, __VA_ARGS__, 6) TOLN_EACH_LOW(M, __VA_ARGS__, 7)
// Every stamped register handler as F(op, S, SRC, DST, COND, opcode, high, low).
#define TOLN_PAIR_ONE(F, op, S, SRC, DST, COND, first) TOLN_EACH_HIGH_LOW(F, op, S, SRC, DST, COND, first)
// Passes 0 as high, so the shared formula leaves bits 9-11 of the base opcode as they are: tst
// with low 3 is 0x4A83.
#define TOLN_LOW_ONE(F, op, S, SRC, DST, COND, first) TOLN_EACH_LOW(F, op, S, SRC, DST, COND, first, 0)
// Expanded twice in the label dispatch, once for the table of opcodes and once for the labels. A
// label is stamped for every combination, but its opcode is redirected only if decode() agrees
// with the form. For move L from Dn to AnPD, high 7 gives 0x2F00 and up, where the destination is
// -(A7), so a key with A7PD leaves the generic handler in place.
#define TOLN_REGISTER_HANDLERS(F) TOLN_PAIR_FORMS(TOLN_PAIR_ONE, F) TOLN_LOW_FORMS(TOLN_LOW_ONE, F)
