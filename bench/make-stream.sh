#!/usr/bin/env bash
# Makes a large H.264 + AAC transport stream for the media benchmarks (bench/out/big.ts by default):
# 1080p30 at 8 Mbit/s with a key frame every 2 s, like a real lesson. SECONDS_LONG sets its length.
set -euo pipefail
cd "$(dirname "$0")"
out="${1:-out/big.ts}"
length="${SECONDS_LONG:-300}"
mkdir -p "$(dirname "$out")"
[ -s "$out" ] && exit 0
ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1920x1080:rate=30 \
  -f lavfi -i sine=frequency=440:sample_rate=48000 -t "$length" -map 0:v -map 1:a \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p -b:v 8M -maxrate 8M -bufsize 16M -g 60 -keyint_min 60 \
  -sc_threshold 0 -c:a aac -b:a 128k -ac 2 -ar 48000 -f mpegts "$out"
ls -l "$out"
