/*
 * Runs the real command line program as a child process and checks its exit code and what it
 * prints. One test copies the settings printed by a running demo site into the environment of
 * later runs, then stops the site to see the cache answer. The other gives the program an
 * unreachable endpoint and searches both output streams for the key. Cache and config folders lie
 * in a temporary home, which the runs of one test share.
 */
#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

#include <gtest/gtest.h>

namespace {

struct Result
{
    int status;
    QByteArray out, err;
};

Result orvelleWith(const QProcessEnvironment& env, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ORVELLE_CLI), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// `orvelle demo-site` prints the settings that point the command line at it; once it is gone the
// cached catalogue still answers.
TEST(CatalogueCommand, ListsTheDemoSiteAndFallsBackToTheCache)
{
    orvelle::testing::TempDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home / QStringLiteral("cache"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home / QStringLiteral("config"));

    QProcess site;
    site.setProcessEnvironment(env);
    site.start(QStringLiteral(ORVELLE_CLI), {QStringLiteral("demo-site")});
    QByteArray printed;
    // The site keeps running, so its output is read until three whole lines have come instead of
    // waiting for it to end. Ten seconds of silence also end the loop.
    while (printed.count('\n') < 3 && site.waitForReadyRead(10000))
        printed += site.readAllStandardOutput();
    for (const QByteArray& line : printed.split('\n')) {
        if (!line.startsWith("export "))
            continue;
        // Skips the 7 characters of "export " and splits at the first '=', so `export A=b=c` sets
        // A to `b=c`.
        const QByteArray assignment = line.mid(7);
        env.insert(QString::fromUtf8(assignment.left(assignment.indexOf('='))),
                   QString::fromUtf8(assignment.mid(assignment.indexOf('=') + 1)));
    }
    ASSERT_TRUE(env.contains(QStringLiteral("ORVELLE_CDN_BASE"))) << printed.toStdString();

    const Result live = orvelleWith(env, {QStringLiteral("catalogue"), QStringLiteral("--kind"), QStringLiteral("course")});
    ASSERT_EQ(live.status, 0) << live.err.toStdString();
    EXPECT_TRUE(live.out.contains("Wave Control (Top)")) << live.out.toStdString();
    EXPECT_TRUE(live.out.contains("Roaming (Mid)"));
    // Left out by `--kind`, yet the cached run below finds it, so the cache has to hold more than
    // the filtered list.
    EXPECT_FALSE(live.out.contains("Ward Timings"));

    ::kill(pid_t(site.processId()), SIGTERM);
    ASSERT_TRUE(site.waitForFinished(10000));
    // Exit code 0 means the site handled SIGTERM and ended by itself.
    EXPECT_EQ(site.exitCode(), 0);
    const Result cached =
        orvelleWith(env, {QStringLiteral("catalogue"), QStringLiteral("--force"), QStringLiteral("--search"), QStringLiteral("ward")});
    ASSERT_EQ(cached.status, 0) << cached.err.toStdString();
    EXPECT_TRUE(cached.out.contains("Ward Timings"));
    EXPECT_FALSE(cached.out.contains("Wave Control"));
}

// The API key never appears in what the command line prints.
TEST(CatalogueCommand, NeverPrintsTheKey)
{
    orvelle::testing::TempDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home / QStringLiteral("cache"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home / QStringLiteral("config"));
    env.insert(QStringLiteral("ORVELLE_FIRESTORE_ENDPOINT"), QStringLiteral("http://127.0.0.1:9/firestore/v1/projects/p"));
    env.insert(QStringLiteral("ORVELLE_API_KEY"), QStringLiteral("AIzaSECRET-KEY-0123456789"));
    // Debug logging is on so that a key in a logged request would be caught as well as one in the
    // error message.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orvelle.*.debug=true"));
    const Result run = orvelleWith(env, {QStringLiteral("catalogue")});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.out.contains("SECRET") || run.err.contains("SECRET")) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("orvelle: ")) << run.err.toStdString();
}

} // namespace
