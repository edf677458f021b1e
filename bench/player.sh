#!/usr/bin/env bash
# The player on the 300 s 1080p lesson (bench/make-stream.sh) in a 1280x720 window under Xvfb with
# software OpenGL, with mpv's null audio output: open to first frame and seek to first frame
# (medians of 10, through the lesson server), then CPU and memory over 20 s at 1x against
# `mpv --vo=gpu --ao=null` on the same file in a window of the same size. Three runs of each,
# alternating. Needs the mpv program for the comparison (apt-get install mpv).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/release/bench/bench-app ] || scripts/build release
bench/make-stream.sh
big="$PWD/bench/out/big.ts"
export MESA_SHADER_CACHE_DIR="$PWD/bench/out/mesa-shader-cache" ORVELLE_AUDIO_OUTPUT=null
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
seconds=20
for run in 1 2 3; do
  echo "run $run: the app"
  dbus-run-session -- xvfb-run -a -s "-screen 0 1280x900x24" build/release/bench/bench-app player "$big" "$seconds" 2>&1 \
    | grep -E "^(before|playing|seek|open)"
  if command -v mpv > /dev/null; then
    # mpv's own window and renderer; CPU over the same stretch (its start-up included).
    xvfb-run -a -s "-screen 0 1280x900x24" /usr/bin/time -f "mpv: %U s user + %S s system over %e s, peak RSS %M KB" \
      mpv --no-config --really-quiet --vo=gpu --gpu-context=x11egl --ao=null --geometry=1280x720 --start=5 --length="$seconds" "$big" 2>&1 \
      | grep -E "^mpv:"
  fi
done
