// ABCD, SBCD and NBCD: every valid decimal pair against decimal arithmetic
// in both X values, then the points where this core fixes what the maker
// leaves undefined (N, V, digits above 9), written as patches on top of the
// decimal reference.
#include "isa_fixture.h"
#include "reference_models.h"

namespace {

class BcdMemory : public isa::Cpu {};

// ABCD D1,D0 / SBCD D1,D0 / NBCD D0.
constexpr uint16_t kAbcdRR = 0xC101, kSbcdRR = 0x8101, kNbcdD0 = 0x4800;

struct Outcome {
	uint8_t value;
	uint32_t ccr;
	int cycles;
};

class BcdRun : public isa::Cpu {
protected:
	Outcome run(uint16_t opcode, uint8_t dst, uint8_t src, uint32_t ccr_before) {
		code({opcode});
		d(0) = 0x12345600u | dst;
		d(1) = 0xABCDEF00u | src;
		set_ccr(ccr_before);
		const int cycles = step();
		EXPECT_EQ(d(0) & 0xFFFFFF00u, 0x12345600u);
		return {static_cast<uint8_t>(d(0)), ccr(), cycles};
	}

	// The decimal reference with this core's fixed flags: C and X the
	// decimal carry, Z only ever cleared, V as it was, N bit 7 of the byte.
	static uint32_t expected_ccr(uint8_t value, bool carry, uint32_t before) {
		uint32_t ccr = before & (isa::kV | isa::kZ);
		if (value)
			ccr &= ~isa::kZ;
		if (carry)
			ccr |= isa::kX | isa::kC;
		if (value & 0x80)
			ccr |= isa::kN;
		return ccr;
	}
};

TEST_F(BcdRun, EveryValidPairAddsAndSubtractsInDecimal) {
	int failures = 0;
	std::string first;
	for (int x = 0; x < 2; x++)
		for (int dv = 0; dv < 100; dv++)
			for (int sv = 0; sv < 100; sv++) {
				const uint8_t db = m68kref::bcd_byte(dv), sb = m68kref::bcd_byte(sv);
				// Z and V set before: Z may only be cleared, V must survive.
				const uint32_t before = (x ? isa::kX : 0) | isa::kZ | ((dv & 1) ? isa::kV : 0) | isa::kN | isa::kC;
				for (bool add : {true, false}) {
					const m68kref::Decimal want = add ? m68kref::decimal_add(db, sb, x) : m68kref::decimal_sub(db, sb, x);
					const Outcome got = run(add ? kAbcdRR : kSbcdRR, db, sb, before);
					const uint32_t want_ccr = expected_ccr(want.value, want.carry, before);
					if (got.value != want.value || got.ccr != want_ccr || got.cycles != 6) {
						if (failures++ == 0)
							first = std::string(add ? "abcd " : "sbcd ") + isa::hex(db) + "," + isa::hex(sb) +
								" x=" + std::to_string(x) + ": got " + isa::hex(got.value) + " ccr " +
								isa::hex(got.ccr) + ", want " + isa::hex(want.value) + " ccr " + isa::hex(want_ccr);
					}
				}
			}
	EXPECT_EQ(failures, 0) << first;
}

TEST_F(BcdRun, EveryValidByteNegatesInDecimal) {
	for (int x = 0; x < 2; x++)
		for (int v = 0; v < 100; v++) {
			const uint8_t b = m68kref::bcd_byte(v);
			const uint32_t before = (x ? isa::kX : 0) | isa::kZ | isa::kV;
			const Outcome got = run(kNbcdD0, b, 0, before);
			SCOPED_TRACE("nbcd " + isa::hex(b) + " x=" + std::to_string(x));
			EXPECT_EQ(got.cycles, 6);
			const m68kref::Decimal want = m68kref::decimal_sub(0, b, x);
			EXPECT_EQ(got.value, want.value);
			if (v == 0 && x == 0) {
				// The core's fixed case: nothing written, C and X clear, N
				// set (from 0x9A), Z and V as they were.
				EXPECT_EQ(got.ccr, isa::kN | isa::kZ | isa::kV);
			} else {
				EXPECT_EQ(got.ccr, expected_ccr(want.value, want.carry, before));
			}
		}
}

// Digits above 9: exactly what the core's steps yield.
TEST_F(BcdRun, InvalidDigitsFollowTheDocumentedSteps) {
	struct Case {
		const char *name;
		uint16_t opcode;
		uint8_t dst, src;
		bool x;
		uint8_t want;
		bool carry;
	};
	const Case cases[] = {
		{"abcd 0f+0f+x", kAbcdRR, 0x0F, 0x0F, true, 0x25, false},
		{"abcd ff+ff+x", kAbcdRR, 0xFF, 0xFF, true, 0x65, true},
		// Sums from 0x9A to 0x9F carry, as any above 0x99 does.
		{"abcd 05+8f+x", kAbcdRR, 0x05, 0x8F, true, 0xFB, true},
		{"abcd 4a+4a", kAbcdRR, 0x4A, 0x4A, false, 0xFA, true},
		{"abcd 0d+8c", kAbcdRR, 0x0D, 0x8C, false, 0xFF, true},
		{"abcd 09+8a", kAbcdRR, 0x09, 0x8A, false, 0x99, false},
		{"sbcd 0f-00", kSbcdRR, 0x0F, 0x00, false, 0x09, false},
		{"nbcd 0f", kNbcdD0, 0x0F, 0, false, 0x8B, true},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		const Outcome got = run(c.opcode, c.dst, c.src, c.x ? isa::kX : 0);
		EXPECT_EQ(got.value, c.want);
		EXPECT_EQ((got.ccr & isa::kC) != 0, c.carry);
		EXPECT_EQ((got.ccr & isa::kX) != 0, c.carry);
		EXPECT_EQ((got.ccr & isa::kN) != 0, (c.want & 0x80) != 0);
	}
}

// NBCD's no-change case is decided by its first step giving 0x9A, which
// 0xFF with X set reaches as well as 0 with X clear: nothing is written, C
// and X are cleared, N is set, Z and V stay.  Their neighbours do write.
TEST_F(BcdRun, NbcdWritesNothingWhenItsFirstStepGivesNineA) {
	struct Case {
		uint8_t value;
		bool x;
		uint8_t want;
		uint32_t want_ccr;  // with Z and V set before
	};
	const Case cases[] = {
		{0x00, false, 0x00, isa::kN | isa::kZ | isa::kV},
		{0xFF, true, 0xFF, isa::kN | isa::kZ | isa::kV},
		{0x00, true, 0x99, isa::kX | isa::kN | isa::kV | isa::kC},
		{0xFF, false, 0x9B, isa::kX | isa::kN | isa::kV | isa::kC},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE("nbcd " + isa::hex(c.value) + " x=" + std::to_string(c.x));
		const Outcome got = run(kNbcdD0, c.value, 0, (c.x ? isa::kX : 0) | isa::kZ | isa::kV);
		EXPECT_EQ(got.value, c.want);
		EXPECT_EQ(got.ccr, c.want_ccr);

		put_byte(0x2000, c.value);
		code({0x4810});  // NBCD (A0)
		a(0) = 0x2000;
		set_ccr((c.x ? isa::kX : 0) | isa::kZ | isa::kV);
		std::vector<host::Access> want_log{isa::rd8(0x2000, c.value)};
		if (c.want != c.value)
			want_log.push_back(isa::wr8(0x2000, c.want));
		EXPECT_EQ(step_logged(), want_log);
		EXPECT_EQ(ccr(), c.want_ccr);
	}
}

// Memory forms: -(Ay) before -(Ax), A7 steps by 2, the same register
// lowered twice, and NBCD's no-change case reads without writing.
TEST_F(BcdMemory, MemoryFormsOrderTheirAccesses) {
	put_byte(0x2000 - 1, 0x45);
	put_byte(0x3000 - 1, 0x38);
	code({0xC308});  // ABCD -(A0),-(A1)
	a(0) = 0x2000;
	a(1) = 0x3000;
	set_ccr(0);
	auto log = step_logged();
	EXPECT_EQ(log, (std::vector<host::Access>{isa::rd8(0x1FFF, 0x45), isa::rd8(0x2FFF, 0x38), isa::wr8(0x2FFF, 0x83)}));
	EXPECT_EQ(a(0), 0x1FFFu);
	EXPECT_EQ(a(1), 0x2FFFu);

	code({0xCF0F});  // ABCD -(A7),-(A7)
	a(7) = 0x4000;
	put_byte(0x3FFE, 0x01);
	put_byte(0x3FFC, 0x02);
	log = step_logged();
	EXPECT_EQ(log, (std::vector<host::Access>{isa::rd8(0x3FFE, 0x01), isa::rd8(0x3FFC, 0x02), isa::wr8(0x3FFC, 0x03)}));
	EXPECT_EQ(a(7), 0x3FFCu);

	code({0x8108});  // SBCD -(A0),-(A0)
	a(0) = 0x2000;
	put_byte(0x1FFF, 0x01);
	put_byte(0x1FFE, 0x10);
	set_ccr(isa::kX);
	log = step_logged();
	EXPECT_EQ(log, (std::vector<host::Access>{isa::rd8(0x1FFF, 0x01), isa::rd8(0x1FFE, 0x10), isa::wr8(0x1FFE, 0x08)}));
	EXPECT_EQ(a(0), 0x1FFEu);

	code({0x4810});  // NBCD (A0) of 0 with X clear
	a(0) = 0x2000;
	put_byte(0x2000, 0);
	set_ccr(0);
	log = step_logged();
	EXPECT_EQ(log, (std::vector<host::Access>{isa::rd8(0x2000, 0)}));
}

}  // namespace
