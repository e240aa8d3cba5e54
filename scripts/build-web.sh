#!/usr/bin/env bash
# Builds the web version of the game as a static site in build-web/ (index.html starts it):
#   scripts/build-web.sh
# The module is compiled by Debian's emscripten in its own CMake build, build-wasm/, incrementally
# like the native build. The fonts are cut to the characters the game can show, the service worker
# is stamped with the build's name and file list, and every file is also written compressed
# (.gz, and .br with Debian's brotli) for the server to send as they are.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OBJ="${WEB_OBJ_DIR:-$ROOT/build-wasm}"
SITE="${WEB_SITE_DIR:-$ROOT/build-web}"
JOBS="${JOBS:-$(nproc)}"
PY=/usr/bin/python3  # Debian's, with fontTools
# Debian's emscripten runs its JavaScript optimiser on node with Debian's node modules.
export NODE_PATH=/usr/share/nodejs

for tool in emcmake em++ gzip; do
  command -v "$tool" >/dev/null || { echo "build-web: $tool is missing: run make deps" >&2; exit 1; }
done

# The files packed into the module: the assets and the cut fonts.
files="$OBJ/web-files"
mkdir -p "$files/assets" "$files/fonts"
cp -ru "$ROOT/assets/." "$files/assets/"
# The same cut as the desktop build's (cmake/Fonts.cmake); only a changed set is cut again.
"$PY" "$ROOT/tools/fonts/subset.py" "$ROOT" "$files/fonts" "$OBJ/web-chars.txt" \
  /usr/share/fonts/truetype/manrope/Manrope-SemiBold.ttf \
  /usr/share/fonts/truetype/manrope/Manrope-ExtraBold.ttf \
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
  /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf \
  /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc:4

if [ ! -f "$OBJ/build.ninja" ]; then
  emcmake cmake -S "$ROOT" -B "$OBJ" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DZORBLENT_WEB_FILES="$files" > "$OBJ/configure.log"
fi
# The packed files are no source of CMake's: a changed one relinks through this stamp.
find "$files" -type f -newer "$OBJ/web-files.stamp" 2>/dev/null | grep -q . && touch "$ROOT/hosts/web/main.cpp" || true
touch "$OBJ/web-files.stamp"
cmake --build "$OBJ" -j "$JOBS" --target zorblent-web

# The site.
rm -rf "$SITE.tmp"
mkdir -p "$SITE.tmp"
cp "$ROOT"/hosts/web/shell/{index.html,app.js,audio.js,audio-worklet.js,storage.js,manifest.webmanifest,icon.svg,icon-maskable.svg} "$SITE.tmp/"
cp "$OBJ"/hosts/web/zorblent-web.{js,wasm,data,worker.js} "$SITE.tmp/"
"$PY" "$ROOT/tools/web/page_messages.py" "$ROOT" "$SITE.tmp/page-messages.js"
list=""
for f in $(cd "$SITE.tmp" && ls | sort); do list="$list\"$f\", "; done
build="$(cd "$SITE.tmp" && cat $(ls | sort) | sha256sum | cut -c1-16)"
sed -e "s/@BUILD@/$build/" -e "s|@FILES@|\"./\", ${list%, }|" "$ROOT/hosts/web/shell/sw.js" > "$SITE.tmp/sw.js"
for f in "$SITE.tmp"/*; do
  gzip -9 -n -k "$f"
  if command -v brotli >/dev/null; then brotli -q 11 -k "$f"; fi
done
rm -rf "$SITE"
mv "$SITE.tmp" "$SITE"
echo "build-web: the site is in $SITE (build $build); serve it with: make serve"
