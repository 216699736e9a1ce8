/*
 * Z8000 core: the execution table builder, the execution loop, interrupt,
 * trap and system call entry, and FCW changes.
 */
#include "z8000_internal.h"

using namespace z8k;

namespace z8k {

uint8_t z8000_zsp[256];

void change_fcw(unsigned value) {
	const uint16_t old = Z.fcw, nw = static_cast<uint16_t>(value);
	if ((old ^ nw) & FCW_SYS) {
		const uint16_t sp = RW(15);
		RW(15) = Z.nsp;
		Z.nsp = sp;
	}
	if (!(old & FCW_NVIE) && (nw & FCW_NVIE) && Z.irq_line[0]) Z.request_word |= REQ_NVI;
	if (!(old & FCW_VIE) && (nw & FCW_VIE) && Z.irq_line[1]) Z.request_word |= REQ_VI;
	fcw_put(nw);
}

namespace {

/* Without a callback nothing is on the bus: a result of kind 0, ignored. */
int acknowledge(int line) { return Z.irq_ack ? Z.irq_ack(line) : 0; }

void accept(unsigned t) {
	const unsigned kind = (t >> 8) & 0xFF;
	bool ok;
	switch (kind) {
	case 0x02: ok = true; break;
	case 0x04: ok = Z.served_word < 0x400; break;
	case 0x08: ok = Z.served_word < 0x800; break;
	case 0x10: ok = Z.served_word < 0x1000; break;
	case 0x20: ok = Z.served_word < 0x2000; break;
	case 0x40: ok = Z.served_word < 0x4000; break;
	default: ok = false; break;
	}
	if (ok) Z.request_word = static_cast<uint16_t>(t & 0xFEFF);
}

/* An NMI the callback itself raised came after its result and replaces it,
 * as it replaces every request: the result must not drop it. */
void ask(int line) {
	const bool nmi = Z.request_word & REQ_NMI;
	const unsigned t = static_cast<unsigned>(acknowledge(line));
	if (nmi || !(Z.request_word & REQ_NMI)) accept(t);
}

/* Every entry: system mode, the frame (PC, FCW, request word from the new
 * top), the served word; then the new FCW and PC from the program status
 * area slot at psap + offset. */
void enter(uint16_t entry_fcw, uint16_t clear, unsigned slot) {
	Z.request_word &= static_cast<uint16_t>(~REQ_HALT);
	change_fcw(entry_fcw | FCW_SYS);
	/* Taken before the stack writes: a request their host functions raise
	 * stays pending for a later boundary and changes neither this frame,
	 * nor the served word, nor the vector. */
	const uint16_t request = Z.request_word;
	Z.request_word &= static_cast<uint16_t>(~clear);
	PUSHW(15, Z.pc);
	PUSHW(15, entry_fcw);
	PUSHW(15, request);
	Z.served_word = request;
	const unsigned fcw_address = clear == REQ_VI ? Z.psap + 0x1Cu : Z.psap + slot;
	const unsigned pc_address = clear == REQ_VI ? Z.psap + 0x1Eu + 2u * (request & 0xFF) : Z.psap + slot + 2;
	const unsigned new_fcw = RDMEM_W(fcw_address);
	Z.pc = static_cast<uint16_t>(RDMEM_W(pc_address));
	change_fcw(new_fcw);
	refresh_op_base();
}

}  // namespace

void serve_requests() {
	const uint16_t entry_fcw = fcw_get();
	/* A trap or system call posted by the last instruction goes in before a
	 * callback result could replace the request word. */
	if (!(Z.request_word & (REQ_TRAP | REQ_SYSCALL))) {
		if (Z.request_word & REQ_NVI) ask(Z8000_INT_NVI);
		if (Z.request_word & REQ_VI) ask(Z8000_INT_VI);
	}
	const uint16_t r = Z.request_word;
	if (r & REQ_TRAP)
		enter(entry_fcw, REQ_TRAP, 0x08);
	else if (r & REQ_SYSCALL)
		enter(entry_fcw, REQ_SYSCALL, 0x0C);
	else if (r & REQ_SEGTRAP)
		enter(entry_fcw, REQ_SEGTRAP, 0x10);
	else if (r & REQ_NMI)
		enter(entry_fcw, REQ_NMI, 0x14);
	else if ((r & REQ_NVI) && (entry_fcw & FCW_NVIE))
		enter(entry_fcw, REQ_NVI, 0x18);
	else if ((r & REQ_VI) && (entry_fcw & FCW_VIE))
		enter(entry_fcw, REQ_VI, 0x1C);
}

}  // namespace z8k

