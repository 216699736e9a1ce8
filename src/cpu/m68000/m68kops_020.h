// Instructions of the 68010 and 68020, which this core refuses.
// Rows X(handler, mask, match, cycles 68000, cycles 68010, cycles 68EC020/68020)
// and handler stamps STAMP(handler, (implementation)).  Written by tools/gen_rows.py.
#pragma once

// Lists the opcode patterns of this family as an X-macro, so one list yields both handler
// declarations and table rows. An opcode belongs to a row when opcode & mask equals match: 0x4303
// & 0xF1F8 is 0x4100, so it selects m68k_op_chk_32_d, whose two register fields are free. Patterns
// may overlap, as 0x0E1F fits both moves_8_pi and moves_8_pi7, but overlapping rows here carry
// equal cycles and the same behaviour. A zero cycle count marks a processor without the
// instruction, hence zero throughout the 68000 column. The last row ends in a backslash, so the
// blank line after it must stay to close the macro.
#define M68K_ROWS_020(X) \
	X(m68k_op_moves_8_ai, 0xFFF8, 0x0E10, 0, 22, 9) \
	X(m68k_op_moves_8_pi, 0xFFF8, 0x0E18, 0, 22, 9) \
	X(m68k_op_moves_8_pd, 0xFFF8, 0x0E20, 0, 24, 10) \
	X(m68k_op_moves_8_di, 0xFFF8, 0x0E28, 0, 26, 10) \
	X(m68k_op_moves_8_ix, 0xFFF8, 0x0E30, 0, 28, 12) \
	X(m68k_op_moves_8_aw, 0xFFFF, 0x0E38, 0, 26, 9) \
	X(m68k_op_moves_8_al, 0xFFFF, 0x0E39, 0, 30, 9) \
	X(m68k_op_moves_8_pi7, 0xFFFF, 0x0E1F, 0, 22, 9) \
	X(m68k_op_moves_8_pd7, 0xFFFF, 0x0E27, 0, 24, 10) \
	X(m68k_op_moves_16_ai, 0xFFF8, 0x0E50, 0, 22, 9) \
	X(m68k_op_moves_16_pi, 0xFFF8, 0x0E58, 0, 22, 9) \
	X(m68k_op_moves_16_pd, 0xFFF8, 0x0E60, 0, 24, 10) \
	X(m68k_op_moves_16_di, 0xFFF8, 0x0E68, 0, 26, 10) \
	X(m68k_op_moves_16_ix, 0xFFF8, 0x0E70, 0, 28, 12) \
	X(m68k_op_moves_16_aw, 0xFFFF, 0x0E78, 0, 26, 9) \
	X(m68k_op_moves_16_al, 0xFFFF, 0x0E79, 0, 30, 9) \
	X(m68k_op_moves_32_ai, 0xFFF8, 0x0E90, 0, 26, 9) \
	X(m68k_op_moves_32_pi, 0xFFF8, 0x0E98, 0, 26, 9) \
	X(m68k_op_moves_32_pd, 0xFFF8, 0x0EA0, 0, 28, 10) \
	X(m68k_op_moves_32_di, 0xFFF8, 0x0EA8, 0, 30, 10) \
	X(m68k_op_moves_32_ix, 0xFFF8, 0x0EB0, 0, 32, 12) \
	X(m68k_op_moves_32_aw, 0xFFFF, 0x0EB8, 0, 30, 9) \
	X(m68k_op_moves_32_al, 0xFFFF, 0x0EB9, 0, 34, 9) \
	X(m68k_op_movec_cr_32, 0xFFFF, 0x4E7A, 0, 12, 6) \
	X(m68k_op_movec_rc_32, 0xFFFF, 0x4E7B, 0, 10, 12) \
	X(m68k_op_rtd_32, 0xFFFF, 0x4E74, 0, 16, 10) \
	X(m68k_op_bkpt, 0xFFF8, 0x4848, 0, 10, 10) \
	X(m68k_op_chk_32_d, 0xF1F8, 0x4100, 0, 0, 8) \
	X(m68k_op_chk_32_ai, 0xF1F8, 0x4110, 0, 0, 12) \
	X(m68k_op_chk_32_pi, 0xF1F8, 0x4118, 0, 0, 12) \
	X(m68k_op_chk_32_pd, 0xF1F8, 0x4120, 0, 0, 13) \
	X(m68k_op_chk_32_di, 0xF1F8, 0x4128, 0, 0, 13) \
	X(m68k_op_chk_32_ix, 0xF1F8, 0x4130, 0, 0, 15) \
	X(m68k_op_chk_32_aw, 0xF1FF, 0x4138, 0, 0, 12) \
	X(m68k_op_chk_32_al, 0xF1FF, 0x4139, 0, 0, 12) \
	X(m68k_op_chk_32_pcdi, 0xF1FF, 0x413A, 0, 0, 13) \
	X(m68k_op_chk_32_pcix, 0xF1FF, 0x413B, 0, 0, 15) \
	X(m68k_op_chk_32_i, 0xF1FF, 0x413C, 0, 0, 12) \
	X(m68k_op_chk2_cmp2_8_ai, 0xFFF8, 0x00D0, 0, 0, 22) \
	X(m68k_op_chk2_cmp2_8_di, 0xFFF8, 0x00E8, 0, 0, 23) \
	X(m68k_op_chk2_cmp2_8_ix, 0xFFF8, 0x00F0, 0, 0, 25) \
	X(m68k_op_chk2_cmp2_8_aw, 0xFFFF, 0x00F8, 0, 0, 22) \
	X(m68k_op_chk2_cmp2_8_al, 0xFFFF, 0x00F9, 0, 0, 22) \
	X(m68k_op_chk2_cmp2_8_pcdi, 0xFFFF, 0x00FA, 0, 0, 23) \
	X(m68k_op_chk2_cmp2_8_pcix, 0xFFFF, 0x00FB, 0, 0, 25) \
	X(m68k_op_chk2_cmp2_16_ai, 0xFFF8, 0x02D0, 0, 0, 22) \
	X(m68k_op_chk2_cmp2_16_di, 0xFFF8, 0x02E8, 0, 0, 23) \
	X(m68k_op_chk2_cmp2_16_ix, 0xFFF8, 0x02F0, 0, 0, 25) \
	X(m68k_op_chk2_cmp2_16_aw, 0xFFFF, 0x02F8, 0, 0, 22) \
	X(m68k_op_chk2_cmp2_16_al, 0xFFFF, 0x02F9, 0, 0, 22) \
	X(m68k_op_chk2_cmp2_16_pcdi, 0xFFFF, 0x02FA, 0, 0, 23) \
	X(m68k_op_chk2_cmp2_16_pcix, 0xFFFF, 0x02FB, 0, 0, 25) \
	X(m68k_op_chk2_cmp2_32_ai, 0xFFF8, 0x04D0, 0, 0, 22) \
	X(m68k_op_chk2_cmp2_32_di, 0xFFF8, 0x04E8, 0, 0, 23) \
	X(m68k_op_chk2_cmp2_32_ix, 0xFFF8, 0x04F0, 0, 0, 25) \
	X(m68k_op_chk2_cmp2_32_aw, 0xFFFF, 0x04F8, 0, 0, 22) \
	X(m68k_op_chk2_cmp2_32_al, 0xFFFF, 0x04F9, 0, 0, 22) \
	X(m68k_op_chk2_cmp2_32_pcdi, 0xFFFF, 0x04FA, 0, 0, 23) \
	X(m68k_op_chk2_cmp2_32_pcix, 0xFFFF, 0x04FB, 0, 0, 25) \
	X(m68k_op_cas_8_ai, 0xFFF8, 0x0AD0, 0, 0, 16) \
	X(m68k_op_cas_8_pi, 0xFFF8, 0x0AD8, 0, 0, 16) \
	X(m68k_op_cas_8_pd, 0xFFF8, 0x0AE0, 0, 0, 17) \
	X(m68k_op_cas_8_di, 0xFFF8, 0x0AE8, 0, 0, 17) \
	X(m68k_op_cas_8_ix, 0xFFF8, 0x0AF0, 0, 0, 19) \
	X(m68k_op_cas_8_aw, 0xFFFF, 0x0AF8, 0, 0, 16) \
	X(m68k_op_cas_8_al, 0xFFFF, 0x0AF9, 0, 0, 16) \
	X(m68k_op_cas_8_pi7, 0xFFFF, 0x0ADF, 0, 0, 16) \
	X(m68k_op_cas_8_pd7, 0xFFFF, 0x0AE7, 0, 0, 17) \
	X(m68k_op_cas_16_ai, 0xFFF8, 0x0CD0, 0, 0, 16) \
	X(m68k_op_cas_16_pi, 0xFFF8, 0x0CD8, 0, 0, 16) \
	X(m68k_op_cas_16_pd, 0xFFF8, 0x0CE0, 0, 0, 17) \
	X(m68k_op_cas_16_di, 0xFFF8, 0x0CE8, 0, 0, 17) \
	X(m68k_op_cas_16_ix, 0xFFF8, 0x0CF0, 0, 0, 19) \
	X(m68k_op_cas_16_aw, 0xFFFF, 0x0CF8, 0, 0, 16) \
	X(m68k_op_cas_16_al, 0xFFFF, 0x0CF9, 0, 0, 16) \
	X(m68k_op_cas_32_ai, 0xFFF8, 0x0ED0, 0, 0, 16) \
	X(m68k_op_cas_32_pi, 0xFFF8, 0x0ED8, 0, 0, 16) \
	X(m68k_op_cas_32_pd, 0xFFF8, 0x0EE0, 0, 0, 17) \
	X(m68k_op_cas_32_di, 0xFFF8, 0x0EE8, 0, 0, 17) \
	X(m68k_op_cas_32_ix, 0xFFF8, 0x0EF0, 0, 0, 19) \
	X(m68k_op_cas_32_aw, 0xFFFF, 0x0EF8, 0, 0, 16) \
	X(m68k_op_cas_32_al, 0xFFFF, 0x0EF9, 0, 0, 16) \
	X(m68k_op_cas2_16, 0xFFFF, 0x0CFC, 0, 0, 12) \
	X(m68k_op_cas2_32, 0xFFFF, 0x0EFC, 0, 0, 12) \
	X(m68k_op_mull_32_d, 0xFFF8, 0x4C00, 0, 0, 43) \
	X(m68k_op_mull_32_ai, 0xFFF8, 0x4C10, 0, 0, 47) \
	X(m68k_op_mull_32_pi, 0xFFF8, 0x4C18, 0, 0, 47) \
	X(m68k_op_mull_32_pd, 0xFFF8, 0x4C20, 0, 0, 48) \
	X(m68k_op_mull_32_di, 0xFFF8, 0x4C28, 0, 0, 48) \
	X(m68k_op_mull_32_ix, 0xFFF8, 0x4C30, 0, 0, 50) \
	X(m68k_op_mull_32_aw, 0xFFFF, 0x4C38, 0, 0, 47) \
	X(m68k_op_mull_32_al, 0xFFFF, 0x4C39, 0, 0, 47) \
	X(m68k_op_mull_32_pcdi, 0xFFFF, 0x4C3A, 0, 0, 48) \
	X(m68k_op_mull_32_pcix, 0xFFFF, 0x4C3B, 0, 0, 50) \
	X(m68k_op_mull_32_i, 0xFFFF, 0x4C3C, 0, 0, 47) \
	X(m68k_op_divl_32_d, 0xFFF8, 0x4C40, 0, 0, 84) \
	X(m68k_op_divl_32_ai, 0xFFF8, 0x4C50, 0, 0, 88) \
	X(m68k_op_divl_32_pi, 0xFFF8, 0x4C58, 0, 0, 88) \
	X(m68k_op_divl_32_pd, 0xFFF8, 0x4C60, 0, 0, 89) \
	X(m68k_op_divl_32_di, 0xFFF8, 0x4C68, 0, 0, 89) \
	X(m68k_op_divl_32_ix, 0xFFF8, 0x4C70, 0, 0, 91) \
	X(m68k_op_divl_32_aw, 0xFFFF, 0x4C78, 0, 0, 88) \
	X(m68k_op_divl_32_al, 0xFFFF, 0x4C79, 0, 0, 88) \
	X(m68k_op_divl_32_pcdi, 0xFFFF, 0x4C7A, 0, 0, 89) \
	X(m68k_op_divl_32_pcix, 0xFFFF, 0x4C7B, 0, 0, 91) \
	X(m68k_op_divl_32_i, 0xFFFF, 0x4C7C, 0, 0, 88) \
	X(m68k_op_extb_32, 0xFFF8, 0x49C0, 0, 0, 4) \
	X(m68k_op_pack_16_rr, 0xF1F8, 0x8140, 0, 0, 6) \
	X(m68k_op_pack_16_mm, 0xF1F8, 0x8148, 0, 0, 13) \
	X(m68k_op_pack_16_mm_ay7, 0xF1FF, 0x814F, 0, 0, 13) \
	X(m68k_op_pack_16_mm_ax7, 0xFFF8, 0x8F48, 0, 0, 13) \
	X(m68k_op_pack_16_mm_axy7, 0xFFFF, 0x8F4F, 0, 0, 13) \
	X(m68k_op_unpk_16_rr, 0xF1F8, 0x8180, 0, 0, 8) \
	X(m68k_op_unpk_16_mm, 0xF1F8, 0x8188, 0, 0, 13) \
	X(m68k_op_unpk_16_mm_ay7, 0xF1FF, 0x818F, 0, 0, 13) \
	X(m68k_op_unpk_16_mm_ax7, 0xFFF8, 0x8F88, 0, 0, 13) \
	X(m68k_op_unpk_16_mm_axy7, 0xFFFF, 0x8F8F, 0, 0, 13) \
	X(m68k_op_bftst_32_d, 0xFFF8, 0xE8C0, 0, 0, 6) \
	X(m68k_op_bftst_32_ai, 0xFFF8, 0xE8D0, 0, 0, 10) \
	X(m68k_op_bftst_32_di, 0xFFF8, 0xE8E8, 0, 0, 11) \
	X(m68k_op_bftst_32_ix, 0xFFF8, 0xE8F0, 0, 0, 13) \
	X(m68k_op_bftst_32_aw, 0xFFFF, 0xE8F8, 0, 0, 10) \
	X(m68k_op_bftst_32_al, 0xFFFF, 0xE8F9, 0, 0, 10) \
	X(m68k_op_bftst_32_pcdi, 0xFFFF, 0xE8FA, 0, 0, 11) \
	X(m68k_op_bftst_32_pcix, 0xFFFF, 0xE8FB, 0, 0, 13) \
	X(m68k_op_bfextu_32_d, 0xFFF8, 0xE9C0, 0, 0, 8) \
	X(m68k_op_bfextu_32_ai, 0xFFF8, 0xE9D0, 0, 0, 12) \
	X(m68k_op_bfextu_32_di, 0xFFF8, 0xE9E8, 0, 0, 13) \
	X(m68k_op_bfextu_32_ix, 0xFFF8, 0xE9F0, 0, 0, 15) \
	X(m68k_op_bfextu_32_aw, 0xFFFF, 0xE9F8, 0, 0, 12) \
	X(m68k_op_bfextu_32_al, 0xFFFF, 0xE9F9, 0, 0, 12) \
	X(m68k_op_bfextu_32_pcdi, 0xFFFF, 0xE9FA, 0, 0, 13) \
	X(m68k_op_bfextu_32_pcix, 0xFFFF, 0xE9FB, 0, 0, 15) \
	X(m68k_op_bfexts_32_d, 0xFFF8, 0xEBC0, 0, 0, 8) \
	X(m68k_op_bfexts_32_ai, 0xFFF8, 0xEBD0, 0, 0, 12) \
	X(m68k_op_bfexts_32_di, 0xFFF8, 0xEBE8, 0, 0, 13) \
	X(m68k_op_bfexts_32_ix, 0xFFF8, 0xEBF0, 0, 0, 15) \
	X(m68k_op_bfexts_32_aw, 0xFFFF, 0xEBF8, 0, 0, 12) \
	X(m68k_op_bfexts_32_al, 0xFFFF, 0xEBF9, 0, 0, 12) \
	X(m68k_op_bfexts_32_pcdi, 0xFFFF, 0xEBFA, 0, 0, 13) \
	X(m68k_op_bfexts_32_pcix, 0xFFFF, 0xEBFB, 0, 0, 15) \
	X(m68k_op_bfffo_32_d, 0xFFF8, 0xEDC0, 0, 0, 18) \
	X(m68k_op_bfffo_32_ai, 0xFFF8, 0xEDD0, 0, 0, 22) \
	X(m68k_op_bfffo_32_di, 0xFFF8, 0xEDE8, 0, 0, 23) \
	X(m68k_op_bfffo_32_ix, 0xFFF8, 0xEDF0, 0, 0, 25) \
	X(m68k_op_bfffo_32_aw, 0xFFFF, 0xEDF8, 0, 0, 22) \
	X(m68k_op_bfffo_32_al, 0xFFFF, 0xEDF9, 0, 0, 22) \
	X(m68k_op_bfffo_32_pcdi, 0xFFFF, 0xEDFA, 0, 0, 23) \
	X(m68k_op_bfffo_32_pcix, 0xFFFF, 0xEDFB, 0, 0, 25) \
	X(m68k_op_bfchg_32_d, 0xFFF8, 0xEAC0, 0, 0, 12) \
	X(m68k_op_bfchg_32_ai, 0xFFF8, 0xEAD0, 0, 0, 16) \
	X(m68k_op_bfchg_32_di, 0xFFF8, 0xEAE8, 0, 0, 17) \
	X(m68k_op_bfchg_32_ix, 0xFFF8, 0xEAF0, 0, 0, 19) \
	X(m68k_op_bfchg_32_aw, 0xFFFF, 0xEAF8, 0, 0, 16) \
	X(m68k_op_bfchg_32_al, 0xFFFF, 0xEAF9, 0, 0, 16) \
	X(m68k_op_bfclr_32_d, 0xFFF8, 0xECC0, 0, 0, 12) \
	X(m68k_op_bfclr_32_ai, 0xFFF8, 0xECD0, 0, 0, 16) \
	X(m68k_op_bfclr_32_di, 0xFFF8, 0xECE8, 0, 0, 17) \
	X(m68k_op_bfclr_32_ix, 0xFFF8, 0xECF0, 0, 0, 19) \
	X(m68k_op_bfclr_32_aw, 0xFFFF, 0xECF8, 0, 0, 16) \
	X(m68k_op_bfclr_32_al, 0xFFFF, 0xECF9, 0, 0, 16) \
	X(m68k_op_bfset_32_d, 0xFFF8, 0xEEC0, 0, 0, 12) \
	X(m68k_op_bfset_32_ai, 0xFFF8, 0xEED0, 0, 0, 16) \
	X(m68k_op_bfset_32_di, 0xFFF8, 0xEEE8, 0, 0, 17) \
	X(m68k_op_bfset_32_ix, 0xFFF8, 0xEEF0, 0, 0, 19) \
	X(m68k_op_bfset_32_aw, 0xFFFF, 0xEEF8, 0, 0, 16) \
	X(m68k_op_bfset_32_al, 0xFFFF, 0xEEF9, 0, 0, 16) \
	X(m68k_op_bfins_32_d, 0xFFF8, 0xEFC0, 0, 0, 10) \
	X(m68k_op_bfins_32_ai, 0xFFF8, 0xEFD0, 0, 0, 14) \
	X(m68k_op_bfins_32_di, 0xFFF8, 0xEFE8, 0, 0, 15) \
	X(m68k_op_bfins_32_ix, 0xFFF8, 0xEFF0, 0, 0, 17) \
	X(m68k_op_bfins_32_aw, 0xFFFF, 0xEFF8, 0, 0, 14) \
	X(m68k_op_bfins_32_al, 0xFFFF, 0xEFF9, 0, 0, 14) \
	X(m68k_op_callm_32_ai, 0xFFF8, 0x06D0, 0, 0, 64) \
	X(m68k_op_callm_32_di, 0xFFF8, 0x06E8, 0, 0, 65) \
	X(m68k_op_callm_32_ix, 0xFFF8, 0x06F0, 0, 0, 67) \
	X(m68k_op_callm_32_aw, 0xFFFF, 0x06F8, 0, 0, 64) \
	X(m68k_op_callm_32_al, 0xFFFF, 0x06F9, 0, 0, 64) \
	X(m68k_op_callm_32_pcdi, 0xFFFF, 0x06FA, 0, 0, 65) \
	X(m68k_op_callm_32_pcix, 0xFFFF, 0x06FB, 0, 0, 67) \
	X(m68k_op_rtm_32, 0xFFF0, 0x06C0, 0, 0, 19) \
	X(m68k_op_trapt_16, 0xFFFF, 0x50FA, 0, 0, 6) \
	X(m68k_op_trapt_32, 0xFFFF, 0x50FB, 0, 0, 8) \
	X(m68k_op_trapt, 0xFFFF, 0x50FC, 0, 0, 4) \
	X(m68k_op_trapf_16, 0xFFFF, 0x51FA, 0, 0, 6) \
	X(m68k_op_trapf_32, 0xFFFF, 0x51FB, 0, 0, 8) \
	X(m68k_op_trapf, 0xFFFF, 0x51FC, 0, 0, 4) \
	X(m68k_op_traphi_16, 0xFFFF, 0x52FA, 0, 0, 6) \
	X(m68k_op_traphi_32, 0xFFFF, 0x52FB, 0, 0, 8) \
	X(m68k_op_traphi, 0xFFFF, 0x52FC, 0, 0, 4) \
	X(m68k_op_trapls_16, 0xFFFF, 0x53FA, 0, 0, 6) \
	X(m68k_op_trapls_32, 0xFFFF, 0x53FB, 0, 0, 8) \
	X(m68k_op_trapls, 0xFFFF, 0x53FC, 0, 0, 4) \
	X(m68k_op_trapcc_16, 0xFFFF, 0x54FA, 0, 0, 6) \
	X(m68k_op_trapcc_32, 0xFFFF, 0x54FB, 0, 0, 8) \
	X(m68k_op_trapcc, 0xFFFF, 0x54FC, 0, 0, 4) \
	X(m68k_op_trapcs_16, 0xFFFF, 0x55FA, 0, 0, 6) \
	X(m68k_op_trapcs_32, 0xFFFF, 0x55FB, 0, 0, 8) \
	X(m68k_op_trapcs, 0xFFFF, 0x55FC, 0, 0, 4) \
	X(m68k_op_trapne_16, 0xFFFF, 0x56FA, 0, 0, 6) \
	X(m68k_op_trapne_32, 0xFFFF, 0x56FB, 0, 0, 8) \
	X(m68k_op_trapne, 0xFFFF, 0x56FC, 0, 0, 4) \
	X(m68k_op_trapeq_16, 0xFFFF, 0x57FA, 0, 0, 6) \
	X(m68k_op_trapeq_32, 0xFFFF, 0x57FB, 0, 0, 8) \
	X(m68k_op_trapeq, 0xFFFF, 0x57FC, 0, 0, 4) \
	X(m68k_op_trapvc_16, 0xFFFF, 0x58FA, 0, 0, 6) \
	X(m68k_op_trapvc_32, 0xFFFF, 0x58FB, 0, 0, 8) \
	X(m68k_op_trapvc, 0xFFFF, 0x58FC, 0, 0, 4) \
	X(m68k_op_trapvs_16, 0xFFFF, 0x59FA, 0, 0, 6) \
	X(m68k_op_trapvs_32, 0xFFFF, 0x59FB, 0, 0, 8) \
	X(m68k_op_trapvs, 0xFFFF, 0x59FC, 0, 0, 4) \
	X(m68k_op_trappl_16, 0xFFFF, 0x5AFA, 0, 0, 6) \
	X(m68k_op_trappl_32, 0xFFFF, 0x5AFB, 0, 0, 8) \
	X(m68k_op_trappl, 0xFFFF, 0x5AFC, 0, 0, 4) \
	X(m68k_op_trapmi_16, 0xFFFF, 0x5BFA, 0, 0, 6) \
	X(m68k_op_trapmi_32, 0xFFFF, 0x5BFB, 0, 0, 8) \
	X(m68k_op_trapmi, 0xFFFF, 0x5BFC, 0, 0, 4) \
	X(m68k_op_trapge_16, 0xFFFF, 0x5CFA, 0, 0, 6) \
	X(m68k_op_trapge_32, 0xFFFF, 0x5CFB, 0, 0, 8) \
	X(m68k_op_trapge, 0xFFFF, 0x5CFC, 0, 0, 4) \
	X(m68k_op_traplt_16, 0xFFFF, 0x5DFA, 0, 0, 6) \
	X(m68k_op_traplt_32, 0xFFFF, 0x5DFB, 0, 0, 8) \
	X(m68k_op_traplt, 0xFFFF, 0x5DFC, 0, 0, 4) \
	X(m68k_op_trapgt_16, 0xFFFF, 0x5EFA, 0, 0, 6) \
	X(m68k_op_trapgt_32, 0xFFFF, 0x5EFB, 0, 0, 8) \
	X(m68k_op_trapgt, 0xFFFF, 0x5EFC, 0, 0, 4) \
	X(m68k_op_traple_16, 0xFFFF, 0x5FFA, 0, 0, 6) \
	X(m68k_op_traple_32, 0xFFFF, 0x5FFB, 0, 0, 8) \
	X(m68k_op_traple, 0xFFFF, 0x5FFC, 0, 0, 4) \
	X(m68k_op_tst_16_a, 0xFFF8, 0x4A48, 0, 0, 2) \
	X(m68k_op_tst_32_a, 0xFFF8, 0x4A88, 0, 0, 2) \
	X(m68k_op_tst_8_pcdi, 0xFFFF, 0x4A3A, 0, 0, 7) \
	X(m68k_op_tst_8_pcix, 0xFFFF, 0x4A3B, 0, 0, 9) \
	X(m68k_op_tst_8_i, 0xFFFF, 0x4A3C, 0, 0, 4) \
	X(m68k_op_tst_16_pcdi, 0xFFFF, 0x4A7A, 0, 0, 7) \
	X(m68k_op_tst_16_pcix, 0xFFFF, 0x4A7B, 0, 0, 9) \
	X(m68k_op_tst_16_i, 0xFFFF, 0x4A7C, 0, 0, 4) \
	X(m68k_op_tst_32_pcdi, 0xFFFF, 0x4ABA, 0, 0, 7) \
	X(m68k_op_tst_32_pcix, 0xFFFF, 0x4ABB, 0, 0, 9) \
	X(m68k_op_tst_32_i, 0xFFFF, 0x4ABC, 0, 0, 6) \


