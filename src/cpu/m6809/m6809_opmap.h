/*
 * Motorola 6809 core: opcode map and cycle counts.
 *
 * X(opcode, handler, cycles).  Indexed counts are those of the ,R form (the
 * postbyte decoder adds each form's extra), long conditional branches give
 * the not-taken count (a taken one adds 1), RTI the short frame (the long one
 * adds 9), PSH/PUL the empty mask (each byte moved adds 1).  The prefixes
 * charge nothing themselves: the page-2 and page-3 entries give the cost of
 * the whole instruction.
 */
#ifndef CPU_M6809_M6809_OPMAP_H
#define CPU_M6809_M6809_OPMAP_H

#include <array>

// Lists each opcode once as data, and every user supplies its own X to turn the entries into label
// tables, handler bodies, switch cases or compile-time checks. The loop charges an entry's count
// plus whatever the handler returns, while the indexed decoder charges its extra directly: 0xA6
// with an 8-bit offset costs 4 + 1 = 5. Entries must stay in ascending order, because the loop's
// label table is filled by position and not by the code written in the entry. The tables after the
// lists are computed from them, so they follow any edit.
#define M6809_PAGE1(X)                                                                                        \
	X(0x00, neg_di, 6) X(0x01, illegal, 2) X(0x02, illegal, 2) X(0x03, com_di, 6)                           \
	X(0x04, lsr_di, 6) X(0x05, illegal, 2) X(0x06, ror_di, 6) X(0x07, asr_di, 6)                             \
	X(0x08, asl_di, 6) X(0x09, rol_di, 6) X(0x0A, dec_di, 6) X(0x0B, illegal, 2)                             \
	X(0x0C, inc_di, 6) X(0x0D, tst_di, 6) X(0x0E, jmp_di, 3) X(0x0F, clr_di, 6)                              \
	X(0x10, prefix_page2, 0) X(0x11, prefix_page3, 0) X(0x12, nop, 2) X(0x13, sync_op, 4)                    \
	X(0x14, illegal, 2) X(0x15, illegal, 2) X(0x16, lbra, 5) X(0x17, lbsr, 9)                                \
	X(0x18, illegal, 2) X(0x19, daa, 2) X(0x1A, orcc, 3) X(0x1B, illegal, 2)                                 \
	X(0x1C, andcc, 3) X(0x1D, sex, 2) X(0x1E, exg, 8) X(0x1F, tfr, 6)                                        \
	X(0x20, bra, 3) X(0x21, brn, 3) X(0x22, bhi, 3) X(0x23, bls, 3)                                          \
	X(0x24, bcc, 3) X(0x25, bcs, 3) X(0x26, bne, 3) X(0x27, beq, 3)                                          \
	X(0x28, bvc, 3) X(0x29, bvs, 3) X(0x2A, bpl, 3) X(0x2B, bmi, 3)                                          \
	X(0x2C, bge, 3) X(0x2D, blt, 3) X(0x2E, bgt, 3) X(0x2F, ble, 3)                                          \
	X(0x30, leax, 4) X(0x31, leay, 4) X(0x32, leas, 4) X(0x33, leau, 4)                                      \
	X(0x34, pshs, 5) X(0x35, puls, 5) X(0x36, pshu, 5) X(0x37, pulu, 5)                                      \
	X(0x38, illegal, 2) X(0x39, rts, 5) X(0x3A, abx, 3) X(0x3B, rti, 6)                                      \
	X(0x3C, cwai, 20) X(0x3D, mul, 11) X(0x3E, illegal, 2) X(0x3F, swi, 19)                                  \
	X(0x40, nega, 2) X(0x41, illegal, 2) X(0x42, illegal, 2) X(0x43, coma, 2)                                \
	X(0x44, lsra, 2) X(0x45, illegal, 2) X(0x46, rora, 2) X(0x47, asra, 2)                                   \
	X(0x48, asla, 2) X(0x49, rola, 2) X(0x4A, deca, 2) X(0x4B, illegal, 2)                                   \
	X(0x4C, inca, 2) X(0x4D, tsta, 2) X(0x4E, illegal, 2) X(0x4F, clra, 2)                                   \
	X(0x50, negb, 2) X(0x51, illegal, 2) X(0x52, illegal, 2) X(0x53, comb, 2)                                \
	X(0x54, lsrb, 2) X(0x55, illegal, 2) X(0x56, rorb, 2) X(0x57, asrb, 2)                                   \
	X(0x58, aslb, 2) X(0x59, rolb, 2) X(0x5A, decb, 2) X(0x5B, illegal, 2)                                   \
	X(0x5C, incb, 2) X(0x5D, tstb, 2) X(0x5E, illegal, 2) X(0x5F, clrb, 2)                                   \
	X(0x60, neg_ix, 6) X(0x61, illegal, 2) X(0x62, illegal, 2) X(0x63, com_ix, 6)                            \
	X(0x64, lsr_ix, 6) X(0x65, illegal, 2) X(0x66, ror_ix, 6) X(0x67, asr_ix, 6)                             \
	X(0x68, asl_ix, 6) X(0x69, rol_ix, 6) X(0x6A, dec_ix, 6) X(0x6B, illegal, 2)                             \
	X(0x6C, inc_ix, 6) X(0x6D, tst_ix, 6) X(0x6E, jmp_ix, 3) X(0x6F, clr_ix, 6)                              \
	X(0x70, neg_ex, 7) X(0x71, illegal, 2) X(0x72, illegal, 2) X(0x73, com_ex, 7)                            \
	X(0x74, lsr_ex, 7) X(0x75, illegal, 2) X(0x76, ror_ex, 7) X(0x77, asr_ex, 7)                             \
	X(0x78, asl_ex, 7) X(0x79, rol_ex, 7) X(0x7A, dec_ex, 7) X(0x7B, illegal, 2)                             \
	X(0x7C, inc_ex, 7) X(0x7D, tst_ex, 7) X(0x7E, jmp_ex, 4) X(0x7F, clr_ex, 7)                              \
	X(0x80, suba_im, 2) X(0x81, cmpa_im, 2) X(0x82, sbca_im, 2) X(0x83, subd_im, 4)                          \
	X(0x84, anda_im, 2) X(0x85, bita_im, 2) X(0x86, lda_im, 2) X(0x87, sta_im, 2)                            \
	X(0x88, eora_im, 2) X(0x89, adca_im, 2) X(0x8A, ora_im, 2) X(0x8B, adda_im, 2)                           \
	X(0x8C, cmpx_im, 4) X(0x8D, bsr, 7) X(0x8E, ldx_im, 3) X(0x8F, stx_im, 2)                                \
	X(0x90, suba_di, 4) X(0x91, cmpa_di, 4) X(0x92, sbca_di, 4) X(0x93, subd_di, 6)                          \
	X(0x94, anda_di, 4) X(0x95, bita_di, 4) X(0x96, lda_di, 4) X(0x97, sta_di, 4)                            \
	X(0x98, eora_di, 4) X(0x99, adca_di, 4) X(0x9A, ora_di, 4) X(0x9B, adda_di, 4)                           \
	X(0x9C, cmpx_di, 6) X(0x9D, jsr_di, 7) X(0x9E, ldx_di, 5) X(0x9F, stx_di, 5)                             \
	X(0xA0, suba_ix, 4) X(0xA1, cmpa_ix, 4) X(0xA2, sbca_ix, 4) X(0xA3, subd_ix, 6)                          \
	X(0xA4, anda_ix, 4) X(0xA5, bita_ix, 4) X(0xA6, lda_ix, 4) X(0xA7, sta_ix, 4)                            \
	X(0xA8, eora_ix, 4) X(0xA9, adca_ix, 4) X(0xAA, ora_ix, 4) X(0xAB, adda_ix, 4)                           \
	X(0xAC, cmpx_ix, 6) X(0xAD, jsr_ix, 7) X(0xAE, ldx_ix, 5) X(0xAF, stx_ix, 5)                             \
	X(0xB0, suba_ex, 5) X(0xB1, cmpa_ex, 5) X(0xB2, sbca_ex, 5) X(0xB3, subd_ex, 7)                          \
	X(0xB4, anda_ex, 5) X(0xB5, bita_ex, 5) X(0xB6, lda_ex, 5) X(0xB7, sta_ex, 5)                            \
	X(0xB8, eora_ex, 5) X(0xB9, adca_ex, 5) X(0xBA, ora_ex, 5) X(0xBB, adda_ex, 5)                           \
	X(0xBC, cmpx_ex, 7) X(0xBD, jsr_ex, 8) X(0xBE, ldx_ex, 6) X(0xBF, stx_ex, 6)                             \
	X(0xC0, subb_im, 2) X(0xC1, cmpb_im, 2) X(0xC2, sbcb_im, 2) X(0xC3, addd_im, 4)                          \
	X(0xC4, andb_im, 2) X(0xC5, bitb_im, 2) X(0xC6, ldb_im, 2) X(0xC7, stb_im, 2)                            \
	X(0xC8, eorb_im, 2) X(0xC9, adcb_im, 2) X(0xCA, orb_im, 2) X(0xCB, addb_im, 2)                           \
	X(0xCC, ldd_im, 3) X(0xCD, std_im, 2) X(0xCE, ldu_im, 3) X(0xCF, stu_im, 3)                              \
	X(0xD0, subb_di, 4) X(0xD1, cmpb_di, 4) X(0xD2, sbcb_di, 4) X(0xD3, addd_di, 6)                          \
	X(0xD4, andb_di, 4) X(0xD5, bitb_di, 4) X(0xD6, ldb_di, 4) X(0xD7, stb_di, 4)                            \
	X(0xD8, eorb_di, 4) X(0xD9, adcb_di, 4) X(0xDA, orb_di, 4) X(0xDB, addb_di, 4)                           \
	X(0xDC, ldd_di, 5) X(0xDD, std_di, 5) X(0xDE, ldu_di, 5) X(0xDF, stu_di, 5)                              \
	X(0xE0, subb_ix, 4) X(0xE1, cmpb_ix, 4) X(0xE2, sbcb_ix, 4) X(0xE3, addd_ix, 6)                          \
	X(0xE4, andb_ix, 4) X(0xE5, bitb_ix, 4) X(0xE6, ldb_ix, 4) X(0xE7, stb_ix, 4)                            \
	X(0xE8, eorb_ix, 4) X(0xE9, adcb_ix, 4) X(0xEA, orb_ix, 4) X(0xEB, addb_ix, 4)                           \
	X(0xEC, ldd_ix, 5) X(0xED, std_ix, 5) X(0xEE, ldu_ix, 5) X(0xEF, stu_ix, 5)                              \
	X(0xF0, subb_ex, 5) X(0xF1, cmpb_ex, 5) X(0xF2, sbcb_ex, 5) X(0xF3, addd_ex, 7)                          \
	X(0xF4, andb_ex, 5) X(0xF5, bitb_ex, 5) X(0xF6, ldb_ex, 5) X(0xF7, stb_ex, 5)                            \
	X(0xF8, eorb_ex, 5) X(0xF9, adcb_ex, 5) X(0xFA, orb_ex, 5) X(0xFB, addb_ex, 5)                           \
	X(0xFC, ldd_ex, 6) X(0xFD, std_ex, 6) X(0xFE, ldu_ex, 6) X(0xFF, stu_ex, 6)

