#include "app/DeleteUndo.h"
#include "app/ShareDialog.h"
#include "library/LibraryStore.h"
#include "platform/Clock.h"
#include "platform/ManualScheduler.h"
#include "playback/PlayerCoordinator.h"
#include "playback/ProgressStore.h"
#include "screens/BrowseViewModel.h"
#include "screens/CoursePageViewModel.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>

#include <atomic>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::TempDir;
using orvelle::testing::waitUntil;

namespace {

// A library folder read by a real store, with the stores the screens act on.
class LibraryScreensTest : public ::testing::Test
{
protected:
    // Must stay the first member: the paths and stores below are built from it, and being
    // destroyed last it keeps the folder in place until they are gone.
    TempDir dir;
    QString documents = dir / QStringLiteral("documents");
    QString library = dir / QStringLiteral("library");
    QSettings defaults{dir / QStringLiteral("defaults.ini"), QSettings::IniFormat};
    // Time moves by advance(), so the order of recorded progress is decided by the test and not by
    // how fast it runs. The scheduler and the progress store take this clock, so it is declared
    // before them.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    ProgressStore progress{dir / QStringLiteral("progress.json"), clock, scheduler};
    PlayerCoordinator player;
    ShareDialog share;
    // Null until open() builds it, which lets a test write its files before the first scan.
    std::unique_ptr<LibraryStore> store;

    void SetUp() override { QDir().mkpath(documents); }

    // Returns the full path of the written file. Tests use it as the key for progress and to
    // remove the file behind the library's back.
    QString lesson(const QString& relative, const QByteArray& bytes = QByteArray(1000, 'x'))
    {
        return dir.write(QStringLiteral("library/") + relative, bytes);
    }
    void open()
    {
        // The new store first reads a folder of its own accord, and that has to settle before the
        // library is opened.
        store = std::make_unique<LibraryStore>(defaults, documents);
        ASSERT_TRUE(waitUntil([&] { return !store->preparing() && !store->scanning() && store->scan(); }));
        store->open(library);
        // The root name is part of the condition because the earlier scan is still a valid one:
        // without the name, the wait could end on the old folder's result.
        ASSERT_TRUE(waitUntil(
            [&] { return !store->preparing() && !store->scanning() && store->scan() && store->rootName() == QLatin1String("library"); }));
    }
    void rescanned()
    {
        ASSERT_TRUE(waitUntil([&] { return !store->scanning(); }));
    }
    // A template because both view models have these setters. The player goes in through the
    // property system, as a QML binding would set it. Call open() first, or the model gets a null
    // store.
    template <class Model> void attach(Model& model)
    {
        model.setStore(store.get());
        model.setProgress(&progress);
        model.setProperty("player", QVariant::fromValue(&player));
        model.setShareDialog(&share);
    }
    static QStringList titles(const LessonListModel* list)
    {
        QStringList out;
        for (const CourseLesson& row : list->all())
            out << row.title;
        return out;
    }
};

} // namespace

