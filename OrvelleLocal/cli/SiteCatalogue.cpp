/*
 * Finds what the other commands work with: the site's settings and catalogue, and the library
 * folder.
 */
#include "SiteCatalogue.h"

#include "catalogue/CatalogService.h"
#include "library/LibraryRoot.h"
#include "platform/AppFolders.h"
#include "platform/HttpClient.h"

#include <QSettings>

namespace orvelle::cli {

// A failure is not thrown: either index is filled or error says why not. The demo site, if one was
// started, is owned by the returned object and must be kept as long as its settings are used.
SiteCatalogue SiteCatalogue::load()
{
    SiteCatalogue site;
    site.settings = DemoSite::siteOrDemo(site.demo);
    CatalogService service(HttpClient::shared(), SystemClock::shared(), CatalogService::realSleep(), site.settings.contentLocationUrl(),
                           CatalogService::defaultCachePath());
    const auto loaded = service.load(false);
    if (const auto* error = std::get_if<CatalogError>(&loaded)) {
        site.error = error->description();
        return site;
    }
    const RemoteCatalog& catalog = std::get<RemoteCatalog>(loaded);
    site.index = CatalogIndex(catalog.items, catalog.generatedAt);
    return site;
}

QString libraryFolder(const QString& given)
{
    if (!given.isEmpty())
        return given;
    QSettings defaults(AppFolders::userDefaults(), QSettings::IniFormat);
    // The argument of value_or is evaluated in any case, so the app's own folder is ensured even
    // when a saved library is found.
    return LibraryRoot::resolve(defaults, AppFolders::documents()).value_or(LibraryRoot{AppFolders::ensureDocuments(), false}).url;
}

} // namespace orvelle::cli
