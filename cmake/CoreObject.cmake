# add_core_object(<name> SOURCES ... [DEFINITIONS ...])
#
# Builds one deliverable: the sources compiled without exceptions or RTTI and
# joined by a relocatable link into ${CORE_OBJECT_DIR}/<name>.o.  Everything
# but the names a core's public header declares is hidden and then made local
# to the module, so cores link side by side without clashing.  The target
# <name> is an interface library that links that single object, so tests and
# programs use exactly the module a host would link.
function(add_core_object name)
	cmake_parse_arguments(ARG "" "" "SOURCES;DEFINITIONS" ${ARGN})
	add_library(${name}_parts OBJECT ${ARG_SOURCES})
	target_compile_options(${name}_parts PRIVATE -fno-exceptions -fno-rtti -fno-threadsafe-statics -fvisibility=hidden)
	if(CMAKE_SYSTEM_PROCESSOR STREQUAL "mipsel")
		# Executable-only code (no GOT): MIPS GOT relocations cannot refer to
		# the names the module makes local.  It stays call-compatible with
		# the host's position-independent code, indirect calls set $25.
		target_compile_options(${name}_parts PRIVATE -mno-shared -mplt)
	endif()
	target_compile_definitions(${name}_parts PRIVATE ${ARG_DEFINITIONS})
	target_include_directories(${name}_parts PRIVATE ${PROJECT_SOURCE_DIR}/src)
	set(out ${CORE_OBJECT_DIR}/${name}.o)
	add_custom_command(
		OUTPUT ${out}
		COMMAND ${CMAKE_CXX_COMPILER} -r -nostdlib -o ${out} $<TARGET_OBJECTS:${name}_parts>
		COMMAND ${CMAKE_OBJCOPY} --localize-hidden ${out}
		DEPENDS ${name}_parts $<TARGET_OBJECTS:${name}_parts>
		COMMAND_EXPAND_LISTS VERBATIM
		COMMENT "Relocatable module ${name}.o")
	add_custom_target(${name}_module ALL DEPENDS ${out})
	add_library(${name} INTERFACE)
	target_link_libraries(${name} INTERFACE ${out})
	target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
	add_dependencies(${name} ${name}_module)
	set_property(GLOBAL APPEND PROPERTY CORE_OBJECTS ${name})
endfunction()
