#include "library/FolderAccess.h"
#include "library/CloudFile.h"
#include "library/FilesPlace.h"
#include "library/FolderPickerPresenter.h"
#include "platform/FolderChooser.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace orvelle;
using namespace std::chrono_literals;

namespace {

TEST(FolderAccess, KeepsTheFirstWayThatOpens)
{
    const auto outcome = FolderAccess::picker(QStringLiteral("/start"), [](const FolderAccess::Configuration& c, const QString&) {
        return c.name == FolderAccess::portalName ? std::optional<QString>(QStringLiteral("no desktop portal")) : std::nullopt;
    });
    ASSERT_TRUE(outcome.ready);
    EXPECT_EQ(outcome.ready->name, FolderAccess::dialogName);
    EXPECT_TRUE(outcome.unavailable.isEmpty());
    EXPECT_EQ(FolderAccess::recipes().first().name, FolderAccess::portalName) << "the desktop is asked first";
}

TEST(FolderAccess, ExplainsWhenNoneOpens)
{
    const auto outcome = FolderAccess::picker(QString(), [](const FolderAccess::Configuration& c, const QString&) {
        return std::optional<QString>(c.name == FolderAccess::portalName ? QStringLiteral("no desktop portal")
                                                                         : QStringLiteral("no module"));
    });
    EXPECT_FALSE(outcome.ready);
    const QStringList lines = outcome.unavailable.split(QStringLiteral("\n\n")).first().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], FolderAccess::dialogName + QStringLiteral(" \u2014 no module"));
    EXPECT_TRUE(outcome.unavailable.contains(QStringLiteral("Neither the desktop's folder chooser nor Qt's folder dialog")));
    EXPECT_TRUE(FolderAccess::explanation(QStringLiteral("needs an ICLOUD container")).contains(QStringLiteral("signing profile")));
    EXPECT_TRUE(FolderAccess::explanation(std::nullopt).startsWith(QStringLiteral("This build cannot open the system folder picker.")));
}

// The survey tries each way for real: it reports what the checks find on this machine, with the
// reason of each way refused.
TEST(FolderAccess, TheSurveyTriesEachWay)
{
    const auto survey = FolderAccess::survey();
    ASSERT_EQ(survey.size(), 2);
    EXPECT_EQ(survey[1].ok, !FolderChooser::dialogUnavailable().has_value());
    EXPECT_EQ(survey[0].ok, !FolderChooser().portalUnavailable().has_value());
    for (const auto& attempt : survey)
        EXPECT_EQ(attempt.ok, !attempt.detail.has_value()) << attempt.name.toStdString();
}

TEST(FolderPickerPresenter, DeliversOneResultPerPresentation)
{
    orvelle::testing::TempDir dir;
    dir.write(QStringLiteral("file.ts"));
    FolderPickerPresenter presenter;
    QList<FolderPickerPresenter::Result> results;
    auto collect = [&](const FolderPickerPresenter::Result& r) { results << r; };

    presenter.begin(collect);
    presenter.picked({dir.path()});
    // A picked path may be answered later, so the test waits; cancelled() and the empty pick below
    // must have answered by the time the results are counted.
    ASSERT_TRUE(orvelle::testing::waitUntil([&] { return !results.isEmpty(); }));
    EXPECT_EQ(results[0].folder, dir.path());
    presenter.didNotAppear(); // late, after the answer: ignored
    presenter.cancelled();
    EXPECT_EQ(results.size(), 1);

    presenter.begin(collect);
    presenter.picked({dir / QStringLiteral("file.ts")});
    ASSERT_TRUE(orvelle::testing::waitUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[1].failure, FolderPickerPresenter::Failure::NotAFolder);

    presenter.begin(collect);
    presenter.cancelled();
    presenter.begin(collect);
    presenter.picked({});
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results[2].failure, FolderPickerPresenter::Failure::Cancelled);
    EXPECT_TRUE(FolderPickerPresenter::text(FolderPickerPresenter::Failure::Cancelled).isEmpty());
    EXPECT_EQ(results[3].failure, FolderPickerPresenter::Failure::NoFolder);
    // A path that ends in a slash counts as a folder even when nothing exists there.
    EXPECT_TRUE(FolderPickerPresenter::isFolder(QStringLiteral("/nowhere/at/all/")));
}

