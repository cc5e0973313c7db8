# Refuses an #include "..." that points up a layer, into a back end from
# outside it, or through a relative path.
#
#   cmake -DSOURCE_DIR=<src> -DLAYERS=<a;b;...> -DBACK_ENDS=<x;y;...>
#         -DBACK_END_USES=<a;...> [-DPROGRAM=<folder/file>] -P CheckLayerIncludes.cmake
#
# LAYERS are the core folders under SOURCE_DIR, lowest first: a file may
# include headers of its own folder and of the folders below it. BACK_ENDS
# are the folders of the back ends (a back end's subfolders are part of it):
# a back end may include itself and the core folders named in BACK_END_USES,
# and only the PROGRAM file (the one place that chooses a back end) may
# include a back end from outside it. An include is always written from
# SOURCE_DIR ("folder/File.h"): one with "./" or "../" in it is refused, and
# so is one whose first folder is none of these. Every refused include is
# listed with the file that has it; the script fails when there is one.

if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "CheckLayerIncludes: SOURCE_DIR and LAYERS are required")
endif()
list(LENGTH LAYERS layer_count)

# Sets out_unit to "program", the back end's folder or the layer's folder,
# out_kind to "program", "back end", "layer" or "unknown", and out_rank to
# the layer's place (-1 outside the layers).
function(unit_of path out_unit out_kind out_rank)
  string(REGEX MATCH "^([^/]+)/" matched "${path}")
  set(folder "${CMAKE_MATCH_1}")
  list(FIND LAYERS "${folder}" rank)
  list(FIND BACK_ENDS "${folder}" back_end)
  if(PROGRAM AND path STREQUAL PROGRAM)
    set(kind "program")
    set(folder "program")
  elseif(rank GREATER_EQUAL 0)
    set(kind "layer")
  elseif(back_end GREATER_EQUAL 0)
    set(kind "back end")
  else()
    set(kind "unknown")
  endif()
  set(${out_unit} "${folder}" PARENT_SCOPE)
  set(${out_kind} "${kind}" PARENT_SCOPE)
  set(${out_rank} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT files)
set(refused "")
foreach(file IN LISTS files)
  unit_of("${file}" from_unit from_kind from_rank)
  if(from_kind STREQUAL "unknown")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"([^\"]+)\"" matched "${line}")
    set(target "${CMAKE_MATCH_1}")
    unit_of("${target}" to_unit to_kind to_rank)
    set(why "")
    if(target MATCHES "(^|/)\\.\\.?/")
      set(why "a relative include; write it from src/ (\"folder/File.h\")")
    elseif(to_kind STREQUAL "unknown")
      set(why "no folder of the program holds it")
    elseif(from_kind STREQUAL "program" OR to_unit STREQUAL from_unit)
      # The program wires every folder together; a folder sees itself.
    elseif(to_kind STREQUAL "back end")
      set(why "only the program and the back end itself may include the ${to_unit} back end")
    elseif(from_kind STREQUAL "back end")
      list(FIND BACK_END_USES "${to_unit}" allowed)
      if(allowed LESS 0)
        string(REPLACE ";" ", " uses "${BACK_END_USES}")
        set(why "a back end may include only ${uses} of the core")
      endif()
    elseif(to_rank GREATER from_rank)
      set(why "${to_unit} is above ${from_unit}")
    endif()
    if(why)
      list(APPEND refused "src/${file}: #include \"${target}\": ${why}")
    endif()
  endforeach()
endforeach()

if(refused)
  # One unwrapped line each, so that an editor can jump to the file.
  foreach(line IN LISTS refused)
    message(NOTICE "${line}")
  endforeach()
  list(LENGTH refused count)
  message(FATAL_ERROR "${count} include(s) break the layers")
endif()
