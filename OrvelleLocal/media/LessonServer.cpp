#include "LessonServer.h"

#include "platform/Logging.h"
#include "platform/SocketIo.h"
#include "platform/UniqueFd.h"
#include "TransportStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orvelle {

namespace {

// Sixteen bytes from the system generator become 32 hex digits. fromRawData() does not copy, so
// `words` has to live until toHex() has run.
QString makeSecret()
{
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray::fromRawData(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}

} // namespace

QString LessonServer::message(Failure failure)
{
    return failure == Failure::NoAddress ? QStringLiteral("the lesson stream has no address")
                                         : QStringLiteral("the lesson server could not open a port");
}

LessonServer::LessonServer()
    : LessonServer([] {
          // The player reaches this server over loopback from the same process, and needs descriptors
          // of its own for that: the server never takes them all.
          Limits limits;
          rlimit descriptors{};
          if (::getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY)
              limits.connections = connectionsFor(limits.connections, std::size_t(descriptors.rlim_cur));
          return limits;
      }())
{
}

std::size_t LessonServer::connectionsFor(std::size_t wanted, std::size_t descriptors)
{
    return std::clamp<std::size_t>(descriptors / 4, 1, std::max<std::size_t>(wanted, 1));
}

LessonServer::LessonServer(Limits limits) : key(makeSecret()), limits(limits) {}

LessonServer::~LessonServer()
{
    stop();
}

LessonServer& LessonServer::shared()
{
    // Never destroyed: connections may still be streaming while the process exits.
    static auto* server = new LessonServer;
    return *server;
}

// Hashes the cleaned absolute path, so "a/../b.ts" and "b.ts" get the same name and registering a
// file twice replaces its entry. The result is hex digits only and needs no escaping in a URL.
QString LessonServer::token(const QString& path)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toUtf8()) {
        hash ^= quint64(static_cast<unsigned char>(byte));
        hash *= 0x100000001b3ULL;
    }
    return QString::number(hash, 16);
}

std::optional<quint16> LessonServer::port() const
{
    std::lock_guard guard(lock);
    return boundPort;
}

bool LessonServer::open()
{
    std::lock_guard guard(lock);
    if (listener || broken)
        return !broken;
    // A client that hangs up mid-body must not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    listener = SocketIo::listenOn(address, 64);
    if (!listener) {
        const int error = errno;
        qCWarning(lcMedia) << "lesson server: no port:" << strerror(error);
        broken = true;
        return false;
    }
    const int fd = listener.get();
    boundPort = ntohs(address.sin_port);
    acceptor = std::thread([this, fd] { acceptLoop(fd, Side::Loopback); });
    return true;
}

bool LessonServer::openCast(const QString& address)
{
    std::unique_lock guard(lock);
    if (stopping)
        return false;
    if (cast.listener && cast.address == address)
        return true;
    closeCastLocked(guard);
    std::signal(SIGPIPE, SIG_IGN);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.toLatin1().constData(), &bound.sin_addr) != 1)
        return false;
    cast.listener = SocketIo::listenOn(bound, 16);
    if (!cast.listener) {
        const int error = errno;
        qCWarning(lcMedia) << "lesson server: cannot listen for the cast on" << address << strerror(error);
        return false;
    }
    const int fd = cast.listener.get();
    cast.address = address;
    cast.port = ntohs(bound.sin_port);
    cast.requests = 0;
    cast.acceptor = std::thread([this, fd] { acceptLoop(fd, Side::Cast); });
    qCInfo(lcMedia) << "lesson server: serving the cast on" << address << "port" << cast.port;
    return true;
}

namespace {

// The cast's files by kind: what the URL ends with and the type it is served as.
std::pair<QString, QByteArray> castKind(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("ts"))
        return {QStringLiteral("lesson.ts"), "video/mp2t"};
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return {QStringLiteral("poster.jpg"), "image/jpeg"};
    if (suffix == QLatin1String("png"))
        return {QStringLiteral("poster.png"), "image/png"};
    return {QStringLiteral("lesson.mp4"), "video/mp4"};
}

} // namespace

