#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace orvelle {

// The app's entry in the desktop's task bar or dock: the running queue's progress and the
// number of lessons left, as the Unity launcher API says them (com.canonical.Unity.LauncherEntry,
// which Plasma's task manager and GNOME's docks read). Only changes are sent: a new count, or
// progress that moved by a whole percent.
class LauncherEntry
{
public:
    explicit LauncherEntry(QString desktopId, QDBusConnection bus = QDBusConnection::sessionBus());

    // The queue's fraction (absent: no progress bar) and lessons left (0: no count).
    void show(std::optional<double> progress, qint64 count);

    static constexpr const char* path = "/com/canonical/unity/launcherentry/orvellelocal";

private:
    QString appUri;
    QDBusConnection connection;
    std::optional<int> shownPercent;
    qint64 shownCount = 0;
    bool sent = false;
};

} // namespace orvelle
