#include "ColorScheme.h"

#include "FolderChooser.h"
#include "Logging.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>

namespace orvelle {

ColorScheme::ColorScheme(const QDBusConnection& connection, QObject* parent) : QObject(parent), bus(connection)
{
    if (!bus.isConnected())
        return;
    const QString service = QString::fromLatin1(FolderChooser::portalService);
    // A portal started after the app (early in a session) is read once it is there.
    auto* watcher = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { read(false); });
    // A running portal answers at once, and the first frame is then drawn in the right colours;
    // one that would have to be started is awaited instead of blocked on.
    QDBusConnectionInterface* names = bus.interface();
    read(names && names->isServiceRegistered(service));
    subscribe();
}

void ColorScheme::read(bool blocking)
{
    // Read (not the newer ReadOne) is in every version of the interface.
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(FolderChooser::portalService), QString::fromLatin1(FolderChooser::portalPath),
                                       QString::fromLatin1(settingsInterface), QStringLiteral("Read"));
    message << QString::fromLatin1(appearance) << QString::fromLatin1(key);
    if (blocking) {
        const QDBusMessage reply = bus.call(message, QDBus::Block, 500);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            take(reply.arguments().first());
        return;
    }
    auto* asked = new QDBusPendingCallWatcher(bus.asyncCall(message, 10000), this);
    connect(asked, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            take(reply.arguments().first());
    });
}

void ColorScheme::subscribe()
{
    // The slot's argument type must be known to Qt's meta-type system before the subscription:
    // unknown, QtDBus refuses it (and nothing else here may have used it yet).
    qRegisterMetaType<QDBusVariant>();
    // By the portal's name: Qt follows its owner, and a change sent by any other program is not heard.
    if (!bus.connect(QString::fromLatin1(FolderChooser::portalService), QString::fromLatin1(FolderChooser::portalPath),
                     QString::fromLatin1(settingsInterface), QStringLiteral("SettingChanged"), this,
                     SLOT(settingChanged(QString, QString, QDBusVariant))))
        qCWarning(lcPlatform) << "the desktop's colour scheme cannot be followed:" << bus.lastError().message();
}

ColorScheme& ColorScheme::shared()
{
    static ColorScheme* scheme = new ColorScheme(QDBusConnection::sessionBus());
    return *scheme;
}

void ColorScheme::settingChanged(const QString& group, const QString& name, const QDBusVariant& value)
{
    if (group == QLatin1String(appearance) && name == QLatin1String(key))
        take(value.variant());
}

void ColorScheme::take(const QVariant& value)
{
    // Read wraps the value in a variant of its own (ReadOne and the signal do not).
    QVariant inner = value;
    for (int depth = 0; depth < 2 && inner.canConvert<QDBusVariant>() && inner.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        inner = inner.value<QDBusVariant>().variant();
    // A number (uint32 on the bus), not a text that reads as one.
    const bool numeric = inner.typeId() == QMetaType::UInt || inner.typeId() == QMetaType::Int;
    bool ok = false;
    const uint number = numeric ? inner.toUInt(&ok) : 0;
    if (!ok || number > 2) {
        qCWarning(lcPlatform) << "the desktop's color-scheme is not one of 0, 1, 2:" << inner;
        return;
    }
    const bool wasDark = dark();
    preference = Preference(number);
    if (dark() != wasDark)
        emit darkChanged();
}

} // namespace orvelle
