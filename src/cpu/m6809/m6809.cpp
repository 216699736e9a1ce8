/*
 * Motorola 6809 core: the state record, exported data and the entry points
 * other than execute.
 */
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "m6809_internal.h"
#include "m6809_mem.h"

// Holds the single processor record and gives the host its ways to reset, save, inspect and signal
// the core between or during slices. Whatever moves PC here then calls refresh_op_base, so the
// next opcode is fetched from the right region. Changes that could let an interrupt in go through
// the request functions, which act at once outside m6809_execute and otherwise wait for the next
// instruction boundary.
m6809_Regs m6809;
// Kept outside the state record, so a context copy does not carry it.
uint32_t ea;

// Counts down while instructions run, and the slice ends once it is zero or less; m6809_execute
// overwrites this starting value with its own budget.
int m6809_ICount = 50000;
uint32_t m6809_slapstic = 0;

#if UINTPTR_MAX == 0xFFFFFFFFu
/* The handheld's layout, which saved contexts and the Konami core share. */
static_assert(sizeof(m6809_Regs) == 48, "6809 context is 48 bytes");
static_assert(offsetof(m6809_Regs, pc) == 0);
static_assert(offsetof(m6809_Regs, prev_pc) == 4);
static_assert(offsetof(m6809_Regs, d) == 8);
static_assert(offsetof(m6809_Regs, dp) == 12);
static_assert(offsetof(m6809_Regs, u) == 16);
static_assert(offsetof(m6809_Regs, s) == 20);
static_assert(offsetof(m6809_Regs, x) == 24);
static_assert(offsetof(m6809_Regs, y) == 28);
static_assert(offsetof(m6809_Regs, cc) == 32);
static_assert(offsetof(m6809_Regs, opcode) == 33);
static_assert(offsetof(m6809_Regs, irq_line) == 34);
static_assert(offsetof(m6809_Regs, pending_cycles) == 36);
static_assert(offsetof(m6809_Regs, irq_ack) == 40);
// irq_ack ends at 44 with a 4-byte pointer. An 8-byte pointer would move this field to 48 and the
// size to 56, hence the limit to 32-bit builds.
static_assert(offsetof(m6809_Regs, wait_flags) == 44);
static_assert(offsetof(m6809_Regs, nmi_line) == 45);
#endif

namespace {

/* Address of stack slot n (n <= -2 names slot -2 - n), or -1 when the slot
 * lies at 0xFFFF or beyond.  Computed wide: no register number overflows. */
int64_t stack_slot_address(int regnum) {
	int64_t slot = -2 - static_cast<int64_t>(regnum);
	int64_t addr = static_cast<int64_t>(r16(m6809.s)) + 2 * slot;
	// A slot is a word, so 0xFFFE is the last usable address. With S at 0xFFFC, slot 1 is accepted
	// and slot 2, at 0x10000, is refused.
	return addr >= 0xFFFF ? -1 : addr;
}

}  // namespace

void m6809_reset(void *) {
	// A CC value or NMI latched by an earlier host call would otherwise be applied over the reset
	// state at the next boundary.
	forget_requests();
	// Ends any CWAI or SYNC wait and also disarms NMI, so edges are dropped until NMI_ARMED is set
	// again.
	m6809.wait_flags = 0;
	m6809.nmi_line = 0;
	m6809.irq_line[0] = 0;
	m6809.irq_line[1] = 0;
	m6809.dp = 0;
	m6809.cc |= CC_I | CC_F;
	m6809.pc = RM16_6809(0xFFFE);
	refresh_op_base();
}

void m6809_exit(void) {}

unsigned m6809_get_context(void *dst) {
	if (dst) std::memcpy(dst, &m6809, sizeof m6809);
	// The size is returned for a null dst too, so a caller can ask how much room it needs.
	return sizeof m6809;
}

void m6809_set_context(void *src) {
	// The copy replaces the acknowledge callback as well, since the pointer is part of the record.
	if (src) std::memcpy(&m6809, src, sizeof m6809);
	refresh_op_base();
	// The restored record may hold a raised line with its mask clear, which no later line change
	// would announce.
	request_irq_check();
}

unsigned m6809_get_pc(void) { return r16(m6809.pc); }

void m6809_set_pc(unsigned val) {
	m6809.pc = val & 0xFFFF;
	refresh_op_base();
}

unsigned m6809_get_sp(void) { return r16(m6809.s); }

void m6809_set_sp(unsigned val) { m6809.s = val & 0xFFFF; }

