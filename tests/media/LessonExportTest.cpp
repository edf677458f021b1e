#include "media/LessonExport.h"
#include "platform/ShareSheet.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// The path doubles as id and url, so lessons made from different files stay distinct even when
// their titles match.
Lesson lesson(const QString& file, const char* title, std::optional<QString> quality = std::nullopt, bool cloud = false)
{
    Lesson l;
    l.id = file;
    l.url = file;
    l.title = QString::fromUtf8(title);
    l.quality = std::move(quality);
    l.needsDownload = cloud;
    return l;
}

// Records what was shared and closes the sheet when told to.
class RecordingSheet : public ShareSheet
{
public:
    bool available = true;
    QStringList shared;
    // The exporter's done callback, kept so that a test decides when the sheet closes. It is empty
    // until a presentation succeeds.
    std::function<void()> close;
    int presented = 0;
    bool present(const QStringList& files, std::function<void()> done) override
    {
        // A refusal records nothing: the count, the file list and the callback keep their earlier
        // values.
        if (!available)
            return false;
        ++presented;
        shared = files;
        close = std::move(done);
        return true;
    }
};

TEST(LessonExportPlan, NamesStagesAndBatches)
{
    EXPECT_EQ(LessonExportPlan::fileName(QStringLiteral("Wave: Control"), QStringLiteral("1080p")),
              QStringLiteral("Wave Control 1080p.mp4"));
    // A quality of nothing but white space counts as no quality, so the name gets no trailing
    // blank.
    EXPECT_EQ(LessonExportPlan::fileName(QStringLiteral("Wave"), QStringLiteral(" \t ")), QStringLiteral("Wave.mp4"));
    EXPECT_EQ(LessonExportPlan::fileName(QStringLiteral("Wave"), std::nullopt), QStringLiteral("Wave.mp4"));
    const QStringList taken{QStringLiteral("/x/Wave.mp4"), QStringLiteral("/x/Wave 2.mp4")};
    EXPECT_EQ(LessonExportPlan::unique(QStringLiteral("/x/Other.mp4"), taken), QStringLiteral("/x/Other.mp4"));
    // Numbering starts at 2 and skips names in use: with Wave.mp4 and Wave 2.mp4 taken, the next
    // is Wave 3.mp4.
    EXPECT_EQ(LessonExportPlan::unique(QStringLiteral("/x/Wave.mp4"), taken), QStringLiteral("/x/Wave 3.mp4"));
    EXPECT_EQ(LessonExportPlan::stage(0, 1), QStringLiteral("Repackaging to MP4"));
    EXPECT_EQ(LessonExportPlan::stage(0, 3), QStringLiteral("Repackaging 1 of 3"));
    // The index counts from zero and is shown from one, held at the total: index 5 of 3 reads 3 of
    // 3.
    EXPECT_EQ(LessonExportPlan::stage(5, 3), QStringLiteral("Repackaging 3 of 3"));

    const auto batch = LessonExportPlan::batch({lesson(QStringLiteral("/a.TS"), "A"), lesson(QStringLiteral("/b.mp4"), "B"),
                                                lesson(QStringLiteral("/c.m2ts"), "C"), lesson(QStringLiteral("/d.ts"), "D", {}, true)});
    // D still needs its download and drops out, leaving three. Of those, A alone is converted: the
    // .TS ending matches in upper case, while the .mp4 and the .m2ts are shared as they are.
    EXPECT_EQ(batch.lessons.size(), 3);
    ASSERT_EQ(batch.converts.size(), 1);
    EXPECT_EQ(batch.converts[0].title, QStringLiteral("A"));
}

class LessonExportTest : public ::testing::Test
{
protected:
    orvelle::testing::TempDir dir;
    RecordingSheet sheet;
    // Members are built in the order they are declared: the folder before the path made from it,
    // and both the sheet and the path before the exporter that receives them. Keep this order.
    QString exports = dir / QStringLiteral("exports");
    LessonExport exporter{sheet, exports};
    // Puts a real transport stream under the given name, so that a conversion of it can succeed.
    // Use a new name for each call, because QFile::copy does not overwrite.
    QString ts(const char* name)
    {
        const QString path = dir / QString::fromLatin1(name);
        QFile::copy(QStringLiteral(ORVELLE_FIXTURES "/media/h264-aac.ts"), path);
        return path;
    }
    int finishedRuns = 0;
    void SetUp() override
    {
        QObject::connect(&exporter, &LessonExport::finished, [this] { ++finishedRuns; });
    }
    // Waits for the run in progress to end.
    bool waitFinished()
    {
        // The count is taken on entry, so a run that finished before this call is not noticed and
        // the wait would time out. Call it while the run is still pending.
        const int before = finishedRuns;
        return orvelle::testing::waitUntil([&] { return finishedRuns > before; });
    }
};

