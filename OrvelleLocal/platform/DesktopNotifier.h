#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace orvelle {

// The desktop's notifications (org.freedesktop.Notifications): one notification of the app at a
// time, each new one replacing the last, with an "Open" action.
class DesktopNotifier : public QObject
{
    Q_OBJECT
public:
    explicit DesktopNotifier(QString desktopId, QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Sent without waiting for the notification server; nothing happens where there is none.
    void notify(const QString& summary, const QString& body);
    // The server's id of the last notification shown (0 until it answered): only its action counts.
    [[nodiscard]] uint lastShown() const { return shown; }

signals:
    // The user chose "Open" (or clicked the notification).
    void openRequested();

private slots:
    void actionInvoked(uint id, const QString& action);

private:
    QString desktopId;
    QDBusConnection connection;
    uint shown = 0;
};

} // namespace orvelle
