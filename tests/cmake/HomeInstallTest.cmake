# Installs the build into a fresh prefix as a weaver's home install does
# ("cmake --install <build> --prefix ~/.local"), checks what it wrote, and
# that the uninstall target removes all of it; then the same with an
# install that stops midway (a file where a folder must go). The build's
# own notes of its last install are kept aside and put back.
#   cmake -DBUILD=<build folder> -DWORK=<scratch folder> -P HomeInstallTest.cmake
set(notes "${BUILD}/install_manifest.txt" "${BUILD}/install_prefix.txt")
foreach(note IN LISTS notes)
  if(EXISTS "${note}")
    file(RENAME "${note}" "${note}.before-test")
  endif()
endforeach()

function(install_into prefix result)
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  set(${result} ${status} PARENT_SCOPE)
endfunction()

function(uninstall)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD}" --target uninstall
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "the uninstall failed:\n${errors}")
  endif()
endfunction()

# Every file under prefix but the ones allowed.
function(files_left prefix out)
  file(GLOB_RECURSE left LIST_DIRECTORIES false "${prefix}/*")
  list(REMOVE_ITEM left ${ARGN})
  set(${out} "${left}" PARENT_SCOPE)
endfunction()

set(prefix "${WORK}/home install/.local")
string(REPLACE " " "-" prefix "${prefix}")  # a desktop entry's Exec takes no blank
file(REMOVE_RECURSE "${WORK}")
install_into("${prefix}" status)
if(NOT status EQUAL 0)
  message(SEND_ERROR "the install into ${prefix} failed")
endif()
foreach(file bin/vortell lib/vortell/vortell-pdf.so libexec/vortell/vortell-desktop
             share/applications/vortell.desktop share/metainfo/org.vortell.Vortell.metainfo.xml
             share/mime/packages/vortell.xml share/vortell/vortell.txt share/man/man1/vortell.1
             share/icons/hicolor/64x64/apps/vortell.png share/doc/vortell/README.md
             share/doc/vortell/LICENSE share/doc/vortell/LICENSE.glyphs
             share/doc/vortell/examples/vortell.txt share/doc/vortell/docs/plan.png)
  if(NOT EXISTS "${prefix}/${file}")
    message(SEND_ERROR "the install wrote no ${file}")
  endif()
endforeach()
file(READ "${prefix}/share/applications/vortell.desktop" entry)
if(NOT entry MATCHES "\nExec=${prefix}/libexec/vortell/vortell-desktop %f\n")
  message(SEND_ERROR "the desktop entry does not name the installed launcher:\n${entry}")
endif()
file(READ "${prefix}/libexec/vortell/vortell-desktop" launcher)
if(NOT launcher MATCHES "\nprogram='${prefix}/bin/vortell'\n")
  message(SEND_ERROR "the launcher does not name the installed program")
endif()
uninstall()
files_left("${prefix}" left)
if(left)
  message(SEND_ERROR "the uninstall left: ${left}")
endif()
if(EXISTS "${prefix}/share/doc/vortell" OR EXISTS "${prefix}/lib/vortell")
  message(SEND_ERROR "the uninstall left the program's own folders")
endif()

# Stopped midway: the manual page's folder is a file. No manifest is written.
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${prefix}/share/man" "in the way\n")
install_into("${prefix}" status)
if(status EQUAL 0)
  message(SEND_ERROR "an install through a file where a folder goes did not fail")
endif()
if(NOT EXISTS "${prefix}/bin/vortell")
  message(SEND_ERROR "the failed install wrote nothing before it stopped: no test of the uninstall")
endif()
uninstall()
files_left("${prefix}" left "${prefix}/share/man")
if(left)
  message(SEND_ERROR "the uninstall after a failed install left: ${left}")
endif()

file(REMOVE_RECURSE "${WORK}")
foreach(note IN LISTS notes)
  file(REMOVE "${note}")
  if(EXISTS "${note}.before-test")
    file(RENAME "${note}.before-test" "${note}")
  endif()
endforeach()
