# vestaro-sim with its output and its errors in one pipe, as a terminal that
# pipes them on sees them: a scenario that prints a dozen lines and then fails
# on a line (a recording that cannot be written) ends with the error, after
# everything printed before it.
file(REMOVE_RECURSE "${SCRATCH}")
set(scenario "${SCRATCH}/late-error.txt")
set(lines "screen 320 180\nframe 2\n")
foreach(k RANGE 1 12)
  string(APPEND lines "echo line ${k}\n")
endforeach()
string(APPEND lines "record start /proc/vestaro/late.webp\nframe\nrecord stop\n")
file(WRITE "${scenario}" "${lines}")
execute_process(COMMAND sh -c "\"$@\" 2>&1" sh ${EMULATOR} ${TOOL} --out "${SCRATCH}/out" "${scenario}"
  RESULT_VARIABLE code OUTPUT_VARIABLE said)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "exit code ${code}, not 1; it said:\n${said}")
endif()
string(REGEX REPLACE "\n$" "" said "${said}")
string(REGEX REPLACE "^.*\n" "" last "${said}")
if(NOT last MATCHES "^scenario line 15: record start /proc/vestaro/late.webp: cannot write /proc/vestaro/late.webp$")
  message(FATAL_ERROR "the error is not the last line; the output was:\n${said}")
endif()
