#include "TSDemuxer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace orvelle {

namespace {

constexpr int P = TSDemuxer::packetSize;

// Splits Annex B data into NAL units: a unit runs from after a 00 00 01 start code to the next
// start code, with trailing zero bytes trimmed (so a four-byte start code leaves no trace).
template <typename Visit> void nalUnits(const unsigned char* data, std::size_t n, Visit visit)
{
    std::size_t unitStart = 0;
    bool inUnit = false;
    auto close = [&](std::size_t end) {
        while (end > unitStart && data[end - 1] == 0)
            --end;
        if (end > unitStart)
            visit(data + unitStart, end - unitStart);
    };
    std::size_t i = 0;
    // The search begins at i + 2 because a start code's 0x01 can be no earlier. A 0x01 without two
    // zeros before it sets i to k - 1, so the next search begins at k + 1, just past it.
    while (i + 3 <= n) {
        // Find the next 0x01 that can end a start code beginning at or after i.
        const void* found = std::memchr(data + i + 2, 0x01, n - (i + 2));
        if (!found)
            break;
        const std::size_t k = std::size_t(static_cast<const unsigned char*>(found) - data);
        if (data[k - 1] == 0 && data[k - 2] == 0) {
            if (inUnit)
                close(k - 2);
            unitStart = k + 1;
            inUnit = true;
            i = k + 1;
        } else {
            i = k - 1;
        }
    }
    if (inUnit)
        close(n);
}

} // namespace

QString TSDemuxer::message(Failure)
{
    return QCoreApplication::translate("orvelle::TSDemuxer", "That file could not be read.");
}

qint64 TSDemuxer::stamp(const unsigned char* b)
{
    // Joins 3, 8, 7, 8 and 7 bits into 33, shifting out the marker bits. For example 21 00 05 BF
    // 21 gives 65536 + 24448 + 16 = 90000, one second at 90 kHz.
    return qint64((b[0] >> 1) & 0x07) << 30 | qint64(b[1]) << 22 | qint64(b[2] >> 1) << 15 | qint64(b[3]) << 7 | qint64(b[4] >> 1);
}

void TSDemuxer::consume(QByteArrayView chunk)
{
    const auto* data = reinterpret_cast<const unsigned char*>(chunk.data());
    std::size_t n = std::size_t(chunk.size());
    std::size_t offset = 0;

    if (!carry.empty()) {
        // Packets that begin in the carried tail end inside the new chunk: scan the joined bytes
        // until the scan position leaves the tail.
        std::string joined = carry;
        joined.append(reinterpret_cast<const char*>(data), std::min<std::size_t>(n, 2 * P));
        const auto* j = reinterpret_cast<const unsigned char*>(joined.data());
        std::size_t at = 0;
        while (at < carry.size() && at + P <= joined.size()) {
            if (j[at] == 0x47) {
                packet(j + at);
                at += P;
            } else {
                ++at;
            }
        }
        if (at < carry.size()) {
            // Not even one more packet fits: everything still waits.
            carry = joined.substr(at);
            if (n > 2 * P)
                carry.append(reinterpret_cast<const char*>(data) + 2 * P, n - 2 * P);
            return;
        }
        // A 100-byte tail that starts with a packet leaves `at` at 188, so the first 88 bytes of
        // the chunk are already used and the main scan begins there.
        offset = at - carry.size();
        carry.clear();
    }

    while (offset + P <= n) {
        if (data[offset] == 0x47) {
            packet(data + offset);
            offset += P;
        } else {
            // Resynchronise byte by byte.
            const void* next = std::memchr(data + offset + 1, 0x47, n - offset - 1);
            offset = next ? std::size_t(static_cast<const unsigned char*>(next) - data) : n;
        }
    }
    // Fewer than 188 bytes can be left here, so the carried tail stays shorter than one packet.
    if (offset < n)
        carry.assign(reinterpret_cast<const char*>(data) + offset, n - offset);
}

