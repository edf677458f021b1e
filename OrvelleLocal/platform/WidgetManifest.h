#pragma once

#include <QString>

#include <optional>

namespace orvelle {

// The widget plug-in's checksum list (against accidental damage; not a signature: whoever can
// change the plug-in can change its manifest): manifest.json in its folder names its identifier and
// version and the SHA-256 of each of its files. The card host loads the plug-in only when every file is
// listed and matches; the diagnostics report the same facts.
struct WidgetManifest
{
    bool present = false; // the folder holds a plug-in and its manifest
    bool valid = false;   // every file listed, every digest matches
    std::optional<QString> identifier;
    std::optional<QString> version;
    QString plugin;  // the plug-in's library, when present
    QString problem; // why it is not valid

    [[nodiscard]] static WidgetManifest read(const QString& folder);
    // The installed plug-in's folder beside the running program, else the build's.
    [[nodiscard]] static QString defaultFolder();
};

} // namespace orvelle
