#include "background/QueueOwner.h"
#include "catalogue/DemoSite.h"
#include "downloads/DownloadTask.h"
#include "support/Nginx.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <sys/types.h>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

struct Ran
{
    int status = -1;
    QByteArray out, err;
};

class DownloadCommandTest : public ::testing::Test
{
protected:
    // Declared first because the initialiser of `env` reads it. Members are destroyed in reverse
    // order, so nginx is gone before the folder it serves from.
    orvelle::testing::TempDir home;
    QProcessEnvironment env = [this] {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Each folder is named after its variable in lower case, so XDG_DATA_HOME becomes
        // `xdg_data_home`, the name `queueFile()` counts on.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_VIDEOS_DIR"})
            e.insert(QString::fromLatin1(variable), home / QString::fromLatin1(variable).toLower());
        // Without an endpoint the command still finds the demo lessons, which the first test
        // relies on. One inherited from the developer's shell would send it elsewhere.
        e.remove(QStringLiteral("ORVELLE_FIRESTORE_ENDPOINT"));
        return e;
    }();
    QString queueFile() const { return home / QStringLiteral("xdg_data_home/orvelle-local/downloads.json"); }
    QString library() const { return home / QStringLiteral("library"); }
    std::unique_ptr<orvelle::testing::Nginx> nginx;
    std::unique_ptr<DemoSite> site;
    // One lesson of 24 parts on the CDN, with its playlist; returns its bytes.
    QByteArray cdnLesson(const char* uuid)
    {
        QByteArray playlist = "#EXTM3U\n", lesson;
        for (int n = 1; n <= 24; ++n) {
            // Each part has its own length, letter and heading, so a missing, repeated or swapped
            // part changes the lesson's bytes. Part 1 is 12031 times 'b' after its heading, part
            // 24 is 12744 times 'y'.
            QByteArray part(12000 + 31 * n, char('a' + n % 26));
            part.prepend(QByteArray(uuid) + ' ' + QByteArray::number(n));
            home.write(QStringLiteral("cdn/%1/HIDDEN2500-%2.ts").arg(QString::fromLatin1(uuid)).arg(n, 5, 10, QLatin1Char('0')), part);
            lesson += part;
            // The number is padded to five digits here and in the file name above, and the two
            // must agree: part 7 is `HIDDEN2500-00007.ts` in both.
            playlist += "#EXTINF:10,\nHIDDEN2500-" + QByteArray::number(n).rightJustified(5, '0') + ".ts\n";
        }
        home.write(QStringLiteral("cdn/%1/HIDDEN2500.m3u8").arg(QString::fromLatin1(uuid)), playlist);
        return lesson;
    }
    // The CDN from nginx at `rate` a connection, the catalogue from the demo site.
    void serveSite(const QByteArray& rate)
    {
        // The limit counts for each connection, so parts fetched side by side don't slow each
        // other down. With sendfile off and one 4 KB buffer, the data leaves in small steps
        // instead of large bursts.
        nginx = std::make_unique<orvelle::testing::Nginx>(home / QStringLiteral("cdn"),
                                                          "sendfile off; output_buffers 1 4k; limit_rate " + rate + ";");
        site = std::make_unique<DemoSite>();
        env.insert(QStringLiteral("ORVELLE_FIRESTORE_ENDPOINT"), site->settings().firestoreEndpoint);
        env.insert(QStringLiteral("ORVELLE_API_KEY"), site->settings().apiKey);
        // Parts are asked of nginx and not of the demo site, so a test can throttle them and count
        // the requests.
        env.insert(QStringLiteral("ORVELLE_CDN_BASE"), nginx->base() + QLatin1Char('/'));
    }
    // The demo course's three lessons at 96 KB/s a connection (about 1.2 s in all). Returns each
    // lesson's bytes.
    QMap<QString, QByteArray> slowCourse()
    {
        QMap<QString, QByteArray> expected;
        for (const char* uuid : {"demo-wave-1", "demo-wave-2", "demo-wave-3"})
            expected[QString::fromLatin1(uuid)] = cdnLesson(uuid);
        // A part of about 12 KB takes about 0.12 s at this rate. With eight at a time, 24 parts
        // need three rounds, or about 0.4 s a lesson.
        serveSite("96k");
        return expected;
    }
    Ran orvelle(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ORVELLE_CLI), arguments);
        process.waitForFinished(120000);
        // A crash gives -1, which can't be confused with the exit codes 0, 1 and 2 that the tests
        // expect.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
};

