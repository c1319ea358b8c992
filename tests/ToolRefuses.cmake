# Runs TOOL with ARGUMENTS (under EMULATOR when cross-compiled) and passes when it
# exits with 2 and says one line on its error output, a line that holds SAYS.
#
# ARGUMENTS and SAYS may name the files the refusals need, made here in SCRATCH:
#   @SCRATCH@      the scratch folder itself
#   @EMPTY@        an empty file
#   @FOLDER@       a folder
#   @TEXT@         a file of one line of text (not a library, not a skeleton)
#   @UNREADABLE@   a file no one may read, root included (a write-only sysctl)
#   @CORES@ and @MORE_THAN_CORES@   this machine's cores (nproc), and one more
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/folder")
file(WRITE "${SCRATCH}/empty" "")
file(WRITE "${SCRATCH}/text.txt" "not what the tool wants\n")
execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE)
math(EXPR more_than_cores "${cores} + 1")
foreach(variable ARGUMENTS SAYS)
  string(REPLACE "@SCRATCH@" "${SCRATCH}" ${variable} "${${variable}}")
  string(REPLACE "@EMPTY@" "${SCRATCH}/empty" ${variable} "${${variable}}")
  string(REPLACE "@FOLDER@" "${SCRATCH}/folder" ${variable} "${${variable}}")
  string(REPLACE "@TEXT@" "${SCRATCH}/text.txt" ${variable} "${${variable}}")
  string(REPLACE "@UNREADABLE@" "/proc/sys/vm/compact_memory" ${variable} "${${variable}}")
  string(REPLACE "@MORE_THAN_CORES@" "${more_than_cores}" ${variable} "${${variable}}")
  string(REPLACE "@CORES@" "${cores}" ${variable} "${${variable}}")
endforeach()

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
string(REGEX REPLACE "\n$" "" line "${said}")
if(line MATCHES "\n" OR line STREQUAL "")
  message(FATAL_ERROR "${TOOL} ${ARGUMENTS}: not one line but:\n${said}")
endif()
