#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with warnings as errors; then
# builds again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit
# and fuzz tests there, with clang and libFuzzer for the fuzz targets, and with
# ThreadSanitizer for the OS services' tests, and builds one subset of the components.
# The four builds are the presets of CMakePresets.json.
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
printf 'Stage times on %d cores:\n' "$jobs"
printf '%s\n' "${stages[@]}"
printf 'all, with the set-up %5d s\n' "$SECONDS"
