#!/usr/bin/env bash
# Makes the embedded demo site's media with ffmpeg: for each demo lesson, renditions 1500 (720p)
# and 2500 (1080p) as HLS playlists with numbered parts, the way the site's CDN publishes them, and
# a small thumbnail per catalogue entry. The committed files are this script's output.
set -euo pipefail
cd "$(dirname "$0")"
rm -rf cdn art
mkdir -p cdn art
sources=(testsrc testsrc2 smptebars rgbtestsrc yuvtestsrc smptehdbars testsrc pal75bars)
lessons=(demo-wave-1 demo-wave-2 demo-wave-3 demo-roam-1 demo-roam-2 demo-vid-ward demo-vid-trade demo-com-1)
i=0
for uuid in "${lessons[@]}"; do
  src=${sources[$((i % ${#sources[@]}))]}
  mkdir -p "cdn/$uuid"
  for rendition in 1500:320x180:120k 2500:640x360:240k; do
    IFS=: read -r id size rate <<< "$rendition"
    ffmpeg -hide_banner -loglevel error -y -f lavfi -i "$src=size=$size:rate=25" \
      -f lavfi -i "sine=frequency=$((300 + 60 * i)):sample_rate=44100" -t 6 -map 0:v -map 1:a \
      -c:v libx264 -preset veryfast -pix_fmt yuv420p -b:v "$rate" -g 50 -keyint_min 50 -sc_threshold 0 -bf 0 \
      -c:a aac -b:a 48k -ac 1 -f hls -hls_time 2 -hls_playlist_type vod -start_number 1 \
      -hls_segment_filename "cdn/$uuid/HIDDEN$id-%05d.ts" "cdn/$uuid/HIDDEN$id.m3u8"
  done
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i "$src=size=160x90:rate=1" -frames:v 1 -q:v 6 "art/$uuid.jpg"
  i=$((i + 1))
done
for course in demo-course-wave demo-course-roam; do
  ffmpeg -hide_banner -loglevel error -y -f lavfi -i "mandelbrot=size=160x90:rate=1" -frames:v 1 -q:v 6 "art/$course.jpg"
done
du -sh cdn art
