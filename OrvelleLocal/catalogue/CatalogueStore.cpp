#include "CatalogueStore.h"

#include "CatalogService.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace orvelle {

CatalogueStore::CatalogueStore(std::shared_ptr<CatalogService> service, QObject* parent)
    : QObject(parent), service(std::move(service))
{
}

CatalogIndex CatalogueStore::index() const
{
    if (!current)
        return CatalogIndex::empty();
    return CatalogIndex(current->items, current->generatedAt);
}

void CatalogueStore::load(bool force)
{
    if (running || (!force && current))
        return;
    running = true;
    emit loadingChanged();
    if (failure) {
        failure.reset();
        emit errorChanged();
    }
    QPointer<CatalogueStore> self(this);
    QThreadPool::globalInstance()->start([self, service = service, force] {
        auto outcome = service->load(force);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, outcome = std::move(outcome)]() mutable {
                if (!self)
                    return;
                self->running = false;
                if (auto* catalog = std::get_if<RemoteCatalog>(&outcome)) {
                    self->current = std::move(*catalog);
                    self->failure.reset();
                    emit self->catalogChanged();
                } else {
                    self->failure = std::get<CatalogError>(outcome).description();
                }
                emit self->errorChanged();
                emit self->loadingChanged();
            },
            Qt::QueuedConnection);
    });
}

} // namespace orvelle
