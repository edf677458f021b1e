/*
 * Sends notifications over D-Bus and turns clicks on them into openRequested. The constructor
 * subscribes to the server's action signal; notify() posts asynchronously and keeps the id from
 * the reply in `shown`. That id serves twice: the next call sends it as the notification to
 * replace, and actionInvoked compares it with incoming ids.
 */
#include "DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace orvelle {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

DesktopNotifier::DesktopNotifier(QString desktopId, QDBusConnection bus, QObject* parent)
    : QObject(parent), desktopId(std::move(desktopId)), connection(std::move(bus))
{
    if (connection.isConnected())
        connection.connect(service, path, service, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
}

void DesktopNotifier::notify(const QString& summary, const QString& body)
{
    if (!connection.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    // Actions go as key and label pairs; "default" is the key for a click on the notification
    // itself.
    const QStringList actions{QStringLiteral("default"), tr("Open"), QStringLiteral("open"), tr("Open")};
    const QVariantMap hints{{QStringLiteral("desktop-entry"), desktopId}};
    // An id of 0, as in the first call, replaces nothing; -1 leaves the expiry time to the server.
    call << QStringLiteral("Orvelle Local") << shown << desktopId << summary << body << actions << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<uint> reply = *done;
        if (!reply.isError())
            shown = reply.value();
        done->deleteLater();
    });
}

void DesktopNotifier::actionInvoked(uint id, const QString& action)
{
    // The server's signal also reports other programs' notifications, hence the id test.
    if (id != 0 && id == shown && (action == QLatin1String("open") || action == QLatin1String("default")))
        emit openRequested();
}

} // namespace orvelle

#include "moc_DesktopNotifier.cpp"
