// Loads a large generated course dump through the catalogue service from a loopback site, builds
// the catalogue, caches it and indexes it, and prints the time of each step (goal: under 1 s).
#include "BenchDump.h"
#include "catalogue/CatalogIndex.h"
#include "catalogue/CatalogService.h"
#include "platform/JSONFile.h"
#include "platform/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace orvelle;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // With the default of 40000 videos the other two counts come to 5000 and 1000. The integer
    // division gives 0 for the second count below 8 videos and for the third below 40.
    const int videos = argc > 1 ? atoi(argv[1]) : 40000;
    const QByteArray dump = makeDump(videos, videos / 8, videos / 40);
    const DumpSite site(dump);
    // The cache file sits in this folder, which is deleted when main returns.
    QTemporaryDir dir;
    CatalogService service(HttpClient::shared(), SystemClock::shared(), CatalogService::realSleep(),
                           site.endpoint() + QStringLiteral("/lookup"), dir.path() + QStringLiteral("/remote-catalog.json"));

    QElapsedTimer total;
    total.start();
    QElapsedTimer step;
    step.start();
    const auto fetched = service.fetchDump();
    const qint64 fetchMs = step.restart();
    // std::get throws if the fetch came back with the other alternative, so a failed fetch ends
    // the run instead of being timed. Both names refer into fetched, which has to stay alive while
    // they are used.
    const auto& [decoded, url] = std::get<std::pair<Dump, QString>>(fetched);
    const RemoteCatalog catalog = CatalogService::build(decoded, url, QDateTime::currentDateTimeUtc());
    const qint64 buildMs = step.restart();
    JSONFile::save(catalog.toJson(), service.cachePath());
    const qint64 saveMs = step.restart();
    const CatalogIndex index(catalog.items, catalog.generatedAt);
    const qint64 indexMs = step.restart();
    // Taken before the cache is read back, so the total covers fetch, build, cache write and index
    // only; the restart below then gives the reading its own zero.
    const qint64 totalMs = total.elapsed();
    step.restart();
    const auto reread = RemoteCatalog::decode(JSONFile::read(service.cachePath()));
    // QFile::copy does not replace an existing file, so the variable must name a path that is
    // still free.
    if (qEnvironmentVariableIsSet("ORVELLE_BENCH_KEEP"))
        QFile::copy(service.cachePath(), qEnvironmentVariable("ORVELLE_BENCH_KEEP"));
    const qint64 cacheMs = step.elapsed();
    std::printf("%lld items, dump %.1f MB: fetch+decode %lld ms, build %lld ms, cache write %lld ms, index %lld ms = %lld ms "
                "(goal < 1000 ms); reading the cache back %lld ms (%s)\n",
                static_cast<long long>(catalog.items.size()), double(dump.size()) / 1e6, static_cast<long long>(fetchMs),
                static_cast<long long>(buildMs), static_cast<long long>(saveMs), static_cast<long long>(indexMs),
                static_cast<long long>(totalMs), static_cast<long long>(cacheMs), reread ? "ok" : "failed");
    // The exit code depends only on the index holding as many ids as the catalogue has items; a
    // missed time goal or an unreadable cache is printed but still exits 0 here.
    return index.byId().size() == catalog.items.size() ? 0 : 1;
}
