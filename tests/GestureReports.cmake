# vestaro-gesture run for one item, then for another, into one folder: each item
# has its own report, and the second run leaves the first one's as it was; and
# a skeleton file saved with a byte-order mark reads as the same skeleton.
file(REMOVE_RECURSE "${FOLDER}")
foreach(item HAT watch)
  execute_process(COMMAND ${EMULATOR} ${TOOL} --out "${FOLDER}" --item ${item}
    RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE said)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "vestaro-gesture --item ${item}: exit code ${code}:\n${said}")
  endif()
endforeach()
foreach(report hat:HAT watch:WATCH)
  string(REPLACE ":" ";" report "${report}")
  list(GET report 0 file)
  list(GET report 1 label)
  if(NOT EXISTS "${FOLDER}/gesture-${file}.txt")
    message(FATAL_ERROR "no gesture-${file}.txt after both runs")
  endif()
  file(STRINGS "${FOLDER}/gesture-${file}.txt" rows REGEX "^[A-Z]+ +[0-9]+ ")
  list(LENGTH rows count)
  if(NOT count EQUAL 2 OR NOT rows MATCHES "^${label} .*;${label} ")
    message(FATAL_ERROR "gesture-${file}.txt holds ${count} item rows, not ${label}'s on both stages:\n${rows}")
  endif()
endforeach()
# The same skeleton saved with a UTF-8 byte-order mark, as some editors save a CSV.
file(READ "${SKELETON}" rows)
string(ASCII 239 187 191 mark)
file(WRITE "${FOLDER}/marked.csv" "${mark}${rows}")
execute_process(COMMAND ${EMULATOR} ${TOOL} --out "${FOLDER}/marked" --item hat
  --skeleton "${FOLDER}/marked.csv" RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "vestaro-gesture --skeleton with a byte-order mark: exit code ${code}:\n${said}")
endif()
