// The execution loop, interrupt entry, the single-step trap and the prefix
// bytes.
#include <climits>

#include "nec_internal.h"

namespace nec {

namespace {

// A prefix chain longer than this has wrapped around its segment and never
// reaches an instruction.
constexpr unsigned kPrefixChainLimit = 0x10000;

// Instructions that charge nothing (WAIT, the empty group members, most of
// the 0x0F page) could keep a slice running forever: a run this long of
// them with no charge between them ends the slice, as HLT does.
constexpr int kFreeRunLimit = 0x10000;
int free_run;
int free_mark;

bool stepping;

// The request an entry serves is cleared before its first host call: what a
// host function raises during the entry (from its stack writes, its vector
// reads, the acknowledge or the window retarget) is a request of its own,
// taken at a later boundary, and not wiped when the entry ends.
void enter(unsigned n, bool maskable) {
	if (maskable) {
		I.pending_ints &= ~static_cast<uint32_t>(PENDING_IRQ);
		I.irq_line = 0;
	}
	push(compose_flags());
	charge(T(12, 8, 3));
	I.int_enable = 0;
	I.trap_flag = 0;
	if (maskable) {
		// The vector is what the processor takes from the 8-bit data bus.
		n = I.irq_ack ? static_cast<unsigned>(I.irq_ack(NEC_INT_IRQ)) & 0xFF : 0;
	}
	const unsigned ip = rw(4 * n);
	const unsigned cs = rw(4 * n + 2);
	push(I.sregs[CS]);
	push(I.ip);
	set_cs(cs);
	I.ip = static_cast<uint16_t>(ip);
	refresh_op_base();
}

constexpr bool is_segment_prefix(unsigned op) { return op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E; }
constexpr bool is_repeat_prefix(unsigned op) { return op == 0xF2 || op == 0xF3 || op == 0x64 || op == 0x65; }
constexpr bool is_string(unsigned op) { return (op >= 0xA4 && op <= 0xA7) || (op >= 0xAA && op <= 0xAF) || (op >= 0x6C && op <= 0x6F); }
constexpr bool is_comparing(unsigned op) { return op == 0xA6 || op == 0xA7 || op == 0xAE || op == 0xAF; }

// Whether the repetition goes on after one run.
bool repeat_goes_on(unsigned prefix, bool comparing) {
	switch (prefix) {
	case 0xF3: return !comparing || ZF();
	case 0xF2: return !comparing || !ZF();
	case 0x65: return CF();
	default: return !CF();
	}
}

void repeat(unsigned prefix, unsigned op) {
	charge(T(2));
	void (*const handler)() = nec_instruction[op];
	const bool comparing = is_comparing(op);
	unsigned n = I.regs.w[CX];
	while (n != 0) {
		handler();
		--n;
		if (!repeat_goes_on(prefix, comparing)) break;
	}
	I.regs.w[CX] = static_cast<uint16_t>(n);
}

}  // namespace

void interrupt(unsigned n) { enter(n, false); }
void take_irq() { enter(0, true); }

// Prefix bytes are taken in a loop, not by nesting handlers, so no run of
// prefixes can deepen the host stack.  The rules the loop keeps: the last
// segment prefix chooses the base and each costs 2; a repeat prefix repeats
// a string instruction that follows it directly or after one segment
// prefix; a second segment prefix after it makes the prefix an ordinary
// byte again (it then charges nothing); the last repeat prefix decides.
void run_prefixed(unsigned op) {
	unsigned rep = 0;
	bool absorbed = false;
	bool charged = false;
	for (unsigned length = 0;; ++length) {
		if (length == kPrefixChainLimit) {
			// Leave IP on this prefix: the next pass goes on from it.  A
			// chain that charged nothing ends the slice.
			--I.ip;
			if (!charged && nec_ICount > 0) nec_ICount = 0;
			seg_prefix = 0;
			return;
		}
		if (is_segment_prefix(op)) {
			// 0x26, 0x2E, 0x36, 0x3E: ES, CS, SS, DS in bits 3-4.
			seg_prefix = 1;
			prefix_base = seg_base(static_cast<int>((op >> 3) & 3));
			charge(T(2));
			charged = true;
			if (rep && !absorbed)
				absorbed = true;
			else
				rep = 0;
		} else if (is_repeat_prefix(op)) {
			rep = op;
			absorbed = false;
		} else {
			break;
		}
		op = fetch_op();
	}
	if (rep && is_string(op))
		repeat(rep, op);
	else
		nec_instruction[op]();
	seg_prefix = 0;
}

void free_instruction() {
	if (nec_ICount != free_mark) {
		free_mark = nec_ICount;
		free_run = 0;
	}
	if (++free_run >= kFreeRunLimit && nec_ICount > 0) nec_ICount = 0;
}

// What one instruction can charge after a host function has written the
// counter (a whole repeated string instruction, a stepped one, the longest
// prefix chain) is far below 2^22.  A counter at the bottom of the int range
// that such charges take past it wraps to within that of the top: counters
// in the top zone of twice that are a wrap, unless the slice came down into
// them from a budget there.
constexpr int kWrapZone = INT_MAX - (1 << 23);

// The loop's test for a counter at or below 0 or in the top zone.  `top`:
// the lowest counter seen in the zone so far (the budget at first).
[[gnu::noinline]] bool slice_goes_on(int &top) {
	const int left = nec_ICount;
	if (left <= 0) return false;
	if (left > top) {
		nec_ICount = INT_MIN;
		return false;
	}
	top = left;
	return true;
}

bool in_slice;

// A slice run from a host function of another (a host that swaps records to
// run its second processor from inside a memory function, say) starts with
// no prefix and no single step of the interrupted instruction, and hands it
// back, when it ends, the operand address it will write back to, its
// segment prefix, its model's cycle column and its step.
class InterruptedInstruction {
public:
	InterruptedInstruction()
		: outer_(in_slice), ea_(EA), base_(prefix_base), eo_(EO), prefix_(seg_prefix), model_(cpu_type),
		  stepping_(stepping) {
		in_slice = true;
		seg_prefix = 0;
		stepping = false;
	}
	~InterruptedInstruction() {
		in_slice = outer_;
		if (!outer_) return;
		EA = ea_;
		prefix_base = base_;
		EO = eo_;
		seg_prefix = prefix_;
		cpu_type = model_;
		stepping = stepping_;
	}
	InterruptedInstruction(const InterruptedInstruction &) = delete;
	InterruptedInstruction &operator=(const InterruptedInstruction &) = delete;

private:
	bool outer_;
	uint32_t ea_, base_;
	uint16_t eo_;
	uint8_t prefix_;
	int model_;
	bool stepping_;
};

int run(int cycles, int model) {
	const InterruptedInstruction interrupted;
	nec_ICount = cycles;
	cpu_type = model;
	free_run = 0;
	int top = cycles;
	while (static_cast<unsigned>(nec_ICount) - 1u < static_cast<unsigned>(kWrapZone) - 1u || slice_goes_on(top)) {
		if (I.pending_ints && ((I.pending_ints & PENDING_NMI) || I.int_enable)) {
			if (no_interrupt == 1) {
				no_interrupt = -1;
			} else {
				no_interrupt = 0;
				if (I.pending_ints & PENDING_NMI) {
					I.pending_ints &= ~static_cast<uint32_t>(PENDING_NMI);
					interrupt(2);
				} else {
					take_irq();
				}
			}
		}
		const uint8_t *const code = OP_ROM + cs_base;
		const uint16_t ip = I.ip++;
		nec_instruction[code[ip]]();
	}
	const int64_t used = static_cast<int64_t>(cycles) - nec_ICount;
	return used > INT_MAX ? INT_MAX : static_cast<int>(used);
}

}  // namespace nec

using namespace nec;

// The instruction after a POPF that set TF runs at once, then vector 1.  A
// POPF or IRET that sets TF while being stepped starts no step of its own:
// the vector-1 entry that follows pushes the TF it loaded, so stepping
// resumes when the handler returns, and the host stack never grows with a
// run of them.  The stepped instruction starts without the prefix of the
// POPF that armed it.
extern "C" void nec_trap(void) {
	if (stepping) return;
	stepping = true;
	const uint8_t outer_prefix = seg_prefix;
	seg_prefix = 0;
	nec_instruction[fetch_op()]();
	seg_prefix = outer_prefix;
	stepping = false;
	interrupt(1);
}
