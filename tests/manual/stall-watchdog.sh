#!/usr/bin/env bash
# By hand, about 13 minutes: a lesson whose CDN stops making progress mid-lesson is restarted twice
# by the stall watchdog (240 s each) and then failed with "Stopped responding — no progress for
# 240 s.", which `orvelle queue` and `orvelle journal` show. Needs python3.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -x build/release/OrvelleLocal/cli/orvelle ] || scripts/build release
orvelle="$PWD/build/release/OrvelleLocal/cli/orvelle"
work=$(mktemp -d)
cleanup() { kill "${cdn:-}" "${site:-}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_VIDEOS_DIR=$work/videos
mkdir -p "$work/cdn" && cp -r demo/cdn/demo-wave-1 "$work/cdn/"
port=$((20000 + RANDOM % 20000))
python3 tests/manual/trickling-cdn.py "$work/cdn" "$port" 2> "$work/cdn.log" & cdn=$!
"$orvelle" demo-site > "$work/site" & site=$!
for _ in $(seq 50); do grep -q CDN_BASE "$work/site" 2>/dev/null && break; sleep 0.1; done
# shellcheck disable=SC1091
. "$work/site"
export ORVELLE_CDN_BASE="http://127.0.0.1:$port/"
status=0
"$orvelle" download demo-wave-1 --library "$work/library" || status=$?
echo "orvelle download ended with status $status"
"$orvelle" queue
"$orvelle" journal | grep -E "stall|pump: start|stopped"
