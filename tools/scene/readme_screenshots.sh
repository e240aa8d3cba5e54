#!/usr/bin/env bash
# Refreshes the small pictures the README shows (docs/screenshots/) from the ones the desktop
# screenshot test draws:  tools/scene/readme_screenshots.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
"$build/tests/test_render" --gtest_filter='DesktopScreenshotTest.*' > /dev/null
for name in welcome stage-select round game-over; do
  convert "$build/screenshots/$name.png" -resize 270x480 -strip "docs/screenshots/$name.png"
done
ls -l docs/screenshots
