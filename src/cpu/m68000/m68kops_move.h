// MOVE, MOVEA, MOVEQ and the status-register and USP moves.
// Rows X(handler, mask, match, cycles 68000, cycles 68010, cycles 68EC020/68020)
// and handler stamps STAMP(handler, (implementation)).  Written by tools/gen_rows.py.
#pragma once

// Lists the 68000 MOVE-family opcodes twice, through a macro the includer supplies: rows give
// decode pattern and timing, stamps bind handler names to implementations, and the handler name
// joins the two. A row fits when (opcode & mask) == match, so 0xF1F8 leaves both register fields
// free. Patterns overlap, and the fullest mask has to win: 0x1EDF fits the pi_8_pi, pi_8_pi7,
// pi7_8_pi and pi7_8_pi7 rows, and only the last has mask 0xFFFF. The 7 forms are byte-only
// because A7 steps by two for a byte, keeping the stack pointer even.
#define M68K_ROWS_MOVE(X) \
	X(m68k_op_move_dd_8_d, 0xF1F8, 0x1000, 4, 4, 2) \
	X(m68k_op_move_dd_8_ai, 0xF1F8, 0x1010, 8, 8, 6) \
	X(m68k_op_move_dd_8_pi, 0xF1F8, 0x1018, 8, 8, 6) \
	X(m68k_op_move_dd_8_pi7, 0xF1FF, 0x101F, 8, 8, 6) \
	X(m68k_op_move_dd_8_pd, 0xF1F8, 0x1020, 10, 10, 7) \
	X(m68k_op_move_dd_8_pd7, 0xF1FF, 0x1027, 10, 10, 7) \
	X(m68k_op_move_dd_8_di, 0xF1F8, 0x1028, 12, 12, 7) \
	X(m68k_op_move_dd_8_ix, 0xF1F8, 0x1030, 14, 14, 9) \
	X(m68k_op_move_dd_8_aw, 0xF1FF, 0x1038, 12, 12, 6) \
	X(m68k_op_move_dd_8_al, 0xF1FF, 0x1039, 16, 16, 6) \
	X(m68k_op_move_dd_8_pcdi, 0xF1FF, 0x103A, 12, 12, 7) \
	X(m68k_op_move_dd_8_pcix, 0xF1FF, 0x103B, 14, 14, 9) \
	X(m68k_op_move_dd_8_i, 0xF1FF, 0x103C, 8, 8, 4) \
	X(m68k_op_move_ai_8_d, 0xF1F8, 0x1080, 8, 8, 4) \
	X(m68k_op_move_ai_8_ai, 0xF1F8, 0x1090, 12, 12, 8) \
	X(m68k_op_move_ai_8_pi, 0xF1F8, 0x1098, 12, 12, 8) \
	X(m68k_op_move_ai_8_pi7, 0xF1FF, 0x109F, 12, 12, 8) \
	X(m68k_op_move_ai_8_pd, 0xF1F8, 0x10A0, 14, 14, 9) \
	X(m68k_op_move_ai_8_pd7, 0xF1FF, 0x10A7, 14, 14, 9) \
	X(m68k_op_move_ai_8_di, 0xF1F8, 0x10A8, 16, 16, 9) \
	X(m68k_op_move_ai_8_ix, 0xF1F8, 0x10B0, 18, 18, 11) \
	X(m68k_op_move_ai_8_aw, 0xF1FF, 0x10B8, 16, 16, 8) \
	X(m68k_op_move_ai_8_al, 0xF1FF, 0x10B9, 20, 20, 8) \
	X(m68k_op_move_ai_8_pcdi, 0xF1FF, 0x10BA, 16, 16, 9) \
	X(m68k_op_move_ai_8_pcix, 0xF1FF, 0x10BB, 18, 18, 11) \
	X(m68k_op_move_ai_8_i, 0xF1FF, 0x10BC, 12, 12, 6) \
	X(m68k_op_move_pi_8_d, 0xF1F8, 0x10C0, 8, 8, 4) \
	X(m68k_op_move_pi_8_ai, 0xF1F8, 0x10D0, 12, 12, 8) \
	X(m68k_op_move_pi_8_pi, 0xF1F8, 0x10D8, 12, 12, 8) \
	X(m68k_op_move_pi_8_pi7, 0xF1FF, 0x10DF, 12, 12, 8) \
	X(m68k_op_move_pi_8_pd, 0xF1F8, 0x10E0, 14, 14, 9) \
	X(m68k_op_move_pi_8_pd7, 0xF1FF, 0x10E7, 14, 14, 9) \
	X(m68k_op_move_pi_8_di, 0xF1F8, 0x10E8, 16, 16, 9) \
	X(m68k_op_move_pi_8_ix, 0xF1F8, 0x10F0, 18, 18, 11) \
	X(m68k_op_move_pi_8_aw, 0xF1FF, 0x10F8, 16, 16, 8) \
	X(m68k_op_move_pi_8_al, 0xF1FF, 0x10F9, 20, 20, 8) \
	X(m68k_op_move_pi_8_pcdi, 0xF1FF, 0x10FA, 16, 16, 9) \
	X(m68k_op_move_pi_8_pcix, 0xF1FF, 0x10FB, 18, 18, 11) \
	X(m68k_op_move_pi_8_i, 0xF1FF, 0x10FC, 12, 12, 6) \
	X(m68k_op_move_pi7_8_d, 0xFFF8, 0x1EC0, 8, 8, 4) \
	X(m68k_op_move_pi7_8_ai, 0xFFF8, 0x1ED0, 12, 12, 8) \
	X(m68k_op_move_pi7_8_pi, 0xFFF8, 0x1ED8, 12, 12, 8) \
	X(m68k_op_move_pi7_8_pi7, 0xFFFF, 0x1EDF, 12, 12, 8) \
	X(m68k_op_move_pi7_8_pd, 0xFFF8, 0x1EE0, 14, 14, 9) \
	X(m68k_op_move_pi7_8_pd7, 0xFFFF, 0x1EE7, 14, 14, 9) \
	X(m68k_op_move_pi7_8_di, 0xFFF8, 0x1EE8, 16, 16, 9) \
	X(m68k_op_move_pi7_8_ix, 0xFFF8, 0x1EF0, 18, 18, 11) \
	X(m68k_op_move_pi7_8_aw, 0xFFFF, 0x1EF8, 16, 16, 8) \
	X(m68k_op_move_pi7_8_al, 0xFFFF, 0x1EF9, 20, 20, 8) \
	X(m68k_op_move_pi7_8_pcdi, 0xFFFF, 0x1EFA, 16, 16, 9) \
	X(m68k_op_move_pi7_8_pcix, 0xFFFF, 0x1EFB, 18, 18, 11) \
	X(m68k_op_move_pi7_8_i, 0xFFFF, 0x1EFC, 12, 12, 6) \
	X(m68k_op_move_pd_8_d, 0xF1F8, 0x1100, 8, 8, 5) \
	X(m68k_op_move_pd_8_ai, 0xF1F8, 0x1110, 12, 12, 9) \
	X(m68k_op_move_pd_8_pi, 0xF1F8, 0x1118, 12, 12, 9) \
	X(m68k_op_move_pd_8_pi7, 0xF1FF, 0x111F, 12, 12, 9) \
	X(m68k_op_move_pd_8_pd, 0xF1F8, 0x1120, 14, 14, 10) \
	X(m68k_op_move_pd_8_pd7, 0xF1FF, 0x1127, 14, 14, 10) \
	X(m68k_op_move_pd_8_di, 0xF1F8, 0x1128, 16, 16, 10) \
	X(m68k_op_move_pd_8_ix, 0xF1F8, 0x1130, 18, 18, 12) \
	X(m68k_op_move_pd_8_aw, 0xF1FF, 0x1138, 16, 16, 9) \
	X(m68k_op_move_pd_8_al, 0xF1FF, 0x1139, 20, 20, 9) \
	X(m68k_op_move_pd_8_pcdi, 0xF1FF, 0x113A, 16, 16, 10) \
	X(m68k_op_move_pd_8_pcix, 0xF1FF, 0x113B, 18, 18, 12) \
	X(m68k_op_move_pd_8_i, 0xF1FF, 0x113C, 12, 12, 7) \
	X(m68k_op_move_pd7_8_d, 0xFFF8, 0x1F00, 8, 8, 5) \
	X(m68k_op_move_pd7_8_ai, 0xFFF8, 0x1F10, 12, 12, 9) \
	X(m68k_op_move_pd7_8_pi, 0xFFF8, 0x1F18, 12, 12, 9) \
	X(m68k_op_move_pd7_8_pi7, 0xFFFF, 0x1F1F, 12, 12, 9) \
	X(m68k_op_move_pd7_8_pd, 0xFFF8, 0x1F20, 14, 14, 10) \
	X(m68k_op_move_pd7_8_pd7, 0xFFFF, 0x1F27, 14, 14, 10) \
	X(m68k_op_move_pd7_8_di, 0xFFF8, 0x1F28, 16, 16, 10) \
	X(m68k_op_move_pd7_8_ix, 0xFFF8, 0x1F30, 18, 18, 12) \
	X(m68k_op_move_pd7_8_aw, 0xFFFF, 0x1F38, 16, 16, 9) \
	X(m68k_op_move_pd7_8_al, 0xFFFF, 0x1F39, 20, 20, 9) \
	X(m68k_op_move_pd7_8_pcdi, 0xFFFF, 0x1F3A, 16, 16, 10) \
	X(m68k_op_move_pd7_8_pcix, 0xFFFF, 0x1F3B, 18, 18, 12) \
	X(m68k_op_move_pd7_8_i, 0xFFFF, 0x1F3C, 12, 12, 7) \
	X(m68k_op_move_di_8_d, 0xF1F8, 0x1140, 12, 12, 5) \
	X(m68k_op_move_di_8_ai, 0xF1F8, 0x1150, 16, 16, 9) \
	X(m68k_op_move_di_8_pi, 0xF1F8, 0x1158, 16, 16, 9) \
	X(m68k_op_move_di_8_pi7, 0xF1FF, 0x115F, 16, 16, 9) \
	X(m68k_op_move_di_8_pd, 0xF1F8, 0x1160, 18, 18, 10) \
	X(m68k_op_move_di_8_pd7, 0xF1FF, 0x1167, 18, 18, 10) \
	X(m68k_op_move_di_8_di, 0xF1F8, 0x1168, 20, 20, 10) \
	X(m68k_op_move_di_8_ix, 0xF1F8, 0x1170, 22, 22, 12) \
	X(m68k_op_move_di_8_aw, 0xF1FF, 0x1178, 20, 20, 9) \
	X(m68k_op_move_di_8_al, 0xF1FF, 0x1179, 24, 24, 9) \
	X(m68k_op_move_di_8_pcdi, 0xF1FF, 0x117A, 20, 20, 10) \
	X(m68k_op_move_di_8_pcix, 0xF1FF, 0x117B, 22, 22, 12) \
	X(m68k_op_move_di_8_i, 0xF1FF, 0x117C, 16, 16, 7) \
	X(m68k_op_move_ix_8_d, 0xF1F8, 0x1180, 14, 14, 7) \
	X(m68k_op_move_ix_8_ai, 0xF1F8, 0x1190, 18, 18, 11) \
	X(m68k_op_move_ix_8_pi, 0xF1F8, 0x1198, 18, 18, 11) \
	X(m68k_op_move_ix_8_pi7, 0xF1FF, 0x119F, 18, 18, 11) \
	X(m68k_op_move_ix_8_pd, 0xF1F8, 0x11A0, 20, 20, 12) \
	X(m68k_op_move_ix_8_pd7, 0xF1FF, 0x11A7, 20, 20, 12) \
	X(m68k_op_move_ix_8_di, 0xF1F8, 0x11A8, 22, 22, 12) \
	X(m68k_op_move_ix_8_ix, 0xF1F8, 0x11B0, 24, 24, 14) \
	X(m68k_op_move_ix_8_aw, 0xF1FF, 0x11B8, 22, 22, 11) \
	X(m68k_op_move_ix_8_al, 0xF1FF, 0x11B9, 26, 26, 11) \
	X(m68k_op_move_ix_8_pcdi, 0xF1FF, 0x11BA, 22, 22, 12) \
	X(m68k_op_move_ix_8_pcix, 0xF1FF, 0x11BB, 24, 24, 14) \
	X(m68k_op_move_ix_8_i, 0xF1FF, 0x11BC, 18, 18, 9) \
	X(m68k_op_move_aw_8_d, 0xFFF8, 0x11C0, 12, 12, 4) \
	X(m68k_op_move_aw_8_ai, 0xFFF8, 0x11D0, 16, 16, 8) \
	X(m68k_op_move_aw_8_pi, 0xFFF8, 0x11D8, 16, 16, 8) \
	X(m68k_op_move_aw_8_pi7, 0xFFFF, 0x11DF, 16, 16, 8) \
	X(m68k_op_move_aw_8_pd, 0xFFF8, 0x11E0, 18, 18, 9) \
	X(m68k_op_move_aw_8_pd7, 0xFFFF, 0x11E7, 18, 18, 9) \
	X(m68k_op_move_aw_8_di, 0xFFF8, 0x11E8, 20, 20, 9) \
	X(m68k_op_move_aw_8_ix, 0xFFF8, 0x11F0, 22, 22, 11) \
	X(m68k_op_move_aw_8_aw, 0xFFFF, 0x11F8, 20, 20, 8) \
	X(m68k_op_move_aw_8_al, 0xFFFF, 0x11F9, 24, 24, 8) \
	X(m68k_op_move_aw_8_pcdi, 0xFFFF, 0x11FA, 20, 20, 9) \
	X(m68k_op_move_aw_8_pcix, 0xFFFF, 0x11FB, 22, 22, 11) \
	X(m68k_op_move_aw_8_i, 0xFFFF, 0x11FC, 16, 16, 6) \
	X(m68k_op_move_al_8_d, 0xFFF8, 0x13C0, 16, 16, 6) \
	X(m68k_op_move_al_8_ai, 0xFFF8, 0x13D0, 20, 20, 10) \
	X(m68k_op_move_al_8_pi, 0xFFF8, 0x13D8, 20, 20, 10) \
	X(m68k_op_move_al_8_pi7, 0xFFFF, 0x13DF, 20, 20, 10) \
	X(m68k_op_move_al_8_pd, 0xFFF8, 0x13E0, 22, 22, 11) \
	X(m68k_op_move_al_8_pd7, 0xFFFF, 0x13E7, 22, 22, 11) \
	X(m68k_op_move_al_8_di, 0xFFF8, 0x13E8, 24, 24, 11) \
	X(m68k_op_move_al_8_ix, 0xFFF8, 0x13F0, 26, 26, 13) \
	X(m68k_op_move_al_8_aw, 0xFFFF, 0x13F8, 24, 24, 10) \
	X(m68k_op_move_al_8_al, 0xFFFF, 0x13F9, 28, 28, 10) \
	X(m68k_op_move_al_8_pcdi, 0xFFFF, 0x13FA, 24, 24, 11) \
	X(m68k_op_move_al_8_pcix, 0xFFFF, 0x13FB, 26, 26, 13) \
	X(m68k_op_move_al_8_i, 0xFFFF, 0x13FC, 20, 20, 8) \
	X(m68k_op_move_dd_16_d, 0xF1F8, 0x3000, 4, 4, 2) \
	X(m68k_op_move_dd_16_a, 0xF1F8, 0x3008, 4, 4, 2) \
	X(m68k_op_move_dd_16_ai, 0xF1F8, 0x3010, 8, 8, 6) \
	X(m68k_op_move_dd_16_pi, 0xF1F8, 0x3018, 8, 8, 6) \
	X(m68k_op_move_dd_16_pd, 0xF1F8, 0x3020, 10, 10, 7) \
	X(m68k_op_move_dd_16_di, 0xF1F8, 0x3028, 12, 12, 7) \
	X(m68k_op_move_dd_16_ix, 0xF1F8, 0x3030, 14, 14, 9) \
	X(m68k_op_move_dd_16_aw, 0xF1FF, 0x3038, 12, 12, 6) \
	X(m68k_op_move_dd_16_al, 0xF1FF, 0x3039, 16, 16, 6) \
	X(m68k_op_move_dd_16_pcdi, 0xF1FF, 0x303A, 12, 12, 7) \
	X(m68k_op_move_dd_16_pcix, 0xF1FF, 0x303B, 14, 14, 9) \
	X(m68k_op_move_dd_16_i, 0xF1FF, 0x303C, 8, 8, 4) \
	X(m68k_op_move_ai_16_d, 0xF1F8, 0x3080, 8, 8, 4) \
	X(m68k_op_move_ai_16_a, 0xF1F8, 0x3088, 8, 8, 4) \
	X(m68k_op_move_ai_16_ai, 0xF1F8, 0x3090, 12, 12, 8) \
	X(m68k_op_move_ai_16_pi, 0xF1F8, 0x3098, 12, 12, 8) \
	X(m68k_op_move_ai_16_pd, 0xF1F8, 0x30A0, 14, 14, 9) \
	X(m68k_op_move_ai_16_di, 0xF1F8, 0x30A8, 16, 16, 9) \
	X(m68k_op_move_ai_16_ix, 0xF1F8, 0x30B0, 18, 18, 11) \
	X(m68k_op_move_ai_16_aw, 0xF1FF, 0x30B8, 16, 16, 8) \
	X(m68k_op_move_ai_16_al, 0xF1FF, 0x30B9, 20, 20, 8) \
	X(m68k_op_move_ai_16_pcdi, 0xF1FF, 0x30BA, 16, 16, 9) \
	X(m68k_op_move_ai_16_pcix, 0xF1FF, 0x30BB, 18, 18, 11) \
	X(m68k_op_move_ai_16_i, 0xF1FF, 0x30BC, 12, 12, 6) \
	X(m68k_op_move_pi_16_d, 0xF1F8, 0x30C0, 8, 8, 4) \
	X(m68k_op_move_pi_16_a, 0xF1F8, 0x30C8, 8, 8, 4) \
	X(m68k_op_move_pi_16_ai, 0xF1F8, 0x30D0, 12, 12, 8) \
	X(m68k_op_move_pi_16_pi, 0xF1F8, 0x30D8, 12, 12, 8) \
	X(m68k_op_move_pi_16_pd, 0xF1F8, 0x30E0, 14, 14, 9) \
	X(m68k_op_move_pi_16_di, 0xF1F8, 0x30E8, 16, 16, 9) \
	X(m68k_op_move_pi_16_ix, 0xF1F8, 0x30F0, 18, 18, 11) \
	X(m68k_op_move_pi_16_aw, 0xF1FF, 0x30F8, 16, 16, 8) \
	X(m68k_op_move_pi_16_al, 0xF1FF, 0x30F9, 20, 20, 8) \
	X(m68k_op_move_pi_16_pcdi, 0xF1FF, 0x30FA, 16, 16, 9) \
	X(m68k_op_move_pi_16_pcix, 0xF1FF, 0x30FB, 18, 18, 11) \
	X(m68k_op_move_pi_16_i, 0xF1FF, 0x30FC, 12, 12, 6) \
	X(m68k_op_move_pd_16_d, 0xF1F8, 0x3100, 8, 8, 5) \
	X(m68k_op_move_pd_16_a, 0xF1F8, 0x3108, 8, 8, 5) \
	X(m68k_op_move_pd_16_ai, 0xF1F8, 0x3110, 12, 12, 9) \
	X(m68k_op_move_pd_16_pi, 0xF1F8, 0x3118, 12, 12, 9) \
	X(m68k_op_move_pd_16_pd, 0xF1F8, 0x3120, 14, 14, 10) \
	X(m68k_op_move_pd_16_di, 0xF1F8, 0x3128, 16, 16, 10) \
	X(m68k_op_move_pd_16_ix, 0xF1F8, 0x3130, 18, 18, 12) \
	X(m68k_op_move_pd_16_aw, 0xF1FF, 0x3138, 16, 16, 9) \
	X(m68k_op_move_pd_16_al, 0xF1FF, 0x3139, 20, 20, 9) \
	X(m68k_op_move_pd_16_pcdi, 0xF1FF, 0x313A, 16, 16, 10) \
	X(m68k_op_move_pd_16_pcix, 0xF1FF, 0x313B, 18, 18, 12) \
	X(m68k_op_move_pd_16_i, 0xF1FF, 0x313C, 12, 12, 7) \
	X(m68k_op_move_di_16_d, 0xF1F8, 0x3140, 12, 12, 5) \
	X(m68k_op_move_di_16_a, 0xF1F8, 0x3148, 12, 12, 5) \
	X(m68k_op_move_di_16_ai, 0xF1F8, 0x3150, 16, 16, 9) \
	X(m68k_op_move_di_16_pi, 0xF1F8, 0x3158, 16, 16, 9) \
	X(m68k_op_move_di_16_pd, 0xF1F8, 0x3160, 18, 18, 10) \
	X(m68k_op_move_di_16_di, 0xF1F8, 0x3168, 20, 20, 10) \
	X(m68k_op_move_di_16_ix, 0xF1F8, 0x3170, 22, 22, 12) \
	X(m68k_op_move_di_16_aw, 0xF1FF, 0x3178, 20, 20, 9) \
	X(m68k_op_move_di_16_al, 0xF1FF, 0x3179, 24, 24, 9) \
	X(m68k_op_move_di_16_pcdi, 0xF1FF, 0x317A, 20, 20, 10) \
	X(m68k_op_move_di_16_pcix, 0xF1FF, 0x317B, 22, 22, 12) \
	X(m68k_op_move_di_16_i, 0xF1FF, 0x317C, 16, 16, 7) \
	X(m68k_op_move_ix_16_d, 0xF1F8, 0x3180, 14, 14, 7) \
	X(m68k_op_move_ix_16_a, 0xF1F8, 0x3188, 14, 14, 7) \
	X(m68k_op_move_ix_16_ai, 0xF1F8, 0x3190, 18, 18, 11) \
	X(m68k_op_move_ix_16_pi, 0xF1F8, 0x3198, 18, 18, 11) \
	X(m68k_op_move_ix_16_pd, 0xF1F8, 0x31A0, 20, 20, 12) \
	X(m68k_op_move_ix_16_di, 0xF1F8, 0x31A8, 22, 22, 12) \
	X(m68k_op_move_ix_16_ix, 0xF1F8, 0x31B0, 24, 24, 14) \
	X(m68k_op_move_ix_16_aw, 0xF1FF, 0x31B8, 22, 22, 11) \
	X(m68k_op_move_ix_16_al, 0xF1FF, 0x31B9, 26, 26, 11) \
	X(m68k_op_move_ix_16_pcdi, 0xF1FF, 0x31BA, 22, 22, 12) \
	X(m68k_op_move_ix_16_pcix, 0xF1FF, 0x31BB, 24, 24, 14) \
	X(m68k_op_move_ix_16_i, 0xF1FF, 0x31BC, 18, 18, 9) \
	X(m68k_op_move_aw_16_d, 0xFFF8, 0x31C0, 12, 12, 4) \
	X(m68k_op_move_aw_16_a, 0xFFF8, 0x31C8, 12, 12, 4) \
	X(m68k_op_move_aw_16_ai, 0xFFF8, 0x31D0, 16, 16, 8) \
	X(m68k_op_move_aw_16_pi, 0xFFF8, 0x31D8, 16, 16, 8) \
	X(m68k_op_move_aw_16_pd, 0xFFF8, 0x31E0, 18, 18, 9) \
	X(m68k_op_move_aw_16_di, 0xFFF8, 0x31E8, 20, 20, 9) \
	X(m68k_op_move_aw_16_ix, 0xFFF8, 0x31F0, 22, 22, 11) \
	X(m68k_op_move_aw_16_aw, 0xFFFF, 0x31F8, 20, 20, 8) \
	X(m68k_op_move_aw_16_al, 0xFFFF, 0x31F9, 24, 24, 8) \
	X(m68k_op_move_aw_16_pcdi, 0xFFFF, 0x31FA, 20, 20, 9) \
	X(m68k_op_move_aw_16_pcix, 0xFFFF, 0x31FB, 22, 22, 11) \
	X(m68k_op_move_aw_16_i, 0xFFFF, 0x31FC, 16, 16, 6) \
	X(m68k_op_move_al_16_d, 0xFFF8, 0x33C0, 16, 16, 6) \
	X(m68k_op_move_al_16_a, 0xFFF8, 0x33C8, 16, 16, 6) \
	X(m68k_op_move_al_16_ai, 0xFFF8, 0x33D0, 20, 20, 10) \
	X(m68k_op_move_al_16_pi, 0xFFF8, 0x33D8, 20, 20, 10) \
	X(m68k_op_move_al_16_pd, 0xFFF8, 0x33E0, 22, 22, 11) \
	X(m68k_op_move_al_16_di, 0xFFF8, 0x33E8, 24, 24, 11) \
	X(m68k_op_move_al_16_ix, 0xFFF8, 0x33F0, 26, 26, 13) \
	X(m68k_op_move_al_16_aw, 0xFFFF, 0x33F8, 24, 24, 10) \
	X(m68k_op_move_al_16_al, 0xFFFF, 0x33F9, 28, 28, 10) \
	X(m68k_op_move_al_16_pcdi, 0xFFFF, 0x33FA, 24, 24, 11) \
	X(m68k_op_move_al_16_pcix, 0xFFFF, 0x33FB, 26, 26, 13) \
	X(m68k_op_move_al_16_i, 0xFFFF, 0x33FC, 20, 20, 8) \
	X(m68k_op_move_dd_32_d, 0xF1F8, 0x2000, 4, 4, 2) \
	X(m68k_op_move_dd_32_a, 0xF1F8, 0x2008, 4, 4, 2) \
	X(m68k_op_move_dd_32_ai, 0xF1F8, 0x2010, 12, 12, 6) \
	X(m68k_op_move_dd_32_pi, 0xF1F8, 0x2018, 12, 12, 6) \
	X(m68k_op_move_dd_32_pd, 0xF1F8, 0x2020, 14, 14, 7) \
	X(m68k_op_move_dd_32_di, 0xF1F8, 0x2028, 16, 16, 7) \
	X(m68k_op_move_dd_32_ix, 0xF1F8, 0x2030, 18, 18, 9) \
	X(m68k_op_move_dd_32_aw, 0xF1FF, 0x2038, 16, 16, 6) \
	X(m68k_op_move_dd_32_al, 0xF1FF, 0x2039, 20, 20, 6) \
	X(m68k_op_move_dd_32_pcdi, 0xF1FF, 0x203A, 16, 16, 7) \
	X(m68k_op_move_dd_32_pcix, 0xF1FF, 0x203B, 18, 18, 9) \
	X(m68k_op_move_dd_32_i, 0xF1FF, 0x203C, 12, 12, 6) \
	X(m68k_op_move_ai_32_d, 0xF1F8, 0x2080, 12, 12, 4) \
	X(m68k_op_move_ai_32_a, 0xF1F8, 0x2088, 12, 12, 4) \
	X(m68k_op_move_ai_32_ai, 0xF1F8, 0x2090, 20, 20, 8) \
	X(m68k_op_move_ai_32_pi, 0xF1F8, 0x2098, 20, 20, 8) \
	X(m68k_op_move_ai_32_pd, 0xF1F8, 0x20A0, 22, 22, 9) \
	X(m68k_op_move_ai_32_di, 0xF1F8, 0x20A8, 24, 24, 9) \
	X(m68k_op_move_ai_32_ix, 0xF1F8, 0x20B0, 26, 26, 11) \
	X(m68k_op_move_ai_32_aw, 0xF1FF, 0x20B8, 24, 24, 8) \
	X(m68k_op_move_ai_32_al, 0xF1FF, 0x20B9, 28, 28, 8) \
	X(m68k_op_move_ai_32_pcdi, 0xF1FF, 0x20BA, 24, 24, 9) \
	X(m68k_op_move_ai_32_pcix, 0xF1FF, 0x20BB, 26, 26, 11) \
	X(m68k_op_move_ai_32_i, 0xF1FF, 0x20BC, 20, 20, 8) \
	X(m68k_op_move_pi_32_d, 0xF1F8, 0x20C0, 12, 12, 4) \
	X(m68k_op_move_pi_32_a, 0xF1F8, 0x20C8, 12, 12, 4) \
	X(m68k_op_move_pi_32_ai, 0xF1F8, 0x20D0, 20, 20, 8) \
	X(m68k_op_move_pi_32_pi, 0xF1F8, 0x20D8, 20, 20, 8) \
	X(m68k_op_move_pi_32_pd, 0xF1F8, 0x20E0, 22, 22, 9) \
	X(m68k_op_move_pi_32_di, 0xF1F8, 0x20E8, 24, 24, 9) \
	X(m68k_op_move_pi_32_ix, 0xF1F8, 0x20F0, 26, 26, 11) \
	X(m68k_op_move_pi_32_aw, 0xF1FF, 0x20F8, 24, 24, 8) \
	X(m68k_op_move_pi_32_al, 0xF1FF, 0x20F9, 28, 28, 8) \
	X(m68k_op_move_pi_32_pcdi, 0xF1FF, 0x20FA, 24, 24, 9) \
	X(m68k_op_move_pi_32_pcix, 0xF1FF, 0x20FB, 26, 26, 11) \
	X(m68k_op_move_pi_32_i, 0xF1FF, 0x20FC, 20, 20, 8) \
	X(m68k_op_move_pd_32_d, 0xF1F8, 0x2100, 12, 14, 5) \
	X(m68k_op_move_pd_32_a, 0xF1F8, 0x2108, 12, 14, 5) \
	X(m68k_op_move_pd_32_ai, 0xF1F8, 0x2110, 20, 22, 9) \
	X(m68k_op_move_pd_32_pi, 0xF1F8, 0x2118, 20, 22, 9) \
	X(m68k_op_move_pd_32_pd, 0xF1F8, 0x2120, 22, 24, 10) \
	X(m68k_op_move_pd_32_di, 0xF1F8, 0x2128, 24, 26, 10) \
	X(m68k_op_move_pd_32_ix, 0xF1F8, 0x2130, 26, 28, 12) \
	X(m68k_op_move_pd_32_aw, 0xF1FF, 0x2138, 24, 26, 9) \
	X(m68k_op_move_pd_32_al, 0xF1FF, 0x2139, 28, 30, 9) \
	X(m68k_op_move_pd_32_pcdi, 0xF1FF, 0x213A, 24, 26, 10) \
	X(m68k_op_move_pd_32_pcix, 0xF1FF, 0x213B, 26, 28, 12) \
	X(m68k_op_move_pd_32_i, 0xF1FF, 0x213C, 20, 22, 9) \
	X(m68k_op_move_di_32_d, 0xF1F8, 0x2140, 16, 16, 5) \
	X(m68k_op_move_di_32_a, 0xF1F8, 0x2148, 16, 16, 5) \
	X(m68k_op_move_di_32_ai, 0xF1F8, 0x2150, 24, 24, 9) \
	X(m68k_op_move_di_32_pi, 0xF1F8, 0x2158, 24, 24, 9) \
	X(m68k_op_move_di_32_pd, 0xF1F8, 0x2160, 26, 26, 10) \
	X(m68k_op_move_di_32_di, 0xF1F8, 0x2168, 28, 28, 10) \
	X(m68k_op_move_di_32_ix, 0xF1F8, 0x2170, 30, 30, 12) \
	X(m68k_op_move_di_32_aw, 0xF1FF, 0x2178, 28, 28, 9) \
	X(m68k_op_move_di_32_al, 0xF1FF, 0x2179, 32, 32, 9) \
	X(m68k_op_move_di_32_pcdi, 0xF1FF, 0x217A, 28, 28, 10) \
	X(m68k_op_move_di_32_pcix, 0xF1FF, 0x217B, 30, 30, 12) \
	X(m68k_op_move_di_32_i, 0xF1FF, 0x217C, 24, 24, 9) \
	X(m68k_op_move_ix_32_d, 0xF1F8, 0x2180, 18, 18, 7) \
	X(m68k_op_move_ix_32_a, 0xF1F8, 0x2188, 18, 18, 7) \
	X(m68k_op_move_ix_32_ai, 0xF1F8, 0x2190, 26, 26, 11) \
	X(m68k_op_move_ix_32_pi, 0xF1F8, 0x2198, 26, 26, 11) \
	X(m68k_op_move_ix_32_pd, 0xF1F8, 0x21A0, 28, 28, 12) \
	X(m68k_op_move_ix_32_di, 0xF1F8, 0x21A8, 30, 30, 12) \
	X(m68k_op_move_ix_32_ix, 0xF1F8, 0x21B0, 32, 32, 14) \
	X(m68k_op_move_ix_32_aw, 0xF1FF, 0x21B8, 30, 30, 11) \
	X(m68k_op_move_ix_32_al, 0xF1FF, 0x21B9, 34, 34, 11) \
	X(m68k_op_move_ix_32_pcdi, 0xF1FF, 0x21BA, 30, 30, 12) \
	X(m68k_op_move_ix_32_pcix, 0xF1FF, 0x21BB, 32, 32, 14) \
	X(m68k_op_move_ix_32_i, 0xF1FF, 0x21BC, 26, 26, 11) \
	X(m68k_op_move_aw_32_d, 0xFFF8, 0x21C0, 16, 16, 4) \
	X(m68k_op_move_aw_32_a, 0xFFF8, 0x21C8, 16, 16, 4) \
	X(m68k_op_move_aw_32_ai, 0xFFF8, 0x21D0, 24, 24, 8) \
	X(m68k_op_move_aw_32_pi, 0xFFF8, 0x21D8, 24, 24, 8) \
	X(m68k_op_move_aw_32_pd, 0xFFF8, 0x21E0, 26, 26, 9) \
	X(m68k_op_move_aw_32_di, 0xFFF8, 0x21E8, 28, 28, 9) \
	X(m68k_op_move_aw_32_ix, 0xFFF8, 0x21F0, 30, 30, 11) \
	X(m68k_op_move_aw_32_aw, 0xFFFF, 0x21F8, 28, 28, 8) \
	X(m68k_op_move_aw_32_al, 0xFFFF, 0x21F9, 32, 32, 8) \
	X(m68k_op_move_aw_32_pcdi, 0xFFFF, 0x21FA, 28, 28, 9) \
	X(m68k_op_move_aw_32_pcix, 0xFFFF, 0x21FB, 30, 30, 11) \
	X(m68k_op_move_aw_32_i, 0xFFFF, 0x21FC, 24, 24, 8) \
	X(m68k_op_move_al_32_d, 0xFFF8, 0x23C0, 20, 20, 6) \
	X(m68k_op_move_al_32_a, 0xFFF8, 0x23C8, 20, 20, 6) \
	X(m68k_op_move_al_32_ai, 0xFFF8, 0x23D0, 28, 28, 10) \
	X(m68k_op_move_al_32_pi, 0xFFF8, 0x23D8, 28, 28, 10) \
	X(m68k_op_move_al_32_pd, 0xFFF8, 0x23E0, 30, 30, 11) \
	X(m68k_op_move_al_32_di, 0xFFF8, 0x23E8, 32, 32, 11) \
	X(m68k_op_move_al_32_ix, 0xFFF8, 0x23F0, 34, 34, 13) \
	X(m68k_op_move_al_32_aw, 0xFFFF, 0x23F8, 32, 32, 10) \
	X(m68k_op_move_al_32_al, 0xFFFF, 0x23F9, 36, 36, 10) \
	X(m68k_op_move_al_32_pcdi, 0xFFFF, 0x23FA, 32, 32, 11) \
	X(m68k_op_move_al_32_pcix, 0xFFFF, 0x23FB, 34, 34, 13) \
	X(m68k_op_move_al_32_i, 0xFFFF, 0x23FC, 28, 28, 10) \
	X(m68k_op_movea_16_d, 0xF1F8, 0x3040, 4, 4, 2) \
	X(m68k_op_movea_16_a, 0xF1F8, 0x3048, 4, 4, 2) \
	X(m68k_op_movea_16_ai, 0xF1F8, 0x3050, 8, 8, 6) \
	X(m68k_op_movea_16_pi, 0xF1F8, 0x3058, 8, 8, 6) \
	X(m68k_op_movea_16_pd, 0xF1F8, 0x3060, 10, 10, 7) \
	X(m68k_op_movea_16_di, 0xF1F8, 0x3068, 12, 12, 7) \
	X(m68k_op_movea_16_ix, 0xF1F8, 0x3070, 14, 14, 9) \
	X(m68k_op_movea_16_aw, 0xF1FF, 0x3078, 12, 12, 6) \
	X(m68k_op_movea_16_al, 0xF1FF, 0x3079, 16, 16, 6) \
	X(m68k_op_movea_16_pcdi, 0xF1FF, 0x307A, 12, 12, 7) \
	X(m68k_op_movea_16_pcix, 0xF1FF, 0x307B, 14, 14, 9) \
	X(m68k_op_movea_16_i, 0xF1FF, 0x307C, 8, 8, 4) \
	X(m68k_op_movea_32_d, 0xF1F8, 0x2040, 4, 4, 2) \
	X(m68k_op_movea_32_a, 0xF1F8, 0x2048, 4, 4, 2) \
	X(m68k_op_movea_32_ai, 0xF1F8, 0x2050, 12, 12, 6) \
	X(m68k_op_movea_32_pi, 0xF1F8, 0x2058, 12, 12, 6) \
	X(m68k_op_movea_32_pd, 0xF1F8, 0x2060, 14, 14, 7) \
	X(m68k_op_movea_32_di, 0xF1F8, 0x2068, 16, 16, 7) \
	X(m68k_op_movea_32_ix, 0xF1F8, 0x2070, 18, 18, 9) \
	X(m68k_op_movea_32_aw, 0xF1FF, 0x2078, 16, 16, 6) \
	X(m68k_op_movea_32_al, 0xF1FF, 0x2079, 20, 20, 6) \
	X(m68k_op_movea_32_pcdi, 0xF1FF, 0x207A, 16, 16, 7) \
	X(m68k_op_movea_32_pcix, 0xF1FF, 0x207B, 18, 18, 9) \
	X(m68k_op_movea_32_i, 0xF1FF, 0x207C, 12, 12, 6) \
	X(m68k_op_move_to_ccr_16_d, 0xFFF8, 0x44C0, 12, 12, 4) \
	X(m68k_op_move_to_ccr_16_ai, 0xFFF8, 0x44D0, 16, 16, 8) \
	X(m68k_op_move_to_ccr_16_pi, 0xFFF8, 0x44D8, 16, 16, 8) \
	X(m68k_op_move_to_ccr_16_pd, 0xFFF8, 0x44E0, 18, 18, 9) \
	X(m68k_op_move_to_ccr_16_di, 0xFFF8, 0x44E8, 20, 20, 9) \
	X(m68k_op_move_to_ccr_16_ix, 0xFFF8, 0x44F0, 22, 22, 11) \
	X(m68k_op_move_to_ccr_16_aw, 0xFFFF, 0x44F8, 20, 20, 8) \
	X(m68k_op_move_to_ccr_16_al, 0xFFFF, 0x44F9, 24, 24, 8) \
	X(m68k_op_move_to_ccr_16_pcdi, 0xFFFF, 0x44FA, 20, 20, 9) \
	X(m68k_op_move_to_ccr_16_pcix, 0xFFFF, 0x44FB, 22, 22, 11) \
	X(m68k_op_move_to_ccr_16_i, 0xFFFF, 0x44FC, 16, 16, 6) \
	X(m68k_op_move_to_sr_16_d, 0xFFF8, 0x46C0, 12, 12, 8) \
	X(m68k_op_move_to_sr_16_ai, 0xFFF8, 0x46D0, 16, 16, 12) \
	X(m68k_op_move_to_sr_16_pi, 0xFFF8, 0x46D8, 16, 16, 12) \
	X(m68k_op_move_to_sr_16_pd, 0xFFF8, 0x46E0, 18, 18, 13) \
	X(m68k_op_move_to_sr_16_di, 0xFFF8, 0x46E8, 20, 20, 13) \
	X(m68k_op_move_to_sr_16_ix, 0xFFF8, 0x46F0, 22, 22, 15) \
	X(m68k_op_move_to_sr_16_aw, 0xFFFF, 0x46F8, 20, 20, 12) \
	X(m68k_op_move_to_sr_16_al, 0xFFFF, 0x46F9, 24, 24, 12) \
	X(m68k_op_move_to_sr_16_pcdi, 0xFFFF, 0x46FA, 20, 20, 13) \
	X(m68k_op_move_to_sr_16_pcix, 0xFFFF, 0x46FB, 22, 22, 15) \
	X(m68k_op_move_to_sr_16_i, 0xFFFF, 0x46FC, 16, 16, 10) \
	X(m68k_op_move_fr_sr_16_d, 0xFFF8, 0x40C0, 6, 4, 8) \
	X(m68k_op_move_fr_sr_16_ai, 0xFFF8, 0x40D0, 12, 12, 12) \
	X(m68k_op_move_fr_sr_16_pi, 0xFFF8, 0x40D8, 12, 12, 12) \
	X(m68k_op_move_fr_sr_16_pd, 0xFFF8, 0x40E0, 14, 14, 13) \
	X(m68k_op_move_fr_sr_16_di, 0xFFF8, 0x40E8, 16, 16, 13) \
	X(m68k_op_move_fr_sr_16_ix, 0xFFF8, 0x40F0, 18, 18, 15) \
	X(m68k_op_move_fr_sr_16_aw, 0xFFFF, 0x40F8, 16, 16, 12) \
	X(m68k_op_move_fr_sr_16_al, 0xFFFF, 0x40F9, 20, 20, 12) \
	X(m68k_op_move_fr_ccr_16_d, 0xFFF8, 0x42C0, 0, 4, 4) \
	X(m68k_op_move_fr_ccr_16_ai, 0xFFF8, 0x42D0, 0, 12, 8) \
	X(m68k_op_move_fr_ccr_16_pi, 0xFFF8, 0x42D8, 0, 12, 8) \
	X(m68k_op_move_fr_ccr_16_pd, 0xFFF8, 0x42E0, 0, 14, 9) \
	X(m68k_op_move_fr_ccr_16_di, 0xFFF8, 0x42E8, 0, 16, 9) \
	X(m68k_op_move_fr_ccr_16_ix, 0xFFF8, 0x42F0, 0, 18, 11) \
	X(m68k_op_move_fr_ccr_16_aw, 0xFFFF, 0x42F8, 0, 16, 8) \
	X(m68k_op_move_fr_ccr_16_al, 0xFFFF, 0x42F9, 0, 20, 8) \
	X(m68k_op_move_to_usp_32, 0xFFF8, 0x4E60, 4, 6, 2) \
	X(m68k_op_move_fr_usp_32, 0xFFF8, 0x4E68, 4, 6, 2) \


