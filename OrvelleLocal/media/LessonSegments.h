#pragma once

#include <QString>

#include <optional>
#include <stop_token>
#include <vector>

namespace orvelle {

// Where a transport-stream lesson can be cut for a byte-range playlist: segments of about ten
// seconds that start at key frames (at the program tables just before them when there are any)
// and tile the file from its first byte to its last. Players seek by fetching one segment instead
// of re-reading the file from the start.
struct LessonSegments
{
    static constexpr double targetSeconds = 10.0;

    struct Segment
    {
        qint64 offset = 0;
        qint64 length = 0;
        double seconds = 0;
        friend bool operator==(const Segment&, const Segment&) = default;
    };
    // Absent when the file cannot be read, has no video key frame, or the scan was stopped.
    [[nodiscard]] static std::optional<std::vector<Segment>> scan(const QString& path, std::stop_token stop = {});
};

} // namespace orvelle
