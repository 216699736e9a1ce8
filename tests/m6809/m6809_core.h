// The 6809 core's entry points under the names the 6809 family's shared
// test drivers use (tests/common/hostile_6809_family.h,
// tests/common/fuzz_6809_family.h).
#pragma once

#include <vector>

#include "common/hostile_host.h"
#include "m6809_fixture.h"

namespace m6809test {

// Static forwarders to the m6809_ functions, needing no instance and holding no state: register,
// line and context calls all act on the one processor behind those functions. Where a kHas flag is
// false, the matching name still exists, so code written against the family's names compiles for
// this core too.
struct M6809Core {
	using Regs = m6809_Regs;
	static constexpr int kRegCC = M6809_R_CC;
	static constexpr int kRegU = M6809_R_U;
	static constexpr uint8_t kNop = 0x12;
	static constexpr uint8_t kNmiArmed = M6809_NMI_ARMED;
	// Both wait bits in one mask, so a single test of the wait flags covers either kind of wait.
	static constexpr uint8_t kWaits = M6809_WAIT_FOR_INT | M6809_WAIT_SYNC;
	static constexpr bool kHasBlockMoves = false;
	static constexpr bool kHasLineOutput = false;
	// Prefixes (undefined pairs cost nothing), CWAI, SYNC, BRA, RTI, ANDCC.
	static std::vector<uint8_t> special() { return {0x10, 0x11, 0x3C, 0x13, 0x20, 0x3B, 0x1C}; }
	static int execute(int budget) { return m6809_execute(budget); }
	static void reset(void *p) { m6809_reset(p); }
	static unsigned get_context(void *dst) { return m6809_get_context(dst); }
	static void set_context(void *src) { m6809_set_context(src); }
	static unsigned get_reg(int n) { return m6809_get_reg(n); }
	static void set_reg(int n, unsigned v) { m6809_set_reg(n, v); }
	static unsigned get_pc() { return m6809_get_pc(); }
	static void set_pc(unsigned v) { m6809_set_pc(v); }
	static void set_sp(unsigned v) { m6809_set_sp(v); }
	static void set_irq_line(int line, int state) { m6809_set_irq_line(line, state); }
	static void set_nmi_line(int state) { m6809_set_nmi_line(state); }
	static void set_irq_callback(irq_ack_fn f) { m6809_set_irq_callback(f); }
	static const char *info(void *context, int regnum) { return m6809_info(context, regnum); }
	static unsigned dasm(char *buffer, unsigned pc) { return m6809_dasm(buffer, pc); }
	// Returns a reference, not a copy: a write through it changes the core's own counter, even
	// from a host function inside a running slice.
	static int &icount() { return m6809_ICount; }
	// Drops the callback, in step with kHasLineOutput being false.
	static void set_line_output(void (*)(int)) {}
	static void install_extra_host(hostile::Host &) {}
};

}  // namespace m6809test
