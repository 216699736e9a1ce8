// The table-driven core's compiled C programs, unchanged, on this core:
// each must print what its native build prints and exit with status 0.
// Without the m68k cross compiler the images are missing and these skip.
#include <string>

#include "m68000/cprog/native_programs.h"
#include "toln_fixture.h"

namespace toln_test {
namespace {

using cprog_native::Program;

class CompiledPrograms : public Toln, public ::testing::WithParamInterface<Program> {};

TEST_P(CompiledPrograms, PrintTheNativeOutput) {
	const Program &p = GetParam();
	const std::vector<uint8_t> image = cprog_native::image(TOLNC_CPROG_DIR, p.name);
	if (image.empty())
		GTEST_SKIP() << "no 68000 image of " << p.name << " in '" << TOLNC_CPROG_DIR
		             << "' (m68k-linux-gnu-gcc missing at configure time?)";

	cprog_native::output.clear();
	ASSERT_EQ(p.native_main(), 0) << cprog_native::output;

	host::bus32().load(0, image);
	// Memory plain, the page of the output and exit ports through handlers.
	banks.map_ram(0, 0xFFFFFF);
	banks.map_handlers(CPROG_OUT_ADDR & ~0xFFFu, CPROG_OUT_ADDR | 0xFFFu);
	banks.install();
	std::string output;
	bool exited = false;
	uint32_t status = 0;
	banks.on_access = [&](const host::TolnAccess &a) {
		if (a.kind != host::TolnAccess::Write) return;
		if (a.addr == CPROG_OUT_ADDR && a.size == 1) {
			output += static_cast<char>(a.value);
		} else if (a.addr == CPROG_EXIT_ADDR) {
			status = a.value << 16;
		} else if (a.addr == CPROG_EXIT_ADDR + 2) {
			status |= a.value;
			exited = true;
			toln68k_release_timeslice();
		}
	};
	ASSERT_EQ(toln68k_reset(), 0);
	long long cycles = 0;
	while (!exited && cycles < 400000000LL) {
		toln68k_emulate(200000);
		cycles += toln68k_trip_cycles_counter();
	}
	banks.log.clear();
	ASSERT_TRUE(exited) << "still running after " << cycles << " cycles; output so far:\n" << output;
	EXPECT_EQ(status, 0u) << std::hex << "status 0x" << status;
	EXPECT_EQ(output, cprog_native::output);
}

INSTANTIATE_TEST_SUITE_P(C, CompiledPrograms, ::testing::ValuesIn(cprog_native::kPrograms),
                         [](const ::testing::TestParamInfo<Program> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace toln_test
