#include "library/LibraryStore.h"
#include "library/LibraryLocator.h"
#include "library/LibraryRoot.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

using namespace orvelle;
using orvelle::testing::TempDir;
using orvelle::testing::waitUntil;

namespace {

// A documents folder, user defaults and helpers to make library folders.
class LibraryStoreTest : public ::testing::Test
{
protected:
    // Must stay the first member: the two below build their paths from it, and being destroyed in
    // reverse order they are gone before the folder is.
    TempDir dir;
    QString documents = dir / QStringLiteral("documents");
    // A settings file of the test's own, so the user's real settings are neither read nor changed.
    // All stores in a test share it.
    QSettings defaults{dir / QStringLiteral("defaults.ini"), QSettings::IniFormat};

    // The member above only builds the path; the folder itself has to exist before a store is
    // given it.
    void SetUp() override { QDir().mkpath(documents); }

    // A library folder: a non-empty Courses folder with one lesson.
    QString makeLibrary(const QString& path)
    {
        // mkpath() creates missing parents and accepts existing ones, so a library can also be
        // made in the documents folder itself.
        QDir().mkpath(path + QStringLiteral("/Courses/top/Basics"));
        QFile file(path + QStringLiteral("/Courses/top/Basics/01 - Intro 1080p.ts"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ts");
        // Cleaned so that it compares equal, as a string, to the root the store reports.
        return QDir::cleanPath(path);
    }

    // True once no folder is being examined, no scan is running and a scan result exists. It says
    // nothing about which root was scanned or whether files are being moved, so tests that depend
    // on those wait for hasFolder() or isMoving() as well.
    static bool settled(const LibraryStore& store) { return !store.preparing() && !store.scanning() && store.scan(); }
};

TEST_F(LibraryStoreTest, FirstLaunchCreatesTheBucketsAndSaysTheFolderIsEmpty)
{
    LibraryStore store(defaults, documents);
    ASSERT_TRUE(waitUntil([&] { return settled(store); }));
    for (const char* bucket : {"Courses", "Videos", "Commentaries"})
        EXPECT_TRUE(QDir(documents + QLatin1Char('/') + QLatin1String(bucket)).exists());
    EXPECT_EQ(store.rootName(), QStringLiteral("Orvelle Local"));
    // The app's own folder is the root here, but it does not count as a folder the user has.
    EXPECT_FALSE(store.hasFolder());
    EXPECT_EQ(store.message(), LibraryStore::emptyOwnFolderText());
    EXPECT_EQ(store.filesLocation(), QStringLiteral("Videos \u203a Orvelle Local"));
}

TEST_F(LibraryStoreTest, OneLibraryInsideDocumentsIsChosenAndRemembered)
{
    const QString library = makeLibrary(documents + QStringLiteral("/Library"));
    {
        LibraryStore store(defaults, documents);
        ASSERT_TRUE(waitUntil([&] { return settled(store) && store.hasFolder(); }));
        EXPECT_EQ(store.rootURL(), library);
        EXPECT_EQ(store.scan()->lessonCount(), 1);
        // Saved relative to the documents folder, so only Library is stored and not the full path.
        EXPECT_EQ(defaults.value(LibraryStore::relativePathKey()).toString(), QStringLiteral("Library"));
        EXPECT_EQ(store.filesLocation(), QStringLiteral("Videos \u203a Orvelle Local \u203a Library"));
    }
    // The next start attaches the saved folder without searching; another library appearing
    // meanwhile changes nothing.
    makeLibrary(documents + QStringLiteral("/Second"));
    LibraryStore again(defaults, documents);
    // No wait comes before these checks: a saved folder is attached while the store is being
    // constructed, and no search offers candidates.
    EXPECT_TRUE(again.candidates().isEmpty());
    EXPECT_EQ(again.rootURL(), library);
    EXPECT_EQ(LibraryRoot::resolve(defaults, documents), (LibraryRoot{library, false}));
}

TEST_F(LibraryStoreTest, TwoLibrariesWaitForAChoice)
{
    makeLibrary(documents + QStringLiteral("/A"));
    makeLibrary(documents + QStringLiteral("/B"));
    LibraryStore store(defaults, documents);
    ASSERT_TRUE(waitUntil([&] { return settled(store); }));
    EXPECT_EQ(store.candidates().size(), 2);
    // Until the user chooses, the documents folder stays the root instead of one of the two being
    // picked.
    EXPECT_EQ(store.rootURL(), QDir::cleanPath(documents));
    // The scan of the (empty) own folder clears messages, so the waiting text is set after it.
    EXPECT_EQ(store.message(), LibraryStore::waitingText(2));
    EXPECT_EQ(store.message(), QStringLiteral("2 library folders are waiting \u2014 choose one."));
}

TEST_F(LibraryStoreTest, StartUpSearchReachesFourLevelsNotFive)
{
    // The folders a, b, c and four lie at levels 1 to 4, so the library is just within the limit
    // of 4. In the second tree, five lies at level 5 and is missed.
    makeLibrary(documents + QStringLiteral("/a/b/c/four"));
    EXPECT_EQ(LibraryLocator::walk(documents, 4, 400).found.size(), 1);
    TempDir deeper;
    makeLibrary(deeper / QStringLiteral("a/b/c/d/five"));
    EXPECT_TRUE(LibraryLocator::walk(deeper.path(), 4, 400).found.isEmpty());
    // The last argument limits how many folders are read. With 3 the walk stops early, and capped
    // tells that apart from a finished search that found nothing.
    const auto capped = LibraryLocator::walk(deeper.path(), 4, 3);
    EXPECT_TRUE(capped.capped);
    EXPECT_EQ(capped.visited, 3);
}

// A saved folder that is not there (a drive not mounted) is not forgotten: the own folder stands in,
// the store says so, and the folder is opened again once it is back.
TEST_F(LibraryStoreTest, AMissingSavedFolderIsKeptAndSaidSo)
{
    // Written directly, as an earlier run would have left it. No such folder exists yet.
    defaults.setValue(LibraryStore::relativePathKey(), QStringLiteral("Gone"));
    // resolve() reports only that the saved folder is missing. Falling back to the own folder is
    // the store's doing, and the setting must survive it.
    EXPECT_EQ(LibraryRoot::resolve(defaults, documents), std::nullopt);
    {
        LibraryStore store(defaults, documents);
        ASSERT_TRUE(waitUntil([&] { return settled(store); }));
        EXPECT_EQ(defaults.value(LibraryStore::relativePathKey()), QStringLiteral("Gone"));
        EXPECT_EQ(store.rootName(), QStringLiteral("Orvelle Local"));
        EXPECT_TRUE(store.isUnavailable());
        EXPECT_EQ(store.message(), LibraryStore::unavailableText(documents + QStringLiteral("/Gone")));
        store.rescan(); // the app rescans when the catalogue arrives: the sentence stays
        ASSERT_TRUE(waitUntil([&] { return settled(store); }));
        EXPECT_EQ(store.message(), LibraryStore::unavailableText(documents + QStringLiteral("/Gone")));
    }
    makeLibrary(documents + QStringLiteral("/Gone"));
    // The setting was never touched, so a new store finds the folder again without the user
    // choosing it.
    LibraryStore back(defaults, documents);
    ASSERT_TRUE(waitUntil([&] { return settled(back); }));
    EXPECT_EQ(back.rootName(), QStringLiteral("Gone"));
    EXPECT_FALSE(back.isUnavailable());
}

TEST_F(LibraryStoreTest, AFolderOutsideIsBookmarkedAndKeptWhenItIsGone)
{
    TempDir elsewhere;
    const QString outer = elsewhere / QStringLiteral("Outer");
    const QString inner = makeLibrary(outer + QStringLiteral("/Inner"));
    {
        LibraryStore store(defaults, documents);
        ASSERT_TRUE(waitUntil([&] { return settled(store); }));
        EXPECT_TRUE(store.choose(outer));
        EXPECT_EQ(store.preparing(), QStringLiteral("Outer"));
        ASSERT_TRUE(waitUntil([&] { return settled(store) && store.hasFolder(); }));
        EXPECT_EQ(store.rootURL(), inner);
        ASSERT_TRUE(store.lastPick());
        EXPECT_TRUE(store.lastPick()->summary().startsWith(QStringLiteral("Outer \u00b7 \u2192 Inner \u00b7 2 folders read \u00b7 ")))
            << store.lastPick()->summary().toStdString();
        EXPECT_EQ(store.filesLocation(), inner) << "a folder outside the home folder, by its path";
        EXPECT_TRUE(defaults.contains(LibraryStore::bookmarkKey()));
        EXPECT_FALSE(defaults.contains(LibraryStore::relativePathKey()));
    }
    {
        LibraryStore restored(defaults, documents);
        EXPECT_EQ(restored.rootURL(), inner);
    }
    QDir(outer).removeRecursively();
    EXPECT_EQ(LibraryRoot::resolve(defaults, documents), std::nullopt);
    LibraryStore fallback(defaults, documents);
    ASSERT_TRUE(waitUntil([&] { return settled(fallback); }));
    EXPECT_TRUE(defaults.contains(LibraryStore::bookmarkKey())) << "an unplugged drive is not forgotten";
    EXPECT_EQ(fallback.rootName(), QStringLiteral("Orvelle Local"));
    EXPECT_EQ(fallback.message(), LibraryStore::unavailableText(inner));
    fallback.forget();
    EXPECT_FALSE(defaults.contains(LibraryStore::bookmarkKey()));
    EXPECT_FALSE(fallback.isUnavailable());
}

TEST_F(LibraryStoreTest, ChoosingALibraryItselfReadsOneFolder)
{
    TempDir elsewhere;
    const QString library = makeLibrary(elsewhere / QStringLiteral("Lessons"));
    const LibraryPick pick = LibraryPick::prepare(library, documents);
    EXPECT_EQ(pick.target, library);
    // The picked folder is a library itself, so the search ends there. The summary then has no
    // arrow to another folder and says folder in the singular.
    EXPECT_EQ(pick.visited, 1);
    EXPECT_EQ(pick.summary(), QStringLiteral("Lessons \u00b7 1 folder read \u00b7 %1 ms").arg(pick.milliseconds));
}

TEST_F(LibraryStoreTest, ChoosingWhileExaminingIsRefusedAndStoppingDropsTheLateResult)
{
    TempDir elsewhere;
    const QString first = makeLibrary(elsewhere / QStringLiteral("First"));
    const QString second = makeLibrary(elsewhere / QStringLiteral("Second"));
    LibraryStore store(defaults, documents);
    ASSERT_TRUE(waitUntil([&] { return settled(store); }));

    ASSERT_TRUE(store.choose(first));
    // No event is processed between the two calls, so the first choice is still open and the
    // second must be refused, not queued.
    EXPECT_FALSE(store.choose(second));
    EXPECT_EQ(store.message(), LibraryStore::busyOpeningText());
    store.stopPreparing();
    EXPECT_EQ(store.message(), LibraryStore::stoppedText());
    EXPECT_FALSE(store.preparing());
    // The examination still finishes in the background; its result must change nothing.
    LibraryStore::waitForFolderWork();
    QCoreApplication::processEvents();
    EXPECT_EQ(store.rootName(), QStringLiteral("Orvelle Local"));
    EXPECT_FALSE(store.lastPick());
    EXPECT_EQ(store.message(), LibraryStore::stoppedText());
    EXPECT_FALSE(defaults.contains(LibraryStore::bookmarkKey()));
}

TEST_F(LibraryStoreTest, AScanOfTheOldRootIsDroppedAfterTheRootChanged)
{
    const QString library = makeLibrary(documents + QStringLiteral("/Library"));
    defaults.setValue(LibraryStore::relativePathKey(), QStringLiteral("Library"));
    LibraryStore store(defaults, documents);
    // The saved folder is the root right after construction, so a scan of it is already under way
    // when the root changes below.
    ASSERT_EQ(store.rootURL(), library);
    QStringList published;
    QObject::connect(&store, &LibraryStore::scanChanged, [&] {
        if (store.scan())
            published << store.scan()->rootPath;
    });
    // The library's scan is still on its way back when the root becomes the documents folder.
    ASSERT_TRUE(store.choose(documents));
    LibraryStore::waitForFolderWork();
    ASSERT_TRUE(waitUntil([&] { return settled(store); }));
    EXPECT_EQ(store.scan()->rootPath, QDir::cleanPath(documents));
    EXPECT_EQ(store.scan()->lessonCount(), 1) << "the documents folder holds the library below it";
    // Exactly one entry: the scan of the old root was never announced, not even briefly before the
    // right one.
    EXPECT_EQ(published, QStringList{QDir::cleanPath(documents)});
    EXPECT_EQ(defaults.value(LibraryStore::relativePathKey()).toString(), QString());
}

// Opening a folder (the command line, the file manager) opens it: the previous library's lessons move
// only when the user says so. Choosing one (the location sheet) moves them, and the move is under way
// before the new root is announced, so the download queue following the root waits for it.
TEST_F(LibraryStoreTest, OpeningAsksBeforeMovingAndChoosingMoves)
{
    TempDir elsewhere;
    // The documents folder itself is the library this time, so its lesson is what a change of root
    // could move.
    const QString own = makeLibrary(documents);
    const QString lesson = QStringLiteral("/Courses/top/Basics/01 - Intro 1080p.ts");
    const QString first = elsewhere / QStringLiteral("First");
    const QString second = elsewhere / QStringLiteral("Second");
    QDir().mkpath(first);
    QDir().mkpath(second);
    LibraryStore store(defaults, documents);
    ASSERT_TRUE(waitUntil([&] { return settled(store); }));

    ASSERT_TRUE(store.open(first));
    // The offer appears only after the opened folder has been examined, so it has to be waited
    // for.
    ASSERT_TRUE(waitUntil([&] { return store.pendingMove().has_value(); }));
    EXPECT_EQ(store.rootURL(), first);
    EXPECT_EQ(store.pendingMove()->lessons, 1);
    EXPECT_EQ(store.pendingMove()->from, QStringLiteral("documents"));
    EXPECT_EQ(store.pendingMove()->to, QStringLiteral("First"));
    EXPECT_TRUE(QFile::exists(own + lesson)) << "nothing moves without a yes";
    store.declineMove();
    EXPECT_FALSE(store.pendingMove());
    // Gives a move that had wrongly been queued the chance to run before the file is looked for.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(own + lesson));

    ASSERT_TRUE(store.choose(documents));
    // Choosing may start a move, which settled() does not cover. It has to be over before the next
    // folder is opened.
    ASSERT_TRUE(waitUntil([&] { return settled(store) && !store.isMoving(); }));
    ASSERT_TRUE(store.open(second));
    ASSERT_TRUE(waitUntil([&] { return store.pendingMove().has_value(); }));
    store.acceptMove();
    // Both conditions are needed: the file's arrival alone does not mean the move has ended, and
    // no move running could also mean it has not begun.
    ASSERT_TRUE(waitUntil([&] { return !store.isMoving() && QFile::exists(second + lesson); }));
    EXPECT_FALSE(QFile::exists(own + lesson));

    QList<bool> movingAtRootChange;
    // The state is recorded inside the signal, because looking after the wait would show only the
    // finished move.
    QObject::connect(&store, &LibraryStore::rootURLChanged, [&] { movingAtRootChange << store.isMoving(); });
    ASSERT_TRUE(store.choose(first));
    ASSERT_TRUE(waitUntil([&] { return !store.isMoving() && QFile::exists(first + lesson); }));
    ASSERT_FALSE(movingAtRootChange.isEmpty());
    EXPECT_TRUE(movingAtRootChange.first()) << "the move is marked before the root changes";
    EXPECT_FALSE(QFile::exists(second + lesson));
}

// The app closed mid-move: the move ends after the file in hand instead of keeping the process
// alive, and carries on at the next start.
TEST_F(LibraryStoreTest, AMoveCutShortByTheEndOfTheProcessGoesOnAtTheNextStart)
{
    TempDir elsewhere;
    for (int n = 1; n <= 5; ++n)
        dir.write(QStringLiteral("documents/Courses/top/C/%1 - L 1080p.ts").arg(n, 2, 10, QLatin1Char('0')), "ts");
    const QString target = elsewhere / QStringLiteral("New");
    QDir().mkpath(target);
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    int moved = 0;
    auto store = std::make_unique<LibraryStore>(defaults, documents);
    ASSERT_TRUE(waitUntil([&] { return settled(*store); }));
    store->fileMover = [&](const QString& from, const QString& to) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return open; });
        ++moved;
        return LibraryMigration::moveFile(from, to);
    };
    ASSERT_TRUE(store->choose(target));
    ASSERT_TRUE(waitUntil([&] { return store->movingProgress() && !store->movingProgress()->waiting; }));
    store.reset(); // the window closes while the first file moves
    {
        std::lock_guard guard(lock);
        open = true;
    }
    changed.notify_all();
    ASSERT_TRUE(LibraryStore::waitForFolderWork(10000));
    EXPECT_EQ(moved, 1) << "only the file in hand was finished";
    EXPECT_EQ(defaults.value(LibraryStore::movingFromKey()).toString(), QDir::cleanPath(documents));

