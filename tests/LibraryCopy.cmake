# vestaro-sim with a copy of the library outside the build tree, named without a
# slash from the folder it lies in: the copy loads from that folder (not from the
# system's library path), finds the loader stand-in like the original (it does not
# rely on the library's run path), and the wheel opens.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/elsewhere")
get_filename_component(name "${LIBRARY}" NAME)
file(COPY_FILE "${LIBRARY}" "${SCRATCH}/elsewhere/${name}")
file(WRITE "${SCRATCH}/open.txt" "screen 320 180\nframe 2\ndoubletap\nframe 3\n")
execute_process(COMMAND ${EMULATOR} ${TOOL} --quiet --library "${name}" "${SCRATCH}/open.txt"
  WORKING_DIRECTORY "${SCRATCH}/elsewhere" RESULT_VARIABLE code OUTPUT_VARIABLE said
  ERROR_VARIABLE said)
if(NOT code EQUAL 0 OR NOT said STREQUAL "")
  message(FATAL_ERROR "exit code ${code}; it said:\n${said}")
endif()
execute_process(COMMAND ${EMULATOR} ${TOOL} --library "${name}" "${SCRATCH}/open.txt"
  WORKING_DIRECTORY "${SCRATCH}/elsewhere" RESULT_VARIABLE code OUTPUT_VARIABLE said
  ERROR_VARIABLE said)
if(NOT code EQUAL 0 OR said MATCHES "AMLInterface" OR NOT said MATCHES "\\[wheel\\] +t=[0-9.]+s  opened")
  message(FATAL_ERROR "the copy did not play as the library does (exit code ${code}):\n${said}")
endif()
