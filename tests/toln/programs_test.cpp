// The table-driven core's compiled C programs, unchanged, on this core:
// each must print what its native build prints and exit with status 0.
// Without the m68k cross compiler the images are missing and these skip.
#include <fstream>
#include <iterator>
#include <string>

#include "m68000/cprog/cprog_abi.h"
#include "m68000/cprog/rt.h"
#include "toln_fixture.h"

namespace {
std::string g_native_output;
}

extern "C" void cprog_out_char(int c) { g_native_output += static_cast<char>(c); }

namespace native_sort {
#include "m68000/cprog/sort.c"
}
namespace native_crc32 {
#include "m68000/cprog/crc32.c"
}
namespace native_muldiv {
#include "m68000/cprog/muldiv.c"
}
namespace native_recurse {
#include "m68000/cprog/recurse.c"
}
namespace native_bcd {
#include "m68000/cprog/bcd.c"
}

namespace toln_test {
namespace {

struct Program {
	const char *name;
	int32_t (*native_main)(void);
};
void PrintTo(const Program &p, std::ostream *os) { *os << p.name; }

const Program kPrograms[] = {
	{"sort", native_sort::prog_main},     {"crc32", native_crc32::prog_main},
	{"muldiv", native_muldiv::prog_main}, {"recurse", native_recurse::prog_main},
	{"bcd", native_bcd::prog_main},
};

class CompiledPrograms : public Toln, public ::testing::WithParamInterface<Program> {};

TEST_P(CompiledPrograms, PrintTheNativeOutput) {
	const Program &p = GetParam();
	const std::string path = std::string(TOLNC_CPROG_DIR) + "/" + p.name + ".bin";
	std::ifstream in(path, std::ios::binary);
	if (!in) GTEST_SKIP() << "no 68000 image at '" << path << "' (m68k-linux-gnu-gcc missing at configure time?)";
	const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

	g_native_output.clear();
	ASSERT_EQ(p.native_main(), 0) << g_native_output;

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
	EXPECT_EQ(output, g_native_output);
}

INSTANTIATE_TEST_SUITE_P(C, CompiledPrograms, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace toln_test
