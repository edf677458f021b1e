#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace orvelle {

// One lesson file of the library.
struct Lesson
{
    // Path relative to the library root, components joined by "/".
    QString id;
    // Absolute path of the file (for a cloud placeholder, of the file it stands for).
    QString url;
    QString title;
    QString role;
    std::optional<QString> quality;
    qint64 seconds = 0;
    qint64 bytes = 0;
    std::optional<QDateTime> modified;
    std::optional<QString> itemId;
    std::optional<qint64> number;
    bool needsDownload = false;
    QString thumb;

    friend bool operator==(const Lesson&, const Lesson&) = default;
    // The key its watch progress is kept under: its catalogue identifier, else its file.
    [[nodiscard]] QString progressKey() const { return itemId.value_or(url); }
};

} // namespace orvelle

// Every member is relocatable, so lists of lessons grow by moving bytes.
Q_DECLARE_TYPEINFO(orvelle::Lesson, Q_RELOCATABLE_TYPE);

namespace orvelle {

inline size_t qHash(const Lesson& lesson, size_t seed = 0) noexcept
{
    return qHashMulti(seed, lesson.id, lesson.url, lesson.title, lesson.bytes);
}

} // namespace orvelle
