#!/usr/bin/env bash
# Benchmarks the score server's HTTP front on loopback and prints the figures of docs/PERFORMANCE.md
# ("The HTTP front"): the top three at 1, 16, 64 and 256 connections beside nginx serving a static
# file of the same answer's size, both driven by wrk the same way; honest top-three requests while
# 10,000 idle or dribbling connections are held; and the server's memory under each flood (slow
# clients, endless header fields, endless chunked bodies). wrk and nginx are Debian packages this
# script installs when missing (the tests need neither). Every load is bounded in seconds.
#   scripts/bench-http-front.sh [BUILD]          (SECONDS_EACH=5 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-${1:-build}}
SECONDS_EACH=${SECONDS_EACH:-5}
PLAYERS=${PLAYERS:-100000}
SERVER=$BUILD/server/zorblent-server
LOAD=$BUILD/server/zorblent-server-load
FLOOD=$BUILD/server/zorblent-server-flood
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

missing=()
for tool in wrk nginx; do command -v "$tool" > /dev/null || missing+=("$tool"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing ${missing[*]} for the benchmark"
  SUDO=(); [ "$(id -u)" -eq 0 ] || SUDO=(sudo)
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
fi
cmake --build "$BUILD" --target zorblent-server zorblent-server-load zorblent-server-flood > /dev/null

free_port() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
rss() { awk '/VmRSS|VmHWM/ {printf "%s %d MB  ", $1, $2/1024}' "/proc/$1/status"; echo; }
# wrk's requests a second and p99 latency of a run: "RPS P99".
wrk_run() {
  local connections=$1 url=$2 threads
  threads=$(( connections < 8 ? connections : 8 ))
  wrk -t "$threads" -c "$connections" -d "${SECONDS_EACH}s" --latency "$url" |
    awk '/Requests\/sec/ {rps=$2} / 99%/ {p99=$2} END {print rps, p99}'
}

echo "### $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, uptime:$(uptime | sed 's/.*load average/ load average/')"
"$LOAD" seed "$WORK/board.sqlite" --players "$PLAYERS" --sessions 100 > /dev/null
log="$WORK/server.log"
"$SERVER" --db "$WORK/board.sqlite" --listen 127.0.0.1:0 --admin-listen 127.0.0.1:0 \
  --address-rate 10000000 --player-rate 10000000 --address-connections 100000 > "$log" 2> "$WORK/server.err" &
SERVER_PID=$!
PIDS+=($SERVER_PID)
for _ in $(seq 100); do grep -q "admin on" "$log" && break; sleep 0.1; done
PORT=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$log")
ADMIN=$(sed -n 's/.*admin on 127.0.0.1:\([0-9]*\).*/\1/p' "$log")
TOP="http://127.0.0.1:$PORT/v1/stages/0/top"
curl -s "$TOP" > "$WORK/top.json"
echo "### top three: $(wc -c < "$WORK/top.json") bytes, $PLAYERS players on the board; server pid $SERVER_PID: $(rss $SERVER_PID)"

# nginx serving a file of the same bytes, one worker a core, no log.
NGINX_PORT=$(free_port)
mkdir -p "$WORK/www" && cp "$WORK/top.json" "$WORK/www/top.json"
cat > "$WORK/nginx.conf" <<EOF
user root;
worker_processes auto;
daemon off;
pid $WORK/nginx.pid;
error_log $WORK/nginx-error.log;
events { worker_connections 20000; }
http {
  access_log off;
  keepalive_requests 1000000;
  server { listen 127.0.0.1:$NGINX_PORT; root $WORK/www; }
}
EOF
nginx -c "$WORK/nginx.conf" -e "$WORK/nginx-error.log" &
PIDS+=($!)
sleep 0.5

echo
echo "| connections | server req/s | server p99 | nginx req/s | nginx p99 | server / nginx |"
echo "|---|---|---|---|---|---|"
for c in 1 16 64 256; do
  read -r s_rps s_p99 < <(wrk_run "$c" "$TOP")
  read -r n_rps n_p99 < <(wrk_run "$c" "http://127.0.0.1:$NGINX_PORT/top.json")
  ratio=$(awk -v a="$s_rps" -v b="$n_rps" 'BEGIN {printf "%.2f", a / b}')
  echo "| $c | $s_rps | $s_p99 | $n_rps | $n_p99 | $ratio |"
done
echo "server after the read loads: $(rss $SERVER_PID)"

echo
echo "| flood held meanwhile | honest top-3 req/s (16 connections) | p99 | open connections (server) | server RSS |"
echo "|---|---|---|---|---|"
flood() {
  local kind=$1 connections=$2 seconds=$(( SECONDS_EACH + 12 ))
  "$FLOOD" "$PORT" --kind "$kind" --connections "$connections" --seconds "$seconds" > "$WORK/flood.out" &
  local flood_pid=$!
  sleep 10  # the connections are up, and the first idle ones have met the header deadline
  read -r rps p99 < <(wrk_run 16 "$TOP")
  local open
  open=$(curl -s "http://127.0.0.1:$ADMIN/metrics" | awk '/^zorblent_http_open_connections / {print $2}')
  echo "| $connections $kind | $rps | $p99 | $open | $(rss $SERVER_PID) |"
  wait "$flood_pid"
  sed 's/^/    /' "$WORK/flood.out"
}
flood idle 10000
flood dribble 10000
flood headers 16
flood chunked 16
echo "refusals: $(curl -s "http://127.0.0.1:$ADMIN/metrics" | awk '/^zorblent_http_refusals_total/ && $2 > 0 {printf "%s ", $0}')"
