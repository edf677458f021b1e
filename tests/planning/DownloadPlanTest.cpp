#include "planning/DownloadPlan.h"
#include "platform/Graphemes.h"

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

struct SanitizeCase
{
    QString text;
    // Counted in graphemes, not in UTF-16 units.
    qsizetype limit;
    QString expected;
};

// Prints the limit next to the text, because the same text can give different results under
// different limits.
void PrintTo(const SanitizeCase& c, std::ostream* os)
{
    *os << '"' << c.text.toStdString() << "\" limit " << c.limit;
}

class SanitizeTable : public ::testing::TestWithParam<SanitizeCase>
{
};

TEST_P(SanitizeTable, MakesSafeNames)
{
    const SanitizeCase& c = GetParam();
    EXPECT_EQ(DownloadPlan::sanitize(c.text, c.limit), c.expected) << c.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(DownloadPlan, SanitizeTable,
                         ::testing::Values(SanitizeCase{QStringLiteral("Q&A: Why/How?"), 90, QStringLiteral("Q&A Why How")},
                                           SanitizeCase{QStringLiteral("CON"), 90, QStringLiteral("CON_")},
                                           SanitizeCase{QStringLiteral("Lpt1."), 90, QStringLiteral("Lpt1_")},
                                           SanitizeCase{QStringLiteral("com10"), 90, QStringLiteral("com10")},
                                           SanitizeCase{QStringLiteral("..."), 90, QStringLiteral("untitled")},
                                           SanitizeCase{QString(), 90, QStringLiteral("untitled")},
                                           SanitizeCase{QStringLiteral("  a \t\n b  "), 90, QStringLiteral("a b")},
                                           SanitizeCase{QStringLiteral("tab\x01"
                                                                       "bell\x7f"
                                                                       "end"),
                                                        90, QStringLiteral("tab bell end")},
                                           // A format character (the left-to-right mark) becomes a space.
                                           SanitizeCase{QStringLiteral("left\u200Eright"), 90, QStringLiteral("left right")},
                                           // Decomposed input is composed first: "e" + combining acute becomes one "é".
                                           SanitizeCase{QStringLiteral("Caf") + QChar(u'e') + QChar(0x0301), 90,
                                                        QStringLiteral("Caf\u00e9")},
                                           // The cut keeps whole characters and never leaves a trailing dot or space.
                                           SanitizeCase{QStringLiteral("abcdefghij. klmnop"), 12, QStringLiteral("abcdefghij")},
                                           SanitizeCase{QStringLiteral("Intro......."), 90, QStringLiteral("Intro")},
                                           // A leading dot would hide the file or folder from the library.
                                           SanitizeCase{QStringLiteral("...And Win"), 90, QStringLiteral("And Win")},
                                           SanitizeCase{QStringLiteral(". .hidden. "), 90, QStringLiteral("hidden")},
                                           SanitizeCase{QStringLiteral("/.config"), 90, QStringLiteral("config")},
                                           // The reserved test is not repeated after the cut.
                                           SanitizeCase{QStringLiteral("con trails"), 3, QStringLiteral("con")}));

TEST(DownloadPlan, SanitizeCountsGraphemesNotCodeUnits)
{
    // Each flag is one character made of two astral scalars (four UTF-16 units).
    const QString flags = QStringLiteral("\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EF\U0001F1F5");
    // Two flags of four units each make the 8 units compared below. A limit applied to code units
    // would keep only half of the first flag.
    const QString cut = DownloadPlan::sanitize(flags, 2);
    EXPECT_EQ(Graphemes::count(cut), 2);
    EXPECT_EQ(cut, flags.left(8));
}

TEST(DownloadPlan, SanitizeLongTitleStaysWithinLimit)
{
    QString title;
    for (int i = 0; i < 20; ++i)
        title += QStringLiteral("word. ");
    // The first 12 characters are "word. word. ", so the cut falls right behind a dot and a space,
    // and both have to be removed afterwards.
    const QString cut = DownloadPlan::sanitize(title, 12);
    EXPECT_LE(Graphemes::count(cut), 12);
    EXPECT_FALSE(cut.endsWith(QLatin1Char(' ')) || cut.endsWith(QLatin1Char('.')));
}

TEST(DownloadPlan, NumberPrefixPadsToTheTotal)
{
    struct Case
    {
        std::optional<FileNumber> number;
        const char* expected;
    };
    // The width is the number of digits in the total: 12 gives two, so 3 becomes "03", and 100
    // gives three. A number longer than its total, such as 12 of 9, is printed in full, and a
    // total of 0 adds no padding. Without a number there is no prefix, not even the dash.
    for (const Case& c : {Case{FileNumber{3, 12}, "03 - "}, Case{FileNumber{3, 9}, "3 - "}, Case{FileNumber{7, 100}, "007 - "},
                          Case{FileNumber{12, 9}, "12 - "}, Case{FileNumber{1, 0}, "1 - "}, Case{std::nullopt, ""}})
        EXPECT_EQ(DownloadPlan::numberPrefix(c.number), QString::fromLatin1(c.expected));
}

TEST(DownloadPlan, LessonFileNameKeepsThePathBudget)
{
    const QStringList folder{QStringLiteral("Courses"), QStringLiteral("Top"), QStringLiteral("Laning")};
    // Far longer than any limit here, so the length of the result shows the budget and not the
    // title.
    const QString title(200, QLatin1Char('t'));

    // Root of 60: N = 240 - 60 - 19 - 5 - 9 = 147, lowered to 90, so the title keeps 76.
    const QString name =
        DownloadPlan::lessonFileName(FileNumber{3, 12}, title, QStringLiteral("1080p"), QString(60, QLatin1Char('r')), folder);
    EXPECT_EQ(name, QStringLiteral("03 - ") + QString(76, QLatin1Char('t')) + QStringLiteral(" 1080p.ts"));
    // The limit of 90 covers the whole file name: 5 for "03 - ", 76 for the title and 9 for "
    // 1080p.ts".
    EXPECT_EQ(name.size(), 90);

    // Root of 200: N = 7 is raised to 12 and the title to 12, even though the path then runs over.
    const QString deep =
        DownloadPlan::lessonFileName(FileNumber{3, 12}, title, QStringLiteral("1080p"), QString(200, QLatin1Char('r')), folder);
    // Taking the 14 characters of prefix and ending from 12 would leave the title less than
    // nothing, so its own minimum of 12 applies and the name comes to 26 characters.
    EXPECT_EQ(deep, QStringLiteral("03 - ") + QString(12, QLatin1Char('t')) + QStringLiteral(" 1080p.ts"));

    // A trailing slash on the root does not count, and a short title is kept whole and sanitised.
    EXPECT_EQ(DownloadPlan::lessonFileName(std::nullopt, QStringLiteral("Last Hitting: Under Tower"), QStringLiteral("720p"),
                                           QStringLiteral("/lib/"), folder),
              QStringLiteral("Last Hitting Under Tower 720p.ts"));
}

TEST(DownloadPlan, FolderFollowsTheKind)
{
    // Leaves the course unset by default, which the table keeps apart from a course that is
    // present but empty.
    auto shape = [](const char* kind, const char* title, const char* role, const char* category,
                    std::optional<QString> course = std::nullopt) {
        return DownloadShape{QString::fromUtf8(kind), QString::fromUtf8(title), QString::fromUtf8(role), QString::fromUtf8(category),
                             std::move(course)};
    };
    struct Case
    {
        DownloadShape shape;
        QStringList expected;
    };
    const QString longTitle(120, QLatin1Char('c'));
    // A commentary is filed by role alone and its category is ignored. A video goes under Courses
    // when it names a course; an empty course name counts as none, and the video is then filed by
    // role and category. An empty role becomes "all" and an empty category "General". A course
    // uses its own title as the last folder. Folder names are sanitized too, so "CON" gains an
    // underscore and the title of 120 letters is cut to 90.
    const Case cases[] = {
        {shape("commentary", "Game", "jungle", "Ranked"), {QStringLiteral("Commentaries"), QStringLiteral("jungle")}},
        {shape("video", "Clip", "", ""), {QStringLiteral("Videos"), QStringLiteral("all"), QStringLiteral("General")}},
        {shape("video", "Clip", "mid", "", QStringLiteral("Wave Control (Top)")),
         {QStringLiteral("Courses"), QStringLiteral("mid"), QStringLiteral("Wave Control (Top)")}},
        {shape("video", "Clip", "mid", "Laning", QString()), {QStringLiteral("Videos"), QStringLiteral("mid"), QStringLiteral("Laning")}},
        {shape("course", "Wave: Control", "CON", ""), {QStringLiteral("Courses"), QStringLiteral("CON_"), QStringLiteral("Wave Control")}},
        {shape("Video", "Clip", "top", "Macro"), {QStringLiteral("Videos"), QStringLiteral("top"), QStringLiteral("Macro")}},
        {DownloadShape{QStringLiteral("course"), longTitle, QStringLiteral("top"), {}, {}},
         {QStringLiteral("Courses"), QStringLiteral("top"), QString(90, QLatin1Char('c'))}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadPlan::folder(c.shape), c.expected) << c.shape.kind.toStdString();
}

} // namespace
