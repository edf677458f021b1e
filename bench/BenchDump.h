/*
 * Builds a made-up course catalogue as one JSON text and serves it from two loopback servers. A
 * client asks the lookup server, whose reply names an address on the site server; that one answers
 * every request with the whole dump, whatever the path. Ids, titles, roles and dates come from the
 * loop counters, so equal counts give identical bytes.
 */
#pragma once

#include "platform/LoopbackHttpServer.h"

#include <QByteArray>
#include <QString>

#include <algorithm>

// A course dump of `videos` videos, `commentaries` commentaries and `courses` courses, in the
// site's shape, for the catalogue benchmarks (40,000 / 5,000 / 1,000 make the 46,000 entries).
inline QByteArray makeDump(int videos, int commentaries, int courses)
{
    // Six entries, matching the % 6 in the loops below; a shorter list would be read past its end.
    const char* roles[] = {"all", "top", "jungle", "mid", "adc", "support"};
    QByteArray d = R"({"seasonLabel":"Bench","patch":{"patchVal":"14.24"},"tagInfo":[)";
    // The comma goes before each element but the first, here and in the loops below, so a count of
    // 0 still leaves a valid empty list.
    for (int t = 0; t < 40; ++t)
        d += (t ? "," : "") + QByteArray(R"({"name":"Category )") + QByteArray::number(t) + "\"}";
    d += R"(],"videos":[)";
    for (int v = 0; v < videos; ++v) {
        // Video 1000 gets role "adc" (1000 % 6 = 4), tId 0 and durSec 400. The date step is
        // widened to qint64 first: as a 32-bit int the product would overflow from video 597 on.
        d += (v ? "," : "") + QByteArray(R"({"uuid":"video-)") + QByteArray::number(v) + R"(","title":"Lesson number )" +
             QByteArray::number(v) + R"( about wave control and trading","role":")" + roles[v % 6] + R"(","tId":)" +
             QByteArray::number(v % 40) + R"(,"durSec":)" + QByteArray::number(300 + v % 900) + R"(,"rDate":)" +
             QByteArray::number(1600000000000LL + qint64(v) * 3600000) + R"(,"tSS":"https://cdn.example.com/thumbs/video-)" +
             QByteArray::number(v) + R"(.jpg"})";
    }
    d += R"(],"commentaries":[)";
    for (int c = 0; c < commentaries; ++c) {
        d += (c ? "," : "") + QByteArray(R"({"uuid":"commentary-)") + QByteArray::number(c) + R"(","role":")" + roles[c % 6] +
             R"(","tId":3,"durSec":1800,"rDate":)" + QByteArray::number(1600000000000LL + qint64(c) * 7200000) +
             R"(,"tSS":"https://cdn.example.com/c.jpg","staff":"Coach )" + QByteArray::number(c % 20) +
             R"(","yourChampion":"Ahri","theirChampion":"Zed","k":7,"d":2,"a":11})";
    }
    d += R"(],"courses":[)";
    for (int k = 0; k < courses; ++k) {
        d +=
            (k ? "," : "") + QByteArray(R"({"uuid":"course-)") + QByteArray::number(k) + R"(","title":"Course )" + QByteArray::number(k) +
            R"( {top}","role":"top","rDate":1650000000000,"tags":["Fundamentals","Laning"],"courseImage":"https://cdn.example.com/k.jpg"})";
    }
    d += R"(],"videosToCourses":{)";
    // max() avoids dividing by zero when there are no courses. The division rounds down: 100
    // videos over 3 courses give 33 each, and video-99 belongs to none.
    const int perCourse = videos / std::max(courses, 1);
    for (int k = 0; k < courses; ++k) {
        // The key is the course's full title as written above, " {top}" included, not its uuid, so
        // the two texts must change together.
        d += (k ? "," : "") + QByteArray(R"("Course )") + QByteArray::number(k) + R"( {top}":{"chapters":[{"title":"All","vids":[)";
        // Each course takes its own consecutive run: at 40 per course, course 2 holds video-80 to
        // video-119.
        for (int l = 0; l < perCourse; ++l)
            d += (l ? "," : "") + QByteArray(R"({"uuid":"video-)") + QByteArray::number(k * perCourse + l) + "\"}";
        d += "]}]}";
    }
    return d + "}}";
}

// A dump served as the site serves it, on loopback: the content-location document points at the
// dump's own server.
class DumpSite
{
public:
    // Both handlers capture this, so the object has to stay where it was built while the servers
    // run.
    explicit DumpSite(QByteArray dump)
        : body(std::move(dump)), site([this](const orvelle::LoopbackHttpServer::Request&) -> orvelle::LoopbackHttpServer::Reply {
              return {200, "application/json", body, {}, false, false, {}};
          }),
          lookup([this](const orvelle::LoopbackHttpServer::Request&) -> orvelle::LoopbackHttpServer::Reply {
              return {200,
                      "application/json",
                      R"({"fields":{"dumpUrl":{"stringValue":")" + site.base().toUtf8() + R"(/dump.json"}}})",
                      {},
                      false,
                      false,
                      {}};
          })
    {
    }
    // The document database endpoint; its content-location address is what a catalogue service asks.
    [[nodiscard]] QString endpoint() const { return lookup.base() + QStringLiteral("/firestore"); }

private:
    // The order matters: members are destroyed from the last up, so body outlives the server that
    // replies with it, and site outlives lookup, which asks for its address on each request.
    QByteArray body;
    orvelle::LoopbackHttpServer site;
    orvelle::LoopbackHttpServer lookup;
};
