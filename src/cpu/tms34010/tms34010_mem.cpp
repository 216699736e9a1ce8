/*
 * TMS34010 core: bit-addressed memory.  Fields of 1 to 32 bits at any bit
 * address become word, dword and byte calls of bus family 29; the size of
 * each accessor is a template argument, so the choice between one word, a
 * dword or a dword and a word is a compare of the bit offset with a
 * constant.
 */
#include "tms34010_internal.h"

namespace {

TMS_INLINE uint32_t rd16(uint32_t byte) { return static_cast<uint32_t>(cpu_readmem29_word(static_cast<int>(byte))) & 0xFFFF; }
TMS_INLINE uint32_t rd32(uint32_t byte) { return static_cast<uint32_t>(cpu_readmem29_dword(static_cast<int>(byte))); }
TMS_INLINE uint32_t rd8(uint32_t byte) { return static_cast<uint32_t>(cpu_readmem29(static_cast<int>(byte))) & 0xFF; }
TMS_INLINE void wr16(uint32_t byte, uint32_t v) { cpu_writemem29_word(static_cast<int>(byte), static_cast<int>(v)); }
TMS_INLINE void wr32(uint32_t byte, uint32_t v) { cpu_writemem29_dword(static_cast<int>(byte), static_cast<int>(v)); }
TMS_INLINE void wr8(uint32_t byte, uint32_t v) { cpu_writemem29(static_cast<int>(byte), static_cast<int>(v)); }

/* The raw bits of an N-bit field from bit offset s upwards, unmasked. */
template <unsigned N>
TMS_INLINE uint32_t field_bits(uint32_t bit) {
	const uint32_t a = (bit & ~15u) >> 3;
	const unsigned s = bit & 15;
	if constexpr (N == 8) {
		if ((bit & 7) == 0) return rd8(bit >> 3);
		if (s < 8) return rd16(a) >> s;
		return rd32(a) >> s;
	} else if constexpr (N == 16) {
		if (s == 0) return rd16(a);
		return rd32(a) >> s;
	} else if constexpr (N == 1) {
		return rd16(a) >> s;
	} else if constexpr (N < 16) {
		if (s + N <= 16) return rd16(a) >> s;
		return rd32(a) >> s;
	} else if constexpr (N == 17) {
		return rd32(a) >> s;
	} else if constexpr (N < 32) {
		if (s + N <= 32) return rd32(a) >> s;
		const uint32_t low = rd32(a) >> s;
		return low | rd16(a + 4) << (32 - s);
	} else {
		if (s == 0) return rd32(bit >> 3);
		const uint32_t first = rd32(a);
		const uint32_t second = rd32(((bit & ~15u) + 32) >> 3);
		return first >> s | second << (32 - s);
	}
}

template <unsigned N>
constexpr uint32_t mask_of = N == 32 ? 0xFFFFFFFFu : (1u << N) - 1;

/* The sizes whose aligned case is one bus call keep that case free of the
 * rest, which is out of line; the aligned call is then a plain tail call. */
template <unsigned N>
constexpr bool has_aligned_case = N == 8 || N == 16 || N == 32;
template <unsigned N>
constexpr uint32_t alignment_mask = N == 8 ? 7 : 15;

template <unsigned N>
__attribute__((noinline)) uint32_t field_bits_unaligned(uint32_t bit) {
	return field_bits<N>(bit);
}

template <unsigned N>
TMS_INLINE uint32_t field_raw(uint32_t bit) {
	if constexpr (has_aligned_case<N>) {
		if (!(bit & alignment_mask<N>)) {
			if constexpr (N == 8) return rd8(bit >> 3);
			if constexpr (N == 16) return rd16(bit >> 3);
			if constexpr (N == 32) return rd32(bit >> 3);
		}
		return field_bits_unaligned<N>(bit);
	} else {
		return field_bits<N>(bit);
	}
}

template <unsigned N>
uint32_t rfield_z(uint32_t bit) {
	return field_raw<N>(bit) & mask_of<N>;
}

template <unsigned N>
uint32_t rfield_s(uint32_t bit) {
	if constexpr (N == 32) {
		return field_raw<32>(bit);
	} else {
		return static_cast<uint32_t>(static_cast<int32_t>(field_raw<N>(bit) << (32 - N)) >> (32 - N));
	}
}

/* Read-modify-write of the N bits at offset s of a 16- or 32-bit unit. */
template <unsigned N>
TMS_INLINE uint32_t merge(uint32_t old, unsigned s, uint32_t value) {
	const uint32_t m = mask_of<N>;
	return (old & ~(m << s)) | ((value & m) << s);
}

template <unsigned N>
void wfield_any(uint32_t bit, uint32_t value) {
	const uint32_t a = (bit & ~15u) >> 3;
	const unsigned s = bit & 15;
	if constexpr (N == 8) {
		if ((bit & 7) == 0) {
			wr8(bit >> 3, value);
		} else if (s < 8) {
			wr16(a, merge<8>(rd16(a), s, value));
		} else {
			wr32(a, merge<8>(rd32(a), s, value));
		}
	} else if constexpr (N == 16) {
		if (s == 0)
			wr16(a, value);
		else
			wr32(a, merge<16>(rd32(a), s, value));
	} else if constexpr (N < 16) {
		if (s + N <= 16)
			wr16(a, merge<N>(rd16(a), s, value));
		else
			wr32(a, merge<N>(rd32(a), s, value));
	} else if constexpr (N == 17) {
		wr32(a, merge<17>(rd32(a), s, value));
	} else if constexpr (N < 32) {
		if (s + N <= 32) {
			wr32(a, merge<N>(rd32(a), s, value));
		} else {
			/* s >= 2 here: the low 32 - s bits of the value fill the dword's
			 * top, the next s + N - 32 bits the following word's bottom */
			const uint32_t low_keep = (1u << s) - 1;
			wr32(a, (rd32(a) & low_keep) | value << s);
			const unsigned k = s + N - 32;
			const uint32_t km = (1u << k) - 1;
			wr16(a + 4, (rd16(a + 4) & ~km) | ((value >> (32 - s)) & km));
		}
	} else {
		if (s == 0) {
			wr32(bit >> 3, value);
		} else {
			const uint32_t a1 = ((bit & ~15u) + 32) >> 3;
			const uint32_t first = rd32(a);
			const uint32_t second = rd32(a1);
			const uint32_t keep = (1u << s) - 1;
			wr32(a, (first & keep) | value << s);
			wr32(a1, (second & ~keep) | value >> (32 - s));
		}
	}
}

template <unsigned N>
__attribute__((noinline)) void wfield_unaligned(uint32_t bit, uint32_t value) {
	wfield_any<N>(bit, value);
}

template <unsigned N>
void wfield(uint32_t bit, uint32_t value) {
	if constexpr (has_aligned_case<N>) {
		if (!(bit & alignment_mask<N>)) {
			if constexpr (N == 8) return wr8(bit >> 3, value);
			if constexpr (N == 16) return wr16(bit >> 3, value);
			if constexpr (N == 32) return wr32(bit >> 3, value);
		}
		wfield_unaligned<N>(bit, value);
	} else {
		wfield_any<N>(bit, value);
	}
}

}  // namespace

