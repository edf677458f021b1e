#include "Command.h"

#include "background/QueueOwner.h"
#include "catalogue/CatalogService.h"
#include "downloads/DownloadManager.h"
#include "downloads/SegmentDownloader.h"
#include "Interrupt.h"
#include "planning/PreferencesStore.h"
#include "platform/SiteSettings.h"
#include "Progress.h"
#include "SiteCatalogue.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <thread>

namespace orvelle::cli {

int runFetch(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Downloads one lesson of the site's catalogue into the library (parts eight at a time, joined and named\n"
                       "as the library layout says) and prints where it was placed. Ctrl-C stops it; running it again resumes\n"
                       "from the parts already fetched."));
    parser.addPositionalArgument(QStringLiteral("UUID"), QStringLiteral("The lesson's identifier in the catalogue."));
    const QCommandLineOption qualityOption(QStringLiteral("quality"), QStringLiteral("The rendition to ask for first."),
                                           QStringLiteral("LABEL"));
    const QCommandLineOption libraryOption(QStringLiteral("library"), QStringLiteral("The library folder (default: the app's)."),
                                           QStringLiteral("DIR"));
    parser.addOptions({qualityOption, libraryOption});
    if (const auto status = parse(parser, call))
        return *status;
    if (parser.positionalArguments().size() != 1)
        return fail(call, QStringLiteral("fetch takes one lesson identifier (see 'orvelle fetch --help')"), Usage);
    const QString uuid = parser.positionalArguments().first();

    const SiteCatalogue site = SiteCatalogue::load();
    if (!site.index)
        return fail(call, site.error);
    const CatalogIndex& index = *site.index;
    const CatalogItem* item = index.item(uuid);
    if (!item || item->isCourse())
        return fail(call, QStringLiteral("the catalogue has no lesson %1").arg(uuid));

    const QString library = libraryFolder(parser.value(libraryOption));
    // The transfers and job folders are the queue's: one process uses them at a time.
    auto claimed = QueueOwner::claim(DownloadManager::defaultStorePath(), QStringLiteral("orvelle fetch"));
    if (auto* why = std::get_if<QString>(&claimed))
        return fail(call, *why);
    const PreferencesStore prefs;
    const auto& owner = *std::get<std::unique_ptr<QueueOwner>>(claimed);
    SegmentDownloader downloader(site.settings.cdnBase, HttpClient::shared(), BackgroundTransfer::shared(owner),
                                 BackgroundJournal::shared(), CatalogService::realSleep());

    Interrupt::install();
    Progress bar(QStringLiteral("Downloading"));
    const auto outcome = downloader.download(
        DownloadRequest::of(*item, std::nullopt, index),
        parser.isSet(qualityOption) ? std::optional<QString>(parser.value(qualityOption)) : std::nullopt, prefs.qualityPriority(),
        DownloadManager::defaultScratch(), library,
        [&bar](const SegmentDownloader::Progress& p) {
            bar.update(p.segmentsTotal > 0 ? double(p.segmentsDone) / double(p.segmentsTotal) : 0);
        },
        Interrupt::token());
    bar.done();
    if (const auto* failure = std::get_if<SegmentDownloader::Failure>(&outcome))
        return fail(call, failure->description());
    call.out << std::get<SegmentDownloader::Outcome>(outcome).path << '\n';
    SegmentDownloader::release(DownloadManager::defaultScratch(), uuid);
    return Success;
}

} // namespace orvelle::cli
