/*
 * Checks how a list of catalogue items turns into lookup maps, file numbers and folders, and how
 * one item and the whole library file are read from JSON. The helpers build items with fixed
 * defaults, so a test names mainly the fields it depends on. An index takes its items and an
 * optional generation time at construction and is then only queried, so the tests share no state
 * and can run in any order.
 */
#include "catalogue/CatalogIndex.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// Noon UTC keeps the moment the same in any local time zone, and two calls with one year compare
// equal.
QDateTime year(int y)
{
    return QDateTime(QDate(y, 6, 1), QTime(12, 0), Qt::UTC);
}

// The default role and category put a video in the folder "Videos/mid/Laning", which the numbering
// and title lookup tests rely on. Without a date the item counts as undated.
CatalogItem video(const char* id, const char* title, const char* role = "mid", const char* category = "Laning",
                  std::optional<QDateTime> date = std::nullopt)
{
    CatalogItem item;
    item.id = QString::fromUtf8(id);
    item.kind = QStringLiteral("video");
    item.title = QString::fromUtf8(title);
    item.role = QString::fromUtf8(role);
    item.category = QString::fromUtf8(category);
    item.date = date;
    return item;
}

CatalogItem course(const char* id, const char* title, QStringList lessons, const char* role = "top")
{
    CatalogItem item;
    item.id = QString::fromUtf8(id);
    item.kind = QStringLiteral("course");
    item.title = QString::fromUtf8(title);
    item.role = QString::fromUtf8(role);
    // Read before the move below, because a moved-from list has no size to rely on.
    item.videoCount = lessons.size();
    item.lessonIds = std::move(lessons);
    return item;
}

TEST(CatalogItem, ReadsLenientlyAndWritesInFieldOrder)
{
    // Wrongly typed values do not reject the item; they fall back to the field's default. The
    // fraction 2.5 gives a count of 0, the negative date gives no date, and the single number in
    // the tags empties that whole list rather than dropping one element.
    const auto doc = QJsonDocument::fromJson(R"({"kind":"video","id":"v1","title":7,"durationSec":"12",
        "date":-5,"tags":["a",3],"lessonIds":["x","y"],"videoCount":2.5,"courseTitle":"Course","kda":null})");
    const CatalogItem item = CatalogItem::fromJson(doc.object());
    EXPECT_EQ(item.id, QStringLiteral("v1"));
    EXPECT_EQ(item.title, QString());
    EXPECT_EQ(item.durationSec, 0);
    EXPECT_FALSE(item.date);
    EXPECT_TRUE(item.tags.isEmpty());
    EXPECT_EQ(item.lessonIds, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(item.videoCount, 0);
    EXPECT_EQ(item.courseTitle, QStringLiteral("Course"));
    EXPECT_FALSE(item.kda);

    // The bytes are compared exactly, so field order matters. A missing date is written as 0,
    // while the unset kda is left out.
    EXPECT_EQ(item.toJson(), QByteArray(R"({"id":"v1","kind":"video","title":"","role":"","durationSec":0,"date":0,"category":"",)"
                                        R"("tags":[],"thumb":"","courseTitle":"Course","lessonIds":["x","y"],"videoCount":0})"));

    // Filling the optional fields and putting quotes in the title makes the round trip cover
    // escaping and the fields the text above leaves out.
    CatalogItem full = video("c9", "Game \"one\"", "adc", "", year(2024));
    full.kind = QStringLiteral("commentary");
    full.staff = QStringLiteral("Coach");
    full.champions = QStringLiteral("Ahri vs Zed");
    full.kda = QStringLiteral("3/1/7");
    full.tags = {QStringLiteral("ranked")};
    EXPECT_EQ(CatalogItem::fromJson(QJsonDocument::fromJson(full.toJson()).object()), full);
}

