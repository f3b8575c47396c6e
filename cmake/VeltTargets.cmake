# Shared target helpers: warnings, sanitizers, guest-code flags and tests.

add_library(velt_options INTERFACE)
target_compile_options(velt_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers
  -fno-strict-aliasing)
if(VELT_SANITIZE)
  target_compile_options(velt_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(velt_options INTERFACE -fsanitize=address,undefined)
endif()

# Guest code must produce the guest's own float results, operation by operation.
add_library(velt_guest_options INTERFACE)
target_compile_options(velt_guest_options INTERFACE -ffp-contract=off -fno-fast-math)
target_link_libraries(velt_guest_options INTERFACE velt_options)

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

# velt_test(NAME SOURCES ... LIBS ...): a GoogleTest program registered with CTest.
# LABELS defaults to "unit": unit tests also run in the sanitizer pass. Tests that need
# a display or a Vulkan device carry "window" or "gpu" instead.
function(velt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velt_options ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  # No single test may hold the run for long: a hang fails that test, not the whole run.
  # Window tests each start an X server and drive it with input events: one at a time.
  set(serial FALSE)
  if("window" IN_LIST ARG_LABELS)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 300 RUN_SERIAL ${serial})
endfunction()

# velt_benchmark(NAME SOURCES ... LIBS ...): a Google Benchmark program (not a test).
function(velt_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velt_options ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# velt_guest_library(NAME SOURCES ...): one guest subsystem. Its functions register
# themselves by static declaration, so whoever links it takes every object file.
function(velt_guest_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC guest_common velt_guest_options ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY VELT_GUEST_LIBRARIES ${name})
endfunction()

# Links every guest subsystem into `target`, whole.
function(velt_link_guest_code target)
  get_property(libs GLOBAL PROPERTY VELT_GUEST_LIBRARIES)
  if(libs)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${libs}>")
  endif()
  target_link_libraries(${target} PRIVATE guest_common)
endfunction()
