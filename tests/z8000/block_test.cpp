// Block transfer, compare, translate and I/O: every form run element by
// element with an interrupt raised in the middle (its frame holds the
// instruction's address), a count of 0 running 65536 elements, and the
// special I/O forms leaving the ports alone.
#include <gtest/gtest.h>

#include <vector>

#include "z8000_fixture.h"

namespace z8ktest {
namespace {

constexpr uint16_t kPsap = 0x2000, kHandler = 0x3000;

// Registers: R1 source (nibble 2), R2 counter (nibble 5), R3 destination
// (nibble 6), RH4 / R4 the compared register.
struct Form {
	const char *name;
	uint16_t op, second;  // first and second word
	bool repeats;         // runs all elements in one instruction
	int elements;         // elements it moves before it ends (counter 4)
	bool ports;           // touches ports
};

class Blocks : public Z8000Test {
public:
	void SetUp() override {
		Z8000Test::SetUp();
		z8000_set_reg(Z8000_R_PSAP, kPsap);
		put_word(kPsap + 0x18, SYS);
		put_word(kPsap + 0x1A, kHandler);
		put_word(kHandler, 0x8D07);
		set_reg(15, 0x8000);
		for (uint32_t a = 0x4000; a < 0x4100; ++a) mem().set_byte(a, static_cast<uint8_t>(a * 7 + 1));
	}
};

// With a counter of 4 each repeating form runs four executions of the
// instruction; an NVI raised after the second is entered before the third
// with the instruction's address in its frame.
TEST_F(Blocks, repeating_forms_run_element_by_element_and_take_interrupts_between) {
	const Form forms[] = {
		{"LDIRB", 0xBA11, 0x0230, true, 4, false},  {"LDIR", 0xBB11, 0x0230, true, 4, false},
		{"LDDRB", 0xBA19, 0x0230, true, 4, false},  {"LDDR", 0xBB19, 0x0230, true, 4, false},
		{"CPIRB", 0xBA14, 0x0240, true, 4, false},  {"CPIR", 0xBB14, 0x0240, true, 4, false},
		{"CPDRB", 0xBA1C, 0x0230, true, 4, false},  {"CPSIRB", 0xBA16, 0x0230, true, 4, false},
		{"CPSDR", 0xBB1E, 0x0230, true, 4, false},  {"TRIRB", 0xB814, 0x0230, true, 4, false},
		{"TRDRB", 0xB81C, 0x0230, true, 4, false},  {"TRTIRB", 0xB816, 0x0230, true, 4, false},
		{"TRTDRB", 0xB81E, 0x0230, true, 4, false}, {"INIRB", 0x3A10, 0x0230, true, 4, true},
		{"INIR", 0x3B10, 0x0230, true, 4, true},    {"INDRB", 0x3A18, 0x0230, true, 4, true},
		{"SINIRB", 0x3A11, 0x0230, true, 4, false}, {"SINDR", 0x3B19, 0x0230, true, 4, false},
		{"OTIRB", 0x3A12, 0x0230, true, 4, true},   {"OTDR", 0x3B1A, 0x0230, true, 4, true},
		{"SOTIRB", 0x3A13, 0x0230, true, 4, false}, {"SOTDR", 0x3B1B, 0x0230, true, 4, false},
		{"CPDR", 0xBB1C, 0x0240, true, 4, false},   {"CPSIR", 0xBB16, 0x0230, true, 4, false},
		{"CPSDRB", 0xBA1E, 0x0230, true, 4, false}, {"INDR", 0x3B18, 0x0230, true, 4, true},
		{"SINIR", 0x3B11, 0x0230, true, 4, false},  {"SINDRB", 0x3A19, 0x0230, true, 4, false},
		{"OTIR", 0x3B12, 0x0230, true, 4, true},    {"OTDRB", 0x3A1A, 0x0230, true, 4, true},
		{"SOTIR", 0x3B13, 0x0230, true, 4, false},  {"SOTDRB", 0x3A1B, 0x0230, true, 4, false},
	};
	for (const Form &f : forms) {
		SCOPED_TRACE(f.name);
		SetUp();
		int port_calls = 0;
		host::ports().on_in = [&](uint32_t p) { ++port_calls; return static_cast<int>(p & 0xFF); };
		host::ports().on_out = [&](uint32_t, uint32_t) { ++port_calls; };
		set_reg(1, 0x4010);
		set_reg(2, 4);
		set_reg(3, 0x4080);
		set_reg(4, 0xFFFF);  // never equal: the compares run to the end
		z8000_set_reg(Z8000_R_FCW, SYS | NVIE);
		put_words(kStart, {f.op, f.second, 0x8D07});
		z8000_set_pc(kStart);
		EXPECT_EQ(step(), f.op >> 8 == 0xB8 ? 25 : (f.op >> 8 == 0x3A || f.op >> 8 == 0x3B ? 21 : 11));
		EXPECT_EQ(z8000_get_pc(), kStart) << "steps back over itself";
		EXPECT_EQ(reg(2), 3);
		step();
		EXPECT_EQ(reg(2), 2);
		z8000_set_irq_line(Z8000_INT_NVI, 1);
		ack_script().push_back(0x0800);
		step();  // entry, then the handler's NOP
		EXPECT_EQ(z8000_get_pc(), kHandler + 2);
		EXPECT_EQ(word_at(reg(15) + 4), kStart) << "the frame returns to the block instruction";
		EXPECT_EQ(reg(2), 2);
		// back to the instruction, as IRET would
		z8000_set_irq_line(Z8000_INT_NVI, 0);
		z8000_set_reg(Z8000_R_REQUEST, 0);
		z8000_set_reg(Z8000_R_FCW, SYS);
		set_reg(15, 0x8000);
		z8000_set_pc(kStart);
		step();
		EXPECT_EQ(reg(2), 1);
		EXPECT_EQ(z8000_get_pc(), kStart);
		step();
		EXPECT_EQ(reg(2), 0);
		EXPECT_EQ(z8000_get_pc(), kStart + 4) << "ends after the last element";
		EXPECT_TRUE(fcw() & V);
		const bool dec = (f.op & 8) != 0;
		const int size = (f.op >> 8 == 0xBB || f.op >> 8 == 0x3B) ? 2 : 1;
		if (f.op >> 8 != 0xB8) {
			EXPECT_EQ(reg(1), dec ? 0x4010 - 4 * size : 0x4010 + 4 * size);
		} else {
			EXPECT_EQ(reg(1) & (f.op & 2 ? 0x00FF : 0xFFFF), (dec ? 0x4010 - 4 : 0x4010 + 4) & (f.op & 2 ? 0x00FF : 0xFFFF));
		}
		EXPECT_EQ(port_calls > 0, f.ports);
		host::ports().on_in = nullptr;
		host::ports().on_out = nullptr;
		TearDown();
	}
}

// The forms that do not repeat move one element and go on, whatever the
// counter: the compares and translates of their own opcodes, and the
// transfer and I/O forms with nibble 7 not 0.
TEST_F(Blocks, single_element_forms) {
	const struct { const char *name; uint16_t op, second; } forms[] = {
		{"CPIB", 0xBA10, 0x0240}, {"CPI", 0xBB10, 0x0240},   {"CPDB", 0xBA18, 0x0240}, {"CPD", 0xBB18, 0x0240},
		{"CPSIB", 0xBA12, 0x0230}, {"CPSI", 0xBB12, 0x0230}, {"CPSDB", 0xBA1A, 0x0230}, {"CPSD", 0xBB1A, 0x0230},
		{"TRIB", 0xB810, 0x0230}, {"TRDB", 0xB818, 0x0230}, {"TRTIB", 0xB812, 0x0230}, {"TRTDB", 0xB81A, 0x0230},
		{"LDIB", 0xBA11, 0x0238}, {"LDD", 0xBB19, 0x0238},   {"INIB", 0x3A10, 0x0238}, {"IND", 0x3B18, 0x0238},
		{"SINI", 0x3B11, 0x0238}, {"OUTIB", 0x3A12, 0x0238}, {"OUTD", 0x3B1A, 0x0238}, {"SOUTDB", 0x3A1B, 0x0238},
	};
	for (const auto &f : forms) {
		SCOPED_TRACE(f.name);
		set_reg(1, 0x4010);
		set_reg(2, 4);
		set_reg(3, 0x4080);
		set_reg(4, 0xFFFF);
		put_words(kStart, {f.op, f.second});
		z8000_set_pc(kStart);
		step();
		EXPECT_EQ(z8000_get_pc(), kStart + 4);
		EXPECT_EQ(reg(2), 3);
		EXPECT_FALSE(fcw() & V);
	}
}

// What the elements do: copies, translations and port transfers land
// where they should, element after element.
TEST_F(Blocks, element_effects) {
	// LDIR: three words 4010h.. to 4080h..
	set_reg(1, 0x4010);
	set_reg(2, 3);
	set_reg(3, 0x4080);
	put_words(kStart, {0xBB11, 0x0230});
	z8000_set_pc(kStart);
	EXPECT_EQ(step() + step() + step(), 33);
	for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(word_at(0x4080 + 2 * i), word_at(0x4010 + 2 * i));
	EXPECT_EQ(reg(1), 0x4016);
	EXPECT_EQ(reg(3), 0x4086);

	// TRIRB through a table at 4000h: bytes 4040h.. replaced
	std::vector<uint8_t> before;
	for (unsigned i = 0; i < 3; ++i) before.push_back(mem().byte_at(0x4040 + i));
	set_reg(1, 0x4040);
	set_reg(2, 3);
	set_reg(3, 0x4000);
	put_words(kStart, {0xB814, 0x0230});
	z8000_set_pc(kStart);
	step();
	step();
	step();
	for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(mem().byte_at(0x4040 + i), mem().byte_at(0x4000 + before[i])) << i;

	// INIRB reads ports n, n+1, n+2 into memory
	std::vector<uint32_t> read_ports;
	host::ports().on_in = [&](uint32_t p) {
		read_ports.push_back(p);
		return static_cast<int>(0x90 + (p & 15));
	};
	set_reg(1, 0x0045);
	set_reg(2, 3);
	set_reg(3, 0x4090);
	put_words(kStart, {0x3A10, 0x0230});
	z8000_set_pc(kStart);
	step();
	step();
	step();
	EXPECT_EQ(read_ports, (std::vector<uint32_t>{0x45, 0x46, 0x47}));
	EXPECT_EQ(mem().byte_at(0x4090), 0x95);
	EXPECT_EQ(mem().byte_at(0x4092), 0x97);

	// OTIR: words go out low byte first, port then port + 1
	std::vector<std::pair<uint32_t, uint32_t>> out;
	host::ports().on_out = [&](uint32_t p, uint32_t d) { out.push_back({p, d}); };
	put_word(0x40A0, 0x1234);
	set_reg(1, 0x40A0);
	set_reg(2, 1);
	set_reg(3, 0xFFFF);
	put_words(kStart, {0x3B12, 0x0230});
	z8000_set_pc(kStart);
	step();
	EXPECT_EQ(out, (std::vector<std::pair<uint32_t, uint32_t>>{{0xFFFF, 0x34}, {0x0000, 0x12}}));
	host::ports().on_in = nullptr;
	host::ports().on_out = nullptr;
}

// Compares stop when their condition holds; the non-repeating forms step
// once; TRTIRB does not stop at a non-zero byte.
TEST_F(Blocks, compare_conditions_and_single_steps) {
	put_word(0x4010, 0x1122);
	put_word(0x4012, 0x3344);
	// CPIR R4 = 3344h, condition EQ (6): found at the second element
	set_reg(1, 0x4010);
	set_reg(2, 10);
	set_reg(4, 0x3344);
	put_words(kStart, {0xBB14, 0x0246});
	z8000_set_pc(kStart);
	step();
	EXPECT_EQ(z8000_get_pc(), kStart);
	step();
	EXPECT_EQ(z8000_get_pc(), kStart + 4);
	EXPECT_TRUE(fcw() & Zf);
	EXPECT_FALSE(fcw() & V);
	EXPECT_EQ(reg(2), 8);
	// CPDB with condition 0: Z always clear, the counter still steps
	set_reg(1, 0x4010);
	set_reg(2, 5);
	set_fcw(SYS | Zf);
	put_words(kStart, {0xBA18, 0x0240});
	z8000_set_pc(kStart);
	step();
	EXPECT_EQ(z8000_get_pc(), kStart + 4);
	EXPECT_FALSE(fcw() & Zf);
	EXPECT_EQ(reg(2), 4);
	EXPECT_EQ(reg(1), 0x400F);
	// LDIRB with nibble 7 = 8 copies one byte and does not repeat
	set_reg(1, 0x4010);
	set_reg(2, 5);
	set_reg(3, 0x4090);
	put_words(kStart, {0xBA11, 0x0238});
	z8000_set_pc(kStart);
	step();
	EXPECT_EQ(z8000_get_pc(), kStart + 4);
	EXPECT_EQ(reg(2), 4);
	EXPECT_EQ(mem().byte_at(0x4090), 0x11);
	// TRTIRB runs to the end of the counter whatever the bytes
	set_reg(1, 0x4010);
	set_reg(2, 3);
	set_reg(3, 0x4000);
	put_words(kStart, {0xB816, 0x0230});
	z8000_set_pc(kStart);
	int n = 0;
	do {
		step();
		++n;
	} while (z8000_get_pc() == kStart && n < 10);
	EXPECT_EQ(n, 3);
}

// A counter of 0 runs 65536 elements; V is set only by the last.
TEST_F(Blocks, a_count_of_zero_runs_65536_elements) {
	set_reg(1, 0x0000);
	set_reg(2, 0);
	set_reg(3, 0x0000);
	put_words(kStart, {0xBA11, 0x0230});  // LDIRB onto itself: memory unchanged
	z8000_set_pc(kStart);
	int n = 0;
	bool v_early = false;
	do {
		step();
		++n;
		if (z8000_get_pc() == kStart && (fcw() & V)) v_early = true;
	} while (z8000_get_pc() == kStart && n < 70000);
	EXPECT_EQ(n, 65536);
	EXPECT_FALSE(v_early);
	EXPECT_TRUE(fcw() & V);
	EXPECT_EQ(reg(2), 0);
}

// Special input loads 0 and special output does nothing, neither touching
// a port; the direct forms use the port of the second word, a word from
// port FFFFh takes its high byte from port 0000h.
TEST_F(Blocks, direct_and_special_io) {
	std::vector<uint32_t> ports_seen;
	host::ports().on_in = [&](uint32_t p) {
		ports_seen.push_back(p);
		return static_cast<int>(p == 0 ? 0xAB : 0xCD);
	};
	host::ports().on_out = [&](uint32_t p, uint32_t) { ports_seen.push_back(p | 0x10000); };
	set_reg(5, 0x7777);
	run({0x3B55, 0x1234});  // SIN R5,1234h
	EXPECT_EQ(reg(5), 0);
	run({0x3A57, 0x1234});  // SOUTB
	run({0x3B57, 0x1234});  // SOUT
	run({0x3A55, 0x1234});  // SINB RH5
	EXPECT_TRUE(ports_seen.empty());
	EXPECT_EQ(run({0x3B54, 0xFFFF}), 12);  // IN R5,FFFFh
	EXPECT_EQ(reg(5), 0xABCD);
	EXPECT_EQ(ports_seen, (std::vector<uint32_t>{0xFFFF, 0x0000}));
	ports_seen.clear();
	set_reg(6, 0x0042);
	run({0x3D65 + 0x0000});  // IN R5,@R6
	EXPECT_EQ(ports_seen, (std::vector<uint32_t>{0x42, 0x43}));
	host::ports().on_in = nullptr;
	host::ports().on_out = nullptr;
}

}  // namespace
}  // namespace z8ktest
