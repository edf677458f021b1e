// Arbitrary course dumps through the forgiving decoder and the catalogue build; what is built
// survives the catalogue cache's own round trip.
#include "catalogue/CatalogService.h"
#include "catalogue/Dump.h"
#include "catalogue/RemoteCatalog.h"

#include <QDateTime>

#include <cstdint>
#include <cstdlib>

using namespace orvelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto dump = Dump::decode(bytes);
    if (!dump)
        return 0;
    const RemoteCatalog catalog = CatalogService::build(*dump, QStringLiteral("https://cdn.example/dump.json"),
                                                        QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    const QByteArray cached = catalog.toJson();
    const auto again = RemoteCatalog::decode(cached);
    if (!again || again->toJson() != cached)
        std::abort();
    return 0;
}
