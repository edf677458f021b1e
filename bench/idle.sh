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
# Switches and CPU ticks of every thread of a process, summed.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {n += $2} END {print n}'; }
ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }
measure() { # NAME ARGS...
  local name=$1; shift
  "$build/OrvelleLocal/app/orvelle-local" "$@" > /dev/null 2>&1 &
  local pid=$!
  sleep 10 # read the library, drew the window, fetched the demo catalogue
  local w0 t0; w0=$(wakeups $pid); t0=$(ticks $pid)
  sleep "$seconds"
  local w1 t1; w1=$(wakeups $pid); t1=$(ticks $pid)
  kill $pid; wait $pid 2>/dev/null || true
  local hz; hz=$(getconf CLK_TCK)
  awk -v n="$name" -v w=$((w1 - w0)) -v t=$((t1 - t0)) -v s="$seconds" -v hz="$hz" 'BEGIN {
    printf "%s: %.2f wakeups/s, CPU %.2f %% over %d s (goal: < 1 wakeup/s, 0 %%)\n", n, w / s, 100 * t / hz / s, s }'
}
measure "window shown" --demo tests/fixtures/library
measure "no window (--background)" --demo --background tests/fixtures/library
