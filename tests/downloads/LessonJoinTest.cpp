#include "downloads/LessonJoin.h"
#include "platform/Clock.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <set>

using namespace orvelle;
using namespace std::chrono_literals;
using orvelle::testing::TempDir;

namespace {

QByteArray partBytes(qint64 n)
{
    return "part " + QByteArray::number(n) + ';' + QByteArray(int(100 + 7 * n), char('a' + n % 26));
}

QByteArray lessonBytes(qint64 total)
{
    QByteArray all;
    for (qint64 n = 1; n <= total; ++n)
        all += partBytes(n);
    return all;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A lesson's job folder in a temporary folder of its own.
struct JobFolder
{
    TempDir dir;
    QString path = dir / QStringLiteral("job");
    JobFolder() { QDir().mkpath(path); }
};

// A part lands in the job folder as the transfer service leaves it, then the join hears of it.
std::optional<LessonJoin::Failure> deliver(LessonJoin& join, const QString& job, qint64 n)
{
    writeFile(LessonJoin::partPath(job, n), partBytes(n));
    return join.arrived(n);
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
}

// Delivers every part the join does not hold and finishes it; the placed bytes.
QByteArray completed(LessonJoin& join, const QString& job, qint64 total, const QString& merged)
{
    for (qint64 n = 1; n <= total; ++n) {
        if (!join.present(n)) {
            if (const auto f = deliver(join, job, n))
                return "failed: " + f->description().toUtf8();
        }
    }
    if (const auto f = join.finish(merged))
        return "failed: " + f->description().toUtf8();
    return readAll(merged);
}

TEST(LessonJoin, JoinsPartsInOrderWhateverOrderTheyArriveIn)
{
    const JobFolder folder;
    const QString& job = folder.path;
    LessonJoin join(job, 6);
    ASSERT_EQ(join.open(), std::nullopt);
    ASSERT_EQ(deliver(join, job, 3), std::nullopt);
    EXPECT_EQ(join.joined(), 0);
    EXPECT_TRUE(join.present(3));
    EXPECT_TRUE(QFile::exists(LessonJoin::partPath(job, 3))) << "a part ahead of a gap waits as its file";
    ASSERT_EQ(deliver(join, job, 1), std::nullopt);
    EXPECT_EQ(join.joined(), 1);
    ASSERT_EQ(deliver(join, job, 2), std::nullopt);
    EXPECT_EQ(join.joined(), 3) << "the gap filled: the waiting part follows";
    EXPECT_EQ(join.joinedBytes(), (partBytes(1) + partBytes(2) + partBytes(3)).size());
    for (const qint64 n : {6, 4, 5})
        ASSERT_EQ(deliver(join, job, n), std::nullopt);
    EXPECT_EQ(join.presentParts(), 6);
    EXPECT_EQ(join.presentBytes(), lessonBytes(6).size());
    const QString merged = job + QStringLiteral("/merged-6.ts");
    ASSERT_EQ(join.finish(merged), std::nullopt);
    EXPECT_EQ(readAll(merged), lessonBytes(6));
    EXPECT_EQ(QDir(job).entryList(QDir::Files), QStringList{QStringLiteral("merged-6.ts")}) << "no part, record or partial file left";
}

// A kill can come at any moment: the job folder is copied as it stands before every append and
// before the final flush (what a kill leaves, the page cache being the files), and each copy is
// resumed. Every part that had arrived is still there to join, so none is fetched again, and each
// resumed lesson is the parts in order. Records are written as time passes, so some copies hold a
// record and have had the part files it covers removed.
TEST(LessonJoin, ResumesFromWhatAKillAtAnyMomentLeft)
{
    const JobFolder folder;
    const TempDir& dir = folder.dir;
    const QString& job = folder.path;
    const qint64 total = 12;
    ManualClock clock;
    struct Snapshot
    {
        QString folder;
        std::set<qint64> arrived;
    };
    std::vector<Snapshot> snapshots;
    std::set<qint64> arrived;
    auto snapshot = [&] {
        const QString to = dir / QStringLiteral("kill-%1").arg(snapshots.size());
        copyFolder(job, to);
        snapshots.push_back({to, arrived});
    };
    {
        LessonJoin join(job, total, clock);
        join.beforeAppend = [&](qint64) { snapshot(); };
        join.beforeFlush = snapshot;
        ASSERT_EQ(join.open(), std::nullopt);
        for (const qint64 n : {2, 1, 3, 5, 4, 6, 8, 7, 9, 10, 12, 11}) {
            clock.advance(4s); // a record about every third part
            arrived.insert(n);
            ASSERT_EQ(deliver(join, job, n), std::nullopt);
        }
        ASSERT_EQ(join.finish(job + QStringLiteral("/merged-12.ts")), std::nullopt);
        EXPECT_EQ(readAll(job + QStringLiteral("/merged-12.ts")), lessonBytes(total));
    }
    int withRecord = 0;
    for (const Snapshot& s : snapshots) {
        const bool recorded = QFile::exists(s.folder + QStringLiteral("/merged-12.ts.joined"));
        withRecord += recorded && !QFile::exists(LessonJoin::partPath(s.folder, 1));
        LessonJoin resumed(s.folder, total, clock);
        ASSERT_EQ(resumed.open(), std::nullopt) << s.folder.toStdString();
        EXPECT_EQ(resumed.rebuiltFrom(), std::nullopt);
        for (const qint64 n : s.arrived)
            EXPECT_TRUE(resumed.present(n)) << "part " << n << " would be fetched again, " << s.folder.toStdString();
        EXPECT_EQ(completed(resumed, s.folder, total, s.folder + QStringLiteral("/merged-12.ts")), lessonBytes(total))
            << s.folder.toStdString();
    }
    EXPECT_GE(withRecord, 3) << "some kills came after a record had removed the parts it covers";
}

// What a resume finds can disagree with its record (a corrupted or half-lost state): the join keeps
// only what it can vouch for, fetches again the part in doubt and rebuilds from it, and never
// places a lesson that differs from its parts.
TEST(LessonJoin, RebuildsFromTheFirstPartInDoubt)
{
    const qint64 total = 6;
    auto prefix = [](qint64 parts) { return lessonBytes(parts).size(); };
    struct Case
    {
        const char* what;
        std::function<void(const QString& job)> damage;
        qint64 joined;
        std::optional<qint64> rebuiltFrom;
    };
    const QString record = QStringLiteral("/merged-6.ts.joined");
    const QString joinedFile = QStringLiteral("/merged-6.ts.part");
    const std::vector<Case> cases{
        {"nothing damaged", [](const QString&) {}, 6, std::nullopt},
        {"the joined file lost its end mid-part", [&](const QString& job) { QFile::resize(job + joinedFile, prefix(4) + 10); }, 4,
         std::nullopt},
        {"a joined part's file is back with another size",
         [](const QString& job) { writeFile(LessonJoin::partPath(job, 3), partBytes(3) + "more"); }, 2, 3},
        {"a joined part's file was left with its size", [](const QString& job) { writeFile(LessonJoin::partPath(job, 3), partBytes(3)); },
         6, std::nullopt},
        {"the record is not JSON", [&](const QString& job) { writeFile(job + record, "{\"parts\":"); }, 0, std::nullopt},
        {"the record's sizes do not add up to its length",
         [&](const QString& job) {
             QByteArray text = readAll(job + record);
             text.replace("\"length\":", "\"length\":1");
             writeFile(job + record, text);
         },
         0, std::nullopt},
        {"the record claims more parts than the lesson has",
         [&](const QString& job) { writeFile(job + record, "{\"parts\":7,\"length\":7,\"sizes\":[1,1,1,1,1,1,1]}"); }, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const JobFolder folder;
        const QString& job = folder.path;
        ManualClock clock;
        {
            // Every part joined and recorded (a record after each), then the process dies.
            LessonJoin join(job, total, clock);
            ASSERT_EQ(join.open(), std::nullopt);
            for (qint64 n = 1; n <= total; ++n) {
                clock.advance(LessonJoin::recordAfter);
                ASSERT_EQ(deliver(join, job, n), std::nullopt);
            }
        }
        ASSERT_TRUE(QFile::exists(job + record));
        ASSERT_FALSE(QFile::exists(LessonJoin::partPath(job, 1)));
        c.damage(job);
        LessonJoin resumed(job, total, clock);
        ASSERT_EQ(resumed.open(), std::nullopt) << c.what;
        EXPECT_EQ(resumed.joined(), c.joined) << c.what;
        EXPECT_EQ(resumed.joinedBytes(), prefix(c.joined)) << c.what;
        EXPECT_EQ(resumed.rebuiltFrom(), c.rebuiltFrom) << c.what;
        EXPECT_EQ(resumed.presentParts(), c.joined) << c.what << ": only what is vouched for counts";
        EXPECT_EQ(completed(resumed, job, total, job + QStringLiteral("/merged-6.ts")), lessonBytes(total)) << c.what;
    }
}

// A part that is gone when its turn comes fails the lesson as "part n failed (HTTP 0)", and
// nothing of it is in the joined file.
TEST(LessonJoin, APartGoneBeforeItsTurnFailsTheLesson)
{
    const JobFolder folder;
    const QString& job = folder.path;
    LessonJoin join(job, 3);
    ASSERT_EQ(join.open(), std::nullopt);
    ASSERT_EQ(deliver(join, job, 2), std::nullopt);
    QFile::remove(LessonJoin::partPath(job, 2));
    const auto failed = deliver(join, job, 1);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->description(), QStringLiteral("Part 2 failed (HTTP 0)."));
    EXPECT_EQ(join.joined(), 1);
    EXPECT_FALSE(join.present(2)) << "fetched again by the next attempt";
    EXPECT_EQ(readAll(job + QStringLiteral("/merged-3.ts.part")), partBytes(1));
}

} // namespace

namespace {

// Parts handed over from memory: the next one is appended at once with those held after it, parts
// ahead of a gap are held while there is room (a later one is left to the part file's way), and
// a join that ends unfinished writes what it held as part files, so a resume fetches none of them.
TEST(LessonJoin, PartsTakenFromMemoryAreJoinedInOrderOrKept)
{
    const JobFolder folder;
    const QString& job = folder.path;
    const qint64 total = 20;
    {
        LessonJoin join(job, total);
        ASSERT_EQ(join.open(), std::nullopt);
        EXPECT_TRUE(join.take(2, partBytes(2)));
        EXPECT_TRUE(join.present(2));
        EXPECT_EQ(join.joined(), 0);
        EXPECT_FALSE(QFile::exists(LessonJoin::partPath(job, 2))) << "held in memory, not written";
        EXPECT_TRUE(join.take(1, partBytes(1)));
        EXPECT_EQ(join.joined(), 2) << "the held part follows the one that filled the gap";
        EXPECT_EQ(readAll(join.joinedPath()), partBytes(1) + partBytes(2));
        EXPECT_FALSE(join.take(2, partBytes(2))) << "already joined";
        for (qint64 n = 4; n < 4 + LessonJoin::heldParts; ++n)
            EXPECT_TRUE(join.take(n, partBytes(n))) << n;
        const qint64 beyond = 4 + LessonJoin::heldParts;
        EXPECT_FALSE(join.take(beyond, partBytes(beyond))) << "no room: written as a part file instead";
        EXPECT_EQ(join.presentBytes(), lessonBytes(total).size() - partBytes(3).size() - partBytes(beyond).size());
        // The lesson stops here (paused, say): part 3 never came.
    }
    for (qint64 n = 4; n < 4 + LessonJoin::heldParts; ++n)
        EXPECT_EQ(readAll(LessonJoin::partPath(job, n)), partBytes(n)) << "kept as its file: " << n;
    LessonJoin resumed(job, total);
    ASSERT_EQ(resumed.open(), std::nullopt);
    EXPECT_EQ(resumed.joined(), 2) << "the size log answers for the parts taken from memory";
    for (qint64 n = 1; n <= total; ++n)
        EXPECT_EQ(resumed.present(n), n != 3 && n != 4 + LessonJoin::heldParts) << n;
    EXPECT_EQ(completed(resumed, job, total, job + QStringLiteral("/merged-20.ts")), lessonBytes(total));
}

} // namespace

namespace {

// A short write leaves the size log ending in part of a line ("6 14" of "6 147"): read as a size it
// would cut the joined file inside a part. Cut at every byte of its last line, the resumed lesson is
// the parts in order, the part of the torn line fetched again.
TEST(LessonJoin, ATornLastLogLineIsNeverBelieved)
{
    const JobFolder folder;
    const QString& job = folder.path;
    const qint64 total = 8;
    ManualClock clock; // never advanced: no record, the log alone answers
    {
        LessonJoin join(job, total, clock);
        ASSERT_EQ(join.open(), std::nullopt);
        for (qint64 n = 1; n <= 6; ++n)
            ASSERT_EQ(deliver(join, job, n), std::nullopt);
    }
    const QByteArray log = readAll(job + QStringLiteral("/merged-8.ts.log"));
    const QByteArray lastLine = "6 " + QByteArray::number(partBytes(6).size()) + '\n';
    ASSERT_TRUE(log.endsWith(lastLine)) << log.toStdString();
    for (qsizetype cut = 1; cut <= lastLine.size(); ++cut) {
        const QString copy = folder.dir / QStringLiteral("cut-%1").arg(cut);
        copyFolder(job, copy);
        ASSERT_TRUE(QFile::resize(copy + QStringLiteral("/merged-8.ts.log"), log.size() - cut));
        LessonJoin resumed(copy, total, clock);
        ASSERT_EQ(resumed.open(), std::nullopt) << cut;
        EXPECT_EQ(resumed.joined(), 5) << "cut " << cut << ": only whole lines count";
        EXPECT_FALSE(resumed.present(6)) << cut;
        EXPECT_EQ(completed(resumed, copy, total, copy + QStringLiteral("/merged-8.ts")), lessonBytes(total)) << "cut " << cut;
    }
}

// A full disk: neither a record nor a log line that cannot be written is passed over. A record that
// cannot be written after the join lost parts takes the earlier one (which lists them) with
// it, and a join whose disk fills while it appends fails; once there is room again, the lesson is
// the parts in order.
TEST(LessonJoin, AFullDiskFailsTheAttemptAndLosesNothing)
{
    orvelle::testing::SmallDisk disk(1 << 20);
    if (disk.path().isEmpty())
        GTEST_SKIP() << disk.why().toStdString();
    auto fill = [&] {
        QFile filler(disk.path() + QStringLiteral("/filler"));
        EXPECT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("f", 1) == 1) {
        }
    };
    auto unfill = [&] { QFile::remove(disk.path() + QStringLiteral("/filler")); };

