#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with warnings as errors; then
# builds again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit
# and fuzz tests there, with clang and libFuzzer for the fuzz targets, and with
# ThreadSanitizer for the OS services' tests, and builds one subset of the components and
# the guest code with Debian's default build flags. The four builds are the presets of
# CMakePresets.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
jobs=$(nproc)
# One compiler cache for every clone on this machine: paths below the source root are
# hashed relative to it and the build folder is not hashed, so a clone in another
# folder (as CI makes for each run) hits what an earlier one compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

# Each preset's build and test stage, reported at the end by the build-times tool: the
# build's steps from the stage's start (how long, their sum, the costliest targets) and
# the test run (how long, the sum of the tests' times, every test over 10 s).
stages=()
for preset in release sanitize fuzz tsan; do
  cmake --preset "$preset" -DVELT_WERROR=ON >/dev/null
  started=$(date +%s)
  cmake --build --preset "$preset"
  # ctest writes the JUnit file relative to the build folder.
  rm -f "build/$preset/Testing/tests.xml"
  ctest --preset "$preset" -j "$jobs" --output-junit Testing/tests.xml
  stages+=("$(python3 tools/build_times/build_times.py "build/$preset" --stage "$preset" --since "$started" \
    --junit "build/$preset/Testing/tests.xml")")
done
# One subset, as CONTRIBUTING.md builds it: the renderer alone (platform and vyre), with
# the release preset's settings, so that the compiler cache holds every file it compiles.
# It checks that a subset configures and builds by itself, its include check among it.
cmake --preset release -B build/subset -DVELT_COMPONENTS=vyre -DVELT_WERROR=ON >/dev/null
started=$(date +%s)
cmake --build build/subset -j "$jobs"
stages+=("$(python3 tools/build_times/build_times.py build/subset --stage subset --since "$started")")
# The guest code with Debian's default build flags, as a distribution builds a package
# (dpkg-buildflags in the tree, so that -ffile-prefix-map maps the tree as Debian passes
# it; the preprocessor's flags joined to the compilers', no build type), and with the
# compiler given the tree's own paths, as a package's build without the cache's base
# folder gives them: the object check, which must let the native's place be whatever the
# flags write of its files, and the guest test program whose format the flags hold to a
# literal. The cache then serves only this checkout: about 90 s of compiles on 10 cores
# the first time, 15 s after.
buildflags() { dpkg-buildflags --get "$1"; }
cmake -S . -B build/debian -G Ninja -DCMAKE_BUILD_TYPE=None -DVELT_COMPONENTS=guest -DVELT_WERROR=ON \
  -DCMAKE_C_FLAGS="$(buildflags CFLAGS) $(buildflags CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(buildflags CXXFLAGS) $(buildflags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(buildflags LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(buildflags LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(buildflags LDFLAGS)" >/dev/null
started=$(date +%s)
env -u CCACHE_BASEDIR cmake --build build/debian -j "$jobs" --target velt_guest_object_check guest_room_unique_1_tests
stages+=("$(python3 tools/build_times/build_times.py build/debian --stage debian --since "$started")")
printf 'Stage times on %d cores:\n' "$jobs"
printf '%s\n' "${stages[@]}"
printf 'all, with the set-up %5d s\n' "$SECONDS"
