// The app's own figures, run under Xvfb by the bench scripts:
//   bench-app start LIBRARY          ms from process start to the browser filled and drawn
//   bench-app stalls LIBRARY         the longest main-thread stall while a scan, a catalogue
//                                    load, a download and a library move run (on a copy)
//   bench-app posters FILE N         one poster of FILE, then N posters of N links to it (two
//                                    threads, as the grid asks), then the N again from disk
//   bench-app search [VIDEOS]        Discover over a catalogue of VIDEOS videos (40,000: 46,000
//                                    entries): ms from each keystroke of a search to the
//                                    filtered list, and the longest main-thread stall meanwhile
//   bench-app downloads UUID         the Downloads tab on screen while the configured site's
//                                    lesson UUID downloads: its time, and the longest stall
//   bench-app player FILE [SECONDS]  the player on FILE in a 1280x720 window: open to first
//                                    CPU and memory over SECONDS (20) at 1x, seek to first
//                                    frame at the new place (10 seeks), open to first frame
//                                    (10 opens)
#include "app/OrvelleLocalApp.h"
#include "app/ShareDialog.h"
#include "BenchDump.h"
#include "catalogue/CatalogueStore.h"
#include "catalogue/PosterStore.h"
#include "downloads/DownloadManager.h"
#include "library/LibraryStore.h"
#include "platform/MemoryArenas.h"
#include "playback/PlayerCoordinator.h"
#include "playback/ProgressStore.h"
#include "screens/BrowseViewModel.h"
#include "screens/DiscoverViewModel.h"
#include "screens/MpvVideoItem.h"
#include "screens/PlayerViewModel.h"
#include "screens/RootViewModel.h"
#include "screens/ScreensEngine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtConcurrent>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>

#include <ctime>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(OrvelleLocal_ScreensPlugin)

namespace {

QElapsedTimer sinceStart;
QTextStream out(stdout);

// The longest time the main thread did not get to a 5 ms timer.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        timer.setInterval(5);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, this, [this] {
            const qint64 now = clock.elapsed();
            if (qEnvironmentVariableIsSet("BENCH_GAPS") && now - last - 5 > 30)
                out << "  gap of " << now - last - 5 << " ms ending at " << sinceStart.elapsed() << " ms" << Qt::endl;
            worst = std::max(worst, now - last - 5);
            last = now;
        });
    }
    void start()
    {
        clock.start();
        last = 0;
        worst = 0;
        timer.start();
    }
    qint64 stop()
    {
        timer.stop();
        return worst;
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
};

// Runs the event loop, as the app does, until `done` holds or `limitMs` pass.
bool runUntil(const std::function<bool()>& done, int limitMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(2);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

struct Window
{
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    explicit Window(orvelle::OrvelleLocalApp& app)
    {
        orvelle::ScreensEngine::prepare(engine);
        engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}});
        engine.load(orvelle::ScreensEngine::main());
        window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    }
};

// Lets the window draw what the last change asked for (a few frames), so its cost is counted.
void settle(QQuickWindow* window)
{
    if (!window)
        return;
    // Counted on the render thread; the counter outlives this call.
    auto frames = std::make_shared<std::atomic<int>>(0);
    const auto connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; }, Qt::DirectConnection);
    window->update();
    runUntil([&] { return *frames >= 3; }, 500);
    QObject::disconnect(connection);
}

bool settled(const orvelle::LibraryStore& store)
{
    return !store.scanning() && !store.preparing() && store.scan().has_value();
}

// Milliseconds since the kernel started this process (to 10 ms: the start is kept in clock ticks),
// so the loading of the program and its libraries before main() counts too.
std::optional<qint64> msSinceExec()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis; the start time is the 22nd field.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    const double started = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64((double(now.tv_sec) + double(now.tv_nsec) / 1e9 - started) * 1000);
}

