#include "app/OrvelleLocalApp.h"
#include "background/BackgroundJournal.h"
#include "card/DebugReport.h"
#include "planning/PreferencesStore.h"
#include "planning/QualityPlan.h"
#include "screens/SettingsViewModel.h"

#include "library/LibraryStore.h"
#include "support/Wait.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::waitUntil;

TEST(LiveActivityReport, TheFirstRuleThatHoldsDecides)
{
    LiveActivityReport ready{.enabled = true,
                             .cards = {},
                             .extensionPresent = true,
                             .extensionVerified = true,
                             .extensionIdentifier = QStringLiteral("com.quellin.orvellelocal.widget"),
                             .extensionVersion = QStringLiteral("1.0 (1)"),
                             .appIdentifier = QStringLiteral("com.quellin.orvellelocal"),
                             .systemVersion = QStringLiteral("Linux 6"),
                             .error = std::nullopt};
    using Verdict = LiveActivityReport::Verdict;
    struct Case
    {
        std::function<void(LiveActivityReport&)> change;
        Verdict verdict;
    };
    for (const Case& c :
         {Case{[](LiveActivityReport&) {}, Verdict::Ready},
          Case{[](LiveActivityReport& r) { r.enabled = false, r.extensionPresent = false; }, Verdict::Off},
          Case{[](LiveActivityReport& r) { r.extensionPresent = false; }, Verdict::Missing},
          Case{[](LiveActivityReport& r) { r.extensionVerified = false; }, Verdict::Unverified},
          Case{[](LiveActivityReport& r) { r.extensionIdentifier = QStringLiteral("org.other.widget"); }, Verdict::ForeignWidget},
          Case{[](LiveActivityReport& r) { r.extensionIdentifier = r.appIdentifier; }, Verdict::Ready},
          Case{[](LiveActivityReport& r) { r.error = QString(); }, Verdict::Ready},
          Case{[](LiveActivityReport& r) { r.error = QStringLiteral("no host"); }, Verdict::Refused},
          Case{[](LiveActivityReport& r) { r.cards = {QStringLiteral("ended")}; }, Verdict::Live}}) {
        LiveActivityReport report = ready;
        c.change(report);
        EXPECT_EQ(report.verdict(), c.verdict) << report.facts().join(QLatin1Char('|')).toStdString();
    }
    LiveActivityReport foreign = ready;
    foreign.extensionIdentifier = QStringLiteral("org.other.widget");
    EXPECT_TRUE(foreign.sentence().contains(QStringLiteral("org.other.widget")));

    LiveActivityReport facts = ready;
    facts.cards = {QStringLiteral("ended")};
    facts.extensionVersion.reset();
    facts.error = QString();
    const QStringList lines = facts.facts();
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[1], QStringLiteral("Cards live: ended"));
    EXPECT_EQ(lines[2], QStringLiteral("Widget: installed, verified"));
    EXPECT_EQ(lines[4], QStringLiteral("Widget version: \u2014"));
    EXPECT_EQ(lines[7], QStringLiteral("Last refusal: "));
}

TEST(DebugReport, HeadingAndText)
{
    // Missing version and build fall back to 1.0 and 1.
    EXPECT_EQ(DebugReport::versionText({}, {}), QStringLiteral("1.0 (1)"));
    EXPECT_EQ(DebugReport::versionText(QStringLiteral("0.1.0"), QStringLiteral("7")), QStringLiteral("0.1.0 (7)"));
    DebugReport report{.app = QStringLiteral("1.0 (1)"),
                       .folder = QStringLiteral("This Computer \u203a Orvelle Local"),
                       .source = QStringLiteral("On this computer"),
                       .queued = 2,
                       .onDisk = QStringLiteral("12.0 MB"),
                       .activity = {},
                       .journal = {},
                       .limit = 240};
    const QStringList empty = report.text().split(QLatin1Char('\n'));
    // Four lines of heading, the eight facts and two lines of journal. The facts therefore start
    // at index 4 and the journal's heading stands at 4 + 8 = 12.
    ASSERT_EQ(empty.size(), 4 + 8 + 2);
    EXPECT_EQ(empty[0], QStringLiteral("Orvelle Local 1.0 (1)"));
    EXPECT_EQ(empty[1], QStringLiteral("Folder: This Computer \u203a Orvelle Local \u2014 On this computer"));
    EXPECT_EQ(empty[2], QStringLiteral("Queue: 2 in the queue \u00b7 12.0 MB on disk"));
    EXPECT_TRUE(empty[4].startsWith(QStringLiteral("  Cards allowed: ")));
    EXPECT_EQ(empty[12], QStringLiteral("Background queue (nothing recorded):"));
    EXPECT_EQ(empty[13], QStringLiteral("  (none)"));
    EXPECT_FALSE(report.text().endsWith(QLatin1Char('\n')));
    // Fills the journal to its limit. At exactly 240 lines the heading already says that older
    // ones were dropped, because the report sees only the lines it was given.
    for (int i = 0; i < 240; ++i)
        report.journal << QStringLiteral("line %1").arg(i);
    EXPECT_EQ(report.journalHeading(), QStringLiteral("Background queue (last 240 lines, older ones dropped)"));
    report.journal = {QStringLiteral("only")};
    EXPECT_EQ(report.journalHeading(), QStringLiteral("Background queue (1 line)"));
}

