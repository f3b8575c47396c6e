#!/usr/bin/env bash
# Installs what is missing, builds the program alone (in build/run: no tests, no
# benchmarks) and starts it with any arguments given. See the usage below.
set -euo pipefail
usage="usage: [VELT_ROM_DIGEST=<hex>] bash tools/run.sh [path/to/your/rom.z64]
A ROM is accepted only when the build registers its digest with VELT_ROM_DIGEST: the
XXH3-64 digest of your .z64 image in hexadecimal (xxhsum -H3 prints it). The build keeps
the digest it was last given."
case "${1:-}" in
  -h | --help)
    echo "$usage"
    exit 0
    ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
# As in tools/build.sh: the compiler cache is shared by every clone on the machine.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
dir=build/run
settings=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVELT_BENCHMARKS=OFF)
if [ -n "${VELT_ROM_DIGEST:-}" ]; then settings+=(-DVELT_ROM_DIGEST="$VELT_ROM_DIGEST"); fi
cmake -S "$root" -B "$dir" -G Ninja "${settings[@]}" >/dev/null
cmake --build "$dir" --target TarvoloVelt
# Said after the build, whose output would scroll it away, right before the program
# starts (whose ROM prompt says it too).
if grep -Eq '^VELT_ROM_DIGEST:STRING=(0[xX])?0*$' "$dir/CMakeCache.txt"; then
  echo "This build registers no ROM digest, so it accepts no ROM." >&2
  echo "$usage" >&2
fi
exec "$dir/frontend/TarvoloVelt" "$@"
