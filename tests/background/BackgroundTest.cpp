#include "background/BackgroundJournal.h"
#include "background/BackgroundSegment.h"
#include "background/DownloadError.h"
#include "platform/JSONFile.h"
#include "platform/Translations.h"
#include "support/TempDir.h"

#include <QScopeGuard>

#include <thread>

#include <gtest/gtest.h>

using namespace orvelle;

namespace {

TEST(BackgroundJournal, KeepsTheNewest240WholeLines)
{
    orvelle::testing::TempDir dir;
    // The nested folder does not exist yet, so the first record has to create it.
    const QString path = dir / QStringLiteral("nested/background-journal.txt");
    // Set from a local time and converted to UTC, because the journal stamps lines in local time;
    // the expected 21:07:45 then holds in any time zone.
    ManualClock clock(QDateTime(QDate(2026, 1, 2), QTime(21, 7, 45), Qt::LocalTime).toUTC());
    BackgroundJournal journal(path, clock);
    journal.record(QStringLiteral("pump: start Wave Management"));
    EXPECT_EQ(JSONFile::read(path), QByteArray("21:07:45 pump: start Wave Management\n"));

    // With the line above this makes 241 records, one over the cap, so the "pump: start" line
    // drops out and "entry 2" becomes the oldest.
    for (int i = 2; i <= 241; ++i)
        journal.record(QStringLiteral("entry %1").arg(i));
    const QStringList all = journal.recent(1000);
    // An assertion rather than an expectation, since first() and last() below need a list that is
    // not empty.
    ASSERT_EQ(all.size(), 240);
    EXPECT_TRUE(all.first().endsWith(QLatin1String("entry 2")));
    EXPECT_EQ(JSONFile::read(path).count('\n'), 240);
    EXPECT_EQ(journal.recent(3).last(), all.last());

    // A file with blank lines loads without them.
    orvelle::testing::TempDir other;
    other.write(QStringLiteral("j.txt"), "10:00:00 a\n\n\n10:00:01 b\n");
    BackgroundJournal reread(other / QStringLiteral("j.txt"), clock);
    EXPECT_EQ(reread.recent(16), (QStringList{QStringLiteral("10:00:00 a"), QStringLiteral("10:00:01 b")}));
    reread.clear();
    EXPECT_TRUE(JSONFile::read(other / QStringLiteral("j.txt")).isEmpty());
    // Only this line may come back: clearing has to empty the journal's memory as well as the
    // file, or the old lines would return with the next record.
    reread.record(QStringLiteral("after"));
    EXPECT_EQ(reread.recent(16).size(), 1);
}

TEST(BackgroundJournal, ThreadsRecordingAtOnceLoseNothing)
{
    orvelle::testing::TempDir dir;
    BackgroundJournal journal(dir / QStringLiteral("j.txt"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&journal, t] {
            // Four threads of 25 lines make 100, well under the cap, so a missing line can only be
            // a lost one and not a trimmed one.
            for (int i = 0; i < 25; ++i)
                journal.record(QStringLiteral("thread %1 line %2").arg(t).arg(i));
        });
    for (auto& thread : threads)
        thread.join();
    const QStringList lines = BackgroundJournal(dir / QStringLiteral("j.txt")).recent(240);
    EXPECT_EQ(lines.size(), 100);
    // The space before "thread" comes after the time stamp, so a line cut short or without its
    // stamp fails.
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains(QLatin1String(" thread ")) && line.contains(QLatin1String(" line "))) << line.toStdString();
}

// The app and the command line each keep a journal on the same file: two journals (with locks and
// descriptors of their own, as two processes have) recording at once lose none of each other's lines.
TEST(BackgroundJournal, TwoProcessesShareTheFile)
{
    orvelle::testing::TempDir dir;
    BackgroundJournal app(dir / QStringLiteral("j.txt"));
    BackgroundJournal cli(dir / QStringLiteral("j.txt"));
    auto recordMany = [](BackgroundJournal& journal, const QString& who, int count) {
        for (int i = 0; i < count; ++i)
            journal.record(QStringLiteral("%1 line %2").arg(who).arg(i));
    };
    // std::thread copies its arguments, so std::ref is needed to have both threads record into the
    // journals declared here.
    std::thread first(recordMany, std::ref(app), QStringLiteral("app"), 60);
    std::thread second(recordMany, std::ref(cli), QStringLiteral("cli"), 60);
    first.join();
    second.join();
    QStringList lines = BackgroundJournal(dir / QStringLiteral("j.txt")).recent(240);
    EXPECT_EQ(lines.filter(QStringLiteral(" app line ")).size(), 60);
    EXPECT_EQ(lines.filter(QStringLiteral(" cli line ")).size(), 60);

    // Past the cap, both trim under the same lock: the newest 240 whole lines stay.
    std::thread third(recordMany, std::ref(app), QStringLiteral("APP"), 150);
    std::thread fourth(recordMany, std::ref(cli), QStringLiteral("CLI"), 150);
    third.join();
    fourth.join();
    lines = BackgroundJournal(dir / QStringLiteral("j.txt")).recent(1000);
    ASSERT_EQ(lines.size(), 240);
    EXPECT_EQ(lines.filter(QStringLiteral(" APP line ")).size() + lines.filter(QStringLiteral(" CLI line ")).size(), 240);
    // Holds for any interleaving: even if one writer finishes before the other starts, at most 150
    // lines follow its last one, which is still within the newest 240.
    EXPECT_TRUE(lines.filter(QStringLiteral(" APP line 149")).size() == 1 && lines.filter(QStringLiteral(" CLI line 149")).size() == 1);
}

