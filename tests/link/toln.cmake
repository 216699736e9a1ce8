# Both builds of the fast 68000 module.  The plain build needs only the C
# library, the hooked build the program-counter hook besides; one program
# links the hooked build with the table-driven core's build for this folder,
# both counting in io_cycle_counter.
set(tolnc_plain_names ${std_names})
set(tolnc_hooked_names ${std_names} m68000_change_pc)
foreach(module tolnc_plain tolnc_hooked)
	if(TARGET ${module})
		check_module(${module} c_host_tolnc.c)
		check_defined(${module} src/cpu/toln/toln68k.h)
	endif()
endforeach()
if(TARGET tolnc_hooked AND TARGET m68kquor_toln)
	add_executable(c_host_tolnc_both c_host_tolnc_both.c)
	target_link_libraries(c_host_tolnc_both PRIVATE tolnc_hooked m68kquor_toln)
	target_include_directories(c_host_tolnc_both PRIVATE ${PROJECT_SOURCE_DIR}/src)
	target_compile_definitions(c_host_tolnc_both PRIVATE M68KQUOR_TOLN)
	add_test(NAME link.c_host.tolnc_both COMMAND c_host_tolnc_both)
endif()
