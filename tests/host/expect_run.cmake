# cmake -DCOMMAND=<prog;args> -DEXPECT_STATUS=zero|nonzero -DEXPECT_OUTPUT=<regex>
#       [-DONE_LINE=1] -P expect_run.cmake
# Runs a command and checks its exit status and combined output; ONE_LINE
# also requires the error output to be exactly one line.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(EXPECT_STATUS STREQUAL "zero" AND NOT status EQUAL 0)
	message(FATAL_ERROR "exit status ${status}, expected 0\n${out}${err}")
endif()
if(EXPECT_STATUS STREQUAL "nonzero" AND status EQUAL 0)
	message(FATAL_ERROR "exit status 0, expected a failure\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT_OUTPUT}")
	message(FATAL_ERROR "output does not match '${EXPECT_OUTPUT}':\n${out}${err}")
endif()
if(ONE_LINE)
	string(REGEX MATCHALL "\n" newlines "${err}")
	list(LENGTH newlines n)
	if(NOT n EQUAL 1 OR NOT out STREQUAL "")
		message(FATAL_ERROR "expected one line of error output, got:\n${out}${err}")
	endif()
endif()
