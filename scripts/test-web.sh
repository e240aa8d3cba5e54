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
JOBS="${JOBS:-4}" "$ROOT/scripts/build-web.sh"
node "$ROOT/tools/web-test/page-language-test.mjs" "$ROOT/build-web"
node "$ROOT/tools/web-test/tabs-test.mjs" "$ROOT/build-web"
node "$ROOT/tools/web-test/share-test.mjs" "$ROOT/build-web"
node "$ROOT/tools/web-test/name-field-test.mjs" "$ROOT/build-web"
exec node "$ROOT/tools/web-test/browser-test.mjs" "$ROOT/build-web"
