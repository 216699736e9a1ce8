// Differential test of the Konami core against the 6809 core, both modules
// linked into this one program: the instructions the two processors share,
// encoded for each, run from the same context image over the same memory,
// must leave the same registers, flags and bus accesses.  Left out: cycles,
// prev_pc and the opcode field, and PC-relative bases (PC is compared as the
// distance from the end of the instruction, except after jumps, returns and
// pulls of PC, where it is compared as it is).  Instructions whose results
// depend on the encoding (BSR, LBSR and JSR push their own return address)
// and the register pairs whose transfers the two processors handle
// differently (mixed sizes, D, CC, DP, PC) are not generated.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cpu/host_interface.h"
#include "cpu/konami/konami.h"
#include "cpu/m6809/m6809.h"
#include "host.h"
#include "common/rng.h"

namespace {

using testutil::Rng;

static_assert(sizeof(konami_Regs) == sizeof(m6809_Regs), "one context image for both");
static_assert(offsetof(konami_Regs, cc) == offsetof(m6809_Regs, cc));
static_assert(offsetof(konami_Regs, irq_ack) == offsetof(m6809_Regs, irq_ack));
static_assert(offsetof(konami_Regs, nmi_line) == offsetof(m6809_Regs, nmi_line));

constexpr uint16_t kStart = 0x1000;

struct Encoded {
	std::vector<uint8_t> m6809;
	std::vector<uint8_t> konami;
	bool absolute_pc = false;  // PC compared as it is
	std::string text;
};

// ---- operands -------------------------------------------------------------

// Index registers: 6809 postbyte bits 5-6, Konami register-row number.
constexpr uint8_t kRow6809[4] = {0, 1, 2, 3};       // X Y U S
constexpr uint8_t kRowKonami[4] = {0x2, 0x3, 0x5, 0x6};
constexpr const char *kRegName[4] = {"X", "Y", "U", "S"};

struct Operand {
	std::vector<uint8_t> m6809;  // after the opcode
	std::vector<uint8_t> konami;
	std::string text;
};

Operand indexed_operand(Rng &rng) {
	const unsigned r = rng.below(4);
	const uint8_t reg = static_cast<uint8_t>(kRow6809[r] << 5);
	const uint8_t row = static_cast<uint8_t>(kRowKonami[r] << 4);
	const uint8_t acc_row = static_cast<uint8_t>((kRowKonami[r] | 8) << 4);
	const uint8_t b = static_cast<uint8_t>(rng.u32());
	const uint8_t hi = static_cast<uint8_t>(rng.u32()), lo = static_cast<uint8_t>(rng.u32());
	const std::string name = kRegName[r];
	switch (rng.below(21)) {
	case 0: {
		// 5-bit offset on the 6809, an 8-bit one on the Konami
		const int off = static_cast<int>(rng.below(32)) - 16;
		return {{static_cast<uint8_t>(reg | (off & 0x1F))}, {static_cast<uint8_t>(row | 0x4), static_cast<uint8_t>(off)},
		        std::to_string(off) + "," + name};
	}
	case 1: return {{static_cast<uint8_t>(0x80 | reg)}, {static_cast<uint8_t>(row | 0x0)}, "," + name + "+"};
	case 2: return {{static_cast<uint8_t>(0x81 | reg)}, {static_cast<uint8_t>(row | 0x1)}, "," + name + "++"};
	case 3: return {{static_cast<uint8_t>(0x82 | reg)}, {static_cast<uint8_t>(row | 0x2)}, ",-" + name};
	case 4: return {{static_cast<uint8_t>(0x83 | reg)}, {static_cast<uint8_t>(row | 0x3)}, ",--" + name};
	case 5: return {{static_cast<uint8_t>(0x84 | reg)}, {static_cast<uint8_t>(row | 0x6)}, "," + name};
	case 6: return {{static_cast<uint8_t>(0x85 | reg)}, {static_cast<uint8_t>(acc_row | 0x1)}, "B," + name};
	case 7: return {{static_cast<uint8_t>(0x86 | reg)}, {static_cast<uint8_t>(acc_row | 0x0)}, "A," + name};
	case 8: return {{static_cast<uint8_t>(0x88 | reg), b}, {static_cast<uint8_t>(row | 0x4), b}, "d8," + name};
	case 9: return {{static_cast<uint8_t>(0x89 | reg), hi, lo}, {static_cast<uint8_t>(row | 0x5), hi, lo}, "d16," + name};
	case 10: return {{static_cast<uint8_t>(0x8B | reg)}, {static_cast<uint8_t>(acc_row | 0x7)}, "D," + name};
	case 11: return {{static_cast<uint8_t>(0x90 | reg)}, {static_cast<uint8_t>(row | 0x8)}, "[," + name + "+]"};
	case 12: return {{static_cast<uint8_t>(0x91 | reg)}, {static_cast<uint8_t>(row | 0x9)}, "[," + name + "++]"};
	case 13: return {{static_cast<uint8_t>(0x92 | reg)}, {static_cast<uint8_t>(row | 0xA)}, "[,-" + name + "]"};
	case 14: return {{static_cast<uint8_t>(0x93 | reg)}, {static_cast<uint8_t>(row | 0xB)}, "[,--" + name + "]"};
	case 15: return {{static_cast<uint8_t>(0x94 | reg)}, {static_cast<uint8_t>(row | 0xE)}, "[," + name + "]"};
	case 16: return {{static_cast<uint8_t>(0x95 | reg)}, {static_cast<uint8_t>(acc_row | 0x9)}, "[B," + name + "]"};
	case 17: return {{static_cast<uint8_t>(0x96 | reg)}, {static_cast<uint8_t>(acc_row | 0x8)}, "[A," + name + "]"};
	case 18: return {{static_cast<uint8_t>(0x98 | reg), b}, {static_cast<uint8_t>(row | 0xC), b}, "[d8," + name + "]"};
	case 19: return {{static_cast<uint8_t>(0x99 | reg), hi, lo}, {static_cast<uint8_t>(row | 0xD), hi, lo}, "[d16," + name + "]"};
	default: return {{static_cast<uint8_t>(0x9B | reg)}, {static_cast<uint8_t>(acc_row | 0xF)}, "[D," + name + "]"};
	}
}

enum class Mode { Dir, Idx, Ext, AbsInd };

// A memory operand: the 6809's mode picks its opcode column, the Konami
// encodes every mode in its postbyte.
Operand memory_operand(Rng &rng, Mode &mode) {
	const uint8_t hi = static_cast<uint8_t>(rng.u32()), lo = static_cast<uint8_t>(rng.u32());
	switch (rng.below(5)) {
	case 0: mode = Mode::Dir; return {{lo}, {0xC4, lo}, "<direct"};
	case 1: mode = Mode::Ext; return {{hi, lo}, {0x07, hi, lo}, "extended"};
	case 2: mode = Mode::AbsInd; return {{0x9F, hi, lo}, {0x0F, hi, lo}, "[addr16]"};
	default: mode = Mode::Idx; return indexed_operand(rng);
	}
}

std::vector<uint8_t> cat(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
	for (uint8_t x : b) a.push_back(x);
	return a;
}

// 6809 opcode (with its page prefix) of a mode column: base is the
// immediate column's opcode; direct +0x10, indexed +0x20, extended +0x30.
std::vector<uint8_t> column(std::vector<uint8_t> base, Mode m) {
	const uint8_t add = m == Mode::Dir ? 0x10 : (m == Mode::Ext ? 0x30 : 0x20);
	base.back() = static_cast<uint8_t>(base.back() + add);
	return base;
}

// ---- the shared instructions -----------------------------------------------

struct Acc8 {
	const char *name;
	uint8_t m6809_a;  // immediate form on A; B is +0x40
	uint8_t konami_a; // immediate form on A; B is +1, postbyte form +2
};
const Acc8 kAcc8[] = {{"SUB", 0x80, 0x1C}, {"CMP", 0x81, 0x34}, {"SBC", 0x82, 0x20}, {"AND", 0x84, 0x24},
                      {"BIT", 0x85, 0x28}, {"LD", 0x86, 0x10},  {"EOR", 0x88, 0x2C}, {"ADC", 0x89, 0x18},
                      {"OR", 0x8A, 0x30},  {"ADD", 0x8B, 0x14}};

struct R16 {
	const char *name;
	std::vector<uint8_t> m6809;  // immediate form
	uint8_t konami;              // immediate form; postbyte form +1
	bool has_store;
	std::vector<uint8_t> m6809_store;  // the store's immediate slot (its column's base)
	uint8_t konami_store;
};
const R16 kR16[] = {
	{"LDD", {0xCC}, 0x40, true, {0xCD}, 0x58},        {"LDX", {0x8E}, 0x42, true, {0x8F}, 0x59},
	{"LDY", {0x10, 0x8E}, 0x44, true, {0x10, 0x8F}, 0x5A}, {"LDU", {0xCE}, 0x46, true, {0xCF}, 0x5B},
	{"LDS", {0x10, 0xCE}, 0x48, true, {0x10, 0xCF}, 0x5C}, {"CMPD", {0x10, 0x83}, 0x4A, false, {}, 0},
	{"CMPX", {0x8C}, 0x4C, false, {}, 0},             {"CMPY", {0x10, 0x8C}, 0x4E, false, {}, 0},
	{"CMPU", {0x11, 0x83}, 0x50, false, {}, 0},       {"CMPS", {0x11, 0x8C}, 0x52, false, {}, 0},
	{"ADDD", {0xC3}, 0x54, false, {}, 0},             {"SUBD", {0x83}, 0x56, false, {}, 0},
};

struct Rmw {
	const char *name;
	uint8_t m6809;   // direct form; A form 0x40 + low nibble, B 0x50 +
	uint8_t konami;  // A form; B +1, memory +2
};
const Rmw kRmw[] = {{"NEG", 0x00, 0x86}, {"COM", 0x03, 0x83}, {"LSR", 0x04, 0x93}, {"ROR", 0x06, 0x96},
                    {"ASR", 0x07, 0x99}, {"ASL", 0x08, 0x9C}, {"ROL", 0x09, 0xA0}, {"DEC", 0x0A, 0x8C},
                    {"INC", 0x0C, 0x89}, {"TST", 0x0D, 0x90}, {"CLR", 0x0F, 0x80}};

Encoded memory_form(Rng &rng, std::vector<uint8_t> m6809_immediate_column, uint8_t konami_pb, const std::string &name) {
	Mode m;
	Operand op = memory_operand(rng, m);
	std::vector<uint8_t> opc = m == Mode::AbsInd ? column(m6809_immediate_column, Mode::Idx) : column(m6809_immediate_column, m);
	return {cat(opc, op.m6809), cat({konami_pb}, op.konami), false, name + " " + op.text};
}

Encoded random_instruction(Rng &rng) {
	const uint8_t b1 = static_cast<uint8_t>(rng.u32()), b2 = static_cast<uint8_t>(rng.u32());
	switch (rng.below(14)) {
	case 0:
	case 1: {  // 8-bit accumulator operations
		const Acc8 &o = kAcc8[rng.below(10)];
		const bool on_b = rng.one_in(2);
		const uint8_t m = static_cast<uint8_t>(o.m6809_a + (on_b ? 0x40 : 0));
		const uint8_t k = static_cast<uint8_t>(o.konami_a + (on_b ? 1 : 0));
		const std::string name = std::string(o.name) + (on_b ? "B" : "A");
		if (rng.one_in(3)) return {{m, b1}, {k, b1}, false, name + " #"};
		return memory_form(rng, {m}, static_cast<uint8_t>(k + 2), name);
	}
	case 2: {  // 8-bit stores
		const bool on_b = rng.one_in(2);
		return memory_form(rng, {static_cast<uint8_t>(on_b ? 0xC7 : 0x87)}, on_b ? 0x3B : 0x3A, on_b ? "STB" : "STA");
	}
	case 3:
	case 4: {  // 16-bit loads, compares, ADDD, SUBD, stores
		const R16 &o = kR16[rng.below(12)];
		if (o.has_store && rng.one_in(3)) {
			return memory_form(rng, o.m6809_store, o.konami_store, std::string("ST") + (o.name + 2));
		}
		if (rng.one_in(3)) return {cat(o.m6809, {b1, b2}), {o.konami, b1, b2}, false, std::string(o.name) + " #"};
		return memory_form(rng, o.m6809, static_cast<uint8_t>(o.konami + 1), o.name);
	}
	case 5:
	case 6: {  // read-modify-write on A, B or memory
		const Rmw &o = kRmw[rng.below(11)];
		switch (rng.below(3)) {
		case 0: return {{static_cast<uint8_t>(0x40 | o.m6809)}, {o.konami}, false, std::string(o.name) + "A"};
		case 1: return {{static_cast<uint8_t>(0x50 | o.m6809)}, {static_cast<uint8_t>(o.konami + 1)}, false, std::string(o.name) + "B"};
		default: {
			Mode m;
			Operand op = memory_operand(rng, m);
			const uint8_t opc = m == Mode::Dir ? o.m6809 : (m == Mode::Ext ? 0x70 | o.m6809 : 0x60 | o.m6809);
			return {cat({opc}, op.m6809), cat({static_cast<uint8_t>(o.konami + 2)}, op.konami), false,
			        std::string(o.name) + " " + op.text};
		}
		}
	}
	case 7: {  // LEA
		static const uint8_t m6809[4] = {0x30, 0x31, 0x33, 0x32}, konami[4] = {0x08, 0x09, 0x0A, 0x0B};
		static const char *names[4] = {"LEAX", "LEAY", "LEAU", "LEAS"};
		const unsigned w = rng.below(4);
		Operand op = indexed_operand(rng);
		if (rng.one_in(6)) op = {{0x9F, b1, b2}, {0x0F, b1, b2}, "[addr16]"};
		return {cat({m6809[w]}, op.m6809), cat({konami[w]}, op.konami), false, std::string(names[w]) + " " + op.text};
	}
	case 8: {  // inherent
		struct In {
			const char *name;
			uint8_t m6809, konami;
			bool absolute;
		};
		static const In ins[] = {{"ABX", 0x3A, 0xB0, false}, {"DAA", 0x19, 0xB1, false}, {"SEX", 0x1D, 0xB2, false},
		                         {"MUL", 0x3D, 0xB3, false}, {"NOP", 0x12, 0xAE, false}, {"RTS", 0x39, 0x8F, true},
		                         {"RTI", 0x3B, 0x9F, true}};
		const In &i = ins[rng.below(7)];
		return {{i.m6809}, {i.konami}, i.absolute, i.name};
	}
	case 9: {  // CC immediates, pushes and pulls
		struct Im {
			const char *name;
			uint8_t m6809, konami;
		};
		static const Im ims[] = {{"ANDCC", 0x1C, 0x3C}, {"ORCC", 0x1A, 0x3D}, {"PSHS", 0x34, 0x0C},
		                         {"PULS", 0x35, 0x0E},  {"PSHU", 0x36, 0x0D}, {"PULU", 0x37, 0x0F}};
		const Im &i = ims[rng.below(6)];
		const bool pulls_pc = (i.m6809 == 0x35 || i.m6809 == 0x37) && (b1 & 0x80);
		return {{i.m6809, b1}, {i.konami, b1}, pulls_pc, i.name};
	}
	case 10: {  // EXG and TFR within one size
		static const uint8_t wide6809[4] = {1, 2, 3, 4}, wideKonami[4] = {2, 3, 5, 4};  // X Y U S
		unsigned from, to;
		uint8_t m, k;
		if (rng.one_in(3)) {
			from = rng.below(2);
			to = rng.below(2);
			m = static_cast<uint8_t>((8 + from) << 4 | (8 + to));
			k = static_cast<uint8_t>(from << 4 | to);
		} else {
			from = rng.below(4);
			to = rng.below(4);
			m = static_cast<uint8_t>(wide6809[from] << 4 | wide6809[to]);
			k = static_cast<uint8_t>(wideKonami[from] << 4 | wideKonami[to]);
		}
		const bool exg = rng.one_in(2);
		// the Konami TFR names its destination in the high nibble
		if (!exg) k = static_cast<uint8_t>((k & 0x0F) << 4 | k >> 4);
		return {{static_cast<uint8_t>(exg ? 0x1E : 0x1F), m}, {static_cast<uint8_t>(exg ? 0x3E : 0x3F), k}, false,
		        exg ? "EXG" : "TFR"};
	}
	case 11: {  // short branches
		const unsigned c = rng.below(16);
		const uint8_t k = static_cast<uint8_t>(((c & 1) ? 0x70 : 0x60) | (c >> 1));
		if (c == 0 && b1 == 0xFE) return random_instruction(rng);  // the self-branch ends the slice
		return {{static_cast<uint8_t>(0x20 | c), b1}, {k, b1}, false, "Bcc " + std::to_string(c)};
	}
	case 12: {  // long branches
		const unsigned c = rng.below(16);
		const uint8_t k = static_cast<uint8_t>(((c & 1) ? 0x78 : 0x68) | (c >> 1));
		if (c == 0) return {{0x16, b1, b2}, {0x68, b1, b2}, false, "LBRA"};
		return {{0x10, static_cast<uint8_t>(0x20 | c), b1, b2}, {k, b1, b2}, false, "LBcc " + std::to_string(c)};
	}
	default: {  // JMP
		Mode m;
		Operand op = memory_operand(rng, m);
		const uint8_t opc = m == Mode::Dir ? 0x0E : (m == Mode::Ext ? 0x7E : 0x6E);
		return {cat({opc}, op.m6809), cat({0xA8}, op.konami), true, "JMP " + op.text};
	}
	}
}

// ---- running one encoding ---------------------------------------------------

struct Outcome {
	uint32_t d, x, y, u, s, dp, pc;
	uint8_t cc, wait_flags;
	std::vector<host::Access> log;
};

std::vector<uint8_t> g_memory;

// Data memory from the case's image; the code sits in the fetch images of a
// split window, so the two encodings see identical data.
void prepare_bus(const std::vector<uint8_t> &code) {
	host::reset();
	host::Space &bus = host::bus16();
	bus.set_mode(host::FetchMode::Split);
	bus.ram = g_memory;
	bus.rom_image.assign(0x10000, 0x12);
	bus.operand_image.assign(0x10000, 0x12);
	for (size_t i = 0; i < code.size(); ++i) bus.rom_image[kStart + i] = bus.operand_image[kStart + i] = code[i];
	bus.make_current();
}

template <class Regs>
Outcome outcome(const Regs &r, size_t length, bool absolute_pc) {
	Outcome o;
	o.d = r.d & 0xFFFF;
	o.x = r.x & 0xFFFF;
	o.y = r.y & 0xFFFF;
	o.u = r.u & 0xFFFF;
	o.s = r.s & 0xFFFF;
	o.dp = r.dp & 0xFF00;
	o.pc = absolute_pc ? r.pc & 0xFFFF : (r.pc - (kStart + length)) & 0xFFFF;
	o.cc = r.cc;
	o.wait_flags = r.wait_flags;
	for (const host::Access &a : host::log())
		if (a.op == host::Op::Read || a.op == host::Op::Write) o.log.push_back(a);
	return o;
}

Outcome run_m6809(const std::vector<uint8_t> &image, const Encoded &e) {
	prepare_bus(e.m6809);
	m6809_Regs r;
	std::memcpy(&r, image.data(), sizeof r);
	m6809_set_context(&r);
	host::log_clear();
	host::log_enable(true);
	m6809_execute(0);
	host::log_enable(false);
	m6809_get_context(&r);
	return outcome(r, e.m6809.size(), e.absolute_pc);
}

Outcome run_konami(const std::vector<uint8_t> &image, const Encoded &e) {
	prepare_bus(e.konami);
	konami_Regs r;
	std::memcpy(&r, image.data(), sizeof r);
	konami_set_context(&r);
	host::log_clear();
	host::log_enable(true);
	konami_execute(0);
	host::log_enable(false);
	konami_get_context(&r);
	return outcome(r, e.konami.size(), e.absolute_pc);
}

// A context image both cores read alike: random registers, PC at the code,
// no line asserted, nothing owed, no wait, no callback.
std::vector<uint8_t> random_image(Rng &rng) {
	std::vector<uint8_t> bytes(sizeof(konami_Regs));
	rng.fill(bytes);
	konami_Regs r;
	std::memcpy(&r, bytes.data(), sizeof r);
	r.pc = kStart;
	r.prev_pc = 0;
	r.d &= 0xFFFF;
	r.x &= 0xFFFF;
	r.y &= 0xFFFF;
	r.u &= 0xFFFF;
	r.s &= 0xFFFF;
	r.dp &= 0xFF00;
	r.irq_line[0] = r.irq_line[1] = 0;
	r.nmi_line = 0;
	r.pending_cycles = 0;
	r.irq_ack = nullptr;
	r.wait_flags &= KONAMI_NMI_ARMED;
	std::memcpy(bytes.data(), &r, sizeof r);
	return bytes;
}

std::string describe(const Outcome &o) {
	char text[160];
	std::snprintf(text, sizeof text, "D=%04X X=%04X Y=%04X U=%04X S=%04X DP=%02X CC=%02X PC%s%04X wait=%02X", o.d, o.x,
	              o.y, o.u, o.s, o.dp >> 8, o.cc, "+", o.pc, o.wait_flags);
	return std::string(text) + " " + host::to_string(o.log);
}

std::string hex(const std::vector<uint8_t> &bytes) {
	std::string s;
	char b[4];
	for (uint8_t x : bytes) {
		std::snprintf(b, sizeof b, "%02X ", x);
		s += b;
	}
	return s;
}

TEST(KonamiVsM6809, SharedInstructionsAgree) {
	Rng rng(0x5000C0DEu);
	int failures = 0, cases = 0;
	for (int i = 0; i < 6000 && failures < 8; ++i) {
		g_memory.assign(0x10000, 0);
		rng.fill(g_memory);
		const std::vector<uint8_t> image = random_image(rng);
		const Encoded e = random_instruction(rng);
		const Outcome m = run_m6809(image, e);
		const Outcome k = run_konami(image, e);
		++cases;
		const bool same = m.d == k.d && m.x == k.x && m.y == k.y && m.u == k.u && m.s == k.s && m.dp == k.dp &&
		                  m.pc == k.pc && m.cc == k.cc && m.wait_flags == k.wait_flags && m.log == k.log;
		if (!same) {
			++failures;
			ADD_FAILURE() << e.text << "\n  6809   [" << hex(e.m6809) << "] " << describe(m) << "\n  Konami [" << hex(e.konami)
			              << "] " << describe(k);
		}
	}
	EXPECT_EQ(failures, 0);
	EXPECT_EQ(cases, 6000);
}

// One program in both encodings, from one context: a loop that sums a table
// through auto-increment indexing and stacks its partial results.
TEST(KonamiVsM6809, ProgramAgrees) {
	// 6809: LDX #$2000; LDB #8; CLRA; loop: ADDA ,X+; PSHS A; DECB; BNE loop; STA $3000; NOP
	const Encoded program = {
		{0x8E, 0x20, 0x00, 0xC6, 0x08, 0x4F, 0xAB, 0x80, 0x34, 0x02, 0x5A, 0x26, 0xF9, 0xB7, 0x30, 0x00},
		{0x42, 0x20, 0x00, 0x11, 0x08, 0x80, 0x16, 0x20, 0x0C, 0x02, 0x8D, 0x63, 0xF9, 0x3A, 0x07, 0x30, 0x00},
		false,
		"sum loop"};
	g_memory.assign(0x10000, 0);
	for (int i = 0; i < 8; ++i) g_memory[0x2000 + i] = static_cast<uint8_t>(0x11 * (i + 1));
	Rng rng(7);
	const std::vector<uint8_t> image = random_image(rng);
	auto run = [&](bool konami) {
		prepare_bus(konami ? program.konami : program.m6809);
		if (konami) {
			konami_Regs r;
			std::memcpy(&r, image.data(), sizeof r);
			konami_set_context(&r);
		} else {
			m6809_Regs r;
			std::memcpy(&r, image.data(), sizeof r);
			m6809_set_context(&r);
		}
		host::log_clear();
		host::log_enable(true);
		const uint16_t stop = static_cast<uint16_t>(kStart + (konami ? program.konami.size() : program.m6809.size()));
		for (int n = 0; n < 200; ++n) {
			if ((konami ? konami_get_pc() : m6809_get_pc()) == stop) break;
			konami ? konami_execute(0) : m6809_execute(0);
		}
		host::log_enable(false);
		if (konami) {
			konami_Regs r;
			konami_get_context(&r);
			return outcome(r, program.konami.size(), false);
		}
		m6809_Regs r;
		m6809_get_context(&r);
		return outcome(r, program.m6809.size(), false);
	};
	const Outcome m = run(false);
	const Outcome k = run(true);
	EXPECT_EQ(m.d >> 8, (0x11u * 36) & 0xFF);
	EXPECT_EQ(m.pc, 0u);
	EXPECT_EQ(describe(m), describe(k));
}

}  // namespace
