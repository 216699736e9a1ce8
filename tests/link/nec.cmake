# The V-series module: bus family 20, the ports, the fetch window and the C
# library, nothing else.
set(neccpu_names cpu_readmem20 cpu_writemem20 cpu_setOPbase20 OP_ROM OP_RAM ophw cur_mrhard cpu_readport cpu_writeport
	${std_names})
if(TARGET neccpu)
	check_module(neccpu ${CMAKE_CURRENT_SOURCE_DIR}/c_host_nec.c)
	check_defined(neccpu src/cpu/nec/nec.h)
endif()
