#include "SystemAssertions.h"

#include "platform/Logging.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>

#include <unistd.h>

namespace orvelle {

SystemAssertions& SystemAssertions::shared()
{
    static SystemAssertions assertions;
    return assertions;
}

BackgroundAssertions::Token SystemAssertions::begin(const QString& name, std::function<void()> expired)
{
    {
        std::lock_guard guard(lock);
        if (unavailable)
            return invalid;
    }
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        std::lock_guard guard(lock);
        unavailable = true;
        return invalid;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Orvelle Local")
         << QCoreApplication::translate("orvelle::SystemAssertions", "Downloading lessons (%1)").arg(name) << QStringLiteral("block");
    Token token = invalid;
    {
        std::lock_guard guard(lock);
        token = next++;
        inhibitors[token] = UniqueFd();
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this, token, expired](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        UniqueFd fd;
        if (reply.isError())
            qCDebug(lcBackground) << "no sleep inhibitor:" << reply.error().message();
        else if (reply.value().isValid())
            fd.reset(::dup(reply.value().fileDescriptor())); // the reply's copy closes with it
        answered(token, std::move(fd), expired);
    });
    return token;
}

void SystemAssertions::answered(Token token, UniqueFd fd, const std::function<void()>& expired)
{
    {
        std::lock_guard guard(lock);
        const auto it = inhibitors.find(token);
        if (it == inhibitors.end()) // ended before the answer came: the descriptor goes at once
            return;
        if (fd) {
            it->second = std::move(fd);
            return;
        }
        inhibitors.erase(it);
        unavailable = true;
    }
    if (expired)
        expired();
}

void SystemAssertions::end(Token token)
{
    std::lock_guard guard(lock);
    // Closing the descriptor lifts the inhibitor.
    if (const auto it = inhibitors.find(token); it != inhibitors.end())
        inhibitors.erase(it);
}

} // namespace orvelle
