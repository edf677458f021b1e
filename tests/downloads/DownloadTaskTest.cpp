#include "downloads/DownloadTask.h"
#include "downloads/QueueRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2026, 3, 1), QTime(hour, minute), Qt::UTC);
}

// Tasks share a creation time of 10:00 unless a test passes its own, so a test about order must
// set the times itself. The title is built from the uuid, which is why later expectations read
// "Lesson c" or "Lesson early".
DownloadTask task(const char* uuid, DownloadState state, QDateTime created = at(10, 0))
{
    DownloadTask t;
    t.uuid = QString::fromUtf8(uuid);
    t.title = QStringLiteral("Lesson ") + t.uuid;
    t.kind = QStringLiteral("video");
    t.state = state;
    t.createdAt = created;
    return t;
}

TEST(DownloadTask, Fraction)
{
    DownloadTask t = task("a", DownloadState::Ready);
    EXPECT_EQ(t.fraction(), 1.0);
    t.state = DownloadState::Downloading;
    // With segmentsTotal still 0 the result must be 0.0, not a division by zero. Below, 30 of 20
    // would be 1.5 and is capped at 1.0.
    EXPECT_EQ(t.fraction(), 0.0);
    t.segmentsDone = 30;
    t.segmentsTotal = 20;
    EXPECT_EQ(t.fraction(), 1.0);
}

TEST(DownloadTask, QueueFileRoundTripsAndReadsStrictly)
{
    DownloadTask full = task("full", DownloadState::Ready);
    full.courseTitle = QStringLiteral("Wave Control (Top)");
    full.number = FileNumber{3, 12};
    full.quality = QStringLiteral("1080p");
    full.actualQuality = QStringLiteral("720p");
    full.error = QStringLiteral("none");
    full.finishedAt = at(11, 30);
    full.path = QStringLiteral("/lib/a.ts");
    // The 250 at the end is a fraction of a second, so the round trip fails if times are stored in
    // whole seconds.
    full.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000250, Qt::UTC);
    const DownloadTask bare = task("bare", DownloadState::Paused);
    const QByteArray file = DownloadTask::encode({full, bare});
    EXPECT_EQ(DownloadTask::decode(file), (QList<DownloadTask>{full, bare}));
    // Unset optional fields must be left out entirely, not written as null. The search covers the
    // whole text, values included, so the bare task's uuid and title must not contain any of these
    // words.
    const QByteArray bareJson = DownloadTask::encode({bare});
    for (const char* absent : {"courseTitle", "number", "quality", "actualQuality", "error", "finishedAt", "path", "null"})
        EXPECT_FALSE(bareJson.contains(absent)) << absent;
    // Pins key order and compact spacing. Empty strings and a zero duration are still written,
    // unlike the optional fields.
    EXPECT_TRUE(bareJson.startsWith(
        R"([{"uuid":"bare","title":"Lesson bare","kind":"video","role":"","category":"","durationSec":0,"state":"paused")"))
        << bareJson.toStdString();

    // One bad entry rejects the whole input. The cases are missing fields, an object where an
    // array is expected, an element that is not an object, text that is not JSON, and a complete
    // entry whose only fault is the unknown state "lost".
    for (
        const char* broken :
        {R"([{"uuid":"x"}])", R"({"uuid":"x"})", "[1]", "nope",
         R"([{"uuid":"a","title":"","kind":"","role":"","category":"","durationSec":0,"state":"lost","segmentsDone":0,"segmentsTotal":0,"bytes":0,"createdAt":1}])"})
        EXPECT_EQ(DownloadTask::decode(broken), std::nullopt) << broken;
}

