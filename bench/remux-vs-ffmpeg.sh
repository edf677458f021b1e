#!/usr/bin/env bash
# Repackages the large lesson into an MP4 (moov first) with `orvelle remux`, against
# `ffmpeg -c copy -movflags +faststart` and `cp` as the floor, medians of RUNS alternating runs.
# Goal: at most 1.0x ffmpeg's time, memory bounded.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${RUNS:-5}"
[ -x build/release/OrvelleLocal/cli/orvelle ] || scripts/build release
bench/make-stream.sh
big=bench/out/big.ts
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat "$big" > /dev/null
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
secs() { awk -v n="$1" 'BEGIN {printf "%.3f", n/1e9}'; }
ours=(); theirs=(); copies=(); rss=0
for _ in $(seq "$runs"); do
  t=$(date +%s%N); /usr/bin/time -f %M -o "$out/rss" build/release/OrvelleLocal/cli/orvelle remux "$big" "$out/a.mp4" > /dev/null 2>&1
  ours+=("$(secs $(( $(date +%s%N) - t )))"); rss=$(cat "$out/rss")
  t=$(date +%s%N); ffmpeg -v error -y -i "$big" -c copy -movflags +faststart "$out/b.mp4"; theirs+=("$(secs $(( $(date +%s%N) - t )))")
  t=$(date +%s%N); cp "$big" "$out/c.ts"; copies+=("$(secs $(( $(date +%s%N) - t )))")
  rm -f "$out"/*.mp4 "$out/c.ts"
done
o=$(printf '%s\n' "${ours[@]}" | median); f=$(printf '%s\n' "${theirs[@]}" | median); c=$(printf '%s\n' "${copies[@]}" | median)
awk -v o="$o" -v f="$f" -v c="$c" -v r="$rss" 'BEGIN {
  printf "remux: orvelle %.3f s (peak RSS %d MB), ffmpeg +faststart %.3f s, cp %.3f s: %.2fx ffmpeg (goal <= 1.0x), %.1fx cp\n",
    o, r / 1024, f, c, o / f, o / c }'
