// Opcode-table rows of this family: X(handler, mask, match, cycles 68000,
// cycles 68010, cycles 68EC020/68020).
#pragma once

// Lists each instruction form once, so whatever macro is passed as X decides what a row becomes;
// the misc source file turns each into a handler calling misc_op<match, mask>. An opcode word
// belongs to a row when word & mask equals match: 0x43D2 & 0xF1F8 gives 0x41D0, LEA (A2),A1, with
// the masked-out bits 11-9 and 2-0 naming the registers. Rows overlap: 0x4E57 fits both link_16
// and link_16_a7, and only the full-mask row stacks the lowered A7, so the narrower row has to
// win. misc_op picks its branch from match at compile time, and a nonzero match that fits no
// branch stops the build.
#define M68K_ROWS_MISC(X) \
	X(m68k_op_lea_32_ai, 0xF1F8, 0x41D0, 4, 4, 6) \
	X(m68k_op_lea_32_di, 0xF1F8, 0x41E8, 8, 8, 7) \
	X(m68k_op_lea_32_ix, 0xF1F8, 0x41F0, 12, 12, 9) \
	X(m68k_op_lea_32_aw, 0xF1FF, 0x41F8, 8, 8, 6) \
	X(m68k_op_lea_32_al, 0xF1FF, 0x41F9, 12, 12, 6) \
	X(m68k_op_lea_32_pcdi, 0xF1FF, 0x41FA, 8, 8, 7) \
	X(m68k_op_lea_32_pcix, 0xF1FF, 0x41FB, 12, 12, 9) \
	X(m68k_op_pea_32_ai, 0xFFF8, 0x4850, 10, 10, 9) \
	X(m68k_op_pea_32_di, 0xFFF8, 0x4868, 16, 16, 10) \
	X(m68k_op_pea_32_ix, 0xFFF8, 0x4870, 20, 20, 12) \
	X(m68k_op_pea_32_aw, 0xFFFF, 0x4878, 16, 16, 9) \
	X(m68k_op_pea_32_al, 0xFFFF, 0x4879, 20, 20, 9) \
	X(m68k_op_pea_32_pcdi, 0xFFFF, 0x487A, 16, 16, 10) \
	X(m68k_op_pea_32_pcix, 0xFFFF, 0x487B, 20, 20, 12) \
	X(m68k_op_exg_dd_32, 0xF1F8, 0xC140, 6, 6, 2) \
	X(m68k_op_exg_aa_32, 0xF1F8, 0xC148, 6, 6, 2) \
	X(m68k_op_exg_da_32, 0xF1F8, 0xC188, 6, 6, 2) \
	X(m68k_op_swap_32, 0xFFF8, 0x4840, 4, 4, 4) \
	X(m68k_op_ext_16, 0xFFF8, 0x4880, 4, 4, 4) \
	X(m68k_op_ext_32, 0xFFF8, 0x48C0, 4, 4, 4) \
	X(m68k_op_link_16, 0xFFF8, 0x4E50, 16, 16, 5) \
	X(m68k_op_link_16_a7, 0xFFFF, 0x4E57, 16, 16, 5) \
	X(m68k_op_unlk_32, 0xFFF8, 0x4E58, 12, 12, 6) \
	X(m68k_op_unlk_32_a7, 0xFFFF, 0x4E5F, 12, 12, 6) \
	X(m68k_op_link_32, 0xFFF8, 0x4808, 0, 0, 6) \
	X(m68k_op_link_32_a7, 0xFFFF, 0x480F, 0, 0, 6) \
	X(m68k_op_clr_8_d, 0xFFF8, 0x4200, 4, 4, 2) \
	X(m68k_op_clr_8_ai, 0xFFF8, 0x4210, 12, 8, 8) \
	X(m68k_op_clr_8_pi, 0xFFF8, 0x4218, 12, 8, 8) \
	X(m68k_op_clr_8_pd, 0xFFF8, 0x4220, 14, 10, 9) \
	X(m68k_op_clr_8_di, 0xFFF8, 0x4228, 16, 12, 9) \
	X(m68k_op_clr_8_ix, 0xFFF8, 0x4230, 18, 14, 11) \
	X(m68k_op_clr_8_aw, 0xFFFF, 0x4238, 16, 12, 8) \
	X(m68k_op_clr_8_al, 0xFFFF, 0x4239, 20, 14, 8) \
	X(m68k_op_clr_8_pi7, 0xFFFF, 0x421F, 12, 8, 8) \
	X(m68k_op_clr_8_pd7, 0xFFFF, 0x4227, 14, 10, 9) \
	X(m68k_op_clr_16_d, 0xFFF8, 0x4240, 4, 4, 2) \
	X(m68k_op_clr_16_ai, 0xFFF8, 0x4250, 12, 8, 8) \
	X(m68k_op_clr_16_pi, 0xFFF8, 0x4258, 12, 8, 8) \
	X(m68k_op_clr_16_pd, 0xFFF8, 0x4260, 14, 10, 9) \
	X(m68k_op_clr_16_di, 0xFFF8, 0x4268, 16, 12, 9) \
	X(m68k_op_clr_16_ix, 0xFFF8, 0x4270, 18, 14, 11) \
	X(m68k_op_clr_16_aw, 0xFFFF, 0x4278, 16, 12, 8) \
	X(m68k_op_clr_16_al, 0xFFFF, 0x4279, 20, 14, 8) \
	X(m68k_op_clr_32_d, 0xFFF8, 0x4280, 6, 6, 2) \
	X(m68k_op_clr_32_ai, 0xFFF8, 0x4290, 20, 12, 8) \
	X(m68k_op_clr_32_pi, 0xFFF8, 0x4298, 20, 12, 8) \
	X(m68k_op_clr_32_pd, 0xFFF8, 0x42A0, 22, 14, 9) \
	X(m68k_op_clr_32_di, 0xFFF8, 0x42A8, 24, 16, 9) \
	X(m68k_op_clr_32_ix, 0xFFF8, 0x42B0, 26, 20, 11) \
	X(m68k_op_clr_32_aw, 0xFFFF, 0x42B8, 24, 16, 8) \
	X(m68k_op_clr_32_al, 0xFFFF, 0x42B9, 28, 20, 8) \
	X(m68k_op_tas_8_d, 0xFFF8, 0x4AC0, 4, 4, 4) \
	X(m68k_op_tas_8_ai, 0xFFF8, 0x4AD0, 18, 18, 16) \
	X(m68k_op_tas_8_pi, 0xFFF8, 0x4AD8, 18, 18, 16) \
	X(m68k_op_tas_8_pi7, 0xFFFF, 0x4ADF, 18, 18, 16) \
	X(m68k_op_tas_8_pd, 0xFFF8, 0x4AE0, 20, 20, 17) \
	X(m68k_op_tas_8_pd7, 0xFFFF, 0x4AE7, 20, 20, 17) \
	X(m68k_op_tas_8_di, 0xFFF8, 0x4AE8, 22, 22, 17) \
	X(m68k_op_tas_8_ix, 0xFFF8, 0x4AF0, 24, 24, 19) \
	X(m68k_op_tas_8_aw, 0xFFFF, 0x4AF8, 22, 22, 16) \
	X(m68k_op_tas_8_al, 0xFFFF, 0x4AF9, 26, 26, 16)
