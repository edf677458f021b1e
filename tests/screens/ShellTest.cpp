#include "app/DeleteUndo.h"
#include "app/OrvelleLocalApp.h"
#include "app/ShareDialog.h"
#include "background/QueueOwner.h"
#include "catalogue/CatalogIndex.h"
#include "catalogue/CatalogueStore.h"
#include "downloads/DownloadManager.h"
#include "downloads/DownloadTask.h"
#include "library/LibraryStore.h"
#include "planning/PreferencesStore.h"
#include "platform/AppFolders.h"
#include "platform/FolderBookmark.h"
#include "playback/PlayerCoordinator.h"
#include "playback/ProgressStore.h"
#include "screens/DownloadsViewModel.h"
#include "screens/LibraryLocationViewModel.h"
#include "screens/PlayerViewModel.h"
#include "screens/QueueRowsModel.h"
#include "screens/RootViewModel.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::TempDir;
using orvelle::testing::waitUntil;

namespace {

bool settled(const LibraryStore& store)
{
    return !store.preparing() && !store.scanning() && store.scan();
}

// The app object as the program makes it, on this test program's own XDG folders (emptied first).
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString& folder : {AppFolders::documents(), AppFolders::userDefaults(), AppFolders::appData()})
            QDir(folder).removeRecursively();
        QFile::remove(AppFolders::userDefaults());
    }
};

// The demo site's first single lesson, once the app has loaded the catalogue; null without one.
const CatalogItem* demoLesson(OrvelleLocalApp& app)
{
    app.catalogue()->load(true);
    if (!waitUntil([&] { return !app.catalogue()->index().isEmpty(); }, 20000))
        return nullptr;
    const auto& ordered = app.catalogue()->index().ordered();
    const auto lesson = std::find_if(ordered.begin(), ordered.end(), [](const CatalogItem& item) { return !item.isCourse(); });
    return lesson == ordered.end() ? nullptr : &*lesson;
}

} // namespace

TEST_F(ShellTest, TheLibraryTabFollowsTheStore)
{
    OrvelleLocalApp app;
    RootViewModel root;
    root.setApp(&app);
    QSignalSpy changed(&root, &RootViewModel::libraryChanged);
    // A first start reads the empty own folder: the welcome screen, with its message.
    ASSERT_TRUE(waitUntil([&] { return settled(*app.store()); }));
    EXPECT_EQ(root.content(), RootViewModel::Content::Welcome);
    EXPECT_EQ(root.title(), QStringLiteral("Orvelle Local"));
    EXPECT_EQ(root.lastFolder(), QStringLiteral("Last folder: Orvelle Local"));
    EXPECT_EQ(root.message(), LibraryStore::emptyOwnFolderText());
    EXPECT_GT(changed.size(), 0);

    // A lesson lands: the browser shows it.
    TempDir dir;
    dir.write(QStringLiteral("Courses/top/Basics/01 - Intro 1080p.mp4"));
    app.open(dir.path());
    EXPECT_TRUE(waitUntil([&] { return root.content() == RootViewModel::Content::Browser; }));
    EXPECT_EQ(root.title(), QFileInfo(dir.path()).fileName());
    EXPECT_EQ(root.banner(), RootViewModel::Banner::None);
}

// The window's title names the lesson playing, else the library, and always the app.
TEST_F(ShellTest, TheWindowTitleNamesTheLessonPlaying)
{
    OrvelleLocalApp app;
    RootViewModel root;
    root.setApp(&app);
    TempDir dir;
    const QString file = dir.write(QStringLiteral("Courses/top/Basics/01 - Intro 1080p.mp4"));
    app.open(dir.path());
    ASSERT_TRUE(waitUntil([&] { return root.content() == RootViewModel::Content::Browser; }));
    const QString library = QFileInfo(dir.path()).fileName() + QStringLiteral(" \u2014 Orvelle Local");
    EXPECT_EQ(root.windowTitle(), library);
    QSignalSpy changed(&root, &RootViewModel::windowTitleChanged);
    const Lesson lesson = app.store()->scan()->courses.first().lessons.first();
    app.player()->play(lesson, {lesson});
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(root.windowTitle(), lesson.title + QStringLiteral(" \u2014 Orvelle Local"));
    app.player()->close();
    EXPECT_EQ(root.windowTitle(), library);
}

