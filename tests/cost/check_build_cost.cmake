# The instruction-count guard of the texture build: counts the instructions of
# one whole first-open build on one thread (vestaro_build_cost), the same on every
# run of the same binary, less the count of the same program without the build,
# and fails when a height's count grew by more than 2 % over the committed figure.
# Two counters:
#
#   COUNTER=valgrind   the host build under valgrind's cachegrind (VALGRIND)
#   COUNTER=qemu       an ARM build under QEMU's user-mode emulator (EMULATOR, the
#                      preset's command list) with the project's instruction-counting
#                      plugin (PLUGIN, count_instructions_plugin.cpp)
#
# A change that makes the build cheaper or dearer on purpose updates the figures in
# a commit of its own:
#
#   cmake -D COUNTER=valgrind -D VALGRIND=valgrind -D PROGRAM=build/host/tests/vestaro_build_cost \
#         -D FIGURES=tests/cost/build-instructions.txt -D UPDATE=ON -P tests/cost/check_build_cost.cmake
#   cmake -D COUNTER=qemu -D "EMULATOR=qemu-aarch64;-L;/usr/aarch64-linux-gnu" \
#         -D PLUGIN=build/arm64/tests/libvestaro_count_instructions.so \
#         -D PROGRAM=build/arm64/tests/vestaro_build_cost \
#         -D FIGURES=tests/cost/build-instructions-arm64.txt -D UPDATE=ON -P tests/cost/check_build_cost.cmake
#
# (armv7: "EMULATOR=qemu-arm;-L;/usr/arm-linux-gnueabihf", build/armv7, build-instructions-armv7.txt.)
# FIGURES holds one line per screen height: "HEIGHT INSTRUCTIONS"; lines starting
# with # are comments and are kept by UPDATE. HEIGHTS (a list) measures other
# heights and compares none; with PICTURES=ON it measures each picture of the
# build alone at those heights (the build's jobs as it draws them: the ring, the
# hover and state wedges of each sector, each icon with its dimmed copy, each
# label), e.g. -D HEIGHTS=1080 -D PICTURES=ON. With COUNTER=qemu, FUNCTIONS=ON
# prints besides where the instructions go, function by function (the plugin's
# functions=on), for each height of HEIGHTS or, with PICTURES=ON, each picture.

cmake_minimum_required(VERSION 3.25)

set(allowed_growth_percent 2)

if(COUNTER STREQUAL "valgrind")
  if(NOT VALGRIND OR NOT EXISTS "${VALGRIND}")
    message(FATAL_ERROR "valgrind is not installed (scripts/setup.sh installs it): the build's instruction count cannot be measured")
  endif()
  set(counter_command ${VALGRIND} --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null)
  set(count_pattern "I[ ]+refs:[ ]+([0-9,]+)")
elseif(COUNTER STREQUAL "qemu")
  list(GET EMULATOR 0 emulator_program)
  find_program(emulator_path ${emulator_program} NO_CACHE)
  if(NOT emulator_path)
    message(FATAL_ERROR "${emulator_program} is not installed (scripts/setup.sh installs qemu-user): the ARM build's instruction count cannot be measured")
  endif()
  if(NOT PLUGIN OR NOT EXISTS "${PLUGIN}")
    message(FATAL_ERROR "no instruction-counting plugin at '${PLUGIN}' (the target vestaro_count_instructions builds it)")
  endif()
  set(plugin_arguments "")
  if(FUNCTIONS)
    set(plugin_arguments ",functions=on")
  endif()
  set(counter_command ${EMULATOR} -plugin ${PLUGIN}${plugin_arguments} -d plugin)
  set(count_pattern "vestaro instructions: ([0-9]+)")
else()
  message(FATAL_ERROR "COUNTER must be valgrind or qemu, not '${COUNTER}'")
endif()

function(count_instructions height out)
  execute_process(
    COMMAND ${counter_command} ${PROGRAM} ${height}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${height} under ${COUNTER} failed (${result}):\n${output}${errors}")
  endif()
  if(NOT errors MATCHES "${count_pattern}")
    message(FATAL_ERROR "no instruction count in the output of ${COUNTER} (does it load plugins?):\n${output}${errors}")
  endif()
  string(REPLACE "," "" count "${CMAKE_MATCH_1}")
  set(${out} ${count} PARENT_SCOPE)
  if(FUNCTIONS AND NOT "${height}" STREQUAL "0")
    string(REGEX MATCHALL "vestaro function: [^\n]*" functions "${errors}")
    foreach(function IN LISTS functions)
      string(REPLACE "vestaro function: " "" function "${function}")
      message(STATUS "  ${function}")
    endforeach()
  endif()
endfunction()

count_instructions(0 baseline)

if(PICTURES)
  if(NOT HEIGHTS)
    message(FATAL_ERROR "PICTURES needs the heights to measure: -D HEIGHTS=1080")
  endif()
  set(items HAT MASK SHIRT PANTS SHOES CHAIN WATCH)
  set(pictures ring)
  foreach(item IN LISTS items)
    list(APPEND pictures "wedges ${item}")
  endforeach()
  foreach(item IN LISTS items)
    list(APPEND pictures "icons ${item}")
  endforeach()
  foreach(item INFO ${items})
    list(APPEND pictures "label ${item}")
  endforeach()
  foreach(height IN LISTS HEIGHTS)
    set(job 0)
    foreach(picture IN LISTS pictures)
      count_instructions("${height};${job}" total)
      math(EXPR drawn "${total} - ${baseline}")
      message(STATUS "${height} lines, ${picture}: ${drawn} instructions")
      math(EXPR job "${job} + 1")
    endforeach()
  endforeach()
  return()
endif()

if(HEIGHTS)
  foreach(height IN LISTS HEIGHTS)
    count_instructions(${height} total)
    math(EXPR build "${total} - ${baseline}")
    message(STATUS "${height} lines: ${build} instructions")
  endforeach()
  return()
endif()

file(STRINGS ${FIGURES} comments REGEX "^#")
file(STRINGS ${FIGURES} lines REGEX "^[0-9]")
set(failures 0)
list(JOIN comments "\n" updated)
string(APPEND updated "\n")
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
