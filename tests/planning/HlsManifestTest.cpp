/*
 * Checks how an HLS playlist text becomes a part count with a total duration, and how part names
 * and playlist addresses are read and built. Playlist texts are put together by a small helper, so
 * one list can be tried with different line endings. Refusal is an empty optional throughout, so
 * tables can hold good and bad inputs side by side.
 */
#include "planning/HlsManifest.h"

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// The ending follows the last line too, so a text built here closes with a line break.
QString lines(std::initializer_list<const char*> list, const char* end = "\n")
{
    QString out;
    for (const char* l : list)
        out += QString::fromUtf8(l) + QString::fromUtf8(end);
    return out;
}

TEST(HlsManifest, ReadsTheCdnShapeAndRefusesEverythingElse)
{
    const auto plain = {"#EXTM3U",      "#EXT-X-TARGETDURATION:10", "#EXTINF:10.0,", "HIDDEN2500-00001.ts",
                        "#EXTINF:4.5,", "HIDDEN2500-00002.ts",      "#EXT-X-ENDLIST"};
    // Two parts, 10.0 + 4.5 seconds.
    const HlsManifest::Listing expected{2, 14.5};
    EXPECT_EQ(HlsManifest::listing(lines(plain)), expected);
    EXPECT_EQ(HlsManifest::listing(lines(plain, "\r\n")), expected);
    // Header case, Unicode separators, a lone carriage return, vertical tab and form feed, padding
    // and a query must not change the result; the target duration and end tag are absent here, so
    // neither is required.
    EXPECT_EQ(HlsManifest::listing(QStringLiteral("#extm3u\u2028  #EXTINF:10.0,\t\u2029HIDDEN2500-00001.ts\r#EXTINF:4.5,\x0b"
                                                  "HIDDEN2500-00002.ts?v=2\x0c")),
              expected);
    struct Case
    {
        std::initializer_list<const char*> text;
        const char* why;
    };
    // Numbering must start at 1 and rise by one, and a positive duration must precede its part.
    const Case refused[] = {
        {{"#EXTINF:10,", "HIDDEN2500-00001.ts"}, "no header"},
        {{"#EXTM3U", "#EXTINF:1,", "HIDDEN2500-00001.ts", "#EXTINF:1,", "HIDDEN2500-00003.ts"}, "a part skipped"},
        {{"#EXTM3U", "#EXTINF:1,", "HIDDEN2500-00002.ts"}, "starting at 2"},
        {{"#EXTM3U", "#EXTINF:0,", "HIDDEN2500-00001.ts"}, "zero duration"},
        {{"#EXTM3U", "#EXTINF:abc,", "HIDDEN2500-00001.ts"}, "unreadable duration"},
        {{"#EXTM3U", "#EXTINF:1,", "HIDDEN2500-00001.ts", "#EXTINF:5,"}, "a duration without its part"},
        {{"#EXTM3U"}, "the header alone"},
        {{"#EXTM3U", "HIDDEN2500-00001.ts"}, "a part without a duration"},
    };
    for (const Case& c : refused)
        EXPECT_EQ(HlsManifest::listing(lines(c.text)), std::nullopt) << c.why;
}

TEST(HlsManifest, PartNumbersAndAddresses)
{
    struct Case
    {
        const char* uri;
        std::optional<qint64> n;
    };
    // Case, zero padding, a leading folder and a query don't matter; digits before the dash and
    // the .ts ending do.
    for (const Case& c :
         {Case{"HIDDEN2500-00001.ts", 1}, Case{"hidden2500-1.ts?v=2", 1}, Case{"lesson/HIDDEN1500-00012.ts", 12}, Case{"HIDDEN2500.ts", {}},
          Case{"HIDDEN-00001.ts", {}}, Case{"HIDDEN2500-00001.mp4", {}}, Case{"HIDDENab-00001.ts", {}}})
        EXPECT_EQ(HlsManifest::partNumber(QString::fromUtf8(c.uri)), c.n) << c.uri;
    EXPECT_EQ(HlsManifest::url(QStringLiteral("https://cdn.example.com/"), QStringLiteral("abc"), 2500),
              QStringLiteral("https://cdn.example.com/abc/HIDDEN2500.m3u8"));
    // A space in the identifier refuses the address instead of being escaped.
    EXPECT_EQ(HlsManifest::url(QStringLiteral("https://cdn.example.com/"), QStringLiteral("a b"), 2500), std::nullopt);
    EXPECT_EQ(HlsManifest::duration(u"  7.25 , title"), 7.25);
    // Number parsers commonly accept inf, which would make the total useless.
    EXPECT_EQ(HlsManifest::duration(u"inf"), std::nullopt);
}

} // namespace
