#pragma once

#include "CatalogIndex.h"
#include "RemoteCatalog.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvelle {

class CatalogService;
struct CatalogError;

// The downloaded catalogue for the app: one load at a time, the last catalogue (never cleared),
// a busy flag and the last failure's text.
class CatalogueStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY catalogChanged)
public:
    // The service runs off the main thread; the store keeps it alive while a load runs.
    explicit CatalogueStore(std::shared_ptr<CatalogService> service, QObject* parent = nullptr);

    void load(bool force);
    [[nodiscard]] const std::optional<RemoteCatalog>& catalog() const { return current; }
    [[nodiscard]] bool loading() const { return running; }
    [[nodiscard]] const std::optional<QString>& error() const { return failure; }
    [[nodiscard]] QString errorText() const { return failure.value_or(QString()); }
    [[nodiscard]] int itemCount() const { return current ? int(current->items.size()) : 0; }
    // Built afresh on every call: read it once per use.
    [[nodiscard]] CatalogIndex index() const;

signals:
    void catalogChanged();
    void loadingChanged();
    void errorChanged();

private:
    std::shared_ptr<CatalogService> service;
    std::optional<RemoteCatalog> current;
    bool running = false;
    std::optional<QString> failure;
};

} // namespace orvelle