std::optional<QString> LessonServer::castUrl(const QString& file)
{
    const QString standard = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    const QString name = token(standard);
    std::lock_guard guard(lock);
    if (!cast.listener)
        return std::nullopt;
    cast.files[name] = standard;
    return QStringLiteral("http://%1:%2/%3/cast/%4/%5").arg(cast.address).arg(cast.port).arg(key, name, castKind(standard).first);
}

void LessonServer::closeCast()
{
    std::unique_lock guard(lock);
    closeCastLocked(guard);
}

void LessonServer::closeCastLocked(std::unique_lock<std::mutex>& guard)
{
    if (!cast.listener)
        return;
    const UniqueFd fd = std::move(cast.listener); // its acceptor ends once it sees this
    cast.files.clear();
    idle.notify_all();
    ::shutdown(fd.get(), SHUT_RDWR);
    for (const int c : cast.connections)
        ::shutdown(c, SHUT_RDWR);
    std::thread ending = std::move(cast.acceptor);
    guard.unlock();
    if (ending.joinable())
        ending.join();
    guard.lock();
    idle.wait(guard, [this] { return cast.connections.empty(); });
    qCInfo(lcMedia) << "lesson server: the cast listener on" << cast.address << "closed";
    cast.address.clear();
}

std::optional<QString> LessonServer::castAddress() const
{
    std::lock_guard guard(lock);
    return cast.listener ? std::optional<QString>(cast.address) : std::nullopt;
}

int LessonServer::castRequests() const
{
    std::lock_guard guard(lock);
    return cast.requests;
}

void LessonServer::stop()
{
    std::unique_lock guard(lock);
    if (stopping)
        return;
    closeCastLocked(guard);
    stopping = true;
    broken = true;
    idle.notify_all(); // an acceptor waiting for a free place
    scanner.request_stop();
    if (listener)
        ::shutdown(listener.get(), SHUT_RDWR);
    for (const int fd : connections)
        ::shutdown(fd, SHUT_RDWR);
    guard.unlock();
    if (acceptor.joinable())
        acceptor.join();
    guard.lock();
    idle.wait(guard, [this] { return connections.empty(); });
    listener.reset();
    guard.unlock();
    // The scan still running reads a file this object may be asked about: it ends first.
    if (scanner.joinable())
        scanner.join();
}

void LessonServer::acceptLoop(int listening, Side side)
{
    bool starved = false;
    for (;;) {
        {
            // At the cap, new connections wait in the listen queue until one ends.
            std::unique_lock guard(lock);
            const auto closed = [&] { return stopping || (side == Side::Cast && cast.listener.get() != listening); };
            idle.wait(guard, [&] { return closed() || connections.size() < limits.connections; });
            if (closed())
                return;
        }
        UniqueFd accepted(::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC));
        if (!accepted) {
            const int error = errno; // before anything else can overwrite it
            if (error == EINTR || error == ECONNABORTED)
                continue;
            std::unique_lock guard(lock);
            if (stopping || (side == Side::Cast && cast.listener.get() != listening))
                return;
            // Out of descriptors or buffers is passing: the listener waits for some to be freed and
            // goes on (the connection stays queued), instead of ending for the life of the process.
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                if (!std::exchange(starved, true))
                    qCWarning(lcMedia) << "lesson server: waiting to accept:" << strerror(error);
                idle.wait_for(guard, limits.backOff, [this] { return stopping; });
                continue;
            }
            if (side == Side::Cast)
                return; // shut down by closeCast(), or gone with the interface
            qCWarning(lcMedia) << "lesson server: listener failed:" << strerror(error);
            broken = true;
            return;
        }
        starved = false;
        std::lock_guard guard(lock);
        if (stopping || (side == Side::Cast && cast.listener.get() != listening))
            return;
        // The connection's thread owns the descriptor; the sets name it for stop() and closeCast().
        const int fd = accepted.release();
        connections.insert(fd);
        if (side == Side::Cast)
            cast.connections.insert(fd);
        // One thread per connection: a body streams while other requests are answered.
        std::thread([this, fd, side] { serve(fd, side); }).detach();
    }
}

