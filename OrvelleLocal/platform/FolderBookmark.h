#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvelle {

// A remembered folder outside the app's own, and access to it. This platform has no access
// scoping: a bookmark is an opaque token holding the absolute path, and starting or stopping
// access always succeeds.
struct FolderBookmark
{
    [[nodiscard]] static std::optional<QByteArray> make(const QString& folder);
    struct Resolved
    {
        QString folder;
        bool stale = false;
    };
    // Absent when the token is not one of ours or its folder is gone.
    [[nodiscard]] static std::optional<Resolved> resolve(const QByteArray& bookmark);
    // The folder a token of ours names, whether it is there or not (a drive not mounted).
    [[nodiscard]] static std::optional<QString> folderOf(const QByteArray& bookmark);
    static bool startAccess(const QString& folder);
    static void stopAccess(const QString& folder);
};

} // namespace orvelle
