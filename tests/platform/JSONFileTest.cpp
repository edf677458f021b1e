#include "platform/JSONFile.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <csignal>

#include <gtest/gtest.h>

namespace {

// Killing a writer at any moment leaves a whole file: the old version or the new one.
TEST(JSONFile, AKilledWriterNeverLeavesATornFile)
{
    orvelle::testing::TempDir dir;
    const QString path = dir / QStringLiteral("nested/state.json");
    for (int round = 0; round < 12; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(ORVELLE_JSON_WRITER_LOOP), {path});
        ASSERT_TRUE(writer.waitForStarted());
        QThread::msleep(20 + 7 * round);
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();
        const QByteArray data = orvelle::JSONFile::read(path);
        if (data.isEmpty())
            continue; // killed before the first write completed
        QJsonParseError error{};
        const QJsonObject o = QJsonDocument::fromJson(data, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << "round " << round << ", " << data.size() << " bytes";
        const qint64 i = o.value(QLatin1String("i")).toInteger();
        EXPECT_EQ(o.value(QLatin1String("pad")).toString().size(), 1024 * (1 + i % 200));
    }
    // On a loaded machine every kill above may come before the first write: one more writer is
    // killed only once it has written, and what it leaves must be whole too.
    if (orvelle::JSONFile::read(path).isEmpty()) {
        QProcess writer;
        writer.start(QStringLiteral(ORVELLE_JSON_WRITER_LOOP), {path});
        ASSERT_TRUE(writer.waitForStarted());
        for (int waited = 0; waited < 30000 && !QFile::exists(path); waited += 10)
            QThread::msleep(10);
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished();
    }
    QJsonParseError error{};
    QJsonDocument::fromJson(orvelle::JSONFile::read(path), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_FALSE(orvelle::JSONFile::read(path).isEmpty());
}

TEST(JSONFile, SaveCreatesTheFolderAndReportsFailure)
{
    orvelle::testing::TempDir dir;
    EXPECT_TRUE(orvelle::JSONFile::save("{}", dir / QStringLiteral("a/b/c.json")));
    EXPECT_EQ(orvelle::JSONFile::read(dir / QStringLiteral("a/b/c.json")), QByteArray("{}"));
    dir.write(QStringLiteral("blocker"));
    EXPECT_FALSE(orvelle::JSONFile::save("{}", dir / QStringLiteral("blocker/c.json")));
}

// On a full disk a save fails and the file it would have replaced stays as it was (a write that
// failed is never renamed into place), in both durabilities; the mode of the file is kept.
TEST(JSONFile, AFullDiskKeepsTheFileItWouldReplace)
{
    orvelle::testing::SmallDisk disk(256 * 1024);
    if (disk.path().isEmpty())
        GTEST_SKIP() << disk.why().toStdString();
    const QString path = disk.path() + QStringLiteral("/downloads.json");
    ASSERT_TRUE(orvelle::JSONFile::save("[\"the queue\"]", path));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    QFile filler(disk.path() + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'f')) == 4096) {
    }
    for (const auto durability : {orvelle::JSONFile::Durability::Flushed, orvelle::JSONFile::Durability::Replaced}) {
        EXPECT_FALSE(orvelle::JSONFile::save(QByteArray(100, ' ') + "[]", path, durability));
        EXPECT_EQ(orvelle::JSONFile::read(path), QByteArray("[\"the queue\"]"));
    }
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file is left";
    filler.remove();
    EXPECT_TRUE(orvelle::JSONFile::save("[]", path));
    EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

} // namespace
