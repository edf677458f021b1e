#include "media/LessonServer.h"
#include "media/LessonMedia.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// Sends raw request bytes and reads until the server closes the connection.
QByteArray exchange(quint16 port, const QByteArray& request)
{
    // Calls on this socket block the test's thread and no Qt event loop runs meanwhile, so the
    // server has to answer without help from this thread.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        // Holds no blank line, so split turns it into an empty reply and a comparison of its
        // status fails.
        return "connect failed";
    }
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    QByteArray reply;
    char block[65536];
    // Ends on 0, when the server closes, or on a negative error. There is no other end: a server
    // that kept the connection open would leave the test waiting here.
    for (ssize_t n; (n = ::recv(fd, block, sizeof block, 0)) > 0;)
        reply.append(block, n);
    ::close(fd);
    return reply;
}

struct Reply
{
    QByteArray status;
    QList<QByteArray> headers;
    QByteArray body;
    [[nodiscard]] QByteArray header(const char* name) const
    {
        // Names match in any case and the first match wins. A missing header gives an empty value,
        // which the tests use to check that a header is absent.
        for (const QByteArray& h : headers) {
            if (h.toLower().startsWith(QByteArray(name).toLower() + ':'))
                return h.mid(h.indexOf(':') + 1).trimmed();
        }
        return {};
    }
};

Reply split(const QByteArray& raw)
{
    // The first blank line ends the head. Without one the reply stays empty, status included.
    const qsizetype end = raw.indexOf("\r\n\r\n");
    if (end < 0)
        return {};
    // Splitting at the line feed leaves a carriage return on each line, which the trimming
    // removes.
    QList<QByteArray> lines = raw.left(end).split('\n');
    for (QByteArray& l : lines)
        l = l.trimmed();
    // Braces evaluate from left to right, so the status line is already taken out when the rest is
    // copied as headers. Skipping nine characters drops "HTTP/1.1 " and leaves, for example, 200
    // OK.
    Reply r{lines.takeFirst().mid(9), lines, raw.mid(end + 4)};
    return r;
}

class LessonServerTest : public ::testing::Test
{
protected:
    orvelle::testing::TempDir dir;
    LessonServer server;
    // The pattern repeats every 251 bytes, not every 256, so a slice shifted by a round amount
    // does not match. Byte 250 is 250 and byte 251 is 0 again.
    QByteArray thousand = [] {
        QByteArray b(1000, 0);
        for (int i = 0; i < 1000; ++i)
            b[i] = char(i % 251);
        return b;
    }();

    // The path part of a registered lesson's URL, with `leaf` in place of index.m3u8.
    QByteArray pathOf(const QString& url, const char* leaf = "index.m3u8")
    {
        QString path = QUrl(url).path();
        path.replace(QStringLiteral("index.m3u8"), QLatin1String(leaf));
        return path.toUtf8();
    }
    // Each line in extra must bring its own line ending, because the one added here closes the
    // head. The server must already have a port, so register a lesson first.
    Reply get(const QByteArray& path, const QByteArray& extra = {}, const char* method = "GET")
    {
        return split(exchange(*server.port(), QByteArray(method) + ' ' + path + " HTTP/1.1\r\nHost: x\r\n" + extra + "\r\n"));
    }
};

