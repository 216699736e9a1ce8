// The static rows of the execution table, read from the core's objects:
// their number and that they expand to exactly the documented rows, without
// a clash or a message from the builder.
#include <gtest/gtest.h>

#include <set>

#include "cpu/z8000/z8000_internal.h"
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

TEST(z8000_rows, building_the_table_logs_no_clash) {
	host::reset();
	z8000_deinit();
	z8000_init();
	ASSERT_NE(z8000_exec, nullptr);
	EXPECT_TRUE(host::log_messages().empty()) << host::log_messages().front();
	z8000_deinit();
}

}  // namespace
