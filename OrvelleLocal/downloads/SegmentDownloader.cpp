#include "SegmentDownloader.h"

#include "platform/Logging.h"

#include "LessonJoin.h"
#include "TransferWatchdog.h"

#include "planning/DownloadPlan.h"
#include "planning/HlsManifest.h"
#include "planning/QualityPlan.h"
#include "planning/QualityTier.h"
#include "platform/FileMove.h"
#include "platform/JSONFile.h"
#include "platform/JsonWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <condition_variable>
#include <deque>
#include <thread>

namespace orvelle {

namespace {

// Zero for a missing path or a folder as well as for an empty file, so a size of at least 1 means
// a file with content.
qint64 sizeOf(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

SegmentDownloader::Failure error(DownloadError::Kind kind, qint64 index = 0, qint64 status = 0)
{
    return {DownloadError{kind, index, status}, {}};
}

} // namespace

SegmentDownloader::SegmentDownloader(QString cdnBase, HttpClient& http, BackgroundTransfer& transfer, BackgroundJournal& journal,
                                     Sleeper sleep, const Clock& clock)
    : cdnBase(std::move(cdnBase)), http(http), transfer(transfer), journal(journal), sleep(std::move(sleep)), clock(clock)
{
}

// The part number is padded to five digits: part 7 ends in "-00007.ts".
QString SegmentDownloader::partUrl(const QString& uuid, qint64 qualityId, qint64 n) const
{
    return cdnBase + uuid + QStringLiteral("/HIDDEN") + QString::number(qualityId) + QLatin1Char('-') +
           QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')) + QStringLiteral(".ts");
}

// Keeps "the server said no" apart from "nobody answered", because callers may remember the first
// but must not build on the second. A server that refuses HEAD with 405 or 501 is asked again with
// a GET for a single byte.
SegmentDownloader::Probe SegmentDownloader::head(const QString& url, std::stop_token stop)
{
    HttpRequest request = HttpRequest::head(url);
    request.timeout = probeTimeout;
    auto answer = http.send(request, stop);
    if (const auto* r = std::get_if<HttpResponse>(&answer); r && (r->status == 405 || r->status == 501)) {
        HttpRequest ranged = HttpRequest::get(url);
        ranged.timeout = probeTimeout;
        ranged.headers.append(QPair<QByteArray, QByteArray>("Range", "bytes=0-0"));
        answer = http.send(ranged, stop);
    }
    const auto* r = std::get_if<HttpResponse>(&answer);
    // A reply that came in while a stop was requested counts as no answer, so a stopped probe
    // cannot pass for a missing part.
    if (!r || stop.stop_requested())
        return Probe::NoAnswer;
    return r->status >= 200 && r->status <= 399 ? Probe::Exists : Probe::Missing;
}

// A quality counts as available when its part 1 exists. Tiers are probed from the tallest down, so
// the found labels come out in that order.
SegmentDownloader::Renditions SegmentDownloader::availableQualities(const QString& uuid, std::stop_token stop)
{
    {
        // Held for the lookup alone, not across the probes, so a slow CDN does not block other
        // users of the caches.
        std::lock_guard guard(cacheLock);
        if (const auto it = qualityCache.constFind(uuid); it != qualityCache.cend() && clock.monotonic() - it->at < cacheLifetime)
            return {it->value, {}};
    }
    QList<QualityTier> tiers = QualityTier::standard();
    std::stable_sort(tiers.begin(), tiers.end(), [](const QualityTier& a, const QualityTier& b) { return a.height > b.height; });
    Renditions renditions;
    for (const QualityTier& tier : tiers) {
        switch (head(partUrl(uuid, tier.id, 1), stop)) {
        case Probe::Exists:
            renditions.found << tier.label;
            break;
        case Probe::Missing:
            break;
        case Probe::NoAnswer:
            renditions.unanswered << tier.label;
            break;
        }
    }
    // Only what the CDN answered is remembered; a stopped or failed probe is asked again.
    if (renditions.unanswered.isEmpty()) {
        std::lock_guard guard(cacheLock);
        qualityCache.insert(uuid, {renditions.found, clock.monotonic()});
    }
    return renditions;
}

// Takes the count from the playlist if it lists at least one part, and otherwise searches for the
// last part that exists. The search relies on parts being numbered from 1 without gaps.
std::variant<qint64, SegmentDownloader::Failure> SegmentDownloader::segmentCount(const QString& uuid, qint64 qualityId, qint64 durationSec,
                                                                                 std::stop_token stop)
{
    // Cached per quality, since another quality of the same lesson may be cut into a different
    // number of parts.
    const QString key = uuid + QLatin1Char(':') + QString::number(qualityId);
    {
        std::lock_guard guard(cacheLock);
        if (const auto it = countCache.constFind(key); it != countCache.cend() && clock.monotonic() - it->at < cacheLifetime)
            return it->value;
    }
    auto remember = [&](qint64 count) {
        std::lock_guard guard(cacheLock);
        countCache.insert(key, {count, clock.monotonic()});
        return count;
    };
    if (const auto playlist = HlsManifest::url(cdnBase, uuid, qualityId)) {
        HttpRequest request = HttpRequest::get(*playlist);
        request.timeout = probeTimeout;
        request.headers.append(HttpClient::userAgent());
        const auto answer = http.send(request, stop);
        if (const auto* r = std::get_if<HttpResponse>(&answer); r && r->status >= 200 && r->status <= 299) {
            if (const auto listing = HlsManifest::listing(QString::fromUtf8(r->body)); listing && listing->parts >= 1)
                return remember(listing->parts);
        }
    }
    // Probing counts on every answer: a part that did not answer would make the lesson short, so
    // the attempt ends instead (cancelled when it was stopped).
    std::optional<qint64> unanswered;
    // Returns false for an unanswered probe too, so a false result means "missing" only while
    // `unanswered` is empty. The first such part is the one named in the failure.
    auto exists = [&](qint64 n) {
        const Probe probe = head(partUrl(uuid, qualityId, n), stop);
        if (probe == Probe::NoAnswer && !unanswered)
            unanswered = n;
        return probe == Probe::Exists;
    };
    // Reads `unanswered` without a check, so call it only once that is set.
    auto noAnswer = [&] {
        return stop.stop_requested() ? error(DownloadError::Kind::Cancelled) : error(DownloadError::Kind::Segment, *unanswered, -1);
    };
    if (!exists(1))
        return unanswered ? noAnswer() : error(DownloadError::Kind::QualityUnavailable);
    // The first stride is the duration in seconds divided by ten, rounded up: 95 s gives 104 / 10
    // = 10. An unknown or negative duration gives 1.
    qint64 step = std::max<qint64>(1, (std::max<qint64>(durationSec, 0) + 9) / 10);
    // From here on part `lo` exists and `hi`, once set, is taken as missing. With 14 parts and a
    // stride of 10, part 11 exists and part 31 does not; halving then tries 21, 16, 13, 14 and 15
    // and ends with lo = 14.
    qint64 lo = 1, hi = 0;
    for (;;) {
        const qint64 probe = lo + step;
        // Ends the doubling even if parts go on being found: the limit itself can still be
        // counted, nothing above it is probed.
        if (probe > probeLimit) {
            hi = probeLimit + 1;
            break;
        }
        if (!exists(probe)) {
            hi = probe;
            break;
        }
        lo = probe;
        step *= 2;
    }
    // Stops at the first unanswered probe, which would otherwise pull `hi` down as if the part
    // were missing.
    while (hi - lo > 1 && !unanswered) {
        const qint64 mid = (lo + hi) / 2;
        if (exists(mid))
            lo = mid;
        else
            hi = mid;
    }
    if (unanswered)
        return noAnswer();
    return remember(lo);
}

std::variant<qint64, SegmentDownloader::Failure> SegmentDownloader::partSize(qint64 n, BackgroundTransfer::Id task, const QString& uuid,
                                                                             qint64 qualityId, const QString& jobDir, std::stop_token stop)
{
    qint64 status = -1;
    for (int attempt = 1;; ++attempt) {
        const auto outcome = transfer.wait(task, silence[attempt - 1], stop);
        using Kind = BackgroundTransfer::Outcome::Kind;
        if (outcome.kind == Kind::Bytes)
            return outcome.bytes;
        if (stop.stop_requested() || outcome.kind == Kind::Cancelled)
            return error(DownloadError::Kind::Cancelled);
        if (outcome.kind == Kind::Download) {
            const DownloadError& e = outcome.error;
            const bool retry =
                e.kind == DownloadError::Kind::Segment && (e.status == 403 || e.status == 408 || e.status == 429 || e.status >= 500);
            if (!retry)
                return Failure{e, {}};
            status = e.status;
        } else {
            if (TransferWatchdog::isLost(outcome))
                journal.record(QStringLiteral("part %1 hand-over %2 of 3 went unanswered").arg(n).arg(attempt), lcDownloads());
            status = -1;
        }
        if (attempt == 3)
            return error(DownloadError::Kind::Segment, n, status);
        sleep(std::chrono::milliseconds(300 * attempt), stop);
        if (stop.stop_requested())
            return error(DownloadError::Kind::Cancelled);
        const auto next = transfer.start(partUrl(uuid, qualityId, n), BackgroundSegment{uuid, jobDir, n}, stop);
        if (!next)
            return error(DownloadError::Kind::Segment, n, status);
        task = *next;
    }
}

std::variant<qint64, SegmentDownloader::Failure> SegmentDownloader::fetchParts(const QString& uuid, qint64 qualityId, qint64 total,
                                                                               const QString& jobDir, LessonJoin& join,
                                                                               const std::function<void(const Progress&)>& onProgress,
                                                                               std::stop_token stop)
{
    qint64 bytes = join.presentBytes();
    std::deque<qint64> missing;
    for (qint64 n = 1; n <= total; ++n) {
        if (!join.present(n))
            missing.push_back(n);
    }
    const qint64 missingCount = qint64(missing.size());
    qint64 done = total - missingCount;
    auto report = [&] {
        if (onProgress)
            onProgress({Progress::Phase::Downloading, done, total, bytes});
    };
    if (missing.empty()) {
        report();
        return bytes;
    }

    // Eight workers, each starting the next missing part and waiting for it; this thread takes
    // their results in the order they settle, so progress and failures are handled in one place.
    struct Yield
    {
        qint64 n;
        std::variant<qint64, Failure> result;
        qint64 ms;
    };
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<Yield> yields;
    std::stop_source children;
    std::stop_callback forward(stop, [&children] { children.request_stop(); });
    int inFlight = 0, peak = 0;
    QElapsedTimer started;
    started.start();
    QStringList timings;
    std::optional<Failure> failed;

    int workersLeft = 0;
    auto worker = [&](std::stop_token token) {
        // However it ends, the collecting loop below hears that this worker is gone.
        struct Leaving
        {
            std::mutex& lock;
            std::condition_variable& arrived;
            int& left;
            ~Leaving()
            {
                std::lock_guard guard(lock);
                --left;
                arrived.notify_all();
            }
        } leaving{lock, arrived, workersLeft};
        for (;;) {
            qint64 n = 0;
            std::optional<BackgroundTransfer::Id> task;
            QElapsedTimer own;
            {
                // Started under the lock, so parts go out in ascending order.
                std::lock_guard guard(lock);
                if (missing.empty() || token.stop_requested())
                    return;
                n = missing.front();
                missing.pop_front();
                ++inFlight;
                peak = std::max(peak, inFlight);
                own.start();
                task = transfer.start(partUrl(uuid, qualityId, n), BackgroundSegment{uuid, jobDir, n}, token);
            }
            auto result = task ? partSize(n, *task, uuid, qualityId, jobDir, token)
                               : std::variant<qint64, Failure>(error(DownloadError::Kind::Cancelled));
            std::lock_guard guard(lock);
            --inFlight;
            yields.push_back({n, std::move(result), own.elapsed()});
            arrived.notify_all();
        }
    };
    const int workers = int(std::min<qint64>(window, missingCount));
    std::vector<std::jthread> running;
    running.reserve(std::size_t(workers));
    if (stop.stop_requested()) {
        failed = error(DownloadError::Kind::Cancelled);
    } else {
        workersLeft = workers;
        for (int i = 0; i < workers; ++i)
            running.emplace_back([&worker, token = children.get_token()] { worker(token); });
        journal.record(QStringLiteral("handed over %1 of %2 missing parts").arg(workers).arg(missingCount), lcDownloads());
        report();
    }

    while (!failed && done < total) {
        Yield y;
        {
            std::unique_lock guard(lock);
            arrived.wait(guard, [&] { return !yields.empty() || workersLeft == 0; });
            if (yields.empty()) {
                // Every worker stopped before its part: only a cancellation does that.
                failed = error(DownloadError::Kind::Cancelled);
                break;
            }
            y = std::move(yields.front());
            yields.pop_front();
        }
        if (const auto* f = std::get_if<Failure>(&y.result)) {
            failed = *f;
            break;
        }
        join.reported(y.n, std::get<qint64>(y.result));
        // Joined as it arrives, while the other parts are still on their way.
        if (auto f = join.arrived(y.n, stop)) {
            failed = std::move(*f);
            break;
        }
        ++done;
        bytes += std::get<qint64>(y.result);
        if (timings.size() < 6)
            timings << QString::number(y.ms);
        report();
        if (done % 8 == 0)
            journal.record(QStringLiteral("%1/%2 parts landed").arg(done).arg(total), lcDownloads());
        if (stop.stop_requested())
            failed = error(DownloadError::Kind::Cancelled);
    }
    children.request_stop();
    running.clear(); // joins every worker
    if (failed)
        return *failed;
    const qint64 ms = started.elapsed();
    journal.record(QStringLiteral("%1 parts in %2 ms (%3 ms/part, window %4 of 8, first settles %5 ms)")
                       .arg(missingCount)
                       .arg(ms)
                       .arg(ms / std::max<qint64>(missingCount, 1))
                       .arg(peak)
                       .arg(timings.join(QLatin1Char('/'))),
                   lcDownloads());
    return bytes;
}

void SegmentDownloader::keepOnlyRendition(const QString& jobDir, qint64 qualityId)
{
    const QString note = BackgroundSegment::renditionNote(jobDir);
    const QByteArray mine = QByteArray::number(qualityId);
    std::lock_guard guard(BackgroundSegment::jobFolderLock());
    QFile file(note);
    if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == mine)
        return;
    file.close();
    // Parts of unknown or other rendition: joined with these they would make a broken lesson.
    const QDir folder(jobDir);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
    if (QFileInfo(jobDir).isDir()) // not made again after a cancel removed it
        JSONFile::save(mine + '\n', note, JSONFile::Durability::Replaced);
}

// Removes files that share the destination's name up to the last dot: beside "a.b.ts", "a.b.mp4"
// goes and "a.ts" stays.
void SegmentDownloader::discardStaleSiblings(const QString& destination)
{
    const QFileInfo info(destination);
    const QString stem = info.completeBaseName();
    const QDir folder = info.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (name == info.fileName())
            continue;
        if (QFileInfo(name).completeBaseName() == stem)
            QFile::remove(folder.filePath(name));
    }
}

