#!/usr/bin/env bash
# Times `orvelle scan --json` on a synthetic library against `find -printf` over the same tree,
# alternating the two, warm cache, and prints the medians and their ratio (goal: at most 2x), and
# the scan's peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
files="${FILES:-20000}"
runs="${RUNS:-21}"
build=build/release
[ -x "$build/OrvelleLocal/cli/orvelle" ] || scripts/build release
lib="${LIBRARY:-bench/out/library-$files}"
if [ ! -d "$lib" ]; then
  mkdir -p "$(dirname "$lib")"
  "$build/bench/make-library" "$lib" "$files"
fi

now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
scan_times=(); find_times=()
"$build/OrvelleLocal/cli/orvelle" scan "$lib" --json > /dev/null
find "$lib" -type f -printf '%s %T@ %p\n' > /dev/null
for _ in $(seq "$runs"); do
  t=$(now); "$build/OrvelleLocal/cli/orvelle" scan "$lib" --json > /dev/null; scan_times+=($(( $(now) - t )))
  t=$(now); find "$lib" -type f -printf '%s %T@ %p\n' > /dev/null; find_times+=($(( $(now) - t )))
done
scan=$(printf '%s\n' "${scan_times[@]}" | median)
find=$(printf '%s\n' "${find_times[@]}" | median)
rss=$(/usr/bin/time -f %M "$build/OrvelleLocal/cli/orvelle" scan "$lib" --json 2>&1 >/dev/null | tail -1)
awk -v s="$scan" -v f="$find" -v n="$files" -v rss="$rss" 'BEGIN {
  printf "files %d: orvelle scan --json %.1f ms, find -printf %.1f ms, ratio %.2fx (goal <= 1.3x); peak RSS %.0f MB\n", n, s/1e6, f/1e6, s/f, rss/1024 }'
