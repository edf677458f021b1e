#pragma once

#include "platform/Clock.h"
#include "platform/UniqueFd.h"
#include "SegmentDownloader.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace orvelle {

// A lesson's joined file, built while its parts arrive so each byte is written once: the part
// that is next is appended at once (straight from memory when the transfer hands it over). A part
// ahead of a gap waits in memory while the gap is a few parts wide (it nearly always is a part
// still arriving) and as a part file beyond that; a part file goes once appended, and parts still
// waiting in memory are written as part files when the join ends unfinished (paused, failed).
//
// What is on disk says how far the join got. Each append adds a line to a size log (part, size),
// which a later attempt reads back: after a kill every logged part is whole in the joined file.
// Every so often the file is flushed and a record written (the part it ends at, its length, each
// part's size): what the record lists is on the disk even after a power cut, and the log beyond it
// is believed only as far as the file's length reaches (file systems lengthen a file on the disk
// only once its data is there). A part file that is still there for a joined part must have the
// size it was appended with; the first that does not is fetched again and the join rebuilt from it.
//
// Part files and the log are left to the page cache: a kill keeps them, a power cut may not. The
// job folder names the machine's start (boot id) they were written in; a join opened after another
// start believes only its record and fetches waiting parts again.
//
// Files in the job folder: "merged-{total}.ts.part" (the joined file while it grows),
// "merged-{total}.ts.joined" (the record), "merged-{total}.ts.log" (the size log) and "boot".
// Safe to use from two threads: the fetch's, and the transfers' delegate that calls take().
class LessonJoin
{
public:
    using Failure = SegmentDownloader::Failure;
    // Write-back of the joined file starts every this many bytes, so a flush waits only for what
    // came since. A record (each waits for a flush) is written every this many bytes, or this long
    // after the last one, which bounds what a power cut can cost.
    static constexpr qint64 writeBackEvery = 8 << 20;
    static constexpr qint64 recordEvery = 32 << 20;
    static constexpr std::chrono::seconds recordAfter{10};
    // Parts ahead of a gap held in memory at most (a window of transfers' worth).
    static constexpr qsizetype heldParts = 16;
    static constexpr qint64 heldBytes = 64 << 20;

    LessonJoin(QString jobDir, qint64 total, const Clock& clock = SystemClock::shared());
    ~LessonJoin();
    LessonJoin(const LessonJoin&) = delete;
    LessonJoin& operator=(const LessonJoin&) = delete;

    [[nodiscard]] static QString partPath(const QString& jobDir, qint64 n);
    [[nodiscard]] QString joinedPath() const;
    [[nodiscard]] QString recordPath() const;
    [[nodiscard]] QString logPath() const;
    // The start of the machine (boot id) the job folder's unflushed files were written in.
    [[nodiscard]] QString bootPath() const;
    [[nodiscard]] static QByteArray currentBoot();

    // Opens the joined file: keeps the prefix the record and the log vouch for, rebuilds from the
    // first part in doubt, and appends the parts already waiting on disk after it.
    std::optional<Failure> open(std::stop_token stop = {});
    // Part `n` lies in the job folder (or was taken): appended now if it is next, with the waiting
    // parts after it.
    std::optional<Failure> arrived(qint64 n, std::stop_token stop = {});
    // Part `n`'s bytes, from memory: appended if it is the next part, held if there is room
    // (true); else left to be written as a part file (false).
    bool take(qint64 n, const QByteArray& bytes);
    // The transfer of part `n` reported `bytes` received: the joined lesson is checked against it.
    void reported(qint64 n, qint64 bytes);
    // Every part joined: flushes the tail, checks the length against the parts and moves the file
    // to `merged`; the record, the log and the part files go.
    std::optional<Failure> finish(const QString& merged, std::stop_token stop = {});

    // Parts present (joined or waiting) and their bytes.
    [[nodiscard]] bool present(qint64 n) const;
    [[nodiscard]] qint64 presentParts() const;
    [[nodiscard]] qint64 presentBytes() const;
    [[nodiscard]] qint64 joined() const;
    [[nodiscard]] qint64 joinedBytes() const;
    // The first part joined again because its record and its file disagreed, if any.
    [[nodiscard]] std::optional<qint64> rebuiltFrom() const;

    // Called before part `n` is appended (a test holds the join there, or copies its folder).
    std::function<void(qint64 n)> beforeAppend;
    // Called before the joined file's final flush.
    std::function<void()> beforeFlush;

private:
    [[nodiscard]] qint64 joinedParts() const { return qint64(sizes.size()); }
    std::optional<Failure> appendWaiting(std::stop_token stop);
    std::optional<Failure> append(qint64 n);
    // Logs part `joined() + 1` of `size` bytes, just written at the file's end, as joined.
    std::optional<Failure> appended(qint64 size);
    std::optional<Failure> record();
    void readRecord();
    void readLog(qint64 fileLength);
    void drop(qint64 fromPart);
    std::optional<Failure> appendHeld(qint64 n);
    void keepHeld();

    const QString jobDir;
    const qint64 total;
    const Clock& clock;
    mutable std::mutex lock;
    UniqueFd joinedFile;
    UniqueFd logFile;
    std::vector<qint64> sizes;         // of the joined parts, in order
    qint64 length = 0;                 // of the joined file: the sum of `sizes`
    std::map<qint64, qint64> waiting;  // parts on disk ahead of the joined ones, with their sizes
    std::map<qint64, QByteArray> held; // parts in memory ahead of the joined ones
    qint64 heldSize = 0;
    qint64 recordedLength = 0;
    qint64 recordParts = 0; // the parts the record on disk lists
    std::chrono::milliseconds recordedAt{0};
    qint64 writtenBack = 0; // write-back started up to here
    std::optional<qint64> rebuilt;
    std::map<qint64, qint64> received; // part sizes as the transfers of this attempt reported them
};

} // namespace orvelle