// A whole demo course downloads in course order; the queue can then be read and steered.
TEST_F(DownloadCommandTest, DownloadsACourseThenReadsAndSteersTheQueue)
{
    const Ran run = orvelle({QStringLiteral("download"), QStringLiteral("demo-course-wave"), QStringLiteral("--library"), library()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const Ran scan = orvelle({QStringLiteral("scan"), library()});
    const qsizetype first = scan.out.indexOf("01  Reading the Wave"), second = scan.out.indexOf("02  Freezing Under Tower"),
                    third = scan.out.indexOf("03  Slow Push Timing");
    EXPECT_TRUE(first > 0 && second > first && third > second) << scan.out.toStdString();

    const Ran json = orvelle({QStringLiteral("queue"), QStringLiteral("--json")});
    const auto tasks = DownloadTask::decode(json.out);
    ASSERT_TRUE(tasks) << json.out.toStdString();
    ASSERT_EQ(tasks->size(), 3);
    for (const DownloadTask& t : *tasks) {
        EXPECT_EQ(t.state, DownloadState::Ready) << t.uuid.toStdString();
        EXPECT_EQ(t.courseTitle, QStringLiteral("Wave Control (Top)"));
        EXPECT_TRUE(QFile::exists(*t.path));
    }
    EXPECT_TRUE(
        orvelle({QStringLiteral("journal"), QStringLiteral("--lines"), QStringLiteral("40")}).out.contains("pump: start Slow Push Timing"));

    const Ran again = orvelle({QStringLiteral("download"), QStringLiteral("demo-course-wave"), QStringLiteral("--library"), library()});
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.out.contains("Nothing to download")) << again.out.toStdString();

    // What a lesson's state does not allow is refused, with why, and changes nothing.
    const Ran retry = orvelle({QStringLiteral("queue"), QStringLiteral("retry"), tasks->at(0).uuid});
    EXPECT_EQ(retry.status, 1);
    EXPECT_TRUE(retry.err.contains("is ready: retry does not apply")) << retry.err.toStdString();
    EXPECT_EQ(DownloadTask::decode(orvelle({QStringLiteral("queue"), QStringLiteral("--json")}).out)->at(0).state, DownloadState::Ready);
    EXPECT_EQ(orvelle({QStringLiteral("queue"), QStringLiteral("play"), tasks->at(0).uuid}).status, 2) << "playing is the app's";

    const QString removed = *tasks->at(1).path;
    EXPECT_EQ(orvelle({QStringLiteral("queue"), QStringLiteral("remove"), tasks->at(1).uuid}).status, 0);
    EXPECT_FALSE(QFile::exists(removed));
    EXPECT_EQ(orvelle({QStringLiteral("queue"), QStringLiteral("clear")}).status, 0);
    EXPECT_TRUE(DownloadTask::decode(orvelle({QStringLiteral("queue"), QStringLiteral("--json")}).out)->isEmpty());
    EXPECT_TRUE(QFile::exists(*tasks->at(0).path)) << "clearing keeps the files";
    EXPECT_EQ(orvelle({QStringLiteral("queue"), QStringLiteral("pause"), QStringLiteral("nope")}).status, 1);
    EXPECT_EQ(orvelle({QStringLiteral("queue"), QStringLiteral("frobnicate"), QStringLiteral("x")}).status, 2);
}

// While one process owns the queue, another that would run it says so and changes nothing.
TEST_F(DownloadCommandTest, ASecondProcessLeavesTheQueueAlone)
{
    // The test process itself holds the claim, under the name that the refusals below have to
    // quote. The claim lasts as long as the QueueOwner object.
    auto owner = QueueOwner::claim(queueFile(), QStringLiteral("the test"));
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<QueueOwner>>(owner));
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("download"), QStringLiteral("demo-wave-1"), QStringLiteral("--library"), library()},
          QStringList{QStringLiteral("fetch"), QStringLiteral("demo-wave-1"), QStringLiteral("--library"), library()},
          QStringList{QStringLiteral("queue"), QStringLiteral("clear")}}) {
        const Ran run = orvelle(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains("The download queue is run by the test (process ")) << run.err.toStdString();
    }
    // The refusal has to come before anything is written: neither the queue file nor the library
    // folder may have been created.
    EXPECT_FALSE(QFile::exists(queueFile()));
    EXPECT_FALSE(QDir(library()).exists());
    // Destroying the owner gives up the claim, and the download that was refused above now has to
    // succeed.
    std::get<std::unique_ptr<QueueOwner>>(owner).reset();
    EXPECT_EQ(orvelle({QStringLiteral("download"), QStringLiteral("demo-wave-1"), QStringLiteral("--library"), library()}).status, 0);
}

