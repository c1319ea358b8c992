# The layering as a build rule, checked: each library folder compiles an include
# of one header of every folder its row of the README's layering table does not
# allow, with the include path its target gets; each must fail to compile. (The
# allowed ones are what the library's own build compiles.)
#
#   cmake -D COMPILER=c++ -D FLAGS_DIR=<build>/views -D SOURCE_DIR=<tree> -P check_layering.cmake
# FLAGS_DIR holds FOLDER.flags, the include directories of each folder's target.

cmake_minimum_required(VERSION 3.25)

set(folders core platform raster input anim clothing overlay mod)
set(allowed_core core)
set(allowed_platform core platform)
set(allowed_raster core platform raster)
set(allowed_input core platform input)
set(allowed_anim core platform anim)
set(allowed_clothing core platform input anim clothing)
set(allowed_overlay core platform raster input anim clothing overlay)
set(allowed_mod ${folders})

set(probe ${FLAGS_DIR}/probe.cpp)
set(failures 0)
foreach(folder IN LISTS folders)
  file(STRINGS ${FLAGS_DIR}/${folder}.flags directories)
  list(TRANSFORM directories PREPEND -I)
  foreach(other IN LISTS folders)
    if(other IN_LIST allowed_${folder})
      continue()
    endif()
    file(GLOB headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${other}/*.h)
    list(GET headers 0 header)
    file(WRITE ${probe} "#include \"${header}\"\n")
    execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${directories} ${probe}
      RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
    if(result EQUAL 0 OR NOT errors MATCHES "${header}")
      message(SEND_ERROR "${folder}/ can include ${header}, a folder its row does not allow")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
file(REMOVE ${probe})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layering faults")
endif()
message(STATUS "no folder sees a folder its row does not allow")
