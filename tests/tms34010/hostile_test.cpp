// The TMS34010 core under the hostile host: entry points of both families
// called back from the bus functions, the I/O register window, the window
// retarget, the acknowledge callback, the stack writes of interrupt entries,
// the processor services and the timers the core arms; line storms; budgets
// at the bottom of the int range and a counter the host rewrites; foreign
// records and state files.  Every slice must come back, no bus call may leave
// the bus, a request made from inside a host function during a slice (a line,
// an internal interrupt, a write of the interrupt or host-control registers,
// directly or through the host port, a context load, the display timers)
// must leave PC and SP alone, since it waits for the instruction's end, and
// every entry's frame must hold the PC and status it was entered with,
// whatever was requested while it stacked.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>

#include "common/hostile_host.h"
#include "tms_fixture.h"

namespace tmstest {
namespace {

using hostile::From;

hostile::Host &H() { return *hostile::Host::current(); }

uint32_t status_of(const tms34010_regs &r) {
	return (r.n_flag ? 0x80000000u : 0) | (r.c_flag ? 0x40000000u : 0) | (r.not_z ? 0 : 0x20000000u) |
	       (r.v_flag ? 0x10000000u : 0) | (r.p_flag ? 0x02000000u : 0) | (r.ie_flag ? 0x00200000u : 0) |
	       (r.fe1 ? 0x800u : 0) | (r.fs1 & 31) << 6 | (r.fe0 ? 0x20u : 0) | (r.fs0 & 31);
}

bool plain_stack(uint32_t sp);

// Every entry's frame, checked when the entry reads its vector: the four
// word writes before that read must be the PC it still holds at SP + 32 and
// the status it had at the first of them at SP, and no other entry may read
// its vector from the first of them to the end of this read (an entry
// started inside another's stacking puts its own frame between, or moves PC
// under the vector read, and one of the two is lost).  An entry is told from
// a data read of the vector area by how it reads (a long whose first word is
// the host call right after the status push) and by what follows: PC holds
// the long read, ST the status after an entry.  Frames a non-request action
// may have changed are not checked, and what such an action does itself (a
// nested slice, a host-port write) is not watched.
struct FrameCheck {
	struct Write {
		uint32_t address, value, pc, st;
		uint64_t disturbed, vector_reads, call;
	};
	// The last eight word writes, none of them made after an action (a
	// frame the host swapped records under may have been split into bytes
	// on the first, so four would not reach back to its start).
	Write ring[8] = {};
	unsigned next = 0;  // where the next write goes
	const Write &back(unsigned k) const { return ring[(next - 1 - k) & 7]; }  // 0: the last
	uint64_t disturbed = 0;     // non-request actions so far
	uint64_t vector_reads = 0;  // long reads of the vector area so far
	uint64_t calls = 0;         // host calls so far, each numbered
	int in_action = 0;
	// Vector reads begun, innermost last (a storm's entries inside the host
	// call of a first word read vectors of their own).
	struct Read {
		uint32_t address, pc, sp;
		bool whole;
		uint64_t disturbed, vector_reads;
		Write frame[4];
	};
	std::vector<Read> reads;
	bool armed = false;
	Read read_done = {};
	uint32_t target = 0;
	uint64_t checked = 0, broken = 0;
	std::string first_broken;

	// The live record, copied without the fixture's clearing: this runs at
	// every push and every entry.
	static const tms34010_regs &live() {
		static tms34010_regs r;
		tms34010_get_context(&r);
		return r;
	}
	static bool in_vectors(uint32_t address) { return address >= 0xFFFFFC00u >> 3 && address < 0xFFFFFFE0u >> 3; }

	// A new host: what the last one wrote and read is no entry's.
	void forget() {
		for (Write &w : ring) w = {};
		reads.clear();
		armed = false;
	}

