#pragma once

#include <QString>

namespace orvelle {

// The few words of the app's texts that name the platform, as a desktop user finds the places.
struct PlatformWords
{
    // Where the app's own files live, as the device is named in the file manager.
    static QString device() { return QStringLiteral("This Computer"); }
    // The app's own library folder as the file manager shows it.
    static QString ownFolder() { return QStringLiteral("Videos \u203a Orvelle Local"); }
    static QString cloudDrive() { return QStringLiteral("iCloud Drive"); }
    // The running system's name, where diagnostics name it.
    static QString systemName();
};

} // namespace orvelle
