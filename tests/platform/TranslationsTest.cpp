// The pseudo language the screens are checked in: every text changed and longer, and what makes a
// text work (its placeholders, tags and entities) left as it was.
#include "platform/Translations.h"

#include <QRegularExpression>

#include <cmath>

#include <gtest/gtest.h>

using orvelle::Translations;

TEST(Translations, PseudoTextsKeepWhatMakesThemWorkAndGrowByFortyPercent)
{
    const struct
    {
        const char* source;
        QStringList kept;
    } cases[] = {
        {"Resume %1", {QStringLiteral("%1")}},
        {"%L1 bytes", {QStringLiteral("%L1")}},
        {"Move the %1 lessons of %2 into %3?", {QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3")}},
        {"%n lessons", {QStringLiteral("%n")}},
        {"Watched %1% \u00b7 %2", {QStringLiteral("%1%"), QStringLiteral("%2")}},
        {"<b>Bold</b> &amp; more", {QStringLiteral("<b>"), QStringLiteral("</b>"), QStringLiteral("&amp;")}},
        {"OK", {}},
    };
    for (const auto& [source, kept] : cases) {
        const QString text = QString::fromUtf8(source);
        const QString pseudo = Translations::pseudo(text);
        EXPECT_TRUE(Translations::holdsPseudo(pseudo)) << source;
        EXPECT_FALSE(Translations::holdsPseudo(text)) << source;
        for (const QString& each : kept)
            EXPECT_TRUE(pseudo.contains(each)) << pseudo.toStdString() << " lost " << each.toStdString();
        // What a reader sees of it is 40 % longer, and none of its letters a-z stays plain.
        QString shownBefore = text, shownAfter = pseudo;
        for (const QString& each : kept) {
            shownBefore.remove(each);
            shownAfter.remove(each);
        }
        EXPECT_GE(shownAfter.size(), qsizetype(std::ceil(shownBefore.size() * 1.4))) << pseudo.toStdString();
        EXPECT_FALSE(shownAfter.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << pseudo.toStdString();
    }
    // Filled in, a pseudo text reads its arguments as the English one does.
    EXPECT_EQ(Translations::pseudo(u"Resume %1").arg(QStringLiteral("Clip")).count(QStringLiteral("Clip")), 1);
}