	void wrote(uint32_t address, uint32_t value, uint64_t call) {
		if (in_action) return;
		// The status only where a push may carry it (a copy of the record
		// per write would be most of the campaign's time under qemu).
		const uint32_t st = address == tms34010_get_sp() >> 3 ? status_of(live()) : 0;
		ring[next++ & 7] = {address, value & 0xFFFF, tms34010_get_pc(), st, disturbed, vector_reads, call};
	}

	// The first word of a long read of a vector, before its host call: an
	// entry's if the status push came just before.
	void first_word(uint32_t address, uint64_t call) {
		if (in_action || !in_vectors(address) || (address & 3)) return;
		for (const Write &w : ring)
			if (w.disturbed != disturbed) return;
		if (back(0).call != call - 1) return;
		// A frame at an odd byte address is written byte by byte; one that
		// can reach the vectors or the I/O window is not all in the writes.
		const uint32_t sp = tms34010_get_sp();
		if ((sp & 15) || !plain_stack(sp + 64)) return;
		// The last push was of the status then in force, at SP.
		const Write w[4] = {back(3), back(2), back(1), back(0)};
		if (w[2].address != sp >> 3 || w[3].address != (sp >> 3) + 2 || w[2].value != (w[2].st & 0xFFFF) ||
		    w[3].value != w[2].st >> 16)
			return;
		const tms34010_regs &r = live();
		if (status_of(r) != 0x10) return;
		if (address == (0xFFFFFEE0u >> 3) && (r.io_regs[TMS34010_HSTCTLH] & 0x0200)) return;  // no NMI frame
		const bool whole = w[0].address == (sp + 32) >> 3 && w[1].address == ((sp + 32) >> 3) + 2 &&
		                   w[0].value == (r.pc & 0xFFFF) && w[1].value == r.pc >> 16 && w[0].pc == r.pc &&
		                   w[2].st == w[0].st && w[0].vector_reads == vector_reads;
		if (reads.size() > 64) reads.clear();  // first words never followed by their second
		reads.push_back({address, r.pc, sp, whole, disturbed, vector_reads, {w[0], w[1], w[2], w[3]}});
	}

	// The second word, after its host call: the long is read.
	void second_word(uint32_t address, uint32_t value) {
		if (in_action || !in_vectors(address - 2) || (address & 3) != 2) return;
		const uint64_t reads_before = vector_reads++;
		if (reads.empty() || reads.back().address != address - 2) return;
		read_done = reads.back();
		reads.pop_back();
		if (read_done.disturbed != disturbed) return;
		read_done.whole = read_done.whole && read_done.vector_reads == reads_before;
		armed = true;
		target = host::bus29().word_at(address - 2) | value << 16;
	}