/* The exported accessors are the template instances under their names. */
extern "C" {
#define TMS_FIELD(n, N) \
	uint32_t rfield_z_##n(uint32_t address) { return rfield_z<N>(address); } \
	int32_t rfield_s_##n(uint32_t address) { return static_cast<int32_t>(rfield_s<N>(address)); } \
	void wfield_##n(uint32_t address, uint32_t value) { wfield<N>(address, value); }
TMS_FIELD(01, 1) TMS_FIELD(02, 2) TMS_FIELD(03, 3) TMS_FIELD(04, 4) TMS_FIELD(05, 5) TMS_FIELD(06, 6)
TMS_FIELD(07, 7) TMS_FIELD(08, 8) TMS_FIELD(09, 9) TMS_FIELD(10, 10) TMS_FIELD(11, 11) TMS_FIELD(12, 12)
TMS_FIELD(13, 13) TMS_FIELD(14, 14) TMS_FIELD(15, 15) TMS_FIELD(16, 16) TMS_FIELD(17, 17) TMS_FIELD(18, 18)
TMS_FIELD(19, 19) TMS_FIELD(20, 20) TMS_FIELD(21, 21) TMS_FIELD(22, 22) TMS_FIELD(23, 23) TMS_FIELD(24, 24)
TMS_FIELD(25, 25) TMS_FIELD(26, 26) TMS_FIELD(27, 27) TMS_FIELD(28, 28) TMS_FIELD(29, 29) TMS_FIELD(30, 30)
TMS_FIELD(31, 31)
#undef TMS_FIELD
uint32_t rfield_32(uint32_t address) { return rfield_z<32>(address); }
void wfield_32(uint32_t address, uint32_t value) { wfield<32>(address, value); }
}

