#!/usr/bin/env bash
# The browser test of the web build, as ctest runs it (tests/CMakeLists.txt): builds build-web/
# incrementally, then drives it in Debian's headless Chromium with tools/web-test/browser-test.mjs,
# which starts and stops its own server on 127.0.0.1.
#   scripts/test-web.sh [--skip REASON]
set -euo pipefail
if [ "${1:-}" = "--skip" ]; then
  echo "SKIPPED: $2"
  exit 77
fi
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
for need in em++ /usr/bin/chromium node "$ROOT/tools/web-test/node_modules/playwright-core"; do
  if ! command -v "$need" >/dev/null 2>&1 && [ ! -e "$need" ]; then
    echo "test-web: $need is missing: run make deps (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done
# Which step failed is the log's last line, so that a log cut short still shows it (each test's own
# last line above it names its failed checks).
trap 'echo "test-web: FAILED after $SECONDS s (exit $?): $BASH_COMMAND" >&2' ERR
JOBS="${JOBS:-4}" "$ROOT/scripts/build-web.sh"
echo "test-web: the site is built in $SECONDS s"
node "$ROOT/tools/web-test/page-language-test.mjs" "$ROOT/build-web"
node "$ROOT/tools/web-test/tabs-test.mjs" "$ROOT/build-web"
node "$ROOT/tools/web-test/share-test.mjs" "$ROOT/build-web"
node "$ROOT/tools/web-test/gamepad-test.mjs" "$ROOT/build-web"
node "$ROOT/tools/web-test/browser-test.mjs" "$ROOT/build-web"
