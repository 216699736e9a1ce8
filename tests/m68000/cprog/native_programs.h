// The compiled C test programs as native code: what each 68000 core's run of
// the same program must print.  Include it from one source file of a test
// program, since it defines the programs' output function.
#pragma once

#include <stdint.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "cprog_abi.h"
#include "rt.h"

namespace cprog_native {
std::string output;
}

extern "C" void cprog_out_char(int c) { cprog_native::output += static_cast<char>(c); }

// The programs as native code, one namespace each.
namespace native_sort {
#include "sort.c"
}
namespace native_crc32 {
#include "crc32.c"
}
namespace native_muldiv {
#include "muldiv.c"
}
namespace native_recurse {
#include "recurse.c"
}
namespace native_bcd {
#include "bcd.c"
}

namespace cprog_native {

struct Program {
	const char *name;
	int32_t (*native_main)(void);
};

inline void PrintTo(const Program &p, std::ostream *os) { *os << p.name; }

inline const Program kPrograms[] = {
	{"sort", native_sort::prog_main},       {"crc32", native_crc32::prog_main},
	{"muldiv", native_muldiv::prog_main},   {"recurse", native_recurse::prog_main},
	{"bcd", native_bcd::prog_main},
};

// The 68000 image of a program in `dir`, or an empty vector when the cross
// compiler did not build it.
inline std::vector<uint8_t> image(const std::string &dir, const char *name) {
	std::ifstream in(dir + "/" + name + ".bin", std::ios::binary);
	if (dir.empty() || !in) return {};
	return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace cprog_native
