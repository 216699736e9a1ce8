// V-series state record, the shared entry points, the three model entry
// sets and the decode tables.
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <array>
#include <utility>

#include "nec_internal.h"

#if defined(__mips__)
// The 32-bit target's record is the size the hosts save and restore.
static_assert(sizeof(nec_Regs) == 76, "V-series context is 76 bytes");
// nec_get_context and nec_set_context copy the record byte for byte, so moving a field changes
// every saved context. The checks hold for 32-bit pointers only: irq_ack starts at 72 and its 4
// bytes bring the total to 76.
static_assert(offsetof(nec_Regs, regs) == 0);
static_assert(offsetof(nec_Regs, sregs) == 16);
static_assert(offsetof(nec_Regs, ip) == 24);
static_assert(offsetof(nec_Regs, sign_src) == 28);
static_assert(offsetof(nec_Regs, aux_src) == 32);
static_assert(offsetof(nec_Regs, overflow_src) == 36);
static_assert(offsetof(nec_Regs, zero_src) == 40);
static_assert(offsetof(nec_Regs, carry_src) == 44);
static_assert(offsetof(nec_Regs, parity_src) == 48);
static_assert(offsetof(nec_Regs, trap_flag) == 52);
static_assert(offsetof(nec_Regs, int_enable) == 53);
static_assert(offsetof(nec_Regs, dir_flag) == 54);
static_assert(offsetof(nec_Regs, mode_flag) == 55);
static_assert(offsetof(nec_Regs, vector_word) == 56);
static_assert(offsetof(nec_Regs, pending_ints) == 60);
static_assert(offsetof(nec_Regs, nmi_line) == 64);
static_assert(offsetof(nec_Regs, irq_line) == 68);
static_assert(offsetof(nec_Regs, irq_ack) == 72);
#endif

int nec_ICount;
uint8_t seg_prefix;

