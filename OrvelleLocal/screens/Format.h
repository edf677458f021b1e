#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvelle {

// The screens' shared texts for dates, roles, clocks, sizes and counted nouns.
struct Format
{
    // "Jun 3, 2025" in the user's locale; absent for no date.
    [[nodiscard]] static std::optional<QString> date(const std::optional<QDateTime>& date);
    // "ADC", "Top" …; "All roles" for the empty role; anything else capitalised word by word.
    [[nodiscard]] static QString roleLabel(const QString& role);
    // "--:--", "m:ss" or "h:mm:ss".
    [[nodiscard]] static QString clock(qint64 seconds);
    // File-style size in megabytes or gigabytes, unit included.
    [[nodiscard]] static QString size(qint64 bytes);
    // "1 lesson", "2 lessons": `one` and `many` hold "%1".
    [[nodiscard]] static QString count(qint64 n, const QString& one, const QString& many);
    // "1 video", "{n} videos".
    [[nodiscard]] static QString videos(qint64 n);
};

// Search as the library and the catalogue do it: every word of the query, with case and accents
// ignored, must occur in the item's text, and a chosen role must match exactly.
struct TextSearch
{
    [[nodiscard]] static QString fold(const QString& text);
    [[nodiscard]] static bool matches(const QString& title, const QString& itemRole, const QString& extra, const QString& query,
                                      const QString& role);
};

} // namespace orvelle
