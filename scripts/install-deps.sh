#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing Zorblent need. Quick when all are
# present; runs apt-get update only when something is missing. Works as root, through sudo when it
# is available, and otherwise prints the exact command to run and stops with an error.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config python3 clang-format git
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libstb-dev zlib1g-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  fonts-dejavu-core fonts-manrope fonts-wqy-microhei fonts-noto-cjk fonts-font-awesome
  python3-fonttools
  xvfb xauth
  clang libclang-rt-14-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "error: these packages are missing and neither root nor sudo is available:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
