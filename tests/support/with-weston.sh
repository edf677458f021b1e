#!/bin/sh
# Runs a command as a client of a Wayland compositor (weston) of its own, Qt on Wayland, in a home
# of its own. Exits 77 (skipped) where weston is not installed.
#   with-weston.sh COMMAND...        headless: no seat at all (no keyboard, no focus)
#   with-weston.sh --seat COMMAND... in a window of the X display: a seat with a keyboard and
#                                    a pointer, and focus, as in a desktop session
command -v weston >/dev/null 2>&1 || { echo "weston is not installed: skipped"; exit 77; }
backend=headless-backend.so
if [ "$1" = "--seat" ]; then
    shift
    [ -n "$DISPLAY" ] || { echo "--seat needs an X display (xvfb-run): skipped"; exit 77; }
    backend=x11-backend.so
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
mkdir -p "$runtime/home"
export XDG_RUNTIME_DIR="$runtime" HOME="$runtime/home" XDG_CONFIG_HOME="$runtime/home/.config" \
    XDG_DATA_HOME="$runtime/home/.local/share" XDG_CACHE_HOME="$runtime/home/.cache"
weston --backend=$backend --socket=wayland-test --idle-time=0 >"$runtime/weston.log" 2>&1 &
compositor=$!
# The socket appears once the compositor listens.
tries=0
while [ ! -S "$runtime/wayland-test" ] && [ $tries -lt 200 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
# Qt must not fall back to the X display the compositor draws into.
env -u DISPLAY WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "$@"
rc=$?
kill "$compositor" 2>/dev/null
wait "$compositor" 2>/dev/null
rm -rf "$runtime"
exit $rc
