// The entry points a host drives the core through: state at load, context
// copies, register numbers and stack slots, texts, disassembly, and the
// entries that do nothing.
#include <climits>
#include <cstddef>

#include "cpu6809_fixture.h"

namespace cpu6809 {
namespace {

// What the module holds before any entry point runs, captured while the
// program starts (the core's globals are constant-initialised before that).
struct LoadState {
	// Kept as plain bytes so that the constructor can prefill it; StateAtLoad copies it into an
	// m6809_Regs before it reads fields.
	unsigned char record[sizeof(m6809_Regs)];
	unsigned size;
	int icount;
	uint32_t slapstic;
	// Fills the buffer with 0xCC first. The record is expected to be zero, so a byte that
	// m6809_get_context did not write would still read 0xCC and fail the zero comparison in
	// StateAtLoad.
	LoadState() {
		std::memset(record, 0xCC, sizeof record);
		size = m6809_get_context(record);
		icount = m6809_ICount;
		slapstic = m6809_slapstic;
	}
};
const LoadState g_at_load;

class Cpu6809Entry : public Cpu6809Test {};

// Looks only at the snapshot, so the result does not depend on what SetUp or earlier tests did to
// the core.
TEST_F(Cpu6809Entry, StateAtLoad) {
	EXPECT_EQ(g_at_load.icount, 50000);
	EXPECT_EQ(g_at_load.slapstic, 0u);
	EXPECT_EQ(g_at_load.size, sizeof(m6809_Regs));
	m6809_Regs zero;
	std::memset(&zero, 0, sizeof zero);
	m6809_Regs r;
	// Copied rather than cast, because an unsigned char array need not have the alignment of
	// m6809_Regs.
	std::memcpy(&r, g_at_load.record, sizeof r);
	EXPECT_EQ(r.pc, 0u);
	EXPECT_EQ(r.s, 0u);
	EXPECT_EQ(r.cc, 0);
	EXPECT_EQ(r.irq_ack, nullptr);
	EXPECT_EQ(r.pending_cycles, 0);
	EXPECT_EQ(r.wait_flags, 0);
	// Compares everything up to the end of irq_ack, padding between fields included. With 4-byte
	// pointers that is 40 + 4 = 44 bytes; wait_flags lies just behind and has its own check above.
	EXPECT_EQ(std::memcmp(&r, &zero, offsetof(m6809_Regs, irq_ack) + sizeof(irq_ack_fn)), 0) << "all zero";
}

TEST_F(Cpu6809Entry, RecordLayout) {
	// The fixed offsets hold only with 4-byte pointers. The last field then sits at 45, and
	// rounding 46 up to a multiple of 4 gives 48. Wider pointers move the tail, so the other
	// branch compares only the size.
	if (sizeof(void *) == 4) {
		EXPECT_EQ(m6809_get_context(nullptr), 48u);
		EXPECT_EQ(offsetof(m6809_Regs, pc), 0u);
		EXPECT_EQ(offsetof(m6809_Regs, prev_pc), 4u);
		EXPECT_EQ(offsetof(m6809_Regs, d), 8u);
		EXPECT_EQ(offsetof(m6809_Regs, dp), 12u);
		EXPECT_EQ(offsetof(m6809_Regs, u), 16u);
		EXPECT_EQ(offsetof(m6809_Regs, s), 20u);
		EXPECT_EQ(offsetof(m6809_Regs, x), 24u);
		EXPECT_EQ(offsetof(m6809_Regs, y), 28u);
		EXPECT_EQ(offsetof(m6809_Regs, cc), 32u);
		EXPECT_EQ(offsetof(m6809_Regs, opcode), 33u);
		EXPECT_EQ(offsetof(m6809_Regs, irq_line), 34u);
		EXPECT_EQ(offsetof(m6809_Regs, pending_cycles), 36u);
		EXPECT_EQ(offsetof(m6809_Regs, irq_ack), 40u);
		EXPECT_EQ(offsetof(m6809_Regs, wait_flags), 44u);
		EXPECT_EQ(offsetof(m6809_Regs, nmi_line), 45u);
	} else {
		EXPECT_EQ(m6809_get_context(nullptr), sizeof(m6809_Regs));
	}
}

// Gives the nine 32-bit number fields different values, so two swapped fields cannot pass, then
// checks the copy out, the bytes behind it and both null calls.
TEST_F(Cpu6809Entry, ContextCopiesTheWholeRecordAndNothingMore) {
	m6809_Regs r = base();
	r.pc = 0x4321;
	r.prev_pc = 0x1111;
	r.d = 0xA1B2;
	r.dp = 0x7700;
	r.u = 0x1357;
	r.s = 0x2468;
	r.x = 0x9999;
	r.y = 0x8888;
	r.cc = 0xD5;  // both masks set: the check takes nothing
	r.opcode = 0x3D;
	// Both lines are non-zero on purpose. With a mask clear, m6809_set_context would enter the
	// interrupt, and pc and s would no longer match r.
	r.irq_line[0] = 1;
	r.irq_line[1] = 0x80;
	r.pending_cycles = -7;
	r.wait_flags = M6809_NMI_ARMED | M6809_WAIT_FOR_INT;
	r.nmi_line = 1;
	// The log must be on before the context goes in, or a stacked frame or vector read during the
	// call would go unseen.
	host::log_enable(true);
	put_context(r);
	EXPECT_TRUE(accesses().empty()) << show(accesses());
	// Sixteen bytes of room behind the record act as a guard zone; they must still hold 0xCC after
	// the copy.
	unsigned char buf[sizeof(m6809_Regs) + 16];
	std::memset(buf, 0xCC, sizeof buf);
	EXPECT_EQ(m6809_get_context(buf), sizeof(m6809_Regs));
	m6809_Regs back;
	std::memcpy(&back, buf, sizeof back);
	EXPECT_EQ(back.pc, r.pc);
	EXPECT_EQ(back.prev_pc, r.prev_pc);
	EXPECT_EQ(back.d, r.d);
	EXPECT_EQ(back.dp, r.dp);
	EXPECT_EQ(back.u, r.u);
	EXPECT_EQ(back.s, r.s);
	EXPECT_EQ(back.x, r.x);
	EXPECT_EQ(back.y, r.y);
	EXPECT_EQ(back.cc, r.cc);
	EXPECT_EQ(back.opcode, r.opcode);
	EXPECT_EQ(back.irq_line[0], r.irq_line[0]);
	EXPECT_EQ(back.irq_line[1], r.irq_line[1]);
	EXPECT_EQ(back.pending_cycles, r.pending_cycles);
	EXPECT_EQ(back.irq_ack, r.irq_ack);
	EXPECT_EQ(back.wait_flags, r.wait_flags);
	EXPECT_EQ(back.nmi_line, r.nmi_line);
	for (size_t i = sizeof(m6809_Regs); i < sizeof buf; ++i) EXPECT_EQ(buf[i], 0xCC) << "byte " << i;
	// A null destination copies nothing and still answers the size; a null
	// source keeps the record.
	EXPECT_EQ(m6809_get_context(nullptr), sizeof(m6809_Regs));
	m6809_set_context(nullptr);
	m6809_Regs again = context();
	// Compared with back rather than r, so both sides were read out of the core and padding bytes
	// can be part of the comparison.
	EXPECT_EQ(std::memcmp(&again, &back, sizeof again), 0);
}

// The values carry bits above the register's width, which must be dropped. Each register gets two
// values whose kept bits are complements, such as 0xA5 and 0x5A or 0x8001 and 0x7FFE, so each bit
// is seen both set and clear.
TEST_F(Cpu6809Entry, RegisterNumbers) {
	struct Row {
		const char *what;
		int reg;
		unsigned value;
		unsigned want;
	} rows[] = {
		{"PC", M6809_R_PC, 0x1234A5A5, 0xA5A5},
		{"PC", M6809_R_PC, 0xFFFF5A5A, 0x5A5A},
		{"S", M6809_R_S, 0xFFFF8001, 0x8001},
		{"S", M6809_R_S, 0x00017FFE, 0x7FFE},
		{"CC", M6809_R_CC, 0x1A5, 0xA5},
		{"CC", M6809_R_CC, 0x25A, 0x5A},
		{"A", M6809_R_A, 0x1A5, 0xA5},
		{"A", M6809_R_A, 0x25A, 0x5A},
		{"B", M6809_R_B, 0x3A5, 0xA5},
		{"B", M6809_R_B, 0x45A, 0x5A},
		{"U", M6809_R_U, 0x1A5A5, 0xA5A5},
		{"U", M6809_R_U, 0xF5A5A, 0x5A5A},
		{"X", M6809_R_X, 0xABA5A5, 0xA5A5},
		{"X", M6809_R_X, 0x5A5A, 0x5A5A},
		{"Y", M6809_R_Y, 0x8000A5A5, 0xA5A5},
		{"Y", M6809_R_Y, 0x15A5A, 0x5A5A},
		{"DP", M6809_R_DP, 0x1A5, 0xA5},
		{"DP", M6809_R_DP, 0x25A, 0x5A},
		{"NMI state", M6809_R_NMI_STATE, 0x3A5, 0xA5},
		{"NMI state", M6809_R_NMI_STATE, 0x45A, 0x5A},
		{"IRQ state", M6809_R_IRQ_STATE, 0x1A5, 0xA5},
		{"IRQ state", M6809_R_IRQ_STATE, 0x25A, 0x5A},
		{"FIRQ state", M6809_R_FIRQ_STATE, 0x1A5, 0xA5},
		{"FIRQ state", M6809_R_FIRQ_STATE, 0x25A, 0x5A},
	};
	for (const Row &row : rows) {
		// The framework runs SetUp once per test, not per row, so it is repeated here to keep one
		// row's writes out of the next.
		SetUp();
		start(base());
		const m6809_Regs before = context();
		SCOPED_TRACE(row.what);
		m6809_set_reg(row.reg, row.value);
		EXPECT_EQ(m6809_get_reg(row.reg), row.want);
		m6809_Regs after = context();
		// Starts from the record before the write and changes one field; comparing whole records
		// afterwards then shows a side effect on any other field.
		m6809_Regs expect = before;
		switch (row.reg) {
		case M6809_R_PC: expect.pc = row.want; break;
		case M6809_R_S: expect.s = row.want; break;
		case M6809_R_CC: expect.cc = static_cast<uint8_t>(row.want); break;
		// A is the high byte of d and B the low one. Writing 0x1A5 to A gives 0xA500 plus the old
		// low byte.
		case M6809_R_A: expect.d = (before.d & 0xFF) | row.want << 8; break;
		case M6809_R_B: expect.d = (before.d & 0xFF00) | row.want; break;
		case M6809_R_U: expect.u = row.want; break;
		case M6809_R_X: expect.x = row.want; break;
		case M6809_R_Y: expect.y = row.want; break;
		// The record holds the direct page already shifted into the high byte: writing 0x1A5
		// stores 0xA500, while m6809_get_reg answers 0xA5.
		case M6809_R_DP: expect.dp = row.want << 8; break;
		case M6809_R_NMI_STATE: expect.nmi_line = static_cast<uint8_t>(row.want); break;
		case M6809_R_IRQ_STATE: expect.irq_line[0] = static_cast<uint8_t>(row.want); break;
		// Only M6809_R_FIRQ_STATE reaches this. A row added for another register needs its own
		// case, or it is checked against irq_line[1].
		default: expect.irq_line[1] = static_cast<uint8_t>(row.want); break;
		}
		EXPECT_EQ(std::memcmp(&after, &expect, sizeof after), 0) << "only the register changes";
		EXPECT_TRUE(accesses().empty());
	}
	// get_pc/get_sp and their setters.
	m6809_set_pc(0xFEDC1234);
	EXPECT_EQ(m6809_get_pc(), 0x1234u);
	EXPECT_EQ(context().pc, 0x1234u);
	// Only the low 16 bits survive, and the stack pointer setter and M6809_R_S must address the
	// same field.
	m6809_set_sp(0x55559876);
	EXPECT_EQ(m6809_get_sp(), 0x9876u);
	EXPECT_EQ(m6809_get_reg(M6809_R_S), 0x9876u);
}

// Unknown numbers read as 0 and ignore writes. Negative numbers are left out because those from -2
// down name stack slots.
TEST_F(Cpu6809Entry, UnknownRegisterNumbers) {
	for (int reg : {0, 13, 14, 100, 0x7FFFFFFF}) {
		SetUp();
		start(base());
		const m6809_Regs before = context();
		SCOPED_TRACE(reg);
		EXPECT_EQ(m6809_get_reg(reg), 0u);
		m6809_set_reg(reg, 0xFFFFFFFF);
		m6809_Regs after = context();
		EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
		EXPECT_TRUE(accesses().empty());
	}
}

TEST_F(Cpu6809Entry, PreviousPc) {
	// LDA immediate at 0x1000, then a page-2 LDY at 0x1002.
	poke(kStart, {0x86, 0x01, 0x10, 0x8E, 0x00, 0x00});
	start(base());
	// LDA takes two bytes, so the next instruction starts at 0x1002. Its real opcode is at 0x1003,
	// yet both prev_pc and opcode must describe the prefix.
	step();
	EXPECT_EQ(m6809_get_reg(PSEUDO_REG_PREV_PC), kStart + 0u);
	step();
	EXPECT_EQ(m6809_get_reg(PSEUDO_REG_PREV_PC), kStart + 2u) << "the prefix byte's address";
	EXPECT_EQ(context().opcode, 0x10);
	m6809_set_reg(PSEUDO_REG_PREV_PC, 0x7777);
	EXPECT_EQ(m6809_get_reg(PSEUDO_REG_PREV_PC), kStart + 2u) << "not writable";
}

// Number -2 is the word at S, and each lower number lies one word higher: address = S + 2 * (-2 -
// reg). A slot counts only if that sum, unwrapped, is at most 0xFFFE; otherwise it reads 0 and
// touches no memory.
TEST_F(Cpu6809Entry, StackSlots) {
	struct Row {
		const char *what;
		uint16_t s;
		int reg;
		unsigned want;
		std::vector<host::Access> want_log;
	} rows[] = {
		{"top", 0x8000, PSEUDO_REG_STACK_TOP, 0x1122, {rd(0x8000, 0x11), rd(0x8001, 0x22)}},
		{"second slot", 0x8000, -3, 0x3344, {rd(0x8002, 0x33), rd(0x8003, 0x44)}},
		{"top at 0xFFFE", 0xFFFE, -2, 0xEEFF, {rd(0xFFFE, 0xEE), rd(0xFFFF, 0xFF)}},
		{"top at address 0", 0x0000, -2, 0x0A0B, {rd(0x0000, 0x0A), rd(0x0001, 0x0B)}},
		{"past the end", 0xFFFE, -3, 0, {}},
		{"slot at 0xFFFF", 0xFFFF, -2, 0, {}},
		{"slot reached without wrapping", 0x0000, -2 - 0x7FFF, 0xEEFF, {rd(0xFFFE, 0xEE), rd(0xFFFF, 0xFF)}},
		{"slot one further", 0x0000, -2 - 0x8000, 0, {}},
		{"far slot", 0x8000, -1000000, 0, {}},
		{"lowest number", 0x8000, INT_MIN, 0, {}},
	};
	for (const Row &row : rows) {
		SetUp();
		poke(0x8000, {0x11, 0x22, 0x33, 0x44});
		// The two ends of memory hold different words, so wrapping shows: with S at 0xFFFE, slot
		// -3 is at 0x10000 and must give 0, not the 0x0A0B stored at address 0.
		poke(0xFFFE, {0xEE, 0xFF});
		poke(0x0000, {0x0A, 0x0B});
		m6809_Regs r = base();
		r.s = row.s;
		start(r);
		SCOPED_TRACE(row.what);
		// INT_MIN guards the arithmetic: doubling its distance gives 0xFFFFFFFC, and adding S =
		// 0x8000 in 32 bits would wrap to 0x7FFC, which looks like a valid slot.
		EXPECT_EQ(m6809_get_reg(row.reg), row.want);
		EXPECT_EQ(show(accesses()), show(row.want_log));
		// Writes go to the same place, high byte first; out of range ones nowhere.
		host::log_clear();
		m6809_set_reg(row.reg, 0xABCD5679);
		std::vector<host::Access> want_writes;
		// Derives the writes from the expected reads: same addresses, first 0x56, then 0x79, the
		// low 16 bits of the value. A row without reads therefore expects no writes.
		for (const host::Access &a : row.want_log) want_writes.push_back(wr(a.addr, want_writes.empty() ? 0x56 : 0x79));
		EXPECT_EQ(show(accesses()), show(want_writes));
		EXPECT_EQ(m6809_get_sp(), row.s);
	}
}

TEST_F(Cpu6809Entry, InfoTexts) {
	int dummy = 0;
	struct Row {
		int code;
		const char *want;
	} rows[] = {
		{CORE_TEXT_NAME, "M6809"},
		{CORE_TEXT_FAMILY, "Motorola 6809"},
		{CORE_TEXT_VERSION, "1.1"},
		{CORE_TEXT_SOURCE, "src/cpu/m6809/m6809"},
		{0, ""},
		{0x80, ""},
		{0x86, ""},
		{-1, ""},
		{INT_MAX, ""},
		{M6809_R_PC, ""},
	};
	for (const Row &row : rows) {
		// The answer must not depend on the context pointer, so a null and a non-null one are both
		// tried.
		for (void *ctx : {static_cast<void *>(nullptr), static_cast<void *>(&dummy)}) {
			const char *text = m6809_info(ctx, row.code);
			// Unknown codes, register numbers included, answer an empty string rather than null,
			// so a host can print the result unchecked.
			ASSERT_NE(text, nullptr) << row.code;
			EXPECT_STREQ(text, row.want) << row.code;
		}
	}
	const char *credits = m6809_info(nullptr, CORE_TEXT_CREDITS);
	// Has to stop the test on null, since strlen on the next line would dereference it.
	ASSERT_NE(credits, nullptr);
	EXPECT_GT(std::strlen(credits), 0u);
}

// The text is the single byte at the masked address in hex and the length is 1, even for 0x10,
// which starts a two-byte opcode when executed.
TEST_F(Cpu6809Entry, Dasm) {
	struct Row {
		unsigned address;
		uint8_t byte;
		const char *want;
	} rows[] = {
		{0x0000, 0x00, "$00"},
		{0x1234, 0x3F, "$3F"},
		{0xFFFF, 0xA5, "$A5"},
		{0x12345, 0x10, "$10"},   // masked to 0x2345
		{0xFFFFFFFF, 0xC3, "$C3"}, // masked to 0xFFFF
	};
	host::log_enable(true);
	for (const Row &row : rows) {
		mem()[row.address & 0xFFFF] = row.byte;
		char text[16];
		// The filler holds no zero, so the text can match only if m6809_dasm writes its own
		// terminator.
		std::memset(text, 'x', sizeof text);
		EXPECT_EQ(m6809_dasm(text, row.address), 1);
		EXPECT_STREQ(text, row.want) << std::hex << row.address;
	}
	// The byte comes through the fetch window, not the memory functions, so disassembling triggers
	// no logged read.
	EXPECT_TRUE(accesses().empty());
}

TEST_F(Cpu6809Entry, EntriesThatDoNothing) {
	poke(kStart, {0x12});
	m6809_Regs r = base();
	// A non-zero flag gives m6809_exit something to lose if it cleared the record.
	r.wait_flags = M6809_NMI_ARMED;
	start(r);
	const m6809_Regs before = context();
	m6809_state_save(0, nullptr);
	m6809_state_load(1, nullptr);
	m6809_exit();
	m6809_Regs after = context();
	EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
	EXPECT_TRUE(accesses().empty());
	EXPECT_EQ(step(), 2) << "the core still runs after exit";
}

TEST_F(Cpu6809Entry, SlapsticWordIsNeverTouched) {
	m6809_slapstic = 0xDEADBEEF;
	poke(kStart, {0x86, 0x01, 0x3F, 0x12});  // LDA #1 ; SWI
	// Points the SWI vector at the NOP right behind it, 0x1003, so execution goes on in known
	// code.
	set_word(0xFFFA, kStart + 3);
	m6809_Regs r = base();
	r.cc = 0x00;
	start(r);
	// Thirty cycles cover the LDA (2) and the SWI (19), so loading, stacking and vectoring have
	// all run before the word is checked.
	m6809_execute(30);
	m6809_set_irq_line(M6809_INT_IRQ, 1);
	m6809_reset(nullptr);
	m6809_get_context(nullptr);
	EXPECT_EQ(m6809_slapstic, 0xDEADBEEFu);
	// The word is a global that outlives the test, so it is put back to its load value.
	m6809_slapstic = 0;
}

TEST_F(Cpu6809Entry, CallbackIsStoredInTheRecord) {
	m6809_set_irq_callback(nullptr);
	EXPECT_EQ(context().irq_ack, nullptr);
	m6809_set_irq_callback(&record_ack);
	EXPECT_EQ(context().irq_ack, &record_ack);
	// It travels with the context.
	m6809_Regs r = base();
	r.irq_ack = nullptr;
	// Loading a context replaces the callback too, so a host that wants a different one must set
	// it after this call, not before.
	put_context(r);
	EXPECT_EQ(context().irq_ack, nullptr);
}

}  // namespace
}  // namespace cpu6809
