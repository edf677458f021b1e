#include "app/ShareDialog.h"
#include "BenchDump.h"
#include "catalogue/CatalogService.h"
#include "catalogue/CatalogueStore.h"
#include "catalogue/DemoSite.h"
#include "downloads/DownloadManager.h"
#include "library/LibraryStore.h"
#include "platform/ByteCount.h"
#include "platform/LoopbackHttpServer.h"
#include "playback/ProgressStore.h"
#include "screens/DiscoverViewModel.h"
#include "screens/DownloadsViewModel.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QSaveFile>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::TempDir;
using orvelle::testing::waitUntil;

namespace {

// Texts are read as UTF-8 because some titles hold letters outside ASCII, which a Latin-1 reading
// would split in two.
CatalogItem item(const char* id, const char* title, const char* role, const char* category = "")
{
    CatalogItem made;
    made.id = QString::fromUtf8(id);
    made.kind = QStringLiteral("video");
    made.title = QString::fromUtf8(title);
    made.role = QString::fromUtf8(role);
    made.category = QString::fromUtf8(category);
    return made;
}

// The creation time is an offset from one fixed moment, so a test sets the order of its tasks with
// small numbers: 4 is newer than 3.
DownloadTask task(const char* uuid, DownloadState state, qint64 createdSeconds = 0)
{
    DownloadTask made;
    made.uuid = QString::fromLatin1(uuid);
    made.title = QStringLiteral("Lesson ") + made.uuid;
    made.state = state;
    made.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + createdSeconds);
    return made;
}

// A row of the Downloads list showing `task` alone.
DownloadRow rowOf(DownloadTask task)
{
    return DownloadRow{.key = {},
                       .kind = DownloadRow::Kind::Task,
                       .section = {},
                       .task = std::move(task),
                       .speed = 0,
                       .text = {},
                       .speedLine = {},
                       .trouble = {}};
}

// Reduces rows to their keys, so that order and sections can be compared in one go, headers and
// footers included.
QStringList keys(const QList<DownloadRow>& rows)
{
    QStringList out;
    for (const DownloadRow& row : rows)
        out << row.key;
    return out;
}

} // namespace

TEST(DiscoverSearch, EveryPieceFoldedMustOccurAndARoleMatchesExactly)
{
    // The expected results are positions in this list. "Wäve" checks the folding of accents, and
    // the entry for all roles checks that a role filter of "top" does not let it in.
    const auto entries = DiscoverViewModel::entriesOf({item("a", "Wave Control", "top", "Laning"), item("b", "Wäve Timing", "jungle"),
                                                       item("c", "Everything at once", "all"), item("d", "Trading", "top")});
    struct Case
    {
        const char* query;
        const char* role;
        QList<qsizetype> kept;
    };
    // For "wave top" the first two entries hold "wave", but only the first has "top" as well, here
    // from its role. Case and accents are dropped, so "WÄVE" finds both. "ctrl" finds nothing, as
    // a piece has to occur as written, and a blank query keeps everything.
    for (const Case& c :
         {Case{"wave top", "", {0}}, Case{"W\u00c4VE", "", {0, 1}}, Case{"wave jungle", "", {1}}, Case{"  ", "", {0, 1, 2, 3}},
          Case{"laning", "", {0}}, Case{"", "top", {0, 3}}, Case{"wave", "top", {0}}, Case{"ctrl", "", {}}})
        EXPECT_EQ(DiscoverViewModel::matching(entries, QString::fromUtf8(c.query), QString::fromUtf8(c.role)), c.kept)
            << c.query << " / " << c.role;
}

// The line goes through three forms: nothing listed, a count of lessons on disk, and complete.
TEST(DiscoverSearch, CourseCardLine)
{
    CatalogueCourse course{item("k", "Course", "top"), 0};
    course.item.kind = QStringLiteral("course");
    EXPECT_EQ(course.lessonsLine(), QStringLiteral("no lessons listed"));
    course.item.lessonIds = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    course.downloaded = 1;
    EXPECT_EQ(course.lessonsLine(), QStringLiteral("1/3 lessons"));
    // With 3 of 3 on disk the count gives way to "On disk" and the date. Just the year is checked,
    // since the rest of a date depends on how it is formatted.
    course.downloaded = 3;
    course.item.date = QDateTime(QDate(2024, 12, 1), QTime(12, 0));
    EXPECT_TRUE(course.lessonsLine().startsWith(QStringLiteral("On disk \u00b7 ")));
    EXPECT_TRUE(course.lessonsLine().contains(QStringLiteral("2024")));
}

