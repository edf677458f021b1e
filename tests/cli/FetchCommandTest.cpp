#include "catalogue/DemoSite.h"
#include "support/Nginx.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <set>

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

// Parts whole on disk in a lesson's job folder: those its joined file holds (its record and its
// size log say how far it got) and the part files waiting for a gap.
std::set<int> partsOnDisk(const QDir& job, int parts)
{
    std::set<int> on;
    int joined = 0;
    QFile record(job.filePath(QStringLiteral("merged-%1.ts.joined").arg(parts)));
    if (record.open(QIODevice::ReadOnly))
        joined = QJsonDocument::fromJson(record.readAll()).object().value(QLatin1String("parts")).toInt();
    QFile log(job.filePath(QStringLiteral("merged-%1.ts.log").arg(parts)));
    if (log.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : log.readAll().split('\n'))
            joined = std::max(joined, line.split(' ').first().toInt());
    }
    for (int n = 1; n <= joined; ++n)
        on.insert(n);
    for (const QString& name : job.entryList({QStringLiteral("?????.ts")}, QDir::Files))
        on.insert(name.left(5).toInt());
    return on;
}

// A fetch killed with SIGKILL twice mid-lesson and run to the end asks the CDN for none of the parts
// it had on disk at each kill, and places the same bytes an uninterrupted download gives.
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
    // About a quarter of a second per part, so the kills land mid-lesson.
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
    const QRegularExpression partRequest(QStringLiteral("^GET /demo-wave-1/HIDDEN2500-(\\d+)\\.ts"));

    for (const int share : {3, 2}) { // killed with a third of the parts on disk, then with half
        const qsizetype before = nginx.requests().size();
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(QStringLiteral(ORVELLE_CLI), fetch);
        QElapsedTimer waited;
        waited.start();
        while (int(partsOnDisk(job, parts).size()) < parts / share && waited.elapsed() < 60000 && run.state() != QProcess::NotRunning)
            QThread::msleep(10);
        run.kill(); // SIGKILL
        run.waitForFinished();
        const std::set<int> onDisk = partsOnDisk(job, parts);
        ASSERT_GE(int(onDisk.size()), parts / share);
        ASSERT_LT(int(onDisk.size()), parts) << "the kill came after the lesson was fetched";
        EXPECT_FALSE(QFileInfo::exists(job.filePath(QStringLiteral("merged-%1.ts").arg(parts))));
        QStringList fetched = nginx.requests().mid(before).filter(partRequest);
        EXPECT_LE(fetched.size(), parts) << "no part asked twice within one run";

        // The next run asks for none of the parts on disk.
        const qsizetype resumedAt = nginx.requests().size();
        QProcess next;
        next.setProcessEnvironment(env);
        next.start(QStringLiteral(ORVELLE_CLI), fetch);
        while (nginx.requests().size() == resumedAt && next.state() != QProcess::NotRunning)
            QThread::msleep(5);
        QThread::msleep(300);
        next.kill();
        next.waitForFinished();
        for (const QString& request : nginx.requests().mid(resumedAt).filter(partRequest)) {
            const int n = partRequest.match(request).captured(1).toInt();
            EXPECT_FALSE(onDisk.count(n)) << "fetched again: part " << n;
        }
    }

    // The size log's last line torn, as a short write leaves it (a full disk, a power cut): the
    // lesson is still placed whole.
    const QString log = job.filePath(QStringLiteral("merged-%1.ts.log").arg(parts));
    ASSERT_GT(QFileInfo(log).size(), 3);
    ASSERT_TRUE(QFile::resize(log, QFileInfo(log).size() - 3));
    QProcess last;
    last.setProcessEnvironment(env);
    last.start(QStringLiteral(ORVELLE_CLI), fetch);
    ASSERT_TRUE(last.waitForFinished(120000));
    ASSERT_EQ(last.exitCode(), 0) << last.readAllStandardError().toStdString();
    const QString placed = QString::fromUtf8(last.readAllStandardOutput().trimmed());
    QFile file(placed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << placed.toStdString();
    EXPECT_EQ(file.readAll(), whole);
    EXPECT_FALSE(job.exists()) << "the job folder goes with the placed lesson";
}

} // namespace
