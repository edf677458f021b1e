#include "LessonSegments.h"

#include "TSDemuxer.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <utility>

namespace orvelle {

namespace {

constexpr int P = TSDemuxer::packetSize;
constexpr qint64 chunk = 4 * 1024 * 1024;
// Enough of an access unit to get past its delimiter, parameter sets and SEI to the first slice.
constexpr std::size_t prefixWanted = 4096;

struct AccessUnit
{
    qint64 cut; // where a segment starting at this unit would begin
    qint64 pts;
    qint64 dts;
    bool key = false;
};

// Whether an access unit's first bytes hold an IDR slice before any other slice.
bool startsWithIdr(const std::string& prefix)
{
    const auto* d = reinterpret_cast<const unsigned char*>(prefix.data());
    const std::size_t n = prefix.size();
    // The bound leaves room for the byte after the 00 00 01 start code, whose low five bits are
    // the NAL unit type. Parameter sets, SEI and delimiters have other types, so the search passes
    // over them to the first slice.
    for (std::size_t i = 0; i + 3 < n; ++i) {
        if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1) {
            const int type = d[i + 3] & 0x1F;
            if (type == 5)
                return true;
            if (type == 1)
                return false;
            i += 2;
        }
    }
    return false;
}

} // namespace

std::optional<std::vector<LessonSegments::Segment>> LessonSegments::scan(const QString& path, std::stop_token stop)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();

    std::optional<int> pmtPid, videoPid;
    std::vector<AccessUnit> units;
    std::optional<qint64> lastPat;
    std::string prefix;
    bool collecting = false;

    auto finishPrefix = [&] {
        if (collecting && !units.empty())
            units.back().key = startsWithIdr(prefix);
        collecting = false;
    };

    auto packet = [&](const unsigned char* p, qint64 offset) {
        const unsigned b1 = p[1], b3 = p[3];
        if (b1 & 0x80)
            return;
        int at = 4;
        if (b3 & 0x20)
            at += p[4] + 1;
        if (!(b3 & 0x10) || at >= P)
            return;
        const int pid = int((b1 & 0x1F) << 8 | p[2]);
        const bool unitStart = b1 & 0x40;
        if (pid == 0) {
            lastPat = offset;
            if (!pmtPid && unitStart)
                pmtPid = TSDemuxer::programMapPid(p, at);
            return;
        }
        if (pmtPid && pid == *pmtPid) {
            if (!videoPid && unitStart) {
                TSDemuxer::forEachStream(p, at, [&videoPid](int type, int stream) {
                    if (type == 0x1B)
                        videoPid = stream;
                });
            }
            return;
        }
        if (!videoPid || pid != *videoPid)
            return;
        if (unitStart) {
            finishPrefix();
            if (at + 14 > P || p[at] != 0 || p[at + 1] != 0 || p[at + 2] != 1 || !(p[at + 7] & 0x80))
                return;
            const qint64 pts = TSDemuxer::stamp(p + at + 9);
            const qint64 dts = (p[at + 7] & 0xC0) == 0xC0 && at + 19 <= P ? TSDemuxer::stamp(p + at + 14) : pts;
            // Start the segment at the program tables sent just before the key frame, if any.
            const qint64 previousUnit = units.empty() ? -1 : units.back().cut;
            const qint64 cut = lastPat && *lastPat > previousUnit && *lastPat < offset ? *lastPat : offset;
            units.push_back({cut, pts, dts, false});
            const int payload = at + 9 + p[at + 8];
            prefix.clear();
            if (payload < P)
                prefix.append(reinterpret_cast<const char*>(p + payload), std::size_t(P - payload));
            collecting = true;
        } else if (collecting) {
            prefix.append(reinterpret_cast<const char*>(p + at), std::size_t(P - at));
        }
        if (collecting && prefix.size() >= prefixWanted)
            finishPrefix();
    };

    QByteArray buffer;
    qint64 bufferStart = 0;
    QByteArray block(chunk, Qt::Uninitialized);
    for (;;) {
        if (stop.stop_requested())
            return std::nullopt;
        const qint64 n = file.read(block.data(), chunk);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        buffer.append(block.constData(), n);
        const auto* d = reinterpret_cast<const unsigned char*>(buffer.constData());
        qsizetype i = 0;
        while (i + P <= buffer.size()) {
            if (d[i] == 0x47) {
                packet(d + i, bufferStart + i);
                i += P;
            } else {
                ++i;
            }
        }
        buffer.remove(0, i);
        bufferStart += i;
    }
    finishPrefix();

    const auto firstKey = std::find_if(units.begin(), units.end(), [](const AccessUnit& u) { return u.key; });
    if (firstKey == units.end())
        return std::nullopt;
    // The stream ends one frame after its last presentation time.
    qint64 frame = 0;
    constexpr qint64 jump = qint64(jumpSeconds * 90000);
    auto jumpsAt = [&units](std::size_t i) {
        const qint64 step = units[i].dts - units[i - 1].dts;
        return step < 0 || step > jump;
    };
    for (std::size_t i = 1; i < units.size(); ++i) {
        const qint64 step = units[i].dts - units[i - 1].dts;
        if (step > 0 && !jumpsAt(i) && (frame == 0 || step < frame))
            frame = step;
    }

    // Runs of following timestamps; each is cut on its own. Within one, a segment starts at its
    // first byte, then at every key frame ten seconds or more past the start of the one before.
    std::vector<Segment> segments;
    constexpr qint64 target = qint64(targetSeconds * 90000);
    std::size_t begin = 0;
    while (begin < units.size()) {
        std::size_t end = begin + 1;
        while (end < units.size() && !jumpsAt(end))
            ++end;
        if (begin > 0 && !units[begin].key)
            return std::nullopt;
        qint64 firstPts = units[begin].pts, lastEnd = units[begin].pts;
        for (std::size_t i = begin; i < end; ++i) {
            firstPts = std::min(firstPts, units[i].pts);
            lastEnd = std::max(lastEnd, units[i].pts + frame);
        }
        qint64 startOffset = begin == 0 ? 0 : units[begin].cut, startPts = firstPts;
        const qint64 runEnd = end < units.size() ? units[end].cut : size;
        bool first = begin > 0;
        for (std::size_t i = begin; i < end; ++i) {
            const AccessUnit& u = units[i];
            if (!u.key || u.cut <= startOffset || u.pts - startPts < target)
                continue;
            segments.push_back({startOffset, u.cut - startOffset, double(u.pts - startPts) / 90000.0, std::exchange(first, false)});
            startOffset = u.cut;
            startPts = u.pts;
        }
        segments.push_back({startOffset, runEnd - startOffset, double(std::max(lastEnd - startPts, qint64(0))) / 90000.0, first});
        begin = end;
    }
    return segments;
}

} // namespace orvelle
