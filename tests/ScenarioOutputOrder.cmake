# vestaro-sim with its output and its errors in one pipe, as a terminal that
# pipes them on sees them: a scenario that prints a dozen lines and then fails
# on a line while playing ends with the error, after everything printed before
# it. The line fails because the scenario's own first screenshot made a folder
# where its second would go (the check before the play cannot know it); builds
# without libpng write no screenshot, so theirs plays to the end.
file(REMOVE_RECURSE "${SCRATCH}")
set(scenario "${SCRATCH}/late-error.txt")
set(lines "screen 320 180\nframe 2\n")
foreach(k RANGE 1 12)
  string(APPEND lines "echo line ${k}\n")
endforeach()
string(APPEND lines "screenshot late/first.png\nscreenshot late\n")
file(WRITE "${scenario}" "${lines}")
execute_process(COMMAND sh -c "\"$@\" 2>&1" sh ${EMULATOR} ${TOOL} --out "${SCRATCH}/out" "${scenario}"
  RESULT_VARIABLE code OUTPUT_VARIABLE said)
if(code EQUAL 0 AND said MATCHES "\\(no PNG support in this build\\)")
  return()
endif()
if(NOT code EQUAL 1)
  message(FATAL_ERROR "exit code ${code}, not 1; it said:\n${said}")
endif()
string(REGEX REPLACE "\n$" "" said "${said}")
string(REGEX REPLACE "^.*\n" "" last "${said}")
if(NOT last MATCHES "^scenario line 16: screenshot late: cannot write .*/out/late$")
  message(FATAL_ERROR "the error is not the last line; the output was:\n${said}")
endif()
