#include "platform/AppFolders.h"
#include "platform/ByteCount.h"
#include "platform/FileTrash.h"
#include "platform/JsonWriter.h"
#include "platform/ManualScheduler.h"
#include "platform/QtScheduler.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace orvelle;
using namespace std::chrono_literals;

namespace {

TEST(JsonWriter, KeepsKeyOrderAndEscapesText)
{
    JsonWriter json;
    json.beginObject()
        .field("z", QStringLiteral("quote \" slash \\ line\n tab\t bell\x07 é"))
        .field("a", qint64{-5})
        .key("list")
        .beginArray()
        .value(true)
        .null()
        .value(0.25)
        .endArray()
        .optionalField("absent", std::optional<qint64>{})
        .optionalField("present", std::optional<QString>{QStringLiteral("x")})
        .field("whole", 2.0)
        .field("half", 0.5)
        .endObject();
    const QByteArray text = json.take();
    EXPECT_TRUE(text.startsWith("{\"z\":"));
    EXPECT_TRUE(text.contains("\\u0007"));
    const QJsonObject back = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(back.value(QLatin1String("z")).toString(), QStringLiteral("quote \" slash \\ line\n tab\t bell\x07 é"));
    EXPECT_EQ(back.value(QLatin1String("a")).toInteger(), -5);
    EXPECT_EQ(back.value(QLatin1String("list")).toArray().size(), 3);
    EXPECT_FALSE(back.contains(QLatin1String("absent")));
    EXPECT_EQ(back.value(QLatin1String("present")).toString(), QStringLiteral("x"));
    EXPECT_EQ(back.value(QLatin1String("whole")).toDouble(), 2.0);
    EXPECT_EQ(back.value(QLatin1String("half")).toDouble(), 0.5);
}

// Plain text goes out in blocks of eight units: a unit that needs escaping or encoding must be
// caught at any offset, at a block's edge as well as inside one and in the tail.
TEST(JsonWriter, EscapesAUnitAtAnyOffsetOfALongText)
{
    const QString plain = QStringLiteral("Courses/mid/Course 399 - Wave Control/01 lesson");
    for (const QString& special :
         {QStringLiteral("\""), QStringLiteral("\\"), QStringLiteral("\n"), QStringLiteral("\x1f"), QStringLiteral("\x7f"),
          QStringLiteral("é"), QStringLiteral("€"), QStringLiteral("😀"), QString(QChar(0xD800))}) {
        for (qsizetype at = 0; at <= plain.size(); ++at) {
            QString text = plain;
            text.insert(at, special);
            JsonWriter json;
            json.beginArray().value(text).endArray();
            const QByteArray out = json.take();
            const QJsonArray back = QJsonDocument::fromJson(out).array();
            // A lone surrogate cannot be written as UTF-8: it becomes U+FFFD.
            const QString expected = special.front().isSurrogate() && special.size() == 1
                                         ? QString(text).replace(QChar(0xD800), QChar(QChar::ReplacementCharacter))
                                         : text;
            ASSERT_EQ(back.size(), 1) << out.constData();
            EXPECT_EQ(back.at(0).toString(), expected) << "offset " << at << ": " << out.constData();
        }
    }
}

TEST(JsonWriter, WritesMillisecondsAsSeconds)
{
    struct Case
    {
        qint64 ms;
        const char* text;
    };
    for (const Case& c :
         {Case{1700000000000, "1700000000"}, Case{1700000000120, "1700000000.12"}, Case{5, "0.005"}, Case{-1500, "-1.5"}, Case{0, "0"}}) {
        JsonWriter json;
        json.seconds(c.ms);
        EXPECT_EQ(json.data(), QByteArray(c.text)) << c.ms;
    }
}

TEST(ManualScheduler, RunsTasksInDueOrderAsTimeAdvances)
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    QStringList ran;
    scheduler.schedule(300ms, [&] { ran << QStringLiteral("save"); });
    const auto cancelled = scheduler.schedule(100ms, [&] { ran << QStringLiteral("cancelled"); });
    scheduler.schedule(200ms, [&] {
        ran << QStringLiteral("check@") + QString::number(clock.monotonic().count());
        // A task scheduled while running falls due within the same advance.
        scheduler.schedule(50ms, [&] { ran << QStringLiteral("follow-up@") + QString::number(clock.monotonic().count()); });
    });
    scheduler.cancel(cancelled);
    scheduler.advance(199ms);
    EXPECT_TRUE(ran.isEmpty());
    scheduler.advance(1s);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("check@200"), QStringLiteral("follow-up@250"), QStringLiteral("save")}));
    EXPECT_EQ(clock.monotonic(), 1199ms);
    EXPECT_EQ(scheduler.pending(), 0u);
}

