// Random instructions of the arithmetic, logic, bit, shift, MOVEM,
// multiply/divide and miscellaneous groups on random registers, memory,
// status register and processor type.  Under the sanitizer build any
// undefined behaviour or stray access aborts; everywhere, every host address
// must stay inside the type's address width and each instruction returns.
#include <random>

#include "isa_fixture.h"
#include "golden_cycles.h"

namespace {

class InstructionFuzz : public isa::Cpu {};

TEST_F(InstructionFuzz, RandomInstructionsStayInsideTheAddressWidth) {
	std::mt19937 rng(0x68000);
	std::vector<uint16_t> opcodes;
	for (uint32_t op = 0; op < 0x10000; op++)
		if (m68kgolden::cycles68000(static_cast<uint16_t>(op)) >= 0)
			opcodes.push_back(static_cast<uint16_t>(op));
	ASSERT_FALSE(opcodes.empty());

	for (uint32_t i = 0; i < 0x800; i++)
		put_long(0x20000 + 4 * i, rng());
	for (unsigned type : {M68K_CPU_TYPE_68000, M68K_CPU_TYPE_68010, M68K_CPU_TYPE_68EC020, M68K_CPU_TYPE_68020}) {
		// The 68020 reaches the whole 32-bit space, so only the 24-bit types
		// must keep inside the host's 16 MB.
		const bool wide = type == M68K_CPU_TYPE_68020;
		set_type(type);
		host::bus32().bad_addresses = 0;
		host::bus32().highest_address = 0;
		for (int n = 0; n < 20000; n++) {
			const uint16_t op = opcodes[rng() % opcodes.size()];
			code({op, static_cast<uint16_t>(rng()), static_cast<uint16_t>(rng()), static_cast<uint16_t>(rng()),
			      static_cast<uint16_t>(rng())});
			for (int r = 0; r < 16; r++) {
				// Address registers near the data block or anywhere at all.
				const uint32_t v = rng();
				cpu().regs[r] = (r >= 8 && (v & 1)) ? 0x20000 + (v >> 20) : v;
			}
			m68k_set_reg(M68K_REG_SR, rng() & 0xFFFF);
			cpu().stack_pointers[0] = rng();
			const int cycles = step();
			ASSERT_GT(cycles, 0) << std::hex << "opcode " << op;
			if (!wide) {
				ASSERT_EQ(host::bus32().bad_addresses, 0u) << std::hex << "opcode " << op << " reached 0x"
									    << host::bus32().highest_address;
			}
		}
	}
}

}  // namespace
