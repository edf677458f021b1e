// What a UPnP renderer is told and what its answers mean: times, speeds, and the item's description.
#include "platform/UpnpPlayer.h"

#include <gtest/gtest.h>

using namespace orvelle;

TEST(UpnpPlayer, ReadsAndWritesTheRenderersTimes)
{
    const struct
    {
        const char* text;
        std::optional<double> seconds;
    } cases[] = {
        {"0:00:00", 0.0},        {"0:01:05", 65.0},
        {"1:02:03.5", 3723.5},   {"00:00:07.250", 7.25},
        {"+0:00:10", 10.0},      {"0:00:10.1/2", 10.5},
        {"NOT_IMPLEMENTED", {}}, {"", {}},
        {"0:61:00", {}},         {"12", {}},
        {"0:00:10.1/0", 10.0},
    };
    for (const auto& c : cases) {
        const auto parsed = UpnpPlayer::parseTime(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.has_value(), c.seconds.has_value()) << c.text;
        if (parsed && c.seconds) {
            EXPECT_DOUBLE_EQ(*parsed, *c.seconds) << c.text;
        }
    }
    EXPECT_EQ(UpnpPlayer::formatTime(0), QStringLiteral("0:00:00"));
    EXPECT_EQ(UpnpPlayer::formatTime(3723.9), QStringLiteral("1:02:03"));
    EXPECT_EQ(UpnpPlayer::formatTime(-4), QStringLiteral("0:00:00"));
    EXPECT_EQ(UpnpPlayer::parseTime(UpnpPlayer::formatTime(4000)), 4000.0);
}

TEST(UpnpPlayer, SpeedsBesidesOneFromTheTransportsAllowedValues)
{
    EXPECT_EQ(UpnpPlayer::speedsFrom({QStringLiteral("1"), QStringLiteral(" vendor-defined ")}), QList<double>{});
    EXPECT_EQ(UpnpPlayer::speedsFrom({QStringLiteral("2"), QStringLiteral("1/2"), QStringLiteral("1"), QStringLiteral("1.5"),
                                      QStringLiteral("-2"), QStringLiteral("2")}),
              (QList<double>{0.5, 1.5, 2.0}));
}

TEST(UpnpPlayer, DescribesTheItemInDidlLite)
{
    CastItem item{QStringLiteral("Rooks & <Files>"),
                  QStringLiteral("Endgames"),
                  QStringLiteral("video/mp2t"),
                  QStringLiteral("http://10.0.0.2:4000/s/cast/t/poster.jpg"),
                  754,
                  123456789};
    const QString didl = UpnpPlayer::didl(item, QStringLiteral("http://10.0.0.2:4000/s/cast/a/lesson.ts"));
    EXPECT_TRUE(didl.contains(QLatin1String("<dc:title>Rooks &amp; &lt;Files&gt;</dc:title>"))) << didl.toStdString();
    EXPECT_TRUE(didl.contains(QLatin1String("<upnp:class>object.item.videoItem</upnp:class>")));
    EXPECT_TRUE(didl.contains(QLatin1String("<upnp:album>Endgames</upnp:album>")));
    EXPECT_TRUE(didl.contains(QLatin1String("http://10.0.0.2:4000/s/cast/t/poster.jpg")));
    EXPECT_TRUE(didl.contains(QLatin1String("protocolInfo=\"http-get:*:video/mp2t:*\"")));
    EXPECT_TRUE(didl.contains(QLatin1String("duration=\"0:12:34")));
    EXPECT_TRUE(didl.contains(QLatin1String("size=\"123456789\"")));
    EXPECT_TRUE(didl.contains(QLatin1String(">http://10.0.0.2:4000/s/cast/a/lesson.ts</res>")));
}
