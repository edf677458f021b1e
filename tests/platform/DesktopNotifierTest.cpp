#include "platform/DesktopNotifier.h"
#include "support/SessionBus.h"
#include "support/Wait.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::waitUntil;

namespace {

// A notification server as a desktop runs one: it records what it is asked to show.
class Server : public QObject
{
    Q_OBJECT
public:
    struct Shown
    {
        uint replaces;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Shown> shown;
};

// Puts the standard interface on the server object; the class info gives the interface name and
// the public slot becomes its method.
class ServerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The server is also the QObject parent, so it deletes the adaptor.
    explicit ServerAdaptor(Server* server) : QDBusAbstractAdaptor(server), server(server) {}
public slots:
    // The parameter types form the D-Bus signature, so the unused ones must stay, unnamed.
    uint Notify(const QString&, uint replaces, const QString&, const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int)
    {
        server->shown.append({replaces, summary, body, actions, hints});
        // Counted after the append: the first notification gets 42, the second 43.
        return 41 + uint(server->shown.size());
    }

private:
    Server* server;
};

} // namespace

TEST(DesktopNotifier, ShowsReplacesAndOpensOnItsAction)
{
    if (!orvelle::testing::privateSessionBus())
        GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection bus = QDBusConnection::sessionBus();
    Server server;
    new ServerAdaptor(&server);
    // The object is registered before the name, so whoever sees the name finds something to call.
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server, QDBusConnection::ExportAdaptors));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));

    DesktopNotifier notifier(QStringLiteral("com.quellin.orvellelocal"), bus);
    QSignalSpy opened(&notifier, &DesktopNotifier::openRequested);
    notifier.notify(QStringLiteral("3 lessons downloaded"), QStringLiteral("A, B, C"));
    ASSERT_TRUE(waitUntil([&] { return server.shown.size() == 1; }, 5000));
    // Zero means there is nothing to replace.
    EXPECT_EQ(server.shown[0].replaces, 0U);
    EXPECT_EQ(server.shown[0].summary, QStringLiteral("3 lessons downloaded"));
    EXPECT_EQ(server.shown[0].body, QStringLiteral("A, B, C"));
    EXPECT_TRUE(server.shown[0].actions.contains(QStringLiteral("open")));
    EXPECT_EQ(server.shown[0].hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("com.quellin.orvellelocal"));

    // Without this wait the second notification could leave before 42 is known, and would replace
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return notifier.lastShown() == 42; }, 5000)); // the reply with its id came back
    notifier.notify(QStringLiteral("1 lesson downloaded"), QStringLiteral("D"));
    ASSERT_TRUE(waitUntil([&] { return server.shown.size() == 2; }, 5000));
    EXPECT_EQ(server.shown[1].replaces, 42U) << "the new one replaces the last";
    ASSERT_TRUE(waitUntil([&] { return notifier.lastShown() == 43; }, 5000));

    // Plays the server's part when a button is pressed: the signal is broadcast to every listener,
    // so the notifier has to filter by identifier.
    auto invoke = [&](uint id, const char* action) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << id << QString::fromLatin1(action);
        bus.send(signal);
    };
    invoke(42, "open"); // an earlier notification's action: no longer this one
    invoke(7, "open");  // another program's
    invoke(43, "open");
    // Signals arrive in the order sent: once the last one is heard, the two before it were too.
    ASSERT_TRUE(waitUntil([&] { return opened.count() >= 1; }, 5000));
    // Exactly one, so 42 and 7 were both ignored.
    EXPECT_EQ(opened.count(), 1);
}

#include "DesktopNotifierTest.moc"
