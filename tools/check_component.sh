#!/usr/bin/env bash
# Configures the tree for one component alone, so that a folder that starts to need a
# folder its row of cmake/VeltComponents.cmake does not name fails here, not in
# someone's subset build later. Given the folders the component must configure, checks
# that it configures exactly those; given --rejected, checks that the name stops the
# configure as no component.
# The configure starts from the build's own cache and compiler detection, with the
# build folder's path replaced by the work folder's: it finds the compilers, Python and
# the libraries as the build did and spends its time on the component's own folders.
# Usage: tools/check_component.sh <source folder> <build folder> <work folder> <component>
#          [<the folders it configures> | --rejected]
set -euo pipefail
source_dir=$1 build_dir=$2 work=$3 component=$4 expected=${5-}
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/CMakeFiles"
cp -r "$build_dir"/CMakeFiles/[0-9]*.[0-9]* "$work/CMakeFiles/"
while IFS= read -r line; do
  printf '%s\n' "${line//"$build_dir"/"$work"}"
done <"$build_dir/CMakeCache.txt" >"$work/CMakeCache.txt"

if [ "$expected" = --rejected ]; then
  if cmake -S "$source_dir" -B "$work" -DVELT_COMPONENTS="$component" >"$work/configure.log" 2>&1 ||
    ! grep -q "which is not a component" "$work/configure.log"; then
    echo "VELT_COMPONENTS=$component was not rejected:" >&2
    cat "$work/configure.log" >&2
    exit 1
  fi
  exit 0
fi
if ! cmake -S "$source_dir" -B "$work" -DVELT_COMPONENTS="$component" >"$work/configure.log" 2>&1; then
  echo "VELT_COMPONENTS=$component does not configure:" >&2
  cat "$work/configure.log" >&2
  exit 1
fi
if [ -n "$expected" ]; then
  configured=$(sed -n 's/^-- Components: //p' "$work/configure.log")
  if [ "$configured" != "$expected" ]; then
    echo "VELT_COMPONENTS=$component configures '$configured', expected '$expected'" >&2
    exit 1
  fi
fi