// While `orvelle download` has transfers in flight, the app and a second `orvelle download` start
// and end: neither touches the owner's transfers, so no part is fetched twice and the lesson is
// whole.
TEST_F(DownloadCommandTest, OtherProcessesLeaveTheOwnersTransfersAlone)
{
    const QByteArray expected = cdnLesson("demo-wave-1");
    serveSite("8k"); // about 1.5 s a part, eight at a time: the lesson takes about 5 s
    ASSERT_FALSE(nginx->base().isEmpty()) << nginx->error().toStdString();

    QProcess owner;
    owner.setProcessEnvironment(env);
    owner.start(QStringLiteral(ORVELLE_CLI),
                {QStringLiteral("download"), QStringLiteral("demo-wave-1"), QStringLiteral("--library"), library()});
    ASSERT_TRUE(owner.waitForStarted());
    // Transfers are in flight, and their table lists them, once parts are being asked for.
    ASSERT_TRUE(orvelle::testing::waitUntil(
        [&] { return nginx->requests().filter(QStringLiteral("GET /demo-wave-1/HIDDEN2500-")).size() >= 8; }, 20000));
    // At about 1.5 s a part, 0.7 s later there are still parts in transit when the other processes
    // start.
    QThread::msleep(700);
    const Ran second = orvelle({QStringLiteral("download"), QStringLiteral("demo-wave-1"), QStringLiteral("--library"), library()});
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(second.err.contains("The download queue is run by orvelle download (process ")) << second.err.toStdString();
#ifdef ORVELLE_APP
    QProcess app;
    QProcessEnvironment appEnv = env;
    // Lets the app run on a machine without a display.
    appEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Qt Quick's caches outlive the window at exit; under the sanitizers only the leak check is off.
    appEnv.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    appEnv.insert(QStringLiteral("HOME"), home.path());
    app.setProcessEnvironment(appEnv);
    app.start(QStringLiteral(ORVELLE_APP), {library(), QStringLiteral("--print-library")});
    ASSERT_TRUE(app.waitForFinished(60000));
    // gtest builds the message only when the check fails, so on success the error output is still
    // unread for the next line.
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    EXPECT_TRUE(app.readAllStandardError().contains("The download queue is run by orvelle download"));
#endif
    ASSERT_TRUE(owner.waitForFinished(60000));
    ASSERT_EQ(owner.exitCode(), 0) << owner.readAllStandardError().toStdString();

    const auto tasks = DownloadTask::decode(orvelle({QStringLiteral("queue"), QStringLiteral("--json")}).out);
    ASSERT_TRUE(tasks && tasks->size() == 1);
    QFile placed(*tasks->first().path);
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(placed.readAll() == expected) << "the lesson is byte-identical to the source";
    QMap<QString, int> fetched;
    for (const QString& line : nginx->requests().filter(QStringLiteral("GET /demo-wave-1/HIDDEN2500-")))
        ++fetched[line.section(QLatin1Char(' '), 1, 1)];
    EXPECT_EQ(fetched.size(), 24);
    for (auto it = fetched.begin(); it != fetched.end(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " was fetched more than once";
}

// `orvelle download` killed with SIGKILL at random moments, ten times, then run to the end: every
// lesson is ready, the queue file always decodes, and every file is what the CDN holds.
TEST_F(DownloadCommandTest, SurvivesTenKillsInARow)
{
    const auto expected = slowCourse();
    ASSERT_FALSE(nginx->base().isEmpty()) << nginx->error().toStdString();
    const QStringList download{QStringLiteral("download"), QStringLiteral("demo-course-wave"), QStringLiteral("--library"), library()};

    // A fixed seed gives the same ten delays in every run of the test.
    QRandomGenerator random(20261214);
    int killedMidway = 0;
    for (int round = 0; round < 10; ++round) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ORVELLE_CLI), download);
        ASSERT_TRUE(process.waitForStarted());
        // Waits 50 to 749 ms, less than the 1.2 s or so the whole course takes. Later rounds have
        // less left to fetch, so up to two of the ten may end before their kill.
        QThread::msleep(50 + random.bounded(700));
        if (process.state() == QProcess::Running)
            ++killedMidway;
        process.kill();
        process.waitForFinished();
        // An early kill can come before the queue file is first written, so a missing file is
        // accepted but an unreadable one isn't.
        if (QFile::exists(queueFile())) {
            QFile file(queueFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(DownloadTask::decode(file.readAll())) << "round " << round;
        }
    }
    EXPECT_GE(killedMidway, 8) << "the kills landed while the queue ran";
    const Ran last = orvelle(download);
    ASSERT_EQ(last.status, 0) << last.err.toStdString();
    const auto tasks = DownloadTask::decode(orvelle({QStringLiteral("queue"), QStringLiteral("--json")}).out);
    ASSERT_TRUE(tasks);
    EXPECT_EQ(tasks->size(), 3);
    for (const DownloadTask& t : *tasks) {
        EXPECT_EQ(t.state, DownloadState::Ready);
        QFile file(*t.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << t.path->toStdString();
        EXPECT_EQ(file.readAll(), expected.value(t.uuid)) << t.uuid.toStdString();
    }
    // Exactly three files means the killed runs left no second copy or partial file beside the
    // lessons.
    const QStringList lessons = QDir(library() + QStringLiteral("/Courses/top/Wave Control (Top)")).entryList(QDir::Files);
    EXPECT_EQ(lessons.size(), 3) << lessons.join(QLatin1Char(',')).toStdString();
}

// Ctrl-C pauses the run cleanly; the same command resumes it.
TEST_F(DownloadCommandTest, InterruptPausesAndTheSameCommandResumes)
{
    const auto expected = slowCourse();
    ASSERT_FALSE(nginx->base().isEmpty()) << nginx->error().toStdString();
    const QStringList download{QStringLiteral("download"), QStringLiteral("demo-course-wave"), QStringLiteral("--library"), library()};
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ORVELLE_CLI), download);
    ASSERT_TRUE(process.waitForStarted());
    // Long enough for the queue to be running, and well short of the 1.2 s or so the course needs.
    QThread::msleep(400);
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(30000));
    // 130 is 128 plus 2, the number of SIGINT, as shells report an interrupted command. The
    // process has to return it itself after saving its state.
    EXPECT_EQ(process.exitCode(), 130) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(process.readAllStandardError().contains("paused; run the same command again to resume"));
    QFile file(queueFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto paused = DownloadTask::decode(file.readAll());
    ASSERT_TRUE(paused);
    int pausedCount = 0;
    for (const DownloadTask& t : *paused)
        pausedCount += t.state == DownloadState::Paused;
    // How many lessons are done by the interrupt depends on timing, so only one paused lesson is
    // required.
    EXPECT_GE(pausedCount, 1);

    const Ran resumed = orvelle(download);
    ASSERT_EQ(resumed.status, 0) << resumed.err.toStdString();
    const auto tasks = DownloadTask::decode(orvelle({QStringLiteral("queue"), QStringLiteral("--json")}).out);
    ASSERT_TRUE(tasks);
    // Still three tasks: the second run has to take up the paused ones and not add the lessons
    // again.
    ASSERT_EQ(tasks->size(), 3);
    for (const DownloadTask& t : *tasks) {
        QFile placed(*t.path);
        ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
        EXPECT_EQ(placed.readAll(), expected.value(t.uuid));
    }
}

} // namespace