// Pairs each handler named in the rows with its body; with M68K_DEFINE_HANDLER the rtd entry
// becomes void m68k_op_rtd_32() { (m68ki_exception_illegal)(); }. The parentheses keep an
// implementation whose text contains commas as a single macro argument, and calling through them
// is still valid. Keep the names in step with M68K_ROWS_020: a row without a stamp leaves a
// declared handler undefined at link time, and a repeated stamp is a redefinition. The stamped
// functions are not inline, so expand this with M68K_DEFINE_HANDLER in one .cpp only, although
// many may include the header. The closing blank line ends this macro too.
#define M68K_DEFS_020(STAMP) \
	STAMP(m68k_op_moves_8_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_8_pi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_8_pd, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_8_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_8_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_8_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_8_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_8_pi7, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_8_pd7, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_16_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_16_pi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_16_pd, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_16_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_16_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_16_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_16_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_32_pi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_32_pd, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_moves_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_movec_cr_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_movec_rc_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_rtd_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bkpt, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk_32_d, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk_32_pi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk_32_pd, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk_32_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk_32_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk_32_i, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_8_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_8_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_8_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_8_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_8_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_8_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_8_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_16_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_16_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_16_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_16_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_16_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_16_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_16_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_32_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_chk2_cmp2_32_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_8_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_8_pi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_8_pd, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_8_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_8_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_8_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_8_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_8_pi7, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_8_pd7, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_16_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_16_pi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_16_pd, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_16_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_16_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_16_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_16_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_32_pi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_32_pd, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas2_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_cas2_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_mull_32_d, (m68ki_exception_illegal)) \
	STAMP(m68k_op_mull_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_mull_32_pi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_mull_32_pd, (m68ki_exception_illegal)) \
	STAMP(m68k_op_mull_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_mull_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_mull_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_mull_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_mull_32_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_mull_32_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_mull_32_i, (m68ki_exception_illegal)) \
	STAMP(m68k_op_divl_32_d, (m68ki_exception_illegal)) \
	STAMP(m68k_op_divl_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_divl_32_pi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_divl_32_pd, (m68ki_exception_illegal)) \
	STAMP(m68k_op_divl_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_divl_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_divl_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_divl_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_divl_32_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_divl_32_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_divl_32_i, (m68ki_exception_illegal)) \
	STAMP(m68k_op_extb_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_pack_16_rr, (m68ki_exception_illegal)) \
	STAMP(m68k_op_pack_16_mm, (m68ki_exception_illegal)) \
	STAMP(m68k_op_pack_16_mm_ay7, (m68ki_exception_illegal)) \
	STAMP(m68k_op_pack_16_mm_ax7, (m68ki_exception_illegal)) \
	STAMP(m68k_op_pack_16_mm_axy7, (m68ki_exception_illegal)) \
	STAMP(m68k_op_unpk_16_rr, (m68ki_exception_illegal)) \
	STAMP(m68k_op_unpk_16_mm, (m68ki_exception_illegal)) \
	STAMP(m68k_op_unpk_16_mm_ay7, (m68ki_exception_illegal)) \
	STAMP(m68k_op_unpk_16_mm_ax7, (m68ki_exception_illegal)) \
	STAMP(m68k_op_unpk_16_mm_axy7, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bftst_32_d, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bftst_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bftst_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bftst_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bftst_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bftst_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bftst_32_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bftst_32_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfextu_32_d, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfextu_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfextu_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfextu_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfextu_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfextu_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfextu_32_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfextu_32_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfexts_32_d, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfexts_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfexts_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfexts_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfexts_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfexts_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfexts_32_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfexts_32_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfffo_32_d, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfffo_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfffo_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfffo_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfffo_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfffo_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfffo_32_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfffo_32_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfchg_32_d, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfchg_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfchg_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfchg_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfchg_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfchg_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfclr_32_d, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfclr_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfclr_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfclr_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfclr_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfclr_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfset_32_d, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfset_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfset_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfset_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfset_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfset_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfins_32_d, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfins_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfins_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfins_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfins_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bfins_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_callm_32_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_callm_32_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_callm_32_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_callm_32_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_callm_32_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_callm_32_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_callm_32_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_rtm_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapt_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapt_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapt, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapf_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapf_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapf, (m68ki_exception_illegal)) \
	STAMP(m68k_op_traphi_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_traphi_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_traphi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapls_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapls_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapls, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapcc_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapcc_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapcc, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapcs_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapcs_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapcs, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapne_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapne_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapne, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapeq_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapeq_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapeq, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapvc_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapvc_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapvc, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapvs_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapvs_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapvs, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trappl_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trappl_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trappl, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapmi_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapmi_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapmi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapge_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapge_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapge, (m68ki_exception_illegal)) \
	STAMP(m68k_op_traplt_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_traplt_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_traplt, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapgt_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapgt_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_trapgt, (m68ki_exception_illegal)) \
	STAMP(m68k_op_traple_16, (m68ki_exception_illegal)) \
	STAMP(m68k_op_traple_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_traple, (m68ki_exception_illegal)) \
	STAMP(m68k_op_tst_16_a, (m68ki_exception_illegal)) \
	STAMP(m68k_op_tst_32_a, (m68ki_exception_illegal)) \
	STAMP(m68k_op_tst_8_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_tst_8_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_tst_8_i, (m68ki_exception_illegal)) \
	STAMP(m68k_op_tst_16_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_tst_16_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_tst_16_i, (m68ki_exception_illegal)) \
	STAMP(m68k_op_tst_32_pcdi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_tst_32_pcix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_tst_32_i, (m68ki_exception_illegal)) \

