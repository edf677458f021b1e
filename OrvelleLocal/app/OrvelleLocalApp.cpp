#include "OrvelleLocalApp.h"

#include "app/DeleteUndo.h"
#include "app/ShareDialog.h"
#include "background/QueueOwner.h"
#include "card/DownloadCard.h"
#include "catalogue/CatalogService.h"
#include "catalogue/CatalogueStore.h"
#include "catalogue/DemoSite.h"
#include "downloads/DownloadManager.h"
#include "downloads/QueueRun.h"
#include "library/LibraryLocator.h"
#include "library/LibraryStore.h"
#include "media/LessonExport.h"
#include "planning/DownloadName.h"
#include "planning/PreferencesStore.h"
#include "platform/AppFolders.h"
#include "platform/CardHostLink.h"
#include "platform/DesktopNotifier.h"
#include "platform/LauncherEntry.h"
#include "platform/Logging.h"
#include "platform/QtScheduler.h"
#include "platform/SiteSettings.h"
#include "platform/UpnpDirectory.h"
#include "playback/PlayerCoordinator.h"
#include "playback/ProgressStore.h"

#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace orvelle {

OrvelleLocalApp::OrvelleLocalApp(bool demo, QObject* parent) : QObject(parent), defaults(AppFolders::userDefaults(), QSettings::IniFormat)
{
    const SiteSettings site = DemoSite::siteOrDemo(demoSite, demo);
    if (demoSite)
        qCInfo(lcApp) << "using the embedded demo site on port" << demoSite->port();

    // Start-up order: library, player, preferences, catalogue, progress, downloads.
    libraryStore = new LibraryStore(defaults, AppFolders::documents(), this);
    playerCoordinator = new PlayerCoordinator(this);
    preferences = new PreferencesStore(PreferencesStore::defaultPath(), this);
    catalogueStore =
        new CatalogueStore(std::make_shared<CatalogService>(HttpClient::shared(), SystemClock::shared(), CatalogService::realSleep(),
                                                            site.contentLocationUrl(), CatalogService::defaultCachePath()),
                           this);
    progressStore = new ProgressStore(ProgressStore::defaultPath(), SystemClock::shared(), QtScheduler::main(), this);
    sharing = new ShareDialog(this);
    undo = new DeleteUndo(progressStore, libraryStore, this);

    // The library follows the catalogue's titles: its index is adopted now and whenever it changes.
    connect(catalogueStore, &CatalogueStore::catalogChanged, libraryStore, [this] { libraryStore->adopt(catalogueStore->index()); });
    catalogueStore->load(false);
    libraryStore->adopt(catalogueStore->index());

    const auto state = QGuiApplication::applicationState();
    BackgroundJournal::shared().record(QStringLiteral("launch (%1)")
                                           .arg(state == Qt::ApplicationActive     ? QStringLiteral("foreground")
                                                : state == Qt::ApplicationInactive ? QStringLiteral("inactive")
                                                : state == Qt::ApplicationHidden   ? QStringLiteral("background")
                                                                                   : QStringLiteral("unknown")));
    ContinuedProcessing::shared().registerTask();
    installMoveHooks();
    LessonExport::pruneStale(LessonExport::defaultExportsFolder(), SystemClock::shared().now());
    cdnBase = site.cdnBase;
    takeQueue();
}

RendererDirectory* OrvelleLocalApp::renderers()
{
    if (!rendererDirectory)
        rendererDirectory = std::make_unique<UpnpDirectory>();
    return rendererDirectory.get();
}

OrvelleLocalApp::~OrvelleLocalApp()
{
    if (BackgroundTransfer* transfer = BackgroundTransfer::sharedIfMade()) {
        transfer->setOnUnattendedPart(nullptr);
        transfer->setOnWentIdle(nullptr);
    }
    // The queue ends first, while what it reports to lives: a lesson still running tells its end
    // to the launcher entry and the card as the manager goes (declared after the manager, they
    // would be gone by then).
    undo->setDownloads(nullptr);
    manager.reset();
}

