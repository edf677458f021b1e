#pragma once

namespace orvelle {

class MediaPlayer;

// The output volume the player's drag gesture and the media controls set: the volume of the
// player on screen (the host), one per process.
namespace SystemVolume {

// The player whose output is the volume; none detaches it.
void attach(MediaPlayer* host);
void detach(MediaPlayer* host);
// Clamped to [0, 1]; with no player nothing happens.
void set(double value);
// 1 with no player.
[[nodiscard]] double level();

} // namespace SystemVolume

} // namespace orvelle