// Path, size and modification time together stand for the contents: a file replaced at the same
// path gets a new identity and so a new scan.
QString LessonServer::identityOf(const QString& file)
{
    const QFileInfo info(file);
    return QStringLiteral("%1\n%2\n%3").arg(info.absoluteFilePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

// Each identity is scanned at most once; later callers share the same future, whether it is
// pending, ready or holds no segments. The scanner thread is created with the first request. Once
// the server is stopping, the promise is fulfilled empty at once, so nobody waits for a scan that
// will not come.
LessonServer::Index LessonServer::indexFor(const QString& file, const QString& identity)
{
    std::lock_guard guard(lock);
    auto found = indexes.find(identity);
    if (found != indexes.end())
        return found->second;
    std::promise<std::optional<std::vector<LessonSegments::Segment>>> promise;
    Index index = promise.get_future().share();
    indexes.emplace(identity, index);
    if (stopping) {
        promise.set_value(std::nullopt);
        return index;
    }
    toScan.emplace_back(file, std::move(promise));
    if (!scanner.joinable())
        scanner = std::jthread([this](std::stop_token stop) { scanLoop(stop); });
    scanWanted.notify_all();
    return index;
}

void LessonServer::scanLoop(std::stop_token stop)
{
    ::setpriority(PRIO_PROCESS, ::gettid(), 19); // this thread only: the player comes first
    for (;;) {
        std::pair<QString, std::promise<std::optional<std::vector<LessonSegments::Segment>>>> next;
        {
            std::unique_lock guard(lock);
            scanWanted.wait(guard, stop, [this] { return !toScan.empty(); });
            if (stop.stop_requested()) {
                // Queued promises are answered, not dropped: destroying an unfulfilled promise
                // would make get() throw in a connection thread.
                for (auto& [file, promise] : toScan)
                    promise.set_value(std::nullopt);
                toScan.clear();
                return;
            }
            next = std::move(toScan.front());
            toScan.pop_front();
        }
        // Runs without the lock, so requests and registrations go on during a long scan.
        next.second.set_value(LessonSegments::scan(next.first, stop));
    }
}

std::variant<QString, LessonServer::Failure> LessonServer::url(const QString& file, qint64 seconds)
{
    if (!open())
        return Failure::CouldNotListen;
    const std::optional<quint16> bound = port();
    if (!bound)
        return Failure::CouldNotListen;
    const qint64 duration = std::max<qint64>(seconds, 0);
    const QString standard = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    const QString name = token(standard);
    const QString identity = identityOf(standard);
    auto index = indexFor(standard, identity);
    {
        std::lock_guard guard(lock);
        lessons[name] = Lesson{standard, duration, identity, std::move(index)};
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/%2/lesson/%3/index.m3u8").arg(*bound).arg(key, name);
    if (!url.startsWith(QLatin1String("http://127.0.0.1:")))
        return Failure::NoAddress;
    return url;
}

// Reads the first range of a header line: "Range: bytes=500-999" gives 500 and 999, and
// "bytes=500-" gives 500 with no end. A suffix form such as "bytes=-500" gives nothing, and
// respond() then sends the whole file with status 200.
std::optional<LessonServer::Range> LessonServer::parseRange(const QString& headerLine)
{
    const qsizetype colon = headerLine.indexOf(QLatin1Char(':'));
    const QString value = headerLine.mid(colon + 1).trimmed();
    if (!value.startsWith(QLatin1String("bytes="), Qt::CaseInsensitive))
        return std::nullopt;
    const QString first = value.mid(6).section(QLatin1Char(','), 0, 0);
    const QStringList parts = first.split(QLatin1Char('-'));
    if (parts.size() != 2 || parts[0].isEmpty())
        return std::nullopt;
    auto decimal = [](const QString& s) -> std::optional<qint64> {
        if (s.isEmpty())
            return std::nullopt;
        // Checked digit by digit because toLongLong() would also accept signs and surrounding
        // spaces. A number too large for 64 bits counts as absent.
        for (QChar c : s) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        bool ok = false;
        const qint64 v = s.toLongLong(&ok);
        return ok ? std::optional<qint64>(v) : std::nullopt;
    };
    const auto start = decimal(parts[0]);
    if (!start)
        return std::nullopt;
    return Range{*start, decimal(parts[1])};
}

QByteArray LessonServer::Response::head() const
{
    QByteArray h = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " + number(length) + "\r\n";
    for (const QByteArray& header : headers)
        h += header + "\r\n";
    // One request per connection: serve() reads a single head and closes after the answer.
    h += "Connection: close\r\n\r\n";
    return h;
}

QByteArray LessonServer::playlist(const QString& name, const Lesson& lesson, quint16 bound)
{
    const QByteArray segment = QStringLiteral("http://127.0.0.1:%1/%2/lesson/%3/segment.ts").arg(bound).arg(key, name).toUtf8();
    std::optional<std::vector<LessonSegments::Segment>> segments;
    if (lesson.segments.valid() && lesson.segments.wait_for(indexWait) == std::future_status::ready)
        segments = lesson.segments.get();
    if (segments && !segments->empty()) {
        double longest = 0;
        for (const auto& s : *segments)
            longest = std::max(longest, s.seconds);
        QByteArray text = "#EXTM3U\n#EXT-X-VERSION:4\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXT-X-TARGETDURATION:" +
                          number(std::max<qint64>(1, qint64(std::ceil(longest)))) + "\n#EXT-X-MEDIA-SEQUENCE:0\n";
        for (const auto& s : *segments) {
            if (s.discontinuity)
                text += "#EXT-X-DISCONTINUITY\n";
            text += "#EXTINF:" + QByteArray::number(s.seconds, 'f', 3) + ",\n#EXT-X-BYTERANGE:" + number(s.length) + '@' +
                    number(s.offset) + '\n' + segment + '\n';
        }
        return text + "#EXT-X-ENDLIST\n";
    }
    // No index in time, or no key frame: the whole file as one segment, of the length the lesson was
    // given or else its own estimate (read here, on the connection's thread, not the caller's).
    const qint64 known = lesson.seconds > 0 ? lesson.seconds : TransportStream::seconds(lesson.file).value_or(0);
    const qint64 d = known < 1 ? 3600 : known;
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXT-X-TARGETDURATION:" + number(d) +
           "\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:" + QByteArray::number(double(d), 'f', 3) + ",\n" + segment + "\n#EXT-X-ENDLIST\n";
}

LessonServer::Response LessonServer::fileResponse(const QString& file, const QByteArray& type, const std::optional<Range>& range,
                                                  bool isHead)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || st.st_size <= 0)
        return Response{"404 Not Found", "text/plain", 0, {}, {}, {}, 0, false};
    const qint64 size = st.st_size;
    const qint64 last = size - 1;
    Response r{"200 OK", type, 0, {"Accept-Ranges: bytes"}, {}, file, 0, !isHead};
    qint64 start = 0, end = last;
    if (range) {
        // A range ending before it starts is as unsatisfiable as one starting past the end.
        if (range->start >= size || (range->end && *range->end < range->start))
            return Response{"416 Range Not Satisfiable", type, 0, {"Content-Range: bytes */" + number(size)}, {}, {}, 0, false};
        start = std::max<qint64>(range->start, 0);
        end = !range->end || *range->end > last ? last : *range->end;
        r.status = "206 Partial Content";
        r.headers.append("Content-Range: bytes " + number(start) + '-' + number(end) + '/' + number(size));
    }
    r.fileStart = start;
    r.length = end - start + 1;
    return r;
}

LessonServer::Response LessonServer::castResponse(const QStringList& pieces, const std::optional<Range>& range, bool isHead)
{
    QString file;
    {
        std::lock_guard guard(lock);
        ++cast.requests;
        if (pieces.size() == 4 && pieces[0] == key && pieces[1] == QLatin1String("cast")) {
            if (const auto found = cast.files.find(pieces[2]); found != cast.files.end())
                file = found->second;
        }
    }
    const auto [leaf, type] = castKind(file);
    if (file.isEmpty() || pieces[3] != leaf) {
        qCInfo(lcMedia) << "lesson server: cast request refused";
        return Response{"404 Not Found", "text/plain", 0, {}, {}, {}, 0, false};
    }
    Response r = fileResponse(file, type, range, isHead);
    // Renderers seek with ranges; the log shows them (never the secret).
    qCInfo(lcMedia).noquote() << "lesson server: cast" << (isHead ? "HEAD" : "GET") << pieces[2] << "bytes"
                              << (range
                                      ? QStringLiteral("%1-%2").arg(range->start).arg(range->end ? QString::number(*range->end) : QString())
                                      : QStringLiteral("all"))
                              << "->" << QString::fromLatin1(r.status);
    return r;
}

LessonServer::Response LessonServer::respond(const QByteArray& head, Side side)
{
    auto plain = [](const char* status) { return Response{status, "text/plain", 0, {}, {}, {}, 0, false}; };
    const QString text = QString::fromUtf8(head);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const QStringList request = lines.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (request.size() < 2)
        return plain("400 Bad Request");
    const bool isHead = request[0] == QLatin1String("HEAD");
    const QString target = request[1];
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    std::optional<Range> range;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].toLower().startsWith(QLatin1String("range:"))) {
            range = parseRange(lines[i]);
            break;
        }
    }

    const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (side == Side::Cast)
        return castResponse(pieces, range, isHead);
    if (pieces.size() != 4 || pieces[0] != key || pieces[1] != QLatin1String("lesson"))
        return plain("404 Not Found");
    Lesson lesson;
    quint16 bound = 0;
    {
        std::lock_guard guard(lock);
        const auto found = lessons.find(pieces[2]);
        if (found == lessons.end())
            return plain("404 Not Found");
        lesson = found->second;
        bound = boundPort.value_or(0);
    }

    if (pieces[3] == QLatin1String("index.m3u8")) {
        // Changed in place since it was registered (downloaded again, say): its old cuts would
        // point into the wrong bytes.
        if (const QString now = identityOf(lesson.file); now != lesson.identity) {
            lesson.identity = now;
            lesson.segments = indexFor(lesson.file, now);
            std::lock_guard guard(lock);
            if (const auto found = lessons.find(pieces[2]); found != lessons.end() && found->second.file == lesson.file)
                found->second = lesson;
        }
        Response r{"200 OK", "application/vnd.apple.mpegurl", 0, {"Accept-Ranges: bytes"}, playlist(pieces[2], lesson, bound), {}, 0,
                   !isHead};
        r.length = r.text.size();
        return r;
    }
    if (pieces[3] != QLatin1String("segment.ts"))
        return plain("404 Not Found");

    return fileResponse(lesson.file, "video/mp2t", range, isHead);
}