TEST_F(LibraryScreensTest, SummaryChipsAndFilters)
{
    // The folders carry the meaning: the first names the kind, the next the role, and a course has
    // one more for its title. A video may lie directly in its kind's folder and then has no role.
    // Here 3 course lessons, 2 videos and 1 commentary make 6.
    lesson(QStringLiteral("Courses/top/Wave Control/01 - Wave Basics 1080p.ts"));
    lesson(QStringLiteral("Courses/top/Wave Control/02 - Freezing 1080p.ts"));
    lesson(QStringLiteral("Courses/mid/Roaming/01 - Roam Timers 720p.mp4"));
    lesson(QStringLiteral("Videos/mid/Mid Clip.mp4"));
    lesson(QStringLiteral("Videos/Loose Clip.mp4"));
    lesson(QStringLiteral("Commentaries/adc/Game Review.mp4"));
    open();
    BrowseViewModel browse;
    attach(browse);

    EXPECT_EQ(browse.summary(), QStringLiteral("6 lessons on this computer"));
    EXPECT_TRUE(browse.summaryDetail().endsWith(QStringLiteral(" \u00b7 2 courses"))) << browse.summaryDetail().toStdString();
    QStringList chips;
    for (const QVariant& chip : browse.chips())
        chips << chip.toMap().value(QStringLiteral("label")).toString();
    // The commentary's adc folder yields no chip, though its file counts as a lesson. Mid stands
    // before Top although the top files were written first.
    EXPECT_EQ(chips, (QStringList{QStringLiteral("All roles"), QStringLiteral("Mid"), QStringLiteral("Top")}));
    EXPECT_EQ(browse.coursesDetail(), QStringLiteral("2 courses"));
    EXPECT_EQ(browse.videosDetail(), QStringLiteral("2 videos"));
    EXPECT_EQ(browse.commentariesDetail(), QStringLiteral("1 recording"));

    // A chosen role hides the others and what has no role.
    browse.setRole(QStringLiteral("mid"));
    EXPECT_EQ(browse.courses()->count(), 1);
    EXPECT_EQ(titles(browse.videos()), QStringList{QStringLiteral("Mid Clip")});
    EXPECT_EQ(browse.commentaries()->count(), 0);
    browse.setRole({});
    EXPECT_EQ(browse.videos()->count(), 2);

    // Neither field holds both words: "wave" is in the course's title and "top" is its role, so
    // the course stays and both videos go.
    browse.setQuery(QStringLiteral("wave TOP"));
    EXPECT_EQ(browse.courses()->count(), 1);
    EXPECT_EQ(browse.videos()->count(), 0);
    EXPECT_TRUE(browse.nothingMatches().isEmpty());
    browse.setQuery(QStringLiteral("zzz"));
    EXPECT_EQ(browse.nothingMatches(), QStringLiteral("Nothing matches \u201czzz\u201d."));
    // The view's column holds only the summary, the chips and the sentence then.
    EXPECT_EQ(browse.rows()->rowCount(), 3);
}

// A library of thousands of lessons is listed from a worker thread; a search typed while an
// earlier one is still being built ends with the latest, never with a stale list.
TEST_F(LibraryScreensTest, BigLibrariesAreListedAsideAndTheLatestSearchWins)
{
    // The number is padded to four digits, so "clip 1599" can match just one title. One byte per
    // file keeps 1600 of them cheap.
    for (int i = 0; i < 1600; ++i)
        lesson(QStringLiteral("Videos/Clip %1.mp4").arg(i, 4, 10, QLatin1Char('0')), "x");
    lesson(QStringLiteral("Courses/top/Wave Control/01 - Wave Basics 1080p.ts"));
    open();
    BrowseViewModel browse;
    attach(browse);
    ASSERT_TRUE(waitUntil([&] { return browse.videos()->count() == 1600 && browse.courses()->count() == 1; }));

    // No events are processed between these three calls, so the earlier builds cannot deliver
    // before the last query is set. Both earlier queries match clips, while "wave" matches none,
    // so a stale list would show up as a video count above zero.
    browse.setQuery(QStringLiteral("clip 0"));
    browse.setQuery(QStringLiteral("clip 12"));
    browse.setQuery(QStringLiteral("wave"));
    ASSERT_TRUE(waitUntil([&] { return browse.videos()->count() == 0 && browse.courses()->count() == 1; }));
    for (int i = 0; i < 20; ++i) // the earlier builds have landed by now, and were dropped
        QCoreApplication::processEvents();
    // The order matters: first the workers finish, then the event loop delivers what they posted.
    // Checking the counts before that last turn could miss a late stale result.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(browse.videos()->count(), 0);
    EXPECT_EQ(browse.courses()->count(), 1);

    browse.setQuery(QStringLiteral("clip 1599"));
    ASSERT_TRUE(waitUntil([&] { return browse.videos()->count() == 1; }));
    EXPECT_EQ(titles(browse.videos()), QStringList{QStringLiteral("Clip 1599")});
}

TEST_F(LibraryScreensTest, ContinueWatchingTakesTheTenMostRecentThatAreStillHere)
{
    QStringList files;
    for (int i = 1; i <= 12; ++i)
        files << lesson(QStringLiteral("Videos/Clip %1.mp4").arg(i, 2, 10, QLatin1Char('0')));
    open();
    // One second between records gives each file its own time, so Clip 12 is the most recent of
    // the twelve.
    for (const QString& file : files) {
        clock.advance(std::chrono::seconds(1));
        progress.record(file, 30, 300);
    }
    clock.advance(std::chrono::seconds(1));
    progress.record(QStringLiteral("/gone/elsewhere.mp4"), 30, 300); // the newest, but not in this library
    BrowseViewModel browse;
    attach(browse);
    // The ten most recent keys, of which the newest has no lesson here.
    const QStringList shelf = titles(browse.shelf());
    // The limit of ten is applied before lessons are looked up. The missing file takes one place
    // and Clips 12 down to 04 take nine; Clip 03 does not move up to fill the gap.
    ASSERT_EQ(shelf.size(), 9);
    EXPECT_EQ(shelf.first(), QStringLiteral("Clip 12"));
    EXPECT_EQ(shelf.last(), QStringLiteral("Clip 04"));

    // The index counts from the newest, so 1 is Clip 11. The queue holds the whole shelf,
    // including the newer lesson before the chosen one.
    browse.playShelf(1);
    ASSERT_TRUE(player.lesson());
    EXPECT_EQ(player.lesson()->title, QStringLiteral("Clip 11"));
    EXPECT_EQ(player.queue().size(), 9);
}

