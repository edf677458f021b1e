/*
 * Gives the test process a D-Bus session bus of its own and runs client programs against it. The
 * daemon's address goes into the environment, which programs started later inherit, so
 * privateSessionBus has to come before runClient.
 */
#include "SessionBus.h"

#include <QEventLoop>
#include <QTimer>

namespace orvelle::testing {

namespace {

struct Daemon
{
    QProcess process;
    bool running = false;
    Daemon()
    {
        process.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        // The address line doubles as the sign that the daemon is up; without it within 5 seconds,
        // running stays false.
        if (!process.waitForStarted() || !process.waitForReadyRead(5000))
            return;
        qputenv("DBUS_SESSION_BUS_ADDRESS", process.readLine().trimmed());
        running = true;
    }
    ~Daemon()
    {
        process.kill();
        process.waitForFinished();
    }
};

} // namespace

bool privateSessionBus()
{
    static Daemon daemon;
    return daemon.running;
}

QString runClient(const QString& program, const QStringList& arguments)
{
    QProcess client;
    QEventLoop loop;
    QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that cannot start emits no finished signal, only this one.
    QObject::connect(&client, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    client.start(program, arguments);
    loop.exec();
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished();
    }
    return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
}

} // namespace orvelle::testing