namespace nec {

nec_Regs I;
int cpu_type = MODEL_V30;
int no_interrupt;
uint32_t prefix_base;
uint32_t cs_base;
// Results of the last ea_form call: EA is the full linear address, EO the 16-bit offset within its
// segment.
uint32_t EA;
uint16_t EO;
uint8_t parity_table[256];
ModRMTables Mod_RM;

namespace {

// mod-r/m register numbers 0-7 to byte positions: AL CL DL BL AH CH DH BH.
constexpr int byte_position[8] = {AL, CL, DL, BL, AH, CH, DH, BH};

template <int MOD, int RM>
uint32_t ea_form() {
	// Forms based on BP default to the stack segment. RM 6 with MOD 0 is the exception: it has no
	// base register, just a 16-bit address taken from the instruction, so it stays with DS.
	constexpr bool bp_default = (RM == 2 || RM == 3 || (RM == 6 && MOD != 0));
	unsigned off;
	if constexpr (MOD == 0 && RM == 6) {
		off = fetch_word();
	} else {
		constexpr int base_reg[8] = {BX, BX, BP, BP, -1, -1, BP, BX};
		constexpr int index_reg[8] = {SI, DI, SI, DI, SI, DI, -1, -1};
		off = 0;
		if constexpr (base_reg[RM] >= 0) off += I.regs.w[base_reg[RM]];
		if constexpr (index_reg[RM] >= 0) off += I.regs.w[index_reg[RM]];
		// The byte displacement is sign-extended and then added modulo 2^32: with a base sum of
		// 0x0001, a byte of 0xFE (-2) leaves 0xFFFFFFFF, which EO cuts to 0xFFFF.
		if constexpr (MOD == 1) off += static_cast<unsigned>(static_cast<int8_t>(fetch()));
		if constexpr (MOD == 2) off += fetch_word();
	}
	// Cutting to 16 bits before adding the base keeps the access inside its segment: BX 0xFFFF
	// plus SI 2 gives offset 0x0001, not 0x10001.
	EO = static_cast<uint16_t>(off);
	EA = data_base(bp_default ? SS : DS) + EO;
	return EA;
}

template <size_t... M>
constexpr std::array<EAFn, sizeof...(M)> make_ea_table(std::index_sequence<M...>) {
	// The index is the whole mod-r/m byte. Bits 3-5 play no part here, so 0x46 and 0x4E both
	// select ea_form<1, 6>.
	return {{&ea_form<static_cast<int>(M >> 6), static_cast<int>(M & 7)>...}};
}

}  // namespace

// Covers bytes 0x00 to 0xBF. From 0xC0 up the r/m field names a register and there is no entry, so
// test for that before indexing.
const std::array<EAFn, 192> GetEA = make_ea_table(std::make_index_sequence<192>());

void build_tables() {
	// An entry is 1 for an even number of set bits: 0x03 gives 1, 0x07 gives 0.
	for (int i = 0; i < 256; ++i) parity_table[i] = (std::popcount(static_cast<unsigned>(i)) & 1) ? 0 : 1;
	for (int m = 0; m < 256; ++m) {
		Mod_RM.regfield_word[m] = (m >> 3) & 7;
		Mod_RM.regfield_byte[m] = byte_position[(m >> 3) & 7];
		// Below 0xC0 the operand is in memory and the 0 stored is only a filler, which looks the
		// same as register 0. As an example of the register form, 0xD1 gives reg 2 and r/m 1, or
		// DL and CL in the byte tables.
		Mod_RM.rmfield_word[m] = m >= 0xC0 ? (m & 7) : 0;
		Mod_RM.rmfield_byte[m] = m >= 0xC0 ? byte_position[m & 7] : 0;
	}
}

namespace {

// The highest linear address of the bus: offset 0xFFFF of segment 0xFFFF,
// plus one for the upper byte of a word there.
constexpr int64_t kBusTop = 0x10FFEF;

// The linear address of stack slot k (register number -2 - k), or -1 when
// the word would not lie inside the bus.
int64_t stack_slot_address(int regnum) {
	// Register number -2 is the word at SP, -3 the word at SP + 2. The sum is 64-bit because a far
	// negative number would overflow 32 bits once doubled, and would slip past the bound check.
	const int64_t k = -2 - static_cast<int64_t>(regnum);
	const int64_t a = static_cast<int64_t>(seg_base(SS)) + I.regs.w[SP] + 2 * k;
	return a <= kBusTop ? a : -1;
}

// set_pc and set_sp: keep the segment when the address lies within it.
void set_linear(uint16_t &segment, uint16_t &offset, unsigned a) {
	// An address below the segment base wraps to a huge difference, so one comparison rejects both
	// sides. With segment 0x1000, address 0x12345 keeps the segment and gives offset 0x2345, while
	// 0x0FFFF becomes 0x0FFF:0x000F.
	const uint32_t diff = static_cast<uint32_t>(a) - (static_cast<uint32_t>(segment) << 4);
	if (diff < 0x10000) {
		offset = static_cast<uint16_t>(diff);
	} else {
		segment = static_cast<uint16_t>(a >> 4);
		offset = static_cast<uint16_t>(a & 0xF);
	}
}

}  // namespace

}  // namespace nec

using namespace nec;

