#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its tools need.
# Non-interactive and idempotent: when everything is already there it only
# checks and returns.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build clang-format
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev
  libbullet-dev libtweeny-dev libglm-dev nlohmann-json3-dev
  libsqlite3-dev libfmt-dev libspdlog-dev libhowardhinnant-date-dev
  libstb-dev libfontconfig-dev fonts-dejavu-core libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libimgui-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0
  # The GLES-only build (cmake --preset gles) and the .deb (cpack: dpkg-shlibdeps, file)
  libgles-dev dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo -n)
  else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