int start(const QString& library)
{
    const bool detail = qEnvironmentVariableIsSet("BENCH_DETAIL");
    orvelle::OrvelleLocalApp app;
    if (detail)
        out << "app made " << sinceStart.elapsed() << " ms" << Qt::endl;
    app.open(library);
    QObject::connect(app.store(), &orvelle::LibraryStore::scanChanged, &app, [&] {
        if (detail)
            out << "scan published " << sinceStart.elapsed() << " ms" << Qt::endl;
    });
    Window ui(app);
    if (!ui.window)
        return 1;
    StallMeter meter;
    if (detail) {
        out << "window loaded " << sinceStart.elapsed() << " ms" << Qt::endl;
        meter.start();
    }
    auto* root = ui.window->findChild<orvelle::RootViewModel*>();
    bool drawn = false;
    QObject::connect(ui.window, &QQuickWindow::frameSwapped, ui.window, [&] {
        if (root->content() == orvelle::RootViewModel::Content::Browser && app.store()->rootName() == QFileInfo(library).fileName())
            drawn = true;
    });
    if (!runUntil([&] { return drawn; }, 60000))
        return 1;
    out << "start-to-browse " << sinceStart.elapsed() << " ms" << Qt::endl;
    if (const auto sinceExec = msSinceExec())
        out << "exec-to-browse " << *sinceExec << " ms" << Qt::endl;
    if (detail)
        out << "longest main-thread stall after the window loaded " << meter.stop() << " ms" << Qt::endl;
    return 0;
}

int stalls(const QString& given)
{
    // The run ends by moving the library to another folder: it works on a copy, never on the
    // folder it was given.
    QTemporaryDir scratch;
    const QString library = scratch.filePath(QFileInfo(given).fileName());
    if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), given, library}) != 0)
        return 1;
    orvelle::OrvelleLocalApp app(true);
    // BENCH_NO_WINDOW: the same work without the screens, to tell their share from the core's.
    std::unique_ptr<Window> ui;
    if (!qEnvironmentVariableIsSet("BENCH_NO_WINDOW")) {
        ui = std::make_unique<Window>(app);
        if (!ui->window)
            return 1;
    }
    if (!app.downloads())
        return 1;
    runUntil([&] { return settled(*app.store()); }, 30000);
    StallMeter meter;

    // The scan counts until its rows are on screen: the browser's first fill is part of it.
    const auto browsing = [&] {
        if (!ui)
            return true;
        auto* browse = ui->window->findChild<orvelle::BrowseViewModel*>();
        return browse && browse->courses()->count() > 0;
    };
    meter.start();
    app.open(library);
    runUntil([&] { return settled(*app.store()) && app.store()->rootName() == QFileInfo(library).fileName() && browsing(); }, 60000);
    settle(ui ? ui->window : nullptr);
    out << "scan of " << library << ": longest stall " << meter.stop() << " ms" << Qt::endl;

    meter.start();
    app.catalogue()->load(true);
    runUntil([&] { return !app.catalogue()->loading(); }, 60000);
    out << "catalogue load: longest stall " << meter.stop() << " ms" << Qt::endl;

    // The demo site's first course, whole.
    const auto& index = app.catalogue()->index();
    QList<orvelle::DownloadRequest> requests;
    for (const orvelle::CatalogItem& item : index.ordered()) {
        if (!item.isCourse() && requests.size() < 3)
            requests << orvelle::DownloadRequest::of(item, std::nullopt, index);
    }
    meter.start();
    app.downloads()->enqueue(requests);
    runUntil([&] { return app.downloads()->activeCount() == 0; }, 120000);
    out << "download of " << requests.size() << " lessons: longest stall " << meter.stop() << " ms" << Qt::endl;

    QTemporaryDir target;
    meter.start();
    app.choose(target.path());
    runUntil(
        [&] {
            return !app.store()->isMoving() && settled(*app.store()) && app.store()->rootName() == QFileInfo(target.path()).fileName() &&
                   browsing();
        },
        300000);
    settle(ui ? ui->window : nullptr);
    out << "move of the library: longest stall " << meter.stop() << " ms" << Qt::endl;
    return 0;
}

