#!/usr/bin/env bash
# Benchmarks the score server on loopback and prints the figures of docs/PERFORMANCE.md: reads
# (top three, around-me) and reports on SQLite and on PostgreSQL with 100,000 players on the
# board, reports on PostgreSQL with two server processes on one database, and the cost of the
# around-me query at 10,000, 100,000 and 1,000,000 players with its query plans. Every report is a
# real round of a minute or more (autoplayed by zorblent-sim), which the server plays through
# before it ranks it. Every load is
# bounded in requests and in seconds; PostgreSQL is a throwaway cluster made by pg_virtualenv.
#   scripts/bench-server.sh [BUILD]          (SECONDS_EACH=5 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-${1:-build}}
export SECONDS_EACH=${SECONDS_EACH:-5}
SERVER=$BUILD/server/zorblent-server
LOAD=$BUILD/server/zorblent-server-load
SIM=$BUILD/hosts/headless/zorblent-sim
WORK=${WORK:-$(mktemp -d)}
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# Starts a server on DATABASE and sets PORT once it listens (at most ten seconds).
start_server() {
  local log="$WORK/server-$RANDOM.log"
  "$SERVER" --db "$1" --listen 127.0.0.1:0 --threads 32 --max-connections 512 \
    --address-rate 10000000 --player-rate 10000000 > "$log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do
    PORT=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$log")
    if [ -n "$PORT" ]; then return; fi
    sleep 0.1
  done
  echo "the server did not start:" >&2; cat "$log" >&2; exit 1
}

stop_servers() { cleanup; PIDS=(); }

load() {
  "$LOAD" load "$1" --kind "$2" --connections "$3" --seconds "$SECONDS_EACH" --requests "$4" \
    --replays "$WORK/replays"
}

# Reads and reports against one server, then reports against two on the same database.
run_loads() {
  local target=$1 two=$2
  start_server "$target"
  load "http://127.0.0.1:$PORT" top 16 300000
  load "http://127.0.0.1:$PORT" around 16 300000
  load "http://127.0.0.1:$PORT" report 32 50000
  stop_servers
  if [ "$two" = yes ]; then
    start_server "$target"; local a=$PORT
    start_server "$target"; local b=$PORT
    echo "two server processes on one database:"
    load "http://127.0.0.1:$a,http://127.0.0.1:$b" report 64 100000
    stop_servers
  fi
}

around_cost() {
  local make_target=$1
  for players in 10000 100000 1000000; do
    local target; target=$($make_target "$players")
    "$LOAD" seed "$target" --players "$players" --sessions 2000 > /dev/null
    echo "== $players players"
    "$LOAD" plan "$target" --sessions 2000 | { if [ "$players" = 100000 ]; then cat; else grep "in process"; fi; }
    drop_target "$players"
  done
}

sqlite_target() { rm -f "$WORK/board-$1.sqlite"*; echo "$WORK/board-$1.sqlite"; }
drop_target() {
  if [ -n "${PGHOST:-}" ]; then psql -q -d postgres -c "DROP DATABASE IF EXISTS board_$1" > /dev/null; fi
  rm -f "$WORK/board-$1.sqlite"*
}
postgres_target() {
  psql -q -d postgres -c "SET client_min_messages = warning" -c "DROP DATABASE IF EXISTS board_$1" \
    -c "CREATE DATABASE board_$1" > /dev/null
  echo "postgresql:///board_$1"
}

if [ "${1:-}" = postgres-part ]; then
  echo "### PostgreSQL $(psql -Atc 'show server_version' -d postgres), 100,000 players"
  target=$(postgres_target 100000)
  "$LOAD" seed "$target" --players 100000 --sessions 2000
  run_loads "$target" yes
  drop_target 100000
  echo "### PostgreSQL: around-me as the board grows"
  around_cost postgres_target
  exit 0
fi

cmake --build "$BUILD" --target zorblent-server zorblent-server-load zorblent-sim > /dev/null
echo "### machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
# Rounds of the third stage that the bot misses on purpose after a minute or more.
mkdir -p "$WORK/replays"
for after in 60 63 66 69 72; do
  "$SIM" --autoplay 32-BIT --miss-after "$after" --save-replay "$WORK/replays/round-$after.zrp" > /dev/null
done
echo "### reports: $(ls "$WORK/replays" | wc -l) replays of $(du -cb "$WORK"/replays/*.zrp | tail -1 | cut -f1) bytes in all"
echo "### SQLite, 100,000 players"
target=$(sqlite_target 100000)
"$LOAD" seed "$target" --players 100000 --sessions 2000
run_loads "$target" no
echo "### SQLite: around-me as the board grows"
around_cost sqlite_target
stop_servers
pg_virtualenv env BUILD="$BUILD" WORK="$WORK" "$0" postgres-part
