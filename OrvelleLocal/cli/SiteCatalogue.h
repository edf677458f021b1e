#pragma once

#include "catalogue/CatalogIndex.h"
#include "catalogue/DemoSite.h"
#include "platform/SiteSettings.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvelle::cli {

// The configured site (or the embedded demo site, started for the command's lifetime) and its
// catalogue, loaded with the cache rules.
struct SiteCatalogue
{
    std::unique_ptr<DemoSite> demo;
    SiteSettings settings;
    std::optional<CatalogIndex> index;
    QString error; // why there is no index

    static SiteCatalogue load();
};

// The library folder: the one given, else the saved one, else the app's own (created).
QString libraryFolder(const QString& given);

} // namespace orvelle::cli
