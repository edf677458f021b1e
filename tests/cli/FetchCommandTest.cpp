#include "catalogue/DemoSite.h"
#include "support/Nginx.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// `orvelle fetch` places a demo lesson in the library layout under its catalogue name, and the scan
// shows it; an unknown lesson is a one-line error.
TEST(FetchCommand, PlacesADemoLessonThatTheScanShows)
{
    orvelle::testing::TempDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        env.insert(QString::fromLatin1(variable), home / QString::fromLatin1(variable).toLower());
    env.remove(QStringLiteral("ORVELLE_FIRESTORE_ENDPOINT"));
    auto orvelle = [&env](const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ORVELLE_CLI), arguments);
        process.waitForFinished(120000);
        return std::tuple{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    };
    const QString library = home / QStringLiteral("library");
    const auto [status, out, err] = orvelle({QStringLiteral("fetch"), QStringLiteral("demo-roam-2"), QStringLiteral("--library"), library});
    ASSERT_EQ(status, 0) << err.toStdString();
    EXPECT_EQ(out.trimmed(), (library + QStringLiteral("/Courses/mid/Roaming (Mid)/2 - Side Lane Pressure 1080p.ts")).toUtf8());
    EXPECT_GT(QFile(QString::fromUtf8(out.trimmed())).size(), 1000);

    const auto [scanStatus, scanOut, scanErr] = orvelle({QStringLiteral("scan"), library});
    ASSERT_EQ(scanStatus, 0) << scanErr.toStdString();
    EXPECT_TRUE(scanOut.contains("Roaming (Mid)")) << scanOut.toStdString();
    EXPECT_TRUE(scanOut.contains("Side Lane Pressure"));

    const auto [missingStatus, missingOut, missingErr] =
        orvelle({QStringLiteral("fetch"), QStringLiteral("no-such-lesson"), QStringLiteral("--library"), library});
    EXPECT_EQ(missingStatus, 1);
    EXPECT_TRUE(missingErr.startsWith("orvelle: ")) << missingErr.toStdString();
}

// A fetch killed with SIGKILL mid-lesson and run again asks the CDN for none of the parts it had
// on disk, and places the same bytes an uninterrupted download gives.
TEST(FetchCommand, AKilledFetchResumesWithoutFetchingItsPartsAgain)
{
    orvelle::testing::TempDir home;
    QByteArray whole;
    QByteArray playlist = "#EXTM3U\n";
    const int parts = 96;
    for (int n = 1; n <= parts; ++n) {
        QByteArray part(16000 + 37 * n, char('A' + n % 26));
        part.prepend("part " + QByteArray::number(n));
        home.write(QStringLiteral("cdn/demo-wave-1/HIDDEN2500-%1.ts").arg(n, 5, 10, QLatin1Char('0')), part);
        whole += part;
        playlist += "#EXTINF:10,\nHIDDEN2500-" + QByteArray::number(n).rightJustified(5, '0') + ".ts\n";
    }
    home.write(QStringLiteral("cdn/demo-wave-1/HIDDEN2500.m3u8"), playlist);
    // About a quarter of a second per part, so the kill lands mid-lesson.
    orvelle::testing::Nginx nginx(home / QStringLiteral("cdn"), "sendfile off; output_buffers 1 4k; limit_rate 64k;");
    ASSERT_FALSE(nginx.base().isEmpty()) << nginx.error().toStdString();
    orvelle::DemoSite site; // the catalogue; the parts come from nginx

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        env.insert(QString::fromLatin1(variable), home / QString::fromLatin1(variable).toLower());
    env.insert(QStringLiteral("ORVELLE_FIRESTORE_ENDPOINT"), site.settings().firestoreEndpoint);
    env.insert(QStringLiteral("ORVELLE_API_KEY"), site.settings().apiKey);
    env.insert(QStringLiteral("ORVELLE_CDN_BASE"), nginx.base() + QLatin1Char('/'));
    const QString library = home / QStringLiteral("library");
    const QStringList fetch{QStringLiteral("fetch"), QStringLiteral("demo-wave-1"), QStringLiteral("--library"), library};
    const QDir job(home / QStringLiteral("xdg_cache_home/orvelle-local/downloads/demo-wave-1"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(ORVELLE_CLI), fetch);
    QElapsedTimer waited;
    waited.start();
    while (job.entryList({QStringLiteral("*.ts")}, QDir::Files).size() < parts / 3 && waited.elapsed() < 60000 &&
           first.state() != QProcess::NotRunning)
        QThread::msleep(10);
    first.kill(); // SIGKILL
    first.waitForFinished();
    const QStringList onDisk = job.entryList({QStringLiteral("*.ts")}, QDir::Files);
    ASSERT_GE(onDisk.size(), parts / 3);
    ASSERT_LT(onDisk.size(), parts) << "the kill came after the lesson was fetched";
    const qsizetype before = nginx.requests().size();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(ORVELLE_CLI), fetch);
    ASSERT_TRUE(second.waitForFinished(120000));
    ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    const QString placed = QString::fromUtf8(second.readAllStandardOutput().trimmed());
    QFile file(placed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << placed.toStdString();
    EXPECT_EQ(file.readAll(), whole);

    const QStringList again = nginx.requests().mid(before);
    for (const QString& name : onDisk) {
        const QString path = QStringLiteral("GET /demo-wave-1/HIDDEN2500-") + name;
        EXPECT_TRUE(again.filter(path).isEmpty()) << "fetched again: " << path.toStdString();
    }
    EXPECT_LE(again.filter(QRegularExpression(QStringLiteral("^GET /demo-wave-1/HIDDEN2500-\\d+\\.ts"))).size(), parts - onDisk.size() + 8)
        << "at most the parts in flight at the kill are fetched twice";
}

} // namespace
