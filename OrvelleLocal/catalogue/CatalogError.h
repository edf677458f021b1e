#pragma once

#include <QString>

namespace orvelle {

// Why the catalogue could not be fetched, in the user's words.
struct CatalogError
{
    enum class Kind
    {
        Lookup,
        Dump,
        Shape,
        Transport
    };
    Kind kind = Kind::Shape;
    qint64 status = 0; // Lookup, Dump
    QString transport; // Transport: the network's own sentence

    [[nodiscard]] QString description() const
    {
        switch (kind) {
        case Kind::Lookup:
            return QStringLiteral("The content location answered HTTP %1.").arg(status);
        case Kind::Dump:
            return QStringLiteral("The course dump answered HTTP %1.").arg(status);
        case Kind::Shape:
            return QStringLiteral("The course dump did not look like a catalogue.");
        case Kind::Transport:
            return transport;
        }
        return {};
    }
    friend bool operator==(const CatalogError&, const CatalogError&) = default;
};

} // namespace orvelle
