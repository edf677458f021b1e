#include "planning/DownloadName.h"

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

struct ParseCase
{
    const char* fileName;
    const char* title;
    std::optional<QString> id;
    std::optional<qint64> number;
    std::optional<QString> quality;
};

std::optional<QString> s(const char* text)
{
    return QString::fromUtf8(text);
}

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.fileName << '"';
}

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, ReadsTheName)
{
    const ParseCase& c = GetParam();
    const DownloadName name = DownloadName::parse(QString::fromUtf8(c.fileName));
    EXPECT_EQ(name.title, QString::fromUtf8(c.title)) << c.fileName;
    EXPECT_EQ(name.id, c.id) << c.fileName;
    EXPECT_EQ(name.number, c.number) << c.fileName;
    EXPECT_EQ(name.quality, c.quality) << c.fileName;
}

INSTANTIATE_TEST_SUITE_P(
    DownloadName, ParseTable,
    ::testing::Values(
        ParseCase{"07 - Wave Management 1080p.ts", "Wave Management", {}, 7, s("1080p")},
        ParseCase{"07-Wave Management 1080P.mp4", "Wave Management", {}, 7, s("1080p")},
        ParseCase{"Wave Management [Ab12cd34] 720p.mov", "Wave Management", s("ab12cd34"), {}, s("720p")},
        // Fits both forms: the bracketed one wins.
        ParseCase{"03 - Wave Management [abcdef12] 1080p.ts", "03 - Wave Management", s("abcdef12"), {}, s("1080p")},
        ParseCase{"Wave Management [abc] 1080p.ts", "Wave Management [abc] 1080p", {}, {}, {}},
        ParseCase{"Wave Management 1080p.ts", "Wave Management 1080p", {}, {}, {}},
        // An empty title falls back to the whole base name.
        ParseCase{"03 - 1080p.ts", "03 - 1080p", {}, 3, s("1080p")},
        ParseCase{"[abcdef] 480p.ts", "[abcdef] 480p", s("abcdef"), {}, s("480p")},
        // Too large for 64 bits: no number, the rest still from the numbered form.
        ParseCase{"99999999999999999999 - Huge 720p.ts", "Huge", {}, {}, s("720p")},
        ParseCase{"9223372036854775807 - Max 720p.ts", "Max", {}, 9223372036854775807LL, s("720p")},
        // Digits of another script match the pattern but are not a number.
        ParseCase{"\xd9\xa3 - Arabic digit 720p.ts", "Arabic digit", {}, {}, s("720p")},
        ParseCase{"12 - Title 10800p.ts", "12 - Title 10800p", {}, {}, {}},
        ParseCase{"1 - Spaced   title   2160p.m2ts", "Spaced   title", {}, 1, s("2160p")},
        ParseCase{"no extension", "no extension", {}, {}, {}},
        ParseCase{"archive.tar.ts", "archive.tar", {}, {}, {}},
        ParseCase{".ts", ".ts", {}, {}, {}},
        ParseCase{"", "", {}, {}, {}},
        ParseCase{"Über Führung [ABCDEF123456] 1440p.mp4", "Über Führung", s("abcdef123456"), {}, s("1440p")},
        ParseCase{"Title [abcdef1234567] 720p.ts", "Title [abcdef1234567] 720p", {}, {}, {}}));

TEST(DownloadName, PlayableExtensionsIgnoreCase)
{
    for (const char* name : {"a.mp4", "a.M4V", "a.mov", "a.Ts", "a.m2ts"})
        EXPECT_TRUE(DownloadName::isPlayable(QString::fromLatin1(name))) << name;
    for (const char* name : {"a.txt", "a.jpg", "mp4", ".ts.icloud", "a.mp4.part", "a.", "a.tsx"})
        EXPECT_FALSE(DownloadName::isPlayable(QString::fromLatin1(name))) << name;
}

} // namespace
