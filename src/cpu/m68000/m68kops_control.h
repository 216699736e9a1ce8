// Branches, DBcc, Scc, jumps, returns, traps, system instructions, line A/F.
// Rows X(handler, mask, match, cycles 68000, cycles 68010, cycles 68EC020/68020)
// and handler stamps STAMP(handler, (implementation)).  Written by tools/gen_rows.py.
#pragma once

// An opcode belongs to a row when opcode & mask equals match, and rows overlap, so the fuller mask
// has to win: 0x6700 & 0xFF00 fits beq_8, but beq_16 claims exactly 0x6700 and beq_32 exactly
// 0x67FF. Likewise 0x50DF fits both st_8_pi and st_8_pi7. Cycle counts are base values:
// conditional branches and DBcc add an adjustment in their handlers, while dbt and dbf add none
// and so carry their own totals. RESET has 0 because its handler charges reset_instr_cycles. The
// last row also ends in a backslash, so a blank line must follow to close the macro.
#define M68K_ROWS_CONTROL(X) \
	X(m68k_op_1010, 0xF000, 0xA000, 4, 4, 4) \
	X(m68k_op_1111, 0xF000, 0xF000, 4, 4, 4) \
	X(m68k_op_moveq_32, 0xF100, 0x7000, 4, 4, 2) \
	X(m68k_op_cpbcc_32, 0xF180, 0xF080, 0, 0, 4) \
	X(m68k_op_cpgen_32, 0xF1C0, 0xF000, 0, 0, 4) \
	X(m68k_op_cpscc_32, 0xF1C0, 0xF040, 0, 0, 4) \
	X(m68k_op_cpdbcc_32, 0xF1F8, 0xF048, 0, 0, 4) \
	X(m68k_op_cptrapcc_32, 0xF1F8, 0xF078, 0, 0, 4) \
	X(m68k_op_bra_8, 0xFF00, 0x6000, 10, 10, 10) \
	X(m68k_op_bra_16, 0xFFFF, 0x6000, 10, 10, 10) \
	X(m68k_op_bra_32, 0xFFFF, 0x60FF, 0, 0, 10) \
	X(m68k_op_bsr_8, 0xFF00, 0x6100, 18, 18, 7) \
	X(m68k_op_bsr_16, 0xFFFF, 0x6100, 18, 18, 7) \
	X(m68k_op_bsr_32, 0xFFFF, 0x61FF, 0, 0, 7) \
	X(m68k_op_bhi_8, 0xFF00, 0x6200, 8, 8, 6) \
	X(m68k_op_bhi_16, 0xFFFF, 0x6200, 10, 10, 6) \
	X(m68k_op_bhi_32, 0xFFFF, 0x62FF, 0, 0, 6) \
	X(m68k_op_bls_8, 0xFF00, 0x6300, 8, 8, 6) \
	X(m68k_op_bls_16, 0xFFFF, 0x6300, 10, 10, 6) \
	X(m68k_op_bls_32, 0xFFFF, 0x63FF, 0, 0, 6) \
	X(m68k_op_bcc_8, 0xFF00, 0x6400, 8, 8, 6) \
	X(m68k_op_bcc_16, 0xFFFF, 0x6400, 10, 10, 6) \
	X(m68k_op_bcc_32, 0xFFFF, 0x64FF, 0, 0, 6) \
	X(m68k_op_bcs_8, 0xFF00, 0x6500, 8, 8, 6) \
	X(m68k_op_bcs_16, 0xFFFF, 0x6500, 10, 10, 6) \
	X(m68k_op_bcs_32, 0xFFFF, 0x65FF, 0, 0, 6) \
	X(m68k_op_bne_8, 0xFF00, 0x6600, 8, 8, 6) \
	X(m68k_op_bne_16, 0xFFFF, 0x6600, 10, 10, 6) \
	X(m68k_op_bne_32, 0xFFFF, 0x66FF, 0, 0, 6) \
	X(m68k_op_beq_8, 0xFF00, 0x6700, 8, 8, 6) \
	X(m68k_op_beq_16, 0xFFFF, 0x6700, 10, 10, 6) \
	X(m68k_op_beq_32, 0xFFFF, 0x67FF, 0, 0, 6) \
	X(m68k_op_bvc_8, 0xFF00, 0x6800, 8, 8, 6) \
	X(m68k_op_bvc_16, 0xFFFF, 0x6800, 10, 10, 6) \
	X(m68k_op_bvc_32, 0xFFFF, 0x68FF, 0, 0, 6) \
	X(m68k_op_bvs_8, 0xFF00, 0x6900, 8, 8, 6) \
	X(m68k_op_bvs_16, 0xFFFF, 0x6900, 10, 10, 6) \
	X(m68k_op_bvs_32, 0xFFFF, 0x69FF, 0, 0, 6) \
	X(m68k_op_bpl_8, 0xFF00, 0x6A00, 8, 8, 6) \
	X(m68k_op_bpl_16, 0xFFFF, 0x6A00, 10, 10, 6) \
	X(m68k_op_bpl_32, 0xFFFF, 0x6AFF, 0, 0, 6) \
	X(m68k_op_bmi_8, 0xFF00, 0x6B00, 8, 8, 6) \
	X(m68k_op_bmi_16, 0xFFFF, 0x6B00, 10, 10, 6) \
	X(m68k_op_bmi_32, 0xFFFF, 0x6BFF, 0, 0, 6) \
	X(m68k_op_bge_8, 0xFF00, 0x6C00, 8, 8, 6) \
	X(m68k_op_bge_16, 0xFFFF, 0x6C00, 10, 10, 6) \
	X(m68k_op_bge_32, 0xFFFF, 0x6CFF, 0, 0, 6) \
	X(m68k_op_blt_8, 0xFF00, 0x6D00, 8, 8, 6) \
	X(m68k_op_blt_16, 0xFFFF, 0x6D00, 10, 10, 6) \
	X(m68k_op_blt_32, 0xFFFF, 0x6DFF, 0, 0, 6) \
	X(m68k_op_bgt_8, 0xFF00, 0x6E00, 8, 8, 6) \
	X(m68k_op_bgt_16, 0xFFFF, 0x6E00, 10, 10, 6) \
	X(m68k_op_bgt_32, 0xFFFF, 0x6EFF, 0, 0, 6) \
	X(m68k_op_ble_8, 0xFF00, 0x6F00, 8, 8, 6) \
	X(m68k_op_ble_16, 0xFFFF, 0x6F00, 10, 10, 6) \
	X(m68k_op_ble_32, 0xFFFF, 0x6FFF, 0, 0, 6) \
	X(m68k_op_dbt_16, 0xFFF8, 0x50C8, 12, 12, 6) \
	X(m68k_op_dbf_16, 0xFFF8, 0x51C8, 14, 14, 6) \
	X(m68k_op_dbhi_16, 0xFFF8, 0x52C8, 10, 10, 6) \
	X(m68k_op_dbls_16, 0xFFF8, 0x53C8, 10, 10, 6) \
	X(m68k_op_dbcc_16, 0xFFF8, 0x54C8, 10, 10, 6) \
	X(m68k_op_dbcs_16, 0xFFF8, 0x55C8, 10, 10, 6) \
	X(m68k_op_dbne_16, 0xFFF8, 0x56C8, 10, 10, 6) \
	X(m68k_op_dbeq_16, 0xFFF8, 0x57C8, 10, 10, 6) \
	X(m68k_op_dbvc_16, 0xFFF8, 0x58C8, 10, 10, 6) \
	X(m68k_op_dbvs_16, 0xFFF8, 0x59C8, 10, 10, 6) \
	X(m68k_op_dbpl_16, 0xFFF8, 0x5AC8, 10, 10, 6) \
	X(m68k_op_dbmi_16, 0xFFF8, 0x5BC8, 10, 10, 6) \
	X(m68k_op_dbge_16, 0xFFF8, 0x5CC8, 10, 10, 6) \
	X(m68k_op_dblt_16, 0xFFF8, 0x5DC8, 10, 10, 6) \
	X(m68k_op_dbgt_16, 0xFFF8, 0x5EC8, 10, 10, 6) \
	X(m68k_op_dble_16, 0xFFF8, 0x5FC8, 10, 10, 6) \
	X(m68k_op_st_8_d, 0xFFF8, 0x50C0, 6, 4, 4) \
	X(m68k_op_st_8_ai, 0xFFF8, 0x50D0, 12, 12, 10) \
	X(m68k_op_st_8_pi, 0xFFF8, 0x50D8, 12, 12, 10) \
	X(m68k_op_st_8_pi7, 0xFFFF, 0x50DF, 12, 12, 10) \
	X(m68k_op_st_8_pd, 0xFFF8, 0x50E0, 14, 14, 11) \
	X(m68k_op_st_8_pd7, 0xFFFF, 0x50E7, 14, 14, 11) \
	X(m68k_op_st_8_di, 0xFFF8, 0x50E8, 16, 16, 11) \
	X(m68k_op_st_8_ix, 0xFFF8, 0x50F0, 18, 18, 13) \
	X(m68k_op_st_8_aw, 0xFFFF, 0x50F8, 16, 16, 10) \
	X(m68k_op_st_8_al, 0xFFFF, 0x50F9, 20, 20, 10) \
	X(m68k_op_sf_8_d, 0xFFF8, 0x51C0, 4, 4, 4) \
	X(m68k_op_sf_8_ai, 0xFFF8, 0x51D0, 12, 12, 10) \
	X(m68k_op_sf_8_pi, 0xFFF8, 0x51D8, 12, 12, 10) \
	X(m68k_op_sf_8_pi7, 0xFFFF, 0x51DF, 12, 12, 10) \
	X(m68k_op_sf_8_pd, 0xFFF8, 0x51E0, 14, 14, 11) \
	X(m68k_op_sf_8_pd7, 0xFFFF, 0x51E7, 14, 14, 11) \
	X(m68k_op_sf_8_di, 0xFFF8, 0x51E8, 16, 16, 11) \
	X(m68k_op_sf_8_ix, 0xFFF8, 0x51F0, 18, 18, 13) \
	X(m68k_op_sf_8_aw, 0xFFFF, 0x51F8, 16, 16, 10) \
	X(m68k_op_sf_8_al, 0xFFFF, 0x51F9, 20, 20, 10) \
	X(m68k_op_shi_8_d, 0xFFF8, 0x52C0, 4, 4, 4) \
	X(m68k_op_shi_8_ai, 0xFFF8, 0x52D0, 12, 12, 10) \
	X(m68k_op_shi_8_pi, 0xFFF8, 0x52D8, 12, 12, 10) \
	X(m68k_op_shi_8_pi7, 0xFFFF, 0x52DF, 12, 12, 10) \
	X(m68k_op_shi_8_pd, 0xFFF8, 0x52E0, 14, 14, 11) \
	X(m68k_op_shi_8_pd7, 0xFFFF, 0x52E7, 14, 14, 11) \
	X(m68k_op_shi_8_di, 0xFFF8, 0x52E8, 16, 16, 11) \
	X(m68k_op_shi_8_ix, 0xFFF8, 0x52F0, 18, 18, 13) \
	X(m68k_op_shi_8_aw, 0xFFFF, 0x52F8, 16, 16, 10) \
	X(m68k_op_shi_8_al, 0xFFFF, 0x52F9, 20, 20, 10) \
	X(m68k_op_sls_8_d, 0xFFF8, 0x53C0, 4, 4, 4) \
	X(m68k_op_sls_8_ai, 0xFFF8, 0x53D0, 12, 12, 10) \
	X(m68k_op_sls_8_pi, 0xFFF8, 0x53D8, 12, 12, 10) \
	X(m68k_op_sls_8_pi7, 0xFFFF, 0x53DF, 12, 12, 10) \
	X(m68k_op_sls_8_pd, 0xFFF8, 0x53E0, 14, 14, 11) \
	X(m68k_op_sls_8_pd7, 0xFFFF, 0x53E7, 14, 14, 11) \
	X(m68k_op_sls_8_di, 0xFFF8, 0x53E8, 16, 16, 11) \
	X(m68k_op_sls_8_ix, 0xFFF8, 0x53F0, 18, 18, 13) \
	X(m68k_op_sls_8_aw, 0xFFFF, 0x53F8, 16, 16, 10) \
	X(m68k_op_sls_8_al, 0xFFFF, 0x53F9, 20, 20, 10) \
	X(m68k_op_scc_8_d, 0xFFF8, 0x54C0, 4, 4, 4) \
	X(m68k_op_scc_8_ai, 0xFFF8, 0x54D0, 12, 12, 10) \
	X(m68k_op_scc_8_pi, 0xFFF8, 0x54D8, 12, 12, 10) \
	X(m68k_op_scc_8_pi7, 0xFFFF, 0x54DF, 12, 12, 10) \
	X(m68k_op_scc_8_pd, 0xFFF8, 0x54E0, 14, 14, 11) \
	X(m68k_op_scc_8_pd7, 0xFFFF, 0x54E7, 14, 14, 11) \
	X(m68k_op_scc_8_di, 0xFFF8, 0x54E8, 16, 16, 11) \
	X(m68k_op_scc_8_ix, 0xFFF8, 0x54F0, 18, 18, 13) \
	X(m68k_op_scc_8_aw, 0xFFFF, 0x54F8, 16, 16, 10) \
	X(m68k_op_scc_8_al, 0xFFFF, 0x54F9, 20, 20, 10) \
	X(m68k_op_scs_8_d, 0xFFF8, 0x55C0, 4, 4, 4) \
	X(m68k_op_scs_8_ai, 0xFFF8, 0x55D0, 12, 12, 10) \
	X(m68k_op_scs_8_pi, 0xFFF8, 0x55D8, 12, 12, 10) \
	X(m68k_op_scs_8_pi7, 0xFFFF, 0x55DF, 12, 12, 10) \
	X(m68k_op_scs_8_pd, 0xFFF8, 0x55E0, 14, 14, 11) \
	X(m68k_op_scs_8_pd7, 0xFFFF, 0x55E7, 14, 14, 11) \
	X(m68k_op_scs_8_di, 0xFFF8, 0x55E8, 16, 16, 11) \
	X(m68k_op_scs_8_ix, 0xFFF8, 0x55F0, 18, 18, 13) \
	X(m68k_op_scs_8_aw, 0xFFFF, 0x55F8, 16, 16, 10) \
	X(m68k_op_scs_8_al, 0xFFFF, 0x55F9, 20, 20, 10) \
	X(m68k_op_sne_8_d, 0xFFF8, 0x56C0, 4, 4, 4) \
	X(m68k_op_sne_8_ai, 0xFFF8, 0x56D0, 12, 12, 10) \
	X(m68k_op_sne_8_pi, 0xFFF8, 0x56D8, 12, 12, 10) \
	X(m68k_op_sne_8_pi7, 0xFFFF, 0x56DF, 12, 12, 10) \
	X(m68k_op_sne_8_pd, 0xFFF8, 0x56E0, 14, 14, 11) \
	X(m68k_op_sne_8_pd7, 0xFFFF, 0x56E7, 14, 14, 11) \
	X(m68k_op_sne_8_di, 0xFFF8, 0x56E8, 16, 16, 11) \
	X(m68k_op_sne_8_ix, 0xFFF8, 0x56F0, 18, 18, 13) \
	X(m68k_op_sne_8_aw, 0xFFFF, 0x56F8, 16, 16, 10) \
	X(m68k_op_sne_8_al, 0xFFFF, 0x56F9, 20, 20, 10) \
	X(m68k_op_seq_8_d, 0xFFF8, 0x57C0, 4, 4, 4) \
	X(m68k_op_seq_8_ai, 0xFFF8, 0x57D0, 12, 12, 10) \
	X(m68k_op_seq_8_pi, 0xFFF8, 0x57D8, 12, 12, 10) \
	X(m68k_op_seq_8_pi7, 0xFFFF, 0x57DF, 12, 12, 10) \
	X(m68k_op_seq_8_pd, 0xFFF8, 0x57E0, 14, 14, 11) \
	X(m68k_op_seq_8_pd7, 0xFFFF, 0x57E7, 14, 14, 11) \
	X(m68k_op_seq_8_di, 0xFFF8, 0x57E8, 16, 16, 11) \
	X(m68k_op_seq_8_ix, 0xFFF8, 0x57F0, 18, 18, 13) \
	X(m68k_op_seq_8_aw, 0xFFFF, 0x57F8, 16, 16, 10) \
	X(m68k_op_seq_8_al, 0xFFFF, 0x57F9, 20, 20, 10) \
	X(m68k_op_svc_8_d, 0xFFF8, 0x58C0, 4, 4, 4) \
	X(m68k_op_svc_8_ai, 0xFFF8, 0x58D0, 12, 12, 10) \
	X(m68k_op_svc_8_pi, 0xFFF8, 0x58D8, 12, 12, 10) \
	X(m68k_op_svc_8_pi7, 0xFFFF, 0x58DF, 12, 12, 10) \
	X(m68k_op_svc_8_pd, 0xFFF8, 0x58E0, 14, 14, 11) \
	X(m68k_op_svc_8_pd7, 0xFFFF, 0x58E7, 14, 14, 11) \
	X(m68k_op_svc_8_di, 0xFFF8, 0x58E8, 16, 16, 11) \
	X(m68k_op_svc_8_ix, 0xFFF8, 0x58F0, 18, 18, 13) \
	X(m68k_op_svc_8_aw, 0xFFFF, 0x58F8, 16, 16, 10) \
	X(m68k_op_svc_8_al, 0xFFFF, 0x58F9, 20, 20, 10) \
	X(m68k_op_svs_8_d, 0xFFF8, 0x59C0, 4, 4, 4) \
	X(m68k_op_svs_8_ai, 0xFFF8, 0x59D0, 12, 12, 10) \
	X(m68k_op_svs_8_pi, 0xFFF8, 0x59D8, 12, 12, 10) \
	X(m68k_op_svs_8_pi7, 0xFFFF, 0x59DF, 12, 12, 10) \
	X(m68k_op_svs_8_pd, 0xFFF8, 0x59E0, 14, 14, 11) \
	X(m68k_op_svs_8_pd7, 0xFFFF, 0x59E7, 14, 14, 11) \
	X(m68k_op_svs_8_di, 0xFFF8, 0x59E8, 16, 16, 11) \
	X(m68k_op_svs_8_ix, 0xFFF8, 0x59F0, 18, 18, 13) \
	X(m68k_op_svs_8_aw, 0xFFFF, 0x59F8, 16, 16, 10) \
	X(m68k_op_svs_8_al, 0xFFFF, 0x59F9, 20, 20, 10) \
	X(m68k_op_spl_8_d, 0xFFF8, 0x5AC0, 4, 4, 4) \
	X(m68k_op_spl_8_ai, 0xFFF8, 0x5AD0, 12, 12, 10) \
	X(m68k_op_spl_8_pi, 0xFFF8, 0x5AD8, 12, 12, 10) \
	X(m68k_op_spl_8_pi7, 0xFFFF, 0x5ADF, 12, 12, 10) \
	X(m68k_op_spl_8_pd, 0xFFF8, 0x5AE0, 14, 14, 11) \
	X(m68k_op_spl_8_pd7, 0xFFFF, 0x5AE7, 14, 14, 11) \
	X(m68k_op_spl_8_di, 0xFFF8, 0x5AE8, 16, 16, 11) \
	X(m68k_op_spl_8_ix, 0xFFF8, 0x5AF0, 18, 18, 13) \
	X(m68k_op_spl_8_aw, 0xFFFF, 0x5AF8, 16, 16, 10) \
	X(m68k_op_spl_8_al, 0xFFFF, 0x5AF9, 20, 20, 10) \
	X(m68k_op_smi_8_d, 0xFFF8, 0x5BC0, 4, 4, 4) \
	X(m68k_op_smi_8_ai, 0xFFF8, 0x5BD0, 12, 12, 10) \
	X(m68k_op_smi_8_pi, 0xFFF8, 0x5BD8, 12, 12, 10) \
	X(m68k_op_smi_8_pi7, 0xFFFF, 0x5BDF, 12, 12, 10) \
	X(m68k_op_smi_8_pd, 0xFFF8, 0x5BE0, 14, 14, 11) \
	X(m68k_op_smi_8_pd7, 0xFFFF, 0x5BE7, 14, 14, 11) \
	X(m68k_op_smi_8_di, 0xFFF8, 0x5BE8, 16, 16, 11) \
	X(m68k_op_smi_8_ix, 0xFFF8, 0x5BF0, 18, 18, 13) \
	X(m68k_op_smi_8_aw, 0xFFFF, 0x5BF8, 16, 16, 10) \
	X(m68k_op_smi_8_al, 0xFFFF, 0x5BF9, 20, 20, 10) \
	X(m68k_op_sge_8_d, 0xFFF8, 0x5CC0, 4, 4, 4) \
	X(m68k_op_sge_8_ai, 0xFFF8, 0x5CD0, 12, 12, 10) \
	X(m68k_op_sge_8_pi, 0xFFF8, 0x5CD8, 12, 12, 10) \
	X(m68k_op_sge_8_pi7, 0xFFFF, 0x5CDF, 12, 12, 10) \
	X(m68k_op_sge_8_pd, 0xFFF8, 0x5CE0, 14, 14, 11) \
	X(m68k_op_sge_8_pd7, 0xFFFF, 0x5CE7, 14, 14, 11) \
	X(m68k_op_sge_8_di, 0xFFF8, 0x5CE8, 16, 16, 11) \
	X(m68k_op_sge_8_ix, 0xFFF8, 0x5CF0, 18, 18, 13) \
	X(m68k_op_sge_8_aw, 0xFFFF, 0x5CF8, 16, 16, 10) \
	X(m68k_op_sge_8_al, 0xFFFF, 0x5CF9, 20, 20, 10) \
	X(m68k_op_slt_8_d, 0xFFF8, 0x5DC0, 4, 4, 4) \
	X(m68k_op_slt_8_ai, 0xFFF8, 0x5DD0, 12, 12, 10) \
	X(m68k_op_slt_8_pi, 0xFFF8, 0x5DD8, 12, 12, 10) \
	X(m68k_op_slt_8_pi7, 0xFFFF, 0x5DDF, 12, 12, 10) \
	X(m68k_op_slt_8_pd, 0xFFF8, 0x5DE0, 14, 14, 11) \
	X(m68k_op_slt_8_pd7, 0xFFFF, 0x5DE7, 14, 14, 11) \
	X(m68k_op_slt_8_di, 0xFFF8, 0x5DE8, 16, 16, 11) \
	X(m68k_op_slt_8_ix, 0xFFF8, 0x5DF0, 18, 18, 13) \
	X(m68k_op_slt_8_aw, 0xFFFF, 0x5DF8, 16, 16, 10) \
	X(m68k_op_slt_8_al, 0xFFFF, 0x5DF9, 20, 20, 10) \
	X(m68k_op_sgt_8_d, 0xFFF8, 0x5EC0, 4, 4, 4) \
	X(m68k_op_sgt_8_ai, 0xFFF8, 0x5ED0, 12, 12, 10) \
	X(m68k_op_sgt_8_pi, 0xFFF8, 0x5ED8, 12, 12, 10) \
	X(m68k_op_sgt_8_pi7, 0xFFFF, 0x5EDF, 12, 12, 10) \
	X(m68k_op_sgt_8_pd, 0xFFF8, 0x5EE0, 14, 14, 11) \
	X(m68k_op_sgt_8_pd7, 0xFFFF, 0x5EE7, 14, 14, 11) \
	X(m68k_op_sgt_8_di, 0xFFF8, 0x5EE8, 16, 16, 11) \
	X(m68k_op_sgt_8_ix, 0xFFF8, 0x5EF0, 18, 18, 13) \
	X(m68k_op_sgt_8_aw, 0xFFFF, 0x5EF8, 16, 16, 10) \
	X(m68k_op_sgt_8_al, 0xFFFF, 0x5EF9, 20, 20, 10) \
	X(m68k_op_sle_8_d, 0xFFF8, 0x5FC0, 4, 4, 4) \
	X(m68k_op_sle_8_ai, 0xFFF8, 0x5FD0, 12, 12, 10) \
	X(m68k_op_sle_8_pi, 0xFFF8, 0x5FD8, 12, 12, 10) \
	X(m68k_op_sle_8_pi7, 0xFFFF, 0x5FDF, 12, 12, 10) \
	X(m68k_op_sle_8_pd, 0xFFF8, 0x5FE0, 14, 14, 11) \
	X(m68k_op_sle_8_pd7, 0xFFFF, 0x5FE7, 14, 14, 11) \
	X(m68k_op_sle_8_di, 0xFFF8, 0x5FE8, 16, 16, 11) \
	X(m68k_op_sle_8_ix, 0xFFF8, 0x5FF0, 18, 18, 13) \
	X(m68k_op_sle_8_aw, 0xFFFF, 0x5FF8, 16, 16, 10) \
	X(m68k_op_sle_8_al, 0xFFFF, 0x5FF9, 20, 20, 10) \
	X(m68k_op_jmp_32_ai, 0xFFF8, 0x4ED0, 8, 8, 4) \
	X(m68k_op_jmp_32_di, 0xFFF8, 0x4EE8, 10, 10, 5) \
	X(m68k_op_jmp_32_ix, 0xFFF8, 0x4EF0, 12, 12, 7) \
	X(m68k_op_jmp_32_aw, 0xFFFF, 0x4EF8, 10, 10, 4) \
	X(m68k_op_jmp_32_al, 0xFFFF, 0x4EF9, 12, 12, 4) \
	X(m68k_op_jmp_32_pcdi, 0xFFFF, 0x4EFA, 10, 10, 5) \
	X(m68k_op_jmp_32_pcix, 0xFFFF, 0x4EFB, 14, 14, 7) \
	X(m68k_op_jsr_32_ai, 0xFFF8, 0x4E90, 16, 16, 4) \
	X(m68k_op_jsr_32_di, 0xFFF8, 0x4EA8, 18, 18, 5) \
	X(m68k_op_jsr_32_ix, 0xFFF8, 0x4EB0, 22, 22, 7) \
	X(m68k_op_jsr_32_aw, 0xFFFF, 0x4EB8, 18, 18, 4) \
	X(m68k_op_jsr_32_al, 0xFFFF, 0x4EB9, 20, 20, 4) \
	X(m68k_op_jsr_32_pcdi, 0xFFFF, 0x4EBA, 18, 18, 5) \
	X(m68k_op_jsr_32_pcix, 0xFFFF, 0x4EBB, 22, 22, 7) \
	X(m68k_op_trap, 0xFFF0, 0x4E40, 4, 4, 4) \
	X(m68k_op_reset, 0xFFFF, 0x4E70, 0, 0, 0) \
	X(m68k_op_nop, 0xFFFF, 0x4E71, 4, 4, 2) \
	X(m68k_op_stop, 0xFFFF, 0x4E72, 4, 4, 8) \
	X(m68k_op_rte_32, 0xFFFF, 0x4E73, 20, 24, 20) \
	X(m68k_op_rts_32, 0xFFFF, 0x4E75, 16, 16, 10) \
	X(m68k_op_trapv, 0xFFFF, 0x4E76, 4, 4, 4) \
	X(m68k_op_rtr_32, 0xFFFF, 0x4E77, 20, 20, 14) \
	X(m68k_op_illegal, 0xFFFF, 0x4AFC, 4, 4, 4) \


