// Arbitrary library catalogue snapshots (.orvelle/catalog.json): a refusal says why, and the index
// built from an accepted file finds every item it lists.
#include "catalogue/CatalogIndex.h"

#include <cstdint>
#include <cstdlib>

using namespace orvelle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString why;
    const auto file = CatalogIndex::readFile(bytes, &why);
    if (!file) {
        if (why.isEmpty())
            std::abort();
        return 0;
    }
    const auto index = CatalogIndex::decode(bytes);
    if (file->items.isEmpty() != !index)
        std::abort();
    if (!index)
        return 0;
    for (const CatalogItem& item : file->items) {
        if (!index->item(item.id))
            std::abort();
    }
    return 0;
}
