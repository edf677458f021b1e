#pragma once

#include <QCoreApplication>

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
    // What the screens say: what happened and what to do, the sentence above kept as its detail
    // (the journal and the logs have it alone).
    [[nodiscard]] QString plain() const
    {
        switch (kind) {
        case Kind::Lookup:
        case Kind::Dump:
            if (status >= 500)
                return QCoreApplication::translate("orvelle::CatalogError",
                                                   "The catalogue server is not answering (HTTP %1). Try again in a minute.")
                    .arg(status);
            return QCoreApplication::translate(
                       "orvelle::CatalogError",
                       "The catalogue server turned the request down (HTTP %1). Try again later; if it keeps happening, "
                       "the site may have moved.")
                .arg(status);
        case Kind::Shape:
            return QCoreApplication::translate("orvelle::CatalogError",
                                               "The catalogue server sent something that is not a catalogue. Try again later.");
        case Kind::Transport:
            return QCoreApplication::translate("orvelle::CatalogError",
                                               "The catalogue server cannot be reached. Check the network connection, then try again. (%1)")
                .arg(transport);
        }
        return {};
    }
    friend bool operator==(const CatalogError&, const CatalogError&) = default;
};

} // namespace orvelle
