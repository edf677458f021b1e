#!/bin/sh
# Runs a command on the current X display with a real window manager (openbox) managing its
# windows, as a desktop session has; openbox also takes the windows the command made first.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