    {
        LibraryStore unguarded(defaults, documents); // a process that cannot hold the downloads back
        QCoreApplication::processEvents();
        EXPECT_FALSE(unguarded.isMoving());
    }
    LibraryStore next(defaults, documents);
    int held = 0;
    next.setMoveGuard([&held](std::function<void()> ready) {
        ++held;
        ready();
    });
    ASSERT_TRUE(waitUntil([&] { return held == 1 && !next.isMoving() && settled(next); }));
    EXPECT_EQ(next.rootURL(), target);
    EXPECT_EQ(QDir(target + QStringLiteral("/Courses/top/C")).entryList(QDir::Files).size(), 5);
    EXPECT_FALSE(defaults.contains(LibraryStore::movingFromKey()));
}

TEST_F(LibraryStoreTest, AdoptsOnlyCataloguesThatDiffer)
{
    LibraryStore store(defaults, documents);
    ASSERT_TRUE(waitUntil([&] { return settled(store); }));
    int scans = 0;
    // The signal comes at the start and at the end of a scan. Adding the flag counts 1 for a start
    // and 0 for an end.
    QObject::connect(&store, &LibraryStore::scanningChanged, [&] { scans += store.scanning(); });

    store.adopt(CatalogIndex::empty());
    EXPECT_EQ(scans, 0);
    CatalogItem item;
    item.id = QStringLiteral("a");
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    store.adopt(CatalogIndex({item}, when));
    // Read without waiting: adopt() starts the scan before it returns.
    EXPECT_EQ(scans, 1);
    ASSERT_TRUE(waitUntil([&] { return settled(store); }));
    item.title = QStringLiteral("same date, same count");
    // Only the title differs. With the same date and the same number of items the catalogue counts
    // as the one already held, so no scan starts.
    store.adopt(CatalogIndex({item}, when));
    EXPECT_EQ(scans, 1);
    // A date one minute later is enough to count as different, and the changed title arrives with
    // it.
    store.adopt(CatalogIndex({item}, when.addSecs(60)));
    EXPECT_EQ(scans, 2);
    ASSERT_TRUE(waitUntil([&] { return settled(store); }));
    EXPECT_EQ(store.resolved().item(QStringLiteral("a"))->title, item.title);
}

TEST_F(LibraryStoreTest, ForgetReturnsToTheOwnFolderAndMovesNothing)
{
    const QString library = makeLibrary(documents + QStringLiteral("/Library"));
    LibraryStore store(defaults, documents);
    ASSERT_TRUE(waitUntil([&] { return settled(store) && store.hasFolder(); }));
    store.forget();
    // Takes effect at once, without a wait, and leaves the library's files where they are.
    EXPECT_FALSE(store.hasFolder());
    EXPECT_FALSE(defaults.contains(LibraryStore::relativePathKey()));
    EXPECT_TRUE(QFile::exists(library + QStringLiteral("/Courses/top/Basics/01 - Intro 1080p.ts")));
}

} // namespace
