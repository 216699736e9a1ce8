# cmake -DNM=<nm> -DOBJECT=<module.o> -DHEADER=<public header>
#       [-DENTRY_MACRO=<name> -DENTRY_PREFIX=<prefix>] -P check_defined.cmake
# Fails when the module defines a global name that its public header does not
# declare.  Such a name (a GNU unique symbol of an inline variable, say) would
# be merged with a same-named one of another core linked into the host instead
# of staying this module's own.  Entry points whose names the header pastes
# together (ENTRY_MACRO(slot) giving ENTRY_PREFIX + slot) count as declared
# when the header spells ENTRY_MACRO(slot).
execute_process(COMMAND ${NM} -g --defined-only ${OBJECT} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
	message(FATAL_ERROR "${NM} failed on ${OBJECT}")
endif()
file(READ ${HEADER} header)
string(REPLACE "\n" ";" lines "${out}")
set(bad "")
foreach(line IN LISTS lines)
	string(STRIP "${line}" line)
	if(line STREQUAL "")
		continue()
	endif()
	string(REGEX REPLACE "^[0-9A-Fa-f]* *[A-Za-z] +" "" name "${line}")
	string(REGEX MATCH "^[A-Za-z] " kind "${line}")
	if(name MATCHES "[^A-Za-z0-9_]")
		list(APPEND bad "${name}")
		continue()
	endif()
	set(spelled "${name}")
	if(ENTRY_MACRO AND name MATCHES "^${ENTRY_PREFIX}")
		string(REGEX REPLACE "^${ENTRY_PREFIX}" "" slot "${name}")
		set(spelled "${ENTRY_MACRO}(${slot})")
		string(REPLACE "(" "\\(" spelled_re "${spelled}")
		string(REPLACE ")" "\\)" spelled_re "${spelled_re}")
	else()
		set(spelled_re "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)")
	endif()
	if(NOT header MATCHES "${spelled_re}")
		list(APPEND bad "${name}")
	endif()
endforeach()
if(bad)
	message(FATAL_ERROR "${OBJECT} defines global names its header does not declare: ${bad}")
endif()
message(STATUS "${OBJECT}: every global name is declared in ${HEADER}")
