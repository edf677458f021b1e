#!/usr/bin/env bash
# 1 MiB byte ranges at random offsets of a large lesson, from wrk on loopback: the lesson server
# against nginx (sendfile) serving the same file, in the same run (goal: at least 0.8x nginx).
set -euo pipefail
cd "$(dirname "$0")/.."
duration="${DURATION:-5}"
command -v wrk >/dev/null && command -v nginx >/dev/null || { echo "needs wrk and nginx-light"; exit 1; }
[ -x build/release/OrvelleLocal/cli/orvelle ] || scripts/build release
bench/make-stream.sh
big="$PWD/bench/out/big.ts"
size=$(stat -c %s "$big")
work=$(mktemp -d)
cleanup() { kill "${serve_pid:-}" "${nginx_pid:-}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

cat > "$work/ranges.lua" <<LUA
math.randomseed(7)
request = function()
  local start = math.random(0, $size - 1048577)
  return wrk.format("GET", nil, {["Range"] = "bytes=" .. start .. "-" .. (start + 1048575)})
end
LUA
port=$((20000 + RANDOM % 20000))
mkdir -p "$work/logs"
cat > "$work/nginx.conf" <<CONF
daemon off; worker_processes 1; pid $work/nginx.pid; error_log $work/logs/error.log;
events { worker_connections 64; }
http { access_log off; sendfile on; tcp_nopush on; client_body_temp_path $work;
  server { listen 127.0.0.1:$port; root $(dirname "$big"); } }
CONF
nginx -c "$work/nginx.conf" -p "$work" & nginx_pid=$!
build/release/OrvelleLocal/cli/orvelle serve "$big" > "$work/url" & serve_pid=$!
for _ in $(seq 50); do [ -s "$work/url" ] && break; sleep 0.1; done
segment=$(sed 's/index.m3u8/segment.ts/' "$work/url")
cat "$big" > /dev/null

rate() { wrk -t1 -c2 -d"${duration}s" -s "$work/ranges.lua" "$1" | awk '/Requests\/sec/ {print $2}'; }
ours=$(rate "$segment"); theirs=$(rate "http://127.0.0.1:$port/big.ts")
ours2=$(rate "$segment"); theirs2=$(rate "http://127.0.0.1:$port/big.ts")
awk -v a="$ours" -v b="$ours2" -v c="$theirs" -v d="$theirs2" 'BEGIN {
  o = (a + b) / 2; n = (c + d) / 2
  printf "1 MiB ranges: lesson server %.0f req/s (%.0f MB/s), nginx %.0f req/s (%.0f MB/s): %.2fx nginx (goal >= 0.8x)\n",
    o, o * 1.048576, n, n * 1.048576, o / n }'