    {
        // Six parts joined and recorded; the joined file lost its end, so the resume keeps four;
        // the disk is full when it records that.
        const QString job = disk.path() + QStringLiteral("/rebuilt");
        QDir().mkpath(job);
        ManualClock clock;
        {
            LessonJoin join(job, 6, clock);
            ASSERT_EQ(join.open(), std::nullopt);
            for (qint64 n = 1; n <= 6; ++n) {
                clock.advance(LessonJoin::recordAfter);
                ASSERT_EQ(deliver(join, job, n), std::nullopt);
            }
        }
        ASSERT_TRUE(QFile::resize(job + QStringLiteral("/merged-6.ts.part"), lessonBytes(4).size() + 10));
        fill();
        {
            LessonJoin resumed(job, 6, clock);
            EXPECT_NE(resumed.open(), std::nullopt) << "a record that could not be written fails the attempt";
        }
        const QJsonObject record = QJsonDocument::fromJson(readAll(job + QStringLiteral("/merged-6.ts.joined"))).object();
        EXPECT_LE(record.value(QLatin1String("parts")).toInteger(0), 4) << "no record lists the parts that were dropped";
        unfill();
        LessonJoin again(job, 6, clock);
        ASSERT_EQ(again.open(), std::nullopt);
        EXPECT_EQ(completed(again, job, 6, job + QStringLiteral("/merged-6.ts")), lessonBytes(6));
        QDir(job).removeRecursively();
    }
    {
        // Many small parts taken from memory until the disk fills just as the log needs a new page.
        const QString job = disk.path() + QStringLiteral("/filling");
        QDir().mkpath(job);
        const qint64 total = 3000;
        auto tiny = [](qint64 n) { return QByteArray::number(n) + ':' + QByteArray(int(n % 13), 'x') + ';'; };
        QByteArray lesson;
        for (qint64 n = 1; n <= total; ++n)
            lesson += tiny(n);
        bool filled = false, failed = false;
        {
            LessonJoin join(job, total);
            ASSERT_EQ(join.open(), std::nullopt);
            for (qint64 n = 1; n <= total && !failed; ++n) {
                const qint64 logSize = QFileInfo(join.logPath()).size(), fileSize = QFileInfo(join.joinedPath()).size();
                if (!filled && logSize % 4096 > 4090 && fileSize % 4096 < 3800) {
                    fill();
                    filled = true;
                }
                failed = !join.take(n, tiny(n));
            }
        }
        ASSERT_TRUE(filled);
        EXPECT_TRUE(failed) << "the join went on with a full disk";
        unfill();
        LessonJoin resumed(job, total);
        ASSERT_EQ(resumed.open(), std::nullopt);
        for (qint64 n = 1; n <= total; ++n) {
            if (!resumed.present(n)) {
                writeFile(LessonJoin::partPath(job, n), tiny(n));
                ASSERT_EQ(resumed.arrived(n), std::nullopt) << n;
            }
        }
        ASSERT_EQ(resumed.finish(job + QStringLiteral("/merged.ts")), std::nullopt);
        EXPECT_TRUE(readAll(job + QStringLiteral("/merged.ts")) == lesson) << "the lesson differs from its parts";
    }
}

} // namespace

