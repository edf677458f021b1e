#include "app/OrvelleLocalApp.h"
#include "card/CardFrame.h"
#include "card/CardHost.h"
#include "catalogue/CatalogueStore.h"
#include "catalogue/DemoSite.h"
#include "downloads/DownloadManager.h"
#include "platform/HostActivityService.h"
#include "support/CardHostProcess.h"
#include "support/Wait.h"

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

// A course downloaded from the demo site with the app in front: the first lesson starts the card
// host, which draws nothing over the app until the app is away; then its window shows the lesson's
// title with a percentage that moves; a pause shows
// "Paused"; the host killed mid-download leaves the download alone and the next update starts a
// new one with the card; the end shows the final state, which is gone about 6 s later.
TEST(DownloadCard, FollowsADemoDownloadInItsOwnWindow)
{
    OrvelleLocalApp app;
    ASSERT_TRUE(app.demo() && app.downloads());
    QQuickWindow window; // the app in front: a card may start
    window.resize(200, 200);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return !app.catalogue()->index().isEmpty(); }, 10000));

    const HostActivityService host(HostActivityService::defaultProgram(), CardHost::defaultSocket());
    auto hello = [&] {
        CardRequest request;
        request.op = CardRequest::Op::Hello;
        return host.call(request, false).value_or(QJsonObject());
    };
    auto shown = [&] { return hello().value(QLatin1String("shown")).toObject(); };
    auto visible = [&] { return shown().value(QLatin1String("visible")).toBool(); };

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
    window.hide(); // the user turns to another window
    ASSERT_TRUE(waitUntil(visible, 15000)) << "the card appears once the app is away";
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
    const qint64 killed = cardHostProcess(CardHost::defaultSocket());
    ASSERT_GT(killed, 0);
    ::kill(pid_t(killed), SIGKILL);
    EXPECT_TRUE(waitUntil(
        [&] {
            const qint64 now = cardHostProcess(CardHost::defaultSocket());
            return now != 0 && now != killed && visible();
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
    EXPECT_TRUE(final.value(QLatin1String("visible")).toBool());
    EXPECT_EQ(final.value(QLatin1String("percent")).toString(), QStringLiteral("100%"));
    EXPECT_TRUE(final.value(QLatin1String("header")).toString().startsWith(QStringLiteral("0 lessons left")));
    ASSERT_TRUE(waitUntil([&] { return !visible(); }, 10000)) << "the final card goes";
    EXPECT_GT(ended.elapsed(), 4000) << "after about 6 s";
}
