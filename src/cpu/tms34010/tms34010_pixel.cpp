/*
 * TMS34010 core: the pixel pipeline.
 *
 * Not built yet: the pixel readers and writers per size and mode, the
 * raster operations, transparency, windowing and the shift-register forms.
 * Until they are, no reader or writer is selected and the graphics
 * instructions that would call them are not built either.
 */
#include "tms34010_internal.h"

void set_pixel_function(tms34010_regs *record) {
	record->pixel_read = nullptr;
	record->pixel_write = nullptr;
	record->raster_op = nullptr;
}