// A desktop's file manager shows a folder by its path, the home folder as "~"; a synced drive's
// folder by the drive and its name.
TEST(FilesPlace, NamesPlacesInTheFileManagersWords)
{
    const QString home = QDir::homePath();
    EXPECT_EQ(FilesPlace::describe(QStringLiteral("/mnt/Lessons"), true), QStringLiteral("Synced drive \u203a Lessons"));
    EXPECT_EQ(FilesPlace::describe(QStringLiteral("/srv/u/Lessons/"), false), QStringLiteral("/srv/u/Lessons"));
    EXPECT_EQ(FilesPlace::describe(home + QStringLiteral("/Videos/Orvelle Local/"), false), QStringLiteral("~/Videos/Orvelle Local"));
    EXPECT_EQ(FilesPlace::describe(home, false), QStringLiteral("~"));
    EXPECT_EQ(FilesPlace::describe(home + QStringLiteral("x/Lessons"), false), home + QStringLiteral("x/Lessons")) << "not inside it";
    EXPECT_EQ(FilesPlace::describe(QStringLiteral("/"), false), QStringLiteral("/"));
}

TEST(CloudFile, NeedsDownloadRule)
{
    using S = CloudFile::Status;
    EXPECT_FALSE(CloudFile::needsDownload(std::nullopt, std::nullopt));
    EXPECT_FALSE(CloudFile::needsDownload(false, S::NotDownloaded));
    // With the flag true, an unknown status and Downloaded both need a download, since Downloaded
    // may be an outdated copy.
    EXPECT_TRUE(CloudFile::needsDownload(true, std::nullopt));
    EXPECT_TRUE(CloudFile::needsDownload(true, S::Downloaded));
    EXPECT_FALSE(CloudFile::needsDownload(true, S::Current));
    // Local files and missing files both count as present.
    orvelle::testing::TempDir dir;
    EXPECT_FALSE(CloudFile::needsDownload(dir.write(QStringLiteral("a.ts"))));
    EXPECT_FALSE(CloudFile::needsDownload(dir / QStringLiteral("missing.ts")));
}

TEST(CloudFile, WaitsPollByPollUntilCurrentOrStopped)
{
    // A drive that reports an old local copy until its sixth read: two reads come before the loop
    // (the test and the request), then three polls wait one interval each.
    int polls = 0;
    std::chrono::milliseconds slept{0};
    // Reads 3, 4 and 5 still return Downloaded and cost one 400 ms sleep each; read 6 returns
    // Current: 3 × 400 = 1200 ms.
    const CloudFile::Reader drive = [&polls](const QString&) {
        return CloudFile::Properties{true, ++polls >= 6 ? CloudFile::Status::Current : CloudFile::Status::Downloaded};
    };
    const Sleeper sleep = [&slept](std::chrono::milliseconds d, std::stop_token) { slept += d; };
    std::stop_source never;
    EXPECT_TRUE(CloudFile::waitUntilLocal(QStringLiteral("x"), never.get_token(), 400ms, drive, sleep));
    EXPECT_EQ(slept, 1200ms);

    std::stop_source stop;
    // The stop is requested from inside the sleep, so it arrives mid-wait. The status stays
    // unknown and cannot end the loop, which leaves the stop to end it with false.
    const Sleeper stopping = [&stop](std::chrono::milliseconds, std::stop_token) { stop.request_stop(); };
    const CloudFile::Reader missing = [](const QString&) { return CloudFile::Properties{true, std::nullopt}; };
    EXPECT_FALSE(CloudFile::waitUntilLocal(QStringLiteral("x"), stop.get_token(), 400ms, missing, stopping));

    // The real sleeper returns as soon as the wait is cancelled.
    std::stop_source cancelled;
    cancelled.request_stop();
    // A sleeper that ignored the token would block the test for an hour here.
    CloudFile::realSleep()(std::chrono::hours(1), cancelled.get_token());
}

} // namespace
