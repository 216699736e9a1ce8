// The opcode pattern table and its expansion into the 65536-entry handler
// table and the three cycle columns.
#include <array>

#include "m68kops.h"

namespace {

struct Row {
	m68ki_handler handler;
	uint32_t mask, match;
	uint8_t c0, c1, c2;
};

#define M68K_SOURCE_ROW(handler, mask, match, c0, c1, c2) Row{handler, mask, match, c0, c1, c2},
constexpr Row kSourceRows[] = {M68K_ALL_ROWS(M68K_SOURCE_ROW) Row{nullptr, 0, 0, 0, 0, 0}};
#undef M68K_SOURCE_ROW
constexpr unsigned kRows = sizeof kSourceRows / sizeof kSourceRows[0] - 1;

// The passes of the expansion, in order; the general group takes every
// mask that is not one of the others.
constexpr uint32_t kGroupMasks[] = {0xFF00, 0xF1F8, 0xFFF0, 0xF1FF, 0xFFF8, 0xFFFF};

constexpr int group_of(uint32_t mask) {
	for (int g = 0; g < 6; ++g)
		if (kGroupMasks[g] == mask) return g + 1;
	return 0;
}

// Stable arrangement by group: the rows of each family keep their order.
constexpr std::array<unsigned, kRows> grouped_order() {
	std::array<unsigned, kRows> order{};
	unsigned n = 0;
	for (int g = 0; g <= 6; ++g)
		for (unsigned i = 0; i < kRows; ++i)
			if (group_of(kSourceRows[i].mask) == g) order[n++] = i;
	return order;
}
constexpr std::array<unsigned, kRows> kOrder = grouped_order();

// Rows of one group must not overlap: the specialised forms win only across
// groups, by the order of the passes.
constexpr bool groups_disjoint() {
	// Within a group every row fixes the same bits, so two rows overlap
	// exactly when their matches are equal.
	std::array<uint8_t, 0x10000> seen{};
	for (unsigned i = 0; i < kRows; ++i) {
		const int g = group_of(kSourceRows[i].mask);
		if (g == 0) continue;
		uint8_t &s = seen[kSourceRows[i].match & 0xFFFF];
		if (s & (1u << g)) return false;
		s = static_cast<uint8_t>(s | (1u << g));
	}
	return true;
}
static_assert(groups_disjoint(), "two rows of one group claim the same opcodes");

constexpr bool matches_inside_masks() {
	for (unsigned i = 0; i < kRows; ++i)
		if (kSourceRows[i].match & ~kSourceRows[i].mask) return false;
	return true;
}
static_assert(matches_inside_masks(), "a row's match has bits outside its mask");

void assign(uint32_t opcode, const m68k_opcode_handler_struct &row) {
	opcode &= 0xFFFF;
	m68ki_instruction_jump_table[opcode] = row.opcode_handler;
	m68ki_cycles[0][opcode] = row.cycles[0];
	m68ki_cycles[1][opcode] = row.cycles[1];
	m68ki_cycles[2][opcode] = row.cycles[2];
}

}  // namespace

m68k_opcode_handler_struct m68k_opcode_handler_table[kRows + 1];
const unsigned m68k_opcode_handler_rows = kRows;

void m68ki_build_opcode_table(void) {
	for (unsigned i = 0; i < kRows; ++i) {
		const Row &r = kSourceRows[kOrder[i]];
		m68k_opcode_handler_table[i] = {r.handler, r.mask, r.match, {r.c0, r.c1, r.c2}};
	}
	m68k_opcode_handler_table[kRows] = {nullptr, 0, 0, {0, 0, 0}};

	for (uint32_t op = 0; op < 0x10000; ++op) {
		m68ki_instruction_jump_table[op] = m68k_op_illegal;
		m68ki_cycles[0][op] = m68ki_cycles[1][op] = m68ki_cycles[2][op] = 0;
	}

	const m68k_opcode_handler_struct *row = m68k_opcode_handler_table;
	for (; row->mask != 0xFF00 && row->opcode_handler; ++row)
		for (uint32_t op = 0; op < 0x10000; ++op)
			if ((op & row->mask) == row->match) assign(op, *row);
	for (; row->mask == 0xFF00; ++row)
		for (uint32_t n = 0; n < 256; ++n) assign(row->match | n, *row);
	for (; row->mask == 0xF1F8; ++row)
		for (uint32_t i = 0; i < 8; ++i)
			for (uint32_t j = 0; j < 8; ++j) assign(row->match | i << 9 | j, *row);
	for (; row->mask == 0xFFF0; ++row)
		for (uint32_t n = 0; n < 16; ++n) assign(row->match | n, *row);
	for (; row->mask == 0xF1FF; ++row)
		for (uint32_t i = 0; i < 8; ++i) assign(row->match | i << 9, *row);
	for (; row->mask == 0xFFF8; ++row)
		for (uint32_t n = 0; n < 8; ++n) assign(row->match | n, *row);
	for (; row->mask == 0xFFFF && row->opcode_handler; ++row) assign(row->match, *row);

	// Every row of every group consumed: the walk ends on the terminator.
	if (row != m68k_opcode_handler_table + kRows) __builtin_trap();
}