// Search as you type over a big catalogue, in the app's window on the Discover tab.
int search(int videos)
{
    const QByteArray dump = makeDump(videos, videos / 8, videos / 40);
    const DumpSite site(dump);
    qputenv("ORVELLE_FIRESTORE_ENDPOINT", site.endpoint().toUtf8());
    qputenv("ORVELLE_API_KEY", "bench");
    orvelle::OrvelleLocalApp app;
    Window ui(app);
    if (!ui.window)
        return 1;
    ui.window->findChild<orvelle::RootViewModel*>()->setTab(orvelle::RootViewModel::Tab::Discover);
    orvelle::DiscoverViewModel* discover = nullptr;
    if (!runUntil(
            [&] {
                discover = ui.window->findChild<orvelle::DiscoverViewModel*>();
                return discover && discover->content() == orvelle::DiscoverViewModel::Content::Listed && discover->courses()->count() > 0;
            },
            120000))
        return 1;
    out << "catalogue of " << app.catalogue()->itemCount() << " entries listed" << Qt::endl;
    discover->setKind(QStringLiteral("video"));
    runUntil([&] { return discover->lessons()->count() > 0; }, 60000);
    settle(ui.window);
    bool listed = false;
    QObject::connect(discover, &orvelle::DiscoverViewModel::listed, discover, [&] { listed = true; });
    StallMeter meter;
    QList<double> times;
    const QString typed = QStringLiteral("wave lesson 1234");
    meter.start();
    for (int round = 0; round < 3; ++round) {
        for (qsizetype n = 0; n <= typed.size(); ++n) {
            // Typed forward, then erased: every keystroke asks for a new list.
            const QString text = round % 2 ? typed.left(typed.size() - n) : typed.left(n);
            if (text == discover->query())
                continue;
            listed = false;
            QElapsedTimer clock;
            clock.start();
            discover->setQuery(text);
            runUntil([&] { return listed; }, 60000);
            times << clock.nsecsElapsed() / 1e6;
            if (qEnvironmentVariableIsSet("BENCH_DETAIL"))
                out << "  \"" << text << "\" " << discover->lessons()->count() << " rows " << times.last() << " ms" << Qt::endl;
            settle(ui.window); // drawn, as between a user's keystrokes
        }
    }
    const qint64 stall = meter.stop();
    std::sort(times.begin(), times.end());
    out << "keystroke to filtered list over " << discover->lessons()->count() << "/" << videos << " videos: median "
        << times[times.size() / 2] << " ms, 90th " << times[times.size() * 9 / 10] << " ms, max " << times.last() << " ms (" << times.size()
        << " keystrokes)" << Qt::endl;
    out << "longest main-thread stall while typing " << stall << " ms" << Qt::endl;
    return 0;
}

// The Downloads tab drawn while one lesson of the configured site downloads.
int downloadsTab(const QString& uuid)
{
    orvelle::OrvelleLocalApp app;
    Window ui(app);
    if (!ui.window || !app.downloads())
        return 1;
    ui.window->findChild<orvelle::RootViewModel*>()->setTab(orvelle::RootViewModel::Tab::Downloads);
    if (!runUntil([&] { return app.catalogue()->index().item(uuid) != nullptr && settled(*app.store()); }, 60000))
        return 1;
    settle(ui.window);
    StallMeter meter;
    QElapsedTimer clock;
    const auto& index = app.catalogue()->index();
    meter.start();
    clock.start();
    app.downloads()->enqueue({orvelle::DownloadRequest::of(*index.item(uuid), std::nullopt, index)});
    if (!runUntil([&] { return app.downloads()->isReady(uuid); }, 600000))
        return 1;
    const qint64 took = clock.elapsed();
    const qint64 stall = meter.stop();
    out << "download " << took << " ms, longest main-thread stall " << stall << " ms" << Qt::endl;
    return 0;
}

