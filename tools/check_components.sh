#!/usr/bin/env bash
# Configures the tree once for each component alone, so that a folder that starts to
# need a folder its row of cmake/VeltComponents.cmake does not name fails here, not in
# someone's subset build later; checks that the lower layers configure only the
# folders below them (the renderer alone is platform and the renderer); and an unknown
# component must stop the configure.
# Usage: tools/check_components.sh <source folder>
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'include("%s/cmake/VeltComponents.cmake")\nmessage("${velt_all_components}")\n' "$source_dir" \
  >"$work/list_components.cmake"
components=$(cmake -P "$work/list_components.cmake" 2>&1 | tr ';' ' ')
if [ -z "$components" ]; then
  echo "no component list found in cmake/VeltComponents.cmake" >&2
  exit 1
fi
status=0
# The configures are independent: they run side by side, and each is waited for.
configure() {
  cmake -S "$source_dir" -B "$work/${1//\//_}" -G Ninja -DVELT_COMPONENTS="$1" >"$work/${1//\//_}.log" 2>&1
}
declare -A configuring
for component in $components vivezuzor; do
  configure "$component" &
  configuring[$component]=$!
done
for component in "${!configuring[@]}"; do
  if ! wait "${configuring[$component]}"; then
    echo "VELT_COMPONENTS=$component does not configure:" >&2
    cat "$work/${component//\//_}.log" >&2
    status=1
  fi
done

# The folders a component alone configures, exactly.
expect_closure() {
  local name=${1//\//_} expected=$2
  local line
  line=$(sed -n 's/^-- Components: //p' "$work/$name.log")
  if [ "$line" != "$expected" ]; then
    echo "VELT_COMPONENTS=$1 configures '$line', expected '$expected'" >&2
    status=1
  fi
}
expect_closure vyre "platform vyre"
expect_closure platform "platform"
expect_closure vivezuzor/core "platform vivezuzor/core"
expect_closure guest/common "platform vivezuzor/core guest/common"
expect_closure OrvRecomp "platform vivezuzor/core OrvRecomp"

# A folder that holds components names all of them.
expect_closure vivezuzor "platform vivezuzor/core guest/common OrvRecomp zuvududezi vivezuzor/runtime vivezuzor/mods rsp vivezuzor/start"

if cmake -S "$source_dir" -B "$work/unknown" -G Ninja -DVELT_COMPONENTS=no_such_folder >"$work/unknown.log" 2>&1 ||
  ! grep -q "which is not a component" "$work/unknown.log"; then
  echo "VELT_COMPONENTS=no_such_folder was not rejected" >&2
  status=1
fi
exit $status
