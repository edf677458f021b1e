/*
 * Runs the scan command on the fixture library and on small temporary folders, and compares its
 * JSON, its readable text and its errors with fixed expectations. Most tests parse standard output
 * into a JSON object and pick lists out of it with field(). Expected numbers and titles follow
 * from the fixture files and their catalogue, so a change to those fixtures has to be matched
 * here. The error tests rely on the exit status and on a single line of standard error.
 */
#include "support/Cli.h"
#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using orvelle::testing::runCli;

const QString library = QStringLiteral(ORVELLE_FIXTURES "/library");

// Returns one string per object, in array order. Going through QVariant turns numbers into text as
// well, and an absent key gives an empty string, so the result has as many entries as the array.
QStringList field(const QJsonArray& objects, const char* key)
{
    QStringList out;
    for (const QJsonValue& v : objects)
        out << v.toObject().value(QLatin1String(key)).toVariant().toString();
    return out;
}

TEST(ScanCommand, PrintsTheFixtureLibraryAsJson)
{
    const auto run = runCli({QStringLiteral("scan"), library, QStringLiteral("--json")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Standard error must stay empty on success, so that a script can read the JSON without
    // filtering.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QJsonObject scan = QJsonDocument::fromJson(run.out).object();

    EXPECT_EQ(scan.value(QLatin1String("rootName")).toString(), QStringLiteral("library"));
    // Four and two lessons in the courses, two videos and one commentary make nine.
    EXPECT_EQ(scan.value(QLatin1String("lessonCount")).toInteger(), 9);
    // Eight sizes for nine lessons: the ninth is the one that still needs its download and counts
    // 0 bytes.
    EXPECT_EQ(scan.value(QLatin1String("totalBytes")).toInteger(), 2 + 4 + 3 + 1 + 2 + 3 + 4 + 5);
    EXPECT_EQ(scan.value(QLatin1String("catalogDate")).toDouble(), 1717200000.0);
    EXPECT_TRUE(scan.value(QLatin1String("scannedAt")).isDouble());

    // Courses come newest first. ASSERT_EQ ends the test if the list differs, since the code below
    // picks courses by position.
    const QJsonArray courses = scan.value(QLatin1String("courses")).toArray();
    // The uncatalogued course is dated by its files (checked out just now), the catalogued one 2024.
    ASSERT_EQ(field(courses, "title"), (QStringList{QStringLiteral("Wave Control (Top)"), QStringLiteral("Roaming Masterclass")}));
    const QJsonObject wave = courses[0].toObject();
    // The id is built from the role folder and the title in lower case, so it does not depend on
    // the catalogue.
    EXPECT_EQ(wave.value(QLatin1String("id")).toString(), QStringLiteral("folder:top|wave control (top)"));
    const QJsonArray waveLessons = wave.value(QLatin1String("lessons")).toArray();
    EXPECT_EQ(field(waveLessons, "title"), (QStringList{QStringLiteral("Wave Basics"), QStringLiteral("Freezing"),
                                                        QStringLiteral("Slow Push"), QStringLiteral("Bonus Q&A")}));
    // Number and title come from the file name: "10 - Slow Push 1080p.ts" gives 10 and "Slow
    // Push". It sorts after the lower numbers, and the lesson without a number comes last.
    const QJsonObject cloud = waveLessons[2].toObject();
    EXPECT_EQ(cloud.value(QLatin1String("id")).toString(), QStringLiteral("Courses/top/Wave Control (Top)/10 - Slow Push 1080p.ts"));
    EXPECT_EQ(cloud.value(QLatin1String("needsDownload")).toBool(), true);
    EXPECT_EQ(cloud.value(QLatin1String("bytes")).toInteger(), 0);
    EXPECT_EQ(cloud.value(QLatin1String("number")).toInteger(), 10);
    // Absent optionals are left out.
    const QJsonObject bonus = waveLessons[3].toObject();
    // contains() is needed here, because value() on an absent key would quietly turn into an empty
    // string or 0.
    EXPECT_FALSE(bonus.contains(QLatin1String("number")));
    EXPECT_FALSE(bonus.contains(QLatin1String("quality")));
    EXPECT_FALSE(bonus.contains(QLatin1String("itemId")));
    EXPECT_TRUE(bonus.contains(QLatin1String("modified")));

    const QJsonObject roaming = courses[1].toObject();
    EXPECT_EQ(roaming.value(QLatin1String("category")).toString(), QStringLiteral("Macro"));
    // Seconds since the Unix epoch: the start of 1 January 2024 in UTC.
    EXPECT_EQ(roaming.value(QLatin1String("date")).toDouble(), 1704067200.0);
    const QJsonArray roamingLessons = roaming.value(QLatin1String("lessons")).toArray();
    EXPECT_EQ(field(roamingLessons, "title"), (QStringList{QStringLiteral("Side Lanes First"), QStringLiteral("Roam Timers")}));
    EXPECT_EQ(roamingLessons[1].toObject().value(QLatin1String("seconds")).toInteger(), 754);

    // Sorted first, so this test does not fix the order in which the scan lists videos.
    QStringList videos = field(scan.value(QLatin1String("videos")).toArray(), "id");
    videos.sort();
    EXPECT_EQ(videos, (QStringList{QStringLiteral("Misc/Clip.mp4"), QStringLiteral("Videos/jungle/Pathing/Full Clear.m2ts")}));
    const QJsonArray commentaries = scan.value(QLatin1String("commentaries")).toArray();
    ASSERT_EQ(commentaries.size(), 1);
    EXPECT_EQ(commentaries[0].toObject().value(QLatin1String("title")).toString(), QStringLiteral("Ranked Review"));
    EXPECT_EQ(commentaries[0].toObject().value(QLatin1String("itemId")).toString(), QStringLiteral("kkkkkk01"));
}

TEST(ScanCommand, TheLibrarysOwnCatalogueWinsOverTheGivenOne)
{
    const auto run = runCli({QStringLiteral("scan"), library, QStringLiteral("--json"), QStringLiteral("--catalog"),
                             QStringLiteral(ORVELLE_FIXTURES "/secondary-catalog.json")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject scan = QJsonDocument::fromJson(run.out).object();
    const QByteArray text = run.out;
    // Searching the raw output covers every field at once, not just the titles of one list.
    EXPECT_FALSE(text.contains("Outdated Title"));
    for (const QJsonValue& v : scan.value(QLatin1String("videos")).toArray()) {
        const QJsonObject video = v.toObject();
        // The id is a path inside the library, so its end is enough to find this video. Its
        // duration and item id must be those of the library's own catalogue.
        if (video.value(QLatin1String("id")).toString().endsWith(QLatin1String("Full Clear.m2ts"))) {
            EXPECT_EQ(video.value(QLatin1String("seconds")).toInteger(), 321);
            EXPECT_EQ(video.value(QLatin1String("itemId")).toString(), QStringLiteral("jjjjjj01"));
        }
    }
}

TEST(ScanCommand, HumanOutputListsTheGroups)
{
    const auto run = runCli({QStringLiteral("scan"), library});
    ASSERT_EQ(run.status, 0);
    const QString text = QString::fromUtf8(run.out);
    // The summary line uses the singular for one commentary, while the heading keeps the plural
    // with its count.
    for (const char* expected : {"(2 courses, 2 videos, 1 commentary)", "Courses (2)", "Videos (2)", "Commentaries (1)",
                                 "Roaming Masterclass", "Side Lanes First"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST(ScanCommand, ErrorsAreOneLineWithAStatus)
{
    // A command line and the exit status it must give.
    struct Case
    {
        QStringList arguments;
        int status;
    };
    // Status 1 is for a well-formed command whose input cannot be used, here a malformed or absent
    // catalogue. Status 2 is for wrong usage: no folder, an unknown option, an unknown command.
    const Case cases[] = {
        {{QStringLiteral("scan"), library, QStringLiteral("--catalog"), QStringLiteral(ORVELLE_FIXTURES "/malformed-catalog.json")}, 1},
        {{QStringLiteral("scan"), library, QStringLiteral("--catalog"), QStringLiteral(ORVELLE_FIXTURES "/absent.json")}, 1},
        {{QStringLiteral("scan")}, 2},
        {{QStringLiteral("scan"), library, QStringLiteral("--bogus")}, 2},
        {{QStringLiteral("unknown-command")}, 2},
    };
    for (const Case& c : cases) {
        const auto run = runCli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(QLatin1Char(' ')).toStdString();
        // Nothing may reach standard output on an error, so a reader of the JSON cannot mistake
        // half a result for a whole one.
        EXPECT_TRUE(run.out.isEmpty());
        // One line feed means one sentence, with no usage text or trace after it.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("orvelle: ")) << run.err.toStdString();
    }
}

// A folder that is not there, or a file, is an error of one sentence; an empty folder an empty scan.
TEST(ScanCommand, AMissingFolderIsAnErrorAnEmptyOneAnEmptyScan)
{
    orvelle::testing::TempDir dir;
    const auto missing = runCli({QStringLiteral("scan"), dir / QStringLiteral("nowhere"), QStringLiteral("--json")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_EQ(missing.err.count('\n'), 1) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains("nowhere does not exist")) << missing.err.toStdString();
    // write() creates the file and returns its path, which goes straight in as the folder to scan.
    const auto file = runCli({QStringLiteral("scan"), dir.write(QStringLiteral("file.ts"))});
    EXPECT_EQ(file.status, 1);
    EXPECT_TRUE(file.err.contains("file.ts is not a folder")) << file.err.toStdString();

    // An existing folder without lessons is a success: counts are 0, courses is an empty array,
    // and catalogDate is left out since there is no catalogue to date.
    dir.mkdir(QStringLiteral("empty"));
    const auto run = runCli({QStringLiteral("scan"), dir / QStringLiteral("empty"), QStringLiteral("--json")});
    ASSERT_EQ(run.status, 0);
    const QJsonObject scan = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(scan.value(QLatin1String("lessonCount")).toInteger(), 0);
    EXPECT_TRUE(scan.value(QLatin1String("courses")).toArray().isEmpty());
    EXPECT_FALSE(scan.contains(QLatin1String("catalogDate")));
}

} // namespace
