#include "app/OrvelleLocalApp.h"
#include "catalogue/CatalogueStore.h"
#include "catalogue/DemoSite.h"
#include "downloads/DownloadManager.h"
#include "platform/CardFrame.h"
#include "platform/HostActivityService.h"
#include "platform/LauncherEntry.h"
#include "support/CardHostProcess.h"
#include "support/Wait.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <csignal>

using namespace orvelle;
using orvelle::testing::cardHostProcess;
using orvelle::testing::waitUntil;

namespace {

// The desktop around the app, on the session bus: a notification server and a dock (the task
// bar's progress), each recording what it is told.
class Desktop : public QObject
{
    Q_OBJECT
public:
    QStringList notified;
    QList<QVariantMap> launcher;
public slots:
    void update(const QString&, const QVariantMap& properties) { launcher << properties; }
};

class NotificationsAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit NotificationsAdaptor(Desktop* desktop) : QDBusAbstractAdaptor(desktop), desktop(desktop) {}
public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&, const QStringList&, const QVariantMap&, int)
    {
        desktop->notified << summary;
        return uint(desktop->notified.size());
    }

private:
    Desktop* desktop;
};

} // namespace

// A course downloaded from the demo site with the app in front: the first lesson starts the card
// host, which draws nothing over the app until the app is away; then its window shows the lesson's
// title with a percentage that moves; a pause shows
// "Paused"; the host killed mid-download leaves the download alone and the next update starts a
// new one with the card; the end shows the final state, which is gone about 6 s later. The tray
// entry carries the card throughout (alone on Wayland, where no card window is drawn), the task
// bar follows the queue, and the end is told in a notification, the app being away.
TEST(DownloadCard, FollowsADemoDownloadInItsOwnWindow)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    Desktop desktop;
    new NotificationsAdaptor(&desktop);
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &desktop, QDBusConnection::ExportAdaptors));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    ASSERT_TRUE(bus.connect(QString(), QString::fromLatin1(LauncherEntry::path), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                            QStringLiteral("Update"), &desktop, SLOT(update(QString, QVariantMap))));
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));

    OrvelleLocalApp app;
    ASSERT_TRUE(app.demo() && app.downloads());
    QQuickWindow window; // the app in front: a card may start
    window.resize(200, 200);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return !app.catalogue()->index().isEmpty(); }, 10000));

    const HostActivityService host(HostActivityService::defaultProgram(), HostActivityService::defaultSocket());
    auto hello = [&] {
        CardRequest request;
        request.op = CardRequest::Op::Hello;
        return host.call(request, false).value_or(QJsonObject());
    };
    auto shown = [&] { return hello().value(QLatin1String("shown")).toObject(); };
    auto visible = [&] { return shown().value(QLatin1String("visible")).toBool(); };
    // The card as the user sees it: its window, or on Wayland the tray entry alone.
    auto drawn = [&] {
        const QJsonObject now = shown();
        return wayland ? !now.value(QLatin1String("tray")).toString().isEmpty() && !now.value(QLatin1String("appInFront")).toBool()
                       : now.value(QLatin1String("visible")).toBool();
    };
    // What the tray entry answers a tray that asks for its title.
    auto trayTitle = [&] {
        const QString service = shown().value(QLatin1String("tray")).toString();
        if (service.isEmpty())
            return QString();
        QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Title");
        const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, 5000);
        return reply.isValid() ? reply.value().variant().toString() : QString();
    };

    const CatalogIndex& index = app.catalogue()->index();
    const CatalogItem* course = nullptr;
    for (const CatalogItem& item : index.ordered())
        if (item.isCourse() && item.lessonIds.size() >= 3 && !course)
            course = &item;
    ASSERT_TRUE(course);
    QStringList titles;
    QList<DownloadRequest> requests;
    for (const QString& id : course->lessonIds) {
        const CatalogItem* lesson = index.item(id);
        ASSERT_TRUE(lesson);
        requests << DownloadRequest::of(*lesson, course->title, index);
        titles << requests.last().title;
    }
    DownloadManager& downloads = *app.downloads();
    app.demo()->setPartDelay(std::chrono::milliseconds(1200));
    downloads.enqueue(requests);

    // In front, the app shows the download itself: the card is kept, not drawn over it.
    ASSERT_TRUE(waitUntil([&] { return !hello().value(QLatin1String("ids")).toArray().isEmpty(); }, 15000)) << "the card starts";
    EXPECT_TRUE(shown().value(QLatin1String("appInFront")).toBool());
    EXPECT_FALSE(visible());
    EXPECT_FALSE(trayTitle().isEmpty()) << "the tray entry shows the card meanwhile";
    window.hide(); // the user turns to another window
    ASSERT_TRUE(waitUntil(drawn, 15000)) << "the card appears once the app is away";
    EXPECT_FALSE(trayTitle().isEmpty());
    EXPECT_EQ(visible(), !wayland) << "a card window only where it can stand at the screen's corner";
    const QJsonObject first = shown();
    EXPECT_TRUE(titles.contains(first.value(QLatin1String("title")).toString()))
        << first.value(QLatin1String("title")).toString().toStdString();
    EXPECT_TRUE(waitUntil(
        [&] {
            const QJsonObject now = shown();
            return now.value(QLatin1String("percent")) != first.value(QLatin1String("percent")) ||
                   now.value(QLatin1String("title")) != first.value(QLatin1String("title"));
        },
        15000))
        << "the percentage moves";

    // The queue paused: every lesson still to come.
    QStringList paused;
    for (const DownloadTask& task : downloads.queue()) {
        downloads.pause(task.uuid);
        paused << task.uuid;
    }
    EXPECT_TRUE(waitUntil([&] { return shown().value(QLatin1String("header")).toString() == QLatin1String("Paused"); }, 5000));
    EXPECT_EQ(shown().value(QLatin1String("icon")).toString(), QStringLiteral("pause.circle.fill"));
    for (const QString& uuid : paused)
        downloads.resume(uuid);
    EXPECT_TRUE(waitUntil([&] { return shown().value(QLatin1String("header")).toString() != QLatin1String("Paused"); }, 5000));

    // Killed mid-download: the download goes on, and a new host shows the card.
    const qint64 killed = cardHostProcess(HostActivityService::defaultSocket());
    ASSERT_GT(killed, 0);
    ::kill(pid_t(killed), SIGKILL);
    EXPECT_TRUE(waitUntil(
        [&] {
            const qint64 now = cardHostProcess(HostActivityService::defaultSocket());
            return now != 0 && now != killed && drawn();
        },
        15000))
        << "the next update starts a new host";
    for (const DownloadTask& task : downloads.queue())
        EXPECT_NE(task.state, DownloadState::Failed) << task.title.toStdString();

    app.demo()->setPartDelay(std::chrono::milliseconds(0));
    ASSERT_TRUE(waitUntil([&] { return downloads.activeCount() == 0; }, 30000));
    EXPECT_TRUE(downloads.failed().isEmpty());
    QElapsedTimer ended;
    ASSERT_TRUE(waitUntil([&] { return hello().value(QLatin1String("states")).toArray() == QJsonArray{QStringLiteral("ended")}; }, 5000));
    ended.start();
    const QJsonObject final = shown();
    EXPECT_TRUE(drawn());
    EXPECT_EQ(final.value(QLatin1String("percent")).toString(), QStringLiteral("100%"));
    EXPECT_TRUE(final.value(QLatin1String("header")).toString().startsWith(QStringLiteral("0 lessons left")));
    ASSERT_TRUE(waitUntil([&] { return !drawn(); }, 10000)) << "the final card goes";
    EXPECT_GT(ended.elapsed(), 4000) << "after about 6 s";

    ASSERT_TRUE(waitUntil([&] { return !desktop.notified.isEmpty(); }, 5000)) << "the queue's end is told";
    EXPECT_EQ(desktop.notified.last(), QStringLiteral("%1 lessons downloaded").arg(requests.size()));
    // The task bar showed the queue's progress and count while it ran, and clears them at its end.
    bool ran = false;
    for (const QVariantMap& update : desktop.launcher)
        ran = ran || (update.value(QStringLiteral("progress-visible")).toBool() && update.value(QStringLiteral("count")).toLongLong() > 0);
    EXPECT_TRUE(ran) << desktop.launcher.size() << " updates";
    ASSERT_FALSE(desktop.launcher.isEmpty());
    EXPECT_FALSE(desktop.launcher.last().value(QStringLiteral("progress-visible")).toBool());
    EXPECT_FALSE(desktop.launcher.last().value(QStringLiteral("count-visible")).toBool());
}

#include "DownloadCardTest.moc"
