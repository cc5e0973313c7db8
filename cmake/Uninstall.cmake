# Removes what an install from a build folder wrote: every file of the last
# install's manifest (install_manifest.txt, written when an install ends),
# and every file an install from this build writes, under the prefix the
# last install began with (install_prefix.txt, written before it copies
# anything), so that an install that stopped midway is removed too. The
# files an install writes are learnt by a trial install into a folder of
# the build's own. Then each of the program's own folders (those named
# vortell, and the folders in them) goes once it is empty; folders the
# program shares with others (bin/, share/applications/, ...) stay.
#   cmake -DBUILD=<build folder> -P Uninstall.cmake
set(manifest "${BUILD}/install_manifest.txt")
set(prefix_note "${BUILD}/install_prefix.txt")
if(NOT EXISTS "${manifest}" AND NOT EXISTS "${prefix_note}")
  message(FATAL_ERROR "Nothing was installed from ${BUILD}")
endif()

set(installed "")
if(EXISTS "${manifest}")
  file(STRINGS "${manifest}" installed)
  list(TRANSFORM installed PREPEND "$ENV{DESTDIR}")
endif()
if(EXISTS "${prefix_note}")
  file(STRINGS "${prefix_note}" prefix LIMIT_COUNT 1)
  # The trial install must not take the last install's manifest or note.
  set(stage "${BUILD}/uninstall-stage")
  file(REMOVE_RECURSE "${stage}")
  if(EXISTS "${manifest}")
    file(RENAME "${manifest}" "${manifest}.kept")
  endif()
  set(ENV{VORTELL_STAGING} 1)
  set(ENV{DESTDIR} "")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${stage}"
                  OUTPUT_QUIET RESULT_VARIABLE staged)
  set(staged_files "")
  if(EXISTS "${manifest}")
    file(STRINGS "${manifest}" staged_files)
    file(REMOVE "${manifest}")
  endif()
  if(EXISTS "${manifest}.kept")
    file(RENAME "${manifest}.kept" "${manifest}")
  endif()
  file(REMOVE_RECURSE "${stage}")
  if(NOT staged EQUAL 0 AND NOT installed)
    message(FATAL_ERROR "Cannot tell what an install from ${BUILD} writes: build everything "
                        "first (cmake --build ${BUILD})")
  endif()
  foreach(file IN LISTS staged_files)
    string(REPLACE "${stage}/" "${prefix}/" file "${file}")
    list(APPEND installed "${file}")
  endforeach()
endif()
list(REMOVE_DUPLICATES installed)

set(own_folders "")
foreach(path IN LISTS installed)
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
      message(FATAL_ERROR "Cannot remove ${path}")
    endif()
  endif()
  # The folders between the file and the nearest folder named vortell.
  get_filename_component(folder "${path}" DIRECTORY)
  set(between "")
  while(folder MATCHES "/vortell(/|$)")
    list(APPEND between "${folder}")
    get_filename_component(name "${folder}" NAME)
    if(name STREQUAL "vortell")
      list(APPEND own_folders ${between})
      break()
    endif()
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES own_folders)
# The deepest first, so that a folder is empty when its turn comes.
list(SORT own_folders ORDER DESCENDING)
foreach(folder IN LISTS own_folders)
  file(GLOB left "${folder}/*" "${folder}/.*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    message(STATUS "Removing ${folder}")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
file(REMOVE "${prefix_note}" "${manifest}")
