# vortell_dynamic_symbols(FILE WHICH OUT): the names of the dynamic symbols
# the shared object FILE defines (WHICH = defined) or leaves undefined
# (WHICH = undefined), without their versions, as a list in OUT. The
# versions themselves (absolute symbols) are left out. NM is the nm to use
# (CMAKE_NM where it is set).

function(vortell_dynamic_symbols file which out)
  set(nm ${CMAKE_NM})
  if(NOT nm)
    set(nm ${NM})
  endif()
  execute_process(COMMAND ${nm} -D --${which}-only --format=posix ${file}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "cannot list the symbols of ${file}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(names "")
  foreach(line IN LISTS lines)
    # "name[@version] type [value size]"
    if(line MATCHES "^([^ @]+)(@+[^ ]*)? ([A-Za-z])" AND NOT CMAKE_MATCH_3 STREQUAL "A")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()
