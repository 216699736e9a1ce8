/*
 * Z8000 core: the state record, exported data and the entry points other
 * than execute.
 */
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "z8000_internal.h"

int z8000_ICount = 0;
exec_entry *z8000_exec = nullptr;

namespace z8k {
z8000_Regs Z;
Flags fl;
}  // namespace z8k

using namespace z8k;

#if UINTPTR_MAX == 0xFFFFFFFFu
/* The handheld's layout: host contexts saved by other builds must match. */
static_assert(sizeof(z8000_Regs) == 80, "Z8000 context is 80 bytes");
static_assert(offsetof(z8000_Regs, prefetch) == 0);
static_assert(offsetof(z8000_Regs, prev_pc) == 8);
static_assert(offsetof(z8000_Regs, pc) == 10);
static_assert(offsetof(z8000_Regs, psap) == 12);
static_assert(offsetof(z8000_Regs, fcw) == 14);
static_assert(offsetof(z8000_Regs, refresh) == 16);
static_assert(offsetof(z8000_Regs, nsp) == 18);
static_assert(offsetof(z8000_Regs, request_word) == 20);
static_assert(offsetof(z8000_Regs, served_word) == 22);
static_assert(offsetof(z8000_Regs, vi_fcw_address) == 24);
static_assert(offsetof(z8000_Regs, register_file) == 32);
static_assert(offsetof(z8000_Regs, nmi_line) == 64);
static_assert(offsetof(z8000_Regs, irq_line) == 68);
static_assert(offsetof(z8000_Regs, irq_ack) == 76);
#endif

namespace {

/* Address of stack slot n (n <= -2 names slot -2 - n), or -1 when it lies at
 * 0xFFFF or beyond.  Wide arithmetic: no register number can overflow it. */
int64_t stack_slot_address(int regnum) {
	const int64_t slot = -2 - static_cast<int64_t>(regnum);
	const int64_t addr = static_cast<int64_t>(Z.nsp) + 2 * slot;
	return addr >= 0xFFFF ? -1 : addr;
}

}  // namespace

void z8000_reset(void *) {
	z8000_init();
	std::memset(&Z, 0, sizeof Z);
	fcw_put(0);
	fcw_put(RDMEM_W(2));
	Z.pc = static_cast<uint16_t>(RDMEM_W(4));
	refresh_op_base();
}

unsigned z8000_get_context(void *dst) {
	Z.fcw = fcw_get();
	if (dst) std::memcpy(dst, &Z, sizeof Z);
	return sizeof Z;
}

void z8000_set_context(void *src) {
	if (!src) return;
	std::memcpy(&Z, src, sizeof Z);
	fcw_put(Z.fcw);
	refresh_op_base();
}

unsigned z8000_get_pc(void) { return Z.pc; }

void z8000_set_pc(unsigned val) {
	Z.pc = static_cast<uint16_t>(val);
	refresh_op_base();
}

unsigned z8000_get_sp(void) { return Z.nsp; }

void z8000_set_sp(unsigned val) { Z.nsp = static_cast<uint16_t>(val); }

unsigned z8000_get_reg(int regnum) {
	switch (regnum) {
	case Z8000_R_PC: return Z.pc;
	case Z8000_R_NSP: return Z.nsp;
	case Z8000_R_FCW: return fcw_get();
	case Z8000_R_PSAP: return Z.psap;
	case Z8000_R_REFRESH: return Z.refresh;
	case Z8000_R_REQUEST: return Z.request_word;
	case Z8000_R_SERVED: return Z.served_word;
	case Z8000_R_VI_FCW_ADDRESS: return Z.vi_fcw_address;
	case Z8000_R_NMI_LINE: return static_cast<unsigned>(Z.nmi_line);
	case Z8000_R_NVI_LINE: return static_cast<unsigned>(Z.irq_line[0]);
	case Z8000_R_VI_LINE: return static_cast<unsigned>(Z.irq_line[1]);
	case PSEUDO_REG_PREV_PC: return Z.prev_pc;
	default:
		if (regnum >= Z8000_R_R0 && regnum <= Z8000_R_R15) return RW(static_cast<unsigned>(regnum - Z8000_R_R0));
		if (regnum <= PSEUDO_REG_STACK_TOP) {
			const int64_t addr = stack_slot_address(regnum);
			if (addr >= 0) return RDMEM_W(static_cast<unsigned>(addr));
		}
		return 0;
	}
}