void TSDemuxer::packet(const unsigned char* p)
{
    const unsigned b1 = p[1], b2 = p[2], b3 = p[3];
    if (b1 & 0x80)
        return;
    // The payload follows the four header bytes and, when flag 0x20 is set, the adaptation field
    // with its own length byte: a length of 7 moves it to 12, and 183 moves it to 188, which
    // leaves no payload.
    int payload = 4;
    if (b3 & 0x20)
        payload += p[4] + 1;
    if (!(b3 & 0x10) || payload >= P)
        return;
    const int pid = int((b1 & 0x1F) << 8 | b2);
    const bool unitStart = b1 & 0x40;

    if (pid == 0) {
        if (!pmt)
            readPAT(p, payload);
        return;
    }
    if (pmt && pid == *pmt) {
        // Tables are read again until both PIDs are known, so sound that first appears in a later
        // PMT is still found. Without sound, each PMT is read and may also change the video PID.
        if (!videoStream || !audioStream)
            readPMT(p, payload);
        return;
    }
    if (!((videoStream && pid == *videoStream) || (audioStream && pid == *audioStream)))
        return;
    // A new unit start is what ends the previous unit; the PES length field is not consulted. If
    // startPES rejects the new unit, the entry stays closed and continuation packets are dropped
    // until the next unit start.
    if (unitStart) {
        if (PES* current = partial(pid)) {
            finish(*current);
            current->open = false;
        }
        startPES(pid, p, payload);
    } else if (PES* current = partial(pid)) {
        current->data.append(reinterpret_cast<const char*>(p + payload), std::size_t(P - payload));
    }
}

std::optional<int> TSDemuxer::programMapPid(const unsigned char* p, int payload)
{
    // The pointer byte at p[payload] gives the distance to the table. It is read before any check,
    // so callers must pass a payload below packetSize.
    const int t = payload + 1 + p[payload];
    if (t >= P || p[t] != 0x00 || t + 12 > P)
        return std::nullopt;
    // The CRC is left out of the scan and never checked.
    const int limit = std::min(P, t + 3 + ((p[t + 1] & 0x0F) << 8 | p[t + 2]) - 4);
    // Entries start eight bytes into the section and take four bytes each. A section length of 13
    // gives a limit of t + 12, room for one entry.
    for (int e = t + 8; e + 4 <= limit; e += 4) {
        if ((p[e] << 8 | p[e + 1]) != 0)
            return (p[e + 2] & 0x1F) << 8 | p[e + 3];
    }
    return std::nullopt;
}

void TSDemuxer::forEachStream(const unsigned char* p, int payload, const std::function<void(int, int)>& visit)
{
    const int t = payload + 1 + p[payload];
    if (t >= P || p[t] != 0x02 || t + 12 > P)
        return;
    const int limit = std::min(P, t + 3 + ((p[t + 1] & 0x0F) << 8 | p[t + 2]) - 4);
    const int programInfoLength = (p[t + 10] & 0x0F) << 8 | p[t + 11];
    for (int e = t + 12 + programInfoLength; e + 5 <= limit;) {
        visit(p[e], (p[e + 1] & 0x1F) << 8 | p[e + 2]);
        e += 5 + ((p[e + 3] & 0x0F) << 8 | p[e + 4]);
    }
}

void TSDemuxer::readPAT(const unsigned char* p, int payload)
{
    if (const auto pid = programMapPid(p, payload))
        pmt = *pid;
}

void TSDemuxer::readPMT(const unsigned char* p, int payload)
{
    forEachStream(p, payload, [this](int type, int pid) {
        if (type == 0x1B)
            videoStream = pid; // the last H.264 entry wins
        else if (type == 0x0F && !audioStream)
            audioStream = pid; // the first AAC entry wins
    });
}

TSDemuxer::PES* TSDemuxer::partial(int pid)
{
    // A PID has at most one entry, so the first match decides. The pointer lasts only until
    // startPES adds an entry, which may move the vector's storage.
    for (PES& entry : pes) {
        if (entry.pid == pid)
            return entry.open ? &entry : nullptr;
    }
    return nullptr;
}

void TSDemuxer::startPES(int pid, const unsigned char* p, int at)
{
    if (at + 9 > P || p[at] != 0 || p[at + 1] != 0 || p[at + 2] != 1)
        return;
    const int flags = p[at + 7];
    const int headerLength = p[at + 8];
    std::optional<qint64> pts, dts;
    if ((flags & 0x80) && at + 14 <= P) {
        pts = stamp(p + at + 9);
        if ((flags & 0xC0) == 0xC0 && at + 19 <= P)
            dts = stamp(p + at + 14);
    }
    const int start = at + 9 + headerLength;
    if (start >= P)
        return;
    auto slot = std::find_if(pes.begin(), pes.end(), [pid](const PES& e) { return e.pid == pid; });
    if (slot == pes.end()) {
        pes.push_back(PES{});
        slot = pes.end() - 1;
        slot->pid = pid;
    }
    // The buffer keeps its capacity from one PES to the next.
    slot->data.assign(reinterpret_cast<const char*>(p + start), std::size_t(P - start));
    slot->pts = pts;
    slot->dts = dts;
    slot->open = true;
}