// The catalogue of the demo site through a real store: the listing follows kind, role and search,
// and a site that is down leaves the error with the last catalogue kept.
TEST(DiscoverViewModel, ListsTheDemoCatalogueAndKeepsItWhenARefreshFails)
{
    TempDir dir;
    DemoSite site;
    CatalogueStore store(std::make_shared<CatalogService>(HttpClient::shared(), SystemClock::shared(), CatalogService::realSleep(),
                                                          site.settings().contentLocationUrl(), dir / QStringLiteral("catalog.json")));
    DiscoverViewModel vm;
    vm.setCatalogue(&store);
    // A store that has not loaded anything yet shows as loading, not as an empty catalogue.
    EXPECT_EQ(vm.content(), DiscoverViewModel::Content::Loading);
    store.load(true);
    // Waits for the rows as well as the state, since the checks that follow need both.
    ASSERT_TRUE(waitUntil([&] { return vm.content() == DiscoverViewModel::Content::Listed && vm.courses()->count() > 0; }));
    EXPECT_EQ(vm.summary(), QStringLiteral("Demo Season"));
    EXPECT_TRUE(vm.summaryDetail().endsWith(QStringLiteral("entries \u00b7 patch 14.24"))) << vm.summaryDetail().toStdString();
    EXPECT_EQ(vm.chips().first().toMap().value(QStringLiteral("label")), QStringLiteral("All roles"));
    // An entry for all roles is no role to choose: that is what the first chip is for.
    for (const QVariant& chip : vm.chips())
        EXPECT_NE(chip.toMap().value(QStringLiteral("value")), QStringLiteral("all"));

    vm.setKind(QStringLiteral("video"));
    // The list is not expected to be ready when the setter returns, so each filter is followed by
    // a wait for its count.
    ASSERT_TRUE(waitUntil([&] { return vm.lessons()->count() == 7; }));
    EXPECT_EQ(vm.courses()->count(), 0);
    EXPECT_EQ(vm.sectionDetail(), QStringLiteral("7 videos"));
    vm.setRole(QStringLiteral("top"));
    ASSERT_TRUE(waitUntil([&] { return vm.lessons()->count() == 3; }));
    vm.setQuery(QStringLiteral("zzz"));
    ASSERT_TRUE(waitUntil([&] { return vm.lessons()->count() == 0; }));
    EXPECT_EQ(vm.nothingMatches(), QStringLiteral("Nothing matches \u201czzz\u201d."));
    // Both filters are cleared first; left in place, they would also narrow the next kind.
    vm.setQuery({});
    vm.setRole({});
    vm.setKind(QStringLiteral("commentary"));
    ASSERT_TRUE(waitUntil([&] { return vm.lessons()->count() > 0; }));
    EXPECT_TRUE(vm.sectionDetail().endsWith(QStringLiteral("recordings")) || vm.sectionDetail().endsWith(QStringLiteral("recording")));

    // From here on the site fails, while the store still holds what it loaded before.
    site.setCatalogueFailing(true);
    store.load(true);
    // Waiting for the end of loading alone could succeed before the failure has been reported, so
    // the error text is awaited too.
    ASSERT_TRUE(waitUntil([&] { return !store.loading() && !vm.error().isEmpty(); }, 10000));
    EXPECT_EQ(vm.content(), DiscoverViewModel::Content::Listed) << "the last catalogue stays";
    EXPECT_GT(vm.lessons()->count(), 0);
}

