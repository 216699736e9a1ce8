// One entry per core the runner can drive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runner {

struct Options {
	std::vector<uint8_t> image;
	uint32_t load_address = 0;
	bool address_given = false;
	uint64_t cycles = 100000000;  // budget
	bool cpm = false;             // Z80 only
};

struct Machine {
	const char *name;
	const char *description;
	// Runs the image; prints console output, final registers and cycles to
	// stdout.  Returns the process exit status.
	int (*run)(const Options &);
	uint32_t address_space;  // bytes
};

extern const Machine z80_machine;
extern const Machine m6809_machine;
extern const Machine konami_machine;
extern const Machine m68000_machine;
extern const Machine tolnc_machine;
extern const Machine v20_machine;
extern const Machine v30_machine;
extern const Machine v33_machine;
extern const Machine z8000_machine;
extern const Machine tms34010_machine;

}  // namespace runner
