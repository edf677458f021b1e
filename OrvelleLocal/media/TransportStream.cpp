/*
 * Estimates a recording's length from its two ends: seconds reads a block at each, timestamps
 * finds the packet grid within a block, and timestamp takes the PTS from a packet where a PES
 * begins. The result is the tail's last stamp minus the head's first, in file order.
 */
#include "TransportStream.h"

#include "TSDemuxer.h"

#include <QFile>

#include <cmath>

namespace orvelle {

namespace {
constexpr int P = TSDemuxer::packetSize;
}

std::optional<qint64> TransportStream::timestamp(const unsigned char* p)
{
    const unsigned b1 = p[1], b3 = p[3];
    if (!(b1 & 0x40) || !(b3 & 0x10))
        return std::nullopt;
    if (((b1 & 0x1F) << 8 | p[2]) == 0x1FFF)
        return std::nullopt;
    int at = 4;
    if (b3 & 0x20)
        at += p[4] + 1;
    // The fixed PES header takes nine bytes and the PTS the next five; a long adaptation field is
    // stopped here, before it leads past the packet.
    if (at + 14 >= P)
        return std::nullopt;
    if (p[at] != 0 || p[at + 1] != 0 || p[at + 2] != 1 || !(p[at + 7] & 0x80))
        return std::nullopt;
    return TSDemuxer::stamp(p + at + 9);
}

std::vector<qint64> TransportStream::timestamps(const QByteArray& buffer)
{
    std::vector<qint64> out;
    const auto* b = reinterpret_cast<const unsigned char*>(buffer.constData());
    const qsizetype n = buffer.size();
    if (n <= 3 * P)
        return out;
    qsizetype i = 0;
    // Payload can hold a stray 0x47, so three of them one packet apart are required.
    while (i + 2 * P < n && !(b[i] == 0x47 && b[i + P] == 0x47 && b[i + 2 * P] == 0x47))
        ++i;
    if (i + 2 * P >= n)
        return out;
    while (i + P <= n) {
        if (b[i] == 0x47) {
            if (const auto t = timestamp(b + i))
                out.push_back(*t);
            i += P;
        } else {
            ++i;
        }
    }
    return out;
}

std::optional<qint64> TransportStream::seconds(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size <= 0)
        return std::nullopt;
    const QByteArray head = file.read(sample);
    QByteArray tail;
    if (file.seek(std::max<qint64>(0, size - sample)))
        tail = file.read(sample);
    const auto first = timestamps(head);
    const auto last = timestamps(tail);
    if (first.empty() || last.empty())
        return std::nullopt;
    qint64 span = last.back() - first.front();
    // The 33-bit clock has wrapped: first 8589934000 and last 89408 give 90000 ticks, one second.
    if (last.back() < first.front())
        span += qint64(1) << 33;
    const double seconds = double(span) / 90000.0;
    if (!(seconds > 0.5 && seconds < 43200))
        return std::nullopt;
    return qint64(std::round(seconds));
}

} // namespace orvelle
