/*
 * Runs tables of input and expected text through the formatting, search and link helpers, with the
 * row's input streamed on failure so that a broken case can be told from its neighbours. The
 * helpers are called as plain static functions, so rows need no setup and may stand in any order.
 * The exception is the date test, which sets the default locale for the whole process and leaves
 * it set.
 */
#include "screens/Format.h"
#include "screens/CoursePageModel.h"

#include <gtest/gtest.h>

using namespace orvelle;

TEST(Format, Clock)
{
    // Zero and negative lengths both read as unknown. Minutes are padded only behind an hour: 61
    // gives "1:01", while 3725 = 3600 + 2 * 60 + 5 gives "1:02:05".
    const struct
    {
        qint64 seconds;
        const char* text;
    } cases[] = {{-5, "--:--"},   {0, "--:--"},      {1, "0:01"},       {59, "0:59"},       {61, "1:01"},
                 {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {36061, "10:01:01"}};
    for (const auto& c : cases)
        EXPECT_EQ(Format::clock(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(Format, RoleLabel)
{
    // "adc" is an abbreviation and goes to capitals whole. Other roles are capitalised word by
    // word with the rest lowered, so "eSPORTS coach" becomes "Esports Coach".
    const struct
    {
        const char* role;
        const char* label;
    } cases[] = {{"adc", "ADC"},
                 {"ADC", "ADC"},
                 {"top", "Top"},
                 {"JUNGLE", "Jungle"},
                 {"mid", "Mid"},
                 {"support", "Support"},
                 {"", "All roles"},
                 {"wild card", "Wild Card"},
                 {"eSPORTS coach", "Esports Coach"}};
    for (const auto& c : cases)
        EXPECT_EQ(Format::roleLabel(QString::fromUtf8(c.role)), QString::fromUtf8(c.label)) << c.role;
}

TEST(Format, DateAndCounts)
{
    EXPECT_FALSE(Format::date(std::nullopt));
    // Month name and field order come from the default locale, so it must be fixed before the date
    // is formatted.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Format::date(QDateTime(QDate(2025, 6, 3), QTime(12, 0))), QStringLiteral("Jun 3, 2025"));
    EXPECT_EQ(Format::count(1, QStringLiteral("%1 lesson"), QStringLiteral("%1 lessons")), QStringLiteral("1 lesson"));
    // Zero takes the plural form.
    EXPECT_EQ(Format::count(0, QStringLiteral("%1 lesson"), QStringLiteral("%1 lessons")), QStringLiteral("0 lessons"));
    // Units are decimal: 1,200,000,000 / 1,000,000,000 is 1.2, where dividing by 1024 three times
    // would give about 1.1.
    EXPECT_EQ(Format::size(1'200'000'000), QStringLiteral("1.2 GB"));
}

TEST(TextSearch, EveryWordSomewhereIgnoringCaseAndAccents)
{
    const struct
    {
        const char* title;
        const char* itemRole;
        const char* extra;
        // Split at white space, and each word may be found in a different field: "wave top" takes
        // one word from the title and one from the role.
        const char* query;
        const char* role;
        bool match;
    } cases[] = {
        {"Wave Control", "Top", "", "wave top", "", true},
        {"Wave Control", "Top", "", "wave mid", "", false},
        {"Café Rotations", "mid", "", "cafe ROT", "", true},
        {"Cafe Rotations", "mid", "", "café", "", true},
        {"Wave Control", "Top", "Laning", "laning", "", true},
        {"Wave Control", "Top", "", "  \n", "", true},
        {"Wave Control", "Top", "", "  wave   control ", "", true},
        {"Wave Control", "top", "", "", "top", true},
        {"Wave Control", "top", "", "", "Top", false}, // the chosen role is compared exactly
        {"Clip", "", "", "", "mid", false},            // a video without a role leaves with any chosen role
        {"ÉCOLE", "", "", "ecole", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextSearch::matches(QString::fromUtf8(c.title), QString::fromUtf8(c.itemRole), QString::fromUtf8(c.extra),
                                      QString::fromUtf8(c.query), QString::fromUtf8(c.role)),
                  c.match)
            << c.title << " / " << c.query;
}

TEST(WebLink, OnlyHttpAndHttpsAddresses)
{
    const struct
    {
        const char* text;
        const char* url; // empty: none
    } cases[] = {{"https://cdn.example/a.jpg", "https://cdn.example/a.jpg"},
                 {"  HTTP://cdn.example/a.jpg\n", "http://cdn.example/a.jpg"},
                 {"", ""},
                 {"   ", ""},
                 {"file:///etc/passwd", ""},
                 {"javascript:alert(1)", ""},
                 {"ftp://cdn.example/a.jpg", ""},
                 {"cdn.example/a.jpg", ""}};
    for (const auto& c : cases) {
        // Surrounding white space is dropped and the scheme comes back in lower case, which is why
        // the second row's expected address differs from its input.
        const auto url = WebLink::url(QString::fromUtf8(c.text));
        if (*c.url == 0)
            EXPECT_FALSE(url) << c.text;
        else
            EXPECT_EQ(url.value_or(QUrl()).toString(), QString::fromUtf8(c.url)) << c.text;
    }
}
