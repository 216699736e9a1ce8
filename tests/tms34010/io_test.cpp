// I/O registers and the host port: HSTCTLL by writer, the shifts of PSIZE
// and CONVDP, the display timers over simulated frames, the host port's
// address registers, auto-increment and control word.
#include "tms_fixture.h"

namespace tmstest {
namespace {

std::vector<int> &interrupt_out() {
	static std::vector<int> calls;
	return calls;
}
std::vector<int> &display_interrupts() {
	static std::vector<int> lines;
	return lines;
}
std::vector<int> &address_reports() {
	static std::vector<int> lines;
	return lines;
}

Tms34010Config &config() {
	static Tms34010Config c = [] {
		Tms34010Config k = {};
		k.host_interrupt_out = [](int state) { interrupt_out().push_back(state); };
		k.display_interrupt = [](int line) { display_interrupts().push_back(line); };
		k.display_address_changed = [](uint32_t, int, int line) { address_reports().push_back(line); };
		return k;
	}();
	return c;
}

class IoTest : public TmsTest {
public:
	void SetUp() override {
		TmsTest::SetUp();
		interrupt_out().clear();
		display_interrupts().clear();
		address_reports().clear();
		tms34010_reset(&config());
		tms34010_set_irq_callback(record_ack);
	}
};

struct Hstctll {
	uint16_t old_value, written;
	bool by_gsp;
	uint16_t stored;
	std::vector<int> out;  // host_interrupt_out calls
	bool hi_request;       // interrupt 0x0200 requested
	bool hi_cleared;       // INTPEND 0x0200 cleared
};

TEST_F(IoTest, HstctllByWriter) {
	const Hstctll cases[] = {
		{0x0088, 0x0000, true, 0x0080, {}, false, true},    // GSP: bit 7 stays, bit 3 cleared
		{0x0000, 0x0080, true, 0x0080, {1}, false, false},  // GSP sets its interrupt to the host
		{0x0080, 0x0080, true, 0x0080, {}, false, false},   // again: no call
		{0x0000, 0x0078, true, 0x0070, {}, false, false},   // bits 4-6 from the GSP; it cannot set bit 3
		{0x0000, 0x0008, false, 0x0008, {}, true, false},   // host raises its interrupt
		{0x0080, 0x0000, false, 0x0000, {0}, false, false}, // host clears the GSP's interrupt
		{0x0088, 0x0087, false, 0x0088 | 0x0007, {}, false, false},  // bits 0-2 from the host, 3 stays
		{0x0070, 0x0000, false, 0x0070, {}, false, false},  // host cannot touch bits 4-6
	};
	for (const Hstctll &c : cases) {
		SCOPED_TRACE(c.written);
		tms34010_regs r = context();
		r.io_regs[TMS34010_HSTCTLL] = c.old_value;
		r.io_regs[TMS34010_INTPEND] = 0x0200;
		put_context(r);
		interrupt_out().clear();
		host::tms().internal_requests.clear();
		host::tms().active_cpu = c.by_gsp ? 0 : 1;
		if (c.by_gsp)
			tms34010_io_register_w(TMS34010_HSTCTLL * 2, c.written);
		else
			tms34010_host_w(0, TMS34010_HOST_CONTROL, c.written);
		const tms34010_regs after = context();
		EXPECT_EQ(after.io_regs[TMS34010_HSTCTLL], c.stored);
		EXPECT_EQ(interrupt_out(), c.out);
		const bool requested = !host::tms().internal_requests.empty() &&
		                       host::tms().internal_requests.back() == std::make_pair(0, 0x0200);
		EXPECT_EQ(requested, c.hi_request);
		EXPECT_EQ((after.io_regs[TMS34010_INTPEND] & 0x0200) == 0, c.hi_cleared);
	}
}

TEST_F(IoTest, PixelSizeAndConversionShifts) {
	for (auto [psize, shift] : {std::pair{1, 0u}, {2, 1u}, {4, 2u}, {8, 3u}, {16, 4u}, {32, 0u}, {3, 0u}}) {
		tms34010_io_register_w(TMS34010_PSIZE * 2, psize);
		EXPECT_EQ(context().x_shift, shift) << psize;
	}
	tms34010_io_register_w(TMS34010_CONVDP * 2, 0x0004);
	EXPECT_EQ(context().y_shift, 11u);
	tms34010_io_register_w(TMS34010_CONVDP * 2, 0x0014);
	EXPECT_EQ(context().y_shift, 11u);
	tms34010_io_register_w(TMS34010_CONTROL * 2, 0x00E0);
	EXPECT_NE(context().transparent, 0u);
	EXPECT_EQ(context().window_mode, 3u);
	EXPECT_EQ(tms34010_io_display_blanked(0), 1);
	tms34010_io_register_w(TMS34010_DPYSTRT * 2, 0x1234);
	EXPECT_EQ(tms34010_get_DPYSTRT(0), 0x1234);
}

TEST_F(IoTest, DisplayTimersOverTenFrames) {
	host::TmsServices &s = host::tms();
	tms34010_io_register_w(TMS34010_VTOTAL * 2, 262);
	tms34010_io_register_w(TMS34010_VEBLNK * 2, 20);
	tms34010_io_register_w(TMS34010_VSBLNK * 2, 250);
	tms34010_io_register_w(TMS34010_DPYINT * 2, 100);
	EXPECT_EQ(s.armed_timers(), 2) << "one timer of each kind";
	// Writing the same VEBLNK does nothing; the same DPYINT re-arms only
	// without a timer.
	const uint64_t set_before = s.timers_set;
	tms34010_io_register_w(TMS34010_VEBLNK * 2, 20);
	tms34010_io_register_w(TMS34010_DPYINT * 2, 100);
	EXPECT_EQ(s.timers_set, set_before);
	// The first timers arm for host lines 80 and 230.
	ASSERT_GE(s.timers.size(), 2u);
	const HostTimer &dpy = *s.timers[s.timers.size() - 2];
	const HostTimer &vbl = *s.timers[s.timers.size() - 1];
	EXPECT_EQ(dpy.when, 80 * s.line_ticks());
	EXPECT_EQ(vbl.when, 230 * s.line_ticks());
	s.internal_requests.clear();
	s.all_internal_requests.clear();
	host::tms_advance(10 * s.frame_ticks());
	int display = 0;
	for (auto [cpu, bits] : s.all_internal_requests) display += cpu == 0 && bits == 0x0400;
	EXPECT_EQ(display, 10);
	EXPECT_EQ(display_interrupts(), std::vector<int>(10, 80));
	EXPECT_EQ(address_reports().size(), 10u);
	EXPECT_EQ(s.armed_timers(), 2);
	// Delivered between slices, the display interrupt is pending.
	host::tms_deliver_interrupts();
	EXPECT_NE(context().io_regs[TMS34010_INTPEND] & 0x0400, 0);
	tms34010_exit();
	EXPECT_EQ(s.armed_timers(), 0);
	EXPECT_EQ(s.bad_removes, 0u);
}

TEST_F(IoTest, HostPortAddressDataAndControl) {
	host::tms().active_cpu = 1;
	tms34010_host_w(0, TMS34010_HOST_ADDRESS_L, 0x1237);
	EXPECT_EQ(tms34010_host_r(0, TMS34010_HOST_ADDRESS_L), 0x1230);
	// With HSTCTLH 0x0800 two writes at 0x00010000 go to byte addresses
	// 0x2000 and 0x2002; the address then reads 0x0001:0x0020.
	tms34010_host_w(0, TMS34010_HOST_CONTROL, 0x0800);
	tms34010_host_w(0, TMS34010_HOST_ADDRESS_L, 0x0000);
	tms34010_host_w(0, TMS34010_HOST_ADDRESS_H, 0x0001);
	host::log_clear();
	host::log_enable(true);
	tms34010_host_w(0, TMS34010_HOST_DATA, 0x1111);
	tms34010_host_w(0, TMS34010_HOST_DATA, 0x2222);
	host::log_enable(false);
	EXPECT_EQ(data_log(), (std::vector<host::Access>{wr16(0x2000, 0x1111), wr16(0x2002, 0x2222)}));
	EXPECT_EQ(tms34010_host_r(0, TMS34010_HOST_ADDRESS_H), 0x0001);
	EXPECT_EQ(tms34010_host_r(0, TMS34010_HOST_ADDRESS_L), 0x0020);
	// A read without 0x1000 leaves the address (the word there is filler).
	EXPECT_EQ(tms34010_host_r(0, TMS34010_HOST_DATA), kSelfJump);
	EXPECT_EQ(tms34010_host_r(0, TMS34010_HOST_ADDRESS_L), 0x0020);
	// Reading the GSP's own I/O registers through the port.
	tms34010_io_register_w(TMS34010_REFCNT * 2, 0x4321);
	tms34010_host_w(0, TMS34010_HOST_ADDRESS_L, lo(0xC00001F0u));
	tms34010_host_w(0, TMS34010_HOST_ADDRESS_H, hi(0xC00001F0u));
	EXPECT_EQ(tms34010_host_r(0, TMS34010_HOST_DATA), 0x4321);
	// Control: 0x8000 halts the GSP; the read combines both halves.
	tms34010_host_w(0, TMS34010_HOST_CONTROL, 0x8000 | 0x0005);
	EXPECT_EQ(host::tms().halt_calls.back(), std::make_pair(0, 1));
	EXPECT_EQ(tms34010_host_r(0, TMS34010_HOST_CONTROL), 0x8005);
	tms34010_host_w(0, TMS34010_HOST_CONTROL, 0);
	EXPECT_EQ(host::tms().halt_calls.back(), std::make_pair(0, 0));
	EXPECT_EQ(tms34010_host_r(0, 9), 0);
	tms34010_host_w(0, 9, 0xFFFF);
	// An NMI request through the control word.
	host::tms().internal_requests.clear();
	tms34010_host_w(0, TMS34010_HOST_CONTROL, 0x0100);
	EXPECT_EQ(host::tms().internal_requests, (std::vector<std::pair<int, int>>{{0, 0x0100}}));
}

TEST_F(IoTest, BeamCountersAndTheDisplayAddress) {
	host::TmsServices &s = host::tms();
	tms34010_io_register_w(TMS34010_VTOTAL * 2, 262);
	tms34010_io_register_w(TMS34010_VEBLNK * 2, 20);
	tms34010_io_register_w(TMS34010_VSBLNK * 2, 250);
	tms34010_io_register_w(TMS34010_HEBLNK * 2, 40);
	tms34010_io_register_w(TMS34010_HTOTAL * 2, 300);
	// VCOUNT: host line 10 is GSP line 30; host line 250 wraps to 8.
	s.now = 10 * s.line_ticks();
	EXPECT_EQ(tms34010_io_register_r(TMS34010_VCOUNT * 2), 30);
	s.now = 250 * s.line_ticks();
	EXPECT_EQ(tms34010_io_register_r(TMS34010_VCOUNT * 2), 8);
	// HCOUNT: HEBLNK at beam position 0, then HTOTAL pixels per screen width.
	s.now = 0;
	EXPECT_EQ(tms34010_io_register_r(TMS34010_HCOUNT * 2), 40);
	s.now = s.line_ticks() / 2;
	EXPECT_EQ(tms34010_io_register_r(TMS34010_HCOUNT * 2), 40 + 256 * 300 / 512);
	// DPYADR inside the display, three lines after the last update, with
	// 0x100 per line: 0x300 less.
	tms34010_io_register_w(TMS34010_DPYCTL * 2, 0x0100);
	s.now = 60 * s.line_ticks();  // GSP line 80
	tms34010_io_register_w(TMS34010_DPYADR * 2, 0x8003);
	address_reports().clear();
	s.now = 63 * s.line_ticks();
	EXPECT_EQ(tms34010_io_register_r(TMS34010_DPYADR * 2), 0x8003 - 0x300);
	EXPECT_EQ(address_reports(), std::vector<int>{63});
	// During vertical blank it stays, reported for line VEBLNK (host line 0).
	s.now = 235 * s.line_ticks();  // GSP line 255
	address_reports().clear();
	EXPECT_EQ(tms34010_io_register_r(TMS34010_DPYADR * 2), 0x8003 - 0x300);
	EXPECT_EQ(address_reports(), std::vector<int>{0});
}

// With VTOTAL still 0, GSP lines before VEBLNK would be negative host lines.
TEST_F(IoTest, TimersNeverAskForANegativeLine) {
	host::tms().scanline_queries.clear();
	tms34010_io_register_w(TMS34010_DPYINT * 2, 5);
	tms34010_io_register_w(TMS34010_VEBLNK * 2, 20);
	tms34010_io_register_w(TMS34010_VSBLNK * 2, 10);
	ASSERT_FALSE(host::tms().scanline_queries.empty());
	for (int line : host::tms().scanline_queries) EXPECT_GE(line, 0);
}

// The host port of a processor number that is none of the four reaches the
// live record and arms no timer.
TEST_F(IoTest, HostPortOfAProcessorOutsideTheFour) {
	host::tms().active_cpu = 1;
	const uint32_t dpyint = 0xC0000000u + TMS34010_DPYINT * 16;
	for (int cpu : {4, 9, -1}) {
		tms34010_host_w(cpu, TMS34010_HOST_ADDRESS_L, lo(dpyint));
		tms34010_host_w(cpu, TMS34010_HOST_ADDRESS_H, hi(dpyint));
		tms34010_host_w(cpu, TMS34010_HOST_DATA, 77 + cpu);
		tms34010_host_w(cpu, TMS34010_HOST_CONTROL, 0x0008);
		EXPECT_EQ(context().io_regs[TMS34010_DPYINT], 77 + cpu);
	}
	EXPECT_EQ(host::tms().armed_timers(), 0);
}

TEST_F(IoTest, HostPortAddressIgnoresLowBitsTheGspLeft) {
	host::tms().active_cpu = 0;
	tms34010_io_register_w(TMS34010_HSTADRL * 2, 0x1237);
	tms34010_io_register_w(TMS34010_HSTADRH * 2, 0x0000);
	EXPECT_EQ(tms34010_io_register_r(TMS34010_HSTADRL * 2), 0x1237);
	host::tms().active_cpu = 1;
	host::log_clear();
	host::log_enable(true);
	tms34010_host_w(0, TMS34010_HOST_DATA, 0xABCD);
	host::log_enable(false);
	EXPECT_EQ(data_log(), (std::vector<host::Access>{wr16(0x1230 >> 3, 0xABCD)}));
}

}  // namespace
}  // namespace tmstest