/* Page 2 (prefix 0x10); second bytes not listed are undefined. */
#define M6809_PAGE2(X)                                                                                        \
	X(0x21, lbrn, 5) X(0x22, lbhi, 5) X(0x23, lbls, 5) X(0x24, lbcc, 5) X(0x25, lbcs, 5)                     \
	X(0x26, lbne, 5) X(0x27, lbeq, 5) X(0x28, lbvc, 5) X(0x29, lbvs, 5) X(0x2A, lbpl, 5)                     \
	X(0x2B, lbmi, 5) X(0x2C, lbge, 5) X(0x2D, lblt, 5) X(0x2E, lbgt, 5) X(0x2F, lble, 5)                     \
	X(0x3F, swi2, 20)                                                                                         \
	X(0x83, cmpd_im, 5) X(0x93, cmpd_di, 7) X(0xA3, cmpd_ix, 7) X(0xB3, cmpd_ex, 8)                          \
	X(0x8C, cmpy_im, 5) X(0x9C, cmpy_di, 7) X(0xAC, cmpy_ix, 7) X(0xBC, cmpy_ex, 8)                          \
	X(0x8E, ldy_im, 4) X(0x9E, ldy_di, 6) X(0xAE, ldy_ix, 6) X(0xBE, ldy_ex, 7)                              \
	X(0x8F, sty_im, 4) X(0x9F, sty_di, 6) X(0xAF, sty_ix, 6) X(0xBF, sty_ex, 7)                              \
	X(0xCE, lds_im, 4) X(0xDE, lds_di, 4) X(0xEE, lds_ix, 6) X(0xFE, lds_ex, 7)                              \
	X(0xCF, sts_im, 4) X(0xDF, sts_di, 4) X(0xEF, sts_ix, 6) X(0xFF, sts_ex, 7)

