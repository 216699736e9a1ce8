// The Konami core's entry points under the names the 6809 family's shared
// test drivers use (tests/common/hostile_6809_family.h,
// tests/common/fuzz_6809_family.h).
#pragma once

#include <vector>

#include "common/hostile_host.h"
#include "konami_fixture.h"

namespace konamitest {

// Lets the shared fuzz and hostile drivers, which take the core as a template argument, run this
// processor. It holds no state: calls forward to the core's global entry points, so registers,
// cycle counter and line callback are the ones the fixture also sets up.
struct KonamiCore {
	using Regs = konami_Regs;
	static constexpr int kRegCC = KONAMI_R_CC;
	static constexpr int kRegU = KONAMI_R_U;
	static constexpr uint8_t kNop = 0xAE;
	static constexpr uint8_t kNmiArmed = KONAMI_NMI_ARMED;
	static constexpr uint8_t kWaits = KONAMI_WAIT_FOR_INT | KONAMI_WAIT_SYNC;
	static constexpr bool kHasBlockMoves = true;
	static constexpr bool kHasLineOutput = true;
	// Postbyte opcodes, SETLINE, ANDCC, BRA, RTI, illegal.
	static std::vector<uint8_t> special() { return {0x08, 0x38, 0x3C, 0x60, 0x9F, 0x00}; }
	// A budget of 0 still runs one instruction, and the result can exceed the budget: BRA * under
	// 100 returns 103.
	static int execute(int budget) { return konami_execute(budget); }
	static void reset(void *p) { konami_reset(p); }
	static unsigned get_context(void *dst) { return konami_get_context(dst); }
	static void set_context(void *src) { konami_set_context(src); }
	// From -2 down, n reads stack words: -2 - k gives the one at S + 2k.
	static unsigned get_reg(int n) { return konami_get_reg(n); }
	static void set_reg(int n, unsigned v) { konami_set_reg(n, v); }
	static unsigned get_pc() { return konami_get_pc(); }
	static void set_pc(unsigned v) { konami_set_pc(v); }
	static void set_sp(unsigned v) { konami_set_sp(v); }
	static void set_irq_line(int line, int state) { konami_set_irq_line(line, state); }
	static void set_nmi_line(int state) { konami_set_nmi_line(state); }
	static void set_irq_callback(irq_ack_fn f) { konami_set_irq_callback(f); }
	static const char *info(void *context, int regnum) { return konami_info(context, regnum); }
	static unsigned dasm(char *buffer, unsigned pc) { return konami_dasm(buffer, pc); }
	static int &icount() { return konami_ICount; }
	static void set_line_output(void (*f)(int)) { konami_cpu_setlines_callback = f; }
	// Clearing first keeps an earlier callback from surviving a draw that installs none. A plain
	// function pointer allows no captures, so the lambda finds its host through current().
	static void install_extra_host(hostile::Host &h) {
		konami_cpu_setlines_callback = nullptr;
		if (!h.rng.one_in(4))
			konami_cpu_setlines_callback = [](int) { hostile::Host::current()->host_call(hostile::From::LineOutput); };
	}
};

}  // namespace konamitest
