# Writes the guest symbol table of the fixture tree ROOT (its library OWNER under guest/)
# with the generator GENERATOR into WORK, then compiles SOURCE as guest code is compiled:
# the marked headers first, the library's own headers, its typed calls, INCLUDES, the
# guest libraries' DEFINITIONS and OPTIONS. CASE 0 compiles SOURCE as it stands, which
# must compile; CASE n compiles it with -DVELT_MISMATCH=n, which must fail with EXPECT at
# the line of SOURCE that the case marks "// refused" (the first such line after the
# case's "VELT_MISMATCH == n").
#
# A case that the marks cannot see marks its line "// refused by the generator: <message>"
# instead: its block (the lines up to the next #elif or #endif) must compile, and the
# generator, run on a copy of the tree with the block as a source of OWNER (at the lines it
# has in SOURCE), must fail with <message> at that line (where the line continues one that
# a backslash ends, at the first line of the two, where the generator places what the
# joined line holds). A block marked "// passes the generator" must compile and pass the
# generator there. The headers of the tree's other guest folders (a stand-in for a
# header of the toolkit's registrations) are found after the library's own.
#   cmake -DCOMPILER=... -DPYTHON=... -DGENERATOR=... -DROOT=... -DOWNER=... -DWORK=... -DSOURCE=...
#         -DINCLUDES="a;b" -DDEFINITIONS="..." -DOPTIONS="..." -DCASE=k -DEXPECT=text -P expect_refused.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${PYTHON} ${GENERATOR} --root ${ROOT} --out ${WORK} --owners ${OWNER} --scan guest
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator refused the fixture tree:\n${errors}")
endif()

set(flags -std=c++20 -fsyntax-only -Wall -Wextra -Werror ${OPTIONS} -I${WORK}/marked -I${ROOT}/guest/${OWNER}/include)
file(GLOB other_includes LIST_DIRECTORIES true ${ROOT}/guest/*/include)
foreach(dir IN LISTS other_includes)
  if(NOT dir STREQUAL "${ROOT}/guest/${OWNER}/include")
    list(APPEND flags -I${dir})
  endif()
endforeach()
list(APPEND flags -I${WORK})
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

# Where the first of two strings starts in `haystack`: into `out`, -1 where neither is.
function(find_first out haystack first second)
  string(FIND "${haystack}" "${first}" a)
  string(FIND "${haystack}" "${second}" b)
  if(a EQUAL -1 OR (NOT b EQUAL -1 AND b LESS a))
    set(a ${b})
  endif()
  set(${out} ${a} PARENT_SCOPE)
endfunction()

# The line the case marks.
file(READ ${SOURCE} text)
string(FIND "${text}" "VELT_MISMATCH == ${CASE}\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${SOURCE} has no case ${CASE}")
endif()
string(SUBSTRING "${text}" ${start} -1 rest)
find_first(offset "${rest}" "// refused" "// passes the generator")
if(offset EQUAL -1)
  message(FATAL_ERROR "case ${CASE} marks no line \"// refused\"")
endif()
math(EXPR end "${start} + ${offset}")
string(SUBSTRING "${text}" 0 ${end} before)
string(REGEX MATCHALL "\n" newlines "${before}")
list(LENGTH newlines count)
math(EXPR line "${count} + 1")
get_filename_component(name ${SOURCE} NAME)

string(SUBSTRING "${rest}" ${offset} -1 marker)
string(REGEX MATCH "^// (refused by the generator: [^\n]*|passes the generator)" marker "${marker}")
string(REGEX REPLACE "^// " "" marker "${marker}")
if(marker)
  # A line that continues the ones before it (each ending in a backslash) is placed at the
  # first of them.
  string(REGEX MATCH "([^\n]*\\\\\n)*[^\n]*$" joined "${before}")
  string(REGEX MATCHALL "\n" continued "${joined}")
  list(LENGTH continued count)
  math(EXPR line "${line} - ${count}")
  # The block, at the lines it has in SOURCE, as a source of the library.
  string(LENGTH "VELT_MISMATCH == ${CASE}\n" heading)
  math(EXPR block_start "${start} + ${heading}")
  string(SUBSTRING "${text}" ${block_start} -1 block)
  find_first(block_end "${block}" "\n#elif" "\n#endif")
  string(SUBSTRING "${block}" 0 ${block_end} block)
  string(SUBSTRING "${text}" 0 ${block_start} above)
  string(REGEX REPLACE "[^\n]" "" above "${above}")
  file(REMOVE_RECURSE ${WORK}/tree ${WORK}/tree_out)
  file(COPY ${ROOT}/guest DESTINATION ${WORK}/tree)
  file(WRITE ${WORK}/tree/guest/${OWNER}/src/${name} "${above}${block}\n")
  execute_process(COMMAND ${COMPILER} ${flags} -DVELT_MISMATCH=${CASE} ${SOURCE} RESULT_VARIABLE result
                  ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "case ${CASE}: the compiler refused what only the generator should:\n${errors}")
  endif()
  execute_process(COMMAND ${PYTHON} ${GENERATOR} --root ${WORK}/tree --out ${WORK}/tree_out --owners ${OWNER}
                          --scan guest
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(marker STREQUAL "passes the generator")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "case ${CASE}: the generator refused it:\n${errors}")
    endif()
    message(STATUS "case ${CASE} compiles and passes the generator")
    return()
  endif()
  string(REGEX REPLACE "^refused by the generator: " "" expect "${marker}")
  string(REGEX REPLACE "([][.+*?()^$|\\])" "\\\\\\1" expect "${expect}")
  if(result EQUAL 0 OR NOT errors MATCHES "${name}:${line}: [^\n]*${expect}")
    message(FATAL_ERROR "case ${CASE}: the generator did not refuse it at ${name}:${line}:\n${errors}")
  endif()
  message(STATUS "case ${CASE} compiles, and the generator refuses it at ${name}:${line} as expected")
  return()
endif()

execute_process(COMMAND ${COMPILER} ${flags} -DVELT_MISMATCH=${CASE} ${SOURCE} RESULT_VARIABLE result
                ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "case ${CASE}: it compiled")
endif()
string(REGEX REPLACE "([][.+*?()^$|\\])" "\\\\\\1" expect "${EXPECT}")
if(NOT errors MATCHES "${name}:${line}:[0-9]+: error: [^\n]*${expect}")
  message(FATAL_ERROR "case ${CASE}: failed, but not with \"${EXPECT}\" at ${name}:${line}:\n${errors}")
endif()
message(STATUS "case ${CASE} fails at ${name}:${line} as expected")
