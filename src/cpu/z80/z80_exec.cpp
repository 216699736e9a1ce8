// Execution loop, cycle tables, refresh counting, busy-loop skipping and
// interrupt entry of the Z80 core.
#include <limits.h>

#include "z80_internal.h"
#include "z80_main.h"

namespace z80core {

namespace {

// Main page.
constexpr uint8_t cycles_op[256] = {
	 4,10, 7, 6, 4, 4, 7, 4, 4,11, 7, 6, 4, 4, 7, 4,
	 8,10, 7, 6, 4, 4, 7, 4,12,11, 7, 6, 4, 4, 7, 4,
	 7,10,16, 6, 4, 4, 7, 4, 7,11,16, 6, 4, 4, 7, 4,
	 7,10,13, 6,11,11,10, 4, 7,11,13, 6, 4, 4, 7, 4,
	 4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,
	 4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,
	 4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,
	 7, 7, 7, 7, 7, 7, 4, 7, 4, 4, 4, 4, 4, 4, 7, 4,
	 4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,
	 4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,
	 4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,
	 4, 4, 4, 4, 4, 4, 7, 4, 4, 4, 4, 4, 4, 4, 7, 4,
	 5,10,10,10,10,11, 7,11, 5,10,10, 0,10,17, 7,11,
	 5,10,10,11,10,11, 7,11, 5, 4,10,11,10, 0, 7,11,
	 5,10,10,19,10,11, 7,11, 5, 4,10, 4,10, 0, 7,11,
	 5,10,10, 4,10,11, 7,11, 5, 6,10, 4,10, 0, 7,11,
};

// DD and FD pages; 0 at 0xCB, whose DDCB/FDCB forms are charged on their own page.
constexpr uint8_t cycles_xy[256] = {
	 4, 4, 4, 4, 4, 4, 4, 4, 4,15, 4, 4, 4, 4, 4, 4,
	 4, 4, 4, 4, 4, 4, 4, 4, 4,15, 4, 4, 4, 4, 4, 4,
	 4,14,20,10, 9, 9, 9, 4, 4,15,20,10, 9, 9, 9, 4,
	 4, 4, 4, 4,23,23,19, 4, 4,15, 4, 4, 4, 4, 4, 4,
	 4, 4, 4, 4, 9, 9,19, 4, 4, 4, 4, 4, 9, 9,19, 4,
	 4, 4, 4, 4, 9, 9,19, 4, 4, 4, 4, 4, 9, 9,19, 4,
	 9, 9, 9, 9, 9, 9,19, 9, 9, 9, 9, 9, 9, 9,19, 9,
	19,19,19,19,19,19, 4,19, 4, 4, 4, 4, 9, 9,19, 4,
	 4, 4, 4, 4, 9, 9,19, 4, 4, 4, 4, 4, 9, 9,19, 4,
	 4, 4, 4, 4, 9, 9,19, 4, 4, 4, 4, 4, 9, 9,19, 4,
	 4, 4, 4, 4, 9, 9,19, 4, 4, 4, 4, 4, 9, 9,19, 4,
	 4, 4, 4, 4, 9, 9,19, 4, 4, 4, 4, 4, 9, 9,19, 4,
	 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 4, 4, 4, 4,
	 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
	 4,14, 4,23, 4,15, 4, 4, 4, 8, 4, 4, 4, 4, 4, 4,
	 4, 4, 4, 4, 4, 4, 4, 4, 4,10, 4, 4, 4, 4, 4, 4,
};

constexpr uint8_t cb_cycles(int op) {
	if ((op & 7) != 6) return 8;
	return (op >= 0x40 && op <= 0x7F) ? 12 : 15;
}

constexpr uint8_t ed_cycles(int op) {
	if (op >= 0x40 && op <= 0x7F) {
		if (op == 0x47 || op == 0x4F || op == 0x57 || op == 0x5F) return 9;
		if (op == 0x67 || op == 0x6F) return 18;
		if (op == 0x77 || op == 0x7F) return 8;
		switch (op & 7) {
		case 0: case 1: return 12;
		case 2: return 15;
		case 3: return 20;
		default: return 8;
		}
	}
	if (op >= 0xA0 && op <= 0xBF && (op & 7) <= 3) return 16;
	return 8;
}

constexpr uint8_t xycb_cycles(int op) { return (op >= 0x40 && op <= 0x7F) ? 20 : 23; }

constexpr uint8_t extra_cycles(int op) {
	switch (op) {
	case 0x10: case 0x20: case 0x28: case 0x30: case 0x38:
	case 0xB0: case 0xB1: case 0xB2: case 0xB3:
	case 0xB8: case 0xB9: case 0xBA: case 0xBB:
		return 5;
	}
	if (op >= 0xC0 && (op & 7) == 0) return 6;  // RET cc
	if (op >= 0xC0 && (op & 7) == 4) return 7;  // CALL cc
	if (op >= 0xC0 && (op & 7) == 7) return 2;  // RST, charged by interrupt entries
	return 0;
}

struct Tables {
	uint8_t t[6][256];
};

constexpr Tables make_tables() {
	Tables r{};
	for (int i = 0; i < 256; ++i) {
		r.t[Z80_CYCLES_MAIN][i] = cycles_op[i];
		r.t[Z80_CYCLES_CB][i] = cb_cycles(i);
		r.t[Z80_CYCLES_ED][i] = ed_cycles(i);
		r.t[Z80_CYCLES_XY][i] = cycles_xy[i];
		r.t[Z80_CYCLES_XYCB][i] = xycb_cycles(i);
		r.t[Z80_CYCLES_EXTRA][i] = extra_cycles(i);
	}
	return r;
}

constexpr Tables builtin = make_tables();

// True while z80_execute runs: line changes made by host functions called
// from inside an instruction are latched and taken at the next boundary.
bool in_execute = false;

// REQ_GUARD: a host table arrived while the unguarded loop runs; the loop
// hands the rest of the slice to the guarded one at the next boundary.
enum : uint8_t { REQ_IRQ = 1, REQ_NMI = 2, REQ_NMI_FIRST = 4, REQ_GUARD = 8 };
uint8_t requests = 0;

// Entries taken one after another at the end of a slice, each raised by the
// one before it; no real host chains more than a few.
constexpr unsigned kMaxChainedEntries = 256;

// Lower bound of the counter at slice start; keeps every later charge far
// from the int range's end.
constexpr int64_t ICOUNT_FLOOR = INT_MIN / 2;

int64_t clamp64(int64_t v, int64_t lo_v, int64_t hi_v) { return v < lo_v ? lo_v : (v > hi_v ? hi_v : v); }

void take_nmi() {
	Z80.prev_pc = 0xFFFFFFFF;
	if (Z80.halted) {
		Z80.halted = 0;
		Z80.pc = (Z80.pc + 1) & 0xFFFF;
	}
	Z80.iff1 = 0;
	PUSH(Z80.pc);
	Z80.pc = 0x66;
	owe(11);
}

void service_requests() {
	uint8_t r = requests;
	requests = 0;
	if (r & REQ_NMI_FIRST) {
		take_nmi();
		if (r & REQ_IRQ) take_interrupt();
	} else {
		if (r & REQ_IRQ) take_interrupt();
		if (r & REQ_NMI) take_nmi();
	}
}

void request_interrupt() {
	if (in_execute)
		requests |= REQ_IRQ;
	else
		take_interrupt();
}

// The loop is threaded: every opcode's body ends in its own copy of the
// boundary checks and the next dispatch, which saves the jump back to a
// shared loop head and gives each opcode its own branch history.
template <bool GUARDED>
void run([[maybe_unused]] uint64_t limit) {
#define X(n) &&L_##n,
	static const void *const labels[256] = {Z80_ALL_OPS(X)};
#undef X
	[[maybe_unused]] uint64_t steps = 0;
	uint8_t op;
#define Z80_FETCH()                                \
	do {                                           \
		Z80.prev_pc = Z80.pc;                      \
		Z80.r++;                                   \
		op = OP_ROM[Z80.pc];                       \
		Z80.pc = (Z80.pc + 1) & 0xFFFF;            \
		charge(cc[Z80_CYCLES_MAIN][op]);           \
		goto *labels[op];                          \
	} while (0)
#define Z80_NEXT()                                                        \
	do {                                                                  \
		if (__builtin_expect(requests != 0, 0)) {                         \
			if (!GUARDED && (requests & REQ_GUARD)) return;               \
			service_requests();                                           \
		}                                                                 \
		if constexpr (GUARDED) {                                          \
			/* Host tables may hold zero counts; never stall the slice. */ \
			if (++steps >= limit) return;                                 \
		}                                                                 \
		if (z80_ICount <= 0) return;                                      \
		Z80_FETCH();                                                      \
	} while (0)

	Z80_FETCH();
#define X(n)                        \
	L_##n:                          \
	main_body<HLR>(0x##n);          \
	Z80_NEXT();
	Z80_ALL_OPS(X)
#undef X
#undef Z80_NEXT
#undef Z80_FETCH
}

}  // namespace

void owe(int n) {
	int64_t v = static_cast<int64_t>(Z80.pending_cycles) + n;
	Z80.pending_cycles = static_cast<int32_t>(clamp64(v, INT_MIN, INT_MAX));
}

void clear_requests() { requests &= REQ_GUARD; }  // the slice still needs its guard

void dispatch_cb() {
	Z80.r++;
	const uint8_t op = ROP();
	charge(cc[Z80_CYCLES_CB][op]);
	Z80cb[op]();
}

void dispatch_ed() {
	Z80.r++;
	const uint8_t op = ROP();
	charge(cc[Z80_CYCLES_ED][op]);
	Z80ed[op]();
}

// DD/FD prefix chains run here as a loop rather than through the page
// handlers of 0xDD/0xFD, so memory full of prefixes cannot grow the stack.
// A chain longer than the address space (memory full of prefixes) stops
// with pc on its next prefix, which starts over as an instruction of its
// own, so the slice can end; the refresh count is handed back because that
// restart counts it again, and the cycles come out the same.
void dispatch_xy(int m) {
	unsigned chain = 0;
	for (;;) {
		Z80.r++;
		const uint8_t op = ROP();
		charge(cc[Z80_CYCLES_XY][op]);
		if (op == 0xDD || op == 0xFD) {
			if (++chain >= 0x10000) {
				Z80.pc = (Z80.pc - 1) & 0xFFFF;
				Z80.r--;
				return;
			}
			m = op == 0xDD ? IXR : IYR;
			continue;
		}
		(m == IXR ? Z80dd : Z80fd)[op]();
		return;
	}
}

void halt_op() {
	Z80.pc = (Z80.pc - 1) & 0xFFFF;
	Z80.halted = 1;
	if (!after_EI && z80_ICount > 0) {
		uint32_t n = (static_cast<uint32_t>(z80_ICount) + 3) >> 2;
		Z80.r = static_cast<uint8_t>(Z80.r + n);
		charge_wide(4 * n);
	}
}

void ei_op() {
	if (Z80.iff1) {
		Z80.iff2 = 1;
		return;
	}
	Z80.iff1 = Z80.iff2 = 1;
	Z80.prev_pc = Z80.pc;
	Z80.r++;
	// A run of EIs is consumed here, but only while cycles remain, so
	// memory full of EI still ends the slice.
	unsigned run_length = 0;
	while (OP_ROM[Z80.pc] == 0xFB && z80_ICount > 0 && run_length++ < 0x10000) {
		Z80.prev_pc = Z80.pc;
		Z80.pc = (Z80.pc + 1) & 0xFFFF;
		charge(cc[Z80_CYCLES_MAIN][0xFB]);
		Z80.r++;
	}
	const uint8_t op = ROP();
	charge(cc[Z80_CYCLES_MAIN][op]);
	if (Z80.irq_line || Z80.daisy_request >= 0) {
		after_EI = 1;
		Z80op[op]();
		after_EI = 0;
		take_interrupt();
	} else {
		Z80op[op]();
	}
}

void busy_jump(uint32_t own, uint32_t target, unsigned c) {
	if (after_EI) return;
	if (target == own) {
		if (z80_ICount > 0 && c > 0) {
			const uint32_t n = static_cast<uint32_t>(z80_ICount) / c;
			Z80.r = static_cast<uint8_t>(Z80.r + n);
			charge(n * c);
		}
		return;
	}
	unsigned before;
	if (target == ((own - 1) & 0xFFFF) && (OP_ROM[target] == 0x00 || OP_ROM[target] == 0xFB))
		before = cc[Z80_CYCLES_MAIN][0x00];
	else if (target == ((own - 3) & 0xFFFF) && OP_ROM[target] == 0x31)
		before = cc[Z80_CYCLES_MAIN][0x31];
	else
		return;
	const uint32_t u = before + c;
	if (z80_ICount > static_cast<int>(before) && u > 0) {
		const uint32_t n = (static_cast<uint32_t>(z80_ICount) - before) / u;
		Z80.r = static_cast<uint8_t>(Z80.r + 2 * n);
		charge(n * u);
	}
}

void busy_countdown(int p) {
	// Skipping whole passes would change what the instruction after EI
	// sees, so the shortcut waits until that instruction is over.
	if (after_EI) return;
	uint32_t &rp = pair<HLR>(p);
	uint32_t v = rp;
	const uint32_t pc = Z80.pc;
	if (v <= 1 || pc >= 0xFFFC) return;
	static constexpr uint8_t ld_first[3] = {0x78, 0x7A, 0x7C}, or_first[3] = {0xB1, 0xB3, 0xB5};
	static constexpr uint8_t ld_second[3] = {0x79, 0x7B, 0x7D}, or_second[3] = {0xB0, 0xB2, 0xB4};
	const uint8_t b0 = OP_ROM[pc], b1 = OP_ROM[pc + 1], b2 = OP_ROM[pc + 2], b3 = OP_ROM[pc + 3];
	if (!((b0 == ld_first[p] && b1 == or_first[p]) || (b0 == ld_second[p] && b1 == or_second[p]))) return;
	int br;
	if (b2 == 0x20 && b3 == 0xFB)
		br = 0x20;
	else if (b2 == 0xC2 && (OP_RAM[pc + 3] | (OP_RAM[pc + 4] << 8)) == static_cast<int>((pc - 1) & 0xFFFF))
		br = 0xC2;
	else
		return;
	const int u = cc[Z80_CYCLES_MAIN][ld_first[p]] + cc[Z80_CYCLES_MAIN][or_first[p]] + cc[Z80_CYCLES_MAIN][br] +
	              cc[Z80_CYCLES_EXTRA][br];
	while (v != 0 && u < z80_ICount) {
		--v;
		if (u > 0) {
			Z80.r = static_cast<uint8_t>(Z80.r + 4);
			charge(static_cast<unsigned>(u));
		}
	}
	rp = v;
}

void take_interrupt() {
	if (!Z80.iff1) return;
	Z80.prev_pc = 0xFFFFFFFF;
	if (Z80.halted) {
		Z80.halted = 0;
		Z80.pc = (Z80.pc + 1) & 0xFFFF;
	}
	int vector;
	if (Z80.daisy_count > 0) {
		const int dev = Z80.daisy_request;
		if (dev < 0 || dev >= Z80.daisy_count) return;
		Z80.iff1 = Z80.iff2 = 0;
		const DaisyDevice &d = Z80.daisy[dev];
		vector = d.entry ? d.entry(d.param) : 0xFF;
		Z80.daisy_request = -1;
	} else {
		Z80.iff1 = Z80.iff2 = 0;
		vector = Z80.irq_ack ? Z80.irq_ack(0) : 0xFF;
	}
	int owed;
	switch (Z80.im) {
	case 2: {
		PUSH(Z80.pc);
		const uint32_t a = ((static_cast<uint32_t>(Z80.i) << 8) | (static_cast<uint32_t>(vector) & 0xFF)) & 0xFFFF;
		RM16(a, Z80.pc);
		owed = cc[Z80_CYCLES_MAIN][0xCD];
		break;
	}
	case 1:
		PUSH(Z80.pc);
		Z80.pc = 0x38;
		owed = cc[Z80_CYCLES_MAIN][0xFF] + cc[Z80_CYCLES_EXTRA][0xFF];
		break;
	default:
		switch ((static_cast<uint32_t>(vector) >> 16) & 0xFF) {
		case 0xCD:
			PUSH(Z80.pc);
			Z80.pc = static_cast<uint32_t>(vector) & 0xFFFF;
			owed = cc[Z80_CYCLES_MAIN][0xCD] + cc[Z80_CYCLES_EXTRA][0xFF];
			break;
		case 0xC3:
			Z80.pc = static_cast<uint32_t>(vector) & 0xFFFF;
			owed = cc[Z80_CYCLES_MAIN][0xC3] + cc[Z80_CYCLES_EXTRA][0xFF];
			break;
		default: {
			const uint32_t t = static_cast<uint32_t>(vector) & 0x38;
			PUSH(Z80.pc);
			Z80.pc = t;
			owed = cc[Z80_CYCLES_MAIN][0xC7 + t] + cc[Z80_CYCLES_EXTRA][0xC7 + t];
			break;
		}
		}
		break;
	}
	refresh_op_base(Z80.pc);
	owe(owed);
}

}  // namespace z80core

using namespace z80core;

extern "C" {

int z80_ICount = 0;
int after_EI = 0;
const unsigned char *cc[6] = {
	builtin.t[0], builtin.t[1], builtin.t[2], builtin.t[3], builtin.t[4], builtin.t[5],
};

int z80_execute(int cycles) {
	if (!SZHVC_add || !SZHVC_sub) {
		// Reset could not allocate the flag tables: nothing can run.
		z80_ICount = 0;
		return 0;
	}
	const int64_t start = static_cast<int64_t>(cycles) - Z80.pending_cycles;
	Z80.pending_cycles = 0;
	const int64_t begin = clamp64(start, ICOUNT_FLOOR, INT_MAX);
	z80_ICount = static_cast<int>(begin);

	// The table pointers are host-visible globals: a null one falls back to
	// the built-in table, and any host table runs the guarded loop.
	bool host_tables = false;
	for (int i = 0; i < Z80_CYCLES_EXTRA; ++i) {
		if (!cc[i]) cc[i] = builtin.t[i];
		host_tables |= cc[i] != builtin.t[i];
	}
	cc[Z80_CYCLES_EXTRA] = builtin.t[Z80_CYCLES_EXTRA];

	const bool outer = in_execute;
	in_execute = true;
	if (host_tables) {
		run<true>(begin > 0 ? static_cast<uint64_t>(begin) * 2 + 1 : 1);
	} else {
		run<false>(0);
		if (requests & REQ_GUARD) {
			// Finish the boundary the unguarded loop left, then go on where
			// it stopped under the guard.
			requests &= static_cast<uint8_t>(~REQ_GUARD);
			if (requests) service_requests();
			if (z80_ICount > 0) run<true>(static_cast<uint64_t>(z80_ICount) * 2 + 1);
		}
	}
	requests &= static_cast<uint8_t>(~REQ_GUARD);
	// What the last boundary's own entries raised (NMI from the acknowledge
	// callback or from a stack write of the entry) belongs to this record:
	// it is taken here, one entry after another, and not by whatever record
	// runs next.  A host that raises a new request from every entry would
	// keep this going for ever; past kMaxChainedEntries the rest is dropped.
	for (unsigned n = 0; requests != 0 && n < kMaxChainedEntries; ++n) service_requests();
	requests = 0;
	// A slice run from a host function of another: that one's instruction
	// goes on, so requests still wait for its boundary, and its loop must
	// hand over to the guarded one if a host table came in meanwhile.
	in_execute = outer;
	if (outer)
		for (int i = 0; i < Z80_CYCLES_EXTRA; ++i)
			if (cc[i] != builtin.t[i]) requests |= REQ_GUARD;

	const int64_t left = static_cast<int64_t>(z80_ICount) - Z80.pending_cycles;
	Z80.pending_cycles = 0;
	z80_ICount = static_cast<int>(clamp64(left, INT_MIN, INT_MAX));
	return static_cast<int>(clamp64(static_cast<int64_t>(cycles) - (left + (start - begin)), INT_MIN, INT_MAX));
}

void z80_burn(int cycles) {
	if (cycles > 0) {
		const uint32_t n = (static_cast<uint32_t>(cycles) + 3) >> 2;
		charge_wide(4 * n);
		Z80.r = static_cast<uint8_t>(Z80.r + n);
	}
}

const void *z80_get_cycle_table(int which) {
	if (static_cast<unsigned>(which) <= Z80_CYCLES_XYCB) return cc[which];
	return nullptr;
}

void z80_set_cycle_table(int which, void *new_table) {
	// A null table would be read at the next charge; keep the current one.
	if (static_cast<unsigned>(which) <= Z80_CYCLES_XYCB && new_table) {
		cc[which] = static_cast<const unsigned char *>(new_table);
		if (in_execute && cc[which] != builtin.t[which]) requests |= REQ_GUARD;
	}
}

void z80_set_irq_line(int irqline, int state) {
	const uint8_t s = state != 0;
	Z80.irq_line = s;
	if (!s) return;
	if (Z80.daisy_count == 0) {
		request_interrupt();
		return;
	}
	const int v = Z80.irq_ack ? Z80.irq_ack(irqline) : 0xFF;
	const int dev = v >> 8;
	const uint8_t st = static_cast<uint8_t>(v & 0xFF);
	// A device number the chain does not have would index past the state bytes.
	if (dev < 0 || dev >= Z80.daisy_count) return;
	if (Z80.daisy_state[dev] == st) return;
	Z80.daisy_state[dev] = st;
	int request = -1, service = -1;
	for (int k = 0; k < Z80.daisy_count; ++k) {
		if (Z80.daisy_state[k] & 2) {
			service = k;
			request = -1;
		}
		if (Z80.daisy_state[k] & 1) request = k;
	}
	Z80.daisy_request = static_cast<int8_t>(request);
	Z80.daisy_in_service = static_cast<int8_t>(service);
	if (Z80.daisy_request >= 0) request_interrupt();
}

void z80_set_nmi_line(int state) {
	// A copied-in record may hold any non-zero byte for a raised line.
	const uint8_t s = state != 0;
	if (s == (Z80.nmi_line != 0)) return;
	Z80.nmi_line = s;
	if (!s) return;
	if (in_execute) {
		if (!(requests & REQ_IRQ)) requests |= REQ_NMI_FIRST;
		requests |= REQ_NMI;
	} else {
		take_nmi();
	}
}

}  // extern "C"
