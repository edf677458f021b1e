#!/usr/bin/env bash
# Demux throughput of the app's demuxer against `ffmpeg -c copy -f null` on the same large stream,
# warm cache, medians of RUNS alternating runs (goal: at least 2x faster, memory bounded).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${RUNS:-5}"
[ -x build/release/bench/bench-demux ] || scripts/build release
bench/make-stream.sh
big=bench/out/big.ts
cat "$big" > /dev/null
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ours=(); theirs=(); rss=""
for _ in $(seq "$runs"); do
  line=$(build/release/bench/bench-demux "$big"); ours+=("$(echo "$line" | awk '{print $1}')"); rss=$(echo "$line" | sed 's/.*peak RSS //')
  t=$(date +%s%N); ffmpeg -v error -i "$big" -c copy -f null - ; theirs+=("$(awk -v n=$(( $(date +%s%N) - t )) 'BEGIN {print n/1e9}')")
done
o=$(printf '%s\n' "${ours[@]}" | median); f=$(printf '%s\n' "${theirs[@]}" | median)
size=$(stat -c %s "$big")
awk -v o="$o" -v f="$f" -v s="$size" -v r="$rss" 'BEGIN {
  printf "demux %.0f MB: orvelle %.3f s (%.0f MB/s, peak RSS %s), ffmpeg %.3f s (%.0f MB/s): %.1fx faster (goal >= 2x)\n",
    s/1e6, o, s/o/1e6, r, f, s/f/1e6, f/o }'
