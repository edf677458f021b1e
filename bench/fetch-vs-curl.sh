#!/usr/bin/env bash
# A lesson of PARTS parts (PART_KB KiB each) from nginx on loopback: `orvelle fetch` (eight at a
# time, joined and placed in the library) against `curl --parallel --parallel-max 8` of the same
# URLs followed by `cat` of the parts, in the same run (goal: at most 1.0x curl + cat); aria2c -j8
# for reference when it is installed. Then the joining alone: `orvelle fetch` with every part
# already on disk against `cp` of the joined size (goal: within 1.5x).
set -euo pipefail
cd "$(dirname "$0")/.."
parts="${PARTS:-1000}"
part_kb="${PART_KB:-256}"
command -v nginx >/dev/null && command -v curl >/dev/null || { echo "needs nginx-light and curl"; exit 1; }
[ -x build/release/OrvelleLocal/cli/orvelle ] || scripts/build release
orvelle="$PWD/build/release/OrvelleLocal/cli/orvelle"
uuid=demo-wave-1 # a lesson of the demo catalogue; its parts come from nginx

# shellcheck source=bench/lesson-cdn.sh
. bench/lesson-cdn.sh

now() { date +%s.%N; }
# Every timed run starts with the disk idle, so no run pays for the write-back of the one before.
settle() { sync; sleep 0.5; }
ours() { # one fresh download into a fresh library and job folder; the catalogue's cache cold, or warm
  local run="$work/ours-$1"
  mkdir -p "$run"
  if [ "${2:-}" = warm ]; then # the catalogue as an earlier run cached it, no job folder
    cp -r "$work/ours-1/cache" "$run/cache"
    rm -rf "$run/cache/orvelle-local/downloads"
  fi
  settle; local t0; t0=$(now)
  XDG_CACHE_HOME="$run/cache" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" \
    "$orvelle" fetch "$uuid" --library "$run/library" > "$run/placed" 2>/dev/null
  awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'
}
theirs() { # curl eight at a time, then cat (then sync, when $2 says so)
  local run="$work/curl-$1"
  mkdir -p "$run"
  for n in $(seq -f %05g 1 "$parts"); do
    echo "url = \"$ORVELLE_CDN_BASE$uuid/HIDDEN2500-$n.ts\""; echo "output = \"$run/$n.ts\""
  done > "$run/urls"
  settle; local t0; t0=$(now)
  curl -s --no-progress-meter --fail --parallel --parallel-max 8 -K "$run/urls"
  cat "$run"/*.ts > "$run/joined"
  [ "${2:-}" = sync ] && sync "$run/joined"
  awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'
}
aria() {
  local run="$work/aria-$1"
  mkdir -p "$run"
  for n in $(seq -f %05g 1 "$parts"); do echo "$ORVELLE_CDN_BASE$uuid/HIDDEN2500-$n.ts"; done > "$run/urls"
  settle; local t0; t0=$(now)
  aria2c -q -j8 -x1 --allow-overwrite=true -d "$run" -i "$run/urls"
  cat "$run"/HIDDEN2500-*.ts > "$run/joined"
  awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'
}

size=$((parts * part_kb * 1024))
o1=$(ours 1); c1=$(theirs 1); rm -rf "$work"/curl-1
o2=$(ours 2); c2=$(theirs 2)
w1=$(ours 3 warm); s1=$(theirs 3 sync); rm -rf "$work"/curl-3 "$work"/ours-3
w2=$(ours 4 warm); s2=$(theirs 4 sync); rm -rf "$work"/curl-4 "$work"/ours-4 "$work"/ours-1
cmp -s "$(cat "$work/ours-2/placed")" "$work/curl-2/joined" || { echo "the placed lesson differs from curl + cat"; exit 1; }
a=""
command -v aria2c >/dev/null && a=$(aria 1)
awk -v o1="$o1" -v o2="$o2" -v w1="$w1" -v w2="$w2" -v c1="$c1" -v c2="$c2" -v s1="$s1" -v s2="$s2" -v a="$a" -v size="$size" -v parts="$parts" 'BEGIN {
  o = (o1 + o2) / 2; w = (w1 + w2) / 2; c = (c1 + c2) / 2; s = (s1 + s2) / 2; mb = size / 1048576
  printf "%d parts, %.0f MB: orvelle fetch (the whole command, catalogue cache cold) %.2f s (%.0f MB/s), curl --parallel-max 8 + cat %.2f s (%.0f MB/s): %.2fx curl + cat (aim <= 1.0x)\n",
    parts, mb, o, mb / o, c, mb / c, o / c
  printf "the joined file flushed to the disk as orvelle does: curl + cat + sync %.2f s: orvelle %.2fx (cache cold), %.2fx (cache warm, %.2f s) (goal <= 1.0x)\n", s, o / s, w / s, w
  if (a != "") printf "aria2c -j8 + cat %.2f s (%.2fx curl + cat)\n", a, a / c }'

# The joining alone: every part already in the job folder, so the fetch only joins and places.
run="$work/join"
mkdir -p "$run"
jobs="$run/cache/orvelle-local/downloads"
join() {
  mkdir -p "$jobs/$uuid"
  echo 2500 > "$jobs/$uuid/rendition" # the parts are of rendition 2500, as a fetch notes it
  for n in $(seq -f %05g 1 "$parts"); do ln -f "$work/curl-2/$n.ts" "$jobs/$uuid/$n.ts"; done
  settle; local t0; t0=$(now)
  XDG_CACHE_HOME="$run/cache" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" \
    "$orvelle" fetch "$uuid" --library "$run/library-$1" > /dev/null 2>&1
  awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'
}
copy() {
  settle; local t0; t0=$(now)
  cp "$work/curl-2/joined" "$run/copy-$1"
  sync "$run/copy-$1"
  awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'
}
j1=$(join 1); p1=$(copy 1); j2=$(join 2); p2=$(copy 2)
awk -v j1="$j1" -v j2="$j2" -v p1="$p1" -v p2="$p2" -v size="$size" 'BEGIN {
  j = (j1 + j2) / 2; p = (p1 + p2) / 2
  printf "joining %.0f MB: orvelle %.2f s, cp + sync %.2f s: %.2fx cp (goal <= 1.5x)\n", size / 1048576, j, p, j / p }'
