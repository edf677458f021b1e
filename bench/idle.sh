#!/usr/bin/env bash
# An idle app: its window shown on the fixture library with nothing playing or downloading, then
# started without a window (--background). Over SECONDS (30) each, counts the process's wakeups (the
# context switches of all its threads, from /proc) and its CPU time. Goal: under one wakeup a
# second and 0 % CPU, shown and hidden. Under Xvfb (software GL), on a session bus of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build/release}"
[ -x "$build/OrvelleLocal/app/orvelle-local" ] || scripts/build release
seconds="${SECONDS_IDLE:-30}"
if [ -z "${ORVELLE_IDLE_INNER:-}" ]; then
  exec env ORVELLE_IDLE_INNER=1 dbus-run-session -- xvfb-run -a -s "-screen 0 1280x900x24" "$0" "$@"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Each thread's switches ("TID COUNT"), and CPU ticks of the process.
switches() {
  for t in /proc/"$1"/task/*; do
    awk -v t="${t##*/}" '/ctxt_switches/ {n += $2} END {print t, n}' "$t/status" 2>/dev/null || true
  done
}
# Wakeups between two lists: what each thread added, all of a new thread's, one for a thread
# that ended (its last turn).
wakeups() { awk 'NR == FNR {before[$1] = $2; next} {seen[$1] = 1; n += $2 - ($1 in before ? before[$1] : 0)}
                 END {for (t in before) if (!(t in seen)) n++; print n}' "$1" "$2"; }
ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }
measure() { # NAME ARGS...
  local name=$1; shift
  "$build/OrvelleLocal/app/orvelle-local" "$@" > /dev/null 2>&1 &
  local pid=$!
  sleep 10 # read the library, drew the window, fetched the demo catalogue
  local t0 t1
  switches $pid > "$home/before"; t0=$(ticks $pid)
  sleep "$seconds"
  switches $pid > "$home/after"; t1=$(ticks $pid)
  local w; w=$(wakeups "$home/before" "$home/after")
  kill $pid; wait $pid 2>/dev/null || true
  local hz; hz=$(getconf CLK_TCK)
  awk -v n="$name" -v w="$w" -v t=$((t1 - t0)) -v s="$seconds" -v hz="$hz" 'BEGIN {
    printf "%s: %.2f wakeups/s, CPU %.2f %% over %d s (goal: < 1 wakeup/s, 0 %%)\n", n, w / s, 100 * t / hz / s, s }'
}
measure "window shown" --demo tests/fixtures/library
measure "no window (--background)" --demo --background tests/fixtures/library