std::optional<SegmentDownloader::Outcome> SegmentDownloader::placedEarlier(const QString& jobDir)
{
    const QJsonObject note = QJsonDocument::fromJson(JSONFile::read(placedNote(jobDir))).object();
    const Outcome placed{note.value(QLatin1String("path")).toString(), note.value(QLatin1String("quality")).toString(),
                         note.value(QLatin1String("bytes")).toInteger(-1), note.value(QLatin1String("segments")).toInteger(-1)};
    if (placed.path.isEmpty() || placed.qualityLabel.isEmpty() || placed.bytes < 1 || placed.segments < 1)
        return std::nullopt;
    if (QFileInfo::exists(jobDir + QStringLiteral("/merged-%1.ts").arg(placed.segments)))
        return std::nullopt; // killed before the move: the joined file is placed again
    const QFileInfo there(placed.path);
    if (!there.isFile() || there.size() != placed.bytes)
        return std::nullopt;
    return placed;
}

void SegmentDownloader::release(const QString& scratchRoot, const QString& uuid)
{
    std::lock_guard guard(BackgroundSegment::jobFolderLock());
    QDir(scratchRoot + QLatin1Char('/') + uuid).removeRecursively();
}

std::variant<SegmentDownloader::Outcome, SegmentDownloader::Failure>
SegmentDownloader::download(const DownloadRequest& request, const std::optional<QString>& requestedQuality, const QStringList& priority,
                            const QString& scratchRoot, const QString& destinationRoot,
                            const std::function<void(const Progress&)>& onProgress, std::stop_token stop)
{
    const QString jobDir = scratchRoot + QLatin1Char('/') + request.uuid;
    // Placed by an attempt that ended before its queue recorded it: it is in the library (unless
    // another rendition is asked for now).
    if (auto placed = placedEarlier(jobDir); placed && (!requestedQuality || *requestedQuality == placed->qualityLabel)) {
        if (onProgress)
            onProgress({Progress::Phase::Remuxing, placed->segments, placed->segments, placed->bytes});
        return *placed;
    }
    const Renditions renditions = availableQualities(request.uuid, stop);
    if (stop.stop_requested())
        return error(DownloadError::Kind::Cancelled);
    const auto label = QualityPlan::pick(requestedQuality, priority, renditions.found);
    // A rendition the CDN did not answer for might have been the one to pick: rather than quietly
    // taking another (or none), the attempt fails and a later one asks again.
    if (!renditions.unanswered.isEmpty() &&
        QualityPlan::pick(requestedQuality, priority, renditions.found + renditions.unanswered) != label)
        return error(DownloadError::Kind::Segment, 1, -1);
    if (!label)
        return error(DownloadError::Kind::QualityUnavailable);
    const auto tier = QualityTier::byLabel(*label);
    if (!tier)
        return error(DownloadError::Kind::QualityUnavailable);
    const auto counted = segmentCount(request.uuid, tier->id, request.durationSec, stop);
    if (const auto* f = std::get_if<Failure>(&counted))
        return *f;
    const qint64 total = std::get<qint64>(counted);

    if (stop.stop_requested()) // stopped before anything is written for it
        return error(DownloadError::Kind::Cancelled);
    QDir().mkpath(jobDir);
    keepOnlyRendition(jobDir, tier->id);
    const QString merged = jobDir + QStringLiteral("/merged-%1.ts").arg(total);
    auto report = [&](Progress::Phase phase, qint64 bytes) {
        if (onProgress)
            onProgress({phase, total, total, bytes});
    };
    if (sizeOf(merged) >= 1) {
        report(Progress::Phase::Downloading, sizeOf(merged));
        report(Progress::Phase::Remuxing, sizeOf(merged));
    } else {
        LessonJoin join(jobDir, total, clock);
        join.beforeAppend = hooks.joining;
        join.beforeFlush = hooks.flushing;
        if (const auto f = join.open(stop))
            return *f;
        // Parts that come in order go straight from the transfer into the joined file.
        transfer.setJoiner(jobDir, [&join](qint64 n, const QByteArray& bytes) { return join.take(n, bytes); });
        struct Unregister
        {
            BackgroundTransfer& transfer;
            const QString& jobDir;
            ~Unregister() { transfer.setJoiner(jobDir, {}); }
        } unregister{transfer, jobDir};
        if (const auto from = join.rebuiltFrom())
            journal.record(QStringLiteral("part %1 did not match what was joined of it: joined again from it").arg(*from), lcDownloads());
        if (join.joined() > 0)
            journal.record(QStringLiteral("resumed with %1 of %2 parts joined").arg(join.joined()).arg(total), lcDownloads());
        const auto fetched = fetchParts(request.uuid, tier->id, total, jobDir, join, onProgress, stop);
        if (const auto* f = std::get_if<Failure>(&fetched))
            return *f;
        const qint64 bytes = std::get<qint64>(fetched);
        report(Progress::Phase::Remuxing, bytes);
        if (const auto f = join.finish(merged, stop))
            return *f;
        report(Progress::Phase::Remuxing, bytes);
    }

    const QStringList components = DownloadPlan::folder({request.kind, request.title, request.role, request.category, request.courseTitle});
    QString root = destinationRoot;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    const QString name = DownloadPlan::lessonFileName(request.number, request.title, *label, root, components);
    const QString folder = root + QLatin1Char('/') + components.join(QLatin1Char('/'));
    const QString destination = folder + QLatin1Char('/') + name;
    // The last moment a stop holds the lesson back: past it, the lesson is in the library.
    if (stop.stop_requested())
        return error(DownloadError::Kind::Cancelled);
    if (!QDir().mkpath(folder))
        return error(DownloadError::Kind::Storage);
    // Half copies a placement killed mid-copy left here are never lessons: they go.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (FileMove::isTemporary(name))
            QFile::remove(folder + QLatin1Char('/') + name);
    }
    const qint64 bytes = sizeOf(merged);
    // Where the lesson goes is on the disk before it goes there.
    JsonWriter note;
    note.beginObject().field("path", destination).field("quality", *label).field("bytes", bytes).field("segments", total).endObject();
    {
        std::lock_guard guard(BackgroundSegment::jobFolderLock());
        if (QFileInfo(jobDir).isDir() && !JSONFile::save(note.take(), placedNote(jobDir)))
            return error(DownloadError::Kind::Storage);
    }
    // An earlier copy under this name stays until the new one has replaced it whole.
    if (!FileMove::move(merged, destination, FileMove::Existing::Replace)) {
        QFile::remove(placedNote(jobDir));
        return error(DownloadError::Kind::Storage);
    }
    if (hooks.placed)
        hooks.placed(destination);
    discardStaleSiblings(destination);
    // Only the note stays, until the caller has recorded the lesson (release()).
    std::lock_guard guard(BackgroundSegment::jobFolderLock());
    const QDir job(jobDir);
    for (const QString& name : job.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (job.filePath(name) != placedNote(jobDir))
            QFile::remove(job.filePath(name));
    }
    return Outcome{destination, *label, bytes, total};
}

} // namespace orvelle
