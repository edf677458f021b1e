// Starts the app on fixture libraries and writes a picture of every state of its screens:
// orvelle-tour OUT_DIR FIXTURE_LIBRARY [MEDIA_DIR]. Run it under Xvfb (scripts/screenshots does).
#include "app/DeleteUndo.h"
#include "app/OrvelleLocalApp.h"
#include "app/ShareDialog.h"
#include "background/ContinuedRun.h"
#include "card/DownloadActivityAttributes.h"
#include "catalogue/CatalogueStore.h"
#include "catalogue/DemoSite.h"
#include "downloads/DownloadManager.h"
#include "library/LibraryStore.h"
#include "platform/CardFrame.h"
#include "platform/HostActivityService.h"
#include "platform/Translations.h"
#include "platform/WaylandSeat.h"
#include "playback/PlayerCoordinator.h"
#include "playback/PlayerStage.h"
#include "playback/ProgressStore.h"
#include "screens/BrowseViewModel.h"
#include "screens/CoursePageViewModel.h"
#include "screens/DiscoverViewModel.h"
#include "screens/LibraryLocationViewModel.h"
#include "screens/PlayerViewModel.h"
#include "screens/RootViewModel.h"
#include "screens/ScreensEngine.h"
#include "screens/SettingsViewModel.h"
#include "support/DesktopSettings.h"
#include "support/MediaRenderer.h"
#include "support/WaylandDisplay.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

// Refers to the statically linked QML module's plugin class, so the linker keeps it and the
// screens can be imported.
Q_IMPORT_QML_PLUGIN(OrvelleLocal_ScreensPlugin)

namespace {

QTextStream err(stderr);

// Lets the event loop run (scans land, bindings settle, frames are drawn) for `ms` or until `done`.
bool settle(int ms, const std::function<bool()>& done = {})
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Outside an event loop deleteLater waits forever: items a Loader let go are deleted here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done && done())
            return true;
        QThread::msleep(5);
    }
    // Without a condition the wait itself was the goal, hence true. With one, a last check catches
    // what came true during the final sleep. The tour ignores the result and carries on after a
    // timeout.
    return !done || done();
}

class Tour
{
public:
    Tour(QString out) : folder(std::move(out)) {}

    bool start(orvelle::OrvelleLocalApp& app)
    {
        // The engine is prepared before it loads, and `app` goes in as an initial property, so the
        // root object's bindings see it while they are being created.
        orvelle::ScreensEngine::prepare(engine);
        engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}});
        engine.load(orvelle::ScreensEngine::main());
        if (engine.rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        return window != nullptr;
    }

    template <class T> T* find(const char* name = nullptr) const
    {
        const auto all = window->findChildren<T*>();
        for (T* each : all) {
            if (!name || each->objectName() == QLatin1String(name))
                return each;
        }
        return nullptr;
    }
    QQuickItem* item(const char* name) const { return window->findChild<QQuickItem*>(QLatin1String(name)); }
    // By the items' tree, where a list's rows are (they are no QObject children of the window).
    QQuickItem* visualItem(const char* name, QQuickItem* under = nullptr) const
    {
        for (QQuickItem* child : (under ? under : window->contentItem())->childItems()) {
            if (child->objectName() == QLatin1String(name) && child->isVisible())
                return child;
            if (QQuickItem* found = visualItem(name, child))
                return found;
        }
        return nullptr;
    }

    // `wait` gives the screen 700 ms to come to rest. Pass false for a passing state, such as a
    // spinner, which could be over by then. `of` takes another window than the main one.
    void shoot(const QString& name, bool wait = true, QQuickWindow* of = nullptr)
    {
        if (wait)
            settle(700);
        save((of ? of : window)->grabWindow(), name);
    }
    void save(const QImage& image, const QString& name)
    {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        // A picture that cannot be written is reported and the tour goes on.
        if (image.isNull() || !image.save(path))
            err << "tour: could not write " << path << Qt::endl;
        else
            err << "tour: " << path << Qt::endl;
        ++count;
    }

    // The download card, drawn by the card host in its own window: taken off the screen where the
    // host says it is, once it shows what `ready` wants.
    void shootCard(const QString& name, const std::function<bool(const QJsonObject&)>& ready)
    {
        const orvelle::HostActivityService host(orvelle::HostActivityService::defaultProgram(),
                                                orvelle::HostActivityService::defaultSocket());
        // The card as the user sees it once they turn to another window (over the app in front,
        // it is not drawn).
        orvelle::CardRequest away;
        away.op = orvelle::CardRequest::Op::Front;
        away.front = false;
        (void)host.call(away, false);
        QJsonObject shown;
        settle(10000, [&] {
            orvelle::CardRequest hello;
            hello.op = orvelle::CardRequest::Op::Hello;
            shown = host.call(hello, false).value_or(QJsonObject()).value(QLatin1String("shown")).toObject();
            return shown.value(QLatin1String("visible")).toBool() && ready(shown);
        });
        settle(300); // drawn
        if (!shown.value(QLatin1String("visible")).toBool()) {
            err << "tour: no card for " << name << Qt::endl;
            return;
        }
        const int margin = 12;
        save(QGuiApplication::primaryScreen()
                 ->grabWindow(0, shown.value(QLatin1String("x")).toInt() - margin, shown.value(QLatin1String("y")).toInt() - margin,
                              shown.value(QLatin1String("width")).toInt() + 2 * margin,
                              shown.value(QLatin1String("height")).toInt() + 2 * margin)
                 .toImage(),
             name);
    }

    // Owned by the engine as its first root object, so it must not be deleted here.
    QQuickWindow* window = nullptr;
    QQmlApplicationEngine engine;
    QString folder;
    int count = 0;
};

