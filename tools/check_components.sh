#!/usr/bin/env bash
# Configures the tree once for each component alone, so that a folder that starts to
# need a folder its row of cmake/VeltComponents.cmake does not name fails here, not in
# someone's subset build later; and an unknown component must stop the configure.
# Usage: tools/check_components.sh <source folder>
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
components=$(sed -n 's/^set(velt_all_components \(.*\))$/\1/p' "$source_dir/cmake/VeltComponents.cmake")
if [ -z "$components" ]; then
  echo "no component list found in cmake/VeltComponents.cmake" >&2
  exit 1
fi
status=0
for component in $components; do
  if ! cmake -S "$source_dir" -B "$work/$component" -G Ninja -DVELT_COMPONENTS="$component" \
    >"$work/$component.log" 2>&1; then
    echo "VELT_COMPONENTS=$component does not configure:" >&2
    cat "$work/$component.log" >&2
    status=1
  fi
done
if cmake -S "$source_dir" -B "$work/unknown" -G Ninja -DVELT_COMPONENTS=no_such_folder >"$work/unknown.log" 2>&1 ||
  ! grep -q "which is not a component" "$work/unknown.log"; then
  echo "VELT_COMPONENTS=no_such_folder was not rejected" >&2
  status=1
fi
exit $status
