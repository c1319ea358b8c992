# Runs TOOL with ARGUMENTS (under EMULATOR when cross-compiled) and passes when it
# exits with 2 and its error output holds SAYS.
separate_arguments(arguments UNIX_COMMAND "${ARGUMENTS}")
execute_process(COMMAND ${EMULATOR} ${TOOL} ${arguments}
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT code EQUAL 2)
  message(FATAL_ERROR "${TOOL} ${ARGUMENTS}: exit code ${code}, not 2; it said:\n${said}")
endif()
string(FIND "${said}" "${SAYS}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TOOL} ${ARGUMENTS}: no \"${SAYS}\" in what it said:\n${said}")
endif()
