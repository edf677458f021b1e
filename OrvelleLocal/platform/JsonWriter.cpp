/*
 * Builds JSON text in one growing buffer, with commas placed by separate before a key or value.
 * firstInScope holds one flag per open object or array, and afterKey marks that the next value
 * belongs to the key just written. The caller must pair begin and end calls and follow each key
 * with exactly one value. With a sink, the buffer is written out in blocks as it fills and once
 * more on destruction; without one, the text waits for data or take.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvelle {

QByteArray JsonWriter::take()
{
    QByteArray result(out.data(), qsizetype(used));
    used = 0;
    return result;
}

// Growth from empty for one byte gives max(0, 0 + 1 + 4096) = 4097 bytes. The pointer holds only
// until the next call, which may move the buffer, and the caller must advance used itself.
char* JsonWriter::room(std::size_t n)
{
    if (used + n > out.size())
        out.resize(std::max(out.size() * 2, used + n + 4096));
    return out.data() + used;
}

void JsonWriter::put(const char* data, std::size_t n)
{
    std::memcpy(room(n), data, n);
    used += n;
}

void JsonWriter::flush()
{
    if (!sink || used == 0)
        return;
    std::fwrite(out.data(), 1, used, sink);
    used = 0;
}

void JsonWriter::separate()
{
    // Checked only between items, so one long value can take the buffer well past 65536 bytes
    // before it is written out.
    if (sink && used >= flushAt)
        flush();
    if (afterKey) {
        afterKey = false;
        return;
    }
    // For {"a":1,"b":2}, key a finds true and sets false, value 1 follows its key and needs no
    // comma, and key b finds false and puts one. At the top level there is no scope and so no
    // comma.
    if (!firstInScope.empty()) {
        if (!firstInScope.back())
            put(',');
        firstInScope.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject()
{
    separate();
    put('{');
    firstInScope.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    put('}');
    firstInScope.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    separate();
    put('[');
    firstInScope.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    put(']');
    firstInScope.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    separate();
    // Keys are the program's own ASCII names: nothing to escape.
    put('"');
    put(name.data(), name.size());
    put("\":", 2);
    afterKey = true;
    return *this;
}

void JsonWriter::appendEscaped(const char* data, qsizetype size)
{
    static constexpr char hex[] = "0123456789abcdef";
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        // Bytes from 0x80 up pass unchanged, so the text must already be UTF-8.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Copies the plain bytes before this one in one piece: for a"b that is the a, then comes
        // the escape, and the b goes out after the loop.
        put(data + start, std::size_t(i - start));
        start = i + 1;
        switch (c) {
        case '"':
            put("\\\"", 2);
            break;
        case '\\':
            put("\\\\", 2);
            break;
        case '\n':
            put("\\n", 2);
            break;
        case '\r':
            put("\\r", 2);
            break;
        case '\t':
            put("\\t", 2);
            break;
        case '\b':
            put("\\b", 2);
            break;
        case '\f':
            put("\\f", 2);
            break;
        default: {
            const char esc[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            put(esc, 6);
        }
        }
    }
    put(data + start, std::size_t(size - start));
}

JsonWriter& JsonWriter::value(const QString& text)
{
    separate();
    // Encodes UTF-16 straight into the output: at most six bytes per unit ("\u001f"), plus quotes.
    char* const start = room(std::size_t(text.size()) * 6 + 2);
    // Room for the worst case is reserved already (10 units: 62 bytes), so the writes through p
    // need no checks, and used moves once at the end.
    char* p = start;
    *p++ = '"';
    const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = u + text.size();
    static constexpr char hex[] = "0123456789abcdef";
    while (u < end) {
#if defined(__SSE2__)
        // Eight units at a time while they are printable ASCII with nothing to escape, as most
        // names and paths are.
        if (end - u >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u));
            // The comparisons are signed: units from 0x8000 up count as negative and are caught by
            // the 0x20 test, the others above ASCII by the 0x7F test.
            const __m128i escaped =
                _mm_or_si128(_mm_or_si128(_mm_cmplt_epi16(v, _mm_set1_epi16(0x20)), _mm_cmpgt_epi16(v, _mm_set1_epi16(0x7F))),
                             _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')), _mm_cmpeq_epi16(v, _mm_set1_epi16('\\'))));
            if (_mm_movemask_epi8(escaped) == 0) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
                p += 8;
                u += 8;
                continue;
            }
        }
#endif
        char32_t c = *u++;
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\') {
                *p++ = char(c);
                continue;
            }
            *p++ = '\\';
            switch (c) {
            case '"':
                *p++ = '"';
                break;
            case '\\':
                *p++ = '\\';
                break;
            case '\n':
                *p++ = 'n';
                break;
            case '\r':
                *p++ = 'r';
                break;
            case '\t':
                *p++ = 't';
                break;
            case '\b':
                *p++ = 'b';
                break;
            case '\f':
                *p++ = 'f';
                break;
            default:
                *p++ = 'u';
                *p++ = '0';
                *p++ = '0';
                *p++ = hex[c >> 4];
                *p++ = hex[c & 15];
            }
            continue;
        }
        // A valid pair becomes one code point: D83D DE00 gives U+1F600, four bytes. A lone
        // surrogate has no UTF-8 form and becomes U+FFFD.
        if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u))
            c = QChar::surrogateToUcs4(char16_t(c), *u++);
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        // The branches write all bytes but the last, which they share: U+20AC gives E2 82 here and
        // AC after them.
        if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *p++ = char(0x80 | (c & 0x3F));
    }
    *p++ = '"';
    used += std::size_t(p - start);
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text)
{
    separate();
    put('"');
    appendEscaped(text.data(), qsizetype(text.size()));
    put('"');
    return *this;
}

JsonWriter& JsonWriter::value(qint64 number)
{
    separate();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    put(buffer, std::size_t(result.ptr - buffer));
    return *this;
}

JsonWriter& JsonWriter::value(bool flag)
{
    separate();
    put(flag ? "true" : "false", flag ? 4 : 5);
    return *this;
}

JsonWriter& JsonWriter::value(double number)
{
    separate();
    // JSON has no NaN or infinity, so they become null. Whole numbers below 9e15 convert to qint64
    // exactly, so 3.0 is written as 3; others get 17 significant digits, enough to read back the
    // same double.
    if (!std::isfinite(number))
        put("null", 4);
    else if (number == std::floor(number) && std::fabs(number) < 9e15) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, qint64(number));
        put(buffer, std::size_t(result.ptr - buffer));
    } else {
        const QByteArray text = QByteArray::number(number, 'g', 17);
        put(text.constData(), std::size_t(text.size()));
    }
    return *this;
}

JsonWriter& JsonWriter::null()
{
    separate();
    put("null", 4);
    return *this;
}

JsonWriter& JsonWriter::seconds(qint64 milliseconds)
{
    separate();
    char buffer[32];
    char* p = buffer;
    if (milliseconds < 0)
        *p++ = '-';
    // Negating as unsigned also works for the smallest qint64, whose positive counterpart does not
    // fit.
    const quint64 magnitude = milliseconds < 0 ? 0 - quint64(milliseconds) : quint64(milliseconds);
    p = std::to_chars(p, buffer + sizeof buffer, magnitude / 1000).ptr;
    if (quint64 fraction = magnitude % 1000; fraction != 0) {
        *p++ = '.';
        // For 1050 the fraction is 50: digit 0 at unit 100, digit 5 at unit 10, then nothing
        // remains, and 1.05 gets no trailing zero.
        for (quint64 unit = 100; fraction != 0; unit /= 10) {
            *p++ = char('0' + fraction / unit);
            fraction %= unit;
        }
    }
    put(buffer, std::size_t(p - buffer));
    return *this;
}

// The bytes go in as they are, so they must form exactly one complete value.
JsonWriter& JsonWriter::raw(const QByteArray& json)
{
    separate();
    put(json.constData(), std::size_t(json.size()));
    return *this;
}

} // namespace orvelle
