# The TMS34010 module: bus family 29, the fetch window, the processor,
# video-timing, timer and state-file services, the allocator and three
# library functions.
set(tms34010cpu_names cpu_readmem29 cpu_readmem29_word cpu_readmem29_dword cpu_writemem29 cpu_writemem29_word
	cpu_writemem29_dword cpu_setOPbase29 OP_ROM OP_RAM ophw cur_mrhard
	cpu_getactivecpu cpu_is_saving_context cpu_getcontext cpu_set_halt_line cpu_generate_internal_interrupt
	memorycontextswap cpuintf Machine cpu_getscanline cpu_getscanlinetime cpu_gethorzbeampos timer_set timer_remove
	osd_fwrite osd_fread _malloc zeroru_free ${std_names})
check_module(tms34010cpu ${CMAKE_CURRENT_SOURCE_DIR}/c_host_tms34010.c)
check_defined(tms34010cpu src/cpu/tms34010/tms34010.h)
