# The C++ runtime inside the program. Linked as the shared libstdc++, it
# costs every start more than the plan of an ordinary design: its own
# symbols are bound anew at each start, and its pages mapped. So the
# program links the static libstdc++ and exports the part of it its
# modules use; the modules (the window and the PDF writer) link
# no C++ runtime of their own and bind to the program's when loaded. One
# runtime in the process: what a module throws is caught in the program,
# what it makes the program deletes. The unwinder stays the shared libgcc_s
# all of them use.
#
# Only for builds of GCC's own toolchain without the sanitizers or the
# fuzzer, whose runtimes expect the shared libstdc++; every other build
# links the shared one everywhere, as before.
#
#   vortell_program_runtime()          decides, before the targets are made:
#                                      VORTELL_PROGRAM_RUNTIME is ON or OFF
#   vortell_runtime_in_program(TARGET MODULE...) the program's link
#   vortell_runtime_from_program(TARGET) a module's link

include(${CMAKE_CURRENT_LIST_DIR}/DynamicSymbols.cmake)

function(vortell_program_runtime)
  set(own OFF)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT VORTELL_SANITIZE AND NOT VORTELL_FUZZ)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a
                    OUTPUT_VARIABLE static_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so
                    OUTPUT_VARIABLE shared_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${static_runtime}" AND EXISTS "${static_runtime}"
       AND IS_ABSOLUTE "${shared_runtime}" AND EXISTS "${shared_runtime}")
      set(own ON)
    endif()
  endif()
  set(VORTELL_PROGRAM_RUNTIME ${own} PARENT_SCOPE)
  if(NOT own)
    return()
  endif()

  # The shared runtime's interface, read from it: every symbol it defines.
  file(REAL_PATH "${shared_runtime}" shared_runtime)
  vortell_dynamic_symbols(${shared_runtime} defined names)
  list(LENGTH names count)
  if(count LESS 1000)
    message(FATAL_ERROR "${shared_runtime} defines only ${count} symbols")
  endif()
  list(JOIN names "\n" body)
  set(interface ${CMAKE_CURRENT_BINARY_DIR}/runtime-interface.txt)
  file(CONFIGURE OUTPUT ${interface} CONTENT "${body}\n")
  set(VORTELL_RUNTIME_ARCHIVE ${static_runtime} PARENT_SCOPE)
  set(VORTELL_RUNTIME_INTERFACE ${interface} PARENT_SCOPE)
endfunction()

# The program holds and exports the part of the runtime its modules use:
# what they leave undefined that the shared runtime defines, read from the
# modules once they are linked.
function(vortell_runtime_in_program program)
  if(NOT VORTELL_PROGRAM_RUNTIME)
    return()
  endif()
  set(module_files "")
  foreach(module IN LISTS ARGN)
    list(APPEND module_files $<TARGET_FILE:${module}>)
  endforeach()
  set(exports ${CMAKE_CURRENT_BINARY_DIR}/runtime-exports.list)
  set(pulled ${CMAKE_CURRENT_BINARY_DIR}/runtime-pulled.ld)
  add_custom_command(
    OUTPUT ${exports} ${pulled}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DINTERFACE=${VORTELL_RUNTIME_INTERFACE}
            "-DMODULES=${module_files}" -DEXPORTS=${exports} -DPULLED=${pulled}
            -P ${PROJECT_SOURCE_DIR}/cmake/ModuleRuntimeNeeds.cmake
    DEPENDS ${ARGN} ${VORTELL_RUNTIME_INTERFACE} ${PROJECT_SOURCE_DIR}/cmake/ModuleRuntimeNeeds.cmake
            ${PROJECT_SOURCE_DIR}/cmake/DynamicSymbols.cmake
    COMMENT "Listing the C++ runtime the program's modules take from it"
    VERBATIM)
  add_custom_target(${program}_runtime_needs DEPENDS ${exports} ${pulled})
  add_dependencies(${program} ${program}_runtime_needs)
  # The script pulls the runtime's parts in (EXTERN), the list exports them.
  target_link_options(${program} PRIVATE -static-libstdc++ ${pulled}
                      LINKER:--dynamic-list=${exports})
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${exports} ${pulled})
endfunction()

function(vortell_runtime_from_program module)
  if(VORTELL_PROGRAM_RUNTIME)
    # No C++ runtime linked: the module's C++ symbols stay undefined until
    # the program's are there to bind to (a test loads the modules with
    # every symbol bound at once). The C library and the unwinder as usual.
    target_link_options(${module} PRIVATE -nodefaultlibs -Wl,-O1,--as-needed)
    target_link_libraries(${module} PRIVATE m c gcc_s gcc)
  elseif(NOT VORTELL_SANITIZE AND NOT VORTELL_FUZZ)
    # Every symbol found at link time (the sanitizers' come from the program).
    target_link_options(${module} PRIVATE -Wl,-z,defs -Wl,-O1,--as-needed)
  endif()
endfunction()
