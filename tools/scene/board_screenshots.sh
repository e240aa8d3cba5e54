#!/usr/bin/env bash
# Draws the online board with players' names and the name prompt (docs/screenshots/board-names.png,
# name-prompt.png): a score server of its own on the loopback, four desktop games on virtual
# displays, each typing its player's name at the first sign-in and playing a short round; the
# last one then opens the board, its own row marked, and the prompt from it.
#   tools/scene/board_screenshots.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
port=$((20000 + RANDOM % 20000))
"$build/server/zorblent-server" --db "$work/db.sqlite" --listen "127.0.0.1:$port" --registrations-per-hour 1000000 \
  --assets assets > "$work/server.log" 2>&1 &
server=$!
sleep 1

# play DIR NAME MISS-AFTER-SECONDS [MORE-DRIVE-LINES]
play() {
  mkdir -p "$work/$1"
  printf '# Zorblent saved progress, format 1\nint Language = 10\nint Attempts0 = 12\nint TipCounter = 99\nfloat BestTime0 = 0.5\n' \
    > "$work/$1/progress.txt"
  printf '%s\n' "until state == Welcome within 20" "wait-shown namePrompt 10" "type $2" "key tap Return" \
    "wait-hidden namePrompt 10" "advance 20" "click welcomeStartPrompt" "until state == StageSelect within 5" \
    "wait-music" "wait-ticket 20" "autoplay miss-after $3" "click stageSelectStartPrompt" "until state == Playing within 5" \
    "until state == GameOver within 30" "autoplay off" "advance 150" "click gameOverStageSelect" \
    "until state == StageSelect within 5" "${4:-}" "quit" > "$work/$1.drive"
  ZORBLENT_DATA_DIR="$work/$1" SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' \
    "$build/hosts/desktop/zorblent" --size 540x960 --seed 7 --no-open --score-server "http://127.0.0.1:$port" \
    --drive "$work/$1.drive" > "$work/$1.log" 2>&1 || { cat "$work/$1.log"; exit 1; }
}
play a "Ada" 2
play b "Bo" 4
play c "Kōji" 3
play d "Zoë" 5 "advance 60
click stageSelectLeaderboardAndroid
advance 90
capture $PWD/docs/screenshots/board-names.png
click servicesScreenName
wait-shown namePrompt 5
type \\b\\b\\bZoë Kim
advance 10
capture $PWD/docs/screenshots/name-prompt.png
key tap Escape
advance 10"
ls -l docs/screenshots/board-names.png docs/screenshots/name-prompt.png
