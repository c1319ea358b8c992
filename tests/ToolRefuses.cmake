# Runs TOOL with ARGUMENTS (under EMULATOR when cross-compiled) and passes when it
# exits with 2, says one line on its error output, a line that holds SAYS, and
# leaves nothing in the output folder @SCRATCH@/out (a refusal does nothing).
#
# ARGUMENTS and SAYS may name the files the refusals need, made here in SCRATCH:
#   @SCRATCH@      the scratch folder itself
#   @EMPTY@        an empty file
#   @FOLDER@       a folder
#   @TEXT@         a file of one line of text (not a library, not a skeleton)
#   @UNREADABLE@   a file no one may read, root included (a write-only sysctl)
#   @FIFO@         a named pipe no one writes to
#   @LARGE@        a file of 20 MiB (sparse: all zero bytes)
#   @FILE@         a file holding FILE_TEXT, with \n for a line end and \0 for a NUL
#   @CORES@ and @MORE_THAN_CORES@   this machine's cores (nproc), and one more
# The policies of today: with the old ones "@NAME@" in this file would be read as a
# variable, and the placeholders above would never be replaced.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/folder")
file(WRITE "${SCRATCH}/empty" "")
file(WRITE "${SCRATCH}/text.txt" "not what the tool wants\n")
execute_process(COMMAND mkfifo "${SCRATCH}/fifo" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND truncate -s 20M "${SCRATCH}/large" COMMAND_ERROR_IS_FATAL ANY)
if(DEFINED FILE_TEXT)
  execute_process(COMMAND printf "%b" "${FILE_TEXT}" OUTPUT_FILE "${SCRATCH}/file"
    COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE)
math(EXPR more_than_cores "${cores} + 1")
foreach(variable ARGUMENTS SAYS)
  string(REPLACE "@SCRATCH@" "${SCRATCH}" ${variable} "${${variable}}")
  string(REPLACE "@EMPTY@" "${SCRATCH}/empty" ${variable} "${${variable}}")
  string(REPLACE "@FOLDER@" "${SCRATCH}/folder" ${variable} "${${variable}}")
  string(REPLACE "@TEXT@" "${SCRATCH}/text.txt" ${variable} "${${variable}}")
  string(REPLACE "@FIFO@" "${SCRATCH}/fifo" ${variable} "${${variable}}")
  string(REPLACE "@LARGE@" "${SCRATCH}/large" ${variable} "${${variable}}")
  string(REPLACE "@FILE@" "${SCRATCH}/file" ${variable} "${${variable}}")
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
# Control bytes (a NUL or the like echoed from a file) are not text for a terminal.
string(ASCII 1 2 3 4 5 6 7 8 9 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 127
  controls)
if(said MATCHES "[${controls}]")
  message(FATAL_ERROR "${TOOL} ${ARGUMENTS}: said control bytes:\n${said}")
endif()
string(REGEX REPLACE "\n$" "" line "${said}")
if(line MATCHES "\n" OR line STREQUAL "")
  message(FATAL_ERROR "${TOOL} ${ARGUMENTS}: not one line but:\n${said}")
endif()
file(GLOB_RECURSE written "${SCRATCH}/out/*")
if(written)
  message(FATAL_ERROR "${TOOL} ${ARGUMENTS}: refused, but wrote ${written}")
endif()
