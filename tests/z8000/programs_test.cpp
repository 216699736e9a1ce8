// Whole programs of our own, put together by a small encoder, with the
// memory, registers and cycle totals they must leave, worked out from the
// instructions' definitions and cycle counts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "z8000_fixture.h"

namespace z8ktest {
namespace {

// Just enough of an assembler: instruction words, labels and the three
// kinds of relative displacement.
class Encoder {
public:
	explicit Encoder(uint16_t org) : org_(org) {}

	uint16_t here() const { return static_cast<uint16_t>(org_ + 2 * words_.size()); }
	void label(const std::string &name) { labels_[name] = here(); }
	const std::vector<uint16_t> &words() {
		for (const Fix &f : fixes_) {
			const int target = labels_.at(f.label);
			const int after = f.at + 2;
			uint16_t &w = words_[(f.at - org_) / 2];
			switch (f.kind) {
			case 'j': w = static_cast<uint16_t>(w | ((target - after) / 2 & 0xFF)); break;
			case 'd': w = static_cast<uint16_t>(w | ((after - target) / 2 & 0x7F)); break;
			case 'c': w = static_cast<uint16_t>(w | ((after - target) / 2 & 0xFFF)); break;
			}
		}
		fixes_.clear();
		return words_;
	}

	void emit(uint16_t w) { words_.push_back(w); }
	void emit(uint16_t w, uint16_t x) { emit(w), emit(x); }
	static uint16_t rr(unsigned op, unsigned n2, unsigned n3) { return static_cast<uint16_t>(op << 8 | n2 << 4 | n3); }

