// Every family's opcode-table rows and the declaration of every handler.
// The table builder walks M68K_ALL_ROWS; a family's .cpp includes this to
// define its handlers against these declarations.
#pragma once

#include "m68kcpu.h"
#include "m68kops_020.h"
#include "m68kops_arith.h"
#include "m68kops_bits.h"
#include "m68kops_control.h"
#include "m68kops_logic.h"
#include "m68kops_misc.h"
#include "m68kops_move.h"
#include "m68kops_movem.h"
#include "m68kops_muldiv.h"
#include "m68kops_shift.h"

// Family order does not matter: the builder groups the rows by mask.
#define M68K_ALL_ROWS(X)    \
	M68K_ROWS_CONTROL(X) \
	M68K_ROWS_MOVE(X)    \
	M68K_ROWS_020(X)     \
	M68K_ROWS_ARITH(X)   \
	M68K_ROWS_LOGIC(X)   \
	M68K_ROWS_BITS(X)    \
	M68K_ROWS_SHIFT(X)   \
	M68K_ROWS_MOVEM(X)   \
	M68K_ROWS_MISC(X)    \
	M68K_ROWS_MULDIV(X)

// Hidden here too, so the table refers to the handlers directly, not through a GOT.
#define M68K_DECLARE_HANDLER(handler, mask, match, c0, c1, c2) __attribute__((visibility("hidden"))) void handler();
M68K_ALL_ROWS(M68K_DECLARE_HANDLER)
#undef M68K_DECLARE_HANDLER

// Stamps a handler from a D(handler, (implementation)) entry.
#define M68K_DEFINE_HANDLER(handler, impl) \
	void handler() { impl(); }
