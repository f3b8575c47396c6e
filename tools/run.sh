#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with any arguments given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
bash tools/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec build/release/frontend/TarvoloVelt "$@"
