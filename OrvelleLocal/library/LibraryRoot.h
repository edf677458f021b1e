#pragma once

#include <QString>

#include <optional>

class QSettings;

namespace orvelle {

// The saved library folder resolved without the store (for the download side when it wakes
// before any window exists). Never changes what is saved.
struct LibraryRoot
{
    QString url;
    bool scoped = false;

    friend bool operator==(const LibraryRoot&, const LibraryRoot&) = default;

    [[nodiscard]] static std::optional<LibraryRoot> resolve(QSettings& defaults, const QString& documents);
};

} // namespace orvelle
