// Compiled C programs on the core: each program is built for the plain
// 68000 by the cross compiler into a flat image (vectors at 0) and also
// compiled natively into this test; both runs must print the same text and
// end with status 0.  Without the cross compiler the images are missing and
// the tests skip.
#include <cstdio>
#include <string>

#include "isa_fixture.h"
#include "cprog/native_programs.h"

namespace {

using cprog_native::Program;

std::string image_dir() {
#ifdef M68K_CPROG_DIR
	return M68K_CPROG_DIR;
#else
	return std::string();
#endif
}

class CompiledPrograms : public isa::Cpu, public ::testing::WithParamInterface<Program> {
protected:
	struct Run {
		std::string output;
		bool exited = false;
		uint32_t status = 0;
		long long cycles = 0;
	};

	Run run_image(const std::vector<uint8_t> &image, long long cycle_limit) {
		Run r;
		host::bus32().load(0, image);
		host::bus32().on_write = [&r](uint32_t addr, uint32_t data) {
			if (addr == CPROG_OUT_ADDR) {
				r.output += static_cast<char>(data);
			} else if (addr == CPROG_EXIT_ADDR) {
				r.status = data;
				r.exited = true;
				m68k_end_timeslice();
			}
		};
		m68k_pulse_reset();
		while (!r.exited && r.cycles < cycle_limit)
			r.cycles += m68k_execute(200000);
		host::bus32().on_write = nullptr;
		return r;
	}
};

TEST_P(CompiledPrograms, PrintsWhatTheNativeBuildPrints) {
	const Program &p = GetParam();
	const std::vector<uint8_t> image = cprog_native::image(image_dir(), p.name);
	if (image.empty())
		GTEST_SKIP() << "no 68000 image of " << p.name << " in '" << image_dir()
			     << "' (m68k-linux-gnu-gcc missing at configure time?)";
	ASSERT_GT(image.size(), 1024u);

	cprog_native::output.clear();
	const int32_t native_status = p.native_main();
	ASSERT_EQ(native_status, 0) << cprog_native::output;
	ASSERT_GT(cprog_native::output.size(), 20u);

	const Run r = run_image(image, 400000000LL);
	ASSERT_TRUE(r.exited) << "still running after " << r.cycles << " cycles; output so far:\n" << r.output;
	EXPECT_EQ(r.status, 0u) << std::hex << "status 0x" << r.status
				<< ((r.status & 0xFFFF0000u) == CPROG_EXCEPTION_STATUS ? " (unexpected exception)" : "");
	EXPECT_EQ(r.output, cprog_native::output);
}

INSTANTIATE_TEST_SUITE_P(C, CompiledPrograms, ::testing::ValuesIn(cprog_native::kPrograms),
			 [](const ::testing::TestParamInfo<Program> &info) { return std::string(info.param.name); });

}  // namespace
