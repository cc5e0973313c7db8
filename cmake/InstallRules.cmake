# The installed layout (included by src/CMakeLists.txt, where the targets
# and the icons are made). The folders are GNUInstallDirs': the program in
# bin/, the desktop menu's launcher in libexec/vortell/, the data under
# share/, the guide, the examples and the licences in share/doc/vortell/.
# The PDF and window modules go to lib/vortell/, where ProgramModule looks
# for them from the program's folder. The desktop entry and the launcher name the
# program by its installed path, so they are written at install time, for
# the prefix installed into.
#
# An install does all of it or nothing: it first checks that everything it
# copies has been built (or says in one line what to build), and notes its
# prefix in the build folder, so that the uninstall (cmake/Uninstall.cmake)
# can remove whatever it wrote, even when it stopped midway.

# The built files the install copies beside the targets' own.
set(vortell_built_files ${vortell_icon_pngs})
set(vortell_install_targets vortell vortell_pdf_module vortell_window_module)
set(vortell_target_files "")
foreach(target IN LISTS vortell_install_targets)
  list(APPEND vortell_target_files "$<TARGET_FILE:${target}>")
endforeach()

install(CODE "
  set(VORTELL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  if(VORTELL_PREFIX MATCHES \"[ \\t\\\"'\\\\$`]\")
    message(FATAL_ERROR \"The desktop entry cannot name the program in \${VORTELL_PREFIX}: \"
                        \"choose an installation prefix without blanks, quotes, \\\\, \\$ or `\")
  endif()
  foreach(built IN ITEMS ${vortell_target_files} ${vortell_built_files})
    if(NOT EXISTS \"\${built}\")
      message(NOTICE \"Nothing installed: \${built} is not built; build everything first: \"
                     \"cmake --build ${CMAKE_BINARY_DIR}\")
      message(FATAL_ERROR \"Nothing installed\")
    endif()
  endforeach()
  if(NOT DEFINED ENV{VORTELL_STAGING})
    file(WRITE \"${CMAKE_BINARY_DIR}/install_prefix.txt\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\\n\")
  endif()")

install(TARGETS vortell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vortell_pdf_module vortell_window_module LIBRARY DESTINATION lib/vortell)

# A folder of the installation as the installed program sees it.
function(vortell_installed_path out folder)
  if(IS_ABSOLUTE "${folder}")
    set(${out} "${folder}" PARENT_SCOPE)
  else()
    set(${out} "\${CMAKE_INSTALL_PREFIX}/${folder}" PARENT_SCOPE)
  endif()
endfunction()
vortell_installed_path(program_folder ${CMAKE_INSTALL_BINDIR})
vortell_installed_path(data_folder ${CMAKE_INSTALL_DATADIR})
vortell_installed_path(launcher_folder ${CMAKE_INSTALL_LIBEXECDIR})
set(launcher_in ${PROJECT_SOURCE_DIR}/data/vortell-desktop.in)
set(launcher_out ${CMAKE_BINARY_DIR}/install/vortell-desktop)
set(desktop_in ${PROJECT_SOURCE_DIR}/data/vortell.desktop.in)
set(desktop_out ${CMAKE_BINARY_DIR}/install/vortell.desktop)
install(CODE "
  set(VORTELL_PROGRAM \"${program_folder}/vortell\")
  set(VORTELL_EXAMPLE \"${data_folder}/vortell/vortell.txt\")
  set(VORTELL_LAUNCHER \"${launcher_folder}/vortell/vortell-desktop\")
  configure_file(\"${launcher_in}\" \"${launcher_out}\" @ONLY)
  configure_file(\"${desktop_in}\" \"${desktop_out}\" @ONLY)
  file(INSTALL DESTINATION \"${launcher_folder}/vortell\" TYPE PROGRAM FILES \"${launcher_out}\")
  file(INSTALL DESTINATION \"${data_folder}/applications\" TYPE FILE FILES \"${desktop_out}\")")

install(FILES ${PROJECT_SOURCE_DIR}/examples/vortell.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/vortell)
install(FILES ${PROJECT_SOURCE_DIR}/data/org.vortell.Vortell.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/vortell-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME vortell.xml)
foreach(size IN LISTS vortell_icon_sizes)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/vortell.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${vortell_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/vortell.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The guide with its pictures, the examples and the licences.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/LICENSE.glyphs
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB doc_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${doc_pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The desktop entry as the test of it sees it, for the build's own prefix.
set(VORTELL_LAUNCHER ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/vortell/vortell-desktop)
configure_file(${desktop_in} ${CMAKE_CURRENT_BINARY_DIR}/vortell.desktop @ONLY)

# "cmake --build <dir> --target uninstall" removes what an install from this
# build folder wrote, and the program's own folders.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  VERBATIM)
