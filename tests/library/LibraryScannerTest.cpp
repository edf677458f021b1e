/*
 * Builds small folder trees in temporary directories, runs the library scanner over them and
 * compares the courses, videos, commentaries, counts and byte totals it returns. A scan takes a
 * root path and a catalogue. With an empty catalogue, file and folder names decide everything;
 * with a filled one, titles, order and dates can come from catalogue items instead. The bucket
 * rules are the exception, checked on split paths without touching the disk. Files have to be
 * written before the scan, because the result is a snapshot that later writes do not change.
 */
#include "library/LibraryScanner.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::TempDir;

namespace {

// Keeps the order of the lessons, so one list comparison checks both which lessons were found and
// how they were sorted.
QStringList titles(const QList<Lesson>& lessons)
{
    QStringList out;
    for (const Lesson& l : lessons)
        out << l.title;
    return out;
}

// The pointer leads into scan.courses, so it is valid only while that scan lives unchanged. An
// unknown id gives null, which callers must check before dereferencing.
const Course* courseWithId(const LibraryScan& scan, const QString& id)
{
    for (const Course& c : scan.courses) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

TEST(LibraryScanner, EmptyOrMissingRootGivesAnEmptyScan)
{
    TempDir dir;
    const ManualClock clock;
    // One root exists but holds nothing, the other was never created. Both must give the same
    // empty scan, so a missing folder is not an error to the caller.
    for (const QString& root : {dir.path(), dir / QStringLiteral("missing")}) {
        const LibraryScan scan = LibraryScanner::scan(root, CatalogIndex::empty(), clock);
        EXPECT_TRUE(scan.isEmpty());
        EXPECT_EQ(scan.totalBytes, 0);
        // The manual clock stands still unless it is moved, so the scan time can be compared for
        // equality instead of within a tolerance.
        EXPECT_EQ(scan.scannedAt, clock.now());
    }
}

TEST(LibraryScanner, BucketsFollowThePath)
{
    using K = LibraryScanner::BucketKind;
    struct Case
    {
        QStringList path;
        LibraryScanner::Bucket expected;
    };
    // bucket() takes a path already cut into its components below the root. A bare name such as
    // Loose.TS becomes a list of one.
    auto p = [](const char* joined) { return QString::fromUtf8(joined).split(QLatin1Char('/')); };
    // After the kind, the strings are the course folder, the role folder and the category. The
    // first path component is matched without regard to case, so VIDEOS counts as Videos. When a
    // path is too short, the file name moves up into the free place: Courses/Top/notes.mp4 gives
    // the course folder notes.mp4. An unknown first folder makes a video whose category is that
    // name in lower case, as Misc becomes misc.
    const Case cases[] = {
        {p("Courses/Top/Laning/01 - A 1080p.ts"), {K::Course, QStringLiteral("Laning"), QStringLiteral("Top"), {}}},
        {p("courses/Top/notes.mp4"), {K::Course, QStringLiteral("notes.mp4"), QStringLiteral("Top"), {}}},
        {p("Courses/x.ts"), {K::Course, QStringLiteral("unsorted"), QStringLiteral("x.ts"), {}}},
        {p("Commentaries/Mid/Game 720p.mov"), {K::Commentary, {}, QStringLiteral("Mid"), {}}},
        {p("Videos/Jungle/Pathing/Clear.m2ts"), {K::Video, {}, QStringLiteral("Jungle"), QStringLiteral("Pathing")}},
        {p("VIDEOS/Jungle/Clear2.mp4"), {K::Video, {}, QStringLiteral("Jungle"), QStringLiteral("Clear2.mp4")}},
        {p("Misc/Clip.mp4"), {K::Video, {}, QStringLiteral("Clip.mp4"), QStringLiteral("misc")}},
        {p("Loose.TS"), {K::Video, {}, {}, QStringLiteral("loose.ts")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LibraryScanner::bucket(c.path), c.expected) << c.path.join(QLatin1Char('/')).toStdString();
}

TEST(LibraryScanner, GroupsCoursesByRoleAsWrittenAndOrdersLessons)
{
    TempDir dir;
    // Top and top are two folders here, which needs a file system that tells upper and lower case
    // apart. On another one they would merge and the course count below would be 1.
    dir.write(QStringLiteral("Courses/Top/Laning Basics/10 - A Later 1080p.ts"));
    dir.write(QStringLiteral("Courses/Top/Laning Basics/02 - B Trading 1080p.ts"));
    dir.write(QStringLiteral("Courses/Top/Laning Basics/Bonus.mp4"));
    dir.write(QStringLiteral("Courses/Top/Laning Basics/Appendix.mp4"));
    dir.write(QStringLiteral("Courses/top/laning basics/01 - Wave 1080p.mp4"));
    const LibraryScan scan = LibraryScanner::scan(dir.path(), CatalogIndex::empty());

    ASSERT_EQ(scan.courses.size(), 2);
    // The id keeps the role as written but lowers the course folder's name: Top with Laning Basics
    // gives folder:Top|laning basics. That is why the two spellings of the role stay two courses.
    const Course* upper = courseWithId(scan, QStringLiteral("folder:Top|laning basics"));
    const Course* lower = courseWithId(scan, QStringLiteral("folder:top|laning basics"));
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->title, QStringLiteral("Laning Basics"));
    EXPECT_EQ(upper->role, QStringLiteral("Top"));
    // Numbers as numbers, then unnumbered files by title.
    EXPECT_EQ(titles(upper->lessons),
              (QStringList{QStringLiteral("B Trading"), QStringLiteral("A Later"), QStringLiteral("Appendix"), QStringLiteral("Bonus")}));
    EXPECT_EQ(lower->lessons.size(), 1);
    EXPECT_EQ(scan.lessonCount(), 5);
    // Five files written with the helper's default content, one byte each.
    EXPECT_EQ(scan.totalBytes, 5);
}

TEST(LibraryScanner, ReadsPlaceholdersAndSkipsHiddenAndForeignFiles)
{
    TempDir dir;
    // A placeholder is named with a leading dot and a trailing .icloud, in either case. Its 500
    // bytes are the stub's size and not the lesson's, so they must not reach the totals.
    dir.write(QStringLiteral("Courses/Top/Laning/.02 - Trading 1080p.ts.iCloud"), QByteArray(500, 'p'));
    dir.write(QStringLiteral("Courses/Top/Laning/.03 - Wave 1080p.ts.icloud"), QByteArray(500, 'p'));
    // Lesson 03 now exists both as a placeholder and as a real file. They must give one lesson,
    // with the real file winning: 7 bytes and nothing to download.
    dir.write(QStringLiteral("Courses/Top/Laning/03 - Wave 1080p.ts"), QByteArray(7, 'w'));
    dir.write(QStringLiteral(".DS_Store"));
    dir.write(QStringLiteral(".orvelle/catalog.json"), "{}");
    // The file's own name is a valid lesson name; it is the hidden folder above it that keeps it
    // out.
    dir.write(QStringLiteral(".trash/Courses/Top/Laning/04 - Gone 1080p.ts"));
    // The leading dot without the .icloud ending means hidden, not a placeholder.
    dir.write(QStringLiteral("Courses/Top/Laning/.05 - Hidden 1080p.ts"));
    dir.write(QStringLiteral("Courses/Top/Laning/notes.txt"));
    dir.write(QStringLiteral("Videos/cover.jpg"));
    // A folder with a video's ending must not be taken for a video.
    dir.mkdir(QStringLiteral("Videos/Folder.mp4"));

    const LibraryScan scan = LibraryScanner::scan(dir.path(), CatalogIndex::empty());
    ASSERT_EQ(scan.courses.size(), 1);
    const QList<Lesson>& lessons = scan.courses.front().lessons;
    ASSERT_EQ(lessons.size(), 2);
    const Lesson& cloud = lessons[0];
    // The id is the path below the root with the placeholder's dot and ending removed, so it stays
    // the same once the real file replaces the placeholder.
    EXPECT_EQ(cloud.id, QStringLiteral("Courses/Top/Laning/02 - Trading 1080p.ts"));
    EXPECT_EQ(cloud.url, dir / QStringLiteral("Courses/Top/Laning/02 - Trading 1080p.ts"));
    EXPECT_EQ(cloud.title, QStringLiteral("Trading"));
    EXPECT_EQ(cloud.bytes, 0);
    EXPECT_TRUE(cloud.needsDownload);
    EXPECT_EQ(lessons[1].bytes, 7);
    EXPECT_FALSE(lessons[1].needsDownload);
    EXPECT_TRUE(scan.videos.isEmpty());
    // 0 for the placeholder plus 7 for the real file.
    EXPECT_EQ(scan.totalBytes, 7);
}

TEST(LibraryScanner, SortsVideosNewestFirstAndCommentariesByTitle)
{
    TempDir dir;
    // Explicit times make the order independent of how quickly the files are written.
    const QDateTime t0(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    dir.write(QStringLiteral("Videos/Jungle/Pathing/Old.m2ts"), t0);
    dir.write(QStringLiteral("Videos/Jungle/Pathing/New.mp4"), t0.addDays(3));
    // This file and the next share one modification time, so the title has to break the tie: A
    // same comes before b same.
    dir.write(QStringLiteral("Videos/Jungle/Pathing/b same.mp4"), t0.addDays(1));
    dir.write(QStringLiteral("Videos/Jungle/Pathing/A same.mp4"), t0.addDays(1));
    dir.write(QStringLiteral("Commentaries/Mid/Game 10 720p.mov"));
    // Plain character comparison would put Game 10 before game 9, both for the capital letter and
    // because 1 sorts before 9. The expected order needs case ignored and digits compared as a
    // number.
    dir.write(QStringLiteral("Commentaries/Mid/game 9 720p.mov"));
    dir.write(QStringLiteral("Commentaries/Mid/Alpha 720p.mov"));
    const LibraryScan scan = LibraryScanner::scan(dir.path(), CatalogIndex::empty());

    EXPECT_EQ(titles(scan.videos),
              (QStringList{QStringLiteral("New"), QStringLiteral("A same"), QStringLiteral("b same"), QStringLiteral("Old")}));
    EXPECT_EQ(scan.videos.front().modified, t0.addDays(3));
    EXPECT_EQ(titles(scan.commentaries),
              (QStringList{QStringLiteral("Alpha 720p"), QStringLiteral("game 9 720p"), QStringLiteral("Game 10 720p")}));
    EXPECT_EQ(scan.commentaries.front().role, QStringLiteral("Mid"));
    // These names have no leading lesson number, so 720p is left in the title and no quality is
    // read from it.
    EXPECT_EQ(scan.commentaries.front().quality, std::nullopt);
}

// Fills the four text fields the catalogue tests share. Everything else keeps its default, and a
// test sets what it needs on the returned copy before building the index.
CatalogItem item(const char* id, const char* kind, const char* title, const char* role)
{
    CatalogItem i;
    i.id = QString::fromUtf8(id);
    i.kind = QString::fromUtf8(kind);
    i.title = QString::fromUtf8(title);
    i.role = QString::fromUtf8(role);
    return i;
}

TEST(LibraryScanner, TakesTitlesRolesAndOrderFromTheCatalogue)
{
    TempDir dir;
    CatalogItem first = item("aaaaaa01", "video", "Freezing the Wave", "top");
    first.durationSec = 600;
    first.thumb = QStringLiteral("https://cdn.example/a.jpg");
    first.courseTitle = QStringLiteral("Wave Control (Top)");
    CatalogItem second = item("aaaaaa02", "video", "Slow Push", "top");
    second.courseTitle = QStringLiteral("Wave Control (Top)");
    CatalogItem loose = item("bbbbbb01", "video", "Ward Timings", "jungle");
    loose.category = QStringLiteral("Vision");
    CatalogItem course = item("cccccc01", "course", "Wave Control (Top)", "top");
    // Deliberately the reverse of the items' own order, so the lesson order checked below can only
    // come from this list.
    course.lessonIds = {QStringLiteral("aaaaaa02"), QStringLiteral("aaaaaa01")};
    course.category = QStringLiteral("Laning");
    course.date = QDateTime(QDate(2023, 5, 1), QTime(0, 0), Qt::UTC);
    const CatalogIndex catalog({first, second, loose, course}, QDateTime(QDate(2024, 2, 2), QTime(0, 0), Qt::UTC));

    // Identified by bracket, by folder and exact title, and by a cut title prefix.
    dir.write(QStringLiteral("Courses/top/Wave Control (Top)/whatever [AAAAAA01] 1080p.ts"));
    // There is no id in brackets here, so the folder name has to match the item's course title and
    // the file name its title.
    dir.write(QStringLiteral("Courses/top/Wave Control (Top)/Slow Push.mp4"));
    // Ward Timin has 10 characters, cut from the 12 of Ward Timings. That is too short for a
    // prefix match, so this file stays without an item while the complete title in the next file
    // matches.
    dir.write(QStringLiteral("Videos/jungle/Vision/Ward Timin.mp4"));
    dir.write(QStringLiteral("Videos/jungle/Vision/Ward Timings.mp4"));
    const LibraryScan scan = LibraryScanner::scan(dir.path(), catalog);

    ASSERT_EQ(scan.courses.size(), 1);
    const Course& c = scan.courses.front();
    EXPECT_EQ(c.title, QStringLiteral("Wave Control (Top)"));
    EXPECT_EQ(c.category, QStringLiteral("Laning"));
    EXPECT_EQ(c.date, course.date);
    ASSERT_EQ(c.lessons.size(), 2);
    // The first lesson is the one listed first by the course. The other file's bracket says
    // AAAAAA01 in capitals and still finds aaaaaa01.
    EXPECT_EQ(c.lessons[0].itemId, QStringLiteral("aaaaaa02"));
    EXPECT_EQ(c.lessons[1].title, QStringLiteral("Freezing the Wave"));
    EXPECT_EQ(c.lessons[1].seconds, 600);
    EXPECT_EQ(c.lessons[1].thumb, first.thumb);
    // The quality is read from the file name, while the title, length and picture beside it come
    // from the catalogue.
    EXPECT_EQ(c.lessons[1].quality, QStringLiteral("1080p"));
    EXPECT_EQ(scan.catalogDate, catalog.generatedAt());

    ASSERT_EQ(scan.videos.size(), 2);
    // Neither video was given a modification time, so their order is not relied on and each is
    // recognised by its path.
    for (const Lesson& v : scan.videos) {
        if (v.id.endsWith(QLatin1String("Ward Timings.mp4")))
            EXPECT_EQ(v.itemId, QStringLiteral("bbbbbb01"));
        else
            EXPECT_EQ(v.itemId, std::nullopt) << "a title shorter than 12 characters matches only exactly";
    }
}

TEST(LibraryScanner, FolderMixingTwoCataloguedCoursesKeepsItsOwnTitle)
{
    TempDir dir;
    CatalogItem a = item("aaaaaa01", "video", "Zed Lesson", "mid");
    CatalogItem b = item("bbbbbb01", "video", "Ahri Lesson", "mid");
    CatalogItem courseA = item("course01", "course", "Course A", "mid");
    courseA.lessonIds = {a.id};
    CatalogItem courseB = item("course02", "course", "Course B", "mid");
    courseB.lessonIds = {b.id};
    const CatalogIndex catalog({a, b, courseA, courseB}, std::nullopt);
    dir.write(QStringLiteral("Courses/mid/Mixed/x [aaaaaa01] 720p.ts"));
    dir.write(QStringLiteral("Courses/mid/Mixed/y [bbbbbb01] 720p.ts"));
    const LibraryScan scan = LibraryScanner::scan(dir.path(), catalog);
    ASSERT_EQ(scan.courses.size(), 1);
    // The lessons point to Course A and Course B, so neither title can stand for the whole folder
    // and the folder's name is kept.
    EXPECT_EQ(scan.courses.front().title, QStringLiteral("Mixed"));
    // Sorted by catalogue title, not by file name: x is the Zed lesson and y the Ahri lesson, yet
    // Ahri comes first.
    EXPECT_EQ(titles(scan.courses.front().lessons), (QStringList{QStringLiteral("Ahri Lesson"), QStringLiteral("Zed Lesson")}));
    EXPECT_EQ(scan.lessonsByItemId().size(), 2);
}

TEST(LibraryScanner, CoursesNewestFirstThenByTitle)
{
    TempDir dir;
    const QDateTime t0(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    dir.write(QStringLiteral("Courses/top/Course 10/a.ts"), t0);
    // Same time as Course 10, so the title decides, and 9 comes before 10 because the digits are
    // compared as a number.
    dir.write(QStringLiteral("Courses/top/Course 9/a.ts"), t0);
    dir.write(QStringLiteral("Courses/top/Newest/a.ts"), t0.addDays(1));
    const LibraryScan scan = LibraryScanner::scan(dir.path(), CatalogIndex::empty());
    QStringList order;
    for (const Course& c : scan.courses)
        order << c.title;
    EXPECT_EQ(order, (QStringList{QStringLiteral("Newest"), QStringLiteral("Course 9"), QStringLiteral("Course 10")}));
}

} // namespace

// A library larger than one hand-over batch is read on several threads while it is walked: every
// lesson is found once, with its own properties, and the lists come out as a single-threaded read
// would order them.
TEST(LibraryScanner, ALargeLibraryReadOnThreadsKeepsEveryLessonAndItsOrder)
{
    TempDir dir;
    const QDateTime t0(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    qint64 bytes = 0;
    // File n is n bytes long, so a lesson's size shows which file it was read from and mixed-up
    // results cannot go unnoticed. These files add up to 300 * 301 / 2 = 45150 bytes.
    for (int n = 1; n <= 300; ++n) {
        // One arg() call fills both %1 places, padded to three digits: n = 7 gives 007 - Lesson
        // 007 1080p.ts.
        dir.write(QStringLiteral("Courses/mid/Big Course/%1 - Lesson %1 1080p.ts").arg(n, 3, 10, QLatin1Char('0')), QByteArray(n, 'x'));
        bytes += n;
    }
    // Odd numbers go to top and even ones to jungle, each a second newer than the last, so the
    // sorted list has to alternate between the folders.
    for (int n = 1; n <= 450; ++n) {
        // Two folders, modification times interleaved across them.
        dir.write(QStringLiteral("Videos/%1/Video %2 720p.mp4").arg(n % 2 ? QStringLiteral("top") : QStringLiteral("jungle")).arg(n),
                  t0.addSecs(n), QByteArray(1000 + n, 'v'));
        bytes += 1000 + n;
    }
    // A link to nothing cannot be read: it is no lesson, and the files around it still are.
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/nowhere.ts"), dir.path() + QStringLiteral("/Videos/top/Broken 720p.ts")));

    const LibraryScan scan = LibraryScanner::scan(dir.path(), CatalogIndex::empty());
    ASSERT_EQ(scan.courses.size(), 1);
    const Course& course = scan.courses.front();
    ASSERT_EQ(course.lessons.size(), 300);
    for (int n = 1; n <= 300; ++n) {
        const Lesson& lesson = course.lessons[n - 1];
        // The padding is dropped when the number is read: 007 gives 7, found at index 6.
        EXPECT_EQ(lesson.number, n);
        EXPECT_EQ(lesson.bytes, n);
        EXPECT_EQ(lesson.id, QStringLiteral("Courses/mid/Big Course/%1 - Lesson %1 1080p.ts").arg(n, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(lesson.url, dir.path() + QLatin1Char('/') + lesson.id);
    }
    ASSERT_EQ(scan.videos.size(), 450);
    for (int i = 0; i < 450; ++i) {
        // Index 0 is video 450 and index 449 is video 1.
        const int n = 450 - i; // newest first
        const Lesson& video = scan.videos[i];
        EXPECT_EQ(video.title, QStringLiteral("Video %1 720p").arg(n)); // no number: the label stays in the title
        EXPECT_EQ(video.bytes, 1000 + n);
        EXPECT_EQ(video.modified, t0.addSecs(n));
        EXPECT_EQ(video.role, n % 2 ? QStringLiteral("top") : QStringLiteral("jungle"));
    }
    EXPECT_EQ(scan.totalBytes, bytes);
    // The same tree scanned again gives the same lists.
    const LibraryScan again = LibraryScanner::scan(dir.path(), CatalogIndex::empty());
    // Threads may finish in a different order each time, so whole lessons are compared, not just
    // their count.
    EXPECT_EQ(again.courses.front().lessons, course.lessons);
    EXPECT_EQ(again.videos, scan.videos);
}