unsigned m6809_get_reg(int regnum) {
	switch (regnum) {
	case M6809_R_PC: return r16(m6809.pc);
	case M6809_R_S: return r16(m6809.s);
	case M6809_R_CC: return m6809.cc;
	case M6809_R_A: return regA();
	case M6809_R_B: return regB();
	case M6809_R_U: return r16(m6809.u);
	case M6809_R_X: return r16(m6809.x);
	case M6809_R_Y: return r16(m6809.y);
	case M6809_R_DP: return regDP();
	case M6809_R_NMI_STATE: return m6809.nmi_line;
	case M6809_R_IRQ_STATE: return m6809.irq_line[M6809_INT_IRQ];
	case M6809_R_FIRQ_STATE: return m6809.irq_line[M6809_INT_FIRQ];
	case PSEUDO_REG_PREV_PC: return r16(m6809.prev_pc);
	default:
		if (regnum <= PSEUDO_REG_STACK_TOP) {
			int64_t addr = stack_slot_address(regnum);
			if (addr >= 0) return RM16_6809(static_cast<unsigned>(addr));
		}
		return 0;
	}
}

void m6809_set_reg(int regnum, unsigned val) {
	switch (regnum) {
	case M6809_R_PC: m6809_set_pc(val); break;
	case M6809_R_S: m6809.s = val & 0xFFFF; break;
	case M6809_R_CC: request_cc(val & 0xFF); break;
	case M6809_R_A: regA() = static_cast<uint8_t>(val); break;
	case M6809_R_B: regB() = static_cast<uint8_t>(val); break;
	case M6809_R_U: m6809.u = val & 0xFFFF; break;
	case M6809_R_X: m6809.x = val & 0xFFFF; break;
	case M6809_R_Y: m6809.y = val & 0xFFFF; break;
	// Stored ready for address arithmetic: 0x12 becomes 0x1200, to which DIRECT adds the operand
	// byte.
	case M6809_R_DP: m6809.dp = (val & 0xFF) << 8; break;
	case M6809_R_NMI_STATE: m6809.nmi_line = static_cast<uint8_t>(val); break;
	case M6809_R_IRQ_STATE: m6809.irq_line[M6809_INT_IRQ] = static_cast<uint8_t>(val); break;
	case M6809_R_FIRQ_STATE: m6809.irq_line[M6809_INT_FIRQ] = static_cast<uint8_t>(val); break;
	default:
		if (regnum <= PSEUDO_REG_STACK_TOP) {
			int64_t addr = stack_slot_address(regnum);
			if (addr >= 0) WM16_6809(static_cast<unsigned>(addr), val & 0xFFFF);
		}
		break;
	}
}

void m6809_set_nmi_line(int state) {
	/* only zero and non-zero mean anything: 0x100 is asserted, not a new edge
	 * every call */
	uint8_t level = state != 0;
	if (level == (m6809.nmi_line != 0)) return;
	// Recorded even while NMI is disarmed, so arming it later with the line still held delivers
	// nothing; the line must drop and rise again.
	m6809.nmi_line = level;
	if (!level) return;
	if (!(m6809.wait_flags & NMI_ARMED)) return; /* the edge is lost */
	request_nmi();
}

void m6809_set_irq_line(int irqline, int state) {
	if (irqline != M6809_INT_IRQ && irqline != M6809_INT_FIRQ) return;
	m6809.irq_line[irqline] = static_cast<uint8_t>(state);
	// Lowering a line needs no request, because a latched check reads the lines afresh at the
	// boundary.
	if (state) request_irq_check();
}

void m6809_set_irq_callback(irq_ack_fn callback) { m6809.irq_ack = callback; }

void m6809_state_save(int, StateFile *) {}
void m6809_state_load(int, StateFile *) {}

const char *m6809_info(void *, int regnum) {
	switch (regnum) {
	case CORE_TEXT_NAME: return "M6809";
	case CORE_TEXT_FAMILY: return "Motorola 6809";
	case CORE_TEXT_VERSION: return "1.1";
	case CORE_TEXT_SOURCE: return "src/cpu/m6809/m6809";
	case CORE_TEXT_CREDITS: return "Motorola 6809 core of the arcade cores library";
	default: return "";
	}
}

int m6809_dasm(char *buffer, unsigned pc) {
	if (buffer) std::sprintf(buffer, "$%02X", OP_ROM[pc & 0xFFFF]);
	return 1;
}