TEST(DownloadTask, ReadingTheQueueRequeuesRunningTasksAndDropsVanishedFiles)
{
    orvelle::testing::TempDir dir;
    DownloadTask remuxing = task("r", DownloadState::Remuxing);
    DownloadTask kept = task("k", DownloadState::Ready);
    kept.path = dir.write(QStringLiteral("kept.ts"));
    DownloadTask gone = task("g", DownloadState::Ready);
    // This path is never written to disk, so the Ready task that points at it must disappear from
    // the queue.
    gone.path = dir / QStringLiteral("gone.ts");
    dir.write(QStringLiteral("downloads.json"), DownloadTask::encode({remuxing, kept, gone}));
    const QList<DownloadTask> queue = DownloadTask::readQueue(dir / QStringLiteral("downloads.json"));
    // Must be an ASSERT, since the lines below index the list and would run past its end if it
    // were shorter.
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(queue[0].state, DownloadState::Queued);
    EXPECT_EQ(queue[1].uuid, QStringLiteral("k"));
    dir.write(QStringLiteral("bad.json"), "{");
    // Unparsable content gives an empty list here, while decode reports it as nullopt.
    EXPECT_TRUE(DownloadTask::readQueue(dir / QStringLiteral("bad.json")).isEmpty());
}

// A move ended halfway: a lesson it carried already is in the new folder, and its record stays
// (the resumed move points it there); one that is in neither folder goes.
TEST(DownloadTask, ReadingTheQueueKeepsLessonsAnUnfinishedMoveCarried)
{
    orvelle::testing::TempDir dir;
    DownloadTask carried = task("c", DownloadState::Ready);
    carried.path = dir / QStringLiteral("old/Videos/a.ts");
    dir.write(QStringLiteral("new/Videos/a.ts"));
    DownloadTask lost = task("l", DownloadState::Ready);
    lost.path = dir / QStringLiteral("old/Videos/b.ts");
    dir.write(QStringLiteral("downloads.json"), DownloadTask::encode({carried, lost}));
    const QString file = dir / QStringLiteral("downloads.json");
    EXPECT_TRUE(DownloadTask::readQueue(file).isEmpty());
    const auto queue =
        DownloadTask::readQueue(file, DownloadTask::UnfinishedMove{dir / QStringLiteral("old"), dir / QStringLiteral("new")});
    ASSERT_EQ(queue.size(), 1);
    EXPECT_EQ(queue[0].uuid, QStringLiteral("c"));
    EXPECT_EQ(queue[0].path, carried.path); // until the move's end repoints it
}

TEST(QueueSummary, CondensesTheActiveQueue)
{
    EXPECT_EQ(QueueSummary::of({task("a", DownloadState::Ready), task("b", DownloadState::Failed)}), std::nullopt);

    // The running task is the newest of the three, so picking the current lesson by age alone
    // would give "Lesson a". It also counts towards lessonsLeft: one running plus two queued is 3.
    DownloadTask running = task("c", DownloadState::Downloading, at(10, 10));
    running.segmentsDone = 4;
    running.segmentsTotal = 10;
    running.bytes = 4000;
    running.courseTitle = QStringLiteral("Course");
    const auto summary =
        QueueSummary::of({running, task("a", DownloadState::Queued, at(10, 0)), task("b", DownloadState::Queued, at(10, 5))});
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->lessonsLeft, 3);
    EXPECT_EQ(summary->currentTitle, QStringLiteral("Lesson c"));
    EXPECT_EQ(summary->currentCourse, QStringLiteral("Course"));
    EXPECT_EQ(summary->segmentsTotal, 10);
    EXPECT_EQ(summary->bytesDone, 4000);
    EXPECT_FALSE(summary->paused);
    EXPECT_FALSE(summary->timeLeft);

    // The later task is listed first, so the expected "Lesson early" shows that creation time
    // decides, not list position.
    const auto paused = QueueSummary::of({task("late", DownloadState::Paused, at(11, 0)), task("early", DownloadState::Paused, at(9, 0))});
    ASSERT_TRUE(paused);
    EXPECT_TRUE(paused->paused);
    EXPECT_EQ(paused->currentTitle, QStringLiteral("Lesson early"));
}

