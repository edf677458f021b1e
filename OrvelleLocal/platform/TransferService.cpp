#include "TransferService.h"

#include "JSONFile.h"
#include "JsonWriter.h"
#include "Logging.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Curl.h"

#include <chrono>
#include <cstdio>
#include <limits>

namespace orvelle {

namespace {

const Curl& cu()
{
    return Curl::api();
}

} // namespace

struct TransferService::Transfer
{
    Task task;
    CurlList headerList; // before the handle that sends it
    CurlEasy easy;
    // The body is kept in memory; past `memoryLimit` it goes on in a file.
    QByteArray body;
    std::FILE* file = nullptr;
    bool spilled = false;    // went on in `path`
    bool unstorable = false; // the file could not be made
    QString path;
    std::atomic<qint64> received{0};
    bool cancelled = false;
};

namespace {

// Keeps what arrived and counts it (read by bytesReceived from other threads).
size_t onData(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<TransferService::Transfer*>(user);
    const qsizetype n = qsizetype(size * count);
    if (!t->file && t->body.isEmpty()) {
        curl_off_t announced = -1;
        cu().curl_easy_getinfo(t->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced > 0)
            t->body.reserve(qsizetype(std::min<curl_off_t>(announced, TransferService::memoryLimit)));
    }
    if (!t->file && t->body.size() + n > TransferService::memoryLimit) {
        t->file = std::fopen(QFile::encodeName(t->path).constData(), "wb");
        t->spilled = t->file != nullptr;
        if (!t->file || std::fwrite(t->body.constData(), 1, std::size_t(t->body.size()), t->file) != std::size_t(t->body.size())) {
            t->unstorable = true;
            return 0; // ends the transfer
        }
        t->body = QByteArray();
    }
    if (t->file) {
        if (std::fwrite(data, 1, std::size_t(n), t->file) != std::size_t(n)) {
            t->unstorable = true;
            return 0;
        }
    } else {
        t->body.append(data, n);
    }
    t->received.fetch_add(n);
    return std::size_t(n);
}

} // namespace

TransferService::TransferService(QString folder, Delegate delegate, QList<QPair<QByteArray, QByteArray>> headers)
    : folder(std::move(folder)), delegate(std::move(delegate)), headers(std::move(headers))
{
    QDir().mkpath(this->folder);
    multi = cu().curl_multi_init();
    cu().curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, maxHostConnections);

    // Transfers a previous process left pending start again under their old identifiers.
    QJsonParseError error{};
    // Content that does not parse yields an empty array, so nothing is restored.
    const QJsonDocument table = QJsonDocument::fromJson(JSONFile::read(this->folder + QStringLiteral("/transfers.json")), &error);
    for (const QJsonValue& v : table.array()) {
        const QJsonObject o = v.toObject();
        const TaskId id = TaskId(o.value(QLatin1String("id")).toInteger());
        // 0 is what a missing or unusable identifier reads as; real ones start at 1.
        if (id == 0)
            continue;
        auto transfer = std::make_shared<Transfer>();
        transfer->task = {id, o.value(QLatin1String("url")).toString(), o.value(QLatin1String("description")).toString()};
        // Raised before the check below, so a new transfer cannot take the identifier of a dropped
        // one either.
        nextId = std::max(nextId, id + 1);
        if (this->delegate.stillWanted && !this->delegate.stillWanted(transfer->task)) {
            // Makes the engine rewrite the table without the dropped entry.
            tableDirty = true;
            continue;
        }
        transfers.emplace(id, transfer);
        toStart.push_back(transfer);
    }
    // Files of transfers no longer in the table (ended or cancelled as a process died) are left
    // overs: each restored transfer starts its file afresh anyway.
    const QDir own(this->folder);
    for (const QString& name : own.entryList({QStringLiteral("transfer-*.part")}, QDir::Files | QDir::Hidden)) {
        // The prefix "transfer-" has 9 characters and ".part" has 5, hence 14: "transfer-42.part"
        // is 16 long, so 2 characters from position 9 give 42. A name without a number gives 0,
        // which is never in the map, so that file goes too.
        const TaskId id = name.mid(9, name.size() - 14).toULongLong();
        if (!transfers.count(id))
            QFile::remove(own.filePath(name));
    }
    // Started last: the members set up above are touched without a lock until here.
    delegateThread = std::thread([this] { delegateLoop(); });
    engineThread = std::thread([this] { engine(); });
}

