#!/usr/bin/env bash
# Pictures of every screen, drawn by the real desktop host under a virtual display, for looking at
# the scene after a change:  [LANGUAGE=N] tools/scene/screenshots.sh [BUILD] [OUTDIR] [WxH ...]
# (defaults: build, build/screens, and a 540x960 phone, a 1080x2340 phone and a 1280x720 window;
# LANGUAGE is the saved language's number, 10 English, 22 Japanese, 30 Russian, ...).
# The player's progress is a made-up one (tour-progress.txt) in a folder of its own, so real progress
# is never touched.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
out=${2:-$build/screens}
shift $(( $# > 2 ? 2 : $# ))
sizes=("${@:-540x960 1080x2340 1280x720}")
read -r -a sizes <<< "${sizes[*]}"
for size in "${sizes[@]}"; do
  dir="$out/$size"
  rm -rf "$dir" && mkdir -p "$dir/data"
  sed "s/LANGUAGE/${LANGUAGE:-10}/" tools/scene/tour-progress.txt > "$dir/data/progress.txt"
  sed "s#OUT/#$dir/#" tools/scene/tour.drive > "$dir/tour.drive"
  ZORBLENT_DATA_DIR="$dir/data" timeout 300 xvfb-run -a -s '-screen 0 2400x2400x24' \
    "$build/hosts/desktop/zorblent" --size "$size" --seed 7 --drive "$dir/tour.drive" > "$dir/log.txt" 2>&1 ||
    { echo "$size: the tour failed, see $dir/log.txt" >&2; exit 1; }
  echo "$dir"
done
