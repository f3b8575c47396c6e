#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it only
# touches apt when something is missing. Runs as root on a fresh Debian 12.
set -euo pipefail

# xxhash is xxhsum, which prints the digest a build registers (tools/run.sh --help);
# dpkg-dev is dpkg-buildflags, Debian's default build flags, which tools/test.sh builds with.
packages=(
  g++ cmake ninja-build ccache lld pkg-config clang libclang-rt-14-dev dpkg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libimgui-dev nlohmann-json3-dev libfmt-dev libconcurrentqueue-dev
  libstb-dev libxxhash-dev zlib1g-dev libzstd-dev libasmjit-dev python3
  libvulkan-dev libvulkan-volk-dev spirv-headers glslang-tools spirv-tools libx11-dev libxrandr-dev
  vulkan-validationlayers
  libglib2.0-dev dbus-daemon
  xvfb xauth xdotool x11-apps imagemagick
  xfonts-base x11-utils
  xxhash
  gcc-mips-linux-gnu binutils-mips-linux-gnu
)
# The validation layer the GPU and window tests run under comes from bookworm itself:
# bookworm's is the one that matches its Vulkan loader (backports has none).
backports_packages=(mesa-vulkan-drivers)
backports_file=/etc/apt/sources.list.d/velt-backports.sources

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# The backports suite comes from the same archive as the machine's own Debian entry.
add_backports() {
  [ -f "$backports_file" ] && return 0
  local uri="" keyring=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # deb822 stanzas: take the one whose suites include plain "bookworm".
    read -r uri keyring < <(awk '
      /^[[:space:]]*$/ { if (ok && u != "") { print u, k; exit } ok=0; u=""; k=""; next }
      /^URIs:/ { u=$2 }
      /^Signed-By:/ { k=$2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == "bookworm") ok=1 }
      END { if (ok && u != "") print u, k }' /etc/apt/sources.list.d/debian.sources) || true
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list)
  fi
  if [ -z "$uri" ]; then
    echo "setup: no Debian bookworm entry found in the apt sources; cannot add backports" >&2
    exit 1
  fi
  [ -n "$keyring" ] || keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\nSigned-By: %s\n' \
    "$uri" "$keyring" | "${sudo_cmd[@]}" tee "$backports_file" >/dev/null
}

need=($(missing "${packages[@]}"))
need_bp=($(missing "${backports_packages[@]}"))
# mesa from bookworm itself is too old; make sure the installed one is the backport.
if [ ${#need_bp[@]} -eq 0 ] && ! dpkg-query -W -f='${Version}' mesa-vulkan-drivers | grep -q bpo; then
  need_bp=(mesa-vulkan-drivers)
fi
if [ ${#need[@]} -eq 0 ] && [ ${#need_bp[@]} -eq 0 ]; then
  exit 0
fi
add_backports
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
if [ ${#need[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"
fi
if [ ${#need_bp[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends -t bookworm-backports "${need_bp[@]}"
fi
