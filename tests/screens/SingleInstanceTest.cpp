#include "app/SingleInstance.h"
#include "support/TempDir.h"
#include "support/Wait.h"

#include <QFile>
#include <QSignalSpy>
#include <QtConcurrent>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::TempDir;
using orvelle::testing::waitUntil;

TEST(SingleInstance, RequestsRoundTripAndBadOnesAreRefused)
{
    const SingleInstance::Request request{QStringLiteral("/media/usb/Lessons \u00e9"), false, {}, QStringLiteral("launcher-token-7")};
    const auto back = SingleInstance::decode(SingleInstance::encode(request));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->folder, request.folder);
    EXPECT_EQ(back->show, false);
    EXPECT_EQ(back->activationToken, request.activationToken);
    for (const char* bad : {"", "{}", "[1]", "{\"folder\": 3, \"show\": true}", "{\"folder\": \"/x\"}", "not json",
                            "{\"folder\": \"\", \"show\": true, \"activationToken\": 5}"})
        EXPECT_FALSE(SingleInstance::decode(QByteArray(bad))) << bad;
}

TEST(SingleInstance, ASecondLaunchHandsItsFolderToTheFirst)
{
    TempDir dir;
    const QString name = dir / QStringLiteral("app.socket");
    SingleInstance first(name);
    // Nobody listens yet: the launch goes on by itself.
    EXPECT_FALSE(SingleInstance(name).handOver({QStringLiteral("/x"), true, {}, {}}));
    ASSERT_TRUE(first.listen());
    EXPECT_EQ(QFile::permissions(name) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
    QSignalSpy requested(&first, &SingleInstance::requested);

    // The second launch blocks on its answer, as it does before it has an event loop.
    auto handed = QtConcurrent::run([name] {
        return SingleInstance(name).handOver(
            {QStringLiteral("/media/usb/Lessons"), true, {QStringLiteral("/a.ts"), QStringLiteral("/b.mp4")}, QStringLiteral("token-1")});
    });
    ASSERT_TRUE(waitUntil([&] { return handed.isFinished(); }));
    EXPECT_TRUE(handed.result());
    ASSERT_EQ(requested.size(), 1);
    const auto request = requested.first().first().value<SingleInstance::Request>();
    EXPECT_EQ(request.folder, QStringLiteral("/media/usb/Lessons"));
    EXPECT_TRUE(request.show);
    EXPECT_EQ(request.files, (QStringList{QStringLiteral("/a.ts"), QStringLiteral("/b.mp4")}));
    EXPECT_EQ(request.activationToken, QStringLiteral("token-1")) << "the launcher's leave to come to the front";
    // An earlier version's request has no files and no token.
    EXPECT_EQ(SingleInstance::decode(R"({"folder":"/x","show":false})")->files, QStringList());
    EXPECT_TRUE(SingleInstance::decode(R"({"folder":"/x","show":false})")->activationToken.isEmpty());
    EXPECT_FALSE(SingleInstance::decode(R"({"folder":"/x","show":false,"files":[3]})"));

    // A second listener does not take over a live one.
    EXPECT_FALSE(SingleInstance(name).listen());
}

TEST(SingleInstance, ASocketLeftByAnEndedAppIsTakenOver)
{
    TempDir dir;
    const QString name = dir / QStringLiteral("app.socket");
    {
        SingleInstance ended(name);
        ASSERT_TRUE(ended.listen());
    }
    // QLocalServer removes its socket when it closes; a crash leaves the file behind.
    QFile(name).open(QIODevice::WriteOnly);
    SingleInstance next(name);
    EXPECT_TRUE(next.listen());
}

#include "app/OrvelleLocalApp.h"

#include <QUrl>

// What the file manager hands over: folders, file:// URLs, lesson files.
TEST(OrvelleLocalApp, LaunchArgumentsBecomeFolders)
{
    TempDir dir;
    const QString lesson = dir.write(QStringLiteral("Library/Courses/top/Wave/01 - Basics 1080p.ts"));
    const QString loose = dir.write(QStringLiteral("Downloads/clip.mp4"));
    const QString library = dir / QStringLiteral("Library");
    EXPECT_EQ(OrvelleLocalApp::folderFor(library), library);
    EXPECT_EQ(OrvelleLocalApp::folderFor(QUrl::fromLocalFile(library).toString()), library);
    EXPECT_EQ(OrvelleLocalApp::folderFor(QUrl::fromLocalFile(lesson).toString()), library);
    EXPECT_EQ(OrvelleLocalApp::folderFor(loose), dir / QStringLiteral("Downloads"));
    EXPECT_EQ(OrvelleLocalApp::folderFor(dir / QStringLiteral("missing")), dir / QStringLiteral("missing"));
}
