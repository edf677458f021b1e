/*
 * Builds small transport streams byte by byte for tests. Tables and PES data are first put
 * together as plain bytes and then wrapped in 188-byte packets, and a test joins the results in
 * whatever order it needs. The continuity counter stays 0 in each packet and the table checksum is
 * a fixed filler, so the output suits a reader that insists on neither.
 */
#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

// Hand-built transport-stream packets for the malformed and corner cases real encoders never write.
namespace tsb {

// One 188-byte packet; a payload shorter than 184 bytes is padded with adaptation-field stuffing.
inline QByteArray packet(int pid, bool unitStart, const QByteArray& payload, bool transportError = false)
{
    // Filling with 0xFF first means the stuffing bytes are already in place.
    QByteArray p(188, char(0xFF));
    p[0] = 0x47;
    // The low five bits are the top of the 13-bit PID: 0x100 gives 0x01 here and 0x00 in the next
    // byte.
    p[1] = char((transportError ? 0x80 : 0) | (unitStart ? 0x40 : 0) | ((pid >> 8) & 0x1F));
    p[2] = char(pid & 0xFF);
    const qsizetype room = 184;
    // Anything past 184 bytes is cut off; pes splits longer data before it calls this.
    const qsizetype n = std::min(room, payload.size());
    if (n == room) {
        p[3] = 0x10;
        p.replace(4, n, payload.left(n));
        return p;
    }
    p[3] = 0x30;
    // A payload of 100 gives 83, and 4 + 1 + 83 + 100 is 188. A payload of 183 gives 0: the length
    // byte alone fills the gap, so there is no room for the flags byte.
    const qsizetype adaptation = room - n - 1; // bytes after the length byte
    p[4] = char(adaptation);
    if (adaptation > 0)
        p[5] = 0x00;
    p.replace(188 - n, n, payload.left(n));
    return p;
}

// Spreads a 33-bit time over five bytes as 3, 15 and 15 bits, each group followed by a marker bit
// of 1. With prefix 2, 90000 becomes 21 00 05 BF 21.
inline QByteArray stampBytes(int prefix, qint64 t)
{
    QByteArray b(5, 0);
    b[0] = char((prefix << 4) | ((t >> 29) & 0x0E) | 1);
    b[1] = char((t >> 22) & 0xFF);
    b[2] = char(((t >> 14) & 0xFE) | 1);
    b[3] = char((t >> 7) & 0xFF);
    b[4] = char(((t << 1) & 0xFE) | 1);
    return b;
}

inline QByteArray pesHeader(std::optional<qint64> pts, std::optional<qint64> dts = std::nullopt, int streamId = 0xE0)
{
    QByteArray h;
    h += QByteArray::fromHex("000001");
    h += char(streamId);
    h += QByteArray::fromHex("0000"); // length: unbounded
    h += char(0x80);
    // Both stamps give 0xC0, a pts alone 0x80. A dts without a pts leaves the flags at 0, though
    // its five bytes still count in the header length.
    const int flags = pts ? (dts ? 0xC0 : 0x80) : 0;
    h += char(flags);
    QByteArray stamps;
    if (pts)
        stamps += stampBytes(dts ? 3 : 2, *pts);
    if (dts)
        stamps += stampBytes(1, *dts);
    h += char(stamps.size());
    h += stamps;
    return h;
}

// A whole PES split over packets, the first with the unit-start flag.
inline QByteArray pes(int pid, const QByteArray& header, const QByteArray& data)
{
    QByteArray all = header + data;
    QByteArray out;
    bool first = true;
    // The test of first makes even empty input give one packet. 200 bytes give two, the second
    // with 16 bytes of payload.
    while (!all.isEmpty() || first) {
        out += packet(pid, first, all.left(184));
        all.remove(0, std::min<qsizetype>(184, all.size()));
        first = false;
    }
    return out;
}

inline QByteArray section(int tableId, const QByteArray& body)
{
    // pointer field, table id, section length (body + 5 header bytes after it + 4 CRC bytes).
    QByteArray s;
    s += char(0);
    s += char(tableId);
    // A pat body of 4 bytes gives 13.
    const int length = int(body.size()) + 5 + 4;
    s += char(0xB0 | ((length >> 8) & 0x0F));
    s += char(length & 0xFF);
    s += QByteArray::fromHex("0001C10000");
    s += body;
    // Stands where the checksum goes and is not computed from the data.
    s += QByteArray::fromHex("DEADBEEF");
    return s;
}

inline QByteArray pat(int pmtPid)
{
    QByteArray body = QByteArray::fromHex("0001");
    body += char(0xE0 | (pmtPid >> 8));
    body += char(pmtPid & 0xFF);
    return packet(0, true, section(0x00, body));
}

// The section must fit in one packet, as packet cuts the rest. It takes 17 bytes plus 5 for each
// stream, so 33 streams fit.
inline QByteArray pmt(int pmtPid, const QList<std::pair<int, int>>& streams)
{
    QByteArray body;
    body += char(0xE1);
    body += char(0x00); // PCR PID
    body += QByteArray::fromHex("F000");
    for (const auto& [type, pid] : streams) {
        body += char(type);
        body += char(0xE0 | (pid >> 8));
        body += char(pid & 0xFF);
        body += QByteArray::fromHex("F000");
    }
    return packet(pmtPid, true, section(0x02, body));
}

// The length field includes the 7 header bytes: a payload of 100 is written as 107, split over
// three bytes as 0, 13 and 3. It has 13 bits, so header and payload together may reach 8191. The
// payload is filler, not decodable audio.
inline QByteArray adts(int payloadBytes, int rateIndex = 4, int channels = 2)
{
    const int length = payloadBytes + 7;
    QByteArray h(7, 0);
    h[0] = char(0xFF);
    h[1] = char(0xF1);
    h[2] = char((1 << 6) | (rateIndex << 2) | (channels >> 2));
    h[3] = char(((channels & 3) << 6) | ((length >> 11) & 0x03));
    h[4] = char((length >> 3) & 0xFF);
    h[5] = char(((length & 7) << 5) | 0x1F);
    h[6] = char(0xFC);
    return h + QByteArray(payloadBytes, char(0x21));
}

} // namespace tsb
