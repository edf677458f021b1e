#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvelle {

// The outcome of examining a folder the user chose: which folder becomes the library and how it
// is remembered.
struct LibraryPick
{
    QString folder;
    QString target;
    bool ownFolder = false;
    bool insideDocuments = false;
    std::optional<QByteArray> bookmark;
    bool scopeStarted = false;
    bool isCloud = false;
    qint64 visited = 0;
    bool capped = false;
    qint64 milliseconds = 0;
    std::optional<QString> problem;

    friend bool operator==(const LibraryPick&, const LibraryPick&) = default;

    // Searches below `folder` (depth 2, 400 folders at most). May take long: call off the main thread.
    [[nodiscard]] static LibraryPick prepare(const QString& folder, const QString& documents);
    [[nodiscard]] QString summary() const;
    [[nodiscard]] static bool isInside(const QString& target, const QString& documents);
    // `target` relative to `documents` ("" when it is the documents folder or outside it).
    [[nodiscard]] static QString relativePath(const QString& target, const QString& documents);
    [[nodiscard]] static QString standardised(const QString& path);

    static constexpr int searchDepth = 2;
    static constexpr qint64 searchBudget = 400;
};

} // namespace orvelle