TEST_F(LibraryScreensTest, DeletingACourseReportsTheFileThatCouldNotGo)
{
    QStringList files;
    // Both markers are replaced by the same number, giving "03 - Part 03 1080p.mp4". The title
    // shown later is "Part 03", without the leading number and the quality.
    for (int i = 1; i <= 5; ++i)
        files << lesson(QStringLiteral("Courses/top/Wave/%1 - Part %1 1080p.mp4").arg(i, 2, 10, QLatin1Char('0')));
    open();
    progress.record(files[0], 30, 300);
    BrowseViewModel browse;
    attach(browse);
    const QString id = browse.courses()->all().first().id;
    // The third file is gone from under the library: it cannot be removed.
    QFile::remove(files[2]);
    // This only opens the question; files go once finishDelete(true) answers it. The count is
    // still 5 because the scan was made before the third file vanished.
    browse.deleteCourse(id);
    EXPECT_TRUE(browse.deleteOpen());
    EXPECT_EQ(browse.deleteTitle(), QStringLiteral("Delete all 5 videos?"));
    EXPECT_TRUE(browse.deleteMessage().startsWith(QStringLiteral("\u201cWave\u201d leaves this computer, freeing ")))
        << browse.deleteMessage().toStdString();
    browse.finishDelete(true);
    EXPECT_FALSE(browse.deleteOpen());
    // The failure on the third file does not stop the run: the fourth and fifth are deleted as
    // well.
    for (int i : {0, 1, 3, 4})
        EXPECT_FALSE(QFile::exists(files[i])) << i;
    EXPECT_EQ(browse.failure(), QStringLiteral("\u201cPart 03\u201d could not be deleted."));
    EXPECT_FALSE(progress.fraction(files[0])); // the watch progress of a deleted lesson goes too
    // The card stays until the rescan shows what is left (nothing, here).
    rescanned();
    EXPECT_EQ(browse.courses()->count(), 0);
    browse.dismissFailure();
    EXPECT_TRUE(browse.failure().isEmpty());
}

TEST_F(LibraryScreensTest, ADeletedCourseComesBackWithUndo)
{
    const QString one = lesson(QStringLiteral("Courses/top/Wave/01 - Part 1 1080p.mp4"));
    const QString two = lesson(QStringLiteral("Courses/top/Wave/02 - Part 2 1080p.mp4"));
    open();
    DeleteUndo undo(&progress, store.get());
    BrowseViewModel browse;
    attach(browse);
    browse.setUndo(&undo);
    browse.deleteCourse(browse.courses()->all().first().id);
    browse.finishDelete(true);
    EXPECT_EQ(browse.courses()->count(), 0);
    EXPECT_EQ(undo.text(), QStringLiteral("2 lessons are in the Trash."));
    ASSERT_TRUE(undo.undo());
    EXPECT_TRUE(QFile::exists(one) && QFile::exists(two));
    EXPECT_TRUE(waitUntil([&] { return browse.courses()->count() == 1; })) << "the course is listed again";
}