void LessonServer::serve(int fd, Side side)
{
    UniqueFd connection(fd);
    timeval timeout{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

    if (const auto requestHead = SocketIo::readHead(fd, headLimit, limits.head)) {
        Response r = respond(*requestHead, side);
        UniqueFd file;
        if (r.sendBody && !r.file.isEmpty()) {
            file.reset(::open(QFile::encodeName(r.file).constData(), O_RDONLY | O_CLOEXEC));
            if (!file)
                r = Response{"500 Internal Server Error", "text/plain", 0, {}, {}, {}, 0, false};
        }
        const QByteArray head = r.head();
        // The head waits for the body's first bytes, so both leave in the same segments.
        const bool bodyFollows = r.sendBody && (file || !r.text.isEmpty());
        bool ok = SocketIo::sendAll(fd, head.constData(), std::size_t(head.size()), bodyFollows);
        if (ok && r.sendBody && !r.text.isEmpty())
            ok = SocketIo::sendAll(fd, r.text.constData(), std::size_t(r.text.size()));
        off_t offset = off_t(r.fileStart);
        qint64 remaining = r.length;
        // Streamed by the kernel in bounded pieces; the file is never read whole.
        while (ok && file && remaining > 0) {
            const ssize_t sent = ::sendfile(fd, file.get(), &offset, std::size_t(std::min(remaining, bodyChunk)));
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                break;
            remaining -= sent;
        }
        file.reset();
        ::shutdown(fd, SHUT_WR);
    }
    // Leave the set before the number can be reused, so stop() never shuts down a stranger's socket.
    std::lock_guard guard(lock);
    connections.erase(fd);
    cast.connections.erase(fd);
    connection.reset();
    idle.notify_all();
}

} // namespace orvelle
