// Compiled C programs on the core: each program is built for the plain
// 68000 by the cross compiler into a flat image (vectors at 0) and also
// compiled natively into this test; both runs must print the same text and
// end with status 0.  Without the cross compiler the images are missing and
// the tests skip.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <stdint.h>

#include "isa_fixture.h"
#include "cprog/cprog_abi.h"
#include "cprog/rt.h"

namespace {
std::string g_native_output;
}

extern "C" void cprog_out_char(int c) { g_native_output += static_cast<char>(c); }

// The programs as native code, one namespace each.
namespace native_sort {
#include "cprog/sort.c"
}
namespace native_crc32 {
#include "cprog/crc32.c"
}
namespace native_muldiv {
#include "cprog/muldiv.c"
}
namespace native_recurse {
#include "cprog/recurse.c"
}
namespace native_bcd {
#include "cprog/bcd.c"
}

namespace {

struct Program {
	const char *name;
	int32_t (*native_main)(void);
};

void PrintTo(const Program &p, std::ostream *os) { *os << p.name; }

const Program kPrograms[] = {
	{"sort", native_sort::prog_main},       {"crc32", native_crc32::prog_main},
	{"muldiv", native_muldiv::prog_main},   {"recurse", native_recurse::prog_main},
	{"bcd", native_bcd::prog_main},
};

std::string image_path(const char *name) {
#ifdef M68K_CPROG_DIR
	return std::string(M68K_CPROG_DIR) + "/" + name + ".bin";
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
	const std::string path = image_path(p.name);
	std::ifstream in(path, std::ios::binary);
	if (path.empty() || !in)
		GTEST_SKIP() << "no 68000 image at '" << path << "' (m68k-linux-gnu-gcc missing at configure time?)";
	const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_GT(image.size(), 1024u);

	g_native_output.clear();
	const int32_t native_status = p.native_main();
	ASSERT_EQ(native_status, 0) << g_native_output;
	ASSERT_GT(g_native_output.size(), 20u);

	const Run r = run_image(image, 400000000LL);
	ASSERT_TRUE(r.exited) << "still running after " << r.cycles << " cycles; output so far:\n" << r.output;
	EXPECT_EQ(r.status, 0u) << std::hex << "status 0x" << r.status
				<< ((r.status & 0xFFFF0000u) == CPROG_EXCEPTION_STATUS ? " (unexpected exception)" : "");
	EXPECT_EQ(r.output, g_native_output);
}

INSTANTIATE_TEST_SUITE_P(C, CompiledPrograms, ::testing::ValuesIn(kPrograms),
			 [](const ::testing::TestParamInfo<Program> &info) { return std::string(info.param.name); });

}  // namespace
