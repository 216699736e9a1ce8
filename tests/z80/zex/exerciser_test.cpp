// The CP/M instruction exercisers, run through the runner's CP/M console.
// zexdoc checks documented flags only and must pass every group; zexall
// checks every flag bit, and the groups whose undocumented bits this core
// defines differently from the chip are exactly the expected failures.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "cpm.h"

namespace {

struct GroupResults {
	std::set<std::string> ok, failed;
};

GroupResults parse(const std::string &output) {
	GroupResults r;
	std::istringstream in(output);
	std::string line;
	while (std::getline(in, line)) {
		// The console ends lines with CR LF, and some programs print CR first.
		std::erase(line, '\r');
		const size_t dots = line.find("..");
		if (dots == std::string::npos) continue;
		const std::string name = line.substr(0, dots);
		if (line.find("OK", dots) != std::string::npos)
			r.ok.insert(name);
		else if (line.find("ERROR", dots) != std::string::npos)
			r.failed.insert(name);
	}
	return r;
}

std::vector<uint8_t> load(const char *name) {
	std::ifstream f(std::string(CORES_TESTDATA_DIR) + "/z80/" + name, std::ios::binary);
	if (!f) return {};
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

runner::CpmResult run(const std::vector<uint8_t> &image) {
	// A full run is about 46.7 billion cycles; twice that bounds a hang.
	return runner::run_cpm(image, 100000000000ull);
}

constexpr size_t kGroups = 67;

TEST(Exerciser, ZexdocPassesEveryGroup) {
	const std::vector<uint8_t> image = load("zexdoc.com");
	if (image.empty()) GTEST_SKIP() << "zexdoc.com not present";
	const runner::CpmResult r = run(image);
	ASSERT_TRUE(r.exited) << r.output;
	EXPECT_NE(r.output.find("Tests complete"), std::string::npos) << r.output;
	const GroupResults g = parse(r.output);
	EXPECT_EQ(g.ok.size(), kGroups) << r.output;
	EXPECT_TRUE(g.failed.empty()) << r.output;
}

TEST(Exerciser, ZexallFailsOnlyTheGroupsWithCoreDefinedUndocumentedFlags) {
	const std::vector<uint8_t> image = load("zexall.com");
	if (image.empty()) GTEST_SKIP() << "zexall.com not present";
	const runner::CpmResult r = run(image);
	ASSERT_TRUE(r.exited) << r.output;
	EXPECT_NE(r.output.find("Tests complete"), std::string::npos) << r.output;
	const std::set<std::string> expected_failures = {
		"<adc,sbc> hl,<bc,de,hl,sp>",
		"add hl,<bc,de,hl,sp>",
		"add ix,<bc,de,ix,sp>",
		"add iy,<bc,de,iy,sp>",
		"aluop a,nn",
		"aluop a,<b,c,d,e,h,l,(hl),a>",
		"aluop a,<ixh,ixl,iyh,iyl>",
		"aluop a,(<ix,iy>+1)",
		"<rlca,rrca,rla,rra>",
		"bit n,<b,c,d,e,h,l,(hl),a>",
	};
	const GroupResults g = parse(r.output);
	EXPECT_EQ(g.failed, expected_failures) << r.output;
	EXPECT_EQ(g.ok.size() + g.failed.size(), kGroups) << r.output;
}

}  // namespace
