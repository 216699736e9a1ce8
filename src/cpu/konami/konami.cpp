/*
 * Konami core: the state record, exported data and the entry points
 * other than execute.
 */
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "konami_internal.h"
#include "konami_mem.h"

// Keeps the processor's registers in one global record and gives the host entries to reset, swap,
// inspect and interrupt it. Entries that load a new program counter refresh the fetch base
// afterwards, so that the window follows it. The interrupt line entries record the level and post
// a request instead of taking the interrupt themselves. Switching processors means copying the
// record out with konami_get_context and back in with konami_set_context.
konami_Regs konami;
uint32_t ea;

int konami_ICount = 50000;
konami_setlines_fn konami_cpu_setlines_callback = nullptr;
uint32_t konami_Flags = 0;

#if UINTPTR_MAX == 0xFFFFFFFFu
/* The handheld's layout, the one the 6809 core's record has too. */
static_assert(sizeof(konami_Regs) == 48, "Konami context is 48 bytes");
// Checked for 4-byte pointers alone: with an 8-byte irq_ack at 40, wait_flags would move from 44
// to 48.
static_assert(offsetof(konami_Regs, pc) == 0);
static_assert(offsetof(konami_Regs, prev_pc) == 4);
static_assert(offsetof(konami_Regs, d) == 8);
static_assert(offsetof(konami_Regs, dp) == 12);
static_assert(offsetof(konami_Regs, u) == 16);
static_assert(offsetof(konami_Regs, s) == 20);
static_assert(offsetof(konami_Regs, x) == 24);
static_assert(offsetof(konami_Regs, y) == 28);
static_assert(offsetof(konami_Regs, cc) == 32);
static_assert(offsetof(konami_Regs, opcode) == 33);
static_assert(offsetof(konami_Regs, irq_line) == 34);
static_assert(offsetof(konami_Regs, pending_cycles) == 36);
static_assert(offsetof(konami_Regs, irq_ack) == 40);
static_assert(offsetof(konami_Regs, wait_flags) == 44);
static_assert(offsetof(konami_Regs, nmi_line) == 45);
#endif

namespace {

/* Address of stack slot n (n <= -2 names slot -2 - n), or -1 when the slot
 * lies at 0xFFFF or beyond.  Computed wide: no register number overflows. */
int64_t stack_slot_address(int regnum) {
	int64_t slot = -2 - static_cast<int64_t>(regnum);
	// With S at 0x0100, register -4 is slot 2 and gives 0x0104. 0xFFFF itself is refused because a
	// word there would need a byte at 0x10000.
	int64_t addr = static_cast<int64_t>(r16(konami.s)) + 2 * slot;
	return addr >= 0xFFFF ? -1 : addr;
}

}  // namespace

void konami_reset(void *) {
	forget_requests();
	// Clearing wait_flags also drops NMI_ARMED, so NMI edges are lost until it is set again.
	konami.wait_flags = 0;
	konami.nmi_line = 0;
	konami.irq_line[0] = 0;
	konami.irq_line[1] = 0;
	konami.dp = 0;
	konami.cc |= CC_I | CC_F;
	konami.pc = RM16KON(0xFFFE);
	refresh_op_base();
}

/* The line-output callback belongs to the machine the core was driving. */
void konami_exit(void) { konami_cpu_setlines_callback = nullptr; }

unsigned konami_get_context(void *dst) {
	// A null dst asks for the size alone.
	if (dst) std::memcpy(dst, &konami, sizeof konami);
	return sizeof konami;
}

void konami_set_context(void *src) {
	if (src) std::memcpy(&konami, src, sizeof konami);
	refresh_op_base();
	// The loaded record may hold a line that is already asserted, with no konami_set_irq_line call
	// to announce it, so the check is requested here.
	request_irq_check();
}

unsigned konami_get_pc(void) { return r16(konami.pc); }

void konami_set_pc(unsigned val) {
	konami.pc = val & 0xFFFF;
	refresh_op_base();
}

unsigned konami_get_sp(void) { return r16(konami.s); }

void konami_set_sp(unsigned val) { konami.s = val & 0xFFFF; }