// A folder opened while the own folder holds lessons: the root asks before moving them, and shows
// the move while it runs.
TEST_F(ShellTest, OpeningAFolderAsksThenShowsTheMove)
{
    const QString lesson = QStringLiteral("/Courses/top/Basics/01 - Intro 1080p.mp4");
    QDir().mkpath(QFileInfo(AppFolders::documents() + lesson).path());
    QFile file(AppFolders::documents() + lesson);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2'000'000, 'x'));
    file.close();
    OrvelleLocalApp app;
    RootViewModel root;
    root.setApp(&app);
    ASSERT_TRUE(waitUntil([&] { return settled(*app.store()); }));

    TempDir dir;
    const QString target = dir / QStringLiteral("Team");
    QDir().mkpath(target);
    app.open(target);
    ASSERT_TRUE(waitUntil([&] { return !root.moveQuestion().isEmpty(); }));
    EXPECT_EQ(root.moveQuestion(), QStringLiteral("Move the 1 lesson of %1 into Team?").arg(QFileInfo(AppFolders::documents()).fileName()));

    QStringList texts;
    QObject::connect(&root, &RootViewModel::libraryChanged, [&] {
        if (root.banner() == RootViewModel::Banner::Move)
            texts << root.moveText() + QLatin1Char('|') + root.moveDetail();
    });
    app.store()->acceptMove();
    EXPECT_TRUE(root.moveQuestion().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !app.store()->isMoving() && QFile::exists(target + lesson); }));
    EXPECT_TRUE(texts.contains(QStringLiteral("Moving 1 of 1\u2026|2.0 MB"))) << texts.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(root.moveText().isEmpty());
}

// Files opened from the file manager play as a queue in the order given; one the library lists
// plays as the library shows it, one outside it by its name.
TEST_F(ShellTest, LessonFilesPlayAsAQueue)
{
    OrvelleLocalApp app;
    TempDir dir;
    const QString known = dir.write(QStringLiteral("Courses/top/Basics/01 - Intro 1080p.mp4"));
    const QString loose = dir.write(QStringLiteral("Elsewhere/07 - Forms, part 2 720p.ts"));
    app.open(dir / QStringLiteral("Courses/.."));
    ASSERT_TRUE(waitUntil([&] { return settled(*app.store()) && app.store()->scan()->courses.size() == 1; }));

    const QStringList files = OrvelleLocalApp::lessonFiles(
        {QUrl::fromLocalFile(loose).toString(), dir / QStringLiteral("Elsewhere"), dir.write(QStringLiteral("notes.txt")), known});
    EXPECT_EQ(files, (QStringList{loose, known}));
    app.playFiles(files);
    const auto& queue = app.player()->queue();
    ASSERT_EQ(queue.size(), 2);
    EXPECT_EQ(app.player()->lesson()->url, loose);
    EXPECT_EQ(queue[0].title, QStringLiteral("Forms, part 2"));
    EXPECT_EQ(queue[0].quality, QStringLiteral("720p"));
    EXPECT_EQ(queue[1], app.store()->scan()->courses.first().lessons.first());
}

