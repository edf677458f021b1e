#include "background/QueueOwner.h"
#include "downloads/DownloadTask.h"
#include "platform/JSONFile.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Each test gets its own home folder. own() is where the program finds its default library under
// that home, and target() is a folder that does not exist until a test or the move creates it.
class MoveCommandTest : public ::testing::Test
{
protected:
    orvelle::testing::TempDir home;
    QString own() const { return home / QStringLiteral("videos/Orvelle Local"); }
    QString target() const { return home / QStringLiteral("elsewhere/Lessons"); }
    // The four XDG variables replace inherited values, so a child process keeps its settings, data
    // and videos under home. A child started without this environment would work on the folders of
    // whoever runs the tests.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home / QStringLiteral("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home / QStringLiteral("cache"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home / QStringLiteral("data"));
        env.insert(QStringLiteral("XDG_VIDEOS_DIR"), home / QStringLiteral("videos"));
        return env;
    }
    // Waits up to 120 s for the program to end, then returns exit code, standard output and
    // standard error in that order. QProcess buffers both streams meanwhile, so reading them
    // afterwards loses nothing.
    std::tuple<int, QByteArray, QByteArray> orvelle(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(ORVELLE_CLI), arguments);
        process.waitForFinished(120000);
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }
    // Counts hidden files too, so a temporary file left behind under a dotted name would show. A
    // folder that does not exist counts as 0.
    static int filesIn(const QString& root)
    {
        int n = 0;
        for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++n;
        return n;
    }
};

