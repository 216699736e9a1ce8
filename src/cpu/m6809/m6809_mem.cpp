/*
 * Motorola 6809 core: the indexed-mode postbyte decoder.
 *
 * One specialised case per postbyte: the base register, the form and its
 * extra cycles are constants of each case.
 */
#include "m6809_mem.h"

namespace {

/* Extra cycles of each indexed form (postbyte bits 0-4, bit 4 = indirect). */
constexpr uint8_t kIndexedExtra[32] = {
	2, 3, 2, 3, 0, 1, 1, 0, 1, 4, 0, 4, 1, 5, 0, 5,
	5, 6, 5, 6, 3, 4, 4, 0, 4, 7, 0, 7, 4, 8, 0, 8,
};

constexpr StackField kBase[4] = {&m6809_Regs::x, &m6809_Regs::y, &m6809_Regs::u, &m6809_Regs::s};

/* The pointer read of the indirect forms, kept out of line so that the
 * decoder itself calls nothing but this tail. */
__attribute__((noinline)) unsigned indirect(unsigned pointer, unsigned extra) {
	unsigned a = RM16_6809(pointer);
	ea = a;
	charge(extra);
	return a;
}

template <unsigned PB>
M6809_INLINE unsigned indexed() {
	constexpr StackField R = kBase[(PB >> 5) & 3];
	if constexpr (!(PB & 0x80)) {
		/* 5-bit signed offset, never indirect */
		constexpr unsigned off = ((PB & 0x1F) ^ 0x10) - 0x10;
		charge_first(1);
		unsigned a = (m6809.*R + off) & 0xFFFF;
		ea = a;
		return a;
	} else {
		constexpr unsigned form = PB & 0x0F;
		if constexpr (form == 0x7 || form == 0xA || form == 0xE) {
			/* no such form: the instruction works on address 0 */
			ea = 0;
			return 0;
		} else {
			unsigned r = r16(m6809.*R);
			unsigned a;
			if constexpr (form == 0x0) {
				a = r;
				m6809.*R = (r + 1) & 0xFFFF;
			} else if constexpr (form == 0x1) {
				a = r;
				m6809.*R = (r + 2) & 0xFFFF;
			} else if constexpr (form == 0x2) {
				m6809.*R = a = (r - 1) & 0xFFFF;
			} else if constexpr (form == 0x3) {
				m6809.*R = a = (r - 2) & 0xFFFF;
			} else if constexpr (form == 0x4) {
				a = r;
			} else if constexpr (form == 0x5) {
				a = (r + sext8(regB())) & 0xFFFF;
			} else if constexpr (form == 0x6) {
				a = (r + sext8(regA())) & 0xFFFF;
			} else if constexpr (form == 0x8) {
				a = (r + sext8(IMMBYTE())) & 0xFFFF;
			} else if constexpr (form == 0x9) {
				a = (r + IMMWORD()) & 0xFFFF;
			} else if constexpr (form == 0xB) {
				a = (r + m6809.d) & 0xFFFF;
			} else if constexpr (form == 0xC) {
				unsigned off = sext8(IMMBYTE());
				a = (m6809.pc + off) & 0xFFFF;
			} else if constexpr (form == 0xD) {
				unsigned off = IMMWORD();
				a = (m6809.pc + off) & 0xFFFF;
			} else {
				a = IMMWORD();
			}
			if constexpr ((PB & 0x10) != 0) {
				return indirect(a, kIndexedExtra[PB & 0x1F]);
			} else {
				if constexpr (kIndexedExtra[PB & 0x1F] != 0) charge_first(kIndexedExtra[PB & 0x1F]);
				ea = a;
				return a;
			}
		}
	}
}

}  // namespace

#define M6809_PB4(n) M6809_PB1(n##0) M6809_PB1(n##1) M6809_PB1(n##2) M6809_PB1(n##3) \
	M6809_PB1(n##4) M6809_PB1(n##5) M6809_PB1(n##6) M6809_PB1(n##7) M6809_PB1(n##8) M6809_PB1(n##9) \
	M6809_PB1(n##A) M6809_PB1(n##B) M6809_PB1(n##C) M6809_PB1(n##D) M6809_PB1(n##E) M6809_PB1(n##F)
#define M6809_PB256                                                   \
	M6809_PB4(0x0) M6809_PB4(0x1) M6809_PB4(0x2) M6809_PB4(0x3)       \
	M6809_PB4(0x4) M6809_PB4(0x5) M6809_PB4(0x6) M6809_PB4(0x7)       \
	M6809_PB4(0x8) M6809_PB4(0x9) M6809_PB4(0xA) M6809_PB4(0xB)       \
	M6809_PB4(0xC) M6809_PB4(0xD) M6809_PB4(0xE) M6809_PB4(0xF)

/* A table of the cases' addresses: one indexed jump, without the bounds
 * test and offset arithmetic of a switch's table.  Each case leaves its
 * address in ea itself and returns it, so no case merges into a shared exit
 * and the caller need not read ea back. */
unsigned fetch_effective_address(unsigned pc) {
#define M6809_PB1(n) &&form_##n,
	static const void *const forms[256] = {M6809_PB256};
#undef M6809_PB1
	unsigned postbyte = OP_RAM[pc];
	m6809.pc = (pc + 1) & 0xFFFF;
	goto *forms[postbyte];
#define M6809_PB1(n) \
	form_##n:        \
	return indexed<n>();
	M6809_PB256
#undef M6809_PB1
}
