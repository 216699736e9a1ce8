/*
 * Konami core: the opcode map, its base cycle counts and the postbyte
 * operations.
 *
 * KONAMI_MAIN: X(opcode, handler, cycles).  Postbyte opcodes name
 * kon_opcode2, the form dispatcher, and stand again in KONAMI_POSTBYTE with
 * the stem of their three handlers.  Counts are the base ones: postbyte
 * forms, taken long branches, pushes and pulls, the long RTI frame and the
 * block instructions charge their extra cycles as they run.
 */
#ifndef CPU_KONAMI_KONAMI_OPMAP_H
#define CPU_KONAMI_KONAMI_OPMAP_H

#include <array>

/* Feeds every dispatch table in the core from two lists. Expanded over a row macro, the main list
   fills konami_main and cycles1 purely by position, the opcode number being ignored there, so rows
   must stay in ascending order; map_consistent counts each code once but would accept two swapped
   rows. The postbyte list assigns by opcode, so its order is free. At run time run() calls the
   main handler, then charges the base count; kon_opcode2 in between decodes the postbyte and calls
   the stem's handler. Opcode 0x12 with postbyte 0x24 charges 2 for the form, runs lda_ix, then
   adds its base 2. */
#define KONAMI_MAIN(X)                                                                                         \
	X(0x00, kon_illegal, 1) X(0x01, kon_illegal, 1) X(0x02, kon_illegal, 1) X(0x03, kon_illegal, 1)           \
	X(0x04, kon_illegal, 1) X(0x05, kon_illegal, 1) X(0x06, kon_illegal, 1) X(0x07, kon_illegal, 1)           \
	X(0x08, kon_opcode2, 4) X(0x09, kon_opcode2, 4) X(0x0A, kon_opcode2, 4) X(0x0B, kon_opcode2, 4)           \
	X(0x0C, pshs, 5) X(0x0D, pshu, 5) X(0x0E, puls, 5) X(0x0F, pulu, 5)                                       \
	X(0x10, lda_im, 2) X(0x11, ldb_im, 2) X(0x12, kon_opcode2, 2) X(0x13, kon_opcode2, 2)                     \
	X(0x14, adda_im, 2) X(0x15, addb_im, 2) X(0x16, kon_opcode2, 2) X(0x17, kon_opcode2, 2)                   \
	X(0x18, adca_im, 2) X(0x19, adcb_im, 2) X(0x1A, kon_opcode2, 2) X(0x1B, kon_opcode2, 2)                   \
	X(0x1C, suba_im, 2) X(0x1D, subb_im, 2) X(0x1E, kon_opcode2, 2) X(0x1F, kon_opcode2, 2)                   \
	X(0x20, sbca_im, 2) X(0x21, sbcb_im, 2) X(0x22, kon_opcode2, 2) X(0x23, kon_opcode2, 2)                   \
	X(0x24, anda_im, 2) X(0x25, andb_im, 2) X(0x26, kon_opcode2, 2) X(0x27, kon_opcode2, 2)                   \
	X(0x28, bita_im, 2) X(0x29, bitb_im, 2) X(0x2A, kon_opcode2, 2) X(0x2B, kon_opcode2, 2)                   \
	X(0x2C, eora_im, 2) X(0x2D, eorb_im, 2) X(0x2E, kon_opcode2, 2) X(0x2F, kon_opcode2, 2)                   \
	X(0x30, ora_im, 2) X(0x31, orb_im, 2) X(0x32, kon_opcode2, 2) X(0x33, kon_opcode2, 2)                     \
	X(0x34, cmpa_im, 2) X(0x35, cmpb_im, 2) X(0x36, kon_opcode2, 2) X(0x37, kon_opcode2, 2)                   \
	X(0x38, setline_im, 2) X(0x39, kon_opcode2, 2) X(0x3A, kon_opcode2, 2) X(0x3B, kon_opcode2, 2)            \
	X(0x3C, andcc_op, 3) X(0x3D, orcc_op, 3) X(0x3E, exg_op, 7) X(0x3F, tfr_op, 6)                            \
	X(0x40, ldd_im, 3) X(0x41, kon_opcode2, 3) X(0x42, ldx_im, 3) X(0x43, kon_opcode2, 3)                     \
	X(0x44, ldy_im, 3) X(0x45, kon_opcode2, 3) X(0x46, ldu_im, 3) X(0x47, kon_opcode2, 3)                     \
	X(0x48, lds_im, 3) X(0x49, kon_opcode2, 3) X(0x4A, cmpd_im, 4) X(0x4B, kon_opcode2, 4)                    \
	X(0x4C, cmpx_im, 3) X(0x4D, kon_opcode2, 3) X(0x4E, cmpy_im, 4) X(0x4F, kon_opcode2, 4)                   \
	X(0x50, cmpu_im, 4) X(0x51, kon_opcode2, 4) X(0x52, cmps_im, 4) X(0x53, kon_opcode2, 4)                   \
	X(0x54, addd_im, 4) X(0x55, kon_opcode2, 4) X(0x56, subd_im, 4) X(0x57, kon_opcode2, 4)                   \
	X(0x58, kon_opcode2, 3) X(0x59, kon_opcode2, 3) X(0x5A, kon_opcode2, 3) X(0x5B, kon_opcode2, 3)           \
	X(0x5C, kon_opcode2, 3) X(0x5D, kon_illegal, 1) X(0x5E, kon_illegal, 1) X(0x5F, kon_illegal, 1)           \
	X(0x60, bra, 3) X(0x61, bhi, 3) X(0x62, bcc, 3) X(0x63, bne, 3)                                           \
	X(0x64, bvc, 3) X(0x65, bpl, 3) X(0x66, bge, 3) X(0x67, bgt, 3)                                           \
	X(0x68, lbra, 5) X(0x69, lbhi, 5) X(0x6A, lbcc, 5) X(0x6B, lbne, 5)                                       \
	X(0x6C, lbvc, 5) X(0x6D, lbpl, 5) X(0x6E, lbge, 5) X(0x6F, lbgt, 5)                                       \
	X(0x70, brn, 3) X(0x71, bls, 3) X(0x72, bcs, 3) X(0x73, beq, 3)                                           \
	X(0x74, bvs, 3) X(0x75, bmi, 3) X(0x76, blt, 3) X(0x77, ble, 3)                                           \
	X(0x78, lbrn, 5) X(0x79, lbls, 5) X(0x7A, lbcs, 5) X(0x7B, lbeq, 5)                                       \
	X(0x7C, lbvs, 5) X(0x7D, lbmi, 5) X(0x7E, lblt, 5) X(0x7F, lble, 5)                                       \
	X(0x80, clra, 2) X(0x81, clrb, 2) X(0x82, kon_opcode2, 2) X(0x83, coma, 2)                                \
	X(0x84, comb, 2) X(0x85, kon_opcode2, 2) X(0x86, nega, 2) X(0x87, negb, 2)                                \
	X(0x88, kon_opcode2, 2) X(0x89, inca, 2) X(0x8A, incb, 2) X(0x8B, kon_opcode2, 2)                         \
	X(0x8C, deca, 2) X(0x8D, decb, 2) X(0x8E, kon_opcode2, 2) X(0x8F, rts_op, 5)                              \
	X(0x90, tsta, 2) X(0x91, tstb, 2) X(0x92, kon_opcode2, 2) X(0x93, lsra, 2)                                \
	X(0x94, lsrb, 2) X(0x95, kon_opcode2, 2) X(0x96, rora, 2) X(0x97, rorb, 2)                                \
	X(0x98, kon_opcode2, 2) X(0x99, asra, 2) X(0x9A, asrb, 2) X(0x9B, kon_opcode2, 2)                         \
	X(0x9C, asla, 2) X(0x9D, aslb, 2) X(0x9E, kon_opcode2, 2) X(0x9F, rti_op, 6)                              \
	X(0xA0, rola, 2) X(0xA1, rolb, 2) X(0xA2, kon_opcode2, 2) X(0xA3, kon_opcode2, 4)                         \
	X(0xA4, kon_opcode2, 4) X(0xA5, kon_opcode2, 4) X(0xA6, kon_opcode2, 4) X(0xA7, kon_opcode2, 4)           \
	X(0xA8, kon_opcode2, 2) X(0xA9, kon_opcode2, 2) X(0xAA, bsr_op, 2) X(0xAB, lbsr_op, 2)                    \
	X(0xAC, decbjnz_op, 3) X(0xAD, decxjnz_op, 3) X(0xAE, nop_op, 2) X(0xAF, kon_illegal, 1)                  \
	X(0xB0, abx_op, 3) X(0xB1, daa_op, 2) X(0xB2, sex_op, 2) X(0xB3, mul_op, 11)                              \
	X(0xB4, lmul_op, 22) X(0xB5, divx_op, 11) X(0xB6, bmove_op, 2) X(0xB7, move_op, 4)                        \
	X(0xB8, lsrd_im, 3) X(0xB9, kon_opcode2, 3) X(0xBA, rord_im, 3) X(0xBB, kon_opcode2, 3)                   \
	X(0xBC, asrd_im, 3) X(0xBD, kon_opcode2, 3) X(0xBE, asld_im, 3) X(0xBF, kon_opcode2, 3)                   \
	X(0xC0, rold_im, 3) X(0xC1, kon_opcode2, 3) X(0xC2, clrd, 3) X(0xC3, kon_opcode2, 3)                      \
	X(0xC4, negd, 3) X(0xC5, kon_opcode2, 3) X(0xC6, incd, 3) X(0xC7, kon_opcode2, 3)                         \
	X(0xC8, decd, 3) X(0xC9, kon_opcode2, 3) X(0xCA, tstd, 3) X(0xCB, kon_opcode2, 3)                         \
	X(0xCC, absa, 2) X(0xCD, absb, 2) X(0xCE, absd, 3) X(0xCF, bset_op, 2)                                    \
	X(0xD0, bset2_op, 2) KONAMI_UNDEFINED_D1_FF(X)

