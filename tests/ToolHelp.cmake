# Runs TOOL --help (TOOL may hold its runner first: qemu, bash) and passes when it exits
# with 0, says nothing on its error output, and prints its usage, which lists
# --help itself.
execute_process(COMMAND ${TOOL} --help
  RESULT_VARIABLE code OUTPUT_VARIABLE said ERROR_VARIABLE complained)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help: exit code ${code}, not 0; it said:\n${said}${complained}")
endif()
if(NOT complained STREQUAL "")
  message(FATAL_ERROR "${TOOL} --help: said on its error output:\n${complained}")
endif()
if(NOT said MATCHES "^usage: ")
  message(FATAL_ERROR "${TOOL} --help: no usage first; it said:\n${said}")
endif()
if(NOT said MATCHES "\n  (-h, )?--help")
  message(FATAL_ERROR "${TOOL} --help: its usage does not list --help:\n${said}")
endif()
