#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with warnings as errors; then
# builds again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit
# and fuzz tests there, with clang and libFuzzer for the fuzz targets, and with
# ThreadSanitizer for the OS services' tests. The four builds are the presets of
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

# Each preset's build and test stage, timed; the times are printed at the end.
stages=()
for preset in release sanitize fuzz tsan; do
  cmake --preset "$preset" -DVELT_WERROR=ON >/dev/null
  started=$SECONDS
  cmake --build --preset "$preset"
  built=$SECONDS
  ctest --preset "$preset" -j "$jobs"
  stages+=("$(printf '%-9s build %5d s   tests %5d s' "$preset" $((built - started)) $((SECONDS - built)))")
done
printf 'Stage times on %d cores:\n' "$jobs"
printf '  %s\n' "${stages[@]}"
printf '  all, with the set-up %5d s\n' "$SECONDS"