// What is dropped on the window: lesson files play as a queue, a folder opens as the library,
// anything else (a text file, a web address) is left alone.
TEST_F(ShellTest, ADroppedFolderOpensAndDroppedLessonsPlay)
{
    OrvelleLocalApp app;
    ASSERT_TRUE(waitUntil([&] { return settled(*app.store()); }));
    TempDir dir;
    const QString lesson = dir.write(QStringLiteral("Elsewhere/07 - Forms, part 2 720p.ts"));
    app.openDropped({QUrl::fromLocalFile(dir.write(QStringLiteral("notes.txt"))), QUrl(QStringLiteral("https://example.org/a.mp4")),
                     QUrl::fromLocalFile(lesson)});
    ASSERT_EQ(app.player()->queue().size(), 1);
    EXPECT_EQ(app.player()->lesson()->url, lesson);
    EXPECT_FALSE(app.store()->hasFolder()) << "no folder was dropped";

    const QString library = dir / QStringLiteral("Library");
    dir.write(QStringLiteral("Library/Courses/top/Basics/01 - Intro 1080p.mp4"));
    app.openDropped({QUrl::fromLocalFile(library)});
    ASSERT_TRUE(waitUntil([&] { return settled(*app.store()) && app.store()->hasFolder(); }));
    EXPECT_EQ(app.store()->rootURL(), library);
    EXPECT_EQ(app.store()->scan()->courses.size(), 1);
}

// Files handed over at launch, before the library was first read: a file of the library plays as
// the library lists it (its progress under the key "Continue watching" reads), not as a loose file.
TEST_F(ShellTest, LessonFilesAtLaunchWaitForTheLibrarysFirstReading)
{
    TempDir dir;
    const QString known = dir.write(QStringLiteral("Courses/top/Basics/01 - Intro 1080p.mp4"));
    {
        QSettings defaults(AppFolders::userDefaults(), QSettings::IniFormat);
        defaults.setValue(LibraryStore::bookmarkKey(), *FolderBookmark::make(dir.path()));
    }
    OrvelleLocalApp app;
    ASSERT_FALSE(app.store()->scan().has_value()) << "read already: nothing to wait for";
    app.playFiles({known});
    ASSERT_TRUE(waitUntil([&] { return app.player()->lesson().has_value(); }));
    ASSERT_TRUE(app.store()->scan().has_value());
    EXPECT_EQ(*app.player()->lesson(), app.store()->scan()->courses.first().lessons.first());
    EXPECT_EQ(app.player()->lesson()->id, QStringLiteral("Courses/top/Basics/01 - Intro 1080p.mp4"));
}

TEST_F(ShellTest, TheShellOwnsTheQueueAndTheBadgeCountsItsActiveLessons)
{
    OrvelleLocalApp app;
    RootViewModel root;
    root.setApp(&app);
    ASSERT_NE(app.downloads(), nullptr);
    EXPECT_TRUE(app.downloadsNote().isEmpty());
    EXPECT_EQ(root.badge(), 0);
    ASSERT_TRUE(waitUntil([&] { return settled(*app.store()); }));
    // The manager downloads into the library the store shows.
    EXPECT_EQ(app.downloads()->library(), app.store()->libraryRoot());
}

// The wiring of the stores: the quality order follows the preferences, the library takes the
// catalogue's titles once it is loaded (the embedded demo site here).
// The app ends while a lesson downloads: the queue ends first and tells its end to what still
// lives (the launcher entry was freed before the queue that reports to it).
TEST_F(ShellTest, EndingTheAppWhileALessonDownloadsIsClean)
{
    auto app = std::make_unique<OrvelleLocalApp>();
    ASSERT_TRUE(app->downloads());
    const CatalogItem* lesson = demoLesson(*app);
    ASSERT_TRUE(lesson);
    const QString id = lesson->id; // the catalogue goes with the app
    app->downloads()->enqueue({DownloadRequest::of(*lesson, std::nullopt, app->catalogue()->index())});
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto& tasks = app->downloads()->tasks();
            return !tasks.isEmpty() && tasks.first().state == DownloadState::Downloading;
        },
        20000));
    app.reset(); // under the sanitizers, a use of freed memory ended the test here

    // The lesson cut short stays in the queue for the next start.
    OrvelleLocalApp again;
    ASSERT_TRUE(again.downloads());
    ASSERT_FALSE(again.downloads()->tasks().isEmpty());
    EXPECT_EQ(again.downloads()->tasks().first().uuid, id);
    EXPECT_NE(again.downloads()->tasks().first().state, DownloadState::Ready);
}

