/*
 * Forwards volume reads and writes to one process-wide player pointer, which empties itself when
 * that player is destroyed.
 */
#include "SystemVolume.h"

#include "MediaPlayer.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace orvelle::SystemVolume {

namespace {

QPointer<MediaPlayer>& host()
{
    static QPointer<MediaPlayer> player;
    return player;
}

} // namespace

void attach(MediaPlayer* player)
{
    host() = player;
}

void detach(MediaPlayer* player)
{
    // A player that another has already replaced must not detach its successor.
    if (host() == player)
        host().clear();
}

void set(double value)
{
    // std::clamp would let NaN through, so non-finite values become 0.
    if (MediaPlayer* player = host())
        player->setVolume(std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0);
}

double level()
{
    const MediaPlayer* player = host();
    return player ? player->volume() : 1.0;
}

} // namespace orvelle::SystemVolume
