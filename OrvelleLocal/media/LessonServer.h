#pragma once

#include "LessonSegments.h"
#include "platform/UniqueFd.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <variant>

namespace orvelle {

// A small HTTP/1.1 server on 127.0.0.1 that makes every transport-stream lesson look like an HLS
// presentation: a playlist of key-frame segments as byte ranges of the one file, served with
// ranges. Every URL carries a per-process secret, so other local users and programs cannot read
// registered lessons by guessing the path hash.
//
// While a lesson is cast to a renderer on the network, a second listener on the address that
// reaches it serves the cast's files whole (with ranges) under the same secret, and nothing else;
// it closes with the cast.
class LessonServer
{
public:
    enum class Failure
    {
        NoAddress,
        CouldNotListen
    };
    [[nodiscard]] static QString message(Failure failure);

    static constexpr std::size_t headLimit = 32 * 1024;
    static constexpr qint64 bodyChunk = 512 * 1024;
    static constexpr std::chrono::milliseconds indexWait{2000};
    struct Limits
    {
        // Connections served at once; more wait in the listen queue until one ends.
        std::size_t connections = 64;
        // A request head must arrive whole within this.
        std::chrono::milliseconds head{10000};
        // Out of descriptors or buffers: accepting is tried again after this.
        std::chrono::milliseconds backOff{100};
    };

    // The default limits, with no more connections than a quarter of the process's descriptors.
    LessonServer();
    explicit LessonServer(Limits limits);
    // Connections that leave half of `descriptors` to the rest of the process: a connection holds
    // two while it streams (its socket and the lesson's file).
    [[nodiscard]] static std::size_t connectionsFor(std::size_t wanted, std::size_t descriptors);
    ~LessonServer();
    LessonServer(const LessonServer&) = delete;
    LessonServer& operator=(const LessonServer&) = delete;

    // The process's server, started on first use and kept until the process ends.
    static LessonServer& shared();

    // Registers `file` (with its declared length in seconds, 0 or less when unknown) and returns its
    // playlist URL. Reads only the file's status (its index is made on a thread of the server's),
    // so the window's thread may call it.
    std::variant<QString, Failure> url(const QString& file, qint64 seconds);

    // Opens the cast listener on `address` (an IPv4 address of this computer's; an open one on
    // another address is closed first). False when it cannot listen there.
    bool openCast(const QString& address);
    // Adds `file` to what the cast listener serves and returns its URL; none while it is closed.
    [[nodiscard]] std::optional<QString> castUrl(const QString& file);
    // Closes the cast listener and its connections, and forgets the cast's files.
    void closeCast();
    [[nodiscard]] std::optional<QString> castAddress() const;
    // Requests the cast listener has answered since it opened (a renderer that never asks cannot
    // reach this computer).
    [[nodiscard]] int castRequests() const;

    [[nodiscard]] std::optional<quint16> port() const;
    [[nodiscard]] const QString& secret() const { return key; }
    // 64-bit FNV-1a of the standardised path's UTF-8 bytes, lower-case hex.
    [[nodiscard]] static QString token(const QString& path);

    struct Range
    {
        qint64 start = 0;
        std::optional<qint64> end;
        friend bool operator==(const Range&, const Range&) = default;
    };
    [[nodiscard]] static std::optional<Range> parseRange(const QString& headerLine);

    struct Response
    {
        QByteArray status;
        QByteArray type;
        qint64 length = 0;
        QList<QByteArray> headers;
        QByteArray text; // body sent from memory
        QString file;    // or streamed from this file
        qint64 fileStart = 0;
        bool sendBody = false;
        [[nodiscard]] QByteArray head() const;
    };
    enum class Side
    {
        Loopback,
        Cast
    };
    // Answers one request head (the bytes before the blank line) that came to `side`'s listener.
    // Touches no socket.
    [[nodiscard]] Response respond(const QByteArray& head, Side side = Side::Loopback);

    // Stops listening and closes every connection (tests; the shared server runs until exit).
    void stop();

private:
    using Index = std::shared_future<std::optional<std::vector<LessonSegments::Segment>>>;
    struct Lesson
    {
        QString file;
        qint64 seconds = 0;
        QString identity; // of the file the index was made from
        Index segments;
    };

    bool open();
    void acceptLoop(int fd, Side side);
    void serve(int fd, Side side);
    [[nodiscard]] static Response fileResponse(const QString& file, const QByteArray& type, const std::optional<Range>& range, bool isHead);
    [[nodiscard]] Response castResponse(const QStringList& pieces, const std::optional<Range>& range, bool isHead);
    void closeCastLocked(std::unique_lock<std::mutex>& guard);
    [[nodiscard]] QByteArray playlist(const QString& token, const Lesson& lesson, quint16 port);
    // The key-frame index of the file as it is now: made once per identity (path, size,
    // modification time), so a file changed in place is read again.
    Index indexFor(const QString& file, const QString& identity);
    [[nodiscard]] static QString identityOf(const QString& file);
    void scanLoop(std::stop_token stop);

    const QString key;
    const Limits limits;
    mutable std::mutex lock;
    UniqueFd listener;
    std::optional<quint16> boundPort;
    bool broken = false;
    bool stopping = false;
    std::map<QString, Lesson> lessons;
    // Key-frame indexes by file identity (path, size, modification time): a file is scanned once.
    std::map<QString, Index> indexes;
    // Scans wait their turn on one thread of low priority, so many lessons registered at once
    // cannot take every core from the player.
    std::deque<std::pair<QString, std::promise<std::optional<std::vector<LessonSegments::Segment>>>>> toScan; // under `lock`
    std::condition_variable_any scanWanted;
    std::jthread scanner;
    std::thread acceptor;
    std::set<int> connections;
    struct Cast
    {
        UniqueFd listener;
        QString address;
        quint16 port = 0;
        std::thread acceptor;
        std::set<int> connections;        // also in `connections`
        std::map<QString, QString> files; // token to file
        int requests = 0;
    };
    Cast cast; // under `lock`
    std::condition_variable idle;
};

} // namespace orvelle
