#!/usr/bin/env python3
"""Writes the opcode-table rows and handler definitions of the program
control, MOVE and 68010/68020 families of the table-driven 68000 core.

    python3 gen_rows.py <directory of m68kops_*.h>

Each header gets M68K_ROWS_<FAMILY>(X), rows X(handler, mask, match,
cycles 68000, cycles 68010, cycles 68EC020/68020), and M68K_DEFS_<FAMILY>(STAMP),
entries STAMP(handler, (template instance)) that the family's .cpp stamps into
functions.  Cycle values follow base cost plus effective-address time.
"""
import os
import sys

CODE = {'d': 0x00, 'a': 0x08, 'ai': 0x10, 'pi': 0x18, 'pi7': 0x1F, 'pd': 0x20, 'pd7': 0x27,
        'di': 0x28, 'ix': 0x30, 'aw': 0x38, 'al': 0x39, 'pcdi': 0x3A, 'pcix': 0x3B, 'i': 0x3C}
FIXED = {'aw', 'al', 'pcdi', 'pcix', 'i', 'pi7', 'pd7'}
EA = {'d': 'D', 'dd': 'D', 'a': 'A', 'ai': 'AI', 'pi': 'PI', 'pi7': 'PI7', 'pd': 'PD', 'pd7': 'PD7',
      'di': 'DI', 'ix': 'IX', 'aw': 'AW', 'al': 'AL', 'pcdi': 'PCDI', 'pcix': 'PCIX', 'i': 'I'}

# 68000/68010 effective-address time for bytes and words; longs add 4.
T68 = {'d': 0, 'a': 0, 'ai': 4, 'pi': 4, 'pi7': 4, 'pd': 6, 'pd7': 6, 'di': 8, 'ix': 10,
       'aw': 8, 'al': 12, 'pcdi': 8, 'pcix': 10, 'i': 4}
# 68020 effective-address time.
E20 = {'d': 0, 'a': 0, 'ai': 4, 'pi': 4, 'pi7': 4, 'pd': 5, 'pd7': 5, 'di': 5, 'ix': 7,
       'aw': 4, 'al': 4, 'pcdi': 5, 'pcix': 7, 'i': 2}
# 68020 MOVE destination time.
W20 = {'dd': 0, 'ai': 2, 'pi': 2, 'pi7': 2, 'aw': 2, 'pd': 3, 'pd7': 3, 'di': 3, 'al': 4, 'ix': 5}

CONDS = ['t', 'f', 'hi', 'ls', 'cc', 'cs', 'ne', 'eq', 'vc', 'vs', 'pl', 'mi', 'ge', 'lt', 'gt', 'le']


def t(mode, size):
    if mode in ('d', 'a', 'dd'):
        return 0
    return T68[mode] + (4 if size == 32 else 0)


def e(mode, size):
    if mode == 'i' and size == 32:
        return 4
    return E20[mode]


def ea_bits(mode):
    return CODE[mode]


def ea_mask(mode):
    return 0x3F if mode in FIXED else 0x38


class Family:
    def __init__(self, name):
        self.name = name
        self.rows = []
        self.defs = []

    def row(self, handler, mask, match, c0, c1, c2, impl=None):
        assert match & ~mask == 0, (handler, hex(mask), hex(match))
        self.rows.append((handler, mask, match, c0, c1, c2))
        if impl is not None:
            self.defs.append((handler, impl))

    def write(self, path, comment):
        up = self.name.upper()
        with open(path, 'w') as f:
            f.write('// %s\n' % comment)
            f.write('// Rows X(handler, mask, match, cycles 68000, cycles 68010, cycles 68EC020/68020)\n')
            f.write('// and handler stamps STAMP(handler, (implementation)).  Written by tools/gen_rows.py.\n')
            f.write('#pragma once\n\n')
            f.write('#define M68K_ROWS_%s(X) \\\n' % up)
            for h, m, mt, c0, c1, c2 in self.rows:
                f.write('\tX(%s, 0x%04X, 0x%04X, %d, %d, %d) \\\n' % (h, m, mt, c0, c1, c2))
            f.write('\n\n#define M68K_DEFS_%s(STAMP) \\\n' % up)
            for h, impl in self.defs:
                f.write('\tSTAMP(%s, (%s)) \\\n' % (h, impl))
            f.write('\n')


