#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace orvelle {

// Streaming JSON writer that keeps keys in the order they are written (QJsonObject sorts them),
// for files and outputs whose key order is part of their format.
class JsonWriter
{
public:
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

    [[nodiscard]] const QByteArray& data() const { return out; }
    QByteArray take() { return std::move(out); }

private:
    void separate();
    void appendEscaped(const char* data, qsizetype size);

    QByteArray out;
    std::vector<bool> firstInScope;
    bool afterKey = false;
};

} // namespace orvelle
