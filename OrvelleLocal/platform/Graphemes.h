#pragma once

#include <QString>
#include <QStringView>

namespace orvelle {

// User-perceived characters (extended grapheme clusters), the unit of every length limit on names.
struct Graphemes
{
    [[nodiscard]] static qsizetype count(QStringView text);
    // The first `n` grapheme clusters of `text` (all of it when it has fewer).
    [[nodiscard]] static QString prefix(const QString& text, qsizetype n);
};

} // namespace orvelle