// Each implementation sits in parentheses because the preprocessor would otherwise split
// m68ki_scc<0, Ea::D> at its comma into two arguments. The template number is the condition field,
// bits 8 to 11 of the row's match: seq_8_d matches 0x57C0, giving 7, the same number beq_8 takes
// from 0x6700. Number and Ea mode are repeated by hand from the row, so they must change together.
// In the branch group 0 and 1 are BRA and BSR, so its conditions start at 2. Branches with
// displacement byte 0xFF raise the illegal exception, and the coprocessor rows share the line F
// one.
#define M68K_DEFS_CONTROL(STAMP) \
	STAMP(m68k_op_1010, (m68ki_exception_1010)) \
	STAMP(m68k_op_1111, (m68ki_exception_1111)) \
	STAMP(m68k_op_cpbcc_32, (m68ki_exception_1111)) \
	STAMP(m68k_op_cpgen_32, (m68ki_exception_1111)) \
	STAMP(m68k_op_cpscc_32, (m68ki_exception_1111)) \
	STAMP(m68k_op_cpdbcc_32, (m68ki_exception_1111)) \
	STAMP(m68k_op_cptrapcc_32, (m68ki_exception_1111)) \
	STAMP(m68k_op_bra_8, (m68ki_bra_8)) \
	STAMP(m68k_op_bra_16, (m68ki_bra_16)) \
	STAMP(m68k_op_bra_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bsr_8, (m68ki_bsr_8)) \
	STAMP(m68k_op_bsr_16, (m68ki_bsr_16)) \
	STAMP(m68k_op_bsr_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bhi_8, (m68ki_bcc_8<2>)) \
	STAMP(m68k_op_bhi_16, (m68ki_bcc_16<2>)) \
	STAMP(m68k_op_bhi_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bls_8, (m68ki_bcc_8<3>)) \
	STAMP(m68k_op_bls_16, (m68ki_bcc_16<3>)) \
	STAMP(m68k_op_bls_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bcc_8, (m68ki_bcc_8<4>)) \
	STAMP(m68k_op_bcc_16, (m68ki_bcc_16<4>)) \
	STAMP(m68k_op_bcc_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bcs_8, (m68ki_bcc_8<5>)) \
	STAMP(m68k_op_bcs_16, (m68ki_bcc_16<5>)) \
	STAMP(m68k_op_bcs_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bne_8, (m68ki_bcc_8<6>)) \
	STAMP(m68k_op_bne_16, (m68ki_bcc_16<6>)) \
	STAMP(m68k_op_bne_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_beq_8, (m68ki_bcc_8<7>)) \
	STAMP(m68k_op_beq_16, (m68ki_bcc_16<7>)) \
	STAMP(m68k_op_beq_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bvc_8, (m68ki_bcc_8<8>)) \
	STAMP(m68k_op_bvc_16, (m68ki_bcc_16<8>)) \
	STAMP(m68k_op_bvc_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bvs_8, (m68ki_bcc_8<9>)) \
	STAMP(m68k_op_bvs_16, (m68ki_bcc_16<9>)) \
	STAMP(m68k_op_bvs_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bpl_8, (m68ki_bcc_8<10>)) \
	STAMP(m68k_op_bpl_16, (m68ki_bcc_16<10>)) \
	STAMP(m68k_op_bpl_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bmi_8, (m68ki_bcc_8<11>)) \
	STAMP(m68k_op_bmi_16, (m68ki_bcc_16<11>)) \
	STAMP(m68k_op_bmi_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bge_8, (m68ki_bcc_8<12>)) \
	STAMP(m68k_op_bge_16, (m68ki_bcc_16<12>)) \
	STAMP(m68k_op_bge_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_blt_8, (m68ki_bcc_8<13>)) \
	STAMP(m68k_op_blt_16, (m68ki_bcc_16<13>)) \
	STAMP(m68k_op_blt_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_bgt_8, (m68ki_bcc_8<14>)) \
	STAMP(m68k_op_bgt_16, (m68ki_bcc_16<14>)) \
	STAMP(m68k_op_bgt_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_ble_8, (m68ki_bcc_8<15>)) \
	STAMP(m68k_op_ble_16, (m68ki_bcc_16<15>)) \
	STAMP(m68k_op_ble_32, (m68ki_exception_illegal)) \
	STAMP(m68k_op_dbt_16, (m68ki_dbt)) \
	STAMP(m68k_op_dbf_16, (m68ki_dbf)) \
	STAMP(m68k_op_dbhi_16, (m68ki_dbcc<2>)) \
	STAMP(m68k_op_dbls_16, (m68ki_dbcc<3>)) \
	STAMP(m68k_op_dbcc_16, (m68ki_dbcc<4>)) \
	STAMP(m68k_op_dbcs_16, (m68ki_dbcc<5>)) \
	STAMP(m68k_op_dbne_16, (m68ki_dbcc<6>)) \
	STAMP(m68k_op_dbeq_16, (m68ki_dbcc<7>)) \
	STAMP(m68k_op_dbvc_16, (m68ki_dbcc<8>)) \
	STAMP(m68k_op_dbvs_16, (m68ki_dbcc<9>)) \
	STAMP(m68k_op_dbpl_16, (m68ki_dbcc<10>)) \
	STAMP(m68k_op_dbmi_16, (m68ki_dbcc<11>)) \
	STAMP(m68k_op_dbge_16, (m68ki_dbcc<12>)) \
	STAMP(m68k_op_dblt_16, (m68ki_dbcc<13>)) \
	STAMP(m68k_op_dbgt_16, (m68ki_dbcc<14>)) \
	STAMP(m68k_op_dble_16, (m68ki_dbcc<15>)) \
	STAMP(m68k_op_st_8_d, (m68ki_scc<0, Ea::D>)) \
	STAMP(m68k_op_st_8_ai, (m68ki_scc<0, Ea::AI>)) \
	STAMP(m68k_op_st_8_pi, (m68ki_scc<0, Ea::PI>)) \
	STAMP(m68k_op_st_8_pi7, (m68ki_scc<0, Ea::PI7>)) \
	STAMP(m68k_op_st_8_pd, (m68ki_scc<0, Ea::PD>)) \
	STAMP(m68k_op_st_8_pd7, (m68ki_scc<0, Ea::PD7>)) \
	STAMP(m68k_op_st_8_di, (m68ki_scc<0, Ea::DI>)) \
	STAMP(m68k_op_st_8_ix, (m68ki_scc<0, Ea::IX>)) \
	STAMP(m68k_op_st_8_aw, (m68ki_scc<0, Ea::AW>)) \
	STAMP(m68k_op_st_8_al, (m68ki_scc<0, Ea::AL>)) \
	STAMP(m68k_op_sf_8_d, (m68ki_scc<1, Ea::D>)) \
	STAMP(m68k_op_sf_8_ai, (m68ki_scc<1, Ea::AI>)) \
	STAMP(m68k_op_sf_8_pi, (m68ki_scc<1, Ea::PI>)) \
	STAMP(m68k_op_sf_8_pi7, (m68ki_scc<1, Ea::PI7>)) \
	STAMP(m68k_op_sf_8_pd, (m68ki_scc<1, Ea::PD>)) \
	STAMP(m68k_op_sf_8_pd7, (m68ki_scc<1, Ea::PD7>)) \
	STAMP(m68k_op_sf_8_di, (m68ki_scc<1, Ea::DI>)) \
	STAMP(m68k_op_sf_8_ix, (m68ki_scc<1, Ea::IX>)) \
	STAMP(m68k_op_sf_8_aw, (m68ki_scc<1, Ea::AW>)) \
	STAMP(m68k_op_sf_8_al, (m68ki_scc<1, Ea::AL>)) \
	STAMP(m68k_op_shi_8_d, (m68ki_scc<2, Ea::D>)) \
	STAMP(m68k_op_shi_8_ai, (m68ki_scc<2, Ea::AI>)) \
	STAMP(m68k_op_shi_8_pi, (m68ki_scc<2, Ea::PI>)) \
	STAMP(m68k_op_shi_8_pi7, (m68ki_scc<2, Ea::PI7>)) \
	STAMP(m68k_op_shi_8_pd, (m68ki_scc<2, Ea::PD>)) \
	STAMP(m68k_op_shi_8_pd7, (m68ki_scc<2, Ea::PD7>)) \
	STAMP(m68k_op_shi_8_di, (m68ki_scc<2, Ea::DI>)) \
	STAMP(m68k_op_shi_8_ix, (m68ki_scc<2, Ea::IX>)) \
	STAMP(m68k_op_shi_8_aw, (m68ki_scc<2, Ea::AW>)) \
	STAMP(m68k_op_shi_8_al, (m68ki_scc<2, Ea::AL>)) \
	STAMP(m68k_op_sls_8_d, (m68ki_scc<3, Ea::D>)) \
	STAMP(m68k_op_sls_8_ai, (m68ki_scc<3, Ea::AI>)) \
	STAMP(m68k_op_sls_8_pi, (m68ki_scc<3, Ea::PI>)) \
	STAMP(m68k_op_sls_8_pi7, (m68ki_scc<3, Ea::PI7>)) \
	STAMP(m68k_op_sls_8_pd, (m68ki_scc<3, Ea::PD>)) \
	STAMP(m68k_op_sls_8_pd7, (m68ki_scc<3, Ea::PD7>)) \
	STAMP(m68k_op_sls_8_di, (m68ki_scc<3, Ea::DI>)) \
	STAMP(m68k_op_sls_8_ix, (m68ki_scc<3, Ea::IX>)) \
	STAMP(m68k_op_sls_8_aw, (m68ki_scc<3, Ea::AW>)) \
	STAMP(m68k_op_sls_8_al, (m68ki_scc<3, Ea::AL>)) \
	STAMP(m68k_op_scc_8_d, (m68ki_scc<4, Ea::D>)) \
	STAMP(m68k_op_scc_8_ai, (m68ki_scc<4, Ea::AI>)) \
	STAMP(m68k_op_scc_8_pi, (m68ki_scc<4, Ea::PI>)) \
	STAMP(m68k_op_scc_8_pi7, (m68ki_scc<4, Ea::PI7>)) \
	STAMP(m68k_op_scc_8_pd, (m68ki_scc<4, Ea::PD>)) \
	STAMP(m68k_op_scc_8_pd7, (m68ki_scc<4, Ea::PD7>)) \
	STAMP(m68k_op_scc_8_di, (m68ki_scc<4, Ea::DI>)) \
	STAMP(m68k_op_scc_8_ix, (m68ki_scc<4, Ea::IX>)) \
	STAMP(m68k_op_scc_8_aw, (m68ki_scc<4, Ea::AW>)) \
	STAMP(m68k_op_scc_8_al, (m68ki_scc<4, Ea::AL>)) \
	STAMP(m68k_op_scs_8_d, (m68ki_scc<5, Ea::D>)) \
	STAMP(m68k_op_scs_8_ai, (m68ki_scc<5, Ea::AI>)) \
	STAMP(m68k_op_scs_8_pi, (m68ki_scc<5, Ea::PI>)) \
	STAMP(m68k_op_scs_8_pi7, (m68ki_scc<5, Ea::PI7>)) \
	STAMP(m68k_op_scs_8_pd, (m68ki_scc<5, Ea::PD>)) \
	STAMP(m68k_op_scs_8_pd7, (m68ki_scc<5, Ea::PD7>)) \
	STAMP(m68k_op_scs_8_di, (m68ki_scc<5, Ea::DI>)) \
	STAMP(m68k_op_scs_8_ix, (m68ki_scc<5, Ea::IX>)) \
	STAMP(m68k_op_scs_8_aw, (m68ki_scc<5, Ea::AW>)) \
	STAMP(m68k_op_scs_8_al, (m68ki_scc<5, Ea::AL>)) \
	STAMP(m68k_op_sne_8_d, (m68ki_scc<6, Ea::D>)) \
	STAMP(m68k_op_sne_8_ai, (m68ki_scc<6, Ea::AI>)) \
	STAMP(m68k_op_sne_8_pi, (m68ki_scc<6, Ea::PI>)) \
	STAMP(m68k_op_sne_8_pi7, (m68ki_scc<6, Ea::PI7>)) \
	STAMP(m68k_op_sne_8_pd, (m68ki_scc<6, Ea::PD>)) \
	STAMP(m68k_op_sne_8_pd7, (m68ki_scc<6, Ea::PD7>)) \
	STAMP(m68k_op_sne_8_di, (m68ki_scc<6, Ea::DI>)) \
	STAMP(m68k_op_sne_8_ix, (m68ki_scc<6, Ea::IX>)) \
	STAMP(m68k_op_sne_8_aw, (m68ki_scc<6, Ea::AW>)) \
	STAMP(m68k_op_sne_8_al, (m68ki_scc<6, Ea::AL>)) \
	STAMP(m68k_op_seq_8_d, (m68ki_scc<7, Ea::D>)) \
	STAMP(m68k_op_seq_8_ai, (m68ki_scc<7, Ea::AI>)) \
	STAMP(m68k_op_seq_8_pi, (m68ki_scc<7, Ea::PI>)) \
	STAMP(m68k_op_seq_8_pi7, (m68ki_scc<7, Ea::PI7>)) \
	STAMP(m68k_op_seq_8_pd, (m68ki_scc<7, Ea::PD>)) \
	STAMP(m68k_op_seq_8_pd7, (m68ki_scc<7, Ea::PD7>)) \
	STAMP(m68k_op_seq_8_di, (m68ki_scc<7, Ea::DI>)) \
	STAMP(m68k_op_seq_8_ix, (m68ki_scc<7, Ea::IX>)) \
	STAMP(m68k_op_seq_8_aw, (m68ki_scc<7, Ea::AW>)) \
	STAMP(m68k_op_seq_8_al, (m68ki_scc<7, Ea::AL>)) \
	STAMP(m68k_op_svc_8_d, (m68ki_scc<8, Ea::D>)) \
	STAMP(m68k_op_svc_8_ai, (m68ki_scc<8, Ea::AI>)) \
	STAMP(m68k_op_svc_8_pi, (m68ki_scc<8, Ea::PI>)) \
	STAMP(m68k_op_svc_8_pi7, (m68ki_scc<8, Ea::PI7>)) \
	STAMP(m68k_op_svc_8_pd, (m68ki_scc<8, Ea::PD>)) \
	STAMP(m68k_op_svc_8_pd7, (m68ki_scc<8, Ea::PD7>)) \
	STAMP(m68k_op_svc_8_di, (m68ki_scc<8, Ea::DI>)) \
	STAMP(m68k_op_svc_8_ix, (m68ki_scc<8, Ea::IX>)) \
	STAMP(m68k_op_svc_8_aw, (m68ki_scc<8, Ea::AW>)) \
	STAMP(m68k_op_svc_8_al, (m68ki_scc<8, Ea::AL>)) \
	STAMP(m68k_op_svs_8_d, (m68ki_scc<9, Ea::D>)) \
	STAMP(m68k_op_svs_8_ai, (m68ki_scc<9, Ea::AI>)) \
	STAMP(m68k_op_svs_8_pi, (m68ki_scc<9, Ea::PI>)) \
	STAMP(m68k_op_svs_8_pi7, (m68ki_scc<9, Ea::PI7>)) \
	STAMP(m68k_op_svs_8_pd, (m68ki_scc<9, Ea::PD>)) \
	STAMP(m68k_op_svs_8_pd7, (m68ki_scc<9, Ea::PD7>)) \
	STAMP(m68k_op_svs_8_di, (m68ki_scc<9, Ea::DI>)) \
	STAMP(m68k_op_svs_8_ix, (m68ki_scc<9, Ea::IX>)) \
	STAMP(m68k_op_svs_8_aw, (m68ki_scc<9, Ea::AW>)) \
	STAMP(m68k_op_svs_8_al, (m68ki_scc<9, Ea::AL>)) \
	STAMP(m68k_op_spl_8_d, (m68ki_scc<10, Ea::D>)) \
	STAMP(m68k_op_spl_8_ai, (m68ki_scc<10, Ea::AI>)) \
	STAMP(m68k_op_spl_8_pi, (m68ki_scc<10, Ea::PI>)) \
	STAMP(m68k_op_spl_8_pi7, (m68ki_scc<10, Ea::PI7>)) \
	STAMP(m68k_op_spl_8_pd, (m68ki_scc<10, Ea::PD>)) \
	STAMP(m68k_op_spl_8_pd7, (m68ki_scc<10, Ea::PD7>)) \
	STAMP(m68k_op_spl_8_di, (m68ki_scc<10, Ea::DI>)) \
	STAMP(m68k_op_spl_8_ix, (m68ki_scc<10, Ea::IX>)) \
	STAMP(m68k_op_spl_8_aw, (m68ki_scc<10, Ea::AW>)) \
	STAMP(m68k_op_spl_8_al, (m68ki_scc<10, Ea::AL>)) \
	STAMP(m68k_op_smi_8_d, (m68ki_scc<11, Ea::D>)) \
	STAMP(m68k_op_smi_8_ai, (m68ki_scc<11, Ea::AI>)) \
	STAMP(m68k_op_smi_8_pi, (m68ki_scc<11, Ea::PI>)) \
	STAMP(m68k_op_smi_8_pi7, (m68ki_scc<11, Ea::PI7>)) \
	STAMP(m68k_op_smi_8_pd, (m68ki_scc<11, Ea::PD>)) \
	STAMP(m68k_op_smi_8_pd7, (m68ki_scc<11, Ea::PD7>)) \
	STAMP(m68k_op_smi_8_di, (m68ki_scc<11, Ea::DI>)) \
	STAMP(m68k_op_smi_8_ix, (m68ki_scc<11, Ea::IX>)) \
	STAMP(m68k_op_smi_8_aw, (m68ki_scc<11, Ea::AW>)) \
	STAMP(m68k_op_smi_8_al, (m68ki_scc<11, Ea::AL>)) \
	STAMP(m68k_op_sge_8_d, (m68ki_scc<12, Ea::D>)) \
	STAMP(m68k_op_sge_8_ai, (m68ki_scc<12, Ea::AI>)) \
	STAMP(m68k_op_sge_8_pi, (m68ki_scc<12, Ea::PI>)) \
	STAMP(m68k_op_sge_8_pi7, (m68ki_scc<12, Ea::PI7>)) \
	STAMP(m68k_op_sge_8_pd, (m68ki_scc<12, Ea::PD>)) \
	STAMP(m68k_op_sge_8_pd7, (m68ki_scc<12, Ea::PD7>)) \
	STAMP(m68k_op_sge_8_di, (m68ki_scc<12, Ea::DI>)) \
	STAMP(m68k_op_sge_8_ix, (m68ki_scc<12, Ea::IX>)) \
	STAMP(m68k_op_sge_8_aw, (m68ki_scc<12, Ea::AW>)) \
	STAMP(m68k_op_sge_8_al, (m68ki_scc<12, Ea::AL>)) \
	STAMP(m68k_op_slt_8_d, (m68ki_scc<13, Ea::D>)) \
	STAMP(m68k_op_slt_8_ai, (m68ki_scc<13, Ea::AI>)) \
	STAMP(m68k_op_slt_8_pi, (m68ki_scc<13, Ea::PI>)) \
	STAMP(m68k_op_slt_8_pi7, (m68ki_scc<13, Ea::PI7>)) \
	STAMP(m68k_op_slt_8_pd, (m68ki_scc<13, Ea::PD>)) \
	STAMP(m68k_op_slt_8_pd7, (m68ki_scc<13, Ea::PD7>)) \
	STAMP(m68k_op_slt_8_di, (m68ki_scc<13, Ea::DI>)) \
	STAMP(m68k_op_slt_8_ix, (m68ki_scc<13, Ea::IX>)) \
	STAMP(m68k_op_slt_8_aw, (m68ki_scc<13, Ea::AW>)) \
	STAMP(m68k_op_slt_8_al, (m68ki_scc<13, Ea::AL>)) \
	STAMP(m68k_op_sgt_8_d, (m68ki_scc<14, Ea::D>)) \
	STAMP(m68k_op_sgt_8_ai, (m68ki_scc<14, Ea::AI>)) \
	STAMP(m68k_op_sgt_8_pi, (m68ki_scc<14, Ea::PI>)) \
	STAMP(m68k_op_sgt_8_pi7, (m68ki_scc<14, Ea::PI7>)) \
	STAMP(m68k_op_sgt_8_pd, (m68ki_scc<14, Ea::PD>)) \
	STAMP(m68k_op_sgt_8_pd7, (m68ki_scc<14, Ea::PD7>)) \
	STAMP(m68k_op_sgt_8_di, (m68ki_scc<14, Ea::DI>)) \
	STAMP(m68k_op_sgt_8_ix, (m68ki_scc<14, Ea::IX>)) \
	STAMP(m68k_op_sgt_8_aw, (m68ki_scc<14, Ea::AW>)) \
	STAMP(m68k_op_sgt_8_al, (m68ki_scc<14, Ea::AL>)) \
	STAMP(m68k_op_sle_8_d, (m68ki_scc<15, Ea::D>)) \
	STAMP(m68k_op_sle_8_ai, (m68ki_scc<15, Ea::AI>)) \
	STAMP(m68k_op_sle_8_pi, (m68ki_scc<15, Ea::PI>)) \
	STAMP(m68k_op_sle_8_pi7, (m68ki_scc<15, Ea::PI7>)) \
	STAMP(m68k_op_sle_8_pd, (m68ki_scc<15, Ea::PD>)) \
	STAMP(m68k_op_sle_8_pd7, (m68ki_scc<15, Ea::PD7>)) \
	STAMP(m68k_op_sle_8_di, (m68ki_scc<15, Ea::DI>)) \
	STAMP(m68k_op_sle_8_ix, (m68ki_scc<15, Ea::IX>)) \
	STAMP(m68k_op_sle_8_aw, (m68ki_scc<15, Ea::AW>)) \
	STAMP(m68k_op_sle_8_al, (m68ki_scc<15, Ea::AL>)) \
	STAMP(m68k_op_jmp_32_ai, (m68ki_jmp<Ea::AI>)) \
	STAMP(m68k_op_jmp_32_di, (m68ki_jmp<Ea::DI>)) \
	STAMP(m68k_op_jmp_32_ix, (m68ki_jmp<Ea::IX>)) \
	STAMP(m68k_op_jmp_32_aw, (m68ki_jmp<Ea::AW>)) \
	STAMP(m68k_op_jmp_32_al, (m68ki_jmp<Ea::AL>)) \
	STAMP(m68k_op_jmp_32_pcdi, (m68ki_jmp<Ea::PCDI>)) \
	STAMP(m68k_op_jmp_32_pcix, (m68ki_jmp<Ea::PCIX>)) \
	STAMP(m68k_op_jsr_32_ai, (m68ki_jsr<Ea::AI>)) \
	STAMP(m68k_op_jsr_32_di, (m68ki_jsr<Ea::DI>)) \
	STAMP(m68k_op_jsr_32_ix, (m68ki_jsr<Ea::IX>)) \
	STAMP(m68k_op_jsr_32_aw, (m68ki_jsr<Ea::AW>)) \
	STAMP(m68k_op_jsr_32_al, (m68ki_jsr<Ea::AL>)) \
	STAMP(m68k_op_jsr_32_pcdi, (m68ki_jsr<Ea::PCDI>)) \
	STAMP(m68k_op_jsr_32_pcix, (m68ki_jsr<Ea::PCIX>)) \
	STAMP(m68k_op_trap, (m68ki_trap_n)) \
	STAMP(m68k_op_reset, (m68ki_reset_instr)) \
	STAMP(m68k_op_nop, (m68ki_nop)) \
	STAMP(m68k_op_stop, (m68ki_stop)) \
	STAMP(m68k_op_rte_32, (m68ki_rte)) \
	STAMP(m68k_op_rts_32, (m68ki_rts)) \
	STAMP(m68k_op_trapv, (m68ki_trapv)) \
	STAMP(m68k_op_rtr_32, (m68ki_rtr)) \
	STAMP(m68k_op_illegal, (m68ki_exception_illegal)) \