def move_family():
    fam = Family('move')
    # MOVEQ's row sits with the other general rows of the control family, which
    # the expansion must see in a fixed order.
    fam.defs.append(('m68k_op_moveq_32', 'm68ki_moveq'))
    size_bits = {8: 0x1000, 16: 0x3000, 32: 0x2000}
    for size in (8, 16, 32):
        if size == 8:
            dsts = ['dd', 'ai', 'pi', 'pi7', 'pd', 'pd7', 'di', 'ix', 'aw', 'al']
            srcs = ['d', 'ai', 'pi', 'pi7', 'pd', 'pd7', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix', 'i']
        else:
            dsts = ['dd', 'ai', 'pi', 'pd', 'di', 'ix', 'aw', 'al']
            srcs = ['d', 'a', 'ai', 'pi', 'pd', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix', 'i']
        for dst in dsts:
            for src in srcs:
                # Destination field: register in bits 9-11, mode in 6-8.
                dcode = CODE['d' if dst == 'dd' else dst]
                dreg = dcode & 7
                dmode = dcode >> 3
                dfixed = dst in FIXED
                dmatch = (dreg << 9 if dfixed else 0) | dmode << 6
                dmask = (0xE00 if dfixed else 0) | 0x1C0
                smask = ea_mask(src)
                mask = 0xF000 | dmask | smask
                match = size_bits[size] | dmatch | (CODE[src] & smask)
                tdst = 'ai' if dst in ('pd', 'pd7') else dst
                c0 = 4 + t(src, size) + t(tdst, size)
                c1 = c0 + (2 if size == 32 and dst == 'pd' else 0)
                c2 = 2 + e(src, size) + W20[dst]
                fam.row('m68k_op_move_%s_%d_%s' % (dst, size, src), mask, match, c0, c1, c2,
                        'm68ki_move<Ea::%s, Ea::%s, %d>' % (EA[dst], EA[src], size))
    for size, bits in ((16, 0x3000), (32, 0x2000)):
        for src in ['d', 'a', 'ai', 'pi', 'pd', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix', 'i']:
            smask = ea_mask(src)
            fam.row('m68k_op_movea_%d_%s' % (size, src), 0xF1C0 | smask, bits | 0x0040 | (CODE[src] & smask),
                    4 + t(src, size), 4 + t(src, size), 2 + e(src, size),
                    'm68ki_movea<Ea::%s, %d>' % (EA[src], size))
    src_modes = ['d', 'ai', 'pi', 'pd', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix', 'i']
    dst_modes = ['d', 'ai', 'pi', 'pd', 'di', 'ix', 'aw', 'al']
    for src in src_modes:
        smask = ea_mask(src)
        fam.row('m68k_op_move_to_ccr_16_%s' % src, 0xFFC0 | smask, 0x44C0 | (CODE[src] & smask),
                12 + t(src, 16), 12 + t(src, 16), 4 + e(src, 16), 'm68ki_move_to_ccr<Ea::%s>' % EA[src])
    for src in src_modes:
        smask = ea_mask(src)
        fam.row('m68k_op_move_to_sr_16_%s' % src, 0xFFC0 | smask, 0x46C0 | (CODE[src] & smask),
                12 + t(src, 16), 12 + t(src, 16), 8 + e(src, 16), 'm68ki_move_to_sr<Ea::%s>' % EA[src])
    for dst in dst_modes:
        m = ea_mask(dst)
        c0 = 6 if dst == 'd' else 8 + t(dst, 16)
        c1 = 4 if dst == 'd' else 8 + t(dst, 16)
        fam.row('m68k_op_move_fr_sr_16_%s' % dst, 0xFFC0 | m, 0x40C0 | (CODE[dst] & m), c0, c1, 8 + e(dst, 16),
                'm68ki_move_fr_sr<Ea::%s>' % EA[dst])
    for dst in dst_modes:
        m = ea_mask(dst)
        c1 = 4 if dst == 'd' else 8 + t(dst, 16)
        fam.row('m68k_op_move_fr_ccr_16_%s' % dst, 0xFFC0 | m, 0x42C0 | (CODE[dst] & m), 0, c1, 4 + e(dst, 16),
                'm68ki_exception_illegal')
    fam.row('m68k_op_move_to_usp_32', 0xFFF8, 0x4E60, 4, 6, 2, 'm68ki_move_to_usp')
    fam.row('m68k_op_move_fr_usp_32', 0xFFF8, 0x4E68, 4, 6, 2, 'm68ki_move_fr_usp')
    return fam


def control_family():
    fam = Family('control')
    fam.row('m68k_op_1010', 0xF000, 0xA000, 4, 4, 4, 'm68ki_exception_1010')
    fam.row('m68k_op_1111', 0xF000, 0xF000, 4, 4, 4, 'm68ki_exception_1111')
    fam.row('m68k_op_moveq_32', 0xF100, 0x7000, 4, 4, 2)
    fam.row('m68k_op_cpbcc_32', 0xF180, 0xF080, 0, 0, 4, 'm68ki_exception_1111')
    fam.row('m68k_op_cpgen_32', 0xF1C0, 0xF000, 0, 0, 4, 'm68ki_exception_1111')
    fam.row('m68k_op_cpscc_32', 0xF1C0, 0xF040, 0, 0, 4, 'm68ki_exception_1111')
    fam.row('m68k_op_cpdbcc_32', 0xF1F8, 0xF048, 0, 0, 4, 'm68ki_exception_1111')
    fam.row('m68k_op_cptrapcc_32', 0xF1F8, 0xF078, 0, 0, 4, 'm68ki_exception_1111')
    for cc, name in enumerate(CONDS):
        op = 0x6000 | cc << 8
        n = {'t': 'bra', 'f': 'bsr'}.get(name, 'b' + name)
        if name == 't':
            fam.row('m68k_op_bra_8', 0xFF00, op, 10, 10, 10, 'm68ki_bra_8')
            fam.row('m68k_op_bra_16', 0xFFFF, op, 10, 10, 10, 'm68ki_bra_16')
            fam.row('m68k_op_bra_32', 0xFFFF, op | 0xFF, 0, 0, 10, 'm68ki_exception_illegal')
        elif name == 'f':
            fam.row('m68k_op_bsr_8', 0xFF00, op, 18, 18, 7, 'm68ki_bsr_8')
            fam.row('m68k_op_bsr_16', 0xFFFF, op, 18, 18, 7, 'm68ki_bsr_16')
            fam.row('m68k_op_bsr_32', 0xFFFF, op | 0xFF, 0, 0, 7, 'm68ki_exception_illegal')
        else:
            fam.row('m68k_op_%s_8' % n, 0xFF00, op, 8, 8, 6, 'm68ki_bcc_8<%d>' % cc)
            fam.row('m68k_op_%s_16' % n, 0xFFFF, op, 10, 10, 6, 'm68ki_bcc_16<%d>' % cc)
            fam.row('m68k_op_%s_32' % n, 0xFFFF, op | 0xFF, 0, 0, 6, 'm68ki_exception_illegal')
    for cc, name in enumerate(CONDS):
        cyc = {'t': (12, 12, 6), 'f': (14, 14, 6)}.get(name, (10, 10, 6))
        impl = {'t': 'm68ki_dbt', 'f': 'm68ki_dbf'}.get(name, 'm68ki_dbcc<%d>' % cc)
        fam.row('m68k_op_db%s_16' % name, 0xFFF8, 0x50C8 | cc << 8, *cyc, impl)
    scc_cycles = {'d': (4, 4, 4), 'ai': (12, 12, 10), 'pi': (12, 12, 10), 'pi7': (12, 12, 10),
                  'pd': (14, 14, 11), 'pd7': (14, 14, 11), 'di': (16, 16, 11), 'ix': (18, 18, 13),
                  'aw': (16, 16, 10), 'al': (20, 20, 10)}
    for cc, name in enumerate(CONDS):
        for mode in ['d', 'ai', 'pi', 'pi7', 'pd', 'pd7', 'di', 'ix', 'aw', 'al']:
            cyc = scc_cycles[mode]
            if name == 't' and mode == 'd':
                cyc = (6, 4, 4)
            m = ea_mask(mode)
            fam.row('m68k_op_s%s_8_%s' % (name, mode), 0xFFC0 | m, 0x50C0 | cc << 8 | (CODE[mode] & m), *cyc,
                    'm68ki_scc<%d, Ea::%s>' % (cc, EA[mode]))
    jmodes = ['ai', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix']
    jmp0 = [8, 10, 12, 10, 12, 10, 14]
    jsr0 = [16, 18, 22, 18, 20, 18, 22]
    j20 = [4, 5, 7, 4, 4, 5, 7]
    for i, mode in enumerate(jmodes):
        m = ea_mask(mode)
        fam.row('m68k_op_jmp_32_%s' % mode, 0xFFC0 | m, 0x4EC0 | (CODE[mode] & m), jmp0[i], jmp0[i], j20[i],
                'm68ki_jmp<Ea::%s>' % EA[mode])
    for i, mode in enumerate(jmodes):
        m = ea_mask(mode)
        fam.row('m68k_op_jsr_32_%s' % mode, 0xFFC0 | m, 0x4E80 | (CODE[mode] & m), jsr0[i], jsr0[i], j20[i],
                'm68ki_jsr<Ea::%s>' % EA[mode])
    fam.row('m68k_op_trap', 0xFFF0, 0x4E40, 4, 4, 4, 'm68ki_trap_n')
    fam.row('m68k_op_reset', 0xFFFF, 0x4E70, 0, 0, 0, 'm68ki_reset_instr')
    fam.row('m68k_op_nop', 0xFFFF, 0x4E71, 4, 4, 2, 'm68ki_nop')
    fam.row('m68k_op_stop', 0xFFFF, 0x4E72, 4, 4, 8, 'm68ki_stop')
    fam.row('m68k_op_rte_32', 0xFFFF, 0x4E73, 20, 24, 20, 'm68ki_rte')
    fam.row('m68k_op_rts_32', 0xFFFF, 0x4E75, 16, 16, 10, 'm68ki_rts')
    fam.row('m68k_op_trapv', 0xFFFF, 0x4E76, 4, 4, 4, 'm68ki_trapv')
    fam.row('m68k_op_rtr_32', 0xFFFF, 0x4E77, 20, 20, 14, 'm68ki_rtr')
    # The illegal row's handler is the one every unassigned opcode keeps.
    fam.row('m68k_op_illegal', 0xFFFF, 0x4AFC, 4, 4, 4, 'm68ki_exception_illegal')
    return fam


def later_family():
    """Instructions of the 68010 and 68020: rows only, every handler refuses."""
    fam = Family('020')
    ill = 'm68ki_exception_illegal'

    def ea_rows(prefix, base, modes, c1fn, c2fn, sizes=None):
        for size, sbits in (sizes or [(None, 0)]):
            for mode in modes:
                m = ea_mask(mode)
                name = prefix % size if size else prefix
                fam.row('%s_%s' % (name, mode), 0xFFC0 | m, base | sbits | (CODE[mode] & m),
                        0, c1fn(mode, size or 32), c2fn(mode, size or 32), ill)

    sized = [(8, 0x000), (16, 0x040), (32, 0x080)]
    # MOVES: bytes also on A7 with step 2.
    for size, sbits in sized:
        modes = ['ai', 'pi', 'pd', 'di', 'ix', 'aw', 'al'] + (['pi7', 'pd7'] if size == 8 else [])
        for mode in modes:
            m = ea_mask(mode)
            fam.row('m68k_op_moves_%d_%s' % (size, mode), 0xFFC0 | m, 0x0E00 | sbits | (CODE[mode] & m),
                    0, 18 + t(mode, size), 5 + e(mode, size), ill)
    fam.row('m68k_op_movec_cr_32', 0xFFFF, 0x4E7A, 0, 12, 6, ill)
    fam.row('m68k_op_movec_rc_32', 0xFFFF, 0x4E7B, 0, 10, 12, ill)
    fam.row('m68k_op_rtd_32', 0xFFFF, 0x4E74, 0, 16, 10, ill)
    fam.row('m68k_op_bkpt', 0xFFF8, 0x4848, 0, 10, 10, ill)
    for mode in ['d', 'ai', 'pi', 'pd', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix', 'i']:
        fixed = mode in FIXED
        m = 0xF1C0 | ea_mask(mode)
        fam.row('m68k_op_chk_32_%s' % mode, m, 0x4100 | (CODE[mode] & ea_mask(mode)), 0, 0, 8 + e(mode, 32), ill)
    for size, base in ((8, 0x00C0), (16, 0x02C0), (32, 0x04C0)):
        for mode in ['ai', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix']:
            m = ea_mask(mode)
            fam.row('m68k_op_chk2_cmp2_%d_%s' % (size, mode), 0xFFC0 | m, base | (CODE[mode] & m),
                    0, 0, 18 + e(mode, size), ill)
    for size, base in ((8, 0x0AC0), (16, 0x0CC0), (32, 0x0EC0)):
        modes = ['ai', 'pi', 'pd', 'di', 'ix', 'aw', 'al'] + (['pi7', 'pd7'] if size == 8 else [])
        for mode in modes:
            m = ea_mask(mode)
            fam.row('m68k_op_cas_%d_%s' % (size, mode), 0xFFC0 | m, base | (CODE[mode] & m),
                    0, 0, 12 + e(mode, size), ill)
    fam.row('m68k_op_cas2_16', 0xFFFF, 0x0CFC, 0, 0, 12, ill)
    fam.row('m68k_op_cas2_32', 0xFFFF, 0x0EFC, 0, 0, 12, ill)
    for name, base, c in (('mull', 0x4C00, 43), ('divl', 0x4C40, 84)):
        for mode in ['d', 'ai', 'pi', 'pd', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix', 'i']:
            m = ea_mask(mode)
            fam.row('m68k_op_%s_32_%s' % (name, mode), 0xFFC0 | m, base | (CODE[mode] & m), 0, 0, c + e(mode, 32), ill)
    fam.row('m68k_op_extb_32', 0xFFF8, 0x49C0, 0, 0, 4, ill)
    for name, base, crr in (('pack', 0x8140, 6), ('unpk', 0x8180, 8)):
        fam.row('m68k_op_%s_16_rr' % name, 0xF1F8, base, 0, 0, crr, ill)
        fam.row('m68k_op_%s_16_mm' % name, 0xF1F8, base | 0x08, 0, 0, 13, ill)
        fam.row('m68k_op_%s_16_mm_ay7' % name, 0xF1FF, base | 0x0F, 0, 0, 13, ill)
        fam.row('m68k_op_%s_16_mm_ax7' % name, 0xFFF8, base | 0x0E08, 0, 0, 13, ill)
        fam.row('m68k_op_%s_16_mm_axy7' % name, 0xFFFF, base | 0x0E0F, 0, 0, 13, ill)
    bf_read = ['d', 'ai', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix']
    bf_write = ['d', 'ai', 'di', 'ix', 'aw', 'al']
    for name, base, modes, c in (('bftst', 0xE8C0, bf_read, 6), ('bfextu', 0xE9C0, bf_read, 8),
                                 ('bfexts', 0xEBC0, bf_read, 8), ('bfffo', 0xEDC0, bf_read, 18),
                                 ('bfchg', 0xEAC0, bf_write, 12), ('bfclr', 0xECC0, bf_write, 12),
                                 ('bfset', 0xEEC0, bf_write, 12), ('bfins', 0xEFC0, bf_write, 10)):
        for mode in modes:
            m = ea_mask(mode)
            fam.row('m68k_op_%s_32_%s' % (name, mode), 0xFFC0 | m, base | (CODE[mode] & m), 0, 0, c + e(mode, 32), ill)
    for mode in ['ai', 'di', 'ix', 'aw', 'al', 'pcdi', 'pcix']:
        m = ea_mask(mode)
        fam.row('m68k_op_callm_32_%s' % mode, 0xFFC0 | m, 0x06C0 | (CODE[mode] & m), 0, 0, 60 + e(mode, 32), ill)
    fam.row('m68k_op_rtm_32', 0xFFF0, 0x06C0, 0, 0, 19, ill)
    for cc, name in enumerate(CONDS):
        op = 0x50F8 | cc << 8
        fam.row('m68k_op_trap%s_16' % name, 0xFFFF, op | 2, 0, 0, 6, ill)
        fam.row('m68k_op_trap%s_32' % name, 0xFFFF, op | 3, 0, 0, 8, ill)
        fam.row('m68k_op_trap%s' % name, 0xFFFF, op | 4, 0, 0, 4, ill)
    fam.row('m68k_op_tst_16_a', 0xFFF8, 0x4A48, 0, 0, 2, ill)
    fam.row('m68k_op_tst_32_a', 0xFFF8, 0x4A88, 0, 0, 2, ill)
    for size, base in ((8, 0x4A00), (16, 0x4A40), (32, 0x4A80)):
        for mode in ['pcdi', 'pcix', 'i']:
            fam.row('m68k_op_tst_%d_%s' % (size, mode), 0xFFFF, base | CODE[mode], 0, 0, 2 + e(mode, size), ill)
    return fam


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    families = [(move_family(), 'MOVE, MOVEA, MOVEQ and the status-register and USP moves.'),
                (control_family(), 'Branches, DBcc, Scc, jumps, returns, traps, system instructions, line A/F.'),
                (later_family(), 'Instructions of the 68010 and 68020, which this core refuses.')]
    total = 0
    for fam, comment in families:
        fam.write(os.path.join(out, 'm68kops_%s.h' % fam.name), comment)
        total += len(fam.rows)
        print('%s: %d rows' % (fam.name, len(fam.rows)))
    print('total %d' % total)


if __name__ == '__main__':
    main()