// A downloaded lesson deleted from Downloads goes to the Trash; Undo brings back its file and its
// line in Downloads.
TEST_F(ShellTest, UndoingADeleteInDownloadsBringsItsLineBack)
{
    OrvelleLocalApp app;
    ASSERT_TRUE(app.downloads());
    const CatalogItem* lesson = demoLesson(app);
    ASSERT_TRUE(lesson);
    app.downloads()->enqueue({DownloadRequest::of(*lesson, std::nullopt, app.catalogue()->index())});
    ASSERT_TRUE(waitUntil(
        [&] { return app.downloads()->task(lesson->id) && app.downloads()->task(lesson->id)->state == DownloadState::Ready; }, 60000));
    const QString file = *app.downloads()->task(lesson->id)->path;
    ASSERT_TRUE(QFile::exists(file));

    DownloadsViewModel downloads;
    downloads.setDownloads(app.downloads());
    downloads.setProperty("undo", QVariant::fromValue(app.deletions()));
    downloads.perform(QStringLiteral("remove"), lesson->id);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(app.downloads()->task(lesson->id));
    ASSERT_EQ(app.deletions()->count(), 1);
    ASSERT_TRUE(app.deletions()->undo());
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_TRUE(app.downloads()->task(lesson->id)) << "its line in Downloads is back";
    EXPECT_EQ(app.downloads()->task(lesson->id)->state, DownloadState::Ready);
    EXPECT_EQ(app.downloads()->task(lesson->id)->path, file);
}

TEST_F(ShellTest, ClosingTheWindowMidDownloadLetsTheQueueFinish)
{
    OrvelleLocalApp app;
    ASSERT_TRUE(app.downloads());
    EXPECT_FALSE(app.windowClosed()) << "with nothing downloading, closing the window ends the app";

    const CatalogItem* lesson = demoLesson(app);
    ASSERT_TRUE(lesson);
    app.windowShownChanged(true);
    app.downloads()->enqueue({DownloadRequest::of(*lesson, std::nullopt, app.catalogue()->index())});
    ASSERT_TRUE(waitUntil([&] { return !app.downloads()->tasks().isEmpty(); }));
    TempDir dir;
    const QString file = dir.write(QStringLiteral("Videos/top/01 - Intro 1080p.mp4"));
    Lesson playing;
    playing.id = QStringLiteral("Videos/top/01 - Intro 1080p.mp4");
    playing.url = file;
    playing.title = QStringLiteral("Intro");
    app.player()->play(playing, {playing});
    ASSERT_TRUE(app.player()->lesson());

    QSignalSpy ended(&app, &OrvelleLocalApp::windowlessRunEnded);
    app.windowShownChanged(false);
    EXPECT_TRUE(app.windowClosed()) << "the app goes on while the lesson downloads";
    EXPECT_FALSE(app.player()->lesson()) << "the player stopped with the window";
    EXPECT_TRUE(ended.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }, 60000));
    EXPECT_EQ(app.downloads()->tasks().first().state, DownloadState::Ready);

    // Shown again and closed, the app goes on no longer than its queue.
    app.windowShownChanged(true);
    EXPECT_FALSE(app.windowClosed());
}

TEST_F(ShellTest, TheStoresFollowEachOther)
{
    OrvelleLocalApp app;
    ASSERT_NE(app.downloads(), nullptr);
    const QStringList order{QStringLiteral("720p"), QStringLiteral("1080p")};
    app.prefs()->setQualityPriority(order);
    EXPECT_EQ(app.downloads()->qualityPriority().mid(0, 2), order);
    EXPECT_EQ(app.downloads()->qualityPriority(), app.prefs()->qualityPriority());
    EXPECT_TRUE(waitUntil([&] { return !app.store()->catalogue().isEmpty(); }));
    EXPECT_EQ(app.store()->catalogue().byId().size(), app.catalogue()->index().byId().size());
}

