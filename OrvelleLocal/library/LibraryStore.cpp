#include "LibraryStore.h"

#include "LibraryScanner.h"
#include "platform/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

namespace orvelle {

LibraryStore::LibraryStore(QObject* parent) : QObject(parent) {}

QString LibraryStore::rootName() const
{
    return root.isEmpty() ? QString() : QFileInfo(root).fileName();
}

void LibraryStore::open(const QString& path)
{
    const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (cleaned != root) {
        root = cleaned;
        current.reset();
        emit rootURLChanged();
        emit scanChanged();
    }
    rescan();
}

void LibraryStore::adopt(const CatalogIndex& catalog)
{
    if (catalog == index)
        return;
    index = catalog;
    rescan();
}

void LibraryStore::rescan()
{
    if (root.isEmpty())
        return;
    const quint64 generation = ++scanGeneration;
    const bool wasScanning = scanning();
    runningGeneration = generation;
    if (!wasScanning)
        emit scanningChanged();

    const QString scannedRoot = root;
    const CatalogIndex secondary = index;
    QPointer<LibraryStore> self(this);
    QThreadPool::globalInstance()->start([self, scannedRoot, secondary, generation] {
        // The library's own snapshot wins over the adopted catalogue.
        CatalogIndex merged = secondary;
        QFile file(scannedRoot + QStringLiteral("/.orvelle/catalog.json"));
        if (file.open(QIODevice::ReadOnly)) {
            if (auto own = CatalogIndex::decode(file.readAll()))
                merged = CatalogIndex::merged(*own, secondary);
        }
        LibraryScan result = LibraryScanner::scan(scannedRoot, merged);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, scannedRoot, generation, result = std::move(result)]() mutable {
                if (self)
                    self->apply(scannedRoot, generation, std::move(result));
            },
            Qt::QueuedConnection);
    });
}

void LibraryStore::apply(const QString& scannedRoot, quint64 generation, LibraryScan result)
{
    if (scannedRoot != root) {
        qCDebug(lcLibrary) << "dropped a scan of" << scannedRoot << "after the root became" << root;
        return;
    }
    // A slower, older scan of the same root never replaces a newer one.
    if (generation < appliedGeneration)
        return;
    appliedGeneration = generation;
    current = std::move(result);
    emit scanChanged();
    if (generation == runningGeneration) {
        runningGeneration = 0;
        emit scanningChanged();
    }
}

} // namespace orvelle
