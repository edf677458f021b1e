/*
 * Runs each fetch on its own thread and brings its outcome back to the owner's thread through
 * queued calls. A shared Fetch ties the two together: the list, the thread's lambda and the queued
 * call each hold it, so it outlives whichever ends first. The worker stores its result under the
 * fetch's lock and then posts returned(), which joins the thread, unlists the fetch and delivers.
 * The list and the active pointer belong to the owner's thread and have no lock.
 */
#include "LessonRunner.h"

#include <algorithm>
#include <mutex>

namespace orvelle {

struct LessonRunner::Fetch
{
    QString uuid;
    QUuid token;
    std::stop_source stop;
    std::thread thread;
    std::mutex lock;
    std::optional<Result> result; // under `lock`
    bool delivered = false;       // owner's thread only
};

LessonRunner::LessonRunner(SegmentDownloader& downloader, QObject* parent) : QObject(parent), downloader(downloader) {}

LessonRunner::~LessonRunner()
{
    for (auto& fetch : fetches)
        fetch->stop.request_stop();
    for (auto& fetch : fetches) {
        if (fetch->thread.joinable())
            fetch->thread.join();
    }
}

bool LessonRunner::start(Job job)
{
    if (busy())
        return false;
    auto fetch = std::make_shared<Fetch>();
    // Copied before the job is moved into the thread's lambda below.
    fetch->uuid = job.request.uuid;
    fetch->token = job.token;
    fetches.push_back(fetch);
    active = fetch;
    fetch->thread = std::thread([this, fetch, job = std::move(job), stop = fetch->stop.get_token()] {
        auto progress = [this, uuid = job.request.uuid, token = job.token](const SegmentDownloader::Progress& report) {
            QMetaObject::invokeMethod(
                this,
                [this, uuid, token, report] {
                    if (onProgress)
                        onProgress(uuid, token, report);
                },
                Qt::QueuedConnection);
        };
        Result result = downloader.download(job.request, job.quality, job.priority, job.scratch, job.destination, progress, stop);
        {
            std::lock_guard guard(fetch->lock);
            fetch->result = std::move(result);
        }
        // Dropped if the runner is gone by then: its destructor has joined this thread.
        QMetaObject::invokeMethod(
            this, [this, fetch] { returned(fetch); }, Qt::QueuedConnection);
    });
    return true;
}

void LessonRunner::stop()
{
    if (active) {
        active->stop.request_stop();
        // The fetch stays listed, so busy() holds and start() refuses until returned() has joined
        // its thread.
        active.reset();
    }
}

void LessonRunner::deliver(Fetch& fetch)
{
    std::optional<Result> result;
    {
        std::lock_guard guard(fetch.lock);
        result = fetch.result;
    }
    if (!result || fetch.delivered)
        return;
    fetch.delivered = true;
    if (onResult)
        onResult(fetch.uuid, fetch.token, *result);
}

void LessonRunner::returned(const std::shared_ptr<Fetch>& fetch)
{
    const auto it = std::find(fetches.begin(), fetches.end(), fetch);
    if (it == fetches.end())
        return; // delivered by shutdown
    if (fetch->thread.joinable())
        fetch->thread.join();
    // Unlisted before the callbacks, so onResult may already start the next fetch; the list is
    // then not empty and onIdle stays quiet.
    fetches.erase(it);
    if (active == fetch)
        active.reset();
    deliver(*fetch);
    if (fetches.empty() && onIdle)
        onIdle();
}

void LessonRunner::shutdown()
{
    active.reset();
    // With the list emptied first, a returned() still queued finds nothing and does not deliver a
    // second time.
    auto ending = std::move(fetches);
    fetches.clear();
    for (auto& fetch : ending)
        fetch->stop.request_stop();
    for (auto& fetch : ending) {
        if (fetch->thread.joinable())
            fetch->thread.join();
    }
    for (auto& fetch : ending)
        deliver(*fetch);
}

} // namespace orvelle

#include "moc_LessonRunner.cpp"
