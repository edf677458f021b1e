#!/usr/bin/env bash
# Seeks with a real player (ffmpeg; mpv too when installed) into a large lesson served by
# `orvelle serve`, against the same file behind a one-segment playlist: the time until the first
# frame after the seek is decoded. Goal: under 1 s anywhere in the lesson.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/release/OrvelleLocal/cli/orvelle ] || scripts/build release
bench/make-stream.sh
big="$PWD/bench/out/big.ts"
work=$(mktemp -d)
cleanup() { kill "${serve_pid:-}" "${nginx_pid:-}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
build/release/OrvelleLocal/cli/orvelle serve "$big" > "$work/url" & serve_pid=$!
for _ in $(seq 50); do [ -s "$work/url" ] && break; sleep 0.1; done
url=$(cat "$work/url")
length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$big" | cut -d. -f1)

# The one-segment form: the same file as one segment, through nginx.
port=$((20000 + RANDOM % 20000)); mkdir -p "$work/www" "$work/logs"; ln -s "$big" "$work/www/big.ts"
printf '#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXT-X-TARGETDURATION:%s\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:%s.000,\nhttp://127.0.0.1:%s/big.ts\n#EXT-X-ENDLIST\n' \
  "$length" "$length" "$port" > "$work/www/one.m3u8"
cat > "$work/nginx.conf" <<CONF
daemon off; worker_processes 1; pid $work/nginx.pid; error_log $work/logs/error.log;
events { worker_connections 64; }
http { access_log off; sendfile on; disable_symlinks off; client_body_temp_path $work;
  server { listen 127.0.0.1:$port; root $work/www; } }
CONF
nginx -c "$work/nginx.conf" -p "$work" & nginx_pid=$!
sleep 0.5
cat "$big" > /dev/null

seek() { # URL POSITION → seconds until one frame is decoded
  local t; t=$(date +%s%N)
  ffmpeg -v error -ss "$2" -i "$1" -frames:v 1 -f null - </dev/null
  awk -v n=$(( $(date +%s%N) - t )) 'BEGIN {printf "%.2f", n/1e9}'
}
printf '%-10s %-22s %-22s\n' "position" "key-frame playlist" "one-segment playlist"
for position in 0 $((length / 4)) $((length / 2)) $((length * 9 / 10)); do
  printf '%-10s %-22s %-22s\n' "${position}s" "$(seek "$url" "$position") s" "$(seek "http://127.0.0.1:$port/one.m3u8" "$position") s"
done
# mpv and GStreamer, when installed: from start to the first frame after the seek.
if command -v mpv >/dev/null; then
  for position in $((length / 2)) $((length * 9 / 10)); do
    for target in "$url" "http://127.0.0.1:$port/one.m3u8"; do
      t=$(date +%s%N)
      timeout 60 mpv --no-config --vo=null --ao=null --start="$position" --frames=1 "$target" >/dev/null 2>&1 || true
      echo "mpv ${position}s $( [ "$target" = "$url" ] && echo key-frame || echo one-segment ): $(awk -v n=$(( $(date +%s%N) - t )) 'BEGIN {printf "%.2f", n/1e9}') s"
    done
  done
fi