	// At the next host call: was it an entry?
	void confirm() {
		if (!armed || in_action) return;
		armed = false;
		if (tms34010_get_pc() != target || status_of(live()) != 0x10) return;
		++checked;
		if (read_done.whole || broken++ != 0) return;
		const Read &d = read_done;
		char text[320];
		std::snprintf(text, sizeof text,
		              "vector read at %08X with pc %08X, sp %08X: the last word writes %08X at %08X, %08X at %08X, "
		              "%08X at %08X, %08X at %08X; status at the first %08X; %llu vector reads since the first",
		              d.address, d.pc, d.sp, d.frame[0].value, d.frame[0].address, d.frame[1].value,
		              d.frame[1].address, d.frame[2].value, d.frame[2].address, d.frame[3].value, d.frame[3].address,
		              d.frame[0].st, static_cast<unsigned long long>(vector_reads - 1 - d.frame[0].vector_reads));
		first_broken = text;
	}
};
FrameCheck g_frames;

// Host functions outlive a campaign that stopped at a failed assertion.
void called(From from) {
	++g_frames.calls;
	g_frames.confirm();
	if (hostile::Host *h = hostile::Host::current()) h->host_call(from);
	g_frames.confirm();  // an entry a storm started from here
}

int hostile_ack(int) {
	called(From::Acknowledge);
	return hostile::Host::current() ? H().rng.i32() : 0;
}

int hostile_io_read(int offset) {
	called(From::Port);
	return tms34010_io_register_r(offset);
}
void hostile_io_write(int offset, int data) {
	called(From::Port);
	tms34010_io_register_w(offset, data);
}

// True when the pushes of an entry at this SP can reach neither the vectors
// (every mirror of them) nor the I/O window, so the entry's frame and
// target are known in advance.
bool plain_stack(uint32_t sp) {
	const uint32_t low = (sp - 64) >> 3, high = sp >> 3;
	if (high < low) return false;
	if ((low & host::Bus29::kMemoryMask) >= 0xFF0000u || (high & host::Bus29::kMemoryMask) >= 0xFF0000u) return false;
	return high + 8 < host::Bus29::kIoBase || low >= host::Bus29::kIoBase + host::Bus29::kIoBytes + 8;
}

uint32_t any_bits(testutil::Rng &r) {
	static const uint32_t bits[] = {0x0100, 0x0200, 0x0400, 0x0800, 0x0002, 0x0004, 0x0F06};
	return r.one_in(8) ? r.u32() & 0xFFFF : bits[r.below(std::size(bits))];
}

// A PIXBLT or FILL draws its whole block in its first execution and pays
// the cycles later, so a block of 65535 x 65535 pixels is billions of bus
// calls in one instruction: the records the campaign makes keep DYDX (B7)
// small, and the watchdog allows for the blocks random code sets up.
void small_blocks(tms34010_regs &rec) { rec.regs[16 * 7] &= 0x003F003Fu; }

// Foreign bytes, but the host's own pointers (the core calls them) and a
// running processor.
tms34010_regs foreign_record() {
	tms34010_regs rec;
	H().foreign(rec);
	const tms34010_regs live = context();
	rec.irq_ack = H().rng.one_in(8) ? nullptr : hostile_ack;
	rec.config = live.config;
	rec.shift_buffer = live.shift_buffer;
	rec.io_regs[TMS34010_HSTCTLH] &= 0x7FFF;
	small_blocks(rec);
	return rec;
}

bool g_advancing = false;

std::vector<hostile::Action> actions();

// Every action but the line setters may change what a frame holds (the
// other requests write the registers an entry reads, or the record).
std::vector<hostile::Action> counted_actions() {
	std::vector<hostile::Action> all = actions();
	for (hostile::Action &a : all)
		if (std::string_view(a.name) != "irq line" && std::string_view(a.name) != "internal interrupt")
			a.call = [call = a.call](testutil::Rng &r) {
				++g_frames.disturbed;
				++g_frames.in_action;
				call(r);
				--g_frames.in_action;
			};
	return all;
}

std::vector<hostile::Action> actions() {
	return {
		{"irq line", 6, true,
		 [](testutil::Rng &r) {
			 const int line = r.one_in(6) ? r.i32() : static_cast<int>(r.below(4)) - 1;
			 const int level = r.one_in(3) ? 0 : r.one_in(2) ? 1 : r.i32();
			 if (r.one_in(2))
				 tms34010_set_irq_line(line, level);
			 else
				 tms34020_set_irq_line(line, level);
		 }},
		{"internal interrupt", 5, true,
		 [](testutil::Rng &r) {
			 tms34010_internal_interrupt(static_cast<int>(any_bits(r)));
		 }},
		{"nmi line", 1, false, [](testutil::Rng &r) { tms34010_set_nmi_line(static_cast<int>(r.below(2))); }},
		{"io write", 6, true,
		 [](testutil::Rng &r) {
			 // Mostly the interrupt and host-control registers.
			 static const int hot[] = {TMS34010_INTENB, TMS34010_INTPEND, TMS34010_HSTCTLH, TMS34010_HSTCTLL,
			                           TMS34010_DPYINT, TMS34010_VSBLNK, TMS34010_CONTROL, TMS34010_PSIZE};
			 const int offset = r.one_in(3) ? static_cast<int>(r.below(0x50)) - 4 : 2 * hot[r.below(std::size(hot))];
			 tms34010_io_register_w(offset, static_cast<int>(r.u32() & (r.one_in(4) ? 0xFFFF : 0x7FFF)));
		 }},
		{"io read", 2, false, [](testutil::Rng &r) { (void)tms34010_io_register_r(static_cast<int>(r.below(0x50)) - 4); }},
		{"host port", 3, true,
		 [](testutil::Rng &r) {
			 const int cpu = static_cast<int>(r.below(6)) - 1, reg = static_cast<int>(r.below(6)) - 1;
			 if (r.one_in(2))
				 tms34010_host_w(cpu, reg, r.i32());
			 else
				 (void)tms34010_host_r(cpu, reg);
		 }},
		{"display queries", 1, false,
		 [](testutil::Rng &r) {
			 (void)tms34010_get_DPYSTRT(static_cast<int>(r.below(6)) - 1);
			 (void)tms34010_io_display_blanked(static_cast<int>(r.below(6)) - 1);
		 }},
		{"registers", 4, false,
		 [](testutil::Rng &r) {
			 const int n = static_cast<int>(r.below(48)) - 12;
			 if (r.one_in(2))
				 tms34010_set_reg(n, n == TMS34010_R_B0 + 7 ? r.u32() & 0x003F003Fu : r.u32());
			 else
				 (void)tms34020_get_reg(n);
		 }},
		{"pc and sp", 2, false,
		 [](testutil::Rng &r) {
			 if (r.one_in(2))
				 tms34010_set_pc(r.one_in(4) ? r.u32() : kCode + 16 * r.below(2048));
			 else
				 tms34010_set_sp(r.one_in(4) ? r.u32() : kStack - 16 * r.below(64));
		 }},
		{"counter", 2, false,
		 [](testutil::Rng &r) { tms34010_ICount = r.one_in(3) ? 0 : r.one_in(2) ? r.i32() : INT_MIN + static_cast<int>(r.below(64)); }},
		{"context round trip", 2, true,
		 [](testutil::Rng &) {
			 tms34010_regs c = context();
			 tms34020_set_context(&c);
		 }},
		{"null context", 1, true, [](testutil::Rng &) { tms34010_set_context(nullptr); }},
		{"foreign context", 1, false,
		 [](testutil::Rng &) {
			 tms34010_regs c = foreign_record();
			 tms34010_set_context(&c);
		 }},
		{"state file", 1, false,
		 [](testutil::Rng &r) {
			 StateFile f;
			 const int cpu = static_cast<int>(r.below(6)) - 1;
			 if (r.one_in(2)) {
				 tms34010_state_save(cpu, &f);
			 } else {
				 // A foreign file, often short.
				 f.bytes.resize(r.below(1400));
				 r.fill(f.bytes);
			 }
			 tms34010_state_load(cpu, &f);
		 }},
		{"timers", 2, true,
		 [](testutil::Rng &r) {
			 // The stand-in host looks through every timer ever set when one
			 // fires; a slice that re-armed thousands has made its point.
			 if (g_advancing || host::tms().timers.size() > 4000) return;
			 g_advancing = true;
			 host::tms_advance(static_cast<int64_t>(r.below(0x40000)));
			 host::tms_deliver_interrupts();
			 g_advancing = false;
		 }},
		{"irq callback", 1, false,
		 [](testutil::Rng &r) { tms34010_set_irq_callback(r.one_in(3) ? nullptr : hostile_ack); }},
		{"nested slice", 1, false,
		 [](testutil::Rng &r) { H().nested([&] { (void)tms34010_execute(static_cast<int>(r.below(60)) - 10); }); }},
		{"reset", 1, false,
		 [](testutil::Rng &r) {
			 if (r.one_in(2))
				 tms34010_reset(nullptr);
			 else
				 tms34020_reset(nullptr);
			 tms34010_set_irq_callback(hostile_ack);
		 }},
	};
}

class Hostile : public TmsTest {
protected:
	// Random code and data around kCode, the stack and the data area, runs of
	// the words behind the long paths, and vectors into the code.
	static void random_memory(testutil::Rng &r) {
		for (uint32_t base : {kCode - 0x4000u, kStack - 0x8000u, kData}) {
			std::vector<uint16_t> words(0x1000);
			for (uint16_t &w : words) {
				w = static_cast<uint16_t>(r.next());
				// Code sets DYDX as it likes, and a PIXBLT or FILL draws its
				// whole block in one instruction: billions of bus calls for a
				// large one, which the watchdog could not tell from a hang.
				if ((w & 0xFF00) == 0x0F00) w = kSelfJump;
			}
			put(base, words);
		}
		// EINT, DINT, RETI, PUTST, TRAP 1, a self-jump, a HSTCTLH write's
		// opcode (MOVE to absolute), LINE.
		static const uint16_t special[] = {0x0D60, 0x0360, 0x0940, 0x01A0, 0x0901, 0xC0FF, 0x0580, 0xDF1A};
		for (unsigned k = r.below(6); k > 0; --k) {
			const uint32_t at = kCode + 16 * r.below(0x400), len = r.below(64);
			put(at, std::vector<uint16_t>(len, special[r.below(std::size(special))]));
		}
		for (uint32_t v = 0xFFFFFC00u; v != 0; v += 32)
			set_long(v, r.one_in(16) ? r.u32() & ~15u : kCode + 16 * r.below(0x400));
	}

