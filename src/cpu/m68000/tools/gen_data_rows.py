#!/usr/bin/env python3
"""Writes the opcode-table rows of the arithmetic, logical, bit, shift,
MOVEM/MOVEP, miscellaneous and multiply/divide families of the table-driven
68000 core.

    python3 gen_data_rows.py <directory of m68kops_*.h>

Cycle values follow base cost plus effective-address time of each family.
"""
import sys, os

CODE = {'d': 0x00, 'a': 0x08, 'ai': 0x10, 'pi': 0x18, 'pi7': 0x1F, 'pd': 0x20, 'pd7': 0x27,
        'di': 0x28, 'ix': 0x30, 'aw': 0x38, 'al': 0x39, 'pcdi': 0x3A, 'pcix': 0x3B, 'i': 0x3C}
FIXED = {'aw', 'al', 'pcdi', 'pcix', 'i', 'pi7', 'pd7'}

T68 = {'d': 0, 'a': 0, 'ai': 4, 'pi': 4, 'pi7': 4, 'pd': 6, 'pd7': 6, 'di': 8, 'ix': 10,
       'aw': 8, 'al': 12, 'pcdi': 8, 'pcix': 10, 'i': 4}
E20 = {'d': 0, 'a': 0, 'ai': 4, 'pi': 4, 'pi7': 4, 'pd': 5, 'pd7': 5, 'di': 5, 'ix': 7,
       'aw': 4, 'al': 4, 'pcdi': 5, 'pcix': 7, 'i': 2}


def t(mode, size):
    v = T68[mode]
    if size == 32 and mode not in ('d', 'a'):
        v += 4
    return v


def e(mode, size):
    if mode == 'i' and size == 32:
        return 4
    return E20[mode]


def row_ea(name, basemask, basematch, mode, c0, c1, c2):
    mask = basemask | (0x3F if mode in FIXED else 0x38)
    return (name, mask, basematch | CODE[mode], c0, c1, c2)


SZ = {8: 0, 16: 1, 32: 2}
SIZES = (8, 16, 32)


def modes_for(size, wl, b_extra=('pi7', 'pd7')):
    """wl: list of modes for word/long; bytes drop 'a' and add pi7/pd7."""
    if size == 8:
        m = [x for x in wl if x != 'a']
        for x in b_extra:
            if x not in m:
                m.append(x)
        return m
    return list(wl)


