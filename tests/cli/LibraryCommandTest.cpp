/*
 * Runs the orvelle program through runCli and judges it by exit status, standard output and
 * standard error. The library test is one sequence: each run starts from the choice the run before
 * it saved, so choose, show, refuse and forget cannot change places. The prefs test does the same
 * with the quality order, which it sets, reads back in a second run and resets.
 */
#include "support/Cli.h"
#include "support/TempDir.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using orvelle::testing::runCli;

namespace {

// The test program's XDG folders are temporary, so the command works on a private library.
TEST(LibraryCommand, ChoosesRemembersAndForgets)
{
    orvelle::testing::TempDir dir;
    const QString outer = dir / QStringLiteral("Outer");
    // Outer holds nothing but Inner, and Inner holds the Videos tree, so choosing Outer has to
    // settle one level further down.
    QDir().mkpath(outer + QStringLiteral("/Inner/Videos/mid/Laning"));
    dir.write(QStringLiteral("Outer/Inner/Videos/mid/Laning/Clip.mp4"));

    const auto chosen = runCli({QStringLiteral("library"), QStringLiteral("choose"), outer});
    ASSERT_EQ(chosen.status, 0) << chosen.err.toStdString();
    // The escapes are the UTF-8 bytes of a middle dot and a right arrow. The text after the last
    // dot is left open.
    EXPECT_TRUE(chosen.out.startsWith("Outer \xc2\xb7 \xe2\x86\x92 Inner \xc2\xb7 2 folders read \xc2\xb7 ")) << chosen.out.toStdString();

    const auto shown = runCli({QStringLiteral("library"), QStringLiteral("--json")});
    ASSERT_EQ(shown.status, 0) << shown.err.toStdString();
    const QJsonObject state = QJsonDocument::fromJson(shown.out).object();
    EXPECT_EQ(state.value(QLatin1String("rootName")).toString(), QStringLiteral("Inner"));
    EXPECT_EQ(state.value(QLatin1String("savedKey")).toString(), QStringLiteral("library.bookmark"));
    EXPECT_EQ(state.value(QLatin1String("lessonCount")).toInteger(), 1);

    // Choosing another folder here would leave the lesson behind: refused, pointing at orvelle move.
    QDir().mkpath(dir / QStringLiteral("Other"));
    const auto elsewhere = runCli({QStringLiteral("library"), QStringLiteral("choose"), dir / QStringLiteral("Other")});
    EXPECT_EQ(elsewhere.status, 1);
    EXPECT_TRUE(elsewhere.err.contains("holds 1 lessons") || elsewhere.err.contains("holds 1 lesson")) << elsewhere.err.toStdString();
    EXPECT_TRUE(elsewhere.err.contains("orvelle move")) << elsewhere.err.toStdString();
    EXPECT_TRUE(QFile::exists(outer + QStringLiteral("/Inner/Videos/mid/Laning/Clip.mp4")));
    // A refusal must come before anything is written into the new folder.
    EXPECT_TRUE(QDir(dir / QStringLiteral("Other")).isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(runCli({QStringLiteral("library"), QStringLiteral("--json")}).out)
                  .object()
                  .value(QLatin1String("rootName")),
              QStringLiteral("Inner"));

    const auto forgotten = runCli({QStringLiteral("library"), QStringLiteral("forget"), QStringLiteral("--json")});
    ASSERT_EQ(forgotten.status, 0);
    const QJsonObject after = QJsonDocument::fromJson(forgotten.out).object();
    EXPECT_EQ(after.value(QLatin1String("rootName")).toString(), QStringLiteral("Orvelle Local"));
    // The key has to be present with a JSON null: for an absent key value() gives Undefined, and
    // isNull() is false for that.
    EXPECT_TRUE(after.value(QLatin1String("savedKey")).isNull());
    EXPECT_TRUE(QFile::exists(outer + QStringLiteral("/Inner/Videos/mid/Laning/Clip.mp4")));

    // Leaving out the folder is a usage error, status 2, while the refusal above is status 1.
    EXPECT_EQ(runCli({QStringLiteral("library"), QStringLiteral("choose")}).status, 2);
}

TEST(PrefsCommand, SetsAndResetsTheQualityOrder)
{
    const auto set = runCli({QStringLiteral("prefs"), QStringLiteral("quality"), QStringLiteral("720p"), QStringLiteral("4K")});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    // The two named qualities come first in the order given, and the rest follow. 4K and 2160p
    // share tier 4500 yet stay separate entries.
    EXPECT_EQ(set.out, QByteArray("720p  (tier 1500)\n4K  (tier 4500)\n2160p  (tier 4500)\n1080p  (tier 2500)\n"));
    // Without arguments the command prints the stored order, so equal output shows that the first
    // run saved it.
    EXPECT_EQ(runCli({QStringLiteral("prefs"), QStringLiteral("quality")}).out, set.out);
    const auto reset = runCli({QStringLiteral("prefs"), QStringLiteral("quality"), QStringLiteral("--reset")});
    EXPECT_TRUE(reset.out.startsWith("1080p"));
}

} // namespace
