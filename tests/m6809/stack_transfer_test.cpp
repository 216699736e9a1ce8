// PSHS, PULS, PSHU and PULU with all 256 masks (bytes, order, final pointer,
// cycles), and TFR and EXG with all 256 postbytes against a small model of
// the register file.
#include "cpu6809_fixture.h"

namespace cpu6809 {
namespace {

// Runs single 6809 stack and transfer instructions and compares registers, cycle counts and data
// accesses with expectations built by the test or written out by hand. A case pokes code at
// kStart, loads registers with start(), calls step() once per instruction and reads back
// context(), accesses() or memory. The sweeps derive their expectations from the registers passed
// to start(): pushes through kPushOrder and slot_value, pulls by walking memory in the reverse
// order, transfers through RegisterFile. Their bool parameter picks U or S as the stack, or EXG or
// TFR. The other tests use fixed values and don't rely on those models.
class Cpu6809Stack : public Cpu6809Test {
public:
	// Opcode and postbyte take two bytes, so this is the PC a push stores and a transfer reads.
	static constexpr uint16_t kPcAfter = kStart + 2;

	// The bytes of D, X, Y, U, DP and CC all differ, so a swapped or misplaced byte shows up in
	// the access lists. DP is held in the upper byte: 0x3A00 means page 0x3A.
	static m6809_Regs regs() {
		m6809_Regs r = base();
		r.d = 0x1234;
		r.x = 0x5678;
		r.y = 0x9ABC;
		r.u = 0x7A7B;
		r.s = 0x8000;
		r.dp = 0x3A00;
		r.cc = 0x5B;
		return r;
	}
};

// Register slots of the mask from bit 7 down: {bit, bytes}.
struct Slot {
	int bit;
	int width;
};
// Pushing runs from bit 7 down, which leaves PC at the highest address and CC at the lowest. A
// full mask adds up to 12 bytes.
const Slot kPushOrder[] = {{7, 2}, {6, 2}, {5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 1}, {0, 1}};

// Value of the register behind a mask bit; `other` is the other stack pointer.
uint16_t slot_value(const m6809_Regs &r, int bit, uint16_t other) {
	// Bit 6 can't name the stack in use: PSHS stores U there and PSHU stores S.
	switch (bit) {
	case 7: return Cpu6809Stack::kPcAfter;
	case 6: return other;
	case 5: return static_cast<uint16_t>(r.y);
	case 4: return static_cast<uint16_t>(r.x);
	case 3: return static_cast<uint16_t>(r.dp >> 8);
	case 2: return r.d & 0xFF;
	case 1: return (r.d >> 8) & 0xFF;
	default: return r.cc;
	}
}

class Cpu6809Push : public Cpu6809Stack, public ::testing::WithParamInterface<bool> {};

TEST_P(Cpu6809Push, AllMasks) {
	const bool user = GetParam();
	for (int mask = 0; mask < 256; ++mask) {
		// GoogleTest calls SetUp once per test, but this body holds 256 cases, so it is repeated
		// by hand for each mask.
		SetUp();
		poke(kStart, {static_cast<uint8_t>(user ? 0x36 : 0x34), static_cast<uint8_t>(mask)});
		const m6809_Regs r = regs();
		start(r);
		uint16_t sp = static_cast<uint16_t>(user ? r.u : r.s);
		const uint16_t other = static_cast<uint16_t>(user ? r.s : r.u);
		std::vector<host::Access> want;
		int bytes = 0;
		for (const Slot &slot : kPushOrder) {
			if (!(mask & (1 << slot.bit))) continue;
			uint16_t v = slot_value(r, slot.bit, other);
			// The pointer drops before each write and the low byte goes first, so words lie high
			// byte first in memory. X = 0x5678 pushed from 0x8000 puts 0x78 at 0x7FFF and 0x56 at
			// 0x7FFE.
			sp = static_cast<uint16_t>(sp - 1);
			want.push_back(wr(sp, v & 0xFF));
			if (slot.width == 2) {
				sp = static_cast<uint16_t>(sp - 1);
				want.push_back(wr(sp, v >> 8));
			}
			bytes += slot.width;
		}
		SCOPED_TRACE(::testing::Message() << (user ? "PSHU" : "PSHS") << " mask 0x" << std::hex << mask);
		// One cycle per byte on top of 5: mask 0 costs 5 and touches no memory, mask 0xFF costs
		// 17.
		EXPECT_EQ(step(), 5 + bytes);
		EXPECT_EQ(show(accesses()), show(want));
		m6809_Regs after = context();
		// Apart from PC, only the active stack pointer may change; the other pointer keeps its
		// value even when it is pushed.
		m6809_Regs expect = r;
		(user ? expect.u : expect.s) = sp;
		EXPECT_EQ(after.pc, kPcAfter);
		EXPECT_EQ(after.s, expect.s);
		EXPECT_EQ(after.u, expect.u);
		EXPECT_EQ(after.x, expect.x);
		EXPECT_EQ(after.y, expect.y);
		EXPECT_EQ(after.d, expect.d);
		EXPECT_EQ(after.dp, expect.dp);
		EXPECT_EQ(after.cc, expect.cc);
	}
}

class Cpu6809Pull : public Cpu6809Stack, public ::testing::WithParamInterface<bool> {};

TEST_P(Cpu6809Pull, AllMasks) {
	const bool user = GetParam();
	const uint16_t sp0 = user ? 0x6000 : 0x8000;
	for (int mask = 0; mask < 256; ++mask) {
		SetUp();
		// Fills the largest possible frame with 12 different bytes (0x3C, 0x65, 0x8E and so on,
		// modulo 256), so a pull from the wrong address gives a wrong value.
		for (int i = 0; i < 12; ++i) mem()[sp0 + i] = static_cast<uint8_t>(0x3C + 0x29 * i);
		poke(kStart, {static_cast<uint8_t>(user ? 0x37 : 0x35), static_cast<uint8_t>(mask)});
		m6809_Regs r = regs();
		(user ? r.u : r.s) = sp0;
		start(r);

		m6809_Regs expect = r;
		// Stands unless bit 7 is set, in which case the pulled word replaces it below.
		expect.pc = kPcAfter;
		uint16_t sp = sp0;
		std::vector<host::Access> want;
		// Reads at the pointer and then advances it, the reverse of a push, and logs the expected
		// access. Each call moves sp, so the calls must follow the bus order.
		auto pull8 = [&]() {
			uint8_t v = mem()[sp];
			want.push_back(rd(sp, v));
			sp = static_cast<uint16_t>(sp + 1);
			return v;
		};
		auto pull16 = [&]() {
			// The high byte is read in its own statement because C++ leaves the evaluation order
			// of the operands of | open.
			uint16_t hi = pull8();
			return static_cast<uint16_t>(hi << 8 | pull8());
		};
		int bytes = 0;
		// Bits are handled from 0 up, the opposite of kPushOrder; reordering these lines would
		// change which byte each register gets.
		if (mask & 0x01) expect.cc = pull8(), bytes += 1;
		if (mask & 0x02) expect.d = (expect.d & 0x00FF) | pull8() << 8, bytes += 1;
		if (mask & 0x04) expect.d = (expect.d & 0xFF00) | pull8(), bytes += 1;
		if (mask & 0x08) expect.dp = pull8() << 8, bytes += 1;
		if (mask & 0x10) expect.x = pull16(), bytes += 2;
		if (mask & 0x20) expect.y = pull16(), bytes += 2;
		// For PULU this loads S as an ordinary register, while PULS only moves S along as its own
		// pointer.
		if (mask & 0x40) (user ? expect.s : expect.u) = pull16(), bytes += 2;
		if (mask & 0x80) expect.pc = pull16(), bytes += 2;
		(user ? expect.u : expect.s) = sp;

		SCOPED_TRACE(::testing::Message() << (user ? "PULU" : "PULS") << " mask 0x" << std::hex << mask);
		EXPECT_EQ(step(), 5 + bytes);
		EXPECT_EQ(show(accesses()), show(want));
		m6809_Regs after = context();
		EXPECT_EQ(after.pc, expect.pc);
		EXPECT_EQ(after.s, expect.s);
		EXPECT_EQ(after.u, expect.u);
		EXPECT_EQ(after.x, expect.x);
		EXPECT_EQ(after.y, expect.y);
		EXPECT_EQ(after.d, expect.d);
		EXPECT_EQ(after.dp, expect.dp);
		EXPECT_EQ(after.cc, expect.cc);
		EXPECT_EQ(after.wait_flags & M6809_NMI_ARMED, 0) << "a pull of S must not arm NMI";
	}
}

auto stack_name = [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "UserStack" : "HardwareStack"; };
INSTANTIATE_TEST_SUITE_P(Stacks, Cpu6809Push, ::testing::Bool(), stack_name);
INSTANTIATE_TEST_SUITE_P(Stacks, Cpu6809Pull, ::testing::Bool(), stack_name);

TEST_F(Cpu6809Stack, FullPushThenFullPullRestoresEverything) {
	// PSHS #0xFF ; then at the pushed PC (kStart + 2) PULS #0xFF.
	poke(kStart, {0x34, 0xFF, 0x35, 0xFF});
	m6809_Regs r = regs();
	start(r);
	EXPECT_EQ(step(), 17);
	// Lowest address first: CC, A, B, DP, X, Y, U, PC. Twelve bytes below 0x8000 is 0x7FF4, where
	// S must end up.
	const uint8_t frame[12] = {0x5B, 0x12, 0x34, 0x3A, 0x56, 0x78, 0x9A, 0xBC, 0x7A, 0x7B, 0x10, 0x02};
	EXPECT_EQ(std::memcmp(mem() + 0x7FF4, frame, sizeof frame), 0);
	EXPECT_EQ(m6809_get_sp(), 0x7FF4u);
	// Scramble the registers, then pull.
	m6809_Regs z = context();
	z.d = z.x = z.y = z.u = 0;
	z.dp = 0;
	z.cc = CC_F | CC_I;
	start(z);
	EXPECT_EQ(step(), 17);
	m6809_Regs after = context();
	EXPECT_EQ(after.pc, kStart + 2u);  // PULS ran at kStart + 2 and pulled that address back
	EXPECT_EQ(after.s, 0x8000u);
	EXPECT_EQ(after.u, r.u);
	EXPECT_EQ(after.x, r.x);
	EXPECT_EQ(after.y, r.y);
	EXPECT_EQ(after.d, r.d);
	EXPECT_EQ(after.dp, r.dp);
	EXPECT_EQ(after.cc, r.cc);
}

// The wrap falls in the middle of a word in both directions, so the pointer has to be cut to 16
// bits after each byte, not once per register.
TEST_F(Cpu6809Stack, PushAndPullWrapAroundTheAddressSpace) {
	// PSHS X with S = 0x0001 writes 0x78 at 0x0000 and 0x56 at 0xFFFF.
	poke(kStart, {0x34, 0x10});
	m6809_Regs r = regs();
	r.s = 0x0001;
	start(r);
	EXPECT_EQ(step(), 7);
	EXPECT_EQ(show(accesses()), show({wr(0x0000, 0x78), wr(0xFFFF, 0x56)}));
	EXPECT_EQ(m6809_get_sp(), 0xFFFFu);
	// PULU Y with U = 0xFFFF reads 0xFFFF then 0x0000.
	SetUp();
	poke(kStart, {0x37, 0x20});
	mem()[0xFFFF] = 0xAB;
	mem()[0x0000] = 0xCD;
	r = regs();
	r.u = 0xFFFF;
	start(r);
	EXPECT_EQ(step(), 7);
	EXPECT_EQ(show(accesses()), show({rd(0xFFFF, 0xAB), rd(0x0000, 0xCD)}));
	EXPECT_EQ(m6809_get_reg(M6809_R_Y), 0xABCDu);
	EXPECT_EQ(m6809_get_reg(M6809_R_U), 0x0001u);
}

// ---- TFR and EXG ----

struct RegisterFile {
	// Plain 16-bit and 8-bit storage; dp is the page byte alone, without the shift used in
	// m6809_Regs.
	uint16_t d, x, y, u, s, pc;
	uint8_t cc, dp;

