# Lists the C++ runtime symbols the program's modules leave undefined, for
# the program to hold and export (see ProgramRuntime.cmake). Run as
#   cmake -DNM=nm -DINTERFACE=names.txt -DMODULES="a.so;b.so"
#         -DEXPORTS=out.list -DPULLED=out.ld -P ModuleRuntimeNeeds.cmake
# INTERFACE holds every symbol the shared runtime defines, one a line;
# EXPORTS gets the linker's dynamic list, PULLED a linker script whose
# EXTERN takes those symbols from the static runtime.

cmake_policy(VERSION 3.20)
file(STRINGS ${INTERFACE} interface)
include(${CMAKE_CURRENT_LIST_DIR}/DynamicSymbols.cmake)
set(needed "")
foreach(module IN LISTS MODULES)
  vortell_dynamic_symbols(${module} undefined names)
  list(APPEND needed ${names})
endforeach()
list(REMOVE_DUPLICATES needed)
set(taken "")
foreach(name IN LISTS needed)
  if(name IN_LIST interface)
    list(APPEND taken "${name}")
  endif()
endforeach()
list(SORT taken)
if(NOT taken)
  message(FATAL_ERROR "the modules take nothing of the C++ runtime: were they linked with it?")
endif()
list(JOIN taken ";\n  " exported)
file(WRITE ${EXPORTS}.new "{\n  ${exported};\n};\n")
list(JOIN taken "\n  " externs)
file(WRITE ${PULLED}.new "EXTERN(\n  ${externs}\n)\n")
# Unchanged lists keep the program from being linked again.
file(COPY_FILE ${EXPORTS}.new ${EXPORTS} ONLY_IF_DIFFERENT)
file(COPY_FILE ${PULLED}.new ${PULLED} ONLY_IF_DIFFERENT)
file(REMOVE ${EXPORTS}.new ${PULLED}.new)