// A cancelled task never runs, even when its time has come before the event loop got round to
// freeing its timer (a debounced save cancelled and asked again ran twice, the second time empty).
TEST(QtScheduler, ACancelledTaskNeverRuns)
{
    QtScheduler scheduler;
    int cancelledRuns = 0;
    int keptRuns = 0;
    const auto cancelled = scheduler.schedule(std::chrono::milliseconds(0), [&] { ++cancelledRuns; });
    scheduler.schedule(std::chrono::milliseconds(0), [&] { ++keptRuns; });
    scheduler.cancel(cancelled);
    for (int i = 0; i < 20 && keptRuns == 0; ++i)
        QCoreApplication::processEvents(); // timers, but no deferred deletes: those wait for a loop
    EXPECT_EQ(keptRuns, 1);
    EXPECT_EQ(cancelledRuns, 0);
}

TEST(ByteCount, UsesDecimalUnits)
{
    struct Case
    {
        qint64 bytes;
        const char* text;
    };
    for (const Case& c : {Case{0, "0 bytes"}, Case{999, "999 bytes"}, Case{1000, "1.00 KB"}, Case{1'234'567, "1.23 MB"},
                          Case{45'600'000'000, "45.6 GB"}, Case{512'000'000'000'000, "512 TB"}})
        EXPECT_EQ(ByteCount::format(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

} // namespace

// The user defaults' lock file a process ended while writing it: Qt would wait 30 s for it. Only
// one that nobody holds and that does not name its owner whole goes.
TEST(AppFolders, AnAbandonedDefaultsLockIsReleased)
{
    const QString lock = orvelle::AppFolders::userDefaults() + QStringLiteral(".lock");
    QDir().mkpath(QFileInfo(lock).absolutePath());
    const struct
    {
        QByteArray content;
        bool held, kept;
    } cases[] = {
        {"", false, false},
        {"4242\norv", false, false},
        {"4242\norvelle\nvm\n3d12", false, false},
        {"4242\norvelle\nvm\n3d12\n014c\n", false, true}, // whole: Qt judges it by its process
        {"4242\norv", true, true},                        // its owner is still writing
    };
    for (const auto& c : cases) {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        const int holder = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        if (c.held) {
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        orvelle::AppFolders::releaseAbandonedLock();
        ::close(holder);
        EXPECT_EQ(QFileInfo::exists(lock), c.kept) << c.content.toStdString();
    }
    QFile::remove(lock);
}

// A deleted lesson goes to the home Trash with the record the file manager restores it by; a second
// of the same name takes a name of its own there.
TEST(FileTrash, ADeletedFileGoesToTheTrash)
{
    orvelle::testing::TempDir dir;
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (dir / QStringLiteral("data")).toUtf8()); // on the lesson's own volume
    const QString lesson = dir.write(QStringLiteral("Courses/01 - Wave Basics 1080p.ts"), QByteArray("lesson"));
    const FileTrash::Outcome first = FileTrash::discard(lesson);
    dir.write(QStringLiteral("Courses/01 - Wave Basics 1080p.ts"), QByteArray("again"));
    const FileTrash::Outcome second = FileTrash::discard(lesson);
    qputenv("XDG_DATA_HOME", data);

    EXPECT_FALSE(first.error);
    EXPECT_FALSE(QFileInfo::exists(lesson));
    const QString trash = dir / QStringLiteral("data/Trash/");
    EXPECT_EQ(first.trashed, trash + QStringLiteral("files/01 - Wave Basics 1080p.ts"));
    EXPECT_EQ(second.trashed, trash + QStringLiteral("files/01 - Wave Basics 1080p.ts 2"));
    QFile kept(trash + QStringLiteral("files/01 - Wave Basics 1080p.ts"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("lesson"));
    QFile info(trash + QStringLiteral("info/01 - Wave Basics 1080p.ts.trashinfo"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = info.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QByteArray("[Trash Info]"));
    EXPECT_EQ(lines[1], "Path=" + QUrl::toPercentEncoding(lesson, "/"));
    EXPECT_TRUE(lines[2].startsWith("DeletionDate=20")) << lines[2].toStdString();

    EXPECT_TRUE(FileTrash::discard(dir / QStringLiteral("gone.ts")).error) << "a file that is not there";

    // Undone: the first comes back where it was, its record gone; never over a file put there since.
    dir.write(QStringLiteral("Courses/01 - Wave Basics 1080p.ts"), QByteArray("newer"));
    EXPECT_TRUE(FileTrash::restore(*first.trashed, lesson)) << "a file put there since stays";
    QFile::remove(lesson);
    EXPECT_FALSE(FileTrash::restore(*first.trashed, lesson));
    EXPECT_TRUE(QFileInfo::exists(lesson));
    EXPECT_FALSE(QFileInfo::exists(*first.trashed));
    EXPECT_FALSE(QFileInfo::exists(trash + QStringLiteral("info/01 - Wave Basics 1080p.ts.trashinfo")));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("info/01 - Wave Basics 1080p.ts 2.trashinfo")));
    EXPECT_TRUE(FileTrash::restore(*first.trashed, lesson)) << "no longer in the Trash";
    EXPECT_TRUE(FileTrash::restore(lesson, dir / QStringLiteral("elsewhere.ts"))) << "only a file of a Trash comes back";
}