bool OrvelleLocalApp::takeQueue()
{
    if (manager)
        return true;
    // Whose queue it is comes before anything touches the transfers, the job folders or the queue
    // file: making the transfers restarts those an earlier run left, which belong to the owner.
    auto claimed = QueueOwner::claim(DownloadManager::defaultStorePath(), QStringLiteral("Orvelle Local"));
    if (auto* why = std::get_if<QString>(&claimed)) {
        // Another process (orvelle download) runs the queue: the app leaves it alone.
        if (queueRefusal != *why) {
            queueRefusal = *why;
            emit downloadsNoteChanged();
        }
        qCInfo(lcApp) << "downloads left to another process:" << queueRefusal;
        return false;
    }
    queueOwner = std::move(std::get<std::unique_ptr<QueueOwner>>(claimed));
    // The transfer callbacks come first: transfers left by an earlier run may land at once.
    BackgroundTransfer& transfer = BackgroundTransfer::shared(*queueOwner);
    DownloadManager::listenTo(transfer, BackgroundJournal::shared());
    // The card host draws the download card; the first card starts it.
    activities =
        std::make_unique<CardHostLink>(HostActivityService::defaultProgram(), HostActivityService::defaultSocket(), SystemClock::shared());
    downloader = std::make_unique<SegmentDownloader>(cdnBase, HttpClient::shared(), transfer, BackgroundJournal::shared(),
                                                     CatalogService::realSleep());
    downloadCard = std::make_unique<DownloadCard>(*activities, SystemClock::shared(), [] { return inFront(); });
    // Where it downloads is set by sync() below, from the library as it is then.
    manager =
        std::make_unique<DownloadManager>(libraryStore->documents(), false, DownloadManager::processServices(*queueOwner, *downloader));
    downloadCard->follow(manager.get());
    manager->setQualityPriority(preferences->qualityPriority());
    // Lessons placed into the library are read at once.
    connect(manager.get(), &DownloadManager::libraryChanged, libraryStore, &LibraryStore::rescan);
    undo->setDownloads(manager.get());
    connect(activities.get(), &CardHostLink::troubleChanged, downloadCard.get(), &DownloadCard::serviceChanged);
    // The card is not drawn over the app while the app is in front.
    auto front = [link = activities.get()] { link->setAppInFront(inFront()); };
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, activities.get(), front);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, activities.get(), front);
    front();
    connect(preferences, &PreferencesStore::qualityPriorityChanged, manager.get(),
            [this] { manager->setQualityPriority(preferences->qualityPriority()); });
    connect(libraryStore, &LibraryStore::rootURLChanged, manager.get(), [this] { sync(); });
    // The desktop knows the app by its desktop entry (absent in tests: the installed one's name).
    const QString desktopId =
        QGuiApplication::desktopFileName().isEmpty() ? QStringLiteral("com.quellin.orvellelocal") : QGuiApplication::desktopFileName();
    launcher = std::make_unique<LauncherEntry>(desktopId);
    connect(manager.get(), &DownloadManager::tasksChanged, this, &OrvelleLocalApp::showOnLauncher);
    queueRun = std::make_unique<QueueRun>();
    notifier = new DesktopNotifier(desktopId, QDBusConnection::sessionBus(), this);
    connect(notifier, &DesktopNotifier::openRequested, this, &OrvelleLocalApp::openRequested);
    connect(manager.get(), &DownloadManager::tasksChanged, this, &OrvelleLocalApp::tellQueueEnd);
    connect(manager.get(), &DownloadManager::tasksChanged, this, &OrvelleLocalApp::followWindowlessRun);
    connect(manager.get(), &DownloadManager::taskChanged, this, &OrvelleLocalApp::showOnLauncher);
    if (!queueRefusal.isEmpty()) {
        queueRefusal.clear();
        emit downloadsNoteChanged();
    }
    sync();
    emit downloadsChanged();
    return true;
}

bool OrvelleLocalApp::inFront()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive && QGuiApplication::focusWindow() != nullptr;
}