	void ldk(unsigned r, unsigned v) { emit(rr(0xBD, r, v)); }
	void ld_imm(unsigned r, uint16_t v) { emit(rr(0x21, 0, r), v); }
	void ld_ir(unsigned r, unsigned a) { emit(rr(0x21, a, r)); }        // LD Rr,@Ra
	void st_ir(unsigned a, unsigned r) { emit(rr(0x2F, a, r)); }        // LD @Ra,Rr
	void ld_ba(unsigned r, unsigned a, uint16_t d) { emit(rr(0x31, a, r), d); }
	void st_ba(unsigned a, uint16_t d, unsigned r) { emit(rr(0x33, a, r), d); }
	void st_da(uint16_t addr, unsigned r) { emit(rr(0x6F, 0, r), addr); }
	void ldb_ir(unsigned rb, unsigned a) { emit(rr(0x20, a, rb)); }
	void cp(unsigned d, unsigned s) { emit(rr(0x8B, s, d)); }
	void addb(unsigned d, unsigned s) { emit(rr(0x80, s, d)); }
	void adcb(unsigned d, unsigned s) { emit(rr(0xB4, s, d)); }
	void inc(unsigned r, unsigned n) { emit(rr(0xA9, r, n - 1)); }
	void push(unsigned sp, unsigned r) { emit(rr(0x93, sp, r)); }
	void pop(unsigned r, unsigned sp) { emit(rr(0x97, sp, r)); }
	void ldirb(unsigned dst, unsigned src, unsigned count) { emit(rr(0xBA, src, 1), static_cast<uint16_t>(count << 8 | dst << 4)); }
	void ret() { emit(0x9E08); }
	void halt() { emit(0x7A00); }
	void jr(unsigned cc, const std::string &l) { fix('j', l), emit(static_cast<uint16_t>(0xE000 | cc << 8)); }
	void djnz(unsigned r, const std::string &l) { fix('d', l), emit(static_cast<uint16_t>(0xF080 | r << 8)); }
	void calr(const std::string &l) { fix('c', l), emit(0xD000); }

private:
	struct Fix {
		char kind;
		uint16_t at;
		std::string label;
	};
	void fix(char kind, const std::string &l) { fixes_.push_back({kind, here(), l}); }
	uint16_t org_;
	std::vector<uint16_t> words_;
	std::map<std::string, uint16_t> labels_;
	std::vector<Fix> fixes_;
};

// Runs until HALT, one instruction per call, and returns the cycles.
int run_to_halt() {
	int cycles = 0;
	for (int n = 0; n < 100000 && !(z8000_get_reg(Z8000_R_REQUEST) & Z8000_REQ_HALT); ++n) cycles += z8000_execute(0);
	return cycles;
}

// A bubble sort of six signed words.
TEST_F(Z8000Test, bubble_sort_program) {
	Encoder a(kStart);
	a.ldk(4, 5);                 // 5
	a.label("outer");
	a.ld_imm(1, 0x0600);         // 7
	a.ldk(5, 5);                 // 5
	a.label("inner");
	a.ld_ir(2, 1);               // 7
	a.ld_ba(3, 1, 2);            // 14
	a.cp(2, 3);                  // 4
	a.jr(2, "noswap");           // 6, LE
	a.st_ir(1, 3);               // 8
	a.st_ba(1, 2, 2);            // 14
	a.label("noswap");
	a.inc(1, 2);                 // 4
	a.djnz(5, "inner");          // 11
	a.djnz(4, "outer");          // 11
	a.halt();                    // 8
	put_words(kStart, a.words());
	put_words(0x0600, {5, static_cast<uint16_t>(-3), 9, 0, 7, static_cast<uint16_t>(-1)});
	z8000_set_pc(kStart);
	set_fcw(SYS);
	// 5 passes of 5 compares, 8 inversions to swap
	EXPECT_EQ(run_to_halt(), 5 + 5 * (7 + 5) + 25 * (7 + 14 + 4 + 6 + 4 + 11) + 8 * (8 + 14) + 5 * 11 + 8);
	const std::vector<uint16_t> sorted = {static_cast<uint16_t>(-3), static_cast<uint16_t>(-1), 0, 5, 7, 9};
	for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(word_at(0x0600 + 2 * i), sorted[i]) << i;
	EXPECT_EQ(reg(1), 0x060A);
	EXPECT_EQ(reg(2), 7);
	EXPECT_EQ(reg(3), 9);
	EXPECT_EQ(reg(4), 0);
	EXPECT_EQ(reg(5), 0);
	EXPECT_EQ(fcw(), SYS | C);  // the last compare borrowed, INC kept C
	EXPECT_EQ(z8000_get_pc(), a.here());
}

// A block copy, then a 16-bit sum of the copied bytes in a subroutine that
// saves its pointer on the stack.
TEST_F(Z8000Test, copy_and_checksum_program) {
	Encoder a(kStart);
	a.ld_imm(15, 0x8000);        // 7
	a.ld_imm(1, 0x0700);         // 7
	a.ld_imm(3, 0x0780);         // 7
	a.ldk(2, 8);                 // 5
	a.ldirb(3, 1, 2);            // 8 x 11
	a.ld_imm(1, 0x0780);         // 7
	a.ldk(2, 8);                 // 5
	a.calr("sum");               // 10
	a.st_da(0x07F0, 4);          // 11
	a.halt();                    // 8
	a.label("sum");
	a.push(15, 1);               // 9
	a.ldk(4, 0);                 // 5
	a.label("loop");
	a.ldb_ir(13, 1);             // 7, RL5
	a.addb(12, 13);              // 4, RL4 += RL5
	a.adcb(4, 0);                // 5, RH4 += RH0 + C
	a.inc(1, 1);                 // 4
	a.djnz(2, "loop");           // 11
	a.pop(1, 15);                // 8
	a.ret();                     // 10
	put_words(kStart, a.words());
	const uint8_t text[8] = {'Z', '8', '0', '0', '2', ' ', 'o', 'k'};
	for (unsigned i = 0; i < 8; ++i) mem().set_byte(0x0700 + i, text[i]);
	z8000_set_pc(kStart);
	set_fcw(SYS);
	EXPECT_EQ(run_to_halt(), 7 + 7 + 7 + 5 + 8 * 11 + 7 + 5 + 10 + 11 + 8 + 9 + 5 + 8 * (7 + 4 + 5 + 4 + 11) + 8 + 10);
	for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(mem().byte_at(0x0780 + i), text[i]);
	EXPECT_EQ(word_at(0x07F0), 542);
	EXPECT_EQ(reg(1), 0x0780);
	EXPECT_EQ(reg(2), 0);
	EXPECT_EQ(reg(3), 0x0788);
	EXPECT_EQ(reg(4), 542);
	EXPECT_EQ(reg(5), 'k');
	EXPECT_EQ(reg(15), 0x8000);
	EXPECT_EQ(fcw(), SYS);
	EXPECT_EQ(word_at(0x7FFE), kStart + 2 * 13);  // the return address CALR pushed
}

}  // namespace
}  // namespace z8ktest