extern "C" {

void nec_reset(void *) {
	// Clears the whole record, including the line states, pending interrupts and the acknowledge
	// callback, so a host has to install its callback after reset. Everything non-zero must be set
	// below this line; with ip at 0, execution starts at FFFF:0000.
	std::memset(&I, 0, sizeof I);
	set_cs(0xFFFF);
	no_interrupt = 0;
	refresh_op_base();
	build_tables();
	I.zero_src = 1;
	I.parity_src = 1;
	I.mode_flag = 1;
}

void nec_exit(void) {}

unsigned nec_get_context(void *dst) {
	// A null dst copies nothing, which lets a host ask for the size before allocating. The copy
	// includes the callback pointer, so it is meaningful only within the running program.
	if (dst) std::memcpy(dst, &I, sizeof I);
	return sizeof I;
}

void nec_set_context(void *src) {
	if (!src) return;
	std::memcpy(&I, src, sizeof I);
	// The copy replaces CS without going through set_cs, so the state derived from it has to be
	// brought up to date before the next fetch.
	sync_cs();
	refresh_op_base();
}

unsigned nec_get_pc(void) { return pc_linear(); }
void nec_set_pc(unsigned val) {
	set_linear(I.sregs[CS], I.ip, val);
	// set_linear may have written a new CS straight into the record.
	sync_cs();
}
unsigned nec_get_sp(void) { return seg_base(SS) + I.regs.w[SP]; }
void nec_set_sp(unsigned val) { set_linear(I.sregs[SS], I.regs.w[SP], val); }

unsigned nec_get_reg(int regnum) {
	if (regnum <= PSEUDO_REG_STACK_TOP) {
		const int64_t a = stack_slot_address(regnum);
		// A slot beyond the bus reads as 0, which a caller can't tell from a stored zero; writes
		// to such a slot are dropped.
		return a < 0 ? 0 : rw(static_cast<uint32_t>(a));
	}
	switch (regnum) {
	case NEC_R_IP: return I.ip;
	case NEC_R_AX: case NEC_R_CX: case NEC_R_DX: case NEC_R_BX:
	// The subtraction relies on the NEC_R_ numbers running in the same order as regs.w; the
	// segment registers below depend on sregs in the same way.
	case NEC_R_SP: case NEC_R_BP: case NEC_R_SI: case NEC_R_DI: return I.regs.w[regnum - NEC_R_AX];
	case NEC_R_FLAGS: return compose_flags();
	case NEC_R_ES: case NEC_R_CS: case NEC_R_SS: case NEC_R_DS: return I.sregs[regnum - NEC_R_ES];
	case NEC_R_VECTOR: return I.vector_word;
	case NEC_R_PENDING: return I.pending_ints;
	case NEC_R_NMI_STATE: return static_cast<unsigned>(I.nmi_line);
	case NEC_R_IRQ_STATE: return static_cast<unsigned>(I.irq_line);
	default: return 0;
	}
}

void nec_set_reg(int regnum, unsigned val) {
	if (regnum <= PSEUDO_REG_STACK_TOP) {
		const int64_t a = stack_slot_address(regnum);
		if (a >= 0) ww(static_cast<uint32_t>(a), val);
		return;
	}
	switch (regnum) {
	case NEC_R_IP: I.ip = static_cast<uint16_t>(val); break;
	case NEC_R_AX: case NEC_R_CX: case NEC_R_DX: case NEC_R_BX:
	case NEC_R_SP: case NEC_R_BP: case NEC_R_SI: case NEC_R_DI:
		I.regs.w[regnum - NEC_R_AX] = static_cast<uint16_t>(val);
		break;
	case NEC_R_FLAGS: load_flags(val); break;
	case NEC_R_ES: case NEC_R_CS: case NEC_R_SS: case NEC_R_DS:
		I.sregs[regnum - NEC_R_ES] = static_cast<uint16_t>(val);
		// Needed for CS; the other three segments share the case.
		sync_cs();
		break;
	case NEC_R_VECTOR: I.vector_word = val; break;
	case NEC_R_PENDING: I.pending_ints = val; break;
	// Both line states go through the line functions, so writing them can have side effects: a
	// non-zero NMI state over a zero one raises an NMI, and an active IRQ state becomes pending
	// only if int_enable is already set.
	case NEC_R_NMI_STATE: nec_set_nmi_line(static_cast<int>(val)); break;
	case NEC_R_IRQ_STATE: nec_set_irq_line(0, static_cast<int>(val)); break;
	default: break;
	}
}

// Only a change between zero and non-zero is an edge: 1 then 2 is one NMI.
void nec_set_nmi_line(int state) {
	// The old level must be read before it is overwritten. Dropping the line leaves an NMI that is
	// already pending in place.
	const bool was = I.nmi_line != 0;
	I.nmi_line = state;
	if (state && !was) I.pending_ints |= PENDING_NMI;
}

void nec_set_irq_line(int, int state) {
	// The level is recorded even while interrupts are disabled, but becomes pending here only when
	// they are enabled. Releasing the line withdraws a pending request only while they are
	// disabled. The line number is ignored.
	I.irq_line = state;
	if (state) {
		if (I.int_enable) I.pending_ints |= PENDING_IRQ;
	} else if (!I.int_enable) {
		I.pending_ints &= ~static_cast<uint32_t>(PENDING_IRQ);
	}
}

void nec_set_irq_callback(irq_ack_fn callback) { I.irq_ack = callback; }

// The processor reaches no linear address above the bus top; beyond it the
// address lines wrap as the chip's 20 do, so the byte shown is one the
// fetch window holds.
int nec_dasm(char *buffer, unsigned pc) {
	if (pc > kBusTop) pc &= 0xFFFFF;
	// Writes three characters and a terminator for a byte, so buffer needs at least four. The
	// result is the raw byte, not a mnemonic, hence the fixed length of 1 returned.
	if (buffer) std::sprintf(buffer, "$%02X", OP_ROM[pc]);
	return 1;
}

}  // extern "C"