TEST_F(LessonServerTest, AnswersRangesAsTheyAreAsked)
{
    const QString file = dir.write(QStringLiteral("lesson.ts"), thousand);
    const QString url = std::get<QString>(server.url(file, 0));
    const QByteArray segment = pathOf(url, "segment.ts");

    // A null range sends no header at all, and an empty contentRange means the reply must not
    // carry that header. first and length pick the expected slice of the pattern.
    struct Case
    {
        const char* range;
        const char* status;
        const char* contentRange;
        qint64 length;
        qint64 first;
    };
    // An end beyond the file is cut to the last byte, so 0-1999 gives 0-999. Of several ranges the
    // first is served. A start at the size, 1000, or an end before the start gives 416, while a
    // suffix range or another unit is ignored and the whole file comes back.
    const Case cases[] = {
        {nullptr, "200 OK", "", 1000, 0},
        {"Range: bytes=0-", "206 Partial Content", "bytes 0-999/1000", 1000, 0},
        {"Range: bytes=0-1999", "206 Partial Content", "bytes 0-999/1000", 1000, 0},
        {"range: BYTES=100-199,300-399", "206 Partial Content", "bytes 100-199/1000", 100, 100},
        {"Range: bytes=999-", "206 Partial Content", "bytes 999-999/1000", 1, 999},
        {"Range: bytes=1000-", "416 Range Not Satisfiable", "bytes */1000", 0, 0},
        {"Range: bytes=500-100", "416 Range Not Satisfiable", "bytes */1000", 0, 0},
        {"Range: bytes=-500", "200 OK", "", 1000, 0},
        {"Range: items=0-10", "200 OK", "", 1000, 0},
    };
    for (const Case& c : cases) {
        const Reply r = get(segment, c.range ? QByteArray(c.range) + "\r\n" : QByteArray());
        EXPECT_EQ(r.status, QByteArray(c.status)) << (c.range ? c.range : "no range");
        EXPECT_EQ(r.header("Content-Range"), QByteArray(c.contentRange)) << (c.range ? c.range : "no range");
        EXPECT_EQ(r.header("Content-Length").toLongLong(), c.length);
        // For the 416 cases the slice has length 0, so this also requires an empty body.
        EXPECT_EQ(r.body, thousand.mid(c.first, c.length)) << (c.range ? c.range : "no range");
        EXPECT_EQ(r.header("Connection"), QByteArray("close"));
    }
    // A refused range still names the content type but no longer offers ranges.
    EXPECT_EQ(get(segment, "Range: bytes=1000-\r\n").header("Content-Type"), QByteArray("video/mp2t"));
    EXPECT_EQ(get(segment, "Range: bytes=1000-\r\n").header("Accept-Ranges"), QByteArray());
}

TEST_F(LessonServerTest, HeadRequestsAndPlaylistsWithoutKeyFrames)
{
    const QString file = dir.write(QStringLiteral("lesson.ts"), thousand);
    const QString first = std::get<QString>(server.url(file, 0));
    // A length of 0 means unknown, and with no key frames to measure by, the playlist falls back
    // to one segment of 3600 seconds.
    const QByteArray unknown = get(pathOf(first)).body;
    EXPECT_TRUE(unknown.contains("#EXT-X-TARGETDURATION:3600\n")) << unknown.toStdString();
    EXPECT_TRUE(unknown.contains("#EXTINF:3600.000,\n"));

    // Registering again with a known length: same URL, the playlist now says 754.
    const QString again = std::get<QString>(server.url(file, 754));
    EXPECT_EQ(again, first);
    const Reply playlist = get(pathOf(first));
    // With no key frames there is one segment for the whole file, so the playlist has no byte
    // ranges and stays at version 3. The segment is given as a full URL.
    EXPECT_EQ(playlist.body, "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXT-X-TARGETDURATION:754\n"
                             "#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:754.000,\n" +
                                 QUrl(first).toString().replace(QStringLiteral("index.m3u8"), QStringLiteral("segment.ts")).toUtf8() +
                                 "\n#EXT-X-ENDLIST\n");
    EXPECT_EQ(playlist.header("Content-Type"), QByteArray("application/vnd.apple.mpegurl"));

    // HEAD has to announce the length GET would send, yet send no body.
    const Reply headPlaylist = get(pathOf(first), {}, "HEAD");
    EXPECT_EQ(headPlaylist.header("Content-Length").toLongLong(), playlist.body.size());
    EXPECT_TRUE(headPlaylist.body.isEmpty());
    const Reply headSegment = get(pathOf(first, "segment.ts"), {}, "HEAD");
    EXPECT_EQ(headSegment.status, QByteArray("200 OK"));
    EXPECT_EQ(headSegment.header("Content-Length"), QByteArray("1000"));
    EXPECT_TRUE(headSegment.body.isEmpty());
}

// A lesson file replaced in place (downloaded again) gets a playlist cut from its new bytes.
TEST_F(LessonServerTest, APlaylistFollowsAFileChangedInPlace)
{
    const QString file = dir / QStringLiteral("lesson.ts");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELLE_FIXTURES "/media/h264-aac.ts"), file));
    const QString url = std::get<QString>(server.url(file, 0));
    // Fetches the playlist anew on each call and returns the highest offset plus length: a line
    // with 500@1000 ends at 1500. The result is 0 if there are no byte ranges.
    auto lastByteOfPlaylist = [&] {
        const QList<QByteArray> lines = get(pathOf(url)).body.split('\n');
        qint64 end = 0;
        for (const QByteArray& line : lines) {
            if (line.startsWith("#EXT-X-BYTERANGE:")) {
                const QList<QByteArray> range = line.mid(17).split('@');
                end = std::max(end, range[1].toLongLong() + range[0].toLongLong());
            }
        }
        return end;
    };
    EXPECT_EQ(lastByteOfPlaylist(), QFileInfo(file).size());
    // QFile::copy does not overwrite, so the old file has to go first.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELLE_FIXTURES "/media/long.ts"), file));
    // The lesson is not registered again, so the server itself has to notice the change behind the
    // same URL. A new QFileInfo is made because one object may keep the old size.
    EXPECT_EQ(lastByteOfPlaylist(), QFileInfo(file).size());
}