TEST_F(LibraryScreensTest, CourseExportAsksOnlyWhenThereAreTransportStreams)
{
    lesson(QStringLiteral("Courses/top/Mixed/01 - One 1080p.ts"));
    lesson(QStringLiteral("Courses/top/Mixed/02 - Two 1080p.mp4"));
    lesson(QStringLiteral("Courses/top/Plain/01 - Three 1080p.mp4"));
    lesson(QStringLiteral("Courses/top/Cloud/.01 - Four 1080p.mp4.icloud"));
    open();
    BrowseViewModel browse;
    attach(browse);
    QHash<QString, QString> ids;
    for (const Course& course : browse.courses()->all())
        ids.insert(course.title, course.id);
    ASSERT_EQ(ids.size(), 3);

    // The card's export label, as its row gives it.
    auto exportLabel = [&](const QString& title) {
        for (int row = 0; row < browse.courses()->count(); ++row) {
            if (browse.courses()->all()[row].title == title)
                return browse.courses()->get(row).value(QStringLiteral("exportLabel")).toString();
        }
        return QStringLiteral("(no card)");
    };
    EXPECT_TRUE(exportLabel(QStringLiteral("Cloud")).isEmpty()); // nothing of it on this computer
    EXPECT_EQ(exportLabel(QStringLiteral("Mixed")), QStringLiteral("Export all 2 videos"));

    browse.exportCourse(ids[QStringLiteral("Plain")]);
    EXPECT_FALSE(browse.exportOpen());
    ASSERT_TRUE(share.isOpen()); // MP4s only: shared at once
    EXPECT_EQ(share.fileList().size(), 1);
    share.close();

    browse.exportCourse(ids[QStringLiteral("Mixed")]);
    EXPECT_TRUE(browse.exportOpen());
    EXPECT_EQ(browse.exportTitle(), QStringLiteral("Export all of \u201cMixed\u201d"));
    EXPECT_EQ(browse.exportMessage(),
              QStringLiteral("One video is a transport stream. An MP4 opens anywhere, phones and browsers included; shared as it is, "
                             "that file opens only in players that read transport streams."));
    browse.finishExport(true, false);
    EXPECT_FALSE(browse.exportOpen());
    EXPECT_EQ(share.fileList().size(), 2);
}

TEST_F(LibraryScreensTest, CoursePagePlaysFromItsLessonsAndReportsAFailedDelete)
{
    const QString first = lesson(QStringLiteral("Courses/top/Wave/01 - Basics 1080p.mp4"));
    const QString second = lesson(QStringLiteral("Courses/top/Wave/02 - Freezing 1080p.ts"));
    lesson(QStringLiteral("Courses/top/Wave/.03 - Later 1080p.mp4.icloud"));
    open();
    CoursePageViewModel page;
    attach(page);
    page.setCourseId(store->scan()->courses.first().id);
    EXPECT_EQ(page.title(), QStringLiteral("Wave"));
    ASSERT_EQ(page.lessons()->count(), 3);
    EXPECT_TRUE(page.canPlay());
    EXPECT_FALSE(page.showDownload()); // every row is a library lesson

    page.actOn(1);
    ASSERT_TRUE(player.lesson());
    EXPECT_EQ(player.lesson()->url, second);
    EXPECT_EQ(player.queue().size(), 3);

    // A transport stream asks how to share; the placeholder offers nothing.
    page.exportRow(1);
    EXPECT_TRUE(page.exportOpen());
    EXPECT_EQ(page.exportTitle(), QStringLiteral("Export \u201cFreezing\u201d"));
    page.finishExport(false, false);
    page.deleteRow(2);
    EXPECT_FALSE(page.deleteOpen());

    QFile::remove(first);
    page.deleteRow(0);
    EXPECT_TRUE(page.deleteOpen());
    page.finishDelete(true);
    EXPECT_TRUE(page.failure().startsWith(QStringLiteral("\u201cBasics\u201d could not be deleted: "))) << page.failure().toStdString();
    EXPECT_EQ(page.lessons()->count(), 3);

    page.deleteRow(1);
    page.finishDelete(true);
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/") +
                              QFileInfo(second).fileName()))
        << "the lesson went to the Trash, from where the file manager brings it back";
    EXPECT_EQ(page.lessons()->count(), 2); // gone at once, before the rescan
}

// A delete is offered for undoing: the lesson comes back from the Trash where it was, with its
// watch progress, and the page shows it again.
TEST_F(LibraryScreensTest, ADeletedLessonComesBackWithUndo)
{
    const QString first = lesson(QStringLiteral("Courses/top/Wave/01 - Basics 1080p.mp4"));
    lesson(QStringLiteral("Courses/top/Wave/02 - Freezing 1080p.mp4"));
    open();
    DeleteUndo undo(&progress, store.get());
    CoursePageViewModel page;
    attach(page);
    page.setUndo(&undo);
    page.setCourseId(store->scan()->courses.first().id);
    ASSERT_EQ(page.lessons()->count(), 2);
    progress.record(store->scan()->courses.first().lessons.first().progressKey(), 60, 300);
    const WatchProgress watched = progress.entries().value(store->scan()->courses.first().lessons.first().progressKey());

    page.deleteRow(0);
    page.finishDelete(true);
    ASSERT_FALSE(QFile::exists(first));
    EXPECT_EQ(undo.text(), QStringLiteral("\u201cBasics\u201d is in the Trash."));
    EXPECT_EQ(page.lessons()->count(), 1);
    EXPECT_TRUE(progress.entries().isEmpty());

    EXPECT_TRUE(undo.undo());
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(progress.entries().value(store->scan()->courses.first().lessons.first().progressKey()), watched);
    EXPECT_TRUE(undo.text().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return page.lessons()->count() == 2; })) << "the page shows it again";
    EXPECT_FALSE(undo.undo()) << "nothing left to undo";
}