void useHome(const QString& home)
{
    orvelle::testing::keepWaylandDisplay();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_VIDEOS_DIR", "XDG_RUNTIME_DIR"})
        qputenv(variable, (home + QLatin1Char('/') + QString::fromLatin1(variable).toLower()).toUtf8());
    qputenv("HOME", home.toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    if (argc < 3) {
        err << "usage: orvelle-tour OUT_DIR FIXTURE_LIBRARY [MEDIA_DIR]" << Qt::endl;
        return 2;
    }
    QTemporaryDir home;
    useHome(home.path());
    (void)orvelle::WaylandSeat::guardTextInput(); // as the app does
    QGuiApplication qapp(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orvelle-local"));
    // English unless ORVELLE_LANGUAGE names another language ("de", or "pseudo" for the longer words).
    orvelle::Translations::install(qEnvironmentVariable("ORVELLE_LANGUAGE", QStringLiteral("en")));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);

    // A copy of the fixture library, so deleting and sharing in the tour change nothing committed,
    // its lesson files replaced by real media so posters show frames.
    const QString library = home.filePath(QStringLiteral("library"));
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QString::fromLocal8Bit(argv[2]), library});
    if (argc > 3) {
        const QDir media(QString::fromLocal8Bit(argv[3]));
        const QStringList clips = media.entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
        int next = 0;
        QDirIterator it(library, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext() && !clips.isEmpty()) {
            const QString file = it.next();
            const QString name = QFileInfo(file).fileName();
            if (name.startsWith(QLatin1Char('.')) || !QRegularExpression(QStringLiteral("\\.(ts|mp4|mov|m2ts)$")).match(name).hasMatch())
                continue;
            QFile::remove(file);
            QFile::copy(media.filePath(clips[next++ % clips.size()]), file);
        }
    }

    // The demo site, run here so it is down before the app first asks it for the catalogue:
    // Discover shows its error, then the catalogue.
    orvelle::DemoSite site;
    site.setCatalogueFailing(true);
    const orvelle::SiteSettings settings = site.settings();
    qputenv("ORVELLE_FIRESTORE_ENDPOINT", settings.firestoreEndpoint.toUtf8());
    qputenv("ORVELLE_API_KEY", settings.apiKey.toUtf8());
    qputenv("ORVELLE_CDN_BASE", settings.cdnBase.toUtf8());
    // A desktop that prefers dark, as the tour's pictures are, until it changes to light.
    orvelle::testing::DesktopSettings desktop(1);
    orvelle::OrvelleLocalApp app;
    Tour tour(out);
    if (!tour.start(app))
        return 1;
    tour.window->resize(1000, 720);
    auto* root = tour.find<orvelle::RootViewModel>();
    auto* store = app.store();
    auto idle = [store] { return !store->scanning() && !store->preparing() && store->scan().has_value(); };

    // A first start: the app's own folder, empty.
    settle(8000, idle);
    tour.shoot(QStringLiteral("01-welcome"));

    // Discover without a catalogue: the error, then a slow fetch.
    root->setTab(orvelle::RootViewModel::Tab::Discover);
    settle(8000, [&] {
        auto* discover = tour.find<orvelle::DiscoverViewModel>();
        return discover && discover->content() == orvelle::DiscoverViewModel::Content::Failed;
    });
    tour.shoot(QStringLiteral("15a-discover-error"));
    site.setCatalogueFailing(false);
    site.setCatalogueDelay(std::chrono::milliseconds(2500));
    tour.find<orvelle::DiscoverViewModel>()->load(true);
    settle(300);
    tour.shoot(QStringLiteral("15b-discover-loading"), false);
    settle(8000, [&] { return tour.find<orvelle::DiscoverViewModel>()->content() == orvelle::DiscoverViewModel::Content::Listed; });
    site.setCatalogueDelay(std::chrono::milliseconds(0));
    root->setTab(orvelle::RootViewModel::Tab::Downloads);
    tour.shoot(QStringLiteral("19a-downloads-empty"));
    root->setTab(orvelle::RootViewModel::Tab::Library);

    // A library with lessons, some of them watched.
    app.open(library);
    settle(15000, [&] {
        return idle() && store->rootName() == QLatin1String("library") && root->content() == orvelle::RootViewModel::Content::Browser;
    });
    const auto& scan = *store->scan();
    int watched = 0;
    for (const auto& course : scan.courses) {
        for (const auto& lesson : course.lessons) {
            if (watched++ < 3)
                app.progress()->record(lesson.itemId.value_or(lesson.url), 40.0 * watched, 300);
        }
    }
    tour.shoot(QStringLiteral("02-browse"));
    // A session of another kind (a window manager, Wayland): the whole screen once, the window
    // manager's frame with it where the screen can be read (Wayland lets only the window be).
    if (const QString session = qEnvironmentVariable("ORVELLE_TOUR_SESSION"); !session.isEmpty()) {
        settle(1500);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        tour.save(screen.isNull() || screen.width() < 10 ? tour.window->grabWindow() : screen, QStringLiteral("50-session-") + session);
        return 0;
    }

    auto* browse = tour.find<orvelle::BrowseViewModel>();
    if (browse) {
        if (auto* list = tour.item("browseList"))
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
        tour.shoot(QStringLiteral("03-browse-lists"));
        if (auto* list = tour.item("browseList"))
            QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        const QVariantList chips = browse->chips();
        if (chips.size() > 1) {
            browse->setRole(chips.at(1).toMap().value(QStringLiteral("value")).toString());
            tour.shoot(QStringLiteral("04-browse-role"));
            browse->setRole({});
        }
        if (auto* field = tour.item("searchField")) {
            field->setProperty("text", QStringLiteral("zzz nothing"));
            tour.shoot(QStringLiteral("05-search-no-result"));
            field->setProperty("text", QString());
        }
        // The course actions of a course with transport streams.
        const auto* courses = browse->courses();
        if (courses->count() > 0) {
            const QString id = courses->all().first().id;
            browse->exportCourse(id);
            tour.shoot(QStringLiteral("06-export-course-dialog"));
            browse->finishExport(false, false);
            browse->deleteCourse(id);
            tour.shoot(QStringLiteral("07-delete-course-dialog"));
            browse->finishDelete(false);

            QQuickItem* browseView = tour.find<QQuickItem>("browseList")->parentItem();
            QMetaObject::invokeMethod(browseView, "openCourse", Q_ARG(QString, id));
            tour.shoot(QStringLiteral("08-course-page"));
            if (auto* page = tour.find<orvelle::CoursePageViewModel>()) {
                page->exportRow(0);
                tour.shoot(QStringLiteral("09-export-lesson-dialog"));
                page->finishExport(false, false);
                page->deleteRow(0);
                tour.shoot(QStringLiteral("10-delete-lesson-dialog"));
                page->finishDelete(false);
                // A lesson's menu: marking it watched, exporting, deleting.
                QObject* menu = tour.find<QObject>("courseLessonMenu");
                QQuickItem* row = tour.visualItem("course.lesson");
                if (menu && row) {
                    QMetaObject::invokeMethod(menu, "show", Q_ARG(QVariant, QVariant::fromValue(row)), Q_ARG(QVariant, 120),
                                              Q_ARG(QVariant, 30), Q_ARG(QVariant, 0));
                    menu->setProperty("currentIndex", 0); // as under the pointer
                    tour.shoot(QStringLiteral("10b-lesson-menu"));
                    QMetaObject::invokeMethod(menu, "close");
                    settle(300);
                }
            }
            // A course of the demo site's catalogue, some of it queued.
            settle(10000, [&] { return !app.catalogue()->index().isEmpty(); });
            for (const auto& item : app.catalogue()->index().ordered()) {
                if (!item.isCourse() || item.lessonIds.size() < 2)
                    continue;
                if (auto* back = tour.item("back"))
                    QMetaObject::invokeMethod(back, "clicked");
                settle(400);
                QObject* rootView = tour.find<orvelle::RootViewModel>()->parent();
                QMetaObject::invokeMethod(rootView, "openCatalogueCourse", Q_ARG(QVariant, item.id));
                tour.shoot(QStringLiteral("08b-course-page-catalogue"));
                break;
            }
            tour.window->resize(700, 720);
            tour.shoot(QStringLiteral("11-course-page-narrow"));
            tour.window->resize(1000, 720);
            QObject* rootView = tour.find<orvelle::RootViewModel>()->parent();
            QMetaObject::invokeMethod(rootView, "backToDiscover");
            root->setTab(orvelle::RootViewModel::Tab::Library);
            settle(300);
        }
    }

    // The location sheet, with the note a file instead of a folder leaves.
    root->setPicking(true);
    settle(500);
    if (auto* location = tour.find<orvelle::LibraryLocationViewModel>()) {
        location->openPicker();
        location->picked(QUrl::fromLocalFile(library + QStringLiteral("/.orvelle/catalog.json")));
        tour.shoot(QStringLiteral("12-location-sheet"));
        // "Choose a folder…": with no desktop portal here, Qt's folder dialog.
        if (QQuickItem* choose = tour.visualItem("chooseAnyFolder")) {
            QMetaObject::invokeMethod(choose, "clicked");
            tour.shoot(QStringLiteral("12b-folder-dialog"));
            if (QObject* dialog = tour.find<QObject>("libraryFolderDialog"))
                QMetaObject::invokeMethod(dialog, "reject");
            settle(300);
        }
    }
    root->setPicking(false);
    settle(300);

    // Sharing, and the player page.
    app.shareDialog()->present({library + QStringLiteral("/Videos/a.mp4")}, [] {});
    tour.shoot(QStringLiteral("13-share-dialog"));
    app.shareDialog()->close();
    // The player: playing with its controls, paused, and a lesson that does not play.
    if (!scan.videos.isEmpty()) {
        app.player()->play(scan.videos.first(), scan.videos);
        // Opening: the spinner until mpv has the first frame.
        settle(60);
        tour.shoot(QStringLiteral("14a-player-opening"), false);
        settle(8000, [&] {
            auto* vm = tour.find<orvelle::PlayerViewModel>();
            return vm && vm->session() && vm->session()->position() > 0.3;
        });
        tour.shoot(QStringLiteral("14-player"), false);
        if (auto* vm = tour.find<orvelle::PlayerViewModel>(); vm && vm->session()) {
            QQuickItem* page = tour.item("playerPage");
            orvelle::PlayerStage* stage = vm->stage();
            const QSizeF size(tour.window->width(), tour.window->height());
            // The indicator of a skip burst, then of the 2x press.
            stage->burst(false);
            stage->burst(false);
            tour.shoot(QStringLiteral("14d-player-hud"), false);
            stage->beginHold();
            tour.shoot(QStringLiteral("14e-player-hold"), false);
            stage->endHold();
            vm->stepVolume(-2);
            tour.shoot(QStringLiteral("14k-player-volume"), false);
            vm->toggleMute();
            tour.shoot(QStringLiteral("14l-player-muted"), false);
            vm->toggleMute();
            vm->session()->togglePlay();
            tour.shoot(QStringLiteral("14b-player-paused"));
            // The output menu, and the lesson on a TV on the network (a real renderer, where one
            // can run here).
            {
                orvelle::testing::MediaRenderer tv;
                const QString why = tv.start(QStringLiteral("Living Room TV"));
                if (QQuickItem* button = tour.item("playerOutput"))
                    QMetaObject::invokeMethod(button, "clicked");
                settle(why.isEmpty() ? 8000 : 300, [&] { return !vm->renderers().isEmpty(); });
                tour.shoot(QStringLiteral("14m-player-output-menu"));
                if (QObject* menu = tour.window->findChild<QObject*>(QStringLiteral("outputMenu")))
                    QMetaObject::invokeMethod(menu, "close");
                if (!vm->renderers().isEmpty()) {
                    vm->castTo(vm->renderers().first().toMap().value(QStringLiteral("id")).toString());
                    settle(10000, [&] { return vm->castText().startsWith(QLatin1String("Playing on")); });
                    tour.shoot(QStringLiteral("14n-player-casting"));
                    vm->chooseSoundOutput(QStringLiteral("auto"));
                    settle(2000, [&] { return !vm->casting(); });
                } else {
                    err << "tour: no TV for the casting picture: " << why << Qt::endl;
                }
                if (vm->session()->playing())
                    vm->session()->togglePlay();
            }
            page->setProperty("queueOpen", true);
            tour.shoot(QStringLiteral("14f-player-queue"));
            page->setProperty("queueOpen", false);
            stage->pinch(2.5, QPointF(size.width() * 0.3, size.height() * 0.4), size);
            stage->endPinch();
            tour.shoot(QStringLiteral("14g-player-zoomed"));
            stage->resetZoom();
            // A narrow window: the speed, the steps and the queue float above the bar.
            const QSize wide = tour.window->size();
            tour.window->resize(420, 700);
            tour.shoot(QStringLiteral("14h-player-narrow"));
            tour.window->resize(wide);
            // The mini player while the window is away.
            vm->session()->togglePlay();
            vm->setPictureInPicture(true);
            QQuickWindow* mini = nullptr;
            settle(8000, [&] {
                for (QWindow* each : QGuiApplication::topLevelWindows())
                    if (each->objectName() == QLatin1String("miniPlayer") && each->isExposed())
                        mini = qobject_cast<QQuickWindow*>(each);
                return mini != nullptr;
            });
            if (mini) {
                settle(1500);
                tour.shoot(QStringLiteral("14i-mini-player"), false, mini);
                tour.shoot(QStringLiteral("14j-player-behind-mini"), false);
            }
            vm->setPictureInPicture(false);
            settle(1000);
        }
        app.player()->close();
        settle(300);
        orvelle::Lesson broken = scan.videos.first();
        broken.id = QStringLiteral("broken");
        broken.url = library + QStringLiteral("/.orvelle/catalog.json");
        app.player()->play(broken, {broken});
        settle(8000, [&] {
            auto* vm = tour.find<orvelle::PlayerViewModel>();
            return vm && vm->session() && !vm->session()->failure().isEmpty();
        });
        tour.shoot(QStringLiteral("14c-player-failure"));
        app.player()->close();
    }

    // Discover with its catalogue: courses, videos, a role, a search with no result.
    root->setTab(orvelle::RootViewModel::Tab::Discover);
    auto* discover = tour.find<orvelle::DiscoverViewModel>();
    tour.shoot(QStringLiteral("15-discover"));
    discover->setKind(QStringLiteral("video"));
    tour.shoot(QStringLiteral("15c-discover-videos"));
    discover->setRole(QStringLiteral("top"));
    tour.shoot(QStringLiteral("15d-discover-role"));
    discover->setRole(QString());
    discover->setQuery(QStringLiteral("zzz"));
    tour.shoot(QStringLiteral("15e-discover-no-result"));
    discover->setQuery(QString());

    // Downloads: a course queued on a slow site, one lesson paused, one failing, one done.
    if (orvelle::DownloadManager* downloads = app.downloads()) {
        // The app in front, as a user starting downloads is: the download card may start.
        tour.window->requestActivate();
        settle(3000, [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
        site.setPartDelay(std::chrono::milliseconds(1500));
        site.failParts(QStringLiteral("demo-vid-ward"));
        const auto& index = app.catalogue()->index();
        if (const auto* failing = index.item(QStringLiteral("demo-vid-ward")))
            downloads->enqueue({orvelle::DownloadRequest::of(*failing, std::nullopt, index)});
        for (const auto& item : index.ordered()) {
            if (item.isCourse() && item.lessonIds.size() >= 3) {
                discover->queueCourse(item.id);
                break;
            }
        }
        if (const auto* video = index.item(QStringLiteral("demo-vid-trade")))
            downloads->enqueue({orvelle::DownloadRequest::of(*video, std::nullopt, index)});
        const auto queue = downloads->queue();
        if (queue.size() >= 3)
            downloads->pause(queue.at(2).uuid);
        settle(30000, [&] {
            const auto running = downloads->queue();
            return !downloads->failed().isEmpty() && !running.isEmpty() && running.first().state == orvelle::DownloadState::Downloading &&
                   running.first().segmentsDone >= 1 && downloads->bytesPerSecond() > 0;
        });
        discover->setKind(QStringLiteral("video"));
        tour.shoot(QStringLiteral("15f-discover-states"));
        root->setTab(orvelle::RootViewModel::Tab::Downloads);
        tour.shoot(QStringLiteral("19-downloads-running"));
        tour.shootCard(QStringLiteral("30-card-running"), [](const QJsonObject& card) { return card.contains(QLatin1String("footnote")); });
        site.setPartDelay(std::chrono::milliseconds(0));
        for (const auto& task : downloads->queue()) {
            if (task.state == orvelle::DownloadState::Paused)
                downloads->resume(task.uuid);
        }
        settle(30000, [&] { return downloads->activeCount() == 0; });
        tour.shootCard(QStringLiteral("30c-card-final"), [](const QJsonObject& card) {
            return card.value(QLatin1String("header")).toString().startsWith(QLatin1String("0 lessons left"));
        });
        tour.shoot(QStringLiteral("19b-downloads-done"));
        {
            // Paused with neither a course nor a time left: no footnote.
            orvelle::HostActivityService host(orvelle::HostActivityService::defaultProgram(),
                                              orvelle::HostActivityService::defaultSocket());
            const auto made =
                host.request("{}", {orvelle::DownloadActivityAttributes::ContentState{
                                        3, 14, 40, 52'000'000, QStringLiteral("Freezing Under Tower"), std::nullopt, true, std::nullopt}
                                        .encode(),
                                    std::nullopt, 0});
            tour.shootCard(QStringLiteral("30b-card-paused"), [](const QJsonObject& card) {
                return card.value(QLatin1String("header")).toString() == QLatin1String("Paused");
            });
            if (const auto* id = std::get_if<orvelle::ActivityService::Id>(&made))
                host.end(*id, std::nullopt, {});
        }
        tour.window->resize(520, 720);
        tour.shoot(QStringLiteral("19c-downloads-narrow"));
        root->setTab(orvelle::RootViewModel::Tab::Discover);
        discover->setKind(QStringLiteral("course"));
        tour.shoot(QStringLiteral("15g-discover-narrow"));
        tour.window->resize(1000, 720);
    }

    // The settings sheet with the journal the downloads wrote, Copy logs, and the quality order.
    root->setTab(orvelle::RootViewModel::Tab::Library);
    root->setSettings(true);
    settle(500);
    tour.shoot(QStringLiteral("20-settings"));
    if (auto* settings = tour.find<orvelle::SettingsViewModel>()) {
        if (auto* fold = tour.item("troubleshooting"))
            QMetaObject::invokeMethod(fold, "clicked");
        settings->copyLogs();
        tour.shoot(QStringLiteral("20b-settings-copied"));
        // The sheet's scrolling form, to its end.
        for (auto* flick : tour.window->findChildren<QQuickItem*>()) {
            if (!flick->inherits("QQuickFlickable") || !flick->isVisible() || !flick->parentItem() ||
                !flick->parentItem()->inherits("QQuickScrollView"))
                continue;
            const qreal content = flick->property("contentHeight").toReal();
            if (content > flick->height() + 200) {
                flick->setProperty("contentY", content - flick->height());
                break;
            }
        }
        tour.shoot(QStringLiteral("20c-settings-lower"));
        if (auto* quality = tour.item("qualityRow"))
            QMetaObject::invokeMethod(quality, "clicked");
        tour.shoot(QStringLiteral("21-quality-order"));
    }
    root->setSettings(false);
    settle(300);

    // The app menu, the keyboard shortcuts it lists and the About box.
    if (auto* button = tour.item("appMenuButton")) {
        QMetaObject::invokeMethod(button, "clicked");
        tour.shoot(QStringLiteral("22-app-menu"));
        const std::pair<const char*, const char*> pictures[] = {{"menuShortcuts", "23-shortcuts"}, {"menuAbout", "24-about"}};
        for (const auto& [entry, picture] : pictures) {
            if (auto* menu = tour.window->findChild<QObject*>(QStringLiteral("appMenu")))
                QMetaObject::invokeMethod(menu, "close");
            if (auto* item = tour.item(entry))
                QMetaObject::invokeMethod(item, "triggered");
            tour.shoot(QLatin1String(picture));
            for (const char* shown : {"shortcutsSheet", "aboutDialog"}) {
                if (auto* popup = tour.window->findChild<QObject*>(QLatin1String(shown)))
                    QMetaObject::invokeMethod(popup, "close");
            }
        }
        settle(300);
    }

    // The same screens on a light desktop: the portal says so, and the window follows at once.
    desktop.change(2u);
    root->setTab(orvelle::RootViewModel::Tab::Library);
    tour.shoot(QStringLiteral("40-light-browse"));
    if (auto* list = tour.item("browseList")) {
        QMetaObject::invokeMethod(list->parentItem(), "openCourse", Q_ARG(QString, browse->courses()->all().first().id));
        tour.shoot(QStringLiteral("41-light-course-page"));
        if (auto* back = tour.item("back"))
            QMetaObject::invokeMethod(back, "clicked");
    }
    root->setTab(orvelle::RootViewModel::Tab::Discover);
    tour.shoot(QStringLiteral("42-light-discover"));
    root->setTab(orvelle::RootViewModel::Tab::Downloads);
    tour.shoot(QStringLiteral("43-light-downloads"));
    {
        // The download card on the light desktop.
        orvelle::HostActivityService host(orvelle::HostActivityService::defaultProgram(), orvelle::HostActivityService::defaultSocket());
        const auto made = host.request("{}", {orvelle::DownloadActivityAttributes::ContentState{
                                                  2, 9, 40, 31'000'000, QStringLiteral("Freezing Under Tower"),
                                                  QStringLiteral("Wave Control"), false, orvelle::ContinuedRun::timeLeft(120)}
                                                  .encode(),
                                              std::nullopt, 0});
        tour.shootCard(QStringLiteral("43b-light-card"),
                       [](const QJsonObject& card) { return card.value(QLatin1String("light")).toBool(); });
        if (const auto* id = std::get_if<orvelle::ActivityService::Id>(&made))
            host.end(*id, std::nullopt, {});
    }
    root->setTab(orvelle::RootViewModel::Tab::Library);
    root->setSettings(true);
    tour.shoot(QStringLiteral("44-light-settings"));
    root->setSettings(false);
    settle(300);
    if (auto* button = tour.item("appMenuButton")) {
        QMetaObject::invokeMethod(button, "clicked");
        if (auto* menu = tour.window->findChild<QObject*>(QStringLiteral("appMenu")))
            menu->setProperty("currentIndex", 1); // as under the pointer
        tour.shoot(QStringLiteral("45-light-app-menu"));
        if (auto* menu = tour.window->findChild<QObject*>(QStringLiteral("appMenu")))
            QMetaObject::invokeMethod(menu, "close");
    }
    if (!scan.videos.isEmpty()) {
        app.player()->play(scan.videos.first(), scan.videos);
        settle(8000, [&] {
            auto* vm = tour.find<orvelle::PlayerViewModel>();
            return vm && vm->session() && vm->session()->position() > 0.3;
        });
        if (auto* vm = tour.find<orvelle::PlayerViewModel>(); vm && vm->session())
            vm->session()->togglePlay();
        tour.shoot(QStringLiteral("46-light-player"));
        app.player()->close();
    }
    desktop.change(1u);
    settle(300);

    // A course deleted: the notice that offers to undo it, then undone.
    if (browse && browse->courses()->count() > 1) {
        const QString id = browse->courses()->all().last().id;
        browse->deleteCourse(id);
        browse->finishDelete(true);
        tour.shoot(QStringLiteral("25-undo-notice"));
        app.deletions()->undo();
        settle(5000, idle);
    }

    // Opening another folder: the reading banner, the question about the lessons left behind,
    // and the move.
    const QString other = home.filePath(QStringLiteral("Other Library"));
    QDir().mkpath(other + QStringLiteral("/Courses"));
    app.open(other);
    tour.shoot(QStringLiteral("16-reading-banner"), false);
    settle(15000, [&] { return store->pendingMove().has_value(); });
    tour.shoot(QStringLiteral("17-move-question"));
    app.acceptMove();
    settle(15000, [&] { return store->isMoving(); });
    tour.shoot(QStringLiteral("18-move-banner"), false);
    settle(30000, [&] { return !store->isMoving() && idle(); });

    err << "tour: " << tour.count << " pictures in " << out << Qt::endl;
    return 0;
}