TEST_F(LessonServerTest, RefusesWhatIsNotARegisteredLesson)
{
    const QString file = dir.write(QStringLiteral("lesson.ts"), thousand);
    const QString url = std::get<QString>(server.url(file, 0));
    const QByteArray path = pathOf(url);
    // The path has a leading part before /lesson/, then the token folder, then the file name. The
    // cases below spoil one of these at a time.
    const QByteArray withoutSecret = path.mid(path.indexOf("/lesson/"));
    const QByteArray tokenFolder = path.left(path.lastIndexOf('/'));
    struct Case
    {
        QByteArray request;
        const char* status;
    };
    // A wrong file name, the bare folder, a missing leading part and a wrong token all get the
    // same 404, so the answer does not tell which part was wrong. A query is ignored, and a
    // request line without a path is a 400.
    const Case cases[] = {
        {"GET " + pathOf(url, "other.ts") + " HTTP/1.1\r\n\r\n", "404 Not Found"},
        {"GET " + tokenFolder + " HTTP/1.1\r\n\r\n", "404 Not Found"},
        {"GET " + withoutSecret + " HTTP/1.1\r\n\r\n", "404 Not Found"},
        {"GET " + QByteArray(path).replace(LessonServer::token(file).toUtf8(), "abc") + " HTTP/1.1\r\n\r\n", "404 Not Found"},
        {"GET " + path + "?x=1 HTTP/1.1\r\n\r\n", "200 OK"},
        {"GET\r\n\r\n", "400 Bad Request"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(exchange(*server.port(), c.request)).status, QByteArray(c.status)) << c.request.toStdString();
    // A head that never ends is cut off without an answer.
    EXPECT_TRUE(exchange(*server.port(), "GET " + path + " HTTP/1.1\r\nX: " + QByteArray(40000, 'a')).isEmpty());
    // An emptied file is not served.
    QFile(file).resize(0);
    // The file was registered with 1000 bytes, so its size has to be looked at again when it is
    // requested.
    EXPECT_EQ(get(pathOf(url, "segment.ts")).status, QByteArray("404 Not Found"));
}

// The cast listener: only the cast's files, whole, with ranges, under the secret, and only while
// the cast runs. 127.0.0.1 stands for the interface that reaches the renderer.
TEST_F(LessonServerTest, TheCastListenerServesOnlyTheCastsFilesUntilItCloses)
{
    const QString cast = dir.write(QStringLiteral("Courses/A/01 cast.ts"), thousand);
    const QString mp4 = dir.write(QStringLiteral("Courses/A/02 other.mp4"), thousand.left(500));
    const QString local = dir.write(QStringLiteral("Courses/A/03 local.ts"), thousand);
    const QByteArray localPath = pathOf(std::get<QString>(server.url(local, 0)), "segment.ts");

    EXPECT_FALSE(server.castUrl(cast)) << "no cast listener yet";
    EXPECT_FALSE(server.openCast(QStringLiteral("not an address")));
    ASSERT_TRUE(server.openCast(QStringLiteral("127.0.0.1")));
    const QUrl url(*server.castUrl(cast));
    const QUrl movie(*server.castUrl(mp4));
    EXPECT_EQ(url.host(), QStringLiteral("127.0.0.1"));
    EXPECT_NE(url.port(), int(*server.port()));
    EXPECT_TRUE(url.path().endsWith(QLatin1String("/lesson.ts")));
    EXPECT_TRUE(url.path().contains(server.secret()));
    const auto castGet = [&](const QByteArray& path, const QByteArray& extra = {}) {
        return split(exchange(quint16(url.port()), "GET " + path + " HTTP/1.1\r\nHost: x\r\n" + extra + "\r\n"));
    };

    const Reply whole = castGet(url.path().toUtf8());
    EXPECT_EQ(whole.status, QByteArray("200 OK"));
    EXPECT_EQ(whole.header("Content-Type"), QByteArray("video/mp2t"));
    EXPECT_EQ(whole.body, thousand);
    const Reply ranged = castGet(url.path().toUtf8(), "Range: bytes=900-\r\n");
    EXPECT_EQ(ranged.status, QByteArray("206 Partial Content"));
    EXPECT_EQ(ranged.header("Content-Range"), QByteArray("bytes 900-999/1000"));
    EXPECT_EQ(ranged.body, thousand.mid(900));
    const QUrl poster(*server.castUrl(dir.write(QStringLiteral("poster.JPG"), "jpeg")));
    EXPECT_TRUE(poster.path().endsWith(QLatin1String("/poster.jpg")));
    EXPECT_EQ(castGet(poster.path().toUtf8()).header("Content-Type"), QByteArray("image/jpeg"));
    const Reply film = castGet(movie.path().toUtf8());
    EXPECT_EQ(film.header("Content-Type"), QByteArray("video/mp4"));
    EXPECT_EQ(film.body.size(), 500);

    const QByteArray path = url.path().toUtf8();
    const QByteArray refused[] = {
        QByteArray(path).replace(server.secret().toUtf8(), "0123456789abcdef0123456789abcdef"),            // without the secret
        QByteArray(path).replace(LessonServer::token(cast).toUtf8(), LessonServer::token(local).toUtf8()), // another file
        QByteArray(path).replace("lesson.ts", "lesson.mp4"),
        localPath, // the loopback listener's lessons
        "/" + server.secret().toUtf8() + "/cast",
    };
    for (const QByteArray& p : refused)
        EXPECT_EQ(castGet(p).status, QByteArray("404 Not Found")) << p.toStdString();
    // The loopback listener does not serve the cast's paths.
    EXPECT_EQ(get(path).status, QByteArray("404 Not Found"));
    EXPECT_EQ(server.castRequests(), 9);

    server.closeCast();
    EXPECT_FALSE(server.castAddress());
    EXPECT_FALSE(server.castUrl(cast));
    EXPECT_EQ(exchange(quint16(url.port()), "GET " + path + " HTTP/1.1\r\n\r\n"), QByteArray("connect failed"));
    EXPECT_EQ(get(localPath).status, QByteArray("200 OK")) << "the player's own listener stays";
    // Opened again, the earlier cast's files are not served.
    ASSERT_TRUE(server.openCast(QStringLiteral("127.0.0.1")));
    const QUrl again(*server.castUrl(mp4));
    EXPECT_EQ(split(exchange(quint16(again.port()), "GET " + path + " HTTP/1.1\r\n\r\n")).status, QByteArray("404 Not Found"));
    EXPECT_EQ(split(exchange(quint16(again.port()), "GET " + again.path().toUtf8() + " HTTP/1.1\r\n\r\n")).status, QByteArray("200 OK"));
}

TEST_F(LessonServerTest, AStoppedServerRefusesNewLessons)
{
    const QString file = dir.write(QStringLiteral("lesson.ts"), thousand);
    server.stop();
    const auto result = server.url(file, 0);
    // Has to hold before the next line, where std::get would throw on a URL.
    ASSERT_TRUE(std::holds_alternative<LessonServer::Failure>(result));
    EXPECT_EQ(LessonServer::message(std::get<LessonServer::Failure>(result)), QStringLiteral("the lesson server could not open a port"));
}

int openConnection(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int openDescriptors(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

// Sends a request for `path` on a new connection and returns the answer's status code.
QByteArray statusOf(quint16 port, const QByteArray& path)
{
    const int fd = openConnection(port);
    if (fd < 0)
        return {};
    const QByteArray request = "GET " + path + " HTTP/1.1\r\n\r\n";
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    char block[256];
    const ssize_t n = ::recv(fd, block, sizeof block, 0);
    ::close(fd);
    return n > 9 ? QByteArray(block + 9, 3) : QByteArray();
}

QByteArray statusOnceFree(quint16 port, const QByteArray& path)
{
    QByteArray status;
    QElapsedTimer waited;
    waited.start();
    while (!status.startsWith("200") && waited.elapsed() < 15000) {
        status = statusOf(port, path);
        if (!status.startsWith("200"))
            QThread::msleep(50);
    }
    return status;
}

TEST(LessonServerLimits, ConnectionsFollowTheDescriptorLimit)
{
    EXPECT_EQ(LessonServer::connectionsFor(64, 1024), 64u);
    EXPECT_EQ(LessonServer::connectionsFor(64, 48), 12u);
    EXPECT_EQ(LessonServer::connectionsFor(64, 2), 1u);
    EXPECT_EQ(LessonServer::connectionsFor(8, 1u << 20), 8u);
}

// Idle connections beyond what a low descriptor limit allows: the server holds a quarter of the
// limit and queues the rest, so the process keeps descriptors for everything else (the player's own
// connection to this server among them), and it answers again once they are gone.
TEST(LessonServerLimits, IdleConnectionsLeaveTheProcessItsDescriptors)
{
    orvelle::testing::TempDir dir;
    const QString file = dir.write(QStringLiteral("lesson.ts"), QByteArray(1000, 'x'));
    QProcess serve;
    serve.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("ulimit -n 48 && exec \"$0\" serve \"$1\""), QStringLiteral(ORVELLE_CLI), file});
    ASSERT_TRUE(serve.waitForReadyRead(30000)) << serve.readAllStandardError().toStdString();
    const QUrl url(QString::fromUtf8(serve.readLine().trimmed()));
    const auto port = quint16(url.port());
    ASSERT_GT(port, 0);
    const int before = openDescriptors(serve.processId());

    // More than the limit, and fewer than the server holds and queues together.
    std::vector<int> idle;
    for (int i = 0; i < 60; ++i) {
        const int fd = openConnection(port);
        ASSERT_GE(fd, 0) << "connection " << i << ": " << serve.readAllStandardError().toStdString();
        idle.push_back(fd);
    }
    // (One of the descriptors counted before may have been the lesson's, open for a moment.)
    for (int i = 0; i < 300 && openDescriptors(serve.processId()) < before + 11; ++i)
        QThread::msleep(10);
    const int held = openDescriptors(serve.processId());
    EXPECT_GE(held, before + 11);
    EXPECT_LE(held, 48 - 12) << "the process has less than a quarter of its descriptors left";
    for (const int fd : idle)
        ::close(fd);

    const QByteArray status = statusOnceFree(port, url.path().toUtf8());
    const bool ran = serve.state() == QProcess::Running;
    serve.terminate();
    serve.waitForFinished();
    const QByteArray log = serve.readAllStandardError();
    EXPECT_EQ(status, QByteArray("200")) << (ran ? "" : "the server ended: ") << log.toStdString();
    EXPECT_FALSE(log.contains("Too many open files")) << log.toStdString();
}

QMutex logLock;
QByteArray logged;

// Descriptors used up by the rest of the process: the listener waits for some to be freed and
// answers again, instead of ending for the life of the process.
TEST(LessonServerLimits, RunningOutOfDescriptorsIsPassing)
{
#ifdef ORVELLE_SANITIZED
    // UBSan's type checks probe memory through a pipe, so in a process out of descriptors they
    // report objects that are sound.
    GTEST_SKIP() << "needs a build without sanitizers";
#endif
    orvelle::testing::TempDir dir;
    LessonServer server({64, std::chrono::milliseconds(10000), std::chrono::milliseconds(20)});
    const QString url = std::get<QString>(server.url(dir.write(QStringLiteral("lesson.ts"), QByteArray(1000, 'x')), 0));
    const quint16 port = *server.port();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        QMutexLocker locked(&logLock);
        logged += text.toUtf8() + '\n';
    });
    auto saysTooMany = [] {
        QMutexLocker locked(&logLock);
        return logged.contains("Too many open files");
    };

    // Answered once before, and that connection closed on the server's side too: the lesson's
    // index is made, so no thread of the server frees a descriptor while the test holds the rest.
    const int idle = openDescriptors(::getpid());
    ASSERT_EQ(statusOf(port, QUrl(url).path().toUtf8()), QByteArray("200"));
    ASSERT_TRUE(orvelle::testing::waitUntil([&] { return openDescriptors(::getpid()) <= idle; }, 5000));
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    low.rlim_cur = rlim_t(openDescriptors(::getpid()) + 16);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> filler;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        filler.push_back(fd);
    ::close(filler.back()); // the client's own socket
    filler.pop_back();
    const int client = openConnection(port);
    ASSERT_GE(client, 0);
    const QByteArray request = "GET " + QUrl(url).path().toUtf8() + " HTTP/1.1\r\n\r\n";
    ::send(client, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    for (int i = 0; i < 500 && !saysTooMany(); ++i) {
        QThread::msleep(10);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) // any freed in between
            filler.push_back(fd);
    }
    const bool starved = saysTooMany();
    for (const int fd : filler)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old);

    char block[256];
    const ssize_t n = ::recv(client, block, sizeof block, 0);
    ::close(client);
    qInstallMessageHandler(previous);
    // Its log names the real reason (errno was overwritten before it was printed).
    EXPECT_TRUE(starved) << logged.toStdString();
    EXPECT_EQ(n > 9 ? QByteArray(block + 9, 3) : QByteArray(), QByteArray("200"));
    EXPECT_EQ(statusOf(port, QUrl(url).path().toUtf8()), QByteArray("200"));
}

