// Branches, DBcc, Scc, jumps, returns, traps and the system instructions.
#include "m68kops.h"

namespace {

// A BRA or JMP to itself waits for an interrupt: the rest of the slice
// would only repeat it.
inline void busy_loop_check() {
	if (m68ki_cpu.pc == m68ki_cpu.prev_pc) m68ki_end_slice();
}

template <unsigned CC>
inline void m68ki_bcc_8() {
	if (m68ki_cond<CC>())
		m68ki_cpu.pc += m68ki_sext8(m68ki_cpu.ir);
	else
		m68ki_use_cycles(m68ki_cpu.branch8_untaken_adjust);
}

inline void m68ki_bra_8() {
	m68ki_cpu.pc += m68ki_sext8(m68ki_cpu.ir);
	busy_loop_check();
}

inline void m68ki_bsr_8() {
	m68ki_push_32(m68ki_cpu.pc);
	m68ki_cpu.pc += m68ki_sext8(m68ki_cpu.ir);
}

// The word forms branch relative to the displacement word's own address.
template <unsigned CC>
inline void m68ki_bcc_16() {
	if (m68ki_cond<CC>()) {
		m68ki_cpu.pc += m68ki_sext16(m68ki_peek_imm_16());
	} else {
		m68ki_cpu.pc += 2;
		m68ki_use_cycles(m68ki_cpu.branch16_untaken_adjust);
	}
}

inline void m68ki_bra_16() {
	m68ki_cpu.pc += m68ki_sext16(m68ki_peek_imm_16());
	busy_loop_check();
}

inline void m68ki_bsr_16() {
	const uint32_t disp = m68ki_read_imm_16();
	m68ki_push_32(m68ki_cpu.pc);
	m68ki_cpu.pc = m68ki_cpu.pc - 2 + m68ki_sext16(disp);
}

// Decrements the low word of Dn; true when it did not pass below zero.
inline bool dbcc_count_down() {
	uint32_t &dn = m68ki_dy();
	const uint32_t low = (dn - 1) & 0xFFFF;
	dn = (dn & 0xFFFF0000u) | low;
	return low != 0xFFFF;
}

inline void dbcc_branch() {
	const uint32_t disp = m68ki_read_imm_16();
	m68ki_cpu.pc = m68ki_cpu.pc - 2 + m68ki_sext16(disp);
}

template <unsigned CC>
inline void m68ki_dbcc() {
	if (m68ki_cond<CC>()) {
		m68ki_cpu.pc += 2;
		return;
	}
	if (dbcc_count_down()) {
		dbcc_branch();
		m68ki_use_cycles(m68ki_cpu.dbcc_loop_adjust);
	} else {
		m68ki_cpu.pc += 2;
		m68ki_use_cycles(m68ki_cpu.dbcc_expire_adjust);
	}
}

inline void m68ki_dbt() { m68ki_cpu.pc += 2; }

inline void m68ki_dbf() {
	if (dbcc_count_down())
		dbcc_branch();
	else
		m68ki_cpu.pc += 2;
}

// One byte write, no read of the destination first.
template <unsigned CC, Ea M>
inline void m68ki_scc() {
	const uint32_t v = m68ki_cond<CC>() ? 0xFF : 0;
	if constexpr (M == Ea::D)
		m68ki_set_low<8>(m68ki_dy(), v);
	else
		m68ki_write_8(m68ki_ea_y<M, 8>(), v);
}

template <Ea M>
inline void m68ki_jmp() {
	m68ki_jump(m68ki_ea_y<M, 32>());
	busy_loop_check();
}

template <Ea M>
inline void m68ki_jsr() {
	const uint32_t ea = m68ki_ea_y<M, 32>();
	m68ki_push_32(m68ki_cpu.pc);
	m68ki_jump(ea);
}

inline void m68ki_rts() { m68ki_jump(m68ki_pull_32()); }

inline void m68ki_rtr() {
	m68ki_set_ccr(m68ki_pull_16());
	m68ki_jump(m68ki_pull_32());
}

inline void m68ki_rte() {
	if (!m68ki_supervisor_or_trap()) return;
	m68ki_return_from_exception();
}

inline void m68ki_trap_n() { m68ki_trap_n_vector(EXCEPTION_TRAP_BASE + (m68ki_cpu.ir & 15)); }

inline void m68ki_trapv() {
	if (m68ki_cpu.flag_v & 0x80) m68ki_trap(EXCEPTION_TRAPV);
}

// An interrupt the new mask lets through is taken inside the SR write and
// ends the stop at once.
inline void m68ki_stop() {
	if (!m68ki_supervisor_or_trap()) return;
	const uint32_t sr = m68ki_read_imm_16();
	m68ki_cpu.stopped |= RUN_STOPPED;
	m68ki_set_sr(sr);
	m68ki_end_slice();
}

// No reset signal leaves the core; only the time is charged.
inline void m68ki_reset_instr() {
	if (!m68ki_supervisor_or_trap()) return;
	m68ki_use_cycles(static_cast<int32_t>(m68ki_cpu.reset_instr_cycles));
}

inline void m68ki_nop() {}

}  // namespace

M68K_DEFS_CONTROL(M68K_DEFINE_HANDLER)
