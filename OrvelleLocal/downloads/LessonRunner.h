#pragma once

#include "SegmentDownloader.h"

#include <QObject>
#include <QUuid>

#include <list>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <variant>

namespace orvelle {

// Runs the segment downloader for one lesson at a time on a thread of its own. A stopped fetch
// winds down on its thread; the next fetch starts only after it has returned, so two fetches never
// share a job folder. Progress and the result reach the owner on the owner's thread, tagged with
// the fetch's token.
class LessonRunner : public QObject
{
    Q_OBJECT
public:
    using Result = std::variant<SegmentDownloader::Outcome, SegmentDownloader::Failure>;
    struct Job
    {
        DownloadRequest request;
        std::optional<QString> quality;
        QStringList priority;
        QString scratch;
        QString destination;
        QUuid token;
    };

    explicit LessonRunner(SegmentDownloader& downloader, QObject* parent = nullptr);
    // Stops every fetch and waits for it; results not delivered yet are dropped (see shutdown).
    ~LessonRunner() override;

    // Called on the owner's thread.
    std::function<void(const QString& uuid, const QUuid& token, const SegmentDownloader::Progress&)> onProgress;
    std::function<void(const QString& uuid, const QUuid& token, const Result&)> onResult;
    // The last fetch returned: a new one may start.
    std::function<void()> onIdle;

    // A fetch runs that was not asked to stop.
    [[nodiscard]] bool current() const { return active != nullptr; }
    // Any fetch still runs, stopped or not.
    [[nodiscard]] bool busy() const { return !fetches.empty(); }
    // Starts a fetch; refused while another one still runs.
    bool start(Job job);
    // Asks the current fetch to stop; it returns on its own thread.
    void stop();
    // The process ends: stops every fetch, waits for them, and delivers their results now, so a
    // lesson placed at the last moment is still recorded.
    void shutdown();

private:
    struct Fetch;
    void returned(const std::shared_ptr<Fetch>& fetch);
    void deliver(Fetch& fetch);

    SegmentDownloader& downloader;
    std::list<std::shared_ptr<Fetch>> fetches;
    std::shared_ptr<Fetch> active;
};

} // namespace orvelle
