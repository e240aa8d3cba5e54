#!/usr/bin/env bash
# Benchmarks the score server on loopback and prints the figures of docs/PERFORMANCE.md, side by
# side with Redis sorted sets for around-me and with the replay pool's own pace for reports:
#   - reads (top three, around-me, 100 players' names) on SQLite and on PostgreSQL with 100,000 players on stage 0's
#     board, around-me again with 1,000,000, at 1, 16, 64 and 256 connections;
#   - Redis (ZREVRANK, then ZREVRANGE around the rank) on the same boards from the same load tool;
#   - reports on stage 0, the seeded board, on both databases (and on PostgreSQL through two
#     server processes), each player reporting a round of their own: real rounds of about a minute,
#     made by zorblent-sim's bot on the round ticket the seed step stores for each player (its seed
#     starts the round, so each is another round). Every answer but 200 is an error, refusals among them, and
#     the bench fails when more than 1 % of a load's requests fail;
#   - the replay pool alone on those rounds, one worker per core: what the reports' figure is
#     measured against;
#   - the cost of around-me in process as the board grows, with its query plans.
# Every load is bounded in requests and in seconds; servers listen on 127.0.0.1 ports of their own;
# PostgreSQL is a throwaway cluster of the bench's own. Redis (redis-server, redis-tools) is
# installed here when missing, as only this bench uses it. Each figure that is compared is measured
# right after its reference (Redis at the same connection count, the replay pool before the
# reports), as the machine's other load changes over a run.
#   scripts/bench-server.sh [BUILD]          (SECONDS_EACH=5 and ROUNDS=2000 by default)
#   ONLY=reports scripts/bench-server.sh     the rounds and the reports only (no Redis, no reads)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-${1:-build}}
export SECONDS_EACH=${SECONDS_EACH:-5}
export ONLY=${ONLY:-}
ROUNDS=${ROUNDS:-2000}
SERVER=$BUILD/server/zorblent-server
LOAD=$BUILD/server/zorblent-server-load
SIM=$BUILD/hosts/headless/zorblent-sim
WORK=${WORK:-$(mktemp -d)}
PIDS=()        # the servers of the load being run
REDIS_PIDS=()  # the Redis instances, for the whole run
stop_pids() {
  for pid in "$@"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
}
stop_servers() { stop_pids "${PIDS[@]}"; PIDS=(); }
trap 'stop_servers; stop_pids "${REDIS_PIDS[@]}"' EXIT

# Starts a server on DATABASE and sets PORT once it listens (at most thirty seconds: a large SQLite
# file is read through at start). 64 threads: as many reports in the server as its replay queue
# (64) holds, so that the database's waits (a commit waits for the disk) overlap the checks.
start_server() {
  local log="$WORK/server-$RANDOM.log"
  : > "$log"  # there before the server's own redirect opens it, for the first look below
  "$SERVER" --db "$1" --listen 127.0.0.1:0 --threads 64 --max-connections 512 \
    --address-rate 10000000 --player-rate 10000000 > "$log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 300); do
    PORT=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$log")
    if [ -n "$PORT" ]; then return; fi
    sleep 0.1
  done
  echo "the server did not start:" >&2; cat "$log" >&2; exit 1
}

load() {
  "$LOAD" load "$1" --kind "$2" --connections "$3" --seconds "$SECONDS_EACH" --requests "$4" \
    --replays "$WORK/rounds"
}

# Redis's around-me on the board of PLAYERS (its own instance, seeded at the start).
redis_load() {
  local port; port=$(cat "$WORK/redis-$1.port")
  "$LOAD" redis "127.0.0.1:$port" --connections "$2" --seconds "$SECONDS_EACH" --requests 1000000
}

# Around-me at each connection count against the server on PORT, each right after Redis's at the
# same count: the machine's other load changes over a run, and a ratio wants both under the same.
around_loads() {
  for c in ${2:-1 16 64 256}; do
    redis_load "$1" "$c"
    load "http://127.0.0.1:$PORT" around "$c" 1000000
  done
}

# Reports, right after the replay pool's own pace on the same rounds.
report_load() {
  "$LOAD" pace "$WORK/rounds" --seconds "$SECONDS_EACH" 2> /dev/null
  load "$1" report 64 100000
}

# Reads and reports against one server, then reports against two on the same database.
run_loads() {
  local target=$1 two=$2
  start_server "$target"
  if [ "$ONLY" != reports ]; then
    load "http://127.0.0.1:$PORT" top 16 1000000
    # 100 names a request, of players from the whole board.
    "$LOAD" load "http://127.0.0.1:$PORT" --kind profiles --connections 16 --seconds "$SECONDS_EACH" \
      --requests 1000000 --sessions 100000
    around_loads 100000
  fi
  report_load "http://127.0.0.1:$PORT"
  stop_servers
  if [ "$two" = yes ]; then
    start_server "$target"; local a=$PORT
    start_server "$target"; local b=$PORT
    echo "two server processes on one database:"
    report_load "http://127.0.0.1:$a,http://127.0.0.1:$b"
    stop_servers
  fi
}