TEST(CatalogIndex, BuildsCourseMapsWithLaterEntriesWinning)
{
    const CatalogIndex index({video("a", "A"), video("b", "B"),
                              course("c1", "First", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}),
                              course("c2", "Second", {QStringLiteral("a")})},
                             year(2024));
    // The later course in the given order owns the lesson; the first by identifier numbers it, at
    // its first listing.
    EXPECT_EQ(index.courseByLesson().value(QStringLiteral("a")), QStringLiteral("c2"));
    // c1 lists a, b, a, so the total is 3 with the repeat counted, and the first listing makes it
    // 1 of 3. Numbering through c2 would have given 1 of 1.
    EXPECT_EQ(index.numbers().value(QStringLiteral("a")), (FileNumber{1, 3}));
    EXPECT_EQ(index.numbers().value(QStringLiteral("b")), (FileNumber{2, 3}));
    // A lesson listed twice keeps its last position.
    EXPECT_EQ(index.lessonOrder().value(QStringLiteral("c1")).value(QStringLiteral("a")), 2);
    // Titles are keyed in lower case, so "First" is found as "first".
    EXPECT_EQ(index.courseByTitle().value(QStringLiteral("first")), QStringLiteral("c1"));
    ASSERT_EQ(index.ordered().size(), 4);
    EXPECT_EQ(index.ordered().front().id, QStringLiteral("a"));
    EXPECT_EQ(index.generatedAt(), year(2024));
}

TEST(CatalogIndex, NumbersCourseLessonsWithGapsForMissingEntries)
{
    const CatalogIndex index(
        {video("a", "A"), video("b", "B"), course("c", "C", {QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("b")})},
        std::nullopt);
    // The lesson x has no item of its own but still uses up position 2, so b stays 3 of 3 and its
    // number will not shift if x turns up later.
    EXPECT_EQ(index.numbers().value(QStringLiteral("a")), (FileNumber{1, 3}));
    EXPECT_EQ(index.numbers().value(QStringLiteral("b")), (FileNumber{3, 3}));
    EXPECT_FALSE(index.numbers().contains(QStringLiteral("x")));
}

TEST(CatalogIndex, NumbersLooseVideosNewestFirstPerFolder)
{
    const CatalogIndex index({video("v23", "Old", "mid", "Laning", year(2023)), video("v24", "New", "mid", "Laning", year(2024)),
                              video("v00", "Undated", "mid", "Laning"), video("solo", "Alone", "mid", "Macro")},
                             std::nullopt);
    // Three videos share the Laning folder and count together, with the undated one last. The one
    // in Macro starts again at 1 of 1.
    EXPECT_EQ(index.numbers().value(QStringLiteral("v24")), (FileNumber{1, 3}));
    EXPECT_EQ(index.numbers().value(QStringLiteral("v23")), (FileNumber{2, 3}));
    EXPECT_EQ(index.numbers().value(QStringLiteral("v00")), (FileNumber{3, 3}));
    EXPECT_EQ(index.numbers().value(QStringLiteral("solo")), (FileNumber{1, 1}));
    // The folder's list has its own order: v00 comes first here although it is numbered last, so a
    // position in this list must not be taken for a file number.
    EXPECT_EQ(index.byFolder().value(QStringLiteral("Videos/mid/Laning")),
              (QStringList{QStringLiteral("v00"), QStringLiteral("v23"), QStringLiteral("v24")}));
}

TEST(CatalogIndex, VideoInACourseFolderItIsNotListedByGetsNoNumber)
{
    // The two titles differ only by the colon, and the course lists no lessons. The video
    // therefore has no position to take from the course, and it does not fall back to loose
    // numbering either.
    CatalogItem stray = video("s", "Stray", "top");
    stray.courseTitle = QStringLiteral("Wave: Control");
    const CatalogIndex index({stray, course("c", "Wave Control", {}, "top")}, std::nullopt);
    EXPECT_FALSE(index.numbers().contains(QStringLiteral("s")));
}

TEST(CatalogIndex, CompareLessonsOrdersByDateTitleThenId)
{
    // The newer date wins although "x" sorts after "a".
    EXPECT_LT(CatalogIndex::compareLessons(video("a", "x", "", "", year(2024)), video("b", "a", "", "", year(2023))), 0);
    EXPECT_LT(CatalogIndex::compareLessons(video("b", "Apple"), video("a", "banana")), 0);
    // Titles are compared without case, so these two tie and the identifiers decide.
    EXPECT_GT(CatalogIndex::compareLessons(video("b", "same"), video("a", "Same")), 0);
    EXPECT_EQ(CatalogIndex::compareLessons(video("a", "same"), video("a", "same")), 0);
}

