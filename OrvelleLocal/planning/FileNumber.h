#pragma once

#include <QJsonValue>
#include <QtGlobal>

#include <optional>

namespace orvelle {

class JsonWriter;

// A lesson's 1-based place in its course or folder group, and the group's size.
struct FileNumber
{
    qint64 index = 0;
    qint64 total = 0;

    friend bool operator==(const FileNumber&, const FileNumber&) = default;

    void write(JsonWriter& json) const;
    // Strict: both keys must be integers.
    [[nodiscard]] static std::optional<FileNumber> fromJson(const QJsonValue& value);
};

inline size_t qHash(const FileNumber& n, size_t seed = 0) noexcept
{
    return qHashMulti(seed, n.index, n.total);
}

} // namespace orvelle
