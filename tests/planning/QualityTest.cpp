#include "planning/PreferencesStore.h"
#include "planning/QualityPlan.h"
#include "planning/QualityTier.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

QStringList l(std::initializer_list<const char*> labels)
{
    QStringList out;
    for (const char* label : labels)
        out << QString::fromUtf8(label);
    return out;
}

// The table runs from an ordinary match to fallbacks. Labels are compared by text without regard
// to case, and the result keeps the published spelling: a request for 2160P gives 2160p.
TEST(QualityPlan, PicksTheFirstPublishedLabelOfTheLadder)
{
    struct Case
    {
        std::optional<QString> requested;
        QStringList priority;
        QStringList available;
        std::optional<QString> expected;
    };
    const QStringList user = l({"1080p", "720p", "4K", "2160p"});
    // In the third row 4K does not match 2160p although both have height 2160, so 1080p wins. In
    // the fourth nothing preferred is published, and the rest of the ladder leads to 720p.
    const Case cases[] = {
        {std::nullopt, user, l({"720p", "2160p"}), QStringLiteral("720p")},
        {QStringLiteral("2160P"), user, l({"720p", "2160p"}), QStringLiteral("2160p")},
        {std::nullopt, l({"4K", "1080p"}), l({"2160p", "1080p"}), QStringLiteral("1080p")},
        {std::nullopt, l({"1080p"}), l({"720p"}), QStringLiteral("720p")},
        {std::nullopt, user, {}, std::nullopt},
        // Only labels with surrounding spaces fail to match: then the highest published one wins,
        // and a label with a leading space has no height, so the first stays first.
        {std::nullopt, user, l({" 720p ", " 1080p "}), QStringLiteral(" 720p ")},
        {std::nullopt, user, l({"720p ", "1080p "}), QStringLiteral("1080p ")},
        {std::nullopt, l({"1080p"}), l({"1080P"}), QStringLiteral("1080P")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QualityPlan::pick(c.requested, c.priority, c.available), c.expected) << c.available.join(QLatin1Char(',')).toStdString();
}

TEST(QualityPlan, LadderTrimsAndDropsRepeats)
{
    EXPECT_EQ(QualityPlan::ladder(QStringLiteral(" 1080p "), l({"1080P", "", "720p"}), {}), l({"1080p", "720p", "2160p"}));
    // The user's 480p leads, then the published labels from the highest down, 1440p and 720p, then
    // the known tiers not yet listed, 2160p and 1080p.
    EXPECT_EQ(QualityPlan::ladder(std::nullopt, l({"480p"}), l({"720p", "1440p"})), l({"480p", "1440p", "720p", "2160p", "1080p"}));
    EXPECT_EQ(QualityPlan::knownLabels(l({"480p", "1080p"})), l({"2160p", "1080p", "720p", "480p"}));
}

TEST(QualityTier, HeightsAndLabels)
{
    EXPECT_EQ(QualityTier::heightOf(QStringLiteral("4K")), 2160);
    EXPECT_EQ(QualityTier::heightOf(QStringLiteral("1440p")), 1440);
    // Zero stands for a label with no readable height, so it sorts below the real ones.
    EXPECT_EQ(QualityTier::heightOf(QStringLiteral("HD")), 0);
    EXPECT_EQ(QualityTier::byLabel(QStringLiteral("1080P"))->id, 2500);
    // 480p is usable as a label in a ladder, yet has no tier of its own.
    EXPECT_FALSE(QualityTier::byLabel(QStringLiteral("480p")));
}

TEST(PreferencesStore, LoadsDefaultsSavesAndReadsStrictly)
{
    orvelle::testing::TempDir dir;
    const QString path = dir / QStringLiteral("data/preferences.json");
    {
        PreferencesStore fresh(path);
        EXPECT_EQ(fresh.qualityPriority(), l({"1080p", "720p", "4K", "2160p"}));
        EXPECT_EQ(fresh.videoFit(), PreferencesStore::VideoFit::Fit);
        fresh.setQualityPriority(l({"720p", " 720P", "2160p"}));
        fresh.setVideoFit(PreferencesStore::VideoFit::Fill);
        fresh.moveQuality(0, 1);
        EXPECT_EQ(fresh.audioOutput(), QString());
        fresh.setAudioOutput(QStringLiteral("pulse/alsa_output.usb-headset"));
    }
    PreferencesStore reread(path);
    EXPECT_EQ(reread.qualityPriority(), l({"2160p", "720p", "1080p"}));
    EXPECT_EQ(reread.videoFit(), PreferencesStore::VideoFit::Fill);
    EXPECT_EQ(reread.audioOutput(), QStringLiteral("pulse/alsa_output.usb-headset"));

    struct Case
    {
        const char* json;
        QStringList order;
    };
    const Case cases[] = {
        {R"({"qualityPriority":[]})", l({"1080p", "720p", "4K", "2160p"})},
        {R"({"qualityPriority":["  ", "720p"]})", l({"720p", "2160p", "1080p"})},
        {R"({"qualityPriority":["720p", 3]})", l({"1080p", "720p", "4K", "2160p"})},
        {R"({"qualityPriority":["720p"],"videoFit":"stretch"})", l({"1080p", "720p", "4K", "2160p"})},
        {R"({"qualityPriority":["720p"],"audioOutput":7})", l({"1080p", "720p", "4K", "2160p"})},
        {"{broken", l({"1080p", "720p", "4K", "2160p"})},
    };
    for (const Case& c : cases) {
        dir.write(QStringLiteral("case.json"), QByteArray(c.json));
        EXPECT_EQ(PreferencesStore(dir / QStringLiteral("case.json")).qualityPriority(), c.order) << c.json;
    }
    // A file that did not decode is replaced at the next save.
    PreferencesStore broken(dir / QStringLiteral("case.json"));
    broken.resetQualityPriority();
    QFile file(dir / QStringLiteral("case.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(R"({"qualityPriority":["1080p","720p","4K","2160p"],"videoFit":"fit"})"));
}

} // namespace
