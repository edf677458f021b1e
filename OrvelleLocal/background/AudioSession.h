#pragma once

namespace orvelle {

// How the player's audio is set up when its screen opens: playback of a film, routed to AirPlay and
// Bluetooth receivers where the platform has them. On the desktop the audio output does this.
struct AudioSession
{
    static constexpr const char* category = "playback";
    static constexpr const char* mode = "moviePlayback";
    static constexpr bool allowAirPlay = true;
    static constexpr bool allowBluetoothA2DP = true;
};

} // namespace orvelle
