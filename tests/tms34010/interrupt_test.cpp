// Interrupts: pending and enable bits, IE, the NMI and its mode, the ways an
// interrupt check is reached, vectors, the stack frame and the status after
// entry; RETI re-entry; the illegal-opcode trap and TRAP; requests a host
// makes while an entry or a reset is under way.
#include <utility>

#include "tms_fixture.h"

namespace tmstest {
namespace {

enum class Trigger { LineX1, LineX2, LineBad, Internal, Eint, IntenbWrite, IntpendThenLine5 };

struct Case {
	const char *name;
	uint16_t pending;  // INTPEND before the trigger (written without a check)
	uint16_t enable;   // INTENB
	bool ie;
	bool nmi_mode;
	Trigger trigger;
	int bits;          // the internal interrupt's bits, or INTENB's new value
	uint32_t vector;   // 0: nothing is taken
	bool frame;        // PC and ST stacked
	int ack;           // irq_ack line, -1 none
	uint16_t pending_after;
};

constexpr uint32_t V_X1 = 0xFFFFFFC0u, V_X2 = 0xFFFFFFA0u, V_HI = 0xFFFFFEC0u, V_DI = 0xFFFFFEA0u,
                   V_WV = 0xFFFFFE80u, V_NMI = 0xFFFFFEE0u;

const Case kCases[] = {
	{"X1 taken", 0, 0x0002, true, false, Trigger::LineX1, 0, V_X1, true, 0, 0x0002},
	{"X1 with IE clear stays pending", 0, 0x0002, false, false, Trigger::LineX1, 0, 0, false, -1, 0x0002},
	{"X1 not enabled", 0, 0x0004, true, false, Trigger::LineX1, 0, 0, false, -1, 0x0002},
	{"X2 taken", 0, 0x0004, true, false, Trigger::LineX2, 0, V_X2, true, 1, 0x0004},
	{"X1 before X2", 0x0004, 0x0006, true, false, Trigger::LineX1, 0, V_X1, true, 0, 0x0006},
	{"HI before DI and X1", 0x0402, 0x0E06, true, false, Trigger::Internal, 0x0200, V_HI, true, -1, 0x0602},
	{"DI before WV", 0x0800, 0x0C00, true, false, Trigger::Internal, 0x0400, V_DI, true, -1, 0x0C00},
	{"WV", 0x0800, 0x0800, true, false, Trigger::LineBad, 0, V_WV, true, -1, 0x0800},
	{"NMI whatever IE", 0, 0, false, false, Trigger::Internal, 0x0100, V_NMI, true, -1, 0},
	{"NMI mode keeps the stack", 0, 0, false, true, Trigger::Internal, 0x0100, V_NMI, false, -1, 0},
	{"NMI alone with X1", 0x0002, 0x0002, false, false, Trigger::Internal, 0x0100, V_NMI, true, -1, 0x0002},
	{"INTENB write enables a pending bit", 0x0002, 0, true, false, Trigger::IntenbWrite, 0x0002, V_X1, true, 0, 0x0002},
	{"INTENB write with nothing pending", 0x0004, 0, true, false, Trigger::IntenbWrite, 0x0002, 0, false, -1, 0x0004},
	{"bad line still checks", 0x0002, 0x0002, true, false, Trigger::LineBad, 0, V_X1, true, 0, 0x0002},
	{"EINT takes a pending X1", 0x0002, 0x0002, false, false, Trigger::Eint, 0, V_X1, true, 0, 0x0002},
	{"unlisted bits are never taken", 0x0001, 0x0001, true, false, Trigger::LineBad, 0, 0, false, -1, 0x0001},
	{"line cleared", 0x0002, 0, true, false, Trigger::IntpendThenLine5, 0, 0, false, -1, 0},
};

constexpr uint32_t target_of(uint32_t vector) { return 0x00100000u + ((vector >> 5) & 0xFF) * 0x100; }

class InterruptTest : public TmsTest {
public:
	void SetUp() override {
		TmsTest::SetUp();
		for (uint32_t v : {V_X1, V_X2, V_HI, V_DI, V_WV, V_NMI}) {
			set_long(v, target_of(v));
			put(target_of(v), {kSelfJump});
		}
	}
};

TEST_F(InterruptTest, Table) {
	for (const Case &c : kCases) {
		SCOPED_TRACE(c.name);
		ack_calls().clear();
		tms34010_reset(nullptr);
		tms34010_set_irq_callback(record_ack);
		tms34010_regs r = context();
		r.pc = kCode;
		SP(r) = kStack;
		r.n_flag = 1;  // a status to see stacked
		r.ie_flag = c.ie;
		r.io_regs[TMS34010_INTENB] = c.trigger == Trigger::IntenbWrite ? 0 : c.enable;
		r.io_regs[TMS34010_HSTCTLH] = c.nmi_mode ? 0x0200 : 0;
		put_context(r);
		tms34010_io_register_w(0x24, c.pending);  // INTPEND: no check
		const uint32_t st_before = (r.ie_flag ? uint32_t{ST_IE} : 0u) | ST_N | 0x10;
		set_long(kStack - 32, 0xDEADBEEF);
		set_long(kStack - 64, 0xDEADBEEF);
		uint32_t pc_stacked = kCode;
		host::log_clear();
		host::log_enable(true);
		switch (c.trigger) {
		case Trigger::LineX1: tms34010_set_irq_line(TMS34010_INT_X1, 1); break;
		case Trigger::LineX2: tms34010_set_irq_line(TMS34010_INT_X2, 7); break;
		case Trigger::LineBad: tms34010_set_irq_line(5, 1); break;
		case Trigger::Internal: tms34010_internal_interrupt(c.bits); break;
		case Trigger::IntenbWrite: tms34010_io_register_w(0x22, c.bits); break;
		case Trigger::IntpendThenLine5:
			tms34010_set_irq_line(TMS34010_INT_X1, 0);
			tms34010_set_irq_line(-1, 1);
			break;
		case Trigger::Eint:
			put(kCode, {0x0D60});
			tms34010_execute(0);
			pc_stacked = kCode + 16;
			break;
		}
		host::log_enable(false);
		const tms34010_regs after = context();
		EXPECT_EQ(after.io_regs[TMS34010_INTPEND], c.pending_after);
		if (!c.vector) {
			EXPECT_EQ(SP(const_cast<tms34010_regs &>(after)), kStack);
			EXPECT_TRUE(ack_calls().empty());
			if (c.trigger != Trigger::Eint) {
				EXPECT_EQ(after.pc, kCode);
			}
			continue;
		}
		EXPECT_EQ(after.pc, target_of(c.vector));
		const uint32_t sp_after = after.regs[240];
		if (c.frame) {
			EXPECT_EQ(sp_after, kStack - 64);
			EXPECT_EQ(long_at(kStack - 32), pc_stacked);
			const uint32_t st_stacked = c.trigger == Trigger::Eint ? (st_before | ST_IE) : st_before;
			EXPECT_EQ(long_at(kStack - 64), st_stacked);
		} else {
			EXPECT_EQ(sp_after, kStack);
			for (const host::Access &a : data_log())
				EXPECT_NE(a.op, host::Op::WriteLong) << "NMI mode writes no memory";
		}
		// The entry's status reset: 16-bit field 0, IE and every flag clear.
		EXPECT_EQ(after.ie_flag, 0u);
		EXPECT_EQ(after.n_flag, 0u);
		EXPECT_EQ(after.fs0, 16u);
		ASSERT_EQ(ack_calls().size(), c.ack < 0 ? 0u : 1u);
		if (c.ack >= 0) {
			EXPECT_EQ(ack_calls()[0].line, c.ack);
		}
		// The status word reads 0x10 now: GETST A0 at the target.
		put(after.pc, {0x0180, kSelfJump});
		tms34010_execute(0);
		EXPECT_EQ(tms34010_get_reg(TMS34010_R_A0), 0x10u);
		put(target_of(c.vector), {kSelfJump});
	}
}

// RETI restores IE; the line is still high, so the same interrupt is taken
// again at once, with a fresh frame.
TEST_F(InterruptTest, RetiReentersWhileTheLineStaysHigh) {
	put(target_of(V_X1), {0x0940});  // RETI
	tms34010_regs r = context();
	r.pc = kCode;
	r.ie_flag = 1;
	r.io_regs[TMS34010_INTENB] = 0x0002;
	SP(r) = kStack;
	put_context(r);
	tms34010_set_irq_line(TMS34010_INT_X1, 1);
	EXPECT_EQ(tms34010_get_pc(), target_of(V_X1));
	EXPECT_EQ(tms34010_get_sp(), kStack - 64);
	// RETI pops both, IE comes back, the check takes X1 again: same frame.
	EXPECT_EQ(tms34010_execute(0), 11 + 11 + 11 + 11);
	EXPECT_EQ(ack_calls().size(), 5u);
	EXPECT_EQ(tms34010_get_sp(), kStack - 64);
	EXPECT_EQ(long_at(kStack - 32), kCode);
	tms34010_set_irq_line(TMS34010_INT_X1, 0);
	EXPECT_EQ(tms34010_execute(0), 11 + 6);
	EXPECT_EQ(tms34010_get_pc(), kCode);
	EXPECT_EQ(tms34010_get_sp(), kStack);
}

TEST_F(InterruptTest, NullCallbackIsNotCalled) {
	tms34010_set_irq_callback(nullptr);
	tms34010_regs r = context();
	r.ie_flag = 1;
	r.io_regs[TMS34010_INTENB] = 0x0006;
	put_context(r);
	tms34010_set_irq_line(TMS34010_INT_X2, 1);
	EXPECT_EQ(tms34010_get_pc(), target_of(V_X2));
}

TEST_F(InterruptTest, TrapVectorsAndTheirFrames) {
	// TRAP 0 is the reset vector and pushes nothing; TRAP 1 pushes PC and ST.
	set_long(0xFFFFFFE0u, kCode + 0x400);
	put(kCode + 0x400, {kSelfJump});
	tms34010_regs r = context();
	r.pc = kCode;
	SP(r) = kStack;
	EXPECT_EQ(run_one(r, {0x0900}), 16);
	EXPECT_EQ(tms34010_get_pc(), kCode + 0x400);
	EXPECT_EQ(tms34010_get_sp(), kStack);
	EXPECT_EQ(run_one(r, {0x0901}), 16);
	EXPECT_EQ(tms34010_get_pc(), target_of(V_X1));
	EXPECT_EQ(tms34010_get_sp(), kStack - 64);
	EXPECT_EQ(long_at(kStack - 32), kCode + 16);
	// TRAP 31: vector 0xFFFFFC00.
	set_long(0xFFFFFC00u, kCode + 0x500);
	put(kCode + 0x500, {kSelfJump});
	EXPECT_EQ(run_one(r, {0x091F}), 16);
	EXPECT_EQ(tms34010_get_pc(), kCode + 0x500);
}

TEST_F(InterruptTest, IllegalOpcodeTrapsThroughVector30) {
	tms34010_regs r = context();
	r.pc = kCode;
	SP(r) = kStack;
	r.c_flag = 1;
	EXPECT_EQ(run_one(r, {0x0050}), 16);
	EXPECT_EQ(tms34010_get_pc(), kIllegalTarget);
	EXPECT_EQ(tms34010_get_sp(), kStack - 64);
	EXPECT_EQ(long_at(kStack - 32), kCode + 16);
	EXPECT_EQ(long_at(kStack - 64), ST_C | 0x10);
	EXPECT_TRUE(host::tms().halt_calls.empty());
}

// A request a host makes from one of an entry's host calls (its stack
// writes, its acknowledge) or from one of reset's waits until that entry or
// reset is whole, and is then taken as the priorities say: an NMI at once,
// pushing the first entry's target; a line while IE is clear stays pending.
// Inside a slice the same holds for the entries instructions take; a
// request from an instruction's own memory write waits for its end.
enum class Start { LineX1, Nmi, Reset, ResetHalted, ReleasedSlice, Slice };
enum class Req { None, Nmi, LineX1, SpThenNmi, LineX1ThenSlice };

struct NestCase {
	const char *name;
	Start start;
	uint16_t code;              // the instruction of a slice
	bool ie;
	uint16_t pending;           // INTPEND before (X1's line)
	Req from_stack, from_ack, from_service, from_data, from_reset_vector;
	uint32_t pc;                // after
	std::vector<uint32_t> frames;  // the stack's words from kStack - 32 down
	uint16_t pending_after;
	unsigned acks;
	int cycles;                 // a slice's result, -1 unchecked
};

constexpr uint32_t T_X1 = target_of(V_X1), T_NMI = target_of(V_NMI);
constexpr uint32_t ST_RESET = 0x10, ST_ENABLED = ST_IE | 0x10;
constexpr uint16_t kEint = 0x0D60, kTrap1 = 0x0901, kIllegal = 0x0050, kMoveA1ToA2 = 0x8000 | 1 << 5 | 2;

const NestCase kNestCases[] = {
	{"X1 line, NMI from its stack write", Start::LineX1, 0, true, 0, Req::Nmi, Req::None, Req::None, Req::None,
	 Req::None, T_NMI, {kCode, ST_ENABLED, T_X1, ST_RESET}, 0x0002, 1, -1},
	{"X1 line, NMI from its acknowledge", Start::LineX1, 0, true, 0, Req::None, Req::Nmi, Req::None, Req::None,
	 Req::None, T_NMI, {kCode, ST_ENABLED, T_X1, ST_RESET}, 0x0002, 1, -1},
	{"NMI, X1 line from its stack write stays pending", Start::Nmi, 0, true, 0, Req::LineX1, Req::None, Req::None,
	 Req::None, Req::None, T_NMI, {kCode, ST_ENABLED}, 0x0002, 0, -1},
	{"reset, NMI from its processor-number call", Start::Reset, 0, false, 0, Req::None, Req::None, Req::SpThenNmi,
	 Req::None, Req::None, T_NMI, {kCode, ST_RESET}, 0, 0, -1},
	{"EINT takes X1, NMI from its stack write", Start::Slice, kEint, false, 0x0002, Req::Nmi, Req::None, Req::None,
	 Req::None, Req::None, T_NMI, {kCode + 16, ST_ENABLED, T_X1, ST_RESET}, 0x0002, 1, 3 + kFillerCycles},
	{"EINT takes X1, NMI from its acknowledge", Start::Slice, kEint, false, 0x0002, Req::None, Req::Nmi, Req::None,
	 Req::None, Req::None, T_NMI, {kCode + 16, ST_ENABLED, T_X1, ST_RESET}, 0x0002, 1, 3 + kFillerCycles},
	{"TRAP 1, NMI from its stack write", Start::Slice, kTrap1, false, 0, Req::Nmi, Req::None, Req::None, Req::None,
	 Req::None, T_NMI, {kCode + 16, ST_RESET, T_X1, ST_RESET}, 0, 0, 16 + kFillerCycles},
	{"illegal opcode, NMI from its stack write", Start::Slice, kIllegal, false, 0, Req::Nmi, Req::None, Req::None,
	 Req::None, Req::None, T_NMI, {kCode + 16, ST_RESET, kIllegalTarget, ST_RESET}, 0, 0, 16 + kFillerCycles},
	{"NMI from a MOVE's write, X1 line from the NMI's stack write", Start::Slice, kMoveA1ToA2, true, 0, Req::LineX1,
	 Req::None, Req::None, Req::Nmi, Req::None, T_NMI, {kCode + 16, ST_ENABLED}, 0x0002, 0, -1},
	// Released, such a processor reloads PC from the vector: the NMI waits.
	{"halted reset, NMI from its processor-number call stays pending", Start::ResetHalted, 0, false, 0, Req::None,
	 Req::None, Req::SpThenNmi, Req::None, Req::None, kCode, {}, 0x0100, 0, -1},
	{"first slice after the release, NMI from the reset vector's read", Start::ReleasedSlice, 0, false, 0, Req::None,
	 Req::None, Req::None, Req::None, Req::Nmi, T_NMI, {kCode, ST_RESET}, 0, 0, 4 * 2},
};

Tms34010Config kHaltAtReset = {1, nullptr, nullptr, nullptr, nullptr, nullptr};
const NestCase *g_nest = nullptr;
bool g_stack_done, g_ack_done, g_service_done, g_data_done, g_vector_done;
unsigned g_nest_acks;

void make(Req req) {
	switch (req) {
	case Req::None: break;
	case Req::Nmi: tms34010_internal_interrupt(0x0100); break;
	case Req::LineX1: tms34010_set_irq_line(TMS34010_INT_X1, 1); break;
	case Req::SpThenNmi:
		tms34010_set_sp(kStack);
		tms34010_internal_interrupt(0x0100);
		break;
	case Req::LineX1ThenSlice:
		tms34010_set_irq_line(TMS34010_INT_X1, 1);
		(void)tms34010_execute(0);
		break;
	}
}
// Each request is made once, from the first host call of its kind.
void once(bool &done, Req req) {
	if (req == Req::None || std::exchange(done, true)) return;
	make(req);
}
int nest_ack(int) {
	++g_nest_acks;
	once(g_ack_done, g_nest->from_ack);
	return 0;
}

// PC, the frames (SP ends below the last), INTPEND, the acknowledges and the
// slice's cycles (-1: unchecked) a row expects.
template <class Row>
void expect_after(const Row &c, int used) {
	EXPECT_EQ(tms34010_get_pc(), c.pc);
	EXPECT_EQ(tms34010_get_sp(), kStack - 32 * static_cast<uint32_t>(c.frames.size()));
	for (size_t k = 0; k < c.frames.size(); ++k) {
		EXPECT_EQ(TmsTest::long_at(kStack - 32 * static_cast<uint32_t>(k + 1)), c.frames[k]) << "stack word " << k;
	}
	EXPECT_EQ(context().io_regs[TMS34010_INTPEND], c.pending_after);
	EXPECT_EQ(g_nest_acks, c.acks);
	if (c.cycles >= 0) {
		EXPECT_EQ(used, c.cycles);
	}
}

TEST_F(InterruptTest, RequestsMadeWhileAnEntryIsUnderWayWaitUntilItIsWhole) {
	for (const NestCase &c : kNestCases) {
		SCOPED_TRACE(c.name);
		g_nest = &c;
		g_stack_done = g_ack_done = g_service_done = g_data_done = g_vector_done = false;
		g_nest_acks = 0;
		tms34010_reset(nullptr);
		tms34010_set_irq_callback(nest_ack);
		fill(kCode, 32);
		put(kCode, {c.code ? c.code : kSelfJump});
		tms34010_regs r = context();
		r.pc = kCode;
		SP(r) = kStack;
		r.ie_flag = c.ie;
		r.io_regs[TMS34010_INTENB] = 0x0002;
		A(r, 1) = 0x1234;
		A(r, 2) = kData;
		put_context(r);
		tms34010_io_register_w(0x24, c.pending);  // INTPEND: no check
		for (uint32_t k = 1; k <= 4; ++k) set_long(kStack - 32 * k, 0xDEADBEEF);
		host::bus29().on_write = [](uint32_t a, uint32_t) {
			if (a >= (kStack - 0x400) >> 3 && a < kStack >> 3) once(g_stack_done, g_nest->from_stack);
			if (a == kData >> 3) once(g_data_done, g_nest->from_data);
		};
		host::tms().on_service = [] { once(g_service_done, g_nest->from_service); };
		int used = 0;
		switch (c.start) {
		case Start::LineX1: tms34010_set_irq_line(TMS34010_INT_X1, 1); break;
		case Start::Nmi: tms34010_internal_interrupt(0x0100); break;
		case Start::Reset: tms34010_reset(nullptr); break;
		case Start::ResetHalted: tms34010_reset(&kHaltAtReset); break;
		case Start::ReleasedSlice:
			tms34010_reset(&kHaltAtReset);
			tms34010_set_sp(kStack);
			tms34010_io_register_w(2 * TMS34010_HSTCTLH, 0);
			// from the slice's reload of PC on
			host::bus29().on_read = [](uint32_t a) {
				if (a == 0xFFFFFFE0u >> 3) once(g_vector_done, g_nest->from_reset_vector);
				return static_cast<int>(host::g_bus29.word_at(a));
			};
			used = tms34010_execute(0);
			break;
		case Start::Slice: used = tms34010_execute(0); break;
		}
		host::bus29().on_write = nullptr;
		host::bus29().on_read = nullptr;
		host::tms().on_service = nullptr;
		expect_after(c, used);
		// every request of the row was made
		EXPECT_EQ(g_stack_done, c.from_stack != Req::None);
		EXPECT_EQ(g_ack_done, c.from_ack != Req::None);
		EXPECT_EQ(g_service_done, c.from_service != Req::None);
		EXPECT_EQ(g_data_done, c.from_data != Req::None);
		EXPECT_EQ(g_vector_done, c.from_reset_vector != Req::None);
	}
	g_nest = nullptr;
}

// A request a host makes from a memory function of an instruction waits for
// the instruction's end and is taken before the next one: the frame holds
// the next instruction's PC (the target of a CALL, the address popped by a
// return) and the status with the instruction's own flags, and an
// instruction that steps SP after its access steps the SP it had.  A block
// still paying puts pc back on itself, and that is where the entry finds
// it.  The slice's last instruction's request is taken before the slice
// returns.  A request an instruction withdraws again (a 32-bit store over
// INTENB and INTPEND) is gone by the boundary.  A slice the host runs from
// the instruction's host function has the next boundary: it takes the
// request before its first instruction.
enum class Access { StackWrite, StackRead, DataRead, DataWrite, None };

struct MidCase {
	const char *name;
	std::vector<uint16_t> code;
	uint32_t sp;                   // before; the stack holds kReturn at kStack - 32, kStatus below it
	uint16_t enable;               // INTENB before
	uint16_t pending;              // INTPEND before (X1's line)
	Access from;                   // the first such access makes the request
	Req req;
	uint32_t pc;                   // after
	std::vector<uint32_t> frames;  // the stack's words from kStack - 32 down; SP ends below the last
	uint16_t pending_after;
	unsigned acks;
	int cycles;                    // -1: unchecked
};

constexpr uint32_t kTarget = kCode + 0x400, kReturn = kCode + 0x800;
constexpr uint32_t kStatus = ST_C | ST_IE | 0x10, ST_P = 0x02000000u;
constexpr uint16_t kNop = 0x0300;
constexpr uint32_t kIntenb = 0xC0000110u;

const MidCase kMidCases[] = {
	{"CALL A3, X1 from the return address's push", {rr(0x0920, 0, 3)}, kStack, 0x0002, 0, Access::StackWrite,
	 Req::LineX1, T_X1, {kCode + 16, kTarget, ST_ENABLED}, 0x0002, 1, 3 + kFillerCycles},
	{"RETS, X1 from the pop", {0x0960}, kStack - 32, 0x0002, 0, Access::StackRead, Req::LineX1, T_X1,
	 {kReturn, ST_ENABLED}, 0x0002, 1, 7 + kFillerCycles},
	{"RETI, NMI from the status pop", {0x0940}, kStack - 64, 0x0002, 0, Access::StackRead, Req::Nmi, T_NMI,
	 {kReturn, kStatus}, 0, 0, 11 + kFillerCycles},
	{"MOVE *A2,A4 reading 0, X1 from the read", {rr(0x8400, 2, 4)}, kStack, 0x0002, 0, Access::DataRead,
	 Req::LineX1, T_X1, {kCode + 16, ST_ENABLED | ST_Z}, 0x0002, 1, 3 + kFillerCycles},
	{"MMFM SP,A0,A1, X1 from the first pop", {0x09AF, 0x0003}, kStack - 64, 0x0002, 0, Access::StackRead,
	 Req::LineX1, T_X1, {kCode + 32, ST_ENABLED}, 0x0002, 1, 11 + kFillerCycles},
	{"FILL still paying, X1 from a write of the block", {0x0FC0}, kStack, 0x0002, 0, Access::DataWrite,
	 Req::LineX1, T_X1, {kCode, ST_ENABLED | ST_P}, 0x0002, 1, kFillerCycles},
	{"the slice's last instruction, NMI from its write", {kNop, kNop, kNop, rr(0x8000, 1, 2)}, kStack, 0x0002, 0,
	 Access::DataWrite, Req::Nmi, T_NMI, {kCode + 64, ST_ENABLED}, 0, 0, 3 + 1},
	// ADDK at the next word: a request left to the outer boundary would stack
	// the PC past it.
	{"MOVE A1,*A2, X1 and a slice from its write", {rr(0x8000, 1, 2), kr(0x1000, 1, 5)}, kStack, 0x0002, 0,
	 Access::DataWrite, Req::LineX1ThenSlice, T_X1, {kCode + 16, ST_ENABLED}, 0x0002, 1, -1},
	{"MMTM over INTENB and INTPEND enables X1 and clears it", {rr(0x0980, 0, 3), 0x8000}, kStack, 0, 0x0002,
	 Access::None, Req::None, kCode + 32, {}, 0, 0, 2 + 4 + kFillerCycles},
};

bool g_mid_done;
const MidCase *g_mid = nullptr;

void mid_request(Access access) {
	if (access != g_mid->from || std::exchange(g_mid_done, true)) return;
	make(g_mid->req);
}
int mid_ack(int) {
	++g_nest_acks;
	return 0;
}

TEST_F(InterruptTest, RequestsMadeDuringAnInstructionWaitForItsEnd) {
	for (const MidCase &c : kMidCases) {
		SCOPED_TRACE(c.name);
		g_mid = &c;
		g_mid_done = false;
		g_nest_acks = 0;
		tms34010_set_irq_callback(mid_ack);
		fill(kCode, 32);
		put(kCode, c.code);
		tms34010_regs r = context();
		r.pc = kCode;
		SP(r) = c.sp;
		r.ie_flag = 1;
		r.not_z = 1;
		r.io_regs[TMS34010_INTENB] = c.enable;
		r.io_regs[TMS34010_INTPEND] = 0;
		A(r, 0) = 0x0002;  // what MMTM stores: INTENB 2, INTPEND 0
		A(r, 1) = 0x1234;
		A(r, 2) = kData;
		A(r, 3) = c.code[0] == rr(0x0980, 0, 3) ? kIntenb + 32 : kTarget;
		B(r, 2) = kData;   // the block: 4 pixels of a row at kData
		B(r, 3) = 0x1000;
		B(r, 7) = 0x00010004;
		B(r, 9) = 0x5A5A5A5A;
		put_context(r);
		tms34010_io_register_w(2 * TMS34010_PSIZE, 16);
		tms34010_io_register_w(0x24, c.pending);  // INTPEND: no check
		host::bus29().set_dword(kData >> 3, 0);
		set_long(kStack - 32, kReturn);
		set_long(kStack - 64, kStatus);
		for (uint32_t k = 3; k <= 4; ++k) set_long(kStack - 32 * k, 0xDEADBEEF);
		host::bus29().on_write = [](uint32_t a, uint32_t) {
			if (a >= (kStack - 0x400) >> 3 && a < kStack >> 3) mid_request(Access::StackWrite);
			if (a >= kData >> 3 && a < (kData >> 3) + 0x100) mid_request(Access::DataWrite);
		};
		host::bus29().on_read = [](uint32_t a) {
			if (a >= (kStack - 0x400) >> 3 && a < kStack >> 3) mid_request(Access::StackRead);
			if (a == kData >> 3) mid_request(Access::DataRead);
			return static_cast<int>(host::g_bus29.word_at(a));
		};
		const int used = tms34010_execute(0);
		host::bus29().on_write = nullptr;
		host::bus29().on_read = nullptr;
		EXPECT_EQ(g_mid_done, c.from != Access::None) << "the request was made";
		expect_after(c, used);
	}
	g_mid = nullptr;
}

}  // namespace
}  // namespace tmstest