# The around-me query's cost in process at 10,000, 100,000 and 1,000,000 players, its plans at
# 100,000, and the server's around-me over HTTP at 1,000,000 (16 connections).
around_cost() {
  local make_target=$1
  for players in 10000 100000 1000000; do
    local target; target=$($make_target "$players")
    "$LOAD" seed "$target" --players "$players" --sessions 2000 > /dev/null
    echo "== $players players"
    "$LOAD" plan "$target" --sessions 2000 | { if [ "$players" = 100000 ]; then cat; else grep "in process"; fi; }
    if [ "$players" = 1000000 ]; then
      start_server "$target"
      around_loads 1000000 16
      stop_servers
    fi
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

# Runs a command with a throwaway PostgreSQL cluster of its own (PGHOST, PGPORT and PGUSER set):
# initdb and pg_ctl as an unprivileged user, in a temporary folder, on a free port, so that it
# collides with no other cluster on the machine (pg_virtualenv's name is fixed).
# 200 connections: two servers of 64 request threads each open about one a thread, past the
# default 100 (the reports then fail with 503, "too many clients").
with_postgres() {
  local bin=/usr/lib/postgresql/15/bin folder port as=()
  folder=$(mktemp -d); port=$(free_port)
  if [ "$(id -u)" -eq 0 ]; then chown nobody "$folder"; as=(runuser -u nobody --); fi
  "${as[@]}" "$bin/initdb" -D "$folder/data" -U postgres -A trust > /dev/null
  "${as[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/log" -w \
    -o "-p $port -k $folder -c listen_addresses='' -c max_connections=200" start > /dev/null
  local status=0
  PGHOST=$folder PGPORT=$port PGUSER=postgres "$@" || status=$?
  "${as[@]}" "$bin/pg_ctl" -D "$folder/data" -m fast -w stop > /dev/null
  rm -rf "$folder"
  return $status
}

if [ "${1:-}" = postgres-part ]; then
  echo "### PostgreSQL $(psql -Atc 'show server_version' -d postgres), 100,000 players"
  target=$(postgres_target 100000)
  "$LOAD" seed "$target" --players 100000 --sessions 2000
  run_loads "$target" yes
  drop_target 100000
  if [ "$ONLY" = reports ]; then exit 0; fi
  echo "### PostgreSQL: around-me as the board grows"
  around_cost postgres_target
  exit 0
fi

# A free port of our own for Redis.
free_port() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# Two Redis instances of our own, on free ports, with the boards of 100,000 and 1,000,000
# players (the seeded scores), no persistence: the reads are what is compared.
start_redis() {
  for players in 100000 1000000; do
    local port; port=$(free_port)
    redis-server --bind 127.0.0.1 --port "$port" --save "" --appendonly no --daemonize no \
      > "$WORK/redis-$players.log" 2>&1 &
    REDIS_PIDS+=($!)
    for _ in $(seq 100); do redis-cli -p "$port" ping > /dev/null 2>&1 && break; sleep 0.1; done
    "$LOAD" redis-seed x --players "$players" | redis-cli -p "$port" --pipe > /dev/null
    echo "$port" > "$WORK/redis-$players.port"
    echo "### Redis $(redis-server --version | sed 's/.*v=\([^ ]*\).*/\1/') on port $port: $(redis-cli -p "$port" zcard board) players"
  done
}

if [ "$ONLY" != reports ] && { ! command -v redis-server > /dev/null || ! command -v redis-cli > /dev/null; }; then
  echo "Installing Redis for the side-by-side figures (this bench only)"
  if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq redis-server redis-tools > /dev/null
  # Debian's package starts its own service on port 6379; the bench runs one of its own instead.
  "${SUDO[@]}" service redis-server stop > /dev/null 2>&1 || true
fi

cmake --build "$BUILD" --target zorblent-server zorblent-server-load zorblent-sim > /dev/null
echo "### $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, uptime: $(uptime)"
# Each player's round: the bot plays stage 0 and misses on purpose after a minute, on the round
# ticket the seed step stores for the player (round i is player i + 1's, from the ticket's seed).
mkdir -p "$WORK/rounds" "$WORK/scripts"
"$LOAD" tickets - --sessions "$ROUNDS" > "$WORK/tickets.txt"
make_round() {
  local i=$1 script="$WORK/scripts/round-$1.txt" ticket
  ticket=$(sed -n "$((i + 1))p" "$WORK/tickets.txt")
  printf '%s\n' 'pref float BestTime0 0.1' 'pref int TipCounter 7' start 'until state == Welcome' 'wait 0.3' \
    'press OnWelcomeStartPromptPressed' 'advance 18' 'press OnStageSelectStartPromptPressed' \
    'expect state == Playing' 'autoplay miss-after 60' 'until state == GameOver' > "$script"
  "$SIM" --ticket "$ticket" --save-replay "$(printf '%s/rounds/round-%05d.zrp' "$WORK" "$i")" "$script" > /dev/null
}
export -f make_round
export SIM WORK
seq 0 $((ROUNDS - 1)) | xargs -P "$(nproc)" -I{} bash -c 'make_round {}'
echo "### reports: $(ls "$WORK/rounds" | wc -l) rounds of stage 0, $(du -cb "$WORK"/rounds/*.zrp | tail -1 | cut -f1) bytes in all"
if [ "$ONLY" != reports ]; then start_redis; fi
echo "### SQLite, 100,000 players"
target=$(sqlite_target 100000)
"$LOAD" seed "$target" --players 100000 --sessions 2000
run_loads "$target" no
if [ "$ONLY" != reports ]; then
  echo "### SQLite: around-me as the board grows"
  around_cost sqlite_target
fi
with_postgres env BUILD="$BUILD" WORK="$WORK" "$0" postgres-part
