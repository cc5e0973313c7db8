# Refuses an #include "..." that points up a layer.
#
#   cmake -DSOURCE_DIR=<src> -DLAYERS=<a;b;...> -DBACK_END_NAMES=<n;...>
#         [-DPROGRAM=<folder/file>] -P CheckLayerIncludes.cmake
#
# LAYERS are the layer folders under SOURCE_DIR, lowest first; a file may
# include headers of its own layer and of the layers below it. Inside the
# lowest layer, the files whose names begin with one of BACK_END_NAMES are
# the back end: only the back end itself and the PROGRAM file (the one place
# that chooses a back end) may include them, and the back end may include
# nothing above the lowest layer. Every refused include is listed with the
# file that has it; the script fails when there is one.

if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "CheckLayerIncludes: SOURCE_DIR and LAYERS are required")
endif()
list(GET LAYERS 0 base_layer)
list(LENGTH LAYERS layer_count)

# Sets out_unit to "program", "back end" or the layer's folder, and out_rank
# to the layer's place (the back end has the lowest layer's place, the
# program one above the top).
function(layer_of path out_unit out_rank)
  string(REGEX MATCH "^([^/]+)/(.*)$" matched "${path}")
  set(folder "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  list(FIND LAYERS "${folder}" rank)
  set(unit "${folder}")
  if(path STREQUAL PROGRAM)
    set(unit "program")
    set(rank ${layer_count})
  elseif(folder STREQUAL base_layer)
    foreach(prefix IN LISTS BACK_END_NAMES)
      string(FIND "${name}" "${prefix}" at)
      if(at EQUAL 0)
        set(unit "back end")
      endif()
    endforeach()
  endif()
  set(${out_unit} "${unit}" PARENT_SCOPE)
  set(${out_rank} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT files)
set(refused "")
foreach(file IN LISTS files)
  layer_of("${file}" from_unit from_rank)
  if(from_rank LESS 0)
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"([^\"]+)\"" matched "${line}")
    set(target "${CMAKE_MATCH_1}")
    layer_of("${target}" to_unit to_rank)
    if(to_rank LESS 0)
      continue()
    endif()
    set(why "")
    if(to_unit STREQUAL "back end" AND NOT from_unit MATCHES "^(back end|program)$")
      set(why "only the back end and the program may include the back end")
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
  message(FATAL_ERROR "${count} include(s) point up a layer")
endif()
