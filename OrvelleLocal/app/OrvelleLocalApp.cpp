#include "OrvelleLocalApp.h"

#include "catalogue/CatalogService.h"
#include "catalogue/CatalogueStore.h"
#include "catalogue/DemoSite.h"
#include "library/FolderPickerPresenter.h"
#include "library/LibraryStore.h"
#include "planning/PreferencesStore.h"
#include "playback/ProgressStore.h"
#include "platform/AppFolders.h"
#include "platform/Logging.h"
#include "platform/QtScheduler.h"
#include "platform/SiteSettings.h"

namespace orvelle {

OrvelleLocalApp::OrvelleLocalApp(bool demo, QObject* parent)
    : QObject(parent), defaults(AppFolders::userDefaults(), QSettings::IniFormat)
{
    const SiteSettings site = DemoSite::siteOrDemo(demoSite, demo);
    if (demoSite)
        qCInfo(lcApp) << "using the embedded demo site on port" << demoSite->port();

    // Start-up order: library, player, preferences, catalogue, progress, downloads. The player
    // and the downloads join here as they are built.
    libraryStore = new LibraryStore(defaults, AppFolders::documents(), this);
    preferences = new PreferencesStore(PreferencesStore::defaultPath(), this);
    catalogueStore = new CatalogueStore(std::make_shared<CatalogService>(HttpClient::shared(), SystemClock::shared(),
                                                                          CatalogService::realSleep(), site.contentLocationUrl(),
                                                                          CatalogService::defaultCachePath()),
                                        this);
    progressStore = new ProgressStore(ProgressStore::defaultPath(), SystemClock::shared(), QtScheduler::main(), this);
    presenter = new FolderPickerPresenter(this);

    // The library follows the catalogue's titles: its index is adopted now and whenever it changes.
    connect(catalogueStore, &CatalogueStore::catalogChanged, libraryStore,
            [this] { libraryStore->adopt(catalogueStore->index()); });
    catalogueStore->load(false);
    libraryStore->adopt(catalogueStore->index());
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