	static int prepare_slice(testutil::Rng &r) {
		hostile::Host &h = H();
		if (r.one_in(16)) {
			tms34010_regs c = foreign_record();
			c.pc = kCode + 16 * r.below(0x400);
			tms34010_set_context(&c);
		}
		tms34010_regs c = context();
		if (c.regs[16 * 7] & 0xFFC0FFC0u) {
			small_blocks(c);
			tms34010_set_context(&c);
		}
		if (c.io_regs[TMS34010_HSTCTLH] & 0x8000 && r.one_in(2)) tms34010_io_register_w(2 * TMS34010_HSTCTLH, 0);
		if (r.one_in(4)) tms34010_set_irq_line(static_cast<int>(r.below(2)), static_cast<int>(r.below(2)));
		if (r.one_in(8)) host::tms().active_cpu = static_cast<int>(r.below(4));
		if (r.one_in(12))
			h.storm = [] {
				tms34010_internal_interrupt(0x0100);
				tms34010_set_irq_line(TMS34010_INT_X1, 0);
				tms34010_set_irq_line(TMS34010_INT_X1, 1);
			};
		else
			h.storm = nullptr;
		return h.budget();
	}
};

TEST_F(Hostile, CampaignEverySliceReturnsAndEveryEntryIsWhole) {
	hostile::Tally tally;
	g_frames = FrameCheck{};
	for (uint64_t seed = 1; seed <= hostile::scaled(800); ++seed) {
		SCOPED_TRACE(testing::Message() << "seed " << seed);
		hostile::Limits limits;
		limits.host_calls_per_slice = 20000000;
		hostile::Host h(
			seed * 0x34010, counted_actions(), [] { return hostile::Snapshot{tms34010_get_pc(), tms34010_get_sp(), 0}; },
			limits);
		g_frames.forget();
		testutil::Rng &r = h.rng;
		tms34010_exit();
		host::reset();
		host::Bus29 &bus = host::bus29();
		bus.make_current();
		bus.io_read = hostile_io_read;
		bus.io_write = hostile_io_write;
		host::tms().deliver = [](int, int bits) { tms34010_internal_interrupt(bits); };
		random_memory(r);
		if (r.one_in(2))
			tms34020_reset(nullptr);
		else
			tms34010_reset(nullptr);
		tms34010_set_irq_callback(r.one_in(8) ? nullptr : hostile_ack);
		tms34010_set_sp(kStack);
		bus.on_read = [](uint32_t a) {
			g_frames.confirm();
			g_frames.first_word(a, g_frames.calls + 1);
			called(From::Read);
			const uint32_t w = host::g_bus29.word_at(a);
			g_frames.confirm();
			g_frames.second_word(a, w);
			return static_cast<int>(w);
		};
		bus.on_write = [](uint32_t a, uint32_t v) {
			g_frames.confirm();
			g_frames.wrote(a, v, g_frames.calls + 1);
			called(From::Write);
		};
		bus.on_setopbase = [](uint32_t) { called(From::Window); };
		host::tms().on_service = [] { called(From::Other); };
		for (unsigned n = 0; n < 60; ++n) {
			const int budget = prepare_slice(r);
			// A halted processor hands the budget back as it stands.
			const bool halted = context().io_regs[TMS34010_HSTCTLH] & 0x8000;
			int used = 0;
			ASSERT_TRUE(h.slice(tms34010_execute, budget, &used));
			g_frames.confirm();
			h.storm = nullptr;
			if (halted)
				ASSERT_EQ(used, budget) << "slice " << h.slices() - 1;
			else
				ASSERT_GE(used, 0) << "slice " << h.slices() - 1;
			// Only the following word of a field in the last long reaches
			// past the top (by one word); a dword at the top word leaves it
			// in the host's split.
			ASSERT_LE(bus.highest_call, host::Bus29::kBusBytes + 2) << "slice " << h.slices() - 1 << ": a bus call left the bus";
			if (r.one_in(4)) {
				host::tms_advance(static_cast<int64_t>(r.below(0x100000)));
				host::tms_deliver_interrupts();
			}
		}
		host::tms().on_service = nullptr;
		// The bus's own count of the halves past the top is the host's rule.
		bus.bad_addresses = 0;
		tally.add(h);
	}
	EXPECT_EQ(g_frames.broken, 0u) << "of " << g_frames.checked << " frames; the first: " << g_frames.first_broken;
	EXPECT_GT(g_frames.checked, hostile::scaled(800) * 10) << "the frames are checked";
	std::printf("hostile: %llu entry frames checked\n", static_cast<unsigned long long>(g_frames.checked));
	tally.check();
}

}  // namespace
}  // namespace tmstest