namespace {
const char *model_info(int code, const char *name) {
	switch (code) {
	case CORE_TEXT_NAME: return name;
	case CORE_TEXT_FAMILY: return "NEC V-Series";
	case CORE_TEXT_VERSION: return "1.6";
	case CORE_TEXT_SOURCE: return "src/cpu/nec/nec";
	case CORE_TEXT_CREDITS: return "V20/V30/V33 core of this library; one body, three cycle columns";
	default: return "";
	}
}
}  // namespace

// Each set forwards to the same functions and the same record I, so a host running two models must
// swap contexts between them; only the model passed to run and the name differ. The init entry
// does nothing: the decode tables are built by reset, which must therefore come before execute.
#define NEC_MODEL(prefix, model, name)                                                           \
	extern "C" {                                                                                 \
	void prefix##_init(void) {}                                                                  \
	void prefix##_reset(void *param) { nec_reset(param); }                                       \
	void prefix##_exit(void) { nec_exit(); }                                                     \
	int prefix##_execute(int cycles) { return nec::run(cycles, model); }                \
	unsigned prefix##_get_context(void *dst) { return nec_get_context(dst); }                    \
	void prefix##_set_context(void *src) { nec_set_context(src); }                               \
	unsigned prefix##_get_pc(void) { return nec_get_pc(); }                                      \
	void prefix##_set_pc(unsigned val) { nec_set_pc(val); }                                      \
	unsigned prefix##_get_sp(void) { return nec_get_sp(); }                                      \
	void prefix##_set_sp(unsigned val) { nec_set_sp(val); }                                      \
	unsigned prefix##_get_reg(int regnum) { return nec_get_reg(regnum); }                        \
	void prefix##_set_reg(int regnum, unsigned val) { nec_set_reg(regnum, val); }                \
	void prefix##_set_nmi_line(int state) { nec_set_nmi_line(state); }                           \
	void prefix##_set_irq_line(int irqline, int state) { nec_set_irq_line(irqline, state); }     \
	void prefix##_set_irq_callback(irq_ack_fn callback) { nec_set_irq_callback(callback); }      \
	const char *prefix##_info(void *, int regnum) { return model_info(regnum, name); }           \
	int prefix##_dasm(char *buffer, unsigned pc) { return nec_dasm(buffer, pc); }                \
	}

NEC_MODEL(v20, MODEL_V20, "V20")
NEC_MODEL(v30, MODEL_V30, "V30")
NEC_MODEL(v33, MODEL_V33, "V33")
