# Runs cmake/CheckLayerIncludes.cmake over small source trees and checks what
# it lets through and what it refuses, with its message.
#   cmake -DCHECKER=<script> -DWORK=<scratch folder> -P CheckLayerIncludesTest.cmake

# check_tree(<case> <expected: "ok" or a text the refusal must contain>
#            <path> <include> [<path> <include> ...])
# Each file of the tree holds the one include line given for it ("-" for none).
function(check_tree case expected)
  set(tree "${WORK}/${case}")
  file(REMOVE_RECURSE "${tree}")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args path include)
    if(include STREQUAL "-")
      file(WRITE "${tree}/${path}" "// nothing included\n")
    else()
      file(WRITE "${tree}/${path}" "// a file\n${include}\nint x;\n")
    endif()
  endwhile()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} "-DLAYERS=platform;files;documents;services;design;plan;sheet;dialogue"
            "-DBACK_ENDS=desktop;web" "-DBACK_END_USES=platform;files;documents"
            -DPROGRAM=dialogue/main.cpp -P ${CHECKER}
    RESULT_VARIABLE status
    ERROR_VARIABLE errors)
  if(expected STREQUAL "ok")
    if(NOT status EQUAL 0)
      message(SEND_ERROR "${case}: refused a tree that keeps the layers:\n${errors}")
    endif()
  else()
    string(FIND "${errors}" "${expected}" at)
    if(status EQUAL 0 OR at LESS 0)
      message(SEND_ERROR "${case}: expected a refusal saying\n  ${expected}\ngot status ${status}:\n${errors}")
    endif()
  endif()
endfunction()

check_tree(layers_kept ok
  platform/Platform.h -
  files/Files.cpp "#include \"platform/Platform.h\""
  documents/PageWriter.h "#include \"platform/Palette.h\""
  desktop/SdlWindow.cpp "#include \"platform/Platform.h\""
  desktop/Streams.cpp "#include \"files/WholeWrite.h\""
  desktop/cairo/Writer.cpp "#include \"documents/PageWriter.h\""
  desktop/Loader.cpp "#include \"desktop/cairo/Entry.h\""
  web/WebPlatform.cpp "#include \"web/WebKeyMap.h\""
  services/Console.h "#include \"platform/Platform.h\""
  services/Console.cpp "#include \"services/Console.h\""
  design/RugDesign.h "#include \"services/Console.h\""
  design/File.cpp "#include \"files/Files.h\""
  plan/Weft.cpp "#include \"design/RugDesign.h\""
  dialogue/RunLoop.cpp "#include \"plan/Weft.h\""
  dialogue/main.cpp "#include \"desktop/SdlWindow.h\""
  services/Other.cpp "#include <vector>")

check_tree(service_includes_plan
  "src/services/Console.cpp: #include \"plan/Weft.h\": plan is above services"
  services/Console.cpp "#include \"plan/Weft.h\"")

check_tree(header_includes_up
  "src/design/RugDesign.h: #include \"dialogue/RunLoop.h\": dialogue is above design"
  design/RugDesign.h "  #  include \"dialogue/RunLoop.h\"")

check_tree(new_file_checked_too
  "src/services/Brand.cpp: #include \"design/RugDesign.h\": design is above services"
  services/Brand.cpp "#include \"design/RugDesign.h\"")

check_tree(file_access_includes_services
  "src/files/Files.cpp: #include \"services/Console.h\": services is above files"
  files/Files.cpp "#include \"services/Console.h\"")

check_tree(service_includes_back_end
  "src/services/Console.cpp: #include \"desktop/SdlWindow.h\": only the program and the back end itself"
  services/Console.cpp "#include \"desktop/SdlWindow.h\"")

check_tree(core_includes_back_end
  "src/files/Files.cpp: #include \"desktop/Terminal.h\": only the program"
  files/Files.cpp "#include \"desktop/Terminal.h\"")

check_tree(dialogue_library_includes_back_end
  "src/dialogue/RunLoop.cpp: #include \"web/WebPlatform.h\": only the program"
  dialogue/RunLoop.cpp "#include \"web/WebPlatform.h\"")

check_tree(one_back_end_includes_the_other
  "src/web/WebPlatform.cpp: #include \"desktop/SdlBell.h\": only the program and the back end itself may include the desktop back end"
  web/WebPlatform.cpp "#include \"desktop/SdlBell.h\"")

check_tree(back_end_includes_services
  "src/desktop/SdlWindow.cpp: #include \"services/Console.h\": a back end may include only platform, files, documents of the core"
  desktop/SdlWindow.cpp "#include \"services/Console.h\"")

check_tree(relative_include
  "src/plan/Weft.cpp: #include \"../services/Console.h\": a relative include"
  plan/Weft.cpp "#include \"../services/Console.h\"")

check_tree(relative_include_inside_a_folder
  "src/plan/Weft.cpp: #include \"plan/../dialogue/RunLoop.h\": a relative include"
  plan/Weft.cpp "#include \"plan/../dialogue/RunLoop.h\"")

check_tree(include_of_no_folder
  "src/plan/Weft.cpp: #include \"Weft.h\": no folder of the program holds it"
  plan/Weft.cpp "#include \"Weft.h\"")
