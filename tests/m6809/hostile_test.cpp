// The 6809 under the hostile host (tests/common/hostile_6809_family.h):
// every slice comes back, no line setter enters an interrupt inside an
// instruction or inside another entry, no request outlives its slice and
// record, and no host call leaves the bus.
#include "common/hostile_6809_family.h"
#include "m6809_fixture.h"

namespace m6809test {
namespace {

struct M6809Core {
	using Regs = m6809_Regs;
	static constexpr int kRegCC = M6809_R_CC;
	static constexpr uint8_t kNop = 0x12;
	static constexpr uint8_t kNmiArmed = M6809_NMI_ARMED;
	static constexpr uint8_t kWaits = M6809_WAIT_FOR_INT | M6809_WAIT_SYNC;
	// Prefixes (undefined pairs cost nothing), CWAI, SYNC, BRA, RTI, ANDCC.
	static std::vector<uint8_t> special() { return {0x10, 0x11, 0x3C, 0x13, 0x20, 0x3B, 0x1C}; }
	static int execute(int budget) { return m6809_execute(budget); }
	static void reset(void *p) { m6809_reset(p); }
	static unsigned get_context(void *dst) { return m6809_get_context(dst); }
	static void set_context(void *src) { m6809_set_context(src); }
	static unsigned get_reg(int n) { return m6809_get_reg(n); }
	static void set_reg(int n, unsigned v) { m6809_set_reg(n, v); }
	static void set_pc(unsigned v) { m6809_set_pc(v); }
	static void set_sp(unsigned v) { m6809_set_sp(v); }
	static void set_irq_line(int line, int state) { m6809_set_irq_line(line, state); }
	static void set_nmi_line(int state) { m6809_set_nmi_line(state); }
	static void set_irq_callback(irq_ack_fn f) { m6809_set_irq_callback(f); }
	static int &icount() { return m6809_ICount; }
	static void install_extra_host(hostile::Host &) {}
};

class Hostile : public M6809Fixture {};

TEST_F(Hostile, CampaignEverySliceReturnsAndNoEntryNests) {
	hostile::Family6809Campaign<M6809Core>::run(hostile::scaled(800), 100);
}

}  // namespace
}  // namespace m6809test