// A client that trickles its request head a byte at a time loses the connection at the head's
// deadline (one for the whole head, not one for each read).
TEST(LessonServerLimits, ATricklingHeadIsCutOffAtItsDeadline)
{
    orvelle::testing::TempDir dir;
    LessonServer server({64, std::chrono::milliseconds(300), std::chrono::milliseconds(100)});
    const QString url = std::get<QString>(server.url(dir.write(QStringLiteral("lesson.ts"), QByteArray(1000, 'x')), 0));
    const int fd = openConnection(*server.port());
    ASSERT_GE(fd, 0);
    const QByteArray head = "GET " + QUrl(url).path().toUtf8() + " HTTP/1.1\r\nX-Padding: " + QByteArray(200, 'a') + "\r\n\r\n";
    std::atomic<bool> closed = false;
    std::atomic<int> sent = 0;
    std::thread trickle([&] {
        for (int i = 0; i < head.size() && !closed; ++i, ++sent) {
            if (::send(fd, head.constData() + i, 1, MSG_NOSIGNAL) != 1)
                break;
            QThread::msleep(20);
        }
    });
    char block[64];
    // The server's close (a reset when a byte came in as it closed), or the 5 s wait.
    const ssize_t n = ::recv(fd, block, sizeof block, 0);
    const int error = errno;
    closed = true;
    trickle.join();
    ::close(fd);
    EXPECT_TRUE(n == 0 || (n < 0 && error == ECONNRESET)) << "the server still waits for the head: " << n << ", " << strerror(error);
    EXPECT_LT(sent, head.size()) << "the whole head went out before the server gave up";
}

