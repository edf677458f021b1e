#include "SystemAssertions.h"

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include <unistd.h>

namespace orvelle {

SystemAssertions& SystemAssertions::shared()
{
    static SystemAssertions assertions;
    return assertions;
}

BackgroundAssertions::Token SystemAssertions::begin(const QString& name, std::function<void()>)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return invalid;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Orvelle Local") << QStringLiteral("Downloading lessons (%1)").arg(name)
         << QStringLiteral("block");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcBackground) << "no sleep inhibitor:" << reply.errorMessage();
        return invalid;
    }
    const auto descriptor = reply.arguments().first().value<QDBusUnixFileDescriptor>();
    if (!descriptor.isValid())
        return invalid;
    const int fd = ::dup(descriptor.fileDescriptor()); // the reply's copy closes with it
    if (fd < 0)
        return invalid;
    std::lock_guard guard(lock);
    const Token token = next++;
    inhibitors[token] = fd;
    return token;
}

void SystemAssertions::end(Token token)
{
    std::lock_guard guard(lock);
    if (const auto it = inhibitors.find(token); it != inhibitors.end()) {
        ::close(it->second); // closing the descriptor lifts the inhibitor
        inhibitors.erase(it);
    }
}

} // namespace orvelle