TEST_F(ShellTest, AnotherProcessRunningTheQueueLeavesTheAppWithoutDownloads)
{
    auto claimed = QueueOwner::claim(DownloadManager::defaultStorePath(), QStringLiteral("orvelle download"));
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<QueueOwner>>(claimed));
    OrvelleLocalApp app;
    EXPECT_EQ(app.downloads(), nullptr);
    EXPECT_FALSE(app.downloadsNote().isEmpty());
    // Choosing a folder moves lessons: refused, with the owner's sentence.
    TempDir dir;
    dir.write(QStringLiteral("Courses/top/Basics/01 - Intro 1080p.mp4"));
    ASSERT_TRUE(waitUntil([&] { return settled(*app.store()); }));
    EXPECT_FALSE(app.choose(dir.path()));
    EXPECT_EQ(app.store()->messageText(), app.downloadsNote());
}

TEST_F(ShellTest, LocationSheet)
{
    OrvelleLocalApp app;
    ASSERT_TRUE(waitUntil([&] { return settled(*app.store()); }));
    LibraryLocationViewModel sheet;
    sheet.setApp(&app);
    sheet.reload();
    const QString documents = app.store()->documents();
    // With the own folder as library: it carries the check, and there is no way back to it.
    EXPECT_TRUE(sheet.ownFolderCurrent());
    EXPECT_FALSE(sheet.hasFolder());
    EXPECT_TRUE(sheet.candidates().isEmpty());
    EXPECT_FALSE(sheet.attempts().isEmpty());
    EXPECT_EQ(sheet.path(documents), QStringLiteral("Videos \u203a Orvelle Local"));
    EXPECT_EQ(sheet.path(documents + QStringLiteral("/Team/Library")),
              QStringLiteral("Videos \u203a Orvelle Local \u203a Team \u203a Library"));
    EXPECT_EQ(sheet.path(QStringLiteral("/media/usb/Lessons")), QStringLiteral("/media/usb/Lessons"));

    // A library inside the own folder is found on reload.
    TempDir scratch;
    QDir().mkpath(documents + QStringLiteral("/Team/Courses/top/Basics"));
    QFile lesson(documents + QStringLiteral("/Team/Courses/top/Basics/01 - Intro 1080p.mp4"));
    ASSERT_TRUE(lesson.open(QIODevice::WriteOnly));
    lesson.write("x");
    lesson.close();
    sheet.reload();
    ASSERT_EQ(sheet.candidates().size(), 1);
    EXPECT_EQ(sheet.candidates().first().toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Team"));

    // A file picked instead of a folder leaves the sheet open with the note.
    QSignalSpy closed(&sheet, &LibraryLocationViewModel::closeRequested);
    ASSERT_TRUE(sheet.openPicker());
    sheet.picked(QUrl::fromLocalFile(scratch.write(QStringLiteral("notes.txt"))));
    EXPECT_TRUE(waitUntil([&] { return !sheet.pickerNote().isEmpty(); }));
    EXPECT_EQ(sheet.pickerNote(),
              QStringLiteral("That was a file, not a folder. Pick the folder itself \u2014 a folder shows a folder icon."));
    EXPECT_EQ(closed.size(), 0);
    // Cancelling says nothing.
    ASSERT_TRUE(sheet.openPicker());
    EXPECT_TRUE(sheet.pickerNote().isEmpty());
    sheet.pickerCancelled();
    EXPECT_TRUE(sheet.pickerNote().isEmpty());

    // A folder dialog that cannot be built at all: the explanation, and the survey lists every way tried.
    sheet.setBuilder([](const FolderAccess::Configuration&, const QString&) { return std::optional<QString>(QStringLiteral("refused")); });
    EXPECT_FALSE(sheet.openPicker());
    EXPECT_FALSE(sheet.pickerNote().isEmpty());
    EXPECT_EQ(sheet.attempts().size(), FolderAccess::recipes().size());

    // Choosing a found library closes the sheet, and it becomes the library.
    sheet.chooseCandidate(documents + QStringLiteral("/Team"));
    EXPECT_EQ(closed.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return settled(*app.store()) && app.store()->hasFolder(); }));
    EXPECT_TRUE(sheet.hasFolder());
    EXPECT_FALSE(sheet.ownFolderCurrent());
}

