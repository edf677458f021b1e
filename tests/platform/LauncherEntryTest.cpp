#include "platform/LauncherEntry.h"
#include "support/SessionBus.h"
#include "support/Wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::waitUntil;

namespace {

// Takes the launcher signals off the bus, as a dock does.
class Dock : public QObject
{
    Q_OBJECT
public:
    QList<QPair<QString, QVariantMap>> updates;
public slots:
    void update(const QString& app, const QVariantMap& properties) { updates.append({app, properties}); }
};

} // namespace

TEST(LauncherEntry, SendsTheQueuesProgressAndCountWhenTheyChange)
{
    if (!orvelle::testing::privateSessionBus())
        GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    Dock dock;
    ASSERT_TRUE(bus.connect(QString(), QString::fromLatin1(LauncherEntry::path), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                            QStringLiteral("Update"), &dock, SLOT(update(QString, QVariantMap))));
    // A call answered by the bus after the match rule above: the rule is in place before the
    // first update goes out.
    ASSERT_TRUE(bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")).value());
    LauncherEntry entry(QStringLiteral("com.quellin.orvellelocal"), bus);
    // One update at a time, each waited for: the bus does not promise the order of signals a
    // process sends to itself.
    entry.show(0.255, 3);
    ASSERT_TRUE(waitUntil([&] { return dock.updates.size() >= 1; }, 5000));
    EXPECT_EQ(dock.updates[0].first, QStringLiteral("application://com.quellin.orvellelocal.desktop"));
    const QVariantMap first = dock.updates[0].second;
    EXPECT_DOUBLE_EQ(first.value(QStringLiteral("progress")).toDouble(), 0.25);
    EXPECT_TRUE(first.value(QStringLiteral("progress-visible")).toBool());
    EXPECT_EQ(first.value(QStringLiteral("count")).toLongLong(), 3);
    EXPECT_TRUE(first.value(QStringLiteral("count-visible")).toBool());
    entry.show(0.259, 3); // the same whole percent: nothing sent
    entry.show(0.5, 2);
    ASSERT_TRUE(waitUntil([&] { return dock.updates.size() >= 2; }, 5000));
    EXPECT_DOUBLE_EQ(dock.updates[1].second.value(QStringLiteral("progress")).toDouble(), 0.5) << "the repeated percent was not sent";
    entry.show(std::nullopt, 0); // the queue ended
    ASSERT_TRUE(waitUntil([&] { return dock.updates.size() >= 3; }, 5000));
    waitUntil([] { return false; }, 200); // a fourth would have arrived meanwhile
    ASSERT_EQ(dock.updates.size(), 3);
    const QVariantMap last = dock.updates[2].second;
    EXPECT_FALSE(last.value(QStringLiteral("progress-visible")).toBool());
    EXPECT_FALSE(last.value(QStringLiteral("count-visible")).toBool());
}

#include "LauncherEntryTest.moc"
