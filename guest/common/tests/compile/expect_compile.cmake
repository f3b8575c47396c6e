# Compiles SOURCE once as it stands (it must compile) and once for each case 1..CASES
# with -DVELT_MISMATCH=<case> (each must fail with the typed call's own message, so a
# case cannot pass by failing for another reason).
#   cmake -DCOMPILER=... -DSOURCE=... -DINCLUDES="a;b" -DCASES=n -P expect_compile.cmake
set(flags -std=c++20 -fsyntax-only -Wall -Wextra -Werror)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${SOURCE} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the matching calls do not compile:\n${errors}")
endif()
foreach(case RANGE 1 ${CASES})
  execute_process(COMMAND ${COMPILER} ${flags} -DVELT_MISMATCH=${case} ${SOURCE} RESULT_VARIABLE result
                  ERROR_VARIABLE errors)
  if(result EQUAL 0)
    message(FATAL_ERROR "case ${case}: a mismatched call compiled")
  endif()
  if(NOT errors MATCHES "must travel as the callee's parameters")
    message(FATAL_ERROR "case ${case}: failed, but not for the argument types:\n${errors}")
  endif()
endforeach()
message(STATUS "the matching calls compile; ${CASES} mismatched calls do not")
