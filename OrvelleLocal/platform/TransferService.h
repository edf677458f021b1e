#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace orvelle {

// Downloads files outside the caller's threads, the way a background transfer service does: each
// transfer has an identifier and a description text, reports the bytes received so far, can be
// cancelled, and ends with calls on one serial delegate thread. The table of pending transfers is
// kept in a file, so a process started later lists them again and completes them.
// A libcurl multi engine on a thread of its own; at most 8 connections per host.
class TransferService
{
public:
    using TaskId = quint64;

    struct Task
    {
        TaskId id = 0;
        QString url;
        QString description;
        friend bool operator==(const Task&, const Task&) = default;
    };

    // A downloaded body: in memory, or past `memoryLimit` in `file`, which is deleted after the
    // delegate's call unless the delegate moved it.
    struct Body
    {
        QByteArray bytes;
        QString file;
        [[nodiscard]] bool inFile() const { return !file.isEmpty(); }
    };
    // Called on the delegate thread, one call at a time.
    struct Delegate
    {
        std::function<void(const Task&, long status, Body& body)> downloaded;
        // `error` is empty on success; `cancelled` when the transfer was cancelled.
        std::function<void(const Task&, const QString& error, bool cancelled)> completed;
        // Asked, in the constructor, for each transfer an earlier process left pending: false
        // drops it instead of starting it again (what it fetches is already in place).
        std::function<bool(const Task&)> stillWanted;
    };

    static constexpr long maxHostConnections = 8;
    // Bodies up to this size stay in memory (lesson parts are hundreds of KB), so the engine's
    // thread only receives and the delegate writes each where it belongs; a larger one goes on
    // in a file.
    static constexpr qsizetype memoryLimit = 16 << 20;
    // The `error` of a transfer that received nothing for the request time-out.
    static QString timedOut() { return QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "The request timed out.")); }
    static constexpr long requestTimeoutSeconds = 60;

    // `folder` holds the task table and the files being downloaded.
    TransferService(QString folder, Delegate delegate, QList<QPair<QByteArray, QByteArray>> headers = {});
    ~TransferService();
    TransferService(const TransferService&) = delete;
    TransferService& operator=(const TransferService&) = delete;

    TaskId start(const QString& url, const QString& description);
    void cancel(TaskId id);
    [[nodiscard]] std::optional<qint64> bytesReceived(TaskId id) const;
    [[nodiscard]] QList<Task> allTasks() const;
    // Blocks until every delegate call queued so far has run (tests, shutdown).
    void drain();

    struct Transfer;

private:
    void engine();
    void post(std::function<void()> call);
    void delegateLoop();
    void saveTable();

    const QString folder;
    const Delegate delegate;
    const QList<QPair<QByteArray, QByteArray>> headers;

    mutable std::mutex lock;
    std::map<TaskId, std::shared_ptr<Transfer>> transfers; // pending, by identifier
    std::deque<std::shared_ptr<Transfer>> toStart;
    std::deque<TaskId> toCancel;
    TaskId nextId = 1;
    bool tableDirty = false; // the file lags the map until the engine's next turn
    bool stopping = false;
    void* multi = nullptr;
    std::thread engineThread;

    std::mutex delegateLock;
    std::condition_variable delegateWake;
    std::condition_variable delegateIdle;
    std::deque<std::function<void()>> delegateQueue;
    bool delegateBusy = false;
    bool delegateStopping = false;
    std::thread delegateThread;
};

} // namespace orvelle
