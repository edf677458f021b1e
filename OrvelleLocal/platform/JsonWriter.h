#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvelle {

// Streaming JSON writer that keeps keys in the order they are written (QJsonObject sorts them),
// for files and outputs whose key order is part of their format.
class JsonWriter
{
public:
    JsonWriter() = default;
    // Streams to `sink` in blocks instead of keeping the whole text (large outputs, stdout).
    explicit JsonWriter(std::FILE* sink) : sink(sink) {}
    ~JsonWriter() { flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;
    // Writes what is buffered to the sink, if there is one.
    void flush();

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);
    JsonWriter& value(const QString& text);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(qint64 number);
    JsonWriter& value(int number) { return value(qint64{number}); }
    JsonWriter& value(bool flag);
    JsonWriter& value(double number);
    JsonWriter& null();
    // A point in time given in milliseconds, written as seconds since 1970 (fraction only when needed).
    JsonWriter& seconds(qint64 milliseconds);
    // Inserts already-encoded JSON as one value.
    JsonWriter& raw(const QByteArray& json);

    template <typename T> JsonWriter& field(std::string_view name, const T& v) { return key(name).value(v); }
    template <typename T> JsonWriter& optionalField(std::string_view name, const std::optional<T>& v)
    {
        if (v)
            field(name, *v);
        return *this;
    }

    [[nodiscard]] QByteArray data() const { return QByteArray(out.data(), qsizetype(used)); }
    QByteArray take();

private:
    void separate();
    void appendEscaped(const char* data, qsizetype size);
    // Room for `n` more bytes at the end; the buffer grows geometrically and is never re-zeroed.
    char* room(std::size_t n);
    void put(const char* data, std::size_t n);
    void put(char c)
    {
        *room(1) = c;
        ++used;
    }

    static constexpr std::size_t flushAt = 64 * 1024;
    std::string out; // bytes [0, used) are the text
    std::size_t used = 0;
    std::FILE* sink = nullptr;
    std::vector<bool> firstInScope;
    bool afterKey = false;
};

} // namespace orvelle
