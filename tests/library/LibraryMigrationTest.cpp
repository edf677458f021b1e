#include "library/LibraryMigration.h"
#include "catalogue/CatalogIndex.h"
#include "library/LibraryScanner.h"
#include "library/LibraryStore.h"
#include "platform/Clock.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::waitUntil;

namespace {

// Returns a marker when the file cannot be opened, so a missing file does not compare equal to an
// empty one.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(LibraryMigration, CanMoveOnlyBetweenSeparateFolders)
{
    // Paths are compared by component after cleaning: "/a/Library" merely shares a string prefix
    // with "/a/Lib" and is separate, while "/a/./Lib" is the same folder. Nesting rules a move out
    // in both directions.
    const QList<std::tuple<const char*, const char*, bool>> cases = {
        {"/a/Lib", "/b/Lib", true},      {"/a/Lib", "/a/Lib/", false},   {"/a/Lib", "/a/Lib/Sub", false},
        {"/a/Lib/Sub", "/a/Lib", false}, {"/a/Lib", "/a/Library", true}, {"/a/./Lib", "/a/Lib", false},
    };
    for (const auto& [from, to, expected] : cases)
        EXPECT_EQ(LibraryMigration::canMove(QString::fromLatin1(from), QString::fromLatin1(to)), expected) << from << " → " << to;
}

TEST(LibraryMigration, NotesAndLabels)
{
    using Report = LibraryMigration::Report;
    // The fields are moved, merged, bytes, kept and failed. Sizes use decimal units, so
    // 1'400'000'000 bytes reads 1.4 GB. Parts with a zero count are left out, failures come before
    // kept files, and an empty report gives an empty note.
    const QList<std::pair<Report, const char*>> cases = {
        {Report{}, ""},
        {Report{12, 2, 1'400'000'000, {}, {}}, "Moved 12 files (1.4 GB) \u00b7 2 were already there."},
        {Report{1, 0, 412'000'000, {}, {QStringLiteral("x")}}, "Moved 1 file (412 MB) \u00b7 1 file could not be moved."},
        {Report{0, 0, 0, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {}}, "3 left in the old folder."},
        {Report{0, 0, 0, {QStringLiteral("k")}, {QStringLiteral("f"), QStringLiteral("g")}},
         "2 files could not be moved \u00b7 1 left in the old folder."},
    };
    for (const auto& [report, note] : cases)
        EXPECT_EQ(report.note(), QString::fromUtf8(note));
    // The fields are done, total, bytes and waiting. The waiting flag picks its own text, and a
    // total of 0 gives the general one instead of "0 of 0".
    EXPECT_EQ((LibraryMigration::Progress{0, 0, 0, true}).label(), QStringLiteral("Waiting for the current download\u2026"));
    EXPECT_EQ((LibraryMigration::Progress{0, 0, 0, false}).label(), QStringLiteral("Moving your downloads\u2026"));
    EXPECT_EQ((LibraryMigration::Progress{3, 60, 0, false}).label(), QStringLiteral("Moving 3 of 60\u2026"));
}

// What moves, what merges, what stays, and which folders are pruned.
TEST(LibraryMigration, MovesLessonsMergesTwinsAndKeepsTheRest)
{
    orvelle::testing::TempDir dir;
    const QString from = dir / QStringLiteral("old"), to = dir / QStringLiteral("new");
    dir.write(QStringLiteral("old/Courses/top/Wave/01 - Intro 1080p.ts"), "lesson one");
    dir.write(QStringLiteral("old/clip.mp4"), "loose clip");
    dir.write(QStringLiteral("old/notes.txt"), "not a lesson");
    dir.write(QStringLiteral("old/Misc/extra.ts"), "not carried");
    dir.write(QStringLiteral("old/.orvelle/catalog.json"), "{}");
    dir.write(QStringLiteral("old/Courses/top/Wave/.thumbs/a.jpg"), "hidden");
    dir.write(QStringLiteral("old/Videos/mid/02 - Same 720p.ts"), "same size");
    dir.write(QStringLiteral("new/Videos/mid/02 - Same 720p.ts"), "SAME SIZE");
    dir.write(QStringLiteral("old/Commentaries/adc/03 - Clash 1080p.ts"), "old version");
    dir.write(QStringLiteral("new/Commentaries/adc/03 - Clash 1080p.ts"), "a different, longer file");
    dir.write(QStringLiteral("old/Videos/jungle/04 - Folder 1080p.ts"), "file");
    QDir().mkpath(to + QStringLiteral("/Videos/jungle/04 - Folder 1080p.ts"));

    const auto plan = LibraryMigration::plan(from, to);
    QStringList planned;
    for (const auto& m : plan)
        planned << m.source.mid(from.size() + 1);
    EXPECT_EQ(planned,
              (QStringList{QStringLiteral(".orvelle/catalog.json"), QStringLiteral("Commentaries/adc/03 - Clash 1080p.ts"),
                           QStringLiteral("Courses/top/Wave/01 - Intro 1080p.ts"), QStringLiteral("Videos/jungle/04 - Folder 1080p.ts"),
                           QStringLiteral("Videos/mid/02 - Same 720p.ts"), QStringLiteral("clip.mp4")}));

    QList<LibraryMigration::Progress> progress;
    const auto report = LibraryMigration::run(from, to, [&](const auto& p) { progress << p; });
    EXPECT_EQ(report.moved, 3);
    EXPECT_EQ(report.merged, 1);
    EXPECT_EQ(report.bytes, 10 + 10 + 2);
    EXPECT_EQ(report.kept,
              (QStringList{QStringLiteral("Commentaries/adc/03 - Clash 1080p.ts"), QStringLiteral("Videos/jungle/04 - Folder 1080p.ts")}));
    EXPECT_TRUE(report.failed.isEmpty());
    // Lessons are counted (the catalogue moves along uncounted).
    EXPECT_EQ(progress, (QList<LibraryMigration::Progress>{{0, 5, 0, false}, {5, 5, 22, false}}));

    EXPECT_EQ(read(to + QStringLiteral("/Courses/top/Wave/01 - Intro 1080p.ts")), QByteArray("lesson one"));
    EXPECT_EQ(read(to + QStringLiteral("/clip.mp4")), QByteArray("loose clip"));
    EXPECT_EQ(read(to + QStringLiteral("/.orvelle/catalog.json")), QByteArray("{}"));
    EXPECT_EQ(read(to + QStringLiteral("/Videos/mid/02 - Same 720p.ts")), QByteArray("SAME SIZE")) << "never overwritten";
    EXPECT_FALSE(QFile::exists(from + QStringLiteral("/Videos/mid/02 - Same 720p.ts"))) << "the twin's old copy goes";
    EXPECT_EQ(read(to + QStringLiteral("/Commentaries/adc/03 - Clash 1080p.ts")), QByteArray("a different, longer file"));
    EXPECT_EQ(read(from + QStringLiteral("/Commentaries/adc/03 - Clash 1080p.ts")), QByteArray("old version"));
    EXPECT_TRUE(QFile::exists(from + QStringLiteral("/notes.txt")));
    EXPECT_TRUE(QFile::exists(from + QStringLiteral("/Misc/extra.ts")));
    // Pruned: emptied carried folders. Kept: folders with a kept file or a hidden one.
    EXPECT_FALSE(QDir(from + QStringLiteral("/.orvelle")).exists());
    EXPECT_FALSE(QDir(from + QStringLiteral("/Videos/mid")).exists());
    EXPECT_TRUE(QDir(from + QStringLiteral("/Commentaries/adc")).exists());
    EXPECT_TRUE(QFile::exists(from + QStringLiteral("/Courses/top/Wave/.thumbs/a.jpg")));
}

// The question before a move, its banner and the library count the same lessons: every playable
// kind, no catalogue or poster. A cloud drive's placeholder is listed but stays where it is.
TEST(LibraryMigration, TheQuestionTheBannerAndTheLibraryCountAlike)
{
    orvelle::testing::TempDir dir;
    const QString from = dir / QStringLiteral("old"), to = dir / QStringLiteral("new");
    for (const char* file :
         {"Courses/top/Wave/01 - Intro 1080p.ts", "Courses/top/Wave/02 - Next 1080p.mp4", "Courses/top/Wave/.03 - Cloud 1080p.ts.icloud",
          "Commentaries/adc/Review 1080p.mov", "Videos/jungle/Clear.m2ts", "Videos/jungle/poster.jpg", ".orvelle/catalog.json"})
        dir.write(QStringLiteral("old/") + QString::fromLatin1(file));
    const ManualClock clock;
    const qint64 listed = LibraryScanner::scan(from, CatalogIndex::empty(), clock).lessonCount();
    ASSERT_EQ(listed, 5);
    const qint64 placeholders = 1;
    EXPECT_EQ(LibraryMigration::lessonsToCarry(from, to), listed - placeholders);
    QList<LibraryMigration::Progress> progress;
    LibraryMigration::run(from, to, [&](const auto& p) { progress << p; });
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first().total, listed - placeholders);
    EXPECT_EQ(progress.last().done, listed - placeholders);
    EXPECT_EQ(LibraryScanner::scan(to, CatalogIndex::empty(), clock).lessonCount(), listed - placeholders);
}

TEST(LibraryMigration, ProgressAtZeroEveryTwentyFifthAndTheLast)
{
    orvelle::testing::TempDir dir;
    // The number is padded to two digits, giving 01 to 60.
    for (int n = 1; n <= 60; ++n)
        dir.write(QStringLiteral("old/Courses/top/C/%1 - L 1080p.ts").arg(n, 2, 10, QLatin1Char('0')), "x");
    QList<qint64> done;
    const auto report =
        LibraryMigration::run(dir / QStringLiteral("old"), dir / QStringLiteral("new"), [&](const auto& p) { done << p.done; });
    // A report at each of 60 files would be 61 calls. Here 25 and 50 are the multiples reached,
    // and 60 is added because it is the last, so a display always ends on the full count.
    EXPECT_EQ(done, (QList<qint64>{0, 25, 50, 60}));
    EXPECT_EQ(report.moved, 60);
    EXPECT_FALSE(QDir(dir / QStringLiteral("old/Courses")).exists());
}

// A mover that fails leaves the file where it was and counts it.
TEST(LibraryMigration, AFileThatCannotMoveStaysAndIsCounted)
{
    orvelle::testing::TempDir dir;
    dir.write(QStringLiteral("old/Courses/top/C/01 - A 1080p.ts"), "a");
    dir.write(QStringLiteral("old/Courses/top/C/02 - B 1080p.ts"), "b");
    // The fourth argument replaces the mover. This one refuses the first lesson and passes the
    // other to the real moveFile(), so a refusal must not end the run. The empty third argument
    // shows that progress is optional.
    const auto report = LibraryMigration::run(
        dir / QStringLiteral("old"), dir / QStringLiteral("new"), {}, [](const QString& source, const QString& destination) {
            return !source.contains(QLatin1String("01 - A")) && LibraryMigration::moveFile(source, destination);
        });
    EXPECT_EQ(report.moved, 1);
    EXPECT_EQ(report.failed, QStringList{QStringLiteral("Courses/top/C/01 - A 1080p.ts")});
    EXPECT_EQ(read(dir / QStringLiteral("old/Courses/top/C/01 - A 1080p.ts")), QByteArray("a"));
    EXPECT_EQ(report.note(), QStringLiteral("Moved 1 file (0.00 MB) \u00b7 1 file could not be moved."));
}

// Across file systems (/dev/shm is tmpfs beside the disk the temporary folder is on): the copy lands
// whole and the source goes; a copy that fails half-way leaves the source and no partial file.
TEST(LibraryMigration, MovesAcrossFileSystems)
{
    orvelle::testing::TempDir disk;
    QTemporaryDir memory(QStringLiteral("/dev/shm/orvelle-test-XXXXXX"));
    struct stat a
    {
    }, b{};
    // Different device numbers are needed because a rename works within one file system only; with
    // equal ones the copy path would go untested.
    if (!memory.isValid() || ::stat(QFile::encodeName(disk.path()).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(memory.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system here";
    // The size is 3 MiB plus 5 bytes, well over the 1 MiB limit set further down. The distinct
    // beginning makes a shifted or incomplete copy show up in the comparison.
    QByteArray lesson(3 << 20, 'L');
    lesson.prepend("start");
    const QString source = disk.write(QStringLiteral("Courses/top/C/01 - A 1080p.ts"), lesson);
    const QString destination = memory.path() + QStringLiteral("/01 - A 1080p.ts");
    EXPECT_TRUE(LibraryMigration::moveFile(source, destination));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(read(destination), lesson);

    // Back to the disk with a file-size limit of 1 MiB: the copy fails in the middle.
    const QString back = disk / QStringLiteral("back.ts");
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that moveFile() can handle. It has to be ignored before the
    // limit is lowered.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Just the soft limit is lowered; the hard limit stays as it was, so the old value can be
    // restored without privileges.
    small.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so the result is stored and checked after the limit
    // and the signal handler are restored.
    const bool moved = LibraryMigration::moveFile(destination, back);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(QFile::exists(back)) << "no partial file";
    EXPECT_EQ(read(destination), lesson) << "the source is whole";

    // A name taken at the destination is never replaced.
    disk.write(QStringLiteral("taken.ts"), "mine");
    // The source is still in memory because the limited copy above failed, so it can be used again
    // here.
    EXPECT_FALSE(LibraryMigration::moveFile(destination, disk / QStringLiteral("taken.ts")));
    EXPECT_EQ(read(disk / QStringLiteral("taken.ts")), QByteArray("mine"));
}

// A half copy a killed move left under its hidden name is not carried, and goes when a move runs.
TEST(LibraryMigration, HalfCopiesOfAKilledMoveGo)
{
    orvelle::testing::TempDir dir;
    const QString left = dir.write(QStringLiteral("new/Courses/top/C/.01 - A 1080p.ts.1a2b.orvelle-moving"), "half");
    dir.write(QStringLiteral("old/Courses/top/C/01 - A 1080p.ts"), "whole");
    // A moved count of 1 below proves that this leftover in the old folder was not taken for a
    // lesson.
    dir.write(QStringLiteral("old/Courses/top/C/.02 - B 1080p.ts.3c4d.orvelle-moving"), "half");
    const auto report = LibraryMigration::run(dir / QStringLiteral("old"), dir / QStringLiteral("new"), {});
    EXPECT_EQ(report.moved, 1);
    EXPECT_FALSE(QFile::exists(left));
    // QDir::Hidden is needed, since the leftovers start with a dot and would otherwise be missing
    // from the list.
    EXPECT_EQ(QDir(dir / QStringLiteral("new/Courses/top/C")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("01 - A 1080p.ts")});
}

// A disk that fills up mid-copy: the source stays whole and nothing is left under the lesson's name
// or beside it. A copy that fits keeps the lesson's modification time (videos are listed by it).
TEST(LibraryMigration, AFullDiskLeavesNothingAndACopyKeepsItsTime)
{
    orvelle::testing::SmallDisk small(1 << 20);
    if (small.path().isEmpty())
        GTEST_SKIP() << small.why().toStdString();
    orvelle::testing::TempDir disk;
    const QByteArray lesson(3 << 20, 'L');
    // At 3 MiB the file cannot fit on the 1 MiB disk, so the copy must run out of space.
    const QString big = disk.write(QStringLiteral("big.ts"), lesson);
    EXPECT_FALSE(LibraryMigration::moveFile(big, small.path() + QStringLiteral("/big.ts")));
    EXPECT_EQ(read(big), lesson);
    EXPECT_TRUE(QDir(small.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no partial or temporary file";

    // A fixed time in the past: a copy that did not carry the time over would show the current
    // one. The comparison is made in whole seconds.
    const QDateTime taken = QDateTime::fromSecsSinceEpoch(1'600'000'000, Qt::UTC);
    const QString source = disk.write(QStringLiteral("small.ts"), taken, "lesson");
    ASSERT_TRUE(LibraryMigration::moveFile(source, small.path() + QStringLiteral("/small.ts")));
    EXPECT_EQ(QFileInfo(small.path() + QStringLiteral("/small.ts")).lastModified().toSecsSinceEpoch(), taken.toSecsSinceEpoch());
    EXPECT_EQ(QDir(small.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("small.ts")});
    EXPECT_FALSE(QFile::exists(source));
}

// Gives each store test its own folder, settings file and default library. The member order
// matters: dir is built first because the other two take their paths from it, and it is destroyed
// last.
class MoveStoreTest : public ::testing::Test
{
protected:
    orvelle::testing::TempDir dir;
    QSettings defaults{dir / QStringLiteral("defaults.ini"), QSettings::IniFormat};
    QString documents = dir / QStringLiteral("documents/Orvelle Local");
    // Scanning, preparing and moving must all be over and a scan result must exist. Tests poll
    // this because choose() returns before the new library is ready.
    bool settled(const LibraryStore& store) { return !store.scanning() && !store.preparing() && !store.isMoving() && store.scan(); }
};

// A move waits for the hook, publishes progress, then reports; nothing else can start meanwhile.
TEST_F(MoveStoreTest, WaitsForTheDownloadsThenMovesAndReports)
{
    for (int n = 1; n <= 3; ++n)
        dir.write(QStringLiteral("documents/Orvelle Local/Courses/top/Wave/%1 - Lesson %1 1080p.ts").arg(n), "x");
    LibraryStore store(defaults, documents);
    ASSERT_TRUE(waitUntil([&] { return settled(store); }));
    std::function<void()> release;
    QList<LibraryMigration::Progress> seen;
    QObject::connect(&store, &LibraryStore::movingChanged, [&] {
        if (store.movingProgress())
            seen << *store.movingProgress();
    });
    store.setMoveGuard([&](std::function<void()> ready) { release = std::move(ready); });
    std::optional<std::pair<QString, QString>> after;
    QObject::connect(&store, &LibraryStore::libraryMoved, [&](const QString& from, const QString& to) { after = {from, to}; });

    const QString target = dir / QStringLiteral("elsewhere/Lessons");
    QDir().mkpath(target);
    ASSERT_TRUE(store.choose(target));
    ASSERT_TRUE(waitUntil([&] { return bool(release); }));
    EXPECT_TRUE(store.movingProgress() && store.movingProgress()->waiting);
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("/Courses/top/Wave/1 - Lesson 1 1080p.ts"))) << "nothing moved yet";
    EXPECT_FALSE(store.choose(dir / QStringLiteral("third")));
    EXPECT_EQ(store.message(), LibraryStore::busyOpeningText());
    store.forget();
    EXPECT_EQ(store.message(), LibraryStore::busyMovingText());
    EXPECT_TRUE(store.isMoving());

    release();
    ASSERT_TRUE(waitUntil([&] { return settled(store); }));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.first().waiting);
    EXPECT_EQ(seen.last(), (LibraryMigration::Progress{3, 3, 3, false}));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->second, target);
    EXPECT_EQ(store.message(), QStringLiteral("Moved 3 files (0.00 MB)."));
    EXPECT_EQ(store.scan()->lessonCount(), 3);
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/Courses/top/Wave/2 - Lesson 2 1080p.ts")));
    EXPECT_FALSE(QDir(documents + QStringLiteral("/Courses/top")).exists());
}

// Choosing a folder inside the library (or the library again), or leaving a root that is gone,
// moves nothing and shows no progress.
TEST_F(MoveStoreTest, NestedFoldersMoveNothing)
{
    dir.write(QStringLiteral("documents/Orvelle Local/Courses/top/Wave/1 - One 1080p.ts"), "x");
    LibraryStore store(defaults, documents);
    ASSERT_TRUE(waitUntil([&] { return settled(store); }));
    int movingChanges = 0;
    QObject::connect(&store, &LibraryStore::movingChanged, [&] { ++movingChanges; });
    const QString inside = documents + QStringLiteral("/Courses");
    ASSERT_TRUE(store.choose(inside));
    // The root is checked as well, because settled() alone could still be true for the previous
    // library. The two choices cover both directions: into a subfolder, then back out to its
    // parent.
    ASSERT_TRUE(waitUntil([&] { return settled(store) && store.libraryRoot() == inside; }));
    ASSERT_TRUE(store.choose(documents));
    ASSERT_TRUE(waitUntil([&] { return settled(store) && store.libraryRoot() == documents; }));
    EXPECT_TRUE(QFile::exists(documents + QStringLiteral("/Courses/top/Wave/1 - One 1080p.ts")));
    EXPECT_EQ(movingChanges, 0);

    // An old root that is gone has nothing to carry.
    const QString gone = dir / QStringLiteral("gone/Lib"), next = dir / QStringLiteral("next/Lib");
    QDir().mkpath(gone);
    QDir().mkpath(next);
    ASSERT_TRUE(store.choose(gone));
    ASSERT_TRUE(waitUntil([&] { return settled(store) && store.libraryRoot() == gone; }));
    // The folder is deleted behind the store's back, while it is still the current root.
    QDir(dir / QStringLiteral("gone")).removeRecursively();
    // Reset because the step from documents to the separate folder could be a real move and raise
    // the signal; just the step away from the deleted root is to be counted.
    movingChanges = 0;
    ASSERT_TRUE(store.choose(next));
    ASSERT_TRUE(waitUntil([&] { return settled(store) && store.libraryRoot() == next; }));
    EXPECT_EQ(movingChanges, 0);
}

} // namespace
