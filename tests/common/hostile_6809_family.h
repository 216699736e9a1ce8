// The hostile host's campaign for the 6809 and the Konami core, which share
// a record layout and an interrupt scheme but not a name: a Core traits
// type gives each one's entry points.  Entry points are called back from
// memory functions, the acknowledge callback, the stack writes of interrupt
// entries (and the Konami line output); NMI storms run through whole
// slices; budgets sit at the bottom of the int range or at the top with
// owed cycles; foreign records come in between slices and during them.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "common/hostile_host.h"
#include "host.h"

namespace hostile {

template <class Core>
class Family6809Campaign {
public:
	using Regs = typename Core::Regs;

	static Host &H() { return *Host::current(); }

	static int ack(int) {
		H().host_call(From::Acknowledge);
		return static_cast<int>(H().rng.u32());
	}

	static int any_state(testutil::Rng &r) { return r.one_in(3) ? r.i32() : static_cast<int>(r.below(2)); }

	static Regs foreign_record() {
		Regs rec;
		H().foreign(rec);
		rec.irq_ack = H().rng.one_in(8) ? nullptr : ack;
		rec.pending_cycles = static_cast<int32_t>(H().rng.below(100));
		return rec;
	}

	static std::vector<Action> actions() {
		std::vector<Action> a = {
			{"irq line", 6, true, [](testutil::Rng &r) { Core::set_irq_line(static_cast<int>(r.below(3)), any_state(r)); }},
			{"nmi line", 6, true, [](testutil::Rng &r) { Core::set_nmi_line(any_state(r)); }},
			{"cc", 3, true, [](testutil::Rng &r) { Core::set_reg(Core::kRegCC, r.u32()); }},
			{"line storm", 3, true,
			 [](testutil::Rng &r) {
				 for (unsigned k = r.below(16); k > 0; --k) {
					 Core::set_nmi_line(static_cast<int>(k & 1));
					 Core::set_irq_line(static_cast<int>(r.below(2)), static_cast<int>(r.below(2)));
				 }
			 }},
			{"counter", 1, false,
			 [](testutil::Rng &r) { Core::icount() = r.one_in(2) ? INT_MIN : static_cast<int>(r.below(5000)) - 2500; }},
			{"registers", 4, false,
			 [](testutil::Rng &r) { Core::set_reg(static_cast<int>(r.below(24)) - 8, r.u32()); }},
			{"read registers", 2, false, [](testutil::Rng &r) { (void)Core::get_reg(static_cast<int>(r.below(24)) - 8); }},
			{"pc and sp", 2, false,
			 [](testutil::Rng &r) {
				 if (r.one_in(2))
					 Core::set_pc(r.u32());
				 else
					 Core::set_sp(r.u32());
			 }},
			{"context round trip", 2, false,
			 [](testutil::Rng &) {
				 Regs rec;
				 Core::get_context(&rec);
				 Core::set_context(&rec);
			 }},
			{"foreign context", 1, false,
			 [](testutil::Rng &) {
				 Regs rec = foreign_record();
				 Core::set_context(&rec);
			 }},
			{"nested slice", 1, false, [](testutil::Rng &r) { H().nested([&] { Core::execute(static_cast<int>(r.below(50))); }); }},
			{"reset", 1, false, [](testutil::Rng &) { Core::reset(nullptr); }},
		};
		return a;
	}

	static void random_start(testutil::Rng &r) {
		Core::reset(nullptr);
		Core::set_irq_callback(r.one_in(8) ? nullptr : ack);
		Regs rec;
		Core::get_context(&rec);
		rec.s = r.below(0x10000);
		rec.cc = static_cast<uint8_t>(r.next());
		rec.wait_flags = r.one_in(4) ? 0 : Core::kNmiArmed;
		Core::set_context(&rec);
	}

	// Between slices: owed cycles, lines, a foreign record now and then.
	static int prepare_slice(testutil::Rng &r) {
		Host &h = H();
		if (r.one_in(16)) {
			Regs rec = foreign_record();
			rec.pending_cycles = 0;
			Core::set_context(&rec);
		}
		if (r.one_in(4)) Core::set_irq_line(static_cast<int>(r.below(2)), any_state(r));
		if (r.one_in(6)) Core::set_nmi_line(any_state(r));
		bool top = false;
		const int owed = h.owed(top);
		Regs rec;
		Core::get_context(&rec);
		// A wait drops what is owed; the top budget then buys 2^31 cycles.
		if (top && (rec.wait_flags & Core::kWaits)) top = false;
		else if (owed) {
			rec.pending_cycles = owed;
			Core::set_context(&rec);
		}
		if (r.one_in(12))
			h.storm = [] {
				Core::set_nmi_line(0);
				Core::set_nmi_line(1);
			};
		else
			h.storm = nullptr;
		return top ? h.top_budget() : h.budget();
	}

	// A request raised in a slice belongs to its record: a quiet record
	// swapped in right after it runs one NOP and takes nothing.
	static void probe_other_record(uint64_t slice) {
		constexpr uint16_t kProbeAt = 0x0100;
		Regs mine, quiet;
		Core::get_context(&mine);
		quiet = mine;
		quiet.pc = kProbeAt;
		quiet.s = 0x8000;
		quiet.cc = 0x50;  // F and I: nothing maskable is taken
		quiet.wait_flags = 0;
		quiet.irq_line[0] = quiet.irq_line[1] = 0;
		quiet.pending_cycles = 0;
		with_byte(host::bus16(), kProbeAt, Core::kNop, 3, [&] {
			Core::set_context(&quiet);
			Core::execute(0);
		});
		Regs after;
		Core::get_context(&after);
		EXPECT_EQ(after.pc, kProbeAt + 1u) << "slice " << slice << ": the next record took a request of the last";
		EXPECT_EQ(after.s, 0x8000u) << "slice " << slice;
		Core::set_context(&mine);
	}

	static void check_record(uint64_t slice) {
		Regs rec;
		ASSERT_EQ(Core::get_context(&rec), sizeof rec);
		ASSERT_EQ(rec.pending_cycles, 0) << "slice " << slice << ": owed cycles are charged to their slice";
		ASSERT_EQ(host::bus16().bad_addresses, 0u) << "slice " << slice;
		ASSERT_EQ(host::bus16().highest_address, host::bus16().highest_address & 0xFFFF) << "slice " << slice;
	}

	static void run(unsigned seeds, unsigned slices_per_seed) {
		Tally tally;
		for (uint64_t seed = 1; seed <= seeds; ++seed) {
			SCOPED_TRACE(testing::Message() << "seed " << seed);
			Host h(seed * 0x6809, actions(), [] {
				Regs rec;
				Core::get_context(&rec);
				return Snapshot{rec.pc, rec.s, rec.pending_cycles};
			});
			testutil::Rng &r = h.rng;
			host::reset();
			random_space(host::bus16(), r, 3, Core::special());
			route(host::bus16(), false);
			Core::install_extra_host(h);
			random_start(r);
			for (unsigned n = 0; n < slices_per_seed; ++n) {
				const int budget = prepare_slice(r);
				ASSERT_TRUE(h.slice(Core::execute, budget));
				h.storm = nullptr;
				check_record(h.slices());
				if (::testing::Test::HasFatalFailure()) return;
				if (r.one_in(2)) probe_other_record(h.slices());
			}
			tally.add(h);
		}
		tally.check();
	}
};

}  // namespace hostile
