# Both builds of the table-driven 68000 module: they need bus family 32, the
# fetch window and three library functions; the fast core's folder build also
# the counter that the fast core defines.
set(bus32_names cpu_readmem32 cpu_readmem32_word cpu_readmem32_dword cpu_writemem32 cpu_writemem32_word
	cpu_writemem32_dword cpu_setOPbase32 OP_RAM ophw cur_mrhard)
set(m68kquor_m68000_names ${bus32_names} ${std_names})
set(m68kquor_toln_names ${bus32_names} ${std_names} io_cycle_counter)

if(TARGET m68kquor_m68000)
	check_module(m68kquor_m68000 c_host_m68kquor.c)
	check_defined(m68kquor_m68000 src/cpu/m68000/m68k.h M68KQUOR_ENTRY m68000_)
endif()
if(TARGET m68kquor_toln)
	check_module(m68kquor_toln c_host_m68kquor.c)
	check_defined(m68kquor_toln src/cpu/m68000/m68k.h M68KQUOR_ENTRY toln_m68kv_)
	target_compile_definitions(c_host_m68kquor_toln PRIVATE M68KQUOR_TOLN)
endif()
