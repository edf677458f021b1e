/*
 * Two commands built around the catalogue site. One parses its options, loads the catalogue
 * through the service, and then either writes it out as JSON or filters the items and prints one
 * line for each match. The other opens the demo site on a port, prints the settings that lead to
 * it as shell exports, and blocks until a signal arrives. Both take their streams and arguments
 * from the invocation and return an exit status, leaving early when parsing has already settled
 * the outcome.
 */
#include "Command.h"
#include "Interrupt.h"

#include "catalogue/CatalogService.h"
#include "catalogue/DemoSite.h"
#include "platform/SiteSettings.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace orvelle::cli {

namespace {

// Minutes are not folded into hours and seconds are padded to two digits: 3725 gives "62:05".
QString clock(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

int runCatalogue(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Loads the site's catalogue (from the cache when it is under 30 minutes old, and from the cache of\n"
                       "any age when the site cannot be reached) and lists it. Without a configured site, the embedded\n"
                       "demo site answers."));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Fetch even when the cache is fresh."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the catalogue as its cache file."));
    const QCommandLineOption search(QStringLiteral("search"), QStringLiteral("Only items whose title or tags hold these words."),
                                    QStringLiteral("WORDS"));
    const QCommandLineOption kind(QStringLiteral("kind"), QStringLiteral("Only course, video or commentary."), QStringLiteral("K"));
    const QCommandLineOption role(QStringLiteral("role"), QStringLiteral("Only this role."), QStringLiteral("R"));
    parser.addOptions({force, json, search, kind, role});
    if (const auto status = parse(parser, call))
        return *status;

    // Declared before the service so that it is destroyed after it: a demo site placed here stays
    // up for as long as the service may use it.
    std::unique_ptr<DemoSite> demo;
    const SiteSettings settings = DemoSite::siteOrDemo(demo);
    CatalogService service(HttpClient::shared(), SystemClock::shared(), CatalogService::realSleep(), settings.contentLocationUrl(),
                           CatalogService::defaultCachePath());
    // The outcome holds either an error or the catalogue, so the std::get below cannot throw once
    // the error is ruled out. The catalogue is a reference into this variant, which must stay
    // alive until the listing is done.
    const auto outcome = service.load(parser.isSet(force));
    if (const auto* error = std::get_if<CatalogError>(&outcome))
        return fail(call, error->description());
    const RemoteCatalog& catalog = std::get<RemoteCatalog>(outcome);
    if (parser.isSet(json)) {
        // The JSON bytes bypass the text stream, so whatever the stream still buffers has to go
        // out first to keep the order. This branch returns before the filters, so --json prints
        // the whole catalogue even with --search, --kind or --role.
        call.out.flush();
        const QByteArray text = catalog.toJson() + '\n';
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return Success;
    }

    // Without --search the list is empty, and std::all_of over nothing is true, so each item
    // passes. Otherwise every word must occur somewhere in the title or tags, in whatever order
    // and also inside longer words.
    const QStringList words = parser.value(search).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<CatalogItem> shown;
    for (const CatalogItem& item : catalog.items) {
        // The kind must match exactly, case included, while the role ignores case. An unknown kind
        // is no error; it just lists nothing.
        if (parser.isSet(kind) && item.kind != parser.value(kind))
            continue;
        if (parser.isSet(role) && item.role.compare(parser.value(role), Qt::CaseInsensitive) != 0)
            continue;
        const QString haystack = item.title + QLatin1Char(' ') + item.tags.join(QLatin1Char(' '));
        if (!std::all_of(words.begin(), words.end(), [&](const QString& w) { return haystack.contains(w, Qt::CaseInsensitive); }))
            continue;
        shown << item;
    }
    // The counts come from the whole catalogue, not from the filtered list below.
    call.out << catalog.season << " · patch " << catalog.patch << " · " << catalog.itemsOfKind(QStringLiteral("course")).size()
             << " courses, " << catalog.itemsOfKind(QStringLiteral("video")).size() << " videos, "
             << catalog.itemsOfKind(QStringLiteral("commentary")).size() << " commentaries (as of "
             << catalog.generatedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) << ")\n";
    for (const CatalogItem& item : std::as_const(shown)) {
        // Eleven columns fit "commentary", the longest kind named here, plus one space.
        call.out << item.kind.leftJustified(11) << item.id << "  " << item.title << "  (" << item.role;
        if (item.kind == QLatin1String("course"))
            call.out << ", " << item.videoCount << (item.videoCount == 1 ? " lesson" : " lessons");
        else if (item.durationSec > 0)
            call.out << ", " << clock(item.durationSec);
        call.out << ")\n";
    }
    return Success;
}

int runDemoSite(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves the embedded demo site on 127.0.0.1 until interrupted, and prints the settings that point the\n"
                       "app and the command line at it."));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("The port (default: one the system picks)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    parser.addOption(portOption);
    if (const auto status = parse(parser, call))
        return *status;
    bool ok = false;
    // Text that is not a number and negative values clear ok. The upper bound protects the cast to
    // quint16, where 65536 would wrap to 0 and quietly ask for a system-picked port.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535)
        return fail(call, QStringLiteral("--port takes a number from 0 to 65535"), Usage);

    // Installed before the site opens, so a signal during start-up is remembered and the wait
    // below returns at once.
    Interrupt::install();
    DemoSite site{quint16(port)};
    if (site.port() == 0)
        return fail(call, QStringLiteral("the demo site could not open port %1").arg(port));
    // The closing Qt::endl flushes, so the settings reach a reader before this thread blocks.
    const SiteSettings s = site.settings();
    // The demo key is not a secret; a real site's key is never printed.
    call.out << "export ORVELLE_FIRESTORE_ENDPOINT=" << s.firestoreEndpoint << '\n'
             << "export ORVELLE_API_KEY=" << s.apiKey << '\n'
             << "export ORVELLE_CDN_BASE=" << s.cdnBase << Qt::endl;
    Interrupt::wait();
    return Success;
}

} // namespace orvelle::cli
