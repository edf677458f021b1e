#pragma once

#include "TSDemuxer.h"

#include <variant>

namespace orvelle {

// The decoder configurations and earliest decode time of a transport stream, from its first bytes.
struct TSStreamProbe
{
    static constexpr qint64 window = 2 * 1024 * 1024;

    struct Result
    {
        std::optional<TSVideoConfig> video;
        std::optional<TSAudioConfig> audio;
        qint64 base = 0; // smallest decode time seen, 90 kHz ticks
    };
    [[nodiscard]] static std::variant<Result, TSDemuxer::Failure> run(const QString& path, qint64 window = TSStreamProbe::window);
};

} // namespace orvelle