// While the library moves, its rows still name the old folder's files: Export and Delete are off,
// and a delete confirmed in a dialog opened before the move deletes nothing.
TEST_F(LibraryScreensTest, NothingIsDeletedOrExportedWhileTheLibraryMoves)
{
    const QString first = lesson(QStringLiteral("Courses/top/Wave/01 - Basics 1080p.mp4"));
    const QString second = lesson(QStringLiteral("Courses/top/Wave/02 - Freezing 1080p.mp4"));
    open();
    BrowseViewModel browse;
    attach(browse);
    CoursePageViewModel page;
    attach(page);
    const QString id = browse.courses()->all().first().id;
    page.setCourseId(id);
    browse.deleteCourse(id);
    ASSERT_TRUE(browse.deleteOpen());
    QSignalSpy allowed(&browse, &LibraryViewModel::changesAllowedChanged);

    // The move waits in its first file until released.
    std::atomic<bool> release = false;
    store->fileMover = [&release](const QString& source, const QString& destination) {
        while (!release)
            QThread::msleep(5);
        return LibraryMigration::moveFile(source, destination);
    };
    ASSERT_TRUE(QDir().mkpath(dir / QStringLiteral("moved")));
    ASSERT_TRUE(store->choose(dir / QStringLiteral("moved")));
    ASSERT_TRUE(waitUntil([&] { return store->isMoving(); }));
    EXPECT_FALSE(browse.changesAllowed());
    EXPECT_FALSE(page.changesAllowed());
    EXPECT_GE(allowed.count(), 1);

    browse.finishDelete(true);
    EXPECT_EQ(browse.failure(), LibraryStore::busyMovingText());
    browse.exportCourse(id);
    EXPECT_FALSE(share.isOpen());
    page.deleteRow(0);
    EXPECT_FALSE(page.deleteOpen());
    page.exportRow(1);
    EXPECT_FALSE(share.isOpen());
    browse.deleteCourse(id);
    EXPECT_FALSE(browse.deleteOpen());

    release = true;
    ASSERT_TRUE(waitUntil([&] { return !store->isMoving() && !store->scanning(); }));
    EXPECT_TRUE(browse.changesAllowed());
    for (const QString& file : {first, second}) {
        const QString moved = QString(file).replace(library, dir / QStringLiteral("moved"));
        EXPECT_TRUE(QFile::exists(moved)) << moved.toStdString();
    }
}

TEST_F(LibraryScreensTest, CataloguePageOffersTheMissingLessonsUntilTheyAreQueued)
{
    lesson(QStringLiteral("Videos/Anything 720p.mp4"));
    open();
    CoursePageViewModel page;
    attach(page);
    CoursePageModel model;
    model.title = QStringLiteral("Empty");
    // A page set this way shows a catalogue course with no library id behind it. Without lessons
    // there is nothing to download, so a sentence explains the empty list.
    page.setPage(model);
    EXPECT_EQ(page.emptyText(),
              QStringLiteral("This course has no published lessons in the catalogue \u2014 the site lists it but not its videos."));
    EXPECT_FALSE(page.showDownload());

    CourseLesson queued;
    queued.id = QStringLiteral("q");
    // The row has a catalogue item but is already in the queue. That separates the two checks
    // below: the download button is shown for a missing lesson, yet stays disabled.
    queued.state = rowState(RowState::Case::Queued);
    queued.item = CatalogItem{};
    model.lessons = {queued};
    page.setPage(model);
    EXPECT_TRUE(page.showDownload());
    EXPECT_FALSE(page.downloadEnabled()); // every missing lesson is already queued
    page.actOn(0);                        // a busy row does nothing
    EXPECT_FALSE(player.lesson());
}
