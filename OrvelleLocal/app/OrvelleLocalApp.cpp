#include "OrvelleLocalApp.h"

#include "library/FolderPickerPresenter.h"
#include "library/LibraryStore.h"
#include "planning/PreferencesStore.h"
#include "playback/ProgressStore.h"
#include "platform/AppFolders.h"
#include "platform/Logging.h"
#include "platform/QtScheduler.h"

namespace orvelle {

OrvelleLocalApp::OrvelleLocalApp(QObject* parent)
    : QObject(parent), defaults(AppFolders::userDefaults(), QSettings::IniFormat)
{
    // Start-up order: library, player, preferences, catalogue, progress, downloads. The player,
    // the catalogue and the downloads join here as they are built.
    libraryStore = new LibraryStore(defaults, AppFolders::documents(), this);
    preferences = new PreferencesStore(PreferencesStore::defaultPath(), this);
    progressStore = new ProgressStore(ProgressStore::defaultPath(), SystemClock::shared(), QtScheduler::main(), this);
    presenter = new FolderPickerPresenter(this);
}

OrvelleLocalApp::~OrvelleLocalApp() = default;

QUrl OrvelleLocalApp::documentsURL() const
{
    return QUrl::fromLocalFile(libraryStore->documents());
}

void OrvelleLocalApp::open(const QString& folder)
{
    qCInfo(lcApp) << "opening" << folder;
    libraryStore->choose(folder);
}

void OrvelleLocalApp::beginPicking()
{
    presenter->begin([this](const FolderPickerPresenter::Result& result) {
        if (result.folder) {
            note.clear();
            libraryStore->choose(*result.folder);
        } else if (result.failure) {
            note = FolderPickerPresenter::text(*result.failure);
        }
        emit pickerNoteChanged();
    });
}

void OrvelleLocalApp::folderPicked(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    presenter->picked(paths);
}

void OrvelleLocalApp::pickingCancelled()
{
    presenter->cancelled();
}

} // namespace orvelle