TEST(CatalogIndex, LocatesExactAndCutTitles)
{
    const CatalogIndex index(
        {video("long", "Wave Control Fundamentals Part 2"), video("short", "Wave Control Fundamentals"), video("q", "Q&A: Why?")},
        std::nullopt);
    const QString folder = QStringLiteral("Videos/mid/Laning");
    // Turns a null result into readable text, so a failed expectation prints which item was found.
    auto located = [&](const char* title) {
        const CatalogItem* item = index.locate(folder, QString::fromUtf8(title));
        return item ? item->id : QStringLiteral("(none)");
    };
    // A full match beats the longer "Part 2" title that begins with the same words.
    EXPECT_EQ(located("wave control fundamentals"), QStringLiteral("short"));
    // The colon and question mark of the stored title do not count in the comparison.
    EXPECT_EQ(located("Q&A Why"), QStringLiteral("q"));
    // These seventeen characters begin both titles; the shorter title is expected, even though it
    // was passed second.
    EXPECT_EQ(located("wave control fund"), QStringLiteral("short"));
    // Eleven characters are too few for a prefix match.
    EXPECT_EQ(located("wave contro"), QStringLiteral("(none)"));
    // A cut title must be the beginning of a stored one. The reverse, a stored title that begins
    // the asked one, is no match.
    EXPECT_EQ(located("wave control fundamentals part 3"), QStringLiteral("(none)"));
    EXPECT_EQ(index.locate(QStringLiteral("Videos/top/Laning"), QStringLiteral("Wave Control Fundamentals")), nullptr);
}

TEST(CatalogIndex, DecodesTheLibraryFileStrictlyAtTheTop)
{
    struct Case
    {
        const char* json;
        bool decodes;
    };
    // Unlike the fields of an item, the outer structure is strict: one element that is not an
    // object, or a time given as text, refuses the whole file. A null time is accepted.
    const Case cases[] = {
        {R"({"generatedAt":1700000000000,"items":[{"id":"a","kind":"video"}]})", true},
        {R"({"items":[{"id":"a"}],"generatedAt":null})", true},
        {R"({"items":[]})", false},
        {R"({"items":[{"id":"a"},3]})", false},
        {R"({"items":{"id":"a"}})", false},
        {R"({"generatedAt":"yesterday","items":[{"id":"a"}]})", false},
        {R"([{"id":"a"}])", false},
        {"not json", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatalogIndex::decode(QByteArray(c.json)).has_value(), c.decodes) << c.json;
    const auto index = CatalogIndex::decode(R"({"generatedAt":1700000000500,"items":[{"id":"a"}]})");
    ASSERT_TRUE(index);
    // The odd 500 milliseconds show that the time is not rounded to seconds.
    EXPECT_EQ(index->generatedAt()->toMSecsSinceEpoch(), 1700000000500);
}

TEST(CatalogIndex, MergedPrefersPrimaryEntries)
{
    const CatalogIndex primary({video("a", "Primary A")}, std::nullopt);
    const CatalogIndex secondary({video("a", "Secondary A"), video("b", "B")}, year(2023));
    const CatalogIndex merged = CatalogIndex::merged(primary, secondary);
    ASSERT_NE(merged.item(QStringLiteral("a")), nullptr);
    EXPECT_EQ(merged.item(QStringLiteral("a"))->title, QStringLiteral("Primary A"));
    EXPECT_NE(merged.item(QStringLiteral("b")), nullptr);
    // The primary has no generation time, so the secondary's is taken over.
    EXPECT_EQ(merged.generatedAt(), year(2023));
    // Merging with an empty index on either side gives back the other one unchanged, its time
    // included.
    EXPECT_EQ(CatalogIndex::merged(CatalogIndex::empty(), secondary), secondary);
    EXPECT_EQ(CatalogIndex::merged(primary, CatalogIndex::empty()), primary);
    EXPECT_FALSE(merged == secondary);
    EXPECT_EQ(CatalogIndex::merged(primary, secondary), merged);
}

} // namespace