TEST(ShareDialog, ClosingEndsTheShareOnce)
{
    ShareDialog dialog;
    TempDir dir;
    const QString file = dir.write(QStringLiteral("Lesson 1080p.mp4"), QByteArray("lesson"));
    int done = 0;
    ASSERT_TRUE(dialog.present({file}, [&] { ++done; }));
    EXPECT_TRUE(dialog.isOpen());
    EXPECT_EQ(dialog.title(), QStringLiteral("Share \u201cLesson 1080p.mp4\u201d"));

    dialog.saveTo(QUrl::fromLocalFile(dir / QStringLiteral("saved")));
    QFile saved(dir / QStringLiteral("saved/Lesson 1080p.mp4"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("lesson"));
    EXPECT_EQ(dialog.status(), QStringLiteral("Saved 1 file in saved."));

    dialog.copyPaths();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), file);
    EXPECT_EQ(done, 0);
    dialog.close();
    dialog.close();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(dialog.isOpen());

    // A second share while one is open ends the first.
    int first = 0, second = 0;
    dialog.present({file}, [&] { ++first; });
    dialog.present({file, file}, [&] { ++second; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(dialog.title(), QStringLiteral("Share 2 files"));
    // Without a window there is nowhere to present.
    dialog.close();
    dialog.setProperty("presentable", false);
    EXPECT_FALSE(dialog.present({file}, [] {}));
}

// M silences the lesson and gives back the volume it had.
// The media controls name a lesson by its course and its role (not by the folder's role word and
// the quality label); a lesson of no course has no album.
TEST(PlayerViewModel, TheMediaControlsNameTheCourseAndTheRole)
{
    Lesson lesson;
    lesson.id = QStringLiteral("Courses/top/Wave Control (Top)/1 - Reading the Wave 1080p.ts");
    lesson.title = QStringLiteral("Reading the Wave");
    lesson.role = QStringLiteral("top");
    lesson.quality = QStringLiteral("1080p");
    Course course;
    course.title = QStringLiteral("Wave Control");
    course.lessons = {lesson};
    LibraryScan scan;
    scan.courses = {course};
    const NowPlayingInfo named = PlayerViewModel::namesOf(lesson, scan);
    EXPECT_EQ(named.title, QStringLiteral("Reading the Wave"));
    EXPECT_EQ(named.artist, QStringLiteral("Top"));
    EXPECT_EQ(named.album, QStringLiteral("Wave Control"));

    Lesson video = lesson;
    video.id = QStringLiteral("Videos/jungle/Vision/1 - Ward Timings 1080p.ts");
    video.role = QStringLiteral("jungle");
    EXPECT_EQ(PlayerViewModel::namesOf(video, scan).artist, QStringLiteral("Jungle"));
    EXPECT_EQ(PlayerViewModel::namesOf(video, scan).album, std::nullopt);
    video.role.clear();
    EXPECT_EQ(PlayerViewModel::namesOf(video, std::nullopt).artist, QString());
}

// A transport stream resumed at 280 s of its 300: the lesson server is told its length, not where
// it resumes (its playlist, when the file has no index to cut it by, says 300 s).
TEST(PlayerViewModel, TheLessonServerIsToldTheLessonsLength)
{
    TempDir dir;
    Lesson lesson;
    lesson.url = dir.write(QStringLiteral("lesson.ts"), QByteArray(1000, 'x'));
    lesson.seconds = 300;
    const QUrl item = PlayerViewModel::itemFor(lesson, 280);
    ASSERT_EQ(item.host(), QStringLiteral("127.0.0.1"));
    QTcpSocket socket;
    socket.connectToHost(item.host(), quint16(item.port()));
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("GET " + item.path().toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    while (socket.waitForReadyRead(5000))
        reply += socket.readAll();
    EXPECT_TRUE(reply.contains("#EXTINF:300.000,")) << reply.toStdString();
}

// A progress record of one lesson changes its row of the queue drawer, and only that: the list
// is not made again (it jumped back to the top and lost the row under the pointer).
TEST_F(ShellTest, AProgressRecordChangesOneRowOfTheQueueDrawer)
{
    OrvelleLocalApp app;
    TempDir dir;
    QList<Lesson> queue;
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        Lesson lesson;
        lesson.id = name;
        lesson.url = dir.write(name + QStringLiteral(".mp4"));
        lesson.title = QStringLiteral("Lesson ") + name;
        lesson.seconds = 600;
        queue << lesson;
    }
    app.player()->play(queue[0], queue);
    PlayerViewModel player;
    player.setApp(&app);
    player.componentComplete();
    QueueRowsModel& rows = *player.queueModel();
    ASSERT_EQ(rows.count(), 3);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    app.progress()->record(queue[1].progressKey(), 300, 600);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 1);
    EXPECT_EQ(rows.at(1)->watched, 0.5);
}

