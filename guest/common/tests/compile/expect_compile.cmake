# Compiles SOURCE once as it stands (it must compile) and once for each case 1..CASES
# with -DVELT_MISMATCH=<case> (each must fail with the check's own message, EXPECT, the
# typed call's by default, so a case cannot pass by failing for another reason). With
# CASE, only that compile: 0 as it stands, else that case (one test each, so that the
# run compiles them side by side).
#   cmake -DCOMPILER=... -DSOURCE=... -DINCLUDES="a;b" -DCASES=n [-DCASE=k] [-DEXPECT=text] -P expect_compile.cmake
if(NOT DEFINED EXPECT)
  set(EXPECT "must travel as the callee's parameters")
endif()
set(flags -std=c++20 -fsyntax-only -Wall -Wextra -Werror)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()
if(DEFINED CASE)
  set(first ${CASE})
  set(last ${CASE})
else()
  set(first 0)
  set(last ${CASES})
endif()
foreach(case RANGE ${first} ${last})
  if(case EQUAL 0)
    execute_process(COMMAND ${COMPILER} ${flags} ${SOURCE} RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the source as it stands does not compile:\n${errors}")
    endif()
    continue()
  endif()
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
message(STATUS "compiles ${first} to ${last} of ${CASES} as expected (0: the source as it stands)")
