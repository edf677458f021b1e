/*
 * Holds a catalogue's labels, filter lists and items as plain values, with JSON conversion in both
 * directions.
 */
#pragma once

#include "CatalogItem.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

namespace orvelle {

// The downloaded catalogue, as cached in "remote-catalog.json".
struct RemoteCatalog
{
    // RemoteCatalog::decode fills these fields by position, so reordering them means changing it
    // too.
    QString season;
    QString patch;
    QDateTime generatedAt;
    QString dumpUrl;
    QStringList roles;
    QStringList categories;
    QList<CatalogItem> items;

    // Compares generatedAt too, so equal content generated at different times is unequal.
    friend bool operator==(const RemoteCatalog&, const RemoteCatalog&) = default;

    [[nodiscard]] QList<CatalogItem> itemsOfKind(const QString& kind) const;
    [[nodiscard]] QList<CatalogItem> lessons(const CatalogItem& course) const;
    [[nodiscard]] QByteArray toJson() const;
    // Strict: every key required.
    [[nodiscard]] static std::optional<RemoteCatalog> decode(const QByteArray& bytes);
    [[nodiscard]] static const QStringList& allRoles();
};

} // namespace orvelle
