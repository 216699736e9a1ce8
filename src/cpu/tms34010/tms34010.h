/*
 * TMS34010 graphics processor core, with a TMS34020 mode: the state record,
 * the configuration record, register numbers, both entry-point families and
 * the other functions the module exports (field readers and writers, I/O
 * registers, display queries, host port).
 *
 * Every address the processor forms is a bit address; the bus family 29
 * functions receive the byte address, the bit address shifted right by 3.
 */
#ifndef CPU_TMS34010_TMS34010_H
#define CPU_TMS34010_TMS34010_H

#include <stdint.h>

#include "../core_types.h"

CORE_API_BEGIN
#ifdef __cplusplus
extern "C" {
#endif

/* The host's configuration record; the host owns it.  Every function member
 * may be null, the core then skips the call. */
typedef struct Tms34010Config {
	uint8_t halt_at_reset;
	void (*host_interrupt_out)(int state);
	void (*memory_to_shift)(uint32_t address, uint16_t *buffer);
	void (*shift_to_memory)(uint32_t address, uint16_t *buffer);
	void (*display_address_changed)(uint32_t address, int increment, int line);
	void (*display_interrupt)(int line);
} Tms34010Config;

/* Shapes of the functions the record selects. */
typedef uint32_t (*tms34010_field_reader)(uint32_t address);
typedef void (*tms34010_field_writer)(uint32_t address, uint32_t value);
typedef uint32_t (*tms34010_pixel_reader)(uint32_t address);
typedef void (*tms34010_pixel_writer)(uint32_t address, uint32_t value);
typedef uint32_t (*tms34010_raster_op)(uint32_t source, uint32_t destination);

/* Words of the register block: B(i) is word 16 * i, A(i) word 225 + i; word
 * 240 is both A15 and B15, the stack pointer.  The other words are unused. */
enum {
	TMS34010_REGISTER_WORDS = 241,
	TMS34010_SP_WORD = 240
};

/* The state record, 1156 bytes with 32-bit pointers. */
typedef struct tms34010_regs {
	uint32_t opcode;
	uint32_t pc;
	uint32_t st_copy;
	uint32_t regs[TMS34010_REGISTER_WORDS];
	uint32_t n_flag;
	uint32_t c_flag;
	uint32_t not_z; /* Z inverted: 0 means Z is set */
	uint32_t v_flag;
	uint32_t p_flag;
	uint32_t ie_flag;
	uint32_t fe0;
	uint32_t fe1;
	uint32_t fs0;
	uint32_t fs1;
	uint32_t field_step0;
	uint32_t field_step1;
	uint16_t io_regs[32];
	uint32_t reset_pending;
	uint32_t tms34020_mode;
	tms34010_field_writer field_write0;
	tms34010_field_writer field_write1;
	tms34010_pixel_writer pixel_write;
	tms34010_field_reader field_read0;
	tms34010_field_reader field_read1;
	tms34010_pixel_reader pixel_read;
	uint32_t transparent;
	uint32_t window_mode;
	tms34010_raster_op raster_op;
	uint32_t y_shift;
	uint32_t x_shift;
	uint16_t *shift_buffer;
	irq_ack_fn irq_ack;
	int32_t last_address_line;
	const Tms34010Config *config;
} tms34010_regs;

/* Register numbers of get_reg and set_reg. */
enum {
	TMS34010_R_PC = 1,
	TMS34010_R_SP = 2,
	TMS34010_R_ST = 3,
	TMS34010_R_A0 = 4,
	TMS34010_R_A14 = 18,
	TMS34010_R_B0 = 19,
	TMS34010_R_B14 = 33
};

/* I/O register indexes (byte offset / 2). */
enum {
	TMS34010_HESYNC = 0,
	TMS34010_HEBLNK,
	TMS34010_HSBLNK,
	TMS34010_HTOTAL,
	TMS34010_VESYNC,
	TMS34010_VEBLNK,
	TMS34010_VSBLNK,
	TMS34010_VTOTAL,
	TMS34010_DPYCTL,
	TMS34010_DPYSTRT,
	TMS34010_DPYINT,
	TMS34010_CONTROL,
	TMS34010_HSTDATA,
	TMS34010_HSTADRL,
	TMS34010_HSTADRH,
	TMS34010_HSTCTLL,
	TMS34010_HSTCTLH,
	TMS34010_INTENB,
	TMS34010_INTPEND,
	TMS34010_CONVSP,
	TMS34010_CONVDP,
	TMS34010_PSIZE,
	TMS34010_PMASK,
	TMS34010_DPYTAP = 27,
	TMS34010_HCOUNT,
	TMS34010_VCOUNT,
	TMS34010_DPYADR,
	TMS34010_REFCNT
};

/* Host-port register numbers of tms34010_host_r and tms34010_host_w. */
enum {
	TMS34010_HOST_ADDRESS_L = 0,
	TMS34010_HOST_ADDRESS_H = 1,
	TMS34010_HOST_DATA = 2,
	TMS34010_HOST_CONTROL = 3
};

extern int tms34010_ICount;

void tms34010_reset(void *config);
void tms34010_exit(void);
int tms34010_execute(int cycles);
unsigned tms34010_get_context(void *dst);
void tms34010_set_context(void *src);
unsigned tms34010_get_pc(void);
void tms34010_set_pc(unsigned value);
unsigned tms34010_get_sp(void);
void tms34010_set_sp(unsigned value);
unsigned tms34010_get_reg(int regnum);
void tms34010_set_reg(int regnum, unsigned value);
void tms34010_set_nmi_line(int state);
void tms34010_set_irq_line(int irqline, int state);
void tms34010_set_irq_callback(irq_ack_fn callback);
void tms34010_internal_interrupt(int type);
void tms34010_state_save(int cpu, StateFile *file);
void tms34010_state_load(int cpu, StateFile *file);
const char *tms34010_info(void *context, int regnum);
int tms34010_dasm(char *buffer, unsigned pc);

/* The same core in TMS34020 mode; the host saves and loads either mode's
 * state with the tms34010 pair. */
void tms34020_reset(void *config);
void tms34020_exit(void);
int tms34020_execute(int cycles);
unsigned tms34020_get_context(void *dst);
void tms34020_set_context(void *src);
unsigned tms34020_get_pc(void);
void tms34020_set_pc(unsigned value);
unsigned tms34020_get_sp(void);
void tms34020_set_sp(unsigned value);
unsigned tms34020_get_reg(int regnum);
void tms34020_set_reg(int regnum, unsigned value);
void tms34020_set_nmi_line(int state);
void tms34020_set_irq_line(int irqline, int state);
void tms34020_set_irq_callback(irq_ack_fn callback);
void tms34020_internal_interrupt(int type);
const char *tms34020_info(void *context, int regnum);
int tms34020_dasm(char *buffer, unsigned pc);

/* I/O registers at byte offsets 0 to 0x3E, and the display queries. */
void tms34010_io_register_w(int offset, int data);
int tms34010_io_register_r(int offset);
int tms34010_get_DPYSTRT(int cpu);
int tms34010_io_display_blanked(int cpu);

/* Host port of processor cpu. */
void tms34010_host_w(int cpu, int reg, int data);
int tms34010_host_r(int cpu, int reg);

/* Field readers (zero- and sign-extending) and writers of 1 to 32 bits at a
 * bit address. */
uint32_t rfield_z_01(uint32_t address);
uint32_t rfield_z_02(uint32_t address);
uint32_t rfield_z_03(uint32_t address);
uint32_t rfield_z_04(uint32_t address);
uint32_t rfield_z_05(uint32_t address);
uint32_t rfield_z_06(uint32_t address);
uint32_t rfield_z_07(uint32_t address);
uint32_t rfield_z_08(uint32_t address);
uint32_t rfield_z_09(uint32_t address);
uint32_t rfield_z_10(uint32_t address);
uint32_t rfield_z_11(uint32_t address);
uint32_t rfield_z_12(uint32_t address);
uint32_t rfield_z_13(uint32_t address);
uint32_t rfield_z_14(uint32_t address);
uint32_t rfield_z_15(uint32_t address);
uint32_t rfield_z_16(uint32_t address);
uint32_t rfield_z_17(uint32_t address);
uint32_t rfield_z_18(uint32_t address);
uint32_t rfield_z_19(uint32_t address);
uint32_t rfield_z_20(uint32_t address);
uint32_t rfield_z_21(uint32_t address);
uint32_t rfield_z_22(uint32_t address);
uint32_t rfield_z_23(uint32_t address);
uint32_t rfield_z_24(uint32_t address);
uint32_t rfield_z_25(uint32_t address);
uint32_t rfield_z_26(uint32_t address);
uint32_t rfield_z_27(uint32_t address);
uint32_t rfield_z_28(uint32_t address);
uint32_t rfield_z_29(uint32_t address);
uint32_t rfield_z_30(uint32_t address);
uint32_t rfield_z_31(uint32_t address);
int32_t rfield_s_01(uint32_t address);
int32_t rfield_s_02(uint32_t address);
int32_t rfield_s_03(uint32_t address);
int32_t rfield_s_04(uint32_t address);
int32_t rfield_s_05(uint32_t address);
int32_t rfield_s_06(uint32_t address);
int32_t rfield_s_07(uint32_t address);
int32_t rfield_s_08(uint32_t address);
int32_t rfield_s_09(uint32_t address);
int32_t rfield_s_10(uint32_t address);
int32_t rfield_s_11(uint32_t address);
int32_t rfield_s_12(uint32_t address);
int32_t rfield_s_13(uint32_t address);
int32_t rfield_s_14(uint32_t address);
int32_t rfield_s_15(uint32_t address);
int32_t rfield_s_16(uint32_t address);
int32_t rfield_s_17(uint32_t address);
int32_t rfield_s_18(uint32_t address);
int32_t rfield_s_19(uint32_t address);
int32_t rfield_s_20(uint32_t address);
int32_t rfield_s_21(uint32_t address);
int32_t rfield_s_22(uint32_t address);
int32_t rfield_s_23(uint32_t address);
int32_t rfield_s_24(uint32_t address);
int32_t rfield_s_25(uint32_t address);
int32_t rfield_s_26(uint32_t address);
int32_t rfield_s_27(uint32_t address);
int32_t rfield_s_28(uint32_t address);
int32_t rfield_s_29(uint32_t address);
int32_t rfield_s_30(uint32_t address);
int32_t rfield_s_31(uint32_t address);
void wfield_01(uint32_t address, uint32_t value);
void wfield_02(uint32_t address, uint32_t value);
void wfield_03(uint32_t address, uint32_t value);
void wfield_04(uint32_t address, uint32_t value);
void wfield_05(uint32_t address, uint32_t value);
void wfield_06(uint32_t address, uint32_t value);
void wfield_07(uint32_t address, uint32_t value);
void wfield_08(uint32_t address, uint32_t value);
void wfield_09(uint32_t address, uint32_t value);
void wfield_10(uint32_t address, uint32_t value);
void wfield_11(uint32_t address, uint32_t value);
void wfield_12(uint32_t address, uint32_t value);
void wfield_13(uint32_t address, uint32_t value);
void wfield_14(uint32_t address, uint32_t value);
void wfield_15(uint32_t address, uint32_t value);
void wfield_16(uint32_t address, uint32_t value);
void wfield_17(uint32_t address, uint32_t value);
void wfield_18(uint32_t address, uint32_t value);
void wfield_19(uint32_t address, uint32_t value);
void wfield_20(uint32_t address, uint32_t value);
void wfield_21(uint32_t address, uint32_t value);
void wfield_22(uint32_t address, uint32_t value);
void wfield_23(uint32_t address, uint32_t value);
void wfield_24(uint32_t address, uint32_t value);
void wfield_25(uint32_t address, uint32_t value);
void wfield_26(uint32_t address, uint32_t value);
void wfield_27(uint32_t address, uint32_t value);
void wfield_28(uint32_t address, uint32_t value);
void wfield_29(uint32_t address, uint32_t value);
void wfield_30(uint32_t address, uint32_t value);
void wfield_31(uint32_t address, uint32_t value);
uint32_t rfield_32(uint32_t address);
void wfield_32(uint32_t address, uint32_t value);

/* The variable part of a FILL, PIXBLT and PIXBLT B block's cost (B13 less
 * its base) from the split of its first row, its rows and the word cost
 * less 2; saturating at INT_MAX. */
int compute_fill_cycles(int left, int right, int full, int rows, int op_timing);
int compute_pixblt_cycles(int left, int right, int full, int rows, int op_timing);
int compute_pixblt_b_cycles(int left, int right, int full, int rows, int op_timing, int bits);

#ifdef __cplusplus
}
#endif
CORE_API_END

#endif