// How long the browser takes to list a library again (built on a worker thread for a big
// library, applied as changes on the main thread): from the change to the lists updated.
int refreshes(const QString& library)
{
    orvelle::OrvelleLocalApp app;
    app.open(library);
    runUntil([&] { return settled(*app.store()) && app.store()->rootName() == QFileInfo(library).fileName(); }, 60000);
    orvelle::BrowseViewModel browse;
    browse.setStore(app.store());
    browse.setProgress(app.progress());
    bool updated = false;
    QObject::connect(&browse, &orvelle::BrowseViewModel::contentChanged, &browse, [&] { updated = true; });
    runUntil([&] { return browse.courses()->count() > 0; }, 60000);
    QElapsedTimer clock;
    auto timed = [&](const QString& query, const char* what) {
        updated = false;
        clock.start();
        browse.setQuery(query);
        runUntil([&] { return updated; }, 60000);
        out << what << " " << clock.nsecsElapsed() / 1000 << " us" << Qt::endl;
    };
    for (int i = 0; i < 5; ++i)
        timed(i % 2 ? QString() : QStringLiteral(" "), "rows built again"); // the same rows
    timed(QStringLiteral("zzz"), "all rows removed");
    timed(QString(), "all rows inserted");
    return 0;
}

int posters(const QString& file, int count)
{
    QTemporaryDir dir;
    orvelle::PosterStore first(dir.filePath(QStringLiteral("one")));
    QElapsedTimer clock;
    clock.start();
    if (!first.poster(file, 600))
        return 1;
    out << "one poster " << clock.elapsed() << " ms" << Qt::endl;

    QStringList links;
    for (int i = 0; i < count; ++i) {
        const QString link = dir.filePath(QStringLiteral("lesson-%1.ts").arg(i));
        if (!QFile::link(file, link))
            return 1;
        links << link;
    }
    auto all = [&](orvelle::PosterStore& store) {
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        QElapsedTimer timer;
        timer.start();
        std::atomic<int> made{0};
        for (const QString& link : links)
            pool.start([&, link] { made += store.poster(link, 360) ? 1 : 0; });
        pool.waitForDone();
        return std::pair(timer.elapsed(), made.load());
    };
    orvelle::PosterStore grid(dir.filePath(QStringLiteral("grid")));
    const auto [made, madeCount] = all(grid);
    out << count << " posters made " << made << " ms (" << madeCount << " images)" << Qt::endl;
    orvelle::PosterStore again(dir.filePath(QStringLiteral("grid")));
    const auto [cached, cachedCount] = all(again);
    out << count << " posters from the disk cache " << cached << " ms (" << cachedCount << " images)" << Qt::endl;
    return 0;
}

// CPU seconds this process has used (user + system).
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double memoryMb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

QString spread(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("median %1 ms (%2–%3)").arg(values[values.size() / 2]).arg(values.first()).arg(values.last());
}

