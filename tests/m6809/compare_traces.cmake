# Runs the trace program of each 6809 build (under EMULATOR when cross
# compiling) and requires one identical, non-empty trace line from all three.
#   cmake -DEMULATOR=<prefix or empty> -DFIRST=<exe> -DSECOND=<exe> -DTHIRD=<exe> -P compare_traces.cmake
set(outputs)
foreach(program ${FIRST} ${SECOND} ${THIRD})
	execute_process(COMMAND ${EMULATOR} ${program}
		OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
		OUTPUT_STRIP_TRAILING_WHITESPACE)
	if(NOT rc EQUAL 0)
		message(FATAL_ERROR "${program} failed (${rc}): ${err}")
	endif()
	if(NOT out MATCHES "^m6809 trace [0-9a-f]+ cycles [0-9]+ ")
		message(FATAL_ERROR "${program} printed no trace: '${out}'")
	endif()
	message(STATUS "${program}: ${out}")
	list(APPEND outputs "${out}")
endforeach()
list(GET outputs 0 first)
foreach(out ${outputs})
	if(NOT out STREQUAL first)
		message(FATAL_ERROR "The builds disagree:\n  ${outputs}")
	endif()
endforeach()
