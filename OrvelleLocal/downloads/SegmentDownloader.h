#pragma once

#include "background/BackgroundJournal.h"
#include "background/BackgroundTransfer.h"
#include "background/DownloadError.h"
#include "DownloadTask.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/InterruptibleSleep.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <variant>

namespace orvelle {

class LessonJoin;

// Fetches one lesson from the CDN into the library: picks the rendition by the user's order, finds
// its part count, fetches the missing parts eight at a time through the background transfer
// service (parts on disk from an earlier attempt are reused), joins them as they arrive and places
// the file.
// Blocking; call it off the main thread. A stop request cancels it.
class SegmentDownloader
{
public:
    struct Progress
    {
        enum class Phase
        {
            Downloading,
            Remuxing
        };
        Phase phase = Phase::Downloading;
        qint64 segmentsDone = 0;
        qint64 segmentsTotal = 0;
        qint64 bytes = 0;
        friend bool operator==(const Progress&, const Progress&) = default;
    };
    struct Outcome
    {
        QString path;
        QString qualityLabel;
        qint64 bytes = 0;
        qint64 segments = 0;
    };
    // A DownloadError, or another failure in its own words.
    struct Failure
    {
        std::optional<DownloadError> error;
        QString message;
        [[nodiscard]] QString description() const { return error ? error->description() : message; }
        [[nodiscard]] bool cancelled() const { return error && error->kind == DownloadError::Kind::Cancelled; }
    };
    // What a probe of one resource learnt: only an HTTP answer says whether it exists.
    enum class Probe
    {
        Exists,
        Missing,
        NoAnswer
    };
    // Places a test can hold a lesson at, to meet it mid-join or just after it was placed.
    struct Hooks
    {
        std::function<void(qint64 part)> joining; // before part `part` is appended
        std::function<void()> flushing;           // every part joined, before the final flush
        std::function<void(const QString& path)> placed;
    };

    static constexpr int window = 8;
    // Answers from the CDN are kept this long: a hiccup is not remembered for the process's life.
    static constexpr std::chrono::minutes cacheLifetime{10};
    static constexpr qint64 probeLimit = 20000;
    static constexpr std::chrono::seconds probeTimeout{20};
    static constexpr double silence[3] = {30, 60, 120};

    SegmentDownloader(QString cdnBase, HttpClient& http, BackgroundTransfer& transfer, BackgroundJournal& journal, Sleeper sleep,
                      const Clock& clock = SystemClock::shared());
    Hooks hooks;

    [[nodiscard]] std::variant<Outcome, Failure> download(const DownloadRequest& request, const std::optional<QString>& requestedQuality,
                                                          const QStringList& priority, const QString& scratchRoot,
                                                          const QString& destinationRoot,
                                                          const std::function<void(const Progress&)>& onProgress,
                                                          std::stop_token stop = {});
    // The renditions the CDN holds, best first, and those it did not answer for.
    struct Renditions
    {
        QStringList found;
        QStringList unanswered;
    };
    [[nodiscard]] Renditions availableQualities(const QString& uuid, std::stop_token stop = {});
    [[nodiscard]] std::variant<qint64, Failure> segmentCount(const QString& uuid, qint64 qualityId, qint64 durationSec,
                                                             std::stop_token stop = {});
    [[nodiscard]] QString partUrl(const QString& uuid, qint64 qualityId, qint64 n) const;
    [[nodiscard]] Probe head(const QString& url, std::stop_token stop = {});
    // The joined file's place in the library has a twin under another extension: removed.
    static void discardStaleSiblings(const QString& destination);

    // A placed lesson's job folder keeps a note of where it went (and nothing else) until the queue
    // has recorded the lesson as ready on the disk, so a process killed in between never fetches
    // it again. The outcome a note vouches for: the lesson still in place, of the size it was
    // placed with, the joined file no longer in the job folder.
    [[nodiscard]] static QString placedNote(const QString& jobDir) { return jobDir + QStringLiteral("/placed"); }
    [[nodiscard]] static std::optional<Outcome> placedEarlier(const QString& jobDir);
    // The lesson's record is safe: its job folder goes.
    static void release(const QString& scratchRoot, const QString& uuid);

private:
    std::variant<qint64, Failure> fetchParts(const QString& uuid, qint64 qualityId, qint64 total, const QString& jobDir, LessonJoin& join,
                                             const std::function<void(const Progress&)>& onProgress, std::stop_token stop);
    std::variant<qint64, Failure> partSize(qint64 n, BackgroundTransfer::Id task, const QString& uuid, qint64 qualityId,
                                           const QString& jobDir, std::stop_token stop);
    // Parts of another rendition than `qualityId` are dropped before they could be joined in.
    static void keepOnlyRendition(const QString& jobDir, qint64 qualityId);
    template <typename T> struct Cached
    {
        T value;
        std::chrono::milliseconds at;
    };

    const QString cdnBase;
    HttpClient& http;
    BackgroundTransfer& transfer;
    BackgroundJournal& journal;
    Sleeper sleep;
    const Clock& clock;
    std::mutex cacheLock;
    QHash<QString, Cached<QStringList>> qualityCache;
    QHash<QString, Cached<qint64>> countCache;
};

} // namespace orvelle
