// Opcode-table rows of this family: X(handler, mask, match, cycles 68000,
// cycles 68010, cycles 68EC020/68020).
#pragma once

#define M68K_ROWS_SHIFT(X)