void OrvelleLocalApp::showOnLauncher()
{
    if (!launcher || !manager) // the app is ending
        return;
    const auto summary = QueueSummary::of(manager->tasks());
    // 30 of 120 segments give 0.25. A total of 0 leaves this empty, which avoids the division and
    // is shown as 0 below. With no summary at all, show() gets an empty progress and a count of 0.
    std::optional<double> progress;
    if (summary && summary->segmentsTotal > 0)
        progress = double(summary->segmentsDone) / double(summary->segmentsTotal);
    launcher->show(summary ? progress.value_or(0) : std::optional<double>(), summary ? summary->lessonsLeft : 0);
}

void OrvelleLocalApp::tellQueueEnd()
{
    if (!queueRun || !manager)
        return;
    const auto ending = queueRun->update(manager->tasks());
    if (ending && !inFront())
        notifier->notify(ending->summary, ending->body);
}

void OrvelleLocalApp::installMoveHooks()
{
    // Installed once, whichever process runs the queue: nothing may download into either folder
    // while lessons move, so a move (a resumed one included) waits until this process holds the
    // queue and no lesson runs.
    libraryStore->setMoveGuard([this](std::function<void()> ready) { holdQueueForMove(std::move(ready)); });
    connect(libraryStore, &LibraryStore::libraryMoved, this, [this](const QString& from, const QString& to) {
        if (manager)
            manager->resumeAfterMove(from, to, libraryStore->libraryRoot());
    });
}

// Either gives the callback to the manager or tries again after queueRetry, moving the callback
// into the next timer. There is no limit on the tries: a move waits as long as another process
// keeps the queue. The timer is bound to this object, so the tries end with it.
void OrvelleLocalApp::holdQueueForMove(std::function<void()> ready)
{
    if (takeQueue()) {
        manager->holdForMove(std::move(ready));
        return;
    }
    QTimer::singleShot(queueRetry, this, [this, ready = std::move(ready)]() mutable { holdQueueForMove(std::move(ready)); });
}

void OrvelleLocalApp::sync()
{
    DownloadManager* downloads = manager.get();
    LibraryStore* store = libraryStore;
    if (store->isMoving())
        return;
    downloads->setQualityPriority(preferences->qualityPriority());
    // A saved library on a drive not mounted now: nothing is downloaded into the stand-in folder.
    downloads->setLibrary(store->libraryRoot(), !store->isUnavailable());
}

void OrvelleLocalApp::windowShownChanged(bool shown)
{
    const bool first = !windowShown;
    if (windowShown == shown)
        return;
    windowShown = shown;
    if (shown)
        windowless = false;
    if (!first && manager) // the first appearance is the launch, not a change
        manager->wake();
}

qint64 OrvelleLocalApp::lessonsDownloading() const
{
    if (!manager)
        return 0;
    const auto summary = QueueSummary::of(manager->tasks());
    return summary && !summary->paused ? summary->lessonsLeft : 0;
}

bool OrvelleLocalApp::windowClosed()
{
    playerCoordinator->close();
    const qint64 left = lessonsDownloading();
    if (left == 0)
        return false;
    windowless = true;
    const QString count = left == 1 ? tr("1 lesson is left.") : tr("%1 lessons are left.").arg(left);
    notifier->notify(tr("Downloads go on in the background"),
                     tr("%1 Open Orvelle Local again to see them; it closes when they are done.").arg(count));
    return true;
}

void OrvelleLocalApp::followWindowlessRun()
{
    if (windowless && lessonsDownloading() == 0) {
        windowless = false;
        emit windowlessRunEnded();
    }
}

QString OrvelleLocalApp::folderFor(const QString& argument)
{
    const QUrl url(argument);
    const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
    const QFileInfo info(path);
    // A path that does not exist counts as a folder, so it is returned in absolute form and not
    // searched upwards.
    if (!info.exists() || info.isDir())
        return info.absoluteFilePath();
    // For /v/Chess/Part1/01.mp4 the loop asks about /v/Chess/Part1, /v/Chess, /v and /, and the
    // nearest library wins. If none of them is one, the result is /v/Chess/Part1.
    for (QDir folder = info.absoluteDir();;) {
        if (LibraryLocator::isLibrary(folder.absolutePath()))
            return folder.absolutePath();
        if (!folder.cdUp())
            break;
    }
    return info.absolutePath();
}

