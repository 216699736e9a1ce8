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
__attribute__((noinline)) void indirect(unsigned extra) {
	ea = RM16_6809(ea);
	charge(extra);
}

template <unsigned PB>
M6809_INLINE void indexed() {
	constexpr StackField R = kBase[(PB >> 5) & 3];
	if constexpr (!(PB & 0x80)) {
		/* 5-bit signed offset, never indirect */
		constexpr unsigned off = ((PB & 0x1F) ^ 0x10) - 0x10;
		ea = (m6809.*R + off) & 0xFFFF;
		charge(1);
	} else {
		constexpr unsigned form = PB & 0x0F;
		if constexpr (form == 0x7 || form == 0xA || form == 0xE) {
			/* no such form: the instruction works on address 0 */
			ea = 0;
			return;
		} else {
			unsigned r = r16(m6809.*R);
			if constexpr (form == 0x0) {
				ea = r;
				m6809.*R = (r + 1) & 0xFFFF;
			} else if constexpr (form == 0x1) {
				ea = r;
				m6809.*R = (r + 2) & 0xFFFF;
			} else if constexpr (form == 0x2) {
				m6809.*R = ea = (r - 1) & 0xFFFF;
			} else if constexpr (form == 0x3) {
				m6809.*R = ea = (r - 2) & 0xFFFF;
			} else if constexpr (form == 0x4) {
				ea = r;
			} else if constexpr (form == 0x5) {
				ea = (r + sext8(regB())) & 0xFFFF;
			} else if constexpr (form == 0x6) {
				ea = (r + sext8(regA())) & 0xFFFF;
			} else if constexpr (form == 0x8) {
				ea = (r + sext8(IMMBYTE())) & 0xFFFF;
			} else if constexpr (form == 0x9) {
				ea = (r + IMMWORD()) & 0xFFFF;
			} else if constexpr (form == 0xB) {
				ea = (r + m6809.d) & 0xFFFF;
			} else if constexpr (form == 0xC) {
				unsigned off = sext8(IMMBYTE());
				ea = (m6809.pc + off) & 0xFFFF;
			} else if constexpr (form == 0xD) {
				unsigned off = IMMWORD();
				ea = (m6809.pc + off) & 0xFFFF;
			} else {
				ea = IMMWORD();
			}
			if constexpr ((PB & 0x10) != 0)
				indirect(kIndexedExtra[PB & 0x1F]);
			else
				charge(kIndexedExtra[PB & 0x1F]);
		}
	}
}

}  // namespace

#define M6809_PB4(n) M6809_PB1(n##0) M6809_PB1(n##1) M6809_PB1(n##2) M6809_PB1(n##3) \
	M6809_PB1(n##4) M6809_PB1(n##5) M6809_PB1(n##6) M6809_PB1(n##7) M6809_PB1(n##8) M6809_PB1(n##9) \
	M6809_PB1(n##A) M6809_PB1(n##B) M6809_PB1(n##C) M6809_PB1(n##D) M6809_PB1(n##E) M6809_PB1(n##F)
#define M6809_PB1(n) \
	case n: indexed<n>(); return;

void fetch_effective_address() {
	switch (IMMBYTE()) {
		M6809_PB4(0x0) M6809_PB4(0x1) M6809_PB4(0x2) M6809_PB4(0x3)
		M6809_PB4(0x4) M6809_PB4(0x5) M6809_PB4(0x6) M6809_PB4(0x7)
		M6809_PB4(0x8) M6809_PB4(0x9) M6809_PB4(0xA) M6809_PB4(0xB)
		M6809_PB4(0xC) M6809_PB4(0xD) M6809_PB4(0xE) M6809_PB4(0xF)
	}
}