/* Size 0 stands for 32 in all three tables.  The sign-extending table holds
 * the instances that return the extended value as uint32_t, the shape the
 * record's reader fields have. */
const tms34010_field_writer wfield_functions[32] = {
	wfield_32, wfield_01, wfield_02, wfield_03, wfield_04, wfield_05, wfield_06, wfield_07,
	wfield_08, wfield_09, wfield_10, wfield_11, wfield_12, wfield_13, wfield_14, wfield_15,
	wfield_16, wfield_17, wfield_18, wfield_19, wfield_20, wfield_21, wfield_22, wfield_23,
	wfield_24, wfield_25, wfield_26, wfield_27, wfield_28, wfield_29, wfield_30, wfield_31};
const tms34010_field_reader rfield_functions_z[32] = {
	rfield_32, rfield_z_01, rfield_z_02, rfield_z_03, rfield_z_04, rfield_z_05, rfield_z_06, rfield_z_07,
	rfield_z_08, rfield_z_09, rfield_z_10, rfield_z_11, rfield_z_12, rfield_z_13, rfield_z_14, rfield_z_15,
	rfield_z_16, rfield_z_17, rfield_z_18, rfield_z_19, rfield_z_20, rfield_z_21, rfield_z_22, rfield_z_23,
	rfield_z_24, rfield_z_25, rfield_z_26, rfield_z_27, rfield_z_28, rfield_z_29, rfield_z_30, rfield_z_31};
const tms34010_field_reader rfield_functions_s[32] = {
	rfield_32, rfield_s<1>, rfield_s<2>, rfield_s<3>, rfield_s<4>, rfield_s<5>, rfield_s<6>, rfield_s<7>,
	rfield_s<8>, rfield_s<9>, rfield_s<10>, rfield_s<11>, rfield_s<12>, rfield_s<13>, rfield_s<14>, rfield_s<15>,
	rfield_s<16>, rfield_s<17>, rfield_s<18>, rfield_s<19>, rfield_s<20>, rfield_s<21>, rfield_s<22>, rfield_s<23>,
	rfield_s<24>, rfield_s<25>, rfield_s<26>, rfield_s<27>, rfield_s<28>, rfield_s<29>, rfield_s<30>, rfield_s<31>};

uint32_t RLONG(uint32_t address) { return rfield_z<32>(address); }
uint32_t RBYTE(uint32_t address) { return rfield_z<8>(address); }
void WBYTE(uint32_t address, uint32_t value) { wfield<8>(address, value); }

void PUSH(uint32_t value) {
	sp() -= 32;
	wr32(sp() >> 3, value);
}

uint32_t POP() {
	const uint32_t v = rd32(sp() >> 3);
	sp() += 32;
	return v;
}

/* Field sizes that reached the record through a context copy may be out of
 * range; only their five bits count. */
void derive_fields(tms34010_regs &r) {
	r.fs0 &= 31;
	r.fs1 &= 31;
	r.field_step0 = r.fs0 ? r.fs0 : 32;
	r.field_step1 = r.fs1 ? r.fs1 : 32;
	r.field_write0 = wfield_functions[r.fs0];
	r.field_write1 = wfield_functions[r.fs1];
	r.field_read0 = (r.fe0 ? rfield_functions_s : rfield_functions_z)[r.fs0];
	r.field_read1 = (r.fe1 ? rfield_functions_s : rfield_functions_z)[r.fs1];
}

void SET_FW() { derive_fields(state); }