TEST(PlayerViewModel, MuteGivesBackTheVolume)
{
    PlayerViewModel player;
    player.player()->setVolume(0.6);
    player.toggleMute();
    EXPECT_TRUE(player.muted());
    EXPECT_EQ(player.player()->volume(), 0);
    player.toggleMute();
    EXPECT_FALSE(player.muted());
    EXPECT_EQ(player.player()->volume(), 0.6);
}

// F puts the window in full screen and takes it out again; a player closed in full screen gives
// the window back as it was.
TEST(PlayerViewModel, FullScreenIsTheWindowsAndGoesWithThePlayer)
{
    QQuickWindow window;
    window.show();
    QQuickItem page(window.contentItem());
    {
        PlayerViewModel player;
        player.setFullScreen(&page, true);
        EXPECT_TRUE(player.fullScreen());
        EXPECT_EQ(window.visibility(), QWindow::FullScreen);
        player.setFullScreen(&page, false);
        EXPECT_FALSE(player.fullScreen());
        EXPECT_NE(window.visibility(), QWindow::FullScreen);
        player.setFullScreen(&page, true);
    }
    EXPECT_NE(window.visibility(), QWindow::FullScreen);
}

// The output menu offers the system's choice, then the sound server's outputs; without a sound
// server, the sound cards, and never ALSA's plug-ins.
TEST(PlayerViewModel, TheOutputMenuOffersRealSoundOutputs)
{
    using Device = MpvPlayer::AudioDevice;
    const Device automatic{QStringLiteral("auto"), QStringLiteral("Autoselect device")};
    const Device speakers{QStringLiteral("pulse/alsa_output.pci-0000_00_1f.3.analog-stereo"),
                          QStringLiteral("Built-in Audio Analog Stereo")};
    const Device hdmi{QStringLiteral("pipewire/alsa_output.hdmi"), QStringLiteral("HDMI / DisplayPort")};
    const Device card{QStringLiteral("alsa/sysdefault:CARD=PCH"), QStringLiteral("HDA Intel PCH, ALC3246 Analog")};
    const Device plugin{QStringLiteral("alsa/speexrate"), QStringLiteral("Rate Converter Plugin Using Speex Resampler")};
    const Device jack{QStringLiteral("jack"), QStringLiteral("Default (jack)")};
    const Device systemDefault{QStringLiteral("auto"), QStringLiteral("System default")};
    const struct
    {
        QList<Device> listed;
        QList<Device> offered;
    } cases[] = {
        {{automatic, speakers, hdmi, card, plugin, jack}, {systemDefault, speakers, hdmi}},
        {{automatic, card, plugin, jack}, {systemDefault, card}},
        {{automatic, plugin}, {systemDefault}},
        {{}, {systemDefault}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerViewModel::offeredOutputs(c.listed), c.offered);
}
