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

for preset in release sanitize fuzz tsan; do
  cmake --preset "$preset" -DVELT_WERROR=ON >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$jobs"
done