// Three hundred lessons, twenty already in the new folder and five clashing with different files.
TEST_F(MoveCommandTest, MovesAFullLibraryAndReportsWhatStayed)
{
    for (int n = 1; n <= 300; ++n) {
        // The remainder spreads the lessons over twelve course folders, and the number is padded
        // to three digits: lesson 21 becomes "Course 9/021 - Lesson 1080p.ts".
        const QString rel = QStringLiteral("Courses/top/Course %1/%2 - Lesson 1080p.ts").arg(n % 12).arg(n, 3, 10, QLatin1Char('0'));
        home.write(QStringLiteral("videos/Orvelle Local/") + rel, QByteArray(1000 + n, 'x'));
        // Lessons 1 to 20 have a file of equal length but other bytes in the new folder, and are
        // expected to count as already there. Lessons 21 to 25 meet a file of another length,
        // which is a clash.
        if (n <= 20)
            home.write(QStringLiteral("elsewhere/Lessons/") + rel, QByteArray(1000 + n, 'y'));
        else if (n <= 25)
            home.write(QStringLiteral("elsewhere/Lessons/") + rel, "different");
    }
    const auto [status, out, err] = orvelle({QStringLiteral("move"), target()});
    ASSERT_EQ(status, 0) << err.toStdString();
    EXPECT_TRUE(out.contains("The library is now " + target().toUtf8())) << out.toStdString();
    // 300 less 20 and 5 gives 275 moved. Their sizes, 1026 to 1300 bytes, add up to 319825 bytes,
    // shown as 0.32 MB.
    EXPECT_TRUE(out.contains("Moved 275 files (0.32 MB) \u00b7 20 were already there \u00b7 5 left in the old folder."))
        << out.toStdString();
    EXPECT_TRUE(err.contains("Moving 300 of 300")) << err.toStdString();
    EXPECT_EQ(filesIn(target()), 300);
    EXPECT_EQ(filesIn(own()), 5) << "only the clashing files stay";
    QFile kept(own() + QStringLiteral("/Courses/top/Course 9/021 - Lesson 1080p.ts"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // 1000 + 21 bytes: this is the lesson itself, not the short file it clashed with.
    EXPECT_EQ(kept.size(), 1021);
    // A second process reads the choice back, so the move must have saved the new folder.
    const auto [libraryStatus, libraryOut, libraryErr] = orvelle({QStringLiteral("library")});
    EXPECT_TRUE(libraryOut.contains(target().toUtf8())) << libraryOut.toStdString();
}

// `orvelle move` killed while it copies a lesson to another disk: the lesson is never left truncated
// under its name there (a later move would keep such a file as a clash), and the original is whole.
TEST_F(MoveCommandTest, AKillMidCopyLeavesNoTruncatedLesson)
{
    orvelle::testing::SmallDisk other(1LL << 30);
    // An empty path means the small disk could not be set up here, and the test is skipped, not
    // failed.
    if (other.path().isEmpty())
        GTEST_SKIP() << other.why().toStdString();
    const QString name = QStringLiteral("Courses/top/C/01 - A 1080p.ts");
    // 256 MiB, large enough for the copy to be caught while it is under way.
    QByteArray lesson(256 << 20, 'L');
    lesson.prepend("start");
    home.write(QStringLiteral("videos/Orvelle Local/") + name, lesson);
    const QString target = other.path() + QStringLiteral("/Lessons");

    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(ORVELLE_CLI), {QStringLiteral("move"), target});
    ASSERT_TRUE(process.waitForStarted());
    // Killed as soon as the copy has begun.
    bool copying = false;
    // Polls until some file in the target has bytes, hidden ones included because the copy may use
    // another name first. It also stops when the process ends or after 20000 rounds.
    for (int i = 0; i < 20000 && !copying && process.state() == QProcess::Running; ++i) {
        for (QDirIterator it(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            copying = copying || QFileInfo(it.next()).size() > 0;
        if (!copying)
            QThread::usleep(200);
    }
    process.kill();
    process.waitForFinished();
    EXPECT_TRUE(copying) << "the kill landed before the copy began";
    QFile original(own() + QLatin1Char('/') + name);
    // The kill can land before or after the original is removed, so each side is compared only if
    // it exists. The last check demands that at least one of them does.
    if (original.exists()) {
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_TRUE(original.readAll() == lesson) << "the original is whole";
    }
    QFile placed(target + QLatin1Char('/') + name);
    if (placed.exists()) {
        ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
        EXPECT_TRUE(placed.readAll() == lesson) << "a lesson under its name is whole";
    }
    EXPECT_TRUE(original.exists() || placed.exists());
}

// While a download runs, the library stays where it is.
TEST_F(MoveCommandTest, RefusedWhileADownloadRuns)
{
    home.write(QStringLiteral("videos/Orvelle Local/Courses/top/C/01 - A 1080p.ts"), "a");
    // The claim is held by this test process for as long as owner lives, so it must outlast the
    // orvelle run below. The path is the queue file under the XDG_DATA_HOME given to the child.
    auto owner = orvelle::QueueOwner::claim(home / QStringLiteral("data/orvelle-local/downloads.json"), QStringLiteral("orvelle download"));
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<orvelle::QueueOwner>>(owner));
    const auto [status, out, err] = orvelle({QStringLiteral("move"), target()});
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(err.contains("A download is running, so the library cannot move now.")) << err.toStdString();
    EXPECT_TRUE(QFile::exists(own() + QStringLiteral("/Courses/top/C/01 - A 1080p.ts")));
    EXPECT_EQ(filesIn(target()), 0);
}

// A downloaded lesson whose name clashes with another file in the new folder stays in the old one,
// and so does its record: removing it from the queue removes that lesson, never the user's file.
TEST_F(MoveCommandTest, ALessonLeftBehindKeepsItsRecord)
{
    const QString name = QStringLiteral("Courses/top/C/01 - A 1080p.ts");
    const QString lesson = home.write(QStringLiteral("videos/Orvelle Local/") + name, "the downloaded lesson");
    const QString theirs = home.write(QStringLiteral("elsewhere/Lessons/") + name, "the user's own file");
    orvelle::DownloadTask task;
    task.uuid = QStringLiteral("lesson-1");
    task.title = QStringLiteral("A");
    task.state = orvelle::DownloadState::Ready;
    task.bytes = QFileInfo(lesson).size();
    task.createdAt = QDateTime::currentDateTimeUtc();
    task.path = lesson;
    ASSERT_TRUE(orvelle::JSONFile::save(orvelle::DownloadTask::encode({task}), home / QStringLiteral("data/orvelle-local/downloads.json")));

    const auto [status, out, err] = orvelle({QStringLiteral("move"), target()});
    ASSERT_EQ(status, 0) << err.toStdString();
    EXPECT_TRUE(out.contains("1 left in the old folder")) << out.toStdString();
    const auto [removeStatus, removeOut, removeErr] =
        orvelle({QStringLiteral("queue"), QStringLiteral("remove"), QStringLiteral("lesson-1")});
    EXPECT_EQ(removeStatus, 0) << removeErr.toStdString();
    QFile user(theirs);
    ASSERT_TRUE(user.open(QIODevice::ReadOnly)) << "the user's file was deleted";
    EXPECT_EQ(user.readAll(), "the user's own file");
    EXPECT_FALSE(QFile::exists(lesson)) << "the removed lesson is the downloaded one";
}

// A library moved onto itself by another path (a link to it, a link into it): nothing moves and no
// lesson is lost, whichever of the two paths is the library's.
struct AliasCase
{
    const char* name;
    const char* link;       // made beside the library, pointing at `linkTarget`
    const char* linkTarget; // relative to the library
    const char* chosen;     // the library's path before the move (empty: its own folder)
    const char* moveTo;
};

void PrintTo(const AliasCase& c, std::ostream* os)
{
    *os << c.name;
}

class MoveOntoItself : public MoveCommandTest, public ::testing::WithParamInterface<AliasCase>
{
};

TEST_P(MoveOntoItself, LosesNoLesson)
{
    const AliasCase& c = GetParam();
    const QStringList lessons{QStringLiteral("Courses/top/C/01 - A 1080p.ts"), QStringLiteral("Videos/mid/02 - B 720p.mp4")};
    for (const QString& rel : lessons)
        home.write(QStringLiteral("videos/Orvelle Local/") + rel, rel.toUtf8().repeated(100));
    ASSERT_TRUE(QFile::link(own() + QLatin1Char('/') + QLatin1String(c.linkTarget), home / QLatin1String(c.link)));
    if (*c.chosen) {
        const auto [status, out, err] = orvelle({QStringLiteral("library"), QStringLiteral("choose"), home / QLatin1String(c.chosen)});
        ASSERT_EQ(status, 0) << err.toStdString();
    }
    const auto [status, out, err] = orvelle({QStringLiteral("move"), home / QLatin1String(c.moveTo)});
    EXPECT_EQ(status, 0) << err.toStdString();
    EXPECT_TRUE(out.contains("Nothing to move")) << out.toStdString();
    for (const QString& rel : lessons) {
        QFile lesson(own() + QLatin1Char('/') + rel);
        ASSERT_TRUE(lesson.open(QIODevice::ReadOnly)) << rel.toStdString();
        EXPECT_EQ(lesson.readAll(), rel.toUtf8().repeated(100));
    }
    EXPECT_EQ(filesIn(own()), lessons.size());
}

INSTANTIATE_TEST_SUITE_P(Aliases, MoveOntoItself,
                         ::testing::Values(AliasCase{"ToALinkOfTheLibrary", "alias", ".", "", "alias"},
                                           AliasCase{"FromALinkToTheRealPath", "alias", ".", "alias", "videos/Orvelle Local"},
                                           AliasCase{"IntoTheLibraryThroughALink", "inner", "Courses", "", "inner/New"},
                                           AliasCase{"ThroughALinkToItsParent", "outer", "..", "outer/Orvelle Local",
                                                     "videos/Orvelle Local"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
