# Runs cmake/CheckLayerIncludes.cmake over small source trees and checks what
# it lets through and what it refuses, with its message.
#   cmake -DCHECKER=<script> -DWORK=<scratch folder> -P CheckLayerIncludesTest.cmake

set(failures 0)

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
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} "-DLAYERS=platform;services;design;plan;dialogue"
            "-DBACK_END_NAMES=Sdl;Terminal" -DPROGRAM=dialogue/main.cpp -P ${CHECKER}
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
  platform/Files.cpp "#include \"platform/Platform.h\""
  platform/SdlWindow.cpp "#include \"platform/Platform.h\""
  services/Console.h "#include \"platform/Platform.h\""
  services/Console.cpp "#include \"services/Console.h\""
  design/RugDesign.h "#include \"services/Console.h\""
  plan/Weft.cpp "#include \"design/RugDesign.h\""
  dialogue/RunLoop.cpp "#include \"plan/Weft.h\""
  dialogue/main.cpp "#include \"platform/SdlWindow.h\""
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

check_tree(service_includes_back_end
  "src/services/Console.cpp: #include \"platform/SdlWindow.h\": only the back end"
  services/Console.cpp "#include \"platform/SdlWindow.h\"")

check_tree(core_includes_back_end
  "src/platform/Files.cpp: #include \"platform/Terminal.h\": only the back end"
  platform/Files.cpp "#include \"platform/Terminal.h\"")

check_tree(dialogue_library_includes_back_end
  "src/dialogue/RunLoop.cpp: #include \"platform/SdlWindow.h\": only the back end"
  dialogue/RunLoop.cpp "#include \"platform/SdlWindow.h\"")

check_tree(back_end_includes_services
  "src/platform/SdlWindow.cpp: #include \"services/Console.h\": services is above back end"
  platform/SdlWindow.cpp "#include \"services/Console.h\"")