TEST(LessonServer, TokensAndWhichFilesGoThroughIt)
{
    // FNV-1a 64 of "/a", written without its leading zero; the path is standardised first.
    EXPECT_EQ(LessonServer::token(QStringLiteral("/a")), QStringLiteral("7d66707b49cd92d"));
    EXPECT_EQ(LessonServer::token(QStringLiteral("/b/../a")), QStringLiteral("7d66707b49cd92d"));
    // The ending decides, in any case; the file need not exist.
    EXPECT_TRUE(LessonMedia::isTransportStream(QStringLiteral("/x/Game.MTS")));
    EXPECT_TRUE(LessonMedia::isTransportStream(QStringLiteral("/x/a.m2ts")));
    EXPECT_FALSE(LessonMedia::isTransportStream(QStringLiteral("/x/a.mp4")));
    // For a file that needs no server, stream and assets give nothing and item gives the plain
    // file URL.
    EXPECT_EQ(LessonMedia::stream(QStringLiteral("/x/a.mp4"), 10), std::nullopt);
    EXPECT_EQ(LessonMedia::item(QStringLiteral("/x/a.mp4"), 10), QUrl::fromLocalFile(QStringLiteral("/x/a.mp4")));
    EXPECT_EQ(LessonMedia::assets(QStringLiteral("/x/a.mp4"), 10), std::nullopt);
    // A transport stream goes through the server, for the player and for readers alike.
    const QUrl item = LessonMedia::item(QStringLiteral(ORVELLE_FIXTURES "/media/long.ts"), 0);
    EXPECT_EQ(item.scheme(), QStringLiteral("http"));
    EXPECT_EQ(item.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(LessonMedia::assets(QStringLiteral(ORVELLE_FIXTURES "/media/long.ts"), 0), item);
    // No end means up to the end of the file. An end that is not a number is read the same way,
    // whereas a second dash makes the whole header invalid.
    EXPECT_EQ(LessonServer::parseRange(QStringLiteral("Range: bytes=5-")), (LessonServer::Range{5, std::nullopt}));
    EXPECT_EQ(LessonServer::parseRange(QStringLiteral("Range: bytes=5-x")), (LessonServer::Range{5, std::nullopt}));
    EXPECT_EQ(LessonServer::parseRange(QStringLiteral("Range: bytes=1-2-3")), std::nullopt);
}

} // namespace