ALL_SRC = ['d', 'a', 'ai', 'pi', 'pd', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix', 'i']
ALT_MEM = ['ai', 'pi', 'pd', 'di', 'ix', 'aw', 'al']
DATA_ALT = ['d'] + ALT_MEM


def arith():
    rows = []
    for op, base in (('add', 0xD000), ('sub', 0x9000)):
        for s in SIZES:
            for m in modes_for(s, ALL_SRC):
                imm = m == 'i'
                if s < 32:
                    c0 = (6 if imm else 4) + t(m, s)
                else:
                    c0 = (8 if imm else 6) + t(m, s)
                c1 = c0 - 2 if imm else c0
                rows.append(row_ea(f'm68k_op_{op}_er_{s}_{m}', 0xF1C0, base | SZ[s] << 6, m, c0, c1, 2 + e(m, s)))
        for s in SIZES:
            for m in modes_for(s, ALT_MEM):
                c0 = (8 if s < 32 else 12) + t(m, s)
                rows.append(row_ea(f'm68k_op_{op}_re_{s}_{m}', 0xF1C0, base | 0x100 | SZ[s] << 6, m, c0, c0, 4 + e(m, s)))
        for s in (16, 32):
            for m in ALL_SRC:
                imm = m == 'i'
                if s == 16:
                    c0 = (10 if imm else 8) + t(m, s)
                else:
                    c0 = (8 if imm else 6) + t(m, s)
                c1 = c0 - 2 if imm else c0
                rows.append(row_ea(f'm68k_op_{op}a_{s}_{m}', 0xF1C0, base | (0xC0 if s == 16 else 0x1C0), m, c0, c1, 2 + e(m, s)))
        ibase = 0x0600 if op == 'add' else 0x0400
        for s in SIZES:
            for m in modes_for(s, DATA_ALT):
                if m == 'd':
                    c0 = 8 if s < 32 else 16
                    c1 = 14 if s == 32 else c0
                    c2 = 2
                else:
                    c0 = (12 if s < 32 else 20) + t(m, s)
                    c1 = c0
                    c2 = 4 + e(m, s)
                rows.append(row_ea(f'm68k_op_{op}i_{s}_{m}', 0xFFC0, ibase | SZ[s] << 6, m, c0, c1, c2))
        qbase = 0x5000 if op == 'add' else 0x5100
        for s in SIZES:
            for m in modes_for(s, ['d', 'a'] + ALT_MEM):
                if m == 'd':
                    c0 = 4 if s < 32 else 8
                    c1 = c0
                    c2 = 2
                elif m == 'a':
                    if op == 'add':
                        c0 = 4 if s == 16 else 8
                        c1 = c0
                    else:
                        c0 = 8
                        c1 = 4 if s == 16 else 8
                    c2 = 2
                else:
                    c0 = (8 if s < 32 else 12) + t(m, s)
                    c1 = c0
                    c2 = 4 + e(m, s)
                rows.append(row_ea(f'm68k_op_{op}q_{s}_{m}', 0xF1C0, qbase | SZ[s] << 6, m, c0, c1, c2))
        xbase = base | 0x100
        for s in SIZES:
            c0 = 4 if s < 32 else 8
            c1 = 6 if s == 32 else c0
            rows.append((f'm68k_op_{op}x_rr_{s}', 0xF1F8, xbase | SZ[s] << 6, c0, c1, 2))
        for s in SIZES:
            c0 = 18 if s < 32 else 30
            rows.append((f'm68k_op_{op}x_mm_{s}', 0xF1F8, xbase | SZ[s] << 6 | 8, c0, c0, 12))
        rows.append((f'm68k_op_{op}x_mm_8_ay7', 0xF1FF, xbase | 0x0F, 18, 18, 12))
        rows.append((f'm68k_op_{op}x_mm_8_ax7', 0xFFF8, xbase | 0x0E08, 18, 18, 12))
        rows.append((f'm68k_op_{op}x_mm_8_axy7', 0xFFFF, xbase | 0x0E0F, 18, 18, 12))
    # NEG, NEGX, NBCD, ABCD, SBCD
    for op, base in (('neg', 0x4400), ('negx', 0x4000)):
        for s in SIZES:
            for m in modes_for(s, DATA_ALT):
                if m == 'd':
                    c0 = 4 if s < 32 else 6
                    c2 = 2
                else:
                    c0 = (8 if s < 32 else 12) + t(m, s)
                    c2 = 4 + e(m, s)
                rows.append(row_ea(f'm68k_op_{op}_{s}_{m}', 0xFFC0, base | SZ[s] << 6, m, c0, c0, c2))
    for m in modes_for(8, DATA_ALT):
        if m == 'd':
            c0, c2 = 6, 6
        else:
            c0, c2 = 8 + t(m, 8), 6 + e(m, 8)
        rows.append(row_ea(f'm68k_op_nbcd_8_{m}', 0xFFC0, 0x4800, m, c0, c0, c2))
    for op, base in (('abcd', 0xC100), ('sbcd', 0x8100)):
        rows.append((f'm68k_op_{op}_rr_8', 0xF1F8, base, 6, 6, 4))
        rows.append((f'm68k_op_{op}_mm_8', 0xF1F8, base | 8, 18, 18, 16))
        rows.append((f'm68k_op_{op}_mm_8_ay7', 0xF1FF, base | 0x0F, 18, 18, 16))
        rows.append((f'm68k_op_{op}_mm_8_ax7', 0xFFF8, base | 0x0E08, 18, 18, 16))
        rows.append((f'm68k_op_{op}_mm_8_axy7', 0xFFFF, base | 0x0E0F, 18, 18, 16))
    # Compares
    for s in SIZES:
        for m in modes_for(s, ALL_SRC):
            c0 = (4 if s < 32 else 6) + t(m, s)
            rows.append(row_ea(f'm68k_op_cmp_{s}_{m}', 0xF1C0, 0xB000 | SZ[s] << 6, m, c0, c0, 2 + e(m, s)))
    for s in (16, 32):
        for m in ALL_SRC:
            c0 = 6 + t(m, s)
            rows.append(row_ea(f'm68k_op_cmpa_{s}_{m}', 0xF1C0, 0xB0C0 if s == 16 else 0xB1C0, m, c0, c0, 4 + e(m, s)))
    for s in SIZES:
        for m in modes_for(s, DATA_ALT + ['pcdi', 'pcix']):
            if m == 'd':
                c0 = 8 if s < 32 else 14
                c1 = 12 if s == 32 else c0
                c2 = 2
            elif m in ('pcdi', 'pcix'):
                c0 = c1 = 0
                c2 = 7 if m == 'pcdi' else 9
            else:
                c0 = (8 if s < 32 else 12) + t(m, s)
                c1 = c0
                c2 = 2 + e(m, s)
            rows.append(row_ea(f'm68k_op_cmpi_{s}_{m}', 0xFFC0, 0x0C00 | SZ[s] << 6, m, c0, c1, c2))
    for s in SIZES:
        c0 = 12 if s < 32 else 20
        rows.append((f'm68k_op_cmpm_{s}', 0xF1F8, 0xB108 | SZ[s] << 6, c0, c0, 9))
    rows.append(('m68k_op_cmpm_8_ay7', 0xF1FF, 0xB10F, 12, 12, 9))
    rows.append(('m68k_op_cmpm_8_ax7', 0xFFF8, 0xBF08, 12, 12, 9))
    rows.append(('m68k_op_cmpm_8_axy7', 0xFFFF, 0xBF0F, 12, 12, 9))
    return rows


def l20(m):
    """68020 column of the logical memory forms, by mode."""
    if m == 'd':
        return 2
    if m in ('ai', 'pi', 'pi7', 'aw', 'al'):
        return 8
    if m in ('pd', 'pd7', 'di', 'pcdi'):
        return 9
    return 11


def logic():
    rows = []
    for op, base in (('and', 0xC000), ('or', 0x8000)):
        for s in SIZES:
            for m in modes_for(s, [x for x in ALL_SRC if x != 'a']):
                if m == 'i':
                    c0 = 10 if s < 32 else 16
                    c1 = 8 if s < 32 else 14
                    c2 = 4 if s < 32 else 6
                else:
                    c0 = c1 = (4 if s < 32 else 6) + t(m, s)
                    c2 = l20(m) - 2 if m != 'd' else 2
                rows.append(row_ea(f'm68k_op_{op}_er_{s}_{m}', 0xF1C0, base | SZ[s] << 6, m, c0, c1, c2))
        for s in SIZES:
            for m in modes_for(s, ALT_MEM):
                c0 = (8 if s < 32 else 12) + t(m, s)
                rows.append(row_ea(f'm68k_op_{op}_re_{s}_{m}', 0xF1C0, base | 0x100 | SZ[s] << 6, m, c0, c0, l20(m)))
    for s in SIZES:
        for m in modes_for(s, DATA_ALT):
            if m == 'd':
                c0 = 4 if s < 32 else 8
                c1 = 6 if s == 32 else c0
            else:
                c0 = c1 = (8 if s < 32 else 12) + t(m, s)
            rows.append(row_ea(f'm68k_op_eor_{s}_{m}', 0xF1C0, 0xB100 | SZ[s] << 6, m, c0, c1, l20(m)))
    for s in SIZES:
        for m in modes_for(s, DATA_ALT):
            if m == 'd':
                c0 = 4 if s < 32 else 6
            else:
                c0 = (8 if s < 32 else 12) + t(m, s)
            rows.append(row_ea(f'm68k_op_not_{s}_{m}', 0xFFC0, 0x4600 | SZ[s] << 6, m, c0, c0, l20(m)))
    for op, base in (('andi', 0x0200), ('ori', 0x0000), ('eori', 0x0A00)):
        for s in SIZES:
            for m in modes_for(s, DATA_ALT):
                if m == 'd':
                    if s < 32:
                        c0 = c1 = 8
                    else:
                        c0 = 14 if op == 'andi' else 16
                        c1 = 14
                else:
                    c0 = c1 = (12 if s < 32 else 20) + t(m, s)
                rows.append(row_ea(f'm68k_op_{op}_{s}_{m}', 0xFFC0, base | SZ[s] << 6, m, c0, c1, l20(m)))
        rows.append((f'm68k_op_{op}_to_ccr_16', 0xFFFF, base | 0x3C, 20, 16, 12))
        rows.append((f'm68k_op_{op}_to_sr_16', 0xFFFF, base | 0x7C, 20, 16, 12))
    return rows


def b20(m):
    if m == 'd':
        return 4
    if m in ('ai', 'pi', 'pi7', 'aw', 'al'):
        return 8
    if m in ('pd', 'pd7', 'di', 'pcdi'):
        return 9
    if m == 'i':
        return 6
    return 11


def bits():
    rows = []
    MEM = ['ai', 'pi', 'pi7', 'pd', 'pd7', 'di', 'ix', 'aw', 'al']
    for op, rbase, sbase in (('btst', 0x0100, 0x0800), ('bchg', 0x0140, 0x0840),
                             ('bclr', 0x0180, 0x0880), ('bset', 0x01C0, 0x08C0)):
        # dynamic
        if op == 'btst':
            rc = 6
        elif op == 'bclr':
            rc = 10
        else:
            rc = 8
        rows.append((f'm68k_op_{op}_r_32_d', 0xF1F8, rbase, rc, rc, 4))
        mm = MEM + (['pcdi', 'pcix', 'i'] if op == 'btst' else [])
        for m in mm:
            c0 = (4 if op == 'btst' else 8) + t(m, 8)
            c1 = c0 + 2 if op == 'bclr' else c0
            rows.append(row_ea(f'm68k_op_{op}_r_8_{m}', 0xF1C0, rbase, m, c0, c1, b20(m)))
        if op == 'btst':
            sc = 10
        elif op == 'bclr':
            sc = 14
        else:
            sc = 12
        rows.append((f'm68k_op_{op}_s_32_d', 0xFFF8, sbase, sc, sc, 4))
        mm = MEM + (['pcdi', 'pcix'] if op == 'btst' else [])
        for m in mm:
            c0 = (8 if op == 'btst' else 12) + t(m, 8)
            rows.append(row_ea(f'm68k_op_{op}_s_8_{m}', 0xFFC0, sbase, m, c0, c0, b20(m)))
    return rows


SH20 = {  # op: (imm count, reg count, mem ai-class, mem pd/di, mem ix)
    'asl': (8, 8, 10, 11, 13), 'asr': (6, 6, 9, 10, 12),
    'lsl': (4, 6, 9, 10, 12), 'lsr': (4, 6, 9, 10, 12),
    'rol': (8, 8, 11, 12, 14), 'ror': (8, 8, 11, 12, 14),
    'roxl': (12, 12, 9, 10, 12), 'roxr': (12, 12, 9, 10, 12),
}
KIND = {'as': 0, 'ls': 1, 'rox': 2, 'ro': 3}


def shift():
    rows = []
    for op in ('asr', 'asl', 'lsr', 'lsl', 'roxr', 'roxl', 'ror', 'rol'):
        kind = KIND[op[:-1]]
        left = 1 if op.endswith('l') else 0
        for cnt in ('s', 'r'):
            for s in SIZES:
                c0 = 6 if s < 32 else 8
                c2 = SH20[op][0] if cnt == 's' else SH20[op][1]
                match = 0xE000 | left << 8 | SZ[s] << 6 | (0x20 if cnt == 'r' else 0) | kind << 3
                rows.append((f'm68k_op_{op}_{cnt}_{s}', 0xF1F8, match, c0, c0, c2))
        for m in ALT_MEM:
            c0 = 8 + t(m, 16)
            if m in ('ai', 'pi', 'aw', 'al'):
                c2 = SH20[op][2]
            elif m in ('pd', 'di'):
                c2 = SH20[op][3]
            else:
                c2 = SH20[op][4]
            rows.append(row_ea(f'm68k_op_{op}_16_{m}', 0xFFC0, 0xE0C0 | kind << 9 | left << 8, m, c0, c0, c2))
    return rows


def movem():
    rows = []
    for s in (16, 32):
        for m in ['ai', 'pd', 'di', 'ix', 'aw', 'al']:
            if m == 'pd':
                c0, c2 = 8, 4
            else:
                c0, c2 = 8 + t(m, s), 4 + e(m, s)
            rows.append(row_ea(f'm68k_op_movem_re_{s}_{m}', 0xFFC0, 0x4880 | (s == 32) << 6, m, c0, c0, c2))
    for s in (16, 32):
        for m in ['ai', 'pi', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix']:
            if m == 'pi':
                c0, c2 = 12, 8
            else:
                c0, c2 = 12 + t(m, s), 8 + e(m, s)
            rows.append(row_ea(f'm68k_op_movem_er_{s}_{m}', 0xFFC0, 0x4C80 | (s == 32) << 6, m, c0, c0, c2))
    rows.append(('m68k_op_movep_er_16', 0xF1F8, 0x0108, 16, 16, 12))
    rows.append(('m68k_op_movep_er_32', 0xF1F8, 0x0148, 24, 24, 18))
    rows.append(('m68k_op_movep_re_16', 0xF1F8, 0x0188, 16, 16, 11))
    rows.append(('m68k_op_movep_re_32', 0xF1F8, 0x01C8, 24, 24, 17))
    return rows


def misc():
    rows = []
    CTRL = ['ai', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix']
    LEA = {'ai': 4, 'di': 8, 'aw': 8, 'pcdi': 8, 'ix': 12, 'al': 12, 'pcix': 12}
    PEA = {'ai': 10, 'di': 16, 'aw': 16, 'pcdi': 16, 'ix': 20, 'al': 20, 'pcix': 20}
    for m in CTRL:
        rows.append(row_ea(f'm68k_op_lea_32_{m}', 0xF1C0, 0x41C0, m, LEA[m], LEA[m], 2 + e(m, 32)))
    for m in CTRL:
        rows.append(row_ea(f'm68k_op_pea_32_{m}', 0xFFC0, 0x4840, m, PEA[m], PEA[m], 5 + e(m, 32)))
    rows.append(('m68k_op_exg_dd_32', 0xF1F8, 0xC140, 6, 6, 2))
    rows.append(('m68k_op_exg_aa_32', 0xF1F8, 0xC148, 6, 6, 2))
    rows.append(('m68k_op_exg_da_32', 0xF1F8, 0xC188, 6, 6, 2))
    rows.append(('m68k_op_swap_32', 0xFFF8, 0x4840, 4, 4, 4))
    rows.append(('m68k_op_ext_16', 0xFFF8, 0x4880, 4, 4, 4))
    rows.append(('m68k_op_ext_32', 0xFFF8, 0x48C0, 4, 4, 4))
    rows.append(('m68k_op_link_16', 0xFFF8, 0x4E50, 16, 16, 5))
    rows.append(('m68k_op_link_16_a7', 0xFFFF, 0x4E57, 16, 16, 5))
    rows.append(('m68k_op_unlk_32', 0xFFF8, 0x4E58, 12, 12, 6))
    rows.append(('m68k_op_unlk_32_a7', 0xFFFF, 0x4E5F, 12, 12, 6))
    rows.append(('m68k_op_link_32', 0xFFF8, 0x4808, 0, 0, 6))
    rows.append(('m68k_op_link_32_a7', 0xFFFF, 0x480F, 0, 0, 6))
    for s in SIZES:
        for m in modes_for(s, DATA_ALT):
            if m == 'd':
                c0 = 4 if s < 32 else 6
                c1, c2 = c0, 2
            else:
                c0 = (8 if s < 32 else 12) + t(m, s)
                c1 = 4 + t(m, s)
                if s < 32 and m == 'al':
                    c1 = 14
                if s == 32 and m == 'ix':
                    c1 = 20
                c2 = 4 + e(m, s)
            rows.append(row_ea(f'm68k_op_clr_{s}_{m}', 0xFFC0, 0x4200 | SZ[s] << 6, m, c0, c1, c2))
    for m in ['d', 'ai', 'pi', 'pi7', 'pd', 'pd7', 'di', 'ix', 'aw', 'al']:
        if m == 'd':
            c0 = c2 = 4
        else:
            c0, c2 = 14 + t(m, 8), 12 + e(m, 8)
        rows.append(row_ea(f'm68k_op_tas_8_{m}', 0xFFC0, 0x4AC0, m, c0, c0, c2))
    return rows


def muldiv():
    rows = []
    SRC = ['d', 'ai', 'pi', 'pd', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix', 'i']
    for op, base, b0, b1, b2 in (('mulu', 0xC0C0, 54, 30, 27), ('muls', 0xC1C0, 54, 32, 27),
                                 ('divu', 0x80C0, 140, 108, 44), ('divs', 0x81C0, 158, 122, 56),
                                 ('chk', 0x4180, 10, 8, 8)):
        for m in SRC:
            rows.append(row_ea(f'm68k_op_{op}_16_{m}', 0xF1C0, base, m, b0 + t(m, 16), b1 + t(m, 16), b2 + e(m, 16)))
    for s in SIZES:
        for m in modes_for(s, DATA_ALT):
            rows.append(row_ea(f'm68k_op_tst_{s}_{m}', 0xFFC0, 0x4A00 | SZ[s] << 6, m, 4 + t(m, s), 4 + t(m, s), 2 + e(m, s)))
    return rows


FAMILIES = {'arith': arith, 'logic': logic, 'bits': bits, 'shift': shift,
            'movem': movem, 'misc': misc, 'muldiv': muldiv}


def emit(fam, rows, out):
    names = set()
    for r in rows:
        assert r[0] not in names, r[0]
        names.add(r[0])
        assert r[2] & ~r[1] == 0, r
    lines = ['// Opcode-table rows of this family: X(handler, mask, match, cycles 68000,',
             '// cycles 68010, cycles 68EC020/68020).',
             '#pragma once', '',
             f'#define M68K_ROWS_{fam.upper()}(X) \\']
    body = []
    for (n, mask, match, c0, c1, c2) in rows:
        body.append(f'\tX({n}, 0x{mask:04X}, 0x{match:04X}, {c0}, {c1}, {c2})')
    lines.append(' \\\n'.join(body))
    text = '\n'.join(lines) + '\n'
    with open(os.path.join(out, f'm68kops_{fam}.h'), 'w') as f:
        f.write(text)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: gen_data_rows.py <directory of m68kops_*.h>')
    out = sys.argv[1]
    only = sys.argv[2:] or list(FAMILIES)
    os.makedirs(out, exist_ok=True)
    total = 0
    for fam in only:
        rows = FAMILIES[fam]()
        total += len(rows)
        emit(fam, rows, out)
        print(fam, len(rows))
    print('total', total)