QStringList OrvelleLocalApp::lessonFiles(const QStringList& arguments)
{
    QStringList files;
    for (const QString& argument : arguments) {
        const QUrl url(argument);
        const QFileInfo info(url.isLocalFile() ? url.toLocalFile() : argument);
        // Folders, missing paths and names that isPlayable() turns down are dropped without a
        // message. The rest become absolute, because a second launch sends them to a process whose
        // working folder may be another.
        if (info.isFile() && DownloadName::isPlayable(info.fileName()))
            files << info.absoluteFilePath();
    }
    return files;
}

void OrvelleLocalApp::playFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    // A lesson of the library played as a loose file would keep its progress under its path,
    // which "Continue watching" never looks at: the first reading is waited for (it ends either way).
    if (!libraryStore->scan() && (libraryStore->scanning() || libraryStore->preparing())) {
        const bool waiting = !waitingFiles.isEmpty();
        waitingFiles = files;
        if (waiting)
            return;
        auto* const watch = new QObject(this);
        auto retry = [this, watch] {
            if (waitingFiles.isEmpty() || (!libraryStore->scan() && (libraryStore->scanning() || libraryStore->preparing())))
                return;
            watch->deleteLater();
            playFiles(std::exchange(waitingFiles, {}));
        };
        connect(libraryStore, &LibraryStore::scanChanged, watch, retry);
        connect(libraryStore, &LibraryStore::scanningChanged, watch, retry);
        connect(libraryStore, &LibraryStore::preparingChanged, watch, retry);
        return;
    }
    QHash<QString, Lesson> listed;
    if (const auto& scan = libraryStore->scan()) {
        auto take = [&listed](const Lesson& lesson) { listed.insert(lesson.url, lesson); };
        for (const Course& course : scan->courses)
            std::for_each(course.lessons.begin(), course.lessons.end(), take);
        std::for_each(scan->videos.begin(), scan->videos.end(), take);
        std::for_each(scan->commentaries.begin(), scan->commentaries.end(), take);
    }
    QList<Lesson> queue;
    for (const QString& file : files) {
        if (const auto found = listed.constFind(file); found != listed.cend()) {
            queue << *found;
            continue;
        }
        const QFileInfo info(file);
        const DownloadName name = DownloadName::parse(info.fileName());
        Lesson lesson;
        lesson.id = file;
        lesson.url = file;
        lesson.title = name.title.isEmpty() ? info.completeBaseName() : name.title;
        lesson.quality = name.quality;
        lesson.number = name.number;
        lesson.itemId = name.id;
        lesson.bytes = info.size();
        lesson.modified = info.lastModified();
        queue << lesson;
    }
    playerCoordinator->play(queue.first(), queue);
}

void OrvelleLocalApp::open(const QString& folder)
{
    qCInfo(lcApp) << "opening" << folder;
    libraryStore->open(folder);
}

void OrvelleLocalApp::openDropped(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    for (const QString& path : std::as_const(paths)) {
        if (QFileInfo(path).isDir()) {
            open(path);
            break;
        }
    }
    playFiles(lessonFiles(paths));
}

void OrvelleLocalApp::acceptMove()
{
    // A move needs the queue held, so nothing downloads into either folder meanwhile.
    if (!takeQueue()) {
        // The offered move is dropped, not kept waiting as in holdQueueForMove(), and the user is
        // given the reason takeQueue() has just stored.
        libraryStore->declineMove();
        libraryStore->refuse(queueRefusal);
        return;
    }
    libraryStore->acceptMove();
}

bool OrvelleLocalApp::choose(const QString& folder)
{
    // Choosing moves the lessons along, which needs the queue held.
    if (!takeQueue()) {
        libraryStore->refuse(queueRefusal);
        return false;
    }
    // A false result can therefore come from the queue or from the store's own choose().
    return libraryStore->choose(folder);
}

} // namespace orvelle