int player(const QString& file, int seconds)
{
    orvelle::OrvelleLocalApp app;
    QQuickWindow window;
    window.resize(1280, 720);
    orvelle::MpvVideoItem video(window.contentItem());
    video.setSize(QSizeF(1280, 720));
    window.show();
    runUntil([&] { return video.frames() > 0 || false; }, 1000);
    out << "before playing: RSS " << QString::number(memoryMb("VmRSS"), 'f', 0) << " MB (" << QString::number(memoryMb("RssAnon"), 'f', 0)
        << " MB of it the process's own, " << QString::number(memoryMb("RssFile"), 'f', 0) << " MB mapped libraries and files)" << Qt::endl;
    orvelle::Lesson lesson;
    lesson.id = file;
    lesson.url = file;
    lesson.title = QStringLiteral("bench");
    lesson.seconds = 300;
    std::unique_ptr<orvelle::PlayerViewModel> vm;
    // The first frame drawn once the player has one ready after `start`.
    auto firstFrame = [&](const QElapsedTimer& since) -> std::optional<qint64> {
        bool ready = false;
        auto connection = QObject::connect(vm->player(), &orvelle::MpvPlayer::restarted, [&] { ready = true; });
        std::optional<int> drawn;
        const bool done = runUntil(
            [&] {
                if (ready && !drawn)
                    drawn = video.frames();
                return drawn && video.frames() > *drawn;
            },
            20000);
        QObject::disconnect(connection);
        return done ? std::optional<qint64>(since.elapsed()) : std::nullopt;
    };

    app.player()->play(lesson, {lesson});
    vm = std::make_unique<orvelle::PlayerViewModel>();
    vm->setApp(&app);
    vm->componentComplete();
    video.setPlayer(vm->player());
    if (!firstFrame(QElapsedTimer()))
        return 1;
    QList<qint64> seeks;
    for (const double to : {17.0, 250.0, 95.0, 180.0, 41.5, 288.0, 131.0, 62.0, 221.0, 150.0}) {
        runUntil([] { return false; }, 400);
        QElapsedTimer since;
        since.start();
        vm->session()->seek(to);
        const auto ms = firstFrame(since);
        if (!ms)
            return 1;
        seeks << *ms;
    }
    out << "seek to first frame: " << spread(seeks) << Qt::endl;
    runUntil([] { return false; }, 2000);
    const double cpuFrom = cpuSeconds();
    const int framesFrom = video.frames();
    QElapsedTimer wall;
    wall.start();
    double rss = 0;
    double anon = 0;
    while (wall.elapsed() < seconds * 1000) {
        runUntil([] { return false; }, 1000);
        rss = std::max(rss, memoryMb("VmRSS"));
        anon = std::max(anon, memoryMb("RssAnon"));
    }
    const double cpu = cpuSeconds() - cpuFrom;
    out << "playing " << seconds << " s at 1x: CPU " << QString::number(cpu, 'f', 2) << " s ("
        << QString::number(100 * cpu / (wall.elapsed() / 1000.0), 'f', 0) << " % of one core), " << video.frames() - framesFrom
        << " frames drawn, RSS " << QString::number(rss, 'f', 0) << " MB (" << QString::number(anon, 'f', 0)
        << " MB the process's own; peak " << QString::number(memoryMb("VmHWM"), 'f', 0) << " MB)" << Qt::endl;

    vm->close();
    video.setPlayer(nullptr);
    vm.reset();
    QList<qint64> opens;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer since;
        since.start();
        app.player()->play(lesson, {lesson});
        vm = std::make_unique<orvelle::PlayerViewModel>();
        vm->setApp(&app);
        vm->componentComplete();
        video.setPlayer(vm->player());
        const auto ms = firstFrame(since);
        if (!ms) {
            out << "player: no frame after opening " << file << Qt::endl;
            return 1;
        }
        opens << *ms;
        runUntil([] { return false; }, 300);
        vm->close();
        video.setPlayer(nullptr);
        vm.reset();
        runUntil([] { return false; }, 100);
    }
    out << "open to first frame: " << spread(opens) << Qt::endl;

    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    orvelle::limitMemoryArenas();
    sinceStart.start();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_VIDEOS_DIR"})
        qputenv(variable, (home.path() + QLatin1Char('/') + QString::fromLatin1(variable).toLower()).toUtf8());
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("start"))
        return start(QFileInfo(args[2]).absoluteFilePath());
    if (args.size() >= 3 && args[1] == QLatin1String("stalls"))
        return stalls(QFileInfo(args[2]).absoluteFilePath());
    if (args.size() >= 3 && args[1] == QLatin1String("refresh"))
        return refreshes(QFileInfo(args[2]).absoluteFilePath());
    if (args.size() >= 2 && args[1] == QLatin1String("search"))
        return search(args.size() >= 3 ? args[2].toInt() : 40000);
    if (args.size() >= 3 && args[1] == QLatin1String("downloads"))
        return downloadsTab(args[2]);
    if (args.size() >= 3 && args[1] == QLatin1String("player"))
        return player(QFileInfo(args[2]).absoluteFilePath(), args.size() >= 4 ? args[3].toInt() : 20);
    if (args.size() >= 4 && args[1] == QLatin1String("posters"))
        return posters(QFileInfo(args[2]).absoluteFilePath(), args[3].toInt());
    QTextStream(stderr) << "usage: bench-app start LIBRARY | stalls LIBRARY | refresh LIBRARY | search [VIDEOS] | downloads UUID | "
                           "posters FILE N | player FILE [SECONDS]"
                        << Qt::endl;
    return 2;
}