TEST(RowState, FollowsTheQueueThenTheLibrary)
{
    QList<DownloadTask> queue{task("q", DownloadState::Paused), task("f", DownloadState::Failed), task("x", DownloadState::Cancelled),
                              task("r", DownloadState::Remuxing)};
    DownloadTask d = task("d", DownloadState::Downloading);
    // 999 of 1000 is 99.9%, and the label must read "99%": rounding up would show 100% before the
    // last segment is done.
    d.segmentsDone = 999;
    d.segmentsTotal = 1000;
    queue << d;
    auto taskFor = [&queue](const QString& uuid) -> std::optional<DownloadTask> {
        for (const DownloadTask& t : queue) {
            if (t.uuid == uuid)
                return t;
        }
        return std::nullopt;
    };
    // "x" is both cancelled in the queue and present on disk, and the disk wins. "disk" has no
    // task at all, and "other" is in neither place, so it gets "Download".
    const QSet<QString> onDisk{QStringLiteral("x"), QStringLiteral("disk")};
    struct Case
    {
        const char* uuid;
        const char* label;
    };
    for (const Case& c : {Case{"q", "Queued"}, Case{"f", "Retry"}, Case{"x", "On disk"}, Case{"r", "Finishing"}, Case{"d", "99%"},
                          Case{"disk", "On disk"}, Case{"other", "Download"}})
        EXPECT_EQ(CatalogState::of(QString::fromUtf8(c.uuid), taskFor, onDisk).label(), QString::fromUtf8(c.label)) << c.uuid;
    // The failed task carries no error text, so the message falls back to "Failed".
    EXPECT_EQ(CatalogState::of(QStringLiteral("f"), taskFor, onDisk).message, QStringLiteral("Failed"));
}

TEST(DownloadRequest, FromACatalogueEntry)
{
    CatalogItem item;
    item.id = QStringLiteral("v1");
    item.title = QStringLiteral("One");
    item.kind = QStringLiteral("video");
    item.durationSec = 60;
    CatalogItem course;
    course.id = QStringLiteral("c");
    course.kind = QStringLiteral("course");
    // "v1" is second of two ids, hence the number {2, 2}. "x" has no catalogue entry of its own
    // but still takes up a place.
    course.lessonIds = {QStringLiteral("x"), QStringLiteral("v1")};
    const CatalogIndex index({item, course}, std::nullopt);
    const DownloadRequest request = DownloadRequest::of(item, QStringLiteral("Page Course"), index);
    EXPECT_EQ(request.courseTitle, QStringLiteral("Page Course"));
    EXPECT_EQ(request.number, (FileNumber{2, 2}));
    // The page's course title is only a fallback for an item without one. The index was built from
    // a copy made earlier, so the new title can only come from the item passed in.
    item.courseTitle = QStringLiteral("Own Course");
    EXPECT_EQ(DownloadRequest::of(item, QStringLiteral("Page Course"), index).courseTitle, QStringLiteral("Own Course"));
}

