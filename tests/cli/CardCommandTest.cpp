#include "background/BackgroundJournal.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// `orvelle card` prints what the settings' Copy logs puts on the clipboard: the card's verdict and
// its eight facts, the queue, and the journal's newest lines; `--json` the same as data. It only
// asks a running card host for its cards, and starts none.
TEST(CardCommand, PrintsTheCardsReportAndTheJournal)
{
    orvelle::testing::TempDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_VIDEOS_DIR", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(variable), home / QString::fromLatin1(variable).toLower());
    auto orvelle = [&env](const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ORVELLE_CLI), arguments);
        process.waitForFinished(60000);
        return std::pair{process.exitCode(), process.readAllStandardOutput()};
    };
    // A line in the journal the command reads (the journal's file lives in the data folder).
    orvelle::BackgroundJournal journal(home / QStringLiteral("xdg_data_home/orvelle-local/background-journal.txt"));
    journal.record(QStringLiteral("handed over 8 of 12 missing parts"));

    const auto [status, text] = orvelle({QStringLiteral("card")});
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(text.startsWith("Orvelle Local ")) << text.constData();
    EXPECT_TRUE(text.contains("Queue: 0 in the queue")) << text.constData();
    // The build's widget plug-in, its manifest intact, and no card.
    EXPECT_TRUE(text.contains("Live Activity: Everything the card needs is in place")) << text.constData();
    EXPECT_TRUE(text.contains("  Widget: installed, verified\n  Widget id: com.quellin.orvellelocal.widget\n")) << text.constData();
    EXPECT_TRUE(text.contains("handed over 8 of 12 missing parts")) << text.constData();

    const auto [jsonStatus, json] = orvelle({QStringLiteral("card"), QStringLiteral("--json")});
    ASSERT_EQ(jsonStatus, 0);
    const QJsonObject report = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(report.value(QLatin1String("facts")).toArray().size(), 8);
    EXPECT_EQ(report.value(QLatin1String("facts")).toArray().at(1).toString(), QStringLiteral("Cards live: none"));
    EXPECT_EQ(report.value(QLatin1String("queued")).toInt(), 0);
    ASSERT_EQ(report.value(QLatin1String("journal")).toArray().size(), 1);
    EXPECT_TRUE(
        report.value(QLatin1String("journal")).toArray().at(0).toString().endsWith(QStringLiteral("handed over 8 of 12 missing parts")));
    EXPECT_FALSE(QFileInfo::exists(home / QStringLiteral("xdg_runtime_dir/orvelle-card/socket"))) << "no host was started";
}

} // namespace