TEST(BackgroundJournal, Headlines)
{
    EXPECT_EQ(BackgroundJournal::headline(0, 240), QStringLiteral("Background queue (nothing recorded)"));
    EXPECT_EQ(BackgroundJournal::headline(1, 240), QStringLiteral("Background queue (1 line)"));
    EXPECT_EQ(BackgroundJournal::headline(12, 240), QStringLiteral("Background queue (12 lines)"));
    // Reaching the cap is enough for this wording, even if exactly 240 lines were ever recorded.
    EXPECT_EQ(BackgroundJournal::headline(240, 240), QStringLiteral("Background queue (last 240 lines, older ones dropped)"));
}

} // namespace

namespace {

TEST(BackgroundSegment, DescriptionRoundTripsAndNamesThePartFile)
{
    const BackgroundSegment part{QStringLiteral("6f1c"), QStringLiteral("/cache/jobs/6f1c"), 7};
    // Compared as text, so the order of the keys is fixed as well as their values.
    EXPECT_EQ(part.encoded(), QStringLiteral(R"({"uuid":"6f1c","jobFolder":"/cache/jobs/6f1c","index":7})"));
    EXPECT_EQ(BackgroundSegment::decode(part.encoded()), part);
    // The index is padded to five digits, so 7 names the file 00007.ts.
    EXPECT_EQ(part.partPath(), QStringLiteral("/cache/jobs/6f1c/00007.ts"));
    // Refused in turn: empty text, no fields, a fractional index, a missing jobFolder, and an
    // array in place of an object.
    for (const char* bad : {"", "{}", R"({"uuid":"a","jobFolder":"b","index":1.5})", R"({"uuid":"a","index":1})", "[1]"})
        EXPECT_EQ(BackgroundSegment::decode(QString::fromUtf8(bad)), std::nullopt) << bad;
}

TEST(DownloadError, Texts)
{
    using K = DownloadError::Kind;
    EXPECT_EQ((DownloadError{K::Segment, 4, 503}.description()), QStringLiteral("Part 4 failed (HTTP 503)."));
    // A negative status is printed as it stands. The two kinds below leave the status out, and
    // Storage leaves out the part number too.
    EXPECT_EQ((DownloadError{K::Segment, 2, -1}.description()), QStringLiteral("Part 2 failed (HTTP -1)."));
    EXPECT_EQ((DownloadError{K::EmptySegment, 9, 0}.description()), QStringLiteral("Part 9 came back empty."));
    EXPECT_EQ((DownloadError{K::Storage, 0, 0}.description()), QStringLiteral("Not enough space to save this lesson."));
}

// The queue file keeps a failed lesson's reason in English; a German user reads it in German,
// numbers in place, while a reason the catalogue does not know (curl's words) stays as it is.
TEST(DownloadError, AStoredReasonIsShownInTheUsersLanguage)
{
    ASSERT_EQ(Translations::install(QStringLiteral("de")), QStringLiteral("de"));
    const auto english = qScopeGuard([] { Translations::install(QStringLiteral("en")); });
    const struct
    {
        QString stored;
        QString shown;
    } cases[] = {
        {QStringLiteral("Stopped responding \u2014 no progress for 240 s."),
         QStringLiteral("Reagiert nicht mehr \u2013 seit 240 s kein Fortschritt.")},
        {DownloadError{DownloadError::Kind::EmptySegment, 17, 0}.description(), QStringLiteral("Teil 17 kam leer zurück.")},
        {DownloadError{DownloadError::Kind::Storage, 0, 0}.description(),
         QStringLiteral("Nicht genug Speicherplatz, um diese Lektion zu speichern.")},
        {DownloadError{DownloadError::Kind::Segment, 3, 503}.description(),
         QStringLiteral("Der Download ist bei Teil 3 stehen geblieben: Der Server hat mit einem Fehler geantwortet (HTTP 503). Versuche es "
                        "später erneut.")},
        {QStringLiteral("Couldn't resolve host name."), QStringLiteral("Couldn't resolve host name.")},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(DownloadError::plain(stored), shown) << stored.toStdString();
    Translations::install(QStringLiteral("en"));
    EXPECT_EQ(DownloadError::plain(QStringLiteral("Part 17 came back empty.")), QStringLiteral("Part 17 came back empty."))
        << "English as stored";
}

} // namespace
