#!/usr/bin/env bash
# Starts the desktop game, or explains what to do when there is no display to show it on.
set -euo pipefail
build=${1:-build}
if [ -x "$build/hosts/sdl/zorblent" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: run 'make play' on a desktop, or try the headless demo: $build/hosts/headless/zorblent-sim docs/demo.sim"
    exit 0
  fi
  exec "$build/hosts/sdl/zorblent"
fi
echo "The window comes with the desktop host; meanwhile, the headless demo:"
exec "$build/hosts/headless/zorblent-sim" docs/demo.sim