// The order matters. The engine goes first because it posts to the delegate queue; the delegate
// thread then empties that queue before it ends, so calls already posted still run. The multi
// handle is freed once no thread uses it.
TransferService::~TransferService()
{
    {
        std::lock_guard guard(lock);
        stopping = true;
    }
    cu().curl_multi_wakeup(multi);
    engineThread.join();
    {
        std::lock_guard guard(delegateLock);
        delegateStopping = true;
    }
    delegateWake.notify_all();
    delegateThread.join();
    cu().curl_multi_cleanup(multi);
}

void TransferService::saveTable()
{
    QByteArray table;
    {
        // The table is built under the lock but written after its release, so start() and
        // bytesReceived() don't wait for the disk. A change made after the snapshot sets
        // tableDirty again and is saved on a later turn.
        std::lock_guard guard(lock);
        if (!tableDirty)
            return;
        tableDirty = false;
        JsonWriter json;
        json.beginArray();
        for (const auto& [id, transfer] : transfers)
            json.beginObject()
                .field("id", qint64(id))
                .field("url", transfer->task.url)
                .field("description", transfer->task.description)
                .endObject();
        json.endArray();
        table = json.take();
    }
    // Written after every batch of starts and ends; it only spares a later process the parts
    // already under way, so a rename without a flush to the disk is enough.
    JSONFile::save(table, folder + QStringLiteral("/transfers.json"), JSONFile::Durability::Replaced);
}

// Returns before anything is fetched. The map and the start queue change under one lock, so the
// identifier is known to bytesReceived() and allTasks() as soon as the caller has it.
TransferService::TaskId TransferService::start(const QString& url, const QString& description)
{
    auto transfer = std::make_shared<Transfer>();
    {
        std::lock_guard guard(lock);
        transfer->task = {nextId++, url, description};
        transfers.emplace(transfer->task.id, transfer);
        toStart.push_back(transfer);
        tableDirty = true;
    }
    cu().curl_multi_wakeup(multi);
    return transfer->task.id;
}

// Only queues the request; the transfer stays listed until the engine's turn, and its `completed`
// call still comes, with `cancelled` set. An identifier that is not running is ignored.
void TransferService::cancel(TaskId id)
{
    {
        std::lock_guard guard(lock);
        toCancel.push_back(id);
    }
    cu().curl_multi_wakeup(multi);
}

// Gives nothing once the engine has finished the transfer, even if its delegate call is still
// queued.
std::optional<qint64> TransferService::bytesReceived(TaskId id) const
{
    std::lock_guard guard(lock);
    const auto it = transfers.find(id);
    if (it == transfers.end())
        return std::nullopt;
    return it->second->received.load();
}

QList<TransferService::Task> TransferService::allTasks() const
{
    std::lock_guard guard(lock);
    QList<Task> out;
    for (const auto& [id, transfer] : transfers)
        out << transfer->task;
    return out;
}

void TransferService::post(std::function<void()> call)
{
    {
        std::lock_guard guard(delegateLock);
        delegateQueue.push_back(std::move(call));
    }
    delegateWake.notify_all();
}

void TransferService::drain()
{
    std::unique_lock guard(delegateLock);
    // The busy flag covers a call already taken off the queue but still running. A delegate call
    // must therefore not drain: it would wait for itself.
    delegateIdle.wait(guard, [this] { return delegateQueue.empty() && !delegateBusy; });
}

void TransferService::delegateLoop()
{
    std::unique_lock guard(delegateLock);
    for (;;) {
        delegateWake.wait(guard, [this] { return delegateStopping || !delegateQueue.empty(); });
        // Stopping counts only once the queue is empty.
        if (delegateQueue.empty()) {
            if (delegateStopping)
                return;
            continue;
        }
        auto call = std::move(delegateQueue.front());
        delegateQueue.pop_front();
        delegateBusy = true;
        // Released during the call so that the engine can post more meanwhile.
        guard.unlock();
        call();
        guard.lock();
        delegateBusy = false;
        delegateIdle.notify_all();
    }
}

