#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing Zorblent need. Quick when all are
# present; runs apt-get update only when something is missing. Works as root, through sudo when it
# is available, and otherwise prints the exact command to run and stops with an error.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config python3 clang-format git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libstb-dev zlib1g-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  # the desktop's client of the score server: https verified against the system's CA store
  libcurl4-openssl-dev ca-certificates
  fonts-dejavu-core fonts-manrope fonts-noto-cjk fonts-font-awesome
  python3-fonttools python3-numpy python3-pil
  # python3-xlib: the input latency bench injects keys and clicks through XTest (tools/bench/latency.py)
  xvfb xauth python3-xlib
  emscripten chromium brotli
  libcpp-httplib-dev libsqlite3-dev libpq-dev libssl-dev postgresql postgresql-common
  # The score server's HTTP front (Beast and Asio, header-only). The default Boost: 1.81 conflicts with
  # the 1.74 headers python3-fonttools pulls in through scipy and pythran, and would remove them.
  libboost-dev
  # The server's TLS test makes its CA and certificate with the openssl program.
  openssl
  # the load balancer of the two-process server test (server/deploy/haproxy.cfg)
  haproxy
)
# node's package manager drives the browser test's npm package; a machine whose node already
# brings npm (another node distribution) keeps it, as Debian's npm would conflict with it.
if ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(nodejs npm)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

# The browser test's npm package, at the version pinned in tools/web-test/package-lock.json, into
# that folder (git-ignored); it drives Debian's chromium and downloads no browser of its own.
install_web_test_packages() {
  local folder
  folder="$(cd "$(dirname "$0")/.." && pwd)/tools/web-test"
  if [ ! -d "$folder/node_modules/playwright-core" ]; then
    echo "Installing the browser test's npm packages into $folder/node_modules"
    (cd "$folder" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  install_web_test_packages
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
install_web_test_packages
