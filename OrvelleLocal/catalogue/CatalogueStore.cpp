#include "CatalogueStore.h"

#include "CatalogService.h"
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QPointer>

namespace orvelle {

CatalogueStore::CatalogueStore(std::shared_ptr<CatalogService> service, QObject* parent) : QObject(parent), service(std::move(service)) {}

CatalogueStore::~CatalogueStore()
{
    worker.request_stop(); // the load's waits end within a fraction of a second; joined here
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
    if (worker.joinable())
        worker.join(); // the last load has handed its result over: it is ending
    QPointer<CatalogueStore> self(this);
    worker = std::jthread([self, service = service, force](std::stop_token stop) {
        struct Loaded
        {
            std::variant<RemoteCatalog, CatalogError> outcome;
            std::shared_ptr<const CatalogIndex> index;
            std::optional<CatalogError> fellBack;
        };
        auto loaded = std::make_shared<Loaded>();
        loaded->outcome = service->load(force, CatalogService::maxAge, stop, &loaded->fellBack);
        if (stop.stop_requested())
            return;
        if (const auto* catalog = std::get_if<RemoteCatalog>(&loaded->outcome))
            loaded->index = std::make_shared<const CatalogIndex>(catalog->items, catalog->generatedAt);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, loaded] {
                if (!self)
                    return;
                self->running = false;
                if (auto* catalog = std::get_if<RemoteCatalog>(&loaded->outcome)) {
                    self->current = std::move(*catalog);
                    self->indexed = loaded->index;
                    // A refresh that failed brought the cached catalogue: it is shown, and so is why
                    // it is not a fresh one.
                    if (loaded->fellBack)
                        self->failure = loaded->fellBack->plain();
                    else
                        self->failure.reset();
                    emit self->catalogChanged();
                } else {
                    const auto& error = std::get<CatalogError>(loaded->outcome);
                    qCWarning(lcCatalogue) << "the catalogue could not be fetched:" << error.description();
                    self->failure = error.plain();
                }
                emit self->errorChanged();
                emit self->loadingChanged();
            },
            Qt::QueuedConnection);
    });
}

} // namespace orvelle

#include "moc_CatalogueStore.cpp"
