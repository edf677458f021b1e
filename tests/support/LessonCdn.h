/*
 * Serves made-up playlists and parts over loopback HTTP so that downloads can be counted, failed
 * or stalled on demand. The server's handler logs a request, checks its path against the
 * registered lessons, then answers with a playlist or a part. A GET for a part of a held lesson
 * sleeps on the condition variable until the lesson is released or the object is destroyed. One
 * mutex guards the request log, the holds and the waiting count.
 */
#pragma once

#include "platform/LoopbackHttpServer.h"

#include <QStringList>

#include <condition_variable>
#include <map>
#include <mutex>

namespace orvelle::testing {

// A CDN on loopback for lessons in rendition 2500 ("1080p"): each lesson has a playlist and
// `parts[uuid]` parts whose bytes are "{uuid}:{n};". A part can answer another status, and a
// lesson can be held (its part requests wait until released or the CDN goes away).
class LessonCdn
{
public:
    std::map<QString, int> parts;
    std::map<QString, int> statusOf; // "{uuid}:{n}" → status
    std::map<QString, bool> heldLessons;

    ~LessonCdn()
    {
        {
            std::lock_guard guard(lock);
            ending = true;
        }
        changed.notify_all();
    }
    QString base() const { return server.base() + QStringLiteral("/cdn/"); }
    static QByteArray bytesOf(const QString& uuid, int count)
    {
        QByteArray all;
        for (int n = 1; n <= count; ++n)
            all += uuid.toUtf8() + ':' + QByteArray::number(n) + ';';
        return all;
    }
    void hold(const QString& uuid, bool on = true)
    {
        {
            std::lock_guard guard(lock);
            heldLessons[uuid] = on;
        }
        changed.notify_all();
    }
    // Matches the logged form, method then path, such as "GET /cdn/". Refused requests count too,
    // because logging comes before the checks.
    int count(const QString& prefix)
    {
        std::lock_guard guard(lock);
        return int(std::count_if(requests.begin(), requests.end(), [&](const QString& r) { return r.startsWith(prefix); }));
    }
    // Requests for a held lesson now waiting.
    int waiting()
    {
        std::lock_guard guard(lock);
        return waitingNow;
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool ending = false;
    int waitingNow = 0;
    QStringList requests;

public:
    // Declared last so that it is destroyed first, while the mutex, condition variable and maps
    // its handler uses still exist.
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& r) -> LoopbackHttpServer::Reply {
        std::unique_lock guard(lock);
        requests << QString::fromUtf8(r.method) + QLatin1Char(' ') + r.path;
        const QStringList bits = r.path.split(QLatin1Char('/'), Qt::SkipEmptyParts); // cdn, uuid, file
        if (bits.size() != 3 || bits[0] != QLatin1String("cdn") || !parts.count(bits[1]))
            return {404, "text/plain", {}, {}, false, false, {}};
        const QString uuid = bits[1];
        const int total = parts[uuid];
        if (bits[2] == QLatin1String("HIDDEN2500.m3u8")) {
            QByteArray text = "#EXTM3U\n";
            for (int n = 1; n <= total; ++n)
                text += "#EXTINF:10,\nHIDDEN2500-" + QByteArray::number(n).rightJustified(5, '0') + ".ts\n";
            return {200, "application/vnd.apple.mpegurl", text, {}, false, false, {}};
        }
        if (!bits[2].startsWith(QLatin1String("HIDDEN2500-")) || !bits[2].endsWith(QLatin1String(".ts")))
            return {404, "text/plain", {}, {}, false, false, {}};
        // The prefix is 11 characters long, so "HIDDEN2500-00003.ts" gives 3. Text that is no
        // number gives 0, which the range check refuses.
        const int n = bits[2].mid(11, 5).toInt();
        if (n < 1 || n > total)
            return {404, "text/plain", {}, {}, false, false, {}};
        LoopbackHttpServer::Reply reply{200, "video/mp2t", uuid.toUtf8() + ':' + QByteArray::number(n) + ';', {}, true, false, {}};
        if (r.method != "GET")
            return reply;
        ++waitingNow;
        // Waiting releases the mutex, so hold(), count() and waiting() still work meanwhile. The
        // condition is tested again after each wake, since releasing one lesson wakes the requests
        // of others too.
        changed.wait(guard, [&] { return ending || !heldLessons[uuid]; });
        --waitingNow;
        if (ending)
            reply.hangUp = true;
        const QString key = uuid + QLatin1Char(':') + QString::number(n);
        if (statusOf.count(key))
            reply.status = statusOf[key];
        return reply;
    }};
};

} // namespace orvelle::testing