void z8000_init(void) {
	if (z8000_exec) return;
	exec_entry *t = static_cast<exec_entry *>(_malloc(static_cast<int>(65536 * sizeof(exec_entry))));
	if (!t) {
		logerror("cannot allocate Z8000 execution table\n");
		return;
	}
	for (unsigned i = 0; i < 256; ++i) {
		uint8_t f = 0;
		if (i == 0) f |= F_Z;
		if (i & 0x80) f |= F_S;
		if (ones(i) & 1) f |= F_V;
		z8000_zsp[i] = f;
	}
	for (unsigned i = 0; i < 65536; ++i) t[i] = exec_entry{zinvalid, 4, 1, ".word   %#w0"};
	for (const opcode_range *row = table; row->words != 0; ++row) {
		if (row->last < row->first || row->step <= 0) continue;
		for (int op = row->first; op <= row->last && op <= 0xFFFF; op += row->step) {
			if (op < 0) continue;
			exec_entry &e = t[op];
			if (e.handler != zinvalid) logerror("Z8000 opcode %04x clash '%s'\n", op, e.dasm);
			const Variants *v = row->variants;
			const handler_fn h = v ? v->fn[(static_cast<unsigned>(op) >> v->shift) & v->mask] : row->handler;
			e = exec_entry{h, row->cycles, row->words, row->dasm};
		}
	}
	z8000_exec = t;
}

namespace {

/* Slices in progress (a host function may start one inside another), and
 * the tables released while they ran: the loop dispatches through the
 * table it started with, so those are freed when the outermost slice ends.
 * The loop never reads an entry's format text, so entry 0's links them. */
int running = 0;
exec_entry *parked = nullptr;

void release_parked() {
	while (exec_entry *t = parked) {
		parked = reinterpret_cast<exec_entry *>(const_cast<char *>(t[0].dasm));
		zeroru_free(t);
	}
}

}  // namespace

void z8000_deinit(void) {
	exec_entry *const t = z8000_exec;
	if (!t) return;
	z8000_exec = nullptr;
	if (running) {
		t[0].dasm = reinterpret_cast<const char *>(parked);
		parked = t;
		return;
	}
	zeroru_free(t);
}

void z8000_exit(void) { z8000_deinit(); }

int z8000_execute(int cycles) {
	/* Budgets far below zero start the counter at a floor, so the charges of
	 * one instruction cannot wrap it. */
	constexpr int kFloor = -0x40000000;
	const int first = cycles < kFloor ? kFloor : cycles;
	z8000_ICount = first;
	const exec_entry *const t = z8000_exec;
	if (!t) {
		/* no table (its allocation failed): nothing can run */
		z8000_ICount = 0;
		return cycles;
	}
	bool halted = false;
	/* a slice run from a host function of a running one hands that
	 * instruction its own words back when it ends */
	const bool nested = running != 0;
	uint16_t outer[4];
	__builtin_memcpy(outer, Z.prefetch, sizeof outer);
	++running;
	do {
		if (Z.request_word) [[unlikely]] {
			serve_requests();
			/* its host functions may have set the counter anywhere; the
			 * charge below must not wrap it */
			if (z8000_ICount < kFloor) z8000_ICount = kFloor;
			if (Z.request_word & REQ_HALT) {
				z8000_ICount = 0;
				halted = true;
				break;
			}
		}
		/* the words come from the even address that holds pc */
		const unsigned pc = Z.pc;
		Z.pc = static_cast<uint16_t>(pc + 2);
		const unsigned char *const rom = OP_ROM;
		const unsigned w = fetch_at(rom, pc & 0xFFFEu);
		Z.prefetch[0] = static_cast<uint16_t>(w);
		const exec_entry &e = t[w];
		z8000_ICount -= e.cycles;
		if (e.words > 1) [[unlikely]] {
			/* read back, so the common path keeps no second copy of pc */
			const unsigned next = __atomic_load_n(&Z.pc, __ATOMIC_RELAXED);
			Z.prefetch[1] = fetch_at(rom, next & 0xFFFEu);
			if (e.words > 2) {
				Z.prefetch[2] = fetch_at(rom, (next + 2) & 0xFFFEu);
				Z.pc = static_cast<uint16_t>(next + 4);
			} else {
				Z.pc = static_cast<uint16_t>(next + 2);
			}
		}
		e.handler();
	} while (z8000_ICount > 0);
	/* the counter is read again for the result, so the loop's test needs no
	 * register */
	__asm__ volatile("" ::: "memory");
	if (--running == 0 && parked) release_parked();
	if (nested) __builtin_memcpy(Z.prefetch, outer, sizeof outer);
	if (halted) return cycles;
	/* what is left is the counter less what the floor set aside, so the
	 * result is the same either way */
	const int64_t used = static_cast<int64_t>(first) - z8000_ICount;
	return used > INT32_MAX ? INT32_MAX : (used < INT32_MIN ? INT32_MIN : static_cast<int>(used));
}
