#pragma once

#include <QString>

#include <optional>
#include <stop_token>
#include <vector>

namespace orvelle {

// Where a transport-stream lesson can be cut for a byte-range playlist: segments of about ten
// seconds that start at key frames (at the program tables just before them when there are any)
// and tile the file from its first byte to its last. Players seek by fetching one segment instead
// of re-reading the file from the start. Where the timestamps go back or jump (lessons joined end to
// end, a rendition with a discontinuity), a segment starts at the jump and is marked, so each run of
// timestamps is timed on its own.
struct LessonSegments
{
    static constexpr double targetSeconds = 10.0;

    struct Segment
    {
        qint64 offset = 0;
        qint64 length = 0;
        double seconds = 0;
        bool discontinuity = false; // its timestamps do not follow on from the segment before
        friend bool operator==(const Segment&, const Segment&) = default;
    };
    // Video timestamps of neighbouring frames further apart than this are a jump.
    static constexpr double jumpSeconds = 2.0;
    // Absent when the file cannot be read, has no video key frame, or the scan was stopped, and
    // when a jump lands on a frame that is not a key frame (nothing can be cut there).
    [[nodiscard]] static std::optional<std::vector<Segment>> scan(const QString& path, std::stop_token stop = {});
};

} // namespace orvelle
