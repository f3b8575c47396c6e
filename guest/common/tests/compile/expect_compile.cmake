# Compiles SOURCE once as it stands (it must compile) and once for each case 1..CASES
# with -DVELT_MISMATCH=<case> (each must fail with the check's own message, EXPECT, the
# typed call's by default, so a case cannot pass by failing for another reason).
#   cmake -DCOMPILER=... -DSOURCE=... -DINCLUDES="a;b" -DCASES=n [-DEXPECT=text] -P expect_compile.cmake
if(NOT DEFINED EXPECT)
  set(EXPECT "must travel as the callee's parameters")
endif()
set(flags -std=c++20 -fsyntax-only -Wall -Wextra -Werror)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${SOURCE} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the source as it stands does not compile:\n${errors}")
endif()
foreach(case RANGE 1 ${CASES})
  execute_process(COMMAND ${COMPILER} ${flags} -DVELT_MISMATCH=${case} ${SOURCE} RESULT_VARIABLE result
                  ERROR_VARIABLE errors)
  if(result EQUAL 0)
    message(FATAL_ERROR "case ${case}: it compiled")
  endif()
  string(FIND "${errors}" "${EXPECT}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "case ${case}: failed, but not with \"${EXPECT}\":\n${errors}")
  endif()
endforeach()
message(STATUS "the source compiles; its ${CASES} altered cases do not")
