# The layering as a build rule, checked. The rules are the library's CMake folder
# rules (vestaro_folder ... USES in the top CMakeLists.txt), read here from what
# the configure step wrote: FLAGS_DIR/folders (the folders, bottom up),
# FOLDER.allowed (the folders FOLDER may include) and FOLDER.flags (the include
# directories of its target).
#
#   cmake -D COMPILER=c++ -D FLAGS_DIR=<build>/views -D SOURCE_DIR=<tree> -P check_layering.cmake
#
# 1. Each folder compiles an include of one header of every folder it may not
#    include, with the include path its target gets; each must fail to compile.
# 2. Every include in the library's sources and headers names a folder it may
#    include, and none climbs with ".." or starts at "/" (the compiler would find
#    those beside the including file, past the include path). Probes prove that
#    this check refuses both kinds.

cmake_minimum_required(VERSION 3.25)

file(STRINGS ${FLAGS_DIR}/folders folders)
foreach(folder IN LISTS folders)
  file(STRINGS ${FLAGS_DIR}/${folder}.allowed allowed_${folder})
endforeach()
set(failures 0)

# raster/ is drawn on the build's worker threads: it must not reach the game.
if("platform" IN_LIST allowed_raster)
  message(SEND_ERROR "raster/ may include platform/: a worker thread could call the game")
  math(EXPR failures "${failures} + 1")
endif()

# [SECTION] Forbidden folders fail to compile

set(probe ${FLAGS_DIR}/probe.cpp)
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
      message(SEND_ERROR "${folder}/ can include ${header}, a folder its rules do not allow")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
file(REMOVE ${probe})

# [SECTION] Includes as written

# The includes in `text` that `folder` may not have, into `out`.
function(refused_includes folder text out)
  string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]*\"" lines "${text}")
  set(refused "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\"$" "\\1" path "${line}")
    if(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^/")
      list(APPEND refused "${path}")
    elseif(path MATCHES "^([^/]+)/")
      if(CMAKE_MATCH_1 IN_LIST folders AND NOT CMAKE_MATCH_1 IN_LIST allowed_${folder})
        list(APPEND refused "${path}")
      endif()
    endif()
  endforeach()
  set(${out} "${refused}" PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS folders)
  file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(READ ${file} text)
    refused_includes(${folder} "${text}" refused)
    foreach(path IN LISTS refused)
      file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
      message(SEND_ERROR "${name} includes \"${path}\", which its folder's rules refuse")
      math(EXPR failures "${failures} + 1")
    endforeach()
  endforeach()
endforeach()

# The check itself refuses what it must: probes that must each be refused.
set(probes
  "raster|#include \"../input/WheelInput.h\""
  "raster|#include \"../platform/Game.h\""
  "overlay|#  include \"raster/../mod/ModInfo.h\""
  "core|#include \"/usr/include/stdio.h\""
  "raster|#include \"platform/Game.h\""
  "clothing|#include \"overlay/WheelTextures.h\"")
foreach(entry IN LISTS probes)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(GET parts 1 line)
  refused_includes(${folder} "${line}\n" refused)
  if(refused STREQUAL "")
    message(SEND_ERROR "the include check lets ${folder}/ write: ${line}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layering faults")
endif()
message(STATUS "no folder sees a folder its rules do not allow, and no include climbs out of its folder")