void TSDemuxer::finish(PES& entry)
{
    if (!entry.pts || entry.data.empty())
        return;
    if (videoStream && entry.pid == *videoStream)
        videoPath(entry);
    else if (audioStream && entry.pid == *audioStream)
        audioPath(entry);
}

void TSDemuxer::flush()
{
    for (const std::optional<int>& pid : {videoStream, audioStream}) {
        if (!pid)
            continue;
        if (PES* entry = partial(*pid)) {
            finish(*entry);
            // Closing the entry keeps a second flush from emitting it again.
            entry->open = false;
        }
    }
}

void TSDemuxer::videoPath(const PES& entry)
{
    const auto* data = reinterpret_cast<const unsigned char*>(entry.data.data());
    const std::size_t n = entry.data.size();

    struct Unit
    {
        const unsigned char* at;
        std::size_t size;
    };
    std::vector<Unit> units;
    nalUnits(data, n, [&units](const unsigned char* at, std::size_t size) { units.push_back({at, size}); });
    if (units.empty())
        return;

    std::size_t total = 0;
    bool sync = false;
    for (const Unit& unit : units) {
        const int type = unit.at[0] & 0x1F;
        if (type == 7 || type == 8) {
            const QByteArray set(reinterpret_cast<const char*>(unit.at), qsizetype(unit.size));
            TSVideoConfig next = videoConfig.value_or(TSVideoConfig{});
            QByteArray& slot = type == 7 ? next.sps : next.pps;
            // The configuration is replaced only when a set is new or changed. This happens before
            // onSample runs, so a handler that calls video() sees the sets that came with this
            // picture.
            if (!videoConfig || slot != set) {
                slot = set;
                videoConfig = std::move(next);
            }
            continue;
        }
        sync = sync || type == 5;
        total += 4 + unit.size;
    }
    // A PES with only parameter sets updates the configuration but yields no sample.
    if (total == 0 || !onSample)
        return;

    QByteArray payload(qsizetype(total), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(payload.data());
    for (const Unit& unit : units) {
        const int type = unit.at[0] & 0x1F;
        if (type == 7 || type == 8)
            continue;
        const auto size = std::uint32_t(unit.size);
        // Replaces the start code with a four-byte big-endian length: a 300-byte unit is prefixed
        // with 00 00 01 2C.
        out[0] = std::uint8_t(size >> 24);
        out[1] = std::uint8_t(size >> 16);
        out[2] = std::uint8_t(size >> 8);
        out[3] = std::uint8_t(size);
        std::memcpy(out + 4, unit.at, unit.size);
        out += 4 + unit.size;
    }
    const qint64 pts = *entry.pts;
    onSample(TSSample{TSSample::Kind::Video, std::move(payload), pts, entry.dts.value_or(pts), sync});
}

void TSDemuxer::audioPath(const PES& entry)
{
    const auto* b = reinterpret_cast<const unsigned char*>(entry.data.data());
    const std::size_t n = entry.data.size();
    if (n < 7)
        return;
    const qint64 pts = *entry.pts;
    qint64 frame = 0;
    std::size_t i = 0;
    while (i + 7 <= n) {
        if (!(b[i] == 0xFF && b[i + 1] >= 0xF0)) {
            ++i;
            continue;
        }
        // The 13-bit length counts the header too: with the fourth byte's low bits clear, 2E and
        // 7F in the next two give 46 * 8 + 3 = 371, so 364 bytes follow a 7-byte header.
        const std::size_t length = std::size_t((b[i + 3] & 0x03) << 11 | b[i + 4] << 3 | b[i + 5] >> 5);
        const bool protectionAbsent = b[i + 1] & 0x01;
        const std::size_t header = protectionAbsent ? 7 : 9;
        if ((protectionAbsent && length < 8) || (!protectionAbsent && length <= 9) || i + length > n)
            return;
        if (!audioConfig)
            audioConfig = TSAudioConfig{(b[i + 2] >> 6) + 1, (b[i + 2] >> 2) & 0x0F, (b[i + 2] & 0x01) << 2 | b[i + 3] >> 6};
        const qint64 rate = audioConfig->sampleRate();
        // Times are worked out from the frame count rather than summed, so rounding cannot build
        // up: at 44100 Hz frame 3 starts 6269 ticks after the PTS, where adding 2090 three times
        // would give 6270.
        const qint64 time = pts + (frame * 1024 * 90000 + rate / 2) / rate;
        if (onSample)
            onSample(TSSample{TSSample::Kind::Audio, QByteArray(reinterpret_cast<const char*>(b + i + header), qsizetype(length - header)),
                              time, time, true});
        ++frame;
        i += length;
    }
}

} // namespace orvelle
