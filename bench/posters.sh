#!/usr/bin/env bash
# Poster frames: one poster of the 300 s 1080p benchmark lesson against
# `ffmpeg -ss 20 -i FILE -frames:v 1 -vf scale=600:-1 out.jpg` (goal: at most 0.8x), then 200
# posters of a grid (200 links to the lesson, two threads) with an empty poster cache (goal: 3 s)
# and again from the disk cache (goal: 0.2 s). Medians of RUNS, warm page cache.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${RUNS:-5}"
[ -x build/release/bench/bench-app ] || scripts/build release
bench/make-stream.sh > /dev/null
big=bench/out/big.ts
cat "$big" > /dev/null
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
ours=(); theirs=(); grid=(); cached=()
for _ in $(seq "$runs"); do
  t=$(date +%s%N); ffmpeg -v error -y -ss 20 -i "$big" -frames:v 1 -vf scale=600:-1 "$tmp/out.jpg"; theirs+=($(( ($(date +%s%N) - t) / 1000000 )))
  out=$(QT_QPA_PLATFORM=offscreen build/release/bench/bench-app posters "$big" 200)
  ours+=("$(echo "$out" | awk '/one poster/ {print $3}')")
  grid+=("$(echo "$out" | awk '/posters made/ {print $4}')")
  cached+=("$(echo "$out" | awk '/disk cache/ {print $7}')")
done
o=$(printf '%s\n' "${ours[@]}" | median); f=$(printf '%s\n' "${theirs[@]}" | median)
g=$(printf '%s\n' "${grid[@]}" | median); c=$(printf '%s\n' "${cached[@]}" | median)
awk -v o="$o" -v f="$f" -v g="$g" -v c="$c" 'BEGIN {
  printf "one poster %d ms against ffmpeg %d ms: %.2fx (goal <= 0.8x); 200 posters %d ms (goal <= 3000), from the disk cache %d ms (goal <= 200)\n", o, f, o/f, g, c }'
