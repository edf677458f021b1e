#!/bin/sh
# Runs a command as a client of a headless Wayland compositor (weston) of its own, Qt on Wayland,
# in a home of its own. Exits 77 (skipped) where weston is not installed.
command -v weston >/dev/null 2>&1 || { echo "weston is not installed: skipped"; exit 77; }
runtime=$(mktemp -d)
chmod 700 "$runtime"
mkdir -p "$runtime/home"
export XDG_RUNTIME_DIR="$runtime" HOME="$runtime/home" XDG_CONFIG_HOME="$runtime/home/.config" \
    XDG_DATA_HOME="$runtime/home/.local/share" XDG_CACHE_HOME="$runtime/home/.cache"
weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 >"$runtime/weston.log" 2>&1 &
compositor=$!
# The socket appears once the compositor listens.
tries=0
while [ ! -S "$runtime/wayland-test" ] && [ $tries -lt 200 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "$@"
rc=$?
kill "$compositor" 2>/dev/null
wait "$compositor" 2>/dev/null
rm -rf "$runtime"
exit $rc
