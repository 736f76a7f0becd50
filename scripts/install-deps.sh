#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need. Idempotent:
# packages already present are left alone, and apt-get runs only when one is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang-format
  clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev libpugixml-dev libpng-dev libjpeg-dev libfreetype-dev zlib1g-dev
  libsdl2-dev libsdl2-mixer-dev libx11-dev libgles-dev libegl-dev libgl1-mesa-dri
  libcairo2-dev libvorbis-dev libogg-dev libmp3lame-dev
  fonts-dejavu-core
  xvfb xauth procps x11-utils
  icewm xdotool
  openjdk-17-jdk-headless
  dpkg-dev file desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "error: these packages are missing and this is not root: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
