// The static rows of the execution table, read from the core's objects:
// their number and that they expand to exactly the documented rows, without
// a clash or a message from the builder.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "cpu/z8000/z8000_internal.h"
#include "bus16bew.h"
#include "host.h"
#include "table_rows.h"

namespace {

TEST(z8000_rows, the_table_has_the_documented_rows_and_the_added_ones) {
	int rows = 0;
	std::set<z8ktest::Range> mine;
	for (const z8k::opcode_range *r = z8k::table; r->words != 0; ++r) {
		++rows;
		EXPECT_TRUE(r->step == 1 || r->step == 16) << std::hex << r->first;
		EXPECT_TRUE(mine.insert({r->first, r->last, r->step}).second) << "row twice: " << std::hex << r->first;
	}
	EXPECT_EQ(rows, 515);
	// the documented rows, as first, last and step, are exactly the table's
	std::set<z8ktest::Range> documented;
	for (const z8ktest::PartRow &p : z8ktest::part_rows())
		for (const z8ktest::Range &r : z8ktest::expand(p.pattern).ranges) documented.insert(r);
	EXPECT_EQ(documented.size(), mine.size());
	for (const z8ktest::Range &r : documented)
		EXPECT_TRUE(mine.count(r)) << std::hex << r.first << "-" << r.last << " step " << std::dec << r.step;
}

// The handlers stamped per opcode must do exactly what the row's handler
// does with the fields it decodes: from the same states, the same record,
// counter and bus traffic, for every opcode of every stamped row.
TEST(z8000_rows, stamped_handlers_act_as_the_row_handler) {
	host::reset();
	host::bus16bew().make_current();
	z8000_reset(nullptr);
	ASSERT_NE(z8000_exec, nullptr);
	// reads answer from the address alone, so a write of the first run
	// cannot change what the second reads
	host::bus16bew().on_read = [](uint32_t a) { return static_cast<int>((a * 0x9E37u >> 5) & 0xFF); };
	std::mt19937 rng(0x28002);
	struct Run {
		z8000_Regs regs;
		int count;
		std::vector<host::Access> log;
	};
	const auto run = [](const z8000_Regs &start, void (*handler)()) {
		z8000_Regs copy = start;
		z8000_set_context(&copy);
		z8000_ICount = 100;
		host::log_clear();
		host::log_enable(true);
		handler();
		host::log_enable(false);
		Run r;
		std::memset(&r.regs, 0, sizeof r.regs);
		z8000_get_context(&r.regs);
		r.count = z8000_ICount;
		r.log = host::log();
		return r;
	};
	int stamped_rows = 0, compared = 0;
	for (const z8k::opcode_range *row = z8k::table; row->words != 0; ++row) {
		if (!row->variants) continue;
		++stamped_rows;
		for (int op = row->first; op <= row->last; op += row->step) {
			const z8k::handler_fn variant =
				row->variants->fn[(static_cast<unsigned>(op) >> row->variants->shift) & row->variants->mask];
			ASSERT_EQ(z8000_exec[op].handler, variant) << std::hex << op;
			for (int trial = 0; trial < 4; ++trial) {
				z8000_Regs start;
				std::memset(&start, 0, sizeof start);
				for (uint16_t &w : start.register_file.w) w = static_cast<uint16_t>(rng());
				start.prefetch[0] = static_cast<uint16_t>(op);
				start.prefetch[1] = static_cast<uint16_t>(rng());
				start.prefetch[2] = static_cast<uint16_t>(rng());
				start.pc = static_cast<uint16_t>(rng() & 0xFFFE);
				start.fcw = static_cast<uint16_t>(0x4000 | (rng() & 0xFC));
				// counters of 1 make DJNZ and DBJNZ fall through
				if (trial == 0)
					for (uint16_t &w : start.register_file.w) w = 0x0101;
				const Run generic = run(start, row->handler);
				const Run stamped = run(start, variant);
				ASSERT_EQ(std::memcmp(&generic.regs, &stamped.regs, sizeof generic.regs), 0)
					<< std::hex << op << " trial " << trial;
				ASSERT_EQ(generic.count, stamped.count) << std::hex << op;
				ASSERT_EQ(host::to_string(generic.log), host::to_string(stamped.log)) << std::hex << op;
				++compared;
			}
		}
	}
	host::bus16bew().on_read = nullptr;
	EXPECT_GE(stamped_rows, 20);
	EXPECT_GT(compared, 10000);
}

TEST(z8000_rows, building_the_table_logs_no_clash) {
	host::reset();
	z8000_deinit();
	z8000_init();
	ASSERT_NE(z8000_exec, nullptr);
	EXPECT_TRUE(host::log_messages().empty()) << host::log_messages().front();
	z8000_deinit();
}

}  // namespace
