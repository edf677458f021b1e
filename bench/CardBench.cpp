// The download card's round trip: a content state sent to the card host until the host draws it
// (its hello names what is drawn), and the host's cost while it keeps one card.
// bench-card [UPDATES]: prints the median and 90th percentile of update → drawn, then the host's
// resident memory and its CPU time over 10 s of idling with the card shown; then, on a session bus,
// the same once a tray (this program) shows the host's tray entry and has read its icons.
#include "card/DownloadActivityAttributes.h"
#include "platform/CardFrame.h"
#include "platform/HostActivityService.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace orvelle;

namespace {

qint64 hostPid(const QString& socket)
{
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(name));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains(socket.toUtf8()))
            return name.toLongLong();
    }
    return 0;
}

// utime + stime in clock ticks, and VmRSS in kB.
std::pair<qint64, qint64> usage(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    stat.open(QIODevice::ReadOnly);
    const QList<QByteArray> fields = stat.readAll().split(' ');
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    status.open(QIODevice::ReadOnly);
    qint64 rss = 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            rss = line.mid(6).trimmed().split(' ').first().toLongLong();
    return {fields.value(13).toLongLong() + fields.value(14).toLongLong(), rss};
}

// The host idling for 10 s: its CPU time and resident memory, and what of that memory is its own.
void idle(qint64 pid, const char* label)
{
    const auto [before, rss] = usage(pid);
    QThread::sleep(10);
    const auto [after, rssAfter] = usage(pid);
    std::printf("host idle %s: %.2f %% CPU over 10 s, RSS %lld kB (%lld kB after)\n", label,
                100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / 10.0, static_cast<long long>(rss),
                static_cast<long long>(rssAfter));
    // Most of the resident pages are Qt's libraries, shared with the app: what the host alone costs.
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    rollup.open(QIODevice::ReadOnly);
    for (const QByteArray& line : rollup.readAll().split('\n'))
        if (line.startsWith("Pss:") || line.startsWith("Private_Dirty:"))
            std::printf("  %s\n", line.simplified().constData());
}

// A desktop's tray: it is told of the host's entry.
class Tray : public QObject
{
    Q_OBJECT
public:
    QString item;
};

class TrayAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    explicit TrayAdaptor(Tray* tray) : QDBusAbstractAdaptor(tray), tray(tray) {}
public slots:
    void RegisterStatusNotifierItem(const QString& service) { tray->item = service; }

private:
    Tray* tray;
};

// What a tray reads to show the entry after its NewIcon signal.
bool readIcons(const QString& item)
{
    QDBusMessage get = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("IconPixmap");
    return QDBusConnection::sessionBus().call(get, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int updates = argc > 1 ? std::atoi(argv[1]) : 200;
    QTemporaryDir run;
    const QString socket = run.filePath(QStringLiteral("socket"));
    HostActivityService host(HostActivityService::defaultProgram(), socket);
    using State = DownloadActivityAttributes::ContentState;
    auto state = [](int i) {
        return State{3,
                     i % 100,
                     100,
                     1'000'000LL * i,
                     QStringLiteral("Lesson %1").arg(i),
                     QStringLiteral("Wave Control"),
                     false,
                     QStringLiteral("~4 min left")}
            .encode();
    };
    const auto made = host.request("{}", {state(0), std::nullopt, 0});
    if (!std::holds_alternative<ActivityService::Id>(made)) {
        std::fprintf(stderr, "bench-card: %s\n", qPrintable(std::get<QString>(made)));
        return 1;
    }
    const auto id = std::get<ActivityService::Id>(made);
    CardRequest hello;
    hello.op = CardRequest::Op::Hello;
    auto drawnTitle = [&] {
        return host.call(hello, false)
            .value_or(QJsonObject())
            .value(QLatin1String("shown"))
            .toObject()
            .value(QLatin1String("title"))
            .toString();
    };
    // The first drawing loads the layout: not counted.
    QElapsedTimer wait;
    wait.start();
    while (drawnTitle() != QLatin1String("Lesson 0") && wait.elapsed() < 10000)
        QThread::usleep(200);

    std::vector<double> ms;
    for (int i = 1; i <= updates; ++i) {
        const QString title = QStringLiteral("Lesson %1").arg(i);
        QElapsedTimer t;
        t.start();
        host.update(id, {state(i), std::nullopt, 0});
        while (drawnTitle() != title && t.elapsed() < 5000)
            QThread::usleep(100);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("update to drawn card, %d updates: median %.2f ms, p90 %.2f ms, max %.2f ms\n", updates, ms[ms.size() / 2],
                ms[ms.size() * 9 / 10], ms.back());

    const qint64 pid = hostPid(socket);
    QThread::sleep(1); // the last update's drawing is not idling
    idle(pid, "with one card");

    QDBusConnection bus = QDBusConnection::sessionBus();
    Tray tray;
    new TrayAdaptor(&tray);
    if (bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &tray) &&
        bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        QElapsedTimer told;
        told.start();
        while (tray.item.isEmpty() && told.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        int read = 0;
        for (int i = updates + 1; !tray.item.isEmpty() && i <= updates + 20; ++i) {
            host.update(id, {state(i), std::nullopt, 0});
            read += readIcons(tray.item) ? 1 : 0;
        }
        QThread::sleep(1);
        if (read == 0) {
            std::fprintf(stderr, "bench-card: the host's tray entry did not answer\n");
            return 1;
        }
        idle(pid, "with one card and its tray entry shown");
    }
    host.end(id, std::nullopt, {});
    return 0;
}

#include "CardBench.moc"
