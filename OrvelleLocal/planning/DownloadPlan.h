#pragma once

#include "DownloadShape.h"
#include "FileNumber.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

// Path rules of the library layout: safe names, number prefixes, lesson file names and folders.
struct DownloadPlan
{
    // Longest path a composed lesson file aims for, and the floor below which a title is never cut.
    static constexpr qsizetype pathBudget = 240;
    static constexpr qsizetype shortestTitle = 12;
    static constexpr qsizetype nameLimit = 90;

    // A non-empty text that is safe as one path component; at most maxLength characters.
    [[nodiscard]] static QString sanitize(const QString& text, qsizetype maxLength);
    [[nodiscard]] static QString numberPrefix(const std::optional<FileNumber>& number);
    [[nodiscard]] static QString lessonFileName(const std::optional<FileNumber>& number, const QString& title, const QString& qualityLabel,
                                                const QString& destinationRootPath, const QStringList& folder);
    // Folder components below the library root, top first.
    [[nodiscard]] static QStringList folder(const DownloadShape& shape);
    [[nodiscard]] static bool isIllegal(char32_t scalar);
    [[nodiscard]] static bool isReserved(const QString& lowercased);
};

} // namespace orvelle
