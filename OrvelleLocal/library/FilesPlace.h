#pragma once

#include <QString>

namespace orvelle {

// Names places the way the file manager shows them.
struct FilesPlace
{
    // The app's own library folder.
    [[nodiscard]] static QString ownFolder();
    [[nodiscard]] static QString describe(const QString& folder, bool isCloud);
};

} // namespace orvelle
