#!/usr/bin/env bash
# Start of the app to its library browser filled and drawn, on the scan benchmark's 20,000-file
# library, against `orvelle scan --json` of it (goal: at most the scan + 0.3 s in every run). Timed
# from the kernel's start of the process (the program and its libraries loading included), to
# 10 ms. Each run's figures, and the medians of RUNS; under Xvfb, warm cache.
set -euo pipefail
cd "$(dirname "$0")/.."
files="${FILES:-20000}"
runs="${RUNS:-5}"
build=build/release
[ -x "$build/bench/bench-app" ] || scripts/build release
lib="bench/out/library-$files"
[ -d "$lib" ] || "$build/bench/make-library" "$lib" "$files" > /dev/null
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# The GL driver's shader cache persists between runs, as it does for a user between launches
# (bench-app gives each run a fresh XDG_CACHE_HOME). Under Xvfb the driver is llvmpipe, whose
# first compile of the window's shaders alone takes ~0.4 s; the warm-up run below fills it.
export MESA_SHADER_CACHE_DIR="$PWD/bench/out/mesa-shader-cache"
mkdir -p "$MESA_SHADER_CACHE_DIR"
scans=(); starts=()
"$build/OrvelleLocal/cli/orvelle" scan "$lib" --json > /dev/null
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x900x24" "$build/bench/bench-app" start "$lib" > /dev/null 2>&1
for _ in $(seq "$runs"); do
  t=$(date +%s%N); "$build/OrvelleLocal/cli/orvelle" scan "$lib" --json > /dev/null; scans+=($(( ($(date +%s%N) - t) / 1000000 )))
  starts+=("$(dbus-run-session -- xvfb-run -a -s "-screen 0 1280x900x24" "$build/bench/bench-app" start "$lib" 2>/dev/null | awk '/exec-to-browse/ {print $2}')")
  echo "run: scan ${scans[-1]} ms, app start ${starts[-1]} ms: scan + $((starts[-1] - scans[-1])) ms"
done
s=$(printf '%s\n' "${scans[@]}" | median); a=$(printf '%s\n' "${starts[@]}" | median)
echo "library of $files files: orvelle scan --json $s ms, app start to the browser drawn $a ms: scan + $((a - s)) ms (goal: scan + 300 ms in every run)"
