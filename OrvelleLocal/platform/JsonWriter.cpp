#include "JsonWriter.h"

#include <cmath>

namespace orvelle {

void JsonWriter::separate()
{
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!firstInScope.empty()) {
        if (!firstInScope.back())
            out.append(',');
        firstInScope.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject()
{
    separate();
    out.append('{');
    firstInScope.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    out.append('}');
    firstInScope.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    separate();
    out.append('[');
    firstInScope.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    out.append(']');
    firstInScope.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    separate();
    out.append('"');
    appendEscaped(name.data(), qsizetype(name.size()));
    out.append("\":");
    afterKey = true;
    return *this;
}

void JsonWriter::appendEscaped(const char* data, qsizetype size)
{
    static constexpr char hex[] = "0123456789abcdef";
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(data + start, i - start);
        start = i + 1;
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        default: {
            const char esc[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(esc, 6);
        }
        }
    }
    out.append(data + start, size - start);
}

JsonWriter& JsonWriter::value(const QString& text)
{
    separate();
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    appendEscaped(utf8.constData(), utf8.size());
    out.append('"');
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text)
{
    separate();
    out.append('"');
    appendEscaped(text.data(), qsizetype(text.size()));
    out.append('"');
    return *this;
}

JsonWriter& JsonWriter::value(qint64 number)
{
    separate();
    out.append(QByteArray::number(number));
    return *this;
}

JsonWriter& JsonWriter::value(bool flag)
{
    separate();
    out.append(flag ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::value(double number)
{
    separate();
    if (!std::isfinite(number))
        out.append("null");
    else if (number == std::floor(number) && std::fabs(number) < 9e15)
        out.append(QByteArray::number(qint64(number)));
    else
        out.append(QByteArray::number(number, 'g', 17));
    return *this;
}

JsonWriter& JsonWriter::null()
{
    separate();
    out.append("null");
    return *this;
}

JsonWriter& JsonWriter::seconds(qint64 milliseconds)
{
    separate();
    if (milliseconds < 0)
        out.append('-');
    const quint64 magnitude = milliseconds < 0 ? 0 - quint64(milliseconds) : quint64(milliseconds);
    out.append(QByteArray::number(magnitude / 1000));
    if (const quint64 fraction = magnitude % 1000; fraction != 0) {
        QByteArray digits = QByteArray::number(fraction).rightJustified(3, '0');
        while (digits.endsWith('0'))
            digits.chop(1);
        out.append('.').append(digits);
    }
    return *this;
}

JsonWriter& JsonWriter::raw(const QByteArray& json)
{
    separate();
    out.append(json);
    return *this;
}

} // namespace orvelle