/* Emits one whole row of sixteen undefined opcodes in ascending order, by pasting the low digit
   onto the prefix: 0xE becomes 0xE0, 0xE1 and so on up to 0xEF. The argument must therefore be a
   literal such as 0xE; a macro name or an expression would be pasted as it stands and not
   evaluated. X is handed through, so the same row yields a handler, a cycle count or a consistency
   check depending on the caller. The base count of 1 matters: run() loops until konami_ICount is
   no longer positive, so a stretch of nothing but undefined opcodes still uses up the slice. */
#define KONAMI_UNDEFINED_16(X, hi)                                                                             \
	X(hi##0, kon_illegal, 1) X(hi##1, kon_illegal, 1) X(hi##2, kon_illegal, 1) X(hi##3, kon_illegal, 1)       \
	X(hi##4, kon_illegal, 1) X(hi##5, kon_illegal, 1) X(hi##6, kon_illegal, 1) X(hi##7, kon_illegal, 1)       \
	X(hi##8, kon_illegal, 1) X(hi##9, kon_illegal, 1) X(hi##A, kon_illegal, 1) X(hi##B, kon_illegal, 1)       \
	X(hi##C, kon_illegal, 1) X(hi##D, kon_illegal, 1) X(hi##E, kon_illegal, 1) X(hi##F, kon_illegal, 1)
/* Closes the map after 0xD0. Since 0xD0 has a real handler, the rest of its row is spelled out as
   15 entries, and the two full rows add 32: 209 entries up to 0xD0 plus 47 here make the 256 that
   the tables hold. To define an opcode in this range, replace its entry in place rather than
   adding another, or map_consistent sees the code twice and the build stops; one in the 0xE or 0xF
   row first needs that row written out. If the new entry names kon_opcode2, it must also be listed
   in KONAMI_POSTBYTE, because the same check compares both lists. */
#define KONAMI_UNDEFINED_D1_FF(X)                                                                              \
	X(0xD1, kon_illegal, 1) X(0xD2, kon_illegal, 1) X(0xD3, kon_illegal, 1) X(0xD4, kon_illegal, 1)           \
	X(0xD5, kon_illegal, 1) X(0xD6, kon_illegal, 1) X(0xD7, kon_illegal, 1) X(0xD8, kon_illegal, 1)           \
	X(0xD9, kon_illegal, 1) X(0xDA, kon_illegal, 1) X(0xDB, kon_illegal, 1) X(0xDC, kon_illegal, 1)           \
	X(0xDD, kon_illegal, 1) X(0xDE, kon_illegal, 1) X(0xDF, kon_illegal, 1)                                   \
	KONAMI_UNDEFINED_16(X, 0xE) KONAMI_UNDEFINED_16(X, 0xF)

/* The postbyte opcodes: P(opcode, stem) names stem_ix, stem_di and stem_ex;
 * L(opcode, stem) an LEA, which has stem_ix alone. */
#define KONAMI_POSTBYTE(P, L)                                                                                  \
	L(0x08, leax) L(0x09, leay) L(0x0A, leau) L(0x0B, leas)                                                   \
	P(0x12, lda) P(0x13, ldb) P(0x16, adda) P(0x17, addb) P(0x1A, adca) P(0x1B, adcb)                         \
	P(0x1E, suba) P(0x1F, subb) P(0x22, sbca) P(0x23, sbcb) P(0x26, anda) P(0x27, andb)                       \
	P(0x2A, bita) P(0x2B, bitb) P(0x2E, eora) P(0x2F, eorb) P(0x32, ora) P(0x33, orb)                         \
	P(0x36, cmpa) P(0x37, cmpb) P(0x39, setline) P(0x3A, sta) P(0x3B, stb)                                    \
	P(0x41, ldd) P(0x43, ldx) P(0x45, ldy) P(0x47, ldu) P(0x49, lds) P(0x4B, cmpd)                            \
	P(0x4D, cmpx) P(0x4F, cmpy) P(0x51, cmpu) P(0x53, cmps) P(0x55, addd) P(0x57, subd)                       \
	P(0x58, std) P(0x59, stx) P(0x5A, sty) P(0x5B, stu) P(0x5C, sts)                                          \
	P(0x82, clr) P(0x85, com) P(0x88, neg) P(0x8B, inc) P(0x8E, dec)                                          \
	P(0x92, tst) P(0x95, lsr) P(0x98, ror) P(0x9B, asr) P(0x9E, asl)                                          \
	P(0xA2, rol) P(0xA3, lsrw) P(0xA4, rorw) P(0xA5, asrw) P(0xA6, aslw) P(0xA7, rolw)                        \
	P(0xA8, jmp) P(0xA9, jsr)                                                                                 \
	P(0xB9, lsrd) P(0xBB, rord) P(0xBD, asrd) P(0xBF, asld) P(0xC1, rold)                                     \
	P(0xC3, clrw) P(0xC5, negw) P(0xC7, incw) P(0xC9, decw) P(0xCB, tstw)

#endif
