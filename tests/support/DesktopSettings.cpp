#include "DesktopSettings.h"

#include "platform/ColorScheme.h"
#include "platform/FolderChooser.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace orvelle::testing {

namespace {

const QString connectionName = QStringLiteral("desktop-settings");

} // namespace

DesktopSettings::DesktopSettings(uint initial) : scheme(initial)
{
    thread.start();
    moveToThread(&thread);
    QMetaObject::invokeMethod(
        this,
        [this] {
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
            bus.registerVirtualObject(QString::fromLatin1(FolderChooser::portalPath), this);
            bus.registerService(QString::fromLatin1(FolderChooser::portalService));
        },
        Qt::BlockingQueuedConnection);
}

DesktopSettings::~DesktopSettings()
{
    QMetaObject::invokeMethod(
        this, [] { QDBusConnection::disconnectFromBus(connectionName); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

void DesktopSettings::change(const QVariant& value)
{
    if (value.canConvert<uint>())
        scheme = value.toUInt();
    QMetaObject::invokeMethod(
        this,
        [value] {
            QDBusMessage signal =
                QDBusMessage::createSignal(QString::fromLatin1(FolderChooser::portalPath),
                                           QString::fromLatin1(ColorScheme::settingsInterface), QStringLiteral("SettingChanged"));
            signal << QString::fromLatin1(ColorScheme::appearance) << QString::fromLatin1(ColorScheme::key)
                   << QVariant::fromValue(QDBusVariant(value));
            QDBusConnection(connectionName).send(signal);
        },
        Qt::BlockingQueuedConnection);
}

bool DesktopSettings::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.member() != QLatin1String("Read"))
        return false;
    if (message.arguments().value(0).toString() != QLatin1String(ColorScheme::appearance) ||
        message.arguments().value(1).toString() != QLatin1String(ColorScheme::key)) {
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key")));
        return true;
    }
    // Version 1 of the interface wraps the value in a second variant.
    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(scheme.load()))))));
    return true;
}

} // namespace orvelle::testing
