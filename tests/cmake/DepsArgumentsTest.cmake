# deps.sh takes one of run, web, package and test; anything else ends it
# with status 2 and a line that says what it takes, before it looks at a
# single package.
#   cmake -DDEPS=<scripts/deps.sh> -P DepsArgumentsTest.cmake
foreach(args "tests" "run;extra" "--help")
  execute_process(COMMAND bash "${DEPS}" ${args} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE said)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT said MATCHES "^deps.sh: .*run, web, package or test\n$")
    message(SEND_ERROR "deps.sh ${args}: status ${status}, said: ${out}${said}")
  endif()
endforeach()