// The sheet on the real app object: the journal it lists and copies, the quality order, the
// library figures and the version.
TEST(SettingsViewModel, JournalCopyLogsAndQuality)
{
    OrvelleLocalApp app;
    BackgroundJournal::shared().clear();
    for (int i = 1; i <= 30; ++i)
        BackgroundJournal::shared().record(QStringLiteral("step %1").arg(i));
    SettingsViewModel vm;
    vm.setApp(&app);
    ASSERT_EQ(vm.journal().size(), 16);
    EXPECT_TRUE(vm.journal().first().endsWith(QStringLiteral("step 15")));
    EXPECT_TRUE(vm.journal().last().endsWith(QStringLiteral("step 30")));
    EXPECT_TRUE(vm.copied().isEmpty());

    vm.copyLogs();
    ASSERT_TRUE(waitUntil([&] { return !vm.copied().isEmpty(); })) << "the card host is asked off the window's thread";
    EXPECT_EQ(vm.copied(), QStringLiteral("Copied 30 lines to the clipboard."));
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Orvelle Local 1.0 (1)\n"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("Background queue (30 lines):\n")));
    EXPECT_TRUE(copied.endsWith(QStringLiteral("step 30")));
    EXPECT_EQ(vm.journal().size(), 16);
    EXPECT_FALSE(vm.verdict().isEmpty());

    vm.clearJournal();
    EXPECT_TRUE(vm.journal().isEmpty());
    EXPECT_TRUE(BackgroundJournal::shared().recent(240).isEmpty());
    vm.refreshJournal();
    EXPECT_TRUE(vm.journal().isEmpty());
    vm.copyLogs();
    ASSERT_TRUE(waitUntil([&] { return vm.copied() == QStringLiteral("Copied 0 lines to the clipboard."); }));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("Background queue (nothing recorded):\n  (none)")));

    const QStringList defaults = QualityPlan::ladder(std::nullopt, QualityPlan::defaultPriority(), {});
    app.prefs()->setQualityPriority({QStringLiteral("480p"), QStringLiteral("720p")});
    EXPECT_EQ(vm.quality(), QStringLiteral("480p"));
    vm.resetQuality();
    EXPECT_EQ(app.prefs()->qualityPriority(), defaults);
    EXPECT_EQ(vm.quality(), defaults.first());
    vm.moveQuality(0, 1);
    EXPECT_EQ(app.prefs()->qualityPriority().at(1), defaults.first());
    EXPECT_EQ(PreferencesStore(app.prefs()->path()).qualityPriority(), app.prefs()->qualityPriority()) << "saved at once";
    EXPECT_EQ(vm.qualities().size(), app.prefs()->qualityPriority().size());

    EXPECT_EQ(vm.version(), QStringLiteral("1.0 (1)"));
    EXPECT_FALSE(vm.showForget()) << "the app's own folder is the library";
    EXPECT_TRUE(vm.canChoose());

    // While a chosen folder is examined: "Reading" with its name and no message, "Choose folder"
    // disabled, "Back to the app's folder" not.
    QTemporaryDir other;
    QDir(other.path()).mkpath(QStringLiteral("Videos"));
    app.open(other.path());
    EXPECT_EQ(vm.statusLabel(), QStringLiteral("Reading"));
    EXPECT_EQ(vm.statusValue(), QFileInfo(other.path()).fileName());
    EXPECT_TRUE(vm.message().isEmpty());
    EXPECT_FALSE(vm.canChoose());
    EXPECT_TRUE(vm.canForget());
    ASSERT_TRUE(waitUntil([&] { return !app.store()->preparing() && !app.store()->scanning(); }));
    EXPECT_TRUE(vm.statusLabel().isEmpty());
    EXPECT_TRUE(vm.canChoose());
    EXPECT_TRUE(vm.showForget()) << "another folder than the app's own";
    EXPECT_EQ(vm.folderName(), QFileInfo(other.path()).fileName());
    EXPECT_TRUE(vm.hasScan());
    EXPECT_EQ(vm.lessons(), QStringLiteral("0"));
}