// The catalogue of the catalogue benchmark, 46,000 entries: every kind is listed whole, and a
// search keeps exactly the lessons whose words it holds.
TEST(DiscoverViewModel, ListsTheBenchmarksCatalogue)
{
    TempDir dir;
    // The three counts add up to the 46,000 entries in the summary: 40,000 videos and 1,000
    // courses are checked by number below.
    const QByteArray dump = makeDump(40000, 5000, 1000);
    const DumpSite site(dump);
    CatalogueStore store(std::make_shared<CatalogService>(HttpClient::shared(), SystemClock::shared(), CatalogService::realSleep(),
                                                          site.endpoint(), dir / QStringLiteral("c.json")));
    DiscoverViewModel vm;
    vm.setCatalogue(&store);
    store.load(true);
    ASSERT_TRUE(waitUntil([&] { return vm.courses()->count() == 1000; }, 60000));
    // Whether thousands are grouped depends on the locale, so both spellings are accepted.
    EXPECT_TRUE(vm.summaryDetail().startsWith(QStringLiteral("46000 entries")) || vm.summaryDetail().startsWith(QStringLiteral("46,000")))
        << vm.summaryDetail().toStdString();
    vm.setKind(QStringLiteral("video"));
    ASSERT_TRUE(waitUntil([&] { return vm.lessons()->count() == 40000; }));
    // Counts the videos with 1234 in their number: 1234 itself, 11234, 21234, 31234 and 12340 to
    // 12349, 14 in all.
    qsizetype expected = 0;
    for (int v = 0; v < 40000; ++v)
        expected += QString::number(v).contains(QStringLiteral("1234")) ? 1 : 0;
    vm.setQuery(QStringLiteral("WAVE lesson 1234"));
    ASSERT_TRUE(waitUntil([&] { return vm.lessons()->count() == expected; }));
    EXPECT_TRUE(vm.lessons()->at(0)->title.contains(QStringLiteral("1234")));
    vm.setRole(QStringLiteral("top")); // video v has role v % 6 == 1
    // Of those 14 only 12343 and 12349 leave a remainder of 1 when divided by 6, so two rows stay.
    qsizetype top = 0;
    for (int v = 0; v < 40000; ++v)
        top += v % 6 == 1 && QString::number(v).contains(QStringLiteral("1234")) ? 1 : 0;
    ASSERT_TRUE(waitUntil([&] { return vm.lessons()->count() == top; }));
}