unsigned konami_get_reg(int regnum) {
	switch (regnum) {
	case KONAMI_R_PC: return r16(konami.pc);
	case KONAMI_R_S: return r16(konami.s);
	case KONAMI_R_CC: return konami.cc;
	case KONAMI_R_A: return regA();
	case KONAMI_R_B: return regB();
	case KONAMI_R_U: return r16(konami.u);
	case KONAMI_R_X: return r16(konami.x);
	case KONAMI_R_Y: return r16(konami.y);
	case KONAMI_R_DP: return regDP();
	case KONAMI_R_NMI_STATE: return konami.nmi_line;
	case KONAMI_R_IRQ_STATE: return konami.irq_line[KONAMI_INT_IRQ];
	case KONAMI_R_FIRQ_STATE: return konami.irq_line[KONAMI_INT_FIRQ];
	case PSEUDO_REG_PREV_PC: return r16(konami.prev_pc);
	default:
		if (regnum <= PSEUDO_REG_STACK_TOP) {
			int64_t addr = stack_slot_address(regnum);
			if (addr >= 0) return RM16KON(static_cast<unsigned>(addr));
		}
		// Unknown numbers and slots past the top of memory read as 0.
		return 0;
	}
}

void konami_set_reg(int regnum, unsigned val) {
	switch (regnum) {
	case KONAMI_R_PC: konami_set_pc(val); break;
	case KONAMI_R_S: konami.s = val & 0xFFFF; break;
	case KONAMI_R_CC: request_cc(val & 0xFF); break;
	case KONAMI_R_A: regA() = static_cast<uint8_t>(val); break;
	case KONAMI_R_B: regB() = static_cast<uint8_t>(val); break;
	case KONAMI_R_U: konami.u = val & 0xFFFF; break;
	case KONAMI_R_X: konami.x = val & 0xFFFF; break;
	case KONAMI_R_Y: konami.y = val & 0xFFFF; break;
	// DP is held in bits 8-15: 0x12 is stored as 0x1200.
	case KONAMI_R_DP: konami.dp = (val & 0xFF) << 8; break;
	// This case and the next two store the level alone; unlike konami_set_nmi_line and
	// konami_set_irq_line they post no request.
	case KONAMI_R_NMI_STATE: konami.nmi_line = static_cast<uint8_t>(val); break;
	case KONAMI_R_IRQ_STATE: konami.irq_line[KONAMI_INT_IRQ] = static_cast<uint8_t>(val); break;
	case KONAMI_R_FIRQ_STATE: konami.irq_line[KONAMI_INT_FIRQ] = static_cast<uint8_t>(val); break;
	default:
		if (regnum <= PSEUDO_REG_STACK_TOP) {
			int64_t addr = stack_slot_address(regnum);
			if (addr >= 0) WM16KON(static_cast<unsigned>(addr), val & 0xFFFF);
		}
		break;
	}
}

void konami_set_nmi_line(int state) {
	/* only zero and non-zero mean anything: 0x100 is asserted, not a new edge
	 * every call */
	uint8_t level = state != 0;
	if (level == (konami.nmi_line != 0)) return;
	// The level is stored before the armed test, so an edge that comes too early is used up: the
	// line must fall and rise again to raise an NMI.
	konami.nmi_line = level;
	if (!level) return;
	if (!(konami.wait_flags & NMI_ARMED)) return; /* the edge is lost */
	request_nmi();
}

void konami_set_irq_line(int irqline, int state) {
	if (irqline != KONAMI_INT_IRQ && irqline != KONAMI_INT_FIRQ) return;
	konami.irq_line[irqline] = static_cast<uint8_t>(state);
	// Dropping a line needs no check, as it gives nothing new to take.
	if (state) request_irq_check();
}

void konami_set_irq_callback(irq_ack_fn callback) { konami.irq_ack = callback; }

const char *konami_info(void *, int regnum) {
	switch (regnum) {
	case CORE_TEXT_NAME: return "KONAMI";
	case CORE_TEXT_FAMILY: return "KONAMI 5000x";
	case CORE_TEXT_VERSION: return "1.0";
	case CORE_TEXT_SOURCE: return "src/cpu/konami/konami";
	case CORE_TEXT_CREDITS: return "Konami processor core of the arcade cores library";
	default: return "";
	}
}

int konami_dasm(char *buffer, unsigned pc) {
	// Prints the raw byte, not a mnemonic: 0x3A becomes $3A, so buffer needs at least 4 bytes with
	// the terminator. A null buffer still gets the length 1.
	if (buffer) std::sprintf(buffer, "$%02X", OP_ROM[pc & 0xFFFF]);
	return 1;
}
