#pragma once

#include "LibraryScan.h"
#include "catalogue/CatalogIndex.h"

#include <QObject>
#include <QString>

#include <optional>

namespace orvelle {

// Where the library is and what is in it. Scans run off the main thread; a result is applied only
// while it still belongs to the current root.
class LibraryStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString rootURL READ rootURL NOTIFY rootURLChanged)
    Q_PROPERTY(QString rootName READ rootName NOTIFY rootURLChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    explicit LibraryStore(QObject* parent = nullptr);

    [[nodiscard]] QString rootURL() const { return root; }
    [[nodiscard]] QString rootName() const;
    [[nodiscard]] bool scanning() const { return scanGeneration != 0 && scanGeneration == runningGeneration; }
    [[nodiscard]] QString message() const { return messageText; }
    [[nodiscard]] const std::optional<LibraryScan>& scan() const { return current; }
    [[nodiscard]] const CatalogIndex& catalog() const { return index; }

    // Makes `path` the library and scans it.
    void open(const QString& path);
    Q_INVOKABLE void rescan();
    // Uses a new catalogue index; rescans only when it differs from the one held.
    void adopt(const CatalogIndex& catalog);

signals:
    void rootURLChanged();
    void scanningChanged();
    void scanChanged();
    void messageChanged();

private:
    void apply(const QString& scannedRoot, quint64 generation, LibraryScan result);

    QString root;
    QString messageText;
    CatalogIndex index;
    std::optional<LibraryScan> current;
    quint64 scanGeneration = 0;
    quint64 runningGeneration = 0;
    quint64 appliedGeneration = 0;
};

} // namespace orvelle
