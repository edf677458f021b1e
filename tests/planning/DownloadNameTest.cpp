/*
 * Checks how a download's file name is split into title, id, number and quality, and which names
 * count as playable. A table of hand-picked names fixes the expected parts, one row per rule or
 * boundary. A second, generated test compares parse() with parseWithPatterns() on 200000 made-up
 * names, so both readings have to change together.
 */
#include "planning/DownloadName.h"

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

// Holds a name and the parts expected from it. An empty optional means that the part must not be
// recognised, which differs from an empty text.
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

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. It shows the file name in failure output instead of raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.fileName << '"';
}

class ParseTable : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTable, ReadsTheName)
{
    const ParseCase& c = GetParam();
    const DownloadName name = DownloadName::parse(QString::fromUtf8(c.fileName));
    EXPECT_EQ(name.title, QString::fromUtf8(c.title)) << c.fileName;
    EXPECT_EQ(name.id, c.id) << c.fileName;
    EXPECT_EQ(name.number, c.number) << c.fileName;
    EXPECT_EQ(name.quality, c.quality) << c.fileName;
}

// Two forms are covered: a number, a dash, a title and a quality, or a title, a bracketed id and a
// quality. A quality without a number or an id stays in the title. Ids of 6 and 12 characters are
// accepted, while 3 and 13 are not; ids and qualities come back in lower case. Only the last
// extension is removed, and ".ts" counts as a name without one.
INSTANTIATE_TEST_SUITE_P(
    DownloadName, ParseTable,
    ::testing::Values(ParseCase{"07 - Wave Management 1080p.ts", "Wave Management", {}, 7, s("1080p")},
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
                      ParseCase{"no extension", "no extension", {}, {}, {}}, ParseCase{"archive.tar.ts", "archive.tar", {}, {}, {}},
                      ParseCase{".ts", ".ts", {}, {}, {}}, ParseCase{"", "", {}, {}, {}},
                      ParseCase{"Über Führung [ABCDEF123456] 1440p.mp4", "Über Führung", s("abcdef123456"), {}, s("1440p")},
                      ParseCase{"Title [abcdef1234567] 720p.ts", "Title [abcdef1234567] 720p", {}, {}, {}}));

TEST(DownloadName, PlayableExtensionsIgnoreCase)
{
    for (const char* name : {"a.mp4", "a.M4V", "a.mov", "a.Ts", "a.m2ts"})
        EXPECT_TRUE(DownloadName::isPlayable(QString::fromLatin1(name))) << name;
    // The last extension has to match as a whole: "a.mp4.part" and ".ts.icloud" end in something
    // else, "a.tsx" is longer than "ts", and "mp4" has no dot.
    for (const char* name : {"a.txt", "a.jpg", "mp4", ".ts.icloud", "a.mp4.part", "a.", "a.tsx"})
        EXPECT_FALSE(DownloadName::isPlayable(QString::fromLatin1(name))) << name;
}

} // namespace

namespace {

// The hand-written reading of ASCII names must agree with the patterns on every input.
TEST(DownloadName, FastPathAgreesWithThePatterns)
{
    // Holds the digits, brackets, dashes and blanks that the forms depend on, plus a non-ASCII
    // letter, so some names fall outside the ASCII reading.
    const QString alphabet = QStringLiteral("0123456789 -[]abcdefKzpP.x\t\u00e9");
    std::uint32_t seed = 12345;
    // The fixed seed makes every run produce the same names, so a failure can be repeated. The
    // multiplication wraps at 32 bits, and the shift drops the low bits, which vary least in such
    // a generator. The first call turns 12345 into 87628868, shifts it to 342300 and, with a bound
    // of 5, returns 0. The bound must not be 0.
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    const QStringList pieces{QStringLiteral("07"),
                             QStringLiteral(" - "),
                             QStringLiteral("-"),
                             QStringLiteral("[abcdef12]"),
                             QStringLiteral("[abcdefghijklm]"),
                             QStringLiteral(" 1080p"),
                             QStringLiteral("720P"),
                             QStringLiteral(" "),
                             QStringLiteral("Title"),
                             QStringLiteral("[abc]"),
                             QStringLiteral("12345p")};
    int bracketed = 0, numbered = 0;
    // Even rounds build a name in the order number, dash, middle, id and quality; odd rounds
    // string together up to 23 random pieces or single characters.
    for (int round = 0; round < 200000; ++round) {
        QString name;
        if (round % 2 == 0) {
            // Shaped like a lesson name, with every part varied or left out.
            auto pick = [&](std::initializer_list<const char*> options) {
                return QString::fromUtf8(options.begin()[next(std::uint32_t(options.size()))]);
            };
            name += pick({"", "7", "07", "123", "99999999999999999999"});
            name += pick({" - ", "-", " -", "- ", " ", "", "  -  "});
            for (std::uint32_t i = next(6); i > 0; --i)
                name += alphabet[qsizetype(next(std::uint32_t(alphabet.size())))];
            name += pick({"", " ", "  "});
            name += pick({"", "[abcdef12]", "[ABCDEF]", "[abc]", "[abcdefghijklm]", "]"});
            name += pick({"", " ", "\t"});
            name += pick({"1080p", "720P", "12345p", "08p", "1080", " 480p"});
            name += QStringLiteral(".mp4");
        }
        // Even rounds get length 0, so the loop below adds nothing to their finished name.
        const std::uint32_t length = round % 2 == 0 ? 0 : next(24);
        for (std::uint32_t i = 0; i < length; ++i) {
            if (next(3) == 0)
                name += pieces[qsizetype(next(std::uint32_t(pieces.size())))];
            else
                name += alphabet[qsizetype(next(std::uint32_t(alphabet.size())))];
        }
        if (round % 2 == 1)
            name += QStringLiteral(".ts");
        const DownloadName fast = DownloadName::parse(name);
        // Fatal, so the run stops at the first disagreement and prints that name alone.
        ASSERT_EQ(fast, DownloadName::parseWithPatterns(name)) << name.toStdString();
        bracketed += fast.id.has_value();
        // A quality without an id can only come from the numbered form. The number itself is no
        // guide, as it stays empty when it exceeds 64 bits.
        numbered += fast.quality && !fast.id;
    }
    // The generator must reach both forms often, or the comparison proves little.
    EXPECT_GT(bracketed, 500);
    EXPECT_GT(numbered, 500);
}

} // namespace
