# Compiled C test programs for the 68000: built with the m68k cross compiler
# into flat images (vectors at 0) at build time, in every preset, since the
# compiler is a tool of the build machine.  Without the compiler the images
# are missing and the program tests skip.
find_program(M68K_CROSS_GCC m68k-linux-gnu-gcc)
find_program(M68K_CROSS_OBJCOPY m68k-linux-gnu-objcopy)

set(M68K_CPROG_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/cprog)
set(M68K_CPROG_DIR ${CMAKE_BINARY_DIR}/tests/m68000/cprog)
set(M68K_CPROG_PROGRAMS sort crc32 muldiv recurse bcd bench)

if(M68K_CROSS_GCC AND M68K_CROSS_OBJCOPY)
	file(MAKE_DIRECTORY ${M68K_CPROG_DIR})
	set(flags -m68000 -O2 -ffreestanding -nostdlib -nostartfiles -fno-pic
		-fno-omit-frame-pointer -fno-tree-loop-distribute-patterns
		-fno-asynchronous-unwind-tables -Wall -Wextra
		-Wl,--build-id=none -Wl,-z,noexecstack -Wl,--no-warn-rwx-segments)
	set(common ${M68K_CPROG_SOURCE_DIR}/crt0.S ${M68K_CPROG_SOURCE_DIR}/rt68k.c)
	set(headers ${M68K_CPROG_SOURCE_DIR}/rt.h ${M68K_CPROG_SOURCE_DIR}/cprog_abi.h ${M68K_CPROG_SOURCE_DIR}/link.ld)
	set(images)
	foreach(prog ${M68K_CPROG_PROGRAMS})
		set(elf ${M68K_CPROG_DIR}/${prog}.elf)
		set(bin ${M68K_CPROG_DIR}/${prog}.bin)
		add_custom_command(
			OUTPUT ${bin}
			COMMAND ${M68K_CROSS_GCC} ${flags} -T ${M68K_CPROG_SOURCE_DIR}/link.ld
				-o ${elf} ${common} ${M68K_CPROG_SOURCE_DIR}/${prog}.c
			COMMAND ${M68K_CROSS_OBJCOPY} -O binary ${elf} ${bin}
			DEPENDS ${common} ${headers} ${M68K_CPROG_SOURCE_DIR}/${prog}.c
			COMMENT "68000 program ${prog}.bin"
			VERBATIM)
		list(APPEND images ${bin})
	endforeach()
	add_custom_target(m68k_cprog_images ALL DEPENDS ${images})
else()
	message(STATUS "m68k-linux-gnu-gcc not found: the compiled 68000 program tests will skip")
endif()

foreach(suite ${M68K_SUITES})
	if(TARGET ${suite})
		target_compile_definitions(${suite} PRIVATE M68K_CPROG_DIR="${M68K_CPROG_DIR}")
		if(TARGET m68k_cprog_images)
			add_dependencies(${suite} m68k_cprog_images)
		endif()
	endif()
endforeach()
