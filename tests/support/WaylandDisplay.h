#pragma once

#include <QString>
#include <QtGlobal>

namespace orvelle::testing {

// Called before a test program moves its runtime folder (XDG_RUNTIME_DIR) to one of its own: the
// Wayland compositor's socket, named relative to the old one, stays reachable for the program and
// for what it starts (the card host).
inline void keepWaylandDisplay()
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty() && !wayland.startsWith(QLatin1Char('/')))
        qputenv("WAYLAND_DISPLAY", (qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + wayland).toUtf8());
}

} // namespace orvelle::testing