namespace {

// After the machine started again (a power cut), what was never flushed may be short: the join
// believes its record alone, and a part file waiting on disk is fetched again. Within one start of
// the machine (a kill), the log and the waiting parts count.
TEST(LessonJoin, AfterARestartOfTheMachineOnlyTheRecordIsBelieved)
{
    const qint64 total = 8;
    for (const bool restarted : {false, true}) {
        const JobFolder folder;
        const QString& job = folder.path;
        ManualClock clock;
        {
            LessonJoin join(job, total, clock);
            ASSERT_EQ(join.open(), std::nullopt);
            for (qint64 n = 1; n <= 3; ++n) {
                clock.advance(LessonJoin::recordAfter);
                ASSERT_EQ(deliver(join, job, n), std::nullopt);
            }
            for (const qint64 n : {4, 5, 7}) // 4 and 5 only in the log, 7 waits as its file
                ASSERT_EQ(deliver(join, job, n), std::nullopt);
        }
        ASSERT_TRUE(QFile::exists(job + QStringLiteral("/boot")));
        if (restarted) {
            writeFile(job + QStringLiteral("/boot"), "another-start\n");
            // What a power cut can leave of a part that was never flushed.
            QFile::resize(LessonJoin::partPath(job, 7), 10);
        }
        LessonJoin resumed(job, total, clock);
        ASSERT_EQ(resumed.open(), std::nullopt);
        EXPECT_EQ(resumed.joined(), restarted ? 3 : 5) << restarted;
        EXPECT_EQ(resumed.present(7), !restarted) << restarted;
        EXPECT_EQ(readAll(job + QStringLiteral("/boot")), LessonJoin::currentBoot() + '\n');
        EXPECT_EQ(completed(resumed, job, total, job + QStringLiteral("/merged-8.ts")), lessonBytes(total)) << restarted;
    }
}

} // namespace

namespace {

// The joined lesson is checked against the sizes the transfers reported, not only against the
// sizes its own log recorded: a part that went in with another length is never placed.
TEST(LessonJoin, ALessonThatDiffersFromWhatTheTransfersReportedIsNotPlaced)
{
    const JobFolder folder;
    const QString& job = folder.path;
    LessonJoin join(job, 3);
    ASSERT_EQ(join.open(), std::nullopt);
    for (qint64 n = 1; n <= 3; ++n) {
        join.reported(n, partBytes(n).size() + (n == 2 ? 5 : 0));
        ASSERT_EQ(deliver(join, job, n), std::nullopt);
    }
    const auto failed = join.finish(job + QStringLiteral("/merged-3.ts"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->description(), QStringLiteral("The joined lesson did not match its parts."));
    EXPECT_FALSE(QFile::exists(job + QStringLiteral("/merged-3.ts")));
    LessonJoin again(job, 3);
    ASSERT_EQ(again.open(), std::nullopt);
    EXPECT_EQ(again.joined(), 0) << "joined again from its parts";
}

} // namespace
