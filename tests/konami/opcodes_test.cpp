// The opcode map: every opcode's cycle count and length, and every postbyte
// opcode reaching the same operation through its extended, direct and
// indexed handlers.
#include <algorithm>

#include "konami_fixture.h"

namespace konamitest {
namespace {

using host::Access;

class Opcodes : public KonamiTest {};

// Base cycles of every opcode, as the processor's opcode map lists them.
const uint8_t kCycles[256] = {
	1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 5, 5, 5, 5,  // 0x00
	2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // 0x10
	2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // 0x20
	2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 7, 6,  // 0x30
	3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 3, 3, 4, 4,  // 0x40
	4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 1, 1, 1,  // 0x50
	3, 3, 3, 3, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5, 5, 5,  // 0x60
	3, 3, 3, 3, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5, 5, 5,  // 0x70
	2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 5,  // 0x80
	2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 6,  // 0x90
	2, 2, 2, 4, 4, 4, 4, 4, 2, 2, 2, 2, 3, 3, 2, 1,  // 0xA0
	3, 2, 2, 11, 22, 11, 2, 4, 3, 3, 3, 3, 3, 3, 3, 3,  // 0xB0
	3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 3, 2,  // 0xC0
	2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 0xD0
	1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 0xE0
	1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 0xF0
};

// Bytes of each opcode with zero operand bytes after it ('p' marks an
// addressing postbyte; 0 where the instruction loads PC from elsewhere).
const char kLength[256] = {
	1, 1, 1, 1, 1, 1, 1, 1, 'p', 'p', 'p', 'p', 2, 2, 2, 2,                    // 0x00
	2, 2, 'p', 'p', 2, 2, 'p', 'p', 2, 2, 'p', 'p', 2, 2, 'p', 'p',            // 0x10
	2, 2, 'p', 'p', 2, 2, 'p', 'p', 2, 2, 'p', 'p', 2, 2, 'p', 'p',            // 0x20
	2, 2, 'p', 'p', 2, 2, 'p', 'p', 2, 'p', 'p', 'p', 2, 2, 2, 2,              // 0x30
	3, 'p', 3, 'p', 3, 'p', 3, 'p', 3, 'p', 3, 'p', 3, 'p', 3, 'p',            // 0x40
	3, 'p', 3, 'p', 3, 'p', 3, 'p', 'p', 'p', 'p', 'p', 'p', 1, 1, 1,          // 0x50
	2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3,                            // 0x60
	2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3,                            // 0x70
	1, 1, 'p', 1, 1, 'p', 1, 1, 'p', 1, 1, 'p', 1, 1, 'p', 0,                  // 0x80
	1, 1, 'p', 1, 1, 'p', 1, 1, 'p', 1, 1, 'p', 1, 1, 'p', 0,                  // 0x90
	1, 1, 'p', 'p', 'p', 'p', 'p', 'p', 'p', 'p', 2, 3, 2, 2, 1, 1,            // 0xA0
	1, 1, 1, 1, 1, 1, 1, 1, 2, 'p', 2, 'p', 2, 'p', 2, 'p',                    // 0xB0
	2, 'p', 1, 'p', 1, 'p', 1, 'p', 1, 'p', 1, 'p', 1, 1, 1, 1,                // 0xC0
	1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,                            // 0xD0
	1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,                            // 0xE0
	1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,                            // 0xF0
};

bool is_postbyte_opcode(unsigned op) { return kLength[op] == 'p'; }
bool is_lea(unsigned op) { return op >= 0x08 && op <= 0x0B; }
bool is_jump(unsigned op) { return op == 0xA8 || op == 0xA9; }

// Conditions of the branch rows, as the processor's manual states them.
bool branch_taken(unsigned op, uint8_t cc) {
	const bool n = cc & CC_N, z = cc & CC_Z, v = cc & CC_V, c = cc & CC_C;
	bool t;
	switch (op & 7) {
	case 0: t = true; break;
	case 1: t = !c && !z; break;
	case 2: t = !c; break;
	case 3: t = !z; break;
	case 4: t = !v; break;
	case 5: t = !n; break;
	case 6: t = n == v; break;
	default: t = !z && n == v; break;
	}
	return (op & 0x10) ? !t : t;
}

// Nothing variable: U = 0 for the block instructions, a zero byte after the
// opcode (empty masks, count 0, offset 0, a postbyte that names no form).
konami_Regs quiet_state(uint8_t flags) {
	konami_Regs r = KonamiTest::base();
	r.u = 0;
	r.cc = static_cast<uint8_t>(CC_F | CC_I | flags);
	return r;
}

TEST_F(Opcodes, EveryOpcodeCostsItsCountAndHasItsLength) {
	for (uint8_t flags : {uint8_t{0}, uint8_t{CC_N | CC_Z | CC_V | CC_C}, uint8_t{CC_N | CC_C}}) {
		for (unsigned op = 0; op < 256; ++op) {
			SetUp();
			SCOPED_TRACE(testing::Message() << "opcode 0x" << std::hex << op << " cc 0x" << int(flags));
			const int used = run_one(quiet_state(flags), {static_cast<uint8_t>(op), 0, 0, 0}, false);
			int want = kCycles[op];
			if (op >= 0x69 && op != 0x78 && op <= 0x7F && (op & 0x08) && branch_taken(op, quiet_state(flags).cc)) want += 1;
			EXPECT_EQ(used, want);
			const int length = kLength[op] == 'p' ? 2 : kLength[op];
			if (length && !is_jump(op)) {
				EXPECT_EQ(context().pc, kStart + static_cast<unsigned>(length));
			}
			EXPECT_EQ(konami_get_reg(PSEUDO_REG_PREV_PC), kStart);
		}
	}
}

TEST_F(Opcodes, UndefinedOpcodesDoNothing) {
	for (unsigned op = 0; op < 256; ++op) {
		if (kCycles[op] != 1) continue;
		SetUp();
		SCOPED_TRACE(testing::Message() << "opcode 0x" << std::hex << op);
		std::fill_n(mem() + kStart, 4, 0xAA);
		konami_Regs before = base();
		run_one(before, {static_cast<uint8_t>(op)});
		konami_Regs after = context();
		before.pc = kStart + 1;
		before.prev_pc = kStart;
		before.opcode = static_cast<uint8_t>(op);
		EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
		EXPECT_TRUE(accesses().empty()) << show(accesses());
	}
}

// The same operation at ea 0x2000 through each of the three handlers: the
// extended postbyte with 0x2000, the direct one with DP 0x20 and byte 0x00,
// and d16,X with X = 0x1FE0 and offset 0x0020 (4 extra cycles).
TEST_F(Opcodes, EveryPostbyteOpcodeWorksAlikeThroughItsThreeHandlers) {
	struct Form {
		const char *name;
		std::vector<uint8_t> operand;
		int extra;
	};
	const Form forms[] = {{"extended", {0x07, 0x20, 0x00}, 2}, {"direct", {0xC4, 0x00}, 1}, {"d16,X", {0x25, 0x00, 0x20}, 4}};
	for (unsigned op = 0; op < 256; ++op) {
		if (!is_postbyte_opcode(op) || is_lea(op)) continue;
		std::vector<Access> first_log;
		konami_Regs first_after{};
		for (const Form &f : forms) {
			SetUp();
			SCOPED_TRACE(testing::Message() << "opcode 0x" << std::hex << op << " " << f.name);
			konami_Regs r = base();
			r.dp = 0x2000;
			r.x = 0x1FE0;
			r.cc = CC_F | CC_I | CC_C;
			mem()[0x2000] = 0x83;
			mem()[0x2001] = 0x05;
			std::vector<uint8_t> code = {static_cast<uint8_t>(op)};
			for (uint8_t b : f.operand) code.push_back(b);
			const int used = run_one(r, code);
			EXPECT_EQ(used, kCycles[op] + f.extra);
			konami_Regs after = context();
			if (is_jump(op))
				EXPECT_EQ(after.pc, 0x2000u);
			else
				EXPECT_EQ(after.pc, kStart + code.size());
			// everything else the same whichever handler ran
			const std::vector<Access> log = data_accesses(accesses());
			after.pc = 0;
			if (&f == &forms[0]) {
				first_log = log;
				first_after = after;
				for (const Access &a : log) {
					const bool operand = a.addr == 0x2000 || a.addr == 0x2001;
					const bool stack = a.op == host::Op::Write && a.addr >= 0x7FF0 && a.addr < 0x8000;
					EXPECT_TRUE(operand || stack) << show(log);
				}
			} else {
				// JSR pushes a return address that depends on the form's length
				if (op != 0xA9) {
					EXPECT_EQ(log, first_log) << show(log) << " vs " << show(first_log);
				}
				EXPECT_EQ(std::memcmp(&after, &first_after, sizeof after), 0);
			}
		}
	}
}

}  // namespace
}  // namespace konamitest