// One rule for what asking for a course queues, used by Discover, the course page and the
// command line: what the library lacks and the queue does not hold, in course order, looked up in
// one catalogue and numbered by another.
TEST(DownloadRequest, ACoursesMissingLessons)
{
    using S = DownloadState;
    const struct
    {
        bool onDisk;
        std::optional<S> task;
        bool wanted;
    } cases[] = {
        {false, std::nullopt, true},    {false, S::Failed, true},    {false, S::Cancelled, true}, {false, S::Queued, false},
        {false, S::Downloading, false}, {false, S::Remuxing, false}, {false, S::Paused, false},   {false, S::Ready, false},
        {true, std::nullopt, false},    {true, S::Failed, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownloadRequest::wanted(c.onDisk, c.task), c.wanted) << c.onDisk << ' ' << (c.task ? int(*c.task) : -1);

    auto lesson = [](const char* id) {
        CatalogItem item;
        item.id = QString::fromLatin1(id);
        item.title = item.id.toUpper();
        item.kind = QStringLiteral("video");
        return item;
    };
    CatalogItem course;
    course.id = QStringLiteral("c");
    course.title = QStringLiteral("Course");
    course.kind = QStringLiteral("course");
    course.lessonIds = {QStringLiteral("a"), QStringLiteral("gone"), QStringLiteral("b"), QStringLiteral("c2")};
    // The site's catalogue has a lesson the library's does not number yet.
    const CatalogIndex site({lesson("a"), lesson("b"), lesson("c2"), course}, std::nullopt);
    CatalogItem older = course;
    older.lessonIds = {QStringLiteral("b"), QStringLiteral("a")};
    const CatalogIndex library({lesson("a"), lesson("b"), older}, std::nullopt);
    const QList<DownloadRequest> requests =
        DownloadRequest::missingOf(course, site, library, [](const QString& id) { return id != QStringLiteral("b"); });
    ASSERT_EQ(requests.size(), 2) << "a lesson the catalogue lacks, and one not kept, are left out";
    EXPECT_EQ(requests[0].uuid, QStringLiteral("a"));
    EXPECT_EQ(requests[0].courseTitle, QStringLiteral("Course"));
    EXPECT_EQ(requests[0].number, (FileNumber{2, 2})) << "numbered as the library's catalogue numbers it";
    EXPECT_EQ(requests[1].uuid, QStringLiteral("c2"));
    EXPECT_EQ(requests[1].number, std::nullopt);
}

TEST(QueueRun, SaysHowARunEndedOnceNoLessonIsActive)
{
    // Hides the file-level helper of the same name within this test, because these tasks need an
    // error text.
    auto task = [](const char* uuid, DownloadState state, std::optional<QString> error = std::nullopt) {
        DownloadTask made;
        made.uuid = QString::fromLatin1(uuid);
        made.title = QStringLiteral("Lesson ") + made.uuid;
        made.state = state;
        made.error = std::move(error);
        return made;
    };
    // Shared by all the steps below, so their order matters: each ending closes one run, and the
    // next active lesson opens another.
    QueueRun run;
    const DownloadTask before = task("old", DownloadState::Ready); // finished in an earlier run
    EXPECT_FALSE(run.update({before}));
    EXPECT_FALSE(run.update({before, task("a", DownloadState::Queued)}));
    EXPECT_FALSE(run.update({before, task("a", DownloadState::Downloading)}));
    EXPECT_EQ(run.update({before, task("a", DownloadState::Ready)}),
              (QueueRun::Ending{QStringLiteral("1 lesson downloaded"), QStringLiteral("Lesson a")}));
    EXPECT_FALSE(run.update({before, task("a", DownloadState::Ready)})) << "told once";

    // A paused lesson keeps the run going; failures are told first, with their sentence.
    EXPECT_FALSE(run.update({task("b", DownloadState::Paused), task("c", DownloadState::Downloading)}));
    // "c" is done, but its result is held back until "b" also stops being active.
    EXPECT_FALSE(run.update({task("b", DownloadState::Paused), task("c", DownloadState::Ready)}));
    EXPECT_EQ(run.update({task("b", DownloadState::Failed, QStringLiteral("Part 2 failed (HTTP 500).")), task("c", DownloadState::Ready),
                          task("d", DownloadState::Failed)}),
              (QueueRun::Ending{QStringLiteral("\u201cLesson b\u201d could not be downloaded"),
                                QStringLiteral("Part 2 failed (HTTP 500). 1 lesson downloaded.")}))
        << "d was never active in this run";
    // Neither task has an error text, so the stock sentence is used. The first failure gives the
    // heading and the rest are only counted.
    EXPECT_FALSE(run.update({task("e", DownloadState::Queued), task("f", DownloadState::Queued)}));
    EXPECT_EQ(run.update({task("e", DownloadState::Failed), task("f", DownloadState::Failed)}),
              (QueueRun::Ending{QStringLiteral("\u201cLesson e\u201d could not be downloaded"),
                                QStringLiteral("The download failed. 1 other lesson failed too.")}));

    // Five done: three named. A run whose lessons were all cancelled says nothing.
    QList<DownloadTask> five;
    for (const char* uuid : {"1", "2", "3", "4", "5"})
        five << task(uuid, DownloadState::Queued);
    EXPECT_FALSE(run.update(five));
    for (DownloadTask& t : five)
        t.state = DownloadState::Ready;
    EXPECT_EQ(run.update(five),
              (QueueRun::Ending{QStringLiteral("5 lessons downloaded"), QStringLiteral("Lesson 1, Lesson 2, Lesson 3 and 2 more")}));
    EXPECT_FALSE(run.update({task("x", DownloadState::Queued)}));
    // The lesson leaves the list without reaching Ready or Failed, so the run ends with nothing to
    // report.
    EXPECT_FALSE(run.update({}));
}

} // namespace
