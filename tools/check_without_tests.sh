#!/usr/bin/env bash
# Configures the tree as the run command (tools/run.sh) builds it: the program alone,
# without the tests and the benchmarks, in a work folder removed again afterwards. A
# folder whose settings name a test target, which such a configure does not make, stops
# it here rather than in a newcomer's first run.
# Usage: tools/check_without_tests.sh <source folder> <work folder> [cmake arguments]
set -euo pipefail
source_dir=$1 work=$2
shift 2
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"
if ! cmake -S "$source_dir" -B "$work" -G Ninja -DBUILD_TESTING=OFF -DVELT_BENCHMARKS=OFF "$@" \
  >"$work/configure.log" 2>&1; then
  echo "The tree does not configure without its tests:" >&2
  cat "$work/configure.log" >&2
  exit 1
fi
