#include "background/QueueOwner.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>

#include <gtest/gtest.h>

namespace {

struct AppRun
{
    int status = -1;
    QString out;
    QString err;
};

AppRun runApp(const QStringList& arguments, const QString& home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Qt Quick's caches outlive the window at exit; under the sanitizers only the leak check is off.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // Each run is its own app: another test's app must not take its folder as a second launch.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    QDir().mkpath(home + QStringLiteral("/run"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_VIDEOS_DIR"), home + QStringLiteral("/videos"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ORVELLE_APP), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The window loads and lists a library given on the command line.
TEST(App, ListsTheLibraryItWasGiven)
{
    orvelle::testing::TempDir home;
    const AppRun run = runApp({QStringLiteral(ORVELLE_FIXTURES "/library"), QStringLiteral("--print-library")}, home.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("library"));
    const qsizetype wave = lines.indexOf(QStringLiteral("Wave Control (Top)"));
    ASSERT_GE(wave, 0) << run.out.toStdString();
    EXPECT_EQ(lines.mid(wave + 1, 4), (QStringList{QStringLiteral("  Wave Basics"), QStringLiteral("  Freezing"),
                                                   QStringLiteral("  Slow Push"), QStringLiteral("  Bonus Q&A")}));
    EXPECT_TRUE(lines.contains(QStringLiteral("Commentaries")));
}

// With no folder, the app makes its own library folder with the three buckets and opens it.
TEST(App, FirstStartCreatesItsOwnFolder)
{
    orvelle::testing::TempDir home;
    const AppRun run = runApp({QStringLiteral("--print-library")}, home.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.split(QLatin1Char('\n')).first(), QStringLiteral("Orvelle Local"));
    for (const char* bucket : {"Courses", "Videos", "Commentaries"})
        EXPECT_TRUE(QDir(home / QStringLiteral("videos/Orvelle Local/") + QLatin1String(bucket)).exists()) << bucket;
}

} // namespace

namespace {

// A folder given once is remembered; when it disappears the app falls back to its own folder.
TEST(App, RemembersTheChosenFolderAcrossStarts)
{
    orvelle::testing::TempDir home;
    orvelle::testing::TempDir elsewhere;
    const QString library = elsewhere / QStringLiteral("My Lessons");
    QDir().mkpath(library + QStringLiteral("/Courses/top/Basics"));
    QFile lesson(library + QStringLiteral("/Courses/top/Basics/01 - Intro 1080p.ts"));
    ASSERT_TRUE(lesson.open(QIODevice::WriteOnly));
    lesson.write("ts");
    lesson.close();

    const AppRun first = runApp({library, QStringLiteral("--print-library")}, home.path());
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.startsWith(QStringLiteral("My Lessons\n"))) << first.out.toStdString();

    const AppRun second = runApp({QStringLiteral("--print-library")}, home.path());
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.startsWith(QStringLiteral("My Lessons\n"))) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("  Intro")));

    QDir(library).removeRecursively();
    const AppRun third = runApp({QStringLiteral("--print-library")}, home.path());
    ASSERT_EQ(third.status, 0) << third.err.toStdString();
    EXPECT_TRUE(third.out.startsWith(QStringLiteral("Orvelle Local\n"))) << third.out.toStdString();
}

// A folder given on the command line is opened, not filled: the lessons of the app's own folder
// stay where they are.
TEST(App, AFolderGivenIsOpenedWithoutMovingTheLessons)
{
    orvelle::testing::TempDir home;
    orvelle::testing::TempDir elsewhere;
    const QString own = home / QStringLiteral("videos/Orvelle Local/Courses/top/Basics/01 - Intro 1080p.ts");
    QDir().mkpath(QFileInfo(own).absolutePath());
    QFile lesson(own);
    ASSERT_TRUE(lesson.open(QIODevice::WriteOnly));
    lesson.write("ts");
    lesson.close();
    const QString opened = elsewhere / QStringLiteral("Opened");
    QDir().mkpath(opened + QStringLiteral("/Videos/mid"));
    elsewhere.write(QStringLiteral("Opened/Videos/mid/Clip.mp4"));

    ASSERT_EQ(runApp({QStringLiteral("--print-library")}, home.path()).status, 0);
    const AppRun run = runApp({opened, QStringLiteral("--print-library")}, home.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Opened\n"))) << run.out.toStdString();
    EXPECT_TRUE(QFile::exists(own)) << "the own folder's lesson was moved";
    EXPECT_FALSE(QFile::exists(opened + QStringLiteral("/Courses/top/Basics/01 - Intro 1080p.ts")));
}

// While `orvelle download` runs the queue, the app says so and leaves the queue alone.
TEST(App, LeavesTheQueueToTheProcessRunningIt)
{
    orvelle::testing::TempDir home;
    const QString queue = home / QStringLiteral("data/orvelle-local/downloads.json");
    auto owner = orvelle::QueueOwner::claim(queue, QStringLiteral("orvelle download"));
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<orvelle::QueueOwner>>(owner));
    const AppRun run = runApp({QStringLiteral("--print-library")}, home.path());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("The download queue is run by orvelle download (process "))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(queue));
}

} // namespace

namespace {

// A logout (SIGTERM or SIGHUP) or Ctrl-C ends the app as quitting does: it exits normally, its
// single-instance socket gone, instead of being killed mid-write.
TEST(App, EndsCleanlyOnTheSignalsOfALogout)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        orvelle::testing::TempDir home;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home / QStringLiteral("run"));
        QDir().mkpath(home / QStringLiteral("run"));
        QFile::setPermissions(home / QStringLiteral("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); // as runtime folders are
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_VIDEOS_DIR"), home / QStringLiteral("videos"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home / QStringLiteral("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home / QStringLiteral("data"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ORVELLE_APP), {QStringLiteral("--background")});
        ASSERT_TRUE(process.waitForStarted());
        // Up once it answers second launches.
        auto socket = [&] {
            return QDir(home / QStringLiteral("run")).entryList(QDir::System | QDir::Files).filter(QStringLiteral(".socket"));
        };
        for (int i = 0; i < 600 && socket().isEmpty() && process.state() == QProcess::Running; ++i)
            QThread::msleep(50);
        ASSERT_FALSE(socket().isEmpty()) << process.readAllStandardError().toStdString();
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(30000)) << signal;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "killed by signal " << signal;
        EXPECT_EQ(process.exitCode(), 0) << signal;
        EXPECT_TRUE(socket().isEmpty()) << signal;
    }
}

} // namespace
