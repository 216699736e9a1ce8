// Cycle charges of every opcode that has a handler, against an oracle
// built from the cost tables of the instruction set (not from the
// handlers), for the data-dependent charges in both directions.
#include <map>
#include <set>
#include <string>

#include "cpu/toln/toln_decode.h"
#include "cpu/toln/toln_handlers.h"
#include "toln_fixture.h"

namespace toln_test {
namespace {

using toln::Cls;
using toln::Decoded;
using toln::Op;
using toln::Sz;

// The 68000's effective-address calculation times.
int ea_time(Cls c, Sz s) {
	// A long operand takes two 16-bit bus accesses instead of one, so each row's long figure is
	// its word figure plus 4. Byte operands share the word column.
	const bool l = s == Sz::L;
	switch (c) {
	case Cls::AnI: case Cls::AnPI: case Cls::A7PI: case Cls::Imm: return l ? 8 : 4;
	case Cls::AnPD: case Cls::A7PD: return l ? 10 : 6;
	case Cls::AnD16: case Cls::AbsW: case Cls::PcD16: return l ? 12 : 8;
	case Cls::AnX: case Cls::PcX: return l ? 14 : 10;
	case Cls::AbsL: return l ? 16 : 12;
	// Register-direct operands need no bus access. An unlisted class also ends up here as 0 and
	// raises no error.
	default: return 0;
	}
}

// MOVE's destination column (byte and word, long).
int move_destination(Cls c, Sz s) {
	// Predecrement costs the same as (An) here, 4 or 8, whereas ea_time charges 6 or 10 for it as
	// a source. A class outside the table makes at() throw instead of passing as a free
	// destination.
	static const std::map<Cls, std::pair<int, int>> table = {
		{Cls::Dn, {0, 0}}, {Cls::AnI, {4, 8}}, {Cls::AnPI, {4, 8}}, {Cls::A7PI, {4, 8}}, {Cls::AnPD, {4, 8}},
		{Cls::A7PD, {4, 8}}, {Cls::AnD16, {8, 12}}, {Cls::AbsW, {8, 12}}, {Cls::AnX, {10, 14}}, {Cls::AbsL, {12, 16}}};
	const auto &e = table.at(c);
	return s == Sz::L ? e.second : e.first;
}

// JMP and JSR by control class.
int jump_time(Cls c) {
	static const std::map<Cls, int> table = {{Cls::AnI, 8},   {Cls::AnD16, 10}, {Cls::AnX, 14}, {Cls::AbsW, 10},
	                                         {Cls::AbsL, 12}, {Cls::PcD16, 10}, {Cls::PcX, 14}};
	return table.at(c);
}

// The maker's conditions over N, Z, V, C.
bool condition_true(unsigned cond, unsigned ccr) {
	// Conversion to bool turns each masked bit into plain true or false. Without it, n == v would
	// compare 8 with 2 and fail when both flags are set. Callers may pass the whole SR, since only
	// the low four bits are read.
	const bool c = ccr & 1, v = ccr & 2, z = ccr & 4, n = ccr & 8;
	// Indexed by the opcode's 4-bit condition field, with each odd entry the negation of the even
	// one before it. With all flags set, entry 12 (n == v) is true, 14 is false because Z is set,
	// and 15 is true.
	const bool table[16] = {true, false, !c && !z, c || z, !c, c, !z, z, !v, v, !n, n, n == v, n != v,
	                        !z && n == v, z || n != v};
	return table[cond];
}

// MOVE from SR is left out because the 68000 allows it in user mode.
bool privileged(Op op) {
	return op == Op::move_to_sr || op == Op::andi_sr || op == Op::ori_sr || op == Op::eori_sr || op == Op::rte ||
	       op == Op::stop || op == Op::reset || op == Op::move_to_usp || op == Op::move_from_usp;
}

// Cycles of one opcode from state `sr`, or -1 when the oracle has no row.
// `dn` is the value of every data register; memory operands and extension
// words are 0.
int oracle(uint32_t opcode, const Decoded &d, uint16_t sr, uint32_t dn) {
	// This must come before the switch: in user mode the exception replaces the instruction, so
	// STOP costs 38 there and not its own 4.
	if (privileged(d.op) && !(sr & 0x2000)) return 38;
	switch (d.op) {
	case Op::illegal: return 34;
	case Op::line_a:
	case Op::line_f: return 4;
	case Op::nop: return 4;
	case Op::trap: return 38;
	case Op::stop: return 4;
	case Op::rte: return 20;
	case Op::rts: return 16;
	case Op::andi_ccr: case Op::ori_ccr: case Op::eori_ccr:
	case Op::andi_sr: case Op::ori_sr: case Op::eori_sr: return 20;
	case Op::move_to_sr:
	case Op::move_to_ccr: return 12 + ea_time(d.src, Sz::W);
	case Op::move_from_sr: return d.dst == Cls::Dn ? 6 : 8 + ea_time(d.dst, Sz::W);
	case Op::jmp: return jump_time(d.src);
	// The 8 on top of JMP pays for pushing the two words of the return address.
	case Op::jsr: return jump_time(d.src) + 8;
	case Op::bra: return 10;
	case Op::bsr: return 18;
	// An untaken branch with a word displacement costs 4 more than the byte form, as it still has
	// an extension word to get past.
	case Op::bcc: return condition_true(d.cond, sr) ? 10 : d.size == Sz::B ? 8 : 12;
	case Op::ori: case Op::andi: case Op::eori:
		if (d.dst == Cls::Dn) return d.size != Sz::L ? 8 : d.op == Op::andi ? 14 : 16;
		return (d.size != Sz::L ? 12 : 20) + ea_time(d.dst, d.size);
	case Op::move:
		if (d.size == Sz::B && d.src == Cls::An) return 4 + move_destination(d.dst, Sz::B);
		return 4 + ea_time(d.src, d.size) + move_destination(d.dst, d.size);
	case Op::movea: return 4 + ea_time(d.src, d.size);
	case Op::moveq: return 4;
	case Op::add_to_dn: case Op::sub_to_dn: {
		if (d.size == Sz::B && d.src == Cls::An) return 4;
		// Immediates count as registers for the long base, and ea_time then adds their fetch:
		// ADD.L #n,D0 is 8 + 8 = 16, while ADD.L (A0),D0 is 6 + 8 = 14.
		const bool reg = d.src == Cls::Dn || d.src == Cls::An || d.src == Cls::Imm;
		return (d.size == Sz::L ? (reg ? 8 : 6) : 4) + ea_time(d.src, d.size);
	}
	case Op::add_to_ea: case Op::sub_to_ea: return (d.size == Sz::L ? 12 : 8) + ea_time(d.dst, d.size);
	case Op::adda: case Op::suba: {
		const bool reg = d.src == Cls::Dn || d.src == Cls::An || d.src == Cls::Imm;
		return (d.size == Sz::L ? (reg ? 8 : 6) : 8) + ea_time(d.src, d.size);
	}
	case Op::cmp:
		if (d.size == Sz::B && d.src == Cls::An) return 4;
		return (d.size == Sz::L ? 6 : 4) + ea_time(d.src, d.size);
	case Op::cmpa: return 6 + ea_time(d.src, d.size);
	case Op::addi: case Op::subi:
		if (d.dst == Cls::Dn) return d.size == Sz::L ? 16 : 8;
		return (d.size == Sz::L ? 20 : 12) + ea_time(d.dst, d.size);
	case Op::cmpi:
		if (d.dst == Cls::Dn) return d.size == Sz::L ? 14 : 8;
		return (d.size == Sz::L ? 12 : 8) + ea_time(d.dst, d.size);
	case Op::addq: case Op::subq:
		if (d.dst == Cls::An) return d.size == Sz::W && d.op == Op::addq ? 4 : 8;
		if (d.dst == Cls::Dn) return d.size == Sz::L ? 8 : 4;
		return (d.size == Sz::L ? 12 : 8) + ea_time(d.dst, d.size);
	case Op::addx: case Op::subx:
		if (d.src == Cls::Dn) return d.size == Sz::L ? 8 : 4;
		// The memory form works on two predecremented operands. The flat figure already includes
		// their address work, so no ea_time is added.
		return d.size == Sz::L ? 30 : 18;
	case Op::neg: case Op::negx:
		if (d.dst == Cls::Dn) return d.size == Sz::L ? 6 : 4;
		return (d.size == Sz::L ? 12 : 8) + ea_time(d.dst, d.size);
	case Op::cmpm: return d.size == Sz::L ? 20 : 12;
	case Op::tst: return 4 + ea_time(d.src, d.size);
	case Op::and_to_dn: case Op::or_to_dn: {
		// Unlike the add and subtract rows, An is not listed, because AND and OR have no
		// address-register source.
		const bool reg = d.src == Cls::Dn || d.src == Cls::Imm;
		return (d.size == Sz::L ? (reg ? 8 : 6) : 4) + ea_time(d.src, d.size);
	}
	case Op::and_to_ea: case Op::or_to_ea: return (d.size == Sz::L ? 12 : 8) + ea_time(d.dst, d.size);
	case Op::eor:
		if (d.dst == Cls::Dn) return d.size == Sz::L ? 8 : 4;
		return (d.size == Sz::L ? 12 : 8) + ea_time(d.dst, d.size);
	case Op::not_:
		if (d.dst == Cls::Dn) return d.size == Sz::L ? 6 : 4;
		return (d.size == Sz::L ? 12 : 8) + ea_time(d.dst, d.size);
	case Op::clr:
		if (d.dst == Cls::Dn) return d.size == Sz::L ? 6 : 4;
		return d.size == Sz::L ? 12 : 8 + ea_time(d.dst, d.size);
	case Op::ext: case Op::swap: return 4;
	case Op::exg: return 6;
	case Op::lea: {
		// LEA only forms the address and reads no operand, so ea_time, which includes the read,
		// does not apply.
		static const std::map<Cls, int> t = {{Cls::AnI, 4},  {Cls::AnD16, 8}, {Cls::AnX, 12}, {Cls::AbsW, 8},
		                                     {Cls::AbsL, 12}, {Cls::PcD16, 8}, {Cls::PcX, 12}};
		return t.at(d.src);
	}
	case Op::pea: {
		// Each entry is LEA's figure plus 8 for pushing the long address.
		static const std::map<Cls, int> t = {{Cls::AnI, 12},  {Cls::AnD16, 16}, {Cls::AnX, 20}, {Cls::AbsW, 16},
		                                     {Cls::AbsL, 20}, {Cls::PcD16, 16}, {Cls::PcX, 20}};
		return t.at(d.src);
	}
	case Op::tas: return d.dst == Cls::Dn ? 4 : 14 + ea_time(d.dst, Sz::B);
	case Op::scc:
		if (d.dst == Cls::Dn) return condition_true(d.cond, sr) ? 6 : 4;
		return 8 + ea_time(d.dst, Sz::W);
	case Op::dbcc:
		// The condition is tested first: when it holds, the counter is neither decremented nor
		// looked at.
		if (condition_true(d.cond, sr)) return 12;
		return (dn & 0xFFFF) == 0 ? 14 : 10;  // expires from 0, loops otherwise
	case Op::link: return 16;
	case Op::unlk: return 12;
	case Op::move_to_usp: case Op::move_from_usp: return 4;
	case Op::reset: return 132;
	case Op::trapv: return (sr & 2) ? 38 : 4;
	case Op::rtr: return 20;
	case Op::chk: {
		// All data registers hold dn, so a Dn bound equals the value checked and never traps.
		// Other bounds read as 0, so dn 0x7FFF traps and dn 0 does not. Neither value is negative
		// as a word, so the lower bound needs no test.
		const uint32_t bound = d.src == Cls::Dn ? dn & 0xFFFF : 0;
		return 10 + ea_time(d.src, Sz::W) + ((dn & 0xFFFF) > bound ? 40 : 0);
	}
	case Op::asl: case Op::asr: case Op::lsl: case Op::lsr:
	case Op::rol: case Op::ror: case Op::roxl: case Op::roxr: {
		if (d.dst != Cls::Dn) return 8 + ea_time(d.dst, Sz::W);
		// Immediate counts 1 to 8 from the opcode; register counts are 0 here.
		const int n = d.src == Cls::Imm ? (((opcode >> 9) & 7) ? (opcode >> 9) & 7 : 8) : int(dn & 63);
		// Two cycles per bit shifted. With dn 0x7FFF a register count is 63, so a long shift costs
		// 8 + 126 = 134; with dn 0 it costs the bare 8.
		return (d.size == Sz::L ? 8 : 6) + 2 * n;
	}
	case Op::mulu: return 54 + ea_time(d.src, Sz::W);
	case Op::muls: return 46 + ea_time(d.src, Sz::W);
	case Op::divu: case Op::divs:
		if (d.src != Cls::Dn || dn == 0) return 38 + ea_time(d.src, Sz::W);  // divisor 0
		return d.op == Op::divu ? 106 : 139;  // dn / dn = 1
	case Op::btst_r:
		if (d.dst == Cls::Dn) return 6;
		return 4 + ea_time(d.dst, Sz::B);
	case Op::bchg_r: case Op::bset_r: case Op::bclr_r:
		if (d.dst == Cls::Dn) return d.op == Op::bclr_r ? 10 : 8;
		return 8 + ea_time(d.dst, Sz::B);
	// The immediate forms cost 4 more than the register forms throughout, for the extension word
	// that holds the bit number.
	case Op::btst_i: return d.dst == Cls::Dn ? 10 : 8 + ea_time(d.dst, Sz::B);
	case Op::bchg_i: case Op::bset_i: case Op::bclr_i:
		if (d.dst == Cls::Dn) return d.op == Op::bclr_i ? 14 : 12;
		return 12 + ea_time(d.dst, Sz::B);
	case Op::movem_rm: case Op::movem_mr: {
		// The register list is the extension word 0 here: the base alone.
		const bool to_registers = d.op == Op::movem_rm;
		const Cls c = to_registers ? d.src : d.dst;
		// Pairs are (to registers, to memory). A 0 marks a mode that direction does not have: no
		// loads from predecrement, no stores to postincrement or PC-relative addresses.
		static const std::map<Cls, std::pair<int, int>> base = {
			{Cls::AnI, {12, 8}},   {Cls::AnPI, {12, 0}},  {Cls::A7PI, {12, 0}}, {Cls::AnPD, {0, 8}},
			{Cls::A7PD, {0, 8}},   {Cls::AnD16, {16, 12}}, {Cls::AnX, {18, 14}}, {Cls::AbsW, {16, 12}},
			{Cls::AbsL, {20, 16}}, {Cls::PcD16, {16, 0}}, {Cls::PcX, {18, 0}}};
		return to_registers ? base.at(c).first : base.at(c).second;
	}
	case Op::movep_rm: case Op::movep_mr: return d.size == Sz::L ? 24 : 16;
	case Op::abcd: case Op::sbcd: return d.src == Cls::Dn ? 6 : 18;
	case Op::nbcd: return d.dst == Cls::Dn ? 6 : 8 + ea_time(d.dst, Sz::B);
	// The sweep counts -1 as a missing row and fails, so a newly handled operation needs a row
	// here too.
	default: return -1;
	}
}

std::set<uint32_t> built_keys() {
	std::set<uint32_t> keys;
// The handler list is expanded with KEY, so the set follows the list by itself. Entries with equal
// keys collapse into one.
#define KEY(op, S, SRC, DST, COND) keys.insert(Decoded{Op::op, Sz::S, Cls::SRC, Cls::DST, COND}.key());
	TOLN_HANDLERS(KEY)
#undef KEY
	return keys;
}

class Cycles : public Toln {};

// After the instruction set is in, no decoded form lacks its handler.
TEST(Handlers, EveryOpcodeOfTheCensusHasItsHandler) {
	const std::set<uint32_t> keys = built_keys();
	int missing = 0;
	for (uint32_t op = 0; op < 0x10000; ++op)
		if (!keys.count(toln::decode(op).key()) && ++missing <= 10)
			ADD_FAILURE() << std::hex << op << " " << toln::op_name(toln::decode(op).op);
	EXPECT_EQ(missing, 0);
	// One handler per operation, size and classes (line A and line F among
	// them), and the illegal-instruction handler.
	EXPECT_EQ(keys.size(), 1947u + 1u);
}

TEST_F(Cycles, EveryBuiltOpcodeChargesWhatTheTablesGive) {
	map_all();
	boot();
	const std::set<uint32_t> keys = built_keys();
	int checked = 0, wrong = 0, no_row = 0;
	for (uint32_t op = 0; op < 0x10000; ++op) {
		const Decoded d = toln::decode(op);
		// Opcodes without a handler are passed over here; the census test above reports them.
		if (!keys.count(d.key())) continue;
		// Supervisor and user mode, flags all clear and all set.
		for (uint32_t dn : {0u, 0x7FFFu})
		for (uint16_t sr : {uint16_t(0x2700), uint16_t(0x271F), uint16_t(0x0000), uint16_t(0x001F)}) {
			const int want = oracle(op, d, sr, dn);
			if (want < 0) {
				++no_row;
				// Leaves only the SR loop, so an operation without a row is counted once for each
				// dn value and is never run.
				break;
			}
			// The previous opcode may have changed registers, mode or run state, so everything is
			// set again before each run.
			for (auto &r : core().dreg) r = dn;
			for (auto &a : core().areg) a = 0x20000;
			core().other_sp = 0x30000;
			core().sr = sr;
			core().pc = 0x1000;
			core().run_state = 0;
			put16(0x1000, op);
			// The longest 68000 instruction has four extension words, which these five zeroed
			// words cover. A PC-relative operand with displacement 0 reads the first of them.
			for (uint32_t a = 0x1002; a < 0x100C; a += 2) put16(a, 0);
			// Operands read as 0 wherever the modes point with these registers.
			for (uint32_t a = 0x1FFF0; a < 0x20010; a += 2) put16(a, 0);
			put32(0, 0);  // abs.W 0 and abs.L 0
			// The indexed modes add the data register: A0 + dn and the
			// extension word's address + dn.
			for (uint32_t a = 0x27FF0; a < 0x28010; a += 2) put16(a, 0);
			// With dn 0x7FFF the indexed addresses are 0x20000 + 0x7FFF = 0x27FFF and 0x1002 +
			// 0x7FFF = 0x9001, both inside the cleared windows.
			for (uint32_t a = 0x8FF0; a < 0x9010; a += 2) put16(a, 0);
			// A budget of one cycle still completes one instruction, and the return value is its
			// full charge.
			const int got = run(1);
			++checked;
			if (got != want && ++wrong <= 20)
				ADD_FAILURE() << std::hex << "opcode " << op << " (" << toln::op_name(d.op) << ") sr " << sr << " dn " << dn
				              << std::dec << ": " << got << " cycles, tables give " << want;
		}
	}
	EXPECT_EQ(wrong, 0);
	EXPECT_EQ(no_row, 0) << "handlers without an oracle row";
	// Guards against a sweep that passes because it ran nothing.
	EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace toln_test