/* Page 3 (prefix 0x11); second bytes not listed are undefined. */
#define M6809_PAGE3(X)                                                                                        \
	X(0x3F, swi3, 20)                                                                                         \
	X(0x83, cmpu_im, 5) X(0x93, cmpu_di, 7) X(0xA3, cmpu_ix, 7) X(0xB3, cmpu_ex, 8)                          \
	X(0x8C, cmps_im, 5) X(0x9C, cmps_di, 7) X(0xAC, cmps_ix, 7) X(0xBC, cmps_ex, 8)

namespace {

/* Which second bytes a prefix page defines. */
#define M6809_MARK_DEFINED(code, name, cycles) t[code] = true;
// Tells prefix_undefined where a run of undefined pairs stops. It is built from the same list as
// the switch in prefix_page2, so the two cannot disagree about a second byte; if they did, a real
// instruction could be skipped as an empty pair. For example, 0x10 0x8E is marked, so the run ends
// with PC still on the prefix and the loop executes ldy_im, while 0x10 0x12 is not marked and PC
// moves on by two at no cost.
constexpr std::array<bool, 256> page2_defined = [] {
	// The braces set every element to false, so a second byte counts as undefined unless the list
	// names it. The 40 entries of page 2 leave 216 such bytes.
	std::array<bool, 256> t{};
	// Expands to one assignment per entry, such as t[0x21] = true, and ignores the handler and the
	// cycles. A code listed twice would go unnoticed here, but it would stop the build in
	// prefix_page2 as a duplicate case label.
	M6809_PAGE2(M6809_MARK_DEFINED)
	return t;
}();
// Page 3 needs its own table because the same second byte can be defined after one prefix and not
// after the other: 0x8E is ldy_im after 0x10 but undefined after 0x11, while 0x83 is defined after
// both. prefix_undefined picks the table by the prefix it has just read, so a new prefixed opcode
// belongs in the list of its own page only.
constexpr std::array<bool, 256> page3_defined = [] {
	// Starts all false, as for page 2; the nine entries of page 3 leave 247 second bytes
	// undefined.
	std::array<bool, 256> t{};
	// Neither page lists 0x10 or 0x11 as a second byte, so two prefixes in a row form an undefined
	// pair and the second does not start a new instruction. The bytes 0x10 0x10 0x8E thus skip two
	// bytes and then run 0x8E from page 1, which is ldx_im and not ldy_im.
	M6809_PAGE3(M6809_MARK_DEFINED)
	return t;
}();
#undef M6809_MARK_DEFINED

/* The page-1 map must name every opcode exactly once. */
#define M6809_COUNT_ENTRY(code, name, cycles) t[code] += 1;
// Evaluated while compiling, so it costs nothing at run time. A code above 0xFF would index past
// the array, which a constant expression does not allow, so that mistake stops the build as well.
constexpr bool page1_complete = [] {
	// Counters and not flags, because a flag could not tell a second entry from the first: a
	// missing opcode stays at 0 and a repeated one reaches 2, and both must fail.
	std::array<int, 256> t{};
	// Only coverage is counted, not order. If the entries for 0x12 and 0x13 changed places, every
	// count would still be 1, yet position 0x12 of the loop's label table would hold the body of
	// 0x13, and a nop would run sync_op. Keep the list sorted by hand when editing it.
	M6809_PAGE1(M6809_COUNT_ENTRY)
	for (int n : t)
		if (n != 1) return false;
	// Reached only when all 256 counters are exactly 1, which also means that the list has exactly
	// 256 entries and fills both label tables of the loop to the end.
	return true;
}();
#undef M6809_COUNT_ENTRY
// The loop jumps through its tables without testing the entry. A list that was too short would
// leave null pointers at the end of both the opcode table and the one used while a request is
// latched, and the high opcodes would jump to them. An undefined page-1 opcode therefore still
// needs an entry, which names illegal as its handler.
static_assert(page1_complete, "page-1 opcode map must cover each opcode once");

}  // namespace

#endif
