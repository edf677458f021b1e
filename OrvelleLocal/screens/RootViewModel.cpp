#include "RootViewModel.h"

#include "app/OrvelleLocalApp.h"
#include "downloads/DownloadManager.h"
#include "library/LibraryStore.h"
#include "platform/ByteCount.h"
#include "platform/PlatformWords.h"
#include "playback/PlayerCoordinator.h"

namespace orvelle {

RootViewModel::RootViewModel(QObject* parent) : QObject(parent) {}

void RootViewModel::setApp(OrvelleLocalApp* app)
{
    connect(this, &RootViewModel::libraryChanged, this, &RootViewModel::windowTitleChanged, Qt::UniqueConnection);
    if (shell == app)
        return;
    if (shell) {
        disconnect(shell, nullptr, this, nullptr);
        disconnect(shell->store(), nullptr, this, nullptr);
    }
    shell = app;
    if (app) {
        LibraryStore* store = app->store();
        for (auto signal :
             {&LibraryStore::rootURLChanged, &LibraryStore::scanChanged, &LibraryStore::scanningChanged, &LibraryStore::messageChanged,
              &LibraryStore::preparingChanged, &LibraryStore::movingChanged, &LibraryStore::moveQuestionChanged})
            connect(store, signal, this, &RootViewModel::libraryChanged);
        connect(app, &OrvelleLocalApp::downloadsChanged, this, &RootViewModel::connectDownloads);
        connect(app->player(), &PlayerCoordinator::lessonChanged, this, &RootViewModel::windowTitleChanged);
        connectDownloads();
    }
    emit appChanged();
    emit libraryChanged();
    emit badgeChanged();
}

QString RootViewModel::windowTitle() const
{
    const QString lesson = shell && shell->player()->active() ? shell->player()->lessonTitle() : QString();
    const QString name = lesson.isEmpty() ? title() : lesson;
    const QString app = tr("Orvelle Local");
    return name == app ? app : name + QStringLiteral(" \u2014 ") + app;
}

void RootViewModel::connectDownloads()
{
    // Runs again for a manager that may be the same one; the unique connection keeps its signal
    // from being connected twice.
    if (DownloadManager* manager = shell ? shell->downloads() : nullptr)
        connect(manager, &DownloadManager::tasksChanged, this, &RootViewModel::badgeChanged, Qt::UniqueConnection);
    emit badgeChanged();
}

void RootViewModel::setTab(Tab tab)
{
    if (selected == tab)
        return;
    selected = tab;
    emit tabChanged();
}

void RootViewModel::setPicking(bool picking)
{
    if (isPicking == picking)
        return;
    isPicking = picking;
    emit pickingChanged();
}

void RootViewModel::setSettings(bool settings)
{
    if (isSettings == settings)
        return;
    isSettings = settings;
    emit settingsChanged();
}

QString RootViewModel::title() const
{
    const QString name = shell ? shell->store()->rootName() : QString();
    return name.isEmpty() ? tr("Orvelle Local") : name;
}

RootViewModel::Content RootViewModel::content() const
{
    if (!shell)
        return Content::Welcome;
    const LibraryStore* store = shell->store();
    // A scan with content stays on show while the folder is read again. Only without one does it
    // matter whether a scan is running.
    if (store->scan() && !store->scan()->isEmpty())
        return Content::Browser;
    return store->scanning() ? Content::Reading : Content::Welcome;
}

RootViewModel::Banner RootViewModel::banner() const
{
    if (!shell)
        return Banner::None;
    // A move comes first when a folder is being read at the same time.
    if (shell->store()->isMoving())
        return Banner::Move;
    return shell->store()->preparing() ? Banner::Read : Banner::None;
}

QString RootViewModel::readingText() const
{
    return shell && shell->store()->preparing() ? tr("Reading %1\u2026").arg(*shell->store()->preparing()) : QString();
}

QString RootViewModel::moveText() const
{
    const auto& progress = shell ? shell->store()->movingProgress() : std::nullopt;
    if (!progress)
        return {};
    if (progress->waiting)
        return tr("Waiting for the current download\u2026");
    // A total below 1 would read "0 of 0", so the plain sentence is used. With 3 done of 10 the
    // text below is "Moving 3 of 10…".
    if (progress->total < 1)
        return tr("Moving your downloads\u2026");
    return tr("Moving %1 of %2\u2026").arg(progress->done).arg(progress->total);
}

QString RootViewModel::moveDetail() const
{
    const auto& progress = shell ? shell->store()->movingProgress() : std::nullopt;
    // Empty until at least one byte is counted.
    return progress && progress->bytes >= 1 ? ByteCount::megabytesOrGigabytes(progress->bytes) : QString();
}

QString RootViewModel::moveQuestion() const
{
    const auto pending = shell ? shell->store()->pendingMove() : std::nullopt;
    if (!pending)
        return {};
    // The two folder names go in with a single arg call, so a name that itself contains something
    // like %3 is not filled in again. One lesson has its own sentence; 12 lessons use the second
    // with the count as %1.
    return pending->lessons == 1 ? tr("Move the 1 lesson of %1 into %2?").arg(pending->from, pending->to)
                                 : tr("Move the %1 lessons of %2 into %3?").arg(pending->lessons).arg(pending->from, pending->to);
}

int RootViewModel::badge() const
{
    const DownloadManager* manager = shell ? shell->downloads() : nullptr;
    // The manager may be absent even when there is an app, and that counts as no downloads.
    return manager ? int(manager->activeCount()) : 0;
}

QString RootViewModel::welcomeIntro()
{
    return PlatformWords::welcomeIntro();
}

QVariantList RootViewModel::welcomePoints()
{
    auto point = [](const char* icon, const QString& title, const QString& line) {
        return QVariantMap{{QStringLiteral("icon"), QLatin1String(icon)}, {QStringLiteral("title"), title}, {QStringLiteral("line"), line}};
    };
    return {point("play-rectangle", tr("Native playback"), PlatformWords::playbackLine()),
            point("download", tr("Download in the app"), PlatformWords::downloadLine()),
            point("cloud", PlatformWords::cloudTitle(), PlatformWords::cloudLine())};
}

QString RootViewModel::lastFolder() const
{
    const QString name = shell ? shell->store()->rootName() : QString();
    return name.isEmpty() ? QString() : tr("Last folder: %1").arg(name);
}

QString RootViewModel::message() const
{
    return shell ? shell->store()->messageText() : QString();
}

void RootViewModel::stopReading()
{
    if (shell)
        shell->store()->stopPreparing();
}

} // namespace orvelle
