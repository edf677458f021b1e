#pragma once

#include <QByteArray>

namespace orvelle {

// One demultiplexed access unit. Video payloads are length-prefixed NAL units (4-byte big-endian
// lengths, parameter sets lifted out); audio payloads are raw AAC frames without ADTS headers.
// Times are 90 kHz ticks.
struct TSSample
{
    enum class Kind
    {
        Video,
        Audio
    };
    Kind kind = Kind::Video;
    QByteArray payload;
    qint64 pts = 0;
    qint64 dts = 0;
    bool isSync = false;

    friend bool operator==(const TSSample&, const TSSample&) = default;
};

} // namespace orvelle