	explicit RegisterFile(const m6809_Regs &r)
		: d(static_cast<uint16_t>(r.d)), x(static_cast<uint16_t>(r.x)), y(static_cast<uint16_t>(r.y)),
		  u(static_cast<uint16_t>(r.u)), s(static_cast<uint16_t>(r.s)), pc(static_cast<uint16_t>(r.pc)),
		  cc(r.cc), dp(static_cast<uint8_t>(r.dp >> 8)) {}

	// Bit 3 of a register code selects the 8-bit group. Unassigned codes have a width too: 6 and 7
	// count as wide, 0xC to 0xF as narrow.
	static bool wide(int code) { return code < 8; }

	// Unassigned codes read as 0xFF, which a wide destination receives as 0x00FF.
	uint16_t read(int code) const {
		switch (code) {
		case 0x0: return d;
		case 0x1: return x;
		case 0x2: return y;
		case 0x3: return u;
		case 0x4: return s;
		case 0x5: return pc;
		case 0x8: return d >> 8;
		case 0x9: return d & 0xFF;
		case 0xA: return cc;
		case 0xB: return dp;
		default: return wide(code) ? 0x00FF : 0xFF;
		}
	}

	// Narrow destinations take the low byte of v, and A or B leaves the other half of D alone.
	// Writes to unassigned codes are dropped.
	void write(int code, uint16_t v) {
		const uint8_t b = static_cast<uint8_t>(v);
		switch (code) {
		case 0x0: d = v; break;
		case 0x1: x = v; break;
		case 0x2: y = v; break;
		case 0x3: u = v; break;
		case 0x4: s = v; break;
		case 0x5: pc = v; break;
		case 0x8: d = static_cast<uint16_t>(b << 8 | (d & 0xFF)); break;
		case 0x9: d = static_cast<uint16_t>((d & 0xFF00) | b); break;
		case 0xA: cc = b; break;
		case 0xB: dp = b; break;
		default: break;
		}
	}
};

class Cpu6809Transfer : public Cpu6809Stack, public ::testing::WithParamInterface<bool> {
public:
	static m6809_Regs transfer_regs() {
		m6809_Regs r = regs();
		r.u = 0xDEF0;
		r.s = 0x2468;
		return r;
	}
};

TEST_P(Cpu6809Transfer, AllPostbytes) {
	const bool exg = GetParam();
	for (int pb = 0; pb < 256; ++pb) {
		SetUp();
		poke(kStart, {static_cast<uint8_t>(exg ? 0x1E : 0x1F), static_cast<uint8_t>(pb)});
		const m6809_Regs r = transfer_regs();
		start(r);
		RegisterFile model(r);
		// Set before any read, since PC as a source yields the address after the postbyte: TFR
		// PC,X gives 0x1002.
		model.pc = kPcAfter;
		const int r1 = pb >> 4, r2 = pb & 15;
		const bool mixed = RegisterFile::wide(r1) != RegisterFile::wide(r2);
		if (exg) {
			// Both sources are read before either write, or the second register would get its own
			// value back. With mixed widths neither is read and both sides receive 0xFF.
			uint16_t t1 = mixed ? 0xFF : model.read(r1);
			uint16_t t2 = mixed ? 0xFF : model.read(r2);
			// The order shows when D is exchanged with its own half. EXG D,A writes D = 0x00FF and
			// then A = 0xFF, giving 0xFFFF; EXG A,D ends with D = 0x00FF.
			model.write(r1, t2);
			model.write(r2, t1);
		} else {
			model.write(r2, mixed ? 0xFF : model.read(r1));
		}
		SCOPED_TRACE(::testing::Message() << (exg ? "EXG" : "TFR") << " postbyte 0x" << std::hex << pb);
		EXPECT_EQ(step(), exg ? 8 : 6);
		EXPECT_TRUE(accesses().empty()) << show(accesses());
		m6809_Regs after = context();
		EXPECT_EQ(after.pc, model.pc);
		EXPECT_EQ(after.d, model.d);
		EXPECT_EQ(after.x, model.x);
		EXPECT_EQ(after.y, model.y);
		EXPECT_EQ(after.u, model.u);
		EXPECT_EQ(after.s, model.s);
		EXPECT_EQ(after.cc, model.cc);
		EXPECT_EQ(after.dp, static_cast<uint32_t>(model.dp) << 8);
		EXPECT_EQ(after.wait_flags & M6809_NMI_ARMED, 0) << "a transfer into S must not arm NMI";
	}
}

INSTANTIATE_TEST_SUITE_P(Kinds, Cpu6809Transfer, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "Exg" : "Tfr"; });

// The processor manual's own examples, results written out.
TEST_F(Cpu6809Stack, TransferExamples) {
	// The expected values are literals, so an error shared by the core and RegisterFile would
	// still fail here. The high nibble of the postbyte is the source, the low nibble the
	// destination.
	struct Row {
		const char *what;
		uint8_t opcode, postbyte;
		uint16_t want_d, want_x, want_pc;
	} rows[] = {
		{"TFR X,A", 0x1F, 0x18, 0xFF34, 0x789A, 0x1002},
		{"TFR A,X", 0x1F, 0x81, 0x1234, 0x00FF, 0x1002},
		{"TFR 6,X", 0x1F, 0x61, 0x1234, 0x00FF, 0x1002},
		{"TFR X,6", 0x1F, 0x16, 0x1234, 0x789A, 0x1002},
		{"TFR PC,X", 0x1F, 0x51, 0x1234, 0x1002, 0x1002},
		{"EXG D,A", 0x1E, 0x08, 0xFFFF, 0x789A, 0x1002},
		{"EXG A,D", 0x1E, 0x80, 0x00FF, 0x789A, 0x1002},
		{"EXG A,B", 0x1E, 0x89, 0x3412, 0x789A, 0x1002},
		{"EXG X,PC", 0x1E, 0x15, 0x1234, 0x1002, 0x789A},
		{"EXG PC,0xF", 0x1E, 0x5F, 0x1234, 0x789A, 0x00FF},
		{"EXG PC,PC", 0x1E, 0x55, 0x1234, 0x789A, 0x1002},
	};
	for (const Row &row : rows) {
		SetUp();
		poke(kStart, {row.opcode, row.postbyte});
		m6809_Regs r = regs();
		r.x = 0x789A;
		start(r);
		SCOPED_TRACE(row.what);
		step();
		EXPECT_EQ(m6809_get_reg(M6809_R_A) << 8 | m6809_get_reg(M6809_R_B), row.want_d);
		EXPECT_EQ(m6809_get_reg(M6809_R_X), row.want_x);
		EXPECT_EQ(m6809_get_pc(), row.want_pc);
	}
}

TEST_F(Cpu6809Stack, TransferIntoDpMovesDirectPage) {
	// TFR B,DP then LDA <0x10 reads from 0x3410.
	poke(kStart, {0x1F, 0x9B, 0x96, 0x10});
	mem()[0x3410] = 0x77;
	start(regs());
	step();
	// The context holds the page shifted up by 8, while m6809_get_reg returns the bare byte.
	EXPECT_EQ(context().dp, 0x3400u);
	EXPECT_EQ(m6809_get_reg(M6809_R_DP), 0x34u);
	EXPECT_EQ(step(), 4);
	EXPECT_EQ(show(accesses()), show({rd(0x3410, 0x77)}));
	EXPECT_EQ(m6809_get_reg(M6809_R_A), 0x77u);
}

}  // namespace
}  // namespace cpu6809
