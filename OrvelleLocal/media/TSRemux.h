#pragma once

#include "TSAudioConfig.h"
#include "TSDemuxer.h"

#include <QString>

#include <functional>
#include <variant>

namespace orvelle {

// Repackages a transport-stream lesson (H.264, optionally AAC) into an MP4 without re-encoding:
// samples are re-timed onto a zero-based timeline and written through the MP4 writer. Blocking;
// call it off the main thread.
struct TSRemux
{
    struct Failure
    {
        enum class Kind
        {
            Writer,
            NoVideo,
            UnusableVideo,
            UnusableAudio,
            Cancelled
        };
        Kind kind = Kind::Writer;
        QString detail; // for Writer
        [[nodiscard]] QString message() const;
        friend bool operator==(const Failure&, const Failure&) = default;
    };
    // Any way a remux can fail: its own failures, an unreadable source (probe), or a file error.
    struct Error
    {
        std::variant<Failure, TSDemuxer::Failure, QString> cause;
        [[nodiscard]] QString message() const;
        [[nodiscard]] bool isCancelled() const;
    };

    static constexpr qint64 chunkSize = 4 * 1024 * 1024;
    static constexpr int queueLimit = 96;

    // Seconds of what was written, or why nothing was. Nothing is left at `destination` on failure.
    [[nodiscard]] static std::variant<double, Error> toMP4(const QString& source, const QString& destination,
                                                           const std::function<void(double)>& progress,
                                                           const std::function<bool()>& cancelled);
    // The MPEG-4 ES descriptor (an esds body) around the two-byte AudioSpecificConfig.
    [[nodiscard]] static QByteArray esdsCookie(const TSAudioConfig& config);
};

} // namespace orvelle
