#!/usr/bin/env bash
# Configures and builds one build tree: tools/build.sh <build dir> [extra cmake arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
# As in tools/test.sh: the compiler cache is shared by every clone on the machine.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir"
