// corerun: load a raw binary image into a core's memory and run it through
// the stand-in host.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "machines.h"

namespace {

// The usage text and the lookup in main both walk this table, so an entry here is what makes a
// core selectable. The first two entries are unconditional; the others need their build macro.
// Names must be unique, since the lookup keeps the last match.
const runner::Machine *const machines[] = {
	&runner::z80_machine,
	&runner::m6809_machine,
#ifdef RUNNER_HAS_KONAMI
	&runner::konami_machine,
#endif
#ifdef RUNNER_HAS_M68000
	&runner::m68000_machine,
#endif
#ifdef RUNNER_HAS_TOLNC
	&runner::tolnc_machine,
#endif
#ifdef RUNNER_HAS_NEC
	&runner::v20_machine,
	&runner::v30_machine,
	&runner::v33_machine,
#endif
#ifdef RUNNER_HAS_Z8000
	&runner::z8000_machine,
#endif
#ifdef RUNNER_HAS_TMS34010
	&runner::tms34010_machine,
#endif
};

int usage() {
	std::fprintf(stderr,
	             "usage: corerun <core> <image> [--at ADDRESS] [--cycles N] [--cpm]\n"
	             "  --at ADDRESS  load address (default 0; the CP/M console loads at 0100h)\n"
	             "  --cycles N    cycle budget (default 100000000)\n"
	             "  --cpm         CP/M console: BDOS functions 2 and 9, exit on a jump to 0\n"
	             "cores:\n");
	for (const runner::Machine *m : machines) std::fprintf(stderr, "  %-6s %s\n", m->name, m->description);
	return 2;
}

// Base 0 lets the prefix choose the radix: "0x100" gives 256 and "0100", read as octal, gives 64.
// errno is cleared first because it is how strtoull reports overflow. A '-' in front is refused
// since strtoull would wrap the value, and `out` is left alone on failure.
bool parse_number(const char *s, uint64_t &out) {
	char *end;
	errno = 0;
	const unsigned long long v = std::strtoull(s, &end, 0);
	if (errno || end == s || *end || s[0] == '-') return false;
	out = v;
	return true;
}

}  // namespace

int main(int argc, char **argv) {
	if (argc < 3) return usage();
	const runner::Machine *machine = nullptr;
	for (const runner::Machine *m : machines)
		if (std::strcmp(m->name, argv[1]) == 0) machine = m;
	if (!machine) {
		std::fprintf(stderr, "corerun: unknown core '%s' (try: corerun without arguments)\n", argv[1]);
		return 2;
	}
	runner::Options opt;
	for (int i = 3; i < argc; ++i) {
		uint64_t v;
		// With another core this test fails and the option ends up in the bad argument branch, as
		// does a cycle budget of 0.
		if (std::strcmp(argv[i], "--cpm") == 0 && machine == &runner::z80_machine) {
			opt.cpm = true;
		} else if (std::strcmp(argv[i], "--at") == 0 && i + 1 < argc && parse_number(argv[i + 1], v)) {
			opt.load_address = static_cast<uint32_t>(v);
			// The cast above keeps 32 bits, so 0x100000000 would turn into address 0; testing the
			// full 64-bit value catches that.
			opt.address_given = v <= 0xFFFFFFFFu;
			if (!opt.address_given || v >= machine->address_space) {
				std::fprintf(stderr, "corerun: load address %s is outside the %s address space\n", argv[i + 1], machine->name);
				return 1;
			}
			++i;
		} else if (std::strcmp(argv[i], "--cycles") == 0 && i + 1 < argc && parse_number(argv[i + 1], v) && v > 0) {
			opt.cycles = v;
			++i;
		} else {
			std::fprintf(stderr, "corerun: bad argument '%s'\n", argv[i]);
			return 2;
		}
	}
	// Done after the loop so that --at and --cpm may come in either order.
	if (opt.cpm) {
		if (opt.address_given && opt.load_address != 0x100) {
			std::fprintf(stderr, "corerun: the CP/M console loads programs at 0100h\n");
			return 1;
		}
		opt.load_address = 0x100;
	}
	std::ifstream in(argv[2], std::ios::binary);
	if (!in) {
		std::fprintf(stderr, "corerun: cannot read '%s': %s\n", argv[2], std::strerror(errno));
		return 1;
	}
	opt.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	if (in.bad()) {
		std::fprintf(stderr, "corerun: cannot read '%s'\n", argv[2]);
		return 1;
	}
	// In CP/M the top page holds the BDOS stub.
	const uint64_t limit = opt.cpm ? 0xFE00 : machine->address_space;
	// The end may equal the limit: a CP/M image can have up to 0xFE00 - 0x100 = 64768 bytes. Cores
	// that place an image at the top of memory without --at still have load_address 0 here, so for
	// them this bounds the size alone.
	if (opt.image.empty() || opt.load_address + opt.image.size() > limit) {
		std::fprintf(stderr, "corerun: image '%s' (%zu bytes) does not fit at %#x in the %s address space\n", argv[2],
		             opt.image.size(), opt.load_address, machine->name);
		return 1;
	}
	return machine->run(opt);
}
