#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

class ActivityService;

// The facts that decide why the download card would not show.
struct LiveActivityReport
{
    bool enabled = false;
    QStringList cards; // "active", "ended", "dismissed", "stale" or "unknown", one per card
    bool extensionPresent = false;
    bool extensionVerified = false;
    std::optional<QString> extensionIdentifier;
    std::optional<QString> extensionVersion;
    std::optional<QString> appIdentifier;
    QString systemVersion;
    std::optional<QString> error;
    bool hostSilent = false; // a host took the connection and did not answer

    friend bool operator==(const LiveActivityReport&, const LiveActivityReport&) = default;

    enum class Verdict
    {
        Off,
        Missing,
        Unverified,
        ForeignWidget,
        Refused,
        Silent,
        Live,
        Ready
    };
    [[nodiscard]] Verdict verdict() const;
    // The verdict as one plain sentence.
    [[nodiscard]] QString sentence() const;
    // Eight lines: allowed, live cards, widget, its identifier and version, the app's, the system, refusal.
    [[nodiscard]] QStringList facts() const;
};

struct WidgetManifest;

struct LiveActivityInspector
{
    // The facts of the card service, the app's identifier, the controller's last problem and the
    // widget plug-in's manifest (absent: no plug-in, so the widget is missing).
    [[nodiscard]] static LiveActivityReport read(const std::optional<QString>& error, const ActivityService* service,
                                                 const QString& appIdentifier, const WidgetManifest* widget = nullptr);
    // The same facts of the installed card host: the cards a running host keeps (none is started),
    // whether it can be reached or started, and the manifest of the widget plug-in beside it.
    [[nodiscard]] static LiveActivityReport readHost(const std::optional<QString>& error, const QString& appIdentifier);
};

// The text "Copy logs" puts on the clipboard.
struct DebugReport
{
    QString app;
    QString folder;
    QString source;
    qint64 queued = 0;
    QString onDisk;
    LiveActivityReport activity;
    QStringList journal;
    qsizetype limit = 240;

    // "1.0 (1)": the app's version and build, with those stand-ins when either is missing.
    [[nodiscard]] static QString versionText(const QString& version, const QString& build);
    [[nodiscard]] QString journalHeading() const;
    [[nodiscard]] QString text() const;
};

} // namespace orvelle