TEST_F(LessonExportTest, SharesOriginalsThenConvertedFilesAndKeepsTheCopies)
{
    const QString mp4 = dir.write(QStringLiteral("first.mp4"), "mp4");
    const QString source = ts("second.ts");
    QStringList stages;
    QObject::connect(&exporter, &LessonExport::workChanged, [&] {
        if (exporter.work() && (stages.isEmpty() || stages.last() != exporter.work()->stage))
            stages << exporter.work()->stage;
    });
    exporter.share({lesson(mp4, "First"), lesson(source, "Same"), lesson(ts("third.ts"), "Same")}, true);
    ASSERT_TRUE(exporter.work());
    EXPECT_EQ(exporter.work()->stage, QStringLiteral("Repackaging 1 of 2"));
    EXPECT_EQ(exporter.work()->fraction, 0);
    exporter.share({lesson(mp4, "Ignored")}, false); // ignored while converting
    ASSERT_TRUE(orvelle::testing::waitUntil([&] { return sheet.presented == 1; }));
    EXPECT_FALSE(exporter.work());
    EXPECT_EQ(stages, (QStringList{QStringLiteral("Repackaging 1 of 2"), QStringLiteral("Repackaging 2 of 2")}));
    EXPECT_EQ(sheet.shared, (QStringList{mp4, source, dir / QStringLiteral("third.ts"), exports + QStringLiteral("/Same.mp4"),
                                         exports + QStringLiteral("/Same 2.mp4")}));
    EXPECT_TRUE(QFile::exists(exports + QStringLiteral("/Same 2.mp4")));
    sheet.close();
    // The copies outlive the sheet (a path copied from it still works), and a second share of the
    // same lessons leaves them as they are.
    EXPECT_TRUE(QFile::exists(exports + QStringLiteral("/Same.mp4")));
    EXPECT_TRUE(QFile::exists(exports + QStringLiteral("/Same 2.mp4")));
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_FALSE(exporter.failure());
    exporter.share({lesson(source, "Same")}, true);
    ASSERT_TRUE(orvelle::testing::waitUntil([&] { return sheet.presented == 2; }));
    EXPECT_EQ(sheet.shared, (QStringList{source, exports + QStringLiteral("/Same 3.mp4")}));
}

TEST_F(LessonExportTest, StoppingDeletesWhatTheRunMadeAndSaysNothing)
{
    QList<Lesson> three{lesson(ts("a.ts"), "A"), lesson(ts("b.ts"), "B"), lesson(ts("c.ts"), "C")};
    // However far the run got by the time the stop lands, nothing is shared and nothing is left.
    exporter.share(three, true);
    ASSERT_TRUE(exporter.work());
    // Clears the visible work at once, but the run itself ends later. The test therefore waits for
    // the finished signal before it looks at the folder.
    exporter.stop();
    EXPECT_FALSE(exporter.work());
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(sheet.presented, 0);
    EXPECT_FALSE(exporter.failure());
    EXPECT_FALSE(exporter.work());
    // A folder that was never created lists as empty too, so this holds even if the stop came
    // before the first output.
    EXPECT_TRUE(QDir(exports).entryList(QDir::Files).isEmpty());
}

// MP4s left by a run whose process ended go once they are a day old.
TEST(LessonExportCleanup, RunsOlderThanADayGo)
{
    orvelle::testing::TempDir dir;
    // A fixed time is passed to the pruning as well, so the ages do not depend on the clock: 25
    // hours is past the limit of a day, 23 hours is within it.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    dir.write(QStringLiteral("exports/old.mp4"), now.addSecs(-25 * 3600));
    dir.write(QStringLiteral("exports/new.mp4"), now.addSecs(-23 * 3600));
    dir.write(QStringLiteral("exports/run/older.mp4"), now.addSecs(-48 * 3600));
    // Writing a file into the folder renews the folder's own time, so it is set back after the
    // write. The two entries are access and modification time, both 48 hours before now.
    const struct timespec twoDaysAgo[2] = {{now.toSecsSinceEpoch() - 48 * 3600, 0}, {now.toSecsSinceEpoch() - 48 * 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir / QStringLiteral("exports/run")).constData(), twoDaysAgo, 0), 0);
    LessonExport::pruneStale(dir / QStringLiteral("exports"), now);
    // Folders are listed too, so this shows that the old run folder went along with the old file.
    EXPECT_EQ(QDir(dir / QStringLiteral("exports")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("new.mp4")});
}

TEST_F(LessonExportTest, ReportsWhatCannotBeShared)
{
    // The one lesson still needs its download, so nothing is left to share. The failure is set
    // before share returns and no wait is needed.
    exporter.share({lesson(dir / QStringLiteral("x.ts"), "Cloud", {}, true)}, true);
    EXPECT_EQ(exporter.failure(), QStringLiteral("There is nothing on this computer to share."));
    EXPECT_FALSE(exporter.work());

    // A conversion that fails deletes what was made and shows the repackager's text.
    const QString broken = dir.write(QStringLiteral("broken.ts"), QByteArray(4096, 'x'));
    // The good file comes first, so its MP4 may already exist when the broken one fails; it must
    // go as well. The broken file is 4096 bytes of x, without a single 0x47 sync byte.
    exporter.share({lesson(ts("good.ts"), "Good"), lesson(broken, "Broken")}, true);
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(exporter.failure(), QStringLiteral("That file does not hold a video track this app can read."));
    EXPECT_TRUE(QDir(exports).entryList(QDir::Files).isEmpty());

    sheet.available = false;
    const QString plain = dir.write(QStringLiteral("plain.mp4"), "mp4");
    // Nothing needs converting, so the sheet is asked, and refuses, within this call.
    exporter.share({lesson(plain, "Plain")}, true);
    EXPECT_EQ(exporter.failure(), QStringLiteral("There was no screen to share from."));
}

} // namespace
