# The instruction-count guard of the texture build: counts the instructions of
# one whole first-open build on one thread (vestaro_build_cost) with valgrind's
# cachegrind, the same on every run of the same binary, less the count of the
# same program without the build, and fails when a height's count grew by more
# than 2 % over the committed figure. A change that makes the build cheaper or
# dearer on purpose updates the figures in a commit of its own:
#
#   cmake -D VALGRIND=valgrind -D PROGRAM=build/host/tests/vestaro_build_cost \
#         -D FIGURES=tests/cost/build-instructions.txt -D UPDATE=ON -P tests/cost/check_build_cost.cmake
#
# FIGURES holds one line per screen height: "HEIGHT INSTRUCTIONS"; lines starting
# with # are comments. HEIGHTS (a list) measures other heights and compares none.

cmake_minimum_required(VERSION 3.25)

set(allowed_growth_percent 2)

if(NOT VALGRIND OR NOT EXISTS "${VALGRIND}")
  message(FATAL_ERROR "valgrind is not installed (scripts/setup.sh installs it): the build's instruction count cannot be measured")
endif()

function(count_instructions height out)
  execute_process(
    COMMAND ${VALGRIND} --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null
            ${PROGRAM} ${height}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${height} under valgrind failed (${result}):\n${output}${errors}")
  endif()
  if(NOT errors MATCHES "I[ ]+refs:[ ]+([0-9,]+)")
    message(FATAL_ERROR "no instruction count in valgrind's output:\n${errors}")
  endif()
  string(REPLACE "," "" count "${CMAKE_MATCH_1}")
  set(${out} ${count} PARENT_SCOPE)
endfunction()

count_instructions(0 baseline)

if(HEIGHTS)
  foreach(height IN LISTS HEIGHTS)
    count_instructions(${height} total)
    math(EXPR build "${total} - ${baseline}")
    message(STATUS "${height} lines: ${build} instructions")
  endforeach()
  return()
endif()

file(STRINGS ${FIGURES} lines REGEX "^[0-9]")
set(failures 0)
set(updated "# Instructions of one whole first-open build on one thread (tests/cost/build_cost.cpp),\n# by valgrind's cachegrind; checked by tests/cost/check_build_cost.cmake.\n")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([0-9]+)[ ]+([0-9]+)" matched "${line}")
  set(height ${CMAKE_MATCH_1})
  set(committed ${CMAKE_MATCH_2})
  count_instructions(${height} total)
  math(EXPR build "${total} - ${baseline}")
  # Growth in hundredths of a percent, in integers.
  math(EXPR change "(${build} - ${committed}) * 10000 / ${committed}")
  set(sign "+")
  set(size ${change})
  if(change LESS 0)
    set(sign "-")
    math(EXPR size "0 - ${change}")
  endif()
  math(EXPR whole "${size} / 100")
  math(EXPR hundredths "${size} % 100")
  if(hundredths LESS 10)
    set(hundredths "0${hundredths}")
  endif()
  set(percent "${sign}${whole}.${hundredths} %")
  message(STATUS "${height} lines: ${build} instructions, committed ${committed} (${percent})")
  math(EXPR limit "${allowed_growth_percent} * 100")
  if(change GREATER limit AND NOT UPDATE)
    message(SEND_ERROR "the build at ${height} lines grew to ${build} instructions, ${percent} over the committed ${committed} (at most +${allowed_growth_percent} % allowed)")
    math(EXPR failures "${failures} + 1")
  endif()
  string(APPEND updated "${height} ${build}\n")
endforeach()
if(UPDATE)
  file(WRITE ${FIGURES} "${updated}")
  message(STATUS "figures written to ${FIGURES}")
elseif(failures GREATER 0)
  message(FATAL_ERROR "the texture build grew in instructions")
endif()
