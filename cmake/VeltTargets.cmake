# Shared target helpers: warnings, sanitizers, guest-code flags, tests and the
# checks the build makes of how targets link.

# Every link item that could name a target must be one, so that a target linked from
# a folder the build did not add (or a misspelt one) fails at configure time. System
# libraries without a CMake package get imported targets at the top level.
set(CMAKE_LINK_LIBRARIES_ONLY_TARGETS ON)

add_library(velt_options INTERFACE)
target_compile_options(velt_options INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
  -Wno-missing-field-initializers
  -fno-strict-aliasing
  # __FILE__ relative to the repository, so that located reports do not depend on
  # where the tree was built.
  -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(VELT_WERROR)
  target_compile_options(velt_options INTERFACE -Werror)
endif()
# Programs link with lld (Debian's lld, which tools/setup.sh installs) where it is there:
# it links a test program that takes the guest code whole in about a third of the time
# GNU ld takes, and there is a link for every test program, the last steps of a build.
option(VELT_USE_LLD "Link with lld when it is installed" ON)
find_program(VELT_LLD_PROGRAM ld.lld)
if(VELT_USE_LLD AND VELT_LLD_PROGRAM)
  target_link_options(velt_options INTERFACE -fuse-ld=lld)
endif()
if(VELT_SANITIZE AND VELT_TSAN)
  message(FATAL_ERROR "VELT_SANITIZE and VELT_TSAN cannot be combined: build them in separate trees")
endif()
if(VELT_SANITIZE)
  target_compile_options(velt_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(velt_options INTERFACE -fsanitize=address,undefined)
endif()
if(VELT_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELT_LIBFUZZER needs clang (CMAKE_CXX_COMPILER=clang++); other compilers build the "
      "fuzz targets with the project's own run loop")
  endif()
  # Every library is instrumented for coverage, so that libFuzzer's mutations follow
  # the branches of the code under test; only the fuzz programs link libFuzzer itself.
  target_compile_options(velt_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(VELT_TSAN)
  # The queues' fences are invisible to ThreadSanitizer (it says so with -Wtsan); their
  # waits and signals are what it checks.
  target_compile_options(velt_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  target_link_options(velt_options INTERFACE -fsanitize=thread)
endif()

# Guest code must produce the guest's own float results, operation by operation, and its
# own integer results: the guest's 32-bit adds, subtracts and multiplies wrap in two's
# complement, which -fwrapv makes of the host's int32_t arithmetic (an overflow would
# otherwise be undefined, and the sanitizers would stop on it; clang 14, the fuzz
# preset's, honours the flag as g++ does and instruments none of it). Division and float
# to integer stay undefined at their ends, where the toolkit's helpers (guest/arith.h)
# give the guest's results, and so does a shift by 32 or more (the guest's shifts take
# the count's low five bits).
add_library(velt_guest_options INTERFACE)
target_compile_options(velt_guest_options INTERFACE -ffp-contract=off -fno-fast-math -fwrapv)
target_link_libraries(velt_guest_options INTERFACE velt_options)
# The flag reaches every program that links guest code, test programs among them; clang
# refuses a precompiled header made without it in a file compiled with it (g++ takes
# either), so with clang the test programs' shared header and every test program's own
# sources are compiled with it.
set(VELT_TEST_WRAP_OPTIONS $<$<CXX_COMPILER_ID:Clang>:-fwrapv>)

# velt_library(NAME SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [INCLUDE dir])
function(velt_library name)
  cmake_parse_arguments(ARG "" "INCLUDE" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_INCLUDE)
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_link_libraries(${name} PUBLIC velt_options ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

set(VELT_TEST_COMPILE_OPTIONS -Og -g1 CACHE STRING
  "Compile options of the test programs' own sources in optimised builds (empty: the build type's flags)")
option(VELT_TEST_PRECOMPILED_HEADERS "Precompile GoogleTest's and the standard headers for test programs" ON)

# The test programs' own compile options (VELT_TEST_COMPILE_OPTIONS in optimised builds:
# every build type but Debug, and so a build of no type, whose flags are the distribution's
# own, as a package is built: g++ 12 at -O2 warns of bounds it cannot prove in the standard
# library's string and vector code the tests inline).
function(velt_test_compile_options target)
  if(VELT_TEST_COMPILE_OPTIONS)
    target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:${VELT_TEST_COMPILE_OPTIONS}>")
  endif()
endfunction()

# The precompiled header every test program reuses: GoogleTest's header and the standard
# headers most test files read. Precompiling it takes about five seconds and saves about
# one a test file: made once, in the target velt_test_pch, instead of once per program,
# and so worth it for the smallest program too. It is compiled with the flags of a test
# program's own sources (the options of every target, the sanitizers', GoogleTest's
# definitions and the test compile options), which a precompiled header must share with
# the files that use it: a file whose flags differ fails to compile (-Winvalid-pch with
# the warnings as errors) rather than silently parsing the headers again. Every test
# program and the header compile with -pthread (GoogleTest runs on threads, and a
# library that passes the flag on, GLib's, would otherwise define _REENTRANT in some
# programs alone), and with clang -fwrapv (VELT_TEST_WRAP_OPTIONS). A test file
# must not depend on macros defined before these headers. (C++ only: the recompiler's
# tests also compile generated C, which goes without.)
function(velt_test_precompiled_headers out)
  if(NOT TARGET velt_test_pch)
    set(source ${PROJECT_BINARY_DIR}/velt_test_pch.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The unit that precompiles the test programs' common headers.\n")
    add_library(velt_test_pch OBJECT ${source})
    target_link_libraries(velt_test_pch PRIVATE velt_options GTest::gtest GTest::gmock)
    velt_test_compile_options(velt_test_pch)
    target_compile_options(velt_test_pch PRIVATE -pthread ${VELT_TEST_WRAP_OPTIONS})
    set(headers gtest/gtest.h algorithm array cmath cstdint functional map memory random string vector)
    list(TRANSFORM headers REPLACE "^(.+)$" "$<$<COMPILE_LANGUAGE:CXX>:<\\1$<ANGLE-R>>")
    target_precompile_headers(velt_test_pch PRIVATE ${headers})
  endif()
  set(${out} velt_test_pch PARENT_SCOPE)
endfunction()

# velt_test(NAME SOURCES ... LIBS ... [WHOLE_LIBS ...] [LABELS ...] [COST n]): a GoogleTest
# program registered with CTest. WHOLE_LIBS are linked whole (guest libraries, and
# libraries whose objects register themselves). LABELS defaults to "unit": unit tests
# also run in the sanitizer pass. Tests that need a display or a Vulkan device carry
# "window" or "gpu" instead. COST orders a fresh build's run, which has no timings of
# earlier runs: ctest starts the costliest first, so that the run does not end on its
# longest tests. GPU tests default to 5 and window tests to 10 (seconds each where a unit
# test takes milliseconds); a program whose every test sets up the whole renderer says more.
# Nothing is made when BUILD_TESTING is off; folders guard their further settings of
# test targets with if(BUILD_TESTING).
function(velt_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "COST" "SOURCES;LIBS;WHOLE_LIBS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if(NOT ARG_COST)
    if("gpu" IN_LIST ARG_LABELS)
      set(ARG_COST 5)
    elseif("window" IN_LIST ARG_LABELS)
      set(ARG_COST 10)
    endif()
  endif()
  # gtest_discover_tests takes its properties as one flat list: a second label would
  # shift TIMEOUT and RUN_SERIAL into other properties' places.
  list(LENGTH ARG_LABELS label_count)
  if(label_count GREATER 1)
    message(FATAL_ERROR "velt_test(${name}): one label only, got ${ARG_LABELS}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # A test program's own sources are compiled lightly, with line tables, also where the
  # code under test is optimised (the libraries keep the build type's flags): the
  # optimiser and the full debug information took most of a test file's compile time,
  # and a test file runs little code of its own.
  velt_test_compile_options(${name})
  # The guest test files, like the guest sources, are many small files over the same
  # toolkit and subsystem headers: compiled in batches too (VELT_GUEST_UNITY_BATCH), on
  # the same precompiled header, so the file-local names of one folder's tests must be
  # distinct as well.
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/guest/" in_guest)
  if(in_guest EQUAL 0 AND VELT_GUEST_UNITY_BATCH GREATER 0)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${VELT_GUEST_UNITY_BATCH})
  endif()
  if(ARG_WHOLE_LIBS)
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARG_WHOLE_LIBS}>")
  endif()
  target_link_libraries(${name} PRIVATE velt_options ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # GoogleTest's header and the standard headers most test files read, parsed once for
  # every test program (velt_test_precompiled_headers).
  if(VELT_TEST_PRECOMPILED_HEADERS)
    set(c_sources ${ARG_SOURCES})
    velt_test_precompiled_headers(pch_target)
    target_precompile_headers(${name} REUSE_FROM ${pch_target})
    target_compile_options(${name} PRIVATE -pthread ${VELT_TEST_WRAP_OPTIONS})
    list(FILTER c_sources INCLUDE REGEX "\\.c$")
    if(c_sources)
      set_source_files_properties(${c_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endif()
  include(GoogleTest)
  # No single test may hold the run for long: a hang fails that test, not the whole run.
  set_property(GLOBAL APPEND PROPERTY VELT_TESTS_${ARG_LABELS} ${name})
  set(device_properties "")
  if("gpu" IN_LIST ARG_LABELS OR "window" IN_LIST ARG_LABELS)
    velt_gpu_test_properties(${name} ${ARG_LABELS} device_properties)
  endif()
  if(ARG_COST)
    list(APPEND device_properties COST ${ARG_COST})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 300 ${device_properties})
endfunction()

# GPU and window tests draw on lavapipe, whose rasteriser starts LP_NUM_THREADS threads
# (one per core by default): a GPU test holds VELT_GPU_TEST_THREADS cores of the run
# (PROCESSORS) and starts that many, so that ctest -j<cores> keeps the cores busy without
# oversubscribing them. One: a renderer test makes its uber pipelines on demand, and
# what is left of its time is one thread's (measured: 0.98 CPU seconds per second over
# the renderer's GPU tests run one at a time). A window test (an X server of its own, the
# program or the window under test, and the X tools that drive it) holds
# VELT_WINDOW_TEST_THREADS: two, between the option windows' and file dialogs' tests
# (0.4 to 0.5 CPU seconds per second) and those that draw with the renderer (1.7). They
# run under the Vulkan validation layer (VELT_VULKAN_VALIDATION, vulkan_validation.h)
# except in the sanitizer builds, where it would only slow them, and link the libraries
# of the global property VELT_GPU_TEST_LIBS whole (the handler that turns a validation
# message into a failure of the running test).
set(VELT_GPU_TEST_THREADS 1 CACHE STRING "Lavapipe threads (and ctest processors) of one GPU test")
set(VELT_WINDOW_TEST_THREADS 2 CACHE STRING "Lavapipe threads (and ctest processors) of one window test")
function(velt_gpu_test_properties name label out)
  get_property(libs GLOBAL PROPERTY VELT_GPU_TEST_LIBS)
  if(libs)
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${libs}>")
  endif()
  if(label STREQUAL "gpu")
    set(properties ENVIRONMENT LP_NUM_THREADS=${VELT_GPU_TEST_THREADS} PROCESSORS ${VELT_GPU_TEST_THREADS})
  else()
    set(properties ENVIRONMENT LP_NUM_THREADS=${VELT_WINDOW_TEST_THREADS} PROCESSORS ${VELT_WINDOW_TEST_THREADS})
  endif()
  # gtest_discover_tests flattens its properties: one variable per property.
  if(NOT VELT_SANITIZE AND NOT VELT_TSAN)
    list(APPEND properties ENVIRONMENT_MODIFICATION VELT_VULKAN_VALIDATION=set:1)
  endif()
  set(${out} ${properties} PARENT_SCOPE)
endfunction()

# velt_fuzz_target(NAME SOURCES ... LIBS ... [WHOLE_LIBS ...] [CORPUS dir] [RUNS n]
# [TIMEOUT seconds] [RSS_LIMIT_MB n] [MAX_LEN bytes] [LIBFUZZER_FLAGS ...]): a fuzz
# target, a program whose sources define LLVMFuzzerTestOneInput(data, size) for one parser of outside input.
# Its corpus (CORPUS, relative to the calling CMakeLists.txt; default tests/fuzz/NAME) holds a few small inputs
# that reach the parser's main paths. Built with libFuzzer when VELT_LIBFUZZER is on
# (clang), with the project's seeded mutation loop otherwise; either way the test
# Fuzz.<NAME without its _fuzz suffix> (label "fuzz", run in the release and the sanitizer passes) feeds it the
# corpus and then mutated inputs up to RUNS inputs (default 2000), failing on a crash,
# a sanitizer report, an input that runs longer than TIMEOUT seconds (default 10; processor time in the
# project's loop, the time that passes in libFuzzer) or a
# process larger than RSS_LIMIT_MB (default 2048). A failing input is saved beside the
# program (crash-*, timeout-*, oom-*); running the program with that file replays it.
# LIBFUZZER_FLAGS go to libFuzzer only (-use_cmp=0: no operands of the program's
# comparisons, pointers among them, in its mutations, so that a run follows from its
# seed whatever addresses the process gets).
function(velt_fuzz_target name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS;RUNS;TIMEOUT;RSS_LIMIT_MB;MAX_LEN" "SOURCES;LIBS;WHOLE_LIBS;LIBFUZZER_FLAGS"
                        ${ARGN})
  if(NOT ARG_CORPUS)
    set(ARG_CORPUS tests/fuzz/${name})
  endif()
  get_filename_component(ARG_CORPUS ${ARG_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB corpus_files ${ARG_CORPUS}/*)
  if(NOT corpus_files)
    message(FATAL_ERROR "velt_fuzz_target(${name}): the corpus ${ARG_CORPUS} is missing or empty")
  endif()
  foreach(setting RUNS:2000 TIMEOUT:10 RSS_LIMIT_MB:2048)
    string(REPLACE ":" ";" pair ${setting})
    list(GET pair 0 key)
    list(GET pair 1 default)
    if(NOT ARG_${key})
      set(ARG_${key} ${default})
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WHOLE_LIBS)
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARG_WHOLE_LIBS}>")
  endif()
  target_link_libraries(${name} PRIVATE velt_options ${ARG_LIBS})
  string(REGEX REPLACE "_fuzz$" "" test_name Fuzz.${name})
  set(flags -runs=${ARG_RUNS} -timeout=${ARG_TIMEOUT} -rss_limit_mb=${ARG_RSS_LIMIT_MB} -seed=1)
  if(ARG_MAX_LEN)
    # Both run loops read the flag's digits in decimal alone: a cap written in hex is
    # handed over in decimal, or it would be read as 0 (no cap of the target's own).
    math(EXPR ARG_MAX_LEN "${ARG_MAX_LEN}" OUTPUT_FORMAT DECIMAL)
    list(APPEND flags -max_len=${ARG_MAX_LEN})
  endif()
  if(VELT_LIBFUZZER)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # libFuzzer adds the inputs it finds to its first folder: a fresh one in the build
    # tree, never the corpus in the sources.
    set(found ${CMAKE_CURRENT_BINARY_DIR}/${name}_found)
    string(JOIN " " command rm -rf ${found} "&&" mkdir -p ${found} "&&" exec $<TARGET_FILE:${name}> ${flags}
           ${ARG_LIBFUZZER_FLAGS} ${found} ${ARG_CORPUS})
    add_test(NAME ${test_name} COMMAND sh -c "${command}" WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  else()
    target_link_libraries(${name} PRIVATE velt_fuzz_driver)
    add_test(NAME ${test_name} COMMAND ${name} ${flags} ${ARG_CORPUS} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set_tests_properties(${test_name} PROPERTIES LABELS fuzz TIMEOUT 300)
  set_property(GLOBAL APPEND PROPERTY VELT_FUZZ_TARGETS ${name})
endfunction()

# velt_fuzz_targets: builds every fuzz target (the libFuzzer preset builds only these);
# velt_unit_tests: the test programs labelled "unit" (with the fuzz targets, what the
# sanitizer preset runs, so it builds nothing else).
function(velt_add_fuzz_group)
  get_property(targets GLOBAL PROPERTY VELT_FUZZ_TARGETS)
  add_custom_target(velt_fuzz_targets)
  if(targets)
    add_dependencies(velt_fuzz_targets ${targets})
  endif()
  get_property(unit_tests GLOBAL PROPERTY VELT_TESTS_unit)
  add_custom_target(velt_unit_tests)
  if(unit_tests)
    add_dependencies(velt_unit_tests ${unit_tests})
  endif()
endfunction()

# velt_benchmark(NAME SOURCES ... LIBS ... [WHOLE_LIBS ...]): a Google Benchmark
# program (not a test); WHOLE_LIBS as for velt_test.
function(velt_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;WHOLE_LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WHOLE_LIBS)
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARG_WHOLE_LIBS}>")
  endif()
  target_link_libraries(${name} PRIVATE velt_options ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

set(VELT_GUEST_UNITY_BATCH 8 CACHE STRING "Guest source files compiled together in one unit (0: each on its own)")

# The guest symbol table's generated headers (guest/common, tools/guest_calls): the typed
# calls calls/<owner>.h, the data names data/<owner>.h, and marked/, every public header of
# the guest subsystems and the runtime's natives as guest code includes it, with its guest
# functions' host forms deprecated.
set(VELT_GUEST_CALLS_DIR ${CMAKE_BINARY_DIR}/guest_calls)
# What guest code compiles with so that naming a guest function's host form (rather than
# calling its typed call, through the lookup) is an error at that line: the marked headers
# found first, the declarations' own marks (VELT_GUEST_CODE), and the deprecation an error
# whatever VELT_WERROR says. The tests and the test aids see the headers unmarked.
set(VELT_GUEST_CODE_OPTIONS -Werror=deprecated-declarations)
set(VELT_GUEST_CODE_DEFINITIONS VELT_GUEST_CODE)

# velt_guest_library(NAME SOURCES ... [LIBS ...] [GUEST_LIBS ...] [GUEST_CALLS ...]
# [HOST_FORM_CALLER function source] [INCLUDE dir] [WITHOUT_TOOLKIT]): one guest subsystem.
# Its functions register themselves by static declaration, so whoever links it takes every
# object file: programs link guest code whole, once (velt_link_guest_code, or WHOLE_LIBS
# of a test), and a guest library never links another one. GUEST_LIBS names the guest
# libraries whose headers it includes, subsystems below it in the order of the guest
# subsystems (velt_guest_order) or the runtime start; GUEST_CALLS names the subsystems
# above it that it calls, only through their typed calls (calls/<owner>.h, which includes
# the owner's headers). Their code comes with the program's whole link. HOST_FORM_CALLER
# names the native whose body one place of guest code calls by its host form
# (HOST_FORM_PLACES of tools/guest_calls/rules.py) and the source of the library that is
# that place: compiled as an object of its own, outside the batches, it is the one object
# the object check lets call the body so. WITHOUT_TOOLKIT: a library of declarations below
# the guest toolkit (the runtime's native services), which uses only the guest views of the
# runtime's core.
function(velt_guest_library name)
  cmake_parse_arguments(ARG "WITHOUT_TOOLKIT" "INCLUDE" "SOURCES;LIBS;GUEST_LIBS;GUEST_CALLS;HOST_FORM_CALLER" ${ARGN})
  # A subsystem includes the headers only of subsystems below it.
  string(REGEX REPLACE "^guest_" "" subsystem "${name}")
  list(FIND velt_guest_order "${subsystem}" position)
  if(position GREATER_EQUAL 0)
    foreach(other IN LISTS ARG_GUEST_LIBS)
      string(REGEX REPLACE "^guest_" "" other_subsystem "${other}")
      list(FIND velt_guest_order "${other_subsystem}" other_position)
      if(other_position GREATER_EQUAL position)
        message(FATAL_ERROR "${name} names ${other} in GUEST_LIBS, a subsystem not below it in the order of "
                            "the guest subsystems (cmake/VeltLayers.cmake): name it in GUEST_CALLS and reach "
                            "it only through its typed calls")
      endif()
    endforeach()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  if(NOT ARG_INCLUDE)
    set(ARG_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  set_target_properties(${name} PROPERTIES VELT_INCLUDE_ROOT ${ARG_INCLUDE})
  # Every guest subsystem stands on the shared data layer (guest/game_data), and reaches
  # the guest functions only through their typed calls.
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/guest/" in_guest)
  if(in_guest EQUAL 0)
    target_link_libraries(${name} PUBLIC guest_game_data)
    target_include_directories(${name} BEFORE PRIVATE ${VELT_GUEST_CALLS_DIR}/marked)
    target_compile_definitions(${name} PRIVATE ${VELT_GUEST_CODE_DEFINITIONS})
    target_compile_options(${name} PRIVATE ${VELT_GUEST_CODE_OPTIONS})
  endif()
  foreach(other IN LISTS ARG_GUEST_LIBS ARG_GUEST_CALLS)
    target_include_directories(${name} PUBLIC $<TARGET_PROPERTY:${other},VELT_INCLUDE_ROOT>)
  endforeach()
  if(ARG_WITHOUT_TOOLKIT)
    target_link_libraries(${name} PUBLIC vivezuzor_core velt_guest_options ${ARG_LIBS})
  else()
    target_link_libraries(${name} PUBLIC guest_common velt_guest_options ${ARG_LIBS})
  endif()
  # Guest code is many small files over the same toolkit headers: compiled a batch of
  # files at a time, each batch reads those headers once. A batch of guest code starts with
  # the marks of every guest function of its subsystem (unit/<subsystem>.h), so that no
  # file of the batch names the host form of a function another file of it defines, where
  # the object check cannot tell the two files apart.
  if(VELT_GUEST_UNITY_BATCH GREATER 0)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${VELT_GUEST_UNITY_BATCH})
    if(in_guest EQUAL 0)
      set_target_properties(${name} PROPERTIES UNITY_BUILD_CODE_BEFORE_INCLUDE "#include \"unit/${subsystem}.h\"")
    endif()
  endif()
  if(ARG_HOST_FORM_CALLER)
    list(LENGTH ARG_HOST_FORM_CALLER count)
    list(GET ARG_HOST_FORM_CALLER -1 caller)
    if(NOT count EQUAL 2 OR NOT caller IN_LIST ARG_SOURCES)
      message(FATAL_ERROR "${name}: HOST_FORM_CALLER takes a native's host form and one of the library's SOURCES")
    endif()
    list(GET ARG_HOST_FORM_CALLER 0 native)
    set_source_files_properties(${caller} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    get_filename_component(caller ${caller} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY VELT_HOST_FORM_CALLERS "${native}=${caller}")
  endif()
  set_property(GLOBAL APPEND PROPERTY VELT_GUEST_LIBRARIES ${name})
  # Its objects for the object check (velt_add_guest_object_check): guest code's are held
  # to the rule, the runtime's natives only register guest functions.
  if(in_guest EQUAL 0)
    set_property(GLOBAL APPEND PROPERTY VELT_GUEST_OBJECT_ROWS "guest,${subsystem},${name}")
  else()
    set_property(GLOBAL APPEND PROPERTY VELT_GUEST_OBJECT_ROWS "runtime,${subsystem},${name}")
  endif()
  # The subsystems it calls upward, for the include check (tools/include_check).
  set(callees "")
  foreach(other IN LISTS ARG_GUEST_CALLS)
    string(REGEX REPLACE "^guest_" "" other_subsystem "${other}")
    list(APPEND callees "${other_subsystem}")
  endforeach()
  string(JOIN "," callees ${callees})
  set_property(GLOBAL APPEND PROPERTY VELT_GUEST_CALL_ROWS "${subsystem}=${callees}")
endfunction()

# Links every guest subsystem into `target`, whole.
function(velt_link_guest_code target)
  get_property(libs GLOBAL PROPERTY VELT_GUEST_LIBRARIES)
  if(libs)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${libs}>")
  endif()
  target_link_libraries(${target} PRIVATE guest_common)
endfunction()

# Every target defined in `dir` and below it.
function(velt_targets_below out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    velt_targets_below(below ${subdir})
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The link items of one list of link libraries: `whole` gets the libraries named in
# $<LINK_LIBRARY:WHOLE_ARCHIVE,...>, `plain` the other targets (LINK_ONLY unwrapped).
function(velt_split_link_items items whole_out plain_out)
  string(JOIN ";" text ${items})
  string(REGEX MATCHALL "\\$<LINK_LIBRARY:WHOLE_ARCHIVE,[^>]*>" groups "${text}")
  string(REGEX REPLACE "\\$<LINK_LIBRARY:WHOLE_ARCHIVE,[^>]*>" "" rest "${text}")
  set(whole "")
  foreach(group IN LISTS groups)
    string(REGEX REPLACE "^\\$<LINK_LIBRARY:WHOLE_ARCHIVE,(.*)>$" "\\1" names "${group}")
    string(REPLACE "," ";" names "${names}")
    list(APPEND whole ${names})
  endforeach()
  string(REGEX REPLACE "\\$<LINK_ONLY:([^>]*)>" "\\1" rest "${rest}")
  set(plain "")
  foreach(item IN LISTS rest)
    if(item AND TARGET ${item})
      list(APPEND plain ${item})
    endif()
  endforeach()
  set(${whole_out} ${whole} PARENT_SCOPE)
  set(${plain_out} ${plain} PARENT_SCOPE)
endfunction()

# A guest library's functions register themselves by static declaration, so a
# program that links one plainly silently loses every object file nobody calls by
# name. Fails the configure for every program that does, naming the library. Then adds
# the object check, which every program that links guest code waits for.
function(velt_check_guest_linking)
  get_property(guest_libraries GLOBAL PROPERTY VELT_GUEST_LIBRARIES)
  if(NOT guest_libraries)
    return()
  endif()
  velt_targets_below(targets ${PROJECT_SOURCE_DIR})
  set(problems "")
  set(guest_programs "")
  foreach(program IN LISTS targets)
    get_target_property(type ${program} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    # The program's own links, then what its libraries pass on.
    set(links_guest_code OFF)
    set(visited "")
    set(pending ${program})
    while(pending)
      list(POP_FRONT pending library)
      if(library IN_LIST visited OR NOT TARGET ${library})
        continue()
      endif()
      list(APPEND visited ${library})
      get_target_property(imported ${library} IMPORTED)
      if(imported)
        continue()
      endif()
      if(library STREQUAL program)
        get_target_property(items ${library} LINK_LIBRARIES)
        set(via "")
      else()
        get_target_property(items ${library} INTERFACE_LINK_LIBRARIES)
        set(via " (through ${library})")
      endif()
      if(NOT items)
        continue()
      endif()
      velt_split_link_items("${items}" whole plain)
      list(APPEND pending ${whole} ${plain})
      foreach(dependency IN LISTS whole)
        if(dependency IN_LIST guest_libraries)
          set(links_guest_code ON)
        endif()
      endforeach()
      foreach(dependency IN LISTS plain)
        if(dependency IN_LIST guest_libraries)
          list(APPEND problems "${program} links the guest library ${dependency} plainly${via}")
        endif()
      endforeach()
    endwhile()
    if(links_guest_code)
      list(APPEND guest_programs ${program})
    endif()
  endforeach()
  velt_add_guest_object_check("${guest_programs}")
  if(problems)
    list(REMOVE_DUPLICATES problems)
    string(JOIN "\n  " text ${problems})
    message(FATAL_ERROR "Guest libraries must be linked whole, with "
      "\"$<LINK_LIBRARY:WHOLE_ARCHIVE,...>\" or velt_link_guest_code:\n  ${text}")
  endif()
endfunction()

# The object check (tools/guest_objects): once every guest library's objects are compiled,
# it fails the build where an object of guest code reaches a guest function's host form
# other than through the lookup (a call, an address, a symbol bound to it, whatever the
# source spelled), naming the file and the function. Each library's objects are read as
# they are compiled (scan_guest_objects.py, which reads again only the objects compiled
# again), then the records of them all are checked together; each program that links
# guest code (`programs`) links only once they have passed. The one native's body that
# one place of guest code calls by its host form passes only in the object compiled from
# that place's source (HOST_FORM_CALLER of velt_guest_library), by the compile commands.
#
# The check reads the objects of every guest library, so each program waits for them all.
# The builds of the fuzz targets and of the OS services' tests under ThreadSanitizer,
# which link few guest libraries or none, leave it to the others (VELT_GUEST_OBJECT_CHECK
# off): they would compile every guest library for it.
function(velt_add_guest_object_check programs)
  get_property(rows GLOBAL PROPERTY VELT_GUEST_OBJECT_ROWS)
  if(NOT rows OR NOT VELT_GUEST_OBJECT_CHECK)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(dir ${CMAKE_BINARY_DIR}/guest_objects)
  set(tool ${PROJECT_SOURCE_DIR}/tools/guest_objects)
  set(reading ${tool}/scan_guest_objects.py ${tool}/summary.py ${tool}/elf.py ${tool}/preprocessed.py ${tool}/units.py)
  set(scans "")
  foreach(row IN LISTS rows)
    string(REPLACE "," ";" row "${row}")
    list(GET row 0 role)
    list(GET row 1 owner)
    list(GET row 2 library)
    file(GENERATE OUTPUT ${dir}/${library}.objects CONTENT "$<JOIN:$<TARGET_OBJECTS:${library}>,\n>\n")
    add_custom_command(
      OUTPUT ${dir}/${library}.json
      COMMAND ${Python3_EXECUTABLE} ${tool}/scan_guest_objects.py --role ${role} --owner ${owner}
              --objects ${dir}/${library}.objects --commands ${CMAKE_BINARY_DIR}/compile_commands.json
              --root ${PROJECT_SOURCE_DIR} --out ${dir}/${library}.json
      DEPENDS $<TARGET_OBJECTS:${library}> ${dir}/${library}.objects ${reading}
              ${PROJECT_SOURCE_DIR}/tools/guest_calls/rules.py ${PROJECT_SOURCE_DIR}/tools/guest_calls/reading.py
      COMMENT "Reading the objects of ${library} for the object check"
      VERBATIM)
    list(APPEND scans ${dir}/${library}.json)
  endforeach()
  string(REPLACE ";" "\n" scan_lines "${scans}")
  file(CONFIGURE OUTPUT ${dir}/scans.txt CONTENT "${scan_lines}\n" @ONLY)
  get_property(callers GLOBAL PROPERTY VELT_HOST_FORM_CALLERS)
  list(TRANSFORM callers PREPEND "--host-form-caller=")
  add_custom_command(
    OUTPUT ${dir}/guest_objects.stamp
    COMMAND ${Python3_EXECUTABLE} ${tool}/check_guest_objects.py --scans ${dir}/scans.txt
            --host-forms ${VELT_GUEST_CALLS_DIR}/guest_host_forms.tsv --root ${PROJECT_SOURCE_DIR}
            --commands ${CMAKE_BINARY_DIR}/compile_commands.json ${callers} --stamp ${dir}/guest_objects.stamp
    DEPENDS ${scans} ${dir}/scans.txt ${VELT_GUEST_CALLS_DIR}/guest_host_forms.tsv ${reading}
            ${tool}/check_guest_objects.py ${PROJECT_SOURCE_DIR}/tools/guest_calls/rules.py
            ${PROJECT_SOURCE_DIR}/tools/guest_calls/reading.py
    COMMENT "Checking that guest code reaches guest functions only through the lookup"
    VERBATIM)
  add_custom_target(velt_guest_object_check ALL DEPENDS ${dir}/guest_objects.stamp)
  foreach(program IN LISTS programs)
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${dir}/guest_objects.stamp)
  endforeach()
endfunction()
