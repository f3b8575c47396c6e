# Writes the guest symbol table of the fixture tree ROOT (its library OWNER under guest/)
# with the generator GENERATOR into WORK, then compiles SOURCE as guest code is compiled:
# the marked headers first, the library's own headers, its typed calls, INCLUDES, the
# guest libraries' DEFINITIONS and OPTIONS. CASE 0 compiles SOURCE as it stands, which
# must compile; CASE n compiles it with -DVELT_MISMATCH=n, which must fail with EXPECT at
# the line of SOURCE that the case marks "// refused" (the first such line after the
# case's "VELT_MISMATCH == n").
#   cmake -DCOMPILER=... -DPYTHON=... -DGENERATOR=... -DROOT=... -DOWNER=... -DWORK=... -DSOURCE=...
#         -DINCLUDES="a;b" -DDEFINITIONS="..." -DOPTIONS="..." -DCASE=k -DEXPECT=text -P expect_refused.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${PYTHON} ${GENERATOR} --root ${ROOT} --out ${WORK} --owners ${OWNER} --scan guest
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator refused the fixture tree:\n${errors}")
endif()

set(flags -std=c++20 -fsyntax-only -Wall -Wextra -Werror ${OPTIONS} -I${WORK}/marked -I${ROOT}/guest/${OWNER}/include
          -I${WORK})
foreach(definition IN LISTS DEFINITIONS)
  list(APPEND flags -D${definition})
endforeach()
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()

if(CASE EQUAL 0)
  execute_process(COMMAND ${COMPILER} ${flags} ${SOURCE} RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the source as it stands does not compile:\n${errors}")
  endif()
  message(STATUS "compiles as it stands")
  return()
endif()

# The line the case marks.
file(READ ${SOURCE} text)
string(FIND "${text}" "VELT_MISMATCH == ${CASE}\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${SOURCE} has no case ${CASE}")
endif()
string(SUBSTRING "${text}" ${start} -1 rest)
string(FIND "${rest}" "// refused" offset)
if(offset EQUAL -1)
  message(FATAL_ERROR "case ${CASE} marks no line \"// refused\"")
endif()
math(EXPR end "${start} + ${offset}")
string(SUBSTRING "${text}" 0 ${end} before)
string(REGEX MATCHALL "\n" newlines "${before}")
list(LENGTH newlines count)
math(EXPR line "${count} + 1")

execute_process(COMMAND ${COMPILER} ${flags} -DVELT_MISMATCH=${CASE} ${SOURCE} RESULT_VARIABLE result
                ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "case ${CASE}: it compiled")
endif()
get_filename_component(name ${SOURCE} NAME)
string(REGEX REPLACE "([][.+*?()^$|\\])" "\\\\\\1" expect "${EXPECT}")
if(NOT errors MATCHES "${name}:${line}:[0-9]+: error: [^\n]*${expect}")
  message(FATAL_ERROR "case ${CASE}: failed, but not with \"${EXPECT}\" at ${name}:${line}:\n${errors}")
endif()
message(STATUS "case ${CASE} fails at ${name}:${line} as expected")
