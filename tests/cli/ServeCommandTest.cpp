/*
 * Starts the serve command as a child process, fetches one of the playlists it announces and then
 * ends it with a signal. The whole round runs once for SIGTERM and once for SIGINT, each time with
 * a new process.
 */
#include "support/Cli.h"

#include <QProcess>

#include <csignal>

#include <gtest/gtest.h>

namespace {

// Prints one playlist URL per file at once (also into a pipe), serves them, and ends cleanly on a signal.
TEST(ServeCommand, PrintsUrlsServesAndStopsOnSignal)
{
    for (int signal : {SIGTERM, SIGINT}) {
        QProcess serve;
        serve.start(QStringLiteral(ORVELLE_CLI),
                    {QStringLiteral("serve"), QStringLiteral(ORVELLE_FIXTURES "/media/h264-aac.ts"),
                     QStringLiteral(ORVELLE_FIXTURES "/media/video-only.ts"), QStringLiteral("--seconds"), QStringLiteral("3")});
        ASSERT_TRUE(serve.waitForStarted());
        QByteArray out;
        // Output may arrive in pieces, so it is gathered until two lines are complete. Ten seconds
        // of silence end the loop, and the size check below then fails with what was read.
        while (out.count('\n') < 2 && serve.waitForReadyRead(10000))
            out += serve.readAllStandardOutput();
        const QList<QByteArray> urls = out.trimmed().split('\n');
        ASSERT_EQ(urls.size(), 2) << out.toStdString();
        EXPECT_NE(urls[0], urls[1]);
        for (const QByteArray& url : urls)
            EXPECT_TRUE(url.startsWith("http://127.0.0.1:") && url.endsWith("/index.m3u8")) << url.toStdString();

        QProcess curl;
        // With -f curl prints no body for an HTTP error, so the playlist check fails instead of
        // matching an error page.
        curl.start(QStringLiteral("curl"), {QStringLiteral("-sf"), QString::fromUtf8(urls[0])});
        ASSERT_TRUE(curl.waitForFinished(10000));
        EXPECT_TRUE(curl.readAllStandardOutput().startsWith("#EXTM3U\n"));

        ::kill(pid_t(serve.processId()), signal);
        ASSERT_TRUE(serve.waitForFinished(10000));
        // A process killed by an unhandled signal reports CrashExit, so NormalExit shows that
        // serve caught it and shut itself down.
        EXPECT_EQ(serve.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(serve.exitCode(), 0);
    }
    EXPECT_EQ(orvelle::testing::runCli({QStringLiteral("serve"), QStringLiteral("/no/such/file.ts")}).status, 1);
}

} // namespace
