#pragma once

#include "platform/Clock.h"
#include "SegmentDownloader.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <vector>

namespace orvelle {

// A lesson's joined file, built while its parts arrive so each byte is written once: a part that
// comes in order is appended at once, a part ahead of a gap waits as a part file until the gap
// fills. What is joined is recorded (the part it ends at, its length, each part's size) only once
// it is on the disk, and a part file is removed only once the record covers it; a later attempt
// keeps what the record vouches for, drops the rest and appends again from the part files still
// there, so a kill at any moment costs no part that was whole on disk.
//
// Files in the job folder: "merged-{total}.ts.part" (the joined file while it grows) and
// "merged-{total}.ts.joined" (its record). Used by one thread.
class LessonJoin
{
public:
    using Failure = SegmentDownloader::Failure;
    // Write-back of the joined file starts every this many bytes, so a flush waits only for what
    // came since. A record (each waits for a flush) is written every this many bytes, or this long
    // after the last one: part files it covers go before the system writes them back on its own
    // (after 30 s), so on a slow line too their bytes reach the disk only in the joined file.
    static constexpr qint64 writeBackEvery = 8 << 20;
    static constexpr qint64 recordEvery = 32 << 20;
    static constexpr std::chrono::seconds recordAfter{10};

    LessonJoin(QString jobDir, qint64 total, const Clock& clock = SystemClock::shared());
    ~LessonJoin();
    LessonJoin(const LessonJoin&) = delete;
    LessonJoin& operator=(const LessonJoin&) = delete;

    [[nodiscard]] static QString partPath(const QString& jobDir, qint64 n);
    [[nodiscard]] QString joinedPath() const;
    [[nodiscard]] QString recordPath() const;

    // Opens the joined file: keeps the prefix its record vouches for, rebuilds from the first part
    // whose record and file disagree, and appends the parts already waiting on disk after it.
    std::optional<Failure> open(std::stop_token stop = {});
    // Part `n` lies in the job folder: appended now if it is next, with the waiting parts after it.
    std::optional<Failure> arrived(qint64 n, std::stop_token stop = {});
    // Every part joined: flushes the tail, checks the length against the parts and moves the file
    // to `merged`; the record and the part files go.
    std::optional<Failure> finish(const QString& merged, std::stop_token stop = {});

    // The first part joined again because its record and its file disagreed, if any.
    [[nodiscard]] std::optional<qint64> rebuiltFrom() const { return rebuilt; }
    // Parts present (joined or waiting) and their bytes.
    [[nodiscard]] bool present(qint64 n) const;
    [[nodiscard]] qint64 presentParts() const { return joined() + qint64(waiting.size()); }
    [[nodiscard]] qint64 presentBytes() const;
    [[nodiscard]] qint64 joined() const { return qint64(sizes.size()); }
    [[nodiscard]] qint64 joinedBytes() const { return length; }

    // Called before part `n` is appended (a test holds the join there).
    std::function<void(qint64 n)> beforeAppend;
    // Called before the joined file's final flush.
    std::function<void()> beforeFlush;

private:
    std::optional<Failure> appendWaiting(std::stop_token stop);
    std::optional<Failure> append(qint64 n);
    std::optional<Failure> record();
    void readRecord();
    [[nodiscard]] Failure storageFailure(const QString& what) const;

    const QString jobDir;
    const qint64 total;
    const Clock& clock;
    int fd = -1;
    std::vector<qint64> sizes;        // of the joined parts, in order
    qint64 length = 0;                // of the joined file: the sum of `sizes`
    std::map<qint64, qint64> waiting; // parts on disk ahead of the joined ones, with their sizes
    qint64 recordedParts = 0;         // the record covers this many parts
    qint64 recordedLength = 0;
    std::chrono::milliseconds recordedAt{0};
    qint64 writtenBack = 0; // write-back started up to here
    std::optional<qint64> rebuilt;
};

} // namespace orvelle
