# The Z8000 module: bus family 16bew, the fetch window, ports, the
# allocator, the log and three library functions.
set(bus16bew_names cpu_readmem16bew cpu_writemem16bew cpu_readmem16bew_word cpu_writemem16bew_word cpu_setOPbase16bew
	OP_ROM ophw cur_mrhard)
set(z8000cpu_names ${bus16bew_names} cpu_readport cpu_writeport _malloc zeroru_free logerror ${std_names})
if(TARGET z8000cpu)
	check_module(z8000cpu ${CMAKE_CURRENT_SOURCE_DIR}/c_host_z8000.c)
	check_defined(z8000cpu src/cpu/z8000/z8000.h)
endif()