// A lesson that leaves the library (deleted by hand, no download involved) changes its row where
// it stands: no longer playable, the list not started over.
TEST(DiscoverViewModel, ALessonThatLeavesTheLibraryChangesItsRowInPlace)
{
    TempDir dir;
    DemoSite site;
    CatalogueStore catalogue(std::make_shared<CatalogService>(HttpClient::shared(), SystemClock::shared(), CatalogService::realSleep(),
                                                              site.settings().contentLocationUrl(), dir / QStringLiteral("c.json")));
    // Where a download of "Short Trades" lands; the library knows it by the catalogue.
    const QString file = dir.write(QStringLiteral("library/Videos/adc/Laning/01 - Short Trades 1080p.ts"), QByteArray(2000, 'x'));
    QDir().mkpath(dir / QStringLiteral("documents"));
    QSettings defaults(dir / QStringLiteral("defaults.ini"), QSettings::IniFormat);
    LibraryStore store(defaults, dir / QStringLiteral("documents"));
    store.open(dir / QStringLiteral("library"));
    // The store prepares and scans on its own time. The single lesson has to be known before the
    // catalogue is brought in.
    ASSERT_TRUE(waitUntil([&] { return !store.preparing() && !store.scanning() && store.scan() && store.scan()->lessonCount() == 1; }));

    DiscoverViewModel vm;
    vm.setStore(&store);
    vm.setCatalogue(&catalogue);
    vm.setKind(QStringLiteral("video"));
    // Connected before the load, so the first catalogue already reaches the library. Adopting it
    // is what ties the file to its catalogue entry.
    QObject::connect(&catalogue, &CatalogueStore::catalogChanged, &store, [&] { store.adopt(catalogue.index()); });
    catalogue.load(true);
    // Two things finish independently: the list of seven videos, and the library's link from the
    // file to its identifier. The row can be looked up only after both.
    ASSERT_TRUE(waitUntil([&] {
        return vm.lessons()->count() == 7 && !store.scanning() &&
               store.scan()->lessonsByItemId().contains(QStringLiteral("demo-vid-trade"));
    }));
    // Stays -1 if the lesson is not listed, and the assertion below then stops the test before the
    // index is used.
    int row = -1;
    for (int i = 0; i < vm.lessons()->count(); ++i) {
        if (vm.lessons()->at(i)->id == QLatin1String("demo-vid-trade"))
            row = i;
    }
    ASSERT_GE(row, 0);
    EXPECT_TRUE(vm.lessons()->at(row)->local) << "the library's file plays";
    EXPECT_EQ(vm.lessons()->get(row).value(QStringLiteral("playable")), true);

    // Made once everything has settled, so that the signals of the first fill are not counted.
    QSignalSpy resets(vm.lessons(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(vm.lessons(), &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(QFile::remove(file));
    // The file was removed behind the store's back; this asks it to look again.
    store.rescan();
    // The row is read at its old index without a new search, which holds only if the lesson keeps
    // its place in the list.
    ASSERT_TRUE(waitUntil([&] { return !store.scanning() && store.scan()->lessonCount() == 0 && !vm.lessons()->at(row)->local; }));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_GE(changes.count(), 1);
    // The change must name the lesson's own row, so that a view redraws it and not another.
    EXPECT_EQ(changes.first().at(0).value<QModelIndex>().row(), row);
    EXPECT_EQ(vm.lessons()->at(row)->state.kind, RowState::Case::Remote);
}

TEST(DownloadRow, StatusDetailAndButtonsByState)
{
    struct Case
    {
        DownloadState state;
        const char* status;
        const char* detail;
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{DownloadState::Queued, "Queued", "waiting for a slot", "Pause Lesson t", "Cancel Lesson t"},
                          Case{DownloadState::Paused, "Paused", "waiting for a slot", "Resume Lesson t", "Cancel Lesson t"},
                          Case{DownloadState::Remuxing, "Finishing", "wrapping the stream into an MP4", "", "Cancel Lesson t"},
                          Case{DownloadState::Ready, "On disk", "0.00 KB", "Play Lesson t", "Delete Lesson t"},
                          Case{DownloadState::Failed, "Failed", "the download failed", "Retry Lesson t", "Cancel Lesson t"},
                          Case{DownloadState::Cancelled, "Cancelled", "cancelled", "", "Cancel Lesson t"}}) {
        const DownloadRow row = rowOf(task("t", c.state));
        EXPECT_EQ(row.status(), QString::fromUtf8(c.status)) << int(c.state);
        EXPECT_EQ(row.detail(), QString::fromUtf8(c.detail)) << int(c.state);
        EXPECT_EQ(row.first() ? row.first()->label : QString(), QString::fromUtf8(c.first)) << int(c.state);
        EXPECT_EQ(row.second()->label, QString::fromUtf8(c.second)) << int(c.state);
    }

    // A failed part is told in plain words with what to do; other failures as they are kept.
    for (const auto& [stored, shown] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Part 3 failed (HTTP 500).", "The download stopped at part 3: the server answered with an error (HTTP 500). Retry it later."},
             {"Part 9 failed (HTTP 404).", "The download stopped at part 9: the server turned it down (HTTP 404). Retry it later."},
             {"Part 1 failed (HTTP -1).",
              "The download stopped at part 1: the server did not answer. Check the network connection, then retry it."},
             {"Part 2 failed (HTTP 0).", "The download stopped at part 2: the part could not be read back from the disk. Retry it."},
             {"Not enough space to save this lesson.", "Not enough space to save this lesson."}}) {
        DownloadRow failed = rowOf(task("t", DownloadState::Failed));
        failed.task.error = QString::fromUtf8(stored);
        EXPECT_EQ(failed.detail(), QString::fromUtf8(shown));
    }

    DownloadRow row = rowOf(task("t", DownloadState::Downloading));
    row.task.segmentsDone = 7;
    row.task.segmentsTotal = 9;
    EXPECT_EQ(row.status(), QStringLiteral("77%"));
    EXPECT_EQ(row.detail(), QStringLiteral("7/9 parts"));
    row.speed = 1'234'567.9;
    EXPECT_EQ(row.detail(), QStringLiteral("7/9 parts \u00b7 1.2 MB/s"));
    row.task.state = DownloadState::Queued;
    row.task.quality = QStringLiteral("1080p");
    EXPECT_EQ(row.detail(), QStringLiteral("1080p requested"));
    row.task.state = DownloadState::Ready;
    row.task.actualQuality = QStringLiteral("720p");
    row.task.bytes = 2'500'000'000;
    EXPECT_EQ(row.status(), QStringLiteral("720p"));
    EXPECT_TRUE(row.detail().endsWith(QStringLiteral(" MB"))) << "never gigabytes: " << row.detail().toStdString();
    EXPECT_EQ(QString(row.detail()).remove(QRegularExpression(QStringLiteral("\\D"))), QStringLiteral("2500"));
}

TEST(DownloadRow, SectionsHeadersAndFooter)
{
    EXPECT_TRUE(DownloadRow::rowsOf({}, 0, std::nullopt).isEmpty());
    // Only cancelled records: a list with no section.
    EXPECT_TRUE(DownloadRow::rowsOf({task("x", DownloadState::Cancelled)}, 0, std::nullopt).isEmpty());

    // One finished lesson already makes three rows: header, lesson and footer with the totals.
    DownloadTask done = task("d", DownloadState::Ready);
    done.bytes = 1'500'000;
    QList<DownloadRow> rows = DownloadRow::rowsOf({done}, 0, std::nullopt);
    EXPECT_EQ(keys(rows), (QStringList{QStringLiteral("header:finished"), QStringLiteral("d"), QStringLiteral("footer:finished")}));
    EXPECT_EQ(rows.last().text, QStringLiteral("1 lesson \u00b7 1.5 MB"));
    DownloadTask other = task("e", DownloadState::Ready, 5);
    other.bytes = 500'000;
    // The footer adds up the sizes, 1.5 MB + 0.5 MB = 2.0 MB, and switches to the plural.
    EXPECT_EQ(DownloadRow::rowsOf({done, other}, 0, std::nullopt).last().text, QStringLiteral("2 lessons \u00b7 2.0 MB"));

    // The queue oldest first, failed newest first; the speed line only while the first of the
    // queue downloads, whatever a later one does.
    DownloadTask paused = task("p", DownloadState::Paused, 1);
    DownloadTask running = task("r", DownloadState::Downloading, 2);
    // Handed over in mixed order on purpose. By creation time the queue becomes p, r and the
    // failed ones f2, f1.
    const QList<DownloadTask> all{running, task("f1", DownloadState::Failed, 3), paused, task("f2", DownloadState::Failed, 4)};
    rows = DownloadRow::rowsOf(all, 2000, QStringLiteral("The card could not start."));
    EXPECT_EQ(keys(rows), (QStringList{QStringLiteral("header:queue"), QStringLiteral("p"), QStringLiteral("r"),
                                       QStringLiteral("header:failed"), QStringLiteral("f2"), QStringLiteral("f1")}));
    // The paused p heads the queue, so its header shows no speed although r is downloading.
    EXPECT_TRUE(rows.first().speedLine.isEmpty());
    EXPECT_EQ(rows.first().trouble, QStringLiteral("The card could not start."));
    EXPECT_EQ(rows[2].speed, 2000) << "queue rows carry the speed";
    EXPECT_EQ(rows[4].speed, 0);
    // Now the first of the queue is downloading too, and the same speed appears in the header.
    paused.state = DownloadState::Downloading;
    rows = DownloadRow::rowsOf({paused, running}, 2000, std::nullopt);
    EXPECT_EQ(rows.first().speedLine, QStringLiteral("2.0 KB/s"));
    EXPECT_TRUE(DownloadRow::rowsOf({paused, running}, 0, std::nullopt).first().speedLine.isEmpty());
}

TEST(ByteCount, KilobytesOrMegabytes)
{
    struct Case
    {
        qint64 bytes;
        const char* text;
    };
    // Units step by 1000, not 1024. Small numbers keep decimals, 950 bytes being 0.95 KB, and
    // 999,499 still rounds down to 999 KB just below the change to megabytes.
    for (const Case& c : {Case{0, "0.00 KB"}, Case{950, "0.95 KB"}, Case{180'000, "180 KB"}, Case{999'499, "999 KB"},
                          Case{1'234'567, "1.2 MB"}, Case{123'456'789, "123 MB"}})
        EXPECT_EQ(ByteCount::kilobytesOrMegabytes(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(DownloadsViewModel, AFinishedLessonPlaysAsItsFileEvenWhenItIsGone)
{
    TempDir dir;
    DownloadTask done = task("u1", DownloadState::Ready);
    EXPECT_FALSE(DownloadsViewModel::lessonOf(done)) << "no path, nothing to play";
    // The task's own byte count is left unset, so the 1234 expected below can come only from the
    // file on disk.
    done.path = dir.write(QStringLiteral("Videos/top/Lesson.ts"), QByteArray(1234, 'x'));
    done.role = QStringLiteral("top");
    done.actualQuality = QStringLiteral("720p");
    done.durationSec = 300;
    auto lesson = DownloadsViewModel::lessonOf(done);
    ASSERT_TRUE(lesson);
    // The path serves as identifier and location, while the task's uuid becomes the itemId that
    // ties the lesson to the catalogue.
    EXPECT_EQ(lesson->id, *done.path);
    EXPECT_EQ(lesson->url, *done.path);
    EXPECT_EQ(lesson->title, done.title);
    EXPECT_EQ(lesson->quality, QStringLiteral("720p"));
    EXPECT_EQ(lesson->seconds, 300);
    EXPECT_EQ(lesson->bytes, 1234);
    EXPECT_EQ(lesson->itemId, QStringLiteral("u1"));
    EXPECT_FALSE(lesson->number);
    EXPECT_FALSE(lesson->modified);
    // Without its file the lesson is still made, with a size of 0, so the caller gets a lesson
    // rather than nothing.
    QFile::remove(*done.path);
    EXPECT_EQ(DownloadsViewModel::lessonOf(done)->bytes, 0);
}

// Another process runs the queue: its file is shown as it changes, and nothing can be done to it.
TEST(DownloadsViewModel, FollowsAnotherProcesssQueueFileReadOnly)
{
    TempDir dir;
    const QString file = dir / QStringLiteral("data/downloads.json");
    auto write = [&](const QList<DownloadTask>& tasks) {
        // The folder appears with the first write, so the view model is first pointed at a path
        // whose folder does not exist either.
        QDir().mkpath(dir / QStringLiteral("data"));
        QSaveFile out(file); // replaced as the owner saves it
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(DownloadTask::encode(tasks));
        // Until the commit the data sits in a temporary file, which then takes the name. A reader
        // sees the old queue or the new one, never half of either.
        ASSERT_TRUE(out.commit());
    };
    DownloadsViewModel vm;
    vm.setQueueFile(file);
    EXPECT_TRUE(vm.readOnly());
    EXPECT_TRUE(vm.empty());
    write({task("a", DownloadState::Downloading)});
    // Leaving the file and taking it up again reads it at once, so the next check needs no wait.
    vm.setQueueFile({});
    vm.setQueueFile(file);
    // One queued lesson makes two rows, the queue's header and the lesson.
    ASSERT_EQ(vm.rows()->count(), 2);
    EXPECT_FALSE(vm.canClear());
    DownloadTask progressed = task("a", DownloadState::Downloading);
    progressed.segmentsDone = 1;
    progressed.segmentsTotal = 2;
    write({progressed, task("b", DownloadState::Ready, 1)});
    // Header, a, header, b and footer make five rows. This time nothing prompts the view model: it
    // has to notice the change itself.
    ASSERT_TRUE(waitUntil([&] { return vm.rows()->count() == 5; }, 5000));
    EXPECT_EQ(vm.rows()->at(1)->status(), QStringLiteral("50%"));
    EXPECT_EQ(vm.activeCount(), 1) << "the tab's badge counts the other process's lessons";
    // A second replacement, because a watch tied to the first file would be lost with it and this
    // change would go unseen.
    write({progressed});
    ASSERT_TRUE(waitUntil([&] { return vm.rows()->count() == 2; }, 5000)) << "the file is still followed after a replacement";
    vm.perform(QStringLiteral("cancel"), QStringLiteral("a")); // no manager: nothing happens
    // The lesson stays listed: the request to cancel changed nothing here.
    EXPECT_EQ(vm.rows()->count(), 2);
}
