// Opcode-table rows of this family: X(handler, mask, match, cycles 68000,
// cycles 68010, cycles 68EC020/68020).
#pragma once

// Expands X once per row, so one list supplies both the stamped handlers and the data for opcode
// decoding. A row covers the opcodes where op & mask equals match: 0xFFF8 frees the low register
// field for 8 opcodes, 0xF1F8 also bits 9-11 for 64. The match is also a template argument that
// selects the code, so changing it changes behaviour: 0x4CD8 has 0x400 set (memory to registers)
// and 0x40 set (32 bits), while a zero top nibble selects MOVEP, where 0x80 means to memory. MOVEM
// cycles here are for an empty register list; MOVEP cycles are complete.
#define M68K_ROWS_MOVEM(X) \
	X(m68k_op_movem_re_16_ai, 0xFFF8, 0x4890, 12, 12, 8) \
	X(m68k_op_movem_re_16_pd, 0xFFF8, 0x48A0, 8, 8, 4) \
	X(m68k_op_movem_re_16_di, 0xFFF8, 0x48A8, 16, 16, 9) \
	X(m68k_op_movem_re_16_ix, 0xFFF8, 0x48B0, 18, 18, 11) \
	X(m68k_op_movem_re_16_aw, 0xFFFF, 0x48B8, 16, 16, 8) \
	X(m68k_op_movem_re_16_al, 0xFFFF, 0x48B9, 20, 20, 8) \
	X(m68k_op_movem_re_32_ai, 0xFFF8, 0x48D0, 16, 16, 8) \
	X(m68k_op_movem_re_32_pd, 0xFFF8, 0x48E0, 8, 8, 4) \
	X(m68k_op_movem_re_32_di, 0xFFF8, 0x48E8, 20, 20, 9) \
	X(m68k_op_movem_re_32_ix, 0xFFF8, 0x48F0, 22, 22, 11) \
	X(m68k_op_movem_re_32_aw, 0xFFFF, 0x48F8, 20, 20, 8) \
	X(m68k_op_movem_re_32_al, 0xFFFF, 0x48F9, 24, 24, 8) \
	X(m68k_op_movem_er_16_ai, 0xFFF8, 0x4C90, 16, 16, 12) \
	X(m68k_op_movem_er_16_pi, 0xFFF8, 0x4C98, 12, 12, 8) \
	X(m68k_op_movem_er_16_di, 0xFFF8, 0x4CA8, 20, 20, 13) \
	X(m68k_op_movem_er_16_ix, 0xFFF8, 0x4CB0, 22, 22, 15) \
	X(m68k_op_movem_er_16_aw, 0xFFFF, 0x4CB8, 20, 20, 12) \
	X(m68k_op_movem_er_16_al, 0xFFFF, 0x4CB9, 24, 24, 12) \
	X(m68k_op_movem_er_16_pcdi, 0xFFFF, 0x4CBA, 20, 20, 13) \
	X(m68k_op_movem_er_16_pcix, 0xFFFF, 0x4CBB, 22, 22, 15) \
	X(m68k_op_movem_er_32_ai, 0xFFF8, 0x4CD0, 20, 20, 12) \
	X(m68k_op_movem_er_32_pi, 0xFFF8, 0x4CD8, 12, 12, 8) \
	X(m68k_op_movem_er_32_di, 0xFFF8, 0x4CE8, 24, 24, 13) \
	X(m68k_op_movem_er_32_ix, 0xFFF8, 0x4CF0, 26, 26, 15) \
	X(m68k_op_movem_er_32_aw, 0xFFFF, 0x4CF8, 24, 24, 12) \
	X(m68k_op_movem_er_32_al, 0xFFFF, 0x4CF9, 28, 28, 12) \
	X(m68k_op_movem_er_32_pcdi, 0xFFFF, 0x4CFA, 24, 24, 13) \
	X(m68k_op_movem_er_32_pcix, 0xFFFF, 0x4CFB, 26, 26, 15) \
	X(m68k_op_movep_er_16, 0xF1F8, 0x0108, 16, 16, 12) \
	X(m68k_op_movep_er_32, 0xF1F8, 0x0148, 24, 24, 18) \
	X(m68k_op_movep_re_16, 0xF1F8, 0x0188, 16, 16, 11) \
	X(m68k_op_movep_re_32, 0xF1F8, 0x01C8, 24, 24, 17)
