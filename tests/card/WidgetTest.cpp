#include "Brand.h"
#include "card/DebugReport.h"
#include "card/DownloadActivityAttributes.h"
#include "CardWidget.h"
#include "DownloadActivityAttributes.h"
#include "ExtensionCheckProvider.h"
#include "platform/InProcessActivityService.h"
#include "platform/WidgetManifest.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QPluginLoader>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using orvelle::testing::TempDir;
using AppState = orvelle::DownloadActivityAttributes::ContentState;
using WidgetState = orvelle::widget::DownloadActivityAttributes::ContentState;
namespace Brand = orvelle::widget::Brand;

namespace {

// The counts come in the order lessons left, parts done, parts total, bytes. The title is fixed,
// since the text checks below don't look at it.
WidgetState state(qint64 left, qint64 done, qint64 total, qint64 bytes, bool paused = false, std::optional<QString> course = std::nullopt,
                  std::optional<QString> timeLeft = std::nullopt)
{
    return {left, done, total, bytes, QStringLiteral("Wave \"Control\" — 2"), std::move(course), paused, std::move(timeLeft)};
}

// The app's encoding decodes in the widget's own copy, and the widget's in the app's: the same
// keys, in the same order, optionals left out when empty.
TEST(Widget, ReadsTheAppsRecordAndWritesTheSame)
{
    // The first record holds what an encoder could get wrong: quotes, a line break, a dash outside
    // ASCII and spaces around the time left. The second has zeros and empty optionals.
    for (const AppState& app : {AppState{2, 7, 9, 123456, QStringLiteral("Wave \"Control\"\n— 1"), QStringLiteral("Roaming"), true,
                                         QStringLiteral(" 2 min left ")},
                                AppState{0, 0, 0, 0, QStringLiteral("Downloads finished"), std::nullopt, false, std::nullopt}}) {
        const QByteArray bytes = app.encode();
        const auto widget = WidgetState::decode(bytes);
        ASSERT_TRUE(widget) << bytes.constData();
        EXPECT_EQ(widget->currentTitle, app.currentTitle);
        EXPECT_EQ(widget->currentCourse, app.currentCourse);
        EXPECT_EQ(widget->timeLeft, app.timeLeft);
        EXPECT_EQ(widget->paused, app.paused);
        EXPECT_EQ(widget->segmentsDone, app.segmentsDone);
        // Equal bytes are a stricter test than equal fields: a different key order or way of
        // escaping would fail here even if both sides could still read the text.
        EXPECT_EQ(widget->encode(), bytes) << "the same text, key for key";
        EXPECT_EQ(AppState::decode(widget->encode()), app);
    }
    EXPECT_EQ(WidgetState::decode("{\"lessonsLeft\":\"two\"}"), std::nullopt);
}

TEST(Widget, TextsOfTheCard)
{
    struct Percent
    {
        double fraction;
        const char* text;
    };
    // Halves round up, so 0.5% becomes 1% and 99.5% becomes 100%, while 0.25% falls to 0%. Values
    // outside 0 to 1 are held at the ends, and a fraction that is not a number reads as 0%.
    for (const Percent& p :
         {Percent{1.0 / 200, "1%"}, Percent{199.0 / 200, "100%"}, Percent{1.0 / 3, "33%"}, Percent{2.0 / 3, "67%"},
          Percent{1.0 / 400, "0%"}, Percent{1.25, "100%"}, Percent{-0.5, "0%"}, Percent{std::numeric_limits<double>::quiet_NaN(), "0%"}})
        EXPECT_EQ(Brand::percent(p.fraction), QString::fromLatin1(p.text)) << p.fraction;
    // 5 of 4 parts would be 125%, and 3 of 0 would be a division by zero; both still give a
    // percent that can be shown.
    EXPECT_EQ(Brand::percent(state(1, 5, 4, 0).fraction()), QStringLiteral("100%"));
    EXPECT_EQ(Brand::percent(state(1, 3, 0, 0).fraction()), QStringLiteral("0%"));

    // Only a count of one takes the singular, and zero bytes leave the size out altogether.
    EXPECT_EQ(Brand::detailLine(state(1, 1, 2, 0)), QStringLiteral("1 lesson left"));
    EXPECT_EQ(Brand::detailLine(state(0, 1, 2, 0)), QStringLiteral("0 lessons left"));
    // Sizes are decimal with one digit after the point, so 12,345,678 bytes give 12.3 MB. The time
    // left keeps its own leading space, hence the two spaces after the dot.
    EXPECT_EQ(Brand::detailLine(state(2, 1, 2, 12'345'678, false, std::nullopt, QStringLiteral(" 3 min left "))),
              QStringLiteral("2 lessons left \u00b7 12.3 MB \u00b7  3 min left "))
        << "the time left untrimmed";
    EXPECT_EQ(Brand::detailLine(state(2, 1, 2, 2'500'000'000)), QStringLiteral("2 lessons left \u00b7 2.5 GB"));
    // A pause replaces the whole line, even with a size and a time left at hand.
    EXPECT_EQ(Brand::detailLine(state(2, 1, 2, 5, true, QStringLiteral("C"), QStringLiteral("1 min left"))), QStringLiteral("Paused"));
    EXPECT_EQ(Brand::headerLine(state(2, 1, 2, 12'345'678, false, std::nullopt, QStringLiteral("1 min left"))),
              QStringLiteral("2 lessons left \u00b7 12.3 MB"))
        << "never the time left";
    EXPECT_EQ(Brand::headerLine(state(2, 1, 2, 1, true)), QStringLiteral("Paused"));

    // Unlike the detail line, the footnote trims the spaces around the time left.
    EXPECT_EQ(Brand::footnote(state(1, 0, 1, 0, false, QStringLiteral("Roaming"), QStringLiteral(" 3 min left "))),
              QStringLiteral("Roaming \u00b7 3 min left"));
    EXPECT_EQ(Brand::footnote(state(1, 0, 1, 0, false, std::nullopt, QStringLiteral("3 min left"))), QStringLiteral("3 min left"));
    // The em space and the tab count as spaces too. With no time left either, nothing remains to
    // show.
    EXPECT_EQ(Brand::footnote(state(1, 0, 1, 0, false, QStringLiteral("\u2003 \t"))), std::nullopt) << "spaces only: no footnote";
    // QString::trimmed() would strip these line breaks, so it can't stand in for the trimming used
    // here.
    EXPECT_EQ(Brand::footnote(state(1, 0, 1, 0, false, QStringLiteral("\nA\n"))), QStringLiteral("\nA\n")) << "line breaks stay";
}

// The check's provider: a placeholder and a snapshot dated now, a timeline of one entry that is
// never reloaded.
TEST(Widget, TheExtensionChecksTimelineHoldsOneEntryNeverReloaded)
{
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    // The lambda reads the variable by reference, so moving the time below changes what the
    // provider sees. The snapshot has to ask again and can't reuse the placeholder's date.
    const orvelle::widget::ExtensionCheckProvider provider([&now] { return now; });
    EXPECT_EQ(provider.placeholder().date, now);
    now = now.addSecs(60);
    std::optional<orvelle::widget::ExtensionCheckEntry> snapshot;
    // The callback has to run before snapshot() returns, because the result is checked straight
    // away. The same goes for the timeline.
    provider.snapshot([&](orvelle::widget::ExtensionCheckEntry entry) { snapshot = entry; });
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->date, now);
    std::optional<orvelle::widget::ExtensionCheckTimeline> timeline;
    provider.timeline([&](orvelle::widget::ExtensionCheckTimeline t) { timeline = t; });
    ASSERT_TRUE(timeline);
    ASSERT_EQ(timeline->entries.size(), 1);
    EXPECT_EQ(timeline->entries.first().date, now);
    EXPECT_EQ(timeline->policy, orvelle::widget::ExtensionCheckTimeline::Reload::Never);
}

// A copy of the built plug-in: whole, it is valid and loads; with one byte of it changed, or a file
// added, it is refused, and the diagnostics say the widget carries no valid signature.
TEST(Widget, ThePluginLoadsOnlyWhenItsManifestMatches)
{
    TempDir dir;
    const QString folder = dir / QStringLiteral("OrvelleLocalWidget");
    QDir().mkpath(folder);
    for (const QString& name : QDir(QStringLiteral(ORVELLE_WIDGET_DIR)).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELLE_WIDGET_DIR "/") + name, folder + QLatin1Char('/') + name));

    const orvelle::WidgetManifest whole = orvelle::WidgetManifest::read(folder);
    ASSERT_TRUE(whole.present);
    ASSERT_TRUE(whole.valid) << whole.problem.toStdString();
    EXPECT_EQ(whole.identifier, QStringLiteral("com.quellin.orvellelocal.widget"));

    QPluginLoader loader(whole.plugin);
    auto* widget = qobject_cast<CardWidget*>(loader.instance());
    ASSERT_TRUE(widget) << loader.errorString().toStdString();
    EXPECT_EQ(widget->identifier(), *whole.identifier);
    const QVariantMap card = widget->card(AppState{3, 7, 9, 0, QStringLiteral("Lesson"), std::nullopt, true, std::nullopt}.encode());
    EXPECT_EQ(card.value(QStringLiteral("header")).toString(), QStringLiteral("Paused"));
    EXPECT_EQ(card.value(QStringLiteral("percent")).toString(), QStringLiteral("78%"));
    EXPECT_EQ(card.value(QStringLiteral("icon")).toString(), QStringLiteral("pause.circle.fill"));
    EXPECT_EQ(card.value(QStringLiteral("compactIcon")).toString(), QStringLiteral("arrow.down.circle.fill"));
    EXPECT_FALSE(card.contains(QStringLiteral("footnote")));
    EXPECT_TRUE(widget->card("not a state").isEmpty());
    const QVariantMap check = widget->extensionCheck();
    EXPECT_EQ(check.value(QStringLiteral("families")).toStringList(), (QStringList{QStringLiteral("small"), QStringLiteral("medium")}));
    EXPECT_EQ(check.value(QStringLiteral("entries")).toList().size(), 1) << "one entry";
    EXPECT_EQ(check.value(QStringLiteral("reload")).toString(), QStringLiteral("never"));
    EXPECT_EQ(widget->layout(QStringLiteral("card")).scheme(), QStringLiteral("qrc"));
    EXPECT_TRUE(QFile::exists(QLatin1Char(':') + widget->layout(QStringLiteral("check")).path())) << "the layouts ship inside the plug-in";
    EXPECT_TRUE(widget->layout(QStringLiteral("island")).isEmpty());

    QFile library(whole.plugin);
    ASSERT_TRUE(library.open(QIODevice::ReadWrite));
    library.seek(library.size() / 2);
    const char byte = library.peek(1).at(0);
    library.write(QByteArray(1, char(byte ^ 0x5a)));
    library.close();
    const orvelle::WidgetManifest changed = orvelle::WidgetManifest::read(folder);
    EXPECT_TRUE(changed.present);
    EXPECT_FALSE(changed.valid);
    EXPECT_EQ(changed.problem, QStringLiteral("OrvelleLocalWidget.so does not match the manifest"));
    const orvelle::ManualClock clock;
    orvelle::InProcessActivityService cards(clock);
    const auto refused = orvelle::LiveActivityInspector::read(std::nullopt, &cards, QStringLiteral("com.quellin.orvellelocal"), &changed);
    EXPECT_EQ(refused.verdict(), orvelle::LiveActivityReport::Verdict::Unverified);
    EXPECT_TRUE(refused.sentence().contains(QStringLiteral("does not match the checksums of its manifest")))
        << refused.sentence().toStdString();
    const auto signedOne = orvelle::LiveActivityInspector::read(std::nullopt, &cards, QStringLiteral("com.quellin.orvellelocal"), &whole);
    EXPECT_EQ(signedOne.verdict(), orvelle::LiveActivityReport::Verdict::Ready);

    TempDir other;
    const QString extra = other / QStringLiteral("OrvelleLocalWidget");
    QDir().mkpath(extra);
    for (const QString& name : QDir(QStringLiteral(ORVELLE_WIDGET_DIR)).entryList(QDir::Files))
        QFile::copy(QStringLiteral(ORVELLE_WIDGET_DIR "/") + name, extra + QLatin1Char('/') + name);
    QFile added(extra + QStringLiteral("/helper.so"));
    ASSERT_TRUE(added.open(QIODevice::WriteOnly));
    added.write("x");
    added.close();
    EXPECT_FALSE(orvelle::WidgetManifest::read(extra).valid) << "a file the manifest does not list";
    EXPECT_FALSE(orvelle::WidgetManifest::read(dir / QStringLiteral("nowhere")).present);
}

} // namespace
