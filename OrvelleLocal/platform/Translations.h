#pragma once

#include <QString>
#include <QStringView>

namespace orvelle {

// The words of the programs in the user's language: the app's catalogue (built into the programs
// under :/i18n) and Qt's own for its dialogs. English needs none; "pseudo" is a made-up language
// for checking that every text is translated and that the screens hold longer words.
struct Translations
{
    // Installs the catalogue of `language` (a code such as "de"), of ORVELLE_LANGUAGE when it is
    // empty, else of the system's languages in their order. Replaces what an earlier call
    // installed; returns the language installed, empty for English.
    static QString install(const QString& language = {});

    // A text in the pseudo language: its letters accented, the whole bracketed and lengthened by
    // at least 40 %. Placeholders (%1, %L1, %n), tags and entities stay as they are.
    static QString pseudo(QStringView text);
    // Whether a text shown is (or holds) a pseudo translation.
    static bool holdsPseudo(QStringView text);
};

} // namespace orvelle
