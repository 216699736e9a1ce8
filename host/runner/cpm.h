// A minimal CP/M environment for Z80 programs: console output through
// BDOS functions 2 and 9 (CALL 5), and exit on a jump to 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace runner {

struct CpmResult {
	std::string output;
	uint64_t cycles = 0;
	bool exited = false;  // the program jumped to 0
	bool halted = false;  // the program halted with nothing to wake it
};

// Loads `image` at 0x0100 into host::bus16 (flat mode), installs the BDOS
// and warm-boot stubs, resets the Z80 and runs it until the program exits,
// halts or `max_cycles` have run.  Each character is also passed to `echo`.
CpmResult run_cpm(const std::vector<uint8_t> &image, uint64_t max_cycles,
                  const std::function<void(char)> &echo = nullptr);

}  // namespace runner
