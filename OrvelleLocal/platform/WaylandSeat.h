#pragma once

#include <optional>

namespace orvelle {

// Whether the Wayland compositor the app is about to use offers a seat (the keyboard, pointer and
// touch of a session). Qt 6.4's Wayland text input crashes at the first text field when there is
// no seat (headless compositors have none), so main() chooses another input method for such a
// compositor before Qt starts.
struct WaylandSeat
{
    // Nothing when no Wayland display is to be had (an X11 session, no libwayland-client), or when
    // the compositor handed the app a socket of its own (WAYLAND_SOCKET), which only Qt may use.
    [[nodiscard]] static std::optional<bool> offered();
    // Called before QGuiApplication exists: on a compositor without a seat, and unless the user
    // chose an input method, Qt's compose input method is used. True when it was.
    static bool guardTextInput();
};

} // namespace orvelle