// Destination comes before source in the template arguments, the reverse of assembler order:
// m68k_op_move_dd_8_ai is m68ki_move<Ea::D, Ea::AI, 8>, the opcode 0x1010 that reads through an
// address register into a data register. The parentheses round each implementation keep the commas
// in its template list from splitting the STAMP argument, so STAMP has to accept a parenthesised
// name. Address-register sources start at 16 bits, since the 68000 has no byte access to them. The
// final backslash joins the empty line below to the macro; without that line, whatever text
// follows would be drawn into the list.
#define M68K_DEFS_MOVE(STAMP) \
	STAMP(m68k_op_moveq_32, (m68ki_moveq)) \
	STAMP(m68k_op_move_dd_8_d, (m68ki_move<Ea::D, Ea::D, 8>)) \
	STAMP(m68k_op_move_dd_8_ai, (m68ki_move<Ea::D, Ea::AI, 8>)) \
	STAMP(m68k_op_move_dd_8_pi, (m68ki_move<Ea::D, Ea::PI, 8>)) \
	STAMP(m68k_op_move_dd_8_pi7, (m68ki_move<Ea::D, Ea::PI7, 8>)) \
	STAMP(m68k_op_move_dd_8_pd, (m68ki_move<Ea::D, Ea::PD, 8>)) \
	STAMP(m68k_op_move_dd_8_pd7, (m68ki_move<Ea::D, Ea::PD7, 8>)) \
	STAMP(m68k_op_move_dd_8_di, (m68ki_move<Ea::D, Ea::DI, 8>)) \
	STAMP(m68k_op_move_dd_8_ix, (m68ki_move<Ea::D, Ea::IX, 8>)) \
	STAMP(m68k_op_move_dd_8_aw, (m68ki_move<Ea::D, Ea::AW, 8>)) \
	STAMP(m68k_op_move_dd_8_al, (m68ki_move<Ea::D, Ea::AL, 8>)) \
	STAMP(m68k_op_move_dd_8_pcdi, (m68ki_move<Ea::D, Ea::PCDI, 8>)) \
	STAMP(m68k_op_move_dd_8_pcix, (m68ki_move<Ea::D, Ea::PCIX, 8>)) \
	STAMP(m68k_op_move_dd_8_i, (m68ki_move<Ea::D, Ea::I, 8>)) \
	STAMP(m68k_op_move_ai_8_d, (m68ki_move<Ea::AI, Ea::D, 8>)) \
	STAMP(m68k_op_move_ai_8_ai, (m68ki_move<Ea::AI, Ea::AI, 8>)) \
	STAMP(m68k_op_move_ai_8_pi, (m68ki_move<Ea::AI, Ea::PI, 8>)) \
	STAMP(m68k_op_move_ai_8_pi7, (m68ki_move<Ea::AI, Ea::PI7, 8>)) \
	STAMP(m68k_op_move_ai_8_pd, (m68ki_move<Ea::AI, Ea::PD, 8>)) \
	STAMP(m68k_op_move_ai_8_pd7, (m68ki_move<Ea::AI, Ea::PD7, 8>)) \
	STAMP(m68k_op_move_ai_8_di, (m68ki_move<Ea::AI, Ea::DI, 8>)) \
	STAMP(m68k_op_move_ai_8_ix, (m68ki_move<Ea::AI, Ea::IX, 8>)) \
	STAMP(m68k_op_move_ai_8_aw, (m68ki_move<Ea::AI, Ea::AW, 8>)) \
	STAMP(m68k_op_move_ai_8_al, (m68ki_move<Ea::AI, Ea::AL, 8>)) \
	STAMP(m68k_op_move_ai_8_pcdi, (m68ki_move<Ea::AI, Ea::PCDI, 8>)) \
	STAMP(m68k_op_move_ai_8_pcix, (m68ki_move<Ea::AI, Ea::PCIX, 8>)) \
	STAMP(m68k_op_move_ai_8_i, (m68ki_move<Ea::AI, Ea::I, 8>)) \
	STAMP(m68k_op_move_pi_8_d, (m68ki_move<Ea::PI, Ea::D, 8>)) \
	STAMP(m68k_op_move_pi_8_ai, (m68ki_move<Ea::PI, Ea::AI, 8>)) \
	STAMP(m68k_op_move_pi_8_pi, (m68ki_move<Ea::PI, Ea::PI, 8>)) \
	STAMP(m68k_op_move_pi_8_pi7, (m68ki_move<Ea::PI, Ea::PI7, 8>)) \
	STAMP(m68k_op_move_pi_8_pd, (m68ki_move<Ea::PI, Ea::PD, 8>)) \
	STAMP(m68k_op_move_pi_8_pd7, (m68ki_move<Ea::PI, Ea::PD7, 8>)) \
	STAMP(m68k_op_move_pi_8_di, (m68ki_move<Ea::PI, Ea::DI, 8>)) \
	STAMP(m68k_op_move_pi_8_ix, (m68ki_move<Ea::PI, Ea::IX, 8>)) \
	STAMP(m68k_op_move_pi_8_aw, (m68ki_move<Ea::PI, Ea::AW, 8>)) \
	STAMP(m68k_op_move_pi_8_al, (m68ki_move<Ea::PI, Ea::AL, 8>)) \
	STAMP(m68k_op_move_pi_8_pcdi, (m68ki_move<Ea::PI, Ea::PCDI, 8>)) \
	STAMP(m68k_op_move_pi_8_pcix, (m68ki_move<Ea::PI, Ea::PCIX, 8>)) \
	STAMP(m68k_op_move_pi_8_i, (m68ki_move<Ea::PI, Ea::I, 8>)) \
	STAMP(m68k_op_move_pi7_8_d, (m68ki_move<Ea::PI7, Ea::D, 8>)) \
	STAMP(m68k_op_move_pi7_8_ai, (m68ki_move<Ea::PI7, Ea::AI, 8>)) \
	STAMP(m68k_op_move_pi7_8_pi, (m68ki_move<Ea::PI7, Ea::PI, 8>)) \
	STAMP(m68k_op_move_pi7_8_pi7, (m68ki_move<Ea::PI7, Ea::PI7, 8>)) \
	STAMP(m68k_op_move_pi7_8_pd, (m68ki_move<Ea::PI7, Ea::PD, 8>)) \
	STAMP(m68k_op_move_pi7_8_pd7, (m68ki_move<Ea::PI7, Ea::PD7, 8>)) \
	STAMP(m68k_op_move_pi7_8_di, (m68ki_move<Ea::PI7, Ea::DI, 8>)) \
	STAMP(m68k_op_move_pi7_8_ix, (m68ki_move<Ea::PI7, Ea::IX, 8>)) \
	STAMP(m68k_op_move_pi7_8_aw, (m68ki_move<Ea::PI7, Ea::AW, 8>)) \
	STAMP(m68k_op_move_pi7_8_al, (m68ki_move<Ea::PI7, Ea::AL, 8>)) \
	STAMP(m68k_op_move_pi7_8_pcdi, (m68ki_move<Ea::PI7, Ea::PCDI, 8>)) \
	STAMP(m68k_op_move_pi7_8_pcix, (m68ki_move<Ea::PI7, Ea::PCIX, 8>)) \
	STAMP(m68k_op_move_pi7_8_i, (m68ki_move<Ea::PI7, Ea::I, 8>)) \
	STAMP(m68k_op_move_pd_8_d, (m68ki_move<Ea::PD, Ea::D, 8>)) \
	STAMP(m68k_op_move_pd_8_ai, (m68ki_move<Ea::PD, Ea::AI, 8>)) \
	STAMP(m68k_op_move_pd_8_pi, (m68ki_move<Ea::PD, Ea::PI, 8>)) \
	STAMP(m68k_op_move_pd_8_pi7, (m68ki_move<Ea::PD, Ea::PI7, 8>)) \
	STAMP(m68k_op_move_pd_8_pd, (m68ki_move<Ea::PD, Ea::PD, 8>)) \
	STAMP(m68k_op_move_pd_8_pd7, (m68ki_move<Ea::PD, Ea::PD7, 8>)) \
	STAMP(m68k_op_move_pd_8_di, (m68ki_move<Ea::PD, Ea::DI, 8>)) \
	STAMP(m68k_op_move_pd_8_ix, (m68ki_move<Ea::PD, Ea::IX, 8>)) \
	STAMP(m68k_op_move_pd_8_aw, (m68ki_move<Ea::PD, Ea::AW, 8>)) \
	STAMP(m68k_op_move_pd_8_al, (m68ki_move<Ea::PD, Ea::AL, 8>)) \
	STAMP(m68k_op_move_pd_8_pcdi, (m68ki_move<Ea::PD, Ea::PCDI, 8>)) \
	STAMP(m68k_op_move_pd_8_pcix, (m68ki_move<Ea::PD, Ea::PCIX, 8>)) \
	STAMP(m68k_op_move_pd_8_i, (m68ki_move<Ea::PD, Ea::I, 8>)) \
	STAMP(m68k_op_move_pd7_8_d, (m68ki_move<Ea::PD7, Ea::D, 8>)) \
	STAMP(m68k_op_move_pd7_8_ai, (m68ki_move<Ea::PD7, Ea::AI, 8>)) \
	STAMP(m68k_op_move_pd7_8_pi, (m68ki_move<Ea::PD7, Ea::PI, 8>)) \
	STAMP(m68k_op_move_pd7_8_pi7, (m68ki_move<Ea::PD7, Ea::PI7, 8>)) \
	STAMP(m68k_op_move_pd7_8_pd, (m68ki_move<Ea::PD7, Ea::PD, 8>)) \
	STAMP(m68k_op_move_pd7_8_pd7, (m68ki_move<Ea::PD7, Ea::PD7, 8>)) \
	STAMP(m68k_op_move_pd7_8_di, (m68ki_move<Ea::PD7, Ea::DI, 8>)) \
	STAMP(m68k_op_move_pd7_8_ix, (m68ki_move<Ea::PD7, Ea::IX, 8>)) \
	STAMP(m68k_op_move_pd7_8_aw, (m68ki_move<Ea::PD7, Ea::AW, 8>)) \
	STAMP(m68k_op_move_pd7_8_al, (m68ki_move<Ea::PD7, Ea::AL, 8>)) \
	STAMP(m68k_op_move_pd7_8_pcdi, (m68ki_move<Ea::PD7, Ea::PCDI, 8>)) \
	STAMP(m68k_op_move_pd7_8_pcix, (m68ki_move<Ea::PD7, Ea::PCIX, 8>)) \
	STAMP(m68k_op_move_pd7_8_i, (m68ki_move<Ea::PD7, Ea::I, 8>)) \
	STAMP(m68k_op_move_di_8_d, (m68ki_move<Ea::DI, Ea::D, 8>)) \
	STAMP(m68k_op_move_di_8_ai, (m68ki_move<Ea::DI, Ea::AI, 8>)) \
	STAMP(m68k_op_move_di_8_pi, (m68ki_move<Ea::DI, Ea::PI, 8>)) \
	STAMP(m68k_op_move_di_8_pi7, (m68ki_move<Ea::DI, Ea::PI7, 8>)) \
	STAMP(m68k_op_move_di_8_pd, (m68ki_move<Ea::DI, Ea::PD, 8>)) \
	STAMP(m68k_op_move_di_8_pd7, (m68ki_move<Ea::DI, Ea::PD7, 8>)) \
	STAMP(m68k_op_move_di_8_di, (m68ki_move<Ea::DI, Ea::DI, 8>)) \
	STAMP(m68k_op_move_di_8_ix, (m68ki_move<Ea::DI, Ea::IX, 8>)) \
	STAMP(m68k_op_move_di_8_aw, (m68ki_move<Ea::DI, Ea::AW, 8>)) \
	STAMP(m68k_op_move_di_8_al, (m68ki_move<Ea::DI, Ea::AL, 8>)) \
	STAMP(m68k_op_move_di_8_pcdi, (m68ki_move<Ea::DI, Ea::PCDI, 8>)) \
	STAMP(m68k_op_move_di_8_pcix, (m68ki_move<Ea::DI, Ea::PCIX, 8>)) \
	STAMP(m68k_op_move_di_8_i, (m68ki_move<Ea::DI, Ea::I, 8>)) \
	STAMP(m68k_op_move_ix_8_d, (m68ki_move<Ea::IX, Ea::D, 8>)) \
	STAMP(m68k_op_move_ix_8_ai, (m68ki_move<Ea::IX, Ea::AI, 8>)) \
	STAMP(m68k_op_move_ix_8_pi, (m68ki_move<Ea::IX, Ea::PI, 8>)) \
	STAMP(m68k_op_move_ix_8_pi7, (m68ki_move<Ea::IX, Ea::PI7, 8>)) \
	STAMP(m68k_op_move_ix_8_pd, (m68ki_move<Ea::IX, Ea::PD, 8>)) \
	STAMP(m68k_op_move_ix_8_pd7, (m68ki_move<Ea::IX, Ea::PD7, 8>)) \
	STAMP(m68k_op_move_ix_8_di, (m68ki_move<Ea::IX, Ea::DI, 8>)) \
	STAMP(m68k_op_move_ix_8_ix, (m68ki_move<Ea::IX, Ea::IX, 8>)) \
	STAMP(m68k_op_move_ix_8_aw, (m68ki_move<Ea::IX, Ea::AW, 8>)) \
	STAMP(m68k_op_move_ix_8_al, (m68ki_move<Ea::IX, Ea::AL, 8>)) \
	STAMP(m68k_op_move_ix_8_pcdi, (m68ki_move<Ea::IX, Ea::PCDI, 8>)) \
	STAMP(m68k_op_move_ix_8_pcix, (m68ki_move<Ea::IX, Ea::PCIX, 8>)) \
	STAMP(m68k_op_move_ix_8_i, (m68ki_move<Ea::IX, Ea::I, 8>)) \
	STAMP(m68k_op_move_aw_8_d, (m68ki_move<Ea::AW, Ea::D, 8>)) \
	STAMP(m68k_op_move_aw_8_ai, (m68ki_move<Ea::AW, Ea::AI, 8>)) \
	STAMP(m68k_op_move_aw_8_pi, (m68ki_move<Ea::AW, Ea::PI, 8>)) \
	STAMP(m68k_op_move_aw_8_pi7, (m68ki_move<Ea::AW, Ea::PI7, 8>)) \
	STAMP(m68k_op_move_aw_8_pd, (m68ki_move<Ea::AW, Ea::PD, 8>)) \
	STAMP(m68k_op_move_aw_8_pd7, (m68ki_move<Ea::AW, Ea::PD7, 8>)) \
	STAMP(m68k_op_move_aw_8_di, (m68ki_move<Ea::AW, Ea::DI, 8>)) \
	STAMP(m68k_op_move_aw_8_ix, (m68ki_move<Ea::AW, Ea::IX, 8>)) \
	STAMP(m68k_op_move_aw_8_aw, (m68ki_move<Ea::AW, Ea::AW, 8>)) \
	STAMP(m68k_op_move_aw_8_al, (m68ki_move<Ea::AW, Ea::AL, 8>)) \
	STAMP(m68k_op_move_aw_8_pcdi, (m68ki_move<Ea::AW, Ea::PCDI, 8>)) \
	STAMP(m68k_op_move_aw_8_pcix, (m68ki_move<Ea::AW, Ea::PCIX, 8>)) \
	STAMP(m68k_op_move_aw_8_i, (m68ki_move<Ea::AW, Ea::I, 8>)) \
	STAMP(m68k_op_move_al_8_d, (m68ki_move<Ea::AL, Ea::D, 8>)) \
	STAMP(m68k_op_move_al_8_ai, (m68ki_move<Ea::AL, Ea::AI, 8>)) \
	STAMP(m68k_op_move_al_8_pi, (m68ki_move<Ea::AL, Ea::PI, 8>)) \
	STAMP(m68k_op_move_al_8_pi7, (m68ki_move<Ea::AL, Ea::PI7, 8>)) \
	STAMP(m68k_op_move_al_8_pd, (m68ki_move<Ea::AL, Ea::PD, 8>)) \
	STAMP(m68k_op_move_al_8_pd7, (m68ki_move<Ea::AL, Ea::PD7, 8>)) \
	STAMP(m68k_op_move_al_8_di, (m68ki_move<Ea::AL, Ea::DI, 8>)) \
	STAMP(m68k_op_move_al_8_ix, (m68ki_move<Ea::AL, Ea::IX, 8>)) \
	STAMP(m68k_op_move_al_8_aw, (m68ki_move<Ea::AL, Ea::AW, 8>)) \
	STAMP(m68k_op_move_al_8_al, (m68ki_move<Ea::AL, Ea::AL, 8>)) \
	STAMP(m68k_op_move_al_8_pcdi, (m68ki_move<Ea::AL, Ea::PCDI, 8>)) \
	STAMP(m68k_op_move_al_8_pcix, (m68ki_move<Ea::AL, Ea::PCIX, 8>)) \
	STAMP(m68k_op_move_al_8_i, (m68ki_move<Ea::AL, Ea::I, 8>)) \
	STAMP(m68k_op_move_dd_16_d, (m68ki_move<Ea::D, Ea::D, 16>)) \
	STAMP(m68k_op_move_dd_16_a, (m68ki_move<Ea::D, Ea::A, 16>)) \
	STAMP(m68k_op_move_dd_16_ai, (m68ki_move<Ea::D, Ea::AI, 16>)) \
	STAMP(m68k_op_move_dd_16_pi, (m68ki_move<Ea::D, Ea::PI, 16>)) \
	STAMP(m68k_op_move_dd_16_pd, (m68ki_move<Ea::D, Ea::PD, 16>)) \
	STAMP(m68k_op_move_dd_16_di, (m68ki_move<Ea::D, Ea::DI, 16>)) \
	STAMP(m68k_op_move_dd_16_ix, (m68ki_move<Ea::D, Ea::IX, 16>)) \
	STAMP(m68k_op_move_dd_16_aw, (m68ki_move<Ea::D, Ea::AW, 16>)) \
	STAMP(m68k_op_move_dd_16_al, (m68ki_move<Ea::D, Ea::AL, 16>)) \
	STAMP(m68k_op_move_dd_16_pcdi, (m68ki_move<Ea::D, Ea::PCDI, 16>)) \
	STAMP(m68k_op_move_dd_16_pcix, (m68ki_move<Ea::D, Ea::PCIX, 16>)) \
	STAMP(m68k_op_move_dd_16_i, (m68ki_move<Ea::D, Ea::I, 16>)) \
	STAMP(m68k_op_move_ai_16_d, (m68ki_move<Ea::AI, Ea::D, 16>)) \
	STAMP(m68k_op_move_ai_16_a, (m68ki_move<Ea::AI, Ea::A, 16>)) \
	STAMP(m68k_op_move_ai_16_ai, (m68ki_move<Ea::AI, Ea::AI, 16>)) \
	STAMP(m68k_op_move_ai_16_pi, (m68ki_move<Ea::AI, Ea::PI, 16>)) \
	STAMP(m68k_op_move_ai_16_pd, (m68ki_move<Ea::AI, Ea::PD, 16>)) \
	STAMP(m68k_op_move_ai_16_di, (m68ki_move<Ea::AI, Ea::DI, 16>)) \
	STAMP(m68k_op_move_ai_16_ix, (m68ki_move<Ea::AI, Ea::IX, 16>)) \
	STAMP(m68k_op_move_ai_16_aw, (m68ki_move<Ea::AI, Ea::AW, 16>)) \
	STAMP(m68k_op_move_ai_16_al, (m68ki_move<Ea::AI, Ea::AL, 16>)) \
	STAMP(m68k_op_move_ai_16_pcdi, (m68ki_move<Ea::AI, Ea::PCDI, 16>)) \
	STAMP(m68k_op_move_ai_16_pcix, (m68ki_move<Ea::AI, Ea::PCIX, 16>)) \
	STAMP(m68k_op_move_ai_16_i, (m68ki_move<Ea::AI, Ea::I, 16>)) \
	STAMP(m68k_op_move_pi_16_d, (m68ki_move<Ea::PI, Ea::D, 16>)) \
	STAMP(m68k_op_move_pi_16_a, (m68ki_move<Ea::PI, Ea::A, 16>)) \
	STAMP(m68k_op_move_pi_16_ai, (m68ki_move<Ea::PI, Ea::AI, 16>)) \
	STAMP(m68k_op_move_pi_16_pi, (m68ki_move<Ea::PI, Ea::PI, 16>)) \
	STAMP(m68k_op_move_pi_16_pd, (m68ki_move<Ea::PI, Ea::PD, 16>)) \
	STAMP(m68k_op_move_pi_16_di, (m68ki_move<Ea::PI, Ea::DI, 16>)) \
	STAMP(m68k_op_move_pi_16_ix, (m68ki_move<Ea::PI, Ea::IX, 16>)) \
	STAMP(m68k_op_move_pi_16_aw, (m68ki_move<Ea::PI, Ea::AW, 16>)) \
	STAMP(m68k_op_move_pi_16_al, (m68ki_move<Ea::PI, Ea::AL, 16>)) \
	STAMP(m68k_op_move_pi_16_pcdi, (m68ki_move<Ea::PI, Ea::PCDI, 16>)) \
	STAMP(m68k_op_move_pi_16_pcix, (m68ki_move<Ea::PI, Ea::PCIX, 16>)) \
	STAMP(m68k_op_move_pi_16_i, (m68ki_move<Ea::PI, Ea::I, 16>)) \
	STAMP(m68k_op_move_pd_16_d, (m68ki_move<Ea::PD, Ea::D, 16>)) \
	STAMP(m68k_op_move_pd_16_a, (m68ki_move<Ea::PD, Ea::A, 16>)) \
	STAMP(m68k_op_move_pd_16_ai, (m68ki_move<Ea::PD, Ea::AI, 16>)) \
	STAMP(m68k_op_move_pd_16_pi, (m68ki_move<Ea::PD, Ea::PI, 16>)) \
	STAMP(m68k_op_move_pd_16_pd, (m68ki_move<Ea::PD, Ea::PD, 16>)) \
	STAMP(m68k_op_move_pd_16_di, (m68ki_move<Ea::PD, Ea::DI, 16>)) \
	STAMP(m68k_op_move_pd_16_ix, (m68ki_move<Ea::PD, Ea::IX, 16>)) \
	STAMP(m68k_op_move_pd_16_aw, (m68ki_move<Ea::PD, Ea::AW, 16>)) \
	STAMP(m68k_op_move_pd_16_al, (m68ki_move<Ea::PD, Ea::AL, 16>)) \
	STAMP(m68k_op_move_pd_16_pcdi, (m68ki_move<Ea::PD, Ea::PCDI, 16>)) \
	STAMP(m68k_op_move_pd_16_pcix, (m68ki_move<Ea::PD, Ea::PCIX, 16>)) \
	STAMP(m68k_op_move_pd_16_i, (m68ki_move<Ea::PD, Ea::I, 16>)) \
	STAMP(m68k_op_move_di_16_d, (m68ki_move<Ea::DI, Ea::D, 16>)) \
	STAMP(m68k_op_move_di_16_a, (m68ki_move<Ea::DI, Ea::A, 16>)) \
	STAMP(m68k_op_move_di_16_ai, (m68ki_move<Ea::DI, Ea::AI, 16>)) \
	STAMP(m68k_op_move_di_16_pi, (m68ki_move<Ea::DI, Ea::PI, 16>)) \
	STAMP(m68k_op_move_di_16_pd, (m68ki_move<Ea::DI, Ea::PD, 16>)) \
	STAMP(m68k_op_move_di_16_di, (m68ki_move<Ea::DI, Ea::DI, 16>)) \
	STAMP(m68k_op_move_di_16_ix, (m68ki_move<Ea::DI, Ea::IX, 16>)) \
	STAMP(m68k_op_move_di_16_aw, (m68ki_move<Ea::DI, Ea::AW, 16>)) \
	STAMP(m68k_op_move_di_16_al, (m68ki_move<Ea::DI, Ea::AL, 16>)) \
	STAMP(m68k_op_move_di_16_pcdi, (m68ki_move<Ea::DI, Ea::PCDI, 16>)) \
	STAMP(m68k_op_move_di_16_pcix, (m68ki_move<Ea::DI, Ea::PCIX, 16>)) \
	STAMP(m68k_op_move_di_16_i, (m68ki_move<Ea::DI, Ea::I, 16>)) \
	STAMP(m68k_op_move_ix_16_d, (m68ki_move<Ea::IX, Ea::D, 16>)) \
	STAMP(m68k_op_move_ix_16_a, (m68ki_move<Ea::IX, Ea::A, 16>)) \
	STAMP(m68k_op_move_ix_16_ai, (m68ki_move<Ea::IX, Ea::AI, 16>)) \
	STAMP(m68k_op_move_ix_16_pi, (m68ki_move<Ea::IX, Ea::PI, 16>)) \
	STAMP(m68k_op_move_ix_16_pd, (m68ki_move<Ea::IX, Ea::PD, 16>)) \
	STAMP(m68k_op_move_ix_16_di, (m68ki_move<Ea::IX, Ea::DI, 16>)) \
	STAMP(m68k_op_move_ix_16_ix, (m68ki_move<Ea::IX, Ea::IX, 16>)) \
	STAMP(m68k_op_move_ix_16_aw, (m68ki_move<Ea::IX, Ea::AW, 16>)) \
	STAMP(m68k_op_move_ix_16_al, (m68ki_move<Ea::IX, Ea::AL, 16>)) \
	STAMP(m68k_op_move_ix_16_pcdi, (m68ki_move<Ea::IX, Ea::PCDI, 16>)) \
	STAMP(m68k_op_move_ix_16_pcix, (m68ki_move<Ea::IX, Ea::PCIX, 16>)) \
	STAMP(m68k_op_move_ix_16_i, (m68ki_move<Ea::IX, Ea::I, 16>)) \
	STAMP(m68k_op_move_aw_16_d, (m68ki_move<Ea::AW, Ea::D, 16>)) \
	STAMP(m68k_op_move_aw_16_a, (m68ki_move<Ea::AW, Ea::A, 16>)) \
	STAMP(m68k_op_move_aw_16_ai, (m68ki_move<Ea::AW, Ea::AI, 16>)) \
	STAMP(m68k_op_move_aw_16_pi, (m68ki_move<Ea::AW, Ea::PI, 16>)) \
	STAMP(m68k_op_move_aw_16_pd, (m68ki_move<Ea::AW, Ea::PD, 16>)) \
	STAMP(m68k_op_move_aw_16_di, (m68ki_move<Ea::AW, Ea::DI, 16>)) \
	STAMP(m68k_op_move_aw_16_ix, (m68ki_move<Ea::AW, Ea::IX, 16>)) \
	STAMP(m68k_op_move_aw_16_aw, (m68ki_move<Ea::AW, Ea::AW, 16>)) \
	STAMP(m68k_op_move_aw_16_al, (m68ki_move<Ea::AW, Ea::AL, 16>)) \
	STAMP(m68k_op_move_aw_16_pcdi, (m68ki_move<Ea::AW, Ea::PCDI, 16>)) \
	STAMP(m68k_op_move_aw_16_pcix, (m68ki_move<Ea::AW, Ea::PCIX, 16>)) \
	STAMP(m68k_op_move_aw_16_i, (m68ki_move<Ea::AW, Ea::I, 16>)) \
	STAMP(m68k_op_move_al_16_d, (m68ki_move<Ea::AL, Ea::D, 16>)) \
	STAMP(m68k_op_move_al_16_a, (m68ki_move<Ea::AL, Ea::A, 16>)) \
	STAMP(m68k_op_move_al_16_ai, (m68ki_move<Ea::AL, Ea::AI, 16>)) \
	STAMP(m68k_op_move_al_16_pi, (m68ki_move<Ea::AL, Ea::PI, 16>)) \
	STAMP(m68k_op_move_al_16_pd, (m68ki_move<Ea::AL, Ea::PD, 16>)) \
	STAMP(m68k_op_move_al_16_di, (m68ki_move<Ea::AL, Ea::DI, 16>)) \
	STAMP(m68k_op_move_al_16_ix, (m68ki_move<Ea::AL, Ea::IX, 16>)) \
	STAMP(m68k_op_move_al_16_aw, (m68ki_move<Ea::AL, Ea::AW, 16>)) \
	STAMP(m68k_op_move_al_16_al, (m68ki_move<Ea::AL, Ea::AL, 16>)) \
	STAMP(m68k_op_move_al_16_pcdi, (m68ki_move<Ea::AL, Ea::PCDI, 16>)) \
	STAMP(m68k_op_move_al_16_pcix, (m68ki_move<Ea::AL, Ea::PCIX, 16>)) \
	STAMP(m68k_op_move_al_16_i, (m68ki_move<Ea::AL, Ea::I, 16>)) \
	STAMP(m68k_op_move_dd_32_d, (m68ki_move<Ea::D, Ea::D, 32>)) \
	STAMP(m68k_op_move_dd_32_a, (m68ki_move<Ea::D, Ea::A, 32>)) \
	STAMP(m68k_op_move_dd_32_ai, (m68ki_move<Ea::D, Ea::AI, 32>)) \
	STAMP(m68k_op_move_dd_32_pi, (m68ki_move<Ea::D, Ea::PI, 32>)) \
	STAMP(m68k_op_move_dd_32_pd, (m68ki_move<Ea::D, Ea::PD, 32>)) \
	STAMP(m68k_op_move_dd_32_di, (m68ki_move<Ea::D, Ea::DI, 32>)) \
	STAMP(m68k_op_move_dd_32_ix, (m68ki_move<Ea::D, Ea::IX, 32>)) \
	STAMP(m68k_op_move_dd_32_aw, (m68ki_move<Ea::D, Ea::AW, 32>)) \
	STAMP(m68k_op_move_dd_32_al, (m68ki_move<Ea::D, Ea::AL, 32>)) \
	STAMP(m68k_op_move_dd_32_pcdi, (m68ki_move<Ea::D, Ea::PCDI, 32>)) \
	STAMP(m68k_op_move_dd_32_pcix, (m68ki_move<Ea::D, Ea::PCIX, 32>)) \
	STAMP(m68k_op_move_dd_32_i, (m68ki_move<Ea::D, Ea::I, 32>)) \
	STAMP(m68k_op_move_ai_32_d, (m68ki_move<Ea::AI, Ea::D, 32>)) \
	STAMP(m68k_op_move_ai_32_a, (m68ki_move<Ea::AI, Ea::A, 32>)) \
	STAMP(m68k_op_move_ai_32_ai, (m68ki_move<Ea::AI, Ea::AI, 32>)) \
	STAMP(m68k_op_move_ai_32_pi, (m68ki_move<Ea::AI, Ea::PI, 32>)) \
	STAMP(m68k_op_move_ai_32_pd, (m68ki_move<Ea::AI, Ea::PD, 32>)) \
	STAMP(m68k_op_move_ai_32_di, (m68ki_move<Ea::AI, Ea::DI, 32>)) \
	STAMP(m68k_op_move_ai_32_ix, (m68ki_move<Ea::AI, Ea::IX, 32>)) \
	STAMP(m68k_op_move_ai_32_aw, (m68ki_move<Ea::AI, Ea::AW, 32>)) \
	STAMP(m68k_op_move_ai_32_al, (m68ki_move<Ea::AI, Ea::AL, 32>)) \
	STAMP(m68k_op_move_ai_32_pcdi, (m68ki_move<Ea::AI, Ea::PCDI, 32>)) \
	STAMP(m68k_op_move_ai_32_pcix, (m68ki_move<Ea::AI, Ea::PCIX, 32>)) \
	STAMP(m68k_op_move_ai_32_i, (m68ki_move<Ea::AI, Ea::I, 32>)) \
	STAMP(m68k_op_move_pi_32_d, (m68ki_move<Ea::PI, Ea::D, 32>)) \
	STAMP(m68k_op_move_pi_32_a, (m68ki_move<Ea::PI, Ea::A, 32>)) \
	STAMP(m68k_op_move_pi_32_ai, (m68ki_move<Ea::PI, Ea::AI, 32>)) \
	STAMP(m68k_op_move_pi_32_pi, (m68ki_move<Ea::PI, Ea::PI, 32>)) \
	STAMP(m68k_op_move_pi_32_pd, (m68ki_move<Ea::PI, Ea::PD, 32>)) \
	STAMP(m68k_op_move_pi_32_di, (m68ki_move<Ea::PI, Ea::DI, 32>)) \
	STAMP(m68k_op_move_pi_32_ix, (m68ki_move<Ea::PI, Ea::IX, 32>)) \
	STAMP(m68k_op_move_pi_32_aw, (m68ki_move<Ea::PI, Ea::AW, 32>)) \
	STAMP(m68k_op_move_pi_32_al, (m68ki_move<Ea::PI, Ea::AL, 32>)) \
	STAMP(m68k_op_move_pi_32_pcdi, (m68ki_move<Ea::PI, Ea::PCDI, 32>)) \
	STAMP(m68k_op_move_pi_32_pcix, (m68ki_move<Ea::PI, Ea::PCIX, 32>)) \
	STAMP(m68k_op_move_pi_32_i, (m68ki_move<Ea::PI, Ea::I, 32>)) \
	STAMP(m68k_op_move_pd_32_d, (m68ki_move<Ea::PD, Ea::D, 32>)) \
	STAMP(m68k_op_move_pd_32_a, (m68ki_move<Ea::PD, Ea::A, 32>)) \
	STAMP(m68k_op_move_pd_32_ai, (m68ki_move<Ea::PD, Ea::AI, 32>)) \
	STAMP(m68k_op_move_pd_32_pi, (m68ki_move<Ea::PD, Ea::PI, 32>)) \
	STAMP(m68k_op_move_pd_32_pd, (m68ki_move<Ea::PD, Ea::PD, 32>)) \
	STAMP(m68k_op_move_pd_32_di, (m68ki_move<Ea::PD, Ea::DI, 32>)) \
	STAMP(m68k_op_move_pd_32_ix, (m68ki_move<Ea::PD, Ea::IX, 32>)) \
	STAMP(m68k_op_move_pd_32_aw, (m68ki_move<Ea::PD, Ea::AW, 32>)) \
	STAMP(m68k_op_move_pd_32_al, (m68ki_move<Ea::PD, Ea::AL, 32>)) \
	STAMP(m68k_op_move_pd_32_pcdi, (m68ki_move<Ea::PD, Ea::PCDI, 32>)) \
	STAMP(m68k_op_move_pd_32_pcix, (m68ki_move<Ea::PD, Ea::PCIX, 32>)) \
	STAMP(m68k_op_move_pd_32_i, (m68ki_move<Ea::PD, Ea::I, 32>)) \
	STAMP(m68k_op_move_di_32_d, (m68ki_move<Ea::DI, Ea::D, 32>)) \
	STAMP(m68k_op_move_di_32_a, (m68ki_move<Ea::DI, Ea::A, 32>)) \
	STAMP(m68k_op_move_di_32_ai, (m68ki_move<Ea::DI, Ea::AI, 32>)) \
	STAMP(m68k_op_move_di_32_pi, (m68ki_move<Ea::DI, Ea::PI, 32>)) \
	STAMP(m68k_op_move_di_32_pd, (m68ki_move<Ea::DI, Ea::PD, 32>)) \
	STAMP(m68k_op_move_di_32_di, (m68ki_move<Ea::DI, Ea::DI, 32>)) \
	STAMP(m68k_op_move_di_32_ix, (m68ki_move<Ea::DI, Ea::IX, 32>)) \
	STAMP(m68k_op_move_di_32_aw, (m68ki_move<Ea::DI, Ea::AW, 32>)) \
	STAMP(m68k_op_move_di_32_al, (m68ki_move<Ea::DI, Ea::AL, 32>)) \
	STAMP(m68k_op_move_di_32_pcdi, (m68ki_move<Ea::DI, Ea::PCDI, 32>)) \
	STAMP(m68k_op_move_di_32_pcix, (m68ki_move<Ea::DI, Ea::PCIX, 32>)) \
	STAMP(m68k_op_move_di_32_i, (m68ki_move<Ea::DI, Ea::I, 32>)) \
	STAMP(m68k_op_move_ix_32_d, (m68ki_move<Ea::IX, Ea::D, 32>)) \
	STAMP(m68k_op_move_ix_32_a, (m68ki_move<Ea::IX, Ea::A, 32>)) \
	STAMP(m68k_op_move_ix_32_ai, (m68ki_move<Ea::IX, Ea::AI, 32>)) \
	STAMP(m68k_op_move_ix_32_pi, (m68ki_move<Ea::IX, Ea::PI, 32>)) \
	STAMP(m68k_op_move_ix_32_pd, (m68ki_move<Ea::IX, Ea::PD, 32>)) \
	STAMP(m68k_op_move_ix_32_di, (m68ki_move<Ea::IX, Ea::DI, 32>)) \
	STAMP(m68k_op_move_ix_32_ix, (m68ki_move<Ea::IX, Ea::IX, 32>)) \
	STAMP(m68k_op_move_ix_32_aw, (m68ki_move<Ea::IX, Ea::AW, 32>)) \
	STAMP(m68k_op_move_ix_32_al, (m68ki_move<Ea::IX, Ea::AL, 32>)) \
	STAMP(m68k_op_move_ix_32_pcdi, (m68ki_move<Ea::IX, Ea::PCDI, 32>)) \
	STAMP(m68k_op_move_ix_32_pcix, (m68ki_move<Ea::IX, Ea::PCIX, 32>)) \
	STAMP(m68k_op_move_ix_32_i, (m68ki_move<Ea::IX, Ea::I, 32>)) \
	STAMP(m68k_op_move_aw_32_d, (m68ki_move<Ea::AW, Ea::D, 32>)) \
	STAMP(m68k_op_move_aw_32_a, (m68ki_move<Ea::AW, Ea::A, 32>)) \
	STAMP(m68k_op_move_aw_32_ai, (m68ki_move<Ea::AW, Ea::AI, 32>)) \
	STAMP(m68k_op_move_aw_32_pi, (m68ki_move<Ea::AW, Ea::PI, 32>)) \
	STAMP(m68k_op_move_aw_32_pd, (m68ki_move<Ea::AW, Ea::PD, 32>)) \
	STAMP(m68k_op_move_aw_32_di, (m68ki_move<Ea::AW, Ea::DI, 32>)) \
	STAMP(m68k_op_move_aw_32_ix, (m68ki_move<Ea::AW, Ea::IX, 32>)) \
	STAMP(m68k_op_move_aw_32_aw, (m68ki_move<Ea::AW, Ea::AW, 32>)) \
	STAMP(m68k_op_move_aw_32_al, (m68ki_move<Ea::AW, Ea::AL, 32>)) \
	STAMP(m68k_op_move_aw_32_pcdi, (m68ki_move<Ea::AW, Ea::PCDI, 32>)) \
	STAMP(m68k_op_move_aw_32_pcix, (m68ki_move<Ea::AW, Ea::PCIX, 32>)) \
	STAMP(m68k_op_move_aw_32_i, (m68ki_move<Ea::AW, Ea::I, 32>)) \
	STAMP(m68k_op_move_al_32_d, (m68ki_move<Ea::AL, Ea::D, 32>)) \
	STAMP(m68k_op_move_al_32_a, (m68ki_move<Ea::AL, Ea::A, 32>)) \
	STAMP(m68k_op_move_al_32_ai, (m68ki_move<Ea::AL, Ea::AI, 32>)) \
	STAMP(m68k_op_move_al_32_pi, (m68ki_move<Ea::AL, Ea::PI, 32>)) \
	STAMP(m68k_op_move_al_32_pd, (m68ki_move<Ea::AL, Ea::PD, 32>)) \
	STAMP(m68k_op_move_al_32_di, (m68ki_move<Ea::AL, Ea::DI, 32>)) \
	STAMP(m68k_op_move_al_32_ix, (m68ki_move<Ea::AL, Ea::IX, 32>)) \
	STAMP(m68k_op_move_al_32_aw, (m68ki_move<Ea::AL, Ea::AW, 32>)) \
	STAMP(m68k_op_move_al_32_al, (m68ki_move<Ea::AL, Ea::AL, 32>)) \
	STAMP(m68k_op_move_al_32_pcdi, (m68ki_move<Ea::AL, Ea::PCDI, 32>)) \
	STAMP(m68k_op_move_al_32_pcix, (m68ki_move<Ea::AL, Ea::PCIX, 32>)) \
	STAMP(m68k_op_move_al_32_i, (m68ki_move<Ea::AL, Ea::I, 32>)) \
	STAMP(m68k_op_movea_16_d, (m68ki_movea<Ea::D, 16>)) \
	STAMP(m68k_op_movea_16_a, (m68ki_movea<Ea::A, 16>)) \
	STAMP(m68k_op_movea_16_ai, (m68ki_movea<Ea::AI, 16>)) \
	STAMP(m68k_op_movea_16_pi, (m68ki_movea<Ea::PI, 16>)) \
	STAMP(m68k_op_movea_16_pd, (m68ki_movea<Ea::PD, 16>)) \
	STAMP(m68k_op_movea_16_di, (m68ki_movea<Ea::DI, 16>)) \
	STAMP(m68k_op_movea_16_ix, (m68ki_movea<Ea::IX, 16>)) \
	STAMP(m68k_op_movea_16_aw, (m68ki_movea<Ea::AW, 16>)) \
	STAMP(m68k_op_movea_16_al, (m68ki_movea<Ea::AL, 16>)) \
	STAMP(m68k_op_movea_16_pcdi, (m68ki_movea<Ea::PCDI, 16>)) \
	STAMP(m68k_op_movea_16_pcix, (m68ki_movea<Ea::PCIX, 16>)) \
	STAMP(m68k_op_movea_16_i, (m68ki_movea<Ea::I, 16>)) \
	STAMP(m68k_op_movea_32_d, (m68ki_movea<Ea::D, 32>)) \
	STAMP(m68k_op_movea_32_a, (m68ki_movea<Ea::A, 32>)) \
	STAMP(m68k_op_movea_32_ai, (m68ki_movea<Ea::AI, 32>)) \
	STAMP(m68k_op_movea_32_pi, (m68ki_movea<Ea::PI, 32>)) \
	STAMP(m68k_op_movea_32_pd, (m68ki_movea<Ea::PD, 32>)) \
	STAMP(m68k_op_movea_32_di, (m68ki_movea<Ea::DI, 32>)) \
	STAMP(m68k_op_movea_32_ix, (m68ki_movea<Ea::IX, 32>)) \
	STAMP(m68k_op_movea_32_aw, (m68ki_movea<Ea::AW, 32>)) \
	STAMP(m68k_op_movea_32_al, (m68ki_movea<Ea::AL, 32>)) \
	STAMP(m68k_op_movea_32_pcdi, (m68ki_movea<Ea::PCDI, 32>)) \
	STAMP(m68k_op_movea_32_pcix, (m68ki_movea<Ea::PCIX, 32>)) \
	STAMP(m68k_op_movea_32_i, (m68ki_movea<Ea::I, 32>)) \
	STAMP(m68k_op_move_to_ccr_16_d, (m68ki_move_to_ccr<Ea::D>)) \
	STAMP(m68k_op_move_to_ccr_16_ai, (m68ki_move_to_ccr<Ea::AI>)) \
	STAMP(m68k_op_move_to_ccr_16_pi, (m68ki_move_to_ccr<Ea::PI>)) \
	STAMP(m68k_op_move_to_ccr_16_pd, (m68ki_move_to_ccr<Ea::PD>)) \
	STAMP(m68k_op_move_to_ccr_16_di, (m68ki_move_to_ccr<Ea::DI>)) \
	STAMP(m68k_op_move_to_ccr_16_ix, (m68ki_move_to_ccr<Ea::IX>)) \
	STAMP(m68k_op_move_to_ccr_16_aw, (m68ki_move_to_ccr<Ea::AW>)) \
	STAMP(m68k_op_move_to_ccr_16_al, (m68ki_move_to_ccr<Ea::AL>)) \
	STAMP(m68k_op_move_to_ccr_16_pcdi, (m68ki_move_to_ccr<Ea::PCDI>)) \
	STAMP(m68k_op_move_to_ccr_16_pcix, (m68ki_move_to_ccr<Ea::PCIX>)) \
	STAMP(m68k_op_move_to_ccr_16_i, (m68ki_move_to_ccr<Ea::I>)) \
	STAMP(m68k_op_move_to_sr_16_d, (m68ki_move_to_sr<Ea::D>)) \
	STAMP(m68k_op_move_to_sr_16_ai, (m68ki_move_to_sr<Ea::AI>)) \
	STAMP(m68k_op_move_to_sr_16_pi, (m68ki_move_to_sr<Ea::PI>)) \
	STAMP(m68k_op_move_to_sr_16_pd, (m68ki_move_to_sr<Ea::PD>)) \
	STAMP(m68k_op_move_to_sr_16_di, (m68ki_move_to_sr<Ea::DI>)) \
	STAMP(m68k_op_move_to_sr_16_ix, (m68ki_move_to_sr<Ea::IX>)) \
	STAMP(m68k_op_move_to_sr_16_aw, (m68ki_move_to_sr<Ea::AW>)) \
	STAMP(m68k_op_move_to_sr_16_al, (m68ki_move_to_sr<Ea::AL>)) \
	STAMP(m68k_op_move_to_sr_16_pcdi, (m68ki_move_to_sr<Ea::PCDI>)) \
	STAMP(m68k_op_move_to_sr_16_pcix, (m68ki_move_to_sr<Ea::PCIX>)) \
	STAMP(m68k_op_move_to_sr_16_i, (m68ki_move_to_sr<Ea::I>)) \
	STAMP(m68k_op_move_fr_sr_16_d, (m68ki_move_fr_sr<Ea::D>)) \
	STAMP(m68k_op_move_fr_sr_16_ai, (m68ki_move_fr_sr<Ea::AI>)) \
	STAMP(m68k_op_move_fr_sr_16_pi, (m68ki_move_fr_sr<Ea::PI>)) \
	STAMP(m68k_op_move_fr_sr_16_pd, (m68ki_move_fr_sr<Ea::PD>)) \
	STAMP(m68k_op_move_fr_sr_16_di, (m68ki_move_fr_sr<Ea::DI>)) \
	STAMP(m68k_op_move_fr_sr_16_ix, (m68ki_move_fr_sr<Ea::IX>)) \
	STAMP(m68k_op_move_fr_sr_16_aw, (m68ki_move_fr_sr<Ea::AW>)) \
	STAMP(m68k_op_move_fr_sr_16_al, (m68ki_move_fr_sr<Ea::AL>)) \
	STAMP(m68k_op_move_fr_ccr_16_d, (m68ki_exception_illegal)) \
	STAMP(m68k_op_move_fr_ccr_16_ai, (m68ki_exception_illegal)) \
	STAMP(m68k_op_move_fr_ccr_16_pi, (m68ki_exception_illegal)) \
	STAMP(m68k_op_move_fr_ccr_16_pd, (m68ki_exception_illegal)) \
	STAMP(m68k_op_move_fr_ccr_16_di, (m68ki_exception_illegal)) \
	STAMP(m68k_op_move_fr_ccr_16_ix, (m68ki_exception_illegal)) \
	STAMP(m68k_op_move_fr_ccr_16_aw, (m68ki_exception_illegal)) \
	STAMP(m68k_op_move_fr_ccr_16_al, (m68ki_exception_illegal)) \
	STAMP(m68k_op_move_to_usp_32, (m68ki_move_to_usp)) \
	STAMP(m68k_op_move_fr_usp_32, (m68ki_move_fr_usp)) \

