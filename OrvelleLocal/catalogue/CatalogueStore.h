#pragma once

#include "CatalogIndex.h"
#include "RemoteCatalog.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <variant>

namespace orvelle {

class CatalogService;
struct CatalogError;

// The downloaded catalogue for the app: one load at a time, the last catalogue (never cleared) and
// its index, a busy flag and the last failure's text. A load, and the index of what it brings,
// run on a thread of the store's own; the store's end stops a load that is still waiting on the
// network, so closing the app never waits for the site.
class CatalogueStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY catalogChanged)
public:
    // The service runs off the main thread; the store keeps it alive while a load runs.
    explicit CatalogueStore(std::shared_ptr<CatalogService> service, QObject* parent = nullptr);
    ~CatalogueStore() override;

    void load(bool force);
    [[nodiscard]] const std::optional<RemoteCatalog>& catalog() const { return current; }
    [[nodiscard]] bool loading() const { return running; }
    [[nodiscard]] const std::optional<QString>& error() const { return failure; }
    [[nodiscard]] QString errorText() const { return failure.value_or(QString()); }
    [[nodiscard]] int itemCount() const { return current ? int(current->items.size()) : 0; }
    // The current catalogue's index, built with it off the main thread.
    [[nodiscard]] const CatalogIndex& index() const { return indexed ? *indexed : CatalogIndex::empty(); }

signals:
    void catalogChanged();
    void loadingChanged();
    void errorChanged();

private:
    std::shared_ptr<CatalogService> service;
    std::optional<RemoteCatalog> current;
    std::shared_ptr<const CatalogIndex> indexed;
    std::jthread worker;
    bool running = false;
    std::optional<QString> failure;
};

} // namespace orvelle
