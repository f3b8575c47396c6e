#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs the unit tests there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
jobs=$(nproc)

bash tools/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/release --output-on-failure -j "$jobs"

bash tools/build.sh build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVELT_SANITIZE=ON -DVELT_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build/sanitize -L unit --output-on-failure -j "$jobs"
