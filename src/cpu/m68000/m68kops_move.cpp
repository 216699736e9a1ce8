// MOVE, MOVEA, MOVEQ and the status-register and USP moves.
#include "m68kops.h"

namespace {

// The source is evaluated completely, register step and read included,
// before anything of the destination.
template <Ea Dst, Ea Src, int S>
inline void m68ki_move() {
	const uint32_t v = m68ki_oper_y<Src, S>();
	if constexpr (Dst == Ea::D)
		m68ki_set_low<S>(m68ki_dx(), v);
	else
		m68ki_write<S>(m68ki_ea_x<Dst, S>(), v);
	m68ki_set_nz_clear_vc<S>(v);
}

template <Ea Src, int S>
inline void m68ki_movea() {
	m68ki_ax() = m68ki_sext<S>(m68ki_oper_y<Src, S>());
}

inline void m68ki_moveq() {
	const uint32_t v = m68ki_sext8(m68ki_cpu.ir);
	m68ki_dx() = v;
	m68ki_set_nz_clear_vc<32>(v);
}

template <Ea Src>
inline void m68ki_move_to_ccr() {
	m68ki_set_ccr(m68ki_oper_y<Src, 16>());
}

template <Ea Src>
inline void m68ki_move_to_sr() {
	if (!m68ki_supervisor_or_trap()) return;
	m68ki_set_sr(m68ki_oper_y<Src, 16>());
}

// No privilege check on any type, and the destination is not read first.
template <Ea Dst>
inline void m68ki_move_fr_sr() {
	const uint32_t sr = m68ki_get_sr();
	if constexpr (Dst == Ea::D)
		m68ki_set_low<16>(m68ki_dy(), sr);
	else
		m68ki_write_16(m68ki_ea_y<Dst, 16>(), sr);
}

inline void m68ki_move_to_usp() {
	if (!m68ki_supervisor_or_trap()) return;
	m68ki_cpu.stack_pointers[0] = m68ki_ay();
}

inline void m68ki_move_fr_usp() {
	if (!m68ki_supervisor_or_trap()) return;
	m68ki_ay() = m68ki_cpu.stack_pointers[0];
}

}  // namespace

M68K_DEFS_MOVE(M68K_DEFINE_HANDLER)
