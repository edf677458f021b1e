#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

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

    const auto [missingStatus, missingOut, missingErr] = orvelle({QStringLiteral("fetch"), QStringLiteral("no-such-lesson"),
                                                                  QStringLiteral("--library"), library});
    EXPECT_EQ(missingStatus, 1);
    EXPECT_TRUE(missingErr.startsWith("orvelle: ")) << missingErr.toStdString();
}

} // namespace
