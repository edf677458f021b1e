#include "support/Cli.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using orvelle::testing::runCli;

namespace {

TEST(RemuxCommand, PrintsTheDurationOrTheFailure)
{
    orvelle::testing::TempDir dir;
    const QString out = dir / QStringLiteral("out.mp4");
    const auto ok = runCli({QStringLiteral("remux"), QStringLiteral(ORVELLE_FIXTURES "/media/video-only.ts"), out});
    ASSERT_EQ(ok.status, 0) << ok.err.toStdString();
    // Only the end of the line is compared, because what precedes the duration depends on the
    // temporary folder.
    EXPECT_TRUE(ok.out.endsWith(": 2.000 s\n")) << ok.out.toStdString();
    EXPECT_GT(QFile(out).size(), 1000);

    // A thousand bytes of "x" hold no readable video track, so the command must end with status 1
    // and leave no output file.
    const QString bad = dir.write(QStringLiteral("bad.ts"), QByteArray(1000, 'x'));
    const auto refused = runCli({QStringLiteral("remux"), bad, dir / QStringLiteral("bad.mp4")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.endsWith("orvelle: That file does not hold a video track this app can read.\n")) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir / QStringLiteral("bad.mp4")));
}

TEST(ExportCommand, CopiesOriginalsThenConvertedFiles)
{
    orvelle::testing::TempDir dir;
    const auto run = runCli({QStringLiteral("export"), QStringLiteral(ORVELLE_FIXTURES "/media/video-only.ts"), QStringLiteral("--to"),
                             dir / QStringLiteral("shared"), QStringLiteral("--convert")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // entryList sorts by name, which puts the mp4 first. The printed lines below keep the order of
    // the work instead: the original, then the converted file.
    EXPECT_EQ(QDir(dir / QStringLiteral("shared")).entryList(QDir::Files),
              (QStringList{QStringLiteral("video-only.mp4"), QStringLiteral("video-only.ts")}));
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("video-only.ts") && lines[1].endsWith("video-only.mp4"));
}

// Two lessons of one name (courses spelled "Laning" and "LANING") and a file of the user's by that
// name in the target: all three are there after, each under a name of its own, listed once each.
TEST(ExportCommand, NeverReplacesAFileAndNamesEachCopyOnce)
{
    orvelle::testing::TempDir dir;
    const QString name = QStringLiteral("01 - Wave Basics 1080p.ts");
    dir.write(QStringLiteral("library/Courses/mid/Laning/") + name, "first lesson");
    dir.write(QStringLiteral("library/Courses/mid/LANING/") + name, "second lesson");
    dir.write(QStringLiteral("shared/") + name, "the user's file");
    const auto run =
        runCli({QStringLiteral("export"), dir / QStringLiteral("library"), QStringLiteral("--to"), dir / QStringLiteral("shared")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QStringList contents;
    for (const QString& file : QDir(dir / QStringLiteral("shared")).entryList(QDir::Files)) {
        QFile f(dir / QStringLiteral("shared/") + file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        contents << QString::fromUtf8(f.readAll());
    }
    contents.sort();
    EXPECT_EQ(contents, (QStringList{QStringLiteral("first lesson"), QStringLiteral("second lesson"), QStringLiteral("the user's file")}));
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    EXPECT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_NE(lines.value(0), lines.value(1)) << "each copy listed under its own name";
    for (const QByteArray& line : lines)
        EXPECT_TRUE(QFile::exists(QString::fromUtf8(line))) << line.toStdString();
}

} // namespace
