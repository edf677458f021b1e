#include "background/SystemAssertions.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QProcess>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::waitUntil;

namespace {

// logind's inhibitor call, as a bus of our own serves it: the caller gets one end of a pipe, and the
// inhibitor is held until every copy of that end is closed.
class FakeLogind : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    int held = -1; // our end: readable with EOF once the caller let go
    QStringList asked;
public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        asked << what + QLatin1Char('|') + who + QLatin1Char('|') + why + QLatin1Char('|') + mode;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        held = ends[0];
        QDBusUnixFileDescriptor given(ends[1]); // a copy
        ::close(ends[1]);
        return given;
    }
};

bool letGo(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP)) != 0;
}

// The sleep inhibitor against a real bus: asked without blocking, held until ended, and where logind
// is not there, refused once (the lease expires) and at once after that.
TEST(SystemAssertions, AsksLogindWithoutWaitingAndLetsGoOnEnd)
{
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!bus.waitForStarted() || !bus.waitForReadyRead(5000))
        GTEST_SKIP() << "no dbus-daemon here";
    const QByteArray address = bus.readLine().trimmed();
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address); // before this process first asks for the system bus
    FakeLogind logind;
    QDBusConnection service = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("fake-logind"));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind, QDBusConnection::ExportAllSlots));

    {
        SystemAssertions assertions;
        std::atomic<int> expired{0};
        const auto token = assertions.begin(QStringLiteral("lesson"), [&expired] { ++expired; });
        ASSERT_NE(token, BackgroundAssertions::invalid) << "valid at once, while logind is asked";
        EXPECT_TRUE(logind.asked.isEmpty()) << "the call did not wait for the answer";
        ASSERT_TRUE(waitUntil([&] { return logind.held >= 0; }));
        EXPECT_EQ(logind.asked, QStringList{QStringLiteral("sleep|Orvelle Local|Downloading lessons (lesson)|block")});
        QCoreApplication::processEvents(); // the answer reaches the assertions
        EXPECT_FALSE(letGo(logind.held)) << "held while the token lives";
        assertions.end(token);
        EXPECT_TRUE(waitUntil([&] { return letGo(logind.held); })) << "ending the token lifts the inhibitor";
        EXPECT_EQ(expired, 0);
        ::close(logind.held);
    }

    service.unregisterService(QStringLiteral("org.freedesktop.login1"));
    {
        SystemAssertions assertions;
        std::atomic<int> expired{0};
        const auto token = assertions.begin(QStringLiteral("lesson"), [&expired] { ++expired; });
        EXPECT_NE(token, BackgroundAssertions::invalid);
        ASSERT_TRUE(waitUntil([&] { return expired == 1; })) << "logind's absence comes back as an expiry";
        EXPECT_EQ(assertions.begin(QStringLiteral("lesson"), {}), BackgroundAssertions::invalid)
            << "and later requests are refused at once";
        assertions.end(token);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
    bus.kill();
    bus.waitForFinished();
}

} // namespace

#include "SystemAssertionsTest.moc"
