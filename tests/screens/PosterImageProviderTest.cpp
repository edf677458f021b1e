/*
 * Resolves image ids against two fake sources, one for video frames and one for remote art, and
 * checks both the result and the exact sequence of requests. The fakes log each request and answer
 * from variables that the loop sets before each case, so one provider serves the whole table. An
 * expected request list that is too long or in another order fails even when a picture is found.
 */
#include "screens/PosterImageProvider.h"

#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

using namespace orvelle;

// Which source a picture comes from: a lesson's frame first, its catalogue image after; for a
// transport stream the other way round; a web address alone is a remote image.
TEST(PosterImageProvider, SourcesAreTriedInOrder)
{
    QStringList asked;
    // Captured by reference and read at call time, so a new value takes effect without building
    // the provider again. An empty optional means the source has nothing, which sends the provider
    // to its next choice.
    std::optional<QImage> frame;
    std::optional<QImage> art;
    PosterImageProvider provider(
        [&](const QString& file, int width) {
            asked << QStringLiteral("frame %1 %2").arg(file).arg(width);
            return frame;
        },
        [&](const QUrl& url) {
            asked << QStringLiteral("remote ") + url.toString();
            return art;
        });
    // An id is width/address/remote address. Percent-encoding turns the slashes inside both
    // addresses into %2F, leaving the two separators as the only slashes. The width 240 returns in
    // the log, as in "frame /lib/a.mp4 240".
    auto id = [](const char* url, const char* remote) {
        return QStringLiteral("240/") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(url))) + QLatin1Char('/') +
               QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(remote)));
    };
    const struct
    {
        const char* url;
        const char* remote;
        bool frame;
        bool art;
        // The ending is compared without regard to case, so a.TS is treated as a transport stream.
        // When both addresses are the same and the fetch fails, it is asked for twice.
        QStringList asked;
        bool found;
    } cases[] = {
        {"file:///lib/a b.mp4", "https://cdn/a.jpg", true, true, {QStringLiteral("frame /lib/a b.mp4 240")}, true},
        {"file:///lib/a.mp4",
         "https://cdn/a.jpg",
         false,
         true,
         {QStringLiteral("frame /lib/a.mp4 240"), QStringLiteral("remote https://cdn/a.jpg")},
         true},
        {"file:///lib/a.ts", "https://cdn/a.jpg", true, true, {QStringLiteral("remote https://cdn/a.jpg")}, true},
        {"file:///lib/a.TS",
         "https://cdn/a.jpg",
         true,
         false,
         {QStringLiteral("remote https://cdn/a.jpg"), QStringLiteral("frame /lib/a.TS 240")},
         true},
        {"file:///lib/a.ts", "", false, false, {QStringLiteral("frame /lib/a.ts 240")}, false},
        {"https://cdn/c.jpg",
         "https://cdn/c.jpg",
         false,
         false,
         {QStringLiteral("remote https://cdn/c.jpg"), QStringLiteral("remote https://cdn/c.jpg")},
         false},
        {"https://cdn/c.jpg", "", false, true, {QStringLiteral("remote https://cdn/c.jpg")}, true},
        {"", "file:///etc/passwd", true, true, {}, false}, // a file is never fetched as remote art
    };
    for (const auto& c : cases) {
        asked.clear();
        frame = c.frame ? std::optional(QImage(4, 4, QImage::Format_RGB32)) : std::nullopt;
        art = c.art ? std::optional(QImage(8, 8, QImage::Format_RGB32)) : std::nullopt;
        EXPECT_EQ(provider.resolve(id(c.url, c.remote)).has_value(), c.found) << c.url;
        EXPECT_EQ(asked, c.asked) << c.url;
    }
    // An id without the three parts gives no picture.
    EXPECT_FALSE(provider.resolve(QStringLiteral("nonsense")));
}