void TransferService::engine()
{
    std::map<CURL*, std::shared_ptr<Transfer>> running;
    std::chrono::steady_clock::time_point savedAt{};

    auto finish = [&](const std::shared_ptr<Transfer>& t, CURLcode code) {
        long status = 0;
        cu().curl_easy_getinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &status);
        cu().curl_multi_remove_handle(multi, t->easy.get());
        running.erase(t->easy.get());
        t->easy.reset();
        t->headerList.reset();
        if (t->file) {
            if (std::fclose(t->file) != 0)
                t->unstorable = true;
            t->file = nullptr;
        }
        {
            std::lock_guard guard(lock);
            transfers.erase(t->task.id);
            tableDirty = true;
        }
        const bool cancelled = t->cancelled;
        const QString error = t->unstorable && !cancelled
                                  ? QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "The download could not be stored."))
                              : code == CURLE_OK                 ? QString()
                              : code == CURLE_OPERATION_TIMEDOUT ? timedOut()
                                                                 : QString::fromUtf8(cu().curl_easy_strerror(code)) + QLatin1Char('.');
        post([this, t, status, cancelled, error] {
            if (!cancelled && error.isEmpty() && delegate.downloaded) {
                Body body{std::move(t->body), t->spilled ? t->path : QString()};
                delegate.downloaded(t->task, status, body);
            }
            t->body = QByteArray();
            QFile::remove(t->path);
            if (delegate.completed)
                delegate.completed(t->task, cancelled ? QStringLiteral("cancelled") : error, cancelled);
        });
    };

    for (;;) {
        std::deque<std::shared_ptr<Transfer>> starting;
        std::deque<TaskId> cancelling;
        {
            std::lock_guard guard(lock);
            if (stopping)
                break;
            starting.swap(toStart);
            cancelling.swap(toCancel);
        }
        for (const auto& t : starting) {
            t->path = folder + QStringLiteral("/transfer-%1.part").arg(t->task.id);
            t->easy.reset(cu().curl_easy_init());
            CURL* easy = t->easy.get();
            for (const auto& [name, value] : headers)
                append(t->headerList, (name + ": " + value).constData());
            const QByteArray url = t->task.url.toUtf8();
            cu().curl_easy_setopt(easy, CURLOPT_URL, url.constData());
            cu().curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList.get());
            cu().curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            cu().curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            cu().curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            // No bytes for this long ends the request, like the platform session's request time-out.
            cu().curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            cu().curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, requestTimeoutSeconds);
            cu().curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, requestTimeoutSeconds);
            cu().curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024); // parts are hundreds of KB: fewer, larger writes
            cu().curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
            cu().curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
            running[easy] = t;
            cu().curl_multi_add_handle(multi, easy);
        }
        for (const TaskId id : cancelling) {
            for (const auto& [easy, t] : running) {
                if (t->task.id == id) {
                    t->cancelled = true;
                    finish(std::shared_ptr<Transfer>(t), CURLE_ABORTED_BY_CALLBACK);
                    break;
                }
            }
        }
        int active = 0;
        cu().curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* message = cu().curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            const auto it = running.find(message->easy_handle);
            if (it != running.end())
                finish(std::shared_ptr<Transfer>(it->second), message->data.result);
        }
        // At most twice a second: a table a moment behind costs a later process a part fetched
        // again, never a part lost.
        if (const auto now = std::chrono::steady_clock::now(); now - savedAt >= std::chrono::milliseconds(500)) {
            saveTable();
            savedAt = now;
        }
        // Idle (nothing running, the table saved), the engine sleeps until a request wakes it: a
        // process that downloads nothing does not wake twice a second for it.
        int wait = 500;
        if (running.empty()) {
            std::lock_guard guard(lock);
            if (!tableDirty && toStart.empty() && toCancel.empty() && !stopping)
                wait = std::numeric_limits<int>::max();
        }
        cu().curl_multi_poll(multi, nullptr, 0, wait, nullptr);
    }
    saveTable();
    for (auto& [easy, t] : std::map<CURL*, std::shared_ptr<Transfer>>(running)) {
        cu().curl_multi_remove_handle(multi, easy);
        t->easy.reset();
        t->headerList.reset();
        if (t->file)
            std::fclose(t->file);
        QFile::remove(t->path);
    }
}

} // namespace orvelle
