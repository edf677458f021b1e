#!/usr/bin/env bash
# The app's window on its Downloads tab while a lesson of PARTS parts (PART_KB KiB each) comes
# from nginx on loopback: the download's time against `orvelle fetch` of the same lesson (goal:
# within 1.1x) and the main thread's longest stall meanwhile (goal: at most 50 ms). Three runs
# of each, alternating, each into a fresh library.
set -euo pipefail
cd "$(dirname "$0")/.."
parts="${PARTS:-1000}"
part_kb="${PART_KB:-256}"
runs="${RUNS:-3}"
command -v nginx >/dev/null && command -v xvfb-run >/dev/null || { echo "needs nginx-light and xvfb"; exit 1; }
[ -x build/release/bench/bench-app ] || scripts/build release
orvelle="$PWD/build/release/OrvelleLocal/cli/orvelle"
bench="$PWD/build/release/bench/bench-app"
uuid=demo-wave-1

# shellcheck source=bench/lesson-cdn.sh
. bench/lesson-cdn.sh

now() { date +%s.%N; }
settle() { sync; sleep 0.5; }
fetch() { # seconds of one `orvelle fetch` into a fresh library
  local run="$work/fetch-$1"
  mkdir -p "$run"
  settle; local t0; t0=$(now)
  XDG_CACHE_HOME="$run/cache" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" \
    "$orvelle" fetch "$uuid" --library "$run/library" > /dev/null 2>&1
  awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'
  rm -rf "$run"
}
app() { # "seconds stall-ms" of the app's download with its Downloads tab on screen
  settle
  MESA_SHADER_CACHE_DIR="$PWD/bench/out/mesa-shader-cache" dbus-run-session -- \
    xvfb-run -a -s "-screen 0 1280x900x24" "$bench" downloads "$uuid" 2>/dev/null |
    awk '/^download/ { printf "%.3f %d", $2 / 1000, $7 }'
}

fetches=(); apps=(); stalls=()
for i in $(seq "$runs"); do
  read -r seconds stall <<< "$(app)"
  apps+=("$seconds"); stalls+=("$stall")
  fetches+=("$(fetch "$i")")
done
printf '%s\n' "${apps[@]}" > "$work/apps"; printf '%s\n' "${fetches[@]}" > "$work/fetches"; printf '%s\n' "${stalls[@]}" > "$work/stalls"
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
awk -v a="$(median "$work/apps")" -v f="$(median "$work/fetches")" -v parts="$parts" -v size=$((parts * part_kb * 1024)) \
    -v all_a="${apps[*]}" -v all_f="${fetches[*]}" -v all_s="${stalls[*]}" 'BEGIN {
  printf "%d parts, %.0f MB: the app with its Downloads tab %.2f s, orvelle fetch %.2f s (medians of runs %s / %s): %.2fx (goal <= 1.1x)\n",
    parts, size / 1048576, a, f, all_a, all_f, a / f
  printf "longest main-thread stall per run: %s ms (goal <= 50)\n", all_s }'