namespace tmstest {
namespace {

// Faults the campaign found, each with the host function that provokes it
// once.  A slice runs code in the second 16 MB mirror of memory (the same
// bytes as the first), so a window left on the first mirror fetches from
// past its image: the zeros there trap through the illegal-opcode vector
// instead of running the code.
class HostileFault : public TmsTest {
protected:
	static constexpr uint32_t kMirror = 0x08000000;  // bit address of the second mirror
	static constexpr uint32_t kAt = kMirror + 0x800;  // code there, just past its start

	void SetUp() override {
		TmsTest::SetUp();
		once = false;
		fill(0x800, 32);
	}
	void TearDown() override {
		host::bus29().on_write = nullptr;
		host::bus29().on_read = nullptr;
		host::bus29().on_setopbase = nullptr;
		host::tms().on_service = nullptr;
		TmsTest::TearDown();
	}
	// PUSHST at bit address `at` (kAt or its first-mirror twin 0x800),
	// self-jumps after it, the hooks `install` sets in place once the record
	// is in; returns the PC the slice ends on.
	template <class Install>
	static uint32_t run_pushst(uint32_t at, Install install) {
		put(0x800, {0x01E0});
		tms34010_regs r = context();
		r.pc = at;
		put_context(r);
		install();
		tms34010_execute(20);
		return tms34010_get_pc();
	}
	static inline bool once = false;
};

// A PC set by set_reg from a host function of an instruction is fetched
// from at once: the window must follow it.
TEST_F(HostileFault, SetRegOfThePcInsideASliceMovesTheWindow) {
	const uint32_t end = run_pushst(0x800, [] {
		host::bus29().on_write = [](uint32_t, uint32_t) {
			if (!std::exchange(once, true)) tms34010_set_reg(TMS34010_R_PC, kAt + 16);
		};
	});
	EXPECT_TRUE(once);
	EXPECT_EQ(end, kAt + 16);
}

// The GSP's own host port, reached from a host function while it runs
// (a memory write, the retarget at the start of the slice), swaps the memory
// map away and back; with no rebase in the host's processor table the core
// puts its window back on its own PC.
TEST_F(HostileFault, OwnHostPortInsideASliceLeavesTheWindowOnThePc) {
	const auto port_access = [] {
		if (std::exchange(once, true)) return;
		tms34010_host_w(0, TMS34010_HOST_ADDRESS_L, lo(kData));
		tms34010_host_w(0, TMS34010_HOST_ADDRESS_H, hi(kData));
		tms34010_host_w(0, TMS34010_HOST_DATA, 0x1234);
	};
	for (int from = 0; from < 2; ++from) {
		SCOPED_TRACE(from == 0 ? "from a memory write" : "from the retarget at the slice's start");
		once = false;
		const uint32_t end = run_pushst(kAt, [&] {
			if (from == 0) {
				host::bus29().on_write = [port_access](uint32_t, uint32_t) { port_access(); };
			} else {
				host::bus29().on_setopbase = [port_access](uint32_t) { port_access(); };
				// the slice's own retarget is the first
				host::bus29().make_current();
			}
		});
		EXPECT_EQ(end, kAt + 16);
		EXPECT_TRUE(once);
		EXPECT_EQ(word_at(kData), 0x1234);
		host::bus29().on_write = nullptr;
		host::bus29().on_setopbase = nullptr;
	}
}

// A raster-operation pixel write reads the destination first; a host that
// writes CONTROL from that read (no operation left) must not leave the
// writer calling an operation that is gone.  The pixel takes the operation
// it was started with.
TEST_F(HostileFault, ControlWrittenInsideARasterPixelWrite) {
	tms34010_io_register_w(2 * TMS34010_PSIZE, 16);
	tms34010_io_register_w(2 * TMS34010_CONTROL, 1 << 10);  // AND
	host::bus29().set_word(kData >> 3, 0x0FF0);
	tms34010_regs r = context();
	A(r, 1) = 0x3C3C;
	A(r, 2) = kData;
	host::bus29().on_read = [](uint32_t a) {
		if (!std::exchange(once, true)) tms34010_io_register_w(2 * TMS34010_CONTROL, 0);
		return static_cast<int>(host::g_bus29.word_at(a));
	};
	run_slice(r, {rr(0xF800, 1, 2)}, 0, false);
	EXPECT_TRUE(once);
	EXPECT_EQ(word_at(kData), 0x0C30);
}

// Reset makes host calls (the processor number, the reset vector) after it
// cleared the record; a host that runs the processor from one of them finds
// its field and pixel functions in place.  The code at 0 (PC after the
// clear) is PIXT A1,*A2 and MOVE A1,*A2.
TEST_F(HostileFault, ProcessorRunFromTheHostCallsOfReset) {
	put(0, {rr(0xF800, 1, 2), rr(0x8000, 1, 2)});
	fill(32, 8);
	host::bus29().set_word(kData >> 3, 0);
	host::tms().on_service = [] {
		if (std::exchange(once, true)) return;
		tms34010_set_reg(TMS34010_R_A0 + 1, 0x5A5A);
		tms34010_set_reg(TMS34010_R_A0 + 2, kData);
		(void)tms34010_execute(0);
	};
	tms34010_reset(nullptr);
	host::tms().on_service = nullptr;
	EXPECT_TRUE(once);
	EXPECT_EQ(word_at(kData), 0x5A5A);
	EXPECT_EQ(tms34010_get_pc(), kCode) << "the reset itself goes on to its vector";
}

}  // namespace
}  // namespace tmstest