void z8000_set_reg(int regnum, unsigned val) {
	const uint16_t v = static_cast<uint16_t>(val);
	switch (regnum) {
	case Z8000_R_PC: Z.pc = v; break;
	case Z8000_R_NSP: Z.nsp = v; break;
	case Z8000_R_FCW: fcw_put(v); break;
	case Z8000_R_PSAP: Z.psap = v; break;
	case Z8000_R_REFRESH: Z.refresh = v; break;
	case Z8000_R_REQUEST: Z.request_word = v; break;
	case Z8000_R_SERVED: Z.served_word = v; break;
	case Z8000_R_VI_FCW_ADDRESS: Z.vi_fcw_address = v; break;
	case Z8000_R_NMI_LINE: Z.nmi_line = static_cast<int>(val); break;
	case Z8000_R_NVI_LINE: Z.irq_line[0] = static_cast<int>(val); break;
	case Z8000_R_VI_LINE: Z.irq_line[1] = static_cast<int>(val); break;
	default:
		if (regnum >= Z8000_R_R0 && regnum <= Z8000_R_R15) {
			RW(static_cast<unsigned>(regnum - Z8000_R_R0)) = v;
		} else if (regnum < PSEUDO_REG_STACK_TOP) {
			/* the top slot itself (-2) is only read, as the record's owner
			 * may expect */
			const int64_t addr = stack_slot_address(regnum);
			if (addr >= 0) WRMEM_W(static_cast<unsigned>(addr), v);
		}
		break;
	}
}

void z8000_set_nmi_line(int state) {
	/* only zero and non-zero mean anything: 2 after 1 is no new edge */
	if ((state != 0) == (Z.nmi_line != 0)) return;
	Z.nmi_line = state;
	if (state == 0 || Z.served_word >= REQ_NMI) return;
	/* a trap or system call already posted is entered first, so it stays */
	uint16_t kept = Z.request_word & (REQ_TRAP | REQ_SYSCALL);
	if (kept & REQ_SYSCALL) kept |= Z.request_word & 0xFF;
	Z.request_word = static_cast<uint16_t>(kept | REQ_NMI);
	Z.vi_fcw_address = static_cast<uint16_t>(Z.psap + 0x14);
}

void z8000_set_irq_line(int irqline, int state) {
	/* irq_line holds two states; any other number would overwrite the
	 * acknowledge callback beside it */
	if (irqline != Z8000_INT_NVI && irqline != Z8000_INT_VI) return;
	Z.irq_line[irqline] = state;
	const uint16_t enable = irqline == Z8000_INT_NVI ? FCW_NVIE : FCW_VIE;
	const uint16_t request = irqline == Z8000_INT_NVI ? REQ_NVI : REQ_VI;
	if (state) {
		if (Z.fcw & enable) Z.request_word |= request;
	} else if (!(Z.fcw & enable)) {
		Z.request_word &= static_cast<uint16_t>(~request);
	}
}

void z8000_set_irq_callback(irq_ack_fn callback) { Z.irq_ack = callback; }

const char *z8000_info(void *, int regnum) {
	switch (regnum) {
	case CORE_TEXT_NAME: return "Z8002";
	case CORE_TEXT_FAMILY: return "Zilog Z8000";
	case CORE_TEXT_VERSION: return "1.1";
	case CORE_TEXT_SOURCE: return "src/cpu/z8000/z8000";
	case CORE_TEXT_CREDITS: return "Z8002 core of the arcade cores library";
	default: return "";
	}
}

int z8000_dasm(char *buffer, unsigned pc) {
	if (buffer) std::sprintf(buffer, "$%04X", fetch_word(pc));
	return 2;
}
