#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with any arguments given.
# VELT_ROM_DIGEST in the environment sets the registered ROM digest of the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
digest=()
if [ -n "${VELT_ROM_DIGEST:-}" ]; then digest=(-DVELT_ROM_DIGEST="$VELT_ROM_DIGEST"); fi
bash tools/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo "${digest[@]}"
exec build/release/frontend/TarvoloVelt "$@"
