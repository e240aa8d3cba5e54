#!/usr/bin/env bash
# Starts the desktop game, or explains what to do when there is no display to show it on.
set -euo pipefail
build=${1:-build}
if [ -x "$build/hosts/desktop/zorblent" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: run 'make play' on a desktop, or try the headless demo: $build/hosts/headless/zorblent-sim docs/demo.sim"
    exit 0
  fi
  # SCORE_SERVER (make play SCORE_SERVER=http://127.0.0.1:8081) stands in for the settings' scoreServer.
  exec "$build/hosts/desktop/zorblent" ${SCORE_SERVER:+--score-server "$SCORE_SERVER"}
fi
echo "The window comes with the desktop host; meanwhile, the headless demo:"
exec "$build/hosts/headless/zorblent-sim" docs/demo.sim
